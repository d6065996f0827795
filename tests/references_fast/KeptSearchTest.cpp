// What the selector keeps between searches: when it is used, checked, dropped and bypassed, and that it
// answers as the full scan in each of those cases.

#include "FastSearchTestSupport.h"
#include "ReferencesTestSupport.h"

#include "ITemporaryDimensionReferenceReporterFactory.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"
#include "references/QuilTemporaryDimensionReferenceReporter.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"
#include "references/QuilTemporaryDimensionReferenceSelectorTesting.h"

#include "brask/Brask.h"
#include "platform/Os.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/ObjectModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace
{

using platform::testing::Scene;
using quil::ReferenceSelectionRequest;
using quil::TemporaryDimensionReferenceSelector;
using quil::TemporaryDimensionReferenceSelectorTesting;
using zorv::Vector3d;
using Names = quil::TemporaryDimensionReferenceTypeNames;
using Testing = TemporaryDimensionReferenceSelectorTesting;

// A reporter factory of another module that hands out the module's own reporters.
class ForwardingReporterFactory final : public quil::ITemporaryDimensionReferenceReporterFactory
{
public:
    const char* ObjectKind() const override
    {
        return quil::ITemporaryDimensionReferenceReporterFactory::ClassType();
    }
    void* QueryObject(const char*) const override { return nullptr; }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter>
    CreateReferenceReporter(const zorv::UniIdentity&) override
    {
        return zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter>(
            new quil::TemporaryDimensionReferenceReporter());
    }
};

// A reporter factory of another module whose reporters report nothing.
class SilentReporterFactory final : public quil::ITemporaryDimensionReferenceReporterFactory
{
public:
    class Reporter final : public quil::ITemporaryDimensionReferenceReporter
    {
    public:
        const char* ObjectKind() const override
        {
            return quil::ITemporaryDimensionReferenceReporter::ClassType();
        }
        void* QueryObject(const char*) const override { return nullptr; }
        bool Report(const quil::IReferenceReportContext&,
                    std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>>&) override
        {
            return true;
        }
    };
    const char* ObjectKind() const override
    {
        return quil::ITemporaryDimensionReferenceReporterFactory::ClassType();
    }
    void* QueryObject(const char*) const override { return nullptr; }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter>
    CreateReferenceReporter(const zorv::UniIdentity&) override
    {
        return zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter>(new Reporter());
    }
};

struct Outcome
{
    bool found = false;
    int64_t elementId = -1;
    Vector3d origin;
    std::vector<std::wstring> warnings;

    bool operator==(const Outcome& other) const
    {
        return found == other.found && elementId == other.elementId && origin == other.origin &&
               warnings == other.warnings;
    }
};

// A plan view with grids at x = 1000 and x = -2000, a grid at y = 1500, a piping device at (3000, 2000) and
// a pipe along y = -1000; the selected device at (0, 0) drives the searches.
class KeptSearchTest : public reftest::ReferencesTest
{
public:
    // The change table's steps reach the scene through the fixture.
    using reftest::ReferencesTest::m_scene;
    using reftest::ReferencesTest::m_view;

    void SetUp() override
    {
        reftest::ReferencesTest::SetUp();
        m_grid = m_scene->AddGrid(Vector3d(1000.0, -4000.0, 0.0), Vector3d(1000.0, 4000.0, 0.0));
        m_farGrid = m_scene->AddGrid(Vector3d(-2000.0, -4000.0, 0.0), Vector3d(-2000.0, 4000.0, 0.0));
        m_scene->AddGrid(Vector3d(-5000.0, 1500.0, 0.0), Vector3d(5000.0, 1500.0, 0.0));
        m_device = m_scene->AddDevice(Vector3d(3000.0, 2000.0, 0.0), Vector3d::UnitX,
                                      zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE);
        m_pipe = m_scene->AddPipe(Vector3d(-3000.0, -1000.0, 0.0), Vector3d(3000.0, -1000.0, 0.0),
                                  zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE);
        m_driven = m_scene->AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX,
                                      zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE);
        m_driveObject = std::make_unique<quil::TemporaryDimensionSelectedDriveObject>(m_driven);
        m_selector = std::make_unique<TemporaryDimensionReferenceSelector>(Doc(), m_driveObject.get());
        m_selector->UpdateCandidates(m_view);
        zorv::DebugMessageMgr::ClearWarnings();
    }
    void TearDown() override
    {
        m_selector.reset();
        m_driveObject.reset();
        auto* manager = quil::ITemporaryDimensionReferenceStrategyManager::Get();
        manager->SetReferenceReporterFactory(quil::ITemporaryDimensionReferenceReporterFactory::Get());
        fasttest::InstallOwnDispatcher();
        reftest::ReferencesTest::TearDown();
    }

    void Fill(ReferenceSelectionRequest& request, const Vector3d& point, const Vector3d& direction,
              const quil::TemporaryDimensionStrategyLevels& levels) const
    {
        request.pModelView = m_modelView;
        request.point = point;
        request.direction = direction;
        request.flags = 1;
        request.strategyLevels = levels;
    }

    static Outcome OutcomeOf(const ReferenceSelectionRequest& request)
    {
        Outcome outcome;
        outcome.warnings = zorv::DebugMessageMgr::GetWarningMessages();
        if (request.opResult)
        {
            outcome.found = true;
            outcome.elementId = request.opResult->GetElementId().AsInt64();
            outcome.origin = request.opResult->GetCoordinate(request.pModelView).GetOrigin();
        }
        return outcome;
    }

    // The kept search, then the full scan, each with its own warnings.
    std::pair<Outcome, Outcome> Both(const Vector3d& point, const Vector3d& direction,
                                     const quil::TemporaryDimensionStrategyLevels& levels)
    {
        ReferenceSelectionRequest kept;
        Fill(kept, point, direction, levels);
        zorv::DebugMessageMgr::ClearWarnings();
        m_selector->Select(kept);
        const Outcome keptOutcome = OutcomeOf(kept);
        ReferenceSelectionRequest scanned;
        Fill(scanned, point, direction, levels);
        zorv::DebugMessageMgr::ClearWarnings();
        Testing::SelectByFullScan(*m_selector, scanned);
        return {keptOutcome, OutcomeOf(scanned)};
    }

    Outcome Kept(const Vector3d& point, const Vector3d& direction,
                 const quil::TemporaryDimensionStrategyLevels& levels)
    {
        const std::pair<Outcome, Outcome> both = Both(point, direction, levels);
        EXPECT_EQ(both.first, both.second);
        return both.first;
    }

    const quil::TemporaryDimensionStrategyLevels m_grids{{Names::PositionComponent}};
    zorv::IElement* m_grid = nullptr;
    zorv::IElement* m_farGrid = nullptr;
    zorv::IElement* m_device = nullptr;
    zorv::IElement* m_pipe = nullptr;
    zorv::IElement* m_driven = nullptr;
    std::unique_ptr<quil::TemporaryDimensionSelectedDriveObject> m_driveObject;
    std::unique_ptr<TemporaryDimensionReferenceSelector> m_selector;
};

