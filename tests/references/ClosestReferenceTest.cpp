/*
 * Checks how the nearest reference along a measuring direction is chosen, once with tables of
 * hand-made frames and known winners, and once with random pools compared with an independent
 * scan. In the table tests, Holder puts frames into g_fake, the element is filed in the selector's
 * m_candidates under a strategy name, Request fills the inputs, and Select leaves its answer in
 * opResult. In the random tests, ReportPool rebuilds the pool from the same candidate map and Scan
 * picks the expected index from it. The fake reporter sits in the shared strategy manager, so
 * InstallFakeReporter has to run before Select, and TearDown puts the default factory back. The
 * last fixture goes through SelectFromElement, which offers a single element alone or beside the
 * stored candidates.
 */
#include "ReferencesTestSupport.h"

#include "ITemporaryDimensionReferenceReporter.h"
#include "ITemporaryDimensionReferenceReporterFactory.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "zorv/ObjectModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

using namespace reftest;
using quil::ReferenceSelectionRequest;
using quil::TemporaryDimensionReferenceSelector;
using zorv::Coordinate3d;
using zorv::Vector3d;

namespace
{

using Names = quil::TemporaryDimensionReferenceTypeNames;
using Level = std::vector<std::wstring>;
// A frame or point with this coordinate fails to project onto the work plane, which is how the
// tests reach that branch.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A reporter that answers fixed frames per element (as direction references), and remembers what it was
// asked.
struct FakeReports
{
    std::map<const zorv::IElement*, std::vector<Coordinate3d>> frames;
    // Grows by one entry per Report call, in call order, so a test that counts calls has to clear
    // it first.
    std::vector<quil::IReferenceReportContext> asked;
};
// Global because the factory builds reporters with no access to the fixture. The keys are raw
// element pointers, so TearDown empties it before another test can see them.
FakeReports g_fake;

class FakeReporter final : public quil::ITemporaryDimensionReferenceReporter
{
public:
    const char* ObjectKind() const override
    {
        return quil::ITemporaryDimensionReferenceReporter::ClassType();
    }
    void* QueryObject(const char*) const override { return nullptr; }
    bool Report(const quil::IReferenceReportContext& context, ReferenceList& references) override
    {
        // Recorded before the lookup, so an element that has no frames still shows up as asked.
        g_fake.asked.push_back(context);
        // The lookup inserts an empty list for an element that was never given frames, so such an
        // element just adds nothing to the pool.
        for (const Coordinate3d& frame : g_fake.frames[context.pElement])
        {
            references.push_back(quil::ITemporaryDimensionDirectionReference::Create(frame));
        }
        // An element without frames is still a successful report, not a failure.
        return true;
    }
};

class FakeReporterFactory final : public quil::ITemporaryDimensionReferenceReporterFactory
{
public:
    const char* ObjectKind() const override
    {
        return quil::ITemporaryDimensionReferenceReporterFactory::ClassType();
    }
    void* QueryObject(const char*) const override { return nullptr; }
    // The category is ignored, so with this factory installed even elements of different
    // categories get their answers from g_fake.
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter>
    CreateReferenceReporter(const zorv::UniIdentity&) override
    {
        // A new reporter per call is enough, since the reporter itself has no state.
        return zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter>(new FakeReporter);
    }
};

// The normal becomes the Z axis of the frame, the axis that the tests hand to FrameIs together
// with the origin.
Coordinate3d At(double x, double y, double z = 0.0, const Vector3d& normal = Vector3d::UnitX)
{
    return Coordinate3d(Vector3d(x, y, z), normal);
}

// ---------------------------------------------------------------------------------------------------------
// The brute-force scan: every candidate reported through the strategy manager's reporter, as the selection
// does, then the whole pool scanned by the exact rules.

struct PoolEntry
{
    Coordinate3d frame;
    // Tells apart two elements whose lines coincide and whose frames are therefore equal.
    zorv::ElementId elementId;
};

// The order of the result matters: names in level order, then elements in filing order, then
// references as reported, because Scan settles a full tie in favour of the earlier entry. Elements
// are used unchecked here, so the map must hold no null, each element needs its basic information,
// and a reporter must exist for its category.
std::vector<PoolEntry> ReportPool(zorv::IModelView* modelView,
                                  const quil::TemporaryDimensionCandidateMap& map, const Level& level,
                                  const Vector3d& point, const Vector3d& direction)
{
    std::vector<PoolEntry> pool;
    for (const std::wstring& name : level)
    {
        const auto found = map.find(name);
        if (found == map.end())
        {
            continue;
        }
        for (const zorv::IElement* element : found->second.GetElements())
        {
            // Goes through the manager, so the pool comes from the fake when it is installed and
            // from the real reporters otherwise.
            auto reporter = quil::ITemporaryDimensionReferenceStrategyManager::Get()->GetReferenceReporter(
                element->GetBasicInformation()->GetCategoryUid());
            quil::IReferenceReportContext context;
            context.pElement = element;
            context.strategyName = name;
            context.pModelView = modelView;
            context.position = point;
            context.direction = direction;
            ReferenceList references;
            reporter->Report(context, references);
            for (const auto& reference : references)
            {
                // The position in this vector is the index that Scan returns, so nothing may be
                // filtered out here. Default frames and the like are left for Scan to judge and
                // count.
                pool.push_back({reference->GetCoordinate(modelView), reference->GetElementId()});
            }
        }
    }
    return pool;
}

// Counts how often each rule decided something, added up over all queries of a test. The random
// tests require most of these to be above zero, so a change to the generators that no longer
// reaches a rule fails instead of passing unnoticed.
struct ScanStats
{
    // Counts queries, not frames, since an unsuitable direction ends the whole scan.
    int offPlane = 0;
    int defaultFrames = 0;
    // Covers the point and the frame origins alike; either one ends the query.
    int failedProjections = 0;
    int onPoint = 0;
    // Frames away from the point that were dropped just because flags was nonzero.
    int zeroOffsetByFlags = 0;
    int behind = 0;
    int tiesByDistance = 0;
    // Includes later frames that tie on offset but lie farther away in the plane, not just exact
    // ties.
    int tiesKeptFirst = 0;
    int chosen = 0;
};

// The index of the chosen entry, or -1.
int Scan(zorv::IModelView* modelView, const Vector3d& point, const Vector3d& direction,
         bool sameDirectionOnly, int flags, const std::vector<PoolEntry>& pool, ScanStats& stats)
{
    // One tolerance serves offsets, distances and the default-frame test. The table rows treat
    // 0.5e-9 as within it and 3e-9 as beyond it.
    const double eps = zorv::Constants::DOUBLE_EPS;
    // Answered before the plane is looked at, so an empty pool leaves the statistics untouched.
    if (pool.empty())
    {
        return -1;
    }
    const auto plane = modelView->GetWorkPlane();
    // Offsets are measured in the plane, so a direction that leans out of it finds nothing. With a
    // plan view, (1, 0, 0.01) has a component of 0.01 along the normal, far above the tolerance.
    if (!zorv::Vector3dUtils::IsPerpendicular(plane->GetNormal(), direction, eps))
    {
        ++stats.offPlane;
        return -1;
    }
    zorv::Vector2d uv;
    Vector3d p;
    // Point and origins are both brought onto the plane first, so height plays no part in the
    // comparison: an origin at (0, 0, 500) lands on the point (0, 0, 0) and counts as being on it.
    if (!zorv::AlgorithmProject::Project(point, plane.get(), uv, p))
    {
        ++stats.failedProjections;
        return -1;
    }
    int best = -1;
    // Starting from infinity lets the first usable frame win through the ordinary "smaller offset"
    // branch. Its difference from infinity is never within the tolerance, so it can't be taken for
    // a tie.
    double bestOffset = std::numeric_limits<double>::infinity();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        const Coordinate3d& frame = pool[i].frame;
        // A default-constructed frame stands for "no frame". All four parts have to match, so a
        // frame that merely shares its origin stays in the running.
        const Coordinate3d none;
        if (Near(frame.GetOrigin(), none.GetOrigin(), eps) && Near(frame.GetX(), none.GetX(), eps) &&
            Near(frame.GetY(), none.GetY(), eps) && Near(frame.GetZ(), none.GetZ(), eps))
        {
            ++stats.defaultFrames;
            continue;
        }
        Vector3d o;
        // One origin that can't be projected empties the whole search, even when a good frame was
        // found before it: the pool (50, 0), (NaN, 0) gives -1, not 0.
        if (!zorv::AlgorithmProject::Project(frame.GetOrigin(), plane.get(), uv, o))
        {
            ++stats.failedProjections;
            return -1;
        }
        const Vector3d delta = o - p;
        // Signed, so negative means behind the point. It is a true length because the directions
        // that get this far are unit vectors; the ones in these tests that aren't lean out of the
        // plane and were turned away above.
        const double offset = delta.Dot(direction);
        // A frame on the point itself is dropped whatever the flags. One level with the point but
        // elsewhere, such as (-0.5e-9, 400) seen from zero, has an offset of nearly 0 and a
        // distance of 400, so it competes with flags 0 and is dropped with flags 1.
        if (std::fabs(offset) <= eps && (delta.Length() <= eps || flags != 0))
        {
            ++(delta.Length() <= eps ? stats.onPoint : stats.zeroOffsetByFlags);
            continue;
        }
        // Compared with -eps rather than 0, so an offset of -0.5e-9 doesn't count as behind. That
        // is why the frame at (-0.5e-9, 400) can still win with sameDirectionOnly set.
        if (sameDirectionOnly && offset < -eps)
        {
            ++stats.behind;
            continue;
        }
        // Without sameDirectionOnly, a frame behind counts by its plain distance: -30 becomes 30
        // and beats 50.
        const double a = std::fabs(offset);
        const double distance = (o - p).Length();
        // Offsets this close count as equal and the distance in the plane decides. For (50, 300)
        // and (50 + 0.5e-9, 100) the distances are about 304.1 and 111.8, so the second wins
        // although its offset is slightly larger.
        if (std::fabs(a - bestOffset) <= eps)
        {
            if (distance < bestDistance - eps)
            {
                ++stats.tiesByDistance;
                best = static_cast<int>(i);
                // The reference offset moves to the new winner, so later ties are measured from it
                // and not from the smallest offset met so far. Near the tolerance the outcome thus
                // depends on pool order.
                bestOffset = a;
                bestDistance = distance;
            }
            else
            {
                // Keeps the earlier entry: (50, 100) and (50, -100) have the same offset and
                // distance, so index 0 stays.
                ++stats.tiesKeptFirst;
            }
        }
        else if (a < bestOffset - eps)
        {
            // A clearly smaller offset wins whatever the distance in the plane: (50, 300) beats
            // (50 + 3e-9, 100).
            best = static_cast<int>(i);
            bestOffset = a;
            bestDistance = distance;
        }
    }
    if (best >= 0)
    {
        ++stats.chosen;
    }
    return best;
}

