// Scenes over the in-memory host: a document with its UI document, views and elements, and the reset of the
// process-wide world.

#include "platform/testing/Scene.h"

#include "MemoryDocumentManager.h"
#include "MemoryElement.h"
#include "MemorySelection.h"
#include "MemorySnap.h"
#include "MemoryUi.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"

#include <algorithm>
#include <utility>

namespace platform
{
namespace testing
{

using memory::AsMemoryElement;
using memory::MemoryDocument;
using memory::MemoryElement;
using memory::MemoryModelView;
using memory::MemoryUiDocument;
using memory::MemoryUiDocumentViewManager;
using memory::MemoryUiView;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

namespace
{

// The object that a new-style grid's generic element carries.
class MemoryGridNew final : public zorv::IObject, public quil::IGridNew
{
public:
    // The name is looked up once, on the first call, and kept in a static, so each later call
    // returns the same pointer.
    const char* ObjectKind() const override
    {
        static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryGridNew");
        return s_kind;
    }
    // Answers for the IGridNew interface alone; a request for another class type gets null, so
    // callers have to check the result.
    void* QueryObject(const char* classType) const override
    {
        if (zorv::IsSameClassType(classType, quil::IGridNew::ClassType()))
        {
            // The inner cast to IGridNew matters because the class has two bases: the IGridNew
            // part may lie at another address than the object itself, and a caller that casts the
            // void pointer back to IGridNew needs exactly that address. The const_cast is there
            // because the method is const but hands out a plain void pointer.
            return const_cast<void*>(static_cast<const void*>(static_cast<const quil::IGridNew*>(this)));
        }
        return nullptr;
    }
};

// Deletes through the concrete type, so it may only be given objects made as MemoryGridNew.
// AddGrid passes it together with the object it creates, which keeps the two matched.
void DeleteGridObject(zorv::IObject* object)
{
    delete static_cast<MemoryGridNew*>(object);
}

// Returns a reference to one of its two arguments and copies nothing, so the result must not be
// kept longer than they live. AddPipe with an invalid category, for example, ends up with
// BICU_PIPING_CURVE.
const zorv::UniIdentity& OrDefault(const zorv::UniIdentity& category, const zorv::UniIdentity& fallback)
{
    return category.IsValid() ? category : fallback;
}

// Goes from the element to its connector manager and then to the connector, giving null as soon as
// the element is no memory element or has no manager. Walls and grids made here never get a
// manager, so they end at null.
memory::MemoryConnector* MutableConnector(const zorv::IElement* element, int index)
{
    MemoryElement* memoryElement = AsMemoryElement(element);
    memory::MemoryConnectorManager* connectors =
        memoryElement ? memoryElement->GetConnectorManager() : nullptr;
    return connectors ? connectors->GetMutableConnector(index) : nullptr;
}

// Links two connectors by storing in each the element on the other side. Only the element is
// stored, not the index of the connector it was joined at. Both connectors are looked up before
// either is written, and each side is set on its own.
void ConnectPair(const zorv::IElement* a, int connectorA, const zorv::IElement* b, int connectorB)
{
    memory::MemoryConnector* first = MutableConnector(a, connectorA);
    memory::MemoryConnector* second = MutableConnector(b, connectorB);
    if (first)
    {
        first->SetConnectedElement(b);
    }
    if (second)
    {
        second->SetConnectedElement(a);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The world

void ResetWorld()
{
    // The state cleared from here on belongs to the process and not to a Scene, so it would
    // otherwise carry over from one test to the next. The tests call this both before a scene is
    // made and after it is destroyed.
    quil::TemporaryDimensionTesting::Reset();
    if (quil::ITemporaryDimensionElementPositionManager* positions =
            quil::ITemporaryDimensionElementPositionManager::Get())
    {
        positions->SetSelfDimensionVisible(true);
    }
    zorv::DebugMessageMgr::ClearWarnings();
    zorv::TranslatorManager::Get()->ClearRequests();
    zorv::NotificationUtils::ClearNotifications();
    // The names are copied out first, so that no mode is switched while the list from GetAll is
    // still being walked.
    std::vector<std::wstring> modes;
    for (const zorv::DebugMode* mode : zorv::DebugMode::GetAll())
    {
        modes.push_back(mode->GetName());
    }
    for (const std::wstring& name : modes)
    {
        zorv::DebugMode::SetOn(name, false);
    }
    memory::MemorySelection::Instance()->ClearSilently();
    // The current view, UI document and action are plain pointers held by process-wide managers.
    // Setting them to null keeps a later test from picking up an object of an earlier one.
    MemoryUiDocumentViewManager::Instance()->SetCurrentUiView(nullptr);
    MemoryUiDocumentViewManager::Instance()->SetCurrentUiDocument(nullptr);
    zorv::IActionManager::SetCurrentAction(nullptr);
    memory::MemorySnapSettings::Instance()->Restore();
}

// ---------------------------------------------------------------------------------------------------------------
// Point-picking action

class PickPointAction::Auxiliary final : public zorv::IPickPointActionAuxiliary
{
public:
    void Enable(bool enable) override { m_enabled = enable; }
    bool IsEnabled() const override { return m_enabled; }

private:
    // Enabled from the start, so a test has to call Enable(false) to see the other case.
    bool m_enabled = true;
};

// Without the flag the pointer stays null, and GetAuxiliary then returns null for the whole life
// of the action.
PickPointAction::PickPointAction(bool withAuxiliary)
    : m_auxiliary(withAuxiliary ? std::make_unique<Auxiliary>() : nullptr)
{
}

// An action that ends stops being the current one.
PickPointAction::~PickPointAction()
{
    // The check leaves another action alone: if a second action has become current in the
    // meantime, destroying this one must not unset it.
    if (zorv::IActionManager::CurrentAction() == this)
    {
        zorv::IActionManager::SetCurrentAction(nullptr);
    }
}

zorv::IPickPointActionAuxiliary* PickPointAction::GetAuxiliary()
{
    return m_auxiliary.get();
}

// ---------------------------------------------------------------------------------------------------------------
// Scene

class Scene::Impl
{
public:
    // The UI document takes the raw document pointer, so the document has to exist first. Members
    // are initialised in the order of their declaration, so this depends on document being
    // declared before uiDocument below.
    Impl()
        : document(std::make_unique<MemoryDocument>()),
          uiDocument(std::make_unique<MemoryUiDocument>(document.get()))
    {
    }

    // Ownership passes to the document. The pointer that comes back keeps the concrete type T, so
    // callers can go on setting up the element after it has been added.
    template <class T> T* Add(std::unique_ptr<T> element) { return document->AddElement(std::move(element)); }

    // Makes a pair: a model view that is an element of the document, and a UI view over it that is
    // kept in the views list. They have different owners, which is why CloseView has to remove
    // each of them separately.
    zorv::IUiView* AddView(const std::wstring& viewType, const zorv::Vector3d& up,
                           const zorv::Vector3d& right, const zorv::Vector3d& viewDirection,
                           const zorv::Vector3d& workPlaneOrigin, const ViewOptions& options)
    {
        MemoryModelView* modelView = Add(std::make_unique<MemoryModelView>(
            document.get(), document->NextElementId(), viewType, up, right, viewDirection, workPlaneOrigin));
        views.push_back(std::make_unique<MemoryUiView>(modelView, uiDocument.get(), options.target,
                                                       options.worldPerPixel, options.width, options.height,
                                                       options.hasCameraEvent));
        // The list holds unique_ptrs, so when it grows only those move and the views stay where
        // they are. The pointer returned here therefore stays good until CloseView or the end of
        // the scene.
        return views.back().get();
    }

    MemoryElement* AddCurve(const zorv::UniIdentity& category, const zorv::ICurve3d& curve)
    {
        auto element = std::make_unique<MemoryElement>(document.get(), document->NextElementId(), category);
        // The curve is set while the element is still outside the document, so it already has its
        // position when it is added. The other helpers for curves and points keep to this order
        // too.
        element->SetPositionCurve(curve);
        return Add(std::move(element));
    }

    MemoryElement* AddLine(const zorv::UniIdentity& category, const zorv::Vector3d& start,
                           const zorv::Vector3d& end)
    {
        zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(start, end);
        return line ? AddCurve(category, *line) : nullptr;
    }

    MemoryElement* AddWall(const zorv::Vector3d& start, const zorv::Vector3d& end, double thickness,
                           double height)
    {
        zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(start, end);
        // When no line can be made from the two points, nothing is added and null is returned.
        // AddGrid, AddPipe, AddArcPipe and AddReferencePlane treat a failed curve in the same way,
        // so callers should check the result.
        if (!line)
        {
            return nullptr;
        }
        auto wall =
            std::make_unique<MemoryElement>(document.get(), document->NextElementId(), Categories::BICU_WALL);
        wall->SetArchitectureWall(true, thickness, height);
        wall->SetPositionCurve(*line);
        return Add(std::move(wall));
    }

    // An element of the grid category along the line; a new-style grid carries a grid object.
    MemoryElement* AddGrid(const zorv::Vector3d& start, const zorv::Vector3d& end, bool withGridObject)
    {
        zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(start, end);
        if (!line)
        {
            return nullptr;
        }
        auto grid = std::make_unique<memory::MemoryGenericElement>(document.get(), document->NextElementId(),
                                                                   Categories::BICU_NEW_GRID);
        grid->SetPositionCurve(*line);
        // Both kinds of grid share the category BICU_NEW_GRID and the element class. The grid
        // object is the only thing that tells them apart, so code that looks at the category alone
        // sees no difference.
        if (withGridObject)
        {
            // The deleter travels with the raw pointer because the element knows the object only
            // as an IObject, while DeleteGridObject knows the concrete type.
            grid->SetGridObject(new MemoryGridNew(), &DeleteGridObject);
        }
        return Add(std::move(grid));
    }

    // A building-services curve with connector 0 at its start and connector 1 at its end.
    MemoryElement* AddMepCurve(const zorv::UniIdentity& category, const zorv::ICurve3d& curve)
    {
        auto element = std::make_unique<MemoryElement>(document.get(), document->NextElementId(), category);
        memory::MemoryConnectorManager* connectors = element->CreateConnectorManager();
        // The order of the two calls gives the connectors their indices, 0 and then 1, and Connect
        // uses the end number as that index. Both start from a default frame; nothing is computed
        // from the curve here.
        connectors->AddConnector(zorv::Coordinate3d());
        connectors->AddConnector(zorv::Coordinate3d());
        element->SetPositionCurve(curve);
        return Add(std::move(element));
    }

    // The shared way to make elements placed at a point: devices, point families, fittings and
    // plain point elements. An InvalidID as hostId stands for an element without a host.
    MemoryElement* AddPoint(const zorv::UniIdentity& category, const zorv::Vector3d& point,
                            const zorv::Vector3d& direction, const zorv::ElementId& hostId)
    {
        auto element = std::make_unique<MemoryElement>(document.get(), document->NextElementId(), category);
        element->SetPositionPoint(point, direction);
        element->SetHostId(hostId);
        return Add(std::move(element));
    }

    // Declared from the owner to the users: the UI document is built on the document, and the
    // views on both. Keep this order, since construction relies on it and destruction runs through
    // it backwards.
    std::unique_ptr<MemoryDocument> document;
    std::unique_ptr<MemoryUiDocument> uiDocument;
    std::vector<std::unique_ptr<MemoryUiView>> views;
};

Scene::Scene() : m_impl(std::make_unique<Impl>()) {}

Scene::~Scene()
{
    // CloseView erases the entry it closes, so the loop takes the last view again and again
    // instead of iterating. Each view comes straight from the list and is always found, so the
    // list shrinks by one every time and the loop ends. The documents are still alive at this
    // point, which closing needs.
    while (!m_impl->views.empty())
    {
        CloseView(m_impl->views.back().get());
    }
    MemoryUiDocumentViewManager* manager = MemoryUiDocumentViewManager::Instance();
    // The manager is shared by the process, so the current UI document is only unset if it is this
    // scene's. One that belongs to another scene stays current.
    if (manager->GetCurrentUiDocument() == m_impl->uiDocument.get())
    {
        manager->SetCurrentUiDocument(nullptr);
    }
    // The UI document was built on the document's raw pointer, so it has to go first.
    m_impl->uiDocument.reset();
    m_impl->document.reset();
}

zorv::IDocument* Scene::GetDocument() const
{
    return m_impl->document.get();
}

zorv::IUiDocument* Scene::GetUiDocument() const
{
    return m_impl->uiDocument.get();
}

// ---------------------------------------------------------------------------------------------------------------
// Views

zorv::IUiView* Scene::AddPlanView(const ViewOptions& options)
{
    // Looks down -Z with +Y up and +X to the right. The offset is the height of the work plane:
    // 500 puts its origin at (0, 0, 500).
    zorv::IUiView* view = m_impl->AddView(L"PlanViewType", zorv::Vector3d(0.0, 1.0, 0.0),
                                          zorv::Vector3d(1.0, 0.0, 0.0), zorv::Vector3d(0.0, 0.0, -1.0),
                                          zorv::Vector3d(0.0, 0.0, options.workPlaneOffset), options);
    // The new view is already in the list, so a size of 1 means it is the only one, and it becomes
    // current. Views added beside it do not; a test has to call SetCurrentView for them. If all
    // views are closed, the next one added becomes current again.
    if (m_impl->views.size() == 1)
    {
        SetCurrentView(view);
    }
    return view;
}

zorv::IUiView* Scene::AddElevationView(const ViewOptions& options)
{
    // Looks along +Y with +Z up and +X to the right. The offset is the Y coordinate of the work
    // plane: 500 puts its origin at (0, 500, 0).
    zorv::IUiView* view = m_impl->AddView(L"ElevationViewType", zorv::Vector3d(0.0, 0.0, 1.0),
                                          zorv::Vector3d(1.0, 0.0, 0.0), zorv::Vector3d(0.0, 1.0, 0.0),
                                          zorv::Vector3d(0.0, options.workPlaneOffset, 0.0), options);
    if (m_impl->views.size() == 1)
    {
        SetCurrentView(view);
    }
    return view;
}

// Right = direction x up; up keeps only its part square to the direction. The work plane passes through the
// target, shifted by the offset along its normal (right x up).
zorv::IUiView* Scene::Add3DView(const zorv::Vector3d& direction, const zorv::Vector3d& up,
                                const ViewOptions& options)
{
    // For direction (0, 1, -1) and up (0, 0, 1), the view direction is about (0, 0.71, -0.71),
    // right is (1, 0, 0), the squared up is (0, 0.71, 0.71) and the normal is (0, -0.71, 0.71).
    // The normal thus points back at the viewer, and a positive offset brings the work plane
    // closer. The direction must not be zero or parallel to up, because the cross product would
    // then give no right direction.
    const zorv::Vector3d viewDirection = direction.GetNormalized();
    const zorv::Vector3d right = viewDirection.Cross(up).GetNormalized();
    const zorv::Vector3d squareUp = right.Cross(viewDirection).GetNormalized();
    const zorv::Vector3d normal = right.Cross(squareUp);
    zorv::IUiView* view = m_impl->AddView(L"View3DViewType", squareUp, right, viewDirection,
                                          options.target + normal * options.workPlaneOffset, options);
    if (m_impl->views.size() == 1)
    {
        SetCurrentView(view);
    }
    return view;
}

// Passes a null view on as a null model view, which lets SetWorkPlaneAvailable take null without a
// check of its own.
zorv::IModelView* Scene::GetModelView(zorv::IUiView* view)
{
    return view ? view->GetModelView() : nullptr;
}

void Scene::SetCurrentView(zorv::IUiView* view)
{
    MemoryUiDocumentViewManager* manager = MemoryUiDocumentViewManager::Instance();
    manager->SetCurrentUiView(view);
    // A null view only clears the current view; the current UI document stays as it was.
    // ResetWorld and the destructor are what unset the document.
    if (view)
    {
        manager->SetCurrentUiDocument(m_impl->uiDocument.get());
    }
}

void Scene::CloseView(zorv::IUiView* view)
{
    auto& views = m_impl->views;
    // Views are matched by address. A null pointer, a view of another scene or one that is already
    // closed matches nothing, and the call then has no effect.
    auto it = std::find_if(views.begin(), views.end(),
                           [view](const std::unique_ptr<MemoryUiView>& held) { return held.get() == view; });
    if (it == views.end())
    {
        return;
    }
    // The view is taken out of the list before it is destroyed, so anything that runs on its
    // closing event no longer finds it among the scene's views.
    std::unique_ptr<MemoryUiView> closing = std::move(*it);
    views.erase(it);
    // The id has to be read now, because the model view is reached through the UI view, which is
    // gone after the reset below. The model view itself is deleted last, since the UI view refers
    // to it.
    const zorv::ElementId modelViewId = closing->GetMemoryModelView()
                                            ? closing->GetMemoryModelView()->GetElementId()
                                            : zorv::ElementId::InvalidID;
    // Raises the UI-view event 7 and stops being the current view.
    closing.reset();
    std::wstring message;
    // The result and the message are dropped, so a refused deletion goes unreported here.
    m_impl->document->DeleteElement(modelViewId, &message);
}

void Scene::SetWorkPlaneAvailable(zorv::IUiView* view, bool available)
{
    // A dynamic_cast of null gives null, so a null view and a model view of another class both end
    // here without effect.
    if (auto* modelView = dynamic_cast<MemoryModelView*>(GetModelView(view)))
    {
        modelView->SetWorkPlaneAvailable(available);
    }
}

void Scene::SetWorldPerPixel(zorv::IUiView* view, double worldPerPixel)
{
    if (auto* memoryView = dynamic_cast<MemoryUiView*>(view))
    {
        memoryView->SetWorldPerPixel(worldPerPixel);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Events

void Scene::FireUiViewEvent(zorv::IUiView* view, int type)
{
    // The args live on the stack just for the length of Fire, so a handler must copy what it wants
    // to keep. The same goes for the other events fired below.
    zorv::UiViewEventArgs args(type, view);
    MemoryUiDocumentViewManager::Instance()->GetUiViewEvent()->Fire(&args);
}

void Scene::FirePropertyPanelEvent(const std::wstring& itemName)
{
    zorv::PropertyPanelEventArgs args(itemName);
    MemoryUiDocumentViewManager::Instance()->GetPropertyPanelEvent()->Fire(&args);
}

void Scene::FireCameraChanged(zorv::IUiView* view)
{
    // A view may come without a camera event, and then there is nothing to fire.
    zorv::ICameraChangedEvent* event = view ? view->GetCameraChangedEvent() : nullptr;
    if (event)
    {
        zorv::CameraChangedEventArgs args;
        event->Fire(&args);
    }
}

void Scene::FireDocumentEvent(int type)
{
    zorv::DocumentEventArgs args(m_impl->document.get(), type);
    memory::MemoryDocumentManager::Instance()->GetDocumentEvent()->Fire(&args);
}

void Scene::SetDocumentStates(bool a, bool b, bool c)
{
    m_impl->document->SetStates(a, b, c);
}

// ---------------------------------------------------------------------------------------------------------------
// Elements

zorv::IElement* Scene::AddGrid(const zorv::Vector3d& start, const zorv::Vector3d& end)
{
    return m_impl->AddGrid(start, end, true);
}

zorv::IElement* Scene::AddOldStyleGrid(const zorv::Vector3d& start, const zorv::Vector3d& end)
{
    return m_impl->AddGrid(start, end, false);
}

zorv::IElement* Scene::AddReferencePlane(const zorv::Vector3d& start, const zorv::Vector3d& end)
{
    zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(start, end);
    if (!line)
    {
        return nullptr;
    }
    MemoryDocument* document = m_impl->document.get();
    // No category is passed here, unlike for the other elements placed along a line.
    auto plane = std::make_unique<memory::MemoryReferencePlane>(document, document->NextElementId());
    plane->SetPositionCurve(*line);
    return m_impl->Add(std::move(plane));
}

zorv::IElement* Scene::AddWall(const zorv::Vector3d& start, const zorv::Vector3d& end, double thickness,
                               double height)
{
    return m_impl->AddWall(start, end, thickness, height);
}

zorv::IElement* Scene::AddLinkedWall(const zorv::Vector3d& start, const zorv::Vector3d& end, double thickness,
                                     double height)
{
    MemoryElement* wall = m_impl->AddWall(start, end, thickness, height);
    // The wall is already in the document when it is marked as linked, and it is null if no line
    // could be made between the points.
    if (wall)
    {
        wall->SetLinked(true);
    }
    return wall;
}

zorv::IElement* Scene::AddPipe(const zorv::Vector3d& start, const zorv::Vector3d& end,
                               const zorv::UniIdentity& category)
{
    zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(start, end);
    if (!line)
    {
        return nullptr;
    }
    // Goes through AddMepCurve, so the pipe has connectors: index 0 for its start and 1 for its
    // end. An invalid category falls back to BICU_PIPING_CURVE.
    return m_impl->AddMepCurve(OrDefault(category, Categories::BICU_PIPING_CURVE), *line);
}

zorv::IElement* Scene::AddArcPipe(const zorv::Vector3d& start, const zorv::Vector3d& end,
                                  const zorv::Vector3d& onArc, const zorv::UniIdentity& category)
{
    // The first two points are the ends and the third lies on the arc between them. The connectors
    // are numbered as on a straight pipe.
    zorv::OwnerPtr<zorv::IArc3d> arc = zorv::IArc3d::Create(start, end, onArc);
    if (!arc)
    {
        return nullptr;
    }
    return m_impl->AddMepCurve(OrDefault(category, Categories::BICU_PIPING_CURVE), *arc);
}

zorv::IElement* Scene::AddDevice(const zorv::Vector3d& point, const zorv::Vector3d& direction,
                                 const zorv::UniIdentity& category, const zorv::ElementId& hostId)
{
    return m_impl->AddPoint(OrDefault(category, Categories::BICU_PIPING_DEVICE), point, direction, hostId);
}

zorv::IElement* Scene::AddPointFamily(const zorv::Vector3d& point, const zorv::Vector3d& direction,
                                      const zorv::ElementId& hostId)
{
    return m_impl->AddPoint(Categories::BICU_POINT_FAMILY, point, direction, hostId);
}

zorv::IElement* Scene::AddFitting(const zorv::Vector3d& point,
                                  const std::vector<zorv::Coordinate3d>& connectors)
{
    MemoryElement* fitting = m_impl->AddPoint(Categories::BICU_GENERIC_MODEL, point, zorv::Vector3d::UnitX,
                                              zorv::ElementId::InvalidID);
    memory::MemoryConnectorManager* manager = fitting->CreateConnectorManager();
    // Connectors get their indices from their order in the list, so the second frame is the one
    // that ConnectFitting reaches with connectorIndex 1.
    for (const zorv::Coordinate3d& frame : connectors)
    {
        manager->AddConnector(frame);
    }
    return fitting;
}

zorv::IElement* Scene::AddCurveElement(const zorv::UniIdentity& category, const zorv::ICurve3d& curve)
{
    return m_impl->AddCurve(category, curve);
}

zorv::IElement* Scene::AddPointElement(const zorv::UniIdentity& category, const zorv::Vector3d& point,
                                       const zorv::Vector3d& direction)
{
    return m_impl->AddPoint(category, point, direction, zorv::ElementId::InvalidID);
}

zorv::IElement* Scene::AddGroup(const std::vector<zorv::ElementId>& members)
{
    MemoryDocument* document = m_impl->document.get();
    // The members go into a set, so an id given twice counts once and the order of the list is
    // lost: 7, 3, 7 becomes 3, 7.
    return m_impl->Add(std::make_unique<memory::MemoryGroup>(
        document, document->NextElementId(), std::set<zorv::ElementId>(members.begin(), members.end())));
}

zorv::IElement* Scene::AddFamily()
{
    MemoryDocument* document = m_impl->document.get();
    return m_impl->Add(
        std::make_unique<memory::MemoryFamily>(document, document->NextElementId(), Categories::BICU_FAMILY));
}

zorv::IElement* Scene::AddInstanceType()
{
    MemoryDocument* document = m_impl->document.get();
    return m_impl->Add(std::make_unique<memory::MemoryInstanceType>(document, document->NextElementId(),
                                                                    Categories::BICU_INSTANCE_TYPE));
}

// Only creates the cut element between the two ids. The host does not list it until AddCut is
// called with the id of the element returned here.
zorv::IElement* Scene::AddElementCut(const zorv::ElementId& first, const zorv::ElementId& second)
{
    MemoryDocument* document = m_impl->document.get();
    return m_impl->Add(
        std::make_unique<memory::MemoryElementCut>(document, document->NextElementId(), first, second));
}

void Scene::AddCut(const zorv::ElementId& hostId, const zorv::ElementId& elementCutId)
{
    // A host id that the document does not know is ignored without notice.
    if (MemoryElement* host = m_impl->document->GetMemoryElement(hostId))
    {
        host->AddCutId(elementCutId);
    }
}

void Scene::Join(const zorv::IElement* a, int endA, const zorv::IElement* b, int endB)
{
    if (!a || !b)
    {
        return;
    }
    // A join is kept by the document as two pairs of element id and end. Connect is separate: it
    // writes into the connectors of the elements, and neither call implies the other.
    m_impl->document->AddJoin(MemoryDocument::Join{a->GetElementId(), endA, b->GetElementId(), endB});
}

// An end number is used directly as a connector index, so for a pipe 0 means its start and 1 its
// end.
void Scene::Connect(const zorv::IElement* a, int endA, const zorv::IElement* b, int endB)
{
    ConnectPair(a, endA, b, endB);
}

void Scene::ConnectFitting(const zorv::IElement* fitting, int connectorIndex, const zorv::IElement* curve,
                           int end)
{
    ConnectPair(fitting, connectorIndex, curve, end);
}

// ---------------------------------------------------------------------------------------------------------------
// Element tweaks

void Scene::SetLinked(zorv::IElement* element, bool linked)
{
    // An element that is not a memory element is skipped silently, here and in the setters that
    // follow, so a test gets no sign that its change was not applied.
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->SetLinked(linked);
    }
}

void Scene::SetExcludedFromReferences(zorv::IElement* element, bool excluded)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->SetExcludedFromReferences(excluded);
    }
}

void Scene::SetVisible(zorv::IElement* element, bool visible)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->SetVisible(visible);
    }
}

void Scene::SetHost(zorv::IElement* element, const zorv::ElementId& hostId)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->SetHostId(hostId);
    }
}

