/*
 * Builds a random building plan in a test scene and derives views, lists of visible elements and
 * cursor paths from it. The constructor resets the world, adds one or two views, shuffles a list
 * of element kinds, places them, and ends with a wall that carries a device. Each element is
 * recorded with its category and bounding box, which GetElementsIn later tests against a view's
 * rectangle. The random values come from one seeded sequence, so changing the order of the draws
 * changes the plan.
 */
#include "BenchPlan.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "zorv/DevService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace bench
{

namespace
{

namespace Categories = zorv::BuiltInCategoryUniIdentities;
using zorv::Vector3d;

enum class Kind
{
    PipingDevice,
    AirTerminal,
    Pipe,
    Wall,
    Grid,
    ReferencePlane
};

// Positions lie on a 10 mm raster, as drawn plans do: rows of aligned elements and exact ties occur.
double Snap10(double value)
{
    // 1234 becomes 1230 and 1235 becomes 1240, since std::round takes halves away from zero.
    return std::round(value / 10.0) * 10.0;
}

// The ends may come in either order. Equal ends with a half-width of 0 give a box without area,
// which stands for a device as a point. The half-width also extends the box beyond a wall's ends.
PlanBox BoxOf(const Vector3d& a, const Vector3d& b, double halfWidth)
{
    PlanBox box;
    box.minX = std::min(a.X, b.X) - halfWidth;
    box.maxX = std::max(a.X, b.X) + halfWidth;
    box.minY = std::min(a.Y, b.Y) - halfWidth;
    box.maxY = std::max(a.Y, b.Y) + halfWidth;
    return box;
}

// The ends of an axis-aligned segment of the given length around a centre.
std::pair<Vector3d, Vector3d> Segment(const Vector3d& centre, double length, bool alongX)
{
    const Vector3d half = alongX ? Vector3d(length / 2.0, 0.0, 0.0) : Vector3d(0.0, length / 2.0, 0.0);
    return {centre - half, centre + half};
}

} // namespace

// This is SplitMix64: the state advances by a fixed step with wrapping arithmetic, and only the
// returned copy is mixed. Equal seeds give equal sequences, and a seed of 0 works like any other.
uint64_t PlanRandom::Next()
{
    m_state += 0x9e3779b97f4a7c15ull;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double PlanRandom::Unit()
{
    // The upper 53 bits fit a double exactly and the divisor is 2^53, so the result is at least 0
    // and always below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double PlanRandom::Between(double low, double high)
{
    return low + (high - low) * Unit();
}

int PlanRandom::Below(int count)
{
    // The test keeps a count of 0 from reaching the remainder; a positive count gives 0 to count -
    // 1.
    return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(count));
}

BenchPlan::BenchPlan(int elementCount, uint64_t seed, int partViewElements) : m_elementCount(elementCount)
{
    platform::testing::ResetWorld();
    m_scene = std::make_unique<platform::testing::Scene>();

    // The side grows with the root of the count, which keeps the density equal: four times the
    // elements give twice the side.
    m_side = std::sqrt(AreaPerElement * elementCount);
    m_centre = Vector3d(Snap10(m_side / 2.0), Snap10(m_side / 2.0), 0.0);

    // The full view shows the whole plan with a small margin: 1000 x 800 pixels.
    platform::testing::ViewOptions fullOptions;
    fullOptions.target = m_centre;
    // The height is the shorter side of the viewport and so sets the scale: the view spans 1.04
    // times the plan's side vertically and 1.3 times horizontally.
    fullOptions.worldPerPixel = m_side * 1.04 / fullOptions.height;
    m_fullView = m_scene->AddPlanView(fullOptions);
    if (partViewElements > 0 && partViewElements < elementCount)
    {
        platform::testing::ViewOptions partOptions;
        partOptions.target = m_centre;
        // Solves for the scale at which the viewport covers the area of the wanted number of
        // elements. The number in view is approximate, as positions are random and long elements
        // reach in from outside.
        partOptions.worldPerPixel =
            std::sqrt(AreaPerElement * partViewElements / (partOptions.width * partOptions.height));
        m_partView = m_scene->AddPlanView(partOptions);
    }

    // Exact shares; the rounding remainder goes to the piping devices.
    std::vector<Kind> kinds;
    kinds.reserve(static_cast<std::size_t>(elementCount));
    const auto share = [&](double fraction) { return static_cast<int>(std::floor(elementCount * fraction)); };
    const std::pair<Kind, int> counts[] = {{Kind::AirTerminal, share(0.20)},
                                           {Kind::Pipe, share(0.30)},
                                           {Kind::Wall, share(0.10)},
                                           {Kind::Grid, share(0.05)},
                                           {Kind::ReferencePlane, share(0.05)}};
    for (const auto& entry : counts)
    {
        kinds.insert(kinds.end(), static_cast<std::size_t>(entry.second), entry.first);
    }
    // For 10 elements the shares are 2, 3, 1, 0 and 0, which leaves 4 piping devices. The shares
    // add up to at most 70 percent, so the subtraction does not wrap.
    kinds.insert(kinds.end(), static_cast<std::size_t>(elementCount) - kinds.size(), Kind::PipingDevice);

    PlanRandom random(seed ^ static_cast<uint64_t>(elementCount));
    // Fisher-Yates shuffle: position i - 1 swaps with a position from 0 to i - 1, itself included.
    // Without it the elements would be created in blocks of one kind.
    for (std::size_t i = kinds.size(); i > 1; --i)
    {
        std::swap(kinds[i - 1], kinds[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
    }

    const Vector3d directions[] = {Vector3d::UnitX, Vector3d(-1.0, 0.0, 0.0), Vector3d::UnitY,
                                   Vector3d(0.0, -1.0, 0.0)};
    // Two more for the hosting wall and its device, added after the loop.
    m_elements.reserve(kinds.size() + 2);
    // Infinity lets the first candidate win; the strict comparisons below keep the earlier one on
    // a tie.
    double bestDevice = std::numeric_limits<double>::infinity();
    double bestPipe = std::numeric_limits<double>::infinity();
    for (const Kind kind : kinds)
    {
        const Vector3d at(Snap10(random.Between(0.0, m_side)), Snap10(random.Between(0.0, m_side)), 0.0);
        // Drawn for devices too, although they pick from four directions instead; moving it into
        // the cases would shift the later random values.
        const bool alongX = random.Below(2) == 0;
        switch (kind)
        {
        case Kind::PipingDevice:
        case Kind::AirTerminal:
        {
            const zorv::UniIdentity& category =
                kind == Kind::PipingDevice ? Categories::BICU_PIPING_DEVICE : Categories::BICU_HVAC_DEVICE;
            zorv::IElement* device = m_scene->AddDevice(at, directions[random.Below(4)], category);
            AddElement(device, category, BoxOf(at, at, 0.0));
            const double distance = zorv::Vector3dUtils::Distance(at, m_centre);
            // Air terminals share this case but cannot become the central device.
            if (kind == Kind::PipingDevice && distance < bestDevice)
            {
                bestDevice = distance;
                m_centralDevice = device;
            }
            break;
        }
        case Kind::Pipe:
        {
            const auto ends = Segment(at, Snap10(random.Between(1000.0, 6000.0)), alongX);
            zorv::IElement* pipe = m_scene->AddPipe(ends.first, ends.second, Categories::BICU_PIPING_CURVE);
            AddElement(pipe, Categories::BICU_PIPING_CURVE, BoxOf(ends.first, ends.second, 0.0));
            const double distance = zorv::Vector3dUtils::Distance(at, m_centre);
            if (distance < bestPipe)
            {
                bestPipe = distance;
                m_centralPipe = pipe;
            }
            break;
        }
        case Kind::Wall:
        {
            const auto ends = Segment(at, Snap10(random.Between(2000.0, 8000.0)), alongX);
            // Gives 100, 150, 200, 250 or 300.
            const double thickness = 100.0 + 50.0 * random.Below(5);
            AddElement(m_scene->AddWall(ends.first, ends.second, thickness), Categories::BICU_WALL,
                       BoxOf(ends.first, ends.second, thickness / 2.0));
            break;
        }
        case Kind::Grid:
        {
            // A grid line runs through a wing of the building, never longer than the plan.
            const double length = std::min(m_side, Snap10(random.Between(30000.0, 90000.0)));
            // The line is centred on its random point, so it can still run past the plan's edge.
            const auto ends = Segment(at, length, alongX);
            AddElement(m_scene->AddGrid(ends.first, ends.second), Categories::BICU_NEW_GRID,
                       BoxOf(ends.first, ends.second, 0.0));
            break;
        }
        case Kind::ReferencePlane:
        {
            const auto ends = Segment(at, Snap10(random.Between(2000.0, 12000.0)), alongX);
            AddElement(m_scene->AddReferencePlane(ends.first, ends.second), Categories::BICU_REFERENCE_PLANE,
                       BoxOf(ends.first, ends.second, 0.0));
            break;
        }
        }
    }

    // The hosting wall: 6 m along x, 3 m above the centre; the device stands on its upper face.
    const double thickness = HostWallThickness;
    m_hostWallStart = m_centre + Vector3d(-3000.0, 3000.0, 0.0);
    m_hostWallEnd = m_centre + Vector3d(3000.0, 3000.0, 0.0);
    m_hostWall = m_scene->AddWall(m_hostWallStart, m_hostWallEnd, thickness);
    AddElement(m_hostWall, Categories::BICU_WALL, BoxOf(m_hostWallStart, m_hostWallEnd, thickness / 2.0));
    const Vector3d onFace = (m_hostWallStart + m_hostWallEnd) / 2.0 + Vector3d(0.0, thickness / 2.0, 0.0);
    // The wall's element id names the host, so the wall has to be added first.
    m_hostedDevice = m_scene->AddDevice(onFace, Vector3d::UnitY, Categories::BICU_PIPING_DEVICE,
                                        m_hostWall->GetElementId());
    AddElement(m_hostedDevice, Categories::BICU_PIPING_DEVICE, BoxOf(onFace, onFace, 0.0));

    m_scene->SetCurrentView(m_fullView);
    // Done last, so that warnings found later do not stem from building the plan.
    zorv::DebugMessageMgr::ClearWarnings();
}

BenchPlan::~BenchPlan()
{
    // The selection is cleared while the scene's elements still exist.
    platform::testing::Scene::ClearSelection();
    m_scene.reset();
    platform::testing::ResetWorld();
}

void BenchPlan::AddElement(zorv::IElement* element, const zorv::UniIdentity& category, const PlanBox& box)
{
    PlanElement entry;
    entry.element = element;
    entry.category = category;
    entry.box = box;
    m_elements.push_back(entry);
}

PlanBox BenchPlan::GetViewBox(const zorv::IUiView* view) const
{
    // Both views look at the centre.
    const double w = zorv::UiViewUtility::ComputeWorldWidthFromPixel(view, 1);
    PlanBox box;
    box.minX = m_centre.X - w * view->GetViewportWidth() / 2.0;
    box.maxX = m_centre.X + w * view->GetViewportWidth() / 2.0;
    box.minY = m_centre.Y - w * view->GetViewportHeight() / 2.0;
    box.maxY = m_centre.Y + w * view->GetViewportHeight() / 2.0;
    return box;
}

// The pointers lead into m_elements and hold only while the plan lives and no element is added. A
// box that overlaps the view is enough, even if the element's centre lies outside.
std::vector<const PlanElement*> BenchPlan::GetElementsIn(const zorv::IUiView* view) const
{
    const PlanBox viewBox = GetViewBox(view);
    std::vector<const PlanElement*> inView;
    for (const PlanElement& entry : m_elements)
    {
        if (entry.box.Overlaps(viewBox))
        {
            inView.push_back(&entry);
        }
    }
    return inView;
}

std::vector<Vector3d> BenchPlan::MakeCursorPath(const zorv::IUiView* view, int length, uint64_t seed) const
{
    const PlanBox viewBox = GetViewBox(view);
    // The walk stays in the middle half of the view. In a view 8000 wide, x starts 1000 left of
    // the centre and keeps within 2000 on either side of it.
    const double quarterX = (viewBox.maxX - viewBox.minX) / 4.0;
    const double quarterY = (viewBox.maxY - viewBox.minY) / 4.0;
    const double step = zorv::UiViewUtility::ComputeWorldWidthFromPixel(view, 12);
    PlanRandom random(seed);
    // Start away from the centre, where the central elements and the hosted wall stand.
    Vector3d at = m_centre + Vector3d(-quarterX / 2.0, -quarterY / 2.0, 0.0);
    std::vector<Vector3d> path;
    path.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
    {
        // Each coordinate moves by at most the width of 12 pixels a step, so the path has the same
        // pace on screen at any scale.
        at.X =
            std::clamp(at.X + random.Between(-step, step), viewBox.minX + quarterX, viewBox.maxX - quarterX);
        at.Y =
            std::clamp(at.Y + random.Between(-step, step), viewBox.minY + quarterY, viewBox.maxY - quarterY);
        path.push_back(at);
    }
    return path;
}

std::vector<Vector3d> BenchPlan::MakeWallPath(int length, uint64_t seed) const
{
    PlanRandom random(seed);
    const Vector3d along = m_hostWallEnd - m_hostWallStart;
    const Vector3d face(0.0, HostWallThickness / 2.0, 0.0);
    std::vector<Vector3d> path;
    path.reserve(static_cast<std::size_t>(length));
    double t = 0.5;
    for (int i = 0; i < length; ++i)
    {
        // t is the fraction of the way along the wall. On the 6 m wall a step is at most 120 mm,
        // and the clamp keeps the cursor 600 mm from either end.
        t = std::clamp(t + random.Between(-0.02, 0.02), 0.1, 0.9);
        path.push_back(m_hostWallStart + along * t + face);
    }
    return path;
}

} // namespace bench
