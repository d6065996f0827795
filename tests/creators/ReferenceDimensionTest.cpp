// Reference dimensions measured in real scenes: by category, by host, by target point and by snap, and
// a user's replaced reference kept across a rebuild.

#include "CreatorTestSupport.h"

#include <ostream>

#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"

namespace
{

using creatortest::CreatorSceneTest;
using creatortest::LengthDimensionsOf;
using creatortest::ValuesAre;
using platform::testing::Scene;
using quil::ITemporaryDimensionCreator;
using quil::ITemporaryLengthDimension;
using quil::TemporaryDimensionCreatorFactory;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

// Compares the Z axis of the reference's coordinate in this view, which is the direction the
// reference measures along, with the given axis. A null reference yields false, so a caller can
// pass on a target reference without checking it first.
bool IsAlong(const quil::ITemporaryDimensionReference* reference, const zorv::IModelView* view,
             const Vector3d& axis)
{
    return reference != nullptr && zorv::Vector3dUtils::IsParallel(reference->GetCoordinate(view).GetZ(),
                                                                   axis, zorv::Constants::DOUBLE_EPS);
}

// Walks the list in order and returns the first length whose target reference measures along the
// axis, or nullptr when there is none. That is why the tests assert on the result before reading a
// value from it. It lets a test pick a dimension by direction without relying on the order in
// which the creator added them.
ITemporaryLengthDimension* FindAlong(const std::vector<ITemporaryLengthDimension*>& lengths,
                                     const zorv::IModelView* view, const Vector3d& axis)
{
    for (ITemporaryLengthDimension* length : lengths)
    {
        if (IsAlong(length->GetTargetReference(), view, axis))
        {
            return length;
        }
    }
    return nullptr;
}

class ReferenceDimensions : public CreatorSceneTest
{
protected:
    // Tears down in the reverse order of set-up: the creator goes first, and then the base fixture
    // clears what it owns, so the creator does not outlive the scene of its test.
    void TearDown() override
    {
        m_creator.reset();
        CreatorSceneTest::TearDown();
    }

    // Makes a creator for the element type, with a selector made for this drive object, and runs
    // the reference step alone. The creator stays in m_creator, replacing an earlier one, so a
    // test can run it again afterwards. A true result does not promise a dimension: a target point
    // with no offset along the element also returns true and leaves the list empty.
    bool BuildReferenceDimensions(quil::TemporaryDimensionDriveObjectBase* drive, int elementType)
    {
        m_creator = TemporaryDimensionCreatorFactory::Create(elementType);
        return m_creator->CreateReferenceDimension(m_view, MakeSelector(drive), drive);
    }

    // Owns the creator of the latest build. The replaced-reference test uses it directly to
    // rebuild with the same creator.
    zorv::OwnerPtr<ITemporaryDimensionCreator> m_creator;
};

TEST_F(ReferenceDimensions, DeviceMeasuresToTheNearestReferenceAlongEachOwnNormal)
{
    // Along X: a grid 2500 behind, a reference plane 1200 ahead. Along Y: a grid 1500 below, a device of the
    // same category 800 above; a nearer device of another category does not count.
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
    zorv::IElement* gridX = m_scene->AddGrid(Vector3d(-1500, -3500, 0), Vector3d(-1500, 3500, 0));
    zorv::IElement* planeX = m_scene->AddReferencePlane(Vector3d(2200, -3500, 0), Vector3d(2200, 3500, 0));
    zorv::IElement* gridY = m_scene->AddGrid(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0));
    // Stands 4000 away in X (1000 - -3000) but 800 away in Y (2300 - 1500). The expected 800 shows
    // that the distance is taken along the device's normal and not as a straight line between the
    // two devices.
    zorv::IElement* sameCategory = m_scene->AddDevice(Vector3d(-3000, 2300, 0), Vector3d::UnitX);
    // Lies 100 away along Y (1600 - 1500), so a search that ignored the category would report 100
    // instead of 800. Along X it is 2000 away, too far to compete with the plane at 1200.
    m_scene->AddDevice(Vector3d(3000, 1600, 0), Vector3d::UnitX, Categories::BICU_ELECTRICAL_DEVICE);
    (void)gridX;
    (void)gridY;

