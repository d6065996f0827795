// The value editor contract: the plain records, the input event's arguments, and the recording editor
// that later tests of the manager use.

#include "support/RecordingTemporaryDimensionEditor.h"

#include "ITemporaryDimensionEditor.h"
#include "ITemporaryDimensionInputEventArgs.h"
#include "TemporaryDimensionEditorInput.h"
#include "TemporaryDimensionStyle.h"
#include "interaction/QuilTemporaryDimensionInputEventArgs.h"

#include "zorv/Event.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

using quil::ITemporaryDimensionInputEventArgs;
using quil::TemporaryDimensionEditorInput;
using quil::TemporaryDimensionInputEventType;
using quil::TemporaryDimensionStyle;
using testsupport::RecordingTemporaryDimensionEditor;
using testsupport::RecordingTemporaryDimensionEditorCreator;
using DimensionValue = std::pair<zorv::ElementId, double>;

// Shared by the style on its own and the style nested in the editor input, so both are held to the
// same defaults.
void ExpectDefaultStyle(const TemporaryDimensionStyle& style)
{
    // Checked at compile time because the comparison with 16.0f below would also pass for a
    // double: 16 is exact in both types.
    static_assert(std::is_same_v<decltype(TemporaryDimensionStyle::fontSize), float>,
                  "the second field is a float");
    EXPECT_EQ(style.lineWidth, 1.0);
    EXPECT_EQ(style.fontSize, 16.0f);
    EXPECT_EQ(style.arrowSize, 4.0);
    EXPECT_EQ(style.textMargin, 2);
    EXPECT_EQ(style.borderWidth, 2);
    EXPECT_EQ(style.decimals, 2);
    EXPECT_EQ(style.editorWidth, 60);
    EXPECT_EQ(style.editorHeight, 20);
    EXPECT_EQ(style.textHeight, 16.0);
    EXPECT_EQ(style.extensionLength, 44.0);
    EXPECT_EQ(style.maximumTextWidth, 200.0);
}

TEST(ValueEditorRecordsTest, DefaultsInOrder)
{
    ExpectDefaultStyle(TemporaryDimensionStyle());
    // A const object without an initialiser compiles only while the record's fields all have
    // defaults or it has a constructor that sets them up.
    const TemporaryDimensionEditorInput input;
    EXPECT_EQ(input.viewId, -1);
    ExpectDefaultStyle(input.style);
}

TEST(ValueEditorRecordsTest, AssignmentsCopyEveryField)
{
    // Each value differs from its default, so a field that an assignment leaves out shows up as
    // the default. The margin, border and decimals, which all default to 2, become 3, 4 and 1, so
    // a mix-up among them shows too.
    TemporaryDimensionStyle style;
    style.lineWidth = 2.0;
    style.fontSize = 12.5f;
    style.arrowSize = 5.0;
    style.textMargin = 3;
    style.borderWidth = 4;
    style.decimals = 1;
    style.editorWidth = 80;
    style.editorHeight = 24;
    style.textHeight = 18.0;
    style.extensionLength = 50.0;
    style.maximumTextWidth = 300.0;

    TemporaryDimensionEditorInput input;
    input.viewId = 7;
    input.style = style;

    TemporaryDimensionEditorInput copied;
    // The values go from input to copied and on to moved, so a field lost in either the copy or
    // the move fails below. The sources are not read again after being moved from.
    copied = input;
    TemporaryDimensionEditorInput moved;
    moved = std::move(copied);
    TemporaryDimensionStyle movedStyle;
    movedStyle = std::move(style);

    // Checks the style that travelled inside the input and the one that was moved on its own.
    for (const TemporaryDimensionStyle* pStyle : {&moved.style, &movedStyle})
    {
        EXPECT_EQ(pStyle->lineWidth, 2.0);
        EXPECT_EQ(pStyle->fontSize, 12.5f);
        EXPECT_EQ(pStyle->arrowSize, 5.0);
        EXPECT_EQ(pStyle->textMargin, 3);
        EXPECT_EQ(pStyle->borderWidth, 4);
        EXPECT_EQ(pStyle->decimals, 1);
        EXPECT_EQ(pStyle->editorWidth, 80);
        EXPECT_EQ(pStyle->editorHeight, 24);
        EXPECT_EQ(pStyle->textHeight, 18.0);
        EXPECT_EQ(pStyle->extensionLength, 50.0);
        EXPECT_EQ(pStyle->maximumTextWidth, 300.0);
    }
    EXPECT_EQ(moved.viewId, 7);
}

