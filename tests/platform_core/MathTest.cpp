// Vector arithmetic, tolerances, frames and transforms.

#include "zorv/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using zorv::Constants;
using zorv::Coordinate3d;
using zorv::MathUtils;
using zorv::Matrix4d;
using zorv::Vector3d;
using zorv::Vector3dUtils;

namespace zorv
{
// Readable failure messages.
void PrintTo(const Vector3d& v, std::ostream* os)
{
    *os << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
}
} // namespace zorv

namespace
{

// NaN compares unequal even to itself, so tests that use it must ask std::isnan instead of
// comparing vectors.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

::testing::AssertionResult Near(const Vector3d& actual, const Vector3d& expected, double eps = 1e-9)
{
    // Written as "success if within eps" so that a NaN component, which makes the distance NaN,
    // falls through to the failure below and gets printed.
    if (Vector3dUtils::Distance(actual, expected) <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") is not (" << expected.X << ", "
           << expected.Y << ", " << expected.Z << ")";
}

bool IsFiniteVector(const Vector3d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

TEST(Vector3dTest, DefaultIsZero)
{
    const Vector3d v;
    EXPECT_EQ(v, Vector3d::Zero);
    EXPECT_TRUE(v.IsZero());
}

TEST(Vector3dTest, NormalizeOfZeroOrNonFiniteLeavesVectorAndFails)
{
    // Three ways to have no direction: zero length, a NaN component and an infinite component of
    // either sign.
    const Vector3d cases[] = {Vector3d(), Vector3d(kNaN, 0, 0), Vector3d(kInf, 1, 0), Vector3d(0, -kInf, 0)};
    for (const Vector3d& original : cases)
    {
        Vector3d v = original;
        EXPECT_FALSE(v.Normalize());
        // A NaN vector cannot be compared with its original by ==, so for that case only the NaN
        // state of X is checked. The other cases must come back unchanged in full.
        EXPECT_EQ(std::isnan(v.X), std::isnan(original.X));
        if (!std::isnan(original.X))
        {
            EXPECT_EQ(v, original);
        }
    }
    Vector3d zero;
    zero.Normalize();
    EXPECT_TRUE(IsFiniteVector(zero));
    // GetNormalized has no result flag and answers the zero vector for bad input, whereas
    // Normalize returns false and leaves the vector alone. Callers of GetNormalized must test for
    // zero.
    EXPECT_EQ(Vector3d().GetNormalized(), Vector3d::Zero);
    EXPECT_EQ(Vector3d(kNaN, 1, 1).GetNormalized(), Vector3d::Zero);
}

TEST(Vector3dTest, NormalizeGivesUnitVectorsAtAnyScale)
{
    // The extreme lengths matter because 1e-200 squared underflows to 0 and 1e200 squared
    // overflows to infinity. A length taken as the plain root of the sum of squares would be 0 or
    // infinite here, and Normalize would fail or give a wrong vector.
    const Vector3d cases[] = {Vector3d(3, 4, 0), Vector3d(1e-200, 1e-200, 0), Vector3d(1e200, 0, -1e200),
                              Vector3d(0, 0, -7)};
    for (const Vector3d& original : cases)
    {
        Vector3d v = original;
        ASSERT_TRUE(v.Normalize());
        EXPECT_NEAR(v.Length(), 1.0, 1e-15);
        // Unit length alone would also accept a flipped vector; the positive dot product shows
        // that the direction was kept.
        EXPECT_GT(v.Dot(original), 0.0);
    }
}

// One row of the direction table. The two expectations are separate flags because they are not
// opposites: a zero vector is both parallel and perpendicular to anything, and (1,1,0) against
// (1,0,0) is neither.
struct DirectionCase
{
    Vector3d a;
    Vector3d b;
    double eps;
    bool parallel;
    bool perpendicular;
};

TEST(Vector3dUtilsTest, ParallelAndPerpendicularCompareDirectionsAndAcceptZero)
{
    const double tilt = 1e-7; // about 1e-7 radians off
    // In the tilted rows the second vector is (1000, 0.0001, 0), whose unit vector has a Y of
    // about 1e-7. That is too much for DOUBLE_EPS but within 1e-6, so the same pair changes its
    // answer with eps alone.
    const DirectionCase cases[] = {
        {Vector3d(), Vector3d(1, 2, 3), Constants::DOUBLE_EPS, true, true},
        {Vector3d(4, 0, 0), Vector3d(), Constants::DOUBLE_EPS, true, true},
        {Vector3d(), Vector3d(), Constants::DOUBLE_EPS, true, true},
        // The rounding residue of a cross product of parallel vectors counts as zero.
        {Vector3d(1e-12, 0, 0), Vector3d(0, 1, 0), Constants::DOUBLE_EPS, true, true},
        {Vector3d(1, 0, 0), Vector3d(1000, 0, 0), Constants::DOUBLE_EPS, true, false},
        {Vector3d(1, 0, 0), Vector3d(-0.001, 0, 0), Constants::DOUBLE_EPS, true, false},
        {Vector3d(1, 0, 0), Vector3d(0, 0.001, 0), Constants::DOUBLE_EPS, false, true},
        {Vector3d(1, 1, 0), Vector3d(0, 0, 5), Constants::DOUBLE_EPS, false, true},
        {Vector3d(1, 1, 0), Vector3d(1, 0, 0), Constants::DOUBLE_EPS, false, false},
        // Unit vectors are compared, so eps is an angle-like bound independent of the lengths.
        {Vector3d(1, 0, 0), Vector3d(1000, 1000 * tilt, 0), Constants::DOUBLE_EPS, false, false},
        {Vector3d(1, 0, 0), Vector3d(1000, 1000 * tilt, 0), 1e-6, true, false},
        {Vector3d(0, 1, 0), Vector3d(1000, 1000 * tilt, 0), 1e-6, false, true},
    };
    for (const DirectionCase& c : cases)
    {
        // PrintToString finds PrintTo by argument-dependent lookup, which is why that function is
        // defined in namespace zorv, next to Vector3d, and not in the unnamed namespace here.
        SCOPED_TRACE(::testing::PrintToString(c.a) + " / " + ::testing::PrintToString(c.b));
        EXPECT_EQ(Vector3dUtils::IsParallel(c.a, c.b, c.eps), c.parallel);
        // Asked again with the arguments swapped, since both relations must be symmetric even when
        // just one of the vectors is zero.
        EXPECT_EQ(Vector3dUtils::IsParallel(c.b, c.a, c.eps), c.parallel);
        EXPECT_EQ(Vector3dUtils::IsPerpendicular(c.a, c.b, c.eps), c.perpendicular);
        EXPECT_EQ(Vector3dUtils::IsPerpendicular(c.b, c.a, c.eps), c.perpendicular);
    }
}

TEST(MathUtilsTest, ToleranceBoundaries)
{
    // For ordinary and infinite numbers exactly one of the three flags is set. With NaN none is,
    // so callers must not conclude "greater" from "neither equal nor less".
    struct Case
    {
        double a;
        double b;
        double eps;
        bool equal;
        bool less;
        bool greater;
    };
    // The infinite pair needs care: infinity minus infinity is NaN, so a bare |a - b| <= eps would
    // call two equal infinities different. In the third row 1.5001 - 0.5 = 1.0001 is still above
    // 1.0, which makes a the smaller one.
    const Case cases[] = {
        {1.0, 1.0, 0.0, true, false, false},
        {1.0, 1.5, 0.5, true, false, false},    // |a - b| == eps is equal
        {1.0, 1.5001, 0.5, false, true, false}, // a < b - eps
        {2.0, 1.0, 0.5, false, false, true},
        {1.0, 1.0 + 1e-10, Constants::DOUBLE_EPS, true, false, false},
        {1.0, 1.0 + 1e-8, Constants::DOUBLE_EPS, false, true, false},
        {kInf, kInf, Constants::DOUBLE_EPS, true, false, false},
        {1.0, kInf, Constants::DOUBLE_EPS, false, true, false},
        {kNaN, 1.0, 1.0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b << " eps " << c.eps);
        EXPECT_EQ(MathUtils::IsEqual(c.a, c.b, c.eps), c.equal);
        EXPECT_EQ(MathUtils::IsLessThan(c.a, c.b, c.eps), c.less);
        EXPECT_EQ(MathUtils::IsGreaterThan(c.a, c.b, c.eps), c.greater);
    }
    EXPECT_DOUBLE_EQ(MathUtils::AngleToRadians(180.0), Constants::MATH_PI);
    EXPECT_DOUBLE_EQ(MathUtils::RadiansToAngle(Constants::MATH_PI / 2), 90.0);
}

// A default frame has no directions at all; it is not the world frame with unit axes. Code that
// needs usable axes has to set them first.
TEST(Coordinate3dTest, DefaultIsAllZero)
{
    const Coordinate3d frame;
    EXPECT_EQ(frame.GetOrigin(), Vector3d::Zero);
    EXPECT_EQ(frame.GetX(), Vector3d::Zero);
    EXPECT_EQ(frame.GetY(), Vector3d::Zero);
    EXPECT_EQ(frame.GetZ(), Vector3d::Zero);
}

TEST(Coordinate3dTest, FromZAxisDerivesXAndY)
{
    struct Case
    {
        Vector3d z;
        Vector3d expectedX;
        Vector3d expectedY;
        Vector3d expectedZ;
    };
    // Z is normalised, X is UnitZ x Z and Y is Z x X. For (0,-2,0) that gives Z = (0,-1,0), X =
    // (1,0,0) and Y = (0,0,1). When Z is vertical the first product vanishes and X is (1,0,0)
    // instead. The row with 1e-12 must count as vertical too: normalising its tiny product would
    // turn X to (0,1,0), a quarter turn caused by rounding noise.
    const Case cases[] = {
        {Vector3d(0, 0, 3), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1)},
        {Vector3d(0, 0, -1), Vector3d(1, 0, 0), Vector3d(0, -1, 0), Vector3d(0, 0, -1)},
        {Vector3d(1e-12, 0, 1), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1)},
        {Vector3d(0, -2, 0), Vector3d(1, 0, 0), Vector3d(0, 0, 1), Vector3d(0, -1, 0)},
        {Vector3d(5, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1), Vector3d(1, 0, 0)},
    };
    const Vector3d origin(1, 2, 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.z));
        const Coordinate3d frame(origin, c.z);
        EXPECT_EQ(frame.GetOrigin(), origin);
        EXPECT_TRUE(Near(frame.GetX(), c.expectedX));
        EXPECT_TRUE(Near(frame.GetY(), c.expectedY));
        EXPECT_TRUE(Near(frame.GetZ(), c.expectedZ));
    }

    const Coordinate3d general(origin, Vector3d(1, -2, 3));
    // For a slanted Z the rule is checked by its properties instead of by fixed numbers:
    // right-handed, unit length and X horizontal.
    EXPECT_TRUE(Near(general.GetX().Cross(general.GetY()), general.GetZ()));
    EXPECT_NEAR(general.GetX().Length(), 1.0, 1e-12);
    EXPECT_NEAR(general.GetY().Length(), 1.0, 1e-12);
    EXPECT_NEAR(general.GetX().Z, 0.0, 1e-12); // X = UnitZ x Z lies in the XY plane
}

