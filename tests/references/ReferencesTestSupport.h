/*
 * Gives the reference tests a clean world for each test and a ready-made plan to search.
 * ReferencesTest resets the global state, then builds one scene with a current plan view, and
 * takes both down in the opposite order. CandidatePlanTest adds elements of many kinds on top, and
 * owns the drive object and the selector that a test runs over them. The free functions turn
 * references and candidate maps into values that can be compared and printed when a check fails.
 */
#pragma once
// Shared set-up of the reference tests: a fresh world, a plan view, and helpers to read references.

#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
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
#include "zorv/Graphics.h"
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
        // The path does not exist, so no behaviour file is found next to the program and the
        // results do not depend on the machine the tests run on.
        platform::os::SetProcessExecutablePathForTesting(L"/nonexistent-reference-tests/bin/tests");
        brask::s_lastStrategyValue = 255;
        // The manager outlives a single test, so records left by an earlier one would otherwise
        // answer questions in this one.
        quil::TemporaryDimensionReferenceRelationshipManager::Get()->m_relations.clear();
        m_scene = std::make_unique<Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
        m_modelView = Scene::GetModelView(m_view);
        // Comes last, so that warnings raised while the scene was built are not counted by Warned.
        zorv::DebugMessageMgr::ClearWarnings();
    }

    void TearDown() override
    {
        // Order matters: the records refer to elements of the scene, so they are cleared before
        // the scene goes, and the world is reset after nothing uses it any more.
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

// Counts since the last ClearWarnings, so a test that expects the same message twice must clear in
// between or expect the sum.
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
    // The Z axis of the frame is taken as the normal and compared with its sign: a reference on
    // the right plane but facing the other way fails.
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

// The elements are kept in the order the candidates hold them, so comparing two results also
// compares order and repeats, not just membership.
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
        // Each wide character is narrowed to one char, so names outside ASCII come out garbled.
        // That is good enough for a failure message but not for comparing.
        text += std::string(entry.first.begin(), entry.first.end()) + ":";
        for (const zorv::IElement* element : entry.second)
        {
            text += " " + (element ? std::to_string(element->GetElementId().AsInt64()) : std::string("null"));
        }
        text += "\n";
    }
    return text;
}

// A small plan: grids, reference planes, walls around a host with a joined and a cut wall, a linked wall,
// pipes, devices (one on the host, one on another wall), a group of devices, and some elements that are
// never candidates.
class CandidatePlanTest : public ReferencesTest
{
protected:
    void SetUp() override
    {
        ReferencesTest::SetUp();
        Scene& s = *m_scene;
        g1 = s.AddGrid(zorv::Vector3d(1000.0, -3000.0, 0.0), zorv::Vector3d(1000.0, 3000.0, 0.0));
        g2 = s.AddGrid(zorv::Vector3d(-3000.0, -1500.0, 0.0), zorv::Vector3d(3000.0, -1500.0, 0.0));
        oldGrid =
            s.AddOldStyleGrid(zorv::Vector3d(-1000.0, -3000.0, 0.0), zorv::Vector3d(-1000.0, 3000.0, 0.0));
        rp = s.AddReferencePlane(zorv::Vector3d(-2000.0, -3000.0, 0.0), zorv::Vector3d(-2000.0, 3000.0, 0.0));
        zorv::OwnerPtr<zorv::ILine3d> fakeRpLine = zorv::ILine3d::Create(
            zorv::Vector3d(-2200.0, -3000.0, 0.0), zorv::Vector3d(-2200.0, 3000.0, 0.0));
        // A plain curve element that carries the reference plane category, set beside the real
        // plane at X -2000 so that tests can tell the kind of element from its category.
        fakeRp = s.AddCurveElement(zorv::BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE, *fakeRpLine);
        host = s.AddWall(zorv::Vector3d(-3000.0, 2000.0, 0.0), zorv::Vector3d(3000.0, 2000.0, 0.0), 200.0);
        joined = s.AddWall(zorv::Vector3d(3000.0, 2000.0, 0.0), zorv::Vector3d(3000.0, -2000.0, 0.0), 200.0);
        // The host's end and the joined wall's start are the same point, (3000, 2000, 0), hence
        // the ends 1 and 0.
        s.Join(host, 1, joined, 0);
        cutWall = s.AddWall(zorv::Vector3d(-2500.0, 3000.0, 0.0), zorv::Vector3d(2500.0, 3000.0, 0.0), 200.0);
        // The cut is an element of its own that names both walls, and it has to exist before its
        // id can be added to the host.
        zorv::IElement* cut = s.AddElementCut(host->GetElementId(), cutWall->GetElementId());
        s.AddCut(host->GetElementId(), cut->GetElementId());
        otherWall =
            s.AddWall(zorv::Vector3d(-3500.0, -3000.0, 0.0), zorv::Vector3d(-3500.0, 1000.0, 0.0), 200.0);
        linkedWall =
            s.AddLinkedWall(zorv::Vector3d(4000.0, -3000.0, 0.0), zorv::Vector3d(4000.0, 3000.0, 0.0), 200.0);
        p1 = s.AddPipe(zorv::Vector3d(-2500.0, -2500.0, 0.0), zorv::Vector3d(2500.0, -2500.0, 0.0));
        p2 = s.AddPipe(zorv::Vector3d(-2500.0, 500.0, 0.0), zorv::Vector3d(2500.0, 500.0, 0.0));
        d1 = s.AddDevice(zorv::Vector3d(0.0, 0.0, 0.0), zorv::Vector3d::UnitX);
        d2 = s.AddDevice(zorv::Vector3d(500.0, 1000.0, 0.0), zorv::Vector3d::UnitX);
        // Placed at Y 2000, on the host wall's centre line and facing along it. The next device
        // sits on the other wall in the same manner, so the two differ in their host and not in
        // how they are placed.
        dHosted = s.AddDevice(zorv::Vector3d(-500.0, 2000.0, 0.0), zorv::Vector3d::UnitX, zorv::UniIdentity(),
                              host->GetElementId());
        dOtherHost = s.AddDevice(zorv::Vector3d(-3500.0, 0.0, 0.0), zorv::Vector3d::UnitY,
                                 zorv::UniIdentity(), otherWall->GetElementId());
        m1 = s.AddDevice(zorv::Vector3d(1500.0, -1000.0, 0.0), zorv::Vector3d::UnitX);
        m2 = s.AddDevice(zorv::Vector3d(2000.0, -1000.0, 0.0), zorv::Vector3d::UnitX);
        group = s.AddGroup({m1->GetElementId(), m2->GetElementId()});
        excluded = s.AddDevice(zorv::Vector3d(-1500.0, -1000.0, 0.0), zorv::Vector3d::UnitX);
        Scene::SetExcludedFromReferences(excluded, true);
        // d1 is drawn by several nodes: it is still filed once per name.
        Scene::AddGraphicsNode(d1, zorv::IGraphicsPoint::Create(zorv::Vector3d(10.0, 10.0, 0.0)));
        Scene::AddGraphicsNode(d1, zorv::IGraphicsPoint::Create(zorv::Vector3d(-10.0, -10.0, 0.0)));
        zorv::DebugMessageMgr::ClearWarnings();
    }

