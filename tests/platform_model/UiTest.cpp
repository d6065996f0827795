// UI views: screen and world conversions, cameras, work planes, the current view and document, view events.

#include "MemoryElement.h"
#include "PlatformModelTestSupport.h"

#include "zorv/Geometry.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::testing::Scene;
using platform::testing::ViewOptions;
using platform_model_test::Near;
using platform_model_test::WorldTest;
using zorv::Vector3d;

// gtest builds a new fixture object for each test, so a test starts with its own scene. The scene
// outlives the test body: handlers declared inside a test are already gone when the scene is
// destroyed and closes the views still open.
class UiTest : public WorldTest
{
protected:
    Scene scene;
};

// Records each UI-view event with what the view still answered at that moment.
class RecordingUiViewHandler final : public zorv::IUiViewEventHandler
{
public:
    // The fields are filled while the event is being handled, because closing a view also removes
    // its model view from the document. The type name is kept as a string for that reason, and the
    // view pointer is there to be compared, not to be followed.
    struct Entry
    {
        int type;
        zorv::IUiView* view;
        std::wstring viewType;
        bool wasCurrent;
    };
    void On(zorv::IUiViewEventArgs* args) override
    {
        zorv::IUiView* view = args->GetUiView();
        // A missing view or model view is recorded with an empty type name. The last field
        // compares pointers, so it would also be true for an event without a view while no view is
        // current.
        entries.push_back(Entry{args->GetType(), view,
                                view && view->GetModelView() ? view->GetModelView()->GetViewType() : L"",
                                zorv::IUiDocumentViewManager::Get()->GetCurrentUiView() == view});
    }
    std::vector<Entry> entries;
};

class CountingCameraHandler final : public zorv::ICameraChangedEventHandler
{
public:
    void On(zorv::ICameraChangedEventArgs*) override { ++calls; }
    int calls = 0;
};

class RecordingPropertyPanelHandler final : public zorv::IPropertyPanelEventHandler
{
public:
    void On(zorv::IPropertyPanelEventArgs* args) override { names.push_back(args->GetItemName()); }
    std::vector<std::wstring> names;
};

TEST_F(UiTest, ScreenCornersMapToTheViewportsWorldRectangle)
{
    // At 10 world units per pixel the 1000 x 800 viewport covers 10000 x 8000 units, so its edges
    // lie 5000 to the left and right of the target and 4000 above and below it. The target is off
    // the origin, so a conversion that ignores it fails.
    ViewOptions options;
    options.target = Vector3d(100, 200, 0);
    options.worldPerPixel = 10.0;
    options.width = 1000;
    options.height = 800;
    struct Case
    {
        zorv::IUiView* view;
        Vector3d topLeft;     // screen (0, 0)
        Vector3d bottomRight; // screen (width, height)
        Vector3d far;         // the view direction times the depth span / 2
    };
    // Screen y grows downwards, so the top edge has the larger world value. Plan: x runs from 100
    // - 5000 = -4900 to 5100, y from 200 + 4000 = 4200 down to -3800. Elevation: the vertical axis
    // is z, from 4000 to -4000, while y stays at the target's 200.
    const Case cases[] = {
        {scene.AddPlanView(options), Vector3d(-4900, 4200, 0), Vector3d(5100, -3800, 0),
         Vector3d(0, 0, -50000)},
        {scene.AddElevationView(options), Vector3d(-4900, 200, 4000), Vector3d(5100, 200, -4000),
         Vector3d(0, 50000, 0)},
    };
    for (const Case& c : cases)
    {
        const std::wstring type = Scene::GetModelView(c.view)->GetViewType();
        // Depth 0.5 lies in the plane of the target; 1.0 is far along the view direction, 0.0 near.
        EXPECT_TRUE(Near(zorv::UiViewUtility::ScreenPositionToWorldPosition(c.view, 0, 0, 0.5), c.topLeft))
            << std::string(type.begin(), type.end());
        EXPECT_TRUE(
            Near(zorv::UiViewUtility::ScreenPositionToWorldPosition(c.view, 1000, 800, 0.5), c.bottomRight));
        EXPECT_TRUE(
            Near(zorv::UiViewUtility::ScreenPositionToWorldPosition(c.view, 500, 400, 0.5), options.target));
        EXPECT_TRUE(Near(zorv::UiViewUtility::ScreenPositionToWorldPosition(c.view, 500, 400, 1.0),
                         options.target + c.far));
        EXPECT_TRUE(Near(zorv::UiViewUtility::ScreenPositionToWorldPosition(c.view, 500, 400, 0.0),
                         options.target - c.far));

        // The corners the pick takes (top-left far, bottom-right near) are centred on the target.
        const Vector3d first = zorv::UiViewUtility::ScreenPositionToWorldPosition(c.view, 0, 0, 1.0);
        // In the plan the two corners are (-4900, 4200, -50000) and (5100, -3800, 50000); their
        // sum is (200, 400, 0), and half of it is the target. The opposite depths are needed for
        // this: with the same depth twice the middle would be 50000 off.
        const Vector3d second = zorv::UiViewUtility::ScreenPositionToWorldPosition(c.view, 1000, 800, 0.0);
        EXPECT_TRUE(Near((first + second) / 2.0, options.target));

        zorv::OwnerPtr<zorv::ICurve3d> ray =
            zorv::UiViewUtility::WorldPositionToWorldRay(c.view, options.target);
        ASSERT_NE(ray, nullptr);
        EXPECT_TRUE(Near(ray->GetStartTangent(), Scene::GetModelView(c.view)->GetViewDirection()));
        // The ray does not begin at the given position. It starts on the viewer's side with
        // parameter 0 and has the position at its middle, so its start point must not be taken for
        // the position.
        EXPECT_NEAR(ray->GetStartParameter(), 0.0, 1e-9);
        EXPECT_TRUE(Near(ray->GetMiddlePoint(), options.target, 1e-6));
    }
    EXPECT_EQ(zorv::UiViewUtility::WorldPositionToWorldRay(nullptr, Vector3d()), nullptr);
}