// The pool of a search serves the next search with the same key, and a new key gets its own pool.
TEST_F(KeptSearchTest, APoolIsKeptPerViewDirectionAndLevel)
{
    EXPECT_EQ(0u, Testing::GetKeptPoolCount(*m_selector));
    EXPECT_EQ(m_grid->GetElementId().AsInt64(),
              Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    EXPECT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));
    const std::size_t references = Testing::GetKeptReferenceCount(*m_selector);
    EXPECT_GT(references, 0u);
    // Another point on the same key: the same pool.
    EXPECT_EQ(m_farGrid->GetElementId().AsInt64(),
              Kept(Vector3d(-1800.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    EXPECT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));
    EXPECT_EQ(references, Testing::GetKeptReferenceCount(*m_selector));
    Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitY, m_grids);
    Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, {{Names::SameCategory}});
    EXPECT_EQ(3u, Testing::GetKeptPoolCount(*m_selector));
    // A new collection with the same candidates: the pools serve on.
    m_selector->UpdateCandidates(m_view);
    EXPECT_EQ(m_grid->GetElementId().AsInt64(),
              Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    EXPECT_EQ(3u, Testing::GetKeptPoolCount(*m_selector));
    // A nearer grid collected: that pool is reported anew and chooses it.
    zorv::IElement* nearer = m_scene->AddGrid(Vector3d(500.0, -4000.0, 0.0), Vector3d(500.0, 4000.0, 0.0));
    m_selector->UpdateCandidates(m_view);
    EXPECT_EQ(nearer->GetElementId().AsInt64(),
              Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    EXPECT_EQ(3u, Testing::GetKeptPoolCount(*m_selector));
}

// A new selector of the same session takes over the pools; they serve while its lists hold the same
// candidates, and only then.
TEST_F(KeptSearchTest, TheNextSelectorTakesOverThePools)
{
    EXPECT_EQ(m_grid->GetElementId().AsInt64(),
              Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    std::shared_ptr<void> kept = m_selector->ReleaseKeptSearches();
    EXPECT_EQ(0u, Testing::GetKeptPoolCount(*m_selector));
    m_selector = std::make_unique<TemporaryDimensionReferenceSelector>(Doc(), m_driveObject.get());
    m_selector->AdoptKeptSearches(std::move(kept));
    EXPECT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));
    m_selector->UpdateCandidates(m_view);
    EXPECT_EQ(m_grid->GetElementId().AsInt64(),
              Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    EXPECT_EQ(m_farGrid->GetElementId().AsInt64(),
              Kept(Vector3d(-1800.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    EXPECT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));

    // The next selector's lists differ (the nearest grid hidden before it collects): reported anew.
    kept = m_selector->ReleaseKeptSearches();
    Scene::SetVisible(m_grid, false);
    m_selector = std::make_unique<TemporaryDimensionReferenceSelector>(Doc(), m_driveObject.get());
    m_selector->AdoptKeptSearches(std::move(kept));
    m_selector->UpdateCandidates(m_view);
    EXPECT_EQ(m_farGrid->GetElementId().AsInt64(),
              Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).elementId);
    EXPECT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));
}

