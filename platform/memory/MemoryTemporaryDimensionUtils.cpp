// The common utilities, graphics settings, element-position manager and test hooks of the in-memory sibling
// temporary-dimension module.

#include "MemoryTemporaryDimension.h"

#include "zorv/Geometry.h"
#include "zorv/Graphics.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace platform
{
namespace memory
{

// ---------------------------------------------------------------------------------------------------------------
// Forced failures

namespace sibling_testing
{
namespace
{

// Pending forced failures, set through quil::TemporaryDimensionTesting and spent by the Consume
// functions below. The counters drop by one per failure delivered, while a reference in
// failingReferences keeps failing until it is erased or the state is reset.
struct State
{
    // Indexed by kind, 0 to 3. Both the setter and the consumer check that range before indexing,
    // so a new kind needs the array and both checks changed together.
    int creationFailures[4] = {0, 0, 0, 0};
    int cloneFailures = 0;
    // The addresses serve purely as lookup keys and are not dereferenced through this set.
    std::set<const quil::ITemporaryDimensionReference*> failingReferences;
};

State& GetState()
{
    // Leaked on purpose: references may be destroyed during static destruction.
    static State* const s_state = new State();
    return *s_state;
}

} // namespace

// Tells whether a creation of this kind must fail now, and uses up one pending failure if so.
// After FailNextCreations(2, 1), the first call with kind 2 returns true and lowers the count to
// 0, and the second returns false.
bool ConsumeCreationFailure(int kind)
{
    if (kind < 0 || kind > 3)
    {
        return false;
    }
    // Held by reference so that the decrement below reaches the shared state and not a copy.
    int& count = GetState().creationFailures[kind];
    if (count <= 0)
    {
        return false;
    }
    --count;
    return true;
}

// Tells whether cloning this reference must fail. A failure tied to the reference wins over the
// general countdown.
bool ConsumeCloneFailure(const quil::ITemporaryDimensionReference* reference)
{
    State& state = GetState();
    // Returning here leaves cloneFailures untouched: with one general failure pending, a listed
    // reference fails and the next unlisted one still fails too.
    if (state.failingReferences.count(reference) != 0)
    {
        return true;
    }
    if (state.cloneFailures <= 0)
    {
        return false;
    }
    --state.cloneFailures;
    return true;
}

// Drops the address from the failing set. Without this, a later reference allocated at the same
// address would inherit the forced failure. Erasing an address that is not in the set does
// nothing.
void ForgetReference(const quil::ITemporaryDimensionReference* reference)
{
    GetState().failingReferences.erase(reference);
}

} // namespace sibling_testing

namespace
{

using zorv::Vector3d;

// The unit normal of the view's work plane (N when it has none).
Vector3d WorkPlaneNormal(const zorv::IModelView* modelView)
{
    // The view is dereferenced without a check, so callers must pass a non-null one; GetElementDir
    // handles null before it calls this.
    if (zorv::OwnerPtr<zorv::IPlane> plane = modelView->GetWorkPlane())
    {
        return plane->GetNormal().GetNormalized();
    }
    return GetViewAxes(modelView).normal;
}

// The element's own position curve, else one made from its control points.
zorv::OwnerPtr<zorv::ICurve3d> PositionCurveOf(const zorv::IElement* element)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    // A memory element's own curve is cloned, so the caller owns its result and the element keeps
    // its curve. Anything without such a curve falls through to the control points.
    if (memoryElement && memoryElement->GetPositionCurve())
    {
        return memoryElement->GetPositionCurve()->Clone();
    }
    return quil::QuilTemporaryDimensionCommonUtils::CreatePositionCurveByControlPoint(element);
}

// The join at one end of an element: the other element's id and end.
struct JoinEnd
{
    zorv::ElementId id;
    // The value -1 means that no end is known. GetElementEdgeJoinPointAndDirection treats any
    // value other than 0 or 1 as a joint away from the ends.
    int end = -1;
};

// Collects what is joined to the given end by scanning all joins of the document, in their stored
// order. Callers rely on that order when they take the first or second entry. An element without a
// document yields an empty list.
std::vector<JoinEnd> JoinsAt(const MemoryElement& element, int end)
{
    std::vector<JoinEnd> joined;
    const MemoryDocument* document = element.GetMemoryDocument();
    if (!document)
    {
        return joined;
    }
    const zorv::ElementId id = element.GetElementId();
    for (const MemoryDocument::Join& join : document->GetJoins())
    {
        // A join is stored once with sides a and b, so the element may be on either side and the
        // opposite side is reported. For a join {a: 5, endA: 1, b: 8, endB: 0}, asking for element
        // 5 at end 1 gives {8, 0}, and asking for element 8 at end 0 gives {5, 1}.
        if (join.a == id && join.endA == end)
        {
            joined.push_back({join.b, join.endB});
        }
        else if (join.b == id && join.endB == end)
        {
            joined.push_back({join.a, join.endA});
        }
    }
    return joined;
}

} // namespace

} // namespace memory
} // namespace platform

