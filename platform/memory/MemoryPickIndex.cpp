// The document's index for rectangle picks.

#include "MemoryPickIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform
{
namespace memory
{

namespace
{

using zorv::Vector3d;

// Grids kept at once (plan, elevations...); the least recently used one gives way.
constexpr std::size_t kMaxGrids = 4;
// An element over more cells than this, or beyond the cells' index range, is tried by every query.
constexpr int64_t kMaxCellsPerEntry = 1024;
constexpr double kMaxCellIndex = 1073741824.0; // 2^30
// The queue of changes beyond which the index is rebuilt rather than caught up.
constexpr std::size_t kMinChangesBeforeRebuild = 4096;

bool IsFinite(const Vector3d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// The index of the lowest set bit of a word that is not zero.
int CountTrailingZeros(uint64_t word)
{
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(word);
#else
    int count = 0;
    for (; (word & 1) == 0; word >>= 1)
    {
        ++count;
    }
    return count;
#endif
}

uint64_t CellKey(int64_t i, int64_t j)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32) | static_cast<uint32_t>(j);
}

} // namespace

// Where an entry sits in one grid: the cells i0..i1 x j0..j1, in the grid's list of entries tried by every
// query, or nowhere (no outline).
struct Placement
{
    enum class Kind : uint8_t
    {
        None,
        Cells,
        Everywhere
    };
    int32_t i0 = 0;
    int32_t j0 = 0;
    int32_t i1 = -1;
    int32_t j1 = -1;
    Kind kind = Kind::None;
};

struct MemoryPickIndex::Entry
{
    zorv::ElementId id;
    const MemoryElement* element = nullptr;
    std::vector<GeometryOutline> outlines;
    std::vector<const zorv::IGraphicsNode*> nodes;
    Placement placements[kMaxGrids];
    // The entry's place in the ascending id order (MemoryPickIndex::m_ordered).
    std::size_t ordinal = 0;
};

class MemoryPickIndex::Grid
{
public:
    Grid(const Vector3d& x, const Vector3d& y, std::size_t slot) : m_x(x), m_y(y), m_slot(slot) {}

    bool IsFor(const Vector3d& x, const Vector3d& y) const
    {
        return m_x.X == x.X && m_x.Y == x.Y && m_x.Z == x.Z && m_y.X == y.X && m_y.Y == y.Y && m_y.Z == y.Z;
    }
    std::size_t GetSlot() const { return m_slot; }
    std::size_t GetBuiltFor() const { return m_builtFor; }
    uint64_t lastUse = 0;

    // Chooses the cell size from the entries' spread and count (about four entries a cell), and no smaller
    // than the median extent of the entries that have one (so that most lie in a cell or two), then places
    // them. The spread is that of the middle 90 % of the entries' centres, so that a few far-out elements do
    // not make the cells huge.
    void Build(const std::map<zorv::ElementId, std::unique_ptr<Entry>>& entries)
    {
        m_cells.clear();
        m_everywhere.clear();
        m_maxAbs = 0.0;
        m_anyPlaced = false;
        m_builtFor = entries.size();
        std::vector<double> us;
        std::vector<double> vs;
        std::vector<double> extents;
        us.reserve(entries.size());
        vs.reserve(entries.size());
        for (const auto& item : entries)
        {
            double bounds[4];
            if (Bounds(*item.second, bounds))
            {
                us.push_back(0.5 * bounds[0] + 0.5 * bounds[1]);
                vs.push_back(0.5 * bounds[2] + 0.5 * bounds[3]);
                const double extent = std::max(bounds[1] - bounds[0], bounds[3] - bounds[2]);
                if (extent > 0.0)
                {
                    extents.push_back(extent);
                }
            }
        }
        m_cell = 1.0;
        if (!us.empty())
        {
            const double width = Spread(us);
            const double height = Spread(vs);
            const double n = static_cast<double>(us.size());
            double cell = std::max(std::sqrt(4.0 * width * height / n), 4.0 * std::max(width, height) / n);
            if (!extents.empty())
            {
                const auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
                std::nth_element(extents.begin(), middle, extents.end());
                cell = std::max(cell, *middle);
            }
            if (std::isfinite(cell) && cell > 0.0)
            {
                m_cell = cell;
            }
        }
        for (const auto& item : entries)
        {
            Insert(*item.second);
        }
    }

    void Insert(Entry& entry)
    {
        Placement& placement = entry.placements[m_slot];
        placement = Placement();
        double bounds[4];
        if (!Bounds(entry, bounds))
        {
            if (!entry.outlines.empty())
            {
                placement.kind = Placement::Kind::Everywhere;
                m_everywhere.push_back(&entry);
            }
            return;
        }
        m_maxAbs = std::max({m_maxAbs, std::fabs(bounds[0]), std::fabs(bounds[1]), std::fabs(bounds[2]),
                             std::fabs(bounds[3])});
        const double i0 = std::floor(bounds[0] / m_cell);
        const double i1 = std::floor(bounds[1] / m_cell);
        const double j0 = std::floor(bounds[2] / m_cell);
        const double j1 = std::floor(bounds[3] / m_cell);
        const bool inRange = std::fabs(i0) < kMaxCellIndex && std::fabs(i1) < kMaxCellIndex &&
                             std::fabs(j0) < kMaxCellIndex && std::fabs(j1) < kMaxCellIndex;
        if (!inRange || (i1 - i0 + 1.0) * (j1 - j0 + 1.0) > static_cast<double>(kMaxCellsPerEntry))
        {
            placement.kind = Placement::Kind::Everywhere;
            m_everywhere.push_back(&entry);
            return;
        }
        placement.kind = Placement::Kind::Cells;
        placement.i0 = static_cast<int32_t>(i0);
        placement.i1 = static_cast<int32_t>(i1);
        placement.j0 = static_cast<int32_t>(j0);
        placement.j1 = static_cast<int32_t>(j1);
        if (!m_anyPlaced)
        {
            m_iLow = placement.i0;
            m_iHigh = placement.i1;
            m_jLow = placement.j0;
            m_jHigh = placement.j1;
            m_anyPlaced = true;
        }
        m_iLow = std::min(m_iLow, placement.i0);
        m_iHigh = std::max(m_iHigh, placement.i1);
        m_jLow = std::min(m_jLow, placement.j0);
        m_jHigh = std::max(m_jHigh, placement.j1);
        for (int64_t i = placement.i0; i <= placement.i1; ++i)
        {
            for (int64_t j = placement.j0; j <= placement.j1; ++j)
            {
                m_cells[CellKey(i, j)].push_back(&entry);
            }
        }
    }

    void Remove(Entry& entry)
    {
        Placement& placement = entry.placements[m_slot];
        if (placement.kind == Placement::Kind::Everywhere)
        {
            auto it = std::find(m_everywhere.begin(), m_everywhere.end(), &entry);
            if (it != m_everywhere.end())
            {
                *it = m_everywhere.back();
                m_everywhere.pop_back();
            }
        }
        else if (placement.kind == Placement::Kind::Cells)
        {
            for (int64_t i = placement.i0; i <= placement.i1; ++i)
            {
                for (int64_t j = placement.j0; j <= placement.j1; ++j)
                {
                    auto cell = m_cells.find(CellKey(i, j));
                    if (cell == m_cells.end())
                    {
                        continue;
                    }
                    std::vector<Entry*>& list = cell->second;
                    auto it = std::find(list.begin(), list.end(), &entry);
                    if (it != list.end())
                    {
                        *it = list.back();
                        list.pop_back();
                    }
                    if (list.empty())
                    {
                        m_cells.erase(cell);
                    }
                }
            }
        }
        placement = Placement();
    }

    // Whether the range meets every cell that any entry was placed in since the grid was built (the cells of
    // entries removed since included): then every placed entry is one that Collect visits.
    bool Covers(double uMin, double uMax, double vMin, double vMax) const
    {
        if (!m_anyPlaced)
        {
            return true;
        }
        double i0 = 0.0;
        double i1 = 0.0;
        double j0 = 0.0;
        double j1 = 0.0;
        CellRange(uMin, uMax, vMin, vMax, i0, i1, j0, j1);
        return i0 <= m_iLow && i1 >= m_iHigh && j0 <= m_jLow && j1 >= m_jHigh;
    }

    // Visits the entries of the cells that the range meets (with repeats) and those tried by every query.
    template <class Visit>
    void Collect(double uMin, double uMax, double vMin, double vMax, Visit&& visit) const
    {
        double i0 = 0.0;
        double i1 = 0.0;
        double j0 = 0.0;
        double j1 = 0.0;
        CellRange(uMin, uMax, vMin, vMax, i0, i1, j0, j1);
        for (const Entry* entry : m_everywhere)
        {
            visit(*entry);
        }
        const double cellsInRange = (i1 - i0 + 1.0) * (j1 - j0 + 1.0);
        if (cellsInRange > 2.0 * static_cast<double>(m_cells.size()))
        {
            for (const auto& cell : m_cells)
            {
                const double i = static_cast<double>(static_cast<int32_t>(cell.first >> 32));
                const double j = static_cast<double>(static_cast<int32_t>(cell.first & 0xffffffffu));
                if (i >= i0 && i <= i1 && j >= j0 && j <= j1)
                {
                    for (const Entry* entry : cell.second)
                    {
                        visit(*entry);
                    }
                }
            }
            return;
        }
        for (int64_t i = static_cast<int64_t>(i0); i <= static_cast<int64_t>(i1); ++i)
        {
            for (int64_t j = static_cast<int64_t>(j0); j <= static_cast<int64_t>(j1); ++j)
            {
                auto cell = m_cells.find(CellKey(i, j));
                if (cell != m_cells.end())
                {
                    for (const Entry* entry : cell->second)
                    {
                        visit(*entry);
                    }
                }
            }
        }
    }

    std::size_t GetBytes() const
    {
        // A node of the cell map: its key, its list and the links; one bucket pointer per bucket.
        std::size_t bytes =
            sizeof(*this) + m_cells.bucket_count() * sizeof(void*) + m_everywhere.capacity() * sizeof(Entry*);
        for (const auto& cell : m_cells)
        {
            bytes += sizeof(cell) + 2 * sizeof(void*) + cell.second.capacity() * sizeof(Entry*);
        }
        return bytes;
    }

private:
    // The cells that the range meets.
    void CellRange(double uMin, double uMax, double vMin, double vMax, double& i0, double& i1, double& j0,
                   double& j1) const
    {
        // Rounding of the projections (p . x here, (p - o) . x in the exact test) stays far below this.
        const double scale =
            std::max({m_maxAbs, std::fabs(uMin), std::fabs(uMax), std::fabs(vMin), std::fabs(vMax)});
        const double slop = 1e-9 * (1.0 + scale);
        i0 = std::floor((uMin - slop) / m_cell);
        i1 = std::floor((uMax + slop) / m_cell);
        j0 = std::floor((vMin - slop) / m_cell);
        j1 = std::floor((vMax + slop) / m_cell);
    }

    // The width of the middle 90 % of the values, widened to stand for all of them.
    static double Spread(std::vector<double>& values)
    {
        const std::size_t low = values.size() / 20;
        const std::size_t high = values.size() - 1 - low;
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(low), values.end());
        const double lowValue = values[low];
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(high), values.end());
        const double highValue = values[high];
        const double fraction = static_cast<double>(high - low + 1) / static_cast<double>(values.size());
        return (highValue - lowValue) / fraction;
    }

    // The extent of the entry's outline points in the projection; false when it has none or one is not
    // finite.
    bool Bounds(const Entry& entry, double bounds[4]) const
    {
        bool any = false;
        double uLow = 0.0;
        double uHigh = 0.0;
        double vLow = 0.0;
        double vHigh = 0.0;
        for (const GeometryOutline& outline : entry.outlines)
        {
            for (const Vector3d& point : outline.points)
            {
                const double u = point.Dot(m_x);
                const double v = point.Dot(m_y);
                if (!std::isfinite(u) || !std::isfinite(v))
                {
                    return false;
                }
                if (!any)
                {
                    uLow = uHigh = u;
                    vLow = vHigh = v;
                    any = true;
                    continue;
                }
                uLow = std::min(uLow, u);
                uHigh = std::max(uHigh, u);
                vLow = std::min(vLow, v);
                vHigh = std::max(vHigh, v);
            }
        }
        bounds[0] = uLow;
        bounds[1] = uHigh;
        bounds[2] = vLow;
        bounds[3] = vHigh;
        return any;
    }

    Vector3d m_x;
    Vector3d m_y;
    std::size_t m_slot;
    std::size_t m_builtFor = 0;
    double m_cell = 1.0;
    double m_maxAbs = 0.0;
    // The cells that entries were placed in since the grid was built.
    bool m_anyPlaced = false;
    int32_t m_iLow = 0;
    int32_t m_iHigh = 0;
    int32_t m_jLow = 0;
    int32_t m_jHigh = 0;
    std::unordered_map<uint64_t, std::vector<Entry*>> m_cells;
    std::vector<Entry*> m_everywhere;
};

