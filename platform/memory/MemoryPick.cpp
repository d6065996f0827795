// Picking in the in-memory host: graphics-node references, pick targets, rectangle pick contexts, the
// rectangle picker and the pick of linked walls' side faces along a ray.

#include "MemoryElement.h"
#include "MemoryPickIndex.h"

#include "platform/testing/PickIndex.h"

#include "brask/Brask.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Pick.h"
#include "zorv/Ui.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace platform
{
namespace memory
{

namespace
{

using zorv::Vector3d;

// ---------------------------------------------------------------------------------------------------------------
// Graphics-node references

class MemoryGraphicsNodeReference final : public zorv::IGraphicsNodeReference
{
public:
    MemoryGraphicsNodeReference() = default;
    // The transform is copied, so the caller's matrix need not outlive the reference. The const is
    // cast away only because the weak pointer's type is non-const; GetGraphicsNode hands the node
    // out as const again.
    MemoryGraphicsNodeReference(const zorv::ElementId& elementId, const zorv::IGraphicsNode* node,
                                const zorv::Matrix4d* transform)
        : m_elementId(elementId), m_node(const_cast<zorv::IGraphicsNode*>(node))
    {
        if (transform)
        {
            m_transform = std::make_unique<zorv::Matrix4d>(*transform);
        }
    }
    // A reference to a node whose weak pointer is made already.
    MemoryGraphicsNodeReference(const zorv::ElementId& elementId,
                                const zorv::WeakPtr<zorv::IGraphicsNode>& node)
        : m_elementId(elementId), m_node(node)
    {
    }
    // Written by hand because the transform is held by a unique pointer, which cannot be copied.
    // The copy gets a matrix of its own, and Clone relies on that.
    MemoryGraphicsNodeReference(const MemoryGraphicsNodeReference& other)
        : zorv::IGraphicsNodeReference(other), m_elementId(other.m_elementId), m_node(other.m_node),
          m_transform(other.m_transform ? std::make_unique<zorv::Matrix4d>(*other.m_transform) : nullptr)
    {
    }
    // MakeReference moves a temporary into an existing block slot, and TakeBackLast moves an empty
    // one over it, so both need move assignment.
    MemoryGraphicsNodeReference(MemoryGraphicsNodeReference&&) = default;
    MemoryGraphicsNodeReference& operator=(MemoryGraphicsNodeReference&&) = default;
    MemoryGraphicsNodeReference& operator=(const MemoryGraphicsNodeReference&) = delete;

    zorv::ElementId GetElementId() const override { return m_elementId; }
    const zorv::IGraphicsNode* GetGraphicsNode() const override { return m_node.Get(); }

    // Without a transform the whole record stays empty, the node included. A caller that wants the
    // node in that case must ask GetGraphicsNode.
    zorv::GraphicsNodeAndTransform GetNodeAndTransform() const override
    {
        zorv::GraphicsNodeAndTransform record;
        if (m_transform)
        {
            record.m_wpGraphicsNode = m_node;
            record.m_opTransform = zorv::MakeOwner<zorv::Matrix4d>(*m_transform);
        }
        return record;
    }

    zorv::OwnerPtr<zorv::IGraphicsNodeReference> Clone() const override
    {
        return zorv::OwnerPtr<zorv::IGraphicsNodeReference>(new MemoryGraphicsNodeReference(*this));
    }

    // A valid id alone is not enough: the references that stand for elements without nodes report
    // false here, though picks do list them.
    bool IsValid() const override { return m_elementId.IsValid() && m_node.Get() != nullptr; }

    // Takes over the first reference of the pick only. A null or empty pick leaves the present
    // contents as they are.
    void SetFromPick(const zorv::IPick* pick) override
    {
        if (!pick || pick->GetGraphicsNodeReferences().empty())
        {
            return;
        }
        const zorv::IGraphicsNodeReference* first = pick->GetGraphicsNodeReferences().front().get();
        if (!first)
        {
            return;
        }
        m_elementId = first->GetElementId();
        m_node =
            zorv::WeakPtr<zorv::IGraphicsNode>(const_cast<zorv::IGraphicsNode*>(first->GetGraphicsNode()));
        // The old transform is dropped first, as the picked reference may have none and a stale
        // matrix would then be paired with the new node.
        m_transform.reset();
        zorv::GraphicsNodeAndTransform record = first->GetNodeAndTransform();
        if (record.m_opTransform)
        {
            m_transform = std::make_unique<zorv::Matrix4d>(*record.m_opTransform);
        }
    }

private:
    zorv::ElementId m_elementId;
    zorv::WeakPtr<zorv::IGraphicsNode> m_node;
    // Null: no transform (held apart, as most references have none).
    std::unique_ptr<zorv::Matrix4d> m_transform;
};

// ---------------------------------------------------------------------------------------------------------------
// Pick targets, picks and results

class MemoryPickTarget final : public zorv::IPickTarget
{
public:
    // Letters are appended in call order and repeats are kept: enabling A, C and A again gives
    // "ACA".
    void EnableTargetA() override { m_enabled += 'A'; }
    void EnableTargetB() override { m_enabled += 'B'; }
    void EnableTargetC() override { m_enabled += 'C'; }
    void EnableTargetD() override { m_enabled += 'D'; }
    std::string GetEnabledTargets() const override { return m_enabled; }

private:
    std::string m_enabled;
};

// The list can hold two kinds of entry: references in the pick's own blocks, entered by Keep, and
// separately owned ones pushed straight into the list, as the linked-wall pick does. Borrowed
// entries are usable only as long as the pick lives.
class MemoryPick final : public zorv::IPick
{
public:
    const std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>>&
    GetGraphicsNodeReferences() const override
    {
        return m_references;
    }

    // A reference of the pick's own, in blocks the pick keeps (the pick's references are never handed
    // over: they are read or cloned). Until the next call it may be given back with TakeBackLast.
    MemoryGraphicsNodeReference& MakeReference(const zorv::ElementId& elementId,
                                               const zorv::IGraphicsNode* node)
    {
        MemoryGraphicsNodeReference& reference = Next();
        reference = MemoryGraphicsNodeReference(elementId, node, nullptr);
        return reference;
    }
    MemoryGraphicsNodeReference& MakeReference(const zorv::ElementId& elementId,
                                               const zorv::WeakPtr<zorv::IGraphicsNode>& node)
    {
        MemoryGraphicsNodeReference& reference = Next();
        reference = MemoryGraphicsNodeReference(elementId, node);
        return reference;
    }
    void TakeBackLast()
    {
        // The count drops first, so that it then indexes the last slot handed out. Emptying the
        // slot lets go of its weak pointer. The reference must not have been kept, since the next
        // MakeReference would overwrite what the list points to.
        --m_used;
        m_blocks[m_used / kBlockSize][m_used % kBlockSize] = MemoryGraphicsNodeReference();
    }
    // Lists a reference made by MakeReference (owned by the pick, so the entry deletes nothing).
    void Keep(MemoryGraphicsNodeReference& reference)
    {
        m_references.emplace_back(&reference, nullptr, nullptr);
    }

    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> m_references;

private:
    MemoryGraphicsNodeReference& Next()
    {
        // True at the start and whenever the blocks are full. A slot given back is used again
        // before a new block is needed.
        if (m_used == m_blocks.size() * kBlockSize)
        {
            // Each block is an array of its own, so growing the outer vector moves only the block
            // pointers and the references already listed stay where they are. Index 300 falls in
            // block 1, slot 44.
            m_blocks.push_back(std::make_unique<MemoryGraphicsNodeReference[]>(kBlockSize));
        }
        MemoryGraphicsNodeReference& reference = m_blocks[m_used / kBlockSize][m_used % kBlockSize];
        ++m_used;
        return reference;
    }

    static constexpr std::size_t kBlockSize = 256;
    std::vector<std::unique_ptr<MemoryGraphicsNodeReference[]>> m_blocks;
    std::size_t m_used = 0;
};

class MemoryPickResult final : public zorv::IPickResult
{
public:
    bool IsEmpty() const override { return m_picks.empty(); }
    const std::vector<zorv::OwnerPtr<zorv::IPick>>& GetAllPicks() const override { return m_picks; }
    const zorv::IPick* GetFirstPick() const override
    {
        return m_picks.empty() ? nullptr : m_picks.front().get();
    }

    // Keeps the pick when it carries any reference.
    void Add(std::unique_ptr<MemoryPick> pick)
    {
        // Dropping picks without references means that IsEmpty is true exactly when nothing was
        // hit.
        if (pick && !pick->m_references.empty())
        {
            m_picks.push_back(zorv::OwnerPtr<zorv::IPick>(pick.release()));
        }
    }

private:
    std::vector<zorv::OwnerPtr<zorv::IPick>> m_picks;
};

// The document and the filter are borrowed and must outlive the context's use, while the ray is
// owned.
class MemoryRectPickContext final : public zorv::IRectPickContext
{
public:
    void SetDocument(zorv::IDocument* document) override { m_pDocument = document; }
    void SetViewerData(const zorv::PickViewerData& data) override { m_viewerData = data; }
    void SetViewData(const zorv::PickViewData& data) override { m_viewData = data; }
    void SetRay(zorv::OwnerPtr<zorv::ICurve3d> ray) override { m_ray = std::move(ray); }
    // The second corner comes first here, but GetRectangle gives the first corner first. The types
    // are equal, so the compiler does not notice a swap.
    void SetRectangle(const Vector3d& corner2, const Vector3d& corner1,
                      const zorv::Coordinate3d& frame) override
    {
        m_corner1 = corner1;
        m_corner2 = corner2;
        m_frame = frame;
    }
    void SetPickOption(bool option) override { m_pickOption = option; }
    void SetPickFilter(zorv::IPickFilter* filter) override { m_pFilter = filter; }

    zorv::IDocument* GetDocument() const override { return m_pDocument; }
    const zorv::ICurve3d* GetRay() const override { return m_ray.get(); }
    void GetRectangle(Vector3d& corner1, Vector3d& corner2, zorv::Coordinate3d& frame) const override
    {
        corner1 = m_corner1;
        corner2 = m_corner2;
        frame = m_frame;
    }
    zorv::IPickFilter* GetPickFilter() const override { return m_pFilter; }

private:
    zorv::IDocument* m_pDocument = nullptr;
    zorv::PickViewerData m_viewerData;
    zorv::PickViewData m_viewData;
    zorv::OwnerPtr<zorv::ICurve3d> m_ray;
    Vector3d m_corner1;
    Vector3d m_corner2;
    zorv::Coordinate3d m_frame;
    bool m_pickOption = false;
    zorv::IPickFilter* m_pFilter = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// Geometry of the picks

// The rectangle in a frame's X and Y.
struct Rectangle
{
    // The bounds are measured from the frame's origin along x and y. The projections and the
    // centre computed in Overlaps suppose that the two axes are perpendicular unit vectors.
    Vector3d origin;
    Vector3d x;
    Vector3d y;
    double minU;
    double maxU;
    double minV;
    double maxV;

    Rectangle(const Vector3d& corner1, const Vector3d& corner2, const zorv::Coordinate3d& frame)
        : origin(frame.GetOrigin()), x(frame.GetX()), y(frame.GetY())
    {
        const double u1 = (corner1 - origin).Dot(x);
        const double u2 = (corner2 - origin).Dot(x);
        const double v1 = (corner1 - origin).Dot(y);
        const double v2 = (corner2 - origin).Dot(y);
        // The corners may come in either order: u values 5 and 2 give the range 2 to 5. Depth
        // along the frame's third axis plays no part, so points in front of and behind the
        // rectangle count alike.
        minU = std::min(u1, u2);
        maxU = std::max(u1, u2);
        minV = std::min(v1, v2);
        maxV = std::max(v1, v2);
    }

    bool Contains(const Vector3d& point) const
    {
        // The range is widened by the length tolerance, so a point on the border counts as inside
        // despite rounding.
        const double eps = zorv::Constants::LENGTH_EPS;
        const double u = (point - origin).Dot(x);
        const double v = (point - origin).Dot(y);
        return u >= minU - eps && u <= maxU + eps && v >= minV - eps && v <= maxV + eps;
    }

    // Whether the segment from a to b crosses the rectangle (clipped in the frame's X and Y).
    bool Crosses(const Vector3d& a, const Vector3d& b) const
    {
        const double eps = zorv::Constants::LENGTH_EPS;
        const double u0 = (a - origin).Dot(x);
        const double v0 = (a - origin).Dot(y);
        const double du = (b - origin).Dot(x) - u0;
        const double dv = (b - origin).Dot(y) - v0;
        double enter = 0.0;
        double leave = 1.0;
        // Liang-Barsky clipping: each side of the rectangle is a condition p * t <= q on the
        // position t along the segment. For a range 0 to 10 and a segment from (-5, 5) to (5, 5),
        // ignoring the tolerance, the left side gives t = -5 / -10 = 0.5 as entry, the right side
        // 1.5 cannot lower the exit below 1, and 0.5 <= 1 means a crossing.
        const double p[4] = {-du, du, -dv, dv};
        const double q[4] = {u0 - (minU - eps), (maxU + eps) - u0, v0 - (minV - eps), (maxV + eps) - v0};
        for (int i = 0; i < 4; ++i)
        {
            // The segment runs parallel to this side, so there is no t to compute, and a division
            // would be by zero. It is either wholly outside the side, which settles the matter, or
            // the side sets no limit.
            if (p[i] == 0.0)
            {
                if (q[i] < 0.0)
                {
                    return false;
                }
                continue;
            }
            const double t = q[i] / p[i];
            // A negative p means the segment is coming in through this side, so it raises the
            // entry; a positive one means it is going out and lowers the exit.
            if (p[i] < 0.0)
            {
                enter = std::max(enter, t);
            }
            else
            {
                leave = std::min(leave, t);
            }
        }
        return enter <= leave;
    }

    // Whether the point lies inside the polygon of the points, all seen in the frame's X and Y (even-odd).
    bool IsInsidePolygon(const std::vector<Vector3d>& polygon, const Vector3d& point) const
    {
        const double u = (point - origin).Dot(x);
        const double v = (point - origin).Dot(y);
        bool inside = false;
        // An empty polygon makes j wrap round, but the loop body does not run then and j is not
        // used.
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        {
            const double ui = (polygon[i] - origin).Dot(x);
            const double vi = (polygon[i] - origin).Dot(y);
            const double uj = (polygon[j] - origin).Dot(x);
            const double vj = (polygon[j] - origin).Dot(y);
            // The strict comparison on both ends counts a corner shared by two edges consistently.
            // It also skips level edges, for which vj - vi would be zero in the division.
            if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui)
            {
                inside = !inside;
            }
        }
        return inside;
    }

    // A point of the outline in the rectangle, one of its edges running into or across it (the closing edge
    // of a closed outline too), or a closed outline that covers the rectangle. Edges join consecutive points
    // of one outline only.
    bool Overlaps(const GeometryOutline& outline) const
    {
        const std::vector<Vector3d>& points = outline.points;
        // The corners are tried first as the cheapest test; one of them inside settles the answer
        // without clipping an edge.
        if (std::any_of(points.begin(), points.end(),
                        [this](const Vector3d& point) { return Contains(point); }))
        {
            return true;
        }
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            if (Crosses(points[i - 1], points[i]))
            {
                return true;
            }
        }
        // An open outline encloses nothing, and with two points the closing edge is the edge
        // tested already.
        if (!outline.closed || points.size() < 3)
        {
            return false;
        }
        if (Crosses(points.back(), points.front()))
        {
            return true;
        }
        // Neither a corner nor an edge inside: the rectangle lies wholly inside or wholly outside the
        // outline.
        const Vector3d centre = origin + x * ((minU + maxU) * 0.5) + y * ((minV + maxV) * 0.5);
        // As no edge touches the rectangle, its points all lie on the same side of the outline,
        // and testing the centre alone decides for the whole.
        return IsInsidePolygon(points, centre);
    }
};

double DistanceToSegment(const Vector3d& point, const Vector3d& a, const Vector3d& b)
{
    const Vector3d ab = b - a;
    const double squared = ab.SquaredLength();
    // A segment of no length is treated as its point a, which also avoids dividing by zero.
    if (squared <= 0.0)
    {
        return zorv::Vector3dUtils::Distance(point, a);
    }
    // The foot of the perpendicular is held to the segment: for a segment from 0 to 10 and a point
    // at 14, t is 1.4, becomes 1, and the distance is 4.
    const double t = std::min(1.0, std::max(0.0, (point - a).Dot(ab) / squared));
    return zorv::Vector3dUtils::Distance(point, a + ab * t);
}

// A point of the face's plane inside its boundary, or within the tolerance of it.
bool IsOnFace(const zorv::IFace& face, const Vector3d& point, double tolerance)
{
    const std::vector<Vector3d>& boundary = face.GetBoundary();
    if (boundary.size() < 3)
    {
        return false;
    }
    const Vector3d normal = face.GetNormal();
    // The first edge and the normal span axes within the face's plane, so lengths survive the
    // projection. The first two boundary points must differ for the edge to have a direction.
    Vector3d axisU = (boundary[1] - boundary[0]).GetNormalized();
    const Vector3d axisV = normal.Cross(axisU).GetNormalized();
    const auto toPlane = [&](const Vector3d& p)
    {
        const Vector3d d = p - boundary[0];
        return zorv::Vector2d(d.Dot(axisU), d.Dot(axisV));
    };
    const zorv::Vector2d q = toPlane(point);
    bool inside = false;
    for (std::size_t i = 0, j = boundary.size() - 1; i < boundary.size(); j = i++)
    {
        const zorv::Vector2d a = toPlane(boundary[i]);
        const zorv::Vector2d b = toPlane(boundary[j]);
        // The same even-odd count as in Rectangle, but in the face's own plane instead of the pick
        // frame's.
        if ((a.Y > q.Y) != (b.Y > q.Y) && q.X < (b.X - a.X) * (q.Y - a.Y) / (b.Y - a.Y) + a.X)
        {
            inside = !inside;
        }
    }
    if (inside)
    {
        return true;
    }
    // Points outside or right on the border get a second chance by their distance to the edges.
    // The maximum keeps a small margin even when the caller passes a tolerance of zero.
    for (std::size_t i = 0, j = boundary.size() - 1; i < boundary.size(); j = i++)
    {
        if (DistanceToSegment(point, boundary[j], boundary[i]) <=
            std::max(tolerance, zorv::Constants::LENGTH_EPS))
        {
            return true;
        }
    }
    return false;
}

MemoryDocument* DocumentOfView(zorv::IUiView* view)
{
    zorv::IUiDocumentViewManager* manager = zorv::IUiDocumentViewManager::Get();
    if (!view)
    {
        view = manager->GetCurrentUiView();
    }
    // The current document is used only when there is no view at all; a view without a document
    // yields null and not some other view's document.
    zorv::IUiDocument* uiDocument = view ? view->GetUiDocument() : manager->GetCurrentUiDocument();
    return uiDocument ? dynamic_cast<MemoryDocument*>(uiDocument->GetDbDocument()) : nullptr;
}

} // namespace

// The rectangle pick, from the document's index or (the reference) over every element with its outlines
// computed afresh. Both try the elements in ascending id order and consult the filter alike.
zorv::OwnerPtr<zorv::IPickResult> PickByRectangle(zorv::IRectPickContext* context, bool indexed)
{
    // Only a null context gives a null result. A missing or foreign document gives an empty one,
    // so callers must tell the two apart.
    if (!context)
    {
        return zorv::OwnerPtr<zorv::IPickResult>();
    }
    auto* result = new MemoryPickResult();
    zorv::OwnerPtr<zorv::IPickResult> owner(result);
    const auto* document = dynamic_cast<const MemoryDocument*>(context->GetDocument());
    if (!document)
    {
        return owner;
    }
    zorv::IPickFilter* filter = context->GetPickFilter();
    zorv::OwnerPtr<zorv::IPickTarget> target = zorv::IPickTarget::Create();
    if (filter)
    {
        // The filter sets its pick targets before it is asked about the first element.
        filter->SetPickTargetOption(target.get());
    }
    Vector3d corner1;
    Vector3d corner2;
    zorv::Coordinate3d frame;
    context->GetRectangle(corner1, corner2, frame);
    const Rectangle rectangle(corner1, corner2, frame);

    auto pick = std::make_unique<MemoryPick>();
    // Settles the reference just made, either listing it or giving its slot back. It has to run
    // before the next MakeReference, because only the last slot can be returned.
    const auto keep = [&](MemoryGraphicsNodeReference& reference)
    {
        if (!filter || filter->AllowGraphicsNode(reference))
        {
            pick->Keep(reference);
        }
        else
        {
            pick->TakeBackLast();
        }
    };
    const auto overlaps = [&rectangle](const std::vector<GeometryOutline>& outlines)
    {
        return std::any_of(outlines.begin(), outlines.end(),
                           [&rectangle](const GeometryOutline& outline)
                           { return rectangle.Overlaps(outline); });
    };
    if (indexed)
    {
        // The index projects without the frame's origin: p . x = (p - o) . x + o . x. An element that lies
        // inside the rectangle proper needs no look at its points. An element without nodes is picked as
        // itself (a reference to no node, which its record's first node then is).
        const double eps = zorv::Constants::LENGTH_EPS;
        // These two shifts carry the bounds from the frame's origin to the index's projection:
        // with the origin at 100 along x, a range of 2 to 5 becomes 102 to 105.
        const double u = rectangle.origin.Dot(rectangle.x);
        const double v = rectangle.origin.Dot(rectangle.y);
        // This range carries the same tolerance as Contains and Crosses, so an element that only
        // touches the border is still found. The inner range below has none.
        const MemoryPickIndex::Range reach{rectangle.minU - eps + u, rectangle.maxU + eps + u,
                                           rectangle.minV - eps + v, rectangle.maxV + eps + v};
        const MemoryPickIndex::Range inside{rectangle.minU + u, rectangle.maxU + u, rectangle.minV + v,
                                            rectangle.maxV + v};
        MemoryPickIndex& index = document->GetPickIndex();
        // The inner range is passed only where IsModerate accepts the origin. Adding a large shift
        // rounds the bounds, and a hit marked as inside skips the exact outline test that would
        // catch the error.
        const MemoryPickIndex::Hits hits =
            index.Query(rectangle.x, rectangle.y, reach,
                        MemoryPickIndex::IsModerate(rectangle.origin) ? &inside : nullptr);
        // Reserves one entry for each hit; elements with several nodes can make the list grow
        // beyond that.
        pick->m_references.reserve(hits.size());
        for (const MemoryPickIndex::Hit& hit : hits)
        {
            const MemoryPickIndex::Record& record = *hit.record;
            // Visibility is read from the record first, and the costlier outline test runs only
            // for hits not already known to lie inside.
            if (!record.visible || !(hit.inside || overlaps(*record.outlines)))
            {
                continue;
            }
            // The filter is asked after the geometry tests, as in the branch without the index, so
            // it sees only elements that overlap the rectangle.
            if (filter && !filter->AllowElement(record.id))
            {
                continue;
            }
            keep(pick->MakeReference(record.id, record.firstNode));
            if (record.nodeCount > 1)
            {
                const zorv::WeakPtr<zorv::IGraphicsNode>* later = index.GetLaterNodes(record);
                // The first node is held in the record, so later[i] is node i + 1: three nodes
                // give later[0] and later[1].
                for (uint32_t i = 0; i + 1 < record.nodeCount; ++i)
                {
                    keep(pick->MakeReference(record.id, later[i]));
                }
            }
        }
    }
    else
    {
        for (const MemoryElement* element : document->GetElements())
        {
            // The two flags come first because the outlines are computed anew for each element
            // that reaches the last test.
            if (!element->IsPickable() || !element->IsVisible() || !overlaps(element->GetGeometryOutlines()))
            {
                continue;
            }
            const zorv::ElementId id = element->GetElementId();
            if (filter && !filter->AllowElement(id))
            {
                continue;
            }
            // An element without nodes is picked as itself (a reference to no node).
            static const std::vector<const zorv::IGraphicsNode*> s_noNode{nullptr};
            const std::vector<const zorv::IGraphicsNode*> nodes = element->GetGraphicsNodes();
            for (const zorv::IGraphicsNode* node : nodes.empty() ? s_noNode : nodes)
            {
                keep(pick->MakeReference(id, node));
            }
        }
    }
    // One pick carries the references of all the elements hit; if none was kept, Add drops it and
    // the result is empty.
    result->Add(std::move(pick));
    return owner;
}

} // namespace memory
} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// The reference pick and the index's figures, for tests and benchmarks

