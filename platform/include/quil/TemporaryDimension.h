#pragma once
// The sibling temporary-dimension module: temporary dimensions, their references, grip points and the
// common utilities.
//
// Contracts the module relies on:
// - a dimension made by a factory is an IGenericElement of the model view's document, of category
//   BICU_TEMPORARY_DIMENSION, whose attached object is the dimension; ITemporaryDimension::GetElement
//   returns that element, and GetElementId, GetOwnerElementId and the element's own id are the same id;
//   IDocument::DeleteElement destroys it;
// - a dimension's value is computed from the current frames of its references, at every call;
// - a proxy reference answers both ITemporaryDimensionProxyReference::ClassType() and
//   "quil::TemporaryDimensionProxyReference"; the object attached to a length dimension's element answers
//   "quil::TemporaryLengthDimension" and ITemporaryLengthDimension::ClassType();
// - GetLengthDimensionDirection gives a unit vector or the zero vector.
//
// With N = U x R of the view:
//   length value   |(T - O) . Zo^| (T, O the origins of the first and second frames, Zo^ the second frame's
//                  unit Z, the first's when that is zero)
//   angle value    degrees in [0, 360) from the second frame's X to the first frame's X, right-handed about
//                  N; with two positioning references, about whichever of N and -N the two X axes made at
//                  most 180 degrees about when the dimension was made (N when parallel), kept from then on
//   arc value      sweep in degrees of the arc from the first origin through the third to the second;
//                  0 when collinear
//   radius value   |first origin - second origin|
//   text frame     Z = -N, Y = Z x X; length: origin at the middle of the dimension line, X along it;
//                  angle: on the bisector of the angle about N, at a fixed radius from the second origin, X
//                  square to the bisector; arc: at the third origin, radius: at the first, X = R
//   grip positions P1 first origin, P2 and P3 the ends of the dimension line, P4 second origin
//
// Positioning references (d the element direction, t the position curve's tangent at the factor):
//   0  origin at the element's point + offset, Z = d
//   1  origin at the point + offset, Z = N x d
//   2  at the curve point of the factor, X = t, Y = -N (Z = N x t)
//   3  at the curve point of the factor, X = -t, Y = -N
//   4  at the curve point of the factor, Z = t
//   5  at the curve point of the factor, X = the direction set (default U), Y = -N
// The factor is the fraction of the position curve's length from its start (0 start, 1 end).
// Graphics-node references: edge node at its middle, X = tangent, Z = N x tangent; face node at the face
// centre, Z = the face normal (both placed by the reference's transform).

#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace quil
{

// 0 "should not get here", 1 own dimension, 2 reference dimension, others nothing.
using TemporaryDimensionDrivedType = int;
using PositioningReferenceDirectionType = int;

class ITemporaryDimensionReference : public zorv::IObject
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryDimensionReference")
    virtual ~ITemporaryDimensionReference() = default;

    // Its frame in the view; the default frame means none. Proxy and direction references accept a null
    // view; the other kinds give the default frame for it.
    virtual zorv::Coordinate3d GetCoordinate(const zorv::IModelView* modelView) const = 0;
    // InvalidID for references on no element.
    virtual zorv::ElementId GetElementId() const = 0;
    // The owning dimension; negative for none.
    virtual zorv::ElementId GetDimensionId() const = 0;
    virtual void SetDimensionId(const zorv::ElementId& dimensionId) = 0;
    // Empty when a test forces it (see TemporaryDimensionTesting).
    virtual zorv::OwnerPtr<ITemporaryDimensionReference> Clone() const = 0;
};

