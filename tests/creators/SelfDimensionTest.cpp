// Own dimensions: the length and angle of two-point drive objects, the arc and radius of arcs.

#include "CreatorTestSupport.h"

#include <ostream>

namespace
{

using creatortest::AngleAbout;
using creatortest::CreatorSceneTest;
using creatortest::DimensionsOfKind;
using creatortest::LengthDimensionsOf;
using platform::testing::Scene;
using quil::ITemporaryArcBy3PtsDimension;
using quil::ITemporaryArcDimension;
using quil::ITemporaryDimensionCreator;
using quil::ITemporaryLengthDimension;
using quil::ITemporaryRadiusDimension;
using quil::TemporaryDimensionCreatorFactory;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

// The plan view's N = U x R.
const Vector3d kNormal(0.0, 0.0, -1.0);

class SelfDimensions : public CreatorSceneTest
{
protected:
    // Both creators are made after the base set-up and kept for the whole test, so one creator can
    // serve several drive objects in turn.
    void SetUp() override
    {
        CreatorSceneTest::SetUp();
        m_linear = TemporaryDimensionCreatorFactory::Create(1);
        m_arc = TemporaryDimensionCreatorFactory::Create(2);
    }

    // Releases the creators before the base fixture takes down its own objects, the reverse of the
    // order in SetUp.
    void TearDown() override
    {
        m_linear.reset();
        m_arc.reset();
        CreatorSceneTest::TearDown();
    }

    // Makes a new proxy at each call, so a test that draws several lines starts with an empty
    // dimension list every time and needs no clear in between.
    quil::TemporaryDimensionProxyDriveObjectBase* DrawLine(const Vector3d& p0, const Vector3d& p1)
    {
        quil::TemporaryDimensionProxyDriveObjectBase* proxy = MakeLinearProxy(Categories::BICU_PIPING_CURVE);
        PlacePoints(proxy, {p0, p1});
        return proxy;
    }

    // Takes the creator type from the selected drive object, so pipes, grids and arcs all go
    // through the same helper. The creator is a temporary that is gone after the statement, while
    // the dimensions stay with the drive object. EXPECT_TRUE is used because GoogleTest's fatal
    // assertions do not compile in a function that returns a value.
    quil::TemporaryDimensionDriveObjectBase* SelectAndBuild(zorv::IElement* element)
    {
        quil::TemporaryDimensionDriveObjectBase* drive = Select(element);
        EXPECT_TRUE(TemporaryDimensionCreatorFactory::Create(drive->m_elementType)
                        ->CreateSelfDimension(m_view, nullptr, drive));
        return drive;
    }

    zorv::OwnerPtr<ITemporaryDimensionCreator> m_linear;
    zorv::OwnerPtr<ITemporaryDimensionCreator> m_arc;
};

struct AxisCase
{
    const char* name;
    Vector3d p0;
    Vector3d p1;
    double length;
    // 2 for a line running with the view's right or up direction, 1 for one running against it.
    int side;
};

// Lets GoogleTest print the case name in its messages rather than the bytes of the struct.
void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineAlongViewAxes : public SelfDimensions, public ::testing::WithParamInterface<AxisCase>
{
};

// A line along a view axis gets a length and no angle, hence the total of one. Swapping the two
// points keeps the length and changes the side, so the side depends on the sense in which the line
// was drawn.
TEST_P(LineAlongViewAxes, HasOnlyItsLengthOnTheSideOfItsSense)
{
    const AxisCase& c = GetParam();
    quil::TemporaryDimensionProxyDriveObjectBase* proxy = DrawLine(c.p0, c.p1);
    ASSERT_TRUE(m_linear->CreateSelfDimension(m_view, nullptr, proxy));

    ASSERT_EQ(proxy->GetTemporaryDimensionCount(), 1);
    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(proxy);
    ASSERT_EQ(lengths.size(), 1u);
    const ITemporaryLengthDimension* length = lengths[0];
    EXPECT_NEAR(length->GetValue(), c.length, 1e-9);
    EXPECT_EQ(length->GetSide(), c.side);
    EXPECT_EQ(length->GetDrivedType(), 1);
    // A line still being drawn has no element yet, so the dimension names none as driven. Its two
    // ends refer to the proxy's points by index instead.
    EXPECT_EQ(length->GetDrivenElementId(), zorv::ElementId::InvalidID);
    EXPECT_TRUE(length->IsSameDirectionOnly());
    const auto* first = zorv::Query<quil::ITemporaryDimensionProxyReference>(length->GetTargetReference());
    const auto* second = zorv::Query<quil::ITemporaryDimensionProxyReference>(length->GetOtherReference());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The target is the point drawn last, and the other end is the first point. Code that reads
    // the two ends must not assume drawing order.
    EXPECT_EQ(first->GetPointIndex(), 1);
    EXPECT_EQ(second->GetPointIndex(), 0);
    // With a tolerance of zero the reference has to return the drawn point itself, without any
    // rounding on the way through the view.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(first->GetCoordinate(ModelView()).GetOrigin(), c.p1, 0.0));
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(second->GetCoordinate(ModelView()).GetOrigin(), c.p0, 0.0));
}

