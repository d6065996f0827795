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
// A query whose cells cover more than this share of the cells that the grid's entries occupy reads the
// entries' bounds in id order instead of the cells.
constexpr double kScanShare = 0.2;
// Coordinates up to 2^27 (and axes of an L1 norm up to 2): the projections p . x, o . x and (p - o) . x are
// then each rounded by less than 1e-6, far below LENGTH_EPS.
constexpr double kModerate = 134217728.0;
constexpr double kMaxAxisNorm = 2.0;
constexpr uint32_t kNoOrdinal = std::numeric_limits<uint32_t>::max();

bool SameVector(const Vector3d& a, const Vector3d& b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

bool IsFinite(const Vector3d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

double NormL1(const Vector3d& v)
{
    return std::fabs(v.X) + std::fabs(v.Y) + std::fabs(v.Z);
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

// Room for n hits at the start of the buffer, which only grows.
MemoryPickIndex::Hit* Room(std::vector<MemoryPickIndex::Hit>& buffer, std::size_t n)
{
    if (buffer.size() < n)
    {
        buffer.resize(n);
    }
    return buffer.data();
}

// A hint that the data will be read soon.
void Prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

uint64_t CellKey(int64_t i, int64_t j)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32) | static_cast<uint32_t>(j);
}

// The element's graphics nodes, each held weakly (made once here, copied into every pick's references).
std::vector<zorv::WeakPtr<zorv::IGraphicsNode>> WeakNodes(const MemoryElement& element)
{
    const std::vector<const zorv::IGraphicsNode*> nodes = element.GetGraphicsNodes();
    std::vector<zorv::WeakPtr<zorv::IGraphicsNode>> weak;
    weak.reserve(nodes.size());
    for (const zorv::IGraphicsNode* node : nodes)
    {
        weak.emplace_back(const_cast<zorv::IGraphicsNode*>(node));
    }
    return weak;
}

// The capacity that the records get when numbered afresh: room for as many entries again before the holes
// force the next numbering.
std::size_t RecordCapacity(std::size_t entries)
{
    return 2 * entries + 64;
}

} // namespace

// A pick reads one record per hit, in ordinal order: a cache line each.
static_assert(sizeof(MemoryPickIndex::Record) <= 64, "a record fits a cache line");

struct MemoryPickIndex::Entry
{
    zorv::ElementId id;
    const MemoryElement* element = nullptr;
    std::vector<GeometryOutline> outlines;
    // The element's graphics nodes, as GetGraphicsNodes lists them.
    std::vector<zorv::WeakPtr<zorv::IGraphicsNode>> nodes;
    uint32_t ordinal = kNoOrdinal;
};

class MemoryPickIndex::Grid
{
public:
    Grid(const Vector3d& x, const Vector3d& y) : m_x(x), m_y(y) {}

    bool IsFor(const Vector3d& x, const Vector3d& y) const
    {
        return m_x.X == x.X && m_x.Y == x.Y && m_x.Z == x.Z && m_y.X == y.X && m_y.Y == y.Y && m_y.Z == y.Z;
    }
    std::size_t GetBuiltFor() const { return m_builtFor; }
    uint64_t lastUse = 0;

