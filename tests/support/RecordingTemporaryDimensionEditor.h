#pragma once
// A value editor and its creator that record what the module asks of them and raise input events on
// request, standing in for the module that implements the editor.
//
// Usage:
//   auto opCreator = zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(new
//   RecordingTemporaryDimensionEditorCreator()); std::shared_ptr<RecordingEditorLog> log =
//   static_cast<RecordingTemporaryDimensionEditorCreator*>(opCreator.get())->GetLog();
//   quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(std::move(opCreator));
//   ... RecordingTemporaryDimensionEditor* pEditor = log->GetLastEditor(); pEditor->RaiseEnterFinished(id,
//   1200.0);
//
// The log is shared by the creator and every editor it made, so it stays readable after either is destroyed.

#include "ITemporaryDimensionEditor.h"
#include "ITemporaryDimensionEditorCreator.h"
#include "ITemporaryDimensionInputEventArgs.h"
#include "ITemporaryDimensionInputEventHandler.h"
#include "TemporaryDimensionEditorInput.h"

#include "zorv/Any.h"
#include "zorv/Identity.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport
{

class RecordingTemporaryDimensionEditor;

// What a creator and its editors share.
class RecordingEditorLog
{
public:
    // CreateEditor calls, counting those that gave an empty editor.
    int GetCreateEditorCount() const { return m_createEditorCount; }
    // While set, CreateEditor gives an empty pointer.
    void SetGivesEmptyEditor(bool empty) { m_givesEmptyEditor = empty; }
    bool GivesEmptyEditor() const { return m_givesEmptyEditor; }

    // The editors made and not yet destroyed, oldest first.
    const std::vector<RecordingTemporaryDimensionEditor*>& GetLiveEditors() const { return m_liveEditors; }
    // The newest live editor, or null.
    RecordingTemporaryDimensionEditor* GetLastEditor() const;
    bool IsAlive(const RecordingTemporaryDimensionEditor* editor) const;
    int GetDestroyedEditorCount() const { return m_destroyedEditorCount; }
    // Called from an editor's destructor, with that editor.
    void SetOnEditorDestroyed(std::function<void(RecordingTemporaryDimensionEditor*)> callback)
    {
        m_onEditorDestroyed = std::move(callback);
    }

private:
    friend class RecordingTemporaryDimensionEditor;
    friend class RecordingTemporaryDimensionEditorCreator;

    void AddEditor(RecordingTemporaryDimensionEditor* editor);
    void RemoveEditor(RecordingTemporaryDimensionEditor* editor);

    int m_createEditorCount = 0;
    bool m_givesEmptyEditor = false;
    std::vector<RecordingTemporaryDimensionEditor*> m_liveEditors;
    int m_destroyedEditorCount = 0;
    std::function<void(RecordingTemporaryDimensionEditor*)> m_onEditorDestroyed;
};

class RecordingTemporaryDimensionEditor final : public quil::ITemporaryDimensionEditor
{
public:
    ZORV_DECLARE_CLASS_TYPE("RecordingTemporaryDimensionEditor")

    struct BeginEditCall
    {
        std::vector<zorv::ElementId> dimensionIds;
        std::wstring initialText;
    };

    explicit RecordingTemporaryDimensionEditor(std::shared_ptr<RecordingEditorLog> log = nullptr);
    ~RecordingTemporaryDimensionEditor();
    RecordingTemporaryDimensionEditor(const RecordingTemporaryDimensionEditor&) = delete;
    RecordingTemporaryDimensionEditor& operator=(const RecordingTemporaryDimensionEditor&) = delete;

    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* classType) const override;
    void SetEditorInput(const quil::TemporaryDimensionEditorInput& input) override;
    bool IsEditing() const override { return m_editing; }
    void BeginEdit(const std::vector<zorv::ElementId>& dimensionIds,
                   const std::wstring& initialText) override;
    void EndEdit() override;
    quil::ITemporaryDimensionInputEvent* GetInputEvent() override { return &m_inputEvent; }

    // What was asked.
    int GetSetEditorInputCount() const { return m_setEditorInputCount; }
    const quil::TemporaryDimensionEditorInput& GetEditorInput() const { return m_editorInput; }
    const std::vector<BeginEditCall>& GetBeginEditCalls() const { return m_beginEditCalls; }
    int GetEndEditCount() const { return m_endEditCount; }
    // Live handlers on the input event.
    std::size_t GetInputHandlerCount() const { return m_inputEvent.HandlerCount(); }

    // Raise an input event (made by ITemporaryDimensionInputEventArgs::Create) with the value
    // std::pair<zorv::ElementId, double>(dimensionId, value).
    void RaiseValueChanged(const zorv::ElementId& dimensionId, double value);
    void RaiseEnterFinished(const zorv::ElementId& dimensionId, double value);
    // An event whose value holds a wide string instead of the (id, value) pair.
    void RaiseMalformed(quil::TemporaryDimensionInputEventType eventType);
    // Any event type (also one outside the enumeration) and any name and value.
    void Raise(uint32_t eventType, const std::wstring& name, const zorv::Any& value);

private:
    std::shared_ptr<RecordingEditorLog> m_log;
    quil::ITemporaryDimensionInputEvent m_inputEvent;
    bool m_editing = false;
    int m_setEditorInputCount = 0;
    quil::TemporaryDimensionEditorInput m_editorInput;
    std::vector<BeginEditCall> m_beginEditCalls;
    int m_endEditCount = 0;
};

class RecordingTemporaryDimensionEditorCreator final : public quil::ITemporaryDimensionEditorCreator
{
public:
    RecordingTemporaryDimensionEditorCreator();

    // A new RecordingTemporaryDimensionEditor sharing this creator's log, or empty while the log says so.
    zorv::OwnerPtr<quil::ITemporaryDimensionEditor> CreateEditor() override;

    const std::shared_ptr<RecordingEditorLog>& GetLog() const { return m_log; }

private:
    std::shared_ptr<RecordingEditorLog> m_log;
};

} // namespace testsupport