TEST_F(UiTest, PixelWidthsFollowTheViewScale)
{
    zorv::IUiView* view = scene.AddPlanView();
    // The default view has 10 units per pixel, so 2 pixels are 20 units. The pick tolerance is
    // worth 3 pixels: 3 x 10 = 30 here and 3 x 0.5 = 1.5 once the scale has changed.
    EXPECT_DOUBLE_EQ(view->GetWorldPerPixel(), 10.0);
    EXPECT_DOUBLE_EQ(zorv::UiViewUtility::ComputeWorldWidthFromPixel(view, 2), 20.0);
    EXPECT_DOUBLE_EQ(zorv::UiViewUtility::GetPickTolerance(view), 30.0);
    scene.SetWorldPerPixel(view, 0.5);
    EXPECT_DOUBLE_EQ(zorv::UiViewUtility::ComputeWorldWidthFromPixel(view, 7), 3.5);
    EXPECT_DOUBLE_EQ(zorv::UiViewUtility::GetPickTolerance(view), 1.5);
    // The two helpers differ without a view: a width becomes 0, but the tolerance stays positive.
    EXPECT_DOUBLE_EQ(zorv::UiViewUtility::ComputeWorldWidthFromPixel(nullptr, 7), 0.0);
    EXPECT_GT(zorv::UiViewUtility::GetPickTolerance(nullptr), 0.0);
    EXPECT_EQ(view->GetViewportWidth(), 1000);
    EXPECT_EQ(view->GetViewportHeight(), 800);
}

