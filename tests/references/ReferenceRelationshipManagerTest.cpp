/*
 * Checks how a reference the user dragged a dimension end onto is remembered and handed back on
 * later passes. The fixture lays out one device and three grids; Remember plays a pass followed by
 * a drag and leaves one modified record, and Ask plays the next search, swapping the found pair
 * for the remembered one. Records live in one shared manager and are keyed through the host's
 * current view, so the view that is current during a call decides which record it can reach. Ask
 * answers 1 for a replaced pair, 0 when nothing is given back and -1 when the pair has no usable
 * direction.
 */
#include "ReferencesTestSupport.h"

#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"

#include <functional>

using namespace reftest;
using quil::ITemporaryDimensionPositioningReference;
using quil::ITemporaryDimensionReference;
using quil::TemporaryDimensionReferenceRelationshipManager;
using zorv::ElementId;
using zorv::OwnerPtr;
using zorv::Vector3d;

namespace
{

using Ref = OwnerPtr<ITemporaryDimensionReference>;

// A device at the origin facing +X, grids across X at 1000 and 2000 (ahead) and -1000 (behind). The origin
// pair is (device, grid at 1000); the user drags the other end onto the grid at 2000.
class ReferenceRelationshipManagerTest : public ReferencesTest
{
protected:
    void SetUp() override
    {
        ReferencesTest::SetUp();
        Build();
    }

    void Build()
    {
        // The grids run from Y -3000 to 3000, so their middles lie on the device's own axis, for
        // example (1000, 0, 0). That keeps the expected directions between references purely along
        // X.
        device = m_scene->AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX);
        g1000 = m_scene->AddGrid(Vector3d(1000.0, -3000.0, 0.0), Vector3d(1000.0, 3000.0, 0.0));
        g2000 = m_scene->AddGrid(Vector3d(2000.0, -3000.0, 0.0), Vector3d(2000.0, 3000.0, 0.0));
        gBehind = m_scene->AddGrid(Vector3d(-1000.0, -3000.0, 0.0), Vector3d(-1000.0, 3000.0, 0.0));
        zorv::DebugMessageMgr::ClearWarnings();
    }

    // A fresh scene of the same layout.
    void Rebuild()
    {
        // The records go first because they hold references made on elements of the scene that the
        // next line destroys.
        Manager()->m_relations.clear();
        m_scene = std::make_unique<Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
        m_modelView = Scene::GetModelView(m_view);
        Build();
    }

    static TemporaryDimensionReferenceRelationshipManager* Manager()
    {
        return TemporaryDimensionReferenceRelationshipManager::Get();
    }

    // Returns a new reference on each call, because the manager and the dimension take ownership
    // of what they are given. An offset shifts the reference's origin from the device: (300, 0, 0)
    // puts it at X 300.
    Ref SelfRef(const Vector3d& offset = Vector3d::Zero) const
    {
        return ITemporaryDimensionPositioningReference::Create(device, 0, offset);
    }
    static Ref GridRef(const zorv::IElement* grid)
    {
        return ITemporaryDimensionPositioningReference::Create(grid, 2, 0.5);
    }

    // A length dimension on the pair, as the creators make it.
    quil::ITemporaryLengthDimension* Dimension(Ref target, Ref other, bool sameDirectionOnly = true)
    {
        // The device's id is passed whatever the two ends are, so a test that needs a dimension
        // for another element has to call Create itself.
        return quil::ITemporaryLengthDimension::Create(m_modelView, std::move(target), std::move(other), 1.0,
                                                       2, device->GetElementId(), sameDirectionOnly);
    }

