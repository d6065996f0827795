// Curves by arc length, three-point arcs, planes, faces, projections and point-in-polygon.

#include "zorv/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using zorv::AlgorithmPositionJudge;
using zorv::AlgorithmProject;
using zorv::Constants;
using zorv::IArc3d;
using zorv::ICurve2d;
using zorv::ICurve3d;
using zorv::IFace;
using zorv::ILine3d;
using zorv::Intervald;
using zorv::IPlane;
using zorv::IPolyCurve;
using zorv::IPolygon;
using zorv::Matrix4d;
using zorv::OwnerPtr;
using zorv::Vector2d;
using zorv::Vector3d;
using zorv::Vector3dUtils;

namespace
{

constexpr double kPi = Constants::MATH_PI;

::testing::AssertionResult Near(const Vector3d& actual, const Vector3d& expected, double eps = 1e-9)
{
    // A NaN in either point makes this comparison false, so it counts as a failure. Returning an
    // AssertionResult instead of a bool lets EXPECT_TRUE print both coordinates.
    if (Vector3dUtils::Distance(actual, expected) <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") is not (" << expected.X << ", "
           << expected.Y << ", " << expected.Z << ")";
}

::testing::AssertionResult Near2d(const Vector2d& actual, const Vector2d& expected, double eps = 1e-9)
{
    // The tolerance is the length of the difference vector, so errors in X and Y add up as a
    // distance and are not judged one by one.
    if ((actual - expected).Length() <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.X << ", " << actual.Y << ") is not (" << expected.X << ", " << expected.Y << ")";
}

// The segment's end points in either order.
::testing::AssertionResult SameSegment(const ICurve3d* curve, const Vector3d& a, const Vector3d& b)
{
    // An absent curve is reported as a failure before anything is dereferenced, so tests may pass
    // the raw pointer of a cut that gave nothing.
    if (!curve)
    {
        return ::testing::AssertionFailure() << "no segment";
    }
    const Vector3d s = curve->GetStartPoint();
    const Vector3d e = curve->GetEndPoint();
    // The 1e-7 tolerance is looser than the default 1e-9 of Near. Both pairings are tried because
    // these tests do not fix which way a cut runs.
    if ((Near(s, a, 1e-7) && Near(e, b, 1e-7)) || (Near(s, b, 1e-7) && Near(e, a, 1e-7)))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "segment (" << s.X << ", " << s.Y << ", " << s.Z << ") - (" << e.X
                                         << ", " << e.Y << ", " << e.Z << ")";
}

// The plane has no limits along U or V, so its ranges cannot cut a result short. When the call is
// written inline as HorizontalPlane(z).get(), the temporary lives until the end of that full
// expression, so the raw pointer is good for the call but must not be stored.
OwnerPtr<IPlane> HorizontalPlane(double z)
{
    const Intervald unbounded(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    return IPlane::Create(Vector3d(0, 0, z), Vector3d::UnitZ, unbounded, unbounded);
}

// ---------------------------------------------------------------------------------------------------------------
// Lines

TEST(LineTest, ParametersAreArcLengthFromStart)
{
    // The offset is (3, 4, 0), whose length is 5, so the unit direction is (0.6, 0.8, 0).
    // Parameter 2.5 then gives (1 + 1.5, 1 + 2, 0) = (2.5, 3, 0).
    OwnerPtr<ILine3d> line = ILine3d::Create(Vector3d(1, 1, 0), Vector3d(4, 5, 0));
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->GetStartParameter(), 0.0);
    EXPECT_DOUBLE_EQ(line->GetEndParameter(), 5.0);
    EXPECT_DOUBLE_EQ(line->GetLength(), 5.0);
    EXPECT_TRUE(Near(line->GetPoint(2.5), Vector3d(2.5, 3, 0)));
    EXPECT_TRUE(Near(line->GetMiddlePoint(), Vector3d(2.5, 3, 0)));
    // A parameter outside the range is extrapolated and not clamped: (1 - 3, 1 - 4, 0) = (-2, -3,
    // 0).
    EXPECT_TRUE(Near(line->GetPoint(-5.0), Vector3d(-2, -3, 0)));
    EXPECT_TRUE(Near(line->GetDirection(), Vector3d(0.6, 0.8, 0)));
    EXPECT_TRUE(Near(line->GetStartTangent(), Vector3d(0.6, 0.8, 0)));
    EXPECT_TRUE(Near(line->GetEndTangent(), Vector3d(0.6, 0.8, 0)));
    // Nearest point on the unbounded carrier, also beyond the ends.
    EXPECT_NEAR(line->GetParameterOf(Vector3d(4, 5, 0) + Vector3d(-0.8, 0.6, 0) * 3.0), 5.0, 1e-12);
    // The height offset of 9 is perpendicular to the line and drops out. What remains is two units
    // behind the start, hence -2, which is also left unclamped.
    EXPECT_NEAR(line->GetParameterOf(Vector3d(1, 1, 9) - Vector3d(0.6, 0.8, 0) * 2.0), -2.0, 1e-12);
}

TEST(LineTest, CoincidentOrNonFinitePointsGiveNoLine)
{
    EXPECT_FALSE(ILine3d::Create(Vector3d(1, 2, 3), Vector3d(1, 2, 3)));
    // Coincidence is judged with a tolerance: points half of LENGTH_EPS apart count as the same
    // point, while the 1e-3 gap below is long enough for a line.
    EXPECT_FALSE(ILine3d::Create(Vector3d(1, 2, 3), Vector3d(1, 2, 3 + Constants::LENGTH_EPS * 0.5)));
    EXPECT_FALSE(ILine3d::Create(Vector3d(), Vector3d(std::numeric_limits<double>::quiet_NaN(), 0, 0)));
    EXPECT_TRUE(ILine3d::Create(Vector3d(), Vector3d(0, 0, 1e-3)));
}

TEST(LineTest, SetParameterRangeWidensAndRefusesReversedOrEmptyRanges)
{
    OwnerPtr<ILine3d> line = ILine3d::Create(Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    ASSERT_TRUE(line);
    // Widening moves the end points but not the zero of the parameter, which stays at the original
    // start. The new length is 50000 + 50010 = 100010.
    ASSERT_TRUE(line->SetParameterRange(Intervald(-50000.0, 10.0 + 50000.0)));
    EXPECT_TRUE(Near(line->GetStartPoint(), Vector3d(-50000, 0, 0)));
    EXPECT_TRUE(Near(line->GetEndPoint(), Vector3d(50010, 0, 0)));
    EXPECT_TRUE(Near(line->GetPoint(3.0), Vector3d(3, 0, 0))); // parameters keep their meaning
    EXPECT_DOUBLE_EQ(line->GetLength(), 100010.0);

    // The bad ranges are a reversed one, an empty one and one with a NaN bound. Comparisons with
    // NaN are false, so a test of the form "max < min" alone would let the last one through. After
    // each refusal the former range must still be in place.
    for (const Intervald& bad :
         {Intervald(5.0, 1.0), Intervald(2.0, 2.0), Intervald(std::numeric_limits<double>::quiet_NaN(), 1.0)})
    {
        EXPECT_FALSE(line->SetParameterRange(bad));
        EXPECT_DOUBLE_EQ(line->GetStartParameter(), -50000.0);
        EXPECT_DOUBLE_EQ(line->GetEndParameter(), 50010.0);
    }

    // An unbounded range is stored; points stay free of NaN.
    ASSERT_TRUE(line->SetParameterRange(Intervald(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY)));
    EXPECT_EQ(line->GetStartParameter(), Constants::MATH_NEGINFINITY);
    // The midpoint of minus and plus infinity computed as a sum is NaN, so this range needs its
    // own answer, which here is the point at parameter 0.
    EXPECT_TRUE(Near(line->GetMiddlePoint(), Vector3d(0, 0, 0)));
    const Vector3d far = line->GetEndPoint();
    // The components are compared one by one because a distance to an infinite point would be
    // infinity minus infinity, which is NaN. Y and Z must be exactly 0 although a plain 0 times
    // infinity is NaN too.
    EXPECT_EQ(far.X, Constants::MATH_INFINITY);
    EXPECT_EQ(far.Y, 0.0);
    EXPECT_EQ(far.Z, 0.0);
}

TEST(LineTest, CloneIsIndependentAndTransformMovesTheLine)
{
    OwnerPtr<ILine3d> line = ILine3d::Create(Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    ASSERT_TRUE(line);
    OwnerPtr<ICurve3d> copy = line->Clone();
    ASSERT_TRUE(copy);
    // The end point turns from (10, 0, 0) to (0, 10, 0) and is lifted to (0, 10, 5). A shift along
    // Z and a turn about Z commute, so this case does not show which factor is applied first; the
    // arc transform test does.
    line->Transform(Matrix4d::Translation(Vector3d(0, 0, 5)) *
                    Matrix4d::Rotation(Vector3d(), Vector3d::UnitZ, kPi / 2));
    EXPECT_TRUE(Near(line->GetStartPoint(), Vector3d(0, 0, 5)));
    EXPECT_TRUE(Near(line->GetEndPoint(), Vector3d(0, 10, 5)));
    EXPECT_TRUE(Near(line->GetDirection(), Vector3d(0, 1, 0)));
    EXPECT_DOUBLE_EQ(line->GetLength(), 10.0);
    // The copy was taken before the transform and must still end at the old point, so the two may
    // not share mutable state.
    EXPECT_TRUE(Near(copy->GetEndPoint(), Vector3d(10, 0, 0)));
}

TEST(CurveTest, QueryObjectAnswersTheCurveKind)
{
    OwnerPtr<ILine3d> line = ILine3d::Create(Vector3d(), Vector3d(1, 0, 0));
    OwnerPtr<IArc3d> arc = IArc3d::Create(Vector3d(1, 0, 0), Vector3d(-1, 0, 0), Vector3d(0, 1, 0));
    ASSERT_TRUE(line && arc);
    // The queries go through base pointers so that the answer has to come from the object's
    // runtime kind and not from the static type.
    const ICurve3d* lineCurve = line.get();
    const ICurve3d* arcCurve = arc.get();
    EXPECT_EQ(zorv::Query<const ILine3d>(lineCurve), line.get());
    EXPECT_EQ(zorv::Query<const IArc3d>(lineCurve), nullptr);
    EXPECT_EQ(zorv::Query<const IArc3d>(arcCurve), arc.get());
    EXPECT_EQ(zorv::Query<const ILine3d>(arcCurve), nullptr);
    // A line also answers to the name of its base interface, and the returned address equals the
    // base pointer. A null name gives null.
    EXPECT_EQ(lineCurve->QueryObject("zorv::ICurve3d"), static_cast<const void*>(lineCurve));
    EXPECT_EQ(lineCurve->QueryObject(nullptr), nullptr);
    EXPECT_TRUE(zorv::IsSameClassType(lineCurve->ObjectKind(), ILine3d::ClassType()));
    // The kind can be compared with a plain type name as well as with the value from ClassType.
    EXPECT_TRUE(zorv::IsSameClassType(arcCurve->ObjectKind(), "zorv::IArc3d"));
    // Clones keep their kind.
    EXPECT_NE(zorv::Query<const IArc3d>(arcCurve->Clone().get()), nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Arcs

TEST(ArcTest, ThreePointArcHasCentreRadiusNormalAndSweep)
{
    const double r = 10.0;
    const Vector3d start(r, 0, 0);
    const Vector3d end(0, r, 0);
    const Vector3d onArc(r / std::sqrt(2.0), r / std::sqrt(2.0), 0);
    // The argument order is start, end, then a point in between. Swapping the last two would
    // describe a different arc of the same circle.
    OwnerPtr<IArc3d> arc = IArc3d::Create(start, end, onArc);
    ASSERT_TRUE(arc);
    EXPECT_TRUE(Near(arc->GetCenter(), Vector3d()));
    EXPECT_NEAR(arc->GetRadius(), r, 1e-12);
    EXPECT_TRUE(Near(arc->GetNormal(), Vector3d::UnitZ));
    EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(arc->GetStartParameter(), 0.0);
    // The parameter is arc length and not an angle: 10 * pi / 2 is about 15.708, while the end
    // angle is pi / 2.
    EXPECT_NEAR(arc->GetEndParameter(), r * kPi / 2, 1e-12);
    EXPECT_NEAR(arc->GetLength(), r * kPi / 2, 1e-12);
    EXPECT_TRUE(Near(arc->GetStartPoint(), start));
    EXPECT_TRUE(Near(arc->GetEndPoint(), end));
    EXPECT_TRUE(Near(arc->GetMiddlePoint(), onArc));
    // Tangents along increasing parameter.
    EXPECT_TRUE(Near(arc->GetStartTangent(), Vector3d(0, 1, 0)));
    EXPECT_TRUE(Near(arc->GetEndTangent(), Vector3d(-1, 0, 0)));
    // The quarter point is at a quarter of the length.
    const double quarter = (arc->GetEndParameter() - arc->GetStartParameter()) * 0.25;
    // A quarter of the length is about 3.927, and divided by the radius 10 this is pi / 8 radians
    // from the start.
    EXPECT_TRUE(Near(arc->GetPoint(quarter), Vector3d(r * std::cos(kPi / 8), r * std::sin(kPi / 8), 0)));
}

TEST(ArcTest, ArgumentOrderDecidesTheSense)
{
    const double r = 10.0;
    struct Case
    {
        Vector3d start;
        Vector3d end;
        Vector3d onArc;
        Vector3d normal;
        double sweep;
        Vector3d middle;
    };
    const double h = r / std::sqrt(2.0);
    // The normal is the axis about which start, on-arc point and end run counterclockwise. In the
    // third case a counterclockwise run from 0 to pi / 2 would miss (-r, 0, 0), so the arc goes
    // clockwise through -pi to -3 pi / 2 and its middle lies at -3 pi / 4, which is (-h, -h, 0).
    const Case cases[] = {
        // The quarter from +X to +Y, either way round.
        {Vector3d(r, 0, 0), Vector3d(0, r, 0), Vector3d(h, h, 0), Vector3d(0, 0, 1), kPi / 2,
         Vector3d(h, h, 0)},
        {Vector3d(0, r, 0), Vector3d(r, 0, 0), Vector3d(h, h, 0), Vector3d(0, 0, -1), kPi / 2,
         Vector3d(h, h, 0)},
        // The same ends through the far side: three quarters, clockwise seen from +Z.
        {Vector3d(r, 0, 0), Vector3d(0, r, 0), Vector3d(-r, 0, 0), Vector3d(0, 0, -1), 3 * kPi / 2,
         Vector3d(-h, -h, 0)},
        // A half circle in a vertical plane.
        {Vector3d(0, 0, 0), Vector3d(0, 0, 2 * r), Vector3d(0, r, r), Vector3d(1, 0, 0), kPi,
         Vector3d(0, r, r)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "sweep " << c.sweep);
        OwnerPtr<IArc3d> arc = IArc3d::Create(c.start, c.end, c.onArc);
        ASSERT_TRUE(arc);
        EXPECT_NEAR(arc->GetRadius(), r, 1e-9);
        EXPECT_TRUE(Near(arc->GetNormal(), c.normal));
        // The absolute value leaves the sign of the angle difference open; the direction of travel
        // is checked through the normal and the start tangent.
        EXPECT_NEAR(std::fabs(arc->GetEndAngle() - arc->GetStartAngle()), c.sweep, 1e-9);
        EXPECT_NEAR(arc->GetLength(), c.sweep * r, 1e-9);
        EXPECT_TRUE(Near(arc->GetStartPoint(), c.start));
        EXPECT_TRUE(Near(arc->GetEndPoint(), c.end));
        EXPECT_TRUE(Near(arc->GetMiddlePoint(), c.middle));
        // The tangent at the start points into the arc.
        EXPECT_GT(arc->GetStartTangent().Dot(c.middle - c.start), 0.0);
    }
}

TEST(ArcTest, CollinearOrCoincidentPointsGiveNoArc)
{
    struct Case
    {
        Vector3d start;
        Vector3d end;
        Vector3d onArc;
    };
    // In order: on-arc point between the ends, on-arc point beyond the end, a 1e-10 bulge on a
    // 2000 chord, equal ends, on-arc point within 1e-6 of the start, on-arc point equal to the
    // end, and an infinite coordinate. The 1e-3 bulge accepted after the loop has a radius of
    // about 5e8, so large radii alone are no reason to refuse.
    const Case cases[] = {
        {Vector3d(0, 0, 0), Vector3d(2, 0, 0), Vector3d(1, 0, 0)},
        {Vector3d(0, 0, 0), Vector3d(2, 0, 0), Vector3d(5, 0, 0)},
        {Vector3d(0, 0, 0), Vector3d(2000, 0, 0), Vector3d(1000, 1e-10, 0)},
        {Vector3d(1, 1, 1), Vector3d(1, 1, 1), Vector3d(0, 0, 0)},
        {Vector3d(1, 1, 1), Vector3d(0, 0, 0), Vector3d(1, 1, 1 + 1e-6)},
        {Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(1, 0, 0)},
        {Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(std::numeric_limits<double>::infinity(), 1, 0)},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(IArc3d::Create(c.start, c.end, c.onArc));
    }
    // A shallow but real arc is made.
    EXPECT_TRUE(IArc3d::Create(Vector3d(0, 0, 0), Vector3d(2000, 0, 0), Vector3d(1000, 1e-3, 0)));
}

TEST(ArcTest, WidenedRangeAndParameterOfKeepArcLengthMeaning)
{
    OwnerPtr<IArc3d> arc = IArc3d::Create(Vector3d(10, 0, 0), Vector3d(0, 10, 0), Vector3d(-10, 0, 0));
    ASSERT_TRUE(arc); // three quarters, clockwise about +Z
    const double length = arc->GetLength();
    // The length is 15 pi, so a third of it is one quarter turn. Going clockwise from (10, 0, 0)
    // that reaches (0, -10, 0).
    const Vector3d quarterPoint = arc->GetPoint(length / 3.0);
    EXPECT_TRUE(Near(quarterPoint, Vector3d(0, -10, 0)));

    // Distance from the centre and height above the arc's plane do not matter; the point is at the
    // same angle as (0, -10, 0) and gets the same parameter.
    EXPECT_NEAR(arc->GetParameterOf(Vector3d(0, -30, 4)), length / 3.0, 1e-9);
    // The next point lies in the gap that the arc leaves open. It could be read as 1 before the
    // start or as 20 pi - 1, about 61.8, going on past the end; the reading next to the start is
    // expected.
    EXPECT_NEAR(arc->GetParameterOf(Vector3d(0, 10, 0)), length, 1e-9);
    // Just beyond the start (counterclockwise from +X) the parameter is slightly negative.
    EXPECT_NEAR(arc->GetParameterOf(Vector3d(10 * std::cos(0.1), 10 * std::sin(0.1), 0)), -1.0, 1e-9);

    // Both ends grow by 5 units of length, which is 0.5 radians at radius 10. The sweep becomes
    // about 5.71 radians, still less than a full turn. Angles are counted from the original start
    // point, so the new start angle is -0.5.
    ASSERT_TRUE(arc->SetParameterRange(Intervald(-5.0, length + 5.0)));
    EXPECT_TRUE(Near(arc->GetPoint(length / 3.0), quarterPoint));
    EXPECT_NEAR(arc->GetStartAngle(), -0.5, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), (length + 5.0) / 10.0, 1e-12);
    EXPECT_FALSE(arc->SetParameterRange(Intervald(1.0, 0.0)));
    // The refused range above must leave the widened one untouched.
    EXPECT_DOUBLE_EQ(arc->GetStartParameter(), -5.0);
}

TEST(ArcTest, SetRadiusKeepsCentreNormalAndAngles)
{
    OwnerPtr<IArc3d> arc = IArc3d::Create(Vector3d(15, 5, 2), Vector3d(5, 15, 2), Vector3d(-5, 5, 2));
    ASSERT_TRUE(arc); // centre (5,5,2), radius 10, three quarters
    // The values are read before the radius changes so that they can be compared afterwards.
    const Vector3d centre = arc->GetCenter();
    const Vector3d normal = arc->GetNormal();
    const double startAngle = arc->GetStartAngle();
    const double endAngle = arc->GetEndAngle();
    EXPECT_TRUE(Near(centre, Vector3d(5, 5, 2)));

    // Because parameters are arc lengths, the stored range has to be scaled together with the
    // radius. Left at 15 pi, the range would cover 15 pi / 20 radians, half of the old sweep.
    // Scaled, the length doubles to 30 pi and the ends move straight outwards from the centre.
    arc->SetRadius(20.0);
    EXPECT_DOUBLE_EQ(arc->GetRadius(), 20.0);
    EXPECT_TRUE(Near(arc->GetCenter(), centre));
    EXPECT_TRUE(Near(arc->GetNormal(), normal));
    EXPECT_NEAR(arc->GetStartAngle(), startAngle, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), endAngle, 1e-12);
    EXPECT_NEAR(arc->GetLength(), 20.0 * 3 * kPi / 2, 1e-9);
    EXPECT_TRUE(Near(arc->GetStartPoint(), Vector3d(25, 5, 2)));
    EXPECT_TRUE(Near(arc->GetEndPoint(), Vector3d(5, 25, 2)));

    arc->SetRadius(0.0); // ignored
    EXPECT_DOUBLE_EQ(arc->GetRadius(), 20.0);
}

TEST(ArcTest, TransformAndCloneKeepTheArc)
{
    OwnerPtr<IArc3d> arc = IArc3d::Create(Vector3d(10, 0, 0), Vector3d(0, 10, 0), Vector3d(6, 8, 0));
    ASSERT_TRUE(arc);
    OwnerPtr<ICurve3d> copy = arc->Clone();
    // The right factor is applied first, and here the order shows: rotating first leaves the
    // centre at the origin and then moves it to (1, 2, 3). Translating first would put it at (1,
    // -3, 2).
    const Matrix4d matrix =
        Matrix4d::Translation(Vector3d(1, 2, 3)) * Matrix4d::Rotation(Vector3d(), Vector3d::UnitX, kPi / 2);
    arc->Transform(matrix);
    EXPECT_TRUE(Near(arc->GetCenter(), Vector3d(1, 2, 3)));
    // A quarter turn about X takes +Z to -Y; the translation has no effect on a direction.
    EXPECT_TRUE(Near(arc->GetNormal(), Vector3d(0, -1, 0)));
    EXPECT_NEAR(arc->GetRadius(), 10.0, 1e-12);
    EXPECT_TRUE(Near(arc->GetStartPoint(), matrix.TransformPoint(Vector3d(10, 0, 0))));
    EXPECT_TRUE(Near(arc->GetEndPoint(), matrix.TransformPoint(Vector3d(0, 10, 0))));
    EXPECT_NEAR(arc->GetEndAngle() - arc->GetStartAngle(), kPi / 2, 1e-12);
    EXPECT_TRUE(Near(copy->GetEndPoint(), Vector3d(0, 10, 0)));
}

// ---------------------------------------------------------------------------------------------------------------
// Planes and projection

TEST(PlaneTest, NormalFormDerivesDirectionsLikeAFrame)
{
    const Intervald unbounded(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    OwnerPtr<IPlane> plane =
        IPlane::Create(Vector3d(1, 2, 3), Vector3d(0, -4, 0), unbounded, Intervald(0, 5));
    ASSERT_TRUE(plane);
    // The plane's U and V are compared with the axes of a frame built from the same origin and
    // normal, not with fixed vectors, so the two must choose their axes by the same rule. The
    // normal of length 4 also has to come out as a unit vector.
    const zorv::Coordinate3d frame(Vector3d(1, 2, 3), Vector3d(0, -4, 0));
    EXPECT_TRUE(Near(plane->GetDirectionU(), frame.GetX()));
    EXPECT_TRUE(Near(plane->GetDirectionV(), frame.GetY()));
    EXPECT_TRUE(Near(plane->GetNormal(), Vector3d(0, -1, 0)));
    EXPECT_TRUE(Near(plane->GetDirectionU().Cross(plane->GetDirectionV()), plane->GetNormal()));
    // Infinite bounds are compared exactly, since a tolerance check would subtract infinity from
    // infinity.
    EXPECT_EQ(plane->GetRangeU().GetMin(), Constants::MATH_NEGINFINITY);
    EXPECT_EQ(plane->GetRangeU().GetMax(), Constants::MATH_INFINITY);
    EXPECT_EQ(plane->GetRangeV().GetMax(), 5.0);
    EXPECT_TRUE(Near(plane->Clone()->GetOrigin(), Vector3d(1, 2, 3)));

    // A zero vector has no direction to normalise, so no plane is made.
    EXPECT_FALSE(IPlane::Create(Vector3d(), Vector3d(), unbounded, unbounded));
}

TEST(PlaneTest, DirectionFormOrthonormalisesAndRefusesParallelDirections)
{
    const Intervald range(0, 1);
    // U is scaled to (1, 0, 0) and keeps its direction. V loses its part along U, so (1, 1, 0)
    // becomes (0, 1, 0). U must come first: swapping the two arguments would give other axes and
    // turn the normal round.
    OwnerPtr<IPlane> plane = IPlane::Create(Vector3d(), Vector3d(2, 0, 0), Vector3d(1, 1, 0), range, range);
    ASSERT_TRUE(plane);
    EXPECT_TRUE(Near(plane->GetDirectionU(), Vector3d(1, 0, 0)));
    EXPECT_TRUE(Near(plane->GetDirectionV(), Vector3d(0, 1, 0)));
    EXPECT_TRUE(Near(plane->GetNormal(), Vector3d(0, 0, 1)));

    OwnerPtr<IPlane> elevation =
        IPlane::Create(Vector3d(), Vector3d(1, 0, 0), Vector3d(0, 0, 1), range, range);
    ASSERT_TRUE(elevation);
    // The normal is U cross V, and X cross Z is -Y.
    EXPECT_TRUE(Near(elevation->GetNormal(), Vector3d(0, -1, 0)));

    // Opposite directions are parallel too: once the part along U is removed nothing is left to
    // define V. A zero vector in either place fails as well.
    EXPECT_FALSE(IPlane::Create(Vector3d(), Vector3d(1, 0, 0), Vector3d(-3, 0, 0), range, range));
    EXPECT_FALSE(IPlane::Create(Vector3d(), Vector3d(), Vector3d(0, 1, 0), range, range));
    EXPECT_FALSE(IPlane::Create(Vector3d(), Vector3d(0, 1, 0), Vector3d(), range, range));
}

TEST(ProjectTest, PointProjectsIntoPlaneCoordinates)
{
    const Intervald range(0, 1); // ranges do not bound the projection
    OwnerPtr<IPlane> plane =
        IPlane::Create(Vector3d(1, 2, 3), Vector3d(1, 0, 0), Vector3d(0, 1, 0), range, range);
    ASSERT_TRUE(plane);
    Vector2d uv;
    Vector3d projected;
    // The offset from the origin is (3, 4, 6). Its parts along U and V are the coordinates (3, 4),
    // well outside the ranges of 0 to 1, and dropping the 6 along the normal gives (4, 6, 3).
    ASSERT_TRUE(AlgorithmProject::Project(Vector3d(4, 6, 9), plane.get(), uv, projected));
    EXPECT_TRUE(Near2d(uv, Vector2d(3, 4)));
    EXPECT_TRUE(Near(projected, Vector3d(4, 6, 3)));

    EXPECT_FALSE(AlgorithmProject::Project(Vector3d(1, 1, 1), nullptr, uv, projected));
    EXPECT_FALSE(AlgorithmProject::Project(Vector3d(std::numeric_limits<double>::quiet_NaN(), 0, 0),
                                           plane.get(), uv, projected));
    EXPECT_FALSE(
        AlgorithmProject::Project(Vector3d(Constants::MATH_INFINITY, 0, 0), plane.get(), uv, projected));
}

TEST(ProjectTest, CurveProjectsToA2dSegmentUnlessItProjectsToAPoint)
{
    OwnerPtr<IPlane> plane = HorizontalPlane(0.0);
    ASSERT_TRUE(plane);
    OwnerPtr<ILine3d> line = ILine3d::Create(Vector3d(0, 0, 5), Vector3d(3, 4, 5));
    OwnerPtr<ICurve2d> curve = AlgorithmProject::Project(line.get(), plane.get());
    ASSERT_TRUE(curve);
    EXPECT_TRUE(Near2d(curve->GetStartPoint(), Vector2d(0, 0)));
    EXPECT_TRUE(Near2d(curve->GetEndPoint(), Vector2d(3, 4)));
    EXPECT_TRUE(Near2d(curve->Clone()->GetEndPoint(), Vector2d(3, 4)));

    // The line runs along the plane's normal, so both ends project to (1, 1) and the segment would
    // have no length.
    OwnerPtr<ILine3d> vertical = ILine3d::Create(Vector3d(1, 1, 0), Vector3d(1, 1, 7));
    EXPECT_FALSE(AlgorithmProject::Project(vertical.get(), plane.get()));
    // The cast names the curve overload, as Project also takes a plane with a face.
    EXPECT_FALSE(AlgorithmProject::Project(static_cast<const ICurve3d*>(nullptr), plane.get()));
    EXPECT_FALSE(AlgorithmProject::Project(line.get(), nullptr));
}

// ---------------------------------------------------------------------------------------------------------------
// Faces and the plane-face cut

TEST(FaceTest, NormalFollowsBoundaryOrderAndDegenerateBoundariesAreRefused)
{
    // Seen from above the corners run counterclockwise, which gives +Z by the right-hand rule. The
    // first corner is not repeated at the end, so the boundary has four points.
    const std::vector<Vector3d> square = {Vector3d(0, 0, 1), Vector3d(2, 0, 1), Vector3d(2, 2, 1),
                                          Vector3d(0, 2, 1)};
    OwnerPtr<IFace> face = IFace::Create(square);
    ASSERT_TRUE(face);
    EXPECT_TRUE(Near(face->GetNormal(), Vector3d(0, 0, 1)));
    EXPECT_TRUE(Near(face->GetCenter(), Vector3d(1, 1, 1)));
    EXPECT_EQ(face->GetBoundary().size(), 4u);

    const std::vector<Vector3d> reversed(square.rbegin(), square.rend());
    OwnerPtr<IFace> back = IFace::Create(reversed);
    ASSERT_TRUE(back);
    EXPECT_TRUE(Near(back->GetNormal(), Vector3d(0, 0, -1)));

    // The refused boundaries are an empty one, two points, three collinear points and three equal
    // points. None of them encloses an area from which a normal could be taken.
    EXPECT_FALSE(IFace::Create({}));
    EXPECT_FALSE(IFace::Create({Vector3d(0, 0, 0), Vector3d(1, 0, 0)}));
    EXPECT_FALSE(IFace::Create({Vector3d(0, 0, 0), Vector3d(1, 1, 1), Vector3d(3, 3, 3)}));
    EXPECT_FALSE(IFace::Create({Vector3d(1, 1, 1), Vector3d(1, 1, 1), Vector3d(1, 1, 1)}));

    OwnerPtr<IFace> copy = face->Clone();
    // The quarter turn about X maps (x, y, z) to (x, -z, y), so the centre (1, 1, 1) goes to (1,
    // -1, 1) and the normal +Z to -Y.
    face->Transform(Matrix4d::Rotation(Vector3d(), Vector3d::UnitX, kPi / 2));
    EXPECT_TRUE(Near(face->GetNormal(), Vector3d(0, -1, 0)));
    EXPECT_TRUE(Near(face->GetCenter(), Vector3d(1, -1, 1)));
    EXPECT_TRUE(Near(copy->GetNormal(), Vector3d(0, 0, 1)));
}

TEST(PlaneFaceCutTest, VerticalFaceCutByHorizontalPlaneGivesBoundedSegment)
{
    OwnerPtr<IFace> wall =
        IFace::Create({Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(10, 0, 5), Vector3d(0, 0, 5)});
    OwnerPtr<IPlane> plane = HorizontalPlane(2.0);
    ASSERT_TRUE(wall && plane);
    OwnerPtr<ICurve3d> cut = AlgorithmProject::Project(plane.get(), wall.get());
    EXPECT_TRUE(SameSegment(cut.get(), Vector3d(0, 0, 2), Vector3d(10, 0, 2)));
    // The check above copes with a missing segment, but the dereference for the length does not,
    // so the test has to stop here if there is none.
    ASSERT_TRUE(cut);
    EXPECT_NE(zorv::Query<const ILine3d>(cut.get()), nullptr);
    EXPECT_NEAR(cut->GetLength(), 10.0, 1e-9);

    // A plane along the top edge meets the face in that edge.
    OwnerPtr<ICurve3d> top = AlgorithmProject::Project(HorizontalPlane(5.0).get(), wall.get());
    // The plane was a temporary that is already gone, so the segment must stand on its own.
    EXPECT_TRUE(SameSegment(top.get(), Vector3d(0, 0, 5), Vector3d(10, 0, 5)));
}

TEST(PlaneFaceCutTest, SlopedFaceGivesTheSlopedCut)
{
    // Rising 45 degrees along +Y.
    OwnerPtr<IFace> roof =
        IFace::Create({Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(10, 10, 10), Vector3d(0, 10, 10)});
    ASSERT_TRUE(roof);
    OwnerPtr<ICurve3d> cut = AlgorithmProject::Project(HorizontalPlane(4.0).get(), roof.get());
    // On this face z equals y, so the cut at height 4 lies at y = 4 and spans the full width.
    EXPECT_TRUE(SameSegment(cut.get(), Vector3d(0, 4, 4), Vector3d(10, 4, 4)));

    // A sloped plane across a vertical face gives a sloped segment, clipped by the face's sides.
    OwnerPtr<IFace> wall =
        IFace::Create({Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(10, 0, 10), Vector3d(0, 0, 10)});
    const Intervald unbounded(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    OwnerPtr<IPlane> slope = IPlane::Create(Vector3d(0, 0, 2), Vector3d(-1, 0, 2), unbounded, unbounded);
    ASSERT_TRUE(wall && slope); // z = 2 + x / 2
    OwnerPtr<ICurve3d> slopedCut = AlgorithmProject::Project(slope.get(), wall.get());
    // At x = 0 the height is 2 and at x = 10 it is 7. Both are below the wall's top at 10, so the
    // vertical sides do the clipping.
    EXPECT_TRUE(SameSegment(slopedCut.get(), Vector3d(0, 0, 2), Vector3d(10, 0, 7)));
}

TEST(PlaneFaceCutTest, ParallelCoplanarOrMissedFacesGiveNothing)
{
    OwnerPtr<IFace> floor =
        IFace::Create({Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(10, 10, 0), Vector3d(0, 10, 0)});
    OwnerPtr<IFace> wall =
        IFace::Create({Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(10, 0, 5), Vector3d(0, 0, 5)});
    OwnerPtr<IFace> triangle = IFace::Create({Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(5, 0, 5)});
    ASSERT_TRUE(floor && wall && triangle);
    EXPECT_FALSE(AlgorithmProject::Project(HorizontalPlane(2.0).get(), floor.get()));    // parallel
    // A coplanar face shares a whole area with the plane, so there is no single segment to return.
    EXPECT_FALSE(AlgorithmProject::Project(HorizontalPlane(0.0).get(), floor.get()));    // coplanar
    EXPECT_FALSE(AlgorithmProject::Project(HorizontalPlane(7.0).get(), wall.get()));     // misses
    // The plane touches the triangle in the single point (5, 0, 5). Unlike the top edge of the
    // wall, that has no length and so yields no segment.
    EXPECT_FALSE(AlgorithmProject::Project(HorizontalPlane(5.0).get(), triangle.get())); // apex only
    EXPECT_FALSE(AlgorithmProject::Project(nullptr, wall.get()));
    EXPECT_FALSE(AlgorithmProject::Project(HorizontalPlane(1.0).get(), nullptr));
}

// ---------------------------------------------------------------------------------------------------------------
// Loops and point in polygon

// The 2D edges of a closed polygon in the z = 0 plane, through the host's own projection.
std::vector<OwnerPtr<ICurve2d>> Edges(const std::vector<Vector3d>& corners, const IPlane* plane)
{
    std::vector<OwnerPtr<ICurve2d>> edges;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        // The modulo joins the last corner back to the first, which closes the loop. Neighbouring
        // corners must differ: equal ones give an empty line, whose projection is an empty curve
        // in the list.
        OwnerPtr<ILine3d> line = ILine3d::Create(corners[i], corners[(i + 1) % corners.size()]);
        edges.push_back(AlgorithmProject::Project(line.get(), plane));
    }
    return edges;
}

OwnerPtr<IPolygon> PolygonOf(const std::vector<Vector3d>& corners)
{
    OwnerPtr<IPlane> plane = HorizontalPlane(0.0);
    OwnerPtr<IPolygon> polygon = IPolygon::Create();
    // A corner list that does not form a valid loop adds nothing and raises no error here, so a
    // caller should check the number of loops. The plane is destroyed on return; the polygon has
    // to manage with its 2D curves.
    polygon->AddPolyCurve(IPolyCurve::Create(Edges(corners, plane.get())));
    return polygon;
}

TEST(PolyCurveTest, CurvesMustChainEndToStartAndClose)
{
    OwnerPtr<IPlane> plane = HorizontalPlane(0.0);
    const std::vector<Vector3d> box = {Vector3d(0, 0, 0), Vector3d(4, 0, 0), Vector3d(4, 2, 0),
                                       Vector3d(0, 2, 0)};
    OwnerPtr<IPolyCurve> loop = IPolyCurve::Create(Edges(box, plane.get()));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->GetCurves().size(), 4u);

    std::vector<OwnerPtr<ICurve2d>> open = Edges(box, plane.get());
    // Without the last edge the chain stops at (0, 2) and does not return to (0, 0).
    open.pop_back();
    EXPECT_FALSE(IPolyCurve::Create(std::move(open)));

    std::vector<OwnerPtr<ICurve2d>> shuffled = Edges(box, plane.get());
    // After the swap the edge ending at (4, 0) is followed by one starting at (4, 2). The edges
    // still form a box as a set, but Create expects them in order and does not sort them.
    std::swap(shuffled[1], shuffled[2]);
    EXPECT_FALSE(IPolyCurve::Create(std::move(shuffled)));

    EXPECT_FALSE(IPolyCurve::Create({}));
}

TEST(PositionJudgeTest, CodesForInsideOutsideBoundaryAndMissingPolygon)
{
    // An L shape: the notch at x > 2, y > 2 is outside.
    OwnerPtr<IPolygon> shape = PolygonOf({Vector3d(0, 0, 0), Vector3d(4, 0, 0), Vector3d(4, 2, 0),
                                          Vector3d(2, 2, 0), Vector3d(2, 4, 0), Vector3d(0, 4, 0)});
    // This guards against a loop that was refused while building the shape, which would make the
    // cases below fail with a misleading -1.
    ASSERT_EQ(shape->GetLoops().size(), 1u);
    struct Case
    {
        Vector2d point;
        double tolerance;
        int expected;
    };
    // The codes are 1 for inside, 0 for outside and 2 for on the boundary. The point (3, 3) is
    // within the bounding box yet outside the shape. The point (3, 2.05) lies 0.05 above the edge
    // at y = 2, so it counts as boundary with tolerance 0.1 and as outside with 0.01. The same
    // band applies below the bottom edge at (1, -0.05).
    const Case cases[] = {
        {Vector2d(1, 1), 1e-6, 1},   {Vector2d(3, 1), 1e-6, 1},    {Vector2d(1, 3), 1e-6, 1},
        {Vector2d(3, 3), 1e-6, 0},   {Vector2d(-1, 1), 1e-6, 0},   {Vector2d(5, 5), 1e-6, 0},
        {Vector2d(2, 0), 1e-6, 2},   {Vector2d(4, 2), 1e-6, 2},    {Vector2d(3, 2), 1e-6, 2},
        {Vector2d(3, 2.05), 0.1, 2}, {Vector2d(3, 2.05), 0.01, 0}, {Vector2d(1, -0.05), 0.1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.point.X << ", " << c.point.Y << ") tol " << c.tolerance);
        EXPECT_EQ(AlgorithmPositionJudge::GetPosition(c.point, shape.get(), c.tolerance), c.expected);
    }

    // The code -1 means there is nothing to judge against: either no polygon at all or one without
    // loops. It is distinct from 0, so callers must not treat the two alike.
    EXPECT_EQ(AlgorithmPositionJudge::GetPosition(Vector2d(1, 1), nullptr, 1e-6), -1);
    OwnerPtr<IPolygon> empty = IPolygon::Create();
    EXPECT_EQ(AlgorithmPositionJudge::GetPosition(Vector2d(1, 1), empty.get(), 1e-6), -1);
    empty->AddPolyCurve(OwnerPtr<IPolyCurve>()); // a failed loop is not added
    EXPECT_EQ(AlgorithmPositionJudge::GetPosition(Vector2d(1, 1), empty.get(), 1e-6), -1);
}

} // namespace
