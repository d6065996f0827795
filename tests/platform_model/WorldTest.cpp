// ResetWorld puts the process-wide state back to its start and leaves the scenes alone.

#include "PlatformModelTestSupport.h"

#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Pick.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

namespace
{

using platform::testing::Scene;
using zorv::Vector3d;

class CountingSelectionHandler final : public zorv::ISelectionChangeEventHandler
{
public:
    void On(zorv::ISelectionChangeEventArgs*) override { ++calls; }
    int calls = 0;
};

TEST(ResetWorldTest, ClearsTheProcessWideStateButKeepsScenes)
{
    Scene scene;
    zorv::IUiView* view = scene.AddPlanView();
    zorv::IElement* grid = scene.AddGrid(Vector3d(), Vector3d(1000, 0, 0));
    zorv::DebugMode mode(L"PlatformModelResetProbe", L"probe", 1, L"", L"author", L"date");
    platform::testing::PickPointAction action;
    CountingSelectionHandler selectionHandler;
    zorv::ISelection::Get()->GetSelectionChangeEvent()->AddHandler(&selectionHandler);

    Scene::Select({grid});
    zorv::IActionManager::SetCurrentAction(&action);
    ASSERT_TRUE(zorv::DebugMode::SetOn(L"PlatformModelResetProbe", true));
    ZORV_DEBUG_WARN(L"probe warning", L"author", L"date");
    zorv::TranslatorManager::Get()->Translate(L"context", L"text");
    zorv::NotificationUtils::PostNotification(2, L"note", {});
    Scene::SetIncrementSnap(false, true, {10.0});
    zorv::ISnapSettings::SetGlobalSnapSettingsAvailable(false);
    quil::ITemporaryDimensionElementPositionManager::Get()->SetSelfDimensionVisible(false);
    quil::TemporaryDimensionTesting::FailNextCreations(0, 1);

    platform::testing::ResetWorld();

    EXPECT_TRUE(zorv::ISelection::Get()->GetGraphicsNodeReferences().empty());
    // Clearing the selection raises no event.
    EXPECT_EQ(selectionHandler.calls, 1);
    EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiView(), nullptr);
    EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiDocument(), nullptr);
    EXPECT_EQ(zorv::IActionManager::CurrentAction(), nullptr);
    EXPECT_FALSE(mode.IsOn());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    EXPECT_TRUE(zorv::TranslatorManager::Get()->GetRequests().empty());
    EXPECT_TRUE(zorv::NotificationUtils::GetNotifications().empty());
    zorv::ISnapSettings* settings = zorv::ISnapSettings::GetGlobalSnapSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetIncrementSnapEnabled());
    EXPECT_FALSE(settings->GetIncrementSnapDisabled());
    EXPECT_TRUE(settings->GetLengthIncrements().empty());
    EXPECT_TRUE(
        quil::ITemporaryDimensionElementPositionManager::Get()->IsSelfDimensionVisible(nullptr, grid));

    // The forced failure of the sibling module is gone: a length dimension can be made again.
    zorv::IModelView* modelView = Scene::GetModelView(view);
    quil::ITemporaryLengthDimension* dimension = quil::ITemporaryLengthDimension::Create(
        modelView, quil::ITemporaryDimensionPositioningReference::Create(grid, 4, 0.0),
        quil::ITemporaryDimensionPositioningReference::Create(grid, 4, 1.0), 10.0, 1, grid->GetElementId(),
        true);
    EXPECT_NE(dimension, nullptr);
    EXPECT_EQ(scene.GetTemporaryDimensionElements().size(), dimension ? 1u : 0u);

    // The scene and its elements stay.
    EXPECT_EQ(scene.GetDocument()->GetElement(grid->GetElementId()), grid);
    EXPECT_EQ(Scene::GetModelView(view), modelView);
    zorv::ISelection::Get()->GetSelectionChangeEvent()->RemoveHandler(&selectionHandler);
}

} // namespace