namespace quil
{

using platform::memory::AsMemoryElement;
using platform::memory::MemoryElement;
using zorv::Vector3d;

// ---------------------------------------------------------------------------------------------------------------
// QuilTemporaryDimensionCommonUtils

bool QuilTemporaryDimensionCommonUtils::GetElementReferencePoints(const zorv::IElement* element,
                                                                  std::vector<Vector3d>& points,
                                                                  const zorv::IModelView*)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    if (!memoryElement)
    {
        return false;
    }
    points = memoryElement->GetReferencePoints();
    return true;
}

// Gives a direction for the element, from its stored direction or from the start tangent of its
// curve. Curve tangents are flattened into the view's work plane when there is a view; a stored
// direction is returned as it is. Elements of another kind get UnitX.
Vector3d QuilTemporaryDimensionCommonUtils::GetElementDir(const zorv::IElement* element,
                                                          const zorv::IModelView* modelView)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    if (!memoryElement)
    {
        return Vector3d::UnitX;
    }
    if (memoryElement->GetShape() != platform::memory::ElementShape::Curve)
    {
        return memoryElement->GetDirection();
    }
    Vector3d direction = memoryElement->GetPositionCurve()->GetStartTangent();
    if (!modelView)
    {
        // With no view there is no plane to project on, so the tangent is just normalized, with
        // UnitX standing in for a zero tangent.
        direction = direction.GetNormalized();
        return direction.IsZero() ? Vector3d::UnitX : direction;
    }
    const Vector3d normal = platform::memory::WorkPlaneNormal(modelView);
    // Removes the part along the normal. With normal (0, 0, 1), a tangent (1, 0, 1) has dot
    // product 1 and becomes (1, 0, 0).
    direction = (direction - normal * direction.Dot(normal)).GetNormalized();
    // A curve that starts along the normal has almost nothing left after the projection, so the
    // view's right direction is used in place of a meaningless one.
    if (direction.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        return modelView->GetRightDirection();
    }
    return direction;
}

zorv::OwnerPtr<zorv::ICurve3d>
QuilTemporaryDimensionCommonUtils::GetElementPositionGeometry(const zorv::IElement* element,
                                                              const zorv::IModelView*)
{
    return platform::memory::PositionCurveOf(element);
}

// Builds the curve from the number of control points: two make a line and three make an arc,
// passed on in index order. A null element, a missing position or another count gives an empty
// pointer, which callers must check.
zorv::OwnerPtr<zorv::ICurve3d>
QuilTemporaryDimensionCommonUtils::CreatePositionCurveByControlPoint(const zorv::IElement* element)
{
    const zorv::IElementPosition* position = element ? element->GetElementPosition() : nullptr;
    if (!position)
    {
        return zorv::OwnerPtr<zorv::ICurve3d>();
    }
    switch (position->GetControlPointCount())
    {
    case 2:
        return zorv::ILine3d::Create(position->GetControlPoint(0), position->GetControlPoint(1));
    case 3:
        return zorv::IArc3d::Create(position->GetControlPoint(0), position->GetControlPoint(1),
                                    position->GetControlPoint(2));
    default:
        return zorv::OwnerPtr<zorv::ICurve3d>();
    }
}

// Drops the point perpendicularly onto the work plane. Without a view or a work plane the point
// comes back unchanged.
Vector3d QuilTemporaryDimensionCommonUtils::GetProjectedPoint(const Vector3d& point,
                                                              const zorv::IModelView* modelView)
{
    if (!modelView)
    {
        return point;
    }
    zorv::OwnerPtr<zorv::IPlane> plane = modelView->GetWorkPlane();
    if (!plane)
    {
        return point;
    }
    const Vector3d normal = plane->GetNormal().GetNormalized();
    // The signed distance from the plane is taken off along the unit normal. For origin (0, 0, 2)
    // and normal (0, 0, 1), the point (3, 4, 5) is at distance 3 and becomes (3, 4, 2).
    return point - normal * (point - plane->GetOrigin()).Dot(normal);
}

