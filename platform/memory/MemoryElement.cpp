// The in-memory element model: elements and their facets, connectors, model views and documents.

#include "MemoryElement.h"

#include "MemoryDocumentManager.h"
#include "MemoryPickIndex.h"

#include "quil/Models.h"
#include "zorv/ObjectModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform
{
namespace memory
{

namespace
{

using zorv::Vector3d;

// Holds a document's elements and keeps what hangs on an element's position in step with it. A new
// point or curve is stored, the derived graphics nodes are rebuilt and the change is reported;
// Transform moves the existing parts in place. Reports run from connector to element to document,
// which marks itself modified unless the element is transient and then tells the pick index. They
// pass only while the element is in the document: Insert sets that flag and removal clears it.
// Removal calls OnDeleting first and then looks the id up again, because elements may go during
// that call.
constexpr int kArcSampleSegments = 16;
// Groups nested deeper than this add no points (and cycles of groups end).
constexpr int kMaxGroupDepth = 8;

// A static, because GetCategory returns a reference and an element without basic information has
// no category of its own to refer to.
const zorv::UniIdentity& InvalidCategory()
{
    static const zorv::UniIdentity s_invalid;
    return s_invalid;
}

bool IsArc(const zorv::ICurve3d* curve)
{
    return dynamic_cast<const zorv::IArc3d*>(curve) != nullptr;
}

// The points that the geometry itself gives: the point of a point element; start and end of a line; start,
// end and middle of an arc.
std::vector<Vector3d> ShapePoints(const MemoryElement& element)
{
    std::vector<Vector3d> points;
    switch (element.GetShape())
    {
    case ElementShape::Point:
        points.push_back(element.GetPositionPoint());
        break;
    case ElementShape::Curve:
        if (const zorv::ICurve3d* curve = element.GetPositionCurve())
        {
            // The order is an index contract: 0 is the start, 1 the end and 2 the middle of an
            // arc. SetPoint writes by these indexes, so another order here would move the wrong
            // point.
            points.push_back(curve->GetStartPoint());
            points.push_back(curve->GetEndPoint());
            if (IsArc(curve))
            {
                points.push_back(curve->GetMiddlePoint());
            }
        }
        break;
    case ElementShape::None:
        break;
    }
    return points;
}

// When an end of an arc moves along the arc's own circle, the arc stays on that circle and keeps its sense:
// the point between the two ends, counterclockwise about the arc's normal. Otherwise the old middle point.
Vector3d PointBetweenOnCircle(const zorv::ICurve3d* curve, const Vector3d& start, const Vector3d& end,
                              const Vector3d& oldMiddle)
{
    const auto* arc = dynamic_cast<const zorv::IArc3d*>(curve);
    if (!arc)
    {
        return oldMiddle;
    }
    const Vector3d center = arc->GetCenter();
    const Vector3d normal = arc->GetNormal().GetNormalized();
    const double radius = arc->GetRadius();
    // Relative for large circles and absolute for small ones: radius 5000 allows 5e-6, radius 0.2
    // allows 1e-9. Rounding in large coordinates then does not count as leaving the circle.
    const double tolerance = 1e-9 * std::max(1.0, radius);
    for (const Vector3d* point : {&start, &end})
    {
        const Vector3d offset = *point - center;
        // Both tests are needed. The first compares the distance from the centre with the radius,
        // which a point on the sphere of that radius also meets; the second asks that the point
        // lie in the arc's plane.
        if (std::fabs(offset.Length() - radius) > tolerance || std::fabs(offset.Dot(normal)) > tolerance)
        {
            return oldMiddle;
        }
    }
    // u points from the centre to the start and v is a quarter turn further, counterclockwise
    // about the normal, so the atan2 below measures the angle from start to end in the arc's own
    // sense.
    const Vector3d u = (start - center).GetNormalized();
    const Vector3d v = normal.Cross(u);
    const Vector3d toEnd = end - center;
    double sweep = std::atan2(toEnd.Dot(v), toEnd.Dot(u));
    // atan2 gives an angle from -pi to pi. An end a quarter turn clockwise of the start gives
    // -pi/2, which becomes 3pi/2, the way round counterclockwise. Ends that coincide give 0 and so
    // a full turn.
    if (sweep <= 0.0)
    {
        sweep += zorv::Constants::MATH_2PI;
    }
    const double half = 0.5 * sweep;
    // With centre (0, 0, 0), radius 2, normal +Z, start (2, 0, 0) and end (0, 2, 0), the sweep is
    // pi/2, half of it pi/4, and the result about (1.414, 1.414, 0).
    return center + (u * std::cos(half) + v * std::sin(half)) * radius;
}

// A curve element with connectors keeps connector 0 at its start (outlet against the start tangent) and
// connector 1 at its end (outlet along the end tangent).
void PlaceCurveConnectors(const MemoryElement& element)
{
    MemoryConnectorManager* connectors = element.GetConnectorManager();
    const zorv::ICurve3d* curve = element.GetPositionCurve();
    // With fewer than two connectors, or without a curve, the frames stay as they are. Connectors
    // from index 2 on are not placed here at all; Transform moves them by the matrix.
    if (!connectors || !curve || connectors->GetConnectorCount() < 2)
    {
        return;
    }
    // The minus turns the start outlet away from the curve: on a line from (0, 0, 0) to (10, 0,
    // 0), connector 0 faces -X and connector 1 faces +X.
    connectors->GetMutableConnector(0)->SetCoordinate(
        zorv::Coordinate3d(curve->GetStartPoint(), -curve->GetStartTangent()));
    connectors->GetMutableConnector(1)->SetCoordinate(
        zorv::Coordinate3d(curve->GetEndPoint(), curve->GetEndTangent()));
}

zorv::Coordinate3d TransformFrame(const zorv::Coordinate3d& frame, const zorv::Matrix4d& matrix)
{
    // A frame whose Z axis is zero has no axes to turn, so only its origin moves and the axes stay
    // those of a default frame.
    if (frame.GetZ().IsZero(0.0))
    {
        zorv::Coordinate3d moved;
        moved.SetOrigin(matrix.TransformPoint(frame.GetOrigin()));
        return moved;
    }
    // The origin is moved as a point and the axes as vectors, so a translation shifts the frame
    // without changing its axes.
    return zorv::Coordinate3d(matrix.TransformPoint(frame.GetOrigin()), matrix.TransformVector(frame.GetX()),
                              matrix.TransformVector(frame.GetY()));
}

// The node's outline: a point node's point, a line's two ends, an arc sampled along its range, a face's
// boundary (closed).
void AppendNodeOutline(const zorv::IGraphicsNode* node, std::vector<GeometryOutline>& outlines)
{
    if (!node)
    {
        return;
    }
    GeometryOutline outline;
    if (const auto* curveNode = dynamic_cast<const zorv::IGraphicsCurve3d*>(node))
    {
        const zorv::ICurve3d* curve = curveNode->GetGeometry();
        if (!curve)
        {
            return;
        }
        if (dynamic_cast<const zorv::ILine3d*>(curve))
        {
            outline.points = {curve->GetStartPoint(), curve->GetEndPoint()};
        }
        else
        {
            const double start = curve->GetStartParameter();
            const double end = curve->GetEndParameter();
            // The <= takes in both ends: 16 segments need 17 points. On a range from 0 to 3.2 the
            // step is 0.2 and i = 8 gives 1.6. The double stands first in the product, so i /
            // kArcSampleSegments is never an integer division.
            for (int i = 0; i <= kArcSampleSegments; ++i)
            {
                outline.points.push_back(curve->GetPoint(start + (end - start) * i / kArcSampleSegments));
            }
        }
    }
    else if (const auto* faceNode = dynamic_cast<const zorv::IGraphicsBRepFace*>(node))
    {
        const zorv::IFace* face = faceNode->GetFace();
        if (!face)
        {
            return;
        }
        outline.points = face->GetBoundary();
        outline.closed = true;
    }
    else if (const auto* pointNode = dynamic_cast<const zorv::IGraphicsPoint*>(node))
    {
        outline.points.push_back(pointNode->GetPoint());
    }
    // A node of another kind, or a face with an empty boundary, adds no outline, so each outline
    // in the list has at least one point.
    if (!outline.points.empty())
    {
        outlines.push_back(std::move(outline));
    }
}

void AppendGeometryOutlines(const MemoryElement& element, std::vector<GeometryOutline>& outlines, int depth)
{
    for (const zorv::IGraphicsNode* node : element.GetGraphicsNodes())
    {
        AppendNodeOutline(node, outlines);
    }
    const auto* group = dynamic_cast<const MemoryGroup*>(&element);
    const MemoryDocument* document = element.GetMemoryDocument();
    // Depth starts at 0, so groups at depths 0 to 7 open their members, while one at depth 8 still
    // gives its own nodes. Visited groups are not remembered: a member reached by two routes gives
    // its outlines twice.
    if (!group || !document || depth >= kMaxGroupDepth)
    {
        return;
    }
    for (const zorv::ElementId& id : group->GetElementIds())
    {
        const MemoryElement* member = document->GetMemoryElement(id);
        // A group may list ids that no live element holds, or its own id; both are passed over.
        if (member && member != &element)
        {
            AppendGeometryOutlines(*member, outlines, depth + 1);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Connectors

bool MemoryConnector::IsConnected() const
{
    // There is no separate flag to keep in step: the answer comes from the same pointer that
    // GetConnectedElement returns, so the two cannot disagree.
    return m_connected.Get() != nullptr;
}

const zorv::IElement* MemoryConnector::GetConnectedElement() const
{
    return m_connected.Get();
}

void MemoryConnector::SetCoordinate(const zorv::Coordinate3d& frame)
{
    m_frame = frame;
    NoteChanged();
}

void MemoryConnector::SetValid(bool valid)
{
    m_valid = valid;
    NoteChanged();
}

// Records one side only. The connector at the other element is not touched, so a mutual connection
// takes a call on each side.
void MemoryConnector::SetConnectedElement(const zorv::IElement* element)
{
    m_connected = zorv::WeakPtr<const zorv::IElement>(element);
    NoteChanged();
}

void MemoryConnector::NoteChanged() const
{
    // A connector may have no owner; its changes are then stored but reported to no one.
    if (m_owner)
    {
        m_owner->NoteChanged();
    }
}

const brask::IConnector* MemoryConnectorManager::GetConnector(int end) const
{
    // The test must come before the cast below: a negative index turned into std::size_t would
    // become a huge one.
    if (end < 0 || end >= GetConnectorCount())
    {
        return nullptr;
    }
    return m_connectors[static_cast<std::size_t>(end)].get();
}

std::vector<const brask::IConnector*> MemoryConnectorManager::GetConnectors() const
{
    std::vector<const brask::IConnector*> connectors;
    connectors.reserve(m_connectors.size());
    for (const auto& connector : m_connectors)
    {
        connectors.push_back(connector.get());
    }
    return connectors;
}

MemoryConnector* MemoryConnectorManager::AddConnector(const zorv::Coordinate3d& frame)
{
    // Each connector is its own heap object, so the returned pointer stays good when the vector
    // grows; the manager keeps ownership. The order of adding decides the ends, the first being
    // the start and the second the end. The given frame holds until the element next gets a curve
    // or is transformed.
    m_connectors.push_back(std::make_unique<MemoryConnector>(frame, m_owner));
    if (m_owner)
    {
        m_owner->NoteChanged();
    }
    return m_connectors.back().get();
}

MemoryConnector* MemoryConnectorManager::GetMutableConnector(int index)
{
    if (index < 0 || index >= GetConnectorCount())
    {
        return nullptr;
    }
    return m_connectors[static_cast<std::size_t>(index)].get();
}

// ---------------------------------------------------------------------------------------------------------------
// The element's helper objects

class MemoryElement::BasicInformation final : public zorv::IElementBasicInformation
{
public:
    explicit BasicInformation(const zorv::UniIdentity& category) : m_category(category) {}
    const zorv::UniIdentity& GetCategoryUid() const override { return m_category; }
    bool IsExcludedFromReferences() const override { return m_excluded; }

    // MemoryElement writes both fields directly and reports the change itself; a write here alone
    // tells the document nothing.
    zorv::UniIdentity m_category;
    bool m_excluded = false;
};

// Holds no points of its own. Each call works them out from the owner's current shape, so nothing
// here can go stale when the element moves or changes shape.
class MemoryElement::PositionPoints final : public zorv::IElementPositionPoints
{
public:
    explicit PositionPoints(MemoryElement& owner) : m_owner(owner) {}

    int GetPointCount() const override { return static_cast<int>(ShapePoints(m_owner).size()); }

    Vector3d GetPoint(int index) const override
    {
        const std::vector<Vector3d> points = ShapePoints(m_owner);
        if (index < 0 || index >= static_cast<int>(points.size()))
        {
            // Zero can also be a real point, so a caller can tell a bad index only by comparing it
            // with GetPointCount.
            return Vector3d::Zero;
        }
        return points[static_cast<std::size_t>(index)];
    }

    bool SetPoint(int index, const Vector3d& point) override
    {
        std::vector<Vector3d> points = ShapePoints(m_owner);
        if (index < 0 || index >= static_cast<int>(points.size()))
        {
            return false;
        }
        if (m_owner.GetShape() == ElementShape::Point)
        {
            // Moves the whole element by the difference instead of storing the point, so
            // connectors, added nodes and overridden reference points come along. From (1, 2, 0)
            // to (4, 2, 0) the translation is (3, 0, 0).
            m_owner.Transform(zorv::Matrix4d::Translation(point - points[0]));
            return true;
        }
        points[static_cast<std::size_t>(index)] = point;
        // ShapePoints gives a third point only for an arc, so with two points the curve is built
        // anew as a line.
        if (points.size() == 2)
        {
            zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(points[0], points[1]);
            // The owner has not been touched yet, so a false result leaves the element as it was.
            // The same holds for the arc below.
            if (!line)
            {
                return false;
            }
            m_owner.SetPositionCurve(*line);
            return true;
        }
        // A middle set by the caller is taken as given, but a moved end needs a new one. On an arc
        // from 0 to 90 degrees the middle is at 45; with the end moved to 30, an arc through the
        // old middle would run the long way round, while the new middle at 15 keeps it short.
        if (index != 2)
        {
            points[2] = PointBetweenOnCircle(m_owner.GetPositionCurve(), points[0], points[1], points[2]);
        }
        zorv::OwnerPtr<zorv::IArc3d> arc = zorv::IArc3d::Create(points[0], points[1], points[2]);
        if (!arc)
        {
            return false;
        }
        m_owner.SetPositionCurve(*arc);
        return true;
    }

private:
    MemoryElement& m_owner;
};

class MemoryElement::PositionGeometry final : public zorv::IPositionGeometry
{
public:
    explicit PositionGeometry(MemoryElement& owner) : m_owner(owner) {}
    const zorv::ICurve3d* GetBaseCurve() const override { return m_owner.GetPositionCurve(); }
    // Null is ignored, so a position cannot be taken away here. A point element given a curve
    // becomes a curve element.
    void SetBaseCurve(const zorv::ICurve3d* curve) override
    {
        if (curve)
        {
            m_owner.SetPositionCurve(*curve);
        }
    }

private:
    MemoryElement& m_owner;
};

class MemoryElement::Position final : public zorv::IElementPosition
{
public:
    explicit Position(MemoryElement& owner) : m_owner(owner), m_geometry(owner) {}

    zorv::IPositionGeometry* GetPositionGeometry() override { return &m_geometry; }
    const zorv::IPositionGeometry* GetPositionGeometry() const override { return &m_geometry; }
    // The ends of a curve (and the middle of an arc as a third), or the point.
    int GetControlPointCount() const override { return static_cast<int>(ShapePoints(m_owner).size()); }
    // Uses the same indexes as PositionPoints::GetPoint but only reads; a change goes through
    // SetPoint or SetBaseCurve.
    Vector3d GetControlPoint(int index) const override
    {
        const std::vector<Vector3d> points = ShapePoints(m_owner);
        if (index < 0 || index >= static_cast<int>(points.size()))
        {
            return Vector3d::Zero;
        }
        return points[static_cast<std::size_t>(index)];
    }

private:
    MemoryElement& m_owner;
    PositionGeometry m_geometry;
};

// One object serves as both the relations and their data, so the pointer from GetCutData lives
// exactly as long as the relations do. Ids stay in the order they were added, duplicates included,
// and are returned as a copy.
class MemoryElement::CutRelations final : public zorv::IElementCutRelations, public zorv::IElementCutData
{
public:
    const zorv::IElementCutData* GetCutData() const override { return this; }
    std::vector<zorv::ElementId> GetElementCutIds() const override { return m_ids; }

    std::vector<zorv::ElementId> m_ids;
};

// Reads the owner's curve at each call. If the element has become a point element since AsMepCurve
// handed this out, both ends read as Vector3d::Zero.
class MemoryElement::MepCurve final : public brask::IMepCurve
{
public:
    explicit MepCurve(const MemoryElement& owner) : m_owner(owner) {}

    Vector3d GetStartPoint() const override
    {
        const zorv::ICurve3d* curve = m_owner.GetPositionCurve();
        return curve ? curve->GetStartPoint() : Vector3d::Zero;
    }
    Vector3d GetEndPoint() const override
    {
        const zorv::ICurve3d* curve = m_owner.GetPositionCurve();
        return curve ? curve->GetEndPoint() : Vector3d::Zero;
    }
    const brask::IConnectorManager* GetConnectorManager() const override
    {
        return m_owner.GetConnectorManager();
    }
    const zorv::IElement* GetElement() const override { return &m_owner; }

private:
    const MemoryElement& m_owner;
};

// ---------------------------------------------------------------------------------------------------------------
// MemoryElement

MemoryElement::MemoryElement(MemoryDocument* document, const zorv::ElementId& id,
                             const zorv::UniIdentity& category)
    : m_pDocument(document), m_id(id), m_hostId(zorv::ElementId::InvalidID),
      m_basicInformation(std::make_unique<BasicInformation>(category)),
      m_positionPoints(std::make_unique<PositionPoints>(*this)),
      m_position(std::make_unique<Position>(*this)), m_mepCurve(std::make_unique<MepCurve>(*this))
{
}

// Defaulted here and not in the class body, because the unique_ptr members can delete the helper
// objects only where the helper classes are complete.
MemoryElement::~MemoryElement() = default;

const char* MemoryElement::ObjectKind() const
{
    // The lookup runs once, on the first call; later calls return the kept pointer.
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryElement");
    return s_kind;
}

void* MemoryElement::QueryObject(const char* classType) const
{
    // The qualified ObjectKind call gives this class's own kind, whatever class the object really
    // has.
    if (zorv::IsSameClassType(classType, zorv::IElement::ClassType()) ||
        zorv::IsSameClassType(classType, MemoryElement::ObjectKind()))
    {
        return AsVoid(static_cast<const zorv::IElement*>(this));
    }
    return nullptr;
}

zorv::IDocument* MemoryElement::GetDocument() const
{
    return m_pDocument;
}

zorv::IElementBasicInformation* MemoryElement::GetBasicInformation()
{
    return m_basicInformation.get();
}

const zorv::IElementBasicInformation* MemoryElement::GetBasicInformation() const
{
    return m_basicInformation.get();
}

zorv::IElementPositionPoints* MemoryElement::GetPositionPoints()
{
    // The helper exists from construction on. Null only says that the element has no position at
    // present, and the other three position getters follow the same rule.
    return m_shape == ElementShape::None ? nullptr : m_positionPoints.get();
}

const zorv::IElementPositionPoints* MemoryElement::GetPositionPoints() const
{
    return m_shape == ElementShape::None ? nullptr : m_positionPoints.get();
}

zorv::IElementPosition* MemoryElement::GetElementPosition()
{
    return m_shape == ElementShape::None ? nullptr : m_position.get();
}

const zorv::IElementPosition* MemoryElement::GetElementPosition() const
{
    return m_shape == ElementShape::None ? nullptr : m_position.get();
}

const zorv::IElementCutRelations* MemoryElement::GetCutRelations() const
{
    // Null until the first AddCutId, which makes the object.
    return m_cutRelations.get();
}

const zorv::UniIdentity& MemoryElement::GetCategory() const
{
    return m_basicInformation ? m_basicInformation->m_category : InvalidCategory();
}

// A change of category from or to a transient one counts too: the element joins or leaves the model.
void MemoryElement::SetCategory(const zorv::UniIdentity& category)
{
    // Tested before the write, with the old category; NoteChanged at the end tests the new one.
    // Going from a normal category to a temporary one, only this call marks the document modified,
    // and the other way round only the last one does.
    if (!IsTransient() && m_pDocument && m_inDocument)
    {
        m_pDocument->NoteModified();
    }
    if (!m_basicInformation)
    {
        // Setting a category brings back basic information that was removed, with the excluded
        // flag at false again.
        m_basicInformation = std::make_unique<BasicInformation>(category);
    }
    else
    {
        m_basicInformation->m_category = category;
    }
    NoteChanged();
}

// The category and the excluded flag go with it: GetCategory falls back to a default identity
// until SetCategory makes new information. Pointers from GetBasicInformation end here.
void MemoryElement::RemoveBasicInformation()
{
    m_basicInformation.reset();
    NoteChanged();
}

void MemoryElement::SetExcludedFromReferences(bool excluded)
{
    // Without basic information there is nowhere to keep the flag, so the call does nothing and
    // reports nothing.
    if (m_basicInformation)
    {
        m_basicInformation->m_excluded = excluded;
        NoteChanged();
    }
}

void MemoryElement::SetHostId(const zorv::ElementId& hostId)
{
    m_hostId = hostId;
    NoteChanged();
}

void MemoryElement::SetLinked(bool linked)
{
    m_linked = linked;
    NoteChanged();
}

void MemoryElement::SetVisible(bool visible)
{
    m_visible = visible;
    NoteChanged();
}

void MemoryElement::SetPickable(bool pickable)
{
    m_pickable = pickable;
    NoteChanged();
}

// Temporary dimensions and their grip points come and go without marking the document modified,
// although the pick index still hears of them.
bool MemoryElement::IsTransient() const
{
    const zorv::UniIdentity& category = GetCategory();
    return category == zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION ||
           category == zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION_GRIP_POINT;
}

void MemoryElement::NoteChanged()
{
    // The flag is false before Insert and again from removal on. Setters called while an element
    // is built, such as those in the MemoryModelView constructor, and those called from
    // destructors after removal therefore report nothing.
    if (m_pDocument && m_inDocument)
    {
        m_pDocument->NoteElementChanged(*this);
    }
}

void MemoryElement::Own(const zorv::IGraphicsNode* node)
{
    SetGraphicsNodeOwner(node, this);
}

void MemoryElement::SetArchitectureWall(bool wall, double thickness, double height)
{
    m_architectureWall = wall;
    m_wallThickness = thickness;
    m_wallHeight = height;
    // Rebuilt before the report, so whoever reads the outlines in response sees the new faces. The
    // old derived nodes are destroyed, and pointers to them end here.
    RebuildDerivedGraphics();
    NoteChanged();
}

ElementShape MemoryElement::GetShape() const
{
    return m_shape;
}

const zorv::ICurve3d* MemoryElement::GetPositionCurve() const
{
    return m_shape == ElementShape::Curve ? m_curve.get() : nullptr;
}

void MemoryElement::SetPositionCurve(const zorv::ICurve3d& curve)
{
    // Cloned before anything is replaced, since the argument may be this element's own curve, as
    // when SetBaseCurve is given what GetBaseCurve returned. A failed clone leaves the element
    // unchanged.
    zorv::OwnerPtr<zorv::ICurve3d> copy = curve.Clone();
    if (!copy)
    {
        return;
    }
    m_curve = std::move(copy);
    m_shape = ElementShape::Curve;
    m_point = m_curve->GetStartPoint();
    m_direction = m_curve->GetStartTangent().GetNormalized();
    // Must follow the assignment of m_curve, because the connectors take their places from it.
    PlaceCurveConnectors(*this);
    RebuildDerivedGraphics();
    NoteChanged();
}

void MemoryElement::SetPositionPoint(const zorv::Vector3d& point, const zorv::Vector3d& direction)
{
    // Without a curve there are no ends to place connectors at, so existing connectors keep their
    // frames.
    m_curve.reset();
    m_shape = ElementShape::Point;
    m_point = point;
    m_direction = direction.GetNormalized();
    RebuildDerivedGraphics();
    NoteChanged();
}

zorv::Vector3d MemoryElement::GetPositionPoint() const
{
    if (const zorv::ICurve3d* curve = GetPositionCurve())
    {
        return curve->GetStartPoint();
    }
    return m_point;
}

zorv::Vector3d MemoryElement::GetDirection() const
{
    if (const zorv::ICurve3d* curve = GetPositionCurve())
    {
        return curve->GetStartTangent().GetNormalized();
    }
    return m_direction;
}

std::vector<zorv::Vector3d> MemoryElement::GetReferencePoints() const
{
    // A flag and not a test for an empty list, so that an override without points can hide the
    // points of the shape.
    if (m_hasReferencePointsOverride)
    {
        return m_referencePointsOverride;
    }
    return ShapePoints(*this);
}

// Transform moves these points with the element, while SetPositionCurve and SetPositionPoint leave
// them where they are.
void MemoryElement::SetReferencePointsOverride(const std::vector<zorv::Vector3d>& points)
{
    m_hasReferencePointsOverride = true;
    m_referencePointsOverride = points;
    NoteChanged();
}

void MemoryElement::Transform(const zorv::Matrix4d& matrix)
{
    if (m_curve)
    {
        m_curve->Transform(matrix);
    }
    m_point = matrix.TransformPoint(m_point);
    m_direction = matrix.TransformVector(m_direction);
    if (m_hasReferencePointsOverride)
    {
        for (Vector3d& point : m_referencePointsOverride)
        {
            point = matrix.TransformPoint(point);
        }
    }
    if (m_connectors)
    {
        for (int i = 0; i < m_connectors->GetConnectorCount(); ++i)
        {
            MemoryConnector* connector = m_connectors->GetMutableConnector(i);
            connector->SetCoordinate(TransformFrame(connector->GetCoordinate(), matrix));
        }
    }
    // Places the first two connectors again from the moved curve, so that they follow its ends and
    // tangents and not only their own transformed frames. An element without a curve keeps the
    // frames set in the loop above.
    PlaceCurveConnectors(*this);
    // Nodes move in place, so that references to them stay valid.
    for (auto& node : m_derivedNodes)
    {
        node->Transform(matrix);
    }
    for (auto& node : m_addedNodes)
    {
        node->Transform(matrix);
    }
    // Each connector set above has already sent a report, but at a time when the nodes still stood
    // in the old place. This one follows the finished move and must stay last.
    NoteChanged();
}

std::vector<const zorv::IGraphicsNode*> MemoryElement::GetGraphicsNodes() const
{
    // Derived nodes come first, then added ones in the order of adding. The pointers are borrowed,
    // and those to derived nodes end at the next RebuildDerivedGraphics.
    std::vector<const zorv::IGraphicsNode*> nodes;
    nodes.reserve(m_derivedNodes.size() + m_addedNodes.size());
    for (const auto& node : m_derivedNodes)
    {
        nodes.push_back(node.get());
    }
    for (const auto& node : m_addedNodes)
    {
        nodes.push_back(node.get());
    }
    return nodes;
}

const zorv::IGraphicsNode* MemoryElement::AddGraphicsNode(zorv::OwnerPtr<zorv::IGraphicsNode> node)
{
    if (!node)
    {
        return nullptr;
    }
    // The element takes ownership. Nodes kept in this list survive a new position or wall setting,
    // since a rebuild clears only the derived list.
    m_addedNodes.push_back(std::move(node));
    Own(m_addedNodes.back().get());
    NoteChanged();
    return m_addedNodes.back().get();
}

// Searches the derived nodes only, so a face added through AddGraphicsNode is not taken for a side
// of the wall. The left face comes before the right one, but a face that could not be made is left
// out, and the right one may then stand at index 0.
std::vector<const zorv::IGraphicsBRepFace*> MemoryElement::GetWallSideFaces() const
{
    std::vector<const zorv::IGraphicsBRepFace*> faces;
    for (const auto& node : m_derivedNodes)
    {
        if (const auto* face = dynamic_cast<const zorv::IGraphicsBRepFace*>(node.get()))
        {
            faces.push_back(face);
        }
    }
    return faces;
}

std::vector<GeometryOutline> MemoryElement::GetGeometryOutlines() const
{
    std::vector<GeometryOutline> outlines;
    AppendGeometryOutlines(*this, outlines, 0);
    return outlines;
}

MemoryConnectorManager* MemoryElement::GetConnectorManager() const
{
    return m_connectors.get();
}

MemoryConnectorManager* MemoryElement::CreateConnectorManager()
{
    // Later calls return the same manager. Until the first one GetConnectorManager gives null,
    // which PlaceCurveConnectors and Transform take to mean that there is nothing to move.
    if (!m_connectors)
    {
        m_connectors = std::make_unique<MemoryConnectorManager>(this);
        NoteChanged();
    }
    return m_connectors.get();
}

const brask::IMepCurve* MemoryElement::AsMepCurve() const
{
    // The m_mepCurve object exists for every element, so this test and the category test below
    // alone decide whether it is handed out.
    if (m_shape != ElementShape::Curve || !m_curve)
    {
        return nullptr;
    }
    const zorv::UniIdentity& category = GetCategory();
    if (brask::BraskElectricalCategoryUtil::IsCurveCategory(category) ||
        brask::BraskHvacCategoryUtil::IsCurveCategory(category) ||
        brask::BraskPipingCategoryUtil::IsCurveCategory(category))
    {
        return m_mepCurve.get();
    }
    return nullptr;
}

void MemoryElement::AddCutId(const zorv::ElementId& cutId)
{
    if (!m_cutRelations)
    {
        m_cutRelations = std::make_unique<CutRelations>();
    }
    m_cutRelations->m_ids.push_back(cutId);
    NoteChanged();
}

// Derived nodes: the position curve's node, then (for a straight architecture wall) its left and its right
// side face seen from above; or the point's node.
void MemoryElement::RebuildDerivedGraphics()
{
    // Ends pointers to the old derived nodes; the added nodes are not touched.
    m_derivedNodes.clear();
    if (m_shape == ElementShape::Point)
    {
        if (zorv::OwnerPtr<zorv::IGraphicsPoint> node = zorv::IGraphicsPoint::Create(m_point))
        {
            m_derivedNodes.push_back(std::move(node));
            Own(m_derivedNodes.back().get());
        }
        return;
    }
    if (m_shape != ElementShape::Curve || !m_curve)
    {
        return;
    }
    if (zorv::OwnerPtr<zorv::IGraphicsCurve3d> node = zorv::IGraphicsCurve3d::Create(*m_curve))
    {
        m_derivedNodes.push_back(std::move(node));
        Own(m_derivedNodes.back().get());
    }
    // A wall whose curve is not a line gets its curve node but no side faces, since the boundaries
    // below are flat four-cornered ones.
    if (!m_architectureWall || !dynamic_cast<const zorv::ILine3d*>(m_curve.get()))
    {
        return;
    }
    const Vector3d start = m_curve->GetStartPoint();
    const Vector3d end = m_curve->GetEndPoint();
    // Left of the line seen from above: (0, 0, 1) x t, i.e. -(N x t) with the plan views' N = (0, 0, -1).
    const Vector3d left = Vector3d::UnitZ.Cross(end - start).GetNormalized();
    // A line parallel to Z gives a zero cross product: it has no left side seen from above, and so
    // no faces.
    if (left.IsZero())
    {
        return;
    }
    // The thickness is split evenly about the line. For a line from (0, 0, 0) to (1000, 0, 0),
    // thickness 200 and height 3000, left is (0, 1, 0), the faces stand at y = 100 and y = -100,
    // and both reach up to z = 3000.
    const Vector3d offset = left * (m_wallThickness * 0.5);
    const Vector3d up = Vector3d::UnitZ * m_wallHeight;
    // Boundaries ordered so that each face's normal points away from the location line.
    const std::vector<Vector3d> leftFace{start + offset, start + offset + up, end + offset + up,
                                         end + offset};
    // Goes along the line first and then up, the reverse of the left face. For a line along X, the
    // edges X then Z turn about -Y here, while Z then X on the left turn about +Y.
    const std::vector<Vector3d> rightFace{start - offset, end - offset, end - offset + up,
                                          start - offset + up};
    for (const std::vector<Vector3d>* boundary : {&leftFace, &rightFace})
    {
        zorv::OwnerPtr<zorv::IFace> face = zorv::IFace::Create(*boundary);
        // A side that cannot be made is skipped without giving up the other one.
        if (!face)
        {
            continue;
        }
        if (zorv::OwnerPtr<zorv::IGraphicsBRepFace> node = zorv::IGraphicsBRepFace::Create(*face))
        {
            m_derivedNodes.push_back(std::move(node));
            Own(m_derivedNodes.back().get());
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Facet classes

MemoryGenericElement::MemoryGenericElement(MemoryDocument* document, const zorv::ElementId& id,
                                           const zorv::UniIdentity& category)
    : MemoryElement(document, id, category)
{
}

MemoryGenericElement::~MemoryGenericElement()
{
    // Passing null runs the stored deleters for both objects. The change reports inside these
    // calls stay silent once the element has been taken out of its document.
    SetAttachedObject(nullptr, nullptr);
    SetGridObject(nullptr, nullptr);
}

const char* MemoryGenericElement::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryGenericElement");
    return s_kind;
}

void* MemoryGenericElement::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, zorv::IGenericElement::ClassType()))
    {
        // The cast picks the interface asked for before the type is lost in void*. An object with
        // several bases can hold them at different addresses, and the caller turns the pointer
        // back into exactly this type.
        return AsVoid(static_cast<const zorv::IGenericElement*>(this));
    }
    if (zorv::IsSameClassType(classType, MemoryGenericElement::ObjectKind()))
    {
        return AsVoid(this);
    }
    // A type that is not matched here goes on to the base class, so the object still answers for
    // IElement.
    return MemoryElement::QueryObject(classType);
}

void MemoryGenericElement::SetAttachedObject(zorv::IObject* object,
                                             std::function<void(zorv::IObject*)> deleter)
{
    // The new object and deleter are in place before the old deleter runs. A deleter that calls
    // back into this element sees the new state, and the old object cannot be deleted a second
    // time.
    zorv::IObject* previous = m_pAttached;
    std::function<void(zorv::IObject*)> previousDeleter = std::move(m_attachedDeleter);
    m_pAttached = object;
    m_attachedDeleter = std::move(deleter);
    // Setting the same object again only swaps the deleter, since running the old one would
    // destroy what is still attached. An object set without a deleter is not owned and is simply
    // let go.
    if (previous && previous != object && previousDeleter)
    {
        previousDeleter(previous);
    }
    NoteChanged();
}

// Follows the order used in SetAttachedObject, for a slot of its own. The two slots do not know of
// each other: an object put into both with a deleter each gets both calls.
void MemoryGenericElement::SetGridObject(zorv::IObject* object, std::function<void(zorv::IObject*)> deleter)
{
    zorv::IObject* previous = m_pGrid;
    std::function<void(zorv::IObject*)> previousDeleter = std::move(m_gridDeleter);
    m_pGrid = object;
    m_gridDeleter = std::move(deleter);
    if (previous && previous != object && previousDeleter)
    {
        previousDeleter(previous);
    }
    NoteChanged();
}

// Members are held by id and not by pointer, so the group does not own them, and a member may be
// deleted while its id stays in the set.
MemoryGroup::MemoryGroup(MemoryDocument* document, const zorv::ElementId& id,
                         std::set<zorv::ElementId> members)
    : MemoryElement(document, id, zorv::BuiltInCategoryUniIdentities::BICU_GROUP),
      m_members(std::move(members))
{
}

const char* MemoryGroup::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryGroup");
    return s_kind;
}

void* MemoryGroup::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, zorv::IGroup::ClassType()))
    {
        return AsVoid(static_cast<const zorv::IGroup*>(this));
    }
    return MemoryElement::QueryObject(classType);
}

MemoryFamily::MemoryFamily(MemoryDocument* document, const zorv::ElementId& id,
                           const zorv::UniIdentity& category)
    : MemoryElement(document, id, category)
{
}

const char* MemoryFamily::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryFamily");
    return s_kind;
}

