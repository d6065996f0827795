#pragma once
// The document's index for rectangle picks: each pickable element's outlines and graphics nodes, computed
// once and kept until
// the element changes, and uniform grids over their projections onto the rectangles' planes (one grid per
// pair of rectangle axes, the few most recently used kept).
//
// Changes are only noted (the element's id is queued); the index catches up at the start of the next query.

#include "MemoryElement.h"

#include "zorv/Identity.h"
#include "zorv/Math.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform
{
namespace memory
{

class MemoryPickIndex
{
public:
    struct Candidate
    {
        const MemoryElement* element;
        const std::vector<GeometryOutline>* outlines;
        // The element's graphics nodes, as GetGraphicsNodes lists them.
        const std::vector<const zorv::IGraphicsNode*>* nodes;
    };

    struct Statistics
    {
        std::size_t entries = 0;
        std::size_t grids = 0;
        // Outlines, entries and grid cells, as allocated (estimated from capacities and node sizes).
        std::size_t bytes = 0;
    };

    explicit MemoryPickIndex(const MemoryDocument& document);
    ~MemoryPickIndex();
    MemoryPickIndex(const MemoryPickIndex&) = delete;
    MemoryPickIndex& operator=(const MemoryPickIndex&) = delete;

    // The element (in the document) changed, was added or is about to be removed. `groups` tells whether the
    // document holds any group, whose outlines then depend on elements that are not pickable themselves.
    void NoteChanged(const MemoryElement& element, bool groups);

    // Every pickable element, in ascending id order, whose outlines may meet [uMin, uMax] x [vMin, vMax] of
    // the projection p -> (p . x, p . y); every pickable element when the axes or the range are not finite.
    // The outlines are the element's current ones.
    std::vector<Candidate> Query(const zorv::Vector3d& x, const zorv::Vector3d& y, double uMin, double uMax,
                                 double vMin, double vMax);

    Statistics GetStatistics();

private:
    struct Entry;
    class Grid;

    void CatchUp();
    void Rebuild();
    void Refresh(const zorv::ElementId& id);
    // Numbers the entries in ascending id order when they were added or removed since.
    void Order();
    Grid& GridFor(const zorv::Vector3d& x, const zorv::Vector3d& y);

    const MemoryDocument& m_document;
    std::map<zorv::ElementId, std::unique_ptr<Entry>> m_entries;
    std::unordered_set<int64_t> m_changed;
    bool m_rebuild = true;
    std::vector<std::unique_ptr<Grid>> m_grids;
    uint64_t m_queries = 0;
    // The entries in ascending id order, what a query answers for each (kept current by Refresh) and
    // whether it has an outline, and a query's marks over that order (one bit per entry).
    struct Ordered
    {
        Candidate candidate;
        bool hasOutlines;
    };
    std::vector<Entry*> m_ordered;
    std::vector<Ordered> m_orderedCandidates;
    bool m_orderStale = true;
    std::vector<uint64_t> m_marks;
};

} // namespace memory
} // namespace platform
