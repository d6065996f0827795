// The common utilities of the in-memory sibling module: factors on position curves, element directions and
// curves, joins, node transforms, and the module's settings.

#include "SiblingTestSupport.h"

#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"

#include <cmath>
#include <vector>

namespace
{

using platform::testing::Scene;
using Utils = quil::QuilTemporaryDimensionCommonUtils;
using sibling_test::NearVector;
using zorv::Vector3d;

using TemporaryDimensionUtilsTest = sibling_test::PlanSceneTest;

// One probe point on the test line with the answer expected for it. The factor is the share of the
// way from start to end, so 0 is the start and 1 is the end.
struct FactorCase
{
    const char* name;
    Vector3d point;
    bool on;
    // Compared only if the point is on the line. The 0.0 in the other rows is a filler.
    double factor;
};

TEST_F(TemporaryDimensionUtilsTest, FactorOfAPointOnALine)
{
    // The line is 4000 long and starts at y = 0, so the point at y = 1000 has factor 1000 / 4000 =
    // 0.25. One unit beside the line or past either end already counts as off it, so factors are
    // not clamped to the ends.
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(1000.0, 0.0, 0.0), Vector3d(1000.0, 4000.0, 0.0));
    const FactorCase cases[] = {
        {"start", Vector3d(1000.0, 0.0, 0.0), true, 0.0},
        {"end", Vector3d(1000.0, 4000.0, 0.0), true, 1.0},
        {"a quarter", Vector3d(1000.0, 1000.0, 0.0), true, 0.25},
        {"beside the line", Vector3d(1001.0, 1000.0, 0.0), false, 0.0},
        {"beyond the end", Vector3d(1000.0, 4001.0, 0.0), false, 0.0},
        {"before the start", Vector3d(1000.0, -1.0, 0.0), false, 0.0},
    };
    for (const FactorCase& factorCase : cases)
    {
        SCOPED_TRACE(factorCase.name);
        // The start value lies outside the range from 0 to 1. If the call reported success without
        // writing a factor, the comparison for the start point, which expects 0, would fail.
        double factor = -1.0;
        EXPECT_EQ(Utils::GetPositionPointFactorOnGeometry(pipe, m_modelView, factorCase.point, factor),
                  factorCase.on);
        if (factorCase.on)
        {
            EXPECT_NEAR(factor, factorCase.factor, 1e-9);
        }
    }
}

TEST_F(TemporaryDimensionUtilsTest, FactorOnAnArcAndAtAPointElement)
{
    const double h = 1000.0 / std::sqrt(2.0);
    zorv::IElement* arcPipe =
        m_scene->AddArcPipe(Vector3d(1000.0, 0.0, 0.0), Vector3d(0.0, 1000.0, 0.0), Vector3d(h, h, 0.0));
    double factor = -1.0;
    // The point at 45 degrees is halfway along the sweep of 90 degrees, hence 0.5.
    ASSERT_TRUE(Utils::GetPositionPointFactorOnGeometry(arcPipe, m_modelView, Vector3d(h, h, 0.0), factor));
    EXPECT_NEAR(factor, 0.5, 1e-9);
    ASSERT_TRUE(
        Utils::GetPositionPointFactorOnGeometry(arcPipe, m_modelView, Vector3d(0.0, 1000.0, 0.0), factor));
    EXPECT_NEAR(factor, 1.0, 1e-9);
    // This point is on the same circle of radius 1000, but at 225 degrees, outside the quarter
    // that the arc covers. The distance from the centre alone is not enough to accept it.
    EXPECT_FALSE(
        Utils::GetPositionPointFactorOnGeometry(arcPipe, m_modelView, Vector3d(-h, -h, 0.0), factor));

    zorv::IElement* device = m_scene->AddDevice(Vector3d(50.0, 60.0, 0.0), Vector3d(1.0, 0.0, 0.0));
    // The variable still holds a result of the arc checks, so it is set back to make sure that the
    // 0 below is really written.
    factor = -1.0;
    ASSERT_TRUE(
        Utils::GetPositionPointFactorOnGeometry(device, m_modelView, Vector3d(50.0, 60.0, 0.0), factor));
    // An element with a single point has no length to divide. Its own point gives exactly 0, and a
    // point one unit away is refused.
    EXPECT_EQ(factor, 0.0);
    EXPECT_FALSE(
        Utils::GetPositionPointFactorOnGeometry(device, m_modelView, Vector3d(51.0, 60.0, 0.0), factor));
    EXPECT_FALSE(Utils::GetPositionPointFactorOnGeometry(nullptr, m_modelView, Vector3d::Zero, factor));
}