// Two axes in both senses. The case names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineAlongViewAxes,
    ::testing::Values(AxisCase{"WithRight", Vector3d(0, 0, 0), Vector3d(3000, 0, 0), 3000.0, 2},
                      AxisCase{"AgainstRight", Vector3d(3000, 0, 0), Vector3d(0, 0, 0), 3000.0, 1},
                      AxisCase{"WithUp", Vector3d(0, 0, 0), Vector3d(0, 2000, 0), 2000.0, 2},
                      AxisCase{"AgainstUp", Vector3d(0, 2000, 0), Vector3d(0, 0, 0), 2000.0, 1}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

// Three slopes with legs of 3000 and 4000, so the length is 5000 throughout while the angle
// changes with the direction. For the first one the angle from up is about 36.87 degrees.
TEST_F(SelfDimensions, ObliqueLineGetsLengthAndAngleFromTheUpDirection)
{
    // These are offsets from the start at (100, 200) and not end points. The start lies away from
    // the origin so that a reference placed at the origin by mistake would show.
    for (const Vector3d& p1 : {Vector3d(3000, 4000, 0), Vector3d(-3000, 4000, 0), Vector3d(3000, -4000, 0)})
    {
        quil::TemporaryDimensionProxyDriveObjectBase* proxy =
            DrawLine(Vector3d(100, 200, 0), Vector3d(100, 200, 0) + p1);
        ASSERT_TRUE(m_linear->CreateSelfDimension(m_view, nullptr, proxy));

        // The length is listed before the angle, and the two queries below depend on that order.
        const std::vector<quil::ITemporaryDimension*> dimensions = proxy->GetTemporaryDimensions();
        ASSERT_EQ(dimensions.size(), 2u);
        const auto* length = zorv::Query<ITemporaryLengthDimension>(dimensions[0]);
        const auto* angle = zorv::Query<ITemporaryArcDimension>(dimensions[1]);
        ASSERT_NE(length, nullptr);
        ASSERT_NE(angle, nullptr);
        EXPECT_NEAR(length->GetValue(), 5000.0, 1e-9);
        const Vector3d lineDir = p1.GetNormalized();
        // The expected value turns from the up direction to the line about the plan's normal. As
        // that normal is -Z, the turn runs clockwise when seen in plan.
        EXPECT_NEAR(angle->GetValue(), AngleAbout(Vector3d::UnitY, lineDir, kNormal), 1e-9);
        // The angle's text stands left of the line seen along it.
        EXPECT_EQ(length->GetSide(), 1);

        const auto* onLine =
            zorv::Query<quil::ITemporaryDimensionProxyReference>(angle->GetTargetReference());
        const auto* up = zorv::Query<quil::ITemporaryDimensionProxyReference>(angle->GetOtherReference());
        ASSERT_NE(onLine, nullptr);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(onLine->GetPointIndex(), 1);
        EXPECT_EQ(up->GetPointIndex(), 0);
        // In an angle reference the X axis of the coordinate carries the direction of the leg. The
        // leg on the line belongs to the end point, the upright leg to the start point.
        EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(onLine->GetCoordinate(ModelView()).GetX(), lineDir, 1e-12));
        EXPECT_TRUE(
            zorv::Vector3dUtils::IsEqual(up->GetCoordinate(ModelView()).GetX(), Vector3d::UnitY, 1e-12));
        EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(up->GetCoordinate(ModelView()).GetOrigin(),
                                                 Vector3d(100, 200, 0), 0.0));
    }
}