zorv::OwnerPtr<zorv::IPickResult>
platform::testing::PickByRectangleWithoutIndex(zorv::IRectPickContext* context)
{
    return platform::memory::PickByRectangle(context, false);
}

platform::testing::PickIndexStatistics platform::testing::GetPickIndexStatistics(zorv::IDocument* document)
{
    PickIndexStatistics statistics;
    // A null or foreign document leaves the figures as PickIndexStatistics sets them up.
    if (const auto* memoryDocument = dynamic_cast<const platform::memory::MemoryDocument*>(document))
    {
        const platform::memory::MemoryPickIndex::Statistics figures =
            memoryDocument->GetPickIndex().GetStatistics();
        statistics.entries = figures.entries;
        statistics.grids = figures.grids;
        statistics.bytes = figures.bytes;
    }
    return statistics;
}

// ---------------------------------------------------------------------------------------------------------------
// Factories and pickers

namespace zorv
{

using platform::memory::MemoryElement;

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create()
{
    // This reference has no node and reports itself invalid until SetFromPick fills it.
    return OwnerPtr<IGraphicsNodeReference>(new platform::memory::MemoryGraphicsNodeReference());
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create(const ElementId& elementId,
                                                                const IGraphicsNode* node,
                                                                const Matrix4d* transform)
{
    return OwnerPtr<IGraphicsNodeReference>(
        new platform::memory::MemoryGraphicsNodeReference(elementId, node, transform));
}

OwnerPtr<IPickTarget> IPickTarget::Create()
{
    return OwnerPtr<IPickTarget>(new platform::memory::MemoryPickTarget());
}

OwnerPtr<IRectPickContext> IRectPickContext::Create()
{
    return OwnerPtr<IRectPickContext>(new platform::memory::MemoryRectPickContext());
}

OwnerPtr<IPickResult> IPicker::PickByRectangle(IRectPickContext* context)
{
    // The flag selects the index; the test entry point passes false to the same function, which
    // makes the two results comparable.
    return platform::memory::PickByRectangle(context, true);
}

} // namespace zorv

namespace brask
{

// The nearest side face of a listed linked architecture wall that the ray from *point along direction meets
// at a positive distance, within the face widened by the tolerance.
zorv::OwnerPtr<zorv::IPickResult>
IVONDRAWall::GetPickedLinkWallResult(zorv::IUiView* view, const zorv::Vector3d& direction, double tolerance,
                                     zorv::Vector3d* point, zorv::IPickTarget*,
                                     const std::vector<zorv::ElementId>* ids, int)
{
    auto* result = new platform::memory::MemoryPickResult();
    zorv::OwnerPtr<zorv::IPickResult> owner(result);
    // With a ray of unit length the distances below are true lengths and can be compared with the
    // length tolerance. A zero direction stays unusable and gives an empty result.
    const zorv::Vector3d ray = direction.GetNormalized();
    const platform::memory::MemoryDocument* document = platform::memory::DocumentOfView(view);
    if (!point || !ids || !document || ray.IsZero())
    {
        return owner;
    }
    const zorv::Vector3d start = *point;
    double nearest = std::numeric_limits<double>::infinity();
    zorv::ElementId hitWall;
    const zorv::IGraphicsBRepFace* hitFace = nullptr;
    for (const zorv::ElementId& id : *ids)
    {
        const platform::memory::MemoryElement* wall = document->GetMemoryElement(id);
        if (!wall || !wall->IsLinked() || !wall->IsArchitectureWall())
        {
            continue;
        }
        for (const zorv::IGraphicsBRepFace* faceNode : wall->GetWallSideFaces())
        {
            const zorv::IFace* face = faceNode ? faceNode->GetFace() : nullptr;
            if (!face || face->GetBoundary().empty())
            {
                continue;
            }
            const zorv::Vector3d normal = face->GetNormal();
            const double along = ray.Dot(normal);
            // A ray almost parallel to the face's plane has no usable meeting point, and the
            // division below would blow up.
            if (std::fabs(along) <= zorv::Constants::DOUBLE_EPS)
            {
                continue;
            }
            // Distance to the plane through the first boundary point. With the start at 0, the ray
            // along +x and a face at x = 4 whose normal is -x, this is -4 / -1 = 4; the normal's
            // direction cancels out.
            const double distance = (face->GetBoundary().front() - start).Dot(normal) / along;
            // Planes behind or at the start are passed over, and so are those no nearer than the
            // best so far, before the costlier boundary test. At equal distance the face met first
            // in the list stays.
            if (distance <= zorv::Constants::LENGTH_EPS || distance >= nearest)
            {
                continue;
            }
            if (platform::memory::IsOnFace(*face, start + ray * distance, tolerance))
            {
                // The limit is lowered only once the point is known to be on the face; a near
                // plane missed by the ray must not hide a farther wall.
                nearest = distance;
                hitWall = id;
                hitFace = faceNode;
            }
        }
    }
    if (hitFace)
    {
        auto pick = std::make_unique<platform::memory::MemoryPick>();
        // The reference comes from the factory and is owned by its list entry, so it goes in
        // directly and not through Keep.
        pick->m_references.push_back(zorv::IGraphicsNodeReference::Create(hitWall, hitFace));
        result->Add(std::move(pick));
    }
    return owner;
}

} // namespace brask