void* MemoryFamily::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, zorv::IFamily::ClassType()))
    {
        return AsVoid(static_cast<const zorv::IFamily*>(this));
    }
    return MemoryElement::QueryObject(classType);
}

MemoryInstanceType::MemoryInstanceType(MemoryDocument* document, const zorv::ElementId& id,
                                       const zorv::UniIdentity& category)
    : MemoryElement(document, id, category)
{
}

const char* MemoryInstanceType::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryInstanceType");
    return s_kind;
}

void* MemoryInstanceType::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, zorv::IInstanceType::ClassType()))
    {
        return AsVoid(static_cast<const zorv::IInstanceType*>(this));
    }
    return MemoryElement::QueryObject(classType);
}

MemoryReferencePlane::MemoryReferencePlane(MemoryDocument* document, const zorv::ElementId& id)
    : MemoryElement(document, id, zorv::BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE)
{
}

const char* MemoryReferencePlane::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryReferencePlane");
    return s_kind;
}

void* MemoryReferencePlane::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, zorv::IReferencePlane::ClassType()))
    {
        return AsVoid(static_cast<const zorv::IReferencePlane*>(this));
    }
    return MemoryElement::QueryObject(classType);
}

// Keeps the pair as ids, in the order given. Making this element does not touch the cut relations
// of the two; AddCutId fills those separately.
MemoryElementCut::MemoryElementCut(MemoryDocument* document, const zorv::ElementId& id,
                                   const zorv::ElementId& first, const zorv::ElementId& second)
    : MemoryElement(document, id, zorv::BuiltInCategoryUniIdentities::BICU_ELEMENT_CUT), m_first(first),
      m_second(second)
{
}