// The points differ by 1000 in height and coincide in plan, so there is no line to measure. That
// is an accepted state while drawing: the call succeeds and logs nothing.
TEST_F(SelfDimensions, PointsOnOneSpotOfThePlanGiveNothing)
{
    quil::TemporaryDimensionProxyDriveObjectBase* proxy =
        DrawLine(Vector3d(500, 500, 0), Vector3d(500, 500, 1000));
    EXPECT_TRUE(m_linear->CreateSelfDimension(m_view, nullptr, proxy));
    EXPECT_EQ(proxy->GetTemporaryDimensionCount(), 0);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // Projections that differ at all, however little, are a line: the comparison is exact.
    quil::TemporaryDimensionProxyDriveObjectBase* hair =
        DrawLine(Vector3d(500, 500, 0), Vector3d(500 + 1e-10, 500, 1000));
    // Near 500 neighbouring doubles are about 5.7e-14 apart, so an offset of 1e-10 survives the
    // addition. The line runs with the right direction, which gives side 2 and no angle. A
    // tolerance in the comparison would make this part fail.
    EXPECT_TRUE(m_linear->CreateSelfDimension(m_view, nullptr, hair));
    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(hair);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(lengths[0]->GetSide(), 2);
    EXPECT_EQ(hair->GetTemporaryDimensionCount(), 1);
}

TEST_F(SelfDimensions, LinearNeedsTwoPointsAViewAndAWorkPlane)
{
    quil::TemporaryDimensionProxyDriveObjectBase* arc = MakeArcBy3PtsProxy(Categories::BICU_PIPING_CURVE);
    PlacePoints(arc, {Vector3d(0, 0, 0), Vector3d(3000, 0, 0), Vector3d(1500, 1000, 0)});
    // Calls the linear step directly with three points where it needs exactly two. Going through
    // the general entry point would leave open which step had refused them.
    EXPECT_FALSE(m_linear->CreateSelfDimensionAsLinear(m_view, nullptr, arc));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"参考点个数异常"), 1);

    quil::TemporaryDimensionProxyDriveObjectBase* line = DrawLine(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    // The check at the end compares the whole list of messages, so the warning from the arc above
    // has to go first.
    zorv::DebugMessageMgr::ClearWarnings();
    EXPECT_FALSE(m_linear->CreateSelfDimensionAsLinear(nullptr, nullptr, line));
    EXPECT_FALSE(m_linear->CreateSelfDimensionAsLinear(m_view, nullptr, nullptr));
    // Done last because it changes the view for all later calls, while the first two need a
    // failure of their own. The line is oblique and would otherwise get a length and an angle, so
    // the final zero means that all three calls stopped before adding anything.
    m_scene->SetWorkPlaneAvailable(m_view, false);
    EXPECT_FALSE(m_linear->CreateSelfDimensionAsLinear(m_view, nullptr, line));
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              (std::vector<std::wstring>{L"pCurrentView为空", L"pDriveObject为空", L"opWorkPlane为空"}));
    EXPECT_EQ(line->GetTemporaryDimensionCount(), 0);
}