    // Chooses the cell size from the entries' spread and count (about four entries a cell), and no smaller
    // than the median extent of the entries that have one (so that most lie in a cell or two), then places
    // them. The spread is that of the middle 90 % of the entries' centres, so that a few far-out elements do
    // not make the cells huge.
    void Build(const std::map<zorv::ElementId, std::unique_ptr<Entry>>& entries, std::size_t ordinals,
               std::size_t capacity)
    {
        m_cells.clear();
        m_everywhere.clear();
        m_maxAbs = 0.0;
        m_anyPlaced = false;
        m_builtFor = entries.size();
        m_projections.clear();
        m_projections.reserve(capacity);
        m_projections.resize(ordinals);
        std::vector<double> us;
        std::vector<double> vs;
        std::vector<double> extents;
        us.reserve(entries.size());
        vs.reserve(entries.size());
        for (const auto& item : entries)
        {
            const Projection& projection = Measure(*item.second);
            if (projection.kind == Kind::Cells)
            {
                us.push_back(0.5 * projection.u0 + 0.5 * projection.u1);
                vs.push_back(0.5 * projection.v0 + 0.5 * projection.v1);
                const double extent = std::max(projection.u1 - projection.u0, projection.v1 - projection.v0);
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
            Place(item.second->ordinal);
        }
    }

    // Makes room for the ordinals (holes and entries not placed yet are in no cell).
    void Fit(std::size_t ordinals, std::size_t capacity)
    {
        if (m_projections.capacity() < capacity)
        {
            m_projections.reserve(capacity);
        }
        m_projections.resize(ordinals);
    }

    void Insert(const Entry& entry)
    {
        Measure(entry);
        Place(entry.ordinal);
    }

    void Remove(uint32_t ordinal)
    {
        Projection& projection = m_projections[ordinal];
        if (projection.kind == Kind::Wide || projection.kind == Kind::Unbounded)
        {
            auto it = std::find(m_everywhere.begin(), m_everywhere.end(), ordinal);
            if (it != m_everywhere.end())
            {
                *it = m_everywhere.back();
                m_everywhere.pop_back();
            }
        }
        else if (projection.kind == Kind::Cells)
        {
            int32_t i0 = 0;
            int32_t i1 = -1;
            int32_t j0 = 0;
            int32_t j1 = -1;
            Span(projection, i0, i1, j0, j1);
            for (int64_t i = i0; i <= i1; ++i)
            {
                for (int64_t j = j0; j <= j1; ++j)
                {
                    auto cell = m_cells.find(CellKey(i, j));
                    if (cell == m_cells.end())
                    {
                        continue;
                    }
                    std::vector<uint32_t>& list = cell->second;
                    auto it = std::find(list.begin(), list.end(), ordinal);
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
        projection = Projection();
    }

    // Moves every placed entry from its old ordinal to remap[old ordinal].
    void Renumber(const std::vector<uint32_t>& remap, std::size_t ordinals, std::size_t capacity)
    {
        std::vector<Projection> projections;
        projections.reserve(std::max(capacity, ordinals));
        projections.resize(ordinals);
        for (std::size_t old = 0; old < m_projections.size() && old < remap.size(); ++old)
        {
            if (remap[old] != kNoOrdinal)
            {
                projections[remap[old]] = m_projections[old];
            }
        }
        m_projections.swap(projections);
        for (auto& cell : m_cells)
        {
            for (uint32_t& ordinal : cell.second)
            {
                ordinal = remap[ordinal];
            }
        }
        for (uint32_t& ordinal : m_everywhere)
        {
            ordinal = remap[ordinal];
        }
    }

    // The hits of `reach` among the records, in ordinal order: every entry whose bounds meet the range, and
    // every entry tried by every query. A large range reads the bounds of every ordinal; a small one the
    // cells it meets, marking what they hold. The hits are written from the start of `hits` (room made as
    // needed) and counted in `count`; the answer tells whether the bounds were read.
    bool Query(const std::vector<Record>& records, const Range& reach, const Range* inside,
               std::vector<uint64_t>& marks, std::vector<Hit>& hits, std::size_t& count,
               uint64_t& insideHits) const
    {
        const double slop = Slop(reach);
        Range certain{0.0, -1.0, 0.0, -1.0};
        const bool accept = inside && NormL1(m_x) <= kMaxAxisNorm && NormL1(m_y) <= kMaxAxisNorm;
        if (accept)
        {
            certain =
                Range{inside->uMin + slop, inside->uMax - slop, inside->vMin + slop, inside->vMax - slop};
        }
        uint64_t insideCount = 0;
        const auto isInside = [&certain, &insideCount](const Projection& projection)
        {
            const bool inside = projection.moderate && projection.u0 >= certain.uMin &&
                                projection.u1 <= certain.uMax && projection.v0 >= certain.vMin &&
                                projection.v1 <= certain.vMax;
            insideCount += inside ? 1 : 0;
            return inside;
        };
        double i0 = 0.0;
        double i1 = 0.0;
        double j0 = 0.0;
        double j1 = 0.0;
        CellRange(reach, slop, i0, i1, j0, j1);
        const bool covers = !m_anyPlaced || (i0 <= m_iLow && i1 >= m_iHigh && j0 <= m_jLow && j1 >= m_jHigh);
        if (covers || Share(i0, i1, j0, j1) > kScanShare)
        {
            // Every placed entry is a candidate when the range covers all the cells they were put in.
            const double uLow = covers ? -std::numeric_limits<double>::infinity() : reach.uMin - slop;
            const double uHigh = covers ? std::numeric_limits<double>::infinity() : reach.uMax + slop;
            const double vLow = covers ? -std::numeric_limits<double>::infinity() : reach.vMin - slop;
            const double vHigh = covers ? std::numeric_limits<double>::infinity() : reach.vMax + slop;
            const std::size_t ordinals = std::min(m_projections.size(), records.size());
            Hit* out = Room(hits, ordinals);
            const Hit* const first = out;
            const auto hit = [&out, &records](std::size_t ordinal, bool within)
            {
                out->record = &records[ordinal];
                out->inside = within;
                ++out;
            };
            for (std::size_t ordinal = 0; ordinal < ordinals; ++ordinal)
            {
                const Projection& projection = m_projections[ordinal];
                switch (projection.kind)
                {
                case Kind::None:
                    break;
                case Kind::Cells:
                    if (projection.u1 >= uLow && projection.u0 <= uHigh && projection.v1 >= vLow &&
                        projection.v0 <= vHigh)
                    {
                        hit(ordinal, isInside(projection));
                    }
                    break;
                case Kind::Wide:
                    hit(ordinal, isInside(projection));
                    break;
                case Kind::Unbounded:
                    hit(ordinal, false);
                    break;
                }
            }
            count = static_cast<std::size_t>(out - first);
            insideHits += insideCount;
            return true;
        }
        // The cells' entries, each once, marked by their ordinals and read back in that order.
        // Room for every ordinal the records have room for, so that the marks grow with the records only.
        marks.reserve((records.capacity() + 63) / 64);
        marks.assign((records.size() + 63) / 64, 0);
        std::size_t found = 0;
        // An entry's bounds are read back in ordinal order; fetched when it is first met.
        const auto mark = [this, &marks, &found](uint32_t ordinal)
        {
            uint64_t& word = marks[ordinal / 64];
            const uint64_t bit = uint64_t{1} << (ordinal % 64);
            if ((word & bit) == 0)
            {
                word |= bit;
                ++found;
                Prefetch(&m_projections[ordinal]);
            }
        };
        for (uint32_t ordinal : m_everywhere)
        {
            mark(ordinal);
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
                    for (uint32_t ordinal : cell.second)
                    {
                        mark(ordinal);
                    }
                }
            }
        }
        else
        {
            for (int64_t i = static_cast<int64_t>(i0); i <= static_cast<int64_t>(i1); ++i)
            {
                for (int64_t j = static_cast<int64_t>(j0); j <= static_cast<int64_t>(j1); ++j)
                {
                    auto cell = m_cells.find(CellKey(i, j));
                    if (cell != m_cells.end())
                    {
                        for (uint32_t ordinal : cell->second)
                        {
                            mark(ordinal);
                        }
                    }
                }
            }
        }
        // Of the cells' entries, those whose bounds meet the range (and those tried by every query); their
        // records are fetched for the pick that reads them next.
        const double uLow = reach.uMin - slop;
        const double uHigh = reach.uMax + slop;
        const double vLow = reach.vMin - slop;
        const double vHigh = reach.vMax + slop;
        Hit* out = Room(hits, found);
        const Hit* const first = out;
        for (std::size_t w = 0; w < marks.size() && found != 0; ++w)
        {
            for (uint64_t word = marks[w]; word != 0; word &= word - 1)
            {
                const std::size_t ordinal = w * 64 + static_cast<std::size_t>(CountTrailingZeros(word));
                --found;
                const Projection& projection = m_projections[ordinal];
                if (projection.kind == Kind::Cells && !(projection.u1 >= uLow && projection.u0 <= uHigh &&
                                                        projection.v1 >= vLow && projection.v0 <= vHigh))
                {
                    continue;
                }
                Prefetch(&records[ordinal]);
                out->record = &records[ordinal];
                out->inside = projection.kind != Kind::Unbounded && isInside(projection);
                ++out;
            }
        }
        count = static_cast<std::size_t>(out - first);
        insideHits += insideCount;
        return false;
    }

    std::size_t GetBytes() const
    {
        // A node of the cell map: its key, its list and the links; one bucket pointer per bucket.
        std::size_t bytes = sizeof(*this) + m_cells.bucket_count() * sizeof(void*) +
                            m_everywhere.capacity() * sizeof(uint32_t) +
                            m_projections.capacity() * sizeof(Projection);
        for (const auto& cell : m_cells)
        {
            bytes += sizeof(cell) + 2 * sizeof(void*) + cell.second.capacity() * sizeof(uint32_t);
        }
        return bytes;
    }

private:
    // Where an entry sits: in no cell (a hole, or no outline), in the cells its bounds meet, among the
    // entries tried by every query with bounds (too many cells, or beyond their index range) or without
    // (no point, or a point that is not finite).
    enum class Kind : uint8_t
    {
        None,
        Cells,
        Wide,
        Unbounded
    };

    // An entry's bounds in the projection and its place; `moderate`: every coordinate of its points is.
    struct Projection
    {
        double u0 = 0.0;
        double u1 = -1.0;
        double v0 = 0.0;
        double v1 = -1.0;
        Kind kind = Kind::None;
        bool moderate = false;
    };

    // The entry's bounds: Cells when it has them (until placed), Unbounded when it has outlines but no
    // finite point set, None without outlines.
    const Projection& Measure(const Entry& entry)
    {
        Projection& projection = m_projections[entry.ordinal];
        projection = Projection();
        bool any = false;
        bool moderate = true;
        for (const GeometryOutline& outline : entry.outlines)
        {
            for (const Vector3d& point : outline.points)
            {
                const double u = point.Dot(m_x);
                const double v = point.Dot(m_y);
                if (!std::isfinite(u) || !std::isfinite(v))
                {
                    projection = Projection();
                    projection.kind = Kind::Unbounded;
                    return projection;
                }
                moderate = moderate && MemoryPickIndex::IsModerate(point);
                if (!any)
                {
                    projection.u0 = projection.u1 = u;
                    projection.v0 = projection.v1 = v;
                    any = true;
                    continue;
                }
                projection.u0 = std::min(projection.u0, u);
                projection.u1 = std::max(projection.u1, u);
                projection.v0 = std::min(projection.v0, v);
                projection.v1 = std::max(projection.v1, v);
            }
        }
        if (any)
        {
            projection.kind = Kind::Cells;
            projection.moderate = moderate;
        }
        else if (!entry.outlines.empty())
        {
            projection = Projection();
            projection.kind = Kind::Unbounded;
        }
        return projection;
    }

    // The cells of the bounds; false when they are too many or beyond the index range.
    bool Span(const Projection& projection, int32_t& i0, int32_t& i1, int32_t& j0, int32_t& j1) const
    {
        const double di0 = std::floor(projection.u0 / m_cell);
        const double di1 = std::floor(projection.u1 / m_cell);
        const double dj0 = std::floor(projection.v0 / m_cell);
        const double dj1 = std::floor(projection.v1 / m_cell);
        const bool inRange = std::fabs(di0) < kMaxCellIndex && std::fabs(di1) < kMaxCellIndex &&
                             std::fabs(dj0) < kMaxCellIndex && std::fabs(dj1) < kMaxCellIndex;
        if (!inRange || (di1 - di0 + 1.0) * (dj1 - dj0 + 1.0) > static_cast<double>(kMaxCellsPerEntry))
        {
            return false;
        }
        i0 = static_cast<int32_t>(di0);
        i1 = static_cast<int32_t>(di1);
        j0 = static_cast<int32_t>(dj0);
        j1 = static_cast<int32_t>(dj1);
        return true;
    }

    // Puts a measured entry in its cells, or among those tried by every query.
    void Place(uint32_t ordinal)
    {
        Projection& projection = m_projections[ordinal];
        if (projection.kind == Kind::None)
        {
            return;
        }
        if (projection.kind == Kind::Unbounded)
        {
            m_everywhere.push_back(ordinal);
            return;
        }
        int32_t i0 = 0;
        int32_t i1 = -1;
        int32_t j0 = 0;
        int32_t j1 = -1;
        if (!Span(projection, i0, i1, j0, j1))
        {
            projection.kind = Kind::Wide;
            m_everywhere.push_back(ordinal);
            return;
        }
        m_maxAbs = std::max({m_maxAbs, std::fabs(projection.u0), std::fabs(projection.u1),
                             std::fabs(projection.v0), std::fabs(projection.v1)});
        if (!m_anyPlaced)
        {
            m_iLow = i0;
            m_iHigh = i1;
            m_jLow = j0;
            m_jHigh = j1;
            m_anyPlaced = true;
        }
        m_iLow = std::min(m_iLow, i0);
        m_iHigh = std::max(m_iHigh, i1);
        m_jLow = std::min(m_jLow, j0);
        m_jHigh = std::max(m_jHigh, j1);
        for (int64_t i = i0; i <= i1; ++i)
        {
            for (int64_t j = j0; j <= j1; ++j)
            {
                m_cells[CellKey(i, j)].push_back(ordinal);
            }
        }
    }

    // Rounding of the projections (p . x here, (p - o) . x in the exact test) stays far below this.
    double Slop(const Range& range) const
    {
        const double scale = std::max({m_maxAbs, std::fabs(range.uMin), std::fabs(range.uMax),
                                       std::fabs(range.vMin), std::fabs(range.vMax)});
        return 1e-9 * (1.0 + scale);
    }

    // The cells that the range widened by the slop meets.
    void CellRange(const Range& range, double slop, double& i0, double& i1, double& j0, double& j1) const
    {
        i0 = std::floor((range.uMin - slop) / m_cell);
        i1 = std::floor((range.uMax + slop) / m_cell);
        j0 = std::floor((range.vMin - slop) / m_cell);
        j1 = std::floor((range.vMax + slop) / m_cell);
    }

    // The share of the cells that entries were placed in since the grid was built which the cells
    // i0..i1 x j0..j1 cover, taking those cells as spread evenly over their bounding block.
    double Share(double i0, double i1, double j0, double j1) const
    {
        const double iLow = std::max(i0, static_cast<double>(m_iLow));
        const double iHigh = std::min(i1, static_cast<double>(m_iHigh));
        const double jLow = std::max(j0, static_cast<double>(m_jLow));
        const double jHigh = std::min(j1, static_cast<double>(m_jHigh));
        if (iHigh < iLow || jHigh < jLow)
        {
            return 0.0;
        }
        const double block =
            (static_cast<double>(m_iHigh) - m_iLow + 1.0) * (static_cast<double>(m_jHigh) - m_jLow + 1.0);
        return (iHigh - iLow + 1.0) * (jHigh - jLow + 1.0) / block;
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

    Vector3d m_x;
    Vector3d m_y;
    std::size_t m_builtFor = 0;
    double m_cell = 1.0;
    double m_maxAbs = 0.0;
    // The cells that entries were placed in since the grid was built.
    bool m_anyPlaced = false;
    int32_t m_iLow = 0;
    int32_t m_iHigh = 0;
    int32_t m_jLow = 0;
    int32_t m_jHigh = 0;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_everywhere;
    // By ordinal.
    std::vector<Projection> m_projections;
};

MemoryPickIndex::MemoryPickIndex(const MemoryDocument& document) : m_document(document) {}

MemoryPickIndex::~MemoryPickIndex() = default;

bool MemoryPickIndex::IsModerate(const Vector3d& point)
{
    return std::fabs(point.X) <= kModerate && std::fabs(point.Y) <= kModerate &&
           std::fabs(point.Z) <= kModerate;
}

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
    ++m_version;
    m_entries.clear();
    m_changed.clear();
    m_records.clear();
    m_laterNodes.clear();
    m_abandonedNodes = 0;
    m_holes = 0;
    m_renumber = false;
    for (const MemoryElement* element : m_document.GetElements())
    {
        if (element->IsPickable())
        {
            auto entry = std::make_unique<Entry>();
            entry->id = element->GetElementId();
            entry->element = element;
            entry->outlines = element->GetGeometryOutlines();
            entry->nodes = WeakNodes(*element);
            m_entries.emplace(entry->id, std::move(entry));
        }
    }
    m_records.reserve(RecordCapacity(m_entries.size()));
    for (const auto& item : m_entries)
    {
        item.second->ordinal = static_cast<uint32_t>(m_records.size());
        m_records.emplace_back();
        WriteRecord(*item.second);
    }
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        grid->Build(m_entries, m_records.size(), m_records.capacity());
    }
    m_rebuild = false;
}

void MemoryPickIndex::WriteRecord(const Entry& entry)
{
    Record& record = m_records[entry.ordinal];
    record.element = entry.element;
    record.id = entry.id;
    record.firstNode = entry.nodes.empty() ? zorv::WeakPtr<zorv::IGraphicsNode>() : entry.nodes.front();
    record.outlines = &entry.outlines;
    // The later nodes stay in place while their count does; otherwise they go to the end of the list.
    const std::size_t later = entry.nodes.size() > 1 ? entry.nodes.size() - 1 : 0;
    const std::size_t had = record.nodeCount > 1 ? record.nodeCount - 1 : 0;
    if (later != had)
    {
        m_abandonedNodes += had;
        record.laterNodes = static_cast<uint32_t>(m_laterNodes.size());
        m_laterNodes.insert(m_laterNodes.end(), entry.nodes.begin() + 1, entry.nodes.end());
    }
    else if (later != 0)
    {
        std::copy(entry.nodes.begin() + 1, entry.nodes.end(), m_laterNodes.begin() + record.laterNodes);
    }
    record.nodeCount = static_cast<uint32_t>(entry.nodes.size());
    record.visible = entry.element->IsVisible();
    record.hasOutlines = !entry.outlines.empty();
}

void MemoryPickIndex::Number(Entry& entry)
{
    if (m_renumber)
    {
        return;
    }
    if (m_records.empty() || m_records.back().id < entry.id)
    {
        entry.ordinal = static_cast<uint32_t>(m_records.size());
        m_records.emplace_back();
        return;
    }
    auto hole =
        std::lower_bound(m_records.begin(), m_records.end(), entry.id,
                         [](const Record& record, const zorv::ElementId& id) { return record.id < id; });
    if (hole != m_records.end() && hole->id == entry.id && !hole->element)
    {
        entry.ordinal = static_cast<uint32_t>(hole - m_records.begin());
        --m_holes;
        return;
    }
    m_renumber = true;
}

void MemoryPickIndex::Refresh(const zorv::ElementId& id, std::vector<Entry*>& placed)
{
    auto it = m_entries.find(id);
    const MemoryElement* element = m_document.GetMemoryElement(id);
    if (it == m_entries.end() && (!element || !element->IsPickable()))
    {
        return;
    }
    ++m_version;
    if (it != m_entries.end() && it->second->ordinal != kNoOrdinal)
    {
        for (const std::unique_ptr<Grid>& grid : m_grids)
        {
            grid->Remove(it->second->ordinal);
        }
    }
    if (!element || !element->IsPickable())
    {
        if (it != m_entries.end())
        {
            if (it->second->ordinal != kNoOrdinal)
            {
                // The hole keeps its id, so that the records stay in id order.
                Record& record = m_records[it->second->ordinal];
                m_abandonedNodes += record.nodeCount > 1 ? record.nodeCount - 1 : 0;
                record = Record();
                record.id = id;
                ++m_holes;
            }
            m_entries.erase(it);
            if (m_holes > m_entries.size())
            {
                m_renumber = true;
            }
        }
        return;
    }
    if (it == m_entries.end())
    {
        it = m_entries.emplace(id, std::make_unique<Entry>()).first;
        it->second->id = id;
        Number(*it->second);
    }
    Entry& entry = *it->second;
    entry.element = element;
    entry.outlines = element->GetGeometryOutlines();
    entry.nodes = WeakNodes(*element);
    if (entry.ordinal != kNoOrdinal)
    {
        WriteRecord(entry);
    }
    placed.push_back(&entry);
}

void MemoryPickIndex::Renumber()
{
    ++m_version;
    std::vector<uint32_t> remap(m_records.size(), kNoOrdinal);
    std::vector<Record> records;
    records.reserve(RecordCapacity(m_entries.size()));
    m_records.swap(records);
    m_laterNodes.clear();
    m_abandonedNodes = 0;
    for (const auto& item : m_entries)
    {
        Entry& entry = *item.second;
        const auto ordinal = static_cast<uint32_t>(m_records.size());
        if (entry.ordinal != kNoOrdinal)
        {
            remap[entry.ordinal] = ordinal;
        }
        entry.ordinal = ordinal;
        m_records.emplace_back();
        WriteRecord(entry);
    }
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        grid->Renumber(remap, m_records.size(), m_records.capacity());
    }
    m_holes = 0;
    m_renumber = false;
    ++m_renumberings;
}

