// The kept searches against the full scan: over random plans with aligned rows and near ties, random
// points and directions, and elements moved, turned, hidden, deleted and added between the searches, the
// selector chooses the same references and raises the same warnings as a scan over freshly reported pools;
// and a drawing session driven through the manager builds the same dimensions.

#include "FastSearchTestSupport.h"

#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"
#include "references/QuilTemporaryDimensionReferenceSelectorTesting.h"

#include "ITemporaryDimensionManager.h"
#include "brask/Brask.h"
#include "platform/Os.h"
#include "quil/TemporaryDimension.h"
#include "support/HostEvents.h"
#include "zorv/DevService.h"
#include "zorv/ObjectModel.h"
#include "zorv/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using fasttest::RandomPlan;
using platform::testing::Scene;
using quil::ReferenceSelectionRequest;
using quil::TemporaryDimensionReferenceSelector;
using quil::TemporaryDimensionReferenceSelectorTesting;
using zorv::Vector3d;
using Names = quil::TemporaryDimensionReferenceTypeNames;

// What a search handed out, compared exactly.
struct Choice
{
    // Stays false when the request holds no reference. The fields below then keep their defaults
    // and SameChoice skips them.
    bool found = false;
    int64_t elementId = -1;
    // The type and the factor keep these defaults also for a found reference that does not answer
    // the query for a positioning reference.
    int directionType = -1;
    double factor = 0.0;
    zorv::Coordinate3d frame;
    // Filled also when nothing was found, so two empty results still differ if one of the searches
    // warned.
    std::vector<std::wstring> warnings;
};

// Origin and all three axes have to agree: two references at the same place but turned differently
// are different choices.
bool SameFrame(const zorv::Coordinate3d& a, const zorv::Coordinate3d& b)
{
    return a.GetOrigin() == b.GetOrigin() && a.GetX() == b.GetX() && a.GetY() == b.GetY() &&
           a.GetZ() == b.GetZ();
}

::testing::AssertionResult SameChoice(const Choice& kept, const Choice& scanned)
{
    // Differences are tested in order: found or not, then the reference, then the warnings. The
    // first one that applies makes the message, so a warning difference is reported after the
    // references are known to agree.
    std::ostringstream difference;
    if (kept.found != scanned.found)
    {
        difference << "found " << kept.found << " against " << scanned.found;
    }
    else if (kept.found &&
             (kept.elementId != scanned.elementId || kept.directionType != scanned.directionType ||
              kept.factor != scanned.factor || !SameFrame(kept.frame, scanned.frame)))
    {
        // Factor, Z and the axes count in the comparison but are not printed. A message whose two
        // sides read the same points to one of those.
        difference << "element " << kept.elementId << " type " << kept.directionType << " origin ("
                   << kept.frame.GetOrigin().X << ", " << kept.frame.GetOrigin().Y << ") against element "
                   << scanned.elementId << " type " << scanned.directionType << " origin ("
                   << scanned.frame.GetOrigin().X << ", " << scanned.frame.GetOrigin().Y << ")";
    }
    else if (kept.warnings != scanned.warnings)
    {
        // Equal counts in this message mean that the texts or their order differ.
        difference << kept.warnings.size() << " warnings against " << scanned.warnings.size();
    }
    else
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << difference.str();
}

// Reads the result and the warning list right after a search. The list is global, so this has to
// run before the next ClearWarnings, or the warnings of the search are lost.
Choice ChoiceOf(const ReferenceSelectionRequest& request)
{
    Choice choice;
    choice.warnings = zorv::DebugMessageMgr::GetWarningMessages();
    // Borrowed from the request, which has to outlive its use here. The Choice takes values only
    // and can be compared later.
    const quil::ITemporaryDimensionReference* reference = request.opResult.get();
    if (!reference)
    {
        return choice;
    }
    choice.found = true;
    choice.elementId = reference->GetElementId().AsInt64();
    choice.frame = reference->GetCoordinate(request.pModelView);
    if (const auto* positioning = zorv::Query<quil::ITemporaryDimensionPositioningReference>(reference))
    {
        choice.directionType = positioning->GetDirectionType();
        choice.factor = positioning->GetFactor();
    }
    return choice;
}

