/*
 * Checks which temporary dimension references the reporter derives from a drive object, and how it
 * sets the same-direction flag. Each test builds a drive object, either a point or line proxy or a
 * selected element, passes it through the fixture's Report wrapper, and compares the returned
 * list, the flag and often the logged warnings. Proxies are expected to yield frames computed from
 * their points and directions, selected elements to yield references that carry the element's id.
 * The warning list and the strategy manager's reporter factory outlive a single call, so tables
 * that count warnings clear the list for each row, and the test that removes the factory puts it
 * back.
 */
#include "ReferencesTestSupport.h"

#include "ITemporaryDimensionReferenceReporterFactory.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "driveobjects/QuilTemporaryDimensionLinearProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionDriveObjectReferenceReporter.h"

#include "brask/Brask.h"

using namespace reftest;
using quil::TemporaryDimensionDriveObjectReferenceReporter;
using zorv::Vector3d;

namespace
{

namespace cat = zorv::BuiltInCategoryUniIdentities;

// Holds the work plane normal, from which the expected frame directions are computed, and owns one
// point proxy at a time.
class DriveObjectReferenceReporterTest : public ReferencesTest
{
protected:
    void SetUp() override
    {
        ReferencesTest::SetUp();
        // Read after the base SetUp, because the view has to exist before its work plane can be
        // asked for a normal.
        m_normal = m_modelView->GetWorkPlane()->GetNormal();
    }

    void TearDown() override
    {
        // The proxy goes first, while the scene of the base fixture still exists.
        m_pointProxy.reset();
        ReferencesTest::TearDown();
    }

    // A point proxy of a device, standing at P with the given hosted settings.
    quil::TemporaryDimensionPointProxyDriveObject* MakePointProxy(const Vector3d& point, bool onHost)
    {
        // A second call destroys the proxy of the first, so a pointer returned earlier dangles
        // from here on.
        m_pointProxy =
            std::make_unique<quil::TemporaryDimensionPointProxyDriveObject>(cat::BICU_PIPING_DEVICE);
        // Index 0 is the only point a point proxy gets here, and the one its references must name
        // later.
        m_pointProxy->SetPoint(0, point);
        m_pointProxy->SetIsOnHost(onHost);
        return m_pointProxy.get();
    }

    // Passes the fixture's own view. The test for a missing view has to call the reporter
    // directly.
    bool Report(quil::TemporaryDimensionDriveObjectBase* driveObject, bool& sameDirectionOnly,
                ReferenceList& refs)
    {
        return TemporaryDimensionDriveObjectReferenceReporter::Report(m_modelView, driveObject,
                                                                      sameDirectionOnly, refs);
    }

