#pragma once
// Shared set-up of the reference tests: a fresh world, a plan view, and helpers to read references.

#include "references/BraskTemporaryDimensionBehaviorConfig.h"
#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "brask/Brask.h"
#include "platform/Os.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reftest
{

using platform::testing::Scene;
using ReferenceList = std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>>;

// A world without a behaviour file (every building-services group has all three names in its first
// level), no remembered relations, and one scene with a current plan view.
class ReferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        platform::os::SetProcessExecutablePathForTesting(L"/nonexistent-reference-tests/bin/tests");
        brask::s_lastStrategyValue = 255;
        quil::TemporaryDimensionReferenceRelationshipManager::Get()->m_relations.clear();
        m_scene = std::make_unique<Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
        m_modelView = Scene::GetModelView(m_view);
        zorv::DebugMessageMgr::ClearWarnings();
    }

    void TearDown() override
    {
        quil::TemporaryDimensionReferenceRelationshipManager::Get()->m_relations.clear();
        m_scene.reset();
        platform::os::ResetProcessExecutablePath();
        platform::testing::ResetWorld();
    }

    zorv::IDocument* Doc() const { return m_scene->GetDocument(); }

    std::unique_ptr<Scene> m_scene;
    zorv::IUiView* m_view = nullptr;
    zorv::IModelView* m_modelView = nullptr;
};

inline int Warned(const std::wstring& message)
{
    return zorv::DebugMessageMgr::CountWarnings(message);
}

inline bool Near(const zorv::Vector3d& a, const zorv::Vector3d& b, double eps = 1e-6)
{
    return zorv::Vector3dUtils::Distance(a, b) <= eps;
}

inline ::testing::AssertionResult FrameIs(const quil::ITemporaryDimensionReference* reference,
                                          const zorv::IModelView* modelView, const zorv::Vector3d& origin,
                                          const zorv::Vector3d& normal, double eps = 1e-6)
{
    if (!reference)
    {
        return ::testing::AssertionFailure() << "no reference";
    }
    const zorv::Coordinate3d frame = reference->GetCoordinate(modelView);
    if (!Near(frame.GetOrigin(), origin, eps) || !Near(frame.GetZ(), normal, eps))
    {
        return ::testing::AssertionFailure()
               << "frame origin (" << frame.GetOrigin().X << ", " << frame.GetOrigin().Y << ", "
               << frame.GetOrigin().Z << ") normal (" << frame.GetZ().X << ", " << frame.GetZ().Y << ", "
               << frame.GetZ().Z << ")";
    }
    return ::testing::AssertionSuccess();
}

// The candidates of a map as element lists per strategy name, and as text for a failure message.
using Filed = std::map<std::wstring, std::vector<const zorv::IElement*>>;

inline Filed FiledOf(const quil::TemporaryDimensionCandidateMap& candidates)
{
    Filed filed;
    for (const auto& entry : candidates)
    {
        filed[entry.first] = entry.second.GetElements();
    }
    return filed;
}

inline std::string Describe(const Filed& filed)
{
    std::string text;
    for (const auto& entry : filed)
    {
        text += std::string(entry.first.begin(), entry.first.end()) + ":";
        for (const zorv::IElement* element : entry.second)
        {
            text += " " + (element ? std::to_string(element->GetElementId().AsInt64()) : std::string("null"));
        }
        text += "\n";
    }
    return text;
}

} // namespace reftest