// Both helpers check the view, then the drive object, then the direction, and answer with nullptr
// and one warning. A zero vector counts as a missing direction. The expected list follows the
// order of the calls, so a new call here needs its message at the same position.
TEST_F(SelfDimensions, UtilsRefuseMissingArguments)
{
    quil::TemporaryDimensionProxyDriveObjectBase* line = DrawLine(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    using Utils = quil::TemporaryDimensionCreatorUtils;
    EXPECT_EQ(Utils::CreateLengthDimensionForLinear(nullptr, line, Vector3d::UnitX), nullptr);
    EXPECT_EQ(Utils::CreateLengthDimensionForLinear(m_view, nullptr, Vector3d::UnitX), nullptr);
    EXPECT_EQ(Utils::CreateLengthDimensionForLinear(m_view, line, Vector3d::Zero), nullptr);
    EXPECT_EQ(Utils::CreateArcDimensionForLinear(nullptr, line, Vector3d::UnitX), nullptr);
    EXPECT_EQ(Utils::CreateArcDimensionForLinear(m_view, nullptr, Vector3d::UnitX), nullptr);
    EXPECT_EQ(Utils::CreateArcDimensionForLinear(m_view, line, Vector3d::Zero), nullptr);
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              (std::vector<std::wstring>{L"pUiView为空", L"pDriveObject为空", L"lineDir为空", L"pUiView为空",
                                         L"pDriveObject为空", L"lineDir为空"}));
}

TEST_F(SelfDimensions, FailedLengthLeavesTheAngleAndTheSideRule)
{
    quil::TemporaryDimensionProxyDriveObjectBase* line = DrawLine(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    // Placed after drawing and just before the build, so that the failure falls on the length,
    // which is created first.
    quil::TemporaryDimensionTesting::FailNextCreations(0, 1);
    // The build still returns true: a failed length is logged and the angle is made all the same.
    // Callers cannot learn of the loss from the return value.
    EXPECT_TRUE(m_linear->CreateSelfDimension(m_view, nullptr, line));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"创建自身长度标注失败"), 1);
    EXPECT_TRUE(LengthDimensionsOf(line).empty());
    EXPECT_EQ(DimensionsOfKind<ITemporaryArcDimension>(line).size(), 1u);
}

// A free pipe gets both dimensions, and both drive the pipe itself: the length with driven type 1
// and the angle with driven type 2.
TEST_F(SelfDimensions, SelectedPipeFreeAtBothEnds)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(-1500, -2000, 0), Vector3d(1500, 2000, 0));
    quil::TemporaryDimensionDriveObjectBase* drive = SelectAndBuild(pipe);

    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(drive);
    const std::vector<ITemporaryArcDimension*> angles = DimensionsOfKind<ITemporaryArcDimension>(drive);
    ASSERT_EQ(lengths.size(), 1u);
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_NEAR(lengths[0]->GetValue(), 5000.0, 1e-6);
    EXPECT_EQ(lengths[0]->GetDrivedType(), 1);
    EXPECT_EQ(lengths[0]->GetDrivenElementId(), pipe->GetElementId());
    EXPECT_EQ(lengths[0]->GetSide(), 1);

    // Measured from the up direction at the pipe's middle to the pipe at its end.
    EXPECT_NEAR(angles[0]->GetValue(), AngleAbout(Vector3d::UnitY, Vector3d(0.6, 0.8, 0), kNormal), 1e-6);
    EXPECT_EQ(angles[0]->GetDrivedType(), 2);
    EXPECT_EQ(angles[0]->GetDrivenElementId(), pipe->GetElementId());
    const auto* onPipe =
        zorv::Query<quil::ITemporaryDimensionPositioningReference>(angles[0]->GetTargetReference());
    const auto* leg =
        zorv::Query<quil::ITemporaryDimensionPositioningReference>(angles[0]->GetOtherReference());
    ASSERT_NE(onPipe, nullptr);
    ASSERT_NE(leg, nullptr);
    // For a free pipe the leg on the pipe sits at its end, factor 1.0.
    EXPECT_EQ(onPipe->GetDirectionType(), 2);
    EXPECT_DOUBLE_EQ(onPipe->GetFactor(), 1.0);
    // The second leg has no element behind it, so its direction is stored in the reference. It
    // stands at the middle, factor 0.5, and the middle of (-1500, -2000) and (1500, 2000) is the
    // origin.
    EXPECT_EQ(leg->GetDirectionType(), 5);
    EXPECT_DOUBLE_EQ(leg->GetFactor(), 0.5);
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(leg->GetDirection(), Vector3d::UnitY, 0.0));
    EXPECT_TRUE(
        zorv::Vector3dUtils::IsEqual(leg->GetCoordinate(ModelView()).GetOrigin(), Vector3d::Zero, 1e-9));
}