void Scene::SetCategory(zorv::IElement* element, const zorv::UniIdentity& category)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->SetCategory(category);
    }
}

void Scene::RemoveBasicInformation(zorv::IElement* element)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->RemoveBasicInformation();
    }
}

void Scene::SetReferencePoints(zorv::IElement* element, const std::vector<zorv::Vector3d>& points)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->SetReferencePointsOverride(points);
    }
}

void Scene::Move(zorv::IElement* element, const zorv::Vector3d& offset)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        // The offset is relative: two moves by (100, 0, 0) shift the element by 200 in all.
        memoryElement->Transform(zorv::Matrix4d::Translation(offset));
    }
}

// Turns about the axis through the given point, by an angle in radians that adds to earlier turns.
// With the axis (0, 0, -1) a positive angle is clockwise in a plan view, which is how the angle
// tests use it.
void Scene::Rotate(zorv::IElement* element, const zorv::Vector3d& point, const zorv::Vector3d& axis,
                   double radians)
{
    if (MemoryElement* memoryElement = AsMemoryElement(element))
    {
        memoryElement->Transform(zorv::Matrix4d::Rotation(point, axis, radians));
    }
}

const zorv::ICurve3d* Scene::GetCurve(const zorv::IElement* element)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    return memoryElement ? memoryElement->GetPositionCurve() : nullptr;
}

