/*
 * Checks the record that links an element in a model view to its own reference and the reference
 * it is dimensioned to. A record holds ids, owns its references, and stamps each with the category
 * its element has when it is stored; ValidateReferenceRelation later compares these stamps with
 * the categories found under the given ids. The document is looked up by its runtime id each time,
 * so a record can be stored for a document that does not exist. The fixture makes a device and two
 * grids, and Record and Validate give the matching good case that the tests then disturb.
 */
#include "ReferencesTestSupport.h"

#include "references/QuilTemporaryDimensionReferenceRelationship.h"

using namespace reftest;
using quil::ITemporaryDimensionPositioningReference;
using quil::TemporaryDimensionReferenceRelation;
using zorv::ElementId;
using zorv::Vector3d;

namespace
{

namespace cat = zorv::BuiltInCategoryUniIdentities;
// Passed to validation where the record has no reference of that kind.
const ElementId None = ElementId::InvalidID;

class ReferenceRelationTest : public ReferencesTest
{
protected:
    void SetUp() override
    {
        ReferencesTest::SetUp();
        device = m_scene->AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX);
        grid = m_scene->AddGrid(Vector3d(1000.0, -3000.0, 0.0), Vector3d(1000.0, 3000.0, 0.0));
        otherGrid = m_scene->AddGrid(Vector3d(2000.0, -3000.0, 0.0), Vector3d(2000.0, 3000.0, 0.0));
        // The record knows its document only by this number, which lets the tests name documents
        // that are not there.
        docId = Doc()->GetRuntimeId();
        viewId = m_modelView->GetElementId();
        // Anything logged while the scene was built is dropped, so the tests can count from zero.
        zorv::DebugMessageMgr::ClearWarnings();
    }

    // Makes a new reference at every call, because a record takes ownership of the one it is
    // given.
    zorv::OwnerPtr<quil::ITemporaryDimensionReference> SelfRef() const
    {
        return ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero);
    }
    static zorv::OwnerPtr<quil::ITemporaryDimensionReference> GridRef(const zorv::IElement* element)
    {
        return ITemporaryDimensionPositioningReference::Create(element, 2, 0.5);
    }

    // The direction is 1000 long on purpose: the record keeps it as given and does not bring it to
    // unit length.
    TemporaryDimensionReferenceRelation Record() const
    {
        return TemporaryDimensionReferenceRelation(docId, device->GetElementId(), viewId,
                                                   Vector3d(1000.0, 0.0, 0.0), SelfRef(), GridRef(grid));
    }

    // The device's id goes in twice, as the record's element and as the element of its self
    // reference. By default no modified other reference is claimed, which suits a record that has
    // none.
    bool Validate(const TemporaryDimensionReferenceRelation& record,
                  const ElementId& modifiedOther = None) const
    {
        return record.ValidateReferenceRelation(device->GetElementId(), device->GetElementId(),
                                                grid->GetElementId(), None, modifiedOther);
    }

    zorv::IElement *device, *grid, *otherGrid;
    // The same value an unfilled record has for its document id, until SetUp replaces it.
    int docId = -1;
    ElementId viewId;
};