    // An end of the dimension moved onto a new reference, as the grip-point update does it.
    static bool DragOther(quil::ITemporaryLengthDimension* dimension, Ref reference)
    {
        // The id must be set before the reference is handed over: the manager finds the dimension
        // through it, and a reference without one is refused with warnings.
        reference->SetDimensionId(dimension->GetOwnerElementId());
        dimension->SetOtherReference(std::move(reference));
        // The reference is read back from the dimension because the local pointer is empty after
        // the move. The flag true names the other end, false the first end.
        return Manager()->AddModifiedReferenceRelationship(dimension->GetOtherReference(), true);
    }
    static bool DragTarget(quil::ITemporaryLengthDimension* dimension, Ref reference)
    {
        reference->SetDimensionId(dimension->GetOwnerElementId());
        dimension->SetTargetReference(std::move(reference));
        return Manager()->AddModifiedReferenceRelationship(dimension->GetTargetReference(), false);
    }

    // A pass records the origin pair; the user then drags the other end onto the grid at 2000.
    quil::ITemporaryLengthDimension* Remember(bool sameDirectionOnly = true)
    {
        // Starting with ClearCache mirrors a real pass. It also drops origin pairs left by an
        // earlier pass that were never modified.
        Manager()->ClearCache();
        EXPECT_TRUE(Manager()->AddOriginReferenceRelationship(SelfRef(), GridRef(g1000)));
        // The dimension gets references equal to the recorded pair but separately made. The drag
        // can then be matched to the record by what the references stand on, not by pointer.
        quil::ITemporaryLengthDimension* dimension = Dimension(SelfRef(), GridRef(g1000), sameDirectionOnly);
        EXPECT_TRUE(dimension);
        // EXPECT_TRUE does not stop the function, and the ASSERT macros cannot be used in one that
        // returns a value. Hence the check here, and the ASSERT in callers that go on to use the
        // result.
        if (dimension)
        {
            EXPECT_TRUE(DragOther(dimension, GridRef(g2000)));
        }
        return dimension;
    }

    // The next pass asks for the pair the reference search found.
    int Ask(Ref& self, Ref& other, bool sameDirectionOnly = true)
    {
        // Both arguments are in and out: on 1 they are replaced by copies of the remembered
        // references, otherwise the caller's pair stays as it was.
        return Manager()->GetModifiedRlationship(self, other, sameDirectionOnly);
    }

    double OriginX(const Ref& reference) const { return reference->GetCoordinate(m_modelView).GetOrigin().X; }

    // Set by Build and set again by Rebuild. They point at elements of the current scene, so a
    // copy taken before Rebuild must not be used after it.
    zorv::IElement *device, *g1000, *g2000, *gBehind;
};

TEST_F(ReferenceRelationshipManagerTest, ReplacedOtherEndSurvivesRebuilds)
{
    Remember();
    ASSERT_EQ(Manager()->GetRelations().size(), 1u);
    const auto& record = Manager()->GetRelations().front();
    ASSERT_TRUE(record.GetModifiedOtherReference());
    EXPECT_EQ(record.GetModifiedOtherReference()->GetElementId(), g2000->GetElementId());
    // The direction runs from the self reference to the chosen one, not to the origin one: 2000 -
    // 0 along X, where the origin pair would give 1000.
    EXPECT_EQ(record.m_refDirection, Vector3d(2000.0, 0.0, 0.0));

    // Two passes show that giving the choice back does not use it up. The pair is made anew in
    // each pass because Ask overwrites it.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        Manager()->ClearCache();
        ASSERT_EQ(Manager()->GetRelations().size(), 1u);
        Ref self = SelfRef();
        Ref other = GridRef(g1000);
        EXPECT_EQ(Ask(self, other), 1);
        EXPECT_EQ(self->GetElementId(), device->GetElementId());
        EXPECT_EQ(other->GetElementId(), g2000->GetElementId());
        EXPECT_DOUBLE_EQ(OriginX(other), 2000.0);
        // Copies: the record keeps its own.
        EXPECT_NE(other.get(), Manager()->GetRelations().front().GetModifiedOtherReference());
    }
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Without sameDirectionOnly a record made for d also answers -d; with it, it does not.
TEST_F(ReferenceRelationshipManagerTest, OppositeDirectionAnsweredOnlyWithoutSameDirectionOnly)
{
    Remember(false);
    // The direction to the grid behind is -X, while the record was made for +X. The first question
    // returns 0 and leaves the pair alone, so the second can reuse the same references.
    Ref self = SelfRef();
    Ref other = GridRef(gBehind);
    EXPECT_EQ(Ask(self, other, true), 0);
    EXPECT_EQ(other->GetElementId(), gBehind->GetElementId());
    EXPECT_EQ(Ask(self, other, false), 1);
    EXPECT_EQ(other->GetElementId(), g2000->GetElementId());
}

