#pragma once
// A small scene-building API over the in-memory host, shared by the tests and the example host.
//
// A Scene owns one document (registered with the document manager) and its UI document, and the views it
// adds. The world (current view and document, selection, warnings, notifications, snap settings, current
// action, forced failures of the sibling module) is process-wide; ResetWorld() puts it back to its start.
//
// Default plan view: up (0,1,0), right (1,0,0), view direction (0,0,-1), work plane z = 0, 10 world
// units per pixel, 1000 x 800 pixels. Elevation view: up (0,0,1), right (1,0,0), view direction (0,1,0),
// work plane y = 0.

#include "zorv/Graphics.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
namespace testing
{

// Clears the world: warnings, translations, notifications, selection, current view and document, current
// action, snap settings (enabled, not disabled, no increments, available), position-manager visibility,
// forced failures of the sibling module. Debug switches are turned off. Scenes stay.
void ResetWorld();

struct ViewOptions
{
    double worldPerPixel = 10.0;
    int width = 1000;
    int height = 800;
    // The point at the centre of the viewport.
    zorv::Vector3d target = zorv::Vector3d::Zero;
    // The height (plan) or depth (elevation) of the work plane.
    double workPlaneOffset = 0.0;
    bool hasCameraEvent = true;
};

// A point-picking action with an auxiliary object, for the drawing mode. Destroyed while it is the current
// action, it stops being current.
class PickPointAction final : public zorv::IPickPointAction
{
public:
    explicit PickPointAction(bool withAuxiliary = true);
    ~PickPointAction() override;
    zorv::IPickPointActionAuxiliary* GetAuxiliary() override;

private:
    class Auxiliary;
    std::unique_ptr<Auxiliary> m_auxiliary;
};

class Scene
{
public:
    Scene();
    // Closes the views (each raises the UI-view event 7 first) and destroys the document.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    zorv::IDocument* GetDocument() const;
    zorv::IUiDocument* GetUiDocument() const;

    // Views. The first view added becomes the current one.
    zorv::IUiView* AddPlanView(const ViewOptions& options = ViewOptions());
    zorv::IUiView* AddElevationView(const ViewOptions& options = ViewOptions());
    // A 3D view looking along `direction` with `up`.
    zorv::IUiView* Add3DView(const zorv::Vector3d& direction, const zorv::Vector3d& up,
                             const ViewOptions& options = ViewOptions());
    static zorv::IModelView* GetModelView(zorv::IUiView* view);
    // Sets the current UI view and this scene's UI document as current (null clears the view only).
    void SetCurrentView(zorv::IUiView* view);
    // Raises the UI-view event 7 for the view, then destroys it and its model view.
    void CloseView(zorv::IUiView* view);
    void SetWorkPlaneAvailable(zorv::IUiView* view, bool available);
    void SetWorldPerPixel(zorv::IUiView* view, double worldPerPixel);

    // Events.
    static void FireUiViewEvent(zorv::IUiView* view, int type);
    static void FirePropertyPanelEvent(const std::wstring& itemName);
    static void FireCameraChanged(zorv::IUiView* view);
    void FireDocumentEvent(int type);
    void SetDocumentStates(bool a, bool b, bool c);