TEST_F(UiTest, ViewDirectionsCamerasAndWorkPlanes)
{
    ViewOptions raised;
    // The offset puts the plan's work plane at z = 250 and the elevation's at y = 250, which is
    // against the view direction in the plan and along it in the elevation.
    raised.workPlaneOffset = 250.0;
    zorv::IUiView* plan = scene.AddPlanView(raised);
    zorv::IUiView* elevation = scene.AddElevationView(raised);
    zorv::IUiView* view3d = scene.Add3DView(Vector3d(-1, -1, -1), Vector3d(0, 0, 1));

    struct Case
    {
        zorv::IUiView* view;
        const wchar_t* type;
        Vector3d up, right, direction, planePoint;
    };
    const Case cases[] = {
        {plan, L"PlanViewType", Vector3d(0, 1, 0), Vector3d(1, 0, 0), Vector3d(0, 0, -1),
         Vector3d(0, 0, 250)},
        {elevation, L"ElevationViewType", Vector3d(0, 0, 1), Vector3d(1, 0, 0), Vector3d(0, 1, 0),
         Vector3d(0, 250, 0)},
    };
    for (const Case& c : cases)
    {
        zorv::IModelView* modelView = Scene::GetModelView(c.view);
        EXPECT_EQ(modelView->GetViewType(), c.type);
        EXPECT_TRUE(Near(modelView->GetUpDirection(), c.up));
        EXPECT_TRUE(Near(modelView->GetRightDirection(), c.right));
        EXPECT_TRUE(Near(modelView->GetViewDirection(), c.direction));
        // N = U x R is the view direction.
        EXPECT_TRUE(Near(modelView->GetUpDirection().Cross(modelView->GetRightDirection()), c.direction));

        zorv::OwnerPtr<zorv::IPlane> plane = modelView->GetWorkPlane();
        ASSERT_NE(plane, nullptr);
        EXPECT_TRUE(Near(plane->GetDirectionU(), c.right));
        EXPECT_TRUE(Near(plane->GetDirectionV(), c.up));
        // Right x up gives (0, 0, 1) for the plan and (0, -1, 0) for the elevation, so the work
        // plane's normal points back at the viewer, opposite to the view direction.
        EXPECT_TRUE(Near(plane->GetNormal(), c.right.Cross(c.up)));
        // The origin may lie anywhere in the plane; projecting the difference onto the normal
        // checks just the distance from it.
        EXPECT_NEAR((plane->GetOrigin() - c.planePoint).Dot(plane->GetNormal()), 0.0, 1e-9);
        EXPECT_EQ(plane->GetRangeU().GetMax(), zorv::Constants::MATH_INFINITY);
        // A new plane each call.
        zorv::OwnerPtr<zorv::IPlane> again = modelView->GetWorkPlane();
        EXPECT_NE(again.get(), plane.get());

        const zorv::ICamera* camera = c.view->GetCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(Near(camera->GetDirection(), c.direction));
        EXPECT_TRUE(Near(camera->GetUpDirection(), c.up));
        // The order of the factors matters: direction x up is right, whereas up x right is
        // direction. In the plan (0, 0, -1) x (0, 1, 0) = (1, 0, 0).
        EXPECT_TRUE(Near(camera->GetDirection().Cross(camera->GetUpDirection()), c.right));
        EXPECT_TRUE(Near(camera->GetTarget(), Vector3d()));
    }

    zorv::IModelView* modelView3d = Scene::GetModelView(view3d);
    EXPECT_EQ(modelView3d->GetViewType(), L"View3DViewType");
    const Vector3d direction = Vector3d(-1, -1, -1).GetNormalized();
    EXPECT_TRUE(Near(modelView3d->GetViewDirection(), direction));
    // The requested up (0, 0, 1) is not perpendicular to the direction, so the cross product is
    // shorter than 1 and has to be normalized. It points along (-1, 1, 0), and the view's real up
    // becomes (-1, -1, 2) scaled to length 1.
    EXPECT_TRUE(Near(modelView3d->GetRightDirection(), direction.Cross(Vector3d(0, 0, 1)).GetNormalized()));
    EXPECT_NEAR(modelView3d->GetUpDirection().Dot(direction), 0.0, 1e-12);
    EXPECT_TRUE(Near(modelView3d->GetUpDirection().Cross(modelView3d->GetRightDirection()), direction));
    EXPECT_NE(modelView3d->GetWorkPlane(), nullptr);

    // GetWorkPlane can return null for a view that otherwise works, so callers have to check it.
    scene.SetWorkPlaneAvailable(plan, false);
    EXPECT_EQ(Scene::GetModelView(plan)->GetWorkPlane(), nullptr);
    scene.SetWorkPlaneAvailable(plan, true);
    EXPECT_NE(Scene::GetModelView(plan)->GetWorkPlane(), nullptr);
}

