/*
 * Connects a manager to three host events, for selection changes, views and the property panel,
 * and disconnects it again.
 */
#include "support/HostEvents.h"

#include "zorv/Pick.h"
#include "zorv/Ui.h"

namespace testsupport
{

void HookToHostEvents(quil::ITemporaryDimensionManager* manager)
{
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    manager->AddToSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    manager->AddToUiViewEvent(viewManager->GetUiViewEvent());
    manager->AddPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
}

// Fetches the events anew instead of remembering them, so a source added to HookToHostEvents needs
// its removal here.
void UnhookFromHostEvents(quil::ITemporaryDimensionManager* manager)
{
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    manager->RemoveFromSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    manager->RemoveFromUiViewEvent(viewManager->GetUiViewEvent());
    manager->RemoveFromPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
}

} // namespace testsupport