void MemoryPickIndex::RepackLaterNodes()
{
    ++m_version;
    std::vector<zorv::WeakPtr<zorv::IGraphicsNode>> later;
    later.reserve(m_laterNodes.capacity());
    for (const auto& item : m_entries)
    {
        const Entry& entry = *item.second;
        if (entry.nodes.size() > 1)
        {
            m_records[entry.ordinal].laterNodes = static_cast<uint32_t>(later.size());
            later.insert(later.end(), entry.nodes.begin() + 1, entry.nodes.end());
        }
    }
    m_laterNodes.swap(later);
    m_abandonedNodes = 0;
}

// A group's outlines are those of its members (and theirs, for groups in groups), so a group whose member
// changed is refreshed as well. The grids take the refreshed entries once they are numbered.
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
    // In ascending id order, so that new entries above every id take the next ordinals in turn.
    std::vector<int64_t> changed(m_changed.begin(), m_changed.end());
    std::sort(changed.begin(), changed.end());
    std::vector<Entry*> placed;
    placed.reserve(changed.size());
    for (int64_t id : changed)
    {
        Refresh(zorv::ElementId(id), placed);
    }
    m_changed.clear();
    if (m_renumber)
    {
        Renumber();
    }
    else if (m_abandonedNodes > std::max<std::size_t>(256, m_laterNodes.size() / 2))
    {
        RepackLaterNodes();
    }
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        grid->Fit(m_records.size(), m_records.capacity());
        for (const Entry* entry : placed)
        {
            grid->Insert(*entry);
        }
    }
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
                ++m_version;
                grid->Build(m_entries, m_records.size(), m_records.capacity());
            }
            return *grid;
        }
    }
    std::unique_ptr<Grid>* place = nullptr;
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
    }
    ++m_version;
    *place = std::make_unique<Grid>(x, y);
    (*place)->Build(m_entries, m_records.size(), m_records.capacity());
    return **place;
}

