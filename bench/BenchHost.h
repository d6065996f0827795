#pragma once
// What the benchmarks play of the host: one temporary-dimension manager hooked into the host's events as a
// host hooks it, a value editor registered with the strategy manager that raises typed values, and a client
// handler that counts what it hears.

#include "ITemporaryDimensionEditor.h"
#include "ITemporaryDimensionEditorCreator.h"
#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionInputEventArgs.h"
#include "ITemporaryDimensionInputEventHandler.h"
#include "ITemporaryDimensionManager.h"
#include "TemporaryDimensionEditorInput.h"

#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

#include <string>
#include <vector>

namespace bench
{

class BenchValueEditor final : public quil::ITemporaryDimensionEditor
{
public:
    BenchValueEditor();
    ~BenchValueEditor();
    BenchValueEditor(const BenchValueEditor&) = delete;
    BenchValueEditor& operator=(const BenchValueEditor&) = delete;

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    void SetEditorInput(const quil::TemporaryDimensionEditorInput& input) override;
    bool IsEditing() const override { return m_editing; }
    void BeginEdit(const std::vector<zorv::ElementId>& dimensionIds,
                   const std::wstring& initialText) override;
    void EndEdit() override;
    quil::ITemporaryDimensionInputEvent* GetInputEvent() override { return &m_inputEvent; }

    // Raises the input event as the editor does when the user types; false when no event could be made.
    bool Raise(quil::TemporaryDimensionInputEventType eventType, const zorv::ElementId& dimensionId,
               double value);
    const std::vector<zorv::ElementId>& GetEditedDimensionIds() const { return m_dimensionIds; }

    // The editor made last that still exists, or null.
    static BenchValueEditor* GetCurrent();

private:
    bool m_editing = false;
    std::vector<zorv::ElementId> m_dimensionIds;
    quil::ITemporaryDimensionInputEvent m_inputEvent;
};

class BenchHost final
{
public:
    // Registers the editor's creator, makes the manager and hooks it.
    BenchHost();
    // Clears the manager's dimensions, unhooks and releases it, and unregisters the editor's creator.
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    quil::ITemporaryDimensionManager* GetManager() const { return m_opManager.get(); }
    // The dimensions that the manager's drive object lists (null entries dropped).
    std::size_t CountListedDimensions() const;
    // The first listed dimension's id, or the invalid id.
    zorv::ElementId FirstListedDimensionId() const;
    int GetEnterFinishedCount() const { return m_client.enterFinished; }

private:
    class Client final : public quil::ITemporaryDimensionEventHandler
    {
    public:
        void OnEnterFinished(zorv::IUiView*, quil::ITemporaryDimensionDriveObject*) override
        {
            ++enterFinished;
        }
        void OnValueChanged(zorv::IUiView*, quil::ITemporaryDimensionDriveObject*) override
        {
            ++valueChanged;
        }
        int enterFinished = 0;
        int valueChanged = 0;
    };

    Client m_client;
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> m_opManager;
};

} // namespace bench
