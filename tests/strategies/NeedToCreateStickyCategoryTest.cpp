// A category accepted once stays accepted for the life of the module. Runs in an executable of its own,
// so that no other case has added the category before.

#include "references/QuilTemporaryDimensionReferenceStrategyDispatcher.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "zorv/DevService.h"

#include <gtest/gtest.h>

namespace
{

using namespace zorv::BuiltInCategoryUniIdentities;
using platform::testing::Scene;
using zorv::Vector3d;

TEST(NeedToCreateStickyCategoryTest, CurveCategoryStaysAcceptedOnceAddedByACurve)
{
    platform::testing::ResetWorld();
    Scene scene;
    const zorv::IModelView* pPlan = Scene::GetModelView(scene.AddPlanView());
    const zorv::IModelView* pElevation = Scene::GetModelView(scene.AddElevationView());
    quil::TemporaryDimensionReferenceStrategyDispatcher dispatcher;

    // An element of the duct category that is no building-services curve adds nothing.
    zorv::IElement* pNotACurve = scene.AddPointElement(BICU_HVAC_CURVE, {0.0, 0.0, 0.0}, Vector3d::UnitX);
    EXPECT_FALSE(dispatcher.NeedToCreateTemporaryDimension(pPlan, pNotACurve));

    // A sloped duct is refused before anything is added.
    zorv::IElement* pSloped = scene.AddPipe({0.0, 300.0, 0.0}, {1000.0, 300.0, 400.0}, BICU_HVAC_CURVE);
    EXPECT_FALSE(dispatcher.NeedToCreateTemporaryDimension(pPlan, pSloped));
    EXPECT_FALSE(dispatcher.NeedToCreateTemporaryDimension(pPlan, pNotACurve));

    // A duct in the view plane adds the category for good.
    zorv::IElement* pDuct = scene.AddPipe({0.0, 500.0, 0.0}, {1000.0, 500.0, 0.0}, BICU_HVAC_CURVE);
    EXPECT_TRUE(dispatcher.NeedToCreateTemporaryDimension(pPlan, pDuct));
    EXPECT_TRUE(dispatcher.NeedToCreateTemporaryDimension(pPlan, pNotACurve));
    scene.DeleteElement(pDuct->GetElementId());
    EXPECT_TRUE(dispatcher.NeedToCreateTemporaryDimension(pPlan, pNotACurve));

    // Also for another dispatcher object, but never in elevation views, and never for a sloped duct.
    quil::TemporaryDimensionReferenceStrategyDispatcher other;
    EXPECT_TRUE(other.NeedToCreateTemporaryDimension(pPlan, pNotACurve));
    EXPECT_FALSE(other.NeedToCreateTemporaryDimension(pElevation, pNotACurve));
    EXPECT_FALSE(other.NeedToCreateTemporaryDimension(pPlan, pSloped));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

} // namespace