// Adds the fake reporter and its clean-up to ReferencesTest. A test that wants the real reporters
// uses the same fixture and leaves out InstallFakeReporter.
class ClosestReferenceTest : public ReferencesTest
{
protected:
    void TearDown() override
    {
        // Also covers a test that later swaps the fake for an empty factory, because the flag
        // stays set once the fake has been installed.
        if (m_fakeInstalled)
        {
            quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetReferenceReporterFactory(
                quil::ITemporaryDimensionReferenceReporterFactory::Get());
        }
        g_fake = FakeReports();
        // Built on an element of the scene, so it goes before the base class takes its own things
        // down.
        m_selected.reset();
        ReferencesTest::TearDown();
    }

    // The manager takes over the factory; the flag is what makes TearDown put the default one
    // back.
    void InstallFakeReporter()
    {
        quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetReferenceReporterFactory(
            zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory>(new FakeReporterFactory));
        m_fakeInstalled = true;
    }

    // Where the element stands has no effect on the choice, since the fake reports just the frames
    // stored for it. The frames can be replaced later through g_fake, as the random frame test
    // does for each query.
    zorv::IElement* Holder(const std::vector<Coordinate3d>& frames)
    {
        zorv::IElement* element = m_scene->AddPointFamily(Vector3d(0.0, -3000.0, 0.0), Vector3d::UnitX);
        g_fake.frames[element] = frames;
        return element;
    }

