#pragma once
// Documents, elements and model views of the host.
//
// Contracts the module relies on:
// - IDocument::GetElement gives null for ElementId::InvalidID and for any id the document does not hold;
// - model views are elements of their document: GetElement finds them, QueryObject with
//   IModelView::ClassType() (and dynamic_cast) turns them into an IModelView, and IModelView::GetElementId
//   is that id; a deleted view is no longer found;
// - an element stays at its address until it is deleted; a document never reuses an element id unless a
//   test asks it to;
// - IModelView::GetWorkPlane returns a new plane on every call, owned by the caller.

#include "zorv/Event.h"
#include "zorv/Geometry.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"
#include "zorv/WeakPtr.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zorv
{

class IDocument;
class IElement;
class IModelView;

// Built-in categories of the host (the modules that own other categories add theirs to this namespace).
namespace BuiltInCategoryUniIdentities
{
extern const UniIdentity BICU_REFERENCE_PLANE;
extern const UniIdentity BICU_POINT_FAMILY;
extern const UniIdentity BICU_WALL;
extern const UniIdentity BICU_GENERIC_MODEL;
extern const UniIdentity BICU_MODEL_VIEW;
extern const UniIdentity BICU_MODEL_LINE;
extern const UniIdentity BICU_GROUP;
extern const UniIdentity BICU_ELEMENT_CUT;
extern const UniIdentity BICU_FAMILY;
extern const UniIdentity BICU_INSTANCE_TYPE;
} // namespace BuiltInCategoryUniIdentities

class IElementBasicInformation
{
public:
    virtual ~IElementBasicInformation() = default;
    virtual const UniIdentity& GetCategoryUid() const = 0;
    // True refuses the element as a reference candidate.
    virtual bool IsExcludedFromReferences() const = 0;
};

// The points that position an element: 2 for a line (start, end), 3 for an arc (start, end, middle),
// 1 for a point-placed element.
class IElementPositionPoints
{
public:
    virtual ~IElementPositionPoints() = default;
    virtual int GetPointCount() const = 0;
    virtual Vector3d GetPoint(int index) const = 0;
    // Moves the element: its curve, control points and reference points follow. False for a bad index.
    virtual bool SetPoint(int index, const Vector3d& point) = 0;
};

class IPositionGeometry
{
public:
    virtual ~IPositionGeometry() = default;
    // The element's position curve, or null for an element positioned by a point.
    virtual const ICurve3d* GetBaseCurve() const = 0;
    // Copies the curve; the element's points follow. Ignored for a null curve.
    virtual void SetBaseCurve(const ICurve3d* curve) = 0;
};

class IElementPosition
{
public:
    virtual ~IElementPosition() = default;
    virtual IPositionGeometry* GetPositionGeometry() = 0;
    virtual const IPositionGeometry* GetPositionGeometry() const = 0;
    virtual int GetControlPointCount() const = 0;
    // The ends of a curve element (0 start, 1 end), or the point of a point element (0);
    // the zero vector for a bad index.
    virtual Vector3d GetControlPoint(int index) const = 0;
};

class IElementCutData
{
public:
    virtual ~IElementCutData() = default;
    // In insertion order.
    virtual std::vector<ElementId> GetElementCutIds() const = 0;
};

class IElementCutRelations
{
public:
    virtual ~IElementCutRelations() = default;
    // Null: no cuts.
    virtual const IElementCutData* GetCutData() const = 0;
};

// An element of a document. Its facets (IGenericElement, IModelView, IGroup, IFamily, IInstanceType,
// IReferencePlane, IElementCut) are reached by QueryObject with their class type, or dynamic_cast.
class IElement : public IObject, public WeakReferenceable
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IElement")

    virtual ElementId GetElementId() const = 0;
    virtual IDocument* GetDocument() const = 0;
    virtual IElementBasicInformation* GetBasicInformation() = 0;
    virtual const IElementBasicInformation* GetBasicInformation() const = 0;
    // InvalidID when the element stands on no host.
    virtual ElementId GetHostElementId() const = 0;
    // Null when the element has no positioning points.
    virtual IElementPositionPoints* GetPositionPoints() = 0;
    virtual const IElementPositionPoints* GetPositionPoints() const = 0;
    // Null when the element has no position.
    virtual IElementPosition* GetElementPosition() = 0;
    virtual const IElementPosition* GetElementPosition() const = 0;
    // Null: no cuts.
    virtual const IElementCutRelations* GetCutRelations() const = 0;
};

// Facet of an element that carries an attached object (temporary dimensions) or a grid object (grids).
class IGenericElement
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IGenericElement")
    virtual ~IGenericElement() = default;
    virtual IObject* GetAttachedObject() const = 0;
    // Null for elements that are no grids.
    virtual IObject* GetGridObject() const = 0;
};

// Facet of a group: its members, in ascending id order.
class IGroup
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IGroup")
    virtual ~IGroup() = default;
    virtual const std::set<ElementId>& GetElementIds() const = 0;
};

class IFamily
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IFamily")
    virtual ~IFamily() = default;
};

class IInstanceType
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IInstanceType")
    virtual ~IInstanceType() = default;
};

