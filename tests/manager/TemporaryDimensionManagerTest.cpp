// The manager's object, its statics, the registration operations, Init, Reset and the registrations that
// Init, the UI-view event 7 and the destructor make and undo.

#include "ManagerTestFixture.h"

#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"

#include "zorv/ObjectModel.h"

#include <cstring>

namespace managertest
{
namespace
{

using ManagerObjectTest = ManagerTest;
using ManagerInitTest = ManagerTest;
using ManagerRegistrationCountTest = ManagerTest;

// Makes a new proxy on each call, because Init and Reset take ownership of what they are given. A
// test that needs two drive objects calls it twice.
zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject> LineProxy()
{
    return quil::ITemporaryDimensionLinearProxyDriveObject::Create(
        zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE);
}

// A drive object of another module: not one of the module's drive objects.
class ForeignDriveObject final : public quil::ITemporaryDimensionDriveObject
{
public:
    // The overrides are inert stubs that make the class instantiable. What matters to the tests is
    // that it fulfils the interface and can therefore be passed to Init and Reset, which then have
    // to turn it down by its kind.
    void SetReferencePoint(int, const Vector3d&) override {}
    int GetReferencePointCount() override { return 0; }
    Vector3d GetReferencePoint(int) override { return Vector3d::Zero; }
    bool HasReferenceStrategy() override { return false; }
};

TEST_F(ManagerObjectTest, AnswersItsOwnAndItsInterfaceClassType)
{
    quil::ITemporaryDimensionManager* manager = m_opManager.get();
    EXPECT_STREQ("TemporaryDimensionManager", manager->ObjectKind());
    EXPECT_STREQ("ITemporaryDimensionManager", quil::ITemporaryDimensionManager::ClassType());
    // EXPECT_EQ on two const char pointers compares addresses, so this asks for the same string
    // object. The STREQ checks above compare the text.
    EXPECT_EQ(manager->ObjectKind(), quil::TemporaryDimensionManager::ClassType());

    // Each query must return the pointer of the type asked for, compared as void. The concrete and
    // the interface address need not be equal in C++, so the two are checked against separately
    // typed pointers.
    EXPECT_EQ(static_cast<void*>(Manager()),
              manager->QueryObject(quil::TemporaryDimensionManager::ClassType()));
    EXPECT_EQ(static_cast<void*>(manager),
              manager->QueryObject(quil::ITemporaryDimensionManager::ClassType()));
    // Passes a literal in place of the pointer from ClassType(), so a caller may ask with its own
    // copy of the name.
    EXPECT_EQ(static_cast<void*>(manager), manager->QueryObject("ITemporaryDimensionManager"));
    EXPECT_EQ(nullptr, manager->QueryObject(nullptr));
    EXPECT_EQ(nullptr, manager->QueryObject(quil::ITemporaryDimensionDriveObject::ClassType()));

    // The interface's own answers.
    EXPECT_STREQ("ITemporaryDimensionManager", manager->ITemporaryDimensionManager::ObjectKind());
    EXPECT_EQ(static_cast<void*>(manager), manager->ITemporaryDimensionManager::QueryObject(
                                               quil::ITemporaryDimensionManager::ClassType()));
    EXPECT_EQ(nullptr,
              manager->ITemporaryDimensionManager::QueryObject(quil::TemporaryDimensionManager::ClassType()));
    EXPECT_EQ(nullptr, manager->ITemporaryDimensionManager::QueryObject(nullptr));

    // Create gives a separate object on each call, not a shared instance; later tests rely on this
    // to run two managers side by side.
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> other = quil::ITemporaryDimensionManager::Create();
    EXPECT_NE(other.get(), manager);
}

// The name CreateTemporaryDimension stands for both a debug switch and a timer, and the two are
// tied together through GetBoundMode. The lookups go by exact name, so renaming one of them would
// break the tie that is checked here.
TEST_F(ManagerObjectTest, SwitchesAndTimersOfTheManagerExist)
{
    const zorv::DebugMode* modelLine = zorv::DebugMode::Find(L"ModelLineForDimension");
    ASSERT_NE(nullptr, modelLine);
    EXPECT_EQ(L"调试显示临时尺寸框", modelLine->GetDescription());
    EXPECT_EQ(25, modelLine->GetGroup());
    EXPECT_EQ(L"", modelLine->GetRemark());
    EXPECT_FALSE(modelLine->GetAuthor().empty());
    EXPECT_FALSE(modelLine->GetDate().empty());

    const zorv::DebugMode* performance = zorv::DebugMode::Find(L"CreateTemporaryDimension");
    ASSERT_NE(nullptr, performance);
    EXPECT_EQ(L"CreateTemporaryDimension", performance->GetDescription());
    EXPECT_EQ(1, performance->GetGroup());
    EXPECT_EQ(L"Performance test of temporary dimension", performance->GetRemark());

    quil::BraskPerformanceTimer* top = quil::BraskPerformanceTimer::Find(L"CreateTemporaryDimension");
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(performance, top->GetBoundMode());
    std::vector<std::wstring> subtimers;
    for (const quil::BraskPerformanceTimer* subtimer : top->GetSubtimers())
    {
        subtimers.push_back(subtimer->GetName());
        // The subtimers carry no switch of their own; the top timer is the one bound to a mode.
        EXPECT_EQ(nullptr, subtimer->GetBoundMode());
    }
    // Comparing vectors fixes the order of the subtimers as well as their names.
    EXPECT_EQ(
        (std::vector<std::wstring>{L"UpdateSelector", L"CreateSelfDimension", L"CreateReferenceDimension"}),
        subtimers);
}

// Each add and remove operation checks its source and raises one warning that names the parameter.
// The lambdas take the manager as an argument, so the table itself holds no pointer to it.
TEST_F(ManagerObjectTest, RegistrationWithANullSourceIsWarned)
{
    struct Case
    {
        std::function<void(quil::TemporaryDimensionManager*)> call;
        const wchar_t* warning;
    };
    const Case cases[] = {
        {[](quil::TemporaryDimensionManager* m) { m->AddToSelectionChangeEvent(nullptr); },
         L"pSelectionEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->RemoveFromSelectionChangeEvent(nullptr); },
         L"pSelectionEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->AddToUiViewEvent(nullptr); }, L"pUiViewEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->RemoveFromUiViewEvent(nullptr); }, L"pUiViewEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->AddPropertyPanelEvent(nullptr); },
         L"pPropertyPanelEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->RemoveFromPropertyPanelEvent(nullptr); },
         L"pPropertyPanelEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->AddCameraEvent(nullptr); }, L"pCameraEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->RemoveFromCameraEvent(nullptr); }, L"pCameraEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->AddToInputEvent(nullptr); }, L"pInputEvent为空"},
        {[](quil::TemporaryDimensionManager* m) { m->RemoveFromInputEvent(nullptr); }, L"pInputEvent为空"},
    };
    for (const Case& c : cases)
    {
        // Clearing in each round keeps the warning of one call from being counted for the next.
        zorv::DebugMessageMgr::ClearWarnings();
        c.call(Manager());
        EXPECT_EQ((std::vector<std::wstring>{c.warning}), zorv::DebugMessageMgr::GetWarningMessages());
    }
}

// The manager doesn't filter repeated registrations on a host source: two adds give two handlers,
// and each remove takes off one. Callers have to pair their calls. Client handlers and the camera
// hook made by Init behave differently, as later tests show.
TEST_F(ManagerObjectTest, HostSourcesGetTheHandlerOnEveryAddAndLoseOnePerRemove)
{
    zorv::ISelectionChangeEvent source;
    m_opManager->AddToSelectionChangeEvent(&source);
    m_opManager->AddToSelectionChangeEvent(&source);
    EXPECT_EQ(2u, source.HandlerCount());
    m_opManager->RemoveFromSelectionChangeEvent(&source);
    EXPECT_EQ(1u, source.HandlerCount());
    m_opManager->RemoveFromSelectionChangeEvent(&source);
    EXPECT_EQ(0u, source.HandlerCount());

    zorv::IPropertyPanelEvent panel;
    m_opManager->AddPropertyPanelEvent(&panel);
    EXPECT_EQ(1u, panel.HandlerCount());
    m_opManager->RemoveFromPropertyPanelEvent(&panel);
    EXPECT_EQ(0u, panel.HandlerCount());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// A handler registered twice must be told once. The test proves this through a real edit, so it
// first needs a dimension on screen and then an editor event for it.
TEST_F(ManagerObjectTest, ClientHandlersAreKeptOnceAndANullOneIsWarned)
{
    RecordingClientHandler handler;
    m_opManager->AddDimensionEventHandler(&handler);
    m_opManager->AddDimensionEventHandler(&handler);
    m_opManager->AddDimensionEventHandler(nullptr);
    EXPECT_EQ(1, Warned(L"pHandler为空"));

    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    // A proxy is driven in two stages. The move in the first state sets the start at (500, 500),
    // and the move in the second state sets the end and creates the dimensions, so the status has
    // to change between the moves.
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    m_opManager->ProcessMouseMove(m_view, Vector3d(500.0, 500.0, 0.0), nullptr, nullptr);
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    m_opManager->ProcessMouseMove(m_view, Vector3d(2500.0, 500.0, 0.0), nullptr, nullptr);
    ASSERT_FALSE(ListedIds().empty());
    Editor()->RaiseEnterFinished(ListedIds().front(), 1000.0);
    // If both registrations had been kept, the one edit would have produced two calls. The edit
    // also runs after the null registration, which therefore left nothing behind to be called.
    EXPECT_EQ(1u, handler.calls.size());
}

// RemoveFromCameraEvent warns about a null source, so the empty warning list shows that the
// destructor skips the unhooking when Init has bound no view.
TEST_F(ManagerObjectTest, DestroyingAManagerThatNeverHadAViewUnhooksNothing)
{
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> other = quil::ITemporaryDimensionManager::Create();
    other.reset();
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Both arguments are checked before anything is changed, so a refused call leaves the earlier
// drive object bound. The same pointer at the end shows that it was neither released nor replaced.
TEST_F(ManagerInitTest, RefusesMissingViewAndDriveObjectAndKeepsThePreviousState)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    quil::ITemporaryDimensionDriveObject* bound = m_opManager->GetDriveObject();
    ASSERT_NE(nullptr, bound);
    zorv::DebugMessageMgr::ClearWarnings();

    EXPECT_FALSE(m_opManager->Init(nullptr, LineProxy()));
    EXPECT_FALSE(m_opManager->Init(m_view, zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject>()));
    EXPECT_EQ((std::vector<std::wstring>{L"pCurrentView为空", L"pDriveObject为空"}),
              zorv::DebugMessageMgr::GetWarningMessages());
    EXPECT_EQ(bound, m_opManager->GetDriveObject());
}

TEST_F(ManagerInitTest, BindsTheDriveObjectAndHandsTheEditorTheViewId)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    ASSERT_NE(nullptr, m_opManager->GetDriveObject());
    EXPECT_NE(nullptr,
              zorv::Query<quil::ITemporaryDimensionLinearProxyDriveObject>(m_opManager->GetDriveObject()));

    testsupport::RecordingTemporaryDimensionEditor* editor = Editor();
    ASSERT_NE(nullptr, editor);
    // One Init passes the input to the editor once and registers one input handler on it. The
    // input carries the view's id, not the view pointer.
    EXPECT_EQ(1, editor->GetSetEditorInputCount());
    EXPECT_EQ(m_view->GetId(), editor->GetEditorInput().viewId);
    EXPECT_EQ(1u, editor->GetInputHandlerCount());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// The object passes the null check and fails later, when the manager finds that it isn't one of
// the module's own. By then ownership has moved, so the object is released and the manager is left
// with none.
TEST_F(ManagerInitTest, AForeignDriveObjectIsReleasedAndNoneIsHeld)
{
    EXPECT_FALSE(m_opManager->Init(
        m_view, zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject>(new ForeignDriveObject())));
    EXPECT_EQ(1, Warned(L"m_opDriveObject为空"));
    EXPECT_EQ(nullptr, m_opManager->GetDriveObject());
}

// Here the drive object is of the right kind, but no creator can be chosen for it. The failure
// comes after binding, so a false result from Init doesn't mean that the manager is unchanged.
TEST_F(ManagerInitTest, ADriveObjectWithoutCreatorStaysBoundAfterTheFailure)
{
    // An element with exactly four reference points counts as no element type.
    Scene::SetReferencePoints(m_device, {Vector3d(0.0, 0.0, 0.0), Vector3d(1.0, 0.0, 0.0),
                                         Vector3d(1.0, 1.0, 0.0), Vector3d(0.0, 1.0, 0.0)});
    zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject> selected =
        quil::ITemporaryDimensionSelectedDriveObject::Create(m_device);
    EXPECT_FALSE(m_opManager->Init(m_view, std::move(selected)));
    EXPECT_EQ(1, Warned(L"m_opTemporaryDimensionCreator为空"));
    EXPECT_NE(nullptr, m_opManager->GetDriveObject());
}

// Having no editor creator is a permitted setup: Init succeeds without a warning and leaves an
// existing editor alone. A creator that returns an empty editor is a failure instead, as the next
// test shows.
TEST_F(ManagerInitTest, WithoutAnEditorCreatorInitSucceedsAndAnEarlierEditorStays)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    testsupport::RecordingTemporaryDimensionEditor* editor = Editor();
    ASSERT_NE(nullptr, editor);

    StrategyManager()->SetEditorCreator(zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
    EXPECT_TRUE(m_opManager->Init(m_view, LineProxy()));
    EXPECT_TRUE(m_editorLog->IsAlive(editor));
    EXPECT_EQ(1u, editor->GetInputHandlerCount());
    // The count is still 1 after the second Init, so the earlier editor was not given its input
    // again.
    EXPECT_EQ(1, editor->GetSetEditorInputCount());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // A second manager covers the case where there was no editor to begin with. Its key handling
    // returns false quietly instead of warning.
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> other = quil::ITemporaryDimensionManager::Create();
    EXPECT_TRUE(other->Init(m_view, LineProxy()));
    EXPECT_FALSE(other->ProcessKeyEvent(m_view, 0x35));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// A creator that gives nothing fails Init, but only after the drive object, its creator and the
// selector are in place. The earlier editor is gone as well, so a caller can't count on going back
// to it.
TEST_F(ManagerInitTest, AnEmptyEditorFailsInitAfterBindingAndLeavesNoEditor)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    testsupport::RecordingTemporaryDimensionEditor* first = Editor();
    ASSERT_NE(nullptr, first);

    m_editorLog->SetGivesEmptyEditor(true);
    EXPECT_FALSE(m_opManager->Init(m_view, LineProxy()));
    EXPECT_EQ(1, Warned(L"m_dimensionEditor为空"));
    EXPECT_FALSE(m_editorLog->IsAlive(first));
    EXPECT_NE(nullptr, m_opManager->GetDriveObject());

    // No editor afterwards: keys and clicks find none.
    EXPECT_FALSE(m_opManager->ProcessKeyEvent(m_view, 0x35));
    // Starts as true so that the false afterwards must have been written by MouseClick. Starting
    // from false would prove nothing.
    bool clicked = true;
    m_opManager->MouseClick(m_view, Vector3d::Zero, clicked);
    EXPECT_FALSE(clicked);
    // The creator and the selector stand: the drawing states run.
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    EXPECT_TRUE(m_opManager->ProcessMouseMove(m_view, Vector3d(500.0, 500.0, 0.0), nullptr, nullptr));
}

// An empty owner makes Reset return without touching the state. Unlike Init, which warns about a
// null drive object, it does so silently.
TEST_F(ManagerInitTest, ResetWithNothingChangesNothing)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    quil::ITemporaryDimensionDriveObject* bound = m_opManager->GetDriveObject();
    m_opManager->Reset(zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject>());
    EXPECT_EQ(bound, m_opManager->GetDriveObject());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Reset reuses the view from the last Init, deletes the dimensions of the old drive object and
// starts the new one in status 0.
TEST_F(ManagerInitTest, ResetReplacesTheDriveObjectAndDeletesTheOldDimensions)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    m_opManager->ProcessMouseMove(m_view, Vector3d(500.0, 500.0, 0.0), nullptr, nullptr);
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    m_opManager->ProcessMouseMove(m_view, Vector3d(2500.0, 500.0, 0.0), nullptr, nullptr);
    ASSERT_FALSE(Dimensions().empty());

    m_opManager->Reset(LineProxy());
    EXPECT_TRUE(Dimensions().empty());
    quil::TemporaryDimensionDriveObjectBase* driveObject = DriveObjectBase();
    ASSERT_NE(nullptr, driveObject);
    EXPECT_EQ(0u, driveObject->m_driveObjectStatus);

    // The new proxy runs through the same view without a new Init.
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    m_opManager->ProcessMouseMove(m_view, Vector3d(500.0, 500.0, 0.0), nullptr, nullptr);
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    // The start is (500, 500) and the end (500, 2000), so the line is 2000 - 500 = 1500 long. The
    // first proxy ran 2000 along x, so a leftover from it would show up as another value.
    EXPECT_TRUE(m_opManager->ProcessMouseMove(m_view, Vector3d(500.0, 2000.0, 0.0), nullptr, nullptr));
    ExpectValues({1500.0}, Values(1));
}

// Without an earlier Init there is no view to build a selector from. Reset still keeps the drive
// object, so holding one is no proof that the manager is ready for use.
TEST_F(ManagerInitTest, ResetWithoutAViewKeepsTheDriveObjectWithoutSelector)
{
    m_opManager->Reset(LineProxy());
    EXPECT_EQ(1, Warned(L"m_uiView为空"));
    EXPECT_NE(nullptr, m_opManager->GetDriveObject());

    zorv::DebugMessageMgr::ClearWarnings();
    // The view passed to ProcessMouseMove doesn't make up for the one that was not bound: the call
    // stops at the selector and returns false.
    EXPECT_FALSE(m_opManager->ProcessMouseMove(m_view, Vector3d::Zero, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"m_opTemporaryDimensionReferenceSelector为空"}),
              zorv::DebugMessageMgr::GetWarningMessages());
}

