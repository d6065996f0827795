/*
 * Implements an editor that records the calls made on it and fires input events on demand, with a
 * log shared between the creator and its editors. The creator hands its log to each editor, which
 * registers itself on construction and deregisters on destruction. Shared ownership lets the log
 * outlive both. Requests such as BeginEdit are stored in the editor itself, so read them while it
 * is alive.
 */
#include "support/RecordingTemporaryDimensionEditor.h"

#include <algorithm>

namespace testsupport
{

// RecordingEditorLog

RecordingTemporaryDimensionEditor* RecordingEditorLog::GetLastEditor() const
{
    // AddEditor appends and erasing keeps order, so with A, B and C made and C destroyed, this
    // gives B.
    return m_liveEditors.empty() ? nullptr : m_liveEditors.back();
}

bool RecordingEditorLog::IsAlive(const RecordingTemporaryDimensionEditor* editor) const
{
    // Compares addresses without dereferencing, so a pointer to a destroyed editor may be passed.
    return std::find(m_liveEditors.begin(), m_liveEditors.end(), editor) != m_liveEditors.end();
}

void RecordingEditorLog::AddEditor(RecordingTemporaryDimensionEditor* editor)
{
    m_liveEditors.push_back(editor);
}

void RecordingEditorLog::RemoveEditor(RecordingTemporaryDimensionEditor* editor)
{
    const auto it = std::find(m_liveEditors.begin(), m_liveEditors.end(), editor);
    if (it != m_liveEditors.end())
    {
        m_liveEditors.erase(it);
    }
    // The list and count are updated before the callback runs, so inside it IsAlive(editor) is
    // already false and the count includes this editor.
    ++m_destroyedEditorCount;
    if (m_onEditorDestroyed)
    {
        m_onEditorDestroyed(editor);
    }
}

// RecordingTemporaryDimensionEditor

RecordingTemporaryDimensionEditor::RecordingTemporaryDimensionEditor(std::shared_ptr<RecordingEditorLog> log)
    : m_log(std::move(log))
{
    // The log may be null, as it is by default; such an editor records its own calls but is listed
    // nowhere.
    if (m_log)
    {
        m_log->AddEditor(this);
    }
}

RecordingTemporaryDimensionEditor::~RecordingTemporaryDimensionEditor()
{
    if (m_log)
    {
        m_log->RemoveEditor(this);
    }
}

void* RecordingTemporaryDimensionEditor::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ClassType()))
    {
        return const_cast<RecordingTemporaryDimensionEditor*>(this);
    }
    if (zorv::IsSameClassType(classType, quil::ITemporaryDimensionEditor::ClassType()))
    {
        // The void* result loses its type, so the pointer must first be converted to the exact
        // interface the caller asked for.
        return static_cast<quil::ITemporaryDimensionEditor*>(
            const_cast<RecordingTemporaryDimensionEditor*>(this));
    }
    return nullptr;
}

void RecordingTemporaryDimensionEditor::SetEditorInput(const quil::TemporaryDimensionEditorInput& input)
{
    ++m_setEditorInputCount;
    // Only the latest input is kept, whereas BeginEdit keeps every call.
    m_editorInput = input;
}

void RecordingTemporaryDimensionEditor::BeginEdit(const std::vector<zorv::ElementId>& dimensionIds,
                                                  const std::wstring& initialText)
{
    m_beginEditCalls.push_back(BeginEditCall{dimensionIds, initialText});
    m_editing = true;
}

void RecordingTemporaryDimensionEditor::EndEdit()
{
    // Counted even when no edit is in progress.
    ++m_endEditCount;
    m_editing = false;
}

void RecordingTemporaryDimensionEditor::RaiseValueChanged(const zorv::ElementId& dimensionId, double value)
{
    Raise(quil::ValueChanged, L"ValueChanged",
          zorv::Any(std::pair<zorv::ElementId, double>(dimensionId, value)));
}

void RecordingTemporaryDimensionEditor::RaiseEnterFinished(const zorv::ElementId& dimensionId, double value)
{
    Raise(quil::EnterFinished, L"EnterFinished",
          zorv::Any(std::pair<zorv::ElementId, double>(dimensionId, value)));
}

void RecordingTemporaryDimensionEditor::RaiseMalformed(quil::TemporaryDimensionInputEventType eventType)
{
    Raise(eventType, L"Malformed", zorv::Any(std::wstring(L"not a value")));
}

void RecordingTemporaryDimensionEditor::Raise(uint32_t eventType, const std::wstring& name,
                                              const zorv::Any& value)
{
    zorv::OwnerPtr<quil::ITemporaryDimensionInputEventArgs> opArgs =
        quil::ITemporaryDimensionInputEventArgs::Create(
            static_cast<quil::TemporaryDimensionInputEventType>(eventType), std::make_pair(name, value));
    // opArgs owns the arguments while Fire runs.
    m_inputEvent.Fire(opArgs.get());
}

// RecordingTemporaryDimensionEditorCreator

RecordingTemporaryDimensionEditorCreator::RecordingTemporaryDimensionEditorCreator()
    : m_log(std::make_shared<RecordingEditorLog>())
{
}

zorv::OwnerPtr<quil::ITemporaryDimensionEditor> RecordingTemporaryDimensionEditorCreator::CreateEditor()
{
    ++m_log->m_createEditorCount;
    // Read on every call, so a test can switch it between calls.
    if (m_log->m_givesEmptyEditor)
    {
        return zorv::OwnerPtr<quil::ITemporaryDimensionEditor>();
    }
    return zorv::OwnerPtr<quil::ITemporaryDimensionEditor>(new RecordingTemporaryDimensionEditor(m_log));
}

} // namespace testsupport
