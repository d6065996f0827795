// The strategy manager: its singleton, its three replaceable parts and the default dispatcher's answers.

#include "support/RecordingTemporaryDimensionEditor.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "references/QuilTemporaryDimensionReferenceStrategyDispatcher.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "zorv/DevService.h"

#include <gtest/gtest.h>

namespace
{

using namespace zorv::BuiltInCategoryUniIdentities;
using quil::ITemporaryDimensionReferenceStrategyManager;
using quil::TemporaryDimensionStrategyLevels;
using testsupport::RecordingTemporaryDimensionEditorCreator;

// A dispatcher of another module: fixed answers, customised types of its choice.
class CustomDispatcher final : public quil::ITemporaryDimensionReferenceStrategyDispatcher
{
public:
    ZORV_DECLARE_CLASS_TYPE("CustomDispatcher")

    explicit CustomDispatcher(std::vector<std::wstring> customizedTypes)
        : m_customizedTypes(std::move(customizedTypes))
    {
    }
    const char* ObjectKind() const override { return ClassType(); }
    // Answers for this class's own type string and gives nullptr for a different one. The
    // const_cast is needed because a const method hands out a mutable void pointer.
    void* QueryObject(const char* classType) const override
    {
        return zorv::IsSameClassType(classType, ClassType()) ? const_cast<CustomDispatcher*>(this) : nullptr;
    }
    std::vector<std::wstring> GetCustomizedReferenceTypes() const override { return m_customizedTypes; }
    // Ignores both the strategy name and the drive category. A wall answer to "PositionComponent"
    // therefore proves that this dispatcher was asked, because the default one answers that name
    // with the grid and the reference plane.
    std::vector<zorv::UniIdentity> GetReferenceCategories(const std::wstring&,
                                                          const zorv::UniIdentity&) const override
    {
        return {BICU_WALL};
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::IElement*) const override
    {
        return Group();
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::UniIdentity&) const override
    {
        return Group();
    }
    // Answers true even for a null view and a null element. The default dispatcher answers false
    // to a null view, so one call with null arguments tells the two apart.
    bool NeedToCreateTemporaryDimension(const zorv::IModelView*, const zorv::IElement*) const override
    {
        return true;
    }

private:
    // Builds a new group on each call because ownership goes to the caller. Both GetStrategyGroup
    // overloads share it, so an element and a category get equal answers.
    static zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> Group()
    {
        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> opGroup =
            quil::ITemporaryDimensionReferenceStrategyGroup::Create();
        // The outer braces list the levels and the inner ones the strategies of a level: this is
        // one level with one name, where the default dispatcher gives two levels.
        opGroup->SetStrategies({{L"PipeHanger"}});
        return opGroup;
    }

    // Kept and handed out exactly as given, repeats and clashes with built-in names included, so a
    // test can watch how the manager reacts to such a list.
    std::vector<std::wstring> m_customizedTypes;
};

// A reporter factory of another module that records the categories it is asked for.
class RecordingReporterFactory final : public quil::ITemporaryDimensionReferenceReporterFactory
{
public:
    ZORV_DECLARE_CLASS_TYPE("RecordingReporterFactory")

    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        return zorv::IsSameClassType(classType, ClassType()) ? const_cast<RecordingReporterFactory*>(this)
                                                             : nullptr;
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter>
    CreateReferenceReporter(const zorv::UniIdentity& category) override
    {
        // The category is noted before the call is passed on to the module's own factory, so the
        // caller still gets a working reporter.
        m_categories.push_back(category);
        return quil::ITemporaryDimensionReferenceReporterFactory::Get()->CreateReferenceReporter(category);
    }

