#pragma once
// A plan-view scene for drive-object tests, with helpers that build temporary dimensions the way the
// module's creators do. Plan view: U = (0,1,0), R = (1,0,0), N = U x R = (0,0,-1), work plane z = 0.

#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace zorv
{
inline void PrintTo(const Vector3d& v, std::ostream* os)
{
    *os << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
}
} // namespace zorv

namespace drive_object_testing
{

class DriveObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_scene = std::make_unique<platform::testing::Scene>();
        m_uiView = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_uiView);
        m_modelView = platform::testing::Scene::GetModelView(m_uiView);
        zorv::DebugMessageMgr::ClearWarnings();
    }

    void TearDown() override { m_scene.reset(); }

    // A proxy reference at `origin` with Z axis `z`, standing at proxy point `index`.
    static zorv::OwnerPtr<quil::ITemporaryDimensionReference> ProxyRef(const zorv::Vector3d& origin,
                                                                       const zorv::Vector3d& z, int index)
    {
        return quil::ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(origin, z), index);
    }

    // A proxy reference with frame (origin, X, Y).
    static zorv::OwnerPtr<quil::ITemporaryDimensionReference>
    ProxyRef(const zorv::Vector3d& origin, const zorv::Vector3d& x, const zorv::Vector3d& y, int index)
    {
        return quil::ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(origin, x, y), index);
    }

    // A fixed reference at `origin` with Z axis `z`.
    static zorv::OwnerPtr<quil::ITemporaryDimensionReference> FixedRef(const zorv::Vector3d& origin,
                                                                       const zorv::Vector3d& z)
    {
        return quil::ITemporaryDimensionDirectionReference::Create(zorv::Coordinate3d(origin, z));
    }

    quil::ITemporaryLengthDimension* MakeLength(zorv::OwnerPtr<quil::ITemporaryDimensionReference> first,
                                                zorv::OwnerPtr<quil::ITemporaryDimensionReference> second,
                                                int drivedType = 2)
    {
        return quil::ITemporaryLengthDimension::Create(m_modelView, std::move(first), std::move(second), 10.0,
                                                       drivedType, zorv::ElementId::InvalidID, false);
    }

    // A line's own length dimension from point 0 to point 1: point 1 first, point 0 second, Z along the line.
    quil::ITemporaryLengthDimension* MakeLineLength(const zorv::Vector3d& p0, const zorv::Vector3d& p1)
    {
        const zorv::Vector3d lineDir = (p1 - p0).GetNormalized();
        return MakeLength(ProxyRef(p1, lineDir, 1), ProxyRef(p0, lineDir, 0), 1);
    }

    // A line's own angle dimension, from U to the line about N.
    quil::ITemporaryArcDimension* MakeLineAngle(const zorv::Vector3d& p0, const zorv::Vector3d& p1)
    {
        const zorv::Vector3d lineDir = (p1 - p0).GetNormalized();
        const zorv::Vector3d normal = Normal();
        return quil::ITemporaryArcDimension::Create(m_modelView, ProxyRef(p1, lineDir, -normal, 1),
                                                    ProxyRef(p0, Up(), -normal, 0), 10.0);
    }

    // An arc's radius dimension as the creators make it for a proxy: a point on the arc, then the centre.
    quil::ITemporaryRadiusDimension* MakeRadius(const zorv::Vector3d& onArc, const zorv::Vector3d& center)
    {
        return quil::ITemporaryRadiusDimension::Create(m_modelView, ProxyRef(onArc, Normal(), 0),
                                                       ProxyRef(center, Normal(), 1), 10.0);
    }

    // An arc's arc-by-three-points dimension as the creators make it for a proxy.
    quil::ITemporaryArcBy3PtsDimension* MakeArcBy3Pts(const zorv::Vector3d& start, const zorv::Vector3d& end,
                                                      const zorv::Vector3d& onArc)
    {
        return quil::ITemporaryArcBy3PtsDimension::Create(m_modelView, ProxyRef(start, Normal(), 0),
                                                          ProxyRef(end, Normal(), 1),
                                                          ProxyRef(onArc, Normal(), 2), 10.0);
    }

    // Whether the document still holds the dimension's element.
    bool InDocument(const zorv::ElementId& id) const
    {
        return m_scene->GetDocument()->GetElement(id) != nullptr;
    }

    zorv::Vector3d Up() const { return m_modelView->GetUpDirection(); }
    zorv::Vector3d Normal() const
    {
        return m_modelView->GetUpDirection().Cross(m_modelView->GetRightDirection());
    }

    static int Warned(const std::wstring& message) { return zorv::DebugMessageMgr::CountWarnings(message); }

    std::unique_ptr<platform::testing::Scene> m_scene;
    zorv::IUiView* m_uiView = nullptr;
    zorv::IModelView* m_modelView = nullptr;
};

inline void ExpectNear(const zorv::Vector3d& expected, const zorv::Vector3d& actual, double eps = 1e-9)
{
    EXPECT_NEAR(expected.X, actual.X, eps);
    EXPECT_NEAR(expected.Y, actual.Y, eps);
    EXPECT_NEAR(expected.Z, actual.Z, eps);
}

} // namespace drive_object_testing
