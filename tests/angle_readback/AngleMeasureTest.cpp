// How the sibling module measures an angle dimension from its two legs: legs on an element keep the sense in
// which they made at most 180 degrees when the dimension was made; legs on drawn points give the bearing from
// the second leg about the view's N.

#include "AngleReadbackFixture.h"

namespace
{

using anglereadback::DegreesNear;
using anglereadback::FromUp;
using anglereadback::Radians;
using platform::testing::Scene;
using quil::ITemporaryDimensionPositioningReference;
using quil::ITemporaryDimensionProxyReference;
using zorv::Coordinate3d;
using zorv::Vector3d;

class AngleMeasure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_scene = std::make_unique<Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
    }
    void TearDown() override
    {
        m_scene.reset();
        platform::testing::ResetWorld();
    }

    zorv::IModelView* ModelView() const { return Scene::GetModelView(m_view); }

    // The angle from a leg along `legDirection` at the pipe's start to the pipe, with both legs on the pipe.
    quil::ITemporaryArcDimension* OnElement(const zorv::IElement* pipe, const Vector3d& legDirection)
    {
        zorv::OwnerPtr<quil::ITemporaryDimensionReference> leg =
            ITemporaryDimensionPositioningReference::Create(pipe, 5, 0.0);
        zorv::Query<ITemporaryDimensionPositioningReference>(leg.get())->SetDirection(legDirection);
        return quil::ITemporaryArcDimension::Create(
            ModelView(), ITemporaryDimensionPositioningReference::Create(pipe, 2, 1.0), std::move(leg), 10.0);
    }

    // The same legs on drawn points, with the frames the creators give them (Y = -N).
    quil::ITemporaryArcDimension* OnPoints(const Vector3d& origin, const Vector3d& lineDirection,
                                           const Vector3d& legDirection)
    {
        const Vector3d minusN = ModelView()->GetRightDirection().Cross(ModelView()->GetUpDirection());
        return quil::ITemporaryArcDimension::Create(
            ModelView(),
            ITemporaryDimensionProxyReference::Create(Coordinate3d(origin, lineDirection, minusN), 1),
            ITemporaryDimensionProxyReference::Create(Coordinate3d(origin, legDirection, minusN), 0), 10.0);
    }

    std::unique_ptr<Scene> m_scene;
    zorv::IUiView* m_view = nullptr;
};

struct LegsCase
{
    const char* name;
    // Bearings (clockwise from up) of the second leg and of the line.
    double legBearing;
    double lineBearing;
    double onElement;
    double onPoints;
};

TEST_F(AngleMeasure, LegsOnAnElementGiveTheSmallerAngleLegsOnPointsTheBearing)
{
    const LegsCase cases[] = {
        {"up to right", 0.0, 90.0, 90.0, 90.0},
        {"up to left", 0.0, 270.0, 90.0, 270.0},
        {"right to up", 90.0, 0.0, 90.0, 270.0},
        {"up to down", 0.0, 180.0, 180.0, 180.0},
        {"down to up", 180.0, 0.0, 180.0, 180.0},
        {"the same", 45.0, 45.0, 0.0, 0.0},
        {"clockwise across up", 300.0, 10.0, 70.0, 70.0},
        {"anticlockwise across up", 10.0, 300.0, 70.0, 290.0},
        {"anticlockwise, nearly half a turn", 200.0, 20.5, 179.5, 180.5},
    };
    const Vector3d start(500.0, -300.0, 0.0);
    for (const LegsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zorv::IElement* pipe = m_scene->AddPipe(start, start + FromUp(c.lineBearing) * 2000.0);
        quil::ITemporaryArcDimension* onElement = OnElement(pipe, FromUp(c.legBearing));
        quil::ITemporaryArcDimension* onPoints = OnPoints(start, FromUp(c.lineBearing), FromUp(c.legBearing));
        ASSERT_NE(onElement, nullptr);
        ASSERT_NE(onPoints, nullptr);
        EXPECT_TRUE(DegreesNear(onElement->GetValue(), c.onElement, 1e-9));
        EXPECT_TRUE(DegreesNear(onPoints->GetValue(), c.onPoints, 1e-9));
    }
}

// Made on a pipe that runs left of the up leg, the dimension keeps measuring anticlockwise as the pipe turns,
// also past half a turn.
TEST_F(AngleMeasure, AnElementsLegsKeepTheirSenseAsTheElementTurns)
{
    const Vector3d start(500.0, -300.0, 0.0);
    zorv::IElement* pipe = m_scene->AddPipe(start, start + FromUp(270.0) * 2000.0);
    quil::ITemporaryArcDimension* angle = OnElement(pipe, FromUp(0.0));
    ASSERT_NE(angle, nullptr);
    ASSERT_TRUE(DegreesNear(angle->GetValue(), 90.0, 1e-9));

    const Vector3d clockwiseAxis(0.0, 0.0, -1.0);
    const struct
    {
        double clockwiseDegrees;
        double reads;
    } turns[] = {{30.0, 60.0}, {-90.0, 150.0}, {-60.0, 210.0}, {-120.0, 330.0}, {-29.5, 359.5}, {-1.0, 0.5}};
    for (const auto& turn : turns)
    {
        SCOPED_TRACE(turn.reads);
        Scene::Rotate(pipe, start, clockwiseAxis, Radians(turn.clockwiseDegrees));
        EXPECT_TRUE(DegreesNear(angle->GetValue(), turn.reads, 1e-9));
    }
}

// The sense is the view's: in an elevation view (up +Z, right +X) the same rule holds about its N.
TEST_F(AngleMeasure, TheRuleFollowsTheViewsDirections)
{
    zorv::IUiView* elevation = m_scene->AddElevationView();
    m_view = elevation;
    m_scene->SetCurrentView(elevation);
    const Vector3d start(0.0, 0.0, 1000.0);
    const Vector3d up = ModelView()->GetUpDirection();
    const Vector3d right = ModelView()->GetRightDirection();
    for (const Vector3d& lineDirection : {right, -right})
    {
        zorv::IElement* pipe = m_scene->AddPipe(start, start + lineDirection * 2000.0);
        quil::ITemporaryArcDimension* onElement = OnElement(pipe, up);
        quil::ITemporaryArcDimension* onPoints = OnPoints(start, lineDirection, up);
        ASSERT_NE(onElement, nullptr);
        ASSERT_NE(onPoints, nullptr);
        EXPECT_TRUE(DegreesNear(onElement->GetValue(), 90.0, 1e-9));
        EXPECT_TRUE(DegreesNear(onPoints->GetValue(), lineDirection.Dot(right) > 0.0 ? 90.0 : 270.0, 1e-9));
    }
}

} // namespace