zorv::Vector3d Scene::GetPoint(const zorv::IElement* element)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    // Zero is also a real position, so the result alone cannot tell an element at the origin from
    // one that is no memory element.
    return memoryElement ? memoryElement->GetPositionPoint() : zorv::Vector3d::Zero;
}

std::vector<const zorv::IGraphicsNode*> Scene::GetGraphicsNodes(const zorv::IElement* element)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    return memoryElement ? memoryElement->GetGraphicsNodes() : std::vector<const zorv::IGraphicsNode*>();
}

const zorv::IGraphicsNode* Scene::AddGraphicsNode(zorv::IElement* element,
                                                  zorv::OwnerPtr<zorv::IGraphicsNode> node)
{
    MemoryElement* memoryElement = AsMemoryElement(element);
    // The node is handed over only when there is a memory element to take it. Otherwise it is
    // dropped when the call returns, and the result is null.
    return memoryElement ? memoryElement->AddGraphicsNode(std::move(node)) : nullptr;
}

bool Scene::DeleteElement(const zorv::ElementId& id)
{
    std::wstring message;
    // Tells only whether the deletion went through; the document's message is not passed on to the
    // caller.
    return m_impl->document->DeleteElement(id, &message);
}

void Scene::RefuseDeletion(const zorv::ElementId& id, const std::wstring& message)
{
    m_impl->document->RefuseDeletion(id, message);
}