    quil::TemporaryDimensionDriveObjectBase* drive = Select(device);
    ASSERT_TRUE(BuildReferenceDimensions(drive, 0));

    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(drive);
    // One dimension per own normal, although both axes have a candidate on either side: the nearer
    // one wins and the other gives nothing.
    ASSERT_EQ(lengths.size(), 2u);
    ITemporaryLengthDimension* alongX = FindAlong(lengths, ModelView(), Vector3d::UnitX);
    ITemporaryLengthDimension* alongY = FindAlong(lengths, ModelView(), Vector3d::UnitY);
    ASSERT_NE(alongX, nullptr);
    ASSERT_NE(alongY, nullptr);
    EXPECT_NEAR(alongX->GetValue(), 1200.0, 1e-6);
    EXPECT_EQ(alongX->GetOtherReference()->GetElementId(), planeX->GetElementId());
    EXPECT_NEAR(alongY->GetValue(), 800.0, 1e-6);
    EXPECT_EQ(alongY->GetOtherReference()->GetElementId(), sameCategory->GetElementId());
    for (const ITemporaryLengthDimension* length : lengths)
    {
        EXPECT_EQ(length->GetTargetReference()->GetElementId(), device->GetElementId());
        EXPECT_EQ(length->GetDrivedType(), 2);
        // For a selected element the dimension drives that element, so its id is expected here.
        // The proxy tests expect the invalid id at the same place, because nothing has been
        // created yet.
        EXPECT_EQ(length->GetDrivenElementId(), device->GetElementId());
        // False goes with a search to both sides, as in X, where the grid behind and the plane
        // ahead compete. Dimensions bound to one side, such as those of a sloping pipe or of a
        // proxy's edges, expect true.
        EXPECT_FALSE(length->IsSameDirectionOnly());
        // The width is one pixel turned into world units, so it depends on the view. The test asks
        // the same helper for it instead of writing down a number.
        EXPECT_DOUBLE_EQ(length->GetWidth(), zorv::UiViewUtility::ComputeWorldWidthFromPixel(m_view, 1));
    }
}

// A vertical pipe shows as a point in plan, so it is measured in both plan directions. From (1000,
// 500) the grids in X are 1000 and 1500 away, those in Y 500 and 3500. The nearer one of each pair
// remains, which gives 1000 and 500.
TEST_F(ReferenceDimensions, RiserMeasuresAcrossThePlanOnEitherSide)
{
    zorv::IElement* riser = m_scene->AddPipe(Vector3d(1000, 500, 0), Vector3d(1000, 500, 3000));
    m_scene->AddGrid(Vector3d(0, -3500, 0), Vector3d(0, 3500, 0));
    m_scene->AddGrid(Vector3d(2500, -3500, 0), Vector3d(2500, 3500, 0));
    m_scene->AddGrid(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0));
    m_scene->AddGrid(Vector3d(-4500, -3000, 0), Vector3d(4500, -3000, 0));

    quil::TemporaryDimensionDriveObjectBase* drive = Select(riser);
    // The riser is still a linear element, although its projection has no length, so it goes to
    // the same creator type as a pipe lying in the plan.
    ASSERT_EQ(drive->m_elementType, 1);
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(1);
    quil::TemporaryDimensionReferenceSelector* selector = MakeSelector(drive);
    // Seen end-on the riser has no length or angle of its own.
    EXPECT_TRUE(creator->CreateSelfDimension(m_view, selector, drive));
    // True with an empty list means that there was nothing to measure, which is a normal outcome
    // and not a failure.
    EXPECT_EQ(drive->GetTemporaryDimensionCount(), 0);
    ASSERT_TRUE(creator->CreateReferenceDimension(m_view, selector, drive));

    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(drive);
    EXPECT_TRUE(ValuesAre(lengths, {500.0, 1000.0}));
    for (const ITemporaryLengthDimension* length : lengths)
    {
        EXPECT_FALSE(length->IsSameDirectionOnly());
    }
}

