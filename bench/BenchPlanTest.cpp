// The benchmark plan is what its figures claim: the element mix and density, the same plan for the same
// seed, every element in the full view, about 1 000 in the part view, a device really hosted on its wall,
// and cursor paths that stay where the benchmarks expect them.

#include "BenchPlan.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "zorv/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace Categories = zorv::BuiltInCategoryUniIdentities;
using bench::BenchPlan;
using bench::PlanElement;
using zorv::Vector3d;

// Keyed by the text of the identity, so the map needs an order only for strings. A category
// without elements gets no entry rather than a zero, which lets the size of the result stand for
// the number of categories present.
std::map<std::wstring, int> CountByCategory(const BenchPlan& plan)
{
    std::map<std::wstring, int> counts;
    for (const PlanElement& entry : plan.GetElements())
    {
        ++counts[entry.category.ToString()];
    }
    return counts;
}

// The length of a straight element along its only axis.
double Length(const PlanElement& entry, double halfWidth = 0.0)
{
    // The axis runs along x or y, so the longer side of the box is the length. A wall's box also
    // reaches half its thickness past each end: a box of 5200 by 200 with a half width of 100
    // gives 5000.
    return std::max(entry.box.maxX - entry.box.minX, entry.box.maxY - entry.box.minY) - 2.0 * halfWidth;
}

TEST(BenchPlanTest, TheMixOfElementsHasTheStatedSharesPlusTheHostedPair)
{
    struct Case
    {
        int count;
        // Takes what rounding leaves: of 1234 elements the other five kinds get 246 + 370 + 123 +
        // 61 + 61 = 861, so 373 remain, three more than a plain 30 % share.
        int pipingDevices;
        int airTerminals;
        int pipes;
        int walls;
        int grids;
        int referencePlanes;
    };
    // Shares rounded down; what rounding leaves over goes to the piping devices. Walls and piping devices
    // count the hosting wall and the hosted device.
    const Case cases[] = {{100, 30 + 1, 20, 30, 10 + 1, 5, 5},
                          {1000, 300 + 1, 200, 300, 100 + 1, 50, 50},
                          {1234, 373 + 1, 246, 370, 123 + 1, 61, 61}};
    for (const Case& c : cases)
    {
        // Puts the plan size into each failure message of this pass, since the cases share the
        // same checks.
        SCOPED_TRACE(c.count);
        BenchPlan plan(c.count);
        // The hosting wall and its device come on top of the requested count, hence the 2.
        ASSERT_EQ(static_cast<std::size_t>(c.count + 2), plan.GetElements().size());
        const std::map<std::wstring, int> counts = CountByCategory(plan);
        // A missing category makes at() throw, which fails the test just as a wrong count does.
        EXPECT_EQ(c.pipingDevices, counts.at(Categories::BICU_PIPING_DEVICE.ToString()));
        EXPECT_EQ(c.airTerminals, counts.at(Categories::BICU_HVAC_DEVICE.ToString()));
        EXPECT_EQ(c.pipes, counts.at(Categories::BICU_PIPING_CURVE.ToString()));
        EXPECT_EQ(c.walls, counts.at(Categories::BICU_WALL.ToString()));
        EXPECT_EQ(c.grids, counts.at(Categories::BICU_NEW_GRID.ToString()));
        EXPECT_EQ(c.referencePlanes, counts.at(Categories::BICU_REFERENCE_PLANE.ToString()));
        // The six lookups above have each found their key, so a size of six rules out a seventh
        // category.
        EXPECT_EQ(6u, counts.size());
        // One element per 4 m² (millimetres).
        EXPECT_NEAR(4.0e6, plan.GetSide() * plan.GetSide() / c.count, 1.0);
    }
}