TEST(InputEventArgsTest, CreateKeepsTheTypeNameAndValue)
{
    // The value travels as an opaque Any and must be read back as exactly this pair of element id
    // and number.
    const std::pair<std::wstring, zorv::Any> nameAndValue(
        L"EnterFinished", zorv::Any(DimensionValue(zorv::ElementId(42), 1250.5)));
    zorv::OwnerPtr<ITemporaryDimensionInputEventArgs> opArgs =
        ITemporaryDimensionInputEventArgs::Create(quil::EnterFinished, nameAndValue);
    ASSERT_TRUE(opArgs);
    EXPECT_EQ(opArgs->GetEventType(), quil::EnterFinished);
    EXPECT_EQ(opArgs->GetNameAndValue().first, L"EnterFinished");
    // The pointer form of the cast gives null for another type instead of throwing. The result
    // points into the stored value, so it must not outlive the arguments object.
    const DimensionValue* pValue = zorv::any_cast<DimensionValue>(&opArgs->GetNameAndValue().second);
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(pValue->first, zorv::ElementId(42));
    EXPECT_EQ(pValue->second, 1250.5);

    // Any 32-bit value is carried, also one outside the two known types.
    zorv::OwnerPtr<ITemporaryDimensionInputEventArgs> opOther = ITemporaryDimensionInputEventArgs::Create(
        static_cast<TemporaryDimensionInputEventType>(9), nameAndValue);
    // The numbers are pinned because the handler further down records the type as a plain integer
    // and its test compares against 0, 1 and 9.
    EXPECT_EQ(static_cast<uint32_t>(opOther->GetEventType()), 9u);
    EXPECT_EQ(static_cast<uint32_t>(quil::ValueChanged), 0u);
    EXPECT_EQ(static_cast<uint32_t>(quil::EnterFinished), 1u);
}

TEST(InputEventArgsTest, QueryObjectOrderAndOpaqueValue)
{
    zorv::OwnerPtr<ITemporaryDimensionInputEventArgs> opArgs =
        ITemporaryDimensionInputEventArgs::Create(quil::ValueChanged, {L"", zorv::Any()});
    ASSERT_TRUE(opArgs);
    // The static_cast from void is valid only because the concrete class was asked for, and
    // QueryObject then returns the address of that class.
    auto* pArgs = static_cast<quil::TemporaryDimensionInputEventArgs*>(
        opArgs->QueryObject(quil::TemporaryDimensionInputEventArgs::ClassType()));
    ASSERT_NE(pArgs, nullptr);
    EXPECT_EQ(static_cast<ITemporaryDimensionInputEventArgs*>(pArgs), opArgs.get());

    EXPECT_STREQ(opArgs->ObjectKind(), "TemporaryDimensionInputEventArgs");
    EXPECT_STREQ(ITemporaryDimensionInputEventArgs::ClassType(), "ITemporaryDimensionInputEventArgs");
    EXPECT_EQ(opArgs->QueryObject(ITemporaryDimensionInputEventArgs::ClassType()), opArgs.get());
    // The object has two interfaces that may lie at different addresses, so each query is compared
    // with the pointer cast to that same interface.
    EXPECT_EQ(opArgs->QueryObject(zorv::IEventArgs::ClassType()), static_cast<zorv::IEventArgs*>(pArgs));
    EXPECT_EQ(opArgs->QueryObject(nullptr), nullptr);
    EXPECT_EQ(opArgs->QueryObject("ITemporaryDimensionEditor"), nullptr);

    // The host's side of the object: the same answers, and the opaque value.
    zorv::IEventArgs* pEventArgs = pArgs;
    EXPECT_STREQ(pEventArgs->ObjectKind(), "TemporaryDimensionInputEventArgs");
    EXPECT_EQ(pEventArgs->QueryObject(ITemporaryDimensionInputEventArgs::ClassType()), opArgs.get());
    EXPECT_EQ(pEventArgs->GetOpaqueValue(), 0u);
    // Set through one interface and read through the other, so both must reach the same field. The
    // value uses all 64 bits: cut to 32 it would read back as 0x76543210.
    opArgs->SetOpaqueValue(0xFEDCBA9876543210ull);
    EXPECT_EQ(pEventArgs->GetOpaqueValue(), 0xFEDCBA9876543210ull);
}

TEST(ValueEditorTest, ClassTypeOfTheEditorInterface)
{
    EXPECT_STREQ(quil::ITemporaryDimensionEditor::ClassType(), "ITemporaryDimensionEditor");
    // This compares the pointers, not the text, so repeated calls must return the same string
    // object.
    EXPECT_EQ(quil::ITemporaryDimensionEditor::ClassType(), quil::ITemporaryDimensionEditor::ClassType());
}

// A handler such as the manager registers on the editor's input event.
class RecordingInputHandler final : public quil::ITemporaryDimensionInputEventHandler
{
public:
    // Copies what it needs, because the cast result points into the arguments. A value of another
    // type is still recorded, with hasValue false and a default pair.
    void On(ITemporaryDimensionInputEventArgs* args) override
    {
        const DimensionValue* pValue = zorv::any_cast<DimensionValue>(&args->GetNameAndValue().second);
        m_events.push_back({static_cast<uint32_t>(args->GetEventType()), pValue != nullptr,
                            pValue ? *pValue : DimensionValue()});
    }

    struct Event
    {
        uint32_t type;
        bool hasValue;
        DimensionValue value;
    };
    // One entry for each event received, in the order raised.
    std::vector<Event> m_events;
};

