/*
 * Keeps the living editors in one process-wide list, oldest first, so that a caller can reach the
 * editor made last without holding it. Opening and closing are reported to a listener whose
 * pointer the creator passes to its editors and which must outlive them. RaiseInput fires through
 * the same event object that GetInputEvent hands out.
 */
#include "ExampleValueEditor.h"

#include "zorv/Any.h"
#include "zorv/ObjectModel.h"

#include <algorithm>
#include <utility>

namespace
{

std::vector<ExampleValueEditor*>& LiveEditors()
{
    static std::vector<ExampleValueEditor*> s_editors;
    return s_editors;
}

} // namespace

ExampleValueEditor::ExampleValueEditor(ExampleValueEditorListener* pListener) : m_pListener(pListener)
{
    LiveEditors().push_back(this);
}

ExampleValueEditor::~ExampleValueEditor()
{
    auto& editors = LiveEditors();
    // Erasing by address keeps the order of the rest: with A, B and C alive, destroying C makes B
    // current again.
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
}

const char* ExampleValueEditor::ObjectKind() const
{
    return quil::ITemporaryDimensionEditor::ClassType();
}

void* ExampleValueEditor::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, quil::ITemporaryDimensionEditor::ClassType()))
    {
        // Casting to the interface first gives the address of that base, so the caller may cast
        // the void pointer back to exactly this type.
        return static_cast<quil::ITemporaryDimensionEditor*>(const_cast<ExampleValueEditor*>(this));
    }
    return nullptr;
}

void ExampleValueEditor::SetEditorInput(const quil::TemporaryDimensionEditorInput& input)
{
    m_input = input;
}

bool ExampleValueEditor::IsEditing() const
{
    return m_editing;
}

void ExampleValueEditor::BeginEdit(const std::vector<zorv::ElementId>& dimensionIds,
                                   const std::wstring& initialText)
{
    m_editing = true;
    m_dimensionIds = dimensionIds;
    m_pListener->OnEditorOpened(dimensionIds, initialText);
}

void ExampleValueEditor::EndEdit()
{
    // Without a preceding BeginEdit the listener hears nothing, so a second EndEdit is silent.
    // During the callback IsEditing is still true and the ids are still set.
    if (m_editing)
    {
        m_pListener->OnEditorClosed();
    }
    m_editing = false;
    m_dimensionIds.clear();
}

quil::ITemporaryDimensionInputEvent* ExampleValueEditor::GetInputEvent()
{
    return &m_inputEvent;
}

bool ExampleValueEditor::RaiseInput(quil::TemporaryDimensionInputEventType eventType,
                                    const zorv::ElementId& dimensionId, double value)
{
    zorv::OwnerPtr<quil::ITemporaryDimensionInputEventArgs> opArgs =
        quil::ITemporaryDimensionInputEventArgs::Create(
            eventType, std::make_pair(std::wstring(L"value"), zorv::Any(std::make_pair(dimensionId, value))));
    if (!opArgs)
    {
        return false;
    }
    m_inputEvent.Fire(opArgs.get());
    return true;
}

ExampleValueEditor* ExampleValueEditor::GetCurrent()
{
    auto& editors = LiveEditors();
    return editors.empty() ? nullptr : editors.back();
}

ExampleValueEditorCreator::ExampleValueEditorCreator(ExampleValueEditorListener* pListener)
    : m_pListener(pListener)
{
}

zorv::OwnerPtr<quil::ITemporaryDimensionEditor> ExampleValueEditorCreator::CreateEditor()
{
    return zorv::OwnerPtr<quil::ITemporaryDimensionEditor>(new ExampleValueEditor(m_pListener));
}