// Reports up to two elements joined at the given end; either output pointer may be null. A true
// result means that the query was valid, not that something is joined, so callers must test the
// returned pointers.
bool QuilTemporaryDimensionCommonUtils::GetJoinElement(const zorv::IElement* element,
                                                       const zorv::JoinPosition& position,
                                                       const zorv::IElement** joined,
                                                       const zorv::IElement** second)
{
    // Both outputs are cleared before the checks, so they are null and not stale when the function
    // fails or finds nothing.
    if (joined)
    {
        *joined = nullptr;
    }
    if (second)
    {
        *second = nullptr;
    }
    const MemoryElement* memoryElement = AsMemoryElement(element);
    if (!memoryElement || (position != zorv::JoinPosition_Start && position != zorv::JoinPosition_End))
    {
        return false;
    }
    const zorv::IDocument* document = memoryElement->GetDocument();
    std::vector<const zorv::IElement*> found;
    // The position is passed as the integer end that the joins are compared with. Ids that no
    // longer resolve to an element are skipped, so the second join becomes the first result if the
    // first join's element is gone.
    for (const platform::memory::JoinEnd& join : platform::memory::JoinsAt(*memoryElement, position))
    {
        if (const zorv::IElement* other = document->GetElement(join.id))
        {
            found.push_back(other);
        }
    }
    if (joined && !found.empty())
    {
        *joined = found[0];
    }
    if (second && found.size() > 1)
    {
        *second = found[1];
    }
    return true;
}

// Finds the joint at one end of the element and two directions there: one running into the element
// and one running into its neighbour. End 0 is the start of the curve and end 1 its end. The
// outputs are optional and are written together at the very end, so a false result leaves them
// untouched.
bool QuilTemporaryDimensionCommonUtils::GetElementEdgeJoinPointAndDirection(const zorv::IElement* element,
                                                                            int end, Vector3d* position,
                                                                            Vector3d* direction,
                                                                            Vector3d* connectedDirection)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    if (!memoryElement || (end != 0 && end != 1))
    {
        return false;
    }
    const zorv::IDocument* document = memoryElement->GetDocument();
    const zorv::IElement* neighbour = nullptr;
    int neighbourEnd = -1;
    for (const platform::memory::JoinEnd& join : platform::memory::JoinsAt(*memoryElement, end))
    {
        // The first join whose element still exists decides the neighbour; later joins at this end
        // are ignored.
        if ((neighbour = document->GetElement(join.id)) != nullptr)
        {
            neighbourEnd = join.end;
            break;
        }
    }
    zorv::OwnerPtr<zorv::ICurve3d> curve = platform::memory::PositionCurveOf(element);
    zorv::OwnerPtr<zorv::ICurve3d> neighbourCurve = platform::memory::PositionCurveOf(neighbour);
    if (!neighbour || !curve || !neighbourCurve)
    {
        return false;
    }
    const Vector3d point = end == 0 ? curve->GetStartPoint() : curve->GetEndPoint();
    // The tangent is reversed at the far end so that it points back along the element. For a line
    // from (0, 0, 0) to (10, 0, 0), end 1 gives the point (10, 0, 0) and the direction (-1, 0, 0).
    const Vector3d into = end == 0 ? curve->GetStartTangent() : -curve->GetEndTangent();
    if (neighbourEnd != 0 && neighbourEnd != 1)
    {
        // Joined away from its ends: the neighbour's end nearer to the joint.
        neighbourEnd = zorv::Vector3dUtils::Distance(neighbourCurve->GetStartPoint(), point) <=
                               zorv::Vector3dUtils::Distance(neighbourCurve->GetEndPoint(), point)
                           ? 0
                           : 1;
    }
    // The same rule as for the element itself, applied to the neighbour's end, so both directions
    // lead away from the joint.
    const Vector3d away =
        neighbourEnd == 0 ? neighbourCurve->GetStartTangent() : -neighbourCurve->GetEndTangent();
    if (position)
    {
        *position = point;
    }
    if (direction)
    {
        *direction = into;
    }
    if (connectedDirection)
    {
        *connectedDirection = away;
    }
    return true;
}

