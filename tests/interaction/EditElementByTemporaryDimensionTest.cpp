// A typed value applied to the element behind one of its temporary dimensions, read back from the
// dimension after the edit.

#include "InteractionTestSupport.h"

#include <ostream>

namespace
{

using interactiontest::DimensionsOfKind;
using interactiontest::FirstOfKind;
using interactiontest::InteractionSceneTest;
using interactiontest::kEps;
using interactiontest::LengthAlong;
using interactiontest::Near;
using platform::testing::Scene;
using quil::ITemporaryArcBy3PtsDimension;
using quil::ITemporaryArcDimension;
using quil::ITemporaryLengthDimension;
using quil::ITemporaryRadiusDimension;
using zorv::DebugMessageMgr;
using zorv::Vector3d;

// Types values into temporary dimensions and checks what becomes of the element behind them. A
// test adds elements to the scene, has BuildDimensions or a Create call make the dimensions, edits
// one, then reads the dimension, the curve and the position points. The dimensions are read again
// after the edit without being rebuilt, so they have to follow their element. Warnings are cleared
// just before an edit, which makes the list afterwards the edit's own. A connection often has to
// be made at a set moment, because it decides which dimensions are created and which end may move.
constexpr double kPi = zorv::Constants::MATH_PI;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The unit direction at `degrees` clockwise from the plan view's up direction (0, 1, 0).
Vector3d FromUp(double degrees)
{
    // Sine goes to X and cosine to Y because the angle starts at the Y axis: 0 gives (0, 1), 90
    // gives (1, 0).
    return Vector3d(std::sin(Radians(degrees)), std::cos(Radians(degrees)), 0.0);
}

// Degrees on the circle: 359.9999999 is near 0.
::testing::AssertionResult DegreesNear(double actual, double expected)
{
    // The remainder drops whole turns and the minimum takes the shorter way round. 350 against 10
    // differs by 340, which counts as 20; 370 against 10 counts as 0.
    double difference = std::fmod(std::fabs(actual - expected), 360.0);
    difference = std::min(difference, 360.0 - difference);
    if (difference <= 1e-6)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " degrees where " << expected << " expected";
}

// Collects the position points in index order. An element without position points gives an empty
// list, so a comparison fails on the size and nothing is dereferenced.
std::vector<Vector3d> PositionPointsOf(const zorv::IElement* element)
{
    std::vector<Vector3d> points;
    if (const zorv::IElementPositionPoints* positionPoints = element->GetPositionPoints())
    {
        for (int i = 0; i < positionPoints->GetPointCount(); ++i)
        {
            points.push_back(positionPoints->GetPoint(i));
        }
    }
    return points;
}

::testing::AssertionResult SamePoints(const std::vector<Vector3d>& actual,
                                      const std::vector<Vector3d>& expected)
{
    // Has to come first: the loop runs to the size of `actual` and uses the same index on
    // `expected`.
    if (actual.size() != expected.size())
    {
        return ::testing::AssertionFailure()
               << actual.size() << " points, " << expected.size() << " expected";
    }
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        ::testing::AssertionResult near = Near(actual[i], expected[i]);
        if (!near)
        {
            return near << " at point " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

// Either sense of the undirected line.
::testing::AssertionResult ParallelTo(const Vector3d& direction, const Vector3d& expected)
{
    // A line has no sense of its own here: a pipe drawn from right to left has the opposite
    // tangent and still lies in the expected direction.
    if (zorv::Vector3dUtils::IsParallel(direction, expected, 1e-9))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << direction.X << ", " << direction.Y << ") is not along ("
                                         << expected.X << ", " << expected.Y << ")";
}

using EditingService = InteractionSceneTest;

// ---------------------------------------------------------------------------------------------------------------
// Gates

TEST_F(EditingService, GatesAnswerBeforeAnythingChanges)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(1, 2, 0), Vector3d(9, 2, 0));
    // Used as a driven element that has no position points.
    zorv::IElement* family = m_scene->AddFamily();
    // The one dimension that the rows below share; each row sets the driven element and the drived
    // type anew.
    quil::TemporaryDimensionDriveObjectBase* drive = BuildDimensions(pipe, true, false);
    ITemporaryLengthDimension* length = FirstOfKind<ITemporaryLengthDimension>(drive);
    ASSERT_NE(length, nullptr);
    ASSERT_EQ(length->GetDrivedType(), 1);
    ASSERT_NEAR(length->GetValue(), 8.0, kEps);
    // Taken once before the loop, so a change made by one row would also show in the rows after
    // it.
    const std::vector<Vector3d> before = PositionPointsOf(pipe);

    struct Case
    {
        const char* name;
        bool nullView;
        bool nullDimension;
        zorv::ElementId driven;
        int drivedType;
        bool expected;
        // The single warning expected, or null when the edit has to stay silent.
        const wchar_t* warning;
    };
    // The refused rows break one condition each and keep the others good, so the warning names the
    // check that stopped them. Drived type 3 is no refusal: the answer is true, without a warning
    // and without a change.
    const Case cases[] = {
        {"null view", true, false, pipe->GetElementId(), 1, false, L"pModelView为空"},
        {"null dimension", false, true, pipe->GetElementId(), 1, false, L"pDimension为空"},
        {"driven element not in the document", false, false, zorv::ElementId(987654), 1, false,
         L"pTargetElement 为空"},
        {"no positioning points", false, false, family->GetElementId(), 1, false, L"没有定位点?"},
        {"drived type 0", false, false, pipe->GetElementId(), 0, false, L"不应该来到这里"},
        {"drived type 3", false, false, pipe->GetElementId(), 3, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DebugMessageMgr::ClearWarnings();
        length->SetDrivenElementId(c.driven);
        length->SetDrivedType(c.drivedType);
        std::wstring error;
        EXPECT_EQ(quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
                      c.nullView ? nullptr : ModelView(), c.nullDimension ? nullptr : length, 5.0, error),
                  c.expected);
        if (c.warning)
        {
            // The whole list is compared, so an additional warning fails the row too.
            EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{c.warning});
        }
        else
        {
            EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
        }
        // Even a refusal leaves the error text empty; the return value and the warnings carry it.
        EXPECT_TRUE(error.empty());
        EXPECT_TRUE(SamePoints(PositionPointsOf(pipe), before));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Own length dimension

struct LengthCase
{
    const char* name;
    bool startConnected;
    bool endConnected;
    // Where the pipe's ends are expected after typing 5, and `value` is what the dimension then
    // reads.
    Vector3d start;
    Vector3d end;
    double value;
};

// Lets the test framework print a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const LengthCase& c)
{
    return os << c.name;
}

class OwnLengthDimension : public InteractionSceneTest, public ::testing::WithParamInterface<LengthCase>
{
};

// A pipe from (1, 2) to (9, 2); a neighbour continues it at each connected end. The creators make no own
// length for a pipe held at both ends, so that dimension is made before the second connection.
TEST_P(OwnLengthDimension, ReshapesOnlyTheFreeEnds)
{
    const LengthCase& c = GetParam();
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(1, 2, 0), Vector3d(9, 2, 0));
    if (c.startConnected)
    {
        // The neighbour's end, index 1, meets the pipe's start, index 0, at (1, 2).
        m_scene->Connect(m_scene->AddPipe(Vector3d(-5, 2, 0), Vector3d(1, 2, 0)), 1, pipe, 0);
    }
    quil::TemporaryDimensionDriveObjectBase* drive = BuildDimensions(pipe, true, false);
    if (c.endConnected)
    {
        // Made after BuildDimensions, so the dimension exists even when this closes the second
        // end.
        m_scene->Connect(pipe, 1, m_scene->AddPipe(Vector3d(9, 2, 0), Vector3d(15, 2, 0)), 0);
    }
    ITemporaryLengthDimension* length = FirstOfKind<ITemporaryLengthDimension>(drive);
    ASSERT_NE(length, nullptr);
    DebugMessageMgr::ClearWarnings();

    // True in the four cases, including the pipe held at both ends, where nothing can move.
    // Success doesn't mean that the typed value was reached.
    EXPECT_TRUE(Edit(length, 5.0));

    EXPECT_NEAR(length->GetValue(), c.value, kEps);
    // Going from 8 to 5 takes away 3. A free pipe loses 1.5 at each end and runs from 2.5 to 7.5.
    // With the start held the end moves from 9 to 6, with the end held the start moves from 1 to
    // 4, and with both held the length stays 8.
    EXPECT_TRUE(SamePoints(PositionPointsOf(pipe), {c.start, c.end}));
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Connections, OwnLengthDimension,
    ::testing::Values(LengthCase{"free", false, false, Vector3d(2.5, 2, 0), Vector3d(7.5, 2, 0), 5.0},
                      LengthCase{"start connected", true, false, Vector3d(1, 2, 0), Vector3d(6, 2, 0), 5.0},
                      LengthCase{"end connected", false, true, Vector3d(4, 2, 0), Vector3d(9, 2, 0), 5.0},
                      LengthCase{"both connected", true, true, Vector3d(1, 2, 0), Vector3d(9, 2, 0), 8.0}),
    [](const ::testing::TestParamInfo<LengthCase>& info)
    {
        std::string name = info.param.name;
        // Generated test names may not contain spaces, so "start connected" becomes
        // "start_connected".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The two borderline inputs end differently: a negative length returns false with a warning, zero
// returns true without one. The pipe keeps its length of 8 in both.
TEST_F(EditingService, NegativeLengthIsRefusedAndZeroLeavesTheCurveAsItIs)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(1, 2, 0), Vector3d(9, 2, 0));
    ITemporaryLengthDimension* length =
        FirstOfKind<ITemporaryLengthDimension>(BuildDimensions(pipe, true, false));
    ASSERT_NE(length, nullptr);
    const std::vector<Vector3d> before = PositionPointsOf(pipe);

    DebugMessageMgr::ClearWarnings();
    EXPECT_FALSE(Edit(length, -1.0));
    EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"非法extendValue"});
    EXPECT_TRUE(SamePoints(PositionPointsOf(pipe), before));

    // Zero is no error; the line refuses a range of no width and keeps its extent.
    DebugMessageMgr::ClearWarnings();
    EXPECT_TRUE(Edit(length, 0.0));
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
    EXPECT_TRUE(SamePoints(PositionPointsOf(pipe), before));
    EXPECT_NEAR(length->GetValue(), 8.0, kEps);
}

