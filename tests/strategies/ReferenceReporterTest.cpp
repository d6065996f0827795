// The module's reference reporter against a small plan scene: grids, pipes, a riser and linked walls.

#include "BehaviorFileTestSupport.h"

#include "ITemporaryDimensionReferenceReporterFactory.h"
#include "references/BraskTemporaryDimensionBehaviorConfig.h"
#include "references/QuilTemporaryDimensionReferenceReporter.h"

#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Model.h"

#include <gtest/gtest.h>

namespace
{

using namespace strategiestest;
using quil::IReferenceReportContext;
using quil::ITemporaryDimensionReference;
using zorv::Vector3d;
using ReferenceList = std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>;

// Builds a report context from an element, a strategy name, a view, a position and a direction,
// lets a new reporter append to a list, and compares what was appended with expected types,
// factors and planes. The returned flag and the list are separate results: a report can succeed
// and add nothing, or fail after adding something. The module's last mask outlives a single
// report, so SetUp sets it to 255 before a test body runs. The derived fixture adds a linked wall
// and a device for the rule that looks for wall faces.
const Vector3d X = Vector3d::UnitX;
const Vector3d Y = Vector3d::UnitY;

// What one reported reference is expected to be.
struct Expected
{
    // Positioning references: the direction type and the factor; -1 for a graphics-node reference.
    int directionType;
    // Compared only for positioning references. The values used are 0.0 at a point or a line's
    // start, 0.5 at its middle and 1.0 at its end; rows of type -1 carry a 0.0 that is not looked
    // at.
    double factor;
    // Where the reference's frame must sit in the plan view, within 1e-6 per comparison.
    Vector3d origin;
    // The frame's Z axis up to its sense.
    Vector3d normal;
};

// Common ground for the reporter tests: a plan view, a known mask, and helpers that run a report
// and check its references. The helpers read m_pModelView, so they can be used only after SetUp.
class ReferenceReporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_pUiView = m_scene.AddPlanView();
        m_pModelView = platform::testing::Scene::GetModelView(m_pUiView);
        // Keep the mask the module starts with: bit 0x100 clear.
        SetLastStrategyValue(255);
    }

    // Reads a point record of that value, which the module keeps as its last mask.
    void SetLastStrategyValue(int32_t value)
    {
        // The lookup is called for its side effect, and its result is dropped. The record has to
        // be written before the call and is needed for this one read, so the file goes away again
        // afterwards.
        m_files.Write(Root(Record(PointRecordName, std::to_string(value))));
        brask::UtilGetStrategyGroupByConfig(zorv::BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, nullptr);
        m_files.Remove();
        // A failed assertion leaves this helper only; the calling test goes on. It guards against
        // a record that was not picked up, which would leave the tests running with some other
        // mask.
        ASSERT_EQ(brask::s_lastStrategyValue, value);
    }

    // The position matters to the tests that look for wall faces, and these pass the device's
    // point or one beyond the wall. The others leave it at the origin.
    IReferenceReportContext Context(const zorv::IElement* element, const std::wstring& strategy,
                                    const Vector3d& direction,
                                    const Vector3d& position = Vector3d::Zero) const
    {
        IReferenceReportContext context;
        context.pElement = element;
        context.strategyName = strategy;
        context.pModelView = m_pModelView;
        context.position = position;
        context.direction = direction;
        return context;
    }

    // A new reporter serves each call, so nothing can carry over inside the reporter object. The
    // list is handed on as it is and may already hold entries from earlier reports.
    bool Report(const IReferenceReportContext& context, ReferenceList& references)
    {
        quil::TemporaryDimensionReferenceReporter reporter;
        return reporter.Report(context, references);
    }

    // Compares the list in order, entry by entry, and expects all entries to belong to the one
    // element. The size is asserted first because the loop indexes the list by the expected count.
    void ExpectReferences(const ReferenceList& references, const std::vector<Expected>& expected,
                          const zorv::IElement* element) const
    {
        ASSERT_EQ(references.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE("reference " + std::to_string(i));
            const ITemporaryDimensionReference* pReference = references[i].get();
            ASSERT_NE(pReference, nullptr);
            EXPECT_EQ(pReference->GetElementId(), element->GetElementId());
            const auto* pPositioning =
                zorv::Query<const quil::ITemporaryDimensionPositioningReference>(pReference);
            // The two kinds exclude each other here: a negative type demands a graphics-node
            // reference that does not also answer as a positioning one.
            if (expected[i].directionType < 0)
            {
                EXPECT_EQ(pPositioning, nullptr);
                EXPECT_NE(zorv::Query<const quil::ITemporaryDimensionGraphicsNodeReference>(pReference),
                          nullptr);
            }
            else
            {
                ASSERT_NE(pPositioning, nullptr);
                EXPECT_EQ(pPositioning->GetDirectionType(), expected[i].directionType);
                EXPECT_DOUBLE_EQ(pPositioning->GetFactor(), expected[i].factor);
            }
            const zorv::Coordinate3d frame = pReference->GetCoordinate(m_pModelView);
            EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(frame.GetOrigin(), expected[i].origin, 1e-6))
                << frame.GetOrigin().X << ", " << frame.GetOrigin().Y << ", " << frame.GetOrigin().Z;
            // Has to be checked besides the parallel test, because a zero vector counts as
            // parallel to any normal and would let a frame without a plane pass.
            EXPECT_FALSE(frame.GetZ().IsZero());
            EXPECT_TRUE(zorv::Vector3dUtils::IsParallel(frame.GetZ(), expected[i].normal, 1e-9))
                << frame.GetZ().X << ", " << frame.GetZ().Y << ", " << frame.GetZ().Z;
        }
    }

    // The distance that a length dimension from `point` to the reference would show.
    double MeasuredDistance(const Vector3d& point, const ITemporaryDimensionReference* reference) const
    {
        // Projects the offset from the plane's origin onto the unit normal. For the point (500, 0,
        // 0) and a plane through (0, 0, 0) with normal X this gives 500. The normal is normalized
        // so that its length cannot scale the result, and the absolute value is taken because its
        // sense is not fixed.
        const zorv::Coordinate3d frame = reference->GetCoordinate(m_pModelView);
        return std::fabs((point - frame.GetOrigin()).Dot(frame.GetZ().GetNormalized()));
    }

    // The scene owns the setting of the test, while the raw pointers below stay null until SetUp
    // takes them from it.
    platform::testing::Scene m_scene;
    BehaviorFileDirectory m_files;
    zorv::IUiView* m_pUiView = nullptr;
    zorv::IModelView* m_pModelView = nullptr;
};

