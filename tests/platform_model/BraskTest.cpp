// The building-services layer: connectors, risers, moving with joins, categories and linked walls.

#include "MemoryElement.h"
#include "PlatformModelTestSupport.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "zorv/Model.h"

namespace
{

using platform::testing::Scene;
using platform_model_test::Near;
using platform_model_test::WorldTest;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

// The scene is a member, so each test starts with a new one and sees no elements of the other
// tests. The WorldTest base is constructed before it and destroyed after it.
class BraskTest : public WorldTest
{
protected:
    Scene scene;
};

TEST_F(BraskTest, PipeConnectorsPointOutOfTheElement)
{
    // The pipe runs along +X, so index 0 is the connector at the origin and index 1 the one at x =
    // 1000.
    zorv::IElement* pipe = scene.AddPipe(Vector3d(0, 0, 0), Vector3d(1000, 0, 0));
    const brask::IMepCurve* curve = brask::BraskAndZorvElementConverter::ToMepCurve(pipe);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetElement(), pipe);
    EXPECT_TRUE(Near(curve->GetEndPoint(), Vector3d(1000, 0, 0)));
    EXPECT_EQ(pipe->GetBasicInformation()->GetCategoryUid(), Categories::BICU_PIPING_CURVE);

    const brask::IConnectorManager* connectors = brask::ConnectorUtils::GetConnectorManager(pipe);
    ASSERT_NE(connectors, nullptr);
    // The curve and the utility must hand out the same manager object, so that a connection seen
    // through one is seen through the other.
    EXPECT_EQ(curve->GetConnectorManager(), connectors);
    ASSERT_EQ(connectors->GetConnectors().size(), 2u);
    // Valid indices are 0 and 1 here. The index one past the end and a negative index both give
    // null, so callers can probe without asking for the size first.
    EXPECT_EQ(connectors->GetConnector(2), nullptr);
    EXPECT_EQ(connectors->GetConnector(-1), nullptr);
    const brask::IConnector* start = connectors->GetConnector(0);
    const brask::IConnector* end = connectors->GetConnector(1);
    EXPECT_TRUE(start->IsValid());
    EXPECT_TRUE(Near(start->GetCoordinate().GetOrigin(), Vector3d(0, 0, 0)));
    // Z of a connector frame is the outward direction, not the curve direction. The two ends of a
    // straight pipe therefore point opposite ways: -X at the start and +X at the end.
    EXPECT_TRUE(Near(start->GetCoordinate().GetZ(), Vector3d(-1, 0, 0)));
    EXPECT_TRUE(Near(end->GetCoordinate().GetOrigin(), Vector3d(1000, 0, 0)));
    EXPECT_TRUE(Near(end->GetCoordinate().GetZ(), Vector3d(1, 0, 0)));

    // A ductwork or cable-tray curve is converted too; other elements are not.
    zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(Vector3d(), Vector3d(0, 10, 0));
    EXPECT_NE(brask::BraskAndZorvElementConverter::ToMepCurve(
                  scene.AddCurveElement(Categories::BICU_HVAC_CURVE, *line)),
              nullptr);
    EXPECT_NE(brask::BraskAndZorvElementConverter::ToMepCurve(
                  scene.AddPipe(Vector3d(), Vector3d(0, 5, 0), Categories::BICU_ELECTRICAL_CURVE)),
              nullptr);
    EXPECT_EQ(
        brask::BraskAndZorvElementConverter::ToMepCurve(scene.AddWall(Vector3d(), Vector3d(10, 0, 0), 1.0)),
        nullptr);
    EXPECT_EQ(brask::BraskAndZorvElementConverter::ToMepCurve(scene.AddDevice(Vector3d(), Vector3d::UnitX)),
              nullptr);
    EXPECT_EQ(brask::BraskAndZorvElementConverter::ToMepCurve(nullptr), nullptr);
    // An element without connectors answers a null manager, not an empty one.
    EXPECT_EQ(brask::ConnectorUtils::GetConnectorManager(scene.AddGrid(Vector3d(), Vector3d(1, 0, 0))),
              nullptr);
}