    Vector3d m_normal;
    std::unique_ptr<quil::TemporaryDimensionPointProxyDriveObject> m_pointProxy;
};

// Gives the index of the proxy point a reference belongs to. The value -100 marks a reference that
// is not a proxy reference; it cannot be confused with the indexes 0 and 1 that the tests expect.
int ProxyPointIndex(const quil::ITemporaryDimensionReference* reference)
{
    const auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyReference>(reference);
    return proxy ? proxy->GetPointIndex() : -100;
}

// A hosted point: the two frames are the element's edges, each facing away from the point; insert type 2
// only lists them the other way round; unknown insert types give none.
TEST_F(DriveObjectReferenceReporterTest, HostedPointProxyFramesByInsertType)
{
    // The point lies off the origin, so a frame that left the point out of its origin would not
    // match.
    const Vector3d point(100.0, 200.0, 0.0);
    const Vector3d d = Vector3d::UnitX;
    struct Row
    {
        int insertType;
        // Half the width lies on each side of the point. With 300 and the point at x = 100, the
        // edges stand at x = -50 and x = 250. With 0 both frames fall on the point and differ only
        // in their normals.
        double width;
        std::vector<Vector3d> origins; // with normals -d, +d for 0 and 1, +d, -d for 2
        std::vector<Vector3d> normals;
    } rows[] = {
        {0, 300.0, {point - d * 150.0, point + d * 150.0}, {-d, d}},
        {1, 300.0, {point - d * 150.0, point + d * 150.0}, {-d, d}},
        {2, 300.0, {point + d * 150.0, point - d * 150.0}, {d, -d}},
        {1, 0.0, {point, point}, {-d, d}},
        {3, 300.0, {}, {}},
        {-1, 300.0, {}, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.insertType);
        // The warning count at the end of the row is exact, so nothing may be left over from the
        // row before.
        zorv::DebugMessageMgr::ClearWarnings();
        // A new proxy for each row, so no width or insert type carries over.
        auto* proxy = MakePointProxy(point, true);
        proxy->SetObjectDirection(d);
        proxy->SetYDirection(Vector3d::UnitY);
        proxy->SetWidth(row.width);
        proxy->SetInsertType(row.insertType);

        // Starts as the opposite of the expected value. Finding true afterwards proves that the
        // reporter wrote the flag, even in the rows that give no frame.
        bool sameDirectionOnly = false;
        ReferenceList refs;
        EXPECT_TRUE(Report(proxy, sameDirectionOnly, refs));
        EXPECT_TRUE(sameDirectionOnly);
        // Stops the test on a wrong count, because the loop below uses the same index for the
        // references and the expected vectors.
        ASSERT_EQ(refs.size(), row.origins.size());
        for (std::size_t i = 0; i < refs.size(); ++i)
        {
            EXPECT_TRUE(FrameIs(refs[i].get(), m_modelView, row.origins[i], row.normals[i])) << i;
            EXPECT_EQ(ProxyPointIndex(refs[i].get()), 0);
        }
        // An unknown insert type is not a failed report: the call returns true and sets the flag,
        // and only the empty list and this single warning tell of it.
        EXPECT_EQ(Warned(L"未知的插入类型"), row.origins.empty() ? 1 : 0);
    }
}

TEST_F(DriveObjectReferenceReporterTest, HostedPointProxyWithZeroOpeningDirectionGivesNoFrame)
{
    auto* proxy = MakePointProxy(Vector3d(0.0, 0.0, 0.0), true);
    // With a zero Y direction the report still succeeds and the flag still becomes true, but there
    // is no frame and one warning.
    proxy->SetYDirection(Vector3d::Zero);
    bool sameDirectionOnly = false;
    ReferenceList refs;
    EXPECT_TRUE(Report(proxy, sameDirectionOnly, refs));
    EXPECT_TRUE(sameDirectionOnly);
    EXPECT_TRUE(refs.empty());
    EXPECT_EQ(Warned(L"开启方向异常"), 1);
}

// Off any host the frames come from the view's right and up directions, whatever the proxy's direction.
TEST_F(DriveObjectReferenceReporterTest, UnhostedPointProxyUsesViewDirections)
{
    const Vector3d point(-300.0, 50.0, 0.0);
    auto* proxy = MakePointProxy(point, false);
    proxy->SetObjectDirection(Vector3d(1.0, 1.0, 0.0));
    // Starts true, since an unhosted point has to clear the flag, the reverse of the hosted case.
    bool sameDirectionOnly = true;
    ReferenceList refs;
    ASSERT_TRUE(Report(proxy, sameDirectionOnly, refs));
    EXPECT_FALSE(sameDirectionOnly);
    ASSERT_EQ(refs.size(), 2u);
    // Right crossed with the reversed normal. In a view whose right is +X, up is +Y and normal is
    // +Z, this frame would face +Y and the next one, made from the up direction, would face -X.
    // Both stand on the point itself, with no width offset.
    EXPECT_TRUE(
        FrameIs(refs[0].get(), m_modelView, point, m_modelView->GetRightDirection().Cross(-m_normal)));
    EXPECT_TRUE(FrameIs(refs[1].get(), m_modelView, point, m_modelView->GetUpDirection().Cross(-m_normal)));
}

// A line being drawn: two planes through its current end, facing either side of the line in the plane.
TEST_F(DriveObjectReferenceReporterTest, LinearProxyFramesStandAtItsCurrentPoint)
{
    quil::TemporaryDimensionLinearProxyDriveObject proxy(cat::BICU_PIPING_CURVE);
    const Vector3d start(0.0, 0.0, 0.0);
    const Vector3d end(300.0, 400.0, 0.0);
    proxy.SetPoint(0, start);
    proxy.SetPoint(1, end);
    // The line from (0, 0) to (300, 400) is 500 long, so the unit direction is (0.6, 0.8, 0).
    const Vector3d d = (end - start).GetNormalized();

    bool sameDirectionOnly = false;
    ReferenceList refs;
    ASSERT_TRUE(Report(&proxy, sameDirectionOnly, refs));
    EXPECT_TRUE(sameDirectionOnly);
    ASSERT_EQ(refs.size(), 2u);
    // With a normal of +Z the cross product is (0.8, -0.6, 0), perpendicular to the line; the
    // second frame has the opposite normal.
    EXPECT_TRUE(FrameIs(refs[0].get(), m_modelView, end, d.Cross(m_normal)));
    EXPECT_TRUE(FrameIs(refs[1].get(), m_modelView, end, -d.Cross(m_normal)));
    // Both references name point 1, the end being dragged, and not the start at index 0.
    EXPECT_EQ(ProxyPointIndex(refs[0].get()), 1);
    EXPECT_EQ(ProxyPointIndex(refs[1].get()), 1);
}

// The steps build on each other: they share one proxy, one flag and one list, and the warnings are
// not cleared in between. Each step therefore counts a different message, and the order matters,
// because every step first undoes or keeps the state of the one before.
TEST_F(DriveObjectReferenceReporterTest, ProxyFailures)
{
    bool sameDirectionOnly = true;
    ReferenceList refs;

    // No points placed.
    auto* proxy = MakePointProxy(Vector3d::Zero, false);
    // Empties the proxy's points directly, since MakePointProxy always sets one.
    proxy->m_points.clear();
    EXPECT_FALSE(Report(proxy, sameDirectionOnly, refs));
    EXPECT_EQ(Warned(L"状态异常"), 1);

    // No view.
    proxy->SetPoint(0, Vector3d::Zero);
    // The point was put back just before, so the missing view is the only thing left to refuse.
    EXPECT_FALSE(
        TemporaryDimensionDriveObjectReferenceReporter::Report(nullptr, proxy, sameDirectionOnly, refs));
    EXPECT_EQ(Warned(L"pModelView为空"), 1);

    // No work plane: nothing made, the flag untouched, and still true.
    m_scene->SetWorkPlaneAvailable(m_view, false);
    // Unlike the other failures in this test, a missing work plane returns true. A caller can tell
    // it only by the empty list and the warning.
    EXPECT_TRUE(Report(proxy, sameDirectionOnly, refs));
    EXPECT_EQ(Warned(L"opPlane为空"), 1);
    EXPECT_TRUE(sameDirectionOnly);

    // The work plane is still unavailable here, yet the null drive object gets its own warning and
    // a false result.
    EXPECT_FALSE(Report(nullptr, sameDirectionOnly, refs));
    EXPECT_EQ(Warned(L"pDriveObject为空"), 1);
    // The same list went through all four calls, so this one check covers them together.
    EXPECT_TRUE(refs.empty());
}

// A selected element is reported by its category's reporter under "PositionComponent" with the record's
// default direction; the flag follows element type, host and riser.
TEST_F(DriveObjectReferenceReporterTest, SelectedElementsAndTheirSameDirectionFlag)
{
    // Runs along y = 2000. Its id is what makes the second device below a hosted one, and that
    // device sits on its centre line.
    zorv::IElement* wall =
        m_scene->AddWall(Vector3d(-3000.0, 2000.0, 0.0), Vector3d(3000.0, 2000.0, 0.0), 200.0);
    // The flag is true for the hosted device and the level pipe, and false for the free device and
    // the riser. The riser keeps x and y at 1500 and only climbs from z = 0 to 3000.
    struct Row
    {
        const char* name;
        zorv::IElement* element;
        bool expectedSameDirectionOnly;
    } rows[] = {
        {"device off host", m_scene->AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX), false},
        {"device on host",
         m_scene->AddDevice(Vector3d(500.0, 2000.0, 0.0), Vector3d::UnitX, zorv::UniIdentity(),
                            wall->GetElementId()),
         true},
        {"pipe", m_scene->AddPipe(Vector3d(-1000.0, -500.0, 0.0), Vector3d(1000.0, -500.0, 0.0)), true},
        {"riser", m_scene->AddPipe(Vector3d(1500.0, 1500.0, 0.0), Vector3d(1500.0, 1500.0, 3000.0)), false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        quil::TemporaryDimensionSelectedDriveObject driveObject(row.element);
        // Starts as the opposite of what the row expects, so a flag that was never written fails
        // the row.
        bool sameDirectionOnly = !row.expectedSameDirectionOnly;
        ReferenceList refs;
        EXPECT_TRUE(Report(&driveObject, sameDirectionOnly, refs));
        EXPECT_EQ(sameDirectionOnly, row.expectedSameDirectionOnly);
        ASSERT_EQ(refs.size(), 2u);
        for (const auto& ref : refs)
        {
            // Existing elements give positioning references tied to the element's id, not the
            // proxy references of the tests above.
            EXPECT_TRUE(zorv::Query<quil::ITemporaryDimensionPositioningReference>(ref.get()));
            EXPECT_EQ(ref->GetElementId(), row.element->GetElementId());
        }
    }
}

TEST_F(DriveObjectReferenceReporterTest, SelectedElementThatIsGoneLeavesTheFlag)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX);
    quil::TemporaryDimensionSelectedDriveObject driveObject(device);
    // The drive object is made while the device lives and reported after it is gone. From here on
    // the device pointer must not be used.
    ASSERT_TRUE(m_scene->DeleteElement(device->GetElementId()));
    // Starts true and has to stay true: a failed report leaves the flag to the caller.
    bool sameDirectionOnly = true;
    ReferenceList refs;
    EXPECT_FALSE(Report(&driveObject, sameDirectionOnly, refs));
    EXPECT_TRUE(sameDirectionOnly);
    EXPECT_TRUE(refs.empty());
    EXPECT_EQ(Warned(L"pElement为空"), 1);
}