TEST(Coordinate3dTest, ZeroZAxisKeepsAllAxesZeroAndSetMatchesConstructor)
{
    // A zero Z axis loses the axes but not the origin, so the result is not the same as a default
    // frame.
    const Coordinate3d frame(Vector3d(4, 5, 6), Vector3d());
    EXPECT_EQ(frame.GetOrigin(), Vector3d(4, 5, 6));
    EXPECT_EQ(frame.GetX(), Vector3d::Zero);
    EXPECT_EQ(frame.GetY(), Vector3d::Zero);
    EXPECT_EQ(frame.GetZ(), Vector3d::Zero);

    // Starts with an origin and axes that differ from the new ones, so that anything Set failed to
    // overwrite would show in the comparison.
    Coordinate3d set(Vector3d(9, 9, 9), Vector3d(1, 0, 0));
    set.Set(Vector3d(1, 1, 1), Vector3d(0, 3, 4));
    // A tolerance of 0.0 demands that Set and the constructor give identical numbers, not merely
    // close ones.
    EXPECT_TRUE(
        zorv::Coordinate3dUtils::IsEqual(set, Coordinate3d(Vector3d(1, 1, 1), Vector3d(0, 3, 4)), 0.0));
    // Set with a zero axis has to clear the earlier axes. Keeping them would leave a frame that
    // mixes a new origin with old directions.
    set.Set(Vector3d(), Vector3d());
    EXPECT_TRUE(zorv::Coordinate3dUtils::IsEqual(set, Coordinate3d(), 0.0));
}