// ---------------------------------------------------------------------------------------------------------------
// Arcs

class ArcEditing : public InteractionSceneTest
{
protected:
    // A quarter arc of radius 2000 about (500, 300), counterclockwise from 0 to 90 degrees.
    zorv::IElement* AddQuarterArc()
    {
        // The arguments are start, end and a point on the arc, in the same order in which the
        // position points are read back later.
        return m_scene->AddArcPipe(OnCircle(0.0), OnCircle(90.0), OnCircle(45.0));
    }

    // Counts counterclockwise from the X axis, unlike FromUp. With the default radius, 0 gives
    // (2500, 300) and 90 gives (500, 2300).
    static Vector3d OnCircle(double degrees, double radius = 2000.0)
    {
        return kCenter + Vector3d(std::cos(Radians(degrees)), std::sin(Radians(degrees)), 0.0) * radius;
    }

    // Null when the element's curve is no arc, which the tests check before they read radius or
    // angles.
    static const zorv::IArc3d* ArcOf(const zorv::IElement* element)
    {
        return zorv::Query<const zorv::IArc3d>(Scene::GetCurve(element));
    }

    static inline const Vector3d kCenter{500.0, 300.0, 0.0};
};

// The new sweep is laid evenly about the middle of the old one. From 0 to 90 degrees with the
// middle at 45, typing 45 leaves 22.5 on each side, so the arc runs from 22.5 to 67.5.
TEST_F(ArcEditing, SweepHalvedAboutTheMiddleParameter)
{
    zorv::IElement* arc = AddQuarterArc();
    quil::TemporaryDimensionDriveObjectBase* drive = BuildDimensions(arc, true, false);
    ITemporaryArcBy3PtsDimension* sweep = FirstOfKind<ITemporaryArcBy3PtsDimension>(drive);
    ASSERT_NE(sweep, nullptr);
    ASSERT_NEAR(sweep->GetValue(), 90.0, kEps);
    const double lengthBefore = Scene::GetCurve(arc)->GetLength();
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(sweep, 45.0));

    EXPECT_NEAR(sweep->GetValue(), 45.0, kEps);
    const zorv::IArc3d* edited = ArcOf(arc);
    ASSERT_NE(edited, nullptr);
    // At an unchanged radius the length goes with the sweep: 2000 times π/2 is about 3141.6, and
    // half of that remains.
    EXPECT_NEAR(edited->GetLength(), lengthBefore * 0.5, kEps);
    EXPECT_NEAR(edited->GetRadius(), 2000.0, kEps);
    EXPECT_TRUE(Near(edited->GetMiddlePoint(), OnCircle(45.0)));
    EXPECT_TRUE(SamePoints(PositionPointsOf(arc), {OnCircle(22.5), OnCircle(67.5), OnCircle(45.0)}));
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

