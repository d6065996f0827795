#pragma once
// What the benchmarks play of the host: one temporary-dimension manager hooked into the host's events as a
// host hooks it, the tests' recording value editor registered with the strategy manager (it raises typed
// values), and a client handler that counts what it hears.

#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionManager.h"
#include "support/RecordingTemporaryDimensionEditor.h"

#include "zorv/OwnerPtr.h"

#include <memory>

namespace bench
{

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
    // The editor made last that still exists, or null.
    testsupport::RecordingTemporaryDimensionEditor* GetEditor() const { return m_editorLog->GetLastEditor(); }
    // The dimensions that the manager's drive object lists (null entries dropped).
    std::size_t CountListedDimensions() const;
    int GetEnterFinishedCount() const { return m_client.enterFinished; }

private:
    class Client final : public quil::ITemporaryDimensionEventHandler
    {
    public:
        void OnEnterFinished(zorv::IUiView*, quil::ITemporaryDimensionDriveObject*) override
        {
            ++enterFinished;
        }
        void OnValueChanged(zorv::IUiView*, quil::ITemporaryDimensionDriveObject*) override {}
        int enterFinished = 0;
    };

    Client m_client;
    std::shared_ptr<testsupport::RecordingEditorLog> m_editorLog;
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> m_opManager;
};

} // namespace bench