TEST_F(BraskTest, ConnectionsAreHeldWeaklyAndAnsweredPerEnd)
{
    zorv::IElement* a = scene.AddPipe(Vector3d(0, 0, 0), Vector3d(1000, 0, 0));
    zorv::IElement* b = scene.AddPipe(Vector3d(1000, 0, 0), Vector3d(1000, 1000, 0));
    // The pipes meet at (1000,0,0), which is the end of a (index 1) and the start of b (index 0).
    // One call links both sides: the checks below read the connection from a as well as from b.
    scene.Connect(a, 1, b, 0);
    const brask::IMepCurve* curveA = brask::BraskAndZorvElementConverter::ToMepCurve(a);
    const brask::IMepCurve* curveB = brask::BraskAndZorvElementConverter::ToMepCurve(b);

    // Start and end are answered separately, so a pipe connected at one end must still report the
    // other end as free.
    EXPECT_FALSE(brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
        curveA, brask::ConnectionPosition_Start));
    EXPECT_TRUE(brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
        curveA, brask::ConnectionPosition_End));
    EXPECT_TRUE(brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
        curveB, brask::ConnectionPosition_Start));
    // A value outside the two named positions answers false instead of being taken for one of the
    // ends.
    EXPECT_FALSE(brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
        curveB, static_cast<brask::ConnectionPosition>(2)));
    EXPECT_FALSE(brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
        nullptr, brask::ConnectionPosition_End));
    // This pointer is used again after b has been deleted. That is allowed because the connector
    // belongs to a, which stays in the scene throughout.
    const brask::IConnector* endOfA = curveA->GetConnectorManager()->GetConnector(1);
    EXPECT_TRUE(endOfA->IsConnected());
    EXPECT_EQ(endOfA->GetConnectedElement(), b);

    // A fitting's connector joins a curve end the same way.
    zorv::IElement* fitting =
        scene.AddFitting(Vector3d(0, 0, 0), {zorv::Coordinate3d(Vector3d(0, 0, 0), Vector3d::UnitX),
                                             zorv::Coordinate3d(Vector3d(0, 0, 0), Vector3d::UnitY)});
    // Uses the start of a, found free above, so the check that follows can only succeed through
    // this connection. The fitting's second connector stays free.
    scene.ConnectFitting(fitting, 0, a, 0);
    EXPECT_TRUE(brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
        curveA, brask::ConnectionPosition_Start));
    EXPECT_EQ(brask::ConnectorUtils::GetConnectorManager(fitting)->GetConnector(0)->GetConnectedElement(), a);
    EXPECT_FALSE(brask::ConnectorUtils::GetConnectorManager(fitting)->GetConnector(1)->IsConnected());
    // Having connectors does not make an element a curve: a fitting has a connector manager but no
    // IMepCurve, so the two must be asked for separately.
    EXPECT_EQ(brask::BraskAndZorvElementConverter::ToMepCurve(fitting), nullptr);

    // From here on b is a dangling pointer. The connector of a has to notice the deletion by
    // itself and answer "not connected" with a null element; keeping the old pointer would hand
    // callers a destroyed element.
    ASSERT_TRUE(scene.DeleteElement(b->GetElementId()));
    EXPECT_FALSE(endOfA->IsConnected());
    EXPECT_EQ(endOfA->GetConnectedElement(), nullptr);
    EXPECT_FALSE(brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
        curveA, brask::ConnectionPosition_End));
}