// The ends are not held in place: they move outward from the centre, the start from (2500, 300) to
// (3500, 300), while their angles stay at 0 and 90.
TEST_F(ArcEditing, RadiusKeepsCentreAndSweep)
{
    zorv::IElement* arc = AddQuarterArc();
    quil::TemporaryDimensionDriveObjectBase* drive = BuildDimensions(arc, true, false);
    ITemporaryRadiusDimension* radius = FirstOfKind<ITemporaryRadiusDimension>(drive);
    ITemporaryArcBy3PtsDimension* sweep = FirstOfKind<ITemporaryArcBy3PtsDimension>(drive);
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(sweep, nullptr);
    ASSERT_NEAR(radius->GetValue(), 2000.0, kEps);
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(radius, 3000.0));

    EXPECT_NEAR(radius->GetValue(), 3000.0, kEps);
    // The sweep dimension wasn't edited, but it reads the same arc and has to stay at 90.
    EXPECT_NEAR(sweep->GetValue(), 90.0, kEps);
    const zorv::IArc3d* edited = ArcOf(arc);
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(Near(edited->GetCenter(), kCenter));
    // The absolute value makes the check independent of the sense in which the arc is
    // parametrised.
    EXPECT_NEAR(std::fabs(edited->GetEndAngle() - edited->GetStartAngle()), kPi / 2.0, kEps);
    EXPECT_TRUE(SamePoints(PositionPointsOf(arc),
                           {OnCircle(0.0, 3000.0), OnCircle(90.0, 3000.0), OnCircle(45.0, 3000.0)}));
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ArcEditing, RadiusThatIsNotPositiveIsRefused)
{
    zorv::IElement* arc = AddQuarterArc();
    ITemporaryRadiusDimension* radius =
        FirstOfKind<ITemporaryRadiusDimension>(BuildDimensions(arc, true, false));
    ASSERT_NE(radius, nullptr);
    const std::vector<Vector3d> before = PositionPointsOf(arc);

    // Zero is refused like a negative value, unlike the length edit, where zero passes silently.
    for (double value : {0.0, -5.0})
    {
        SCOPED_TRACE(value);
        DebugMessageMgr::ClearWarnings();
        EXPECT_FALSE(Edit(radius, value));
        EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"非法radius"});
        EXPECT_TRUE(SamePoints(PositionPointsOf(arc), before));
        EXPECT_NEAR(radius->GetValue(), 2000.0, kEps);
    }
}

