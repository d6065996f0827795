// The drawing states: mouse moves, the effective snap, the selector refresh, timers and the indicator.

#include "ManagerTestFixture.h"

#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"

#include "zorv/ObjectModel.h"
#include "zorv/Snap.h"

#include <cmath>
#include <limits>

namespace managertest
{
namespace
{

// Each Start helper binds a new proxy, so a test sets the drawing state after starting and not
// before. An ASSERT that fails inside a helper ends the helper, not the test.
class ManagerDrawingTest : public ManagerTest
{
protected:
    void StartLine()
    {
        ASSERT_TRUE(m_opManager->Init(m_view, quil::ITemporaryDimensionLinearProxyDriveObject::Create(
                                                  zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE)));
    }
    void StartPoint(const zorv::UniIdentity& category = zorv::BuiltInCategoryUniIdentities::BICU_POINT_FAMILY)
    {
        ASSERT_TRUE(
            m_opManager->Init(m_view, quil::ITemporaryDimensionPointProxyDriveObject::Create(category)));
    }
    // Gives access to the proxy's own fields, such as m_opSnap and m_points, which show what a
    // move stored even when it created no dimension.
    quil::TemporaryDimensionProxyDriveObjectBase* Proxy() const
    {
        quil::TemporaryDimensionDriveObjectBase* driveObject = DriveObjectBase();
        return driveObject
                   ? static_cast<quil::TemporaryDimensionProxyDriveObjectBase*>(
                         driveObject->QueryObject(quil::TemporaryDimensionProxyDriveObjectBase::ClassType()))
                   : nullptr;
    }
    // The result alone says little: a move that a 3D view ignores also answers true. Tests
    // therefore check the points, dimensions or timers as well.
    bool Move(double x, double y, const zorv::ISnap* snap = nullptr, Vector3d* pointOut = nullptr)
    {
        return m_opManager->ProcessMouseMove(m_view, Vector3d(x, y, 0.0), snap, pointOut);
    }
};

using ManagerIndicatorTest = ManagerDrawingTest;

// A marker that no cursor or snap position in these tests equals; an output point that still holds
// it was not written.
const Vector3d kUntouched(-7.0, -7.0, -7.0);

// Begins, ends, reports and resets must agree. A path that left the move without ending the timer
// would show as more begins than ends.
void ExpectTopTimer(int runs)
{
    const quil::BraskPerformanceTimer::TimerCounts top = Counts(L"CreateTemporaryDimension");
    EXPECT_EQ(runs, top.begins);
    EXPECT_EQ(runs, top.ends);
    EXPECT_EQ(runs, top.reports);
    EXPECT_EQ(runs, top.resets);
}

TEST_F(ManagerDrawingTest, ALineIsDrawnWithASnappedStartAndATypedLength)
{
    RecordingClientHandler handler;
    m_opManager->AddDimensionEventHandler(&handler);
    StartLine();
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);

    // The first point snaps onto grid A: one dimension along the grid to the pipe.
    Vector3d placed = kUntouched;
    zorv::OwnerPtr<zorv::ISnap> onGrid =
        Scene::MakeSnap(zorv::ISnap::OnCurve, Vector3d(0.0, 3500.0, 0.0), m_gridA);
    EXPECT_TRUE(Move(0.0, 3500.0, onGrid.get(), &placed));
    EXPECT_EQ(Vector3d(0.0, 3500.0, 0.0), placed);
    // The pipe runs at y = 4000, so from the snapped point the distance along the grid is 4000 -
    // 3500 = 500.
    ExpectValues({500.0}, Values(2));

    zorv::OwnerPtr<zorv::ISnap> square =
        Scene::MakeSnap(zorv::ISnap::PerpendicularToEnd, Vector3d(0.0, 3200.0, 0.0), m_gridA);
    EXPECT_TRUE(Move(0.0, 3200.0, square.get(), &placed));
    // The new snap replaces the earlier dimension instead of adding one: 4000 - 3200 = 800.
    ExpectValues({800.0}, Values(2));

    // The second point follows the cursor: the own length dimension.
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    // Reset because the first-point moves have written to it; the second point must leave the
    // marker in place.
    placed = kUntouched;
    EXPECT_TRUE(Move(3000.0, 3200.0, nullptr, &placed));
    EXPECT_EQ(kUntouched, placed);
    // Measured from the first point (0, 3200) to the cursor at (3000, 3200). The dimension to the
    // pipe is gone, as the unfiltered list has one value.
    ExpectValues({3000.0}, Values());
    EXPECT_TRUE(Move(4000.0, 3200.0));
    ExpectValues({4000.0}, Values());