// A grid gets no length, whatever its direction, but an oblique one still gets its angle. A grid
// along the right direction has no angle either and ends up with nothing, which is normal and logs
// no warning.
TEST_F(SelfDimensions, SelectedGridHasNoOwnLength)
{
    zorv::IElement* oblique = m_scene->AddGrid(Vector3d(-1500, -2000, 0), Vector3d(1500, 2000, 0));
    zorv::IElement* alongRight = m_scene->AddGrid(Vector3d(-3000, 3000, 0), Vector3d(3000, 3000, 0));

    quil::TemporaryDimensionDriveObjectBase* drive = SelectAndBuild(oblique);
    EXPECT_TRUE(LengthDimensionsOf(drive).empty());
    EXPECT_EQ(DimensionsOfKind<ITemporaryArcDimension>(drive).size(), 1u);

    // Cleared before the helper selects the second element of this test.
    m_selected = nullptr;
    drive = SelectAndBuild(alongRight);
    EXPECT_EQ(drive->GetTemporaryDimensionCount(), 0);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// With both ends held, neither length nor angle is offered. Two kinds of tie are tried, joined and
// connected, with the same result. Both pipes are oblique, so a free one would have got two
// dimensions and the zero is not due to its direction.
TEST_F(SelfDimensions, PipeHeldAtBothEndsGetsNeither)
{
    zorv::IElement* joined = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    zorv::IElement* before = m_scene->AddPipe(Vector3d(-3000, 0, 0), Vector3d(0, 0, 0));
    zorv::IElement* after = m_scene->AddPipe(Vector3d(3000, 4000, 0), Vector3d(3000, 8000, 0));
    // The number after an element names its end: the start of this pipe, 0, lies on the end of the
    // one before it, 1, at the origin.
    m_scene->Join(joined, 0, before, 1);
    m_scene->Join(joined, 1, after, 0);
    EXPECT_EQ(SelectAndBuild(joined)->GetTemporaryDimensionCount(), 0);

    m_selected = nullptr;
    zorv::IElement* connected = m_scene->AddPipe(Vector3d(0, -3000, 0), Vector3d(3000, 1000, 0));
    zorv::IElement* left = m_scene->AddPipe(Vector3d(-3000, -3000, 0), Vector3d(0, -3000, 0));
    zorv::IElement* right = m_scene->AddPipe(Vector3d(3000, 1000, 0), Vector3d(4000, 1000, 0));
    m_scene->Connect(connected, 0, left, 1);
    m_scene->Connect(connected, 1, right, 0);
    EXPECT_EQ(SelectAndBuild(connected)->GetTemporaryDimensionCount(), 0);
}

// The start is free, so the length stays. The neighbour at the other end is an arc, which gives no
// leg for an angle, and the up direction is not used in its place.
TEST_F(SelfDimensions, PipeJoinedToAnArcKeepsOnlyItsLength)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    zorv::IElement* arc =
        m_scene->AddArcPipe(Vector3d(3000, 4000, 0), Vector3d(3000, -4000, 0), Vector3d(7000, 0, 0));
    m_scene->Join(pipe, 1, arc, 0);

    quil::TemporaryDimensionDriveObjectBase* drive = SelectAndBuild(pipe);
    EXPECT_EQ(LengthDimensionsOf(drive).size(), 1u);
    EXPECT_TRUE(DimensionsOfKind<ITemporaryArcDimension>(drive).empty());
}