    // Sets the inputs and leaves opResult and driveCategory alone, so a request used again goes
    // into the next call with its earlier answer still in it.
    void Request(ReferenceSelectionRequest& request, const Vector3d& point, const Vector3d& direction,
                 bool sameDirectionOnly, int flags, const quil::TemporaryDimensionStrategyLevels& levels)
    {
        request.pModelView = m_modelView;
        request.point = point;
        request.direction = direction;
        request.sameDirectionOnly = sameDirectionOnly;
        request.flags = flags;
        request.strategyLevels = levels;
    }

    bool m_fakeInstalled = false;
    // The selector gets a raw pointer to this object, so it has to be destroyed after the
    // selector.
    std::unique_ptr<quil::TemporaryDimensionSelectedDriveObject> m_selected;
};

// The choice rules over one pool, in pool order: nearest along the direction; at the same offset nearer in
// the plane, then earlier in the pool; zero offsets and flags; sameDirectionOnly; directions off the plane.
TEST_F(ClosestReferenceTest, ChoiceRules)
{
    InstallFakeReporter();
    const Vector3d x = Vector3d::UnitX;
    struct Row
    {
        const char* name;
        std::vector<Coordinate3d> pool;
        bool sameDirectionOnly;
        int flags;
        // Index into pool, or -1 when nothing may be chosen.
        int expected;
        Vector3d direction = Vector3d::UnitX;
        Vector3d point = Vector3d::Zero;
        // Null means that the row must raise no warning at all, not that warnings are ignored.
        const wchar_t* warning = nullptr;
    } rows[] = {
        {"nearest ahead", {At(100, 0), At(50, 0)}, false, 0, 1},
        {"behind counts by its distance", {At(-30, 0), At(50, 0)}, false, 0, 0},
        {"behind refused with sameDirectionOnly", {At(-30, 0), At(50, 0)}, true, 0, 1},
        {"zero offset elsewhere with flags 0", {At(-0.5e-9, 400), At(50, 0)}, true, 0, 0},
        {"zero offset elsewhere with flags 1", {At(-0.5e-9, 400), At(50, 0)}, true, 1, 1},
        {"zero offset only, flags 1", {At(0, 500)}, false, 1, -1},
        {"origin on the point", {At(0, 0), At(50, 0)}, false, 0, 1},
        {"origin projecting onto the point", {At(0, 0, 500), At(50, 0)}, false, 0, 1},
        {"same offset: nearer in the plane", {At(50, 300), At(50, 100)}, false, 0, 1},
        {"same offset and distance: first in pool", {At(50, 100), At(50, -100)}, false, 0, 0},
        {"offsets equal within tolerance: nearer in the plane",
         {At(50, 300), At(50 + 0.5e-9, 100)},
         false,
         0,
         1},
        {"offsets apart beyond tolerance", {At(50 + 3e-9, 100), At(50, 300)}, false, 0, 1},
        {"default frame passed over", {Coordinate3d(), At(70, 0)}, false, 0, 1},
        {"direction off the work plane", {At(50, 0)}, false, 0, -1, Vector3d(1.0, 0.0, 0.01)},
        {"failing projection empties the search",
         {At(50, 0), At(NaN, 0)},
         false,
         0,
         -1,
         x,
         Vector3d::Zero,
         L"投影失败"},
        {"point that cannot be projected",
         {At(50, 0)},
         false,
         0,
         -1,
         x,
         Vector3d(NaN, 0.0, 0.0),
         L"投影失败"},
        {"empty pool", {}, false, 0, -1},
        {"negative direction, sameDirectionOnly", {At(-80, 0), At(40, 0)}, true, 0, 0, -x},
        {"direction along Y",
         {At(10, 60, 0, Vector3d::UnitY), At(0, 40, 0, Vector3d::UnitY)},
         false,
         0,
         1,
         Vector3d::UnitY},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Warnings pile up in a shared store, so each row starts from none and counts just its
        // own.
        zorv::DebugMessageMgr::ClearWarnings();
        // A new selector per row, otherwise the candidates of earlier rows would stay in the pool.
        TemporaryDimensionReferenceSelector selector(Doc(), nullptr);
        // The whole pool hangs on one element, so the order in the table is the pool order and
        // expected can index it directly.
        selector.m_candidates[Names::SameCategory].Add(Holder(row.pool));
        ReferenceSelectionRequest request;
        Request(request, row.point, row.direction, row.sameDirectionOnly, row.flags, {{Names::SameCategory}});
        selector.Select(request);
        if (row.expected < 0)
        {
            EXPECT_FALSE(request.opResult);
        }
        else
        {
            const Coordinate3d& want = row.pool[static_cast<std::size_t>(row.expected)];
            EXPECT_TRUE(FrameIs(request.opResult.get(), m_modelView, want.GetOrigin(), want.GetZ()));
        }
        if (row.warning)
        {
            EXPECT_EQ(Warned(row.warning), 1);
        }
        else
        {
            EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
        }
    }
}