TEST_F(TemporaryDimensionUtilsTest, ReferencePointsDirectionsAndCurves)
{
    const double h = 1000.0 / std::sqrt(2.0);
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(300.0, 400.0, 500.0));
    zorv::IElement* arcPipe =
        m_scene->AddArcPipe(Vector3d(1000.0, 0.0, 0.0), Vector3d(0.0, 1000.0, 0.0), Vector3d(h, h, 0.0));
    zorv::IElement* device = m_scene->AddDevice(Vector3d(5.0, 5.0, 0.0), Vector3d(0.0, -1.0, 0.0));

    std::vector<Vector3d> points;
    // An arc gives its start, its end and then a point on the arc, so index 2 is the one that
    // defines the curvature. The model view may be null here.
    ASSERT_TRUE(Utils::GetElementReferencePoints(arcPipe, points, nullptr));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(NearVector(points[2], Vector3d(h, h, 0.0)));
    // The vector still holds the arc's three points. A size of 1 afterwards shows that the call
    // replaces the contents and does not append.
    ASSERT_TRUE(Utils::GetElementReferencePoints(device, points, m_modelView));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FALSE(Utils::GetElementReferencePoints(nullptr, points, m_modelView));

    // A sloped line's direction is its tangent laid into the work plane.
    EXPECT_TRUE(NearVector(Utils::GetElementDir(pipe, m_modelView), Vector3d(0.6, 0.8, 0.0)));
    EXPECT_TRUE(NearVector(Utils::GetElementDir(device, m_modelView), Vector3d(0.0, -1.0, 0.0)));
    // Without an element the direction falls back to the X axis and not to zero, so a caller can't
    // recognise the failure from the result.
    EXPECT_TRUE(NearVector(Utils::GetElementDir(nullptr, m_modelView), Vector3d::UnitX));

    // The curve is handed over to the caller. Its kind follows the element: a line for the
    // straight pipe and an arc for the arc pipe. A device has one point only and gives an empty
    // pointer from both functions.
    zorv::OwnerPtr<zorv::ICurve3d> line = Utils::GetElementPositionGeometry(pipe, m_modelView);
    ASSERT_TRUE(line);
    EXPECT_NE(zorv::Query<zorv::ILine3d>(line.get()), nullptr);
    zorv::OwnerPtr<zorv::ICurve3d> arc = Utils::CreatePositionCurveByControlPoint(arcPipe);
    ASSERT_TRUE(arc);
    EXPECT_NE(zorv::Query<zorv::IArc3d>(arc.get()), nullptr);
    EXPECT_TRUE(NearVector(arc->GetMiddlePoint(), Vector3d(h, h, 0.0)));
    EXPECT_FALSE(Utils::GetElementPositionGeometry(device, m_modelView));
    EXPECT_FALSE(Utils::CreatePositionCurveByControlPoint(device));

    EXPECT_TRUE(
        NearVector(Utils::GetProjectedPoint(Vector3d(1.0, 2.0, 3.0), m_modelView), Vector3d(1.0, 2.0, 0.0)));
    // Without a model view there is no plane to project on, and the point comes back unchanged
    // with its z of 3.
    EXPECT_TRUE(
        NearVector(Utils::GetProjectedPoint(Vector3d(1.0, 2.0, 3.0), nullptr), Vector3d(1.0, 2.0, 3.0)));
}

TEST_F(TemporaryDimensionUtilsTest, JoinsGiveTheNeighbourAndItsDirectionAwayFromTheJoint)
{
    zorv::IElement* first = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0));
    zorv::IElement* second = m_scene->AddPipe(Vector3d(1000.0, 1000.0, 0.0), Vector3d(1000.0, 0.0, 0.0));
    // Both pipes end at (1000, 0), so the joint connects end 1 of each. The second pipe was drawn
    // downwards towards the joint, against the direction expected for it below.
    m_scene->Join(first, 1, second, 1);

    const zorv::IElement* joined = nullptr;
    ASSERT_TRUE(Utils::GetJoinElement(first, zorv::JoinPosition_End, &joined));
    EXPECT_EQ(joined, second);
    // Success means that the question could be answered, not that a neighbour exists. The free
    // start returns true and overwrites the earlier result with null, so callers have to check the
    // pointer as well.
    ASSERT_TRUE(Utils::GetJoinElement(first, zorv::JoinPosition_Start, &joined));
    EXPECT_EQ(joined, nullptr);
    EXPECT_FALSE(Utils::GetJoinElement(nullptr, zorv::JoinPosition_End, &joined));

    // Values that cannot occur as results, so an output left unwritten would show up in the
    // checks.
    Vector3d position(9.0, 9.0, 9.0);
    Vector3d direction(9.0, 9.0, 9.0);
    Vector3d connected(9.0, 9.0, 9.0);
    ASSERT_TRUE(Utils::GetElementEdgeJoinPointAndDirection(first, 1, &position, &direction, &connected));
    EXPECT_TRUE(NearVector(position, Vector3d(1000.0, 0.0, 0.0)));
    // Both directions lead away from the joint. The first pipe runs back towards the origin,
    // giving (-1, 0), and the second goes up to (1000, 1000), giving (0, 1), the reverse of the
    // way it was drawn.
    EXPECT_TRUE(NearVector(direction, Vector3d(-1.0, 0.0, 0.0)));
    EXPECT_TRUE(NearVector(connected, Vector3d(0.0, 1.0, 0.0)));

    // Nothing joined at the start: nothing written.
    EXPECT_FALSE(Utils::GetElementEdgeJoinPointAndDirection(first, 0, &position, &direction, &connected));
    EXPECT_TRUE(NearVector(position, Vector3d(1000.0, 0.0, 0.0)));
}