const char* MemoryElementCut::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryElementCut");
    return s_kind;
}

void* MemoryElementCut::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, zorv::IElementCut::ClassType()))
    {
        return AsVoid(static_cast<const zorv::IElementCut*>(this));
    }
    return MemoryElement::QueryObject(classType);
}

// ---------------------------------------------------------------------------------------------------------------
// Model views

MemoryModelView::MemoryModelView(MemoryDocument* document, const zorv::ElementId& id,
                                 const std::wstring& viewType, const zorv::Vector3d& up,
                                 const zorv::Vector3d& right, const zorv::Vector3d& viewDirection,
                                 const zorv::Vector3d& workPlaneOrigin)
    : MemoryElement(document, id, zorv::BuiltInCategoryUniIdentities::BICU_MODEL_VIEW), m_viewType(viewType),
      m_workPlaneOrigin(workPlaneOrigin)
{
    // Goes through the setter so that the directions are normalized in one place.
    SetDirections(up, right, viewDirection);
    SetPickable(false);
}

const char* MemoryModelView::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryModelView");
    return s_kind;
}

void* MemoryModelView::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, zorv::IModelView::ClassType()))
    {
        return AsVoid(static_cast<const zorv::IModelView*>(this));
    }
    return MemoryElement::QueryObject(classType);
}

