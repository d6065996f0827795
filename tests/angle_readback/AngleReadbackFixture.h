#pragma once
// A plan scene with a manager hooked into the host's events as the example host hooks it, a recording value
// editor, and a client handler that applies every finished value to the selected element through the editing
// service, inside a transaction of its own.

#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionManager.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "TemporaryDimensionInteractionUtils.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "support/ApplyingClient.h"
#include "support/HostEvents.h"
#include "support/RecordingTemporaryDimensionEditor.h"

#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace anglereadback
{

using platform::testing::Scene;
using zorv::Vector3d;

constexpr double kPi = 3.14159265358979323846;

inline double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The unit direction at `degrees` clockwise from the plan's up direction (0, 1, 0): right-handed about the
// plan's N = up x right = (0, 0, -1).
inline Vector3d FromUp(double degrees)
{
    return Vector3d(std::sin(Radians(degrees)), std::cos(Radians(degrees)), 0.0);
}

// Degrees of a plan direction clockwise from up, in [0, 360).
inline double BearingOf(const Vector3d& direction)
{
    double degrees = std::atan2(direction.X, direction.Y) * 180.0 / kPi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// Degrees on the circle: 359.9999999 is near 0.
inline ::testing::AssertionResult DegreesNear(double actual, double expected, double eps = 1e-6)
{
    double difference = std::fmod(std::fabs(actual - expected), 360.0);
    difference = std::min(difference, 360.0 - difference);
    if (difference <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " degrees where " << expected << " expected";
}

inline ::testing::AssertionResult Near(const Vector3d& actual, const Vector3d& expected, double eps = 1e-6)
{
    const Vector3d difference = actual - expected;
    if (std::sqrt(difference.Dot(difference)) <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") where (" << expected.X << ", "
           << expected.Y << ", " << expected.Z << ") expected";
}

// Applies a finished value to the selected element through the editing service, as a client module does.
class ApplyingClientHandler final : public quil::ITemporaryDimensionEventHandler
{
public:
    void OnEnterFinished(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject) override
    {
        ++heard;
        applied = testsupport::ApplyFinishedValue(view, driveObject, error).value_or(false);
    }
    void OnValueChanged(zorv::IUiView*, quil::ITemporaryDimensionDriveObject*) override {}

    int heard = 0;
    bool applied = false;
    std::wstring error;
};

class AngleReadbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        auto* creator = new testsupport::RecordingTemporaryDimensionEditorCreator();
        m_editorLog = creator->GetLog();
        quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
            zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(creator));
        m_scene = std::make_unique<Scene>();
        platform::testing::ViewOptions options;
        options.target = Vector3d(1000.0, 1000.0, 0.0);
        m_view = m_scene->AddPlanView(options);
        m_scene->SetCurrentView(m_view);
        // Grids around the place where the tests put their pipes.
        m_scene->AddGrid(Vector3d(-4000.0, -4000.0, 0.0), Vector3d(-4000.0, 6000.0, 0.0));
        m_scene->AddGrid(Vector3d(-4000.0, -4000.0, 0.0), Vector3d(6000.0, -4000.0, 0.0));

        m_opManager = quil::ITemporaryDimensionManager::Create();
        testsupport::HookToHostEvents(m_opManager.get());
        m_opManager->AddDimensionEventHandler(&m_client);
        zorv::DebugMessageMgr::ClearWarnings();
    }

    void TearDown() override
    {
        testsupport::UnhookFromHostEvents(m_opManager.get());
        m_opManager.reset();
        m_scene->FireDocumentEvent(2);
        m_scene.reset();
        quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
            zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
        platform::testing::ResetWorld();
    }

    // The dimensions of one kind that the manager's drive object lists, in list order.
    template <class T> std::vector<T*> Listed() const
    {
        std::vector<T*> result;
        quil::ITemporaryDimensionDriveObject* driveObject = m_opManager->GetDriveObject();
        auto* base = driveObject
                         ? static_cast<quil::TemporaryDimensionDriveObjectBase*>(
                               driveObject->QueryObject(quil::TemporaryDimensionDriveObjectBase::ClassType()))
                         : nullptr;
        if (!base)
        {
            return result;
        }
        for (quil::ITemporaryDimension* dimension : base->GetTemporaryDimensions())
        {
            if (T* typed = zorv::Query<T>(dimension))
            {
                result.push_back(typed);
            }
        }
        return result;
    }

    // Selects the element alone (after clearing the selection, so that its dimensions are built afresh) and
    // gives its own angle dimension, or null.
    quil::ITemporaryArcDimension* SelectForAngle(const zorv::IElement* element)
    {
        Scene::ClearSelection();
        Scene::Select({element});
        const std::vector<quil::ITemporaryArcDimension*> angles = Listed<quil::ITemporaryArcDimension>();
        return angles.size() == 1 ? angles.front() : nullptr;
    }

    // The element's own length dimension among those listed (drived type 1), or null.
    quil::ITemporaryLengthDimension* OwnLength() const
    {
        for (quil::ITemporaryLengthDimension* length : Listed<quil::ITemporaryLengthDimension>())
        {
            if (length->GetDrivedType() == 1)
            {
                return length;
            }
        }
        return nullptr;
    }

    // Types the value into the dimension through the value editor and finishes the entry: the client applies
    // it. True when the client heard it and the service answered true, without a warning.
    ::testing::AssertionResult Type(const quil::ITemporaryDimension* dimension, double value)
    {
        testsupport::RecordingTemporaryDimensionEditor* editor = m_editorLog->GetLastEditor();
        if (!editor || !dimension)
        {
            return ::testing::AssertionFailure() << "no editor or no dimension";
        }
        const int heard = m_client.heard;
        zorv::DebugMessageMgr::ClearWarnings();
        editor->RaiseEnterFinished(dimension->GetElementId(), value);
        if (m_client.heard != heard + 1 || !m_client.applied)
        {
            return ::testing::AssertionFailure() << "typed " << value << " was not applied";
        }
        if (!zorv::DebugMessageMgr::GetWarnings().empty())
        {
            return ::testing::AssertionFailure() << "typed " << value << " gave warnings";
        }
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<testsupport::RecordingEditorLog> m_editorLog;
    std::unique_ptr<Scene> m_scene;
    zorv::IUiView* m_view = nullptr;
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> m_opManager;
    ApplyingClientHandler m_client;
};

} // namespace anglereadback
