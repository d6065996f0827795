// Which creator the factory gives, which way of finding references each creator takes, and the
// increment-snap re-run of the point and linear creators.

#include "CreatorTestSupport.h"

namespace
{

using creatortest::CreatorSceneTest;
using creatortest::LengthDimensionsOf;
using platform::testing::Scene;
using quil::ITemporaryDimensionCreator;
using quil::TemporaryDimensionCreatorFactory;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

class CreatorFactory : public ::testing::Test
{
protected:
    // The factory needs no scene, only a fresh world, so that warnings counted in a test are its
    // own.
    void SetUp() override { platform::testing::ResetWorld(); }
};

TEST_F(CreatorFactory, GivesTheCreatorOfEachElementType)
{
    // The created object is a temporary that lives until the end of the statement, so the cast
    // pointer is compared at once and not kept. A null result from the factory would fail the
    // check as well.
    EXPECT_NE(dynamic_cast<quil::TemporaryDimensionPointCreator*>(
                  TemporaryDimensionCreatorFactory::Create(0).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<quil::TemporaryDimensionLinearCreator*>(
                  TemporaryDimensionCreatorFactory::Create(1).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<quil::TemporaryDimensionArcCreator*>(TemporaryDimensionCreatorFactory::Create(2).get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<quil::TemporaryDimensionRectCreator*>(TemporaryDimensionCreatorFactory::Create(3).get()),
        nullptr);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(CreatorFactory, NoneIsSilentOtherTypesWarn)
{
    // -1 stands for no creator and is an ordinary answer. The values on both sides of the known
    // range, -2 and 4 upwards, give null too, but with one warning each, hence the count of 3.
    EXPECT_FALSE(TemporaryDimensionCreatorFactory::Create(-1));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    EXPECT_FALSE(TemporaryDimensionCreatorFactory::Create(4));
    EXPECT_FALSE(TemporaryDimensionCreatorFactory::Create(7));
    EXPECT_FALSE(TemporaryDimensionCreatorFactory::Create(-2));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"异常类型"), 3);
}

TEST_F(CreatorSceneTest, RectCreatorMakesNothing)
{
    quil::TemporaryDimensionPointProxyDriveObject* proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
    PlacePoints(proxy, {Vector3d(100.0, 100.0, 0.0)});
    // A grid 100 from the point gives the creator something it could measure to, so the count of
    // zero is not due to an empty scene.
    m_scene->AddGrid(Vector3d(0, -3000, 0), Vector3d(0, 3000, 0));
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(3);

    EXPECT_TRUE(creator->CreateReferenceDimension(m_view, MakeSelector(proxy), proxy));
    EXPECT_TRUE(creator->CreateSelfDimension(m_view, m_selector.get(), proxy));
    EXPECT_EQ(proxy->GetTemporaryDimensionCount(), 0);
}

TEST_F(CreatorSceneTest, ReferenceDimensionsNeedViewAndDriveObject)
{
    quil::TemporaryDimensionPointProxyDriveObject* proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
    PlacePoints(proxy, {Vector3d(100.0, 100.0, 0.0)});
    // Type 3 is left out because its creator makes nothing, as the test above shows.
    for (int type = 0; type <= 2; ++type)
    {
        zorv::DebugMessageMgr::ClearWarnings();
        zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(type);
        // The selector is null in both calls and no warning mentions it: view and drive object are
        // checked first. Each call gives exactly one warning, the view's before the drive
        // object's.
        EXPECT_FALSE(creator->CreateReferenceDimension(nullptr, nullptr, proxy)) << type;
        EXPECT_FALSE(creator->CreateReferenceDimension(m_view, nullptr, nullptr)) << type;
        EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
                  (std::vector<std::wstring>{L"pCurrentView为空", L"pDriveObject为空"}))
            << type;
    }
}

// A point proxy off any host between grids at x = 0 and y = 0; two pixels are 150 world units, so the
// increments 1000, 100, 500 give the step 500.
class PointRerun : public CreatorSceneTest
{
protected:
    void SetUp() override
    {
        CreatorSceneTest::SetUp();
        // The step is the smallest increment above the 150 units: 100 is too small, and 500 wins
        // over 1000 although 1000 is listed first.
        m_scene->SetWorldPerPixel(m_view, 75.0);
        m_scene->AddGrid(Vector3d(0, -20000, 0), Vector3d(0, 20000, 0));
        m_scene->AddGrid(Vector3d(-20000, 0, 0), Vector3d(20000, 0, 0));
        // From the start point this grid is 7740 away and the one at x = 0 only 1260, so the
        // nearer one has to be chosen for the tests to get their values.
        m_scene->AddGrid(Vector3d(9000, -20000, 0), Vector3d(9000, 20000, 0));
        Scene::SetIncrementSnap(true, false, {1000.0, 100.0, 500.0});
        m_proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
        m_creator = TemporaryDimensionCreatorFactory::Create(0);
    }

    void TearDown() override
    {
        // The creator belongs to this class and would otherwise outlive the scene that the base
        // class takes down.
        m_creator.reset();
        CreatorSceneTest::TearDown();
    }

    bool Run(const zorv::ISnap* snap)
    {
        // The point is put back to the start on every run, because a run may have moved it. The
        // selector is made after that, for the proxy as it then stands.
        PlacePoints(m_proxy, {m_start}, snap);
        return m_creator->CreateReferenceDimension(m_view, MakeSelector(m_proxy), m_proxy);
    }

    const Vector3d m_start{1260.0, 1740.0, 0.0};
    quil::TemporaryDimensionPointProxyDriveObject* m_proxy = nullptr;
    zorv::OwnerPtr<ITemporaryDimensionCreator> m_creator;
};

TEST_F(PointRerun, CategoryDimensionsReadWholeStepsAfterTheRerun)
{
    ASSERT_TRUE(Run(nullptr));

    // 1260 is 2.52 steps of 500 and goes up to 1500; 1740 is 3.48 steps and goes down to 1500.
    // Both roundings are thus covered by one point.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_proxy->GetPoint(0), Vector3d(1500.0, 1500.0, 0.0), 1e-9));
    const std::vector<quil::ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 2u);
    // These are measured again from the moved point. Without the second pass they would still read
    // 1260 and 1740.
    EXPECT_NEAR(lengths[0]->GetValue(), 1500.0, 1e-9);
    EXPECT_NEAR(lengths[1]->GetValue(), 1500.0, 1e-9);
    // The first pass's dimensions left the document.
    EXPECT_EQ(m_scene->GetTemporaryDimensionElements().size(), 2u);
    EXPECT_FALSE(m_proxy->m_opSnap);
}

TEST_F(PointRerun, SnapOnCurveKeepsItsHeldClone)
{
    zorv::OwnerPtr<zorv::ISnap> snap = Scene::MakeSnap(zorv::ISnap::OnCurve, m_start);
    PlacePoints(m_proxy, {m_start}, snap.get());
    const zorv::ISnap* held = m_proxy->m_opSnap.get();
    ASSERT_NE(held, nullptr);

    ASSERT_TRUE(m_creator->CreateReferenceDimension(m_view, MakeSelector(m_proxy), m_proxy));
    // The same address shows that the re-run moved the point without replacing or dropping the
    // snap the proxy holds. A snap on a curve doesn't stop the increment snap, as an end point
    // snap does in the next test.
    EXPECT_EQ(m_proxy->m_opSnap.get(), held);
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_proxy->GetPoint(0), Vector3d(1500.0, 1500.0, 0.0), 1e-9));
}