TEST_F(UiTest, CheckElementAcceptsVisibleElementsOfItsDocument)
{
    zorv::IModelView* modelView = Scene::GetModelView(scene.AddPlanView());
    zorv::IElement* grid = scene.AddGrid(Vector3d(), Vector3d(100, 0, 0));
    Scene other;
    zorv::IElement* foreign = other.AddGrid(Vector3d(), Vector3d(100, 0, 0));

    std::wstring message;
    EXPECT_TRUE(modelView->CheckElement(grid, &message));
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(modelView->CheckElement(foreign, &message));
    EXPECT_FALSE(message.empty());
    // Cleared so that the text checked after the next call comes from the hidden grid and is not
    // left over from the foreign one.
    message.clear();
    Scene::SetVisible(grid, false);
    EXPECT_FALSE(modelView->CheckElement(grid, &message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(modelView->CheckElement(nullptr, nullptr));
}

TEST_F(UiTest, TheFirstViewBecomesCurrentWithItsUiDocument)
{
    zorv::IUiDocumentViewManager* manager = zorv::IUiDocumentViewManager::Get();
    EXPECT_EQ(manager->GetCurrentUiView(), nullptr);
    zorv::IUiView* first = scene.AddPlanView();
    zorv::IUiView* second = scene.AddPlanView();
    EXPECT_NE(first->GetId(), second->GetId());
    EXPECT_EQ(manager->GetCurrentUiView(), first);
    EXPECT_EQ(zorv::UiDocumentViewUtils::GetCurrentUiView(), first);
    EXPECT_EQ(manager->GetCurrentUiDocument(), scene.GetUiDocument());
    EXPECT_EQ(first->GetUiDocument(), scene.GetUiDocument());
    EXPECT_EQ(scene.GetUiDocument()->GetDbDocument(), scene.GetDocument());
    EXPECT_EQ(first->GetPickViewData().viewId, first->GetId());
    ASSERT_NE(first->GetViewerContext(), nullptr);

    scene.SetCurrentView(second);
    EXPECT_EQ(zorv::UiDocumentViewUtils::GetCurrentUiView(), second);
    // Clearing the current view leaves the UI document current, so code that finds a UI document
    // must not conclude that there is a current view.
    scene.SetCurrentView(nullptr);
    EXPECT_EQ(manager->GetCurrentUiView(), nullptr);
    EXPECT_EQ(manager->GetCurrentUiDocument(), scene.GetUiDocument());
}

TEST_F(UiTest, ClosingAViewRaisesEvent7WhileTheViewStillAnswers)
{
    RecordingUiViewHandler handler;
    zorv::IUiDocumentViewManager::Get()->GetUiViewEvent()->AddHandler(&handler);
    zorv::IUiView* plan = scene.AddPlanView();
    zorv::IUiView* elevation = scene.AddElevationView();
    const zorv::ElementId planViewId = Scene::GetModelView(plan)->GetElementId();

    scene.CloseView(plan);
    ASSERT_EQ(handler.entries.size(), 1u);
    EXPECT_EQ(handler.entries[0].type, 7);
    EXPECT_EQ(handler.entries[0].view, plan);
    EXPECT_EQ(handler.entries[0].viewType, L"PlanViewType");
    // The plan is still current during the event and no view is current right after it: the
    // current view is cleared once the handlers have run, and the open elevation does not move up
    // into its place.
    EXPECT_TRUE(handler.entries[0].wasCurrent);
    EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiView(), nullptr);
    EXPECT_EQ(scene.GetDocument()->GetElement(planViewId), nullptr);

    Scene::FireUiViewEvent(elevation, 3);
    ASSERT_EQ(handler.entries.size(), 2u);
    EXPECT_EQ(handler.entries[1].type, 3);
    EXPECT_EQ(handler.entries[1].view, elevation);

    // A scene going away closes its remaining views the same way and leaves no current UI document behind.
    {
        Scene other;
        zorv::IUiView* otherView = other.AddPlanView();
        other.AddElevationView();
        // No view was current after the close, so the first view of this scene becomes current
        // even though the fixture's elevation is still open.
        EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiView(), otherView);
        handler.entries.clear();
    }
    // The views are closed in reverse order of adding: the elevation, added last, comes first. The
    // entries were cleared inside the scope, so these two come from the scene's destruction alone.
    ASSERT_EQ(handler.entries.size(), 2u);
    EXPECT_EQ(handler.entries[0].type, 7);
    EXPECT_EQ(handler.entries[0].viewType, L"ElevationViewType");
    EXPECT_EQ(handler.entries[1].type, 7);
    EXPECT_EQ(handler.entries[1].viewType, L"PlanViewType");
    EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiView(), nullptr);
    EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiDocument(), nullptr);
    // The fixture's elevation is closed with its scene, after this local handler is gone; without
    // the removal that event would call a dead object.
    zorv::IUiDocumentViewManager::Get()->GetUiViewEvent()->RemoveHandler(&handler);
}