// The pool runs through the level's names in order and each name's candidates in filing order; ties go to
// the earlier; levels are tried strictly in order.
TEST_F(ClosestReferenceTest, PoolOrderAndLevels)
{
    InstallFakeReporter();
    // These two mirror each other across the X axis, with offset 50 and distance about 111.8 both
    // times, so nothing but their order in the pool can separate them.
    zorv::IElement* first = Holder({At(50, 100)});
    zorv::IElement* second = Holder({At(50, -100)});
    // Much farther than the frame at 20. When it wins from an earlier level, that shows a later
    // level isn't consulted once one has given an answer.
    zorv::IElement* farAhead = Holder({At(900, 0)});
    zorv::IElement* near = Holder({At(20, 0)});

    TemporaryDimensionReferenceSelector selector(Doc(), nullptr);
    selector.m_candidates[Names::SameCategory].Add(first);
    selector.m_candidates[Names::PositionComponent].Add(second);
    selector.m_candidates[Names::WallSideFace].Add(farAhead);
    selector.m_candidates[Names::ElementEndPoint].Add(near);

    struct Row
    {
        const char* name;
        quil::TemporaryDimensionStrategyLevels levels;
        Vector3d expected;
    } rows[] = {
        {"earlier name wins a tie", {{Names::SameCategory, Names::PositionComponent}}, Vector3d(50, 100, 0)},
        {"the other order", {{Names::PositionComponent, Names::SameCategory}}, Vector3d(50, -100, 0)},
        {"first level decides", {{Names::WallSideFace}, {Names::ElementEndPoint}}, Vector3d(900, 0, 0)},
        {"an empty level is passed", {{}, {Names::ElementEndPoint}}, Vector3d(20, 0, 0)},
        {"a name without candidates is passed",
         {{Names::WallBaseRefSection}, {Names::WallSideFace}},
         Vector3d(900, 0, 0)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ReferenceSelectionRequest request;
        Request(request, Vector3d::Zero, Vector3d::UnitX, false, 0, row.levels);
        selector.Select(request);
        EXPECT_TRUE(FrameIs(request.opResult.get(), m_modelView, row.expected, Vector3d::UnitX));
    }

    // With no levels there is nothing to try, and that is an empty result rather than an error.
    ReferenceSelectionRequest none;
    Request(none, Vector3d::Zero, Vector3d::UnitX, false, 0, {});
    selector.Select(none);
    EXPECT_FALSE(none.opResult);

    // Each candidate is asked with its name, the view, the point and the direction.
    g_fake.asked.clear();
    ReferenceSelectionRequest asked;
    // The values differ from those used in the rows above, so anything carried over from an
    // earlier call would show up in the checks.
    Request(asked, Vector3d(1, 2, 0), Vector3d::UnitY, true, 1, {{Names::SameCategory}});
    selector.Select(asked);
    // Stops the test here if the count is wrong, since the lines below read entry 0.
    ASSERT_EQ(g_fake.asked.size(), 1u);
    EXPECT_EQ(g_fake.asked[0].pElement, first);
    EXPECT_EQ(g_fake.asked[0].strategyName, Names::SameCategory);
    EXPECT_EQ(g_fake.asked[0].pModelView, m_modelView);
    EXPECT_EQ(g_fake.asked[0].position, Vector3d(1, 2, 0));
    EXPECT_EQ(g_fake.asked[0].direction, Vector3d::UnitY);
}

TEST_F(ClosestReferenceTest, CandidatesThatCannotBeReported)
{
    InstallFakeReporter();
    // At 10 it would beat the good candidate at 30 if it were reported, so the result at 30 proves
    // that it was passed over.
    zorv::IElement* noInfo = Holder({At(10, 0)});
    Scene::RemoveBasicInformation(noInfo);
    zorv::IElement* good = Holder({At(30, 0)});
    TemporaryDimensionReferenceSelector selector(Doc(), nullptr);
    // A null candidate is filed first, to show that it is skipped with a warning and doesn't end
    // the search.
    selector.m_candidates[Names::SameCategory].Add(nullptr);
    selector.m_candidates[Names::SameCategory].Add(noInfo);
    selector.m_candidates[Names::SameCategory].Add(good);
    ReferenceSelectionRequest request;
    Request(request, Vector3d::Zero, Vector3d::UnitX, false, 0, {{Names::SameCategory}});
    selector.Select(request);
    EXPECT_TRUE(FrameIs(request.opResult.get(), m_modelView, Vector3d(30, 0, 0), Vector3d::UnitX));
    EXPECT_EQ(Warned(L"candidate为空"), 1);
    EXPECT_EQ(Warned(L"pBasicInfo为空"), 1);

    // Without a reporter nothing is found, without a warning.
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetReferenceReporterFactory(
        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory>());
    // Cleared so that the counts below belong to the second selection alone.
    zorv::DebugMessageMgr::ClearWarnings();
    ReferenceSelectionRequest noReporter;
    Request(noReporter, Vector3d::Zero, Vector3d::UnitX, false, 0, {{Names::SameCategory}});
    selector.Select(noReporter);
    EXPECT_FALSE(noReporter.opResult);
    EXPECT_EQ(Warned(L"candidate为空"), 1);
    EXPECT_EQ(Warned(L"pBasicInfo为空"), 1);
    // The null candidate and the one without information account for both warnings, so the missing
    // reporter for the third has added none.
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarnings().size(), 2u);
}