zorv::OwnerPtr<zorv::IPlane> MemoryModelView::GetWorkPlane() const
{
    if (!m_hasWorkPlane)
    {
        return zorv::OwnerPtr<zorv::IPlane>();
    }
    const zorv::Intervald unbounded(zorv::Constants::MATH_NEGINFINITY, zorv::Constants::MATH_INFINITY);
    // The plane lies along the view's current right and up, so it turns about m_workPlaneOrigin
    // when SetDirections changes them; the view direction plays no part. It has no bounds either
    // way.
    return zorv::IPlane::Create(m_workPlaneOrigin, m_right, m_up, unbounded, unbounded);
}

bool MemoryModelView::CheckElement(const zorv::IElement* element, std::wstring* message) const
{
    std::wstring reason;
    // An empty reason means that the element is accepted. Null must be tested first, as the next
    // test asks the element for its document. An element of this document that is not a
    // MemoryElement has no visibility to test and passes.
    if (!element)
    {
        reason = L"no element";
    }
    else if (element->GetDocument() != GetDocument())
    {
        reason = L"the element belongs to another document";
    }
    else if (const MemoryElement* memoryElement = AsMemoryElement(element))
    {
        if (!memoryElement->IsVisible())
        {
            reason = L"the element is hidden";
        }
    }
    if (reason.empty())
    {
        return true;
    }
    // The message is optional and written only on refusal; on success the caller's string keeps
    // its old text.
    if (message)
    {
        *message = reason;
    }
    return false;
}