// The searches depend on state outside the scene: the static strategy value, the relationship
// manager, the executable path and the installed dispatcher. SetUp brings the first three to a
// known start, and TearDown puts back what would reach the next test.
class SearchOracleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        platform::os::SetProcessExecutablePathForTesting(L"/nonexistent-fast-search-tests/bin/tests");
        brask::s_lastStrategyValue = 255;
        quil::TemporaryDimensionReferenceRelationshipManager::Get()->m_relations.clear();
    }
    void TearDown() override
    {
        // The session helpers put this dispatcher back as their last step, which an exception
        // midway would skip. Without this line the kept side of a later test could then run
        // through the forwarding dispatcher too.
        fasttest::InstallOwnDispatcher();
        quil::TemporaryDimensionReferenceRelationshipManager::Get()->m_relations.clear();
        platform::os::ResetProcessExecutablePath();
        platform::testing::ResetWorld();
    }
};

// One random edit of the model, as another module or the host's undo would make it.
void EditModel(Scene& scene, RandomPlan& plan, std::mt19937& random)
{
    // Ten equal rolls: two move, two delete, and one each makes a tiny shift, turns, hides, adds a
    // grid, adds a device and moves along Y.
    std::uniform_int_distribution<int> what(0, 9);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // With no elements, size() - 1 below would wrap around to a huge upper bound.
    if (plan.elements.empty())
    {
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, plan.elements.size() - 1);
    const std::size_t index = pick(random);
    zorv::IElement* element = plan.elements[index];
    switch (what(random))
    {
    case 0:
    case 1:
        Scene::Move(element, Vector3d(300.0 * unit(random), 300.0 * unit(random), 0.0));
        break;
    // One shift of 0.6 eps stays below eps, but a second one on the same element adds up to 1.2
    // eps and passes it.
    case 2:
        // Onto a near tie with where it was.
        Scene::Move(element, Vector3d(0.6 * zorv::Constants::DOUBLE_EPS, 0.0, 0.0));
        break;
    case 3:
        // The turn is about the element's own point, so its direction changes while its position
        // stays.
        Scene::Rotate(element, Scene::GetPoint(element), Vector3d::UnitZ, 0.5 * unit(random));
        break;
    case 4:
        // Nothing here shows it again. It stays in the plan and can still be moved, turned or
        // deleted while hidden.
        Scene::SetVisible(element, false);
        break;
    case 5:
    case 6:
        // The host wall is spared because the callers go on using plan.hostWall without checking
        // that it still exists. Such a roll changes nothing.
        if (element != plan.hostWall)
        {
            // The id is read and every plan list cleared of the pointer before the deletion, since
            // the callers pick from these lists again and would otherwise reach a deleted element.
            const zorv::ElementId id = element->GetElementId();
            plan.elements.erase(plan.elements.begin() + static_cast<std::ptrdiff_t>(index));
            plan.devices.erase(std::remove(plan.devices.begin(), plan.devices.end(), element),
                               plan.devices.end());
            plan.pipes.erase(std::remove(plan.pipes.begin(), plan.pipes.end(), element), plan.pipes.end());
            if (element == plan.hostedDevice)
            {
                plan.hostedDevice = nullptr;
            }
            scene.DeleteElement(id);
        }
        break;
    case 7:
    {
        // The grid runs along Y at a random x between -4000 and 4000.
        const double offset = 4000.0 * unit(random);
        plan.elements.push_back(scene.AddGrid(Vector3d(offset, -4000.0, 0.0), Vector3d(offset, 4000.0, 0.0)));
        break;
    }
    case 8:
        // Goes into plan.elements but not plan.devices: later edits can hit it, while the sessions
        // do not select it and the search points are not placed on it.
        plan.elements.push_back(scene.AddDevice(Vector3d(4000.0 * unit(random), 3000.0 * unit(random), 0.0),
                                                Vector3d::UnitX,
                                                zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE));
        break;
    default:
        Scene::Move(element, Vector3d(0.0, 1000.0 * unit(random), 0.0));
        break;
    }
}