TEST_F(BraskTest, RisersRunAlongThePlanViewDirection)
{
    struct Case
    {
        Vector3d start;
        Vector3d end;
        bool riser;
    };
    // The direction counts, not its sign, so a pipe running down from 3000 to 0 is a riser too.
    // Rising is not enough: the last pipe climbs 1000 over 1000, a slope of 45 degrees, and is
    // refused.
    const Case cases[] = {
        {Vector3d(0, 0, 0), Vector3d(0, 0, 3000), true},
        {Vector3d(5, 5, 3000), Vector3d(5, 5, 0), true},
        {Vector3d(0, 0, 0), Vector3d(1000, 0, 0), false},
        {Vector3d(0, 0, 0), Vector3d(1000, 0, 1000), false},
    };
    for (const Case& c : cases)
    {
        const brask::IMepCurve* curve =
            brask::BraskAndZorvElementConverter::ToMepCurve(scene.AddPipe(c.start, c.end));
        ASSERT_NE(curve, nullptr);
        // The end point is printed on failure because the cases share this one line and could not
        // be told apart otherwise.
        EXPECT_EQ(brask::PipeUtils::IsRiser(curve), c.riser) << c.end.X << " " << c.end.Z;
    }
    EXPECT_FALSE(brask::PipeUtils::IsRiser(nullptr));
}