TEST_F(ClosestReferenceTest, ViewWithoutWorkPlane)
{
    InstallFakeReporter();
    TemporaryDimensionReferenceSelector selector(Doc(), nullptr);
    selector.m_candidates[Names::SameCategory].Add(Holder({At(30, 0)}));
    // The candidate stays in place, so the pool isn't empty and the missing plane is what stops
    // the search.
    m_scene->SetWorkPlaneAvailable(m_view, false);
    ReferenceSelectionRequest request;
    Request(request, Vector3d::Zero, Vector3d::UnitX, false, 0, {{Names::SameCategory}});
    selector.Select(request);
    EXPECT_FALSE(request.opResult);
    EXPECT_EQ(Warned(L"opPlane为空"), 1);

    // The view is checked too, with a different message, so the warning from the first call needs
    // no clearing.
    request.pModelView = nullptr;
    selector.Select(request);
    EXPECT_EQ(Warned(L"pModelView为空"), 1);
}

// Random scenes of grids and reference planes, measured with the real reporters, against the brute-force
// scan of the same pool.
TEST_F(ClosestReferenceTest, MatchesBruteForceScanOverRandomPlans)
{
    // The engine gives the same numbers everywhere, but the standard leaves the algorithms of the
    // distributions and of shuffle to the library. The scenes can therefore differ between
    // platforms, and the limits at the end are loose for that reason.
    std::mt19937 random(20261227u);
    // Both ends are included.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    ScanStats stats;
    int queries = 0;
    for (int sceneIndex = 0; sceneIndex < 40; ++sceneIndex)
    {
        // Replacing the scene leaves the fixture's view pointers stale, so they are fetched again
        // before anything uses them.
        m_scene = std::make_unique<Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
        m_modelView = Scene::GetModelView(m_view);

        std::vector<zorv::IElement*> grids;
        std::vector<zorv::IElement*> all;
        const int count = pick(2, 10);
        for (int i = 0; i < count; ++i)
        {
            // Steps of 100 over a small range make equal offsets and coinciding lines common,
            // which the tie rules need. One end is at most -100 and the other at least 100, so no
            // line shrinks to a point.
            const double c = 100.0 * pick(-10, 10);
            const double a = 100.0 * pick(-20, -1);
            const double b = 100.0 * pick(1, 20);
            Vector3d start;
            Vector3d end;
            // Two in five lines run along Y, two in five along X, and one in five at 45 degrees,
            // square to the (1, -1) direction used in the queries.
            switch (pick(0, 4))
            {
            case 0:
            case 1:
                start = Vector3d(c, a, 0.0);
                end = Vector3d(c, b, 0.0);
                break;
            case 2:
            case 3:
                start = Vector3d(a, c, 0.0);
                end = Vector3d(b, c, 0.0);
                break;
            default:
                start = Vector3d(c + a, a, 0.0);
                end = Vector3d(c + b, b, 0.0);
                break;
            }
            // About one in three is a reference plane, so the pool mixes categories.
            zorv::IElement* element =
                pick(0, 2) == 0 ? m_scene->AddReferencePlane(start, end) : m_scene->AddGrid(start, end);
            all.push_back(element);
            if (element->GetBasicInformation()->GetCategoryUid() ==
                zorv::BuiltInCategoryUniIdentities::BICU_NEW_GRID)
            {
                grids.push_back(element);
            }
        }
        for (int queryIndex = 0; queryIndex < 25; ++queryIndex)
        {
            TemporaryDimensionReferenceSelector selector(Doc(), nullptr);
            // Filing order decides full ties, so it is mixed anew for each query instead of
            // following the order of creation.
            std::shuffle(all.begin(), all.end(), random);
            for (zorv::IElement* element : all)
            {
                selector.m_candidates[Names::PositionComponent].Add(element);
            }
            // Each grid has an even chance of being filed a second time. It then stands in the
            // pool twice with the same frame, a sure source of exact ties.
            for (zorv::IElement* element : grids)
            {
                if (pick(0, 1) == 0)
                {
                    selector.m_candidates[Names::SameCategory].Add(element);
                }
            }
            Level level = pick(0, 1) == 0 ? Level{Names::PositionComponent, Names::SameCategory}
                                          : Level{Names::SameCategory, Names::PositionComponent};
            const Vector3d point(100.0 * pick(-10, 10), 100.0 * pick(-10, 10), 0.0);
            // The last direction leans out of the plan, so about one query in six is expected to
            // find nothing.
            static const Vector3d directions[] = {Vector3d::UnitX,
                                                  -Vector3d::UnitX,
                                                  Vector3d::UnitY,
                                                  -Vector3d::UnitY,
                                                  Vector3d(1.0, -1.0, 0.0).GetNormalized(),
                                                  Vector3d(1.0, 0.0, 0.2)};
            const Vector3d direction = directions[pick(0, 5)];
            const bool sameDirectionOnly = pick(0, 1) == 1;
            const int flags = pick(0, 1);

            // Read from the same map that Select is about to use, and with the same point and
            // direction, so both sides judge the same pool.
            const std::vector<PoolEntry> pool =
                ReportPool(m_modelView, selector.m_candidates, level, point, direction);
            const int expected = Scan(m_modelView, point, direction, sameDirectionOnly, flags, pool, stats);

            ReferenceSelectionRequest request;
            Request(request, point, direction, sameDirectionOnly, flags, {level});
            selector.Select(request);
            ++queries;
            SCOPED_TRACE(::testing::Message() << "scene " << sceneIndex << " query " << queryIndex);
            if (expected < 0)
            {
                EXPECT_FALSE(request.opResult);
                continue;
            }
            const PoolEntry& want = pool[static_cast<std::size_t>(expected)];
            // Ends the test at the first missing result, because the checks below go through the
            // pointer.
            ASSERT_TRUE(request.opResult);
            EXPECT_TRUE(
                FrameIs(request.opResult.get(), m_modelView, want.frame.GetOrigin(), want.frame.GetZ()));
            EXPECT_EQ(request.opResult->GetElementId(), want.elementId);
        }
    }
    // 40 scenes with 25 queries each.
    EXPECT_EQ(queries, 1000);
    // If nearly every query ended without an answer, agreement with the scan would prove little,
    // so a fair share has to choose something.
    EXPECT_GT(stats.chosen, 300);
    EXPECT_GT(stats.offPlane, 0);
    EXPECT_GT(stats.zeroOffsetByFlags, 0);
    EXPECT_GT(stats.behind, 0);
    EXPECT_GT(stats.tiesByDistance, 0);
    EXPECT_GT(stats.tiesKeptFirst, 0);
}

