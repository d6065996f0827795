// The candidate pick of a selector that took over what an earlier selector kept files exactly what a fresh
// selector files, with the same warnings, whatever changed in the model between the picks.

#include "ReferencesTestSupport.h"

#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "quil/Models.h"
#include "zorv/Graphics.h"

#include <functional>
#include <map>
#include <string>

using namespace reftest;
using quil::TemporaryDimensionReferenceSelector;
using zorv::ElementId;
using zorv::Vector3d;

namespace
{

namespace cat = zorv::BuiltInCategoryUniIdentities;

struct Outcome
{
    Filed filed;
    std::vector<std::wstring> warnings;
};

class KeptPickAnswerTest : public CandidatePlanTest
{
protected:
    void TearDown() override
    {
        m_kept.reset();
        CandidatePlanTest::TearDown();
    }

    // One pick by a selector that takes over what the last one kept (and hands it on), or by a fresh one.
    Outcome Pick(quil::TemporaryDimensionDriveObjectBase* driveObject, bool takeOver)
    {
        zorv::DebugMessageMgr::ClearWarnings();
        TemporaryDimensionReferenceSelector selector(Doc(), driveObject);
        if (takeOver)
        {
            selector.AdoptKeptSearches(std::move(m_kept));
        }
        selector.UpdateCandidates(m_view);
        if (takeOver)
        {
            m_kept = selector.ReleaseKeptSearches();
        }
        Outcome outcome{FiledOf(selector.m_candidates), zorv::DebugMessageMgr::GetWarningMessages()};
        zorv::DebugMessageMgr::ClearWarnings();
        return outcome;
    }

    std::shared_ptr<void> m_kept;
};

// Each step changes the model (or nothing), then a selector that took over picks, and so does a fresh one.
TEST_F(KeptPickAnswerTest, TakenOverPicksFileAsFreshOnesAcrossChanges)
{
    Scene& s = *m_scene;
    zorv::IElement* added = nullptr;
    struct Step
    {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"nothing changed", [] {}},
        {"nothing changed again", [] {}},
        {"a device excluded", [&] { Scene::SetExcludedFromReferences(d2, true); }},
        {"the device taken back", [&] { Scene::SetExcludedFromReferences(d2, false); }},
        {"a device hidden", [&] { Scene::SetVisible(d1, false); }},
        {"the device shown", [&] { Scene::SetVisible(d1, true); }},
        {"a device without basic information", [&] { Scene::RemoveBasicInformation(m2); }},
        {"the same, nothing else changed", [] {}},
        {"a pipe made a device", [&] { Scene::SetCategory(p2, cat::BICU_PIPING_DEVICE); }},
        {"a device moved out of view", [&] { Scene::Move(d2, Vector3d(1.0e7, 0.0, 0.0)); }},
        {"a device moved back", [&] { Scene::Move(d2, Vector3d(-1.0e7, 0.0, 0.0)); }},
        {"a device added", [&] { added = s.AddDevice(Vector3d(-800.0, -700.0, 0.0), Vector3d::UnitY); }},
        {"a device put on the other wall", [&] { Scene::SetHost(added, otherWall->GetElementId()); }},
        {"a grid deleted",
         [&]
         {
             std::wstring message;
             ASSERT_TRUE(Doc()->DeleteElement(g2->GetElementId(), &message));
         }},
        {"a device deleted",
         [&]
         {
             std::wstring message;
             ASSERT_TRUE(Doc()->DeleteElement(d1->GetElementId(), &message));
         }},
        {"the host deleted",
         [&]
         {
             std::wstring message;
             ASSERT_TRUE(Doc()->DeleteElement(host->GetElementId(), &message));
         }},
        {"nothing changed after the deletions", [] {}},
    };
    const ElementId hostId = host->GetElementId();
    struct Drive
    {
        const char* name;
        std::function<quil::TemporaryDimensionDriveObjectBase*()> make;
    } drives[] = {
        {"selected device", [&] { return Select(m1); }},
        {"selected pipe", [&] { return Select(p1); }},
        {"device placed on the host wall", [&] { return HostedProxy(hostId); }},
    };
    // The drive objects take turns, so that each pick finds what another drive object kept.
    std::size_t turn = 0;
    for (Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change();
        for (std::size_t k = 0; k < 2; ++k)
        {
            const Drive& drive = drives[(turn + k) % (sizeof(drives) / sizeof(drives[0]))];
            SCOPED_TRACE(drive.name);
            const Outcome fresh = Pick(drive.make(), false);
            const Outcome taken = Pick(drive.make(), true);
            const Outcome again = Pick(drive.make(), true);
            EXPECT_EQ(taken.filed, fresh.filed) << Describe(taken.filed) << "fresh:\n"
                                                << Describe(fresh.filed);
            EXPECT_EQ(again.filed, fresh.filed) << Describe(again.filed) << "fresh:\n"
                                                << Describe(fresh.filed);
            EXPECT_EQ(taken.warnings, fresh.warnings);
            EXPECT_EQ(again.warnings, fresh.warnings);
        }
        ++turn;
    }
}

// Warnings of the filter and of the filing come on every pick, also when nothing changed in between.
TEST_F(KeptPickAnswerTest, WarningsComeOnEveryPick)
{
    Scene::RemoveBasicInformation(d2);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pick(Select(m1), true).warnings, (std::vector<std::wstring>{L"pBasicInfo为空"}));
    }
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const Outcome outcome = Pick(HostedProxy(ElementId(987654321)), true);
        EXPECT_GT(std::count(outcome.warnings.begin(), outcome.warnings.end(), std::wstring(L"pHost为空")),
                  0);
        EXPECT_EQ(outcome.warnings, Pick(HostedProxy(ElementId(987654321)), false).warnings);
    }
}

} // namespace