TEST(Coordinate3dTest, FromXAndYGivesRightHandedOrthonormalFrame)
{
    // The second vector need not be perpendicular to the first. X keeps its direction, Z comes
    // from (2,0,0) x (1,1,0) = (0,0,2), and Y is then rebuilt as Z x X = (0,1,0), which drops the
    // X part of (1,1,0).
    const Coordinate3d planar(Vector3d(), Vector3d(2, 0, 0), Vector3d(1, 1, 0));
    EXPECT_TRUE(Near(planar.GetX(), Vector3d(1, 0, 0)));
    EXPECT_TRUE(Near(planar.GetY(), Vector3d(0, 1, 0)));
    EXPECT_TRUE(Near(planar.GetZ(), Vector3d(0, 0, 1)));

    // Z along X x Y: here (0,-1,0); Y = Z x X is then (0,0,1).
    const Coordinate3d vertical(Vector3d(), Vector3d(1, 0, 0), Vector3d(0, 0, 1));
    EXPECT_TRUE(Near(vertical.GetZ(), Vector3d(0, -1, 0)));
    EXPECT_TRUE(Near(vertical.GetY(), Vector3d(0, 0, 1)));

    // Parallel inputs give no normal, so Y and Z are zero while X is still valid. A zero Z is how
    // a caller can recognise this case.
    const Coordinate3d parallel(Vector3d(), Vector3d(1, 0, 0), Vector3d(-3, 0, 0));
    EXPECT_TRUE(Near(parallel.GetX(), Vector3d(1, 0, 0)));
    EXPECT_EQ(parallel.GetZ(), Vector3d::Zero);
    EXPECT_EQ(parallel.GetY(), Vector3d::Zero);
}