MemoryPickIndex::MemoryPickIndex(const MemoryDocument& document) : m_document(document) {}

MemoryPickIndex::~MemoryPickIndex() = default;

// Only elements that can be picked, that the index holds, or (in a document with groups) any element can
// change a pick's answer.
void MemoryPickIndex::NoteChanged(const MemoryElement& element, bool groups)
{
    if (m_rebuild)
    {
        return;
    }
    const zorv::ElementId id = element.GetElementId();
    if (!groups && !element.IsPickable() && m_entries.find(id) == m_entries.end())
    {
        return;
    }
    m_changed.insert(id.AsInt64());
    if (m_changed.size() > std::max(kMinChangesBeforeRebuild, 2 * m_entries.size()))
    {
        m_changed.clear();
        m_rebuild = true;
    }
}

void MemoryPickIndex::Rebuild()
{
    m_orderStale = true;
    m_entries.clear();
    m_changed.clear();
    for (const MemoryElement* element : m_document.GetElements())
    {
        if (element->IsPickable())
        {
            auto entry = std::make_unique<Entry>();
            entry->id = element->GetElementId();
            entry->element = element;
            entry->outlines = element->GetGeometryOutlines();
            entry->nodes = element->GetGraphicsNodes();
            m_entries.emplace(entry->id, std::move(entry));
        }
    }
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        grid->Build(m_entries);
    }
    m_rebuild = false;
}