// The joint is at (3000, 4000). From there the neighbour goes up and the pipe goes back along
// (-0.6, -0.8), which makes about 143.13 degrees. The other way round would be about 216.87, and
// the smaller one is expected.
TEST_F(SelfDimensions, PipeJoinedAtOneEndIsMeasuredAgainstItsNeighbour)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    zorv::IElement* neighbour = m_scene->AddPipe(Vector3d(3000, 4000, 0), Vector3d(3000, 8000, 0));
    m_scene->Join(pipe, 1, neighbour, 0);

    quil::TemporaryDimensionDriveObjectBase* drive = SelectAndBuild(pipe);
    ASSERT_EQ(LengthDimensionsOf(drive).size(), 1u);
    const std::vector<ITemporaryArcDimension*> angles = DimensionsOfKind<ITemporaryArcDimension>(drive);
    ASSERT_EQ(angles.size(), 1u);
    // Between the neighbour, leaving the joint upwards, and the pipe seen from the joint: the smaller angle.
    EXPECT_NEAR(angles[0]->GetValue(), AngleAbout(Vector3d(-0.6, -0.8, 0), Vector3d::UnitY, kNormal), 1e-6);
    const auto* onPipe =
        zorv::Query<quil::ITemporaryDimensionPositioningReference>(angles[0]->GetTargetReference());
    const auto* leg =
        zorv::Query<quil::ITemporaryDimensionPositioningReference>(angles[0]->GetOtherReference());
    ASSERT_NE(onPipe, nullptr);
    ASSERT_NE(leg, nullptr);
    // A free pipe has type 2 and factor 1.0 at this place. Here the joint is at the pipe's end, so
    // the reference moves to the start, factor 0.0, and takes type 3.
    EXPECT_EQ(onPipe->GetDirectionType(), 3);
    EXPECT_DOUBLE_EQ(onPipe->GetFactor(), 0.0);
    // The neighbour touches the joint with its start, so its leg is taken at its far end. Both
    // legs are thus placed away from the joint.
    EXPECT_DOUBLE_EQ(leg->GetFactor(), 1.0);
}

// The other end is free, so the length is still made. The angle fails for want of a second
// connector to give a direction, and the up direction does not stand in for it.
TEST_F(SelfDimensions, ConnectedNeighbourWithoutDirectionGivesNoAngle)
{
    // A fitting at the pipe's start whose only valid connector is the one on the pipe.
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    zorv::IElement* fitting =
        m_scene->AddFitting(Vector3d::Zero, {zorv::Coordinate3d(Vector3d::Zero, Vector3d(-0.6, -0.8, 0))});
    m_scene->ConnectFitting(fitting, 0, pipe, 0);

    quil::TemporaryDimensionDriveObjectBase* drive = SelectAndBuild(pipe);
    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(drive);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_TRUE(DimensionsOfKind<ITemporaryArcDimension>(drive).empty());
    // Without an angle an oblique line has no preferred side.
    EXPECT_EQ(lengths[0]->GetSide(), 0);
}

// The second connector points down, and it provides the leg that was missing with a single
// connector. Between (0.6, 0.8) and (0, -1) the smaller angle is about 143.13 degrees.
TEST_F(SelfDimensions, ConnectedNeighbourGivesTheSecondLeg)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 4000, 0));
    zorv::IElement* fitting =
        m_scene->AddFitting(Vector3d::Zero, {zorv::Coordinate3d(Vector3d::Zero, Vector3d(-0.6, -0.8, 0)),
                                             zorv::Coordinate3d(Vector3d::Zero, Vector3d(0, -1, 0))});
    m_scene->ConnectFitting(fitting, 0, pipe, 0);

    quil::TemporaryDimensionDriveObjectBase* drive = SelectAndBuild(pipe);
    const std::vector<ITemporaryArcDimension*> angles = DimensionsOfKind<ITemporaryArcDimension>(drive);
    ASSERT_EQ(angles.size(), 1u);
    // The smaller angle between the two legs.
    EXPECT_NEAR(angles[0]->GetValue(), AngleAbout(Vector3d(0.6, 0.8, 0), Vector3d(0, -1, 0), kNormal), 1e-6);
    const auto* leg =
        zorv::Query<quil::ITemporaryDimensionPositioningReference>(angles[0]->GetOtherReference());
    ASSERT_NE(leg, nullptr);
    EXPECT_DOUBLE_EQ(leg->GetFactor(), 0.0);
    // The direction comes from the fitting's connector and is stored in the reference, as the up
    // direction is for a free pipe.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(leg->GetDirection(), Vector3d(0, -1, 0), 1e-12));
    ASSERT_EQ(LengthDimensionsOf(drive).size(), 1u);
    // With an angle present the length has a side again. The same pipe without an angle expects 0.
    EXPECT_EQ(LengthDimensionsOf(drive)[0]->GetSide(), 1);
}