TEST(Coordinate3dUtilsTest, IsEqualComparesOriginAndAxes)
{
    const Coordinate3d a(Vector3d(1, 0, 0), Vector3d(0, 0, 1));
    EXPECT_TRUE(zorv::Coordinate3dUtils::IsEqual(Coordinate3d(), Coordinate3d(), 0.0));
    EXPECT_FALSE(zorv::Coordinate3dUtils::IsEqual(a, Coordinate3d(), 0.5));
    EXPECT_TRUE(
        zorv::Coordinate3dUtils::IsEqual(a, Coordinate3d(Vector3d(1 + 1e-7, 0, 0), Vector3d(0, 0, 1)), 1e-6));
    // Both frames have the same origin and the same X, (1,0,0), because both Z axes are vertical.
    // Only Y and Z differ, so a comparison that stopped after X would miss it.
    EXPECT_FALSE(
        zorv::Coordinate3dUtils::IsEqual(a, Coordinate3d(Vector3d(1, 0, 0), Vector3d(0, 0, -1)), 1e-6));
}

TEST(Vector3dUtilsTest, GetAngleIsUnsignedAndZeroForZeroArgument)
{
    struct Case
    {
        Vector3d a;
        Vector3d b;
        double expected;
    };
    // The rows with Y = 2 and Y = -2 expect the same angle, as no sign is given. The last row is
    // 1e-9 short of a half turn: its cosine differs from -1 by about 5e-19, which a double cannot
    // hold, so an angle taken from acos alone would be off by 1e-9 and miss the 1e-12 bound.
    const Case cases[] = {
        {Vector3d(), Vector3d(1, 0, 0), 0.0},
        {Vector3d(1, 0, 0), Vector3d(), 0.0},
        {Vector3d(1, 0, 0), Vector3d(5, 0, 0), 0.0},
        {Vector3d(1, 0, 0), Vector3d(0, 2, 0), Constants::MATH_PI / 2},
        {Vector3d(1, 0, 0), Vector3d(0, -2, 0), Constants::MATH_PI / 2},
        {Vector3d(1, 0, 0), Vector3d(1, 1, 0), Constants::MATH_PI / 4},
        {Vector3d(1, 0, 0), Vector3d(1, -1, 0), Constants::MATH_PI / 4},
        {Vector3d(1, 0, 0), Vector3d(-3, 0, 0), Constants::MATH_PI},
        {Vector3d(1, 0, 0), Vector3d(-1, 1e-9, 0), Constants::MATH_PI - 1e-9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " / " + ::testing::PrintToString(c.b));
        const double angle = Vector3dUtils::GetAngle(c.a, c.b);
        EXPECT_NEAR(angle, c.expected, 1e-12);
        EXPECT_GE(angle, 0.0);
        EXPECT_LE(angle, Constants::MATH_PI);
    }
}

