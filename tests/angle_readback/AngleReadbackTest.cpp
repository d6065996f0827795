// A value typed into a selected pipe's own angle dimension turns the pipe, and the dimension then reads the
// typed value; a rebuild by re-selection measures the turned pipe afresh.

#include "AngleReadbackFixture.h"

#include <ostream>
#include <tuple>

namespace
{

using anglereadback::AngleReadbackTest;
using anglereadback::BearingOf;
using anglereadback::DegreesNear;
using anglereadback::FromUp;
using anglereadback::Near;
using platform::testing::Scene;
using zorv::Vector3d;

// Typed values over the whole circle: both axes, every quadrant, and just short of a full turn.
const double kTypedDegrees[] = {0.0, 45.0, 90.0, 135.0, 180.0, 200.0, 270.0, 315.0, 359.5, 359.99};

// The smaller angle between two directions, in degrees.
double SmallerAngle(double degrees)
{
    const double onCircle = std::fmod(degrees, 360.0);
    return std::min(onCircle, 360.0 - onCircle);
}

// ---------------------------------------------------------------------------------------------------------------
// A free pipe turns about its middle; its angle is measured from the view's up direction.

// A free pipe of length 4000 through (1000, 1000) whose start tangent points at `bearing` degrees from up.
// Bearings 30 and 210 (120 and 300) are one line drawn both ways.
class FreePipeAngle : public AngleReadbackTest,
                      public ::testing::WithParamInterface<std::tuple<double, double>>
{
protected:
    zorv::IElement* AddFreePipe(double bearing)
    {
        const Vector3d half = FromUp(bearing) * (kLength * 0.5);
        return m_scene->AddPipe(kMiddle - half, kMiddle + half);
    }

    static constexpr double kLength = 4000.0;
    static inline const Vector3d kMiddle{1000.0, 1000.0, 0.0};
};

TEST_P(FreePipeAngle, ReadsTheTypedDegreesAndARebuildMeasuresTheTurnedLine)
{
    const double bearing = std::get<0>(GetParam());
    const double typed = std::get<1>(GetParam());
    zorv::IElement* pipe = AddFreePipe(bearing);

    quil::ITemporaryArcDimension* angle = SelectForAngle(pipe);
    ASSERT_NE(angle, nullptr);
    // Measured on the line's sense that points to the view's right.
    ASSERT_TRUE(DegreesNear(angle->GetValue(), std::fmod(bearing, 180.0)));

    ASSERT_TRUE(Type(angle, typed));

    EXPECT_TRUE(DegreesNear(angle->GetValue(), typed));
    const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
    EXPECT_TRUE(Near(curve->GetMiddlePoint(), kMiddle));
    EXPECT_NEAR(curve->GetLength(), kLength, 1e-6);
    EXPECT_NEAR(std::fabs(curve->GetStartTangent().Dot(FromUp(typed))), 1.0, 1e-12);
    ASSERT_NE(OwnLength(), nullptr);
    EXPECT_NEAR(OwnLength()->GetValue(), kLength, 1e-6);

    // The rebuilt dimension measures the same line towards the right again; a line along the view's up or
    // right direction has no angle dimension.
    const double rightward = std::fmod(typed, 180.0);
    quil::ITemporaryArcDimension* rebuilt = SelectForAngle(pipe);
    ASSERT_NE(OwnLength(), nullptr);
    EXPECT_NEAR(OwnLength()->GetValue(), kLength, 1e-6);
    if (rightward == 0.0 || rightward == 90.0)
    {
        EXPECT_EQ(rebuilt, nullptr);
        return;
    }
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(DegreesNear(rebuilt->GetValue(), rightward));

    ASSERT_TRUE(Type(rebuilt, 250.0));
    EXPECT_TRUE(DegreesNear(rebuilt->GetValue(), 250.0));
    EXPECT_TRUE(Near(Scene::GetCurve(pipe)->GetMiddlePoint(), kMiddle));
}

INSTANTIATE_TEST_SUITE_P(BearingsAndValues, FreePipeAngle,
                         ::testing::Combine(::testing::Values(30.0, 120.0, 210.0, 300.0),
                                            ::testing::ValuesIn(kTypedDegrees)));

// One dimension, typed into again and again; each value reads back as long as the value before it left the
// line pointing to the right (below 180 degrees).
TEST_F(AngleReadbackTest, FreePipeTypedIntoRepeatedly)
{
    const Vector3d middle(1000.0, 1000.0, 0.0);
    for (double bearing : {30.0, 210.0})
    {
        SCOPED_TRACE(bearing);
        zorv::IElement* pipe =
            m_scene->AddPipe(middle - FromUp(bearing) * 2000.0, middle + FromUp(bearing) * 2000.0);
        quil::ITemporaryArcDimension* angle = SelectForAngle(pipe);
        ASSERT_NE(angle, nullptr);
        for (double typed : {150.0, 10.0, 179.5, 0.5, 90.0, 300.0})
        {
            SCOPED_TRACE(typed);
            ASSERT_TRUE(Type(angle, typed));
            EXPECT_TRUE(DegreesNear(angle->GetValue(), typed));
            const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
            EXPECT_TRUE(Near(curve->GetMiddlePoint(), middle));
            EXPECT_NEAR(curve->GetLength(), 4000.0, 1e-6);
        }
        Scene::ClearSelection();
        m_scene->DeleteElement(pipe->GetElementId());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// A pipe held at one end by a neighbour turns about that end; its angle is measured from the neighbour's
// direction there.

struct HeldCase
{
    const char* name;
    // The pipe's end that is connected (0 start, 1 end) and the neighbour's end at the joint.
    int heldEnd;
    int neighbourEnd;
    // Bearings from the joint: along the neighbour, and along the pipe.
    double neighbourBearing;
    double pipeBearing;
};

std::ostream& operator<<(std::ostream& os, const HeldCase& c)
{
    return os << c.name;
}

const HeldCase kHeldCases[] = {
    {"StartHeld_RightOfUp", 0, 1, 0.0, 90.0},
    {"StartHeld_LeftOfUp", 0, 1, 0.0, 270.0},
    {"StartHeld_NeighbourLeavingTheJoint", 0, 0, 160.0, 250.0},
    {"StartHeld_StraightOn", 0, 1, 270.0, 90.0},
    {"EndHeld_Clockwise", 1, 0, 45.0, 170.0},
    {"EndHeld_Anticlockwise", 1, 0, 45.0, 280.0},
    {"EndHeld_NeighbourEndingAtTheJoint", 1, 1, 300.0, 200.0},
    {"EndHeld_NeighbourEndingAtTheJointAnticlockwise", 1, 1, 300.0, 10.0},
};

class HeldPipeAngle : public AngleReadbackTest,
                      public ::testing::WithParamInterface<std::tuple<HeldCase, double>>
{
protected:
    // The neighbour runs 3000 from the joint, the pipe 2500; each is drawn so that the given end is at the
    // joint, and the two are connected there.
    void Build(const HeldCase& c)
    {
        const Vector3d neighbourFar = kJoint + FromUp(c.neighbourBearing) * 3000.0;
        m_neighbour = c.neighbourEnd == 0 ? m_scene->AddPipe(kJoint, neighbourFar)
                                          : m_scene->AddPipe(neighbourFar, kJoint);
        const Vector3d pipeFar = kJoint + FromUp(c.pipeBearing) * kLength;
        m_pipe = c.heldEnd == 0 ? m_scene->AddPipe(kJoint, pipeFar) : m_scene->AddPipe(pipeFar, kJoint);
        m_scene->Connect(m_neighbour, c.neighbourEnd, m_pipe, c.heldEnd);
        // The neighbour's direction at the joint, as the connection utility gives it: the negated start
        // tangent of the neighbour at the pipe's start, its end tangent at the pipe's end.
        const Vector3d neighbourTangent =
            c.neighbourEnd == 0 ? FromUp(c.neighbourBearing) : -FromUp(c.neighbourBearing);
        m_neighbourDirection = c.heldEnd == 0 ? -neighbourTangent : neighbourTangent;
    }

    static Vector3d HeldPoint(const zorv::ICurve3d* curve, int heldEnd)
    {
        return heldEnd == 0 ? curve->GetStartPoint() : curve->GetEndPoint();
    }
    static Vector3d FreePoint(const zorv::ICurve3d* curve, int heldEnd)
    {
        return heldEnd == 0 ? curve->GetEndPoint() : curve->GetStartPoint();
    }

    static constexpr double kLength = 2500.0;
    static inline const Vector3d kJoint{1000.0, 1000.0, 0.0};
    zorv::IElement* m_neighbour = nullptr;
    zorv::IElement* m_pipe = nullptr;
    Vector3d m_neighbourDirection;
};

TEST_P(HeldPipeAngle, ReadsTheTypedDegreesAndTheHeldEndStays)
{
    const HeldCase& c = std::get<0>(GetParam());
    const double typed = std::get<1>(GetParam());
    Build(c);
    const std::vector<Vector3d> neighbourBefore{Scene::GetCurve(m_neighbour)->GetStartPoint(),
                                                Scene::GetCurve(m_neighbour)->GetEndPoint()};

    quil::ITemporaryArcDimension* angle = SelectForAngle(m_pipe);
    ASSERT_NE(angle, nullptr);
    // The angle the pipe makes with its neighbour's direction, at most 180 degrees, on the side where the
    // pipe lies.
    const double made = BearingOf(FromUp(c.pipeBearing)) - BearingOf(m_neighbourDirection);
    const double sense = std::sin(anglereadback::Radians(made)) < -1e-9 ? -1.0 : 1.0;
    ASSERT_TRUE(DegreesNear(angle->GetValue(), SmallerAngle(made + 360.0)));

    ASSERT_TRUE(Type(angle, typed));

    EXPECT_TRUE(DegreesNear(angle->GetValue(), typed));
    const zorv::ICurve3d* curve = Scene::GetCurve(m_pipe);
    EXPECT_TRUE(Near(HeldPoint(curve, c.heldEnd), kJoint));
    EXPECT_NEAR(curve->GetLength(), kLength, 1e-6);
    // Turned from the neighbour's direction by the typed degrees, on the pipe's side.
    EXPECT_TRUE(Near(FreePoint(curve, c.heldEnd),
                     kJoint + FromUp(BearingOf(m_neighbourDirection) + sense * typed) * kLength));
    EXPECT_TRUE(Near(Scene::GetCurve(m_neighbour)->GetStartPoint(), neighbourBefore[0]));
    EXPECT_TRUE(Near(Scene::GetCurve(m_neighbour)->GetEndPoint(), neighbourBefore[1]));
    ASSERT_NE(OwnLength(), nullptr);
    EXPECT_NEAR(OwnLength()->GetValue(), kLength, 1e-6);

    // Rebuilt, it measures the angle the legs make now, at most 180 degrees; a value typed into it reads
    // back.
    quil::ITemporaryArcDimension* rebuilt = SelectForAngle(m_pipe);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(DegreesNear(rebuilt->GetValue(), SmallerAngle(typed)));
    ASSERT_TRUE(Type(rebuilt, 100.0));
    EXPECT_TRUE(DegreesNear(rebuilt->GetValue(), 100.0));
    EXPECT_TRUE(Near(HeldPoint(Scene::GetCurve(m_pipe), c.heldEnd), kJoint));
}

INSTANTIATE_TEST_SUITE_P(OrientationsAndValues, HeldPipeAngle,
                         ::testing::Combine(::testing::ValuesIn(kHeldCases),
                                            ::testing::ValuesIn(kTypedDegrees)),
                         [](const ::testing::TestParamInfo<std::tuple<HeldCase, double>>& info)
                         {
                             const double typed = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(static_cast<int>(typed * 100.0));
                         });

// One dimension on each side of the neighbour, typed into again and again; each value reads back as long as
// the value before it was below 180 degrees.
TEST_F(AngleReadbackTest, HeldPipeTypedIntoRepeatedly)
{
    const Vector3d joint(1000.0, 1000.0, 0.0);
    for (double pipeBearing : {90.0, 270.0})
    {
        SCOPED_TRACE(pipeBearing);
        zorv::IElement* neighbour = m_scene->AddPipe(joint + Vector3d(0.0, 3000.0, 0.0), joint);
        zorv::IElement* pipe = m_scene->AddPipe(joint, joint + FromUp(pipeBearing) * 2500.0);
        m_scene->Connect(neighbour, 1, pipe, 0);
        quil::ITemporaryArcDimension* angle = SelectForAngle(pipe);
        ASSERT_NE(angle, nullptr);
        ASSERT_TRUE(DegreesNear(angle->GetValue(), 90.0));
        for (double typed : {60.0, 150.0, 10.0, 120.0, 179.5, 250.0})
        {
            SCOPED_TRACE(typed);
            ASSERT_TRUE(Type(angle, typed));
            EXPECT_TRUE(DegreesNear(angle->GetValue(), typed));
            const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
            EXPECT_TRUE(Near(curve->GetStartPoint(), joint));
            EXPECT_NEAR(curve->GetLength(), 2500.0, 1e-6);
            // Turned from up, the neighbour's direction, on the side the pipe was drawn on.
            const double side = pipeBearing < 180.0 ? 1.0 : -1.0;
            EXPECT_TRUE(Near(curve->GetEndPoint(), joint + FromUp(side * typed) * 2500.0));
        }
        Scene::ClearSelection();
        m_scene->DeleteElement(pipe->GetElementId());
        m_scene->DeleteElement(neighbour->GetElementId());
    }
}

} // namespace