// Turns a point on the element into a factor from 0.0 at the start to 1.0 at the end of its curve.
// It returns false and leaves the factor alone when the point is not on the curve within the
// length tolerance.
bool QuilTemporaryDimensionCommonUtils::GetPositionPointFactorOnGeometry(const zorv::IElement* element,
                                                                         const zorv::IModelView*,
                                                                         const Vector3d& point,
                                                                         double& factor)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    if (!memoryElement)
    {
        return false;
    }
    const double eps = zorv::Constants::LENGTH_EPS;
    // A point element has no extent, so the single position it accepts is its own, with factor 0.
    if (memoryElement->GetShape() == platform::memory::ElementShape::Point)
    {
        if (!zorv::Vector3dUtils::IsEqual(memoryElement->GetPositionPoint(), point, eps))
        {
            return false;
        }
        factor = 0.0;
        return true;
    }
    zorv::OwnerPtr<zorv::ICurve3d> curve = platform::memory::PositionCurveOf(element);
    if (!curve)
    {
        return false;
    }
    const double start = curve->GetStartParameter();
    const double end = curve->GetEndParameter();
    const double span = end - start;
    // Rejects an empty parameter range, which also keeps the division by span below valid.
    if (span <= 0.0)
    {
        return false;
    }
    // The ends first: the carrier of an arc may place its start at either end of a full turn.
    if (zorv::Vector3dUtils::IsEqual(curve->GetStartPoint(), point, eps))
    {
        factor = 0.0;
        return true;
    }
    if (zorv::Vector3dUtils::IsEqual(curve->GetEndPoint(), point, eps))
    {
        factor = 1.0;
        return true;
    }
    const double parameter = curve->GetParameterOf(point);
    // The range check alone would accept points beside the curve, so the curve is evaluated at the
    // parameter and the result compared with the point.
    if (parameter < start - eps || parameter > end + eps ||
        zorv::Vector3dUtils::Distance(curve->GetPoint(parameter), point) > eps)
    {
        return false;
    }
    // The tolerance lets the parameter lie slightly outside the range, hence the clamp. With a
    // range of 2 to 10, parameter 4 gives (4 - 2) / 8 = 0.25.
    factor = std::min(1.0, std::max(0.0, (parameter - start) / span));
    return true;
}

bool QuilTemporaryDimensionCommonUtils::IsCollaborationObject(const zorv::IElement* element)
{
    const MemoryElement* memoryElement = AsMemoryElement(element);
    return memoryElement && memoryElement->IsLinked();
}

// Fills the result with the referenced node and a transform that is never null. The result is not
// modified when the function returns false.
bool QuilTemporaryDimensionCommonUtils::GetGraphicsNodeAndTransform(
    const zorv::IModelView*, const zorv::IGraphicsNodeReference* nodeReference,
    zorv::GraphicsNodeAndTransform& result)
{
    if (!nodeReference)
    {
        return false;
    }
    zorv::GraphicsNodeAndTransform record = nodeReference->GetNodeAndTransform();
    zorv::IGraphicsNode* node = record.m_wpGraphicsNode.Get();
    // The node in the record is preferred; the reference's own node is the fallback. The cast is
    // needed because the result holds a pointer to a non-const node.
    if (!node)
    {
        node = const_cast<zorv::IGraphicsNode*>(nodeReference->GetGraphicsNode());
    }
    if (!node)
    {
        return false;
    }
    result.m_wpGraphicsNode = zorv::WeakPtr<zorv::IGraphicsNode>(node);
    // The transform is moved out of the local record, and a missing one becomes identity so that
    // callers need no null check.
    result.m_opTransform = record.m_opTransform ? std::move(record.m_opTransform)
                                                : zorv::MakeOwner<zorv::Matrix4d>(zorv::Matrix4d::Identity());
    return true;
}

// Gives the measuring direction of the length dimension attached to the element with this id. A
// zero vector means that there is no document or no such dimension, so test for it before
// normalizing or projecting.
Vector3d QuilTemporaryDimensionCommonUtils::GetLengthDimensionDirection(zorv::IDocument* document,
                                                                        const zorv::ElementId& dimensionId)
{
    if (!document)
    {
        return Vector3d::Zero;
    }
    const auto* dimension = dynamic_cast<const platform::memory::MemoryTemporaryLengthDimension*>(
        platform::memory::GetAttachedDimension(document->GetElement(dimensionId)));
    return dimension ? dimension->GetMeasuringDirection() : Vector3d::Zero;
}