// ClearCache forgets a record when its element or chosen reference is gone, the element turned, or it moved
// onto or past the chosen reference; a record never modified is dropped too.
TEST_F(ReferenceRelationshipManagerTest, ClearCacheForgetsWhatNoLongerFits)
{
    const double quarter = zorv::Constants::MATH_PI / 2.0;
    struct Row
    {
        const char* name;
        // The lambdas reach the elements through the fixture at the time they run, so they act on
        // the scene that Rebuild has just made, not on the one that existed when the table was
        // filled.
        std::function<void()> change;
        bool kept;
        // False records just the origin pair without a drag, which leaves a record with no choice
        // worth keeping.
        bool modify = true;
    } rows[] = {
        {"nothing changed", [] {}, true},
        {"element moved, still before the chosen reference",
         [&] { Scene::Move(device, Vector3d(1500.0, 0.0, 0.0)); }, true},
        {"element moved sideways", [&] { Scene::Move(device, Vector3d(0.0, 700.0, 0.0)); }, true},
        {"never modified", [] {}, false, false},
        {"element deleted", [&] { m_scene->DeleteElement(device->GetElementId()); }, false},
        {"chosen reference deleted", [&] { m_scene->DeleteElement(g2000->GetElementId()); }, false},
        {"origin other reference deleted", [&] { m_scene->DeleteElement(g1000->GetElementId()); }, false},
        {"element rotated", [&] { Scene::Rotate(device, Vector3d::Zero, Vector3d::UnitZ, quarter); }, false},
        {"element moved onto the chosen reference", [&] { Scene::Move(device, Vector3d(2000.0, 0.0, 0.0)); },
         false},
        {"element moved behind the chosen reference",
         [&] { Scene::Move(device, Vector3d(2500.0, 0.0, 0.0)); }, false},
        {"chosen reference moved behind the element",
         [&] { Scene::Move(g2000, Vector3d(-2500.0, 0.0, 0.0)); }, false},
    };
    for (Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Rebuild();
        if (row.modify)
        {
            Remember();
        }
        else
        {
            Manager()->AddOriginReferenceRelationship(SelfRef(), GridRef(g1000));
        }
        // Checked before the change, so that an empty list afterwards is the work of ClearCache
        // and not of a failed set-up.
        ASSERT_EQ(Manager()->GetRelations().size(), 1u);
        row.change();
        Manager()->ClearCache();
        EXPECT_EQ(Manager()->GetRelations().size(), row.kept ? 1u : 0u);
    }
}