// The pipe is 5000 long, from 3000 in X and 4000 in Y. Its right-hand normal is (0.8, -0.6), and
// the grid's first point gives -700 * 0.8 + 2600 * 0.6 = 1000. For the plane the left-hand normal
// (-0.8, 0.6) gives 2160 - 660 = 1500.
TEST_F(ReferenceDimensions, SelectedPipeGetsItsOwnAndItsReferenceDimensions)
{
    // A pipe along (0.6, 0.8) through the origin; across it, a parallel grid 1000 to its right and a
    // parallel reference plane 1500 to its left.
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(-1500, -2000, 0), Vector3d(1500, 2000, 0));
    zorv::IElement* grid = m_scene->AddGrid(Vector3d(-700, -2600, 0), Vector3d(2300, 1400, 0));
    zorv::IElement* plane = m_scene->AddReferencePlane(Vector3d(-2700, -1100, 0), Vector3d(300, 2900, 0));

    quil::TemporaryDimensionDriveObjectBase* drive = Select(pipe);
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator =
        TemporaryDimensionCreatorFactory::Create(drive->m_elementType);
    quil::TemporaryDimensionReferenceSelector* selector = MakeSelector(drive);
    // Own dimensions come before reference dimensions. The list keeps the order of creation, and
    // the checks below rely on it when they take index 0 as the own length and the later ones as
    // reference lengths.
    ASSERT_TRUE(creator->CreateSelfDimension(m_view, selector, drive));
    ASSERT_TRUE(creator->CreateReferenceDimension(m_view, selector, drive));

    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(drive);
    ASSERT_EQ(lengths.size(), 3u);
    // Own length first.
    EXPECT_NEAR(lengths[0]->GetValue(), 5000.0, 1e-6);
    EXPECT_EQ(lengths[0]->GetDrivedType(), 1);
    const std::vector<quil::ITemporaryArcDimension*> angles =
        creatortest::DimensionsOfKind<quil::ITemporaryArcDimension>(drive);
    ASSERT_EQ(angles.size(), 1u);
    // The arguments are x before y because the angle starts at the up direction: atan2(0.6, 0.8)
    // is about 36.87 degrees. Measured from the right direction it would be about 53.13.
    EXPECT_NEAR(angles[0]->GetValue(), std::atan2(0.6, 0.8) * 180.0 / zorv::Constants::MATH_PI, 1e-6);

    // Reference dimensions across the pipe, ahead of each own reference.
    EXPECT_NEAR(lengths[1]->GetValue(), 1000.0, 1e-6);
    EXPECT_EQ(lengths[1]->GetOtherReference()->GetElementId(), grid->GetElementId());
    EXPECT_NEAR(lengths[2]->GetValue(), 1500.0, 1e-6);
    EXPECT_EQ(lengths[2]->GetOtherReference()->GetElementId(), plane->GetElementId());
    // Starts at 1 to pass over the own length, whose driven type is 1 where the reference lengths
    // have 2.
    for (std::size_t i = 1; i < lengths.size(); ++i)
    {
        EXPECT_EQ(lengths[i]->GetDrivedType(), 2);
        EXPECT_TRUE(lengths[i]->IsSameDirectionOnly());
    }
}