TEST_F(ReferenceReporterTest, PointFamilyBetweenTwoGrids)
{
    const Vector3d familyPoint(500.0, 0.0, 0.0);
    zorv::IElement* pFamily = m_scene.AddPointFamily(familyPoint, X);
    zorv::IElement* pLeftGrid = m_scene.AddGrid({0.0, -1000.0, 0.0}, {0.0, 1000.0, 0.0});
    zorv::IElement* pRightGrid = m_scene.AddGrid({1200.0, -1000.0, 0.0}, {1200.0, 1000.0, 0.0});

    // The family's own references: only the one standing across the direction passes.
    ReferenceList own;
    // The family offers one reference facing along X, type 0, and one facing along Y, type 1. The
    // direction selects between them by their normals.
    EXPECT_TRUE(Report(Context(pFamily, L"PositionComponent", X), own));
    ExpectReferences(own, {{0, 0.0, familyPoint, X}}, pFamily);
    // Reports append, so without this the X reference would still stand ahead of the Y one.
    own.clear();
    EXPECT_TRUE(Report(Context(pFamily, L"PositionComponent", Y), own));
    ExpectReferences(own, {{1, 0.0, familyPoint, Y}}, pFamily);

    // Each grid lies across the direction: both sides at its middle, measuring to the family.
    ReferenceList left;
    // The grid runs from y = -1000 to y = 1000, so factor 0.5 lands on (0, 0, 0). Types 2 and 3
    // share that place and normal and differ in their type alone.
    EXPECT_TRUE(Report(Context(pLeftGrid, L"PositionComponent", X), left));
    ExpectReferences(left, {{2, 0.5, {0.0, 0.0, 0.0}, X}, {3, 0.5, {0.0, 0.0, 0.0}, X}}, pLeftGrid);
    EXPECT_NEAR(MeasuredDistance(familyPoint, left[0].get()), 500.0, 1e-6);

    ReferenceList right;
    // The reversed direction gives the same pair as X would: only the line of the direction
    // counts, not its sense. The grid at x = 1200 lies 700 from the family at x = 500.
    EXPECT_TRUE(Report(Context(pRightGrid, L"SameCategory", -X), right));
    ExpectReferences(right, {{2, 0.5, {1200.0, 0.0, 0.0}, X}, {3, 0.5, {1200.0, 0.0, 0.0}, X}}, pRightGrid);
    EXPECT_NEAR(MeasuredDistance(familyPoint, right[1].get()), 700.0, 1e-6);

    // Along a grid there is nothing to measure to.
    ReferenceList along;
    // A line that runs with the direction makes the report fail, whereas a point whose references
    // are filtered out still reports success.
    EXPECT_FALSE(Report(Context(pLeftGrid, L"PositionComponent", Y), along));
    EXPECT_TRUE(along.empty());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ReferenceReporterTest, PipeAcrossOrAlongTheDirection)
{
    zorv::IElement* pAcross = m_scene.AddPipe({500.0, -500.0, 0.0}, {500.0, 500.0, 0.0});
    zorv::IElement* pAlong = m_scene.AddPipe({0.0, 800.0, 0.0}, {1000.0, 800.0, 0.0});

    ReferenceList references;
    // The middle of the run from y = -500 to y = 500 is (500, 0, 0), and X crosses the pipe there.
    EXPECT_TRUE(Report(Context(pAcross, L"SameCategory", X), references));
    ExpectReferences(references, {{2, 0.5, {500.0, 0.0, 0.0}, X}, {3, 0.5, {500.0, 0.0, 0.0}, X}}, pAcross);

    ReferenceList none;
    EXPECT_FALSE(Report(Context(pAlong, L"SameCategory", X), none));
    // This pipe is not linked, so the wall strategy ends in the same axis rule and the same
    // refusal.
    EXPECT_FALSE(Report(Context(pAlong, L"WallSideFace", X), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(ReferenceReporterTest, ElementEndPointsStandingAcrossTheDirection)
{
    zorv::IElement* pPipe = m_scene.AddPipe({0.0, 800.0, 0.0}, {1000.0, 800.0, 0.0});

    ReferenceList references;
    // The planes at the pipe's ends stand square to it, so their normals are X. Factors 0.0 and
    // 1.0 give x = 0 and x = 1000.
    EXPECT_TRUE(Report(Context(pPipe, L"ElementEndPoint", X), references));
    ExpectReferences(references, {{4, 0.0, {0.0, 800.0, 0.0}, X}, {4, 1.0, {1000.0, 800.0, 0.0}, X}}, pPipe);

    ReferenceList across;
    // Both end planes are filtered out under Y, yet the report still succeeds. Failure is kept for
    // points that cannot be placed on the geometry.
    EXPECT_TRUE(Report(Context(pPipe, L"ElementEndPoint", Y), across));
    EXPECT_TRUE(across.empty());
}

TEST_F(ReferenceReporterTest, ElementEndPointOffTheGeometryStopsAfterTheEarlierPoints)
{
    zorv::IElement* pPipe = m_scene.AddPipe({0.0, 800.0, 0.0}, {1000.0, 800.0, 0.0});
    // The middle point lies at y = 900, 100 beside a pipe that runs at y = 800, so it has no
    // factor on the line.
    platform::testing::Scene::SetReferencePoints(
        pPipe, {{0.0, 800.0, 0.0}, {500.0, 900.0, 0.0}, {1000.0, 800.0, 0.0}});

    ReferenceList references;
    EXPECT_FALSE(Report(Context(pPipe, L"ElementEndPoint", X), references));
    // The first end was appended before the failure and is not taken back; the third point is
    // valid but no longer reached. A caller must not read a false result as an untouched list.
    ExpectReferences(references, {{4, 0.0, {0.0, 800.0, 0.0}, X}}, pPipe);
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"点不在线上"});
}

TEST_F(ReferenceReporterTest, ThreeReferencePoints)
{
    // A half circle from (0,0) over (500,500) to (1000,0).
    zorv::IElement* pArc = m_scene.AddArcPipe({0.0, 0.0, 0.0}, {1000.0, 0.0, 0.0}, {500.0, 500.0, 0.0});

    ReferenceList references;
    // Three points fit neither the single-point rule nor the two-point axis rule. These strategies
    // then add nothing and still report success, which the shared list shows after both calls.
    EXPECT_TRUE(Report(Context(pArc, L"SameCategory", X), references));
    EXPECT_TRUE(Report(Context(pArc, L"PositionComponent", Y), references));
    EXPECT_TRUE(references.empty());

    // The end points stand across Y, the top of the arc across X.
    EXPECT_TRUE(Report(Context(pArc, L"ElementEndPoint", Y), references));
    // The end-point planes stand across the curve's tangent. With the centre at (500, 0) and a
    // radius of 500, the tangent at both ends runs along Y, and the two references come in the
    // order of the points.
    ASSERT_EQ(references.size(), 2u);
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(references[0]->GetCoordinate(m_pModelView).GetOrigin(),
                                             Vector3d::Zero, 1e-6));
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(references[1]->GetCoordinate(m_pModelView).GetOrigin(),
                                             {1000.0, 0.0, 0.0}, 1e-6));

    ReferenceList top;
    // At (500, 500) the tangent runs along X, so now the middle point passes and the two ends are
    // filtered out.
    EXPECT_TRUE(Report(Context(pArc, L"ElementEndPoint", X), top));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(top[0]->GetCoordinate(m_pModelView).GetOrigin(),
                                             {500.0, 500.0, 0.0}, 1e-6));
}