// Resizing about the centre would pull the held end off its neighbour, so the arc stays as it is.
// The edit still answers true without a warning, and the dimension goes on reading 2000.
TEST_F(ArcEditing, RadiusOfAnArcConnectedAtOneEndChangesNothing)
{
    zorv::IElement* arc = AddQuarterArc();
    ITemporaryRadiusDimension* radius =
        FirstOfKind<ITemporaryRadiusDimension>(BuildDimensions(arc, true, false));
    ASSERT_NE(radius, nullptr);
    // Connected after the radius dimension was made. The neighbour runs straight down from the
    // arc's start, from (2500, 300) to (2500, -700).
    m_scene->Connect(arc, 0, m_scene->AddPipe(OnCircle(0.0), OnCircle(0.0) + Vector3d(0, -1000, 0)), 0);
    // Taken after the connection, so it shows changes made by the edit alone.
    const std::vector<Vector3d> before = PositionPointsOf(arc);
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(radius, 3000.0));

    EXPECT_TRUE(SamePoints(PositionPointsOf(arc), before));
    EXPECT_NEAR(radius->GetValue(), 2000.0, kEps);
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Angle reference dimensions

struct FreeLineCase
{
    const char* name;
    // True: the line runs from its right end to its left end.
    bool startOnTheRight;
};

std::ostream& operator<<(std::ostream& os, const FreeLineCase& c)
{
    return os << c.name;
}

// Runs the angle tests for a line drawn in either sense. The geometry is the same, but the tangent
// is reversed, and a rotation with the wrong sign would show in one of the two.
class FreeLineAngle : public InteractionSceneTest, public ::testing::WithParamInterface<FreeLineCase>
{
protected:
    // A pipe of length 4000 through (1000, 500) at 45 degrees from up.
    zorv::IElement* AddLine()
    {
        // Half the pipe as a vector, about (1414.2, 1414.2), so the middle is exactly kMiddle
        // whichever end comes first.
        const Vector3d half = FromUp(45.0) * 2000.0;
        return GetParam().startOnTheRight ? m_scene->AddPipe(kMiddle + half, kMiddle - half)
                                          : m_scene->AddPipe(kMiddle - half, kMiddle + half);
    }

    static inline const Vector3d kMiddle{1000.0, 500.0, 0.0};
};