// The grid at x = 0 is 1000 from the device and the plane at x = -2000 is 3000 away. Distance
// alone would therefore choose the grid on both builds, and a plane in the second result can come
// only from the recorded replacement.
TEST_F(ReferenceDimensions, ReplacedReferenceIsUsedOnTheRebuild)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
    zorv::IElement* grid = m_scene->AddGrid(Vector3d(0, -3500, 0), Vector3d(0, 3500, 0));
    zorv::IElement* plane = m_scene->AddReferencePlane(Vector3d(-2000, -3500, 0), Vector3d(-2000, 3500, 0));
    m_scene->AddGrid(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0));

    quil::TemporaryDimensionDriveObjectBase* drive = Select(device);
    ASSERT_TRUE(BuildReferenceDimensions(drive, 0));
    ITemporaryLengthDimension* alongX = FindAlong(LengthDimensionsOf(drive), ModelView(), Vector3d::UnitX);
    ASSERT_NE(alongX, nullptr);
    ASSERT_EQ(alongX->GetOtherReference()->GetElementId(), grid->GetElementId());
    EXPECT_NEAR(alongX->GetValue(), 1000.0, 1e-6);

    // The user drags the far end from the grid onto the reference plane.
    alongX->SetOtherReference(quil::ITemporaryDimensionPositioningReference::Create(plane, 2, 0.5));
    quil::TemporaryDimensionReferenceRelationshipManager* relations =
        quil::TemporaryDimensionReferenceRelationshipManager::Get();
    // Must run after SetOtherReference, because it records the reference that the dimension holds
    // now, and before the clear below, which drops the dimension together with that reference.
    ASSERT_TRUE(relations->AddModifiedReferenceRelationship(alongX->GetOtherReference(), true));

    drive->ClearTemporaryDimensions();
    // Runs the kept creator again rather than the helper, which would make a new one. The new
    // selector has to find the references afresh, with the grid still in the scene.
    ASSERT_TRUE(m_creator->CreateReferenceDimension(m_view, MakeSelector(drive), drive));
    const std::vector<ITemporaryLengthDimension*> rebuilt = LengthDimensionsOf(drive);
    ASSERT_EQ(rebuilt.size(), 2u);
    // The earlier pointer belonged to the cleared list, so the dimension is looked up again in the
    // rebuilt one.
    alongX = FindAlong(rebuilt, ModelView(), Vector3d::UnitX);
    ASSERT_NE(alongX, nullptr);
    EXPECT_EQ(alongX->GetOtherReference()->GetElementId(), plane->GetElementId());
    // 1000 - -2000 = 3000, measured to the farther plane even though the grid is still there at
    // 1000.
    EXPECT_NEAR(alongX->GetValue(), 3000.0, 1e-6);
    ITemporaryLengthDimension* alongY = FindAlong(rebuilt, ModelView(), Vector3d::UnitY);
    ASSERT_NE(alongY, nullptr);
    // Replacing the far end in one direction leaves the other alone: along Y the device still
    // measures 1500 to the grid at y = 0.
    EXPECT_NEAR(alongY->GetValue(), 1500.0, 1e-6);
}

// The grid is within reach, 1000 away, so the empty result comes from the null selector and not
// from an empty scene. The call still returns true and reports the problem by warnings alone;
// their number, two, equals the number of directions in which a device is measured.
TEST_F(ReferenceDimensions, CategoryWayWithoutSelectorFindsNothing)
{
    m_scene->AddGrid(Vector3d(0, -3500, 0), Vector3d(0, 3500, 0));
    zorv::IElement* device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
    quil::TemporaryDimensionDriveObjectBase* drive = Select(device);
    zorv::OwnerPtr<ITemporaryDimensionCreator> creator = TemporaryDimensionCreatorFactory::Create(0);

    EXPECT_TRUE(creator->CreateReferenceDimension(m_view, nullptr, drive));
    EXPECT_EQ(drive->GetTemporaryDimensionCount(), 0);
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pSelector为空"), 2);
}

// Unlike a null selector, a missing host makes the call fail. The grid 2000 away would give a
// result if the proxy fell back to the search by category, so the final count of zero shows that
// no such fallback takes place.
TEST_F(ReferenceDimensions, HostWayNeedsAHost)
{
    zorv::IElement* wall = m_scene->AddWall(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0), 200.0);
    m_scene->AddGrid(Vector3d(3000, -3500, 0), Vector3d(3000, 3500, 0));
    quil::TemporaryDimensionPointProxyDriveObject* proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
    proxy->SetIsOnHost(true);
    PlacePoints(proxy, {Vector3d(1000, 0, 0)});

    // On a host without its id.
    EXPECT_FALSE(BuildReferenceDimensions(proxy, 0));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"hostId无效"), 1);

    // On a host that is gone.
    proxy->SetHostId(wall->GetElementId());
    ASSERT_TRUE(m_scene->DeleteElement(wall->GetElementId()));
    EXPECT_FALSE(BuildReferenceDimensions(proxy, 0));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pHostElement为空"), 1);
    EXPECT_EQ(proxy->GetTemporaryDimensionCount(), 0);
}