TEST_F(ReferenceReporterTest, RiserTakesThePointRuleUnderEveryStrategy)
{
    // Both ends share x = 200 and y = 200, so the pipe is a single point when seen in plan, and
    // the references are placed at its foot with z = 0.
    const Vector3d foot(200.0, 200.0, 0.0);
    zorv::IElement* pRiser = m_scene.AddPipe(foot, {200.0, 200.0, 3000.0});
    // Linked on purpose: together with WallSideFace this could lead into the wall rule, but the
    // riser is still handled as a point.
    platform::testing::Scene::SetLinked(pRiser, true);

    for (const std::wstring strategy : {L"SameCategory", L"PositionComponent", L"WallSideFace"})
    {
        // Copying wide characters one by one into a narrow string is enough here because the
        // strategy names are plain ASCII.
        SCOPED_TRACE(std::string(strategy.begin(), strategy.end()));
        ReferenceList alongX;
        EXPECT_TRUE(Report(Context(pRiser, strategy, X), alongX));
        ExpectReferences(alongX, {{0, 0.0, foot, X}}, pRiser);
        ReferenceList alongY;
        EXPECT_TRUE(Report(Context(pRiser, strategy, Y), alongY));
        ExpectReferences(alongY, {{1, 0.0, foot, Y}}, pRiser);
    }
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ReferenceReporterTest, NoPointsNullElementAndNullView)
{
    zorv::IElement* pFamily = m_scene.AddPointFamily({500.0, 0.0, 0.0}, X);
    zorv::IElement* pGrid = m_scene.AddGrid({0.0, -1000.0, 0.0}, {0.0, 1000.0, 0.0});

    // Earlier entries stay first.
    ReferenceList references;
    ASSERT_TRUE(Report(Context(pGrid, L"PositionComponent", X), references));
    // The address of the owned object stays the same when the list grows, because only the owning
    // pointers move. That makes it usable for the comparison at the end.
    const ITemporaryDimensionReference* pFirst = references[0].get();

    // An element without reference points adds nothing and is no failure, so the count remains at
    // the grid's two entries.
    platform::testing::Scene::SetReferencePoints(pFamily, {});
    EXPECT_TRUE(Report(Context(pFamily, L"SameCategory", X), references));
    EXPECT_EQ(references.size(), 2u);

    // A null element is a failure with one warning, and the entries already in the list survive
    // it.
    EXPECT_FALSE(Report(Context(nullptr, L"SameCategory", X), references));
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"pElement为空"});
    zorv::DebugMessageMgr::ClearWarnings();

    // Without a view no reference passes the filter.
    zorv::IElement* pOther = m_scene.AddPointFamily({800.0, 0.0, 0.0}, X);
    IReferenceReportContext context = Context(pOther, L"SameCategory", X);
    // A missing view does not fail this report. The family's two candidate references cannot be
    // given a plane, which accounts for the two warnings, and both are dropped.
    context.pModelView = nullptr;
    EXPECT_TRUE(Report(context, references));
    EXPECT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0].get(), pFirst);
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pModelView为空"), 2);
}

