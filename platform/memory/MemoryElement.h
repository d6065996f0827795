#pragma once
// The in-memory host's documents, elements and views: what the platform's own sources (picking, snapping,
// the sibling temporary-dimension module) read of them. Not for module code.

#include "MemoryGraphicsOwner.h"

#include "brask/Brask.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform
{
namespace memory
{

class MemoryDocument;
class MemoryConnectorManager;
class MemoryElement;
class MemoryPickIndex;

// What positions an element.
enum class ElementShape
{
    None,  // no position (model views, groups, dimensions, cuts, families...)
    Point, // a point with a direction (point families, devices, fittings)
    Curve  // a position curve: a line or an arc (grids, reference planes, walls, pipes...)
};

// A piece of an element's geometry: a single point (a point node), an open polyline (a curve node; arcs are
// sampled) or a closed boundary (a face node).
struct GeometryOutline
{
    std::vector<zorv::Vector3d> points;
    bool closed = false;
};

// One connector of a building-services element. Its changes are changes of the element that owns it.
class MemoryConnector final : public brask::IConnector
{
public:
    explicit MemoryConnector(const zorv::Coordinate3d& frame, MemoryElement* owner = nullptr)
        : m_frame(frame), m_owner(owner)
    {
    }

    bool IsConnected() const override;
    const zorv::IElement* GetConnectedElement() const override;
    bool IsValid() const override { return m_valid; }
    zorv::Coordinate3d GetCoordinate() const override { return m_frame; }

    void SetCoordinate(const zorv::Coordinate3d& frame);
    void SetValid(bool valid);
    // Connects to (or, with null, disconnects from) another element; the connected element is held weakly.
    void SetConnectedElement(const zorv::IElement* element);

private:
    void NoteChanged() const;

    zorv::Coordinate3d m_frame;
    MemoryElement* m_owner;
    zorv::WeakPtr<const zorv::IElement> m_connected;
    bool m_valid = true;
};

class MemoryConnectorManager final : public brask::IConnectorManager
{
public:
    explicit MemoryConnectorManager(MemoryElement* owner = nullptr) : m_owner(owner) {}
    const brask::IConnector* GetConnector(int end) const override;
    std::vector<const brask::IConnector*> GetConnectors() const override;

    MemoryConnector* AddConnector(const zorv::Coordinate3d& frame);
    MemoryConnector* GetMutableConnector(int index);
    int GetConnectorCount() const { return static_cast<int>(m_connectors.size()); }

private:
    MemoryElement* m_owner;
    std::vector<std::unique_ptr<MemoryConnector>> m_connectors;
};

// The plain element; the facet classes derive from it.
//
// Every mutator tells the document once the element is in it (NoteChanged): the document then counts a
// modification (unless the element is transient) and its pick index refreshes the element at the next pick.
class MemoryElement : public zorv::IElement, private GraphicsNodeOwner
{
public:
    MemoryElement(MemoryDocument* document, const zorv::ElementId& id, const zorv::UniIdentity& category);
    ~MemoryElement() override;

    // IObject
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;

    // IElement
    zorv::ElementId GetElementId() const override { return m_id; }
    zorv::IDocument* GetDocument() const override;
    zorv::IElementBasicInformation* GetBasicInformation() override;
    const zorv::IElementBasicInformation* GetBasicInformation() const override;
    zorv::ElementId GetHostElementId() const override { return m_hostId; }
    zorv::IElementPositionPoints* GetPositionPoints() override;
    const zorv::IElementPositionPoints* GetPositionPoints() const override;
    zorv::IElementPosition* GetElementPosition() override;
    const zorv::IElementPosition* GetElementPosition() const override;
    const zorv::IElementCutRelations* GetCutRelations() const override;

    MemoryDocument* GetMemoryDocument() const { return m_pDocument; }

    // Category and flags.
    const zorv::UniIdentity& GetCategory() const;
    void SetCategory(const zorv::UniIdentity& category);
    // Removes the basic information (GetBasicInformation then gives null).
    void RemoveBasicInformation();
    void SetExcludedFromReferences(bool excluded);
    void SetHostId(const zorv::ElementId& hostId);
    // An element of a linked model.
    bool IsLinked() const { return m_linked; }
    void SetLinked(bool linked);
    // Visible in every view unless hidden; hidden elements are never picked.
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);
    // Whether the rectangle picker considers the element at all (views, dimensions, grips are not).
    bool IsPickable() const { return m_pickable; }
    void SetPickable(bool pickable);
    bool IsArchitectureWall() const { return m_architectureWall; }
    void SetArchitectureWall(bool wall, double thickness, double height);
    double GetWallThickness() const { return m_wallThickness; }

    // Position.
    ElementShape GetShape() const;
    // Null unless the shape is Curve.
    const zorv::ICurve3d* GetPositionCurve() const;
    // Makes the shape Curve with a copy of the curve; reference points, control points, connectors and
    // derived graphics follow.
    void SetPositionCurve(const zorv::ICurve3d& curve);
    // Makes the shape Point.
    void SetPositionPoint(const zorv::Vector3d& point, const zorv::Vector3d& direction);
    // The point of a point element; the start of a curve element.
    zorv::Vector3d GetPositionPoint() const;
    // The direction of a point element; the unit start tangent of a curve element.
    zorv::Vector3d GetDirection() const;
    // 1 point (Point), 2 (line: start, end), 3 (arc: start, end, middle), none (None), or the override.
    std::vector<zorv::Vector3d> GetReferencePoints() const;
    void SetReferencePointsOverride(const std::vector<zorv::Vector3d>& points);
    // Moves and turns everything the element has (curve, point, direction, connectors, graphics).
    void Transform(const zorv::Matrix4d& matrix);

    // Graphics nodes, owned. Derived nodes (the curve node of a curve element, the faces of a wall, the
    // point node of a point element) are rebuilt whenever the position changes; added nodes are kept and
    // moved by Transform.
    std::vector<const zorv::IGraphicsNode*> GetGraphicsNodes() const;
    const zorv::IGraphicsNode* AddGraphicsNode(zorv::OwnerPtr<zorv::IGraphicsNode> node);
    // The side faces of a wall (two B-rep face nodes, left then right of its location line), or none.
    std::vector<const zorv::IGraphicsBRepFace*> GetWallSideFaces() const;
    // The element's geometry as the picker sees it, one outline per graphics node (a group has those of its
    // members).
    std::vector<GeometryOutline> GetGeometryOutlines() const;

    // Connectors (building-services elements); null when the element has none.
    MemoryConnectorManager* GetConnectorManager() const;
    MemoryConnectorManager* CreateConnectorManager();
    // Non-null for a building-services curve (an element of a curve category with a position curve).
    const brask::IMepCurve* AsMepCurve() const;

    // Cuts that the host element carries (ids of element cuts), in insertion order.
    void AddCutId(const zorv::ElementId& cutId);

    // Called by the document just before the element is destroyed.
    virtual void OnDeleting() {}

    // Whether the element is held by its document (from its insertion to its removal).
    bool IsInDocument() const { return m_inDocument; }
    // Temporary dimensions and their grip points: made and deleted on every mouse move, never a modification
    // of the document.
    bool IsTransient() const;
    // Tells the document that the element changed; nothing before the element is in the document.
    void NoteChanged();

protected:
    void RebuildDerivedGraphics();

private:
    class BasicInformation;
    class PositionPoints;
    class Position;
    class PositionGeometry;
    class CutRelations;
    class MepCurve;
    friend class MemoryDocument;

    void OnGraphicsNodeChanged() override { NoteChanged(); }
    // Makes the element the owner of the node (told of its in-place changes).
    void Own(const zorv::IGraphicsNode* node);

    MemoryDocument* m_pDocument;
    bool m_inDocument = false;
    zorv::ElementId m_id;
    zorv::ElementId m_hostId;
    std::unique_ptr<BasicInformation> m_basicInformation;
    bool m_linked = false;
    bool m_visible = true;
    bool m_pickable = true;
    bool m_architectureWall = false;
    double m_wallThickness = 0.0;
    double m_wallHeight = 0.0;
    ElementShape m_shape = ElementShape::None;
    zorv::OwnerPtr<zorv::ICurve3d> m_curve;
    zorv::Vector3d m_point;
    zorv::Vector3d m_direction = zorv::Vector3d::UnitX;
    bool m_hasReferencePointsOverride = false;
    std::vector<zorv::Vector3d> m_referencePointsOverride;
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNode>> m_derivedNodes;
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNode>> m_addedNodes;
    std::unique_ptr<MemoryConnectorManager> m_connectors;
    std::unique_ptr<PositionPoints> m_positionPoints;
    std::unique_ptr<Position> m_position;
    std::unique_ptr<CutRelations> m_cutRelations;
    std::unique_ptr<MepCurve> m_mepCurve;
};

// Facet classes: each answers its facet's class type in QueryObject and by dynamic_cast.
class MemoryGenericElement : public MemoryElement, public zorv::IGenericElement
{
public:
    MemoryGenericElement(MemoryDocument* document, const zorv::ElementId& id,
                         const zorv::UniIdentity& category);
    ~MemoryGenericElement() override;
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    zorv::IObject* GetAttachedObject() const override { return m_pAttached; }
    zorv::IObject* GetGridObject() const override { return m_pGrid; }

    // The element owns both objects and destroys them with the deleters given.
    void SetAttachedObject(zorv::IObject* object, std::function<void(zorv::IObject*)> deleter);
    void SetGridObject(zorv::IObject* object, std::function<void(zorv::IObject*)> deleter);

private:
    zorv::IObject* m_pAttached = nullptr;
    std::function<void(zorv::IObject*)> m_attachedDeleter;
    zorv::IObject* m_pGrid = nullptr;
    std::function<void(zorv::IObject*)> m_gridDeleter;
};

class MemoryGroup final : public MemoryElement, public zorv::IGroup
{
public:
    MemoryGroup(MemoryDocument* document, const zorv::ElementId& id, std::set<zorv::ElementId> members);
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    const std::set<zorv::ElementId>& GetElementIds() const override { return m_members; }

private:
    std::set<zorv::ElementId> m_members;
};

class MemoryFamily final : public MemoryElement, public zorv::IFamily
{
public:
    MemoryFamily(MemoryDocument* document, const zorv::ElementId& id, const zorv::UniIdentity& category);
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
};

class MemoryInstanceType final : public MemoryElement, public zorv::IInstanceType
{
public:
    MemoryInstanceType(MemoryDocument* document, const zorv::ElementId& id,
                       const zorv::UniIdentity& category);
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
};

class MemoryReferencePlane final : public MemoryElement, public zorv::IReferencePlane
{
public:
    MemoryReferencePlane(MemoryDocument* document, const zorv::ElementId& id);
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
};

class MemoryElementCut final : public MemoryElement, public zorv::IElementCut
{
public:
    MemoryElementCut(MemoryDocument* document, const zorv::ElementId& id, const zorv::ElementId& first,
                     const zorv::ElementId& second);
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    zorv::ElementId GetFirstElementId() const override { return m_first; }
    zorv::ElementId GetSecondElementId() const override { return m_second; }

private:
    zorv::ElementId m_first;
    zorv::ElementId m_second;
};

// A model view: its type, directions and work plane.
class MemoryModelView final : public MemoryElement, public zorv::IModelView
{
public:
    MemoryModelView(MemoryDocument* document, const zorv::ElementId& id, const std::wstring& viewType,
                    const zorv::Vector3d& up, const zorv::Vector3d& right,
                    const zorv::Vector3d& viewDirection, const zorv::Vector3d& workPlaneOrigin);
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;

    std::wstring GetViewType() const override { return m_viewType; }
    zorv::IDocument* GetDocument() const override { return MemoryElement::GetDocument(); }
    zorv::ElementId GetElementId() const override { return MemoryElement::GetElementId(); }
    // Spanned by right and up (normal = right x up), through workPlaneOrigin; empty while removed.
    zorv::OwnerPtr<zorv::IPlane> GetWorkPlane() const override;
    zorv::Vector3d GetUpDirection() const override { return m_up; }
    zorv::Vector3d GetRightDirection() const override { return m_right; }
    zorv::Vector3d GetViewDirection() const override { return m_viewDirection; }
    bool CheckElement(const zorv::IElement* element, std::wstring* message) const override;

    void SetWorkPlaneAvailable(bool available);
    void SetDirections(const zorv::Vector3d& up, const zorv::Vector3d& right,
                       const zorv::Vector3d& viewDirection);

private:
    std::wstring m_viewType;
    zorv::Vector3d m_up;
    zorv::Vector3d m_right;
    zorv::Vector3d m_viewDirection;
    zorv::Vector3d m_workPlaneOrigin;
    bool m_hasWorkPlane = true;
};

// A document: an element store by id (stable addresses), a runtime id, states, deletion with a refusal hook.
class MemoryDocument final : public zorv::IDocument
{
public:
    MemoryDocument();
    ~MemoryDocument() override;

    zorv::IElement* GetElement(const zorv::ElementId& id) const override;
    bool DeleteElement(const zorv::ElementId& id, std::wstring* message) override;
    int GetRuntimeId() const override { return m_runtimeId; }
    bool IsStateA() const override { return m_stateA; }
    bool IsStateB() const override { return m_stateB; }
    bool IsStateC() const override { return m_stateC; }
    uint64_t GetModificationCount() const override { return m_modificationCount; }
    // Every change that alters what an element reports or how it is picked calls this.
    void NoteModified() { ++m_modificationCount; }
    // A change of an element in the document (added, changed, about to be removed): counted unless the
    // element is transient, and noted by the pick index.
    void NoteElementChanged(const MemoryElement& element);

    void SetStates(bool a, bool b, bool c);

    // Takes ownership; the element must have been made with NextElementId().
    template <class T> T* AddElement(std::unique_ptr<T> element)
    {
        T* raw = element.get();
        Insert(std::move(element));
        return raw;
    }
    zorv::ElementId NextElementId();
    // The next NextElementId() answers this id (a test reusing an id of a deleted element).
    void SetNextElementId(const zorv::ElementId& id);
    // Deletion of this id (or of every id, with InvalidID) is refused with the message while set.
    void RefuseDeletion(const zorv::ElementId& id, const std::wstring& message);
    void ClearRefusals();

    MemoryElement* GetMemoryElement(const zorv::ElementId& id) const;
    // Every element in ascending id order.
    std::vector<MemoryElement*> GetElements() const;

    // Joins at element ends.
    struct Join
    {
        zorv::ElementId a;
        int endA; // -1 for a join that is not at an end
        zorv::ElementId b;
        int endB;
    };
    void AddJoin(const Join& join);
    const std::vector<Join>& GetJoins() const { return m_joins; }

    // The ids of the groups in the document.
    const std::set<zorv::ElementId>& GetGroupIds() const { return m_groupIds; }
    // The index that rectangle picks answer from (brought up to date by each query).
    MemoryPickIndex& GetPickIndex() const { return *m_pickIndex; }

private:
    void Insert(std::unique_ptr<MemoryElement> element);
    // Takes the element out of the document's books just before it is destroyed.
    void NoteRemoving(MemoryElement& element);

    int m_runtimeId;
    bool m_stateA = false;
    bool m_stateB = true;
    bool m_stateC = false;
    uint64_t m_modificationCount = 0;
    int64_t m_nextId = 1;
    bool m_hasForcedNextId = false;
    zorv::ElementId m_forcedNextId;
    std::map<zorv::ElementId, std::unique_ptr<MemoryElement>> m_elements;
    std::map<zorv::ElementId, std::wstring> m_refusals;
    std::vector<Join> m_joins;
    std::set<zorv::ElementId> m_groupIds;
    std::unique_ptr<MemoryPickIndex> m_pickIndex;
};

// The untyped pointer that QueryObject answers for a sub-object.
template <class T> void* AsVoid(const T* object)
{
    return const_cast<void*>(static_cast<const void*>(object));
}

// Looks an element up as a MemoryElement (null for null or foreign elements).
MemoryElement* AsMemoryElement(const zorv::IElement* element);

} // namespace memory
} // namespace platform