MemoryPickIndex::Hits MemoryPickIndex::Query(const Vector3d& x, const Vector3d& y, const Range& reach,
                                             const Range* inside)
{
    CatchUp();
    ++m_queries;
    const bool finite = IsFinite(x) && IsFinite(y) && std::isfinite(reach.uMin) &&
                        std::isfinite(reach.uMax) && std::isfinite(reach.vMin) && std::isfinite(reach.vMax);
    if (!finite)
    {
        m_last.valid = false;
        Hit* out = Room(m_hits, m_records.size());
        const Hit* const first = out;
        for (const Record& record : m_records)
        {
            if (record.element)
            {
                out->record = &record;
                out->inside = false;
                ++out;
            }
        }
        return Hits{first, out};
    }
    const bool finiteInside = inside && std::isfinite(inside->uMin) && std::isfinite(inside->uMax) &&
                              std::isfinite(inside->vMin) && std::isfinite(inside->vMax);
    Grid& grid = GridFor(x, y);
    grid.lastUse = m_queries;
    const auto same = [](const Range& a, const Range& b)
    { return a.uMin == b.uMin && a.uMax == b.uMax && a.vMin == b.vMin && a.vMax == b.vMax; };
    if (m_last.valid && m_last.version == m_version && SameVector(m_last.x, x) && SameVector(m_last.y, y) &&
        same(m_last.reach, reach) && m_last.hasInside == finiteInside &&
        (!finiteInside || same(m_last.inside, *inside)))
    {
        ++(m_last.scanned ? m_scans : m_cellWalks);
        m_insideHits += m_last.insideHits;
        return Hits{m_hits.data(), m_hits.data() + m_last.count};
    }
    std::size_t count = 0;
    const uint64_t insideBefore = m_insideHits;
    const bool scanned =
        grid.Query(m_records, reach, finiteInside ? inside : nullptr, m_marks, m_hits, count, m_insideHits);
    ++(scanned ? m_scans : m_cellWalks);
    if (!scanned)
    {
        // The walk's records lie about the whole list; copied, they are read in a row by this pick and by
        // the next ones of the same rectangle.
        if (m_hitRecords.size() < count)
        {
            m_hitRecords.resize(count);
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            m_hitRecords[i] = *m_hits[i].record;
            m_hits[i].record = &m_hitRecords[i];
        }
    }
    m_last.valid = true;
    m_last.x = x;
    m_last.y = y;
    m_last.reach = reach;
    m_last.hasInside = finiteInside;
    if (finiteInside)
    {
        m_last.inside = *inside;
    }
    m_last.version = m_version;
    m_last.count = count;
    m_last.insideHits = m_insideHits - insideBefore;
    m_last.scanned = scanned;
    return Hits{m_hits.data(), m_hits.data() + count};
}