// A reference without a plane normal stands across no direction, also not across the zero direction that
// every normal is parallel to.
TEST_F(ReferenceReporterTest, ReferenceWithoutANormalNeverPasses)
{
    zorv::IElement* pFacing = m_scene.AddPointFamily({500.0, 0.0, 0.0}, X);
    zorv::IElement* pUndirected = m_scene.AddPointFamily({800.0, 0.0, 0.0}, Vector3d::Zero);
    // Secures the premise of the test: a family without a facing direction yields a frame whose Z
    // axis is zero. If it had a normal, the checks below would show nothing about the missing one.
    ASSERT_TRUE(quil::ITemporaryDimensionPositioningReference::Create(pUndirected, 0, Vector3d::Zero)
                    ->GetCoordinate(m_pModelView)
                    .GetZ()
                    .IsZero());

    ReferenceList facing;
    // The zero direction lets both of a normal family's references through. An empty result in the
    // loop below is therefore due to the missing normal and not to the direction.
    EXPECT_TRUE(Report(Context(pFacing, L"PositionComponent", Vector3d::Zero), facing));
    ExpectReferences(facing, {{0, 0.0, {500.0, 0.0, 0.0}, X}, {1, 0.0, {500.0, 0.0, 0.0}, Y}}, pFacing);

    for (const Vector3d& direction : {X, Y, Vector3d::Zero})
    {
        ReferenceList references;
        EXPECT_TRUE(Report(Context(pUndirected, L"PositionComponent", direction), references));
        // A point has no geometry to carry an end-point reference's plane.
        EXPECT_TRUE(Report(Context(pFacing, L"ElementEndPoint", direction), references));
        EXPECT_TRUE(references.empty());
    }
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Adds a linked wall and a device 400 in front of its near side face, so that a report can be
// followed from the picking of a face to the axis rule that replaces it.
class LinkedWallReporterTest : public ReferenceReporterTest
{
protected:
    void SetUp() override
    {
        // The base part has to run first, since it resets the world; a wall or device added before
        // that would not belong to the fresh setting.
        ReferenceReporterTest::SetUp();
        // Location line y = 1000, side faces at y = 900 and y = 1100, 3000 high.
        m_pWall = m_scene.AddLinkedWall({0.0, 1000.0, 0.0}, {2000.0, 1000.0, 0.0}, 200.0);
        m_pDevice = m_scene.AddDevice(m_devicePoint, X);
    }

    // Stands at y = 500, halfway along the wall. Its initializer runs at construction, so SetUp
    // can already place the device with it.
    const Vector3d m_devicePoint{1000.0, 500.0, 0.0};
    zorv::IElement* m_pWall = nullptr;
    zorv::IElement* m_pDevice = nullptr;
};

TEST_F(LinkedWallReporterTest, SideFaceFacingTheDevice)
{
    ReferenceList references;
    EXPECT_TRUE(Report(Context(m_pWall, L"WallSideFace", Y, m_devicePoint), references));
    // The origin is the middle of the near face: half of the 2000 length and half of the 3000
    // height. The measured distance stays 400, from y = 500 to y = 900, because the normal is
    // horizontal and the height difference drops out.
    ExpectReferences(references, {{-1, 0.0, {1000.0, 900.0, 1500.0}, Y}}, m_pWall);
    EXPECT_NEAR(MeasuredDistance(m_devicePoint, references[0].get()), 400.0, 1e-6);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(LinkedWallReporterTest, SideFaceHitOnlyAgainstTheDirection)
{
    // From y = 1500 the wall lies behind a direction of +Y. The search also goes the opposite way
    // and takes the first face met there, y = 1100, not the far one at y = 900.
    const Vector3d beyond(1000.0, 1500.0, 0.0);
    ReferenceList references;
    EXPECT_TRUE(Report(Context(m_pWall, L"WallSideFace", Y, beyond), references));
    ExpectReferences(references, {{-1, 0.0, {1000.0, 1100.0, 1500.0}, Y}}, m_pWall);
    EXPECT_NEAR(MeasuredDistance(beyond, references[0].get()), 400.0, 1e-6);
}

TEST_F(LinkedWallReporterTest, WallsOnBothSidesGiveAFaceEach)
{
    // Its faces lie at y = -900 and y = -1100. The device sits between the walls, so one is met
    // along +Y and the other against it, and a report keeps to the face of its own element.
    zorv::IElement* pOtherWall = m_scene.AddLinkedWall({0.0, -1000.0, 0.0}, {2000.0, -1000.0, 0.0}, 200.0);
    ReferenceList references;
    EXPECT_TRUE(Report(Context(m_pWall, L"WallSideFace", Y, m_devicePoint), references));
    EXPECT_TRUE(Report(Context(pOtherWall, L"WallSideFace", Y, m_devicePoint), references));
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[1]->GetElementId(), pOtherWall->GetElementId());
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(references[1]->GetCoordinate(m_pModelView).GetOrigin(),
                                             {1000.0, -900.0, 1500.0}, 1e-6));
}