TEST_F(TemporaryDimensionUtilsTest, NodeAndTransformDefaultsToTheIdentity)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0));
    const zorv::IGraphicsNode* edge = Scene::GetGraphicsNodes(pipe).front();
    zorv::GraphicsNodeAndTransform record;
    ASSERT_TRUE(
        Utils::GetGraphicsNodeAndTransform(m_modelView, Scene::MakeNodeReference(pipe, edge).get(), record));
    EXPECT_EQ(record.m_wpGraphicsNode.Get(), edge);
    // A node reference without a transform still yields a transform object, set to the identity.
    // Callers can apply it without testing for null.
    ASSERT_TRUE(record.m_opTransform);
    EXPECT_TRUE(record.m_opTransform->IsIdentity());

    const zorv::Matrix4d shift = zorv::Matrix4d::Translation(Vector3d(0.0, 10.0, 0.0));
    zorv::GraphicsNodeAndTransform placed;
    ASSERT_TRUE(Utils::GetGraphicsNodeAndTransform(
        m_modelView, Scene::MakeNodeReference(pipe, edge, &shift).get(), placed));
    // With a transform in the reference, the record carries that one: the origin moves to (0, 10,
    // 0).
    EXPECT_TRUE(NearVector(placed.m_opTransform->TransformPoint(Vector3d::Zero), Vector3d(0.0, 10.0, 0.0)));

    zorv::GraphicsNodeAndTransform none;
    // Two kinds of missing input are refused: a reference that names no node, and no reference at
    // all.
    EXPECT_FALSE(
        Utils::GetGraphicsNodeAndTransform(m_modelView, Scene::MakeNodeReference(pipe, nullptr).get(), none));
    EXPECT_FALSE(Utils::GetGraphicsNodeAndTransform(m_modelView, nullptr, none));
}

TEST_F(TemporaryDimensionUtilsTest, CollaborationObjectsSettingsAndSelfDimensionVisibility)
{
    zorv::IElement* wall = m_scene->AddLinkedWall(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0), 200.0);
    zorv::IElement* ownWall = m_scene->AddWall(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0), 200.0);
    // Both walls have the same geometry, so the answer can only come from how they were added:
    // linked or directly in the scene.
    EXPECT_TRUE(Utils::IsCollaborationObject(wall));
    EXPECT_FALSE(Utils::IsCollaborationObject(ownWall));
    EXPECT_FALSE(Utils::IsCollaborationObject(nullptr));

    EXPECT_EQ(quil::TemporaryDimensionGraphicsUtils::GetTextCharSize(), 12.0);
    EXPECT_EQ(quil::TemporaryDimensionGraphicsUtils::GetDimensionPrecision(), 0);

    quil::ITemporaryDimensionElementPositionManager* manager =
        quil::ITemporaryDimensionElementPositionManager::Get();
    ASSERT_NE(manager, nullptr);
    // Repeated calls return the same manager, so a setting changed through one pointer applies to
    // all its users.
    EXPECT_EQ(quil::ITemporaryDimensionElementPositionManager::Get(), manager);
    EXPECT_TRUE(manager->IsSelfDimensionVisible(nullptr, wall));
    manager->SetSelfDimensionVisible(false);
    EXPECT_FALSE(manager->IsSelfDimensionVisible(m_modelView, wall));
    // The visibility flag belongs to the shared manager and would otherwise carry over into the
    // next test. Resetting the world has to bring back the default, visible, and the manager
    // pointer obtained earlier still answers afterwards.
    platform::testing::ResetWorld();
    EXPECT_TRUE(manager->IsSelfDimensionVisible(m_modelView, wall));
}

} // namespace