TEST_F(PointRerun, RunsOnceWhenTheIncrementSnapDoesNotApply)
{
    struct Case
    {
        const char* name;
        bool switchOn;
        // -1 means that no snap is passed, so in the first case the debug switch alone has to stop
        // the re-run.
        int snapType;
    };
    for (const Case& c : {Case{"switch", true, -1}, Case{"end point snap", false, zorv::ISnap::EndPoint}})
    {
        // The reset clears the switch set by the case before. The current view and the increments
        // are set again after it, while the scene and its grids stay in use.
        platform::testing::ResetWorld();
        m_scene->SetCurrentView(m_view);
        Scene::SetIncrementSnap(true, false, {1000.0, 100.0, 500.0});
        zorv::DebugMode::SetOn(L"CloseTemporaryDimensionIncrementSnap", c.switchOn);
        zorv::OwnerPtr<zorv::ISnap> snap;
        if (c.snapType >= 0)
        {
            snap = Scene::MakeSnap(c.snapType, m_start);
        }
        // The proxy is shared by both cases, and dimensions left from the first would be counted
        // in the second.
        m_proxy->ClearTemporaryDimensions();

        ASSERT_TRUE(Run(snap.get())) << c.name;
        // The tolerance is zero because the point must not be moved at all. With the re-run it
        // would stand at (1500, 1500).
        EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_proxy->GetPoint(0), m_start, 0.0)) << c.name;
        EXPECT_TRUE(creatortest::ValuesAre(LengthDimensionsOf(m_proxy), {1260.0, 1740.0})) << c.name;
    }
}

