// The building-services connection utility: an end of a curve element, its direction into the element and
// the direction of what is connected there.

#include "CreatorTestSupport.h"

#include "BraskTemporaryDimensionCommonUtils.h"

namespace
{

using creatortest::CreatorSceneTest;
using zorv::Vector3d;
using Utils = brask::BraskTemporaryDimensionCommonUtils;

// Equals no end point used in these tests, and with a length of about 12 it can't be a unit
// direction either, so an output that still holds it was not written.
const Vector3d kUntouched(-7.0, -7.0, -7.0);

class ConnectionUtils : public CreatorSceneTest
{
protected:
    bool Ask(const zorv::IElement* element, brask::ConnectionPosition end)
    {
        // The outputs are refilled before each call; otherwise a result left by an earlier Ask in
        // the same test could pass for a new one.
        m_position = m_direction = m_connected = kUntouched;
        return Utils::GetMepElementConnectPositionAndDirection(element, end, &m_position, &m_direction,
                                                               &m_connected);
    }

    // Exact comparison is right here, because the marker is copied and never computed. One written
    // output is enough to make this false.
    bool Untouched() const
    {
        return m_position == kUntouched && m_direction == kUntouched && m_connected == kUntouched;
    }

    Vector3d m_position;
    Vector3d m_direction;
    Vector3d m_connected;
};

TEST_F(ConnectionUtils, RefusesNoElementAndEndsOtherThanStartAndEnd)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 0, 0));
    EXPECT_FALSE(Ask(nullptr, brask::ConnectionPosition_Start));
    EXPECT_FALSE(Ask(pipe, static_cast<brask::ConnectionPosition>(2)));
    EXPECT_TRUE(Untouched());
    // One warning for each refused call, in call order, so the null element and the bad end are
    // told apart by their text.
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              (std::vector<std::wstring>{L"pElement is nullptr", L"ConnectPosition非单向连接端"}));
}

TEST_F(ConnectionUtils, ElementWithoutPositionCurveIsNotExamined)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(100, 100, 0), Vector3d::UnitX);
    // A device is placed by a point. The call answers false as for a null element, but without a
    // warning.
    EXPECT_FALSE(Ask(device, brask::ConnectionPosition_Start));
    EXPECT_TRUE(Untouched());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ConnectionUtils, FreeEndWritesNothing)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 0, 0));
    zorv::IElement* grid = m_scene->AddGrid(Vector3d(0, 1000, 0), Vector3d(3000, 1000, 0));
    // True with nothing written means that the end was examined and nothing is connected there. A
    // caller has to look at the outputs and can't take true as proof of a neighbour.
    EXPECT_TRUE(Ask(pipe, brask::ConnectionPosition_Start));
    EXPECT_TRUE(Untouched());
    EXPECT_TRUE(Ask(pipe, brask::ConnectionPosition_End));
    EXPECT_TRUE(Untouched());
    // Not a building-services curve: no connector to follow.
    EXPECT_TRUE(Ask(grid, brask::ConnectionPosition_Start));
    EXPECT_TRUE(Untouched());
}

TEST_F(ConnectionUtils, PipeConnectedToPipes)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 0, 0));
    zorv::IElement* before = m_scene->AddPipe(Vector3d(-2000, 1000, 0), Vector3d(0, 0, 0));
    zorv::IElement* after = m_scene->AddPipe(Vector3d(3000, 0, 0), Vector3d(3000, 4000, 0));
    m_scene->Connect(pipe, 0, before, 1);
    m_scene->Connect(pipe, 1, after, 0);

    ASSERT_TRUE(Ask(pipe, brask::ConnectionPosition_Start));
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_position, Vector3d(0, 0, 0), 1e-12));
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_direction, Vector3d::UnitX, 1e-12));
    // The neighbour arrives at the joint along (2000, -1000), and the result is that tangent
    // negated, about (-0.894, 0.447): it points from the joint back along the neighbour.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_connected, -Vector3d(2000, -1000, 0).GetNormalized(), 1e-12));

    ASSERT_TRUE(Ask(pipe, brask::ConnectionPosition_End));
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_position, Vector3d(3000, 0, 0), 1e-12));
    // The direction points into the pipe, so it is -X at the end where it was +X at the start.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_direction, -Vector3d::UnitX, 1e-12));
    // The neighbour leaves this joint upwards, and its tangent is given as it stands, not negated
    // as at the start.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_connected, Vector3d::UnitY, 1e-12));

    // Null outputs are skipped.
    Vector3d connectedOnly = kUntouched;
    EXPECT_TRUE(Utils::GetMepElementConnectPositionAndDirection(pipe, brask::ConnectionPosition_End, nullptr,
                                                                nullptr, &connectedOnly));
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(connectedOnly, Vector3d::UnitY, 1e-12));
}

TEST_F(ConnectionUtils, FittingGivesItsFirstValidOtherConnector)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0, 0, 0), Vector3d(3000, 0, 0));
    zorv::IElement* tee = m_scene->AddFitting(Vector3d(3000, 0, 0),
                                              {zorv::Coordinate3d(Vector3d(3000, 0, 0), -Vector3d::UnitX),
                                               zorv::Coordinate3d(Vector3d(3000, 0, 0), Vector3d::UnitY),
                                               zorv::Coordinate3d(Vector3d(3000, 0, 0), Vector3d::UnitX)});
    m_scene->ConnectFitting(tee, 0, pipe, 1);
    ASSERT_TRUE(Ask(pipe, brask::ConnectionPosition_End));
    // Connector 0 sits on the pipe and is passed over. Of the other two, UnitY is listed before
    // UnitX, so list order decides and not which one runs straight on from the pipe.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_connected, Vector3d::UnitY, 1e-12));
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_position, Vector3d(3000, 0, 0), 1e-12));

    // A cap whose only connector is the one on the pipe gives no direction.
    zorv::IElement* other = m_scene->AddPipe(Vector3d(0, 2000, 0), Vector3d(3000, 2000, 0));
    zorv::IElement* cap = m_scene->AddFitting(Vector3d(0, 2000, 0),
                                              {zorv::Coordinate3d(Vector3d(0, 2000, 0), Vector3d::UnitX)});
    m_scene->ConnectFitting(cap, 0, other, 0);
    EXPECT_TRUE(Ask(other, brask::ConnectionPosition_Start));
    // Position and direction stay unwritten too, although the end is connected: the outputs are
    // filled together or not at all.
    EXPECT_TRUE(Untouched());
}

TEST(ConnectionUtilsClass, AssignmentsReturnTheObject)
{
    Utils a;
    Utils b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = std::move(b)), &a);
}

} // namespace