void Scene::SetNextElementId(const zorv::ElementId& id)
{
    m_impl->document->SetNextElementId(id);
}

// ---------------------------------------------------------------------------------------------------------------
// Selection

void Scene::Select(const std::vector<const zorv::IElement*>& elements)
{
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> references;
    for (const zorv::IElement* element : elements)
    {
        if (!element)
        {
            // A null element becomes an empty reference instead of being left out, so the
            // selection has as many entries as the list. Code under test can thus be given a
            // selection with gaps.
            references.emplace_back();
            continue;
        }
        const std::vector<const zorv::IGraphicsNode*> nodes = GetGraphicsNodes(element);
        // The first graphics node stands for the whole element. An element without nodes is still
        // selected, by its id and a null node.
        references.push_back(zorv::IGraphicsNodeReference::Create(element->GetElementId(),
                                                                  nodes.empty() ? nullptr : nodes.front()));
    }
    zorv::ISelection::Get()->SetGraphicsNodeReferences(std::move(references));
}

void Scene::SelectNullEntry()
{
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> references;
    // This selection has one entry, and that entry is null. It differs from ClearSelection, which
    // leaves no entries, so code that only tests for an empty selection goes on to meet the null.
    references.emplace_back();
    zorv::ISelection::Get()->SetGraphicsNodeReferences(std::move(references));
}