void MemoryPickIndex::Refresh(const zorv::ElementId& id)
{
    auto it = m_entries.find(id);
    if (it != m_entries.end())
    {
        for (const std::unique_ptr<Grid>& grid : m_grids)
        {
            grid->Remove(*it->second);
        }
    }
    const MemoryElement* element = m_document.GetMemoryElement(id);
    if (!element || !element->IsPickable())
    {
        if (it != m_entries.end())
        {
            m_entries.erase(it);
            m_orderStale = true;
        }
        return;
    }
    if (it == m_entries.end())
    {
        m_orderStale = true;
        it = m_entries.emplace(id, std::make_unique<Entry>()).first;
        it->second->id = id;
    }
    Entry& entry = *it->second;
    entry.element = element;
    entry.outlines = element->GetGeometryOutlines();
    entry.nodes = element->GetGraphicsNodes();
    if (!m_orderStale)
    {
        m_orderedCandidates[entry.ordinal] =
            Ordered{Candidate{entry.element, &entry.outlines, &entry.nodes}, !entry.outlines.empty()};
    }
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        grid->Insert(entry);
    }
}

// A group's outlines are those of its members (and theirs, for groups in groups), so a group whose member
// changed is refreshed as well.
void MemoryPickIndex::CatchUp()
{
    if (m_rebuild)
    {
        Rebuild();
        return;
    }
    if (m_changed.empty())
    {
        return;
    }
    const std::set<zorv::ElementId>& groups = m_document.GetGroupIds();
    for (bool grown = !groups.empty(); grown;)
    {
        grown = false;
        for (const zorv::ElementId& groupId : groups)
        {
            if (m_changed.count(groupId.AsInt64()) != 0)
            {
                continue;
            }
            const auto* group = dynamic_cast<const MemoryGroup*>(m_document.GetMemoryElement(groupId));
            if (!group)
            {
                continue;
            }
            const std::set<zorv::ElementId>& members = group->GetElementIds();
            if (std::any_of(members.begin(), members.end(),
                            [this](const zorv::ElementId& member)
                            { return m_changed.count(member.AsInt64()) != 0; }))
            {
                m_changed.insert(groupId.AsInt64());
                grown = true;
            }
        }
    }
    for (int64_t id : m_changed)
    {
        Refresh(zorv::ElementId(id));
    }
    m_changed.clear();
}