TEST_F(UiTest, CameraAndPropertyPanelEventsAndViewRefreshes)
{
    zorv::IUiView* view = scene.AddPlanView();
    ViewOptions noCamera;
    noCamera.hasCameraEvent = false;
    zorv::IUiView* withoutEvent = scene.AddPlanView(noCamera);
    EXPECT_EQ(withoutEvent->GetCameraChangedEvent(), nullptr);
    Scene::FireCameraChanged(withoutEvent);

    CountingCameraHandler camera;
    ASSERT_NE(view->GetCameraChangedEvent(), nullptr);
    view->GetCameraChangedEvent()->AddHandler(&camera);
    Scene::FireCameraChanged(view);
    // Refreshing the views is only counted: no camera event comes of it.
    scene.GetUiDocument()->UpdateView(false);
    scene.GetUiDocument()->UpdateView(false);
    EXPECT_EQ(camera.calls, 1);
    EXPECT_EQ(scene.GetUiDocument()->GetUpdateViewCount(), 2);

    RecordingPropertyPanelHandler panel;
    zorv::IUiDocumentViewManager::Get()->GetPropertyPanelEvent()->AddHandler(&panel);
    Scene::FirePropertyPanelEvent(L"ComponentTypeModified");
    zorv::IUiDocumentViewManager::Get()->GetPropertyPanelEvent()->RemoveHandler(&panel);
    // Raised after the removal, so its name must be missing below; the recorded list then proves
    // both delivery and removal.
    Scene::FirePropertyPanelEvent(L"ComponentTypeSelectChanged");
    ASSERT_EQ(panel.names.size(), 1u);
    EXPECT_EQ(panel.names[0], L"ComponentTypeModified");
}

TEST_F(UiTest, CurrentActionIsSettable)
{
    EXPECT_EQ(zorv::IActionManager::CurrentAction(), nullptr);
    platform::testing::PickPointAction action;
    zorv::IActionManager::SetCurrentAction(&action);
    auto* pickPoint = dynamic_cast<zorv::IPickPointAction*>(zorv::IActionManager::CurrentAction());
    ASSERT_NE(pickPoint, nullptr);
    ASSERT_NE(pickPoint->GetAuxiliary(), nullptr);
    pickPoint->GetAuxiliary()->Enable(false);
    EXPECT_FALSE(pickPoint->GetAuxiliary()->IsEnabled());
    // An action built with false has no auxiliary, so GetAuxiliary can return null and has to be
    // checked before use.
    platform::testing::PickPointAction bare(false);
    EXPECT_EQ(bare.GetAuxiliary(), nullptr);
    zorv::IActionManager::SetCurrentAction(nullptr);
    EXPECT_EQ(zorv::IActionManager::CurrentAction(), nullptr);

    // An action that ends while current leaves no action behind; one that is not current changes nothing.
    {
        // The current action is a plain pointer to an object owned elsewhere, here the stack. An
        // action that is destroyed has to clear the pointer if it is the current one, or
        // CurrentAction would return a dead object.
        platform::testing::PickPointAction ending;
        zorv::IActionManager::SetCurrentAction(&ending);
    }
    EXPECT_EQ(zorv::IActionManager::CurrentAction(), nullptr);
    zorv::IActionManager::SetCurrentAction(&action);
    {
        platform::testing::PickPointAction other;
    }
    EXPECT_EQ(zorv::IActionManager::CurrentAction(), &action);
    zorv::IActionManager::SetCurrentAction(nullptr);
}

} // namespace