// Going from 45 to 30 degrees must turn the line by 15 about its middle: the middle and the length
// of 4000 stay.
TEST_P(FreeLineAngle, TurnsAboutItsMiddleToTheTypedDegrees)
{
    zorv::IElement* pipe = AddLine();
    ITemporaryArcDimension* angle = FirstOfKind<ITemporaryArcDimension>(BuildDimensions(pipe, true, false));
    ASSERT_NE(angle, nullptr);
    ASSERT_TRUE(DegreesNear(angle->GetValue(), 45.0));
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(angle, 30.0));

    EXPECT_TRUE(DegreesNear(angle->GetValue(), 30.0));
    const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
    EXPECT_TRUE(Near(curve->GetMiddlePoint(), kMiddle));
    // Compared without regard to sense, because the right-to-left line has a tangent opposite to
    // FromUp(30).
    EXPECT_TRUE(ParallelTo(curve->GetStartTangent(), FromUp(30.0)));
    EXPECT_NEAR(curve->GetLength(), 4000.0, kEps);
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

// Typing 0 leaves the line along the up direction, where the rotation axis up x line vanishes.
TEST_P(FreeLineAngle, TypingZeroThenAnotherValue)
{
    zorv::IElement* pipe = AddLine();
    ITemporaryArcDimension* angle = FirstOfKind<ITemporaryArcDimension>(BuildDimensions(pipe, true, false));
    ASSERT_NE(angle, nullptr);
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(angle, 0.0));
    // The comparison is on the circle, so a reading just below 360 passes as well.
    EXPECT_TRUE(DegreesNear(angle->GetValue(), 0.0));
    EXPECT_TRUE(ParallelTo(Scene::GetCurve(pipe)->GetStartTangent(), FromUp(0.0)));

    // The second edit starts from an upright line, so it needs a rotation axis that doesn't depend
    // on the current direction of the line.
    EXPECT_TRUE(Edit(angle, 60.0));
    const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
    EXPECT_TRUE(Near(curve->GetMiddlePoint(), kMiddle));
    EXPECT_TRUE(ParallelTo(curve->GetStartTangent(), FromUp(60.0)));
    // The reading is checked for the right-to-left line; the middle and the direction above are
    // checked for both.
    if (GetParam().startOnTheRight)
    {
        // Measured on the line's reversed tangent, which is the sense the edit turns.
        EXPECT_TRUE(DegreesNear(angle->GetValue(), 60.0));
    }
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Orientations, FreeLineAngle,
                         ::testing::Values(FreeLineCase{"LeftToRight", false},
                                           FreeLineCase{"RightToLeft", true}),
                         [](const ::testing::TestParamInfo<FreeLineCase>& info) { return info.param.name; });

// The creators give a free line along the up direction no angle dimension: it is made at 45 degrees, then the
// line is turned upright, pointing up or down.
TEST_F(EditingService, LineAlongUpTurnsAboutTheViewNormal)
{
    const Vector3d middle(1000.0, 500.0, 0.0);
    // Tangent angles counterclockwise from the X axis: 90 points up, 270 points down.
    for (double tangentDegrees : {90.0, 270.0})
    {
        SCOPED_TRACE(tangentDegrees);
        // From its right end to its left end: the tangent points at 225 degrees (counterclockwise from +X).
        const Vector3d half = FromUp(45.0) * 2000.0;
        zorv::IElement* pipe = m_scene->AddPipe(middle + half, middle - half);
        // Has to come before the rotation, while the line is still at 45 degrees and gets an angle
        // dimension.
        ITemporaryArcDimension* angle =
            FirstOfKind<ITemporaryArcDimension>(BuildDimensions(pipe, true, false));
        ASSERT_NE(angle, nullptr);
        // The start tangent is at 225 degrees, so a turn of -135 brings it to 90 and a turn of +45
        // brings it to 270. Both leave the line upright about the same middle.
        Scene::Rotate(pipe, middle, Vector3d::UnitZ, Radians(tangentDegrees - 225.0));
        ASSERT_TRUE(ParallelTo(Scene::GetCurve(pipe)->GetStartTangent(), Vector3d::UnitY));
        DebugMessageMgr::ClearWarnings();

        std::wstring error;
        // Called directly with a string of its own, so the test can also check that no error text
        // is written.
        EXPECT_TRUE(quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
            ModelView(), angle, 30.0, error));
        EXPECT_TRUE(error.empty());
        EXPECT_TRUE(DegreesNear(angle->GetValue(), 30.0));
        const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
        EXPECT_TRUE(Near(curve->GetMiddlePoint(), middle));
        EXPECT_TRUE(ParallelTo(curve->GetStartTangent(), FromUp(30.0)));
        EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
        // Both passes use the same middle, so the first pipe is removed before the second is
        // added.
        m_scene->DeleteElement(pipe->GetElementId());
    }
}

