#pragma once
// The document's index for rectangle picks: each pickable element's outlines and graphics nodes, computed
// once and kept until the element changes, a compact record per element in ascending id order, and uniform
// grids over their projections onto the rectangles' planes (one grid per pair of rectangle axes, the few
// most recently used kept).
//
// The entries are numbered in ascending id order (their ordinals). An entry added above every id numbered
// takes the next ordinal and a removed one leaves a hole, so that the numbering seldom changes; an entry
// added below the largest id, or more holes than entries, renumbers them all.
//
// Changes are only noted (the element's id is queued); the index catches up at the start of the next query.

#include "MemoryElement.h"

#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/WeakPtr.h"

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
    // What a pick reads of an entry, kept current by the index: one per ordinal, a hole having no element.
    struct Record
    {
        const MemoryElement* element = nullptr;
        zorv::ElementId id;
        // The first of the element's graphics nodes (null when it has none).
        zorv::WeakPtr<zorv::IGraphicsNode> firstNode;
        const std::vector<GeometryOutline>* outlines = nullptr;
        // The element's graphics nodes (as GetGraphicsNodes lists them): their count, and where those after
        // the first lie in the index's list of them (GetLaterNodes).
        uint32_t nodeCount = 0;
        uint32_t laterNodes = 0;
        bool visible = false;
        bool hasOutlines = false;
    };

    struct Hit
    {
        const Record* record = nullptr;
        // The element's outlines certainly meet the rectangle (some point of them lies inside it).
        bool inside = false;
    };

    // A query's hits, in order.
    struct Hits
    {
        const Hit* first;
        const Hit* last;
        const Hit* begin() const { return first; }
        const Hit* end() const { return last; }
        std::size_t size() const { return static_cast<std::size_t>(last - first); }
    };

    // [uMin, uMax] x [vMin, vMax] of the projection p -> (p . x, p . y).
    struct Range
    {
        double uMin;
        double uMax;
        double vMin;
        double vMax;
    };

    struct Statistics
    {
        std::size_t entries = 0;
        std::size_t grids = 0;
        // Outlines, entries, records and grids, as allocated (estimated from capacities and node sizes).
        std::size_t bytes = 0;
        // So far: queries that read every entry's bounds and queries that walked cells, numberings of the
        // entries done afresh (besides rebuilds), and hits marked inside.
        uint64_t scans = 0;
        uint64_t cellWalks = 0;
        uint64_t renumberings = 0;
        uint64_t insideHits = 0;
    };

    explicit MemoryPickIndex(const MemoryDocument& document);
    ~MemoryPickIndex();
    MemoryPickIndex(const MemoryPickIndex&) = delete;
    MemoryPickIndex& operator=(const MemoryPickIndex&) = delete;

    // The element (in the document) changed, was added or is about to be removed. `groups` tells whether the
    // document holds any group, whose outlines then depend on elements that are not pickable themselves.
    void NoteChanged(const MemoryElement& element, bool groups);

    // Every pickable element, in ascending id order, whose outlines may meet `reach`; every pickable element
    // when the axes or the range are not finite. An element is marked inside when its outline points all lie
    // in `inside` (null: none is), far enough within it that the projection of a point with the rectangle's
    // origin taken off first, (p - o) . x, lands within LENGTH_EPS of the rectangle as well; the caller gives
    // `inside` only for an origin whose coordinates are moderate (IsModerate). The hits (and the records they
    // point to) hold until the next query or change.
    Hits Query(const zorv::Vector3d& x, const zorv::Vector3d& y, const Range& reach, const Range* inside);

    // The graphics nodes after the first of a record with more than one (nodeCount - 1 of them), held with
    // those of the other records in ordinal order; valid as long as the record is.
    const zorv::WeakPtr<zorv::IGraphicsNode>* GetLaterNodes(const Record& record) const
    {
        return m_laterNodes.data() + record.laterNodes;
    }

    // Whether every coordinate lies within the magnitude for which rounding of the projections stays far
    // below LENGTH_EPS.
    static bool IsModerate(const zorv::Vector3d& point);

    Statistics GetStatistics();

private:
    struct Entry;
    class Grid;

    void CatchUp();
    void Rebuild();
    // Brings the entry of the id up to date and lists it among those that the grids take afterwards.
    void Refresh(const zorv::ElementId& id, std::vector<Entry*>& placed);
    // Gives a new entry an ordinal: the next one, the hole that its id left, or none until renumbering.
    void Number(Entry& entry);
    void WriteRecord(const Entry& entry);
    // Numbers the entries afresh in ascending id order, without holes.
    void Renumber();
    // Lays the later nodes out again in ordinal order, without the ones left behind.
    void RepackLaterNodes();
    Grid& GridFor(const zorv::Vector3d& x, const zorv::Vector3d& y);

    const MemoryDocument& m_document;
    std::map<zorv::ElementId, std::unique_ptr<Entry>> m_entries;
    std::unordered_set<int64_t> m_changed;
    bool m_rebuild = true;
    std::vector<std::unique_ptr<Grid>> m_grids;
    uint64_t m_queries = 0;
    uint64_t m_scans = 0;
    uint64_t m_cellWalks = 0;
    uint64_t m_renumberings = 0;
    uint64_t m_insideHits = 0;
    // The records by ordinal, the holes among them and whether the numbering is due again.
    std::vector<Record> m_records;
    std::size_t m_holes = 0;
    bool m_renumber = false;
    // The records' later nodes, and how many of them belong to no record any more (left behind when a
    // record's node count changed or it became a hole).
    std::vector<zorv::WeakPtr<zorv::IGraphicsNode>> m_laterNodes;
    std::size_t m_abandonedNodes = 0;
    // A query's marks over the ordinals (one bit each), and the room its hits are written in (grown when
    // short, never cleared: what lies beyond a query's hits is stale).
    std::vector<uint64_t> m_marks;
    std::vector<Hit> m_hits;
    // Copies of the records that a cell walk's hits point to, so that the pick reads them in a row.
    std::vector<Record> m_hitRecords;
    // Raised by every change of the entries, records or grids.
    uint64_t m_version = 0;
    // The last finite query and its answer (the hits as they still stand), which serves a query of the same
    // axes and ranges while the index is unchanged.
    struct LastQuery
    {
        bool valid = false;
        zorv::Vector3d x;
        zorv::Vector3d y;
        Range reach{0.0, 0.0, 0.0, 0.0};
        bool hasInside = false;
        Range inside{0.0, 0.0, 0.0, 0.0};
        uint64_t version = 0;
        std::size_t count = 0;
        uint64_t insideHits = 0;
        bool scanned = false;
    };
    LastQuery m_last;
};

} // namespace memory
} // namespace platform