TEST(BenchPlanTest, ElementsAreOfTheStatedSizesAndInsideThePlan)
{
    BenchPlan plan(2000);
    const double side = plan.GetSide();
    for (const PlanElement& entry : plan.GetElements())
    {
        const zorv::IElement* element = entry.element;
        // An assertion that ends the test here, because the lines below dereference the pointer.
        ASSERT_NE(nullptr, element);
        ASSERT_NE(nullptr, element->GetBasicInformation());
        // The branches below choose their limits by the recorded category, so it has to agree with
        // the element's own.
        EXPECT_EQ(entry.category, element->GetBasicInformation()->GetCategoryUid());
        // Only the middle of the box has to lie in the plan; a long element near the edge may
        // reach beyond it.
        const double midX = (entry.box.minX + entry.box.maxX) / 2.0;
        const double midY = (entry.box.minY + entry.box.maxY) / 2.0;
        // The raster may move a centre by 5 mm.
        EXPECT_TRUE(midX >= -5.0 && midX <= side + 5.0 && midY >= -5.0 && midY <= side + 5.0);
        if (entry.category == Categories::BICU_PIPING_CURVE)
        {
            EXPECT_GE(Length(entry), 1000.0 - 5.0);
            EXPECT_LE(Length(entry), 6000.0 + 5.0);
        }
        else if (entry.category == Categories::BICU_REFERENCE_PLANE)
        {
            EXPECT_GE(Length(entry), 2000.0 - 5.0);
            EXPECT_LE(Length(entry), 12000.0 + 5.0);
        }
        else if (entry.category == Categories::BICU_WALL && element != plan.GetHostWall())
        {
            // The shorter side is the thickness, which holds because a mixed wall is at least 2000
            // long and at most 300 thick. The hosting wall is added outside the mix, so these
            // limits are not applied to it.
            const double halfThickness =
                (std::min(entry.box.maxX - entry.box.minX, entry.box.maxY - entry.box.minY)) / 2.0;
            EXPECT_GE(halfThickness, 50.0);
            EXPECT_LE(halfThickness, 150.0);
            EXPECT_GE(Length(entry, halfThickness), 2000.0 - 5.0);
            EXPECT_LE(Length(entry, halfThickness), 8000.0 + 5.0);
        }
        else if (entry.category == Categories::BICU_NEW_GRID)
        {
            // A wing of the building, never longer than the plan.
            EXPECT_GE(Length(entry), std::min(side, 30000.0) - 5.0);
            // With 2000 elements the side is about 89 443 mm, the root of 2000 times 4 m², so here
            // the side is the upper limit and not the 90 m.
            EXPECT_LE(Length(entry), std::min(side, 90000.0) + 5.0);
        }
    }
}

TEST(BenchPlanTest, TheSameSeedGivesTheSamePlanAndAnotherSeedAnother)
{
    std::vector<PlanElement> first;
    {
        BenchPlan plan(500);
        // The copy outlives its plan, so its element pointers must not be followed afterwards; the
        // comparison below uses only categories and boxes.
        first = plan.GetElements();
    }
    auto same = [&](const BenchPlan& plan)
    {
        // Checked first, because the loop indexes both lists with the same i.
        if (plan.GetElements().size() != first.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < first.size(); ++i)
        {
            const PlanElement& a = first[i];
            const PlanElement& b = plan.GetElements()[i];
            // Coordinates are compared exactly, without a tolerance: the same seed has to repeat
            // the same numbers, in the same order of elements.
            if (!(a.category == b.category) || a.box.minX != b.box.minX || a.box.minY != b.box.minY ||
                a.box.maxX != b.box.maxX || a.box.maxY != b.box.maxY)
            {
                return false;
            }
        }
        return true;
    };
    {
        BenchPlan again(500);
        EXPECT_TRUE(same(again));
    }
    {
        BenchPlan other(500, BenchPlan::DefaultSeed + 1);
        // One differing coordinate or category is enough for this to hold.
        EXPECT_FALSE(same(other));
    }
}

TEST(BenchPlanTest, TheFullViewShowsEveryElementAndThePartViewAboutAThousand)
{
    BenchPlan plan(20000, BenchPlan::DefaultSeed, 1000);
    // Comparing sizes is enough, as the view's list is drawn from the plan's own elements. Both
    // include the hosted pair, so 20 002 are expected.
    EXPECT_EQ(plan.GetElements().size(), plan.GetElementsIn(plan.GetFullView()).size());
    ASSERT_NE(nullptr, plan.GetPartView());
    const std::size_t inPart = plan.GetElementsIn(plan.GetPartView()).size();
    // The positions are random, so the count is held to a range around the 1000 asked for.
    EXPECT_GT(inPart, 900u);
    EXPECT_LT(inPart, 1200u);

    // The central elements and the hosted pair are seen in both views.
    const bench::PlanBox part = plan.GetViewBox(plan.GetPartView());
    for (const zorv::IElement* element :
         {plan.GetCentralDevice(), plan.GetCentralPipe(), plan.GetHostWall(), plan.GetHostedDevice()})
    {
        ASSERT_NE(nullptr, element);
        // An element without position points gets a point just outside the plan's corner, far from
        // the part view around the centre, so the check below fails instead of following a null
        // pointer. For the wall and the pipe only the first point is tested.
        const Vector3d point = element->GetPositionPoints() ? element->GetPositionPoints()->GetPoint(0)
                                                            : Vector3d(-1.0, -1.0, 0.0);
        EXPECT_TRUE(point.X > part.minX && point.X < part.maxX && point.Y > part.minY && point.Y < part.maxY);
    }

    // No part view for a plan that is not larger than it.
    BenchPlan small(800, BenchPlan::DefaultSeed, 1000);
    EXPECT_EQ(nullptr, small.GetPartView());
}