void Scene::ClearSelection()
{
    zorv::ISelection::Get()->SetGraphicsNodeReferences({});
}

// ---------------------------------------------------------------------------------------------------------------
// Snaps and node references

zorv::OwnerPtr<zorv::ISnap> Scene::MakeSnap(int type, const zorv::Vector3d& point,
                                            const zorv::IElement* snappedElement, bool hasContext)
{
    // The point is also used as the cursor point, as if the cursor sat exactly on the snap.
    return MakeSnap(type, point, point, snappedElement, hasContext);
}

zorv::OwnerPtr<zorv::ISnap> Scene::MakeSnap(int type, const zorv::Vector3d& point,
                                            const zorv::Vector3d& cursorPoint,
                                            const zorv::IElement* snappedElement, bool hasContext)
{
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> nodes;
    if (snappedElement)
    {
        const zorv::IGraphicsNode* curveNode = nullptr;
        // Takes the first node that is a 3D curve and ignores the others. If the element has none,
        // the reference still carries its id, with a null node.
        for (const zorv::IGraphicsNode* node : GetGraphicsNodes(snappedElement))
        {
            if (dynamic_cast<const zorv::IGraphicsCurve3d*>(node))
            {
                curveNode = node;
                break;
            }
        }
        nodes.push_back(zorv::IGraphicsNodeReference::Create(snappedElement->GetElementId(), curveNode));
    }
    // Without a snapped element the node list is empty, which stands for a snap to a free point.
    return zorv::ISnap::Create(type, point, cursorPoint, std::move(nodes), hasContext);
}