void MemoryModelView::SetDirections(const zorv::Vector3d& up, const zorv::Vector3d& right,
                                    const zorv::Vector3d& viewDirection)
{
    // The lengths passed in do not matter, but each direction is normalized by itself: nothing
    // here makes them perpendicular to one another.
    m_up = up.GetNormalized();
    m_right = right.GetNormalized();
    m_viewDirection = viewDirection.GetNormalized();
    NoteChanged();
}

void MemoryModelView::SetWorkPlaneAvailable(bool available)
{
    m_hasWorkPlane = available;
    NoteChanged();
}

// ---------------------------------------------------------------------------------------------------------------
// Documents

MemoryDocument::MemoryDocument()
    : m_runtimeId(MemoryDocumentManager::Instance()->Register(this)),
      m_pickIndex(std::make_unique<MemoryPickIndex>(*this))
{
}

// What the elements do while the document goes is no modification any more.
MemoryDocument::~MemoryDocument()
{
    // Comes first, so that a lookup by runtime id no longer finds the document while its elements
    // are going.
    MemoryDocumentManager::Instance()->Unregister(this);
    // Set directly, because SetStates would count the change as a modification.
    m_stateC = true;
    for (auto& entry : m_elements)
    {
        // All flags fall before the first element goes, since one element's end may still change
        // others that are waiting for theirs.
        entry.second->m_inDocument = false;
    }
    m_groupIds.clear();
    // Newest first, so that dimensions go before the elements they measure; one at a time, so that an element
    // being destroyed may still look others up or delete them.
    while (!m_elements.empty())
    {
        auto last = std::prev(m_elements.end());
        // Copied, because OnDeleting may erase the map entry that holds it.
        const zorv::ElementId id = last->first;
        last->second->OnDeleting();
        // The iterator may have ended during OnDeleting, so only the id is used from here. If the
        // element is already gone, the loop goes on with whichever is last now.
        auto it = m_elements.find(id);
        if (it == m_elements.end())
        {
            continue;
        }
        // Taken out of the map before it is destroyed, so that its destructor, if it calls the
        // document, meets a map that no longer holds it.
        std::unique_ptr<MemoryElement> element = std::move(it->second);
        m_elements.erase(it);
        element.reset();
    }
}