TEST_F(LinkedWallReporterTest, NoFaceHitLeavesItToTheAxisRuleUnlessBit0x100IsSet)
{
    // Along the wall no face is hit and the axis is not across the direction.
    ReferenceList references;
    // A line along X from y = 500 never meets faces at y = 900 and y = 1100. The axis rule then
    // takes over and fails, since the wall itself runs along X.
    EXPECT_FALSE(Report(Context(m_pWall, L"WallSideFace", X, m_devicePoint), references));
    EXPECT_TRUE(references.empty());

    // 0x1FF is 255 with bit 0x100 added, so the lower bits stay as SetUp left them. With the bit
    // set the axis rule is no longer tried, and finding no face becomes a success that adds
    // nothing.
    SetLastStrategyValue(0x1FF);
    EXPECT_TRUE(Report(Context(m_pWall, L"WallSideFace", X, m_devicePoint), references));
    EXPECT_TRUE(references.empty());
}

TEST_F(LinkedWallReporterTest, OtherStrategiesAndOwnModelWallsTakeTheAxisRule)
{
    ReferenceList references;
    // The strategy name decides: under another one the same linked wall is measured at its
    // location line, y = 1000 and z = 0, instead of at the face y = 900.
    EXPECT_TRUE(Report(Context(m_pWall, L"SameCategory", Y, m_devicePoint), references));
    ExpectReferences(references, {{2, 0.5, {1000.0, 1000.0, 0.0}, Y}, {3, 0.5, {1000.0, 1000.0, 0.0}, Y}},
                     m_pWall);

    zorv::IElement* pOwnWall = m_scene.AddWall({0.0, -1000.0, 0.0}, {2000.0, -1000.0, 0.0}, 200.0);
    ReferenceList own;
    // The link decides as well: a wall of the own model gets its axis under WallSideFace, at y =
    // -1000.
    EXPECT_TRUE(Report(Context(pOwnWall, L"WallSideFace", Y, m_devicePoint), own));
    ExpectReferences(own, {{2, 0.5, {1000.0, -1000.0, 0.0}, Y}, {3, 0.5, {1000.0, -1000.0, 0.0}, Y}},
                     pOwnWall);
}

