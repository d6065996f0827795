// Typed values on proxies: the proxies' Update, the point, linear and arc calculators, read back through the
// geometry and the dimensions themselves.

#include "DriveObjectTestFixture.h"

#include "driveobjects/QuilTemporaryDimensionArcBy3PtsProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionArcByCenterEndPtProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionLinearProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectCalculator.h"

#include "zorv/DevService.h"
#include "zorv/Geometry.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace
{

using drive_object_testing::DriveObjectTest;
using drive_object_testing::ExpectNear;
using quil::ITemporaryDimension;
using quil::TemporaryDimensionArcBy3PtsProxyDriveObject;
using quil::TemporaryDimensionArcByCenterEndPtProxyDriveObject;
using quil::TemporaryDimensionLinearProxyDriveObject;
using quil::TemporaryDimensionPointProxyDriveObject;
using zorv::ElementId;
using zorv::Vector3d;

// Turns typed degrees into radians below and marks the half-turn limit between minor and major
// arcs.
const double kPi = zorv::Constants::MATH_PI;

// Adds nothing to DriveObjectTest. It gives the plain tests a suite of their own and is the common
// base of the linear and the parameterised fixtures, which GoogleTest needs to be separate
// classes.
class ProxyCalculatorTest : public DriveObjectTest
{
};

// ---------------------------------------------------------------------------------------------------------
// Linear proxy in state 2: a line from P0 to P1 with its own length and angle dimensions.

class LinearProxyCalculatorTest : public ProxyCalculatorTest
{
protected:
    // Brings the proxy to state 2 with both points set and lists the length dimension first, the
    // angle dimension second. It only appends, so a caller that places a line twice must clear the
    // list in between. The ASSERTs leave this helper only, not the calling test, because a fatal
    // failure returns from the function it is in.
    void Place(const Vector3d& p0, const Vector3d& p1)
    {
        m_proxy.SetDriveObjectStatus(2);
        m_proxy.SetPoint(0, p0);
        m_proxy.SetPoint(1, p1);
        m_pLength = MakeLineLength(p0, p1);
        m_pAngle = MakeLineAngle(p0, p1);
        ASSERT_NE(nullptr, m_pLength);
        ASSERT_NE(nullptr, m_pAngle);
        m_proxy.AddTemporaryDimension(m_pLength);
        m_proxy.AddTemporaryDimension(m_pAngle);
    }

    // m_proxy is a member and is destroyed only with the fixture object, after TearDown. Its list
    // is emptied here first, so that it holds no dimension pointers while the base fixture tears
    // down.
    void TearDown() override
    {
        m_proxy.ClearTemporaryDimensions();
        ProxyCalculatorTest::TearDown();
    }

    TemporaryDimensionLinearProxyDriveObject m_proxy{zorv::UniIdentity()};
    // Raw pointers to the dimensions of the latest Place call; each further call overwrites them.
    ITemporaryDimension* m_pLength = nullptr;
    ITemporaryDimension* m_pAngle = nullptr;
};

// For each typed value the proxy's Update has to move point 1 along the line, leave point 0 alone
// and refresh both dimensions. The start lies away from the origin, so a result that forgot to add
// it would show.
TEST_F(LinearProxyCalculatorTest, TypedLengthIsWhatTheLineDimensionThenReads)
{
    const Vector3d p0(100, 50, 0);
    for (double typed : {10.0, 2.5, 1234.0, 5.0})
    {
        // A 3-4-5 triangle gives the exact unit direction (0.6, 0.8). Typing 10 therefore puts
        // point 1 at (100 + 6, 50 + 8, 0) = (106, 58, 0). The last typed value, 5, equals the
        // length already there and must still be accepted.
        Place(p0, p0 + Vector3d(3, 4, 0));
        ASSERT_NEAR(5.0, m_pLength->GetValue(), 1e-9);
        EXPECT_TRUE(m_proxy.Update(m_modelView, m_pLength->GetElementId(), typed)) << typed;
        ExpectNear(p0 + Vector3d(0.6, 0.8, 0) * typed, m_proxy.GetPoint(1));
        EXPECT_EQ(p0, m_proxy.GetPoint(0));
        EXPECT_NEAR(typed, m_pLength->GetValue(), 1e-9) << typed;
        // The angle is counted from the up direction, so x comes before y in atan2: atan2(0.6,
        // 0.8) is about 36.87 degrees. A new length must not change it.
        EXPECT_NEAR(zorv::MathUtils::RadiansToAngle(std::atan2(0.6, 0.8)), m_pAngle->GetValue(), 1e-9);
        EXPECT_EQ(m_pLength->GetElementId(), m_proxy.GetDimensionId());
        // Compared exactly, since the typed number is recorded as it came and not computed.
        EXPECT_EQ(typed, m_proxy.m_dimensionValue);
        // Place appends, so without this the next pass would still list the dimensions of this
        // one.
        m_proxy.ClearTemporaryDimensions();
    }
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// A typed angle replaces the line's direction and keeps its length. The starting direction (3, 4)
// has no influence on where point 1 ends, only its length of 5 does.
TEST_F(LinearProxyCalculatorTest, TypedAngleTurnsTheLineFromUpAboutTheViewNormal)
{
    const Vector3d p0(-20, 30, 0);
    const double radius = 5.0;
    // Covers all four quadrants and negative input, where the typed value and the later reading
    // differ.
    for (double typed : {0.0, 30.0, 90.0, 120.0, 210.0, 300.0, -45.0, -150.0, -270.0})
    {
        Place(p0, p0 + Vector3d(3, 4, 0));
        EXPECT_TRUE(m_proxy.Update(m_modelView, m_pAngle->GetElementId(), typed)) << typed;

        // rot(U, N, v) with U = (0,1,0) and N = (0,0,-1): a quarter turn takes U to R = (1,0,0).
        const double radians = typed * kPi / 180.0;
        // Sine goes with x and cosine with y because the angle starts at up and grows towards the
        // right. For 90 degrees the offset is (5, 0, 0), so point 1 comes to (-15, 30, 0).
        const Vector3d expected = p0 + Vector3d(std::sin(radians), std::cos(radians), 0.0) * radius;
        ExpectNear(expected, m_proxy.GetPoint(1));
        // The same point by way of the library's rotation, which ties the formula above to the
        // fixture's Up() and Normal() instead of to fixed axes.
        ExpectNear(p0 + zorv::Vector3dUtils::RotateVectorAroundAxis(Up(), Normal(), radians) * radius,
                   m_proxy.GetPoint(1));

        // The dimension reads in the range from 0 up to 360. The inner fmod keeps the sign, so 360
        // is added and the outer fmod folds positive values back: -45 gives 315, and 30 goes to
        // 390 and back to 30.
        const double reading = std::fmod(std::fmod(typed, 360.0) + 360.0, 360.0);
        EXPECT_NEAR(reading, m_pAngle->GetValue(), 1e-7) << typed;
        EXPECT_NEAR(radius, m_pLength->GetValue(), 1e-9) << typed;
        m_proxy.ClearTemporaryDimensions();
    }
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// The typed length is laid off from the dimension's other reference, here not point 0 of the line.
// So the line's own length and direction both change.
TEST_F(LinearProxyCalculatorTest, TypedLengthAgainstAnotherReferenceMeasuresFromIt)
{
    Place(Vector3d(0, 0, 0), Vector3d(300, 400, 0));
    // A reference dimension from the moving end to a grid-like reference at x = -100.
    ITemporaryDimension* pToGrid = MakeLength(ProxyRef(Vector3d(300, 400, 0), Vector3d::UnitX, 1),
                                              FixedRef(Vector3d(-100, 0, 0), Vector3d::UnitX));
    m_proxy.AddTemporaryDimension(pToGrid);

    EXPECT_TRUE(m_proxy.Update(m_modelView, pToGrid->GetElementId(), 1000.0));
    // The direction runs from the other reference to the target: (300, 400) - (-100, 0) = (400,
    // 400). It is not the X axis given to the references, which is the direction the point
    // calculator would use. Point 1 lands near (607.1, 707.1, 0).
    const Vector3d ray = Vector3d(400, 400, 0).GetNormalized();
    ExpectNear(Vector3d(-100, 0, 0) + ray * 1000.0, m_proxy.GetPoint(1), 1e-7);
    // The line's own dimensions follow the moved end.
    EXPECT_NEAR(zorv::Vector3dUtils::Distance(m_proxy.GetPoint(0), m_proxy.GetPoint(1)),
                m_pLength->GetValue(), 1e-7);
}

// After moving the point, Update refreshes every listed dimension, and its return value is that of
// the last non-null one. False therefore doesn't mean that the point stayed, and true doesn't mean
// that every refresh succeeded.
TEST_F(LinearProxyCalculatorTest, ResultIsThatOfTheLastDimensionUpdated)
{
    Place(Vector3d(0, 0, 0), Vector3d(0, 100, 0));
    // A length dimension whose proxy reference names a point the line does not have.
    ITemporaryDimension* pBroken = MakeLength(ProxyRef(Vector3d(0, 100, 0), Vector3d::UnitY, 2),
                                              ProxyRef(Vector3d(0, 0, 0), Vector3d::UnitY, 0));
    // Taken before Update, to show below that the failed refresh did not reach the dimension.
    const int refreshes = pBroken->GetRefreshCount();

    m_proxy.AddTemporaryDimension(pBroken); // [length, angle, broken]
    // The typed angle itself is valid: 90 degrees from up turns (0, 100, 0) into (100, 0, 0). The
    // false comes from the broken dimension at the end of the list.
    EXPECT_FALSE(m_proxy.Update(m_modelView, m_pAngle->GetElementId(), 90.0));
    EXPECT_EQ(1, Warned(L"targetIndex无效"));
    EXPECT_EQ(1, Warned(L"更新长度标注失败"));
    EXPECT_EQ(refreshes, pBroken->GetRefreshCount());
    ExpectNear(Vector3d(100, 0, 0), m_proxy.GetPoint(1)); // the point moved all the same

    // [broken, angle]: the angle dimension comes last.
    m_proxy.ClearTemporaryDimensions();
    Place(Vector3d(0, 0, 0), Vector3d(0, 100, 0));
    m_proxy.RemoveTemporaryDimension(m_pLength);
    // This time the target index is valid and the other index is not, so the failure arises at the
    // second of the two checks.
    pBroken = MakeLength(ProxyRef(Vector3d(0, 100, 0), Vector3d::UnitY, 0),
                         ProxyRef(Vector3d(0, 0, 0), Vector3d::UnitY, -1));
    // The list is written directly to fix the order and to hold a null entry. The null at the end
    // is reported and skipped, and the result stays that of the angle dimension before it.
    m_proxy.m_temporaryDimensions = {pBroken, m_pAngle, nullptr};
    EXPECT_TRUE(m_proxy.Update(m_modelView, m_pAngle->GetElementId(), 180.0));
    EXPECT_EQ(1, Warned(L"otherIndex无效"));
    // Warnings add up over the whole test: one from the first half and one from here.
    EXPECT_EQ(2, Warned(L"更新长度标注失败"));
    EXPECT_EQ(1, Warned(L"dimension为空"));
    ExpectNear(Vector3d(0, -100, 0), m_proxy.GetPoint(1));
}

// The three steps build on each other. The refused length leaves the line intact, the typed 0 then
// collapses it, and the typed angle works on the collapsed line.
TEST_F(LinearProxyCalculatorTest, DegenerateInputLeavesThePointOrStaysFinite)
{
    // Target and other reference on the same spot: no ray, the point stays.
    Place(Vector3d(0, 0, 0), Vector3d(0, 100, 0));
    // Both references stand at (7, 7, 0) although point 1 is at (0, 100, 0). The ray comes from
    // the references, so its length is zero and it has no direction.
    ITemporaryDimension* pCoincident = MakeLength(ProxyRef(Vector3d(7, 7, 0), Vector3d::UnitX, 1),
                                                  FixedRef(Vector3d(7, 7, 0), Vector3d::UnitX));
    m_proxy.AddTemporaryDimension(pCoincident);
    EXPECT_FALSE(m_proxy.Update(m_modelView, pCoincident->GetElementId(), 50.0));
    EXPECT_EQ(Vector3d(0, 100, 0), m_proxy.GetPoint(1));

    // A typed length of 0 is taken: point 1 lands on point 0, and every value stays finite.
    EXPECT_TRUE(m_proxy.Update(m_modelView, m_pLength->GetElementId(), 0.0));
    EXPECT_EQ(Vector3d(0, 0, 0), m_proxy.GetPoint(1));
    EXPECT_TRUE(std::isfinite(m_pLength->GetValue()));
    EXPECT_TRUE(std::isfinite(m_pAngle->GetValue()));

    // A line of zero length keeps zero length under a typed angle.
    EXPECT_TRUE(m_proxy.Update(m_modelView, m_pAngle->GetElementId(), 45.0));
    EXPECT_EQ(Vector3d(0, 0, 0), m_proxy.GetPoint(1));
}

// ---------------------------------------------------------------------------------------------------------
// The proxies' Update contract.

TEST_F(ProxyCalculatorTest, UpdateRecordsFirstThenAppliesByState)
{
    TemporaryDimensionPointProxyDriveObject point{zorv::UniIdentity()};
    ITemporaryDimension* pDimension = MakeLength(ProxyRef(Vector3d(3, 2, 0), Vector3d::UnitX, 0),
                                                 FixedRef(Vector3d::Zero, Vector3d::UnitX));
    point.AddTemporaryDimension(pDimension);
    const ElementId id = pDimension->GetElementId();

    // Not listed: two warnings, nothing recorded.
    EXPECT_FALSE(point.Update(m_modelView, ElementId(987654), 5.0));
    EXPECT_EQ(1, Warned(L"dimensionId无效"));
    EXPECT_EQ(1, Warned(L"Update 失败"));
    EXPECT_EQ(ElementId::InvalidID, point.GetDimensionId());

    EXPECT_FALSE(point.Update(nullptr, id, 5.0));
    EXPECT_EQ(1, Warned(L"pModelView为空"));
    EXPECT_EQ(ElementId::InvalidID, point.GetDimensionId());

    // The wrong state: recorded, not applied.
    point.SetDriveObjectStatus(2);
    EXPECT_FALSE(point.Update(m_modelView, id, 5.0));
    EXPECT_EQ(1, Warned(L"状态异常"));
    EXPECT_EQ(id, point.GetDimensionId());
    EXPECT_EQ(5.0, point.m_dimensionValue);
    // The point proxy starts with two points at the origin; both are untouched.
    EXPECT_EQ((std::vector<Vector3d>{Vector3d::Zero, Vector3d::Zero}), point.m_points);

    TemporaryDimensionLinearProxyDriveObject linear{zorv::UniIdentity()};
    linear.AddTemporaryDimension(MakeLineLength(Vector3d(0, 0, 0), Vector3d(10, 0, 0)));
    linear.SetDriveObjectStatus(3);
    EXPECT_FALSE(linear.Update(m_modelView, linear.GetTemporaryDimensions()[0]->GetElementId(), 5.0));
    // The second of these warnings in this test; the first came from the point proxy.
    EXPECT_EQ(2, Warned(L"状态异常"));

    // The arc proxies answer true outside their states.
    for (quil::DriveObjectStatus status : {0u, 4u, 5u, 6u})
    {
        TemporaryDimensionArcBy3PtsProxyDriveObject by3Pts{zorv::UniIdentity()};
        TemporaryDimensionArcByCenterEndPtProxyDriveObject byCenter{zorv::UniIdentity()};
        ITemporaryDimension* pRadius = MakeRadius(Vector3d(0, 5, 0), Vector3d::Zero);
        ITemporaryDimension* pArc = MakeArcBy3Pts(Vector3d(-5, 0, 0), Vector3d(5, 0, 0), Vector3d(0, 5, 0));
        by3Pts.AddTemporaryDimension(pRadius);
        byCenter.AddTemporaryDimension(pArc);
        by3Pts.SetDriveObjectStatus(status);
        byCenter.SetDriveObjectStatus(status);
        // Cleared on each pass, so that the count of 2 below means one warning from each proxy.
        zorv::DebugMessageMgr::ClearWarnings();
        EXPECT_TRUE(by3Pts.Update(m_modelView, pRadius->GetElementId(), 7.0)) << status;
        EXPECT_TRUE(byCenter.Update(m_modelView, pArc->GetElementId(), 30.0)) << status;
        EXPECT_EQ(2, Warned(L"状态异常")) << status;
        EXPECT_EQ(7.0, by3Pts.m_dimensionValue);
        EXPECT_EQ(pArc->GetElementId(), byCenter.GetDimensionId());
    }
}

// A dimension of a kind that the current state's calculator doesn't handle is no error: Update
// answers true, moves no point and gives no warning. Three pairs of state and kind are tried.
TEST_F(ProxyCalculatorTest, DimensionsOfAnotherKindChangeNothing)
{
    // State 1 and an angle dimension.
    TemporaryDimensionPointProxyDriveObject point{zorv::UniIdentity()};
    point.SetDriveObjectStatus(1);
    point.SetPoint(0, Vector3d(1, 1, 0));
    ITemporaryDimension* pAngle = MakeLineAngle(Vector3d(0, 0, 0), Vector3d(1, 1, 0));
    point.AddTemporaryDimension(pAngle);
    EXPECT_TRUE(point.Update(m_modelView, pAngle->GetElementId(), 45.0));
    EXPECT_EQ(Vector3d(1, 1, 0), point.GetPoint(0));

    // State 2 of an arc and a radius dimension: the linear calculator takes no radius.
    TemporaryDimensionArcBy3PtsProxyDriveObject arc{zorv::UniIdentity()};
    arc.SetDriveObjectStatus(2);
    arc.SetPoint(1, Vector3d(5, 0, 0));
    ITemporaryDimension* pRadius = MakeRadius(Vector3d(5, 0, 0), Vector3d::Zero);
    arc.AddTemporaryDimension(pRadius);
    // An unchanged count shows that the radius dimension was passed over, not refreshed with its
    // old value.
    const int refreshes = pRadius->GetRefreshCount();
    EXPECT_TRUE(arc.Update(m_modelView, pRadius->GetElementId(), 20.0));
    EXPECT_EQ((std::vector<Vector3d>{Vector3d::Zero, Vector3d(5, 0, 0)}), arc.m_points);
    EXPECT_EQ(refreshes, pRadius->GetRefreshCount());

    // State 3 of the arc by three points and a length dimension against a reference.
    arc.SetDriveObjectStatus(3);
    arc.SetPoint(2, Vector3d(2, 3, 0));
    ITemporaryDimension* pLength = MakeLength(ProxyRef(Vector3d(2, 3, 0), Vector3d::UnitX, 2),
                                              FixedRef(Vector3d(-10, 0, 0), Vector3d::UnitX));
    arc.AddTemporaryDimension(pLength);
    EXPECT_TRUE(arc.Update(m_modelView, pLength->GetElementId(), 50.0));
    EXPECT_EQ(Vector3d(2, 3, 0), arc.GetPoint(2));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Calls the calculators' static functions directly, past the proxy's Update, which does checks of
// its own. Each call in the first group has exactly one null argument, so the warning counts show
// which check answered.
TEST_F(ProxyCalculatorTest, CalculatorsCheckTheirArguments)
{
    using namespace quil;
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(1);
    EXPECT_FALSE(ProxyDriveObjectPointCalculator::Calculate(nullptr, &proxy));
    EXPECT_FALSE(ProxyDriveObjectLinearCalculator::Calculate(m_modelView, nullptr));
    EXPECT_FALSE(ProxyDriveObjectArcBy3PtsCalculator::UpdateDimensions(m_modelView, nullptr));
    EXPECT_FALSE(ProxyDriveObjectArcByCenterEndPtCalculator::UpdateDimensions(nullptr, &proxy));
    EXPECT_FALSE(ProxyDriveObjectLinearCalculator::UpdateArcDimension(m_modelView, &proxy, nullptr));
    EXPECT_FALSE(ProxyDriveObjectLinearCalculator::UpdateLengthDimension(m_modelView, &proxy, nullptr));
    EXPECT_EQ(2, Warned(L"pModelView为空"));
    EXPECT_EQ(2, Warned(L"pProxyDriveObject为空"));
    EXPECT_EQ(1, Warned(L"pArcDimension为空"));
    EXPECT_EQ(1, Warned(L"pLengthDimension为空"));

    // The state must be the calculator's; the recorded dimension must be listed.
    EXPECT_FALSE(ProxyDriveObjectLinearCalculator::Calculate(m_modelView, &proxy));
    EXPECT_FALSE(ProxyDriveObjectArcBy3PtsCalculator::Calculate(m_modelView, &proxy));
    EXPECT_EQ(2, Warned(L"状态异常"));
    EXPECT_FALSE(ProxyDriveObjectPointCalculator::Calculate(m_modelView, &proxy));
    EXPECT_EQ(1, Warned(L"dimension 无效"));

    // The point calculator skips null entries silently; the linear one warns.
    ITemporaryDimension* pDimension = MakeLineLength(Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    proxy.m_temporaryDimensions = {nullptr, pDimension};
    EXPECT_TRUE(ProxyDriveObjectPointCalculator::UpdateDimensions(m_modelView, &proxy));
    EXPECT_EQ(0, Warned(L"dimension为空"));
    // The linear calculator's refresh needs its own state before it gets as far as the null entry.
    proxy.SetDriveObjectStatus(2);
    EXPECT_TRUE(ProxyDriveObjectLinearCalculator::UpdateDimensions(m_modelView, &proxy));
    EXPECT_EQ(1, Warned(L"dimension为空"));

    // Without a work plane no dimension can be re-seated.
    m_scene->SetWorkPlaneAvailable(m_uiView, false);
    EXPECT_FALSE(ProxyDriveObjectLinearCalculator::UpdateDimensions(m_modelView, &proxy));
    EXPECT_EQ(1, Warned(L"opPlane为空"));
}

// ---------------------------------------------------------------------------------------------------------
// Point calculator (state 1): the typed length carries the target along the other reference's Z axis.

struct PointCase
{
    const char* name;
    Vector3d target;
    Vector3d otherZ;
    double typed;
    Vector3d expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PointCase. Failures then show the name instead of the raw bytes.
void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointCalculatorTest : public ProxyCalculatorTest, public ::testing::WithParamInterface<PointCase>
{
};

// With d as the signed distance of the target along the other reference's unit Z axis, the target
// moves along that axis until the distance is the typed length with the sign of d. What lies
// across the axis is kept.
TEST_P(PointCalculatorTest, TypedLengthIsWhatTheDimensionThenReads)
{
    const PointCase& c = GetParam();
    TemporaryDimensionPointProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(1);
    proxy.SetPoint(0, c.target);
    // The proxy reference has Y as its axis while the other axis varies by case, so the results
    // show that the other reference decides the direction.
    ITemporaryDimension* pDimension =
        MakeLength(ProxyRef(c.target, Vector3d::UnitY, 0), FixedRef(Vector3d::Zero, c.otherZ));
    proxy.AddTemporaryDimension(pDimension);

    EXPECT_TRUE(proxy.Update(m_modelView, pDimension->GetElementId(), c.typed));
    ExpectNear(c.expected, proxy.GetPoint(0), 1e-9);
    EXPECT_NEAR(c.typed, pDimension->GetValue(), 1e-9);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Each component of the unit vector along (1, 1, 0), about 0.7071.
const double kHalfRoot2 = std::sqrt(0.5);

// AlongX has d = 3 and goes to x = 5; NegativeSide has d = -3 and goes to -5. ReversedAxis also
// has d = -3, but along -X, so x stays positive. In Oblique the axis is given unnormalised: (3, 2)
// has its foot at (0.5, -0.5) in the reference plane, and 10 along the unit axis gives about
// (7.57, 6.57).
INSTANTIATE_TEST_SUITE_P(
    Cases, PointCalculatorTest,
    ::testing::Values(PointCase{"AlongX", Vector3d(3, 2, 0), Vector3d::UnitX, 5.0, Vector3d(5, 2, 0)},
                      PointCase{"NegativeSide", Vector3d(-3, 2, 0), Vector3d::UnitX, 5.0, Vector3d(-5, 2, 0)},
                      PointCase{"ReversedAxis", Vector3d(3, 2, 0), -Vector3d::UnitX, 1.5,
                                Vector3d(1.5, 2, 0)},
                      PointCase{"Oblique", Vector3d(3, 2, 0), Vector3d(1, 1, 0), 10.0,
                                Vector3d(0.5 + 10.0 * kHalfRoot2, -0.5 + 10.0 * kHalfRoot2, 0)},
                      PointCase{"Zero", Vector3d(3, 2, 0), Vector3d::UnitX, 0.0, Vector3d(0, 2, 0)}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// The same typed length of 5 for an object on a host. Q is where the measured spot comes to lie,
// and the cases differ in how far the insertion point is from it.
struct HostCase
{
    const char* name;
    bool useTargetPoint;
    int insertType;
    Vector3d direction;
    Vector3d expected; // Q = (5, 2, 0), half width 1
};

void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointOnHostCalculatorTest : public ProxyCalculatorTest, public ::testing::WithParamInterface<HostCase>
{
};

// Adds the step from the measured spot to the insertion point. The typed length first takes the
// target from (3, 2, 0) to Q, then half the width of 2 is applied according to direction, insert
// type and the target point flag.
TEST_P(PointOnHostCalculatorTest, InsertionPointFromTheEdgeOrAnchor)
{
    const HostCase& c = GetParam();
    TemporaryDimensionPointProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetIsOnHost(true);
    proxy.SetHostId(ElementId(1));
    proxy.SetWidth(2.0);
    proxy.SetObjectDirection(c.direction);
    proxy.SetInsertType(c.insertType);
    proxy.SetUseTargetPoint(c.useTargetPoint);
    proxy.SetDriveObjectStatus(1);
    proxy.SetPoint(0, Vector3d(3, 2, 0));
    ITemporaryDimension* pDimension = MakeLength(ProxyRef(Vector3d(3, 2, 0), Vector3d::UnitY, 0),
                                                 FixedRef(Vector3d::Zero, Vector3d::UnitX));
    proxy.AddTemporaryDimension(pDimension);

    EXPECT_TRUE(proxy.Update(m_modelView, pDimension->GetElementId(), 5.0));
    ExpectNear(c.expected, proxy.GetPoint(0));
    // The proxy reference now stands at the insertion point.
    ExpectNear(proxy.GetPoint(0), pDimension->GetReference(0)->GetCoordinate(m_modelView).GetOrigin());
}

// Without the target point, the insert type and the sign of a direction along X make no
// difference: the point lies half a width beyond Q. A direction square to the measurement gives an
// offset along -Y instead. With the target point, types 0, 1 and 2 shift Q by +1, 0 and -1 along
// the direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointOnHostCalculatorTest,
    ::testing::Values(HostCase{"EdgeType0", false, 0, Vector3d::UnitX, Vector3d(6, 2, 0)},
                      HostCase{"EdgeType1", false, 1, Vector3d::UnitX, Vector3d(6, 2, 0)},
                      HostCase{"EdgeType2", false, 2, Vector3d::UnitX, Vector3d(6, 2, 0)},
                      HostCase{"EdgeReversedDirection", false, 1, -Vector3d::UnitX, Vector3d(6, 2, 0)},
                      HostCase{"EdgeSquareDirection", false, 1, Vector3d::UnitY, Vector3d(5, 1, 0)},
                      HostCase{"AnchorType0", true, 0, Vector3d::UnitX, Vector3d(6, 2, 0)},
                      HostCase{"AnchorType1", true, 1, Vector3d::UnitX, Vector3d(5, 2, 0)},
                      HostCase{"AnchorType2", true, 2, Vector3d::UnitX, Vector3d(4, 2, 0)}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

// Both refusals leave the point at (3, 2, 0). The first concerns the insert type on a host, the
// second the geometry of the dimension.
TEST_F(ProxyCalculatorTest, PointCalculatorRefusesWhatItCannotPlace)
{
    TemporaryDimensionPointProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(1);
    proxy.SetPoint(0, Vector3d(3, 2, 0));
    ITemporaryDimension* pDimension = MakeLength(ProxyRef(Vector3d(3, 2, 0), Vector3d::UnitY, 0),
                                                 FixedRef(Vector3d::Zero, Vector3d::UnitX));
    proxy.AddTemporaryDimension(pDimension);
    const int refreshes = pDimension->GetRefreshCount();

    proxy.SetIsOnHost(true);
    // The host cases above use the types 0 to 2; 3 is unknown and is refused before the point or
    // the dimension changes.
    proxy.SetInsertType(3);
    EXPECT_FALSE(proxy.Update(m_modelView, pDimension->GetElementId(), 5.0));
    EXPECT_EQ(1, Warned(L"未知的插入类型"));
    EXPECT_EQ(Vector3d(3, 2, 0), proxy.GetPoint(0));
    EXPECT_EQ(refreshes, pDimension->GetRefreshCount());

    // The target in the other reference's plane: no side to measure to, the point stays.
    proxy.SetIsOnHost(false);
    // The reference stands at x = 0, so its distance along X is 0 and has no sign to follow. The
    // proxy's own point has x = 3, which shows that the side is taken from the reference.
    ITemporaryDimension* pInPlane = MakeLength(ProxyRef(Vector3d(0, 2, 0), Vector3d::UnitY, 0),
                                               FixedRef(Vector3d::Zero, Vector3d::UnitX));
    proxy.AddTemporaryDimension(pInPlane);
    EXPECT_FALSE(proxy.Update(m_modelView, pInPlane->GetElementId(), 5.0));
    EXPECT_EQ(Vector3d(3, 2, 0), proxy.GetPoint(0));
}

// ---------------------------------------------------------------------------------------------------------
// Arc by three points (state 3): a typed radius.

struct RadiusCase
{
    const char* name;
    Vector3d onArc;
    double typed;
    Vector3d expected; // S = (-5,0,0), E = (5,0,0)
    bool major;
};

void PrintTo(const RadiusCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArcBy3PtsCalculatorTest : public ProxyCalculatorTest, public ::testing::WithParamInterface<RadiusCase>
{
};

// The new on-arc point lies on the perpendicular through the middle of the chord, on the old
// point's side. Start and end stay where they are, and an arc built through the three points must
// have the typed radius.
TEST_P(ArcBy3PtsCalculatorTest, TypedRadiusKeepsTheSideAndTheKindOfArc)
{
    const RadiusCase& c = GetParam();
    const Vector3d start(-5, 0, 0);
    const Vector3d end(5, 0, 0);
    TemporaryDimensionArcBy3PtsProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(3);
    // The order matters: start, end, then the on-arc point, which is the one that moves.
    proxy.m_points = {start, end, c.onArc};
    ITemporaryDimension* pRadius = MakeRadius(c.onArc, Vector3d::Zero);
    proxy.AddTemporaryDimension(pRadius);

    EXPECT_TRUE(proxy.Update(m_modelView, pRadius->GetElementId(), c.typed));
    const Vector3d moved = proxy.GetPoint(2);
    ExpectNear(c.expected, moved, 1e-9);
    EXPECT_EQ(start, proxy.GetPoint(0));
    EXPECT_EQ(end, proxy.GetPoint(1));

    zorv::OwnerPtr<zorv::IArc3d> opArc = zorv::IArc3d::Create(start, end, moved);
    ASSERT_TRUE(opArc);
    EXPECT_NEAR(c.typed, opArc->GetRadius(), 1e-9);
    // The absolute value makes the check independent of the direction in which the arc runs. The
    // margin keeps an exact half circle from counting as major through rounding.
    const double sweep = std::fabs(opArc->GetEndAngle() - opArc->GetStartAngle());
    EXPECT_EQ(c.major, sweep > kPi + 1e-9) << sweep;
    // The chord lies on y = 0, so equal signs of Y mean the same side of it.
    EXPECT_GT(moved.Y * c.onArc.Y, 0.0); // on the side of the old on-arc point
    // The radius dimension follows the moved point.
    EXPECT_NEAR(c.typed, pRadius->GetValue(), 1e-9);
}

// With half a chord of 5 and radius 13 the centre is sqrt(169 - 25) = 12 from the chord. The
// on-arc height is then 13 - 12 = 1 for a minor arc and 13 + 12 = 25 for a major one. An old
// height below 5 means minor; exactly 5 is treated as major. OffCentreMinor shows that the new
// point goes to the middle of the arc even if the old one was beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcBy3PtsCalculatorTest,
    ::testing::Values(RadiusCase{"MinorStaysMinor", Vector3d(0, 2, 0), 13.0, Vector3d(0, 1, 0), false},
                      RadiusCase{"MajorStaysMajor", Vector3d(0, 8, 0), 13.0, Vector3d(0, 25, 0), true},
                      RadiusCase{"HalfBecomesMajor", Vector3d(0, 5, 0), 13.0, Vector3d(0, 25, 0), true},
                      RadiusCase{"HalfCircleRadius", Vector3d(0, 2, 0), 5.0, Vector3d(0, 5, 0), false},
                      RadiusCase{"MinorBelow", Vector3d(0, -2, 0), 13.0, Vector3d(0, -1, 0), false},
                      RadiusCase{"MajorBelow", Vector3d(0, -8, 0), 13.0, Vector3d(0, -25, 0), true},
                      RadiusCase{"OffCentreMinor", Vector3d(3, 1, 0), 13.0, Vector3d(0, 1, 0), false}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return std::string(info.param.name); });

// No circle through both ends can have a radius below half the chord, here 5. A typed 4 is refused
// with one message to the user that names this minimum, and the on-arc point stays.
TEST_F(ProxyCalculatorTest, TooSmallRadiusIsNotifiedAndChangesNothing)
{
    TemporaryDimensionArcBy3PtsProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(3);
    proxy.m_points = {Vector3d(-5, 0, 0), Vector3d(5, 0, 0), Vector3d(0, 2, 0)};
    ITemporaryDimension* pRadius = MakeRadius(Vector3d(0, 2, 0), Vector3d::Zero);
    proxy.AddTemporaryDimension(pRadius);
    // Notifications and translation requests are kept outside the fixture, so both are emptied for
    // the counts below to cover this test alone.
    zorv::NotificationUtils::ClearNotifications();
    zorv::TranslatorManager::Get()->ClearRequests();

    EXPECT_FALSE(proxy.Update(m_modelView, pRadius->GetElementId(), 4.0));
    EXPECT_EQ(Vector3d(0, 2, 0), proxy.GetPoint(2));
    const auto& notifications = zorv::NotificationUtils::GetNotifications();
    ASSERT_EQ(1u, notifications.size());
    EXPECT_EQ(2, notifications[0].type);
    // The minimum is shown with two decimals. The escape is the full-width comma of the Chinese
    // text.
    EXPECT_EQ(L"输入的半径值太小\uFF0C参考最小值为5.00", notifications[0].text);
    EXPECT_TRUE(notifications[0].details.empty());
    const auto& requests = zorv::TranslatorManager::Get()->GetRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(L"QuilTemporaryDimensionInteraction", requests[0].context);

    // Just below half the chord, within the tolerance: a half circle.
    EXPECT_TRUE(proxy.Update(m_modelView, pRadius->GetElementId(), 5.0 - zorv::Constants::LENGTH_EPS / 2));
    ExpectNear(Vector3d(0, 5.0 - zorv::Constants::LENGTH_EPS / 2, 0), proxy.GetPoint(2), 1e-12);
    EXPECT_EQ(1u, zorv::NotificationUtils::GetNotifications().size());

    // Start on end: no chord, the point stays.
    proxy.m_points = {Vector3d(1, 1, 0), Vector3d(1, 1, 0), Vector3d(0, 2, 0)};
    EXPECT_FALSE(proxy.Update(m_modelView, pRadius->GetElementId(), 5.0));
    EXPECT_EQ(Vector3d(0, 2, 0), proxy.GetPoint(2));
}

// ---------------------------------------------------------------------------------------------------------
// Arc by centre and end point (state 3): a typed angle.

struct SweepCase
{
    const char* name;
    Vector3d third;
    double typed;
    Vector3d expected; // C = (0,0,0), S = (2,0,0)
};

void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArcByCenterEndPtCalculatorTest : public ProxyCalculatorTest,
                                       public ::testing::WithParamInterface<SweepCase>
{
};

// The typed angle is laid off from the start point, on the side of the third point, and point 2 is
// put on the circle itself. For 120 degrees downwards that is (2 cos 120, -2 sin 120) = (-1,
// -1.732).
TEST_P(ArcByCenterEndPtCalculatorTest, TypedAngleIsTheSweepOfTheArcThen)
{
    const SweepCase& c = GetParam();
    TemporaryDimensionArcByCenterEndPtProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(3);
    proxy.m_points = {Vector3d::Zero, Vector3d(2, 0, 0), c.third};
    Vector3d end;
    Vector3d onArc;
    // The dimension is built from the end and on-arc points that the proxy derives, because the
    // raw third point may be off the circle.
    ASSERT_TRUE(proxy.GetEndPoint(end));
    ASSERT_TRUE(proxy.GetOnArcPoint(onArc));
    ITemporaryDimension* pArc = MakeArcBy3Pts(Vector3d(2, 0, 0), end, onArc);
    proxy.AddTemporaryDimension(pArc);

    EXPECT_TRUE(proxy.Update(m_modelView, pArc->GetElementId(), c.typed));
    ExpectNear(c.expected, proxy.GetPoint(2), 1e-9);
    EXPECT_NEAR(2.0, proxy.GetPoint(2).Length(), 1e-9);

    // An arc dimension built on the proxy's points now reads the typed sweep.
    ASSERT_TRUE(proxy.GetEndPoint(end));
    ASSERT_TRUE(proxy.GetOnArcPoint(onArc));
    // At 0 and 360 degrees the end falls on the start, and three such points no longer determine
    // an arc to measure.
    if (c.typed > 0.0 && c.typed < 180.0)
    {
        // The arc dimension follows the moved point, and one rebuilt on the proxy's points agrees.
        EXPECT_NEAR(c.typed, pArc->GetValue(), 1e-7);
        ITemporaryDimension* pRebuilt = MakeArcBy3Pts(Vector3d(2, 0, 0), end, onArc);
        EXPECT_NEAR(c.typed, pRebuilt->GetValue(), 1e-7);
        proxy.AddTemporaryDimension(pRebuilt);
    }
}

// Both coordinates of a point at 45 degrees on the circle of radius 2.
const double kRoot2 = std::sqrt(2.0);

// NoneUp and FullTurnUp both end on the start point. The Down cases have their third point below
// the X axis, and the same positive angles then open downwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcByCenterEndPtCalculatorTest,
    ::testing::Values(SweepCase{"QuarterUp", Vector3d(0, 5, 0), 90.0, Vector3d(0, 2, 0)},
                      SweepCase{"EighthUp", Vector3d(0, 5, 0), 45.0, Vector3d(kRoot2, kRoot2, 0)},
                      SweepCase{"ObtuseUp", Vector3d(0, 5, 0), 135.0, Vector3d(-kRoot2, kRoot2, 0)},
                      SweepCase{"NoneUp", Vector3d(0, 5, 0), 0.0, Vector3d(2, 0, 0)},
                      SweepCase{"FullTurnUp", Vector3d(0, 5, 0), 360.0, Vector3d(2, 0, 0)},
                      SweepCase{"QuarterDown", Vector3d(0, -5, 0), 90.0, Vector3d(0, -2, 0)},
                      SweepCase{"EighthDown", Vector3d(1, -1, 0), 45.0, Vector3d(kRoot2, -kRoot2, 0)},
                      SweepCase{"ObtuseDown", Vector3d(3, -3, 0), 120.0, Vector3d(-1, -std::sqrt(3.0), 0)}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// Two inputs for which no sweep can be laid off: a side that can't be decided and a radius of
// zero. Both return false and keep the third point.
TEST_F(ProxyCalculatorTest, CentreEndArcWithoutOnArcPointOrRadiusStays)
{
    TemporaryDimensionArcByCenterEndPtProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(3);
    // The third point lies exactly opposite the start, so the arc is a half circle and the points
    // alone don't tell which half is meant.
    proxy.m_points = {Vector3d::Zero, Vector3d(2, 0, 0), Vector3d(-7, 0, 0)};
    ITemporaryDimension* pArc =
        MakeArcBy3Pts(Vector3d(2, 0, 0), Vector3d(0, 2, 0), Vector3d(kRoot2, kRoot2, 0));
    proxy.AddTemporaryDimension(pArc);

    // A half circle with no view to choose its side.
    m_scene->SetCurrentView(nullptr);
    EXPECT_FALSE(proxy.Update(m_modelView, pArc->GetElementId(), 90.0));
    EXPECT_EQ(1, Warned(L"获取弧上点失败"));
    EXPECT_EQ(Vector3d(-7, 0, 0), proxy.GetPoint(2));

    // Start on centre.
    proxy.m_points = {Vector3d::Zero, Vector3d::Zero, Vector3d(0, 3, 0)};
    EXPECT_FALSE(proxy.Update(m_modelView, pArc->GetElementId(), 90.0));
    EXPECT_EQ(Vector3d(0, 3, 0), proxy.GetPoint(2));
}

// In states 2 and 1 an arc proxy gives the results of the linear and the point calculators, so its
// first two points obey the same rules as those of a line.
TEST_F(ProxyCalculatorTest, ArcProxiesPlaceTheirFirstTwoPointsLikeALine)
{
    TemporaryDimensionArcByCenterEndPtProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(2);
    proxy.m_points = {Vector3d(10, 10, 0), Vector3d(13, 14, 0)};
    ITemporaryDimension* pLength = MakeLineLength(Vector3d(10, 10, 0), Vector3d(13, 14, 0));
    proxy.AddTemporaryDimension(pLength);
    EXPECT_TRUE(proxy.Update(m_modelView, pLength->GetElementId(), 10.0));
    // The direction (3, 4) scaled to length 10 is (6, 8), added to the first point (10, 10).
    ExpectNear(Vector3d(16, 18, 0), proxy.GetPoint(1));
    EXPECT_NEAR(10.0, pLength->GetValue(), 1e-9);

    proxy.SetDriveObjectStatus(1);
    ITemporaryDimension* pToReference = MakeLength(ProxyRef(Vector3d(10, 10, 0), Vector3d::UnitY, 0),
                                                   FixedRef(Vector3d::Zero, Vector3d::UnitX));
    proxy.AddTemporaryDimension(pToReference);
    EXPECT_TRUE(proxy.Update(m_modelView, pToReference->GetElementId(), 25.0));
    // Only the part along the reference's X axis changes, from 10 to 25; y stays at 10.
    ExpectNear(Vector3d(25, 10, 0), proxy.GetPoint(0));
}

// ---------------------------------------------------------------------------------------------------------

struct SenseCase
{
    Vector3d start;
    Vector3d end;
    Vector3d onArc;
    Vector3d normal;
    bool counterClockwise;
};

// Uses no fixture, because IsCounterClockwise depends on its four vectors alone.
TEST(IsCounterClockwiseTest, SenseAboutTheNormal)
{
    const Vector3d S(-5, 0, 0);
    const Vector3d E(5, 0, 0);
    // From S over (0, 2) to E the path turns from (5, 2) to (5, -2); the cross product has Z =
    // -20, so it is clockwise about +Z and counterclockwise about -Z. Below the chord this is
    // reversed. Coinciding points and points in one line have no turn and give false for either
    // normal, so false alone doesn't prove a clockwise arc.
    const SenseCase cases[] = {
        {S, E, Vector3d(0, 2, 0), Vector3d::UnitZ, false},
        {S, E, Vector3d(0, 2, 0), -Vector3d::UnitZ, true},
        {S, E, Vector3d(0, -2, 0), Vector3d::UnitZ, true},
        {S, E, Vector3d(0, -2, 0), -Vector3d::UnitZ, false},
        {S, E, S, Vector3d::UnitZ, false},
        {S, E, S, -Vector3d::UnitZ, false},
        {S, S, Vector3d(0, 2, 0), Vector3d::UnitZ, false},
        {S, S, Vector3d(0, 2, 0), -Vector3d::UnitZ, false},
        {S, E, Vector3d(0, 0, 0), Vector3d::UnitZ, false},
    };
    for (const SenseCase& c : cases)
    {
        EXPECT_EQ(c.counterClockwise, quil::IsCounterClockwise(c.start, c.end, c.onArc, c.normal))
            << c.onArc.Y << " " << c.normal.Z;
    }
}

} // namespace