// Hosted point proxies on a wall along X between grids at x = -2000 and x = 3000.
class HostedPoint : public CreatorSceneTest
{
protected:
    void SetUp() override
    {
        CreatorSceneTest::SetUp();
        m_wall = m_scene->AddWall(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0), 200.0);
        m_scene->AddGrid(Vector3d(-2000, -3500, 0), Vector3d(-2000, 3500, 0));
        m_scene->AddGrid(Vector3d(3000, -3500, 0), Vector3d(3000, 3500, 0));
        m_proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
        // The host flag, the host's id and the two directions together describe a point on the
        // wall: X runs along the wall and Y across it.
        m_proxy->SetIsOnHost(true);
        m_proxy->SetHostId(m_wall->GetElementId());
        m_proxy->SetObjectDirection(Vector3d::UnitX);
        m_proxy->SetYDirection(Vector3d::UnitY);
        m_creator = TemporaryDimensionCreatorFactory::Create(0);
    }

    void TearDown() override
    {
        m_creator.reset();
        CreatorSceneTest::TearDown();
    }

    zorv::IElement* m_wall = nullptr;
    quil::TemporaryDimensionPointProxyDriveObject* m_proxy = nullptr;
    zorv::OwnerPtr<ITemporaryDimensionCreator> m_creator;
};

TEST_F(HostedPoint, OnlyTheFirstListedDimensionSteersTheIncrementSnap)
{
    // Two pixels are 20: the step is 100. The edges stand 2525 and 1465 from the grids.
    Scene::SetIncrementSnap(true, false, {100.0, 300.0});
    // Half the width is 505, so the edges lie at x = 525 and x = 1535, which gives 2525 to the
    // grid at -2000 and 1465 to the one at 3000.
    m_proxy->SetWidth(1010.0);
    PlacePoints(m_proxy, {Vector3d(1030.0, 0.0, 0.0)});

    ASSERT_TRUE(m_creator->CreateReferenceDimension(m_view, MakeSelector(m_proxy), m_proxy));
    // 2525 rounds to 2500, which moves the point by -25. Had the second dimension steered, 1465
    // would have become 1500 and the point would stand at 995.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_proxy->GetPoint(0), Vector3d(1005.0, 0.0, 0.0), 1e-9));
    const std::vector<quil::ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(lengths[0]->GetValue(), 2500.0, 1e-9);
    // The other distance takes up the same shift, 1465 + 25, and so is no whole step.
    EXPECT_NEAR(lengths[1]->GetValue(), 1490.0, 1e-9);
}

TEST_F(HostedPoint, TargetPointGoesBeforeTheHost)
{
    m_proxy->SetWidth(1000.0);
    m_proxy->SetUseTargetPoint(true);
    m_proxy->SetTargetPoint(Vector3d(2500.0, 300.0, 0.0));
    PlacePoints(m_proxy, {Vector3d(1000.0, 0.0, 0.0)});

    ASSERT_TRUE(m_creator->CreateReferenceDimension(m_view, MakeSelector(m_proxy), m_proxy));
    const std::vector<quil::ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    // A single dimension, although the wall and both grids are there: with a target point set, the
    // host way is not taken.
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NE(zorv::Query<quil::ITemporaryDimensionDirectionReference>(lengths[0]->GetOtherReference()),
              nullptr);
    // Measured along X from the point itself, 2500 - 1000. The target's offset of 300 across the
    // wall doesn't count, nor does half the width, which would give 1000.
    EXPECT_NEAR(lengths[0]->GetValue(), 1500.0, 1e-9);
}

