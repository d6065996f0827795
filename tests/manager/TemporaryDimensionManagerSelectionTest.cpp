// Selection: which selections build which dimensions, what deletes them, and the timers around the build.

#include "ManagerTestFixture.h"

#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionReferenceStrategyDispatcher.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceStrategyDispatcher.h"

#include "zorv/ObjectModel.h"

#include <limits>

namespace managertest
{
namespace
{

using ManagerSelectionTest = ManagerTest;

// The module's own rules, except that every element in every view gets temporary dimensions.
class AcceptingDispatcher final : public quil::ITemporaryDimensionReferenceStrategyDispatcher
{
public:
    // This override and those below it down to the second GetStrategyGroup pass straight to
    // m_rules, so strategies and reference categories stay the real ones. A test that installs
    // this class therefore differs from the default setup in the yes-or-no decision alone.
    const char* ObjectKind() const override { return m_rules.ObjectKind(); }
    void* QueryObject(const char* classType) const override { return m_rules.QueryObject(classType); }
    std::vector<std::wstring> GetCustomizedReferenceTypes() const override
    {
        return m_rules.GetCustomizedReferenceTypes();
    }
    std::vector<zorv::UniIdentity>
    GetReferenceCategories(const std::wstring& strategyName,
                           const zorv::UniIdentity& driveCategory) const override
    {
        return m_rules.GetReferenceCategories(strategyName, driveCategory);
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::IElement* element) const override
    {
        return m_rules.GetStrategyGroup(element);
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::UniIdentity& category) const override
    {
        return m_rules.GetStrategyGroup(category);
    }
    // Both arguments are ignored, so the answer is yes even for a 3D view or a null element. That
    // lets a selection get past the rules and reach the later checks of the build itself.
    bool NeedToCreateTemporaryDimension(const zorv::IModelView*, const zorv::IElement*) const override
    {
        return true;
    }

private:
    quil::TemporaryDimensionReferenceStrategyDispatcher m_rules;
};

// Swaps the dispatcher in the strategy manager for the length of a test. The other fixture alias
// in this file keeps the default rules.
class ManagerSelectionWithAcceptingRulesTest : public ManagerTest
{
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        StrategyManager()->SetStrategyDispatcher(
            zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>(new AcceptingDispatcher()));
    }
    // Installs a new default dispatcher instead of restoring the earlier object. It does so before
    // the base teardown, so the accepting rules don't outlast the test.
    void TearDown() override
    {
        StrategyManager()->SetStrategyDispatcher(
            zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>(
                new quil::TemporaryDimensionReferenceStrategyDispatcher()));
        ManagerTest::TearDown();
    }
};

// Checks that the outer timer was begun, ended, reported and reset once per build, where runs is
// the number of builds expected since counting started. Equal begins and ends show that a build
// which stopped early still closed its timer.
void ExpectTimersBalanced(int runs)
{
    const quil::BraskPerformanceTimer::TimerCounts top = Counts(L"CreateTemporaryDimension");
    EXPECT_EQ(runs, top.begins);
    EXPECT_EQ(runs, top.ends);
    EXPECT_EQ(runs, top.reports);
    EXPECT_EQ(runs, top.resets);
}

// The device has two reference distances and no dimension of its own. Values(2) yields the
// distances to references and Values(1) an element's own size, as the pipe test shows with 4000
// and 3000.
TEST_F(ManagerSelectionTest, ADeviceGetsItsDistancesToTheNearestGrids)
{
    Scene::Select({m_device});
    ExpectValues({1500.0, 2500.0}, Values(2));
    EXPECT_TRUE(Values(1).empty());
    for (const quil::ITemporaryDimension* dimension : Dimensions())
    {
        EXPECT_EQ(m_device->GetElementId(), dimension->GetDrivenElementId());
    }
    quil::TemporaryDimensionDriveObjectBase* driveObject = DriveObjectBase();
    ASSERT_NE(nullptr, driveObject);
    // The status is still Selected after the build, so building doesn't move the drive object on
    // to another state. The cast brings the enumerator to the type in which the field is stored.
    EXPECT_EQ(static_cast<quil::DriveObjectStatus>(quil::Selected), driveObject->m_driveObjectStatus);
    EXPECT_NE(nullptr,
              zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(m_opManager->GetDriveObject()));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    ExpectTimersBalanced(1);
    // The three steps are timed within the one outer run. CreateSelfDimension is begun and ended
    // here too, although the device ends up without an own dimension.
    for (const wchar_t* name : {L"UpdateSelector", L"CreateSelfDimension", L"CreateReferenceDimension"})
    {
        EXPECT_EQ(1, Counts(name).begins) << name;
        EXPECT_EQ(1, Counts(name).ends) << name;
    }
}

TEST_F(ManagerSelectionTest, APipeGetsItsLengthAndItsDistanceToTheGrid)
{
    Scene::Select({m_pipe});
    ExpectValues({3000.0}, Values(1));
    ExpectValues({4000.0}, Values(2));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerSelectionTest, AGridGetsItsDistanceToTheParallelGrid)
{
    Scene::Select({m_gridA});
    ExpectValues({6000.0}, Values());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerSelectionTest, ANewSelectionReplacesThePreviousDimensions)
{
    Scene::Select({m_device});
    const std::vector<const quil::ITemporaryDimension*> first = Dimensions();
    ASSERT_EQ(2u, first.size());
    // The vector holds raw pointers to dimensions that the next selection deletes, so the id is
    // read now. Reading it from the pointer after the second Select would touch a deleted object.
    const zorv::ElementId firstId = first.front()->GetElementId();

    Scene::Select({m_pipe});
    // Looking the old id up in the document shows that the dimension was deleted there, not just
    // dropped from a list.
    EXPECT_EQ(nullptr, m_scene->GetDocument()->GetElement(firstId));
    ExpectValues({3000.0, 4000.0}, Values());
    ExpectTimersBalanced(2);
}

// These selections are ordinary situations, so the manager removes the old dimensions silently: no
// warning is raised and no drive object stays bound. The next test covers the selections that do
// raise one.
TEST_F(ManagerSelectionTest, SelectionsThatGetNoDimensionsDeleteThePreviousOnes)
{
    struct Case
    {
        const char* name;
        std::function<void()> select;
    };
    // The lambdas capture this and not the members, so m_device, m_pipe and m_scene are read when
    // a case runs. That is after the loop has called SetUp again; pointers copied here would
    // belong to the earlier scene.
    const Case cases[] = {
        {"no element", [] { Scene::ClearSelection(); }},
        {"two elements",
         [this] {
             Scene::Select({this->m_device, this->m_pipe});
         }},
        {"an element of a linked model",
         [this]
         {
             zorv::IElement* linked =
                 this->m_scene->AddDevice(Vector3d(3000.0, 2500.0, 0.0), Vector3d::UnitX);
             // The linked flag has to be set before Select, because the hooked manager reacts
             // during that call.
             Scene::SetLinked(linked, true);
             Scene::Select({linked});
         }},
        {"an element the rules do not serve",
         [this]
         {
             Scene::Select({this->m_scene->AddWall(Vector3d(500.0, 3000.0, 0.0),
                                                   Vector3d(5000.0, 3000.0, 0.0), 200.0)});
         }},
        {"an element in a 3D view",
         [this]
         {
             this->m_scene->SetCurrentView(
                 this->m_scene->Add3DView(Vector3d(-1.0, 1.0, -1.0), Vector3d::UnitZ));
             Scene::Select({this->m_device});
         }},
        {"an element the document no longer holds",
         [this]
         {
             zorv::IElement* other = this->m_scene->AddDevice(Vector3d(3000.0, 2500.0, 0.0), Vector3d::UnitX);
             // While the manager is unhooked it doesn't hear of this selection and keeps the
             // pipe's dimensions. Once the element is deleted, calling InitBySelection by hand
             // makes the manager work from a selection whose element is gone.
             this->Unhook(this->m_opManager.get());
             Scene::Select({other});
             this->Hook(this->m_opManager.get());
             this->m_scene->DeleteElement(other->GetElementId());
             this->m_opManager->InitBySelection();
         }},
        {"an element with more than four reference points",
         [this]
         {
             // Five points take the silent path. Exactly four points take another one and raise a
             // warning, as the next test shows, so the two counts must not be merged into one
             // check.
             Scene::SetReferencePoints(this->m_device,
                                       {Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(2, 0, 0),
                                        Vector3d(3, 0, 0), Vector3d(4, 0, 0)});
             Scene::Select({this->m_device});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once, so each round starts by undoing the
        // previous setup. The last SetUp is matched by the framework's own TearDown, which keeps
        // the calls paired.
        TearDown();
        SetUp();
        Scene::Select({m_pipe});
        // Without dimensions to start from, the later check for an empty list would pass even if
        // nothing had been deleted.
        ASSERT_FALSE(Dimensions().empty());
        zorv::DebugMessageMgr::ClearWarnings();

        c.select();
        EXPECT_TRUE(Dimensions().empty());
        EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
        EXPECT_EQ(nullptr, m_opManager->GetDriveObject());
    }
}

// In each case the pipe's dimensions still disappear, but one warning tells which precondition was
// not met.
TEST_F(ManagerSelectionTest, SelectionsThatCannotBeServedAreWarned)
{
    struct Case
    {
        const char* name;
        std::function<void()> select;
        const wchar_t* warning;
    };
    const Case cases[] = {
        {"a null entry", [] { Scene::SelectNullEntry(); }, L"*selectedElementGraphicNodeRefs.begin() 为空"},
        {"an element with four reference points",
         [this]
         {
             Scene::SetReferencePoints(this->m_device, {Vector3d(0, 0, 0), Vector3d(1, 0, 0),
                                                        Vector3d(1, 1, 0), Vector3d(0, 1, 0)});
             Scene::Select({this->m_device});
         },
         L"未知的驱动对象"},
        {"an element without basic information",
         [this]
         {
             Scene::RemoveBasicInformation(this->m_device);
             Scene::Select({this->m_device});
         },
         L"pBasicInfo为空"},
        {"no current UI document",
         [this]()
         {
             // The document is taken away after the pipe has been selected, so the failure falls
             // in the second selection. The case without a current view works the same way.
             zorv::IUiDocumentViewManager::Get()->SetCurrentUiDocument(nullptr);
             Scene::Select({this->m_device});
         },
         L"pUiDoc为空"},
        {"no current view",
         [this]
         {
             this->m_scene->SetCurrentView(nullptr);
             Scene::Select({this->m_device});
         },
         L"pUiView为空"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Scene::Select({m_pipe});
        zorv::DebugMessageMgr::ClearWarnings();

        c.select();
        EXPECT_TRUE(Dimensions().empty());
        // Comparing the whole list demands exactly one warning: a follow-up message from a later
        // step would fail the test as well.
        EXPECT_EQ((std::vector<std::wstring>{c.warning}), zorv::DebugMessageMgr::GetWarningMessages());
    }
}

// Calls ProcessSelectedStatus directly, so its own checks are met without a selection event. The
// cases follow their order: a drive object must be bound, its status must be Selected, and it must
// be a selected element.
TEST_F(ManagerSelectionTest, BuildingRefusesWhatIsNoSelectedElement)
{
    struct Case
    {
        const char* name;
        std::function<void()> bind;
        const wchar_t* warning;
    };
    const Case cases[] = {
        {"no drive object", []() {}, L"m_opDriveObject为空"},
        {"a proxy in its initial state",
         [this]()
         {
             m_opManager->Init(m_view, quil::ITemporaryDimensionPointProxyDriveObject::Create(
                                           zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE));
         },
         L"状态不匹配"},
        {"a proxy in the selected state",
         [this]()
         {
             m_opManager->Init(m_view, quil::ITemporaryDimensionPointProxyDriveObject::Create(
                                           zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE));
             // Setting the status by hand gets the proxy past the status check. The call then
             // fails on the kind of drive object, which the case before it doesn't reach.
             m_opManager->SetDriveObjectStatus(quil::Selected);
         },
         L"pDriveObject为空"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.bind();
        // Binding may raise warnings of its own; clearing them leaves those of
        // ProcessSelectedStatus.
        zorv::DebugMessageMgr::ClearWarnings();
        EXPECT_FALSE(Manager()->ProcessSelectedStatus(m_view));
        EXPECT_EQ((std::vector<std::wstring>{c.warning}), zorv::DebugMessageMgr::GetWarningMessages());
        EXPECT_TRUE(Dimensions().empty());
    }
}

// Under the default rules a 3D view ends with no drive object. Here the rules say yes, so the
// object is bound and the build starts, then stops without a warning before UpdateSelector: the
// outer timer counts 1 and that subtimer 0.
TEST_F(ManagerSelectionWithAcceptingRulesTest, A3DViewBuildsNothingWhileTheDriveObjectStaysBound)
{
    zorv::IUiView* view3D = m_scene->Add3DView(Vector3d(-1.0, 1.0, -1.0), Vector3d::UnitZ);
    m_scene->SetCurrentView(view3D);
    Scene::Select({m_device});

    EXPECT_TRUE(Dimensions().empty());
    EXPECT_NE(nullptr,
              zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(m_opManager->GetDriveObject()));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    ExpectTimersBalanced(1);
    EXPECT_EQ(0, Counts(L"UpdateSelector").begins);
}

TEST_F(ManagerSelectionTest, AFailedOwnDimensionStopsBeforeTheReferenceDimensions)
{
    // A reference point that cannot be projected onto the work plane fails the own dimensions.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the x of the second point is NaN; the first point is an ordinary one.
    Scene::SetReferencePoints(m_pipe, {Vector3d(1000.0, 4000.0, 0.0), Vector3d(nan, 4000.0, 0.0)});
    Scene::Select({m_pipe});
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ(1, Warned(L"创建自身尺寸标注失败"));
    EXPECT_EQ(0, Warned(L"创建参照尺寸标注失败"));
    EXPECT_EQ(0, Counts(L"CreateReferenceDimension").begins);
    // The failed step still ends its subtimer, and the outer timer is balanced too, so the early
    // exit leaves no timer running.
    EXPECT_EQ(1, Counts(L"CreateSelfDimension").ends);
    ExpectTimersBalanced(1);
}

// Each rebuild is made visible by letting the selection and the shown dimensions drift apart: the
// old values stay until an event makes the manager read the selection again.
TEST_F(ManagerSelectionTest, ThePropertyPanelRebuildsForItsTwoItemNamesOnly)
{
    Scene::Select({m_device});
    // The selection moves on without the manager hearing of it.
    Unhook(m_opManager.get());
    Scene::Select({m_pipe});
    Hook(m_opManager.get());
    ExpectValues({1500.0, 2500.0}, Values());

    // The names must match exactly. Wrong case, a trailing space, a bare prefix and an empty name
    // all leave the device's 1500 and 2500 in place, although the pipe is selected by now.
    for (const wchar_t* name :
         {L"componenttypeselectchanged", L"ComponentTypeModified ", L"ComponentType", L""})
    {
        Scene::FirePropertyPanelEvent(name);
        ExpectValues({1500.0, 2500.0}, Values());
    }
    Scene::FirePropertyPanelEvent(L"ComponentTypeSelectChanged");
    ExpectValues({3000.0, 4000.0}, Values());

    // Sets up the same drift for the second name, with the grid as the new selection, so 6000 can
    // come from this event alone.
    Unhook(m_opManager.get());
    Scene::Select({m_gridA});
    Hook(m_opManager.get());
    Scene::FirePropertyPanelEvent(L"ComponentTypeModified");
    ExpectValues({6000.0}, Values());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

} // namespace
} // namespace managertest
