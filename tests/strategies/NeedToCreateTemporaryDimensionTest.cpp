// Which selected elements get temporary dimensions, per view type and category. Every case here gives
// the same answer whatever ran before it in the process (see NeedToCreateStickyCategoryTest.cpp for the
// memory of the category lists).

#include "references/QuilTemporaryDimensionReferenceStrategyDispatcher.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "zorv/DevService.h"

#include <gtest/gtest.h>

namespace
{

using namespace zorv::BuiltInCategoryUniIdentities;
using platform::testing::Scene;
using zorv::Vector3d;

// Asks one dispatcher about elements in a scene that holds a plan, an elevation and a 3D view, and
// compares the answers with tables of expected results. SetUp resets the world and adds the views,
// the tests add the elements, and Need forwards view and element to the dispatcher. Warnings are
// part of the outcome: a refusal by view type, category or link is silent, while one for a missing
// view, element or basic information leaves one message.
class NeedToCreateTemporaryDimensionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_pPlan = Scene::GetModelView(m_scene.AddPlanView());
        m_pElevation = Scene::GetModelView(m_scene.AddElevationView());
        m_p3D = Scene::GetModelView(m_scene.Add3DView({-1.0, -1.0, -1.0}, {0.0, 0.0, 1.0}));
    }

    // Passes null through unchecked; the test of missing input relies on that to reach the
    // dispatcher's own checks.
    bool Need(const zorv::IModelView* modelView, const zorv::IElement* element) const
    {
        return m_dispatcher.NeedToCreateTemporaryDimension(modelView, element);
    }

    Scene m_scene;
    quil::TemporaryDimensionReferenceStrategyDispatcher m_dispatcher;
    // Null until SetUp fills them from the scene's views; the fixture never deletes them.
    zorv::IModelView* m_pPlan = nullptr;
    zorv::IModelView* m_pElevation = nullptr;
    zorv::IModelView* m_p3D = nullptr;
};

TEST_F(NeedToCreateTemporaryDimensionTest, ByViewTypeAndCategory)
{
    // Linked elements are prepared ahead of the table because the flag is set through the pointer.
    // Rows of the same kinds without the flag are accepted in plan, so the refusal of these two
    // comes from the link.
    zorv::IElement* pLinkedDevice = m_scene.AddDevice({0.0, 0.0, 0.0}, Vector3d::UnitX);
    Scene::SetLinked(pLinkedDevice, true);
    zorv::IElement* pLinkedGrid = m_scene.AddGrid({0.0, 0.0, 0.0}, {0.0, 1000.0, 0.0});
    Scene::SetLinked(pLinkedGrid, true);

    struct Case
    {
        const char* label;
        const zorv::IElement* element;
        bool plan;
        bool elevation;
        bool view3D;
    };
    // The elements are added while the list is built, so the whole scene stands before the first
    // question. The three flags are the answers in plan, elevation and 3D. A pipe that climbs 500
    // over a run of 1000 is refused in plan, while the riser, whose ends share x = 200 and y =
    // 200, is accepted there.
    const std::vector<Case> cases = {
        {"grid", m_scene.AddGrid({0.0, -1000.0, 0.0}, {0.0, 1000.0, 0.0}), true, false, false},
        {"reference plane", m_scene.AddReferencePlane({500.0, -1000.0, 0.0}, {500.0, 1000.0, 0.0}), true,
         false, false},
        {"point family", m_scene.AddPointFamily({100.0, 100.0, 0.0}, Vector3d::UnitX), true, false, false},
        {"piping device", m_scene.AddDevice({200.0, 100.0, 0.0}, Vector3d::UnitX), true, true, false},
        {"electrical device", m_scene.AddDevice({300.0, 100.0, 0.0}, Vector3d::UnitX, BICU_ELECTRICAL_DEVICE),
         true, true, false},
        {"pipe in the view plane", m_scene.AddPipe({0.0, 500.0, 0.0}, {1000.0, 500.0, 0.0}), true, false,
         false},
        {"cable tray in the view plane",
         m_scene.AddPipe({0.0, 600.0, 0.0}, {1000.0, 600.0, 0.0}, BICU_ELECTRICAL_CURVE), true, false, false},
        {"sloped pipe that is no riser", m_scene.AddPipe({0.0, 700.0, 0.0}, {1000.0, 700.0, 500.0}), false,
         false, false},
        {"riser", m_scene.AddPipe({200.0, 200.0, 0.0}, {200.0, 200.0, 3000.0}), true, false, false},
        {"linked device", pLinkedDevice, false, false, false},
        {"linked grid", pLinkedGrid, false, false, false},
        {"wall", m_scene.AddWall({0.0, 900.0, 0.0}, {1000.0, 900.0, 0.0}, 200.0), false, false, false},
    };

    // Twice over, in both orders of the views: the answers do not depend on what was asked before.
    for (int round = 0; round < 2; ++round)
    {
        for (const Case& testCase : cases)
        {
            // The checks print only expressions and values, so the label tells which row failed.
            SCOPED_TRACE(testCase.label);
            if (round == 0)
            {
                EXPECT_EQ(Need(m_pPlan, testCase.element), testCase.plan);
                EXPECT_EQ(Need(m_pElevation, testCase.element), testCase.elevation);
                EXPECT_EQ(Need(m_p3D, testCase.element), testCase.view3D);
            }
            else
            {
                EXPECT_EQ(Need(m_p3D, testCase.element), testCase.view3D);
                EXPECT_EQ(Need(m_pElevation, testCase.element), testCase.elevation);
                EXPECT_EQ(Need(m_pPlan, testCase.element), testCase.plan);
            }
        }
    }
    // Holds for the refused rows too: an unsuitable view or category is an ordinary answer, not a
    // warning.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(NeedToCreateTemporaryDimensionTest, MissingViewElementOrBasicInformation)
{
    zorv::IElement* pFamily = m_scene.AddPointFamily({100.0, 100.0, 0.0}, Vector3d::UnitX);
    zorv::IElement* pBare = m_scene.AddPointFamily({200.0, 100.0, 0.0}, Vector3d::UnitX);
    Scene::RemoveBasicInformation(pBare);
    zorv::IElement* pLinkedBare = m_scene.AddPointFamily({300.0, 100.0, 0.0}, Vector3d::UnitX);
    Scene::RemoveBasicInformation(pLinkedBare);
    Scene::SetLinked(pLinkedBare, true);

    struct Case
    {
        const zorv::IModelView* view;
        const zorv::IElement* element;
        // The complete expected list; an empty one means that the refusal is silent.
        std::vector<std::wstring> warnings;
    };
    // The rows fix the order of the checks: view, then element, then link, then basic information.
    // With both pointers null just the view is reported, so the first failure ends the call.
    const std::vector<Case> cases = {
        {nullptr, pFamily, {L"pModelView为空"}},
        {nullptr, nullptr, {L"pModelView为空"}},
        {m_pPlan, nullptr, {L"pElement为空"}},
        {m_pPlan, pBare, {L"pBasicInfo为空"}},
        // An object of a linked model is refused before its basic information is read.
        {m_pPlan, pLinkedBare, {}},
    };
    for (const Case& testCase : cases)
    {
        // Warnings pile up across calls; without this the second row would see two messages
        // instead of one.
        zorv::DebugMessageMgr::ClearWarnings();
        EXPECT_FALSE(Need(testCase.view, testCase.element));
        EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), testCase.warnings);
    }
}

} // namespace