// Changes of the model between two searches: each is seen on the next search.
TEST_F(KeptSearchTest, EveryChangeOfTheModelIsSeenOnTheNextSearch)
{
    struct Change
    {
        const char* name;
        std::function<void(KeptSearchTest&)> apply;
        int64_t expected;
    };
    const Change changes[] = {
        {"the nearest grid moved away",
         [](KeptSearchTest& t) { Scene::Move(t.m_grid, Vector3d(-3500.0, 0.0, 0.0)); }, -2},
        {"the nearest grid turned square",
         [](KeptSearchTest& t)
         { Scene::Rotate(t.m_grid, Vector3d(1000.0, 0.0, 0.0), Vector3d::UnitZ, 1.5707963267948966); },
         -2},
        {"the nearest grid deleted",
         [](KeptSearchTest& t) { t.m_scene->DeleteElement(t.m_grid->GetElementId()); }, -2},
        {"the far grid moved nearer",
         [](KeptSearchTest& t) { Scene::Move(t.m_farGrid, Vector3d(2500.0, 0.0, 0.0)); }, -2},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        SetUp();
        const Vector3d point(200.0, 0.0, 0.0);
        EXPECT_EQ(m_grid->GetElementId().AsInt64(), Kept(point, Vector3d::UnitX, m_grids).elementId);
        const int64_t farGrid = m_farGrid->GetElementId().AsInt64();
        change.apply(*this);
        const Outcome after = Kept(point, Vector3d::UnitX, m_grids);
        if (change.expected == -2)
        {
            EXPECT_EQ(farGrid, after.elementId);
        }
        EXPECT_TRUE(after.warnings.empty());
        TearDown();
    }
    SetUp();
}