// The previous proxy is given up before the new object is found unsuitable, so a rejected Reset
// ends with no drive object. A rejected null in Init keeps the old one.
TEST_F(ManagerInitTest, ResetWithAForeignDriveObjectLeavesNone)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    m_opManager->Reset(zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject>(new ForeignDriveObject()));
    EXPECT_EQ(1, Warned(L"m_opDriveObject为空"));
    EXPECT_EQ(nullptr, m_opManager->GetDriveObject());
}

// Init hooks the camera itself, so it has to notice that this view is already hooked. Three plain
// adds would leave three handlers, and the manager would get each camera event three times.
TEST_F(ManagerRegistrationCountTest, RepeatedInitsInOneViewHookTheCameraOnce)
{
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    }
    EXPECT_EQ(1u, CameraEvent(m_view)->HandlerCount());
}

// The camera handler follows the bound view, so at most one of the two views has it at a time. A
// handler left on the first view would still react to its camera after the manager had moved on.
TEST_F(ManagerRegistrationCountTest, InitInAnotherViewMovesTheCameraHandler)
{
    platform::testing::ViewOptions options;
    options.target = Vector3d(2000.0, 1500.0, 0.0);
    zorv::IUiView* viewB = m_scene->AddPlanView(options);

    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    ASSERT_TRUE(m_opManager->Init(viewB, LineProxy()));
    EXPECT_EQ(0u, CameraEvent(m_view)->HandlerCount());
    EXPECT_EQ(1u, CameraEvent(viewB)->HandlerCount());

    // A failing Init still binds its view: the handler leaves the other view's source at once.
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    // The empty editor makes Init fail after the view has changed but before the new camera is
    // hooked, which leaves both counts at 0.
    m_editorLog->SetGivesEmptyEditor(true);
    EXPECT_FALSE(m_opManager->Init(viewB, LineProxy()));
    EXPECT_EQ(0u, CameraEvent(m_view)->HandlerCount());
    EXPECT_EQ(0u, CameraEvent(viewB)->HandlerCount());

    m_editorLog->SetGivesEmptyEditor(false);
    // The manager is already bound to viewB but has no handler there. A test for an unchanged view
    // alone would skip the hook, so whether the camera is hooked has to be known separately from
    // which view is bound.
    ASSERT_TRUE(m_opManager->Init(viewB, LineProxy()));
    EXPECT_EQ(1u, CameraEvent(viewB)->HandlerCount());
    m_opManager.reset();
    EXPECT_EQ(0u, CameraEvent(viewB)->HandlerCount());
    EXPECT_EQ(0u, CameraEvent(m_view)->HandlerCount());
}

