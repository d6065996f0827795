/*
 * Sets up and takes down the host's side of a benchmark. The editor's creator is registered before
 * the manager is made, and the manager is then hooked to the events and given the counting client.
 * The destructor clears and unhooks the manager while it still exists.
 */
#include "BenchHost.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "support/HostEvents.h"
#include "support/ListedDimensions.h"

#include "quil/TemporaryDimension.h"

namespace bench
{

BenchHost::BenchHost()
{
    auto* creator = new testsupport::RecordingTemporaryDimensionEditorCreator();
    // Fetched before ownership of the creator passes on; the shared pointer keeps the log alive
    // afterwards.
    m_editorLog = creator->GetLog();
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(creator));
    m_opManager = quil::ITemporaryDimensionManager::Create();
    testsupport::HookToHostEvents(m_opManager.get());
    m_opManager->AddDimensionEventHandler(&m_client);
}

BenchHost::~BenchHost()
{
    m_opManager->Clear();
    testsupport::UnhookFromHostEvents(m_opManager.get());
    m_opManager.reset();
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
}

std::size_t BenchHost::CountListedDimensions() const
{
    return testsupport::ListedDimensions(m_opManager->GetDriveObject()).size();
}

} // namespace bench