// The chosen reference is handed out itself: the next search hands out another object with the same frame,
// and the first stays the caller's.
TEST_F(KeptSearchTest, AHandedOutReferenceIsNeverHandedOutAgain)
{
    ReferenceSelectionRequest first;
    Fill(first, Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids);
    m_selector->Select(first);
    ASSERT_TRUE(first.opResult);
    ReferenceSelectionRequest second;
    Fill(second, Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids);
    m_selector->Select(second);
    ASSERT_TRUE(second.opResult);
    EXPECT_NE(first.opResult.get(), second.opResult.get());
    const zorv::Coordinate3d firstFrame = first.opResult->GetCoordinate(m_modelView);
    second.opResult.reset();
    m_selector.reset();
    EXPECT_EQ(firstFrame.GetOrigin(), first.opResult->GetCoordinate(m_modelView).GetOrigin());
    EXPECT_EQ(m_grid->GetElementId(), first.opResult->GetElementId());
    m_selector = std::make_unique<TemporaryDimensionReferenceSelector>(Doc(), m_driveObject.get());
}

// With any dispatcher or reporter factory but the module's own, nothing kept is read, nothing new is kept
// and every search reports anew; with the own ones back, pools are kept again.
TEST_F(KeptSearchTest, ForeignPartsBypassEverythingKept)
{
    auto* manager = quil::ITemporaryDimensionReferenceStrategyManager::Get();
    struct Foreign
    {
        const char* name;
        std::function<void()> install;
    } foreignParts[] = {
        {"dispatcher", [] { fasttest::InstallForwardingDispatcher(); }},
        {"reporter factory",
         [manager]
         {
             manager->SetReferenceReporterFactory(
                 zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory>(
                     new ForwardingReporterFactory()));
         }},
        {"no dispatcher",
         [manager] {
             manager->SetStrategyDispatcher(
                 zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>());
         }},
    };
    // A reporter of another module is asked although a pool for the same key is kept.
    Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids);
    manager->SetReferenceReporterFactory(
        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory>(new SilentReporterFactory()));
    EXPECT_FALSE(Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).found);
    manager->SetReferenceReporterFactory(quil::ITemporaryDimensionReferenceReporterFactory::Get());
    EXPECT_TRUE(Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids).found);

    for (const Foreign& foreign : foreignParts)
    {
        SCOPED_TRACE(foreign.name);
        Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids);
        ASSERT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));
        foreign.install();
        m_selector->UpdateCandidates(m_view);
        // Searches on other keys keep nothing, and the pool kept before is not read.
        Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitY, m_grids);
        Kept(Vector3d(-1500.0, 0.0, 0.0), Vector3d::UnitX, {{Names::SameCategory}});
        EXPECT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));
        Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, m_grids);
        EXPECT_EQ(1u, Testing::GetKeptPoolCount(*m_selector));
        manager->SetReferenceReporterFactory(quil::ITemporaryDimensionReferenceReporterFactory::Get());
        fasttest::InstallOwnDispatcher();
        m_selector->UpdateCandidates(m_view);
    }
}