    // Public so that a test can read it through a raw pointer after the manager has taken
    // ownership. The entries stand in the order of the requests.
    std::vector<zorv::UniIdentity> m_categories;
};

// Fixture around the one manager of the process. A test may replace any of the three parts without
// cleaning up, because TearDown puts all of them back before the next test starts.
class StrategyManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes before the view is added, and elements are added later still, in the
        // test bodies. Several tests compare the whole warning list without clearing it first, so
        // they depend on starting with an empty one.
        platform::testing::ResetWorld();
        m_pManager = ITemporaryDimensionReferenceStrategyManager::Get();
        m_pView = m_scene.AddPlanView();
        m_pModelView = platform::testing::Scene::GetModelView(m_pView);
    }

    // The manager lives as long as the process: give it back its own parts.
    void TearDown() override
    {
        // An empty pointer is the manager's initial state for this part, as the first test
        // expects, so setting one here restores it.
        m_pManager->SetEditorCreator(zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
        m_pManager->SetReferenceReporterFactory(quil::ITemporaryDimensionReferenceReporterFactory::Get());
        // Setting the default dispatcher also drops customised types left by a test's own
        // dispatcher, because its own list of them is empty.
        m_pManager->SetStrategyDispatcher(
            zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>(
                new quil::TemporaryDimensionReferenceStrategyDispatcher()));
    }

    platform::testing::Scene m_scene;
    ITemporaryDimensionReferenceStrategyManager* m_pManager = nullptr;
    zorv::IUiView* m_pView = nullptr;
    zorv::IModelView* m_pModelView = nullptr;
};

TEST_F(StrategyManagerTest, OneManagerWithItsOwnParts)
{
    ASSERT_NE(m_pManager, nullptr);
    // SetUp has already called Get() once, so an equal pointer here shows that a second call makes
    // no new manager.
    EXPECT_EQ(ITemporaryDimensionReferenceStrategyManager::Get(), m_pManager);
    // ObjectKind names the implementing class, without the leading I, while ClassType names the
    // interface. Queries go by the latter.
    EXPECT_STREQ(m_pManager->ObjectKind(), "TemporaryDimensionReferenceStrategyManager");
    EXPECT_STREQ(ITemporaryDimensionReferenceStrategyManager::ClassType(),
                 "ITemporaryDimensionReferenceStrategyManager");
    // The result is a void pointer, so this holds only if QueryObject returns the address of the
    // interface part of the object.
    EXPECT_EQ(m_pManager->QueryObject(ITemporaryDimensionReferenceStrategyManager::ClassType()), m_pManager);
    // The dispatcher is a part that the manager holds, not an interface it implements, so the
    // manager does not answer for it.
    EXPECT_EQ(m_pManager->QueryObject(quil::ITemporaryDimensionReferenceStrategyDispatcher::ClassType()),
              nullptr);
    EXPECT_EQ(m_pManager->QueryObject(nullptr), nullptr);

    // No editor creator until one is registered; the module's own reporter for every category.
    EXPECT_EQ(m_pManager->GetEditorCreator(), nullptr);
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter> opReporter =
        m_pManager->GetReferenceReporter(BICU_PIPING_CURVE);
    ASSERT_TRUE(opReporter);
    EXPECT_STREQ(opReporter->ObjectKind(), "TemporaryDimensionReferenceReporter");
    EXPECT_EQ(m_pManager->GetReferenceCategories(L"PositionComponent", BICU_POINT_FAMILY),
              (std::vector<zorv::UniIdentity>{BICU_NEW_GRID, BICU_REFERENCE_PLANE}));
}

