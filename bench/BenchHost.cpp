#include "BenchHost.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "support/ListedDimensions.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Pick.h"
#include "zorv/Ui.h"

namespace bench
{

BenchHost::BenchHost()
{
    auto* creator = new testsupport::RecordingTemporaryDimensionEditorCreator();
    m_editorLog = creator->GetLog();
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(creator));
    m_opManager = quil::ITemporaryDimensionManager::Create();
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    m_opManager->AddToSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    m_opManager->AddToUiViewEvent(viewManager->GetUiViewEvent());
    m_opManager->AddPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    m_opManager->AddDimensionEventHandler(&m_client);
}

BenchHost::~BenchHost()
{
    m_opManager->Clear();
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    m_opManager->RemoveFromSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    m_opManager->RemoveFromUiViewEvent(viewManager->GetUiViewEvent());
    m_opManager->RemoveFromPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    m_opManager.reset();
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
}

std::size_t BenchHost::CountListedDimensions() const
{
    return testsupport::ListedDimensions(m_opManager->GetDriveObject()).size();
}

} // namespace bench