class IReferencePlane
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IReferencePlane")
    virtual ~IReferencePlane() = default;
};

// Facet of an element cut: the two elements it relates.
class IElementCut
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IElementCut")
    virtual ~IElementCut() = default;
    virtual ElementId GetFirstElementId() const = 0;
    virtual ElementId GetSecondElementId() const = 0;
};

// Facet of a model view. View types: "PlanViewType", "ElevationViewType", "View3DViewType".
// N = GetUpDirection() x GetRightDirection() equals the view direction in plan and elevation views.
class IModelView
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IModelView")
    virtual ~IModelView() = default;

    virtual std::wstring GetViewType() const = 0;
    virtual IDocument* GetDocument() const = 0;
    virtual ElementId GetElementId() const = 0;
    // A new plane on every call; empty when the view has none.
    virtual OwnerPtr<IPlane> GetWorkPlane() const = 0;
    virtual Vector3d GetUpDirection() const = 0;
    virtual Vector3d GetRightDirection() const = 0;
    // Unit, towards the scene.
    virtual Vector3d GetViewDirection() const = 0;
    // True when the element belongs to the view's document and is visible in the view; otherwise false
    // with a reason in message (when given).
    virtual bool CheckElement(const IElement* element, std::wstring* message) const = 0;
};

class IDocument
{
public:
    virtual ~IDocument() = default;
    virtual IElement* GetElement(const ElementId& id) const = 0;
    // Destroys the element (its weak references expire). On refusal false with a text in message.
    virtual bool DeleteElement(const ElementId& id, std::wstring* message) = 0;
    // >= 0 for a live document, unique per process.
    virtual int GetRuntimeId() const = 0;
    // Opaque document states: A a linked (read-only) copy, B open in a UI document, C being destroyed.
    virtual bool IsStateA() const = 0;
    virtual bool IsStateB() const = 0;
    virtual bool IsStateC() const = 0;
    // Raised by every change to an element that can alter what the element reports or how it is picked (add,
    // delete, geometry, visibility, pickability, graphics nodes, group members, joins, cuts, connections),
    // and by a change of the document's states. One change may raise it by more than one: only whether it
    // moved means anything. Temporary dimensions and their grips, which live only while a view shows them,
    // leave it as it is.
    virtual uint64_t GetModificationCount() const = 0;
};

// Document events: 0 opened, 1 saved, 2 closing, 3 activated, 4 reloaded, 5 modified.
class IDocumentEventArgs
{
public:
    virtual ~IDocumentEventArgs() = default;
    virtual IDocument* GetDocument() const = 0;
    virtual int GetType() const = 0;
};

class DocumentEventArgs final : public IDocumentEventArgs
{
public:
    DocumentEventArgs(IDocument* document, int type) : m_pDocument(document), m_type(type) {}
    IDocument* GetDocument() const override { return m_pDocument; }
    int GetType() const override { return m_type; }

private:
    IDocument* m_pDocument;
    int m_type;
};

class IDocumentEventHandler : public IObject, public WeakReferenceable
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IDocumentEventHandler")
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        return IsSameClassType(classType, ClassType()) ? const_cast<IDocumentEventHandler*>(this) : nullptr;
    }
    virtual void OnDocumentEvent(IDocumentEventArgs* args) = 0;

    // The event source calls On.
    void On(IDocumentEventArgs* args) { OnDocumentEvent(args); }
};

using IDocumentEvent = Event<IDocumentEventHandler, IDocumentEventArgs>;

class IDocumentManager
{
public:
    virtual ~IDocumentManager() = default;
    // The process-wide manager; made on first use and never destroyed before the module's statics.
    static IDocumentManager* Get();
    // Null for an unknown runtime id.
    virtual IDocument* GetDocumentByRuntimeId(int runtimeId) const = 0;
    // Null means no document events.
    virtual IDocumentEvent* GetDocumentEvent() = 0;
};

enum JoinPosition : int
{
    JoinPosition_Start = 0,
    JoinPosition_End = 1
};

class ElementJoinUtils
{
public:
    // Joined, in either order.
    static bool HasElementJoin(IDocument* document, const ElementId& a, const ElementId& b);
};

class IUserTransaction
{
public:
    virtual ~IUserTransaction() = default;
    static OwnerPtr<IUserTransaction> Create(IDocument* document, const std::wstring& name, bool flag);
    virtual bool Commit() = 0;
};

class IModelLine
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IModelLine")
    virtual ~IModelLine() = default;
    // Adds a model-line element with a copy of the curve; null for a null document or curve.
    static IModelLine* Create(IDocument* document, const ICurve3d* curve, int option);
    virtual const ICurve3d* GetCurve() const = 0;
};

class RotateUtils
{
public:
    // Turns the elements' points and curves right-handed by `radians` about the axis through `point`.
    // False with a text in error for a zero axis or an unknown id (nothing is turned then).
    static bool RotateElements(IDocument* document, const std::vector<ElementId>& ids, const Vector3d& point,
                               const Vector3d& axis, double radians, std::wstring* error);
};

} // namespace zorv