TEST_F(LinkedWallReporterTest, LinkedElementThatIsNoWallTakesTheAxisRuleWithoutPicking)
{
    zorv::IElement* pLinkedPipe = m_scene.AddPipe({1500.0, -500.0, 0.0}, {1500.0, 500.0, 0.0});
    platform::testing::Scene::SetLinked(pLinkedPipe, true);
    // Works as a probe. Picking without a current view leaves a warning, so the empty warning list
    // at the end shows that no picking was tried for the pipe.
    m_scene.SetCurrentView(nullptr);

    ReferenceList references;
    EXPECT_TRUE(Report(Context(pLinkedPipe, L"WallSideFace", X, m_devicePoint), references));
    ExpectReferences(references, {{2, 0.5, {1500.0, 0.0, 0.0}, X}, {3, 0.5, {1500.0, 0.0, 0.0}, X}},
                     pLinkedPipe);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(LinkedWallReporterTest, MissingCurrentViewFindsNoFace)
{
    m_scene.SetCurrentView(nullptr);

    ReferenceList references;
    // Picking depends on the current view and not on the context's model view, which is still set
    // here. The lost view is warned of once and treated like a miss, so the axis at y = 1000 is
    // reported.
    EXPECT_TRUE(Report(Context(m_pWall, L"WallSideFace", Y, m_devicePoint), references));
    ExpectReferences(references, {{2, 0.5, {1000.0, 1000.0, 0.0}, Y}, {3, 0.5, {1000.0, 1000.0, 0.0}, Y}},
                     m_pWall);
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"pUiView为空"});

    ReferenceList along;
    EXPECT_FALSE(Report(Context(m_pWall, L"WallSideFace", X, m_devicePoint), along));
    EXPECT_TRUE(along.empty());
}