// A point proxy on a wall along X between grids at x = -2000 and x = 3000, 1000 wide.
class HostedProxy : public ReferenceDimensions
{
protected:
    // The base set-up comes first because the scene and the proxy helper used below depend on it.
    // The host flag and the host id are both needed, as the flag alone makes the build fail. The
    // width of 1000 puts the edges 500 to either side of the placed point.
    void SetUp() override
    {
        ReferenceDimensions::SetUp();
        m_wall = m_scene->AddWall(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0), 200.0);
        m_scene->AddGrid(Vector3d(-2000, -3500, 0), Vector3d(-2000, 3500, 0));
        m_scene->AddGrid(Vector3d(3000, -3500, 0), Vector3d(3000, 3500, 0));
        m_proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
        m_proxy->SetIsOnHost(true);
        m_proxy->SetHostId(m_wall->GetElementId());
        m_proxy->SetObjectDirection(Vector3d::UnitX);
        m_proxy->SetWidth(1000.0);
    }

    zorv::IElement* m_wall = nullptr;
    quil::TemporaryDimensionPointProxyDriveObject* m_proxy = nullptr;
};

TEST_F(HostedProxy, EachEdgeMeasuresAheadOnItsOwnSide)
{
    // One proxy runs through all the cases, so a case has to set everything it depends on.
    // Reversing the Y direction swaps sides 1 and 2 while the values stay the same. Insert types 0
    // and 1 list the left edge first.
    struct Case
    {
        const char* name;
        Vector3d yDirection;
        int insertType;
        double firstValue;
        int firstSide;
        double secondValue;
        int secondSide;
    };
    // The left edge (x = 500) stands 2500 from the left grid, the right edge (x = 1500) 1500 from the right
    // one.
    const Case cases[] = {
        {"opening +Y", Vector3d::UnitY, 0, 2500.0, 2, 1500.0, 1},
        {"opening -Y", -Vector3d::UnitY, 1, 2500.0, 1, 1500.0, 2},
        {"insert type 2 lists the right edge first", Vector3d::UnitY, 2, 1500.0, 1, 2500.0, 2},
    };
    for (const Case& c : cases)
    {
        // Without this the two lengths of the previous case would still be listed and the size
        // check would fail.
        m_proxy->ClearTemporaryDimensions();
        m_proxy->SetYDirection(c.yDirection);
        // On a host the insert type changes the order of the two edges and not their place: the
        // point stays in the middle, at x = 1000, in all three cases. With a target point it does
        // move the anchor.
        m_proxy->SetInsertType(c.insertType);
        PlacePoints(m_proxy, {Vector3d(1000, 0, 0)});
        ASSERT_TRUE(BuildReferenceDimensions(m_proxy, 0)) << c.name;

        const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
        ASSERT_EQ(lengths.size(), 2u) << c.name;
        EXPECT_NEAR(lengths[0]->GetValue(), c.firstValue, 1e-6) << c.name;
        // The left edge is 2500 from the right grid as well (3000 - 500), so its value alone would
        // not reveal a measurement in the wrong direction. The side is checked along with it.
        EXPECT_EQ(lengths[0]->GetSide(), c.firstSide) << c.name;
        EXPECT_NEAR(lengths[1]->GetValue(), c.secondValue, 1e-6) << c.name;
        EXPECT_EQ(lengths[1]->GetSide(), c.secondSide) << c.name;
        for (const ITemporaryLengthDimension* length : lengths)
        {
            EXPECT_TRUE(length->IsSameDirectionOnly()) << c.name;
            EXPECT_EQ(length->GetDrivenElementId(), zorv::ElementId::InvalidID) << c.name;
            EXPECT_NE(zorv::Query<quil::ITemporaryDimensionProxyReference>(length->GetTargetReference()),
                      nullptr);
        }
    }
}

struct TargetCase
{
    const char* name;
    int insertType;
    Vector3d target;
    Vector3d yDirection;
    // When false, the build succeeds with an empty list, and value, anchor and side are not looked
    // at.
    bool made;
    double value;
    Vector3d anchor;
    // 1 or 2 for the two sides, and 0 when none can be told because the opening direction points
    // along the view.
    int side;
};