TEST(Vector3dUtilsTest, RotateVectorAroundAxisIsRightHanded)
{
    const Vector3d up(0, 1, 0);
    const Vector3d right(1, 0, 0);
    // A positive turn about a x b takes a towards b. Here up x right is (0,0,-1), so 90 degrees
    // about n takes up to right, and the turn from right to up further down needs the opposite
    // axis, UnitZ.
    const Vector3d n = up.Cross(right);
    ASSERT_EQ(n, Vector3d(0, 0, -1));
    EXPECT_TRUE(Near(Vector3dUtils::RotateVectorAroundAxis(up, n, MathUtils::AngleToRadians(90)), right));
    // The axis length does not matter.
    EXPECT_TRUE(
        Near(Vector3dUtils::RotateVectorAroundAxis(up, n * 250.0, MathUtils::AngleToRadians(90)), right));
    EXPECT_TRUE(
        Near(Vector3dUtils::RotateVectorAroundAxis(right, Vector3d::UnitZ, Constants::MATH_PI / 2), up));
    // The component along the axis stays.
    EXPECT_TRUE(
        Near(Vector3dUtils::RotateVectorAroundAxis(Vector3d(1, 0, 7), Vector3d::UnitZ, Constants::MATH_PI),
             Vector3d(-1, 0, 7)));
    // A zero axis gives v itself.
    EXPECT_EQ(Vector3dUtils::RotateVectorAroundAxis(Vector3d(1, 2, 3), Vector3d(), 1.0), Vector3d(1, 2, 3));
}

TEST(Vector3dUtilsTest, DecomposeWorksForAnyAxisLengthAndRefusesZeroAxis)
{
    const Vector3d v(3, 4, 5);
    // The axis is deliberately not a unit vector in two of the rounds. Without dividing by its
    // squared length, 7.5 would give 4 * 7.5 * 7.5 = 225 along Y instead of 4.
    for (double length : {1.0, 7.5, 1e-4})
    {
        SCOPED_TRACE(length);
        Vector3d along;
        Vector3d across;
        EXPECT_TRUE(Vector3dUtils::Decompose(v, Vector3d(0, length, 0), along, across));
        EXPECT_TRUE(Near(along, Vector3d(0, 4, 0)));
        EXPECT_TRUE(Near(across, Vector3d(3, 0, 5)));
        EXPECT_TRUE(Near(along + across, v));
    }
    // Filled with 9s to show that the outputs are written on failure as well: along becomes zero
    // and across becomes v, so their sum is still v.
    Vector3d along(9, 9, 9);
    Vector3d across;
    EXPECT_FALSE(Vector3dUtils::Decompose(v, Vector3d(), along, across));
    EXPECT_EQ(along, Vector3d::Zero);
    EXPECT_EQ(across, v);
}

TEST(Matrix4dTest, TransformsPointsAndVectors)
{
    EXPECT_TRUE(Matrix4d().IsIdentity());
    const Matrix4d move = Matrix4d::Translation(Vector3d(1, 2, 3));
    EXPECT_FALSE(move.IsIdentity());
    EXPECT_EQ(move.TransformPoint(Vector3d(1, 1, 1)), Vector3d(2, 3, 4));
    // A vector is a direction without a place, so the translation leaves it alone, unlike the
    // point above.
    EXPECT_EQ(move.TransformVector(Vector3d(1, 1, 1)), Vector3d(1, 1, 1));

    // Rotation about an axis through a point: the point stays, vectors turn as RotateVectorAroundAxis turns
    // them.
    const Vector3d pivot(5, 0, 0);
    // (6,0,0) lies 1 along X from the pivot. A quarter turn about Z makes that 1 along Y, hence
    // (5,1,0). The axis length of 2 must not scale anything.
    const Matrix4d turn = Matrix4d::Rotation(pivot, Vector3d(0, 0, 2), Constants::MATH_PI / 2);
    EXPECT_TRUE(Near(turn.TransformPoint(pivot), pivot));
    EXPECT_TRUE(Near(turn.TransformPoint(Vector3d(6, 0, 0)), Vector3d(5, 1, 0)));
    EXPECT_TRUE(Near(
        turn.TransformVector(Vector3d(1, 2, 3)),
        Vector3dUtils::RotateVectorAroundAxis(Vector3d(1, 2, 3), Vector3d::UnitZ, Constants::MATH_PI / 2)));
    // A zero axis gives no rotation, in line with RotateVectorAroundAxis, which then returns its
    // vector unchanged.
    EXPECT_TRUE(Matrix4d::Rotation(pivot, Vector3d(), 1.0).IsIdentity());

    // (a * b) applies b first.
    const Vector3d moved = (move * turn).TransformPoint(Vector3d(6, 0, 0));
    EXPECT_TRUE(Near(moved, Vector3d(6, 3, 3)));
}

} // namespace