class ITemporaryDimensionPositioningReference : public ITemporaryDimensionReference
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryDimensionPositioningReference")
    // Empty for a null element.
    static zorv::OwnerPtr<ITemporaryDimensionReference>
    Create(const zorv::IElement* element, PositioningReferenceDirectionType type, double factor);
    static zorv::OwnerPtr<ITemporaryDimensionReference> Create(const zorv::IElement* element,
                                                               PositioningReferenceDirectionType type,
                                                               const zorv::Vector3d& offset);

    virtual PositioningReferenceDirectionType GetDirectionType() const = 0;
    // The direction set, else the X axis of the frame in the current view.
    virtual zorv::Vector3d GetDirection() const = 0;
    virtual void SetDirection(const zorv::Vector3d& direction) = 0;
    virtual double GetFactor() const = 0;
    virtual void SetFactor(double factor) = 0;
};

class ITemporaryDimensionProxyReference : public ITemporaryDimensionReference
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryDimensionProxyReference")
    static zorv::OwnerPtr<ITemporaryDimensionReference> Create(const zorv::Coordinate3d& frame,
                                                               int pointIndex);
    virtual int GetPointIndex() const = 0;
    virtual void SetCoordinate(const zorv::Coordinate3d& frame) = 0;
};

// The sibling's concrete proxy reference class.
class TemporaryDimensionProxyReference : public ITemporaryDimensionProxyReference
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::TemporaryDimensionProxyReference")
};

class ITemporaryDimensionDirectionReference : public ITemporaryDimensionReference
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryDimensionDirectionReference")
    // A fixed frame.
    static zorv::OwnerPtr<ITemporaryDimensionReference> Create(const zorv::Coordinate3d& frame);
};

class ITemporaryDimensionGraphicsNodeReference : public ITemporaryDimensionReference
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryDimensionGraphicsNodeReference")
    // Empty for an empty node reference.
    static zorv::OwnerPtr<ITemporaryDimensionReference>
    Create(zorv::OwnerPtr<zorv::IGraphicsNodeReference> nodeReference);
    virtual const zorv::IGraphicsNodeReference* GetGraphicsNodeReference() const = 0;
};

class ITemporaryDimension : public zorv::IObject
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryDimension")
    virtual ~ITemporaryDimension() = default;

    // True unless a test made it invalid.
    virtual bool IsValid() const = 0;
    virtual void SetValid(bool valid) = 0;
    virtual double GetValue() const = 0;
    virtual zorv::Coordinate3d GetTextCoordinate() const = 0;
    virtual zorv::ElementId GetDrivenElementId() const = 0;
    virtual void SetDrivenElementId(const zorv::ElementId& id) = 0;
    virtual TemporaryDimensionDrivedType GetDrivedType() const = 0;
    virtual void SetDrivedType(TemporaryDimensionDrivedType drivedType) = 0;
    virtual zorv::ElementId GetModelViewId() const = 0;
    virtual zorv::IDocument* GetDocument() const = 0;
    // Its generic element; null possible.
    virtual zorv::IElement* GetElement() = 0;
    virtual const zorv::IElement* GetElement() const = 0;
    virtual zorv::ElementId GetElementId() const = 0;
    virtual zorv::ElementId GetOwnerElementId() const = 0;
    // Recomputes from the references (values are computed at every call; this counts the calls).
    virtual void Refresh() = 0;
    virtual int GetRefreshCount() const = 0;
    virtual double GetWidth() const = 0;
    // The references in creation order.
    virtual int GetReferenceCount() const = 0;
    virtual ITemporaryDimensionReference* GetReference(int index) = 0;
    virtual const ITemporaryDimensionReference* GetReference(int index) const = 0;
};

