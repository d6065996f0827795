// UI views, the UI manager, view utilities and the current action.

#include "MemoryUi.h"

#include "MemoryElement.h"

namespace
{

// Depth 0.0 (near) to 1.0 (far) spans this length along the view direction, centred on the target.
constexpr double kDepthSpan = 100000.0;
// Half the length of a view ray.
constexpr double kRayHalfLength = 100000.0;
// Used when there is a view to convert pixels with; the world-unit default below applies when
// there is none.
constexpr int kPickTolerancePixels = 3;
constexpr double kDefaultPickTolerance = 30.0;

} // namespace

namespace platform
{
namespace memory
{

namespace
{

// Hands out 1, 2, 3 and so on from one counter shared by all views; an id is not given back when
// its view is destroyed.
int NextViewId()
{
    static int s_nextId = 1;
    return s_nextId++;
}

} // namespace

// m_id must stay declared before m_viewerContext, because members are initialized in declaration
// order and the context takes the id.
MemoryUiView::MemoryUiView(MemoryModelView* modelView, MemoryUiDocument* uiDocument,
                           const zorv::Vector3d& target, double worldPerPixel, int width, int height,
                           bool hasCameraEvent)
    : m_id(NextViewId()), m_modelView(modelView), m_pUiDocument(uiDocument), m_worldPerPixel(worldPerPixel),
      m_width(width), m_height(height), m_viewerContext(std::make_unique<MemoryViewerContext>(m_id))
{
    const zorv::Vector3d direction =
        modelView ? modelView->GetViewDirection() : zorv::Vector3d(0.0, 0.0, -1.0);
    const zorv::Vector3d up = modelView ? modelView->GetUpDirection() : zorv::Vector3d::UnitY;
    // The camera copies the directions at this moment and has no setters, so later changes to the
    // model view do not turn it.
    m_camera = std::make_unique<MemoryCamera>(direction, up, target);
    // Without this flag GetCameraChangedEvent returns null and FireCameraChanged does nothing.
    if (hasCameraEvent)
    {
        m_cameraEvent = std::make_unique<zorv::ICameraChangedEvent>();
    }
}

MemoryUiView::~MemoryUiView()
{
    MemoryUiDocumentViewManager* manager = MemoryUiDocumentViewManager::Instance();
    zorv::UiViewEventArgs args(7, this);
    // Fired before the members are destroyed and before the current view is cleared, so handlers
    // can still query this view.
    manager->GetUiViewEvent()->Fire(&args);
    // Another view may be current by now, and it must keep its place.
    if (manager->GetCurrentUiView() == this)
    {
        manager->SetCurrentUiView(nullptr);
    }
}

zorv::IModelView* MemoryUiView::GetModelView() const
{
    return m_modelView.Get();
}

zorv::PickViewData MemoryUiView::GetPickViewData() const
{
    zorv::PickViewData data;
    data.viewId = m_id;
    return data;
}

void MemoryUiView::FireCameraChanged()
{
    if (m_cameraEvent)
    {
        zorv::CameraChangedEventArgs args;
        m_cameraEvent->Fire(&args);
    }
}

MemoryUiDocumentViewManager* MemoryUiDocumentViewManager::Instance()
{
    // Leaked on purpose: module statics use it during static destruction.
    static MemoryUiDocumentViewManager* const s_instance = new MemoryUiDocumentViewManager();
    return s_instance;
}

} // namespace memory
} // namespace platform

namespace zorv
{

IUiDocumentViewManager* IUiDocumentViewManager::Get()
{
    return platform::memory::MemoryUiDocumentViewManager::Instance();
}

IUiView* UiDocumentViewUtils::GetCurrentUiView()
{
    return IUiDocumentViewManager::Get()->GetCurrentUiView();
}

double UiViewUtility::ComputeWorldWidthFromPixel(const IUiView* view, int pixels)
{
    return view ? pixels * view->GetWorldPerPixel() : 0.0;
}

// Converts the pixel tolerance at the view's scale: at 2.0 world units per pixel, 3 pixels give
// 6.0. Without a view the result is 30.0.
double UiViewUtility::GetPickTolerance(const IUiView* view)
{
    return view ? ComputeWorldWidthFromPixel(view, kPickTolerancePixels) : kDefaultPickTolerance;
}

// world = target + (x - w/2) s R + (h/2 - y) s U + (depth - 0.5) D d, with R = d x U of the camera.
Vector3d UiViewUtility::ScreenPositionToWorldPosition(const IUiView* view, int x, int y, double depth)
{
    if (!view || !view->GetCamera())
    {
        return Vector3d::Zero;
    }
    const ICamera* camera = view->GetCamera();
    const Vector3d direction = camera->GetDirection().GetNormalized();
    const Vector3d up = camera->GetUpDirection().GetNormalized();
    // For direction (0, 0, -1) and up (0, 1, 0) this gives (1, 0, 0).
    const Vector3d right = direction.Cross(up).GetNormalized();
    const double scale = view->GetWorldPerPixel();
    // Offsets are measured from the viewport centre. At 800 by 600 and scale 2.0, pixel (500, 200)
    // lies 200 to the right and 200 up; the second subtraction is reversed because y grows
    // downwards. Depth 0.5 adds nothing along the view direction.
    const double across = (x - view->GetViewportWidth() * 0.5) * scale;
    const double upward = (view->GetViewportHeight() * 0.5 - y) * scale;
    return camera->GetTarget() + right * across + up * upward + direction * ((depth - 0.5) * kDepthSpan);
}

OwnerPtr<ICurve3d> UiViewUtility::WorldPositionToWorldRay(const IUiView* view, const Vector3d& point)
{
    if (!view || !view->GetCamera())
    {
        return OwnerPtr<ICurve3d>();
    }
    const Vector3d direction = view->GetCamera()->GetDirection().GetNormalized();
    // A zero direction would make both ends of the ray coincide, so an empty pointer is returned.
    if (direction.IsZero())
    {
        return OwnerPtr<ICurve3d>();
    }
    return ILine3d::Create(point - direction * kRayHalfLength, point + direction * kRayHalfLength);
}

namespace
{
// Returns a reference to the pointer itself, so the getter and the setter below share one slot,
// which starts as null.
IAction*& CurrentActionSlot()
{
    static IAction* s_action = nullptr;
    return s_action;
}
} // namespace

IAction* IActionManager::CurrentAction()
{
    return CurrentActionSlot();
}

// Stores the bare pointer without taking ownership; passing null clears the current action.
void IActionManager::SetCurrentAction(IAction* action)
{
    CurrentActionSlot() = action;
}

} // namespace zorv
