/*
 * Checks how the reference selector collects the elements a drive object may be dimensioned to. An
 * update runs the elements of a view through the pick filter, and those that pass are filed by
 * AddCandidate under the names of the drive object's strategy group, in lists that keep filing
 * order and hold an element once. The first tests run whole updates; later ones call the filter,
 * AddCandidate and the list directly. The elements d1, host, g1 and the like come from the
 * CandidatePlanTest fixture. Select and HostedProxy also leave their drive object in m_selected
 * and m_proxy, so uses of those members have to follow the call.
 */
#include "ReferencesTestSupport.h"

#include "TemporaryDimensionReferenceTypeNames.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"
#include "references/QuilTemporaryDimensionReferenceSelectorInternal.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "zorv/Graphics.h"
#include "zorv/Pick.h"

#include <algorithm>
#include <functional>
#include <map>

using namespace reftest;
using quil::TemporaryDimensionReferenceSelector;
using zorv::ElementId;
using zorv::Vector3d;

namespace
{

namespace cat = zorv::BuiltInCategoryUniIdentities;
using Names = quil::TemporaryDimensionReferenceTypeNames;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ReferenceCandidatesTest : public CandidatePlanTest
{
};

// What is filed under each name, in filing order, for a selected device, a selected pipe, a device being
// placed on the host wall, and a selected grid.
TEST_F(ReferenceCandidatesTest, CandidatesFiledPerName)
{
    // The lists are compared as vectors, so the order of the elements counts as well as their
    // presence.
    const std::vector<const zorv::IElement*> positions{g1, g2, rp};
    const std::vector<const zorv::IElement*> allWalls{host, joined, cutWall, otherWall, linkedWall};
    struct Row
    {
        const char* name;
        // A function, so that each drive object is made when its row runs, right before its
        // selector, and not while the table is being built.
        std::function<quil::TemporaryDimensionDriveObjectBase*()> make;
        // Compared with the selected device, the device on the host wall loses dOtherHost and
        // otherWall, which belong to another host or are unrelated to this one. The linked wall
        // stays. The grid has no wall entry at all.
        Filed expected;
    } rows[] = {
        {"selected device",
         [&] { return Select(d1); },
         {{Names::SameCategory, {d1, d2, dHosted, dOtherHost, m1, m2}},
          {Names::PositionComponent, positions},
          {Names::WallSideFace, allWalls}}},
        {"selected pipe",
         [&] { return Select(p1); },
         {{Names::SameCategory, {p1, p2}},
          {Names::PositionComponent, positions},
          {Names::WallSideFace, allWalls}}},
        {"device placed on the host wall",
         [&] { return HostedProxy(host->GetElementId()); },
         {{Names::SameCategory, {d1, d2, dHosted, m1, m2}},
          {Names::PositionComponent, positions},
          {Names::WallSideFace, {host, joined, cutWall, linkedWall}}}},
        {"selected grid",
         [&] { return Select(g1); },
         {{Names::PositionComponent, positions}, {Names::SameCategory, {g1, g2}}}},
    };
    for (Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        zorv::DebugMessageMgr::ClearWarnings();
        TemporaryDimensionReferenceSelector* selector = SelectorFor(row.make());
        // Making a selector collects nothing; only UpdateCandidates fills the map and sets this
        // flag.
        EXPECT_FALSE(selector->m_bUpdated);
        selector->UpdateCandidates(m_view);
        EXPECT_TRUE(selector->m_bUpdated);
        const Filed filed = FiledOf(selector->m_candidates);
        // Describe prints what was really filed when a row fails.
        EXPECT_EQ(filed, row.expected) << Describe(filed);
        EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    }
}

// The filter's host id follows the drive object at every update.
TEST_F(ReferenceCandidatesTest, HostedProxyFiltersByItsCurrentHost)
{
    TemporaryDimensionReferenceSelector* selector = SelectorFor(HostedProxy(host->GetElementId()));
    selector->UpdateCandidates(m_view);
    // Moves the existing proxy to another wall without making a new selector or filter.
    m_proxy->SetHostId(otherWall->GetElementId());
    selector->UpdateCandidates(m_view);
    // The filter keeps its own copy of the host id, so an update that did not refresh it would go
    // on testing against the old wall.
    EXPECT_EQ(selector->m_opPickFilter->m_hostId, otherWall->GetElementId());
    const Filed filed = FiledOf(selector->m_candidates);
    // dHosted drops out and dOtherHost comes in, while the devices on no host stay under either
    // wall.
    EXPECT_EQ(filed.at(Names::SameCategory),
              (std::vector<const zorv::IElement*>{d1, d2, dOtherHost, m1, m2}));
    // The walls joined to or cut with the first host go with it; the linked wall does not depend
    // on the host.
    EXPECT_EQ(filed.at(Names::WallSideFace), (std::vector<const zorv::IElement*>{otherWall, linkedWall}));
}

// Every test of the filter in order, for a device being placed on the host wall.
TEST_F(ReferenceCandidatesTest, PickFilterTestsInOrder)
{
    Scene& s = *m_scene;
    zorv::IElement* noInfo = s.AddDevice(Vector3d(100.0, 100.0, 0.0), Vector3d::UnitX);
    // The element keeps its place in the document and loses only its basic information, which
    // separates this case from the missing element.
    Scene::RemoveBasicInformation(noInfo);
    zorv::IElement* family = s.AddFamily();
    // Family and instance type get the category of a device, which the filter serves. Their
    // refusal therefore comes from what they are and not from their category.
    Scene::SetCategory(family, cat::BICU_PIPING_DEVICE);
    zorv::IElement* instanceType = s.AddInstanceType();
    Scene::SetCategory(instanceType, cat::BICU_PIPING_DEVICE);
    // Named by the host's second element cut only.
    zorv::IElement* laterCutWall =
        s.AddWall(Vector3d(-2500.0, 3500.0, 0.0), Vector3d(2500.0, 3500.0, 0.0), 200.0);
    // The host already has a cut that names cutWall. This one is added after it, so a filter that
    // looked through all cuts would wrongly let this wall in.
    zorv::IElement* laterCut = s.AddElementCut(laterCutWall->GetElementId(), host->GetElementId());
    s.AddCut(host->GetElementId(), laterCut->GetElementId());
    // A linked wall is taken whatever else holds of it.
    zorv::IElement* odd =
        s.AddLinkedWall(Vector3d(4500.0, -3000.0, 0.0), Vector3d(4500.0, 3000.0, 0.0), 200.0);
    // Either of these two settings would get an ordinary element refused, as the rows for the
    // excluded device and the device on another host show.
    Scene::SetExcludedFromReferences(odd, true);
    Scene::SetHost(odd, otherWall->GetElementId());
    // A linked element that is no wall goes through the tests.
    zorv::IElement* linkedDevice = s.AddDevice(Vector3d(0.0, -500.0, 0.0), Vector3d::UnitX);
    Scene::SetLinked(linkedDevice, true);
    // The counterpart of the linked wall above: excluded in the same way, but refused, since being
    // linked helps only walls.
    Scene::SetExcludedFromReferences(linkedDevice, true);

    quil::TemporaryDimensionReferencePickFilter filter(Doc(), HostedProxy(host->GetElementId()));
    // The host id is already taken when the filter is made, before any update.
    EXPECT_EQ(filter.m_hostId, host->GetElementId());
    // Each row differs from an accepted case in one respect where possible. For example, the two
    // grids share the purpose but only the one with a grid object passes, and a reference-plane
    // category without a reference plane behind it is not enough.
    struct Row
    {
        const char* name;
        ElementId id;
        bool allowed;
        // A null pointer means the row must log nothing. Of all the refusals here, only missing
        // basic information leaves a warning.
        const wchar_t* warning;
    } rows[] = {
        {"missing element", ElementId(987654321), false, nullptr},
        {"linked wall", linkedWall->GetElementId(), true, nullptr},
        {"linked wall excluded on another host", odd->GetElementId(), true, nullptr},
        {"linked device excluded", linkedDevice->GetElementId(), false, nullptr},
        {"no basic information", noInfo->GetElementId(), false, L"pBasicInfo为空"},
        {"excluded", excluded->GetElementId(), false, nullptr},
        {"family", family->GetElementId(), false, nullptr},
        {"instance type", instanceType->GetElementId(), false, nullptr},
        {"category not served", p1->GetElementId(), false, nullptr},
        {"on another host", dOtherHost->GetElementId(), false, nullptr},
        {"on the same host", dHosted->GetElementId(), true, nullptr},
        {"on no host", d1->GetElementId(), true, nullptr},
        {"host itself", host->GetElementId(), true, nullptr},
        {"joined to the host", joined->GetElementId(), true, nullptr},
        {"named by the host's first cut", cutWall->GetElementId(), true, nullptr},
        {"named by a later cut only", laterCutWall->GetElementId(), false, nullptr},
        {"same category, unrelated", otherWall->GetElementId(), false, nullptr},
        {"new-style grid", g1->GetElementId(), true, nullptr},
        {"grid without grid object", oldGrid->GetElementId(), false, nullptr},
        {"reference plane", rp->GetElementId(), true, nullptr},
        {"reference-plane category, no reference plane", fakeRp->GetElementId(), false, nullptr},
        {"group", group->GetElementId(), false, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The same filter serves all rows, so the warnings have to be cleared for each one to be
        // judged alone.
        zorv::DebugMessageMgr::ClearWarnings();
        EXPECT_EQ(filter.AllowElement(row.id), row.allowed);
        if (row.warning)
        {
            EXPECT_EQ(Warned(row.warning), 1);
        }
        else
        {
            EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
        }
    }
}

// The cut that decides may name the candidate as either of its two elements.
TEST_F(ReferenceCandidatesTest, FirstElementOfTheFirstCutCountsToo)
{
    zorv::IElement* wallA =
        m_scene->AddWall(Vector3d(-4000.0, -3800.0, 0.0), Vector3d(4000.0, -3800.0, 0.0), 200.0);
    zorv::IElement* wallB =
        m_scene->AddWall(Vector3d(-4000.0, -3500.0, 0.0), Vector3d(4000.0, -3500.0, 0.0), 200.0);
    // The first and only cut of wallA, so it is the one that decides.
    zorv::IElement* cut = m_scene->AddElementCut(wallB->GetElementId(), wallA->GetElementId());
    m_scene->AddCut(wallA->GetElementId(), cut->GetElementId());
    quil::TemporaryDimensionReferencePickFilter filter(Doc(), HostedProxy(wallA->GetElementId()));
    EXPECT_TRUE(filter.AllowElement(wallB->GetElementId()));
    // Also a wall, but with no join or cut that ties it to wallA, so category alone does not let
    // it in.
    EXPECT_FALSE(filter.AllowElement(host->GetElementId()));
}

TEST_F(ReferenceCandidatesTest, HostWithoutElementOrBasicInformation)
{
    // The id names no element. The filter can still be made; the missing host shows only when an
    // element is tested.
    quil::TemporaryDimensionReferencePickFilter missingHost(Doc(), HostedProxy(ElementId(987654321)));
    // d1 stands on no host and passes with a sound host, so this refusal comes from the host
    // lookup.
    EXPECT_FALSE(missingHost.AllowElement(d1->GetElementId()));
    EXPECT_EQ(Warned(L"pHost为空"), 1);

    // Here the host element exists but has lost its basic information, which gives a warning of
    // its own.
    Scene::RemoveBasicInformation(otherWall);
    quil::TemporaryDimensionReferencePickFilter hostWithoutInfo(Doc(),
                                                                HostedProxy(otherWall->GetElementId()));
    EXPECT_FALSE(hostWithoutInfo.AllowElement(d1->GetElementId()));
    EXPECT_EQ(Warned(L"pHostBasicInfo为空"), 1);

    // A null document is accepted by the constructor and refused at the first test.
    quil::TemporaryDimensionReferencePickFilter noDocument(nullptr, HostedProxy(host->GetElementId()));
    EXPECT_FALSE(noDocument.AllowElement(d1->GetElementId()));
    EXPECT_EQ(Warned(L"m_pDoc为空"), 1);
}

TEST_F(ReferenceCandidatesTest, PickTargetOptionAndGraphicsNodes)
{
    quil::TemporaryDimensionReferencePickFilter filter(Doc(), Select(d1));
    zorv::OwnerPtr<zorv::IPickTarget> target = zorv::IPickTarget::Create();
    EXPECT_TRUE(filter.SetPickTargetOption(target.get()));
    EXPECT_EQ(target->GetEnabledTargets(), "AB");
    // A null target is tolerated and still answers true.
    EXPECT_TRUE(filter.SetPickTargetOption(nullptr));
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> node = zorv::IGraphicsNodeReference::Create();
    EXPECT_TRUE(filter.AllowGraphicsNode(*node));
    // The categories of every name of the group, each once, in the order first met.
    EXPECT_EQ(filter.m_referenceCategories,
              (std::vector<zorv::UniIdentity>{cat::BICU_PIPING_DEVICE, cat::BICU_NEW_GRID,
                                              cat::BICU_REFERENCE_PLANE, cat::BICU_WALL}));
}

// A group is filed as its first member under the member's category; a linked wall as a wall, so only under
// "WallSideFace" of a building-services drive object.
TEST_F(ReferenceCandidatesTest, GroupsAndLinkedWallsWhenFiled)
{
    quil::TemporaryDimensionCandidateMap candidates;
    // This call has to come first, because its Select(d1) makes the m_selected that the next two
    // calls read.
    quil::AddCandidate(Doc(), group, Select(d1), candidates);
    quil::AddCandidate(Doc(), linkedWall, m_selected.get(), candidates);
    // The group was already filed as m1, so filing m1 itself adds nothing and the list keeps one
    // entry.
    quil::AddCandidate(Doc(), m1, m_selected.get(), candidates);
    EXPECT_EQ(FiledOf(candidates), (Filed{{Names::SameCategory, {m1}}, {Names::WallSideFace, {linkedWall}}}));

    quil::TemporaryDimensionCandidateMap gridCandidates;
    // The names of a grid's group include no wall side face, so the linked wall fits nowhere and
    // the map gets no entry.
    quil::AddCandidate(Doc(), linkedWall, Select(g1), gridCandidates);
    EXPECT_TRUE(gridCandidates.empty());

    // A group without members has no first member to file. It ends in the same warning as a null
    // element, which is why the last count of this test is 2.
    zorv::IElement* emptyGroup = m_scene->AddGroup({});
    quil::AddCandidate(Doc(), emptyGroup, Select(d1), candidates);
    EXPECT_EQ(Warned(L"pElement为空"), 1);
    // The null arguments are tried one at a time, each with its own message.
    quil::AddCandidate(nullptr, group, m_selected.get(), candidates);
    EXPECT_EQ(Warned(L"pDoc为空"), 1);
    quil::AddCandidate(Doc(), d1, nullptr, candidates);
    EXPECT_EQ(Warned(L"pDriveObject为空"), 1);
    quil::AddCandidate(Doc(), nullptr, m_selected.get(), candidates);
    EXPECT_EQ(Warned(L"pElement为空"), 2);
}

// Without a strategy group nothing but linked walls passes the filter, and those are not filed.
TEST_F(ReferenceCandidatesTest, DriveObjectWithoutStrategyGroup)
{
    quil::TemporaryDimensionSelectedDriveObject* driveObject = Select(d1);
    // Removed before the selector is made, because the filter collects its categories during
    // construction. The single warning right after that shows it.
    driveObject->m_opStrategyGroup.reset();
    TemporaryDimensionReferenceSelector* selector = SelectorFor(driveObject);
    EXPECT_EQ(Warned(L"pStrategyGroup为空"), 1);
    EXPECT_TRUE(selector->m_opPickFilter->m_referenceCategories.empty());
    // d2 passes for an ordinary selected device; with no categories collected there is nothing it
    // could match.
    EXPECT_FALSE(selector->m_opPickFilter->AllowElement(d2->GetElementId()));
    selector->UpdateCandidates(m_view);
    EXPECT_TRUE(selector->m_candidates.empty());
    // A lower bound, since the number of further warnings depends on how many elements get as far
    // as being filed.
    EXPECT_GE(Warned(L"pStrategyGroup为空"), 2);
}

TEST_F(ReferenceCandidatesTest, FailedOrEmptyUpdatesLeaveAnEmptyMap)
{
    TemporaryDimensionReferenceSelector* selector = SelectorFor(Select(d1));
    // A good update first, so that the empty maps below prove that old candidates are dropped and
    // not just never added.
    selector->UpdateCandidates(m_view);
    ASSERT_FALSE(selector->m_candidates.empty());
    // Taken after the first update, as the base for counting view refreshes further down.
    const int updates = m_scene->GetUiDocument()->GetUpdateViewCount();

    selector->UpdateCandidates(nullptr);
    // The flag stays true after a failed update, so it does not tell whether candidates were
    // found.
    EXPECT_TRUE(selector->m_bUpdated);
    EXPECT_TRUE(selector->m_candidates.empty());
    EXPECT_EQ(Warned(L"pCurrentView为空"), 1);

    // A view that shows none of the elements: a quiet, empty update.
    platform::testing::ViewOptions far;
    // A million units away on both axes, far outside the few thousand units the elements cover.
    far.target = Vector3d(1.0e6, 1.0e6, 0.0);
    zorv::IUiView* farView = m_scene->AddPlanView(far);
    zorv::DebugMessageMgr::ClearWarnings();
    selector->UpdateCandidates(farView);
    EXPECT_TRUE(selector->m_candidates.empty());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    // Two updates have run since the count was taken, but only the one with a view refreshed it.
    // The null view was turned away before that.
    EXPECT_EQ(m_scene->GetUiDocument()->GetUpdateViewCount(), updates + 1);

    // A separate selector, since the drive object is given at construction. It can be made without
    // one and fails only on update.
    TemporaryDimensionReferenceSelector withoutDriveObject(Doc(), nullptr);
    withoutDriveObject.UpdateCandidates(m_view);
    EXPECT_TRUE(withoutDriveObject.m_candidates.empty());
    EXPECT_EQ(Warned(L"m_pDriveObject为空"), 1);

    // Comes last, because this selector cannot filter any more afterwards.
    selector->m_opPickFilter.reset();
    selector->UpdateCandidates(m_view);
    EXPECT_TRUE(selector->m_candidates.empty());
    EXPECT_EQ(Warned(L"m_opPickFilter为空"), 1);
}

TEST(TemporaryDimensionCandidateListTest, KeepsFilingOrderWithoutDuplicates)
{
    // These tests use no fixture, so they reset the shared world themselves, before a scene is
    // made in it.
    platform::testing::ResetWorld();
    Scene scene;
    zorv::IElement* a = scene.AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX);
    zorv::IElement* b = scene.AddDevice(Vector3d(1.0, 0.0, 0.0), Vector3d::UnitX);
    quil::TemporaryDimensionCandidateList list;
    // b is added first although a was created first, so the expected order b, a can only come from
    // filing.
    EXPECT_TRUE(list.Add(b));
    EXPECT_TRUE(list.Add(a));
    EXPECT_FALSE(list.Add(b));
    EXPECT_TRUE(list.Contains(a));
    EXPECT_EQ(list.GetElements(), (std::vector<const zorv::IElement*>{b, a}));
    // A copy carries its index.
    quil::TemporaryDimensionCandidateList copy = list;
    // a is refused by the copy too. An index that came out empty would let it in a second time.
    EXPECT_FALSE(copy.Add(a));
    EXPECT_EQ(copy.Size(), 2u);
}

// A device deleted elsewhere and a new one made in its storage (the allocator hands the same block back): the
// new one is another element, filed once, also after the list's table has grown past both.
TEST(TemporaryDimensionCandidateListTest, ANewElementAtAGoneOnesAddressIsFiledOnce)
{
    platform::testing::ResetWorld();
    Scene scene;
    std::vector<zorv::IElement*> devices;
    // Forty entries fill the list well beyond a few slots before one of them is removed.
    for (int i = 0; i < 40; ++i)
    {
        devices.push_back(scene.AddDevice(Vector3d(100.0 * i, 0.0, 0.0), Vector3d::UnitX));
    }
    quil::TemporaryDimensionCandidateList list;
    for (zorv::IElement* device : devices)
    {
        EXPECT_TRUE(list.Add(device));
    }
    const zorv::IElement* gone = devices[17];
    // The id is read while the element still exists. Afterwards the pointer serves only for
    // comparing addresses and is never followed.
    const int64_t goneId = gone->GetElementId().AsInt64();
    ASSERT_TRUE(scene.DeleteElement(gone->GetElementId()));
    // An id a multiple of the table's size away, so that both come to the same place in it.
    zorv::IElement* successor = nullptr;
    // Up to eight tries to get the freed address back. Each miss is deleted before the next try.
    // The checks after the loop hold for a new address as well, so the test does not fail when the
    // allocator never hands the block back.
    for (int attempt = 1; attempt <= 8 && successor != gone; ++attempt)
    {
        if (successor)
        {
            ASSERT_TRUE(scene.DeleteElement(successor->GetElementId()));
        }
        // Adding a multiple of 128 leaves the remainder unchanged for any table size that divides
        // 128. An id of 17, for example, becomes 145, and both leave 17 when divided by 64 or 128.
        scene.SetNextElementId(ElementId(goneId + 128 * attempt));
        successor = scene.AddDevice(Vector3d(0.0, 500.0, 0.0), Vector3d::UnitX);
    }
    // Forty were added and one was deleted from the scene. The list was not told, yet it no longer
    // counts the gone one.
    EXPECT_EQ(list.Size(), 39u);
    // Even at the same address the new device must not be taken for the old one.
    EXPECT_FALSE(list.Contains(successor));
    EXPECT_TRUE(list.Add(successor));
    EXPECT_FALSE(list.Add(successor));
    // Two hundred more entries make the table grow, which moves the existing entries to new
    // places.
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_TRUE(list.Add(scene.AddDevice(Vector3d(100.0 * i, 900.0, 0.0), Vector3d::UnitX)));
    }
    EXPECT_FALSE(list.Add(successor));
    EXPECT_TRUE(list.Contains(successor));
    const std::vector<const zorv::IElement*> elements = list.GetElements();
    EXPECT_EQ(std::count(elements.begin(), elements.end(), successor), 1);
    // 39 survivors, the successor and the 200 added last make 240.
    EXPECT_EQ(list.Size(), 240u);
}

} // namespace