// GoogleTest finds this overload through the namespace of TargetCase and prints the case name in
// messages instead of the raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name;
}

class TargetPoint : public ReferenceDimensions, public ::testing::WithParamInterface<TargetCase>
{
};

// The value is the offset from anchor to target along the element; the part across it is dropped.
// With InsertAtStart the anchor is half the width before the point, at -500, so 3000 - -500 =
// 3500, and the 200 in Y does not count.
TEST_P(TargetPoint, MeasuresFromTheAnchorAlongTheElement)
{
    const TargetCase& c = GetParam();
    quil::TemporaryDimensionPointProxyDriveObject* proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
    // Deliberately not of unit length. The anchors are still expected at 500 from the point, half
    // the width, so the length of this vector must not scale them.
    proxy->SetObjectDirection(Vector3d(2.0, 0.0, 0.0));
    proxy->SetWidth(1000.0);
    proxy->SetInsertType(c.insertType);
    proxy->SetYDirection(c.yDirection);
    proxy->SetUseTargetPoint(true);
    proxy->SetTargetPoint(c.target);
    PlacePoints(proxy, {Vector3d::Zero});

    ASSERT_TRUE(BuildReferenceDimensions(proxy, 0));
    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(proxy);
    // In the case without offset the anchor is at x = -500 and so is the target. The 700 between
    // them lies wholly across the element, so there is nothing to measure along it.
    if (!c.made)
    {
        EXPECT_TRUE(lengths.empty());
        return;
    }
    ASSERT_EQ(lengths.size(), 1u);
    const ITemporaryLengthDimension* length = lengths[0];
    EXPECT_NEAR(length->GetValue(), c.value, 1e-6);
    EXPECT_EQ(length->GetSide(), c.side);
    EXPECT_TRUE(length->IsSameDirectionOnly());
    EXPECT_EQ(length->GetDrivedType(), 2);
    const auto* anchor = zorv::Query<quil::ITemporaryDimensionProxyReference>(length->GetTargetReference());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetPointIndex(), 0);
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(anchor->GetCoordinate(ModelView()).GetOrigin(), c.anchor, 1e-9));
    // The far end is a bare place in the view, exactly at the target point, and not a reference on
    // some element.
    EXPECT_NE(zorv::Query<quil::ITemporaryDimensionDirectionReference>(length->GetOtherReference()), nullptr);
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(
        length->GetOtherReference()->GetCoordinate(ModelView()).GetOrigin(), c.target, 1e-9));
}

// The last argument builds the test names from the case names. GoogleTest requires them to be
// unique and made of letters, digits and underscores, so a new case needs such a name.
INSTANTIATE_TEST_SUITE_P(Cases, TargetPoint,
                         ::testing::Values(TargetCase{"InsertAtStart", 0, Vector3d(3000, 200, 0),
                                                      Vector3d::UnitY, true, 3500.0, Vector3d(-500, 0, 0), 1},
                                           TargetCase{"InsertAtMiddle", 1, Vector3d(3000, 200, 0),
                                                      Vector3d::UnitY, true, 3000.0, Vector3d::Zero, 1},
                                           TargetCase{"InsertAtEnd", 2, Vector3d(3000, 200, 0),
                                                      Vector3d::UnitY, true, 2500.0, Vector3d(500, 0, 0), 1},
                                           TargetCase{"TargetBehind", 1, Vector3d(-2000, 200, 0),
                                                      Vector3d::UnitY, true, 2000.0, Vector3d::Zero, 2},
                                           TargetCase{"OpeningAlongTheViewGivesNoSide", 1,
                                                      Vector3d(3000, 200, 0), Vector3d::UnitZ, true, 3000.0,
                                                      Vector3d::Zero, 0},
                                           TargetCase{"NoOffsetAlongTheElement", 0, Vector3d(-500, 700, 0),
                                                      Vector3d::UnitY, false, 0.0, Vector3d::Zero, 0}),
                         [](const ::testing::TestParamInfo<TargetCase>& info)
                         { return std::string(info.param.name); });