// After the event the manager has let go of the editor, the camera and the drive object, and it
// does so without a warning.
TEST_F(ManagerRegistrationCountTest, TheClosingEventUnhooksTheCameraAndTheEditor)
{
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    testsupport::RecordingTemporaryDimensionEditor* editor = Editor();
    std::vector<std::size_t> handlersAtRelease;
    // The callback runs while the editor is being destroyed and notes how many input handlers it
    // still has. A count taken afterwards would come too late, since the object would be gone.
    m_editorLog->SetOnEditorDestroyed([&handlersAtRelease](testsupport::RecordingTemporaryDimensionEditor* e)
                                      { handlersAtRelease.push_back(e->GetInputHandlerCount()); });

    Scene::FireUiViewEvent(m_view, 7);
    EXPECT_EQ(0u, CameraEvent(m_view)->HandlerCount());
    EXPECT_FALSE(m_editorLog->IsAlive(editor));
    // The callback refers to a local vector, so it is removed before the vector goes out of scope.
    m_editorLog->SetOnEditorDestroyed(nullptr);
    EXPECT_EQ((std::vector<std::size_t>{0u}), handlersAtRelease);
    EXPECT_EQ(nullptr, m_opManager->GetDriveObject());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Four Inits create three editors, because the third call gets an empty one. They are released in
// three ways: replaced by another editor, replaced by none, and destroyed with the manager. Each
// must have 0 handlers by then, hence three zeros.
TEST_F(ManagerRegistrationCountTest, AnEditorIsUnhookedBeforeEveryRelease)
{
    std::vector<std::size_t> handlersAtRelease;
    m_editorLog->SetOnEditorDestroyed([&handlersAtRelease](testsupport::RecordingTemporaryDimensionEditor* e)
                                      { handlersAtRelease.push_back(e->GetInputHandlerCount()); });

    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy())); // replaces the first editor
    m_editorLog->SetGivesEmptyEditor(true);
    EXPECT_FALSE(m_opManager->Init(m_view, LineProxy())); // replaces the second by none
    m_editorLog->SetGivesEmptyEditor(false);
    ASSERT_TRUE(m_opManager->Init(m_view, LineProxy()));
    // The destructor has to unhook the editor before releasing it, just as Init does when it
    // replaces one.
    m_opManager.reset(); // releases the last one
    m_editorLog->SetOnEditorDestroyed(nullptr);
    EXPECT_EQ((std::vector<std::size_t>{0u, 0u, 0u}), handlersAtRelease);
}