void MemoryPickIndex::Order()
{
    if (!m_orderStale)
    {
        return;
    }
    m_ordered.clear();
    m_ordered.reserve(m_entries.size());
    m_orderedCandidates.clear();
    m_orderedCandidates.reserve(m_entries.size());
    for (const auto& item : m_entries)
    {
        Entry& entry = *item.second;
        entry.ordinal = m_ordered.size();
        m_ordered.push_back(&entry);
        m_orderedCandidates.push_back(
            Ordered{Candidate{entry.element, &entry.outlines, &entry.nodes}, !entry.outlines.empty()});
    }
    m_orderStale = false;
}

MemoryPickIndex::Grid& MemoryPickIndex::GridFor(const Vector3d& x, const Vector3d& y)
{
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        if (grid->IsFor(x, y))
        {
            // Rebuilt when the number of entries has doubled or halved, so that cells keep a few entries
            // each.
            const std::size_t built = grid->GetBuiltFor();
            const std::size_t now = m_entries.size();
            if (now > 2 * built + 64 || built > 2 * now + 64)
            {
                grid->Build(m_entries);
            }
            return *grid;
        }
    }
    std::unique_ptr<Grid>* place = nullptr;
    std::size_t slot = m_grids.size();
    if (m_grids.size() < kMaxGrids)
    {
        m_grids.emplace_back();
        place = &m_grids.back();
    }
    else
    {
        place = &*std::min_element(m_grids.begin(), m_grids.end(),
                                   [](const std::unique_ptr<Grid>& a, const std::unique_ptr<Grid>& b)
                                   { return a->lastUse < b->lastUse; });
        slot = (*place)->GetSlot();
    }
    *place = std::make_unique<Grid>(x, y, slot);
    (*place)->Build(m_entries);
    return **place;
}