// Every row spoils one argument and leaves the others valid, so the expected warning can be traced
// to that argument.
TEST_F(ReferenceRelationTest, RefusedArgumentsLeaveADefaultRecord)
{
    struct Row
    {
        const char* name;
        int documentId;
        ElementId elementId;
        ElementId modelViewId;
        // The direction of length 1e-10 in the fourth row counts as zero, so the check works with
        // a tolerance and not by exact comparison.
        Vector3d direction;
        bool withSelf;
        bool withOther;
        const wchar_t* warning;
    } rows[] = {
        {"document id", -1, ElementId(1), ElementId(1), Vector3d::UnitX, true, true, L"传入的Id无效"},
        {"element id", 0, ElementId(-1), ElementId(1), Vector3d::UnitX, true, true, L"传入的Id无效"},
        {"model view id", 0, ElementId(1), ElementId(-2), Vector3d::UnitX, true, true, L"传入的Id无效"},
        {"zero direction", 0, ElementId(1), ElementId(1), Vector3d(1e-10, 0.0, 0.0), true, true,
         L"我不要零向量"},
        {"no self reference", 0, ElementId(1), ElementId(1), Vector3d::UnitX, false, true, L"opSelfRef无效"},
        {"no other reference", 0, ElementId(1), ElementId(1), Vector3d::UnitX, true, false, L"opOtherRef"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        zorv::DebugMessageMgr::ClearWarnings();
        TemporaryDimensionReferenceRelation record(
            row.documentId, row.elementId, row.modelViewId, row.direction,
            row.withSelf ? SelfRef() : zorv::OwnerPtr<quil::ITemporaryDimensionReference>(),
            row.withOther ? GridRef(grid) : zorv::OwnerPtr<quil::ITemporaryDimensionReference>());
        // Exactly one warning, and the test stops if that is wrong, since the checks below assume
        // that the arguments were refused.
        ASSERT_EQ(zorv::DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{row.warning});
        // Nothing is kept halfway: the arguments that were valid are not stored either.
        EXPECT_EQ(record.m_documentId, -1);
        EXPECT_EQ(record.GetElementId(), None);
        EXPECT_EQ(record.GetModelViewId(), None);
        EXPECT_EQ(record.m_refDirection, Vector3d::Zero);
        EXPECT_FALSE(record.GetSelfReference());
        EXPECT_FALSE(record.GetOtherReference());
        EXPECT_FALSE(Validate(record));
        // Validating an unfilled record fails quietly; the one warning is still that of the
        // constructor.
        EXPECT_EQ(zorv::DebugMessageMgr::GetWarnings().size(), 1u);
    }
}

TEST_F(ReferenceRelationTest, ZeroIdsAreValid)
{
    // Zero is the lowest id accepted, next to the refused -1 and -2 of the test above.
    TemporaryDimensionReferenceRelation record(docId, ElementId(0), ElementId(0), Vector3d::UnitX, SelfRef(),
                                               GridRef(grid));
    EXPECT_EQ(Warned(L"传入的Id无效"), 0);
    EXPECT_EQ(record.GetElementId(), ElementId(0));
    EXPECT_TRUE(record.GetSelfReference());
}

// Stamps are categories: a deleted element, or its id reused by another category, fails; reuse by the same
// category passes.
TEST_F(ReferenceRelationTest, StampsAndValidation)
{
    TemporaryDimensionReferenceRelation record = Record();
    EXPECT_TRUE(record.m_elementUid.HasSameValue(cat::BICU_PIPING_DEVICE));
    EXPECT_TRUE(record.m_selfRefUid.HasSameValue(cat::BICU_PIPING_DEVICE));
    EXPECT_TRUE(record.m_otherRefUid.HasSameValue(cat::BICU_NEW_GRID));
    // No modified reference was given, so its stamp is that of no element.
    EXPECT_TRUE(record.m_modifiedOtherRefUid.HasSameValue(zorv::UniIdentity::InvalidUid));
    EXPECT_TRUE(Validate(record));

    record.SetModifiedOtherReference(GridRef(otherGrid));
    EXPECT_TRUE(record.m_modifiedOtherRefUid.HasSameValue(cat::BICU_NEW_GRID));
    // Copied before the deletion, since the id is needed after the grid is gone.
    const ElementId reusedId = otherGrid->GetElementId();
    EXPECT_TRUE(Validate(record, reusedId));

    ASSERT_TRUE(m_scene->DeleteElement(reusedId));
    // The id now names nothing, which does not agree with the stamped grid category.
    EXPECT_FALSE(Validate(record, reusedId));
    // Forces the next element to take the freed id, so the pipe answers to the id the grid was
    // stamped under.
    m_scene->SetNextElementId(reusedId);
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(2000.0, -100.0, 0.0), Vector3d(2000.0, 100.0, 0.0));
    ASSERT_EQ(pipe->GetElementId(), reusedId);
    EXPECT_FALSE(Validate(record, reusedId));
    ASSERT_TRUE(m_scene->DeleteElement(reusedId));
    m_scene->SetNextElementId(reusedId);
    zorv::IElement* newGrid = m_scene->AddGrid(Vector3d(2000.0, -100.0, 0.0), Vector3d(2000.0, 100.0, 0.0));
    ASSERT_EQ(newGrid->GetElementId(), reusedId);
    // This is a different grid from the one recorded, but only the category is compared, so it is
    // accepted.
    EXPECT_TRUE(Validate(record, reusedId));

    // Emptied, it stamps as no element, and passes with no id.
    record.SetModifiedOtherReference(zorv::OwnerPtr<quil::ITemporaryDimensionReference>());
    EXPECT_FALSE(record.GetModifiedOtherReference());
    EXPECT_TRUE(record.m_modifiedOtherRefUid.HasSameValue(zorv::UniIdentity::InvalidUid));
    EXPECT_TRUE(Validate(record));
    // The failed validations in this test are ordinary answers and log nothing.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ReferenceRelationTest, DocumentNotFound)
{
    // An id that no document has is not a refused argument. The ids and references are kept, and
    // only the stamps stay at their default.
    TemporaryDimensionReferenceRelation record(docId + 1000, device->GetElementId(), viewId, Vector3d::UnitX,
                                               SelfRef(), GridRef(grid));
    EXPECT_EQ(Warned(L"pDoc is nullptr"), 1);
    EXPECT_EQ(record.m_documentId, docId + 1000);
    EXPECT_TRUE(record.GetSelfReference());
    EXPECT_TRUE(record.GetOtherReference());
    EXPECT_TRUE(record.m_elementUid.HasSameValue(zorv::UniIdentity()));

    // The setter looks the document up again. It warns once more, keeps the reference and leaves
    // its stamp at the default.
    record.SetModifiedSelfReference(SelfRef());
    EXPECT_EQ(Warned(L"pDoc is nullptr"), 2);
    EXPECT_TRUE(record.GetModifiedSelfReference());
    EXPECT_TRUE(record.m_modifiedSelfRefUid.HasSameValue(zorv::UniIdentity()));

    EXPECT_FALSE(Validate(record));
    // One warning for each lookup: constructor, setter and validation.
    EXPECT_EQ(Warned(L"pDoc is nullptr"), 3);
}

// Stored before its document existed, the record keeps default stamps: once the document is there, the
// element's real category no longer matches.
TEST_F(ReferenceRelationTest, RecordStoredBeforeItsDocumentExisted)
{
    // Relies on runtime ids being handed out one after another; the assertion after the second
    // scene is made checks this.
    const int laterDocId = docId + 1;
    const ElementId laterDeviceId(500);
    TemporaryDimensionReferenceRelation record(laterDocId, laterDeviceId, viewId, Vector3d::UnitX, SelfRef(),
                                               GridRef(grid));
    EXPECT_EQ(Warned(L"pDoc is nullptr"), 1);

    // Must come after the record, which has to be stored while its document is still missing.
    Scene later;
    ASSERT_EQ(later.GetDocument()->GetRuntimeId(), laterDocId);
    // Fixes the id before the device is made, so that the id stored in the record really names it.
    later.SetNextElementId(laterDeviceId);
    ASSERT_EQ(later.AddDevice(Vector3d(0.0, 0.0, 0.0), Vector3d::UnitX)->GetElementId(), laterDeviceId);

    EXPECT_FALSE(record.ValidateReferenceRelation(laterDeviceId, None, None, None, None));
    // Ids that name nothing there still agree with the default stamps.
    EXPECT_TRUE(record.ValidateReferenceRelation(ElementId(987654321), None, None, None, None));
    // Still the one from the constructor: both validations found the document, so their results
    // come from comparing stamps.
    EXPECT_EQ(Warned(L"pDoc is nullptr"), 1);
}

TEST_F(ReferenceRelationTest, DirectionAndMoves)
{
    TemporaryDimensionReferenceRelation record = Record();
    record.SetRefDirection(Vector3d::Zero);
    EXPECT_EQ(Warned(L"不要零向量"), 1);
    // The refused zero vector leaves the earlier direction in place.
    EXPECT_EQ(record.m_refDirection, Vector3d(1000.0, 0.0, 0.0));
    record.SetRefDirection(Vector3d(0.0, 5.0, 0.0));
    // Stored with its length of 5, not normalised.
    EXPECT_EQ(record.m_refDirection, Vector3d(0.0, 5.0, 0.0));
    // Each setter also renews the stamp. Grid and device change sides here, so a stamp left over
    // from construction would show.
    record.SetSelfReference(GridRef(otherGrid));
    EXPECT_TRUE(record.m_selfRefUid.HasSameValue(cat::BICU_NEW_GRID));
    record.SetOtherReference(SelfRef());
    EXPECT_TRUE(record.m_otherRefUid.HasSameValue(cat::BICU_PIPING_DEVICE));

    // Kept to prove that a move hands over the same object and does not make another.
    const quil::ITemporaryDimensionReference* self = record.GetSelfReference();
    std::vector<TemporaryDimensionReferenceRelation> records;
    records.push_back(std::move(record));
    // The moved-from record is read on purpose: it must have given up both references.
    EXPECT_FALSE(record.GetSelfReference());
    EXPECT_FALSE(record.GetOtherReference());
    // Refers to the record inside the vector, so it is good only while the vector does not grow.
    const TemporaryDimensionReferenceRelation& moved = records.front();
    EXPECT_EQ(moved.GetSelfReference(), self);
    EXPECT_EQ(moved.m_documentId, docId);
    EXPECT_EQ(moved.GetElementId(), device->GetElementId());
    EXPECT_EQ(moved.GetModelViewId(), viewId);
    EXPECT_TRUE(moved.m_otherRefUid.HasSameValue(cat::BICU_PIPING_DEVICE));

    // The target already holds references of its own, which the assignment has to replace.
    TemporaryDimensionReferenceRelation assigned = Record();
    // Takes the contents out of the record that moved refers to, so moved is not read after this
    // line.
    assigned = std::move(records.front());
    EXPECT_EQ(assigned.GetSelfReference(), self);
    EXPECT_EQ(assigned.m_refDirection, Vector3d(0.0, 5.0, 0.0));
}

} // namespace