TEST_F(HostedPoint, NullFirstEntryLeavesTheFirstPassStanding)
{
    // The step would be 100 and move the point, but the first listed entry is an emptied place.
    Scene::SetIncrementSnap(true, false, {100.0, 300.0});
    m_proxy->SetUseTargetPoint(true);
    m_proxy->SetTargetPoint(Vector3d(2530.0, 300.0, 0.0));
    PlacePoints(m_proxy, {Vector3d(1000.0, 0.0, 0.0)});
    quil::ITemporaryLengthDimension* earlier =
        quil::ITemporaryLengthDimension::Create(ModelView(),
                                                quil::ITemporaryDimensionProxyReference::Create(
                                                    zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitX), 0),
                                                quil::ITemporaryDimensionDirectionReference::Create(
                                                    zorv::Coordinate3d(Vector3d(5, 0, 0), Vector3d::UnitX)),
                                                10.0, 2, zorv::ElementId::InvalidID, true);
    m_proxy->AddTemporaryDimension(earlier);
    // Removing the dimension empties its place but keeps it in the list, so the one created below
    // comes after a null entry.
    ASSERT_TRUE(m_proxy->RemoveTemporaryDimension(earlier));

    ASSERT_TRUE(m_creator->CreateReferenceDimension(m_view, MakeSelector(m_proxy), m_proxy));
    // A re-run would have rounded 1530 to 1500 and moved the point to x = 1030. It reads its
    // distance from the first entry, finds none there and doesn't start.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_proxy->GetPoint(0), Vector3d(1000.0, 0.0, 0.0), 0.0));
    const std::vector<quil::ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NEAR(lengths[0]->GetValue(), 1530.0, 1e-9);
}

TEST_F(CreatorSceneTest, SelectedPointTakesTheHostOrTheCategoryWay)
{
    zorv::IElement* wall = m_scene->AddWall(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0), 200.0);
    m_scene->AddGrid(Vector3d(-2000, -3500, 0), Vector3d(-2000, 3500, 0));
    m_scene->AddGrid(Vector3d(3000, -3500, 0), Vector3d(3000, 3500, 0));
    m_scene->AddGrid(Vector3d(-4500, -1000, 0), Vector3d(4500, -1000, 0));
    Scene::SetIncrementSnap(true, false, {100.0, 300.0});
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(0);

    // On the wall: the host way, ahead of each own reference only, each dimension drawn on a chosen side.
    zorv::IElement* hosted = m_scene->AddDevice(Vector3d(1030.0, 0.0, 0.0), Vector3d::UnitX,
                                                zorv::UniIdentity(), wall->GetElementId());
    quil::TemporaryDimensionDriveObjectBase* drive = Select(hosted);
    ASSERT_TRUE(creator->CreateReferenceDimension(m_view, MakeSelector(drive), drive));
    std::vector<quil::ITemporaryLengthDimension*> lengths = LengthDimensionsOf(drive);
    // 1000 reaches the grid at y = -1000 and 1970 the one at x = 3000. The grid at x = -2000, 3030
    // away, gives no dimension.
    EXPECT_TRUE(creatortest::ValuesAre(lengths, {1000.0, 1970.0}));
    for (const quil::ITemporaryLengthDimension* length : lengths)
    {
        EXPECT_NE(length->GetSide(), 0);
        EXPECT_TRUE(length->IsSameDirectionOnly());
        EXPECT_EQ(length->GetDrivenElementId(), hosted->GetElementId());
    }

    // Off any host: the category way, nearest on either side, measured as found (selected elements are
    // not moved by the increment snap).
    m_selector.reset();
    m_selected = nullptr;
    zorv::IElement* free = m_scene->AddDevice(Vector3d(1030.0, 1530.0, 0.0), Vector3d::UnitX);
    drive = Select(free);
    ASSERT_TRUE(creator->CreateReferenceDimension(m_view, MakeSelector(drive), drive));
    lengths = LengthDimensionsOf(drive);
    // 1530 reaches the wall's line at y = 0, nearer than the grid at y = -1000, which is 2530
    // away. Along X, 1970 wins over 3030.
    EXPECT_TRUE(creatortest::ValuesAre(lengths, {1530.0, 1970.0}));
    for (const quil::ITemporaryLengthDimension* length : lengths)
    {
        EXPECT_EQ(length->GetSide(), 0);
        EXPECT_FALSE(length->IsSameDirectionOnly());
    }
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(Scene::GetPoint(free), Vector3d(1030.0, 1530.0, 0.0), 0.0));
}

TEST_F(CreatorSceneTest, PointCreatorReportsAFailedCategoryWay)
{
    m_scene->AddGrid(Vector3d(-2000, -3500, 0), Vector3d(-2000, 3500, 0));
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000.0, 500.0, 0.0), Vector3d::UnitX);
    quil::TemporaryDimensionDriveObjectBase* drive = Select(device);
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(0);
    quil::TemporaryDimensionReferenceSelector* selector = MakeSelector(drive);
    zorv::DebugMessageMgr::ClearWarnings();
    // Set up last, after the selection and the selector, so that the failure hits the creator's
    // own dimension. The cleared warnings are likewise only those of the call below.
    quil::TemporaryDimensionTesting::FailNextCreations(0, 1);

    // The one grid gives one dimension to create. When it fails, the point creator adds its own
    // warning to that of the null dimension and answers false.
    EXPECT_FALSE(creator->CreateReferenceDimension(m_view, selector, drive));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pLengthDimension为空"), 1);
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"创建临时尺寸失败"), 1);
    EXPECT_EQ(drive->GetTemporaryDimensionCount(), 0);
}