std::vector<MemoryPickIndex::Candidate> MemoryPickIndex::Query(const Vector3d& x, const Vector3d& y,
                                                               double uMin, double uMax, double vMin,
                                                               double vMax)
{
    CatchUp();
    ++m_queries;
    std::vector<Candidate> candidates;
    const bool finite = IsFinite(x) && IsFinite(y) && std::isfinite(uMin) && std::isfinite(uMax) &&
                        std::isfinite(vMin) && std::isfinite(vMax);
    if (!finite)
    {
        candidates.reserve(m_entries.size());
        for (const auto& item : m_entries)
        {
            candidates.push_back(
                Candidate{item.second->element, &item.second->outlines, &item.second->nodes});
        }
        return candidates;
    }
    Grid& grid = GridFor(x, y);
    grid.lastUse = m_queries;
    Order();
    if (grid.Covers(uMin, uMax, vMin, vMax))
    {
        // Every entry the grid holds (every one with an outline), in id order.
        candidates.reserve(m_orderedCandidates.size());
        for (const Ordered& ordered : m_orderedCandidates)
        {
            if (ordered.hasOutlines)
            {
                candidates.push_back(ordered.candidate);
            }
        }
        return candidates;
    }
    // The cells' entries, each once, marked by their place in the id order and read back in that order.
    m_marks.assign((m_ordered.size() + 63) / 64, 0);
    std::size_t found = 0;
    grid.Collect(uMin, uMax, vMin, vMax,
                 [this, &found](const Entry& entry)
                 {
                     uint64_t& word = m_marks[entry.ordinal / 64];
                     const uint64_t bit = uint64_t{1} << (entry.ordinal % 64);
                     if ((word & bit) == 0)
                     {
                         word |= bit;
                         ++found;
                     }
                 });
    candidates.reserve(found);
    for (std::size_t w = 0; w < m_marks.size() && candidates.size() < found; ++w)
    {
        for (uint64_t word = m_marks[w]; word != 0; word &= word - 1)
        {
            const Entry* entry = m_ordered[w * 64 + static_cast<std::size_t>(CountTrailingZeros(word))];
            candidates.push_back(Candidate{entry->element, &entry->outlines, &entry->nodes});
        }
    }
    return candidates;
}

MemoryPickIndex::Statistics MemoryPickIndex::GetStatistics()
{
    CatchUp();
    Statistics statistics;
    statistics.entries = m_entries.size();
    statistics.grids = m_grids.size();
    // A node of the entry map: its key, its pointer and three links and a colour.
    const std::size_t mapNode = sizeof(zorv::ElementId) + sizeof(void*) * 4 + sizeof(int64_t);
    for (const auto& item : m_entries)
    {
        const Entry& entry = *item.second;
        statistics.bytes += mapNode + sizeof(Entry) + entry.outlines.capacity() * sizeof(GeometryOutline) +
                            entry.nodes.capacity() * sizeof(const zorv::IGraphicsNode*);
        for (const GeometryOutline& outline : entry.outlines)
        {
            statistics.bytes += outline.points.capacity() * sizeof(Vector3d);
        }
    }
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        statistics.bytes += grid->GetBytes();
    }
    statistics.bytes += m_ordered.capacity() * sizeof(Entry*) +
                        m_orderedCandidates.capacity() * sizeof(Ordered) +
                        m_marks.capacity() * sizeof(uint64_t);
    return statistics;
}

} // namespace memory
} // namespace platform