    void TearDown() override
    {
        // The selector was given a raw pointer to a drive object, so it goes first. All three are
        // released before the base class destroys the scene they were made from.
        m_selector.reset();
        m_selected.reset();
        m_proxy.reset();
        ReferencesTest::TearDown();
    }

    quil::TemporaryDimensionReferenceSelector*
    SelectorFor(quil::TemporaryDimensionDriveObjectBase* driveObject)
    {
        // The fixture keeps the selector, so the returned pointer is good until the next call or
        // TearDown. After a new Select or HostedProxy, ask for a new selector, as the drive object
        // of the old one may be gone.
        m_selector = std::make_unique<quil::TemporaryDimensionReferenceSelector>(Doc(), driveObject);
        return m_selector.get();
    }

    quil::TemporaryDimensionSelectedDriveObject* Select(zorv::IElement* element)
    {
        m_selected = std::make_unique<quil::TemporaryDimensionSelectedDriveObject>(element);
        return m_selected.get();
    }

    // A device being placed on the host wall.
    quil::TemporaryDimensionPointProxyDriveObject* HostedProxy(const zorv::ElementId& hostId)
    {
        m_proxy = std::make_unique<quil::TemporaryDimensionPointProxyDriveObject>(
            zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE);
        // The point lies on the centre line of the host wall, which runs from X -3000 to 3000 at Y
        // 2000. It stays there whatever host id is passed in.
        m_proxy->SetPoint(0, zorv::Vector3d(0.0, 2000.0, 0.0));
        m_proxy->SetIsOnHost(true);
        m_proxy->SetHostId(hostId);
        return m_proxy.get();
    }

    // Filled by SetUp and without a value before it. The elements belong to the scene, so the
    // pointers must not be used once TearDown has run.
    zorv::IElement *g1, *g2, *oldGrid, *rp, *fakeRp, *host, *joined, *cutWall, *otherWall, *linkedWall;
    zorv::IElement *p1, *p2, *d1, *d2, *dHosted, *dOtherHost, *m1, *m2, *group, *excluded;
    std::unique_ptr<quil::TemporaryDimensionSelectedDriveObject> m_selected;
    std::unique_ptr<quil::TemporaryDimensionPointProxyDriveObject> m_proxy;
    std::unique_ptr<quil::TemporaryDimensionReferenceSelector> m_selector;
};

} // namespace reftest