class ITemporaryLengthDimension : public ITemporaryDimension
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryLengthDimension")
    // Null for a null view or an empty reference, and when a test forces it.
    static ITemporaryLengthDimension* Create(zorv::IModelView* modelView,
                                             zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                             zorv::OwnerPtr<ITemporaryDimensionReference> second,
                                             double width, TemporaryDimensionDrivedType drivedType,
                                             const zorv::ElementId& element, bool sameDirectionOnly);

    // The first reference.
    virtual ITemporaryDimensionReference* GetTargetReference() = 0;
    virtual const ITemporaryDimensionReference* GetTargetReference() const = 0;
    // The second reference.
    virtual ITemporaryDimensionReference* GetOtherReference() = 0;
    virtual const ITemporaryDimensionReference* GetOtherReference() const = 0;
    virtual void SetTargetReference(zorv::OwnerPtr<ITemporaryDimensionReference> reference) = 0;
    virtual void SetOtherReference(zorv::OwnerPtr<ITemporaryDimensionReference> reference) = 0;
    virtual bool IsSameDirectionOnly() const = 0;
    // 0 no preference; 1 and 2 the two sides of the measured line.
    virtual void SetSide(int side) = 0;
    virtual int GetSide() const = 0;
    // False when the dimension has no measurable line.
    virtual bool GetGripPositions(zorv::Vector3d& p1, zorv::Vector3d& p2, zorv::Vector3d& p3,
                                  zorv::Vector3d& p4) const = 0;
};

// The sibling's concrete length-dimension class.
class TemporaryLengthDimension : public ITemporaryLengthDimension
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::TemporaryLengthDimension")
};

// The angle dimension.
class ITemporaryArcDimension : public ITemporaryDimension
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryArcDimension")
    // Null for a null view or an empty reference, and when a test forces it.
    static ITemporaryArcDimension* Create(zorv::IModelView* modelView,
                                          zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                          zorv::OwnerPtr<ITemporaryDimensionReference> second, double width);

    virtual ITemporaryDimensionReference* GetTargetReference() = 0;
    virtual const ITemporaryDimensionReference* GetTargetReference() const = 0;
    virtual ITemporaryDimensionReference* GetOtherReference() = 0;
    virtual const ITemporaryDimensionReference* GetOtherReference() const = 0;
};

class ITemporaryRadiusDimension : public ITemporaryDimension
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryRadiusDimension")
    // The point on the arc, then the centre.
    static ITemporaryRadiusDimension* Create(zorv::IModelView* modelView,
                                             zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                             zorv::OwnerPtr<ITemporaryDimensionReference> second,
                                             double width);
};

// The arc dimension over start, end and on-arc references.
class ITemporaryArcBy3PtsDimension : public ITemporaryDimension
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::ITemporaryArcBy3PtsDimension")
    static ITemporaryArcBy3PtsDimension* Create(zorv::IModelView* modelView,
                                                zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                                zorv::OwnerPtr<ITemporaryDimensionReference> second,
                                                zorv::OwnerPtr<ITemporaryDimensionReference> third,
                                                double width);
};

// A grip at one end of a temporary length dimension; an element of category
// BICU_TEMPORARY_DIMENSION_GRIP_POINT.
class ITemporaryDimensionGripPoint
{
public:
    virtual ~ITemporaryDimensionGripPoint() = default;
    // Makes the grip of type 0 (target end) or 1 (other end) of a length dimension, as an element of the
    // dimension's document; null for a null dimension. The target element is the element of the
    // dimension's target reference.
    static zorv::IElement* Create(ITemporaryLengthDimension* dimension, int gripPointType);

    // The reference of its end (the dimension's current one); null possible.
    virtual const ITemporaryDimensionReference* GetReference() const = 0;
    virtual zorv::ElementId GetDimensionId() const = 0;
    // 0 target end, 1 other end.
    virtual int GetGripPointType() const = 0;
    virtual zorv::ElementId GetTargetElementId() const = 0;
    virtual bool Reset() = 0;
    virtual int GetResetCount() const = 0;
};