zorv::IElement* MemoryDocument::GetElement(const zorv::ElementId& id) const
{
    return GetMemoryElement(id);
}

bool MemoryDocument::DeleteElement(const zorv::ElementId& id, std::wstring* message)
{
    // A refusal stored for this id wins over the one stored under InvalidID, which blocks every
    // deletion. Refusals are tested before existence, so an unknown id can be refused too. The
    // document's destructor does not ask them.
    auto refusal = m_refusals.find(id);
    if (refusal == m_refusals.end())
    {
        refusal = m_refusals.find(zorv::ElementId::InvalidID);
    }
    if (refusal != m_refusals.end())
    {
        if (message)
        {
            *message = refusal->second;
        }
        return false;
    }
    auto it = id.IsValid() ? m_elements.find(id) : m_elements.end();
    if (it == m_elements.end())
    {
        if (message)
        {
            *message = L"the document holds no element of this id";
        }
        return false;
    }
    it->second->OnDeleting();
    it = m_elements.find(id);
    // OnDeleting may have led to the deletion of this very element. The caller's wish is then met,
    // so the result is true.
    if (it == m_elements.end())
    {
        return true;
    }
    // Must come while the map still owns the element: it sends the last report and clears the
    // flag, so that setters run by the destructor stay silent.
    NoteRemoving(*it->second);
    std::unique_ptr<MemoryElement> element = std::move(it->second);
    m_elements.erase(it);
    const std::size_t joins = m_joins.size();
    // Drops each join that names the element on either side: deleting 7 removes both (7, 9) and
    // (3, 7).
    m_joins.erase(std::remove_if(m_joins.begin(), m_joins.end(),
                                 [&id](const Join& join) { return join.a == id || join.b == id; }),
                  m_joins.end());
    // For a normal element NoteRemoving has marked the document already; this matters for a
    // transient one, whose removal alone does not.
    if (m_joins.size() != joins)
    {
        NoteModified();
    }
    // Destroyed only when neither the map nor the joins mention it any more.
    element.reset();
    return true;
}