// A document event that passes the condition chain drops that document's records, and only for types 2 and 4.
TEST_F(ReferenceRelationshipManagerTest, DocumentEvents)
{
    struct Row
    {
        bool a, b, c;
        int type;
        bool dropped;
    } rows[] = {
        {false, true, false, 0, false}, {false, true, false, 1, false},  {false, true, false, 3, false},
        {false, true, false, 5, false}, {false, true, false, 2, true},   {false, true, false, 4, true},
        {true, true, false, 2, false},  {false, false, false, 4, false}, {false, true, true, 2, false},
    };
    Scene second;
    zorv::IUiView* secondView = second.AddPlanView();
    zorv::IElement* secondDevice = second.AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX);
    zorv::IElement* secondGrid = second.AddGrid(Vector3d(1000.0, -100.0, 0.0), Vector3d(1000.0, 100.0, 0.0));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "type " << row.type << " states " << row.a << row.b << row.c);
        Manager()->m_relations.clear();
        // The current view decides which document a record belongs to, so the view is switched
        // before each of the two records is added.
        m_scene->SetCurrentView(m_view);
        Manager()->AddOriginReferenceRelationship(SelfRef(), GridRef(g1000));
        second.SetCurrentView(secondView);
        Manager()->AddOriginReferenceRelationship(
            ITemporaryDimensionPositioningReference::Create(secondDevice, 0, Vector3d::Zero),
            GridRef(secondGrid));
        ASSERT_EQ(Manager()->GetRelations().size(), 2u);
        const int secondDocId = second.GetDocument()->GetRuntimeId();

        m_scene->SetDocumentStates(row.a, row.b, row.c);
        // The second document's states would pass the condition chain. Its record therefore
        // survives because the event came from the other document, not because of its states.
        second.SetDocumentStates(false, true, false);
        m_scene->FireDocumentEvent(row.type);
        ASSERT_EQ(Manager()->GetRelations().size(), row.dropped ? 1u : 2u);
        // The second document's record was added last, so it is at the back whether or not the
        // first one was dropped.
        EXPECT_EQ(Manager()->GetRelations().back().m_documentId, secondDocId);
    }
    // An event without arguments or without a document must change nothing. The size of 2 relies
    // on the last row of the table being one that drops no record.
    Manager()->OnDocumentEvent(nullptr);
    zorv::DocumentEventArgs noDocument(nullptr, 2);
    Manager()->OnDocumentEvent(&noDocument);
    EXPECT_EQ(Manager()->GetRelations().size(), 2u);
    // The records of the second scene and its current view are let go here, before that scene is
    // destroyed at the end of the test.
    Manager()->m_relations.clear();
    m_scene->SetCurrentView(m_view);
}

// A failing copy leaves the caller's pair as it was; the answer stays 0 with the same warnings.
TEST_F(ReferenceRelationshipManagerTest, FailingCopyLeavesTheCallersPair)
{
    Remember();
    const auto& record = Manager()->GetRelations().front();
    struct Row
    {
        const char* name;
        // Copying is made to fail for this one object, so the pointer must be the record's own
        // reference. The self row uses the origin self reference because that end was never
        // dragged.
        const ITemporaryDimensionReference* failing;
        const wchar_t* warning;
    } rows[] = {
        {"other copy fails", record.GetModifiedOtherReference(), L"opOtherRef为空"},
        {"self copy fails", record.GetSelfReference(), L"opTargetRef为空"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        zorv::DebugMessageMgr::ClearWarnings();
        quil::TemporaryDimensionTesting::SetCloneFails(row.failing, true);
        Ref self = SelfRef();
        Ref other = GridRef(g1000);
        const ITemporaryDimensionReference* selfBefore = self.get();
        const ITemporaryDimensionReference* otherBefore = other.get();
        EXPECT_EQ(Ask(self, other), 0);
        EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{row.warning});
        EXPECT_EQ(self.get(), selfBefore);
        EXPECT_EQ(other.get(), otherBefore);
        quil::TemporaryDimensionTesting::SetCloneFails(row.failing, false);
        // The same question succeeds once copying works again, which shows that the failure did
        // not drop or alter the record.
        EXPECT_EQ(Ask(self, other), 1);
        EXPECT_EQ(other->GetElementId(), g2000->GetElementId());
    }
}