TEST(BenchPlanTest, TheHostedDeviceStandsOnTheFaceOfItsWall)
{
    BenchPlan plan(100);
    const zorv::IElement* device = plan.GetHostedDevice();
    const zorv::IElement* wall = plan.GetHostWall();
    ASSERT_NE(nullptr, device);
    ASSERT_NE(nullptr, wall);
    EXPECT_EQ(wall->GetElementId(), device->GetHostElementId());
    EXPECT_EQ(Categories::BICU_PIPING_DEVICE, device->GetBasicInformation()->GetCategoryUid());
    EXPECT_EQ(Categories::BICU_WALL, wall->GetBasicInformation()->GetCategoryUid());
    ASSERT_NE(nullptr, device->GetPositionPoints());
    const Vector3d point = device->GetPositionPoints()->GetPoint(0);
    // The wall runs along x, so its upper face lies half the thickness, 100 mm, above the y of its
    // start point.
    EXPECT_NEAR(plan.GetHostWallStart().Y + BenchPlan::HostWallThickness / 2.0, point.Y, 1e-9);
    EXPECT_GT(point.X, plan.GetHostWallStart().X);
    EXPECT_LT(point.X, plan.GetHostWallEnd().X);
    // The central device is another one, not hosted.
    EXPECT_NE(device, plan.GetCentralDevice());
    // An element without a host reports a negative host id.
    EXPECT_LT(plan.GetCentralDevice()->GetHostElementId().AsInt64(), 0);
}

TEST(BenchPlanTest, CursorPathsStayInTheMiddleOfTheViewAndOnTheWall)
{
    BenchPlan plan(3000);
    zorv::IUiView* view = plan.GetFullView();
    const bench::PlanBox box = plan.GetViewBox(view);
    const double quarterX = (box.maxX - box.minX) / 4.0;
    const double quarterY = (box.maxY - box.minY) / 4.0;
    // The world width of 12 pixels depends on the scale of the view, so it is asked of the view
    // and not written as a length.
    const double step = zorv::UiViewUtility::ComputeWorldWidthFromPixel(view, 12);

    const std::vector<Vector3d> path = plan.MakeCursorPath(view, 500, 7);
    ASSERT_EQ(500u, path.size());
    EXPECT_EQ(path, plan.MakeCursorPath(view, 500, 7));
    EXPECT_NE(path, plan.MakeCursorPath(view, 500, 8));
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        // A quarter is cut off at each side: in a view from 0 to 80 000 the path keeps to 20 000
        // to 60 000. The limits themselves are allowed.
        EXPECT_GE(path[i].X, box.minX + quarterX);
        EXPECT_LE(path[i].X, box.maxX - quarterX);
        EXPECT_GE(path[i].Y, box.minY + quarterY);
        EXPECT_LE(path[i].Y, box.maxY - quarterY);
        if (i > 0)
        {
            // The limit holds for each axis alone, so a diagonal step may be up to about 17 pixels
            // long.
            EXPECT_LE(std::fabs(path[i].X - path[i - 1].X), step);
            EXPECT_LE(std::fabs(path[i].Y - path[i - 1].Y), step);
        }
    }

    const std::vector<Vector3d> wallPath = plan.MakeWallPath(200, 7);
    ASSERT_EQ(200u, wallPath.size());
    // Positive, because the wall's start is its end with the smaller x.
    const double length = plan.GetHostWallEnd().X - plan.GetHostWallStart().X;
    for (const Vector3d& point : wallPath)
    {
        EXPECT_NEAR(plan.GetHostWallStart().Y + BenchPlan::HostWallThickness / 2.0, point.Y, 1e-9);
        // A tenth of the wall is kept free at each end: on a wall of 6000 the path runs from 600
        // to 5400 past the start. The 1e-9 absorbs rounding in the product.
        EXPECT_GE(point.X, plan.GetHostWallStart().X + 0.1 * length - 1e-9);
        EXPECT_LE(point.X, plan.GetHostWallEnd().X - 0.1 * length + 1e-9);
    }
}

} // namespace