// A neighbour from (1000, 4000) down to (1000, 1000) holds the pipe's start.
TEST_F(EditingService, PipeConnectedAtOneEndTurnsAboutThatEnd)
{
    const Vector3d joint(1000.0, 1000.0, 0.0);
    zorv::IElement* neighbour = m_scene->AddPipe(joint + Vector3d(0, 3000, 0), joint);
    zorv::IElement* pipe = m_scene->AddPipe(joint, joint + Vector3d(3000, 0, 0));
    // The neighbour's end, index 1, holds the pipe's start, index 0. Made before BuildDimensions,
    // so the angle is measured against the neighbour.
    m_scene->Connect(neighbour, 1, pipe, 0);
    ITemporaryArcDimension* angle = FirstOfKind<ITemporaryArcDimension>(BuildDimensions(pipe, true, false));
    ASSERT_NE(angle, nullptr);
    // Seen from the joint the neighbour goes up and the pipe goes right, which makes 90 degrees.
    ASSERT_TRUE(DegreesNear(angle->GetValue(), 90.0));
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(angle, 45.0));

    EXPECT_TRUE(DegreesNear(angle->GetValue(), 45.0));
    const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
    EXPECT_TRUE(Near(curve->GetStartPoint(), joint));
    EXPECT_NEAR(zorv::Vector3dUtils::GetAngle(curve->GetStartTangent(), Vector3d::UnitY), Radians(45.0),
                kEps);
    // The pipe turns about the joint at its full length: the end moves from (4000, 1000) to about
    // (3121.3, 3121.3).
    EXPECT_TRUE(Near(curve->GetEndPoint(), joint + FromUp(45.0) * 3000.0));
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

// The neighbour continues the pipe: its direction is opposite the pipe's inward direction.
TEST_F(EditingService, PipeHeldByACollinearNeighbourTurnsAboutTheHeldEnd)
{
    const Vector3d joint(1000.0, 1000.0, 0.0);
    zorv::IElement* neighbour = m_scene->AddPipe(joint - Vector3d(3000, 0, 0), joint);
    zorv::IElement* pipe = m_scene->AddPipe(joint, joint + Vector3d(3000, 0, 0));
    m_scene->Connect(neighbour, 1, pipe, 0);
    ITemporaryArcDimension* angle = FirstOfKind<ITemporaryArcDimension>(BuildDimensions(pipe, true, false));
    ASSERT_NE(angle, nullptr);
    // Seen from the joint the neighbour goes left and the pipe goes right. Their cross product is
    // zero, so the two directions alone don't give an axis to turn about.
    ASSERT_TRUE(DegreesNear(angle->GetValue(), 180.0));
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(angle, 90.0));

    EXPECT_TRUE(DegreesNear(angle->GetValue(), 90.0));
    const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
    EXPECT_TRUE(Near(curve->GetStartPoint(), joint));
    // A right angle to the neighbour could point up or down; this fixes the upward side, with the
    // end at (1000, 4000).
    EXPECT_TRUE(Near(curve->GetEndPoint(), joint + Vector3d(0, 3000, 0)));
    EXPECT_TRUE(Near(Scene::GetCurve(neighbour)->GetEndPoint(), joint));
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

// A fitting whose only outlet holds the pipe gives no direction there: the held end may not be moved, so
// nothing turns. With a second outlet the pipe turns about the held end.
TEST_F(EditingService, ConnectedEndWithoutANeighbourDirectionIsNotTurned)
{
    const Vector3d joint(1000.0, 1000.0, 0.0);
    // 60 degrees from up and 3000 long: about (3598.1, 2500).
    const Vector3d far = joint + FromUp(60.0) * 3000.0;

    zorv::IElement* pipe = m_scene->AddPipe(joint, far);
    // Made while the pipe is still free. The fitting is connected afterwards, so the edit meets a
    // held end that the dimension was not built for.
    ITemporaryArcDimension* angle = FirstOfKind<ITemporaryArcDimension>(BuildDimensions(pipe, true, false));
    ASSERT_NE(angle, nullptr);
    zorv::IElement* fitting = m_scene->AddFitting(joint, {zorv::Coordinate3d(joint, -FromUp(60.0))});
    m_scene->ConnectFitting(fitting, 0, pipe, 0);
    DebugMessageMgr::ClearWarnings();

    EXPECT_FALSE(Edit(angle, 30.0));

    // Turning about the middle instead would tear the held end off the fitting, so the edit is
    // refused and both ends stay.
    EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"连接端没有方向"});
    EXPECT_TRUE(SamePoints(PositionPointsOf(pipe), {joint, far}));

    // The same pipe moved down by 5000, so it shares no joint with the first.
    zorv::IElement* heldPipe = m_scene->AddPipe(joint + Vector3d(0, -5000, 0), far + Vector3d(0, -5000, 0));
    // The second outlet points up and supplies the direction that the single outlet could not. The
    // pipe at 60 degrees from up therefore reads 60 against it.
    zorv::IElement* tee = m_scene->AddFitting(
        joint + Vector3d(0, -5000, 0), {zorv::Coordinate3d(joint + Vector3d(0, -5000, 0), -FromUp(60.0)),
                                        zorv::Coordinate3d(joint + Vector3d(0, -5000, 0), Vector3d::UnitY)});
    // Here the connection comes before BuildDimensions, so the dimension is made with the fitting
    // in place.
    m_scene->ConnectFitting(tee, 0, heldPipe, 0);
    ITemporaryArcDimension* heldAngle =
        FirstOfKind<ITemporaryArcDimension>(BuildDimensions(heldPipe, true, false));
    ASSERT_NE(heldAngle, nullptr);
    ASSERT_TRUE(DegreesNear(heldAngle->GetValue(), 60.0));
    DebugMessageMgr::ClearWarnings();

    EXPECT_TRUE(Edit(heldAngle, 30.0));

    EXPECT_TRUE(DegreesNear(heldAngle->GetValue(), 30.0));
    EXPECT_TRUE(Near(Scene::GetCurve(heldPipe)->GetStartPoint(), joint + Vector3d(0, -5000, 0)));
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Length reference dimensions