// Drives the editor through its interface and reads the records through the concrete pointer from
// the log.
TEST(RecordingEditorTest, RecordsCallsAndRaisesInputEvents)
{
    RecordingTemporaryDimensionEditorCreator creator;
    const std::shared_ptr<testsupport::RecordingEditorLog> log = creator.GetLog();

    zorv::OwnerPtr<quil::ITemporaryDimensionEditor> opEditor = creator.CreateEditor();
    ASSERT_TRUE(opEditor);
    // A non-owning pointer to the same object, usable only while opEditor holds it.
    RecordingTemporaryDimensionEditor* pEditor = log->GetLastEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(opEditor->QueryObject(quil::ITemporaryDimensionEditor::ClassType()), opEditor.get());

    TemporaryDimensionEditorInput input;
    input.viewId = 3;
    opEditor->SetEditorInput(input);
    EXPECT_EQ(pEditor->GetSetEditorInputCount(), 1);
    EXPECT_EQ(pEditor->GetEditorInput().viewId, 3);

    EXPECT_FALSE(opEditor->IsEditing());
    opEditor->BeginEdit({zorv::ElementId(5), zorv::ElementId(6)}, L"7");
    EXPECT_TRUE(opEditor->IsEditing());
    ASSERT_EQ(pEditor->GetBeginEditCalls().size(), 1u);
    EXPECT_EQ(pEditor->GetBeginEditCalls()[0].dimensionIds,
              (std::vector<zorv::ElementId>{zorv::ElementId(5), zorv::ElementId(6)}));
    EXPECT_EQ(pEditor->GetBeginEditCalls()[0].initialText, L"7");
    opEditor->EndEdit();
    EXPECT_FALSE(opEditor->IsEditing());
    EXPECT_EQ(pEditor->GetEndEditCount(), 1);

    RecordingInputHandler handler;
    // The event is given the address of a local object. The handler is declared after the editor
    // and so is destroyed first, which is why it has to be removed before the test ends.
    opEditor->GetInputEvent()->AddHandler(&handler);
    EXPECT_EQ(pEditor->GetInputHandlerCount(), 1u);
    pEditor->RaiseValueChanged(zorv::ElementId(5), 12.0);
    pEditor->RaiseEnterFinished(zorv::ElementId(6), 34.0);
    // Raises type 1 without a usable id and number, to show that the handler is still called and
    // has to check the value itself.
    pEditor->RaiseMalformed(quil::EnterFinished);
    pEditor->Raise(9, L"Other", zorv::Any(DimensionValue(zorv::ElementId(5), 1.0)));
    opEditor->GetInputEvent()->RemoveHandler(&handler);
    // Raised after the removal, so it must leave no fifth entry.
    pEditor->RaiseValueChanged(zorv::ElementId(5), 99.0);

    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(handler.m_events.size(), 4u);
    EXPECT_EQ(handler.m_events[0].type, 0u);
    EXPECT_EQ(handler.m_events[0].value, DimensionValue(zorv::ElementId(5), 12.0));
    EXPECT_EQ(handler.m_events[1].type, 1u);
    EXPECT_EQ(handler.m_events[1].value, DimensionValue(zorv::ElementId(6), 34.0));
    EXPECT_EQ(handler.m_events[2].type, 1u);
    EXPECT_FALSE(handler.m_events[2].hasValue);
    EXPECT_EQ(handler.m_events[3].type, 9u);
}

TEST(RecordingEditorTest, CreatorCountsGivesEmptyEditorsOnRequestAndReportsDestruction)
{
    RecordingTemporaryDimensionEditorCreator creator;
    const std::shared_ptr<testsupport::RecordingEditorLog> log = creator.GetLog();
    std::vector<RecordingTemporaryDimensionEditor*> destroyed;
    // The callback refers to the local list. The list is declared before the editors, so it still
    // exists when the second one is destroyed at the end of the test.
    log->SetOnEditorDestroyed([&destroyed](RecordingTemporaryDimensionEditor* editor)
                              { destroyed.push_back(editor); });

    zorv::OwnerPtr<quil::ITemporaryDimensionEditor> opFirst = creator.CreateEditor();
    zorv::OwnerPtr<quil::ITemporaryDimensionEditor> opSecond = creator.CreateEditor();
    log->SetGivesEmptyEditor(true);
    // A request that yields no editor still counts, hence three creations but two live editors.
    EXPECT_FALSE(creator.CreateEditor());
    log->SetGivesEmptyEditor(false);
    EXPECT_EQ(log->GetCreateEditorCount(), 3);
    ASSERT_EQ(log->GetLiveEditors().size(), 2u);

    // Fetched before the release. Afterwards the pointer serves only for comparison and is not
    // dereferenced.
    RecordingTemporaryDimensionEditor* pFirst = log->GetLiveEditors()[0];
    opFirst = nullptr;
    EXPECT_EQ(destroyed, std::vector<RecordingTemporaryDimensionEditor*>{pFirst});
    EXPECT_FALSE(log->IsAlive(pFirst));
    EXPECT_EQ(log->GetDestroyedEditorCount(), 1);
    // Neither the empty request nor the end of the first editor changes which one was created
    // last.
    EXPECT_EQ(log->GetLastEditor(), opSecond->QueryObject(RecordingTemporaryDimensionEditor::ClassType()));
}

} // namespace