TEST_F(BraskTest, MoveElementWithJoiningTranslatesTheJoinedElements)
{
    zorv::IElement* wall = scene.AddWall(Vector3d(0, 0, 0), Vector3d(1000, 0, 0), 100.0);
    zorv::IElement* joined = scene.AddWall(Vector3d(1000, 0, 0), Vector3d(1000, 1000, 0), 100.0);
    zorv::IElement* joinedToStart = scene.AddPipe(Vector3d(0, 0, 0), Vector3d(0, -500, 0));
    zorv::IElement* unrelated = scene.AddWall(Vector3d(0, 2000, 0), Vector3d(1000, 2000, 0), 100.0);
    scene.Join(wall, 1, joined, 0);
    // Joined with the arguments the other way round from the line above, so that the move has to
    // find its partners on both sides of a join.
    scene.Join(joinedToStart, 0, wall, 0);
    // The face pointer is taken before the move and read again after it, so the test also requires
    // the wall to move its existing face nodes in place and not to replace them.
    const zorv::IGraphicsBRepFace* face = platform::memory::AsMemoryElement(wall)->GetWallSideFaces()[0];
    // Held by value: a reference into the face could change with the move, and the comparison at
    // the end would then prove nothing.
    const Vector3d faceCenter = face->GetFace()->GetCenter();

    std::wstring error;
    EXPECT_TRUE(brask::KeltMoveUtils::MoveElementWithJoining(
        wall, Vector3d(0, 300, 0), Scene::GetModelView(scene.AddPlanView()), error));
    // The far ends of the joined elements are checked because they show a translation of the whole
    // element. The joined wall's end goes from y = 1000 to 1300 and the pipe's from -500 to -200;
    // stretching only the joint would leave them in place.
    EXPECT_TRUE(Near(Scene::GetCurve(wall)->GetStartPoint(), Vector3d(0, 300, 0)));
    EXPECT_TRUE(Near(Scene::GetCurve(joined)->GetEndPoint(), Vector3d(1000, 1300, 0)));
    EXPECT_TRUE(Near(Scene::GetCurve(joinedToStart)->GetEndPoint(), Vector3d(0, -200, 0)));
    // The second wall has no join with the moved one, so the move must not reach it.
    EXPECT_TRUE(Near(Scene::GetCurve(unrelated)->GetStartPoint(), Vector3d(0, 2000, 0)));
    // The faces moved with the wall.
    EXPECT_TRUE(Near(face->GetFace()->GetCenter(), faceCenter + Vector3d(0, 300, 0)));

    // A null element is refused with false and a text. The view is null as well here, so this says
    // nothing about a missing view on its own.
    EXPECT_FALSE(brask::KeltMoveUtils::MoveElementWithJoining(nullptr, Vector3d(1, 0, 0), nullptr, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(BraskTest, ElementJoinsAreFoundInEitherOrder)
{
    zorv::IElement* a = scene.AddWall(Vector3d(0, 0, 0), Vector3d(1000, 0, 0), 100.0);
    zorv::IElement* b = scene.AddWall(Vector3d(1000, 0, 0), Vector3d(1000, 1000, 0), 100.0);
    zorv::IElement* c = scene.AddWall(Vector3d(0, 500, 0), Vector3d(1000, 500, 0), 100.0);
    // The look-up takes two ids and no ends, so the end numbers given here have no part in the
    // answers below.
    scene.Join(a, -1, b, 1);
    EXPECT_TRUE(
        zorv::ElementJoinUtils::HasElementJoin(scene.GetDocument(), a->GetElementId(), b->GetElementId()));
    EXPECT_TRUE(
        zorv::ElementJoinUtils::HasElementJoin(scene.GetDocument(), b->GetElementId(), a->GetElementId()));
    EXPECT_FALSE(
        zorv::ElementJoinUtils::HasElementJoin(scene.GetDocument(), a->GetElementId(), c->GetElementId()));
    EXPECT_FALSE(zorv::ElementJoinUtils::HasElementJoin(nullptr, a->GetElementId(), b->GetElementId()));
    // A deleted element leaves no join behind.
    const zorv::ElementId bId = b->GetElementId();
    ASSERT_TRUE(scene.DeleteElement(bId));
    EXPECT_FALSE(zorv::ElementJoinUtils::HasElementJoin(scene.GetDocument(), a->GetElementId(), bId));
}

TEST_F(BraskTest, CategoryTestsAndLinkedWalls)
{
    // One category with the answers of the six predicates. At most one flag is true in a row, as a
    // category is either a device or a curve and belongs to one discipline.
    struct Case
    {
        zorv::UniIdentity category;
        bool electricalDevice, hvacDevice, pipingDevice, electricalCurve, hvacCurve, pipingCurve;
    };
    // The last two rows are the negative cases: a real category outside the three disciplines, and
    // a default identity.
    const Case cases[] = {
        {Categories::BICU_ELECTRICAL_DEVICE, true, false, false, false, false, false},
        {Categories::BICU_HVAC_DEVICE, false, true, false, false, false, false},
        {Categories::BICU_PIPING_DEVICE, false, false, true, false, false, false},
        {Categories::BICU_ELECTRICAL_CURVE, false, false, false, true, false, false},
        {Categories::BICU_HVAC_CURVE, false, false, false, false, true, false},
        {Categories::BICU_PIPING_CURVE, false, false, false, false, false, true},
        {Categories::BICU_GENERIC_MODEL, false, false, false, false, false, false},
        {zorv::UniIdentity(), false, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        // All six predicates are asked for each of the eight categories, 48 answers in total, so a
        // predicate that accepts a neighbouring category fails as surely as one that misses its
        // own.
        EXPECT_EQ(brask::BraskElectricalCategoryUtil::IsDeviceCategory(c.category), c.electricalDevice);
        EXPECT_EQ(brask::BraskHvacCategoryUtil::IsDeviceCategory(c.category), c.hvacDevice);
        EXPECT_EQ(brask::BraskPipingCategoryUtil::IsDeviceCategory(c.category), c.pipingDevice);
        EXPECT_EQ(brask::BraskElectricalCategoryUtil::IsCurveCategory(c.category), c.electricalCurve);
        EXPECT_EQ(brask::BraskHvacCategoryUtil::IsCurveCategory(c.category), c.hvacCurve);
        EXPECT_EQ(brask::BraskPipingCategoryUtil::IsCurveCategory(c.category), c.pipingCurve);
    }

    zorv::IElement* wall = scene.AddWall(Vector3d(0, 0, 0), Vector3d(1000, 0, 0), 100.0);
    zorv::IElement* linked = scene.AddLinkedWall(Vector3d(0, 500, 0), Vector3d(1000, 500, 0), 240.0);
    brask::VONDRAWallInfo info;
    // An ordinary wall exists but gives no wall info; that is kept for linked walls. The return
    // value is what tells the two apart.
    EXPECT_FALSE(brask::IVONDRAWall::GetWallInfo(scene.GetDocument(), wall->GetElementId(), info));
    EXPECT_TRUE(brask::IVONDRAWall::GetWallInfo(scene.GetDocument(), linked->GetElementId(), info));
    // Read straight after the successful call, because info is passed again to calls that fail,
    // and the test makes no promise about its content after those.
    EXPECT_EQ(info.wallId, linked->GetElementId());
    EXPECT_DOUBLE_EQ(info.thickness, 240.0);
    EXPECT_FALSE(brask::IVONDRAWall::GetWallInfo(nullptr, linked->GetElementId(), info));
    EXPECT_FALSE(brask::IVONDRAWall::GetWallInfo(scene.GetDocument(), zorv::ElementId(12345), info));
    // Counts ordinary and linked walls alike, so it cannot be used to find out whether GetWallInfo
    // will succeed.
    EXPECT_TRUE(brask::IVONDRAUtils::IsArchitectureWall(wall));
    EXPECT_TRUE(brask::IVONDRAUtils::IsArchitectureWall(linked));
    EXPECT_FALSE(brask::IVONDRAUtils::IsArchitectureWall(scene.AddPipe(Vector3d(), Vector3d(1, 0, 0))));
    EXPECT_FALSE(brask::IVONDRAUtils::IsArchitectureWall(nullptr));
    // The linked wall carries the plain wall category, so code that filters by category picks up
    // both sorts.
    EXPECT_EQ(linked->GetBasicInformation()->GetCategoryUid(), Categories::BICU_WALL);
}

// A plain TEST, since these are constants that need neither a world nor a scene.
TEST(BuiltInCategoryTest, CategoriesAreValidAndDistinct)
{
    // The list is kept by hand: a new category is only covered by the checks below once it has
    // been added here.
    const zorv::UniIdentity all[] = {Categories::BICU_REFERENCE_PLANE,
                                     Categories::BICU_POINT_FAMILY,
                                     Categories::BICU_WALL,
                                     Categories::BICU_GENERIC_MODEL,
                                     Categories::BICU_MODEL_VIEW,
                                     Categories::BICU_MODEL_LINE,
                                     Categories::BICU_GROUP,
                                     Categories::BICU_ELEMENT_CUT,
                                     Categories::BICU_FAMILY,
                                     Categories::BICU_INSTANCE_TYPE,
                                     Categories::BICU_ELECTRICAL_DEVICE,
                                     Categories::BICU_HVAC_DEVICE,
                                     Categories::BICU_PIPING_DEVICE,
                                     Categories::BICU_ELECTRICAL_CURVE,
                                     Categories::BICU_HVAC_CURVE,
                                     Categories::BICU_PIPING_CURVE,
                                     Categories::BICU_NEW_GRID,
                                     Categories::BICU_NEW_ELEVATION,
                                     Categories::BICU_TEMPORARY_DIMENSION,
                                     Categories::BICU_TEMPORARY_DIMENSION_GRIP_POINT};
    const std::size_t count = sizeof(all) / sizeof(all[0]);
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_TRUE(all[i].IsValid()) << i;
        EXPECT_FALSE(all[i].HasSameValue(zorv::UniIdentity::InvalidUid)) << i;
        // Starting at i + 1 takes each pair once and never compares an entry with itself. For 20
        // entries that makes 190 comparisons.
        for (std::size_t j = i + 1; j < count; ++j)
        {
            EXPECT_NE(all[i], all[j]) << i << " " << j;
        }
    }
    EXPECT_FALSE(zorv::UniIdentity::InvalidUid.IsValid());
    EXPECT_EQ(zorv::UniIdentity(), zorv::UniIdentity::InvalidUid);
    // Pins the text form: braces, lowercase hex and zero-padded bytes. The first two of the eight
    // bytes form the fourth group, 0102, and the other six the last one, 030405060708.
    EXPECT_EQ(zorv::UniIdentity::FromGuid(0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}).ToString(),
              L"{12345678-9abc-def0-0102-030405060708}");
}

} // namespace