// A device at (1000, 1500) between a grid along y at x = 0 and a grid along x at y = 0.
TEST_F(EditingService, LengthReferenceDimensionMovesAlongTheOtherNormal)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
    m_scene->AddGrid(Vector3d(0, -3500, 0), Vector3d(0, 3500, 0));
    m_scene->AddGrid(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0));
    quil::TemporaryDimensionDriveObjectBase* drive = BuildDimensions(device, true, true);
    // The device has a distance to each grid, so the two lengths are told apart by the direction
    // in which they measure.
    ITemporaryLengthDimension* alongX = LengthAlong(drive, ModelView(), Vector3d::UnitX);
    ITemporaryLengthDimension* alongY = LengthAlong(drive, ModelView(), Vector3d::UnitY);
    ASSERT_NE(alongX, nullptr);
    ASSERT_NE(alongY, nullptr);
    ASSERT_EQ(alongX->GetDrivedType(), 2);
    ASSERT_NEAR(alongX->GetValue(), 1000.0, kEps);
    ASSERT_NEAR(alongY->GetValue(), 1500.0, kEps);
    DebugMessageMgr::ClearWarnings();

    // The device moves along the normal of the grid at x = 0: from 1000 to 400 in X, while its
    // distance of 1500 to the other grid stays.
    EXPECT_TRUE(Edit(alongX, 400.0));
    EXPECT_NEAR(alongX->GetValue(), 400.0, kEps);
    EXPECT_NEAR(alongY->GetValue(), 1500.0, kEps);
    EXPECT_TRUE(Near(Scene::GetPoint(device), Vector3d(400, 1500, 0)));

    // On the grid the part along its normal vanishes; the normal still tells the way out.
    EXPECT_TRUE(Edit(alongX, 0.0));
    EXPECT_NEAR(alongX->GetValue(), 0.0, kEps);
    EXPECT_TRUE(Near(Scene::GetPoint(device), Vector3d(0, 1500, 0)));

    // From a distance of zero there is no offset left to scale up to 5, so the direction has to
    // come from the grid's normal.
    EXPECT_TRUE(Edit(alongX, 5.0));
    EXPECT_NEAR(alongX->GetValue(), 5.0, kEps);
    EXPECT_NEAR(alongY->GetValue(), 1500.0, kEps);
    // The sign is left open: the device may come out on either side of the grid, as long as it is
    // 5 away.
    EXPECT_NEAR(std::fabs(Scene::GetPoint(device).X), 5.0, kEps);
    EXPECT_NEAR(Scene::GetPoint(device).Y, 1500.0, kEps);
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

TEST_F(EditingService, LengthReferenceDimensionWithoutAnOtherNormalIsRefused)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
    // The second reference is made from a default coordinate system, which gives it no normal. The
    // move has no direction to follow and the device stays where it is.
    ITemporaryLengthDimension* length = ITemporaryLengthDimension::Create(
        ModelView(), quil::ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero),
        quil::ITemporaryDimensionDirectionReference::Create(zorv::Coordinate3d()), 10.0, 2,
        device->GetElementId(), false);
    ASSERT_NE(length, nullptr);
    DebugMessageMgr::ClearWarnings();

    EXPECT_FALSE(Edit(length, 500.0));

    EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"参照法向为零"});
    EXPECT_TRUE(Near(Scene::GetPoint(device), Vector3d(1000, 1500, 0)));
}

