/*
 * Puts each test in a fresh in-memory world and gives it ways to compare frames and points. The
 * fixture resets the world, builds a scene and makes its one view current; tear-down destroys the
 * scene before the world is reset again. A fixture that overrides SetUp has to call this one
 * before it touches the scene or the views. The comparisons return values for use in EXPECT_TRUE,
 * and the proxy helpers turn a plain origin and axis into a dimension reference.
 */
#pragma once
// A plan-view scene and vector comparisons for the tests of the in-memory sibling module and picking.

#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Math.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace sibling_test
{

// Compares the straight-line distance, not each component, and a distance equal to eps still
// passes.
inline ::testing::AssertionResult NearVector(const zorv::Vector3d& actual, const zorv::Vector3d& expected,
                                             double eps = 1e-6)
{
    if (zorv::Vector3dUtils::Distance(actual, expected) <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") is not (" << expected.X << ", "
         << expected.Y << ", " << expected.Z << ")";
    return ::testing::AssertionFailure() << text.str();
}

inline bool IsNoFrame(const zorv::Coordinate3d& frame)
{
    // A default-built frame stands for no frame. With zero tolerance only an exact match counts,
    // so a real frame that equals the default one would also read as none.
    return zorv::Coordinate3dUtils::IsEqual(frame, zorv::Coordinate3d(), 0.0);
}

// A scene with one plan view (U (0,1,0), R (1,0,0), N (0,0,-1)), made current.
class PlanSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_scene = std::make_unique<platform::testing::Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
        m_modelView = platform::testing::Scene::GetModelView(m_view);
    }

    void TearDown() override
    {
        m_scene.reset();
        platform::testing::ResetWorld();
    }

    zorv::IDocument* Document() const { return m_scene->GetDocument(); }

    static zorv::OwnerPtr<quil::ITemporaryDimensionReference> Proxy(const zorv::Vector3d& origin,
                                                                    const zorv::Vector3d& z, int index = 0)
    {
        return quil::ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(origin, z), index);
    }

    static zorv::OwnerPtr<quil::ITemporaryDimensionReference> ProxyXY(const zorv::Vector3d& origin,
                                                                      const zorv::Vector3d& x, int index = 0)
    {
        // Y = -N of a plan view.
        return quil::ITemporaryDimensionProxyReference::Create(
            zorv::Coordinate3d(origin, x, zorv::Vector3d(0.0, 0.0, 1.0)), index);
    }

    std::unique_ptr<platform::testing::Scene> m_scene;
    zorv::IUiView* m_view = nullptr;
    zorv::IModelView* m_modelView = nullptr;
};

} // namespace sibling_test