// Runs the default dispatcher's rules through the manager, one row for each pair of strategy name
// and drive category.
TEST_F(StrategyManagerTest, DefaultDispatcherCategoriesPerName)
{
    struct Case
    {
        const wchar_t* strategy;
        zorv::UniIdentity driveCategory;
        std::vector<zorv::UniIdentity> expected;
    };
    // "PositionComponent" gives a fixed pair and "SameCategory" echoes the drive category.
    // "WallSideFace" gives the wall for the six device and curve categories, but nothing for a
    // wall, a grid or a point family. Other names give an empty list, and the match is
    // case-sensitive: "samecategory" finds nothing.
    const std::vector<Case> cases = {
        {L"PositionComponent", BICU_PIPING_DEVICE, {BICU_NEW_GRID, BICU_REFERENCE_PLANE}},
        {L"SameCategory", BICU_HVAC_CURVE, {BICU_HVAC_CURVE}},
        {L"SameCategory", BICU_POINT_FAMILY, {BICU_POINT_FAMILY}},
        {L"WallSideFace", BICU_ELECTRICAL_DEVICE, {BICU_WALL}},
        {L"WallSideFace", BICU_HVAC_DEVICE, {BICU_WALL}},
        {L"WallSideFace", BICU_PIPING_DEVICE, {BICU_WALL}},
        {L"WallSideFace", BICU_ELECTRICAL_CURVE, {BICU_WALL}},
        {L"WallSideFace", BICU_HVAC_CURVE, {BICU_WALL}},
        {L"WallSideFace", BICU_PIPING_CURVE, {BICU_WALL}},
        {L"WallSideFace", BICU_WALL, {}},
        {L"WallSideFace", BICU_NEW_GRID, {}},
        {L"WallSideFace", BICU_POINT_FAMILY, {}},
        {L"ElementEndPoint", BICU_PIPING_CURVE, {}},
        {L"WallBaseRefSection", BICU_PIPING_CURVE, {}},
        {L"samecategory", BICU_PIPING_CURVE, {}},
    };
    for (const Case& testCase : cases)
    {
        // Vectors compare in order, so the grid must come before the reference plane. On failure
        // the message adds the length of the name: 17 means "PositionComponent", while 12 fits
        // both "SameCategory" and "WallSideFace".
        EXPECT_EQ(m_pManager->GetReferenceCategories(testCase.strategy, testCase.driveCategory),
                  testCase.expected)
            << std::wstring(testCase.strategy).size();
    }
}

TEST_F(StrategyManagerTest, GroupsThroughTheDefaultDispatcher)
{
    // A real grid exercises the overload that takes an element; the calls further down use the one
    // that takes a category.
    zorv::IElement* pGrid = m_scene.AddGrid({0.0, -1000.0, 0.0}, {0.0, 1000.0, 0.0});
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> opByElement =
        m_pManager->GetStrategyGroup(pGrid);
    ASSERT_TRUE(opByElement);
    EXPECT_EQ(opByElement->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{L"PositionComponent"}, {L"SameCategory"}}));
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> opByCategory =
        m_pManager->GetStrategyGroup(BICU_REFERENCE_PLANE);
    ASSERT_TRUE(opByCategory);
    EXPECT_EQ(opByCategory->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{L"PositionComponent"}, {L"SameCategory"}}));
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> opOther =
        m_pManager->GetStrategyGroup(BICU_WALL);
    ASSERT_TRUE(opOther);
    // A category without strategies still gets a group with two levels, both empty. That differs
    // from the group without levels that the manager gives when it has no dispatcher.
    EXPECT_EQ(opOther->GetStrategies(), (TemporaryDimensionStrategyLevels{{}, {}}));
    // Checked before the null element is passed, because that call adds a warning. Up to here even
    // the wall category has raised none.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // The default dispatcher gives no group for a null element.
    const zorv::IElement* pNoElement = nullptr;
    // The typed variable selects the element overload. The result is an empty pointer, not an
    // empty group, and the warning says that the given element is not valid.
    EXPECT_FALSE(m_pManager->GetStrategyGroup(pNoElement));
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"给定的构件不合法"});
}