// Two edits that pass the first checks and fail on what the dimension refers to: an angle that
// drives an arc instead of a line, and a length whose second reference is empty.
TEST_F(EditingService, ReferenceDimensionRefusals)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
    zorv::IElement* arc = m_scene->AddArcPipe(Vector3d(2000, 0, 0), Vector3d(0, 2000, 0),
                                              Vector3d(2000 * std::sqrt(0.5), 2000 * std::sqrt(0.5), 0));
    // An angle dimension that drives an arc, which has no line to turn.
    quil::ITemporaryArcDimension* angle = quil::ITemporaryArcDimension::Create(
        ModelView(), quil::ITemporaryDimensionPositioningReference::Create(arc, 2, 1.0),
        quil::ITemporaryDimensionPositioningReference::Create(arc, 5, 0.5), 10.0);
    ASSERT_NE(angle, nullptr);
    // This Create takes no driven element, so the element and the drived type are set afterwards;
    // otherwise the edit would stop at an earlier check.
    angle->SetDrivenElementId(arc->GetElementId());
    angle->SetDrivedType(2);
    // A length dimension that lost its second reference.
    ITemporaryLengthDimension* length = ITemporaryLengthDimension::Create(
        ModelView(), quil::ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero),
        quil::ITemporaryDimensionDirectionReference::Create(
            zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitX)),
        10.0, 2, device->GetElementId(), false);
    ASSERT_NE(length, nullptr);
    // Replaces the reference given at creation with an empty owner, so the dimension exists but
    // has nothing to measure against.
    length->SetOtherReference(zorv::OwnerPtr<quil::ITemporaryDimensionReference>());
    const std::vector<Vector3d> arcBefore = PositionPointsOf(arc);

    DebugMessageMgr::ClearWarnings();
    EXPECT_FALSE(Edit(angle, 30.0));
    EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"pLine3d is nullptr"});
    EXPECT_TRUE(SamePoints(PositionPointsOf(arc), arcBefore));

    // Clears the warning of the angle edit, so the comparison below sees the length edit's warning
    // alone.
    DebugMessageMgr::ClearWarnings();
    EXPECT_FALSE(Edit(length, 500.0));
    EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"Ref is nullptr"});
    EXPECT_TRUE(Near(Scene::GetPoint(device), Vector3d(1000, 1500, 0)));
}

// Dimensions made in a second plan view, which is then closed.
TEST_F(EditingService, DimensionOfAClosedViewIsRefused)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, -1000, 0), Vector3d(2000, 1000, 0));
    // A view of its own, so closing it leaves the fixture's main view open for the edit.
    zorv::IUiView* secondView = m_scene->AddPlanView();
    zorv::IModelView* secondModelView = Scene::GetModelView(secondView);
    ITemporaryLengthDimension* length = ITemporaryLengthDimension::Create(
        secondModelView, quil::ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero),
        quil::ITemporaryDimensionDirectionReference::Create(
            zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitX)),
        10.0, 2, device->GetElementId(), false);
    quil::ITemporaryArcDimension* angle = quil::ITemporaryArcDimension::Create(
        secondModelView, quil::ITemporaryDimensionPositioningReference::Create(pipe, 2, 1.0),
        quil::ITemporaryDimensionPositioningReference::Create(pipe, 5, 0.5), 10.0);
    ASSERT_NE(length, nullptr);
    ASSERT_NE(angle, nullptr);
    angle->SetDrivenElementId(pipe->GetElementId());
    angle->SetDrivedType(2);
    // Closed after both dimensions exist. They are still there, but the view they were made in is
    // gone, and secondModelView must not be used from here on.
    m_scene->CloseView(secondView);
    const std::vector<Vector3d> pipeBefore = PositionPointsOf(pipe);

    // The casts give the list one element type, as the two pointers are of different types.
    for (const quil::ITemporaryDimension* dimension : {static_cast<const quil::ITemporaryDimension*>(length),
                                                       static_cast<const quil::ITemporaryDimension*>(angle)})
    {
        DebugMessageMgr::ClearWarnings();
        EXPECT_FALSE(Edit(dimension, 30.0));
        // This isn't the text of the null view check, pModelView为空: what is missing here is the
        // view the dimension belongs to, not the one handed in.
        EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"pModelView is nullptr"});
    }
    EXPECT_TRUE(Near(Scene::GetPoint(device), Vector3d(1000, 1500, 0)));
    EXPECT_TRUE(SamePoints(PositionPointsOf(pipe), pipeBefore));
}

} // namespace