MemoryPickIndex::Statistics MemoryPickIndex::GetStatistics()
{
    CatchUp();
    Statistics statistics;
    statistics.entries = m_entries.size();
    statistics.grids = m_grids.size();
    statistics.scans = m_scans;
    statistics.cellWalks = m_cellWalks;
    statistics.renumberings = m_renumberings;
    statistics.insideHits = m_insideHits;
    // A node of the entry map: its key, its pointer and three links and a colour.
    const std::size_t mapNode = sizeof(zorv::ElementId) + sizeof(void*) * 4 + sizeof(int64_t);
    for (const auto& item : m_entries)
    {
        const Entry& entry = *item.second;
        statistics.bytes += mapNode + sizeof(Entry) + entry.outlines.capacity() * sizeof(GeometryOutline) +
                            entry.nodes.capacity() * sizeof(zorv::WeakPtr<zorv::IGraphicsNode>);
        for (const GeometryOutline& outline : entry.outlines)
        {
            statistics.bytes += outline.points.capacity() * sizeof(Vector3d);
        }
    }
    for (const std::unique_ptr<Grid>& grid : m_grids)
    {
        statistics.bytes += grid->GetBytes();
    }
    statistics.bytes += m_records.capacity() * sizeof(Record) +
                        m_laterNodes.capacity() * sizeof(zorv::WeakPtr<zorv::IGraphicsNode>) +
                        m_marks.capacity() * sizeof(uint64_t) + m_hits.capacity() * sizeof(Hit) +
                        m_hitRecords.capacity() * sizeof(Record);
    return statistics;
}

} // namespace memory
} // namespace platform
