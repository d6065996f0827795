#pragma once
// The manager's plan scene with a duct and a reference plane added, a client that applies finished values to
// the selected element through the editing service (as a host's client module does), and checks that
// nothing in the document or in the drawing proxy has left the finite numbers.
//
//   duct D             (1000, -1000) to (5000, -1000)
//   reference plane R  (-1000, 1000) to (-1000, 4000)

#include "manager/ManagerTestFixture.h"
#include "support/ApplyingClient.h"

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "TemporaryDimensionInteractionUtils.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"

#include "zorv/ObjectModel.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace robustnesstest
{

using managertest::Vector3d;
using platform::testing::Scene;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

inline bool IsFinite(const Vector3d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

inline std::string Show(const Vector3d& v)
{
    std::ostringstream text;
    text << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
    return text.str();
}

} // namespace robustnesstest

namespace zorv
{
// Points read as coordinates in failure messages.
inline void PrintTo(const Vector3d& v, std::ostream* out)
{
    *out << robustnesstest::Show(v);
}
} // namespace zorv

namespace robustnesstest
{

// The points that fix an element: its position points, else its position curve's ends, else its point.
inline std::vector<Vector3d> PointsOf(const zorv::IElement* element)
{
    std::vector<Vector3d> points;
    if (const zorv::IElementPositionPoints* positionPoints = element->GetPositionPoints())
    {
        for (int i = 0; i < positionPoints->GetPointCount(); ++i)
        {
            points.push_back(positionPoints->GetPoint(i));
        }
    }
    if (const zorv::ICurve3d* curve = Scene::GetCurve(element))
    {
        points.push_back(curve->GetStartPoint());
        points.push_back(curve->GetEndPoint());
    }
    else
    {
        points.push_back(Scene::GetPoint(element));
    }
    return points;
}

// A client module's handler: a finished value on a selected element is applied to it through the editing
// service inside a transaction of its own; what the service answered is kept.
class ApplyingClientHandler final : public quil::ITemporaryDimensionEventHandler
{
public:
    void OnEnterFinished(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject) override
    {
        ++enterFinishedCount;
        std::wstring error;
        if (const std::optional<bool> answer = testsupport::ApplyFinishedValue(view, driveObject, error))
        {
            applied.push_back(*answer);
        }
    }
    void OnValueChanged(zorv::IUiView*, quil::ITemporaryDimensionDriveObject*) override
    {
        ++valueChangedCount;
    }

    void Forget()
    {
        enterFinishedCount = 0;
        valueChangedCount = 0;
        applied.clear();
    }

    int enterFinishedCount = 0;
    int valueChangedCount = 0;
    std::vector<bool> applied;
};

class RobustnessTest : public managertest::ManagerTest
{
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        m_duct = m_scene->AddPipe(Vector3d(1000.0, -1000.0, 0.0), Vector3d(5000.0, -1000.0, 0.0),
                                  zorv::BuiltInCategoryUniIdentities::BICU_HVAC_CURVE);
        m_referencePlane =
            m_scene->AddReferencePlane(Vector3d(-1000.0, 1000.0, 0.0), Vector3d(-1000.0, 4000.0, 0.0));
        // The manager goes in the base's TearDown, before the client.
        m_client.Forget();
        m_opManager->AddDimensionEventHandler(&m_client);
        zorv::DebugMessageMgr::ClearWarnings();
    }

    quil::TemporaryDimensionProxyDriveObjectBase* Proxy() const
    {
        quil::TemporaryDimensionDriveObjectBase* driveObject = DriveObjectBase();
        return driveObject
                   ? static_cast<quil::TemporaryDimensionProxyDriveObjectBase*>(
                         driveObject->QueryObject(quil::TemporaryDimensionProxyDriveObjectBase::ClassType()))
                   : nullptr;
    }

    void Move(double x, double y)
    {
        m_opManager->ProcessMouseMove(m_view, Vector3d(x, y, 0.0), nullptr, nullptr);
    }

    // The first listed dimension of a drived type and kind, or null.
    template <class Kind> quil::ITemporaryDimension* Listed(int drivedType) const
    {
        for (quil::ITemporaryDimension* dimension : DriveObjectBase()->GetTemporaryDimensions())
        {
            if (dimension && dimension->GetDrivedType() == drivedType && zorv::Query<Kind>(dimension))
            {
                return dimension;
            }
        }
        return nullptr;
    }

    // Every dimension of the document reads a finite value at a finite text frame, and every proxy point is
    // finite.
    ::testing::AssertionResult NothingLeftTheNumbers() const
    {
        for (const quil::ITemporaryDimension* dimension : Dimensions())
        {
            const zorv::Coordinate3d frame = dimension->GetTextCoordinate();
            if (!std::isfinite(dimension->GetValue()) || !IsFinite(frame.GetOrigin()) ||
                !IsFinite(frame.GetX()) || !IsFinite(frame.GetY()))
            {
                return ::testing::AssertionFailure()
                       << "dimension " << dimension->GetElementId().AsInt64() << " reads "
                       << dimension->GetValue() << " at " << Show(frame.GetOrigin());
            }
        }
        if (quil::TemporaryDimensionProxyDriveObjectBase* proxy = Proxy())
        {
            for (const Vector3d& point : proxy->m_points)
            {
                if (!IsFinite(point))
                {
                    return ::testing::AssertionFailure() << "proxy point " << Show(point);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    ApplyingClientHandler m_client;
    zorv::IElement* m_duct = nullptr;
    zorv::IElement* m_referencePlane = nullptr;
};

} // namespace robustnesstest