TEST_F(LinkedWallReporterTest, MissingModelViewFailsTheWallRule)
{
    IReferenceReportContext context = Context(m_pWall, L"WallSideFace", Y, m_devicePoint);
    context.pModelView = nullptr;
    ReferenceList references;
    // Unlike the point rule, the wall rule gives up at once without a model view. It does not go
    // on to the axis rule, although the wall lies across Y.
    EXPECT_FALSE(Report(context, references));
    EXPECT_TRUE(references.empty());
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              std::vector<std::wstring>{L"reportContext.pModelView为空"});
}

TEST(ReferenceReporterFactoryTest, EveryGetMakesANewFactoryOfReporters)
{
    platform::testing::ResetWorld();
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory> opFirst =
        quil::ITemporaryDimensionReferenceReporterFactory::Get();
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory> opSecond =
        quil::ITemporaryDimensionReferenceReporterFactory::Get();
    ASSERT_TRUE(opFirst && opSecond);
    // Both factories are still owned here, so different addresses prove two objects.
    EXPECT_NE(opFirst.get(), opSecond.get());
    EXPECT_STREQ(opFirst->ObjectKind(), "TemporaryDimensionReferenceReporterFactory");
    EXPECT_STREQ(quil::ITemporaryDimensionReferenceReporterFactory::ClassType(),
                 "ITemporaryDimensionReferenceReporterFactory");
    // An object answers to its interface name and to its concrete name with its own address; the
    // name of another interface and a null name give null.
    EXPECT_EQ(opFirst->QueryObject(quil::ITemporaryDimensionReferenceReporterFactory::ClassType()),
              opFirst.get());
    EXPECT_EQ(opFirst->QueryObject("TemporaryDimensionReferenceReporterFactory"), opFirst.get());
    EXPECT_EQ(opFirst->QueryObject(quil::ITemporaryDimensionReferenceReporter::ClassType()), nullptr);
    EXPECT_EQ(opFirst->QueryObject(nullptr), nullptr);

    // A wall category and an invalid identity lead to the same kind of reporter, so the category
    // does not choose the type here.
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter> opReporter =
        opFirst->CreateReferenceReporter(zorv::BuiltInCategoryUniIdentities::BICU_WALL);
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter> opOther =
        opFirst->CreateReferenceReporter(zorv::UniIdentity::InvalidUid);
    ASSERT_TRUE(opReporter && opOther);
    EXPECT_NE(opReporter.get(), opOther.get());
    EXPECT_STREQ(opReporter->ObjectKind(), "TemporaryDimensionReferenceReporter");
    EXPECT_STREQ(opOther->ObjectKind(), "TemporaryDimensionReferenceReporter");
    EXPECT_STREQ(quil::ITemporaryDimensionReferenceReporter::ClassType(),
                 "ITemporaryDimensionReferenceReporter");
    EXPECT_EQ(opReporter->QueryObject(quil::ITemporaryDimensionReferenceReporter::ClassType()),
              opReporter.get());
    EXPECT_EQ(opReporter->QueryObject("TemporaryDimensionReferenceReporter"), opReporter.get());
    EXPECT_EQ(opReporter->QueryObject(quil::ITemporaryDimensionReferenceReporterFactory::ClassType()),
              nullptr);
    EXPECT_EQ(opReporter->QueryObject(nullptr), nullptr);
}