// A selected element that cannot be reported, or a drive object of no known kind: false, nothing appended
// and the flag as the caller had it.
TEST_F(DriveObjectReferenceReporterTest, UnreportableDriveObjectsLeaveTheFlag)
{
    // Neither a selected nor a proxy drive object.
    class OtherDriveObject final : public quil::TemporaryDimensionDriveObjectBase
    {
    public:
        // It has one point, a direction and the category of a device, much as a device proxy
        // would, so the refusal comes from its type and not from its data.
        OtherDriveObject() : quil::TemporaryDimensionDriveObjectBase(0) {}
        int GetPointCount() override { return 1; }
        Vector3d GetPoint(int) override { return Vector3d::Zero; }
        zorv::UniIdentity GetCategoryUid() override { return cat::BICU_PIPING_DEVICE; }
        Vector3d GetObjectDir(const zorv::IModelView*) override { return Vector3d::UnitX; }
        bool GetStartPoint(Vector3d&) override { return false; }
        bool GetEndPoint(Vector3d&) override { return false; }
        bool GetOnArcPoint(Vector3d&) override { return false; }
        bool GetCenterPoint(Vector3d&) override { return false; }
    };

    zorv::IElement* bare = m_scene->AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX);
    quil::TemporaryDimensionSelectedDriveObject bareDriveObject(bare);
    // Removed only after the drive object was built, so the loss is met by the report and not by
    // the constructor.
    Scene::RemoveBasicInformation(bare);
    zorv::IElement* device = m_scene->AddDevice(Vector3d(500.0, 0.0, 0.0), Vector3d::UnitX);
    quil::TemporaryDimensionSelectedDriveObject deviceDriveObject(device);
    OtherDriveObject other;

    quil::ITemporaryDimensionReferenceStrategyManager* manager =
        quil::ITemporaryDimensionReferenceStrategyManager::Get();
    struct Row
    {
        const char* name;
        quil::TemporaryDimensionDriveObjectBase* driveObject;
        // False installs an empty factory pointer, which leaves the reporter lookup with nothing
        // to create one from.
        bool withFactory;
        const wchar_t* warning;
    } rows[] = {
        {"element without basic information", &bareDriveObject, true, L"pBasicInfo为空"},
        {"no reporter", &deviceDriveObject, false, L"opReporter为空"},
        {"unknown kind", &other, true, L"未知驱动对象类型"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        zorv::DebugMessageMgr::ClearWarnings();
        manager->SetReferenceReporterFactory(
            row.withFactory ? quil::ITemporaryDimensionReferenceReporterFactory::Get()
                            : zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory>());
        // Both starting values are tried, because with one alone a wrongly written flag could
        // happen to equal it.
        for (const bool before : {false, true})
        {
            bool sameDirectionOnly = before;
            ReferenceList refs;
            EXPECT_FALSE(Report(row.driveObject, sameDirectionOnly, refs));
            EXPECT_EQ(sameDirectionOnly, before);
            EXPECT_TRUE(refs.empty());
        }
        // Two reports per row give the same warning twice. Comparing the whole list also proves
        // that no other message was logged.
        EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
                  (std::vector<std::wstring>{row.warning, row.warning}));
    }
    // The manager is reached through a global accessor, so a factory left empty would reach later
    // tests. This line puts the real one back whatever the order of the rows.
    manager->SetReferenceReporterFactory(quil::ITemporaryDimensionReferenceReporterFactory::Get());
}

} // namespace