// Random pools of arbitrary frames, with default frames, origins that cannot be projected and offsets that
// tie within the tolerance, against the same scan.
TEST_F(ClosestReferenceTest, MatchesBruteForceScanOverRandomFrames)
{
    InstallFakeReporter();
    std::mt19937 random(777u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<zorv::IElement*> holders;
    for (int i = 0; i < 6; ++i)
    {
        // The holders start empty and serve all queries; their frames are replaced each time.
        holders.push_back(Holder({}));
    }
    ScanStats stats;
    for (int queryIndex = 0; queryIndex < 1500; ++queryIndex)
    {
        for (zorv::IElement* holder : holders)
        {
            std::vector<Coordinate3d> frames;
            // Six holders with up to three frames each give pools of 0 to 18 frames, so empty
            // pools can come up too.
            const int count = pick(0, 3);
            for (int k = 0; k < count; ++k)
            {
                // Out of 40 kinds, 0 is a default frame, 1 gets an X that can't be projected, 2 to
                // 9 are shifted by a hair, and the rest stay on the coarse grid. Kind 1 also
                // passes through the shift, but NaN plus anything is still NaN.
                const int kind = pick(0, 39);
                if (kind == 0)
                {
                    frames.push_back(Coordinate3d());
                    continue;
                }
                // The heights vary as well, so the result is right only if origins are projected
                // before they are compared.
                Vector3d origin(10.0 * pick(-6, 6), 10.0 * pick(-6, 6), 10.0 * pick(-2, 2));
                if (kind == 1)
                {
                    origin.X = NaN;
                }
                if (kind < 10)
                {
                    // Moves X by at most 9e-10, so frames from the same grid column get nearly but
                    // not exactly equal offsets. Two shifted frames can end up 1.8e-9 apart.
                    origin.X += 1e-10 * pick(-9, 9);
                }
                frames.push_back(Coordinate3d(origin, pick(0, 1) ? Vector3d::UnitX : Vector3d::UnitY));
            }
            // Assigned even when empty, otherwise the frames of the previous query would remain.
            g_fake.frames[holder] = frames;
        }
        TemporaryDimensionReferenceSelector selector(Doc(), nullptr);
        for (zorv::IElement* holder : holders)
        {
            // Each holder goes under one name by chance, so the pool order differs from the order
            // of holders even though the level below is fixed.
            selector.m_candidates[pick(0, 1) ? Names::SameCategory : Names::PositionComponent].Add(holder);
        }
        const Level level{Names::PositionComponent, Names::SameCategory};
        const Vector3d point(10.0 * pick(-3, 3), 10.0 * pick(-3, 3), 10.0 * pick(-1, 1));
        // All four lie in the plan, which is why offPlane isn't checked at the end. The slanted
        // one also meets zero offsets away from the point: a frame at (40, -30) from it gives 0.6
        // * 40 - 0.8 * 30 = 0.
        static const Vector3d directions[] = {Vector3d::UnitX, -Vector3d::UnitX, Vector3d::UnitY,
                                              Vector3d(0.6, 0.8, 0.0)};
        const Vector3d direction = directions[pick(0, 3)];
        const bool sameDirectionOnly = pick(0, 1) == 1;
        const int flags = pick(0, 1);

        const std::vector<PoolEntry> pool =
            ReportPool(m_modelView, selector.m_candidates, level, point, direction);
        const int expected = Scan(m_modelView, point, direction, sameDirectionOnly, flags, pool, stats);
        ReferenceSelectionRequest request;
        Request(request, point, direction, sameDirectionOnly, flags, {level});
        selector.Select(request);
        SCOPED_TRACE(::testing::Message() << "query " << queryIndex);
        if (expected < 0)
        {
            EXPECT_FALSE(request.opResult);
            continue;
        }
        const PoolEntry& want = pool[static_cast<std::size_t>(expected)];
        ASSERT_TRUE(request.opResult);
        EXPECT_TRUE(
            FrameIs(request.opResult.get(), m_modelView, want.frame.GetOrigin(), want.frame.GetZ(), 0.0));
    }
    EXPECT_GT(stats.chosen, 500);
    EXPECT_GT(stats.defaultFrames, 0);
    EXPECT_GT(stats.failedProjections, 0);
    EXPECT_GT(stats.onPoint, 0);
    EXPECT_GT(stats.zeroOffsetByFlags, 0);
    EXPECT_GT(stats.tiesByDistance, 0);
    EXPECT_GT(stats.tiesKeptFirst, 0);
}

// One element: alone under every name of each level, or beside the stored candidates under the names its
// category serves only; the stored map stays as it was.
class SelectFromElementTest : public ClosestReferenceTest
{
protected:
    void SetUp() override
    {
        ClosestReferenceTest::SetUp();
        device = m_scene->AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX);
        // The lines stand at X = 500, 200 and 100, and the queries that compare them start at 0.
        // The X of the result therefore tells which element was chosen.
        storedGrid = m_scene->AddGrid(Vector3d(500.0, -2000.0, 0.0), Vector3d(500.0, 2000.0, 0.0));
        nearGrid = m_scene->AddGrid(Vector3d(200.0, -1000.0, 0.0), Vector3d(200.0, 1000.0, 0.0));
        nearPipe = m_scene->AddPipe(Vector3d(100.0, -1000.0, 0.0), Vector3d(100.0, 1000.0, 0.0));
        m_selected = std::make_unique<quil::TemporaryDimensionSelectedDriveObject>(device);
        selector = std::make_unique<TemporaryDimensionReferenceSelector>(Doc(), m_selected.get());
        selector->m_candidates[Names::PositionComponent].Add(storedGrid);
        // Drops whatever building the scene may have raised, since one test expects no warnings
        // from its own calls.
        zorv::DebugMessageMgr::ClearWarnings();
    }

    void TearDown() override
    {
        // The selector goes first, because the base TearDown destroys the selected object it was
        // given.
        selector.reset();
        ClosestReferenceTest::TearDown();
    }

    zorv::IElement *device, *storedGrid, *nearGrid, *nearPipe;
    std::unique_ptr<TemporaryDimensionReferenceSelector> selector;
};

