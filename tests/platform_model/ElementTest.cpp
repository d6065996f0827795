// Elements: positions and the points that follow them, transforms, graphics nodes, wall faces and facets.

#include "MemoryElement.h"
#include "PlatformModelTestSupport.h"

#include "quil/Models.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"

#include <algorithm>
#include <cmath>

namespace
{

using platform::memory::AsMemoryElement;
using platform::testing::Scene;
using platform_model_test::Near;
using platform_model_test::WorldTest;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

// gtest builds a new fixture for each test, so no test sees another's elements through this
// member. The scene is constructed before SetUp calls ResetWorld, so resetting the world has to
// leave an already constructed Scene usable.
class ElementTest : public WorldTest
{
protected:
    Scene scene;
};

// Compares the counts by shape: one point for a point element, two for a line, three for an arc,
// none for a group.
TEST_F(ElementTest, ReferencePointsFollowTheShape)
{
    zorv::IElement* point = scene.AddPointFamily(Vector3d(1, 2, 0), Vector3d::UnitY);
    zorv::IElement* line = scene.AddGrid(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    // The arguments are start, end and middle, and the reference points come back in that same
    // order. 70.710678 is 100 * cos 45°, so the middle lies on the circle of radius 100 about the
    // origin.
    zorv::IElement* arc =
        scene.AddArcPipe(Vector3d(100, 0, 0), Vector3d(0, 100, 0), Vector3d(70.710678, 70.710678, 0));
    zorv::IElement* group = scene.AddGroup({point->GetElementId()});

    EXPECT_EQ(AsMemoryElement(point)->GetReferencePoints().size(), 1u);
    EXPECT_EQ(AsMemoryElement(line)->GetReferencePoints().size(), 2u);
    const std::vector<Vector3d> arcPoints = AsMemoryElement(arc)->GetReferencePoints();
    ASSERT_EQ(arcPoints.size(), 3u);
    EXPECT_TRUE(Near(arcPoints[0], Vector3d(100, 0, 0)));
    EXPECT_TRUE(Near(arcPoints[1], Vector3d(0, 100, 0)));
    // The middle was given with only six decimals, so this check allows 1e-4 instead of the
    // default 1e-6.
    EXPECT_TRUE(Near(arcPoints[2], Vector3d(70.710678, 70.710678, 0), 1e-4));
    EXPECT_TRUE(AsMemoryElement(group)->GetReferencePoints().empty());
    // A group has no position of its own. Both accessors return null, so code that handles mixed
    // elements has to check before it uses them.
    EXPECT_EQ(group->GetPositionPoints(), nullptr);
    EXPECT_EQ(group->GetElementPosition(), nullptr);

    // Four explicit points replace the two taken from the line, so the reference point count says
    // nothing about the shape of the geometry.
    Scene::SetReferencePoints(line, {Vector3d(), Vector3d(1, 0, 0), Vector3d(2, 0, 0), Vector3d(3, 0, 0)});
    EXPECT_EQ(AsMemoryElement(line)->GetReferencePoints().size(), 4u);
    // The positioning points stay those of the geometry.
    EXPECT_EQ(line->GetPositionPoints()->GetPointCount(), 2);
}

// Moves one end of a pipe and reads the new end back through each view of it: curve, position
// points, control points, reference points, connector and graphics node. A view that kept a stale
// copy would still give (1000, 0, 0).
TEST_F(ElementTest, SetPointRebuildsALineFromItsNewEnds)
{
    zorv::IElement* pipe = scene.AddPipe(Vector3d(0, 0, 0), Vector3d(1000, 0, 0));
    zorv::IElementPositionPoints* points = pipe->GetPositionPoints();
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->GetPointCount(), 2);

    // Index 0 is the start and index 1 the end, so the pipe swings from +x to +y and shrinks from
    // 1000 to 500.
    EXPECT_TRUE(points->SetPoint(1, Vector3d(0, 500, 0)));
    // The curve is read after the edit, since a pointer taken earlier could name the curve that
    // the edit replaced.
    const zorv::ICurve3d* curve = Scene::GetCurve(pipe);
    ASSERT_NE(dynamic_cast<const zorv::ILine3d*>(curve), nullptr);
    EXPECT_TRUE(Near(curve->GetStartPoint(), Vector3d(0, 0, 0)));
    EXPECT_TRUE(Near(curve->GetEndPoint(), Vector3d(0, 500, 0)));
    // The points object was fetched before the edit and still answers with the new end, so callers
    // may hold it across SetPoint.
    EXPECT_TRUE(Near(points->GetPoint(1), Vector3d(0, 500, 0)));
    EXPECT_TRUE(Near(pipe->GetElementPosition()->GetControlPoint(1), Vector3d(0, 500, 0)));
    EXPECT_TRUE(Near(AsMemoryElement(pipe)->GetReferencePoints()[1], Vector3d(0, 500, 0)));

    // The connector at the end follows, its outlet along the new end tangent.
    const brask::IConnector* end = AsMemoryElement(pipe)->GetConnectorManager()->GetConnector(1);
    // Connector 1 sits at the end of the pipe and connector 0 at its start. The outlet direction
    // is (0, 500, 0) - (0, 0, 0) at unit length, hence (0, 1, 0).
    EXPECT_TRUE(Near(end->GetCoordinate().GetOrigin(), Vector3d(0, 500, 0)));
    EXPECT_TRUE(Near(end->GetCoordinate().GetZ(), Vector3d(0, 1, 0)));

    // The derived curve node is rebuilt.
    const auto* node = dynamic_cast<const zorv::IGraphicsCurve3d*>(Scene::GetGraphicsNodes(pipe).front());
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(Near(node->GetGeometry()->GetEndPoint(), Vector3d(0, 500, 0)));

    // A line accepts the indices 0 and 1. Both the first index past the end and a negative one are
    // refused by the return value.
    EXPECT_FALSE(points->SetPoint(2, Vector3d(1, 1, 1)));
    EXPECT_FALSE(points->SetPoint(-1, Vector3d(1, 1, 1)));
    // Coincident ends make no line: nothing changes.
    EXPECT_FALSE(points->SetPoint(0, Vector3d(0, 500, 0)));
    // The refused call would have put the start on the end at (0, 500, 0); the start still being
    // at the origin shows that nothing was half applied.
    EXPECT_TRUE(Near(Scene::GetCurve(pipe)->GetStartPoint(), Vector3d(0, 0, 0)));
}

// For an arc, index 0 is the start, 1 the end and 2 the middle. Moving an end along the circle
// recomputes the middle, while moving the middle can change the circle itself.
TEST_F(ElementTest, SetPointRebuildsAnArcThroughStartEndAndMiddle)
{
    const double r = 1000.0;
    // Gives the point at an angle on the circle of radius 1000 about the origin, so the expected
    // positions below can be read as degrees.
    const auto onCircle = [r](double degrees)
    {
        const double radians = zorv::MathUtils::AngleToRadians(degrees);
        return Vector3d(r * std::cos(radians), r * std::sin(radians), 0);
    };
    zorv::IElement* arc = scene.AddArcPipe(onCircle(0), onCircle(90), onCircle(45));
    zorv::IElementPositionPoints* points = arc->GetPositionPoints();
    ASSERT_EQ(points->GetPointCount(), 3);
    EXPECT_EQ(arc->GetElementPosition()->GetControlPointCount(), 3);

    // The start moves along the circle onto the old middle: the arc keeps its circle and sense.
    EXPECT_TRUE(points->SetPoint(0, onCircle(45)));
    const auto* curve = dynamic_cast<const zorv::IArc3d*>(Scene::GetCurve(arc));
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(Near(curve->GetCenter(), Vector3d(0, 0, 0)));
    EXPECT_NEAR(curve->GetRadius(), r, 1e-6);
    EXPECT_TRUE(Near(curve->GetStartPoint(), onCircle(45)));
    EXPECT_TRUE(Near(curve->GetEndPoint(), onCircle(90)));
    // The arc now runs from 45° to 90°. That is a quarter of pi in radians, so the length is 1000
    // * pi / 4, about 785.4.
    EXPECT_NEAR(curve->GetLength(), r * 0.25 * zorv::Constants::MATH_PI, 1e-6);
    // The middle does not stay at 45°, where it would coincide with the new start. It is the
    // halfway point of the new arc: (45 + 90) / 2 = 67.5.
    EXPECT_TRUE(Near(points->GetPoint(2), onCircle(67.5)));

    // The end moves on to 135°, so the arc spans 45° to 135° and its middle becomes 90°.
    EXPECT_TRUE(points->SetPoint(1, onCircle(135)));
    EXPECT_TRUE(Near(points->GetPoint(2), onCircle(90)));
    // A new middle off the circle makes the arc through the three points.
    EXPECT_TRUE(points->SetPoint(2, Vector3d(0, 2 * r, 0)));
    // Setting the middle changes the circle but leaves both ends in place.
    EXPECT_TRUE(Near(Scene::GetCurve(arc)->GetStartPoint(), onCircle(45)));
    EXPECT_TRUE(Near(Scene::GetCurve(arc)->GetEndPoint(), onCircle(135)));
    EXPECT_TRUE(Near(points->GetPoint(2), Vector3d(0, 2 * r, 0)));

    // Three collinear points make no arc: false, nothing changes.
    EXPECT_FALSE(points->SetPoint(2, (onCircle(45) + onCircle(135)) * 0.5));
    EXPECT_TRUE(Near(points->GetPoint(2), Vector3d(0, 2 * r, 0)));
    EXPECT_TRUE(Near(arc->GetElementPosition()->GetControlPoint(1), onCircle(135)));
}

// A point element has a single position point, so setting it acts as a translation: what belongs
// to the element shifts by the same offset.
TEST_F(ElementTest, SetPointOfAPointElementMovesTheWholeElement)
{
    // The connector starts 10 to the right of the fitting's own point. That offset is what the
    // move has to preserve.
    zorv::IElement* fitting =
        scene.AddFitting(Vector3d(10, 10, 0), {zorv::Coordinate3d(Vector3d(20, 10, 0), Vector3d::UnitX)});
    zorv::IElementPositionPoints* points = fitting->GetPositionPoints();
    ASSERT_EQ(points->GetPointCount(), 1);
    EXPECT_EQ(Scene::GetCurve(fitting), nullptr);
    // The position geometry exists even for a point element; only its base curve is null. Code
    // that wants a curve must check the curve and not just the geometry.
    EXPECT_EQ(fitting->GetElementPosition()->GetPositionGeometry()->GetBaseCurve(), nullptr);

    // The shift is (100, 0, 0), so the connector goes from x = 20 to x = 120 and keeps its
    // distance of 10.
    EXPECT_TRUE(points->SetPoint(0, Vector3d(110, 10, 0)));
    EXPECT_TRUE(Near(Scene::GetPoint(fitting), Vector3d(110, 10, 0)));
    EXPECT_TRUE(Near(fitting->GetElementPosition()->GetControlPoint(0), Vector3d(110, 10, 0)));
    const brask::IConnector* connector = AsMemoryElement(fitting)->GetConnectorManager()->GetConnector(0);
    EXPECT_TRUE(Near(connector->GetCoordinate().GetOrigin(), Vector3d(120, 10, 0)));
    // A pure translation leaves the outlet direction as it was.
    EXPECT_TRUE(Near(connector->GetCoordinate().GetZ(), Vector3d::UnitX));
    // Index 1, the end of a line or an arc, does not exist here and is refused.
    EXPECT_FALSE(points->SetPoint(1, Vector3d()));
}

// Gives a straight pipe an arc as its base curve. The element then counts as an arc: its position
// points grow from two to three and its connectors follow the new tangents.
TEST_F(ElementTest, SetBaseCurveCopiesTheCurveAndThePointsFollow)
{
    zorv::IElement* pipe = scene.AddPipe(Vector3d(0, 0, 0), Vector3d(1000, 0, 0));
    zorv::IPositionGeometry* geometry = pipe->GetElementPosition()->GetPositionGeometry();
    ASSERT_NE(geometry, nullptr);
    {
        // The arc is owned by this inner scope and destroyed at its end. If the element only kept
        // the pointer, the checks below would read freed memory. The three points make a half
        // circle of radius 100 about (100, 0, 0).
        zorv::OwnerPtr<zorv::IArc3d> arc =
            zorv::IArc3d::Create(Vector3d(0, 0, 0), Vector3d(200, 0, 0), Vector3d(100, 100, 0));
        geometry->SetBaseCurve(arc.get());
    }
    // The handed curve is gone; the element keeps its own copy.
    const zorv::ICurve3d* curve = geometry->GetBaseCurve();
    ASSERT_NE(dynamic_cast<const zorv::IArc3d*>(curve), nullptr);
    EXPECT_TRUE(Near(curve->GetMiddlePoint(), Vector3d(100, 100, 0), 1e-6));
    ASSERT_EQ(pipe->GetPositionPoints()->GetPointCount(), 3);
    EXPECT_TRUE(Near(pipe->GetPositionPoints()->GetPoint(1), Vector3d(200, 0, 0), 1e-6));
    const brask::IConnector* start = AsMemoryElement(pipe)->GetConnectorManager()->GetConnector(0);
    EXPECT_TRUE(Near(start->GetCoordinate().GetOrigin(), Vector3d(0, 0, 0), 1e-6));
    // The outlet points out of the element, against the start tangent (which rises along +y here).
    EXPECT_TRUE(Near(start->GetCoordinate().GetZ(), Vector3d(0, -1, 0), 1e-6));

    // Null is ignored and does not clear the curve. The same pointer comes back, so the curve was
    // not rebuilt either.
    geometry->SetBaseCurve(nullptr);
    EXPECT_EQ(geometry->GetBaseCurve(), curve);
}

// Turns a device and a pipe about the origin, and checks their own geometry, a node added by hand,
// a derived node and a connector, since all of these must move together.
TEST_F(ElementTest, TransformTurnsRightHandedAndMovesEverything)
{
    zorv::IElement* device = scene.AddDevice(Vector3d(100, 0, 0), Vector3d::UnitX);
    zorv::IElement* pipe = scene.AddPipe(Vector3d(100, 0, 0), Vector3d(200, 0, 0));
    // This node is supplied by the test and not derived from the device's point. It starts 50 to
    // the side of the device and must turn with it.
    const zorv::IGraphicsNode* added = Scene::AddGraphicsNode(
        device, zorv::OwnerPtr<zorv::IGraphicsNode>(zorv::IGraphicsPoint::Create(Vector3d(100, 50, 0))));
    const zorv::IGraphicsNode* derived = Scene::GetGraphicsNodes(pipe).front();
    // The weak pointer tells whether the node object survived the rotation. The raw pointer alone
    // could not show that the node had been replaced.
    zorv::WeakPtr<const zorv::IGraphicsNode> weakDerived(derived);

    const double quarter = 0.5 * zorv::Constants::MATH_PI;
    Scene::Rotate(device, Vector3d(0, 0, 0), Vector3d::UnitZ, quarter);
    Scene::Rotate(pipe, Vector3d(0, 0, 0), Vector3d::UnitZ, quarter);

    // A quarter turn about +z takes +x to +y.
    EXPECT_TRUE(Near(Scene::GetPoint(device), Vector3d(0, 100, 0)));
    EXPECT_TRUE(Near(AsMemoryElement(device)->GetDirection(), Vector3d::UnitY));
    // A quarter turn about +z maps (x, y) to (-y, x), so (100, 50) becomes (-50, 100).
    EXPECT_TRUE(Near(dynamic_cast<const zorv::IGraphicsPoint*>(added)->GetPoint(), Vector3d(-50, 100, 0)));
    EXPECT_TRUE(Near(Scene::GetCurve(pipe)->GetEndPoint(), Vector3d(0, 200, 0)));
    // Nodes move in place: references to them stay valid.
    ASSERT_TRUE(weakDerived.IsValid());
    EXPECT_TRUE(Near(dynamic_cast<const zorv::IGraphicsCurve3d*>(derived)->GetGeometry()->GetEndPoint(),
                     Vector3d(0, 200, 0)));
    const brask::IConnector* end = AsMemoryElement(pipe)->GetConnectorManager()->GetConnector(1);
    EXPECT_TRUE(Near(end->GetCoordinate().GetOrigin(), Vector3d(0, 200, 0)));
    // The outlet direction turns with the pipe, from +x to +y, as well as the connector's origin.
    EXPECT_TRUE(Near(end->GetCoordinate().GetZ(), Vector3d::UnitY));

    // Move takes an offset and not a target: (0, 0, 5) is added to (0, 100, 0).
    Scene::Move(device, Vector3d(0, 0, 5));
    EXPECT_TRUE(Near(Scene::GetPoint(device), Vector3d(0, 100, 5)));
}

// Covers the batch rotation: it accepts an axis of any length except zero, and one bad id stops
// the turn for the whole list.
TEST_F(ElementTest, RotateElementsTurnsAllOrNothing)
{
    zorv::IElement* a = scene.AddPointFamily(Vector3d(10, 0, 0), Vector3d::UnitX);
    zorv::IElement* b = scene.AddGrid(Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    std::wstring error;

    // The axis has length 2. The result is still an exact quarter turn, so callers need not
    // normalize the axis, and its length does not scale the angle.
    EXPECT_TRUE(zorv::RotateUtils::RotateElements(scene.GetDocument(), {a->GetElementId(), b->GetElementId()},
                                                  Vector3d(0, 0, 0), Vector3d(0, 0, 2),
                                                  0.5 * zorv::Constants::MATH_PI, &error));
    EXPECT_TRUE(Near(Scene::GetPoint(a), Vector3d(0, 10, 0)));
    EXPECT_TRUE(Near(Scene::GetCurve(b)->GetEndPoint(), Vector3d(0, 10, 0)));

    // A negative angle turns clockwise seen from +z.
    EXPECT_TRUE(zorv::RotateUtils::RotateElements(scene.GetDocument(), {a->GetElementId()}, Vector3d(0, 0, 0),
                                                  Vector3d::UnitZ, -0.5 * zorv::Constants::MATH_PI, &error));
    // The negative quarter turn undoes the first one, so the point is back at its start for the
    // failure checks that follow.
    EXPECT_TRUE(Near(Scene::GetPoint(a), Vector3d(10, 0, 0)));

    // A zero vector gives no direction to turn about, so the call fails and fills in the message.
    EXPECT_FALSE(zorv::RotateUtils::RotateElements(scene.GetDocument(), {a->GetElementId()},
                                                   Vector3d(0, 0, 0), Vector3d::Zero, 1.0, &error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the next check on the message proves the second failure wrote its own text,
    // not that the first one's was left over.
    error.clear();
    // The axis is valid and the first id exists, so the refusal comes from id 999. The valid
    // element is listed first, which would expose code that turns elements while it is still
    // checking ids.
    EXPECT_FALSE(zorv::RotateUtils::RotateElements(scene.GetDocument(),
                                                   {a->GetElementId(), zorv::ElementId(999)},
                                                   Vector3d(0, 0, 0), Vector3d::UnitZ, 1.0, &error));
    EXPECT_FALSE(error.empty());
    // If the first element had been turned by 1 radian before the failure, it would be near (5.4,
    // 8.4, 0).
    EXPECT_TRUE(Near(Scene::GetPoint(a), Vector3d(10, 0, 0)));
    // The message pointer is optional: with null the failure is still reported by the return
    // value.
    EXPECT_FALSE(zorv::RotateUtils::RotateElements(scene.GetDocument(), {a->GetElementId()},
                                                   Vector3d(0, 0, 0), Vector3d::Zero, 1.0, nullptr));
}

// Checks the nodes an element gets from its shape alone: a curve node for a line, a point node for
// a point, none for a family. The outlines are checked alongside, since they are not always built
// from the element's own nodes.
TEST_F(ElementTest, DerivedGraphicsNodesByShape)
{
    zorv::IElement* grid = scene.AddGrid(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    zorv::IElement* device = scene.AddDevice(Vector3d(5, 5, 0), Vector3d::UnitX);
    zorv::IElement* family = scene.AddFamily();

    const std::vector<const zorv::IGraphicsNode*> gridNodes = Scene::GetGraphicsNodes(grid);
    ASSERT_EQ(gridNodes.size(), 1u);
    EXPECT_EQ(gridNodes[0]->GetNodeType(), zorv::IGraphicsNode::CurveNodeType);
    const std::vector<const zorv::IGraphicsNode*> deviceNodes = Scene::GetGraphicsNodes(device);
    ASSERT_EQ(deviceNodes.size(), 1u);
    EXPECT_EQ(deviceNodes[0]->GetNodeType(), zorv::IGraphicsNode::PointNodeType);
    EXPECT_TRUE(Scene::GetGraphicsNodes(family).empty());

    using platform::memory::GeometryOutline;
    const std::vector<GeometryOutline> gridOutlines = AsMemoryElement(grid)->GetGeometryOutlines();
    ASSERT_EQ(gridOutlines.size(), 1u);
    ASSERT_EQ(gridOutlines[0].points.size(), 2u);
    // An open outline has no edge from its last point back to its first.
    EXPECT_FALSE(gridOutlines[0].closed);
    EXPECT_TRUE(Near(gridOutlines[0].points[1], Vector3d(100, 0, 0)));
    const std::vector<GeometryOutline> deviceOutlines = AsMemoryElement(device)->GetGeometryOutlines();
    ASSERT_EQ(deviceOutlines.size(), 1u);
    // A point element has an outline of one point, so code that walks outline segments must accept
    // fewer than two points.
    ASSERT_EQ(deviceOutlines[0].points.size(), 1u);
    EXPECT_TRUE(Near(deviceOutlines[0].points[0], Vector3d(5, 5, 0)));

    // A group has its members' outlines, each on its own (for picking).
    zorv::IElement* group = scene.AddGroup({grid->GetElementId(), device->GetElementId()});
    // The group has no node of its own, yet two outlines: the grid's two points first, then the
    // device's single point.
    EXPECT_TRUE(Scene::GetGraphicsNodes(group).empty());
    const std::vector<GeometryOutline> groupOutlines = AsMemoryElement(group)->GetGeometryOutlines();
    ASSERT_EQ(groupOutlines.size(), 2u);
    EXPECT_EQ(groupOutlines[0].points.size(), 2u);
    EXPECT_EQ(groupOutlines[1].points.size(), 1u);

    // An arc's outline lies on the arc, its ends included.
    zorv::IElement* arc = scene.AddArcPipe(Vector3d(100, 0, 0), Vector3d(-100, 0, 0), Vector3d(0, 100, 0));
    const std::vector<GeometryOutline> arcOutlines = AsMemoryElement(arc)->GetGeometryOutlines();
    ASSERT_EQ(arcOutlines.size(), 1u);
    const std::vector<Vector3d>& arcPoints = arcOutlines[0].points;
    // More than three points means the outline is a finer polyline than the start, end and middle
    // that define the arc.
    ASSERT_GT(arcPoints.size(), 3u);
    EXPECT_TRUE(Near(arcPoints.front(), Vector3d(100, 0, 0), 1e-6));
    EXPECT_TRUE(Near(arcPoints.back(), Vector3d(-100, 0, 0), 1e-6));
    for (const Vector3d& point : arcPoints)
    {
        // The half circle is centred on the origin, so the length of each point's vector is its
        // distance from the centre and has to equal the radius of 100.
        EXPECT_NEAR(point.Length(), 100.0, 1e-6);
    }
}

// Left and right are taken looking from the start of the location line to its end, so the order of
// the faces depends on the direction in which the wall was drawn.
TEST_F(ElementTest, WallSideFacesLieLeftThenRightOfTheLocationLine)
{
    // The thickness of 200 is split evenly about the location line at y = 0, which puts the faces
    // at y = 100 and y = -100. The height is 3000.
    zorv::IElement* wall = scene.AddWall(Vector3d(0, 0, 0), Vector3d(1000, 0, 0), 200.0, 3000.0);
    platform::memory::MemoryElement* memoryWall = AsMemoryElement(wall);
    EXPECT_TRUE(memoryWall->IsArchitectureWall());
    // The three nodes are the curve of the location line and the two side faces.
    EXPECT_EQ(Scene::GetGraphicsNodes(wall).size(), 3u);
    const std::vector<const zorv::IGraphicsBRepFace*> faces = memoryWall->GetWallSideFaces();
    ASSERT_EQ(faces.size(), 2u);

    struct Expected
    {
        double y;
        Vector3d normal;
    };
    // Index 0 is the left face and index 1 the right one. For a wall along +x, left is +y, and
    // both normals point away from the wall.
    const Expected expected[] = {{100.0, Vector3d(0, 1, 0)}, {-100.0, Vector3d(0, -1, 0)}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const zorv::IFace* face = faces[i]->GetFace();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(faces[i]->GetNodeType(), zorv::IGraphicsNode::BRepFaceNodeType);
        EXPECT_TRUE(Near(face->GetNormal(), expected[i].normal)) << "face " << i;
        // The bounds start far outside the wall on the wrong side, so the first corner replaces
        // all four of them.
        double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
        for (const Vector3d& corner : face->GetBoundary())
        {
            EXPECT_NEAR(corner.Y, expected[i].y, 1e-9) << "face " << i;
            minX = std::min(minX, corner.X);
            maxX = std::max(maxX, corner.X);
            minZ = std::min(minZ, corner.Z);
            maxZ = std::max(maxZ, corner.Z);
        }
        // Together the bounds show that each face covers the full length and height of the wall,
        // whichever corner the boundary starts from.
        EXPECT_DOUBLE_EQ(minX, 0.0);
        EXPECT_DOUBLE_EQ(maxX, 1000.0);
        EXPECT_DOUBLE_EQ(minZ, 0.0);
        EXPECT_DOUBLE_EQ(maxZ, 3000.0);
    }
    // The location line, then the two faces as closed boundaries.
    const std::vector<platform::memory::GeometryOutline> outlines = memoryWall->GetGeometryOutlines();
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_FALSE(outlines[0].closed);
    EXPECT_TRUE(outlines[1].closed && outlines[2].closed);
    // Four points describe the rectangle: the closed flag implies the last edge, so the first
    // corner is not repeated.
    EXPECT_EQ(outlines[1].points.size(), 4u);

    // A wall along +y has its left face at -x.
    zorv::IElement* north = scene.AddWall(Vector3d(0, 0, 0), Vector3d(0, 500, 0), 100.0);
    // With a thickness of 100 the left face lies 50 from the line, and 250 is half the length. The
    // centre height of 1500 shows that a wall made without a height argument is 3000 high.
    EXPECT_TRUE(Near(AsMemoryElement(north)->GetWallSideFaces()[0]->GetFace()->GetCenter(),
                     Vector3d(-50, 250, 1500)));

    // Moving the location line rebuilds the faces along it.
    wall->GetPositionPoints()->SetPoint(1, Vector3d(0, 1000, 0));
    // The faces are fetched again after the edit, since pointers from the earlier list could name
    // faces that were replaced. The wall now runs along +y, so its left normal is -x.
    const zorv::IFace* left = memoryWall->GetWallSideFaces()[0]->GetFace();
    EXPECT_TRUE(Near(left->GetNormal(), Vector3d(-1, 0, 0)));
}

// Asks each kind of element for its own interface and for some foreign ones. A query for an
// interface the element does not have answers null, so the result has to be checked before use.
TEST_F(ElementTest, FacetsAnswerTheirClassTypes)
{
    zorv::IElement* grid = scene.AddGrid(Vector3d(0, 0, 0), Vector3d(0, 100, 0));
    zorv::IElement* oldGrid = scene.AddOldStyleGrid(Vector3d(10, 0, 0), Vector3d(10, 100, 0));
    zorv::IElement* plane = scene.AddReferencePlane(Vector3d(0, 0, 0), Vector3d(100, 100, 0));
    zorv::IElement* family = scene.AddFamily();
    zorv::IElement* type = scene.AddInstanceType();
    zorv::IElement* cut = scene.AddElementCut(grid->GetElementId(), plane->GetElementId());
    zorv::IElement* group = scene.AddGroup({plane->GetElementId(), grid->GetElementId()});

    zorv::IGenericElement* generic = zorv::Query<zorv::IGenericElement>(grid);
    ASSERT_NE(generic, nullptr);
    // The grid interface is reached in two steps: from the element to its generic element, then
    // from the grid object that one holds.
    EXPECT_NE(zorv::Query<quil::IGridNew>(generic->GetGridObject()), nullptr);
    EXPECT_EQ(generic->GetAttachedObject(), nullptr);
    EXPECT_TRUE(quil::GridNewUtils::IsGrid(grid));
    ASSERT_NE(zorv::Query<zorv::IGenericElement>(oldGrid), nullptr);
    // An old style grid has a generic element but no grid object, yet IsGrid accepts it. Testing
    // for the grid object alone would miss such grids.
    EXPECT_EQ(zorv::Query<zorv::IGenericElement>(oldGrid)->GetGridObject(), nullptr);
    EXPECT_TRUE(quil::GridNewUtils::IsGrid(oldGrid));
    EXPECT_FALSE(quil::GridNewUtils::IsGrid(plane));

    EXPECT_NE(zorv::Query<zorv::IReferencePlane>(plane), nullptr);
    EXPECT_EQ(plane->GetBasicInformation()->GetCategoryUid(), Categories::BICU_REFERENCE_PLANE);
    EXPECT_EQ(zorv::Query<zorv::IReferencePlane>(grid), nullptr);
    EXPECT_NE(zorv::Query<zorv::IFamily>(family), nullptr);
    EXPECT_NE(zorv::Query<zorv::IInstanceType>(type), nullptr);
    EXPECT_EQ(zorv::Query<zorv::IFamily>(type), nullptr);
    ASSERT_NE(zorv::Query<zorv::IElementCut>(cut), nullptr);
    // A cut keeps its two ids in the order given, first the grid and then the plane.
    EXPECT_EQ(zorv::Query<zorv::IElementCut>(cut)->GetFirstElementId(), grid->GetElementId());
    EXPECT_EQ(zorv::Query<zorv::IElementCut>(cut)->GetSecondElementId(), plane->GetElementId());

    zorv::IGroup* groupFacet = dynamic_cast<zorv::IGroup*>(group);
    ASSERT_NE(groupFacet, nullptr);
    EXPECT_EQ(zorv::Query<zorv::IGroup>(group), groupFacet);
    // The plane was handed in first, yet the grid comes first here, so the ids of a group do not
    // keep the order in which they were passed.
    EXPECT_EQ(*groupFacet->GetElementIds().begin(), grid->GetElementId());
    EXPECT_EQ(group->GetBasicInformation()->GetCategoryUid(), Categories::BICU_GROUP);

    // Every facet still answers the element interface, and unknown or null class types answer null.
    EXPECT_EQ(zorv::Query<zorv::IElement>(group), group);
    EXPECT_EQ(grid->QueryObject(nullptr), nullptr);
    EXPECT_EQ(grid->QueryObject("no::SuchType"), nullptr);
}

TEST_F(ElementTest, CutsTweaksAndBasicInformation)
{
    zorv::IElement* host = scene.AddWall(Vector3d(0, 0, 0), Vector3d(100, 0, 0), 10.0);
    // The relations object is null until the first cut is added, so a null result means that there
    // are no cuts.
    EXPECT_EQ(host->GetCutRelations(), nullptr);
    scene.AddCut(host->GetElementId(), zorv::ElementId(50));
    scene.AddCut(host->GetElementId(), zorv::ElementId(40));
    ASSERT_NE(host->GetCutRelations(), nullptr);
    const std::vector<zorv::ElementId> ids = host->GetCutRelations()->GetCutData()->GetElementCutIds();
    ASSERT_EQ(ids.size(), 2u);
    // The ids come back in the order they were added, 50 before 40, and are not sorted.
    EXPECT_EQ(ids[0], zorv::ElementId(50));
    EXPECT_EQ(ids[1], zorv::ElementId(40));

    zorv::IElement* device =
        scene.AddDevice(Vector3d(), Vector3d::UnitX, Categories::BICU_HVAC_DEVICE, host->GetElementId());
    EXPECT_EQ(device->GetHostElementId(), host->GetElementId());
    EXPECT_EQ(device->GetBasicInformation()->GetCategoryUid(), Categories::BICU_HVAC_DEVICE);
    EXPECT_FALSE(device->GetBasicInformation()->IsExcludedFromReferences());
    Scene::SetExcludedFromReferences(device, true);
    EXPECT_TRUE(device->GetBasicInformation()->IsExcludedFromReferences());
    Scene::SetCategory(device, Categories::BICU_PIPING_DEVICE);
    EXPECT_EQ(device->GetBasicInformation()->GetCategoryUid(), Categories::BICU_PIPING_DEVICE);
    // After this the element has no basic information at all, so its category can no longer be
    // read.
    Scene::RemoveBasicInformation(device);
    EXPECT_EQ(device->GetBasicInformation(), nullptr);
    // The search by category skips an element without basic information instead of failing on it,
    // even though this device had the category just before.
    EXPECT_EQ(scene.GetElementsOfCategory(Categories::BICU_PIPING_DEVICE).size(), 0u);
    // An element made without a host answers the invalid id, which is the value to compare
    // against.
    EXPECT_EQ(scene.AddPointFamily(Vector3d(), Vector3d::UnitX)->GetHostElementId(),
              zorv::ElementId::InvalidID);
}

} // namespace
