/*
 * Builds the world that a test starts from and takes it apart again in the opposite order. A test
 * drives the manager through its interface or by firing host events, then reads the result from
 * the document, the drive object's list, the editor log, the warnings and the timers. The
 * warnings, timers, strategy manager and host events are reached through static calls and not
 * owned by the fixture, so SetUp resets or registers them and TearDown unregisters. The two can
 * also be called again inside a test, which gives every row of a case table its own scene.
 */
#pragma once
// A plan scene with a manager hooked into the host's events, and a recording value editor registered with
// the strategy manager. Plan view: 10 units per pixel, 1000 x 800 pixels around (2000, 1500).
//
//   grid A   x = 0       from y = -2000 to 5000
//   grid B   x = 6000    from y = -2000 to 5000
//   grid G1  y = 0       from x = -2000 to 6500
//   device V (1500, 2500), direction X (piping device)
//   pipe P   (1000, 4000) to (4000, 4000)

#include "ITemporaryDimensionDriveObject.h"
#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionManager.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "interaction/QuilTemporaryDimensionManager.h"
#include "support/RecordingTemporaryDimensionEditor.h"

#include "brask/Brask.h"
#include "brask/BraskPerformanceTimer.h"
#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace managertest
{

using platform::testing::Scene;
using zorv::Vector3d;

// The timers are found by name and can hold runs from an earlier test, so SetUp zeroes the ones
// named here; a timer left out may start a test with old counts.
inline const wchar_t* const kTimerNames[] = {L"CreateTemporaryDimension", L"UpdateSelector",
                                             L"CreateSelfDimension", L"CreateReferenceDimension"};

// A timer that is not found gives default counts, so a test can ask about one that has not run
// without checking for null.
inline quil::BraskPerformanceTimer::TimerCounts Counts(const wchar_t* name)
{
    quil::BraskPerformanceTimer* timer = quil::BraskPerformanceTimer::Find(name);
    return timer ? timer->GetCounts() : quil::BraskPerformanceTimer::TimerCounts();
}

// Tests clear the warnings right before the step they examine, so the number belongs to that step.
inline int Warned(const std::wstring& message)
{
    return zorv::DebugMessageMgr::CountWarnings(message);
}

// A client module's handler that records what it hears and may act while it is told.
class RecordingClientHandler final : public quil::ITemporaryDimensionEventHandler
{
public:
    // Both pointers are borrowed. A test whose callback replaces or clears the drive object looks
    // at the number of calls afterwards and does not follow the stored pointer.
    struct Call
    {
        bool enterFinished;
        zorv::IUiView* view;
        quil::ITemporaryDimensionDriveObject* driveObject;
    };

    void OnEnterFinished(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject) override
    {
        // Recorded before the callback runs, so the call is in the list even when the callback
        // clears the manager or selects something else.
        calls.push_back(Call{true, view, driveObject});
        if (onCall)
        {
            onCall();
        }
    }
    void OnValueChanged(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject) override
    {
        calls.push_back(Call{false, view, driveObject});
        if (onCall)
        {
            onCall();
        }
    }

    std::vector<Call> calls;
    // Runs inside the notification, for either kind of event; when empty, the handler just
    // records. Whatever it captures by reference has to live until the last notification.
    std::function<void()> onCall;
};

class ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, before the creator, the scene and the hooks put anything new into shared
        // state.
        platform::testing::ResetWorld();
        for (const wchar_t* name : kTimerNames)
        {
            if (quil::BraskPerformanceTimer* timer = quil::BraskPerformanceTimer::Find(name))
            {
                timer->ClearCounts();
            }
        }
        // The log is fetched while the creator is still a plain pointer, because the next
        // statement hands it to the strategy manager. Being shared, the log stays readable after
        // the creator and its editors are gone. The creator has to be registered before a view is
        // bound, as that is when the manager gets its editor.
        auto* creator = new testsupport::RecordingTemporaryDimensionEditorCreator();
        m_editorLog = creator->GetLog();
        StrategyManager()->SetEditorCreator(zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(creator));

        m_scene = std::make_unique<Scene>();
        platform::testing::ViewOptions options;
        // At 10 units per pixel the view covers 10000 x 8000 units, so x runs from -3000 to 7000
        // and y from -2500 to 5500, which takes in both ends of every grid.
        options.target = Vector3d(2000.0, 1500.0, 0.0);
        m_view = m_scene->AddPlanView(options);
        m_scene->SetCurrentView(m_view);
        m_gridA = m_scene->AddGrid(Vector3d(0.0, -2000.0, 0.0), Vector3d(0.0, 5000.0, 0.0));
        m_gridB = m_scene->AddGrid(Vector3d(6000.0, -2000.0, 0.0), Vector3d(6000.0, 5000.0, 0.0));
        m_gridG1 = m_scene->AddGrid(Vector3d(-2000.0, 0.0, 0.0), Vector3d(6500.0, 0.0, 0.0));
        m_device = m_scene->AddDevice(Vector3d(1500.0, 2500.0, 0.0), Vector3d::UnitX,
                                      zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE);
        m_pipe = m_scene->AddPipe(Vector3d(1000.0, 4000.0, 0.0), Vector3d(4000.0, 4000.0, 0.0),
                                  zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE);

        m_opManager = quil::ITemporaryDimensionManager::Create();
        Hook(m_opManager.get());
        // Last step, so that a test asserting an empty warning list is not disturbed by the setup
        // itself.
        zorv::DebugMessageMgr::ClearWarnings();
    }

    void TearDown() override
    {
        // The null checks let TearDown run after a SetUp that stopped halfway.
        if (m_opManager)
        {
            // Unhooked before it is destroyed, or the host's events would keep a handler that no
            // longer exists. The manager also goes before the scene, whose view and elements it
            // works on.
            Unhook(m_opManager.get());
            m_opManager.reset();
        }
        if (m_scene)
        {
            // The host announces that the document closes.
            m_scene->FireDocumentEvent(2);
            m_scene.reset();
        }
        // An empty pointer takes the recording creator out of the strategy manager, which outlives
        // the fixture.
        StrategyManager()->SetEditorCreator(zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
    }

    static quil::ITemporaryDimensionReferenceStrategyManager* StrategyManager()
    {
        return quil::ITemporaryDimensionReferenceStrategyManager::Get();
    }

    // From here on a selection or a UI-view event reaches the manager without a direct call. Every
    // event added here needs its counterpart in Unhook.
    static void Hook(quil::ITemporaryDimensionManager* manager)
    {
        zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
        manager->AddToSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
        manager->AddToUiViewEvent(viewManager->GetUiViewEvent());
        manager->AddPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    }

    static void Unhook(quil::ITemporaryDimensionManager* manager)
    {
        zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
        manager->RemoveFromSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
        manager->RemoveFromUiViewEvent(viewManager->GetUiViewEvent());
        manager->RemoveFromPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    }

    // The static_cast is valid because the object was queried with the same class's type. Tests
    // need the concrete class to call event handlers directly, for instance with null arguments.
    quil::TemporaryDimensionManager* Manager() const
    {
        return static_cast<quil::TemporaryDimensionManager*>(
            m_opManager->QueryObject(quil::TemporaryDimensionManager::ClassType()));
    }

    // The manager's drive object as the module's base, or null.
    quil::TemporaryDimensionDriveObjectBase* DriveObjectBase() const
    {
        quil::ITemporaryDimensionDriveObject* driveObject = m_opManager->GetDriveObject();
        // The normal state after Clear or after the view's closing event, so helpers built on this
        // one must accept null.
        if (!driveObject)
        {
            return nullptr;
        }
        return static_cast<quil::TemporaryDimensionDriveObjectBase*>(
            driveObject->QueryObject(quil::TemporaryDimensionDriveObjectBase::ClassType()));
    }

    // The temporary dimensions of the document, in id order.
    std::vector<const quil::ITemporaryDimension*> Dimensions() const
    {
        std::vector<const quil::ITemporaryDimension*> dimensions;
        // Reads the document and not the drive object's list, so a dimension that was set invalid
        // but not yet deleted still counts.
        for (const zorv::IElement* element : m_scene->GetTemporaryDimensionElements())
        {
            if (const quil::ITemporaryDimension* dimension =
                    quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(element))
            {
                dimensions.push_back(dimension);
            }
        }
        return dimensions;
    }

    // The values of the document's dimensions of one drived type (0: all), sorted.
    std::vector<double> Values(int drivedType = 0) const
    {
        std::vector<double> values;
        for (const quil::ITemporaryDimension* dimension : Dimensions())
        {
            if (drivedType == 0 || dimension->GetDrivedType() == drivedType)
            {
                values.push_back(dimension->GetValue());
            }
        }
        // Sorting makes the expectations independent of the order of creation: a point at (2500,
        // 1000) gives 1000 and 2500, whichever came first.
        std::sort(values.begin(), values.end());
        return values;
    }

    // The dimension ids that the drive object lists.
    std::vector<zorv::ElementId> ListedIds() const
    {
        std::vector<zorv::ElementId> ids;
        // Keeps the drive object's own order, because tests pick a dimension by its index here.
        // Without a drive object the result is empty.
        if (quil::TemporaryDimensionDriveObjectBase* driveObject = DriveObjectBase())
        {
            for (quil::ITemporaryDimension* dimension : driveObject->GetTemporaryDimensions())
            {
                if (dimension)
                {
                    ids.push_back(dimension->GetElementId());
                }
            }
        }
        return ids;
    }

    zorv::ICameraChangedEvent* CameraEvent(zorv::IUiView* view) const
    {
        return view->GetCameraChangedEvent();
    }

    // Looked up on every call, since binding a view again makes a new editor; null once the editor
    // has been released.
    testsupport::RecordingTemporaryDimensionEditor* Editor() const { return m_editorLog->GetLastEditor(); }

    // A running total, so compare it with a value taken before the step.
    int UpdateViewCount() const { return m_scene->GetUiDocument()->GetUpdateViewCount(); }

    std::shared_ptr<testsupport::RecordingEditorLog> m_editorLog;
    std::unique_ptr<Scene> m_scene;
    // The view and the elements below belong to the scene. A test that closes the view has to null
    // this pointer itself.
    zorv::IUiView* m_view = nullptr;
    zorv::IElement* m_gridA = nullptr;
    zorv::IElement* m_gridB = nullptr;
    zorv::IElement* m_gridG1 = nullptr;
    zorv::IElement* m_device = nullptr;
    zorv::IElement* m_pipe = nullptr;
    // Declared after the scene, so that it is destroyed first even if TearDown does not reach it.
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> m_opManager;
};

inline void ExpectValues(const std::vector<double>& expected, const std::vector<double>& actual)
{
    // Guards the indexing below. A failed ASSERT leaves just this function, and the calling test
    // goes on. Both lists must be in the same order, which Values provides by sorting.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i], actual[i], 1e-6) << "value " << i;
    }
}

} // namespace managertest