TEST(ReferenceReportContextTest, CopyAndMove)
{
    const IReferenceReportContext empty;
    EXPECT_TRUE(empty.strategyName.empty());
    EXPECT_EQ(empty.position, Vector3d::Zero);
    EXPECT_EQ(empty.direction, Vector3d::Zero);

    IReferenceReportContext context;
    context.strategyName = L"WallSideFace";
    context.position = Vector3d(1.0, 2.0, 3.0);
    context.direction = Y;

    IReferenceReportContext copy(context);
    EXPECT_EQ(copy.strategyName, L"WallSideFace");
    EXPECT_EQ(copy.position, context.position);
    EXPECT_EQ(copy.direction, Y);

    // The moved-from object is not read again, because its string is left in an unspecified state;
    // the comparison uses the untouched source context instead.
    IReferenceReportContext moved(std::move(copy));
    EXPECT_EQ(moved.strategyName, L"WallSideFace");
    EXPECT_EQ(moved.position, context.position);

    IReferenceReportContext assigned;
    assigned = context;
    EXPECT_EQ(assigned.strategyName, L"WallSideFace");
    // Assigning a default context over a filled one has to clear the strategy name, so no old
    // value remains.
    assigned = IReferenceReportContext();
    EXPECT_TRUE(assigned.strategyName.empty());
    EXPECT_EQ(assigned.pElement, nullptr);
}

} // namespace