quil::TemporaryDimensionStrategyLevels RandomLevels(std::mt19937& random,
                                                    const quil::TemporaryDimensionStrategyLevels& own)
{
    // The sets differ in the number of levels and in the order of names within a level:
    // SameCategory comes before PositionComponent in one and after it in another.
    std::uniform_int_distribution<int> choice(0, 3);
    switch (choice(random))
    {
    case 0:
        return own;
    case 1:
        return {{Names::SameCategory, Names::PositionComponent}};
    case 2:
        return {{Names::WallSideFace}, {Names::PositionComponent, Names::SameCategory}};
    default:
        return {{Names::ElementEndPoint, Names::SameCategory}, {Names::PositionComponent}};
    }
}

Vector3d RandomDirection(std::mt19937& random)
{
    // Rolls 6 and 7 draw again for X or Y, so each of these comes up in 1/8 + 2/8 * 1/2 = 1/4 of
    // the calls, and each other direction in 1/8.
    std::uniform_int_distribution<int> choice(0, 7);
    switch (choice(random))
    {
    case 0:
        return Vector3d::UnitX;
    case 1:
        return Vector3d::UnitY;
    case 2:
        return -Vector3d::UnitX;
    case 3:
        return -Vector3d::UnitY;
    case 4:
        return Vector3d(1.0, 1.0, 0.0).GetNormalized();
    case 5:
        // Off the work plane: nothing is chosen.
        return Vector3d(1.0, 0.0, 0.05).GetNormalized();
    default:
        return choice(random) % 2 ? Vector3d::UnitX : Vector3d::UnitY;
    }
}