// Dragging an end back onto the plane of its origin reference, at exactly 0.0, clears the choice; any other
// distance stores it.
TEST_F(ReferenceRelationshipManagerTest, DragBackOntoTheOriginPlaneClearsTheChoice)
{
    zorv::IElement* coplanar = m_scene->AddGrid(Vector3d(1000.0, -500.0, 0.0), Vector3d(1000.0, 1500.0, 0.0));
    // The plane lies 1e-9 beyond the origin plane. A double near 1000 still tells the two apart,
    // so a comparison with a tolerance would wrongly clear the choice here.
    zorv::IElement* almost =
        m_scene->AddGrid(Vector3d(1000.0 + 1e-9, -500.0, 0.0), Vector3d(1000.0 + 1e-9, 1500.0, 0.0));

    quil::ITemporaryLengthDimension* dimension = Remember();
    ASSERT_TRUE(dimension);
    EXPECT_TRUE(DragOther(dimension, GridRef(almost)));
    ASSERT_TRUE(Manager()->GetRelations().front().GetModifiedOtherReference());
    EXPECT_EQ(Manager()->GetRelations().front().GetModifiedOtherReference()->GetElementId(),
              almost->GetElementId());

    // A different grid with a different extent, but on the same plane X = 1000. The distance is
    // 0.0, so the plane decides and not the element's identity.
    EXPECT_TRUE(DragOther(dimension, GridRef(coplanar)));
    EXPECT_FALSE(Manager()->GetRelations().front().GetModifiedOtherReference());
    // With its choice cleared the record counts as never modified, so the next pass forgets it.
    Manager()->ClearCache();
    EXPECT_TRUE(Manager()->GetRelations().empty());
}

TEST_F(ReferenceRelationshipManagerTest, DragOtherEndWithoutThePlaneTest)
{
    // The origin other reference's element is gone: the new reference is stored even on its old plane.
    zorv::IElement* coplanar = m_scene->AddGrid(Vector3d(1000.0, -500.0, 0.0), Vector3d(1000.0, 1500.0, 0.0));
    quil::ITemporaryLengthDimension* dimension = Remember();
    ASSERT_TRUE(dimension);
    // Deleted between the recording and the drag, so there is no origin plane left to measure the
    // new reference against.
    m_scene->DeleteElement(g1000->GetElementId());
    EXPECT_TRUE(DragOther(dimension, GridRef(coplanar)));
    ASSERT_TRUE(Manager()->GetRelations().front().GetModifiedOtherReference());
    EXPECT_EQ(Manager()->GetRelations().front().GetModifiedOtherReference()->GetElementId(),
              coplanar->GetElementId());

    // The origin other reference turned away from the direction: stored, even on its plane.
    Rebuild();
    // After the quarter turn about (1000, 0, 0), g1000 lies along the plane Y = 0. This grid's
    // middle, (1500, 0, 0), is on that plane, so a plane test made regardless of the turn would
    // measure no distance.
    zorv::IElement* onTurnedPlane =
        m_scene->AddGrid(Vector3d(1500.0, -1000.0, 0.0), Vector3d(1500.0, 1000.0, 0.0));
    dimension = Remember();
    ASSERT_TRUE(dimension);
    Scene::Rotate(g1000, Vector3d(1000.0, 0.0, 0.0), Vector3d::UnitZ, zorv::Constants::MATH_PI / 2.0);
    EXPECT_TRUE(DragOther(dimension, GridRef(onTurnedPlane)));
    ASSERT_TRUE(Manager()->GetRelations().front().GetModifiedOtherReference());
    EXPECT_EQ(Manager()->GetRelations().front().GetModifiedOtherReference()->GetElementId(),
              onTurnedPlane->GetElementId());
}

// The first end is always put to the plane test against the origin self reference.
TEST_F(ReferenceRelationshipManagerTest, DragFirstEnd)
{
    quil::ITemporaryLengthDimension* dimension = Remember();
    ASSERT_TRUE(dimension);
    EXPECT_TRUE(DragTarget(dimension, SelfRef(Vector3d(300.0, 0.0, 0.0))));
    const auto& record = Manager()->GetRelations().front();
    ASSERT_TRUE(record.GetModifiedSelfReference());
    // Moving the first end updates the direction as well: 2000 for the chosen grid minus 300 for
    // the shifted self reference gives 1700.
    EXPECT_EQ(record.m_refDirection, Vector3d(1700.0, 0.0, 0.0));

    Ref self = SelfRef();
    Ref other = GridRef(g1000);
    EXPECT_EQ(Ask(self, other), 1);
    EXPECT_DOUBLE_EQ(OriginX(self), 300.0);
    EXPECT_DOUBLE_EQ(OriginX(other), 2000.0);

    // The device faces +X, so an offset along Y stays in its own plane and the distance is 0. That
    // clears the choice for the first end and leaves the one for the other end alone.
    EXPECT_TRUE(DragTarget(dimension, SelfRef(Vector3d(0.0, 300.0, 0.0))));
    EXPECT_FALSE(Manager()->GetRelations().front().GetModifiedSelfReference());
    EXPECT_TRUE(Manager()->GetRelations().front().GetModifiedOtherReference());
}