void MemoryDocument::NoteElementChanged(const MemoryElement& element)
{
    if (!element.IsTransient())
    {
        NoteModified();
    }
    if (m_pickIndex)
    {
        // The second argument tells whether the document holds groups. The outlines of a group
        // include those of its members, so a changed member can change a group as well.
        m_pickIndex->NoteChanged(element, !m_groupIds.empty());
    }
}

void MemoryDocument::NoteRemoving(MemoryElement& element)
{
    // Reported before the group id is erased below, so that removing the last group still counts
    // as a change in a document with groups.
    NoteElementChanged(element);
    element.m_inDocument = false;
    m_groupIds.erase(element.GetElementId());
}

// The states say how the document may be used (a linked copy, open, going), which a cache may depend on.
void MemoryDocument::SetStates(bool a, bool b, bool c)
{
    // Setting the states that already hold is no modification.
    if (a != m_stateA || b != m_stateB || c != m_stateC)
    {
        NoteModified();
    }
    m_stateA = a;
    m_stateB = b;
    m_stateC = c;
}

zorv::ElementId MemoryDocument::NextElementId()
{
    if (m_hasForcedNextId)
    {
        m_hasForcedNextId = false;
        // The counter moves past a forced id but never back. With the counter at 10, a forced 50
        // makes the next id 51, while a forced 5 is handed out and the counter stays at 10.
        if (m_forcedNextId.AsInt64() >= m_nextId)
        {
            m_nextId = m_forcedNextId.AsInt64() + 1;
        }
        return m_forcedNextId;
    }
    return zorv::ElementId(m_nextId++);
}