// Insert types 0, 1 and 2 have an anchor; 3 has none, so the call fails with a warning. A zero
// offset, by contrast, is a success without a dimension.
TEST_F(ReferenceDimensions, TargetPointWithAnUnknownInsertTypeFails)
{
    quil::TemporaryDimensionPointProxyDriveObject* proxy = MakePointProxy(Categories::BICU_PIPING_DEVICE);
    proxy->SetInsertType(3);
    proxy->SetUseTargetPoint(true);
    proxy->SetTargetPoint(Vector3d(3000, 0, 0));
    PlacePoints(proxy, {Vector3d::Zero});

    EXPECT_FALSE(BuildReferenceDimensions(proxy, 0));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"未知的插入类型"), 1);
    EXPECT_EQ(proxy->GetTemporaryDimensionCount(), 0);
}

// A duct being drawn from a point snapped onto a straight pipe from (-3000, 0) to (3000, 0).
class SnapPath : public ReferenceDimensions
{
protected:
    void SetUp() override
    {
        ReferenceDimensions::SetUp();
        m_pipe = m_scene->AddPipe(Vector3d(-3000, 0, 0), Vector3d(3000, 0, 0));
        m_proxy = MakeLinearProxy(Categories::BICU_HVAC_CURVE);
    }

    // Places a single point, so any dimension must come from the snap and not from a drawn line.
    // The snap is owned by this function and handed on as a plain pointer; it stays alive until
    // the build has returned.
    bool DrawFrom(int snapType, const Vector3d& point, const zorv::IElement* snapped)
    {
        zorv::OwnerPtr<zorv::ISnap> snap = Scene::MakeSnap(snapType, point, snapped);
        PlacePoints(m_proxy, {point}, snap.get());
        return BuildReferenceDimensions(m_proxy, 1);
    }

    zorv::IElement* m_pipe = nullptr;
    quil::TemporaryDimensionProxyDriveObjectBase* m_proxy = nullptr;
};

// From x = 500 the grid is 1500 away and the nearer pipe end 2500. The drawn point takes the
// pipe's direction as its own, which is why its reference is expected along X.
TEST_F(SnapPath, OnCurveMeasuresAlongThePipeToTheNearestReference)
{
    zorv::IElement* grid = m_scene->AddGrid(Vector3d(2000, -3500, 0), Vector3d(2000, 3500, 0));
    ASSERT_TRUE(DrawFrom(zorv::ISnap::OnCurve, Vector3d(500, 0, 0), m_pipe));

    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NEAR(lengths[0]->GetValue(), 1500.0, 1e-6);
    EXPECT_EQ(lengths[0]->GetOtherReference()->GetElementId(), grid->GetElementId());
    const auto* own = zorv::Query<quil::ITemporaryDimensionProxyReference>(lengths[0]->GetTargetReference());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPointIndex(), 0);
    EXPECT_TRUE(IsAlong(own, ModelView(), Vector3d::UnitX));
    EXPECT_TRUE(lengths[0]->IsSameDirectionOnly());
    EXPECT_EQ(lengths[0]->GetDrivedType(), 2);
}

// With no grid or plane, the ends of the pipe serve instead. From x = 1000 they are 2000 and 4000
// away, and the nearer one is taken.
TEST_F(SnapPath, WithoutReferencesItMeasuresToTheSnappedElementsNearerEnd)
{
    ASSERT_TRUE(DrawFrom(zorv::ISnap::OnCurve, Vector3d(1000, 0, 0), m_pipe));
    std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NEAR(lengths[0]->GetValue(), 2000.0, 1e-6);
    EXPECT_EQ(lengths[0]->GetOtherReference()->GetElementId(), m_pipe->GetElementId());

    // Snapped on the end itself: along the pipe, to the other end.
    m_proxy->ClearTemporaryDimensions();
    // The end under the point is at distance zero and cannot close a dimension, so the far end is
    // used: 3000 - -3000 = 6000.
    ASSERT_TRUE(DrawFrom(zorv::ISnap::OnCurve, Vector3d(3000, 0, 0), m_pipe));
    lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NEAR(lengths[0]->GetValue(), 6000.0, 1e-6);
}