TEST_F(ReferenceRelationshipManagerTest, OnlyTheFirstMatchingRecordChanges)
{
    // Equal origin pairs are not merged: both calls add a record, and the drag then changes the
    // one added first.
    Manager()->AddOriginReferenceRelationship(SelfRef(), GridRef(g1000));
    Manager()->AddOriginReferenceRelationship(SelfRef(), GridRef(g1000));
    quil::ITemporaryLengthDimension* dimension = Dimension(SelfRef(), GridRef(g1000));
    ASSERT_TRUE(dimension);
    EXPECT_TRUE(DragOther(dimension, GridRef(g2000)));
    ASSERT_EQ(Manager()->GetRelations().size(), 2u);
    EXPECT_TRUE(Manager()->GetRelations()[0].GetModifiedOtherReference());
    EXPECT_FALSE(Manager()->GetRelations()[1].GetModifiedOtherReference());

    // Two modified records for one key and direction: none is given back.
    Manager()->m_relations[1].SetModifiedOtherReference(GridRef(g2000));
    Ref self = SelfRef();
    Ref other = GridRef(g1000);
    EXPECT_EQ(Ask(self, other), 0);
    EXPECT_EQ(Warned(L"最多存在一条记录"), 1);
    EXPECT_EQ(other->GetElementId(), g1000->GetElementId());
}

TEST_F(ReferenceRelationshipManagerTest, PairsWithoutADirection)
{
    Ref self = SelfRef();
    Ref other = GridRef(g1000);
    // Nothing has been recorded yet, so a pair with a good direction is answered with 0 and not
    // with -1.
    EXPECT_EQ(Ask(self, other), 0);

    // This grid runs along X, so its normal is along Y and does not line up with the device's +X.
    // The pair is refused with a warning.
    zorv::IElement* across = m_scene->AddGrid(Vector3d(-3000.0, 500.0, 0.0), Vector3d(3000.0, 500.0, 0.0));
    Ref crossing = GridRef(across);
    EXPECT_EQ(Ask(self, crossing), -1);
    EXPECT_EQ(Warned(L"标注参照方向错误"), 1);

    // The normals line up, but both planes are at X = 0, so there is no way from one to the other.
    // The answer is the same -1, this time without a warning.
    zorv::IElement* through = m_scene->AddGrid(Vector3d(0.0, -3000.0, 0.0), Vector3d(0.0, 3000.0, 0.0));
    Ref coinciding = GridRef(through);
    zorv::DebugMessageMgr::ClearWarnings();
    EXPECT_EQ(Ask(self, coinciding), -1);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    Ref empty;
    EXPECT_EQ(Ask(empty, other), 0);
    EXPECT_EQ(Warned(L"自身参照面为空"), 1);
    EXPECT_EQ(Ask(self, empty), 0);
    EXPECT_EQ(Warned(L"other参照面为空"), 1);
    EXPECT_FALSE(Manager()->AddOriginReferenceRelationship(Ref(), GridRef(g1000)));
    EXPECT_EQ(Warned(L"opSelfRef无效"), 1);
    EXPECT_FALSE(Manager()->AddOriginReferenceRelationship(SelfRef(), Ref()));
    EXPECT_EQ(Warned(L"opOtherRef无效"), 1);
    EXPECT_TRUE(Manager()->GetRelations().empty());
}