// Both managers hear the same selection, and each builds the device's two distances, which gives
// four dimensions in the document. Each has its own drive object and its own camera handler.
TEST_F(ManagerRegistrationCountTest, TwoManagersOnTheSameSourcesWorkIndependently)
{
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> other = quil::ITemporaryDimensionManager::Create();
    Hook(other.get());

    Scene::Select({m_device});
    const std::vector<const quil::ITemporaryDimension*> dimensions = Dimensions();
    EXPECT_EQ(4u, dimensions.size());
    ASSERT_NE(nullptr, other->GetDriveObject());
    ASSERT_NE(nullptr, m_opManager->GetDriveObject());
    EXPECT_NE(other->GetDriveObject(), m_opManager->GetDriveObject());
    EXPECT_EQ(2u, CameraEvent(m_view)->HandlerCount());

    // The registrations made by Hook are undone by hand before the object goes, so that the
    // sources don't keep a handler of a destroyed manager.
    Unhook(other.get());
    other.reset();
    // The second manager took its own two dimensions and its camera handler with it. The first
    // one's 1500 and 2500 remain, so cleaning up must be limited to what a manager created itself.
    ExpectValues({1500.0, 2500.0}, Values());
    EXPECT_EQ(1u, CameraEvent(m_view)->HandlerCount());
}

} // namespace
} // namespace managertest