// This snap turns the measuring direction by a right angle, to Y, and the grid is 2500 - 1500 =
// 1000 from the point.
TEST_F(SnapPath, SquareToAnEndMeasuresAcrossThePipe)
{
    m_scene->AddGrid(Vector3d(-4500, 2500, 0), Vector3d(4500, 2500, 0));
    ASSERT_TRUE(DrawFrom(zorv::ISnap::PerpendicularToEnd, Vector3d(-3000, 1500, 0), m_pipe));
    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NEAR(lengths[0]->GetValue(), 1000.0, 1e-6);
    EXPECT_TRUE(IsAlong(lengths[0]->GetTargetReference(), ModelView(), Vector3d::UnitY));
}

TEST_F(SnapPath, NothingAcrossAndNoEndAcrossGivesNoDimension)
{
    // The pipe's ends face along it, so they cannot close a dimension across it.
    ASSERT_TRUE(DrawFrom(zorv::ISnap::PerpendicularToEnd, Vector3d(-3000, 1500, 0), m_pipe));
    EXPECT_EQ(m_proxy->GetTemporaryDimensionCount(), 0);
}

// The grid would give 1500 for a point on the curve at x = 500, so the zero counts come from the
// snap type, the curved element and the missing element in turn. All three calls return true, and
// as none adds a dimension, no clear is needed between them.
TEST_F(SnapPath, OtherSnapsAndArcsGiveNoSnapDimension)
{
    m_scene->AddGrid(Vector3d(2000, -3500, 0), Vector3d(2000, 3500, 0));
    zorv::IElement* arc =
        m_scene->AddArcPipe(Vector3d(-2000, -3000, 0), Vector3d(2000, -3000, 0), Vector3d(0, -1000, 0));

    EXPECT_TRUE(DrawFrom(zorv::ISnap::EndPoint, Vector3d(500, 0, 0), m_pipe));
    EXPECT_EQ(m_proxy->GetTemporaryDimensionCount(), 0);
    EXPECT_TRUE(DrawFrom(zorv::ISnap::OnCurve, Vector3d(0, -1000, 0), arc));
    EXPECT_EQ(m_proxy->GetTemporaryDimensionCount(), 0);
    EXPECT_TRUE(DrawFrom(zorv::ISnap::OnCurve, Vector3d(500, 0, 0), nullptr));
    EXPECT_EQ(m_proxy->GetTemporaryDimensionCount(), 0);
}

// In plan the riser has no direction to measure along, so the grid 1000 away stays unused and the
// call still succeeds.
TEST_F(SnapPath, RiserSeenEndOnGivesNoSnapDirection)
{
    zorv::IElement* riser = m_scene->AddPipe(Vector3d(1000, 1000, 0), Vector3d(1000, 1000, 3000));
    m_scene->AddGrid(Vector3d(2000, -3500, 0), Vector3d(2000, 3500, 0));
    EXPECT_TRUE(DrawFrom(zorv::ISnap::OnCurve, Vector3d(1000, 1000, 0), riser));
    EXPECT_EQ(m_proxy->GetTemporaryDimensionCount(), 0);
}

// The raw distance to the pipe's end is 3000 - 1030 = 1970. Rounded to the step of 100 it becomes
// 2000, and the point itself moves back to x = 1000 to match.
TEST_F(SnapPath, RerunMovesTheFirstPointToAWholeStep)
{
    // Two pixels are 20: the step is 100.
    Scene::SetIncrementSnap(true, false, {100.0, 1000.0});
    ASSERT_TRUE(DrawFrom(zorv::ISnap::OnCurve, Vector3d(1030, 0, 0), m_pipe));

    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(m_proxy->GetPoint(0), Vector3d(1000, 0, 0), 1e-9));
    const std::vector<ITemporaryLengthDimension*> lengths = LengthDimensionsOf(m_proxy);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NEAR(lengths[0]->GetValue(), 2000.0, 1e-6);
    // The build measures again after moving the point. A single element in the scene shows that
    // the dimension of the first pass does not stay behind.
    EXPECT_EQ(m_scene->GetTemporaryDimensionElements().size(), 1u);
}

} // namespace