// Keys come from the host's current view.
TEST_F(ReferenceRelationshipManagerTest, FoundOnlyFromTheViewItWasMadeIn)
{
    Remember();
    zorv::IUiView* otherView = m_scene->AddPlanView();
    m_scene->SetCurrentView(otherView);
    Ref self = SelfRef();
    Ref other = GridRef(g1000);
    // The record still exists but belongs to the other view, as the same question shows once that
    // view is current again.
    EXPECT_EQ(Ask(self, other), 0);
    m_scene->SetCurrentView(m_view);
    EXPECT_EQ(Ask(self, other), 1);

    // Without a current view nothing is dropped.
    m_scene->SetCurrentView(nullptr);
    Manager()->AddOriginReferenceRelationship(SelfRef(), GridRef(g1000));
    ASSERT_EQ(Manager()->GetRelations().size(), 2u);
    // Without a current view there is no document to take an id from, and the record carries -1
    // instead.
    EXPECT_EQ(Manager()->GetRelations().back().m_documentId, -1);
    zorv::DebugMessageMgr::ClearWarnings();
    Manager()->ClearCache();
    EXPECT_EQ(Warned(L"pModelView is null "), 1);
    EXPECT_EQ(Manager()->GetRelations().size(), 2u);
    // Back in the view, the record made without a key is dropped.
    m_scene->SetCurrentView(m_view);
    Manager()->ClearCache();
    EXPECT_EQ(Manager()->GetRelations().size(), 1u);
}

TEST_F(ReferenceRelationshipManagerTest, ModifiedReferenceThatMatchesNothing)
{
    EXPECT_FALSE(Manager()->AddModifiedReferenceRelationship(nullptr, true));
    EXPECT_EQ(Warned(L"pModifiedRef无效"), 1);

    // A reference that was never given a dimension id, so no dimension can be found for it.
    Ref loose = GridRef(g2000);
    EXPECT_FALSE(Manager()->AddModifiedReferenceRelationship(loose.get(), true));
    EXPECT_EQ(Warned(L"临时尺寸无效"), 1);
    EXPECT_EQ(Warned(L"opTargetRef为空"), 1);

    // A dimension whose key no record holds: true, nothing changed.
    Manager()->AddOriginReferenceRelationship(SelfRef(), GridRef(g1000));
    // A second device facing the same way. The key differs by the element alone, as the other end
    // is the same grid.
    zorv::IElement* elsewhere = m_scene->AddDevice(Vector3d(0.0, 1000.0, 0.0), Vector3d::UnitX);
    quil::ITemporaryLengthDimension* dimension = quil::ITemporaryLengthDimension::Create(
        m_modelView, ITemporaryDimensionPositioningReference::Create(elsewhere, 0, Vector3d::Zero),
        GridRef(g1000), 1.0, 2, elsewhere->GetElementId(), true);
    ASSERT_TRUE(dimension);
    // The result true means the reference and its dimension were usable, not that a record was
    // changed.
    EXPECT_TRUE(DragOther(dimension, GridRef(g2000)));
    EXPECT_FALSE(Manager()->GetRelations().front().GetModifiedOtherReference());
}

TEST_F(ReferenceRelationshipManagerTest, HookedOnTheDocumentEvents)
{
    zorv::IDocumentEvent* event = zorv::IDocumentManager::Get()->GetDocumentEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->HandlerCount(Manager()), 1u);
    const zorv::IDocumentEventHandler* local = nullptr;
    {
        // Constructing a manager registers it for document events and destroying it takes it off
        // again. The shared manager's own registration is not touched by either.
        TemporaryDimensionReferenceRelationshipManager another;
        local = &another;
        EXPECT_EQ(event->HandlerCount(local), 1u);
    }
    EXPECT_EQ(event->HandlerCount(local), 0u);
    EXPECT_EQ(event->HandlerCount(Manager()), 1u);
}

} // namespace