// With no dispatcher to ask, the manager answers by itself: empty lists, groups without strategies
// and false, all without a warning.
TEST_F(StrategyManagerTest, WithoutDispatcherTheAnswersAreNeutral)
{
    zorv::IElement* pFamily = m_scene.AddPointFamily({0.0, 0.0, 0.0}, zorv::Vector3d::UnitX);
    m_pManager->SetStrategyDispatcher(zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>());

    EXPECT_TRUE(m_pManager->GetReferenceCategories(L"PositionComponent", BICU_POINT_FAMILY).empty());
    const zorv::IElement* pNoElement = nullptr;
    // ASSERT_TRUE returns from the enclosing function, which here is the lambda. A missing group
    // is therefore not dereferenced, and the remaining calls still run.
    const auto expectEmptyGroup =
        [](const zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>& opGroup)
    {
        ASSERT_TRUE(opGroup);
        EXPECT_TRUE(opGroup->GetStrategies().empty());
        EXPECT_FALSE(opGroup->HasStrategy());
    };
    expectEmptyGroup(m_pManager->GetStrategyGroup(pFamily));
    // A null element gets an empty group here, whereas the default dispatcher gives no group at
    // all and warns.
    expectEmptyGroup(m_pManager->GetStrategyGroup(pNoElement));
    expectEmptyGroup(m_pManager->GetStrategyGroup(BICU_POINT_FAMILY));
    // View and element are both real, so the false answer does not come from a null argument.
    EXPECT_FALSE(m_pManager->NeedToCreateTemporaryDimension(m_pModelView, pFamily));
    // The reporter comes from the factory, which is still there.
    EXPECT_TRUE(m_pManager->GetReferenceReporter(BICU_POINT_FAMILY));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(StrategyManagerTest, WithoutFactoryThereIsNoReporter)
{
    m_pManager->SetReferenceReporterFactory(
        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory>());
    EXPECT_FALSE(m_pManager->GetReferenceReporter(BICU_PIPING_CURVE));
    // Removing the factory leaves the dispatcher in place, so categories are still answered as
    // before.
    EXPECT_EQ(m_pManager->GetReferenceCategories(L"SameCategory", BICU_PIPING_CURVE),
              std::vector<zorv::UniIdentity>{BICU_PIPING_CURVE});
}

TEST_F(StrategyManagerTest, ReplacedFactoryIsAskedWithTheCategory)
{
    // The raw pointer is for looking into the factory once the manager owns it. It may be used
    // only until the factory is replaced further down.
    auto* pFactory = new RecordingReporterFactory();
    m_pManager->SetReferenceReporterFactory(
        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporterFactory>(pFactory));
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter> opReporter =
        m_pManager->GetReferenceReporter(BICU_HVAC_DEVICE);
    ASSERT_TRUE(opReporter);
    // Read before the next replacement, while the manager still holds the factory. One request
    // must leave exactly one entry.
    EXPECT_EQ(pFactory->m_categories, std::vector<zorv::UniIdentity>{BICU_HVAC_DEVICE});

    // A reporter that such a factory made keeps working after the factory is replaced.
    m_pManager->SetReferenceReporterFactory(quil::ITemporaryDimensionReferenceReporterFactory::Get());
    zorv::IElement* pFamily = m_scene.AddPointFamily({0.0, 0.0, 0.0}, zorv::Vector3d::UnitX);
    // The family is the only element this test adds, and the report on it with "SameCategory"
    // yields a single reference in the output list.
    quil::IReferenceReportContext context;
    context.pElement = pFamily;
    context.strategyName = L"SameCategory";
    context.pModelView = m_pModelView;
    context.direction = zorv::Vector3d::UnitX;
    std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> references;
    EXPECT_TRUE(opReporter->Report(context, references));
    EXPECT_EQ(references.size(), 1u);
}

TEST_F(StrategyManagerTest, ReplacedDispatcherBringsItsCustomisedTypesAndAnswers)
{
    zorv::IElement* pFamily = m_scene.AddPointFamily({0.0, 0.0, 0.0}, zorv::Vector3d::UnitX);
    // The list holds one built-in name and one custom name twice. Only the clash of "SameCategory"
    // with the built-in type is reported, once; the repeated "PipeHanger" raises no warning.
    m_pManager->SetStrategyDispatcher(zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>(
        new CustomDispatcher({L"PipeHanger", L"SameCategory", L"PipeHanger"})));

    // The warning is already there before any question is asked, so the manager reads the
    // customised types while the dispatcher is being set.
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              std::vector<std::wstring>{L"定制类型与内置类型命名重复：SameCategory"});
    EXPECT_EQ(m_pManager->GetReferenceCategories(L"PositionComponent", BICU_POINT_FAMILY),
              std::vector<zorv::UniIdentity>{BICU_WALL});
    EXPECT_EQ(m_pManager->GetStrategyGroup(pFamily)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{L"PipeHanger"}}));
    EXPECT_TRUE(m_pManager->NeedToCreateTemporaryDimension(nullptr, nullptr));

    // A replacement without customised types empties the list silently; the default dispatcher is back.
    zorv::DebugMessageMgr::ClearWarnings();
    // The warnings had to be cleared first, or the one about "SameCategory" would still be in the
    // list and hide whether this call is silent.
    m_pManager->SetStrategyDispatcher(zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>(
        new quil::TemporaryDimensionReferenceStrategyDispatcher()));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    // The family is real and the view is null, so the one warning must be about the view. The
    // false answer also shows that the custom dispatcher, which would say true, is gone.
    EXPECT_FALSE(m_pManager->NeedToCreateTemporaryDimension(nullptr, pFamily));
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{L"pModelView为空"});
}

