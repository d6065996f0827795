// ResetWorld puts the process-wide state back to its start and leaves the scenes alone.

#include "PlatformModelTestSupport.h"

#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Pick.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

#include <cstdio>
#include <cstdlib>

namespace
{

using platform::testing::Scene;
using zorv::Vector3d;

// Counts the selection events, so the test can tell the one raised by its own Select call from a
// second one that the reset would add.
class CountingSelectionHandler final : public zorv::ISelectionChangeEventHandler
{
public:
    void On(zorv::ISelectionChangeEventArgs*) override { ++calls; }
    int calls = 0;
};

TEST(ResetWorldTest, ClearsTheProcessWideStateButKeepsScenes)
{
    Scene scene;
    zorv::IUiView* view = scene.AddPlanView();
    zorv::IElement* grid = scene.AddGrid(Vector3d(), Vector3d(1000, 0, 0));
    // The mode has to exist before it is switched on by name below; afterwards the same object is
    // asked whether the reset turned it off.
    zorv::DebugMode mode(L"PlatformModelResetProbe", L"probe", 1, L"", L"author", L"date");
    platform::testing::PickPointAction action;
    CountingSelectionHandler selectionHandler;
    zorv::ISelection::Get()->GetSelectionChangeEvent()->AddHandler(&selectionHandler);

    // Each step from here to the reset moves a piece of process-wide state away from its start
    // value and has its check below. State added to ResetWorld needs a line in both halves, as a
    // check without the step before it proves nothing.
    Scene::Select({grid});
    zorv::IActionManager::SetCurrentAction(&action);
    ASSERT_TRUE(zorv::DebugMode::SetOn(L"PlatformModelResetProbe", true));
    ZORV_DEBUG_WARN(L"probe warning", L"author", L"date");
    zorv::TranslatorManager::Get()->Translate(L"context", L"text");
    zorv::NotificationUtils::PostNotification(2, L"note", {});
    Scene::SetIncrementSnap(false, true, {10.0});
    zorv::ISnapSettings::SetGlobalSnapSettingsAvailable(false);
    quil::ITemporaryDimensionElementPositionManager::Get()->SetSelfDimensionVisible(false);
    quil::TemporaryDimensionTesting::FailNextCreations(0, 1);

    platform::testing::ResetWorld();

    EXPECT_TRUE(zorv::ISelection::Get()->GetGraphicsNodeReferences().empty());
    // Clearing the selection raises no event.
    EXPECT_EQ(selectionHandler.calls, 1);
    EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiView(), nullptr);
    EXPECT_EQ(zorv::IUiDocumentViewManager::Get()->GetCurrentUiDocument(), nullptr);
    EXPECT_EQ(zorv::IActionManager::CurrentAction(), nullptr);
    EXPECT_FALSE(mode.IsOn());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    EXPECT_TRUE(zorv::TranslatorManager::Get()->GetRequests().empty());
    EXPECT_TRUE(zorv::NotificationUtils::GetNotifications().empty());
    zorv::ISnapSettings* settings = zorv::ISnapSettings::GetGlobalSnapSettings();
    // Null here would mean that the settings are still unavailable, and the next three checks
    // follow the pointer.
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetIncrementSnapEnabled());
    EXPECT_FALSE(settings->GetIncrementSnapDisabled());
    EXPECT_TRUE(settings->GetLengthIncrements().empty());
    EXPECT_TRUE(
        quil::ITemporaryDimensionElementPositionManager::Get()->IsSelfDimensionVisible(nullptr, grid));

    // The forced failure of the sibling module is gone: a length dimension can be made again.
    zorv::IModelView* modelView = Scene::GetModelView(view);
    quil::ITemporaryLengthDimension* dimension = quil::ITemporaryLengthDimension::Create(
        modelView, quil::ITemporaryDimensionPositioningReference::Create(grid, 4, 0.0),
        quil::ITemporaryDimensionPositioningReference::Create(grid, 4, 1.0), 10.0, 1, grid->GetElementId(),
        true);
    EXPECT_NE(dimension, nullptr);
    // EXPECT_NE does not stop the test, so the expected size depends on whether a dimension was
    // made; the count has to agree with the result in both cases.
    EXPECT_EQ(scene.GetTemporaryDimensionElements().size(), dimension ? 1u : 0u);

    // The scene and its elements stay.
    EXPECT_EQ(scene.GetDocument()->GetElement(grid->GetElementId()), grid);
    EXPECT_EQ(Scene::GetModelView(view), modelView);
    zorv::ISelection::Get()->GetSelectionChangeEvent()->RemoveHandler(&selectionHandler);
}

// A static of another module, built before the platform's singletons are first used and destroyed at exit
// after them in the usual order: every singleton still serves it.
class LateStaticUser
{
public:
    ~LateStaticUser()
    {
        zorv::DebugMessageMgr::ShowDebugWarn("late.cpp", "Late::~Late", 1, L"late", L"author", L"date");
        // The checks stop at the first that fails. Counting by text leaves warnings with other
        // texts out of it, and the runtime id belongs to a destroyed scene, so looking it up has
        // to give null.
        const bool served = zorv::DebugMessageMgr::CountWarnings(L"late") == 1 &&
                            zorv::IDocumentManager::Get()->GetDocumentEvent() != nullptr &&
                            zorv::IDocumentManager::Get()->GetDocumentByRuntimeId(m_runtimeId) == nullptr &&
                            zorv::IUiDocumentViewManager::Get()->GetCurrentUiView() == nullptr &&
                            zorv::ISelection::Get()->GetGraphicsNodeReferences().empty() &&
                            zorv::DebugMode::Find(L"PlatformModelLateProbe") == nullptr &&
                            zorv::TranslatorManager::Get()->Translate(L"c", L"t") == L"t" &&
                            zorv::ISnapSettings::GetGlobalSnapSettings() != nullptr;
        // The process ends with code 0 either way, so the text on stderr is what carries the
        // result.
        std::fputs(served ? "served\n" : "not served\n", stderr);
    }
    void SetRuntimeId(int runtimeId) { m_runtimeId = runtimeId; }

private:
    // The id is kept rather than the document, which no longer exists when the destructor runs.
    int m_runtimeId = -1;
};

TEST(SingletonLifetimeTest, PlatformSingletonsOutliveTheStaticsOfOtherModules)
{
    // The block runs in a child process. std::exit runs the destructors of statics but not those
    // of locals, hence the inner scope that ends the scene first. The pattern is anchored at both
    // ends, so "not served" or further output on stderr fails the test.
    EXPECT_EXIT(
        {
            static LateStaticUser s_user;
            {
                Scene scene;
                scene.AddPlanView();
                s_user.SetRuntimeId(scene.GetDocument()->GetRuntimeId());
                ZORV_DEBUG_WARN(L"early", L"author", L"date");
                platform::testing::ResetWorld();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^served\n$");
}

} // namespace