// Random plans, random searches through Select and SelectFromElement (the host path) with random
// directions, sides and flags, and model edits between them: the kept searches answer as the full scan.
TEST_F(SearchOracleTest, KeptSearchesChooseAsTheFullScanOverRandomPlans)
{
    // Searches that chose a reference, in plan and in elevation views: the comparisons are not all empty.
    int chosenInPlan = 0;
    int chosenInElevation = 0;
    // Six of the 24 seeds (1, 5, 9, 13, 17, 21) use an elevation view, the other 18 a plan view.
    for (unsigned seed = 1; seed <= 24; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The plan, the edits and the searches draw from this one generator. A draw added or
        // removed anywhere shifts all later ones and changes what each seed covers.
        std::mt19937 random(seed);
        auto scene = std::make_unique<Scene>();
        // Every fourth plan is searched in an elevation view (work plane y = 0, up Z).
        const bool elevation = seed % 4 == 1;
        zorv::IUiView* view = elevation ? scene->AddElevationView() : scene->AddPlanView();
        scene->SetCurrentView(view);
        zorv::IModelView* modelView = Scene::GetModelView(view);
        // The size argument grows with the seed, from 68 for seed 1 to 252 for seed 24.
        RandomPlan plan(*scene, random, 60 + static_cast<int>(seed) * 8, seed % 3 == 0);
        // Odd seeds take the first device and even seeds the first pipe. An odd seed without
        // devices falls back to the pipe, and the hosted device remains if there is no pipe
        // either.
        zorv::IElement* driven = plan.hostedDevice;
        if (seed % 2 && !plan.devices.empty())
        {
            driven = plan.devices.front();
        }
        else if (!plan.pipes.empty())
        {
            driven = plan.pipes.front();
        }
        // An edit may delete the driven element, so the steps below look it up by id instead of
        // touching the pointer.
        const zorv::ElementId drivenId = driven->GetElementId();
        // Declared before the selector, which gets a raw pointer to it, so that it is destroyed
        // after the selector.
        auto driveObject = std::make_unique<quil::TemporaryDimensionSelectedDriveObject>(driven);
        ASSERT_TRUE(driveObject->m_opStrategyGroup);
        const quil::TemporaryDimensionStrategyLevels ownLevels =
            driveObject->m_opStrategyGroup->GetStrategies();
        TemporaryDimensionReferenceSelector selector(scene->GetDocument(), driveObject.get());
        // Candidates have to be filed before the first search. Later this is repeated in about 5
        // of 100 steps, so most searches after an edit run on candidates filed before it, and the
        // kept pools have to notice the change themselves.
        selector.UpdateCandidates(view);

        std::uniform_real_distribution<double> x(-4800.0, 4800.0);
        std::uniform_real_distribution<double> y(-3800.0, 3800.0);
        std::uniform_int_distribution<int> percent(0, 99);
        for (int step = 0; step < 120; ++step)
        {
            SCOPED_TRACE("step " + std::to_string(step));
            if (percent(random) < 15)
            {
                EditModel(*scene, plan, random);
                // Without its driven element the drive object has nothing to measure from, so this
                // seed ends here and the next one starts.
                if (!scene->GetDocument()->GetElement(drivenId))
                {
                    break;
                }
            }
            if (percent(random) < 5)
            {
                selector.UpdateCandidates(view);
            }
            // A path of points, some on rows and grids exactly.
            Vector3d point(x(random), y(random), 0.0);
            // About a third of the points take the x of a device exactly, half of them on the
            // device and half 250 above it. Purely random points would hardly ever meet such exact
            // alignment.
            if (percent(random) < 30 && !plan.devices.empty())
            {
                std::uniform_int_distribution<std::size_t> pick(0, plan.devices.size() - 1);
                const zorv::IElement* device = plan.devices[pick(random)];
                point = Scene::GetPoint(device) + Vector3d(0.0, percent(random) < 50 ? 0.0 : 250.0, 0.0);
            }
            Vector3d direction = RandomDirection(random);
            // The work plane is y = 0 here, so Y would be its normal. The swap covers UnitY alone:
            // -UnitY and the diagonal keep their y part and test directions that leave the plane.
            if (elevation && direction == Vector3d::UnitY)
            {
                direction = Vector3d::UnitZ;
            }
            // This and the other inputs are drawn once per step, outside the pass loop, so that
            // both searches of both passes get the same ones.
            const bool sameDirectionOnly = percent(random) < 30;
            const int flags = percent(random) < 50 ? 1 : 0;
            const quil::TemporaryDimensionStrategyLevels levels = RandomLevels(random, ownLevels);
            const bool hostPath = percent(random) < 25 && plan.hostWall;

            // Twice with the kept pools (the second as the increment-snap re-run would), then the full scan.
            for (int pass = 0; pass < 2; ++pass)
            {
                // Each search writes its result into its own request. One loop fills both, so they
                // cannot differ in their input.
                ReferenceSelectionRequest kept;
                ReferenceSelectionRequest scanned;
                for (ReferenceSelectionRequest* request : {&kept, &scanned})
                {
                    request->pModelView = modelView;
                    // The second pass asks 7 units further along X with no edit in between, so it
                    // meets pools that the first pass has just used.
                    request->point = point + Vector3d(pass * 7.0, 0.0, 0.0);
                    request->direction = direction;
                    request->sameDirectionOnly = sameDirectionOnly;
                    request->flags = flags;
                    request->strategyLevels = levels;
                }
                // Cleared before each of the two searches, so that each Choice holds the warnings
                // of its own search.
                zorv::DebugMessageMgr::ClearWarnings();
                if (hostPath)
                {
                    selector.SelectFromElement(kept, plan.hostWall, true);
                }
                else
                {
                    selector.Select(kept);
                }
                const Choice keptChoice = ChoiceOf(kept);
                zorv::DebugMessageMgr::ClearWarnings();
                if (hostPath)
                {
                    TemporaryDimensionReferenceSelectorTesting::SelectFromElementByFullScan(
                        selector, scanned, plan.hostWall, true);
                }
                else
                {
                    TemporaryDimensionReferenceSelectorTesting::SelectByFullScan(selector, scanned);
                }
                const Choice scannedChoice = ChoiceOf(scanned);
                // Counted from the full scan, which is the yardstick. A step can count twice, once
                // per pass.
                if (scannedChoice.found)
                {
                    ++(elevation ? chosenInElevation : chosenInPlan);
                }
                // Stops the test at the first difference. The traces name the seed and step, which
                // are enough to replay it.
                ASSERT_TRUE(SameChoice(keptChoice, scannedChoice))
                    << "point (" << point.X + pass * 7.0 << ", " << point.Y << ") direction (" << direction.X
                    << ", " << direction.Y << ") sameDirectionOnly " << sameDirectionOnly << " flags "
                    << flags << " host " << hostPath;
            }
        }
        // Up to 240 kept searches with changing directions, levels and flags must not pile up
        // pools without bound.
        EXPECT_LE(TemporaryDimensionReferenceSelectorTesting::GetKeptPoolCount(selector), 6u);
    }
    // Two searches that both find nothing compare as equal, so the loop alone would pass if no
    // reference were ever chosen.
    EXPECT_GT(chosenInPlan, 0);
    EXPECT_GT(chosenInElevation, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Whole drawing and selection sessions through the manager's exported interface.

struct SessionTrace
{
    // Per step: every dimension of the document in id order, its value and its text origin.
    std::vector<std::vector<double>> values;
    // Record adds one entry here for each entry in values, so one step index serves both.
    std::vector<std::vector<Vector3d>> textOrigins;
    // Collected once at the end of a session, not per step.
    std::vector<std::wstring> warnings;
};

// Adds an entry even when there are no dimensions. Step i therefore means the same moment in both
// traces, and a dimension missing on one side shows up at its own step.
void Record(const Scene& scene, SessionTrace& trace)
{
    std::vector<double> values;
    std::vector<Vector3d> origins;
    for (const zorv::IElement* element : scene.GetTemporaryDimensionElements())
    {
        if (const quil::ITemporaryDimension* dimension =
                quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(element))
        {
            values.push_back(dimension->GetValue());
            origins.push_back(dimension->GetTextCoordinate().GetOrigin());
        }
    }
    trace.values.push_back(values);
    trace.textOrigins.push_back(origins);
}

// A seeded session: point proxies of several categories, free and on a wall, moving along random paths with
// the increment snap on and off; selections of devices and pipes; camera changes; and model edits between
// the moves. The same seed gives the same plan and the same steps.
SessionTrace RunSession(unsigned seed, bool fullScan)
{
    // One test calls this many times, while SetUp runs once per test, so each session has to reset
    // the shared state itself.
    platform::testing::ResetWorld();
    brask::s_lastStrategyValue = 255;
    quil::TemporaryDimensionReferenceRelationshipManager::Get()->m_relations.clear();
    // Installed before the manager exists, so that the whole session runs through it. The end of
    // the function puts the own dispatcher back.
    if (fullScan)
    {
        fasttest::InstallForwardingDispatcher();
    }
    SessionTrace trace;
    // The draws below depend on the plan and never on what a search returned, so the kept and the
    // scanned run of a seed go through identical steps.
    std::mt19937 random(seed);
    auto scene = std::make_unique<Scene>();
    zorv::IUiView* view = scene->AddPlanView();
    scene->SetCurrentView(view);
    RandomPlan plan(*scene, random, 120, seed % 4 == 0);
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> manager = quil::ITemporaryDimensionManager::Create();
    // Scene::Select and FireCameraChanged are not given the manager: it learns of them through
    // this hook, which has to be in place first.
    testsupport::HookToHostEvents(manager.get());

    using namespace zorv::BuiltInCategoryUniIdentities;
    const zorv::UniIdentity categories[] = {BICU_PIPING_DEVICE, BICU_POINT_FAMILY, BICU_HVAC_DEVICE};
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_real_distribution<double> x(-4500.0, 4500.0);
    std::uniform_real_distribution<double> y(-3500.0, 3500.0);
    std::uniform_real_distribution<double> step(-150.0, 150.0);
    // Drops what building the plan may have reported, so that the trace holds the warnings of the
    // steps.
    zorv::DebugMessageMgr::ClearWarnings();
    for (int round = 0; round < 8; ++round)
    {
        if (percent(random) < 30 && !plan.devices.empty())
        {
            std::uniform_int_distribution<std::size_t> pick(0, plan.devices.size() - 1);
            Scene::Select({plan.devices[pick(random)]});
            Record(*scene, trace);
            if (percent(random) < 50 && !plan.pipes.empty())
            {
                std::uniform_int_distribution<std::size_t> pickPipe(0, plan.pipes.size() - 1);
                Scene::Select({plan.pipes[pickPipe(random)]});
                Record(*scene, trace);
            }
            // The selection ends before Init below starts drawing with a point proxy.
            Scene::ClearSelection();
        }
        std::uniform_int_distribution<int> category(0, 2);
        manager->Init(view,
                      quil::ITemporaryDimensionPointProxyDriveObject::Create(categories[category(random)]));
        const bool onHost = percent(random) < 30 && plan.hostWall;
        // The host is set between Init, which brings in the proxy, and the first mouse move, so
        // that all moves of the round already see it.
        if (onHost)
        {
            auto* proxy =
                zorv::Query<quil::ITemporaryDimensionPointProxyDriveObject>(manager->GetDriveObject());
            proxy->SetIsOnHost(true);
            proxy->SetHostId(plan.hostWall->GetElementId());
        }
        manager->SetDriveObjectStatus(quil::SelectingFirstPoint);
        Scene::SetIncrementSnap(percent(random) < 60, false, {10.0, 50.0, 100.0});
        // On the host the cursor starts at y = -3800 and the moves below change x alone, so it
        // stays on that line.
        Vector3d cursor = onHost ? Vector3d(x(random), -3800.0, 0.0) : Vector3d(x(random), y(random), 0.0);
        for (int move = 0; move < 25; ++move)
        {
            // Of 100 rolls, 12 edit the model, 3 report a camera change and 85 go straight to the
            // move, which leaves runs of moves over an unchanged model.
            const int roll = percent(random);
            if (roll < 12)
            {
                EditModel(*scene, plan, random);
            }
            else if (roll < 15)
            {
                Scene::FireCameraChanged(view);
            }
            cursor += Vector3d(step(random), onHost ? 0.0 : step(random), 0.0);
            Vector3d placed;
            manager->ProcessMouseMove(view, cursor, nullptr, &placed);
            Record(*scene, trace);
        }
        // Recorded once more after Clear, so that a dimension left behind on one side shows as a
        // difference.
        manager->Clear();
        Record(*scene, trace);
    }
    trace.warnings = zorv::DebugMessageMgr::GetWarningMessages();
    // Unhooked before the manager is destroyed, or a host event could still reach it. The
    // dispatcher is changed back last, so the teardown runs under the one the session used.
    testsupport::UnhookFromHostEvents(manager.get());
    manager.reset();
    scene->FireDocumentEvent(2);
    scene.reset();
    fasttest::InstallOwnDispatcher();
    return trace;
}

TEST_F(SearchOracleTest, DrawingAndSelectionSessionsBuildTheSameDimensions)
{
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SessionTrace kept = RunSession(seed, false);
        const SessionTrace scanned = RunSession(seed, true);
        // Has to stop the test, because the loop indexes both traces by the length of the first. A
        // session has at least 8 * (25 + 1) = 208 steps, plus one or two for each round with a
        // selection.
        ASSERT_EQ(kept.values.size(), scanned.values.size());
        std::size_t dimensions = 0;
        for (std::size_t i = 0; i < kept.values.size(); ++i)
        {
            ASSERT_EQ(kept.values[i], scanned.values[i]) << "step " << i;
            ASSERT_EQ(kept.textOrigins[i], scanned.textOrigins[i]) << "step " << i;
            dimensions += kept.values[i].size();
        }
        // Compared once the steps agree: the dimensions may match while one side warned more
        // often.
        EXPECT_EQ(kept.warnings, scanned.warnings);
        // The sessions measure something.
        EXPECT_GT(dimensions, kept.values.size());
    }
}

// Clones of the chosen references fail by count (the sibling module's test hook): the kept searches make no
// extra call into that module, so the same clones fail and the same dimensions and warnings follow.
SessionTrace RunSelections(int failingClones, bool fullScan)
{
    platform::testing::ResetWorld();
    brask::s_lastStrategyValue = 255;
    quil::TemporaryDimensionReferenceRelationshipManager::Get()->m_relations.clear();
    if (fullScan)
    {
        fasttest::InstallForwardingDispatcher();
    }
    SessionTrace trace;
    // A fixed seed gives every call the same plan, so that runs differ in the failure count and
    // the dispatcher alone.
    std::mt19937 random(7);
    auto scene = std::make_unique<Scene>();
    zorv::IUiView* view = scene->AddPlanView();
    scene->SetCurrentView(view);
    RandomPlan plan(*scene, random, 150, false);
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> manager = quil::ITemporaryDimensionManager::Create();
    testsupport::HookToHostEvents(manager.get());
    zorv::DebugMessageMgr::ClearWarnings();
    // Armed after the plan and the manager are set up, right before the first selection, so that
    // the count is used up by clones made from there on.
    quil::TemporaryDimensionTesting::FailNextClones(failingClones);
    for (std::size_t i = 0; i < 3 && i < plan.devices.size(); ++i)
    {
        Scene::Select({plan.devices[i]});
        Record(*scene, trace);
    }
    // No edit runs in this function, so the hosted device is still the one the plan made.
    Scene::Select({plan.hostedDevice});
    Record(*scene, trace);
    if (!plan.pipes.empty())
    {
        Scene::Select({plan.pipes.front()});
        Record(*scene, trace);
    }
    Scene::ClearSelection();
    trace.warnings = zorv::DebugMessageMgr::GetWarningMessages();
    testsupport::UnhookFromHostEvents(manager.get());
    manager.reset();
    scene->FireDocumentEvent(2);
    scene.reset();
    fasttest::InstallOwnDispatcher();
    return trace;
}

TEST_F(SearchOracleTest, CloneFailuresByCountFallOnTheSameReferences)
{
    bool someFailed = false;
    // Zero is the run without failures. Higher counts move the point at which clones succeed again
    // further into the up to five selections.
    for (int failing = 0; failing <= 6; ++failing)
    {
        SCOPED_TRACE("failing clones " + std::to_string(failing));
        const SessionTrace kept = RunSelections(failing, false);
        const SessionTrace scanned = RunSelections(failing, true);
        EXPECT_EQ(kept.values, scanned.values);
        EXPECT_EQ(kept.textOrigins, scanned.textOrigins);
        EXPECT_EQ(kept.warnings, scanned.warnings);
        // Any warning on the kept side sets this. If none came in all seven rounds, the
        // comparisons above could pass without a failed clone having had any effect.
        someFailed = someFailed || !kept.warnings.empty();
    }
    EXPECT_TRUE(someFailed) << "no clone failure reached the selections";
}

} // namespace