// Uses a dispatcher on the stack, without the manager, so these answers are the dispatcher's own.
TEST_F(StrategyManagerTest, DefaultDispatcherAnswersItsClassTypes)
{
    quil::TemporaryDimensionReferenceStrategyDispatcher dispatcher;
    EXPECT_STREQ(dispatcher.ObjectKind(), "TemporaryDimensionReferenceStrategyDispatcher");
    EXPECT_STREQ(quil::ITemporaryDimensionReferenceStrategyDispatcher::ClassType(),
                 "ITemporaryDimensionReferenceStrategyDispatcher");
    // The cast gives the address of the interface part, which is what a caller expects after
    // turning the void pointer back into the interface.
    EXPECT_EQ(dispatcher.QueryObject(quil::ITemporaryDimensionReferenceStrategyDispatcher::ClassType()),
              static_cast<quil::ITemporaryDimensionReferenceStrategyDispatcher*>(&dispatcher));
    EXPECT_EQ(dispatcher.QueryObject(ITemporaryDimensionReferenceStrategyManager::ClassType()), nullptr);
    EXPECT_EQ(dispatcher.QueryObject(nullptr), nullptr);
    EXPECT_TRUE(dispatcher.GetCustomizedReferenceTypes().empty());
}

TEST_F(StrategyManagerTest, EditorCreatorIsHeldUntilReplaced)
{
    auto* pCreator = new RecordingTemporaryDimensionEditorCreator();
    // Taken before ownership of the creator passes to the manager. Being shared, the log can still
    // be read after the creator has been dropped.
    const std::shared_ptr<testsupport::RecordingEditorLog> log = pCreator->GetLog();
    m_pManager->SetEditorCreator(zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(pCreator));
    ASSERT_EQ(m_pManager->GetEditorCreator(), pCreator);

    zorv::OwnerPtr<quil::ITemporaryDimensionEditor> opEditor = m_pManager->GetEditorCreator()->CreateEditor();
    ASSERT_TRUE(opEditor);
    EXPECT_EQ(log->GetCreateEditorCount(), 1);
    // Asks for the concrete class, because the log keeps a pointer of that type and its address
    // may differ from that of the interface.
    EXPECT_EQ(log->GetLastEditor(),
              opEditor->QueryObject(testsupport::RecordingTemporaryDimensionEditor::ClassType()));

    // The editor outlives the creator that made it.
    m_pManager->SetEditorCreator(zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
    EXPECT_EQ(m_pManager->GetEditorCreator(), nullptr);
    EXPECT_EQ(log->GetLiveEditors().size(), 1u);
    // Releasing the last owner destroys the editor, and the log moves it from the live list to the
    // destroyed count.
    opEditor = nullptr;
    EXPECT_EQ(log->GetDestroyedEditorCount(), 1);
    EXPECT_TRUE(log->GetLiveEditors().empty());
}

} // namespace