TEST_F(SelectFromElementTest, WithStoredCandidates)
{
    struct Row
    {
        const char* name;
        zorv::IElement* element;
        // The pipe at 100 would be the nearest if it joined the pool, so 500 shows that it was
        // left out.
        double expectedX;
    } rows[] = {
        {"a grid joins the stored grids", nearGrid, 200.0},
        {"a pipe serves no name of the level", nearPipe, 500.0},
    };
    // Both rows share the selector. If the grid at 200 stayed in the map after the first row, the
    // second would find 200 instead of 500.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ReferenceSelectionRequest request;
        Request(request, Vector3d::Zero, Vector3d::UnitX, true, 1, {{Names::PositionComponent}});
        selector->SelectFromElement(request, row.element, true);
        ASSERT_TRUE(request.opResult);
        EXPECT_NEAR(request.opResult->GetCoordinate(m_modelView).GetOrigin().X, row.expectedX, 1e-9);
        // The element joins for the length of the call: the map must still have its one name, with
        // just the stored grid under it.
        ASSERT_EQ(selector->m_candidates.size(), 1u);
        EXPECT_EQ(selector->m_candidates.at(Names::PositionComponent).GetElements(),
                  (std::vector<const zorv::IElement*>{storedGrid}));
    }
}

TEST_F(SelectFromElementTest, WithoutStoredCandidatesTheElementStandsUnderEveryName)
{
    // A pipe under "PositionComponent": measured by its axis rule, whatever its category.
    ReferenceSelectionRequest request;
    Request(request, Vector3d::Zero, Vector3d::UnitX, false, 0, {{Names::PositionComponent}});
    selector->SelectFromElement(request, nearPipe, false);
    ASSERT_TRUE(request.opResult);
    // Confirms that the answer comes from the pipe and not from the stored grid.
    EXPECT_EQ(request.opResult->GetElementId(), nearPipe->GetElementId());
    EXPECT_NEAR(request.opResult->GetCoordinate(m_modelView).GetOrigin().X, 100.0, 1e-9);

    // A snapped pipe by its own end points: the end nearer along the direction.
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(-1000.0, 300.0, 0.0), Vector3d(1000.0, 300.0, 0.0));
    ReferenceSelectionRequest ends;
    // From X = 100 the ends lie at offsets -1100 and 900. Both directions are allowed, so the
    // smaller distance, 900, picks the end at 1000.
    Request(ends, Vector3d(100.0, 0.0, 0.0), Vector3d::UnitX, false, 0, {{Names::ElementEndPoint}});
    selector->SelectFromElement(ends, pipe, false);
    ASSERT_TRUE(ends.opResult);
    EXPECT_TRUE(Near(ends.opResult->GetCoordinate(m_modelView).GetOrigin(), Vector3d(1000.0, 300.0, 0.0)));
    // ElementEndPoint was used for the call but must not have become a name in the stored map.
    EXPECT_EQ(selector->m_candidates.size(), 1u);
}