// Candidates whose reporting or whose search warns: the warnings come on every search, in the full scan's
// order and number.
TEST_F(KeptSearchTest, WarningsComeOnEverySearchAsInTheFullScan)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char* name;
        std::function<void(KeptSearchTest&)> tweak;
        quil::TemporaryDimensionStrategyLevels levels;
        const wchar_t* warning;
    } rows[] = {
        {"a candidate without basic information",
         [](KeptSearchTest& t) { Scene::RemoveBasicInformation(t.m_device); },
         {{Names::SameCategory}},
         L"pBasicInfo为空"},
        {"an end point off the element's curve",
         [](KeptSearchTest& t)
         {
             // Filed by hand: the module's dispatcher gives that name no categories.
             t.m_selector->m_candidates[Names::ElementEndPoint].Add(t.m_pipe);
             Scene::SetReferencePoints(t.m_pipe,
                                       {Vector3d(-3000.0, -900.0, 0.0), Vector3d(3000.0, -900.0, 0.0)});
         },
         {{Names::ElementEndPoint}, {Names::PositionComponent}},
         L"点不在线上"},
        {"a frame that cannot be projected",
         [NaN](KeptSearchTest& t) { Scene::SetReferencePoints(t.m_device, {Vector3d(NaN, 2000.0, 0.0)}); },
         {{Names::SameCategory}},
         L"投影失败"},
        {"no work plane",
         [](KeptSearchTest& t) { t.m_scene->SetWorkPlaneAvailable(t.m_view, false); },
         {{Names::SameCategory, Names::PositionComponent}},
         L"opPlane为空"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetUp();
        // A pool kept before the change.
        Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitX, row.levels);
        Kept(Vector3d(200.0, 0.0, 0.0), Vector3d::UnitY, row.levels);
        row.tweak(*this);
        for (int search = 0; search < 3; ++search)
        {
            for (const Vector3d& direction : {Vector3d::UnitX, Vector3d::UnitY})
            {
                const std::pair<Outcome, Outcome> both =
                    Both(Vector3d(200.0 + search * 10.0, 0.0, 0.0), direction, row.levels);
                EXPECT_EQ(both.first, both.second);
                EXPECT_GE(zorv::DebugMessageMgr::CountWarnings(row.warning), 1);
            }
        }
        TearDown();
    }
    SetUp();
}

// The kept pools of a long run of searches: bounded in number and bytes.
TEST_F(KeptSearchTest, ManySearchesKeepABoundedAmount)
{
    Kept(Vector3d(0.0, 100.0, 0.0), Vector3d::UnitX, m_grids);
    Kept(Vector3d(0.0, 100.0, 0.0), Vector3d::UnitY, m_grids);
    const std::size_t bytes = Testing::GetKeptBytes(*m_selector);
    EXPECT_GT(bytes, 0u);
    for (int i = 0; i < 3000; ++i)
    {
        ReferenceSelectionRequest request;
        Fill(request, Vector3d(-2500.0 + i, 100.0 + i % 7, 0.0), i % 2 ? Vector3d::UnitX : Vector3d::UnitY,
             m_grids);
        m_selector->Select(request);
    }
    EXPECT_EQ(2u, Testing::GetKeptPoolCount(*m_selector));
    EXPECT_EQ(bytes, Testing::GetKeptBytes(*m_selector));
    // Directions that never repeat: no more pools than the bound.
    for (int i = 0; i < 50; ++i)
    {
        const double angle = 0.01 * i;
        Kept(Vector3d(0.0, 100.0, 0.0), Vector3d(std::cos(angle), std::sin(angle), 0.0), m_grids);
    }
    EXPECT_LE(Testing::GetKeptPoolCount(*m_selector), 6u);
}

// A wall of a linked model under "WallSideFace" reads the cursor and the current view: never kept, reported
// on every search, with the module-wide strategy value changing in between.
TEST_F(KeptSearchTest, ALinkedWallIsReportedOnEverySearch)
{
    zorv::IElement* linked =
        m_scene->AddLinkedWall(Vector3d(600.0, -3000.0, 0.0), Vector3d(600.0, 3000.0, 0.0), 200.0);
    m_selector->UpdateCandidates(m_view);
    const quil::TemporaryDimensionStrategyLevels walls{{Names::WallSideFace}, {Names::PositionComponent}};
    bool wallChosen = false;
    for (int i = 0; i < 12; ++i)
    {
        brask::s_lastStrategyValue = i % 3 == 0 ? 0x1FF : 0x0FF;
        const Outcome outcome =
            Kept(Vector3d(-200.0 + 150.0 * i, 300.0 * (i % 4), 0.0), Vector3d::UnitX, walls);
        wallChosen = wallChosen || outcome.elementId == linked->GetElementId().AsInt64();
    }
    EXPECT_TRUE(wallChosen);
}

} // namespace