// The three points form the upper half of a circle about the origin: 180 degrees with a radius of
// 2000. Both dimensions drive the selected element.
TEST_F(SelfDimensions, SelectedArcPipeGetsItsArcAndRadius)
{
    zorv::IElement* arc =
        m_scene->AddArcPipe(Vector3d(-2000, 0, 0), Vector3d(2000, 0, 0), Vector3d(0, 2000, 0));
    quil::TemporaryDimensionDriveObjectBase* drive = SelectAndBuild(arc);
    ASSERT_EQ(drive->m_elementType, 2);

    const std::vector<ITemporaryArcBy3PtsDimension*> arcs =
        DimensionsOfKind<ITemporaryArcBy3PtsDimension>(drive);
    const std::vector<ITemporaryRadiusDimension*> radii = DimensionsOfKind<ITemporaryRadiusDimension>(drive);
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetValue(), 180.0, 1e-6);
    EXPECT_NEAR(radii[0]->GetValue(), 2000.0, 1e-6);
    // The casts give both pointers the same base type, without which the braced list would have no
    // common element type to loop over.
    for (const quil::ITemporaryDimension* dimension :
         {static_cast<const quil::ITemporaryDimension*>(arcs[0]),
          static_cast<const quil::ITemporaryDimension*>(radii[0])})
    {
        EXPECT_EQ(dimension->GetDrivenElementId(), arc->GetElementId());
        EXPECT_EQ(dimension->GetDrivedType(), 1);
    }
    // The order is start, end, middle, the same as that of the points when an arc is drawn, and
    // not the order along the curve.
    const double factors[] = {0.0, 1.0, 0.5};
    ASSERT_EQ(arcs[0]->GetReferenceCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto* reference =
            zorv::Query<quil::ITemporaryDimensionPositioningReference>(arcs[0]->GetReference(i));
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->GetDirectionType(), 2);
        EXPECT_DOUBLE_EQ(reference->GetFactor(), factors[i]);
    }
    const auto* onArc = zorv::Query<quil::ITemporaryDimensionPositioningReference>(radii[0]->GetReference(0));
    ASSERT_NE(onArc, nullptr);
    EXPECT_EQ(onArc->GetDirectionType(), 4);
    // The radius touches the arc a quarter of the way along, clear of the start, middle and end
    // that the arc dimension uses.
    EXPECT_DOUBLE_EQ(onArc->GetFactor(), 0.25);
    // The centre lies on no element, so a reference to a bare place stands for it.
    const auto* centre = zorv::Query<quil::ITemporaryDimensionDirectionReference>(radii[0]->GetReference(1));
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(
        zorv::Vector3dUtils::IsEqual(centre->GetCoordinate(ModelView()).GetOrigin(), Vector3d::Zero, 1e-9));
}