// Holds for one call of NextElementId only; a second id set before that call replaces the first.
void MemoryDocument::SetNextElementId(const zorv::ElementId& id)
{
    m_hasForcedNextId = true;
    m_forcedNextId = id;
}

void MemoryDocument::RefuseDeletion(const zorv::ElementId& id, const std::wstring& message)
{
    // A later refusal for the same id replaces the message. Stored under InvalidID, it applies to
    // each id that has no refusal of its own.
    m_refusals[id] = message;
}

void MemoryDocument::ClearRefusals()
{
    m_refusals.clear();
}

MemoryElement* MemoryDocument::GetMemoryElement(const zorv::ElementId& id) const
{
    if (!id.IsValid())
    {
        return nullptr;
    }
    auto it = m_elements.find(id);
    return it == m_elements.end() ? nullptr : it->second.get();
}

std::vector<MemoryElement*> MemoryDocument::GetElements() const
{
    // A snapshot in id order, so the caller can delete elements while walking it without upsetting
    // the walk, but pointers to deleted elements stay in the list.
    std::vector<MemoryElement*> elements;
    elements.reserve(m_elements.size());
    for (const auto& entry : m_elements)
    {
        elements.push_back(entry.second.get());
    }
    return elements;
}

// Neither repeats nor ids without an element are turned away here.
void MemoryDocument::AddJoin(const Join& join)
{
    m_joins.push_back(join);
    NoteModified();
}

// An element added under an id that a live element holds (a forced id) replaces that element.
void MemoryDocument::Insert(std::unique_ptr<MemoryElement> element)
{
    if (!element)
    {
        return;
    }
    const zorv::ElementId id = element->GetElementId();
    auto it = m_elements.find(id);
    if (it != m_elements.end())
    {
        // The replaced element gets the same call as on deletion, but refusals are not asked and
        // joins are kept, so joins with this id now speak of the new element.
        it->second->OnDeleting();
        it = m_elements.find(id);
    }
    if (it != m_elements.end())
    {
        NoteRemoving(*it->second);
        std::unique_ptr<MemoryElement> previous = std::move(it->second);
        m_elements.erase(id);
        // The old element is gone before the new one enters the map, so its destructor cannot find
        // the newcomer under its own id.
        previous.reset();
    }
    // An element may carry an id that the counter has not reached. With the counter at 40,
    // inserting 120 moves it to 121, so that 120 is not given out again.
    if (id.AsInt64() >= m_nextId)
    {
        m_nextId = id.AsInt64() + 1;
    }
    // Taken before the move below empties the pointer; the object itself stays where it is.
    MemoryElement& added = *element;
    m_elements[id] = std::move(element);
    added.m_inDocument = true;
    if (dynamic_cast<const MemoryGroup*>(&added))
    {
        m_groupIds.insert(id);
    }
    // Comes after the group id is recorded, so that the first group is already counted when the
    // pick index is told.
    NoteElementChanged(added);
}

// Gives write access even from a const element. Null, or an element of another implementation,
// gives null.
MemoryElement* AsMemoryElement(const zorv::IElement* element)
{
    return dynamic_cast<MemoryElement*>(const_cast<zorv::IElement*>(element));
}

} // namespace memory
} // namespace platform