const ITemporaryDimension*
QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(const zorv::IElement* element)
{
    return platform::memory::GetAttachedDimension(element);
}

// Like the three tests after it, this asks about the dimension attached to the element, not about
// the element's own type.
bool QuilTemporaryDimensionCommonUtils::IsLengthTemporaryDimension(const zorv::IElement* element)
{
    return zorv::Query<const ITemporaryLengthDimension>(platform::memory::GetAttachedDimension(element)) !=
           nullptr;
}

bool QuilTemporaryDimensionCommonUtils::IsArcTemporaryDimension(const zorv::IElement* element)
{
    return zorv::Query<const ITemporaryArcDimension>(platform::memory::GetAttachedDimension(element)) !=
           nullptr;
}

bool QuilTemporaryDimensionCommonUtils::IsArc3PtsDimension(const zorv::IElement* element)
{
    return zorv::Query<const ITemporaryArcBy3PtsDimension>(platform::memory::GetAttachedDimension(element)) !=
           nullptr;
}

bool QuilTemporaryDimensionCommonUtils::IsRadiumsDimension(const zorv::IElement* element)
{
    return zorv::Query<const ITemporaryRadiusDimension>(platform::memory::GetAttachedDimension(element)) !=
           nullptr;
}

// Here the element itself is cast, unlike in the tests above. The result is null for a null
// element or another type, and it points to the same object, so it conveys no ownership.
ITemporaryDimensionGripPoint*
QuilTemporaryDimensionCommonUtils::CastToTemporaryDimensionGripPoint(zorv::IElement* element)
{
    return dynamic_cast<ITemporaryDimensionGripPoint*>(element);
}

// ---------------------------------------------------------------------------------------------------------------
// Graphics settings

double TemporaryDimensionGraphicsUtils::GetTextCharSize()
{
    return 12.0;
}

int TemporaryDimensionGraphicsUtils::GetDimensionPrecision()
{
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Element-position manager

namespace
{

// Holds a single visibility flag for the whole process. The view and element passed to the query
// are ignored, so hiding the dimension for one hides it for all.
class ElementPositionManager final : public ITemporaryDimensionElementPositionManager
{
public:
    bool IsSelfDimensionVisible(const zorv::IModelView*, const zorv::IElement*) const override
    {
        return m_visible;
    }
    void SetSelfDimensionVisible(bool visible) override { m_visible = visible; }

private:
    bool m_visible = true;
};

} // namespace

ITemporaryDimensionElementPositionManager* ITemporaryDimensionElementPositionManager::Get()
{
    // Leaked on purpose: module statics may ask for it during static destruction.
    static ElementPositionManager* const s_manager = new ElementPositionManager();
    return s_manager;
}

// ---------------------------------------------------------------------------------------------------------------
// Test hooks

void TemporaryDimensionTesting::FailNextCreations(int kind, int count)
{
    // Sets the count and does not add to it: 3 followed by 1 leaves 1 pending. Negative counts
    // become 0, and an unknown kind is ignored.
    if (kind >= 0 && kind <= 3)
    {
        platform::memory::sibling_testing::GetState().creationFailures[kind] = std::max(0, count);
    }
}

// Marks or unmarks one reference as failing to clone. Repeating a call has no further effect,
// because the set holds an address once.
void TemporaryDimensionTesting::SetCloneFails(const ITemporaryDimensionReference* reference, bool fails)
{
    auto& references = platform::memory::sibling_testing::GetState().failingReferences;
    if (!reference)
    {
        return;
    }
    if (fails)
    {
        references.insert(reference);
    }
    else
    {
        references.erase(reference);
    }
}

// Replaces the general countdown; 0 or a negative count cancels it. References marked by
// SetCloneFails still fail.
void TemporaryDimensionTesting::FailNextClones(int count)
{
    platform::memory::sibling_testing::GetState().cloneFailures = std::max(0, count);
}

void TemporaryDimensionTesting::Reset()
{
    platform::memory::sibling_testing::State& state = platform::memory::sibling_testing::GetState();
    // Assigning a fresh State clears the counters and the failing set in one step, and covers
    // fields added later. The object stays in place, so references from GetState remain valid.
    state = platform::memory::sibling_testing::State();
}

} // namespace quil