TEST_F(CreatorSceneTest, LinearCreatorAnswersTrueWhenItsWayFailed)
{
    m_scene->AddGrid(Vector3d(-4000, 1000, 0), Vector3d(4000, 1000, 0));
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(-2000, 0, 0), Vector3d(2000, 0, 0));
    quil::TemporaryDimensionDriveObjectBase* drive = Select(pipe);
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(1);
    quil::TemporaryDimensionReferenceSelector* selector = MakeSelector(drive);
    zorv::DebugMessageMgr::ClearWarnings();
    quil::TemporaryDimensionTesting::FailNextCreations(0, 2);

    // Unlike the point creator, this one answers true after a failure. A caller learns of it only
    // from the warning or from the empty list.
    EXPECT_TRUE(creator->CreateReferenceDimension(m_view, selector, drive));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pLengthDimension为空"), 1);
    EXPECT_EQ(drive->GetTemporaryDimensionCount(), 0);
}

TEST_F(CreatorSceneTest, ArcCreatorOwnDimensionsByElementTypeAndPointCount)
{
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(2);
    quil::TemporaryDimensionProxyDriveObjectBase* arc = MakeArcBy3PtsProxy(Categories::BICU_PIPING_CURVE);

    // One point: nothing to measure yet.
    PlacePoints(arc, {Vector3d(-2000, 0, 0)});
    // No selector is needed for own dimensions, since they are measured on the points alone. A
    // single point gives a warning, yet the answer is still true.
    EXPECT_TRUE(creator->CreateSelfDimension(m_view, nullptr, arc));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"异常状态"), 1);
    EXPECT_EQ(arc->GetTemporaryDimensionCount(), 0);

    // Two points: measured as its chord.
    PlacePoints(arc, {Vector3d(-2000, 0, 0), Vector3d(1000, 4000, 0)});
    EXPECT_TRUE(creator->CreateSelfDimension(m_view, nullptr, arc));
    ASSERT_EQ(LengthDimensionsOf(arc).size(), 1u);
    // The points lie 3000 apart in X and 4000 in Y, so the chord is 5000. An angle dimension comes
    // with it, as for a straight line.
    EXPECT_NEAR(LengthDimensionsOf(arc)[0]->GetValue(), 5000.0, 1e-9);
    EXPECT_EQ(creatortest::DimensionsOfKind<quil::ITemporaryArcDimension>(arc).size(), 1u);
    // Cleared between the stages, so that each count covers one number of points only.
    arc->ClearTemporaryDimensions();

    // Three points: the arc and its radius.
    PlacePoints(arc, {Vector3d(-2000, 0, 0), Vector3d(2000, 0, 0), Vector3d(0, 2000, 0)});
    EXPECT_TRUE(creator->CreateSelfDimension(m_view, nullptr, arc));
    EXPECT_EQ(creatortest::DimensionsOfKind<quil::ITemporaryArcBy3PtsDimension>(arc).size(), 1u);
    EXPECT_EQ(creatortest::DimensionsOfKind<quil::ITemporaryRadiusDimension>(arc).size(), 1u);
    arc->ClearTemporaryDimensions();

    // A drive object whose element type was reset gets nothing.
    arc->Reset();
    zorv::DebugMessageMgr::ClearWarnings();
    EXPECT_TRUE(creator->CreateSelfDimension(m_view, nullptr, arc));
    EXPECT_EQ(arc->GetTemporaryDimensionCount(), 0);
    // No warning here, unlike the single point above: a missing element type is passed over
    // silently.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(CreatorSceneTest, PointAndRectCreatorsMakeNoOwnDimensions)
{
    quil::TemporaryDimensionPointProxyDriveObject* proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
    PlacePoints(proxy, {Vector3d(100.0, 100.0, 0.0)});
    // The creator is a temporary and is gone after this statement. The rect creator's own
    // dimensions are asked for in RectCreatorMakesNothing.
    EXPECT_TRUE(TemporaryDimensionCreatorFactory::Create(0)->CreateSelfDimension(m_view, nullptr, proxy));
    EXPECT_EQ(proxy->GetTemporaryDimensionCount(), 0);
}

} // namespace