    // A digit opens the editor on the length; the finished entry puts the end point.
    ASSERT_TRUE(m_opManager->ProcessKeyEvent(m_view, 0x32));
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(listed, Editor()->GetBeginEditCalls().back().dimensionIds);
    EXPECT_EQ(L"2", Editor()->GetBeginEditCalls().back().initialText);
    Editor()->RaiseEnterFinished(listed[0], 2500.0);

    ASSERT_EQ(1u, handler.calls.size());
    EXPECT_TRUE(handler.calls[0].enterFinished);
    quil::ITemporaryDimensionDriveObject* driveObject = handler.calls[0].driveObject;
    ASSERT_EQ(2, driveObject->GetReferencePointCount());
    // The first point stays at x = 0 and the typed length is laid off along the line, so the end
    // moves from x = 4000 to 0 + 2500, with y unchanged.
    EXPECT_NEAR(2500.0, driveObject->GetReferencePoint(1).X, 1e-6);
    EXPECT_NEAR(3200.0, driveObject->GetReferencePoint(1).Y, 1e-6);
    ExpectValues({2500.0}, Values());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    // Four moves, two for each point; neither the digit key nor the typed value adds a run. The
    // two counts below split the same four into reference and own-length dimensions.
    ExpectTopTimer(4);
    EXPECT_EQ(2, Counts(L"CreateReferenceDimension").ends);
    EXPECT_EQ(2, Counts(L"CreateSelfDimension").ends);
}

TEST_F(ManagerDrawingTest, OnlySnapsThatPlaceAPointReachTheProxy)
{
    struct Case
    {
        bool hasSnap;
        int type;
        bool reaches;
    };
    // Point and grid are the same in every row, so the snap type alone decides. The first two rows
    // tell a missing snap from one of type 0; neither reaches the proxy.
    const Case cases[] = {{false, 0, false}, {true, 0, false}, {true, 0x10, false}, {true, 0x11, false},
                          {true, 1, true},   {true, 4, true},  {true, 13, true},    {true, 2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "snap " << (c.hasSnap ? c.type : -1));
        // A fresh scene per row, as a snap or dimension left by the previous row would falsify the
        // checks below.
        TearDown();
        SetUp();
        StartLine();
        m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
        zorv::OwnerPtr<zorv::ISnap> snap;
        if (c.hasSnap)
        {
            snap = Scene::MakeSnap(c.type, Vector3d(0.0, 3500.0, 0.0), m_gridA);
        }
        EXPECT_TRUE(Move(0.0, 3500.0, snap.get()));
        ASSERT_NE(nullptr, Proxy());
        EXPECT_EQ(c.reaches, static_cast<bool>(Proxy()->m_opSnap));
        if (c.reaches)
        {
            EXPECT_EQ(c.type, Proxy()->m_opSnap->GetSnapType());
        }
        // Only a snap onto a curve or square to its end gives the line's first point a dimension.
        EXPECT_EQ(c.type == 4 || c.type == 13 ? 1u : 0u, Dimensions().size());
    }
}

TEST_F(ManagerDrawingTest, EachStateGetsItsHandlerAndEveryMoveIsTimed)
{
    struct Case
    {
        quil::DriveObjectStatus status;
        bool warned;
    };
    // The states are given as numbers so that values outside the handled ones, such as 100, can be
    // tried. An unhandled state is reported once, yet the move still counts as processed and is
    // timed.
    const Case cases[] = {{0, false}, {5, false}, {6, false}, {4, true}, {7, true}, {100, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.status);
        TearDown();
        SetUp();
        StartPoint();
        m_opManager->SetDriveObjectStatus(c.status);
        zorv::DebugMessageMgr::ClearWarnings();

        Vector3d placed = kUntouched;
        EXPECT_TRUE(Move(2500.0, 1000.0, nullptr, &placed));
        EXPECT_EQ(kUntouched, placed);
        EXPECT_EQ(0, Proxy()->GetPointCount());
        EXPECT_TRUE(Dimensions().empty());
        EXPECT_EQ(c.warned ? 1 : 0, Warned(L"异常状态"));
        // The total is checked next to the message, so a second, different warning would also fail
        // the row.
        EXPECT_EQ(c.warned ? 1u : 0u, zorv::DebugMessageMgr::GetWarnings().size());
        ExpectTopTimer(1);
    }
}

TEST_F(ManagerDrawingTest, OnlyTheFirstPointIsHandedBack)
{
    StartPoint();
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    Vector3d placed = kUntouched;
    EXPECT_TRUE(Move(2500.0, 1000.0, nullptr, &placed));
    EXPECT_EQ(Vector3d(2500.0, 1000.0, 0.0), placed);
    EXPECT_EQ(Vector3d(2500.0, 1000.0, 0.0), Proxy()->GetPoint(0));
    // 2500 to grid A at x = 0 and 1000 to grid G1 at y = 0. Grid B, 6000 - 2500 = 3500 away, gives
    // no dimension.
    ExpectValues({1000.0, 2500.0}, Values());

    // Binds a line in place of the point, because a second point needs a proxy that has a first
    // one.
    StartLine();
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    EXPECT_TRUE(Move(500.0, 500.0));
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    placed = kUntouched;
    EXPECT_TRUE(Move(2500.0, 500.0, nullptr, &placed));
    EXPECT_EQ(kUntouched, placed);
    // The second point is stored in the proxy although the caller's output is left alone.
    EXPECT_EQ(Vector3d(2500.0, 500.0, 0.0), Proxy()->GetPoint(1));
}

TEST_F(ManagerDrawingTest, A3DViewIgnoresTheMove)
{
    StartPoint();
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    zorv::IUiView* view3D = m_scene->Add3DView(Vector3d(-1.0, 1.0, -1.0), Vector3d::UnitZ);
    // A copy, since the comparison after the move needs the values from before it.
    const std::vector<Vector3d> pointsBefore = Proxy()->m_points;
    Vector3d placed = kUntouched;
    EXPECT_TRUE(m_opManager->ProcessMouseMove(view3D, Vector3d(2500.0, 1000.0, 0.0), nullptr, &placed));
    EXPECT_EQ(kUntouched, placed);
    EXPECT_EQ(pointsBefore, Proxy()->m_points);
    EXPECT_TRUE(Dimensions().empty());
    // The move is turned away before the timer begins, so not even an empty run is counted.
    ExpectTopTimer(0);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerDrawingTest, AFailingHandlerIsWarnedAndTheTimerStillEnds)
{
    // A drive object without element type gets no creator.
    Scene::SetReferencePoints(m_device,
                              {Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(1, 1, 0), Vector3d(0, 1, 0)});
    ASSERT_TRUE(m_opManager->Init(m_view, quil::ITemporaryDimensionLinearProxyDriveObject::Create(
                                              zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE)));
    // Init binds the view with a line; Reset then swaps in the device's drive object, so the move
    // meets a bound manager whose creator is missing.
    m_opManager->Reset(quil::ITemporaryDimensionSelectedDriveObject::Create(m_device));
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    zorv::DebugMessageMgr::ClearWarnings();

    EXPECT_FALSE(Move(2500.0, 1000.0));
    // The cause is reported first, then the failed update that follows from it. The order of the
    // two is part of the expectation.
    EXPECT_EQ((std::vector<std::wstring>{L"m_opTemporaryDimensionCreator为空", L"状态更新失败"}),
              zorv::DebugMessageMgr::GetWarningMessages());
    ExpectTopTimer(1);
}

TEST_F(ManagerDrawingTest, ASelectedElementInADrawingStateKeepsItsDimensionsOnlyAfterTheFirstPoint)
{
    Scene::Select({m_device});
    ASSERT_EQ(2u, Dimensions().size());
    zorv::DebugMessageMgr::ClearWarnings();

    // A selected element has no proxy, so both drawing states fail with the same two warnings.
    // What differs is the dimensions: the second-point state leaves them.
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    EXPECT_FALSE(Move(2500.0, 1000.0));
    EXPECT_EQ((std::vector<std::wstring>{L"proxyDriveObject为空", L"状态更新失败"}),
              zorv::DebugMessageMgr::GetWarningMessages());
    EXPECT_EQ(2u, Dimensions().size());

    zorv::DebugMessageMgr::ClearWarnings();
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    EXPECT_FALSE(Move(2500.0, 1000.0));
    EXPECT_EQ((std::vector<std::wstring>{L"proxyDriveObject为空", L"状态更新失败"}),
              zorv::DebugMessageMgr::GetWarningMessages());
    // The first-point state removes the old dimensions before it finds that there is no proxy, so
    // the failing move still empties the document.
    EXPECT_TRUE(Dimensions().empty());
    // Two runs are the failed moves; the third was counted when the selection created its
    // dimensions.
    ExpectTopTimer(3);
}

TEST_F(ManagerDrawingTest, TheSelectorIsRefreshedBeforeItsFirstUseAndWhenTheHostChanges)
{
    StartPoint();
    EXPECT_TRUE(Move(2500.0, 1000.0));
    // The first move after the start finds no candidates yet and collects them, timed. The second
    // move uses the same collection, so the count stays at one.
    EXPECT_EQ(1, Counts(L"UpdateSelector").begins);
    EXPECT_TRUE(Move(2600.0, 1000.0));
    EXPECT_EQ(1, Counts(L"UpdateSelector").begins);

    // A change of state re-collects, untimed.
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    EXPECT_TRUE(Move(2700.0, 1000.0));
    // The count stays at one because the state change has already refreshed the candidates,
    // leaving nothing for the move to collect.
    EXPECT_EQ(1, Counts(L"UpdateSelector").begins);

    auto* pointProxy =
        zorv::Query<quil::ITemporaryDimensionPointProxyDriveObject>(m_opManager->GetDriveObject());
    ASSERT_NE(nullptr, pointProxy);
    pointProxy->SetIsOnHost(true);
    // The proxy now names another host than the one the candidates were collected for, so the next
    // move collects again, this time timed.
    pointProxy->SetHostId(m_gridB->GetElementId());
    Move(2800.0, 1000.0);
    EXPECT_EQ(2, Counts(L"UpdateSelector").begins);
    EXPECT_EQ(2, Counts(L"UpdateSelector").ends);
}

TEST_F(ManagerDrawingTest, ACameraChangeWhileDrawingRecollectsTheCandidates)
{
    StartPoint();
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    ASSERT_TRUE(Move(2500.0, 1000.0));
    ExpectValues({1000.0, 2500.0}, Values());

    // A grid nearer than grid A, added after the candidates were collected.
    m_scene->AddGrid(Vector3d(2000.0, -2000.0, 0.0), Vector3d(2000.0, 5000.0, 0.0));
    ASSERT_TRUE(Move(2500.0, 1000.0));
    // The cursor is just 500 from the new grid, but the move works with the old collection and
    // still measures 2500 to grid A.
    ExpectValues({1000.0, 2500.0}, Values());

    Scene::FireCameraChanged(m_view);
    ASSERT_TRUE(Move(2500.0, 1000.0));
    // 2500 - 2000 = 500: after the camera change the new grid takes the place of grid A.
    ExpectValues({500.0, 1000.0}, Values());
    EXPECT_EQ(1u, CameraEvent(m_view)->HandlerCount());
    // The camera's refresh is not timed.
    EXPECT_EQ(0, Counts(L"UpdateSelector").begins);
}

TEST_F(ManagerDrawingTest, ACameraChangeBeforeTheFirstCollectionOrInTheSelectedStateDoesNothing)
{
    // Never collected: the camera leaves that to the next move, which collects (timed).
    StartPoint();
    Scene::FireCameraChanged(m_view);
    ASSERT_TRUE(Move(2500.0, 1000.0));
    EXPECT_EQ(1, Counts(L"UpdateSelector").begins);

    // In the selected state the camera does not re-collect: a grid added meanwhile stays unseen.
    StartPoint();
    // This state change collects candidates while the new grid does not exist yet, so a later 2500
    // proves that the camera event collected nothing.
    m_opManager->SetDriveObjectStatus(quil::Selected);
    m_scene->AddGrid(Vector3d(2000.0, -2000.0, 0.0), Vector3d(2000.0, 5000.0, 0.0));
    Scene::FireCameraChanged(m_view);
    // The drive object's own state change, which leaves the candidates as they are.
    DriveObjectBase()->SetDriveObjectStatus(quil::SelectingFirstPoint);
    ASSERT_TRUE(Move(2500.0, 1000.0));
    ExpectValues({1000.0, 2500.0}, Values());

    Scene::FireCameraChanged(m_view);
    ASSERT_TRUE(Move(2500.0, 1000.0));
    // In a drawing state the same camera event does collect, and the distance drops from 2500 to
    // 500.
    ExpectValues({500.0, 1000.0}, Values());
    // The single timed run is the one from the first half; the state change and the camera
    // refreshes after it are not timed.
    EXPECT_EQ(1, Counts(L"UpdateSelector").begins);
}

TEST_F(ManagerIndicatorTest, TheIndicatorSwitchesThePickAuxiliaryOffAndAnswersFalse)
{
    platform::testing::PickPointAction action;
    zorv::IActionManager::SetCurrentAction(&action);
    ASSERT_NE(nullptr, action.GetAuxiliary());
    ASSERT_TRUE(action.GetAuxiliary()->IsEnabled());

    Scene::Select({m_device});
    // With a selected element the auxiliary stays on; it takes a proxy, as after StartLine below,
    // to switch it off.
    EXPECT_FALSE(m_opManager->AddHorizontalOrVerticalIndicator(m_view, true));
    EXPECT_TRUE(action.GetAuxiliary()->IsEnabled());

    StartLine();
    EXPECT_FALSE(m_opManager->AddHorizontalOrVerticalIndicator(m_view, false));
    EXPECT_FALSE(action.GetAuxiliary()->IsEnabled());

    // Takes the local action out of the manager of actions before it goes out of scope, and sets
    // up the case without an action, which is answered without a warning.
    zorv::IActionManager::SetCurrentAction(nullptr);
    EXPECT_FALSE(m_opManager->AddHorizontalOrVerticalIndicator(m_view, false));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    EXPECT_FALSE(m_opManager->AddHorizontalOrVerticalIndicator(nullptr, false));
    EXPECT_EQ(1, Warned(L"pCurrentView为空"));
}

} // namespace
} // namespace managertest