    // Elements. Points are world coordinates.
    // A new-style grid (its generic element carries a quil::IGridNew object).
    zorv::IElement* AddGrid(const zorv::Vector3d& start, const zorv::Vector3d& end);
    // An element of the grid category without a grid object.
    zorv::IElement* AddOldStyleGrid(const zorv::Vector3d& start, const zorv::Vector3d& end);
    zorv::IElement* AddReferencePlane(const zorv::Vector3d& start, const zorv::Vector3d& end);
    // A wall along its location line, with two side faces at thickness / 2 on either side.
    zorv::IElement* AddWall(const zorv::Vector3d& start, const zorv::Vector3d& end, double thickness,
                            double height = 3000.0);
    // A wall of a linked architecture model (IVONDRAWall::GetWallInfo answers true for it).
    zorv::IElement* AddLinkedWall(const zorv::Vector3d& start, const zorv::Vector3d& end, double thickness,
                                  double height = 3000.0);
    // A straight building-services curve with a connector at each end (outlet directions pointing out).
    zorv::IElement* AddPipe(const zorv::Vector3d& start, const zorv::Vector3d& end,
                            const zorv::UniIdentity& category = zorv::UniIdentity());
    // An arc-shaped building-services curve through start, onArc, end.
    zorv::IElement* AddArcPipe(const zorv::Vector3d& start, const zorv::Vector3d& end,
                               const zorv::Vector3d& onArc,
                               const zorv::UniIdentity& category = zorv::UniIdentity());
    // A building-services device (piping device by default).
    zorv::IElement* AddDevice(const zorv::Vector3d& point, const zorv::Vector3d& direction,
                              const zorv::UniIdentity& category = zorv::UniIdentity(),
                              const zorv::ElementId& hostId = zorv::ElementId::InvalidID);
    zorv::IElement* AddPointFamily(const zorv::Vector3d& point, const zorv::Vector3d& direction,
                                   const zorv::ElementId& hostId = zorv::ElementId::InvalidID);
    // An element without a position curve that has connectors with the given frames (Z the outlet direction).
    zorv::IElement* AddFitting(const zorv::Vector3d& point,
                               const std::vector<zorv::Coordinate3d>& connectors);
    // A plain element of any category, positioned by a curve or by a point.
    zorv::IElement* AddCurveElement(const zorv::UniIdentity& category, const zorv::ICurve3d& curve);
    zorv::IElement* AddPointElement(const zorv::UniIdentity& category, const zorv::Vector3d& point,
                                    const zorv::Vector3d& direction);
    zorv::IElement* AddGroup(const std::vector<zorv::ElementId>& members);
    zorv::IElement* AddFamily();
    zorv::IElement* AddInstanceType();
    zorv::IElement* AddElementCut(const zorv::ElementId& first, const zorv::ElementId& second);
    // The host carries the element cut (its cut relations list the cut's id).
    void AddCut(const zorv::ElementId& hostId, const zorv::ElementId& elementCutId);
    // Joins two elements at their ends (0 start, 1 end), or anywhere with -1.
    void Join(const zorv::IElement* a, int endA, const zorv::IElement* b, int endB);
    // Connects the connectors at the two ends.
    void Connect(const zorv::IElement* a, int endA, const zorv::IElement* b, int endB);
    // Connects a connector of a fitting (by index) to an end of a curve.
    void ConnectFitting(const zorv::IElement* fitting, int connectorIndex, const zorv::IElement* curve,
                        int end);

    // Element tweaks.
    static void SetLinked(zorv::IElement* element, bool linked);
    static void SetExcludedFromReferences(zorv::IElement* element, bool excluded);
    static void SetVisible(zorv::IElement* element, bool visible);
    static void SetHost(zorv::IElement* element, const zorv::ElementId& hostId);
    static void SetCategory(zorv::IElement* element, const zorv::UniIdentity& category);
    static void RemoveBasicInformation(zorv::IElement* element);
    static void SetReferencePoints(zorv::IElement* element, const std::vector<zorv::Vector3d>& points);
    static void Move(zorv::IElement* element, const zorv::Vector3d& offset);
    static void Rotate(zorv::IElement* element, const zorv::Vector3d& point, const zorv::Vector3d& axis,
                       double radians);
    // The position curve of a curve element, or null.
    static const zorv::ICurve3d* GetCurve(const zorv::IElement* element);
    static zorv::Vector3d GetPoint(const zorv::IElement* element);
    static std::vector<const zorv::IGraphicsNode*> GetGraphicsNodes(const zorv::IElement* element);
    // Adds a node to the element (kept when the element moves).
    static const zorv::IGraphicsNode* AddGraphicsNode(zorv::IElement* element,
                                                      zorv::OwnerPtr<zorv::IGraphicsNode> node);
    bool DeleteElement(const zorv::ElementId& id);
    void RefuseDeletion(const zorv::ElementId& id, const std::wstring& message);
    void SetNextElementId(const zorv::ElementId& id);

    // Selection (raises the selection-change event).
    static void Select(const std::vector<const zorv::IElement*>& elements);
    // A selection of one null entry.
    static void SelectNullEntry();
    static void ClearSelection();

    // Snaps. A snap on an element names one node reference: the element's first curve node (the element
    // as a whole when it has none).
    static zorv::OwnerPtr<zorv::ISnap> MakeSnap(int type, const zorv::Vector3d& point,
                                                const zorv::IElement* snappedElement = nullptr,
                                                bool hasContext = true);
    static zorv::OwnerPtr<zorv::ISnap> MakeSnap(int type, const zorv::Vector3d& point,
                                                const zorv::Vector3d& cursorPoint,
                                                const zorv::IElement* snappedElement, bool hasContext);
    static void SetIncrementSnap(bool enabled, bool disabled, const std::vector<double>& increments);

    // Node references.
    static zorv::OwnerPtr<zorv::IGraphicsNodeReference>
    MakeNodeReference(const zorv::IElement* element, const zorv::IGraphicsNode* node,
                      const zorv::Matrix4d* transform = nullptr);

    // The temporary dimensions of the document, in id order.
    std::vector<zorv::IElement*> GetTemporaryDimensionElements() const;
    // Elements of a category, in id order.
    std::vector<zorv::IElement*> GetElementsOfCategory(const zorv::UniIdentity& category) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace testing
} // namespace platform