void Scene::SetIncrementSnap(bool enabled, bool disabled, const std::vector<double>& increments)
{
    memory::MemorySnapSettings* settings = memory::MemorySnapSettings::Instance();
    // Enabled and disabled are two separate settings and not opposites of one flag, so a test can
    // set all four combinations. ResetWorld restores these settings.
    settings->SetIncrementSnapEnabled(enabled);
    settings->SetIncrementSnapDisabled(disabled);
    settings->SetLengthIncrements(increments);
}

zorv::OwnerPtr<zorv::IGraphicsNodeReference> Scene::MakeNodeReference(const zorv::IElement* element,
                                                                      const zorv::IGraphicsNode* node,
                                                                      const zorv::Matrix4d* transform)
{
    // Without an element a reference is still made, with an invalid id, so tests can get one that
    // leads to no element.
    return zorv::IGraphicsNodeReference::Create(
        element ? element->GetElementId() : zorv::ElementId::InvalidID, node, transform);
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

std::vector<zorv::IElement*> Scene::GetTemporaryDimensionElements() const
{
    return GetElementsOfCategory(Categories::BICU_TEMPORARY_DIMENSION);
}

std::vector<zorv::IElement*> Scene::GetElementsOfCategory(const zorv::UniIdentity& category) const
{
    std::vector<zorv::IElement*> elements;
    for (MemoryElement* element : m_impl->document->GetElements())
    {
        // Elements that had RemoveBasicInformation called on them are left out, even if their
        // category would match. The others come in the order in which the document lists them.
        if (element->GetBasicInformation() && element->GetCategory() == category)
        {
            elements.push_back(element);
        }
    }
    return elements;
}

} // namespace testing
} // namespace platform