TEST_F(SelectFromElementTest, NothingChosen)
{
    ReferenceSelectionRequest request;
    Request(request, Vector3d::Zero, Vector3d::UnitX, false, 0, {{Names::PositionComponent}});

    // The hidden grid is offered alone, so there is no stored candidate to fall back on.
    Scene::SetVisible(nearGrid, false);
    selector->SelectFromElement(request, nearGrid, false);
    EXPECT_FALSE(request.opResult);
    // Stored candidates are asked for here, and the grid at 500 would be available, yet a null
    // element still gives no result. Neither this nor the hidden element counts as worth a
    // warning.
    selector->SelectFromElement(request, nullptr, true);
    EXPECT_FALSE(request.opResult);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    ReferenceSelectionRequest noLevels;
    Request(noLevels, Vector3d::Zero, Vector3d::UnitX, false, 0, {});
    selector->SelectFromElement(noLevels, storedGrid, true);
    EXPECT_FALSE(noLevels.opResult);

    // The stored grid is a usable element, so the missing view alone accounts for the empty result
    // and the warning.
    request.pModelView = nullptr;
    selector->SelectFromElement(request, storedGrid, true);
    EXPECT_FALSE(request.opResult);
    EXPECT_EQ(Warned(L"pModelView为空"), 1);
}

TEST(ReferenceSelectionRequestTest, Defaults)
{
    ReferenceSelectionRequest request;
    EXPECT_EQ(request.point, Vector3d::Zero);
    // A zero vector gives no direction to measure along, so the caller has to set one.
    EXPECT_EQ(request.direction, Vector3d::Zero);
    EXPECT_TRUE(request.strategyLevels.empty());
    EXPECT_FALSE(request.opResult);
    // With this default, a frame level with the point but away from it still competes.
    EXPECT_EQ(request.flags, 0);
    EXPECT_TRUE(request.driveCategory.HasSameValue(zorv::UniIdentity()));
}

} // namespace