TEST_F(SelfDimensions, DrawnArcGetsItsArcAndRadiusAgainAfterAClear)
{
    quil::TemporaryDimensionProxyDriveObjectBase* arc = MakeArcBy3PtsProxy(Categories::BICU_PIPING_CURVE);
    PlacePoints(arc, {Vector3d(-2000, 0, 0), Vector3d(2000, 0, 0), Vector3d(0, 2000, 0)});
    ASSERT_TRUE(m_arc->CreateSelfDimension(m_view, nullptr, arc));

    const std::vector<ITemporaryArcBy3PtsDimension*> arcs =
        DimensionsOfKind<ITemporaryArcBy3PtsDimension>(arc);
    const std::vector<ITemporaryRadiusDimension*> radii = DimensionsOfKind<ITemporaryRadiusDimension>(arc);
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetValue(), 180.0, 1e-6);
    EXPECT_NEAR(radii[0]->GetValue(), 2000.0, 1e-6);
    // The radius is taken a quarter along the arc from its start.
    const auto* quarter = zorv::Query<quil::ITemporaryDimensionProxyReference>(radii[0]->GetReference(0));
    ASSERT_NE(quarter, nullptr);
    // A quarter along the half circle is 45 degrees from the start at (-2000, 0). Both coordinates
    // there have the size 2000 / sqrt(2), about 1414.2, with X negative.
    const double r = 2000.0 / std::sqrt(2.0);
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(quarter->GetCoordinate(ModelView()).GetOrigin(),
                                             Vector3d(-r, r, 0), 1e-6));
    for (int i = 0; i < 3; ++i)
    {
        const auto* reference =
            zorv::Query<quil::ITemporaryDimensionProxyReference>(arcs[0]->GetReference(i));
        ASSERT_NE(reference, nullptr);
        // The arc dimension takes the drawn points in the order in which they were placed: start,
        // end, then the point on the curve.
        EXPECT_EQ(reference->GetPointIndex(), i);
    }

    // Its displayed radius goes invalid: nothing of it is displayable any more.
    radii[0]->SetValid(false);
    ASSERT_TRUE(arc->GetDisplayDimensions().empty());
    // The list of displayable dimensions is already empty here, but two elements are still in the
    // scene. Clearing must work from everything that was created, or those elements would be left
    // behind.
    arc->ClearTemporaryDimensions();
    EXPECT_TRUE(m_scene->GetTemporaryDimensionElements().empty());

    ASSERT_TRUE(m_arc->CreateSelfDimension(m_view, nullptr, arc));
    EXPECT_EQ(DimensionsOfKind<ITemporaryArcBy3PtsDimension>(arc).size(), 1u);
    EXPECT_EQ(DimensionsOfKind<ITemporaryRadiusDimension>(arc).size(), 1u);
    // One arc and one radius, and no remains of the first build.
    EXPECT_EQ(m_scene->GetTemporaryDimensionElements().size(), 2u);
}

TEST_F(SelfDimensions, DegenerateArcs)
{
    quil::TemporaryDimensionProxyDriveObjectBase* arc = MakeArcBy3PtsProxy(Categories::BICU_PIPING_CURVE);

    // Collinear points: the arc dimension stays listed, no radius.
    PlacePoints(arc, {Vector3d(0, 0, 0), Vector3d(2000, 0, 0), Vector3d(1000, 0, 0)});
    // The arc dimension is added before the circle is worked out. Three points on a line have no
    // circle, so the call fails with the first dimension already listed, and a caller that sees
    // false may still have something to clear.
    EXPECT_FALSE(m_arc->CreateSelfDimension(m_view, nullptr, arc));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"生成圆弧失败"), 1);
    EXPECT_EQ(DimensionsOfKind<ITemporaryArcBy3PtsDimension>(arc).size(), 1u);
    EXPECT_TRUE(DimensionsOfKind<ITemporaryRadiusDimension>(arc).empty());
    arc->ClearTemporaryDimensions();

    // Start on end: nothing to measure.
    zorv::DebugMessageMgr::ClearWarnings();
    // When start and end coincide the call returns before adding anything. This counts as nothing
    // to measure, so it succeeds without a warning, unlike the collinear case.
    PlacePoints(arc, {Vector3d(0, 0, 0), Vector3d(0, 0, 0), Vector3d(1000, 1000, 0)});
    EXPECT_TRUE(m_arc->CreateSelfDimension(m_view, nullptr, arc));
    EXPECT_EQ(arc->GetTemporaryDimensionCount(), 0);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // Two points are no arc.
    PlacePoints(arc, {Vector3d(0, 0, 0), Vector3d(2000, 0, 0)});
    // Called directly so that the count of points is what gets refused. The null drive object that
    // follows has a message of its own, and neither call adds a dimension.
    EXPECT_FALSE(m_arc->CreateSelfDimensionAsArc(m_view, nullptr, arc));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"参考点个数异常"), 1);
    EXPECT_FALSE(m_arc->CreateSelfDimensionAsArc(m_view, nullptr, nullptr));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pDriveObject为空"), 1);
    EXPECT_EQ(arc->GetTemporaryDimensionCount(), 0);
}

} // namespace