class QuilTemporaryDimensionCommonUtils
{
public:
    // 1 point for a point-placed element, 2 for a line (start, end), 3 for an arc (start, end, middle),
    // or the points a test set; false for a null element (a null view is accepted: the points do not depend
    // on the view).
    static bool GetElementReferencePoints(const zorv::IElement* element, std::vector<zorv::Vector3d>& points,
                                          const zorv::IModelView* modelView);
    // The element's direction in the view (a curve's tangent at its start projected onto the work plane, or
    // the view's right direction when that is zero); UnitX for a null element.
    static zorv::Vector3d GetElementDir(const zorv::IElement* element, const zorv::IModelView* modelView);
    // A copy of the element's position curve; empty when it has none. A line for straight elements.
    static zorv::OwnerPtr<zorv::ICurve3d> GetElementPositionGeometry(const zorv::IElement* element,
                                                                     const zorv::IModelView* modelView);
    // A line for 2 control points, an arc for 3 (start, end, middle); empty otherwise.
    static zorv::OwnerPtr<zorv::ICurve3d> CreatePositionCurveByControlPoint(const zorv::IElement* element);
    // Onto the view's work plane; the point itself without a view.
    static zorv::Vector3d GetProjectedPoint(const zorv::Vector3d& point, const zorv::IModelView* modelView);
    // Writes the element joined at that end (null when none); false for a null element.
    static bool GetJoinElement(const zorv::IElement* element, const zorv::JoinPosition& position,
                               const zorv::IElement** joined, const zorv::IElement** second = nullptr);
    // For the element joined at that end: the end point, the element's direction into itself and the
    // joined neighbour's direction away from the joint; writes nothing and answers false when none is joined.
    static bool GetElementEdgeJoinPointAndDirection(const zorv::IElement* element, int end,
                                                    zorv::Vector3d* position, zorv::Vector3d* direction,
                                                    zorv::Vector3d* connectedDirection);
    // The fraction of the position curve's length from its start; false when the point is off the geometry.
    static bool GetPositionPointFactorOnGeometry(const zorv::IElement* element,
                                                 const zorv::IModelView* modelView,
                                                 const zorv::Vector3d& point, double& factor);
    // An element of a linked model.
    static bool IsCollaborationObject(const zorv::IElement* element);
    // The node and its transform (identity by default); false when the reference names no node.
    static bool GetGraphicsNodeAndTransform(const zorv::IModelView* modelView,
                                            const zorv::IGraphicsNodeReference* nodeReference,
                                            zorv::GraphicsNodeAndTransform& result);
    // Unit direction along which the length dimension measures, or the zero vector.
    static zorv::Vector3d GetLengthDimensionDirection(zorv::IDocument* document,
                                                      const zorv::ElementId& dimensionId);
    // The element as a temporary dimension, or null.
    static const ITemporaryDimension* IsTemporaryDimension(const zorv::IElement* element);
    static bool IsLengthTemporaryDimension(const zorv::IElement* element);
    // The angle kind.
    static bool IsArcTemporaryDimension(const zorv::IElement* element);
    // The arc-by-three-points kind.
    static bool IsArc3PtsDimension(const zorv::IElement* element);
    // The radius kind.
    static bool IsRadiumsDimension(const zorv::IElement* element);
    // Null-safe; null for elements that are no grip points.
    static ITemporaryDimensionGripPoint* CastToTemporaryDimensionGripPoint(zorv::IElement* element);
};

class TemporaryDimensionGraphicsUtils
{
public:
    // Pixels.
    static double GetTextCharSize();
    // Decimals of a displayed value.
    static int GetDimensionPrecision();
};

class ITemporaryDimensionElementPositionManager
{
public:
    virtual ~ITemporaryDimensionElementPositionManager() = default;
    static ITemporaryDimensionElementPositionManager* Get();
    // Whether an element's own dimensions show; true unless a test hid them. Accepts a null view.
    virtual bool IsSelfDimensionVisible(const zorv::IModelView* modelView,
                                        const zorv::IElement* element) const = 0;
    virtual void SetSelfDimensionVisible(bool visible) = 0;
};

// Test hooks of the sibling module.
class TemporaryDimensionTesting
{
public:
    // The next `count` calls of the named factory give null: kind 0 length, 1 angle, 2 radius, 3 arc.
    static void FailNextCreations(int kind, int count);
    // Clone of this very reference gives an empty pointer while set.
    static void SetCloneFails(const ITemporaryDimensionReference* reference, bool fails);
    // The next `count` clones of any reference give empty pointers.
    static void FailNextClones(int count);
    // Clears every forced failure.
    static void Reset();
};

} // namespace quil
