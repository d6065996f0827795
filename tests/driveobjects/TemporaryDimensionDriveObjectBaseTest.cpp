// The drive-object base: bookkeeping of the listed dimensions, the recorded typed value, the object model
// of every drive-object class and the factories.

#include "DriveObjectTestFixture.h"

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionArcBy3PtsProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionArcByCenterEndPtProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionLinearProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"

#include "zorv/ObjectModel.h"

#include <ostream>
#include <vector>

namespace
{

using drive_object_testing::DriveObjectTest;
using quil::ITemporaryDimension;
using quil::TemporaryDimensionLinearProxyDriveObject;
using zorv::ElementId;
using zorv::Vector3d;

// What the parameterized test does once to a filled proxy. Each enumerator has its own branch in
// the switch of that test, and only Remove reads `argument`.
enum class Operation
{
    // Empties the list, deletes the listed dimensions from the document and forgets the recorded
    // id and value.
    Clear,
    Remove,        // the listed dimension at `argument`
    RemoveNull,    // a null dimension
    RemoveForeign, // a dimension of the document that is not listed
    // Drops the entries whose valid flag is off. Their slots stay in the list as null, so the
    // indexes of the others don't move.
    RemoveInvalid,
    // Empties the list like Clear but leaves the dimensions in the document, and sets the element
    // type to -1.
    Reset
};

// One row of the table: the starting list, one operation on it and the expected state afterwards.
// `inDocument` needs one entry per entry of `valid`, because the test walks the original
// dimensions and indexes it without a length check.
struct BookkeepingCase
{
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    std::vector<bool> valid; // the listed dimensions, valid or not
    Operation operation;
    // Index into `valid` for Remove, where it must be in range. The other operations ignore it and
    // the rows give 0.
    int argument;
    // Expected return value. Clear hands nothing back to the test, so its rows must say true, the
    // value the test starts with.
    bool result;
    // Afterwards: the list (index of the original entry, -1 for a null entry), which of the listed
    // dimensions the document still holds, and the element type.
    std::vector<int> list;
    // One flag per original dimension, even when `list` ends up empty. ClearValid has an empty
    // list but {false, false} here.
    std::vector<bool> inDocument;
    // The linear proxy starts at 1, and of these operations only Reset changes it, to -1.
    int elementType;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const BookkeepingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture of the plain TEST_F cases. It is separate from the parameterized fixture because a test
// that calls no GetParam() needs no table row to run.
class DriveObjectBaseTest : public DriveObjectTest
{
};

class DriveObjectBookkeepingTest : public DriveObjectTest,
                                   public ::testing::WithParamInterface<BookkeepingCase>
{
};

// Lists the row's dimensions, marks the recorded value, runs one operation, then compares the
// list, the document, the element type and the recorded value with the row.
TEST_P(DriveObjectBookkeepingTest, ListDocumentAndRecordedValue)
{
    const BookkeepingCase& c = GetParam();
    // A local, so it is destroyed before TearDown drops the scene. Its destructor deletes the
    // dimensions still listed and needs the document to be alive for that.
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    std::vector<ITemporaryDimension*> dimensions;
    std::vector<ElementId> ids;
    for (std::size_t i = 0; i < c.valid.size(); ++i)
    {
        const Vector3d p0(0.0, 100.0 * static_cast<double>(i), 0.0);
        ITemporaryDimension* pDimension = MakeLineLength(p0, p0 + Vector3d(500.0, 0.0, 0.0));
        ASSERT_NE(nullptr, pDimension);
        pDimension->SetValid(c.valid[i]);
        proxy.AddTemporaryDimension(pDimension);
        dimensions.push_back(pDimension);
        // The ids are taken now because a deleted dimension can't be asked for its id later. The
        // document checks below use only these.
        ids.push_back(pDimension->GetElementId());
    }
    // If null were appended, the list would be one entry longer than the row expects and the size
    // check below would fail.
    proxy.AddTemporaryDimension(nullptr); // ignored
    // Marks set by hand, not through Update, so any later difference comes from the operation
    // itself. They stand for a value typed earlier.
    proxy.m_dimensionId = ElementId(4242);
    proxy.m_dimensionValue = 12.5;
    // Exists in the document but is never added to the proxy. It is made for each row, so its
    // survival is checked after every operation and not only after RemoveForeign.
    ITemporaryDimension* pForeign = MakeLineLength(Vector3d(0, -100, 0), Vector3d(100, -100, 0));
    ASSERT_NE(nullptr, pForeign);
    const ElementId foreignId = pForeign->GetElementId();

    // Stays true for Clear, the one branch that doesn't assign it.
    bool result = true;
    switch (c.operation)
    {
    case Operation::Clear:
        proxy.ClearTemporaryDimensions();
        break;
    case Operation::Remove:
        result = proxy.RemoveTemporaryDimension(dimensions[static_cast<std::size_t>(c.argument)]);
        break;
    case Operation::RemoveNull:
        result = proxy.RemoveTemporaryDimension(nullptr);
        break;
    case Operation::RemoveForeign:
        result = proxy.RemoveTemporaryDimension(pForeign);
        break;
    case Operation::RemoveInvalid:
        result = proxy.RemoveInvalidTemporaryDimensions();
        break;
    case Operation::Reset:
        result = proxy.Reset();
        break;
    }

    EXPECT_EQ(c.result, result);
    const std::vector<ITemporaryDimension*> list = proxy.GetTemporaryDimensions();
    // Must stop the test on a mismatch, since the loop below indexes `c.list` with positions of
    // `list`.
    ASSERT_EQ(c.list.size(), list.size());
    int nonNull = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // A removed entry is nulled in place rather than erased. Removing the middle one of three
        // leaves {0, -1, 2}, so the list still has size 3.
        if (c.list[i] < 0)
        {
            EXPECT_EQ(nullptr, list[i]) << "entry " << i;
        }
        else
        {
            EXPECT_EQ(dimensions[static_cast<std::size_t>(c.list[i])], list[i]) << "entry " << i;
            ++nonNull;
        }
    }
    // The count skips null entries and so differs from the list size: after RemoveMiddle the size
    // is 3 and the count is 2.
    EXPECT_EQ(nonNull, proxy.GetTemporaryDimensionCount());
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ(c.inDocument[i], InDocument(ids[i])) << "dimension " << i;
    }
    // Passing an unlisted dimension to the remove call returns true but must not delete it,
    // because the proxy deletes only what it lists.
    EXPECT_TRUE(InDocument(foreignId));
    EXPECT_EQ(c.elementType, proxy.m_elementType);

    // Only Clear and Reset forget the recorded id and value. The remove operations keep 4242 and
    // 12.5 even when they take dimensions out.
    const bool cleared = c.operation == Operation::Clear || c.operation == Operation::Reset;
    EXPECT_EQ(cleared ? ElementId::InvalidID : ElementId(4242), proxy.GetDimensionId());
    EXPECT_EQ(cleared ? 0.0 : 12.5, proxy.m_dimensionValue);
    // SetUp emptied the warnings, so any found here came from this test. Removing a null or an
    // unlisted dimension is a silent no-op.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // Dimensions only forgotten leave the document with the scene; the rest leave with the proxy.
    proxy.ClearTemporaryDimensions();
}

// Each row names its starting flags, the operation, its argument and result, then the expected
// list, document flags and element type. The lambda at the end turns the row name into the test
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveObjectBookkeepingTest,
    ::testing::Values(
        BookkeepingCase{"ClearEmpty", {}, Operation::Clear, 0, true, {}, {}, 1},
        BookkeepingCase{"ClearValid", {true, true}, Operation::Clear, 0, true, {}, {false, false}, 1},
        BookkeepingCase{"ClearMixed", {true, false}, Operation::Clear, 0, true, {}, {false, false}, 1},
        // No dimension displayable: still every one leaves the document, and the element type stays.
        BookkeepingCase{"ClearAllInvalid", {false, false}, Operation::Clear, 0, true, {}, {false, false}, 1},
        BookkeepingCase{"RemoveMiddle",
                        {true, true, true},
                        Operation::Remove,
                        1,
                        true,
                        {0, -1, 2},
                        {true, false, true},
                        1},
        BookkeepingCase{"RemoveNull", {true}, Operation::RemoveNull, 0, true, {0}, {true}, 1},
        BookkeepingCase{"RemoveForeign", {true}, Operation::RemoveForeign, 0, true, {0}, {true}, 1},
        BookkeepingCase{"RemoveInvalid",
                        {true, false, true, false},
                        Operation::RemoveInvalid,
                        0,
                        true,
                        {0, -1, 2, -1},
                        {true, false, true, false},
                        1},
        BookkeepingCase{"Reset", {true, false}, Operation::Reset, 0, true, {}, {true, true}, -1}),
    [](const ::testing::TestParamInfo<BookkeepingCase>& info) { return std::string(info.param.name); });

// After a removal the old id must miss in both the lookup and Update, while the list still holds a
// nulled slot and a live second dimension.
TEST_F(DriveObjectBaseTest, RemovedDimensionIsNoLongerFoundNorUpdated)
{
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    ITemporaryDimension* pFirst = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    ITemporaryDimension* pSecond = MakeLineLength(Vector3d(0, 50, 0), Vector3d(100, 50, 0));
    proxy.AddTemporaryDimension(pFirst);
    proxy.AddTemporaryDimension(pSecond);
    // Read before the removal, which deletes the element.
    const ElementId firstId = pFirst->GetElementId();

    EXPECT_TRUE(proxy.RemoveTemporaryDimension(pFirst));
    EXPECT_FALSE(InDocument(firstId));
    EXPECT_EQ(nullptr, proxy.GetTemporaryDimension(firstId));
    // An id that is no longer listed makes Update fail with exactly one warning. The lookup just
    // before adds none.
    EXPECT_FALSE(proxy.Update(m_modelView, firstId, 3.0));
    EXPECT_EQ(1, Warned(L"dimensionId无效"));
}

// When the document refuses a deletion, the proxy still forgets the dimension and passes on the
// document's own reason as a warning.
TEST_F(DriveObjectBaseTest, RefusedDeletionWarnsTheDocumentsText)
{
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    ITemporaryDimension* pKept = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    ITemporaryDimension* pGone = MakeLineLength(Vector3d(0, 50, 0), Vector3d(100, 50, 0));
    const ElementId keptId = pKept->GetElementId();
    const ElementId goneId = pGone->GetElementId();
    // From here on the document keeps this element and answers a deletion with the given text,
    // which the warnings are then searched for.
    m_scene->RefuseDeletion(keptId, L"locked by test");
    proxy.AddTemporaryDimension(pKept);
    proxy.AddTemporaryDimension(pGone);

    // The result reports the refused deletion, yet the slot is nulled all the same. The dimension
    // stays in the document but no longer belongs to the proxy.
    EXPECT_FALSE(proxy.RemoveTemporaryDimension(pKept));
    EXPECT_EQ(1, Warned(L"locked by test"));
    EXPECT_EQ(nullptr, proxy.GetTemporaryDimensions()[0]);

    // Listed again so that Clear meets a refused deletion and a permitted one in the same list.
    // The refusal must not stop the other dimension from being deleted.
    proxy.AddTemporaryDimension(pKept);
    proxy.ClearTemporaryDimensions();
    // The count runs over the whole test: one warning from the removal above and one from Clear.
    EXPECT_EQ(2, Warned(L"locked by test"));
    EXPECT_TRUE(proxy.GetTemporaryDimensions().empty());
    EXPECT_TRUE(InDocument(keptId));
    EXPECT_FALSE(InDocument(goneId));
}

// A successful Update records the id and value together. A refused one must leave the earlier
// record whole.
TEST_F(DriveObjectBaseTest, UpdateRecordsOnlyListedDimensions)
{
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    ITemporaryDimension* pDimension = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    proxy.AddTemporaryDimension(pDimension);

    // The qualified name calls the base version directly, bypassing any override in the linear
    // class. The base step needs no view, so null is accepted here.
    EXPECT_TRUE(proxy.TemporaryDimensionDriveObjectBase::Update(nullptr, pDimension->GetElementId(), 7.5));
    EXPECT_EQ(pDimension->GetElementId(), proxy.GetDimensionId());
    EXPECT_EQ(7.5, proxy.m_dimensionValue);

    EXPECT_FALSE(proxy.TemporaryDimensionDriveObjectBase::Update(m_modelView, ElementId::InvalidID, 9.0));
    EXPECT_EQ(1, Warned(L"dimensionId无效"));
    // The record still holds 7.5 and not the refused 9.0, so a bad id can't overwrite what was
    // typed before.
    EXPECT_EQ(pDimension->GetElementId(), proxy.GetDimensionId());
    EXPECT_EQ(7.5, proxy.m_dimensionValue);
    EXPECT_EQ(nullptr, proxy.GetTemporaryDimension(ElementId::InvalidID));
}

// The owner holds only an interface pointer, so destroying it must still reach the concrete
// object's destructor, which deletes the listed dimensions.
TEST_F(DriveObjectBaseTest, DestroyingThroughTheFactoryPointerDeletesTheDimensions)
{
    // Declared outside the block so it outlives the proxy and can be looked up after the proxy is
    // gone.
    ElementId id;
    {
        zorv::OwnerPtr<quil::ITemporaryDimensionLinearProxyDriveObject> opProxy =
            quil::ITemporaryDimensionLinearProxyDriveObject::Create(zorv::UniIdentity());
        // Crosses from the interface to the implementation base of the same object. The pointer is
        // borrowed; `opProxy` remains the owner.
        auto* pBase = zorv::Query<quil::TemporaryDimensionDriveObjectBase>(opProxy.get());
        ASSERT_NE(nullptr, pBase);
        ITemporaryDimension* pDimension = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
        id = pDimension->GetElementId();
        pBase->AddTemporaryDimension(pDimension);
        EXPECT_TRUE(InDocument(id));
    }
    EXPECT_FALSE(InDocument(id));
}

// Walks three states: no group gives false, a group with two empty lists gives false, and one name
// in the second list gives true. The group's mere presence is not enough.
TEST_F(DriveObjectBaseTest, ReferenceStrategyNeedsAGroupWithAName)
{
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    quil::ITemporaryDimensionDriveObject& asInterface = proxy;

    proxy.m_opStrategyGroup = nullptr;
    EXPECT_FALSE(asInterface.HasReferenceStrategy());

    proxy.m_opStrategyGroup = quil::ITemporaryDimensionReferenceStrategyGroup::Create();
    ASSERT_TRUE(proxy.m_opStrategyGroup);
    proxy.m_opStrategyGroup->SetStrategies({{}, {}});
    EXPECT_FALSE(asInterface.HasReferenceStrategy());

    proxy.m_opStrategyGroup->SetStrategies({{}, {quil::TemporaryDimensionReferenceTypeNames::SameCategory}});
    EXPECT_TRUE(asInterface.HasReferenceStrategy());
}

// ---------------------------------------------------------------------------------------------------------
// Object model

// The sub-object each class type must answer for, and null for the rest.
template <class Concrete, class... Answered>
void ExpectAnswers(Concrete* object, const std::vector<const char*>& unanswered)
{
    // Queries go through the base sub-object, while the expected addresses are computed from the
    // concrete type. QueryObject must therefore find its way from the base to every other part of
    // the object.
    const auto& primary = static_cast<const quil::TemporaryDimensionDriveObjectBase&>(*object);
    (
        [&]
        {
            // With several bases, the sub-objects can lie at different addresses. The answer comes
            // back as an untyped pointer, so it must already be adjusted to the requested type, or
            // casting it back would give a wrong object. The static_cast supplies the correct
            // address, and the fold repeats the check for each type in `Answered`.
            EXPECT_EQ(static_cast<void*>(static_cast<Answered*>(object)),
                      primary.QueryObject(Answered::ClassType()))
                << Answered::ClassType();
        }(),
        ...);
    // Types the object doesn't derive from, mostly siblings, must give null and not some nearby
    // base.
    for (const char* classType : unanswered)
    {
        EXPECT_EQ(nullptr, primary.QueryObject(classType)) << classType;
    }
    // A null class type and an unknown name are both answered with null.
    EXPECT_EQ(nullptr, primary.QueryObject(nullptr));
    EXPECT_EQ(nullptr, primary.QueryObject("NoSuchClass"));
}

// When a class gains or loses a base, its list here must follow. The first template argument is
// the object's type, and the rest are the types it must answer for, itself included.
TEST_F(DriveObjectBaseTest, EveryClassAnswersItsOwnBasesAndInterfaces)
{
    using namespace quil;
    TemporaryDimensionPointProxyDriveObject point{zorv::UniIdentity()};
    ExpectAnswers<TemporaryDimensionPointProxyDriveObject, TemporaryDimensionPointProxyDriveObject,
                  TemporaryDimensionProxyDriveObjectBase, TemporaryDimensionDriveObjectBase,
                  ITemporaryDimensionPointProxyDriveObject, ITemporaryDimensionProxyDriveObject,
                  ITemporaryDimensionDriveObject>(&point,
                                                  {ITemporaryDimensionLinearProxyDriveObject::ClassType(),
                                                   ITemporaryDimensionArcProxyDriveObject::ClassType(),
                                                   ITemporaryDimensionSelectedDriveObject::ClassType(),
                                                   TemporaryDimensionLinearProxyDriveObject::ClassType()});

    TemporaryDimensionLinearProxyDriveObject linear{zorv::UniIdentity()};
    ExpectAnswers<TemporaryDimensionLinearProxyDriveObject, TemporaryDimensionLinearProxyDriveObject,
                  TemporaryDimensionProxyDriveObjectBase, TemporaryDimensionDriveObjectBase,
                  ITemporaryDimensionLinearProxyDriveObject, ITemporaryDimensionProxyDriveObject,
                  ITemporaryDimensionDriveObject>(&linear,
                                                  {ITemporaryDimensionPointProxyDriveObject::ClassType(),
                                                   ITemporaryDimensionArcProxyDriveObject::ClassType()});

    TemporaryDimensionArcBy3PtsProxyDriveObject arc3{zorv::UniIdentity()};
    // Both arc classes answer for the same arc interface, so only the concrete class type tells
    // them apart. Each of the two is checked to refuse the other's.
    ExpectAnswers<TemporaryDimensionArcBy3PtsProxyDriveObject, TemporaryDimensionArcBy3PtsProxyDriveObject,
                  TemporaryDimensionProxyDriveObjectBase, TemporaryDimensionDriveObjectBase,
                  ITemporaryDimensionArcProxyDriveObject, ITemporaryDimensionProxyDriveObject,
                  ITemporaryDimensionDriveObject>(
        &arc3, {TemporaryDimensionArcByCenterEndPtProxyDriveObject::ClassType(),
                ITemporaryDimensionLinearProxyDriveObject::ClassType()});

    TemporaryDimensionArcByCenterEndPtProxyDriveObject arcC{zorv::UniIdentity()};
    ExpectAnswers<TemporaryDimensionArcByCenterEndPtProxyDriveObject,
                  TemporaryDimensionArcByCenterEndPtProxyDriveObject, TemporaryDimensionProxyDriveObjectBase,
                  TemporaryDimensionDriveObjectBase, ITemporaryDimensionArcProxyDriveObject,
                  ITemporaryDimensionProxyDriveObject, ITemporaryDimensionDriveObject>(
        &arcC, {TemporaryDimensionArcBy3PtsProxyDriveObject::ClassType()});

    // Built without an element, which is enough because only type queries are made on it.
    TemporaryDimensionSelectedDriveObject selected{nullptr};
    // This class derives from the common base but not from the proxy layer, so both the proxy base
    // and the proxy interface must be refused.
    ExpectAnswers<TemporaryDimensionSelectedDriveObject, TemporaryDimensionSelectedDriveObject,
                  TemporaryDimensionDriveObjectBase, ITemporaryDimensionSelectedDriveObject,
                  ITemporaryDimensionDriveObject>(&selected,
                                                  {TemporaryDimensionProxyDriveObjectBase::ClassType(),
                                                   ITemporaryDimensionProxyDriveObject::ClassType()});
}

// An object reached through its interface or through its implementation base must name the same
// concrete class, whichever virtual table the call goes through.
TEST_F(DriveObjectBaseTest, ObjectKindIsTheConcreteClassOnBothTables)
{
    using namespace quil;
    zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject> opArc =
        ITemporaryDimensionArcProxyDriveObject::CreateArcByCenterAndEnd(zorv::UniIdentity());
    ASSERT_TRUE(opArc);
    EXPECT_TRUE(zorv::IsSameClassType(TemporaryDimensionArcByCenterEndPtProxyDriveObject::ClassType(),
                                      opArc->ObjectKind()));
    auto* pBase = zorv::Query<TemporaryDimensionDriveObjectBase>(opArc.get());
    ASSERT_NE(nullptr, pBase);
    // Compares the pointers themselves, not the text, so both routes must return the one interned
    // name.
    EXPECT_EQ(opArc->ObjectKind(), pBase->ObjectKind());
    // Completes the round trip: from the interface to the base and back must land on the address
    // the owner holds.
    EXPECT_EQ(static_cast<void*>(opArc.get()),
              pBase->QueryObject(ITemporaryDimensionArcProxyDriveObject::ClassType()));

    // Class types are interned once: equal names, the same pointer.
    EXPECT_EQ(zorv::UniqueString::Find("ITemporaryDimensionDriveObject"),
              ITemporaryDimensionDriveObject::ClassType());
    EXPECT_EQ(zorv::UniqueString::Find("TemporaryDimensionDriveObjectBase"),
              TemporaryDimensionDriveObjectBase::ClassType());
    EXPECT_EQ(zorv::UniqueString::Find("TemporaryDimensionProxyDriveObjectBase"),
              TemporaryDimensionProxyDriveObjectBase::ClassType());
    EXPECT_EQ(zorv::UniqueString::Find("ITemporaryDimensionArcProxyDriveObject"),
              ITemporaryDimensionArcProxyDriveObject::ClassType());

    // The interfaces' own answers, as reached through a qualified call.
    EXPECT_TRUE(zorv::IsSameClassType("ITemporaryDimensionArcProxyDriveObject",
                                      opArc->ITemporaryDimensionArcProxyDriveObject::ObjectKind()));
    // A qualified call switches off virtual dispatch and runs the interface's own body. That body
    // knows nothing of the implementation base and answers null, although the concrete object does
    // derive from it.
    EXPECT_EQ(nullptr, opArc->ITemporaryDimensionArcProxyDriveObject::QueryObject(
                           TemporaryDimensionDriveObjectBase::ClassType()));
}

// Checks each factory for the class it creates, the starting element type and a status of 0.
TEST_F(DriveObjectBaseTest, FactoriesMakeTheirConcreteClasses)
{
    using namespace quil;
    zorv::IElement* pElement = m_scene->AddPointFamily(Vector3d(10, 20, 0), Vector3d::UnitX);
    // One expected result. `pInterface` is borrowed from the owners declared below, which live
    // until the test ends.
    struct Made
    {
        ITemporaryDimensionDriveObject* pInterface;
        const char* classType;
        int elementType;
    };
    zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject> opPoint =
        ITemporaryDimensionPointProxyDriveObject::Create(zorv::UniIdentity());
    // This factory also accepts an element in place of an identity. The cast passes it as a
    // pointer to const.
    zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject> opPointOfElement =
        ITemporaryDimensionPointProxyDriveObject::Create(static_cast<const zorv::IElement*>(pElement));
    zorv::OwnerPtr<ITemporaryDimensionLinearProxyDriveObject> opLinear =
        ITemporaryDimensionLinearProxyDriveObject::Create(zorv::UniIdentity());
    zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject> opArc3 =
        ITemporaryDimensionArcProxyDriveObject::CreateArcBy3PtS(zorv::UniIdentity());
    zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject> opArcC =
        ITemporaryDimensionArcProxyDriveObject::CreateArcByCenterAndEnd(zorv::UniIdentity());
    zorv::OwnerPtr<ITemporaryDimensionSelectedDriveObject> opSelected =
        ITemporaryDimensionSelectedDriveObject::Create(pElement);
    // The expected element type is 0 for point and selected objects, 1 for linear and 2 for both
    // arcs. As the numbers repeat, the class type has to be checked alongside them.
    const Made made[] = {{opPoint.get(), TemporaryDimensionPointProxyDriveObject::ClassType(), 0},
                         {opPointOfElement.get(), TemporaryDimensionPointProxyDriveObject::ClassType(), 0},
                         {opLinear.get(), TemporaryDimensionLinearProxyDriveObject::ClassType(), 1},
                         {opArc3.get(), TemporaryDimensionArcBy3PtsProxyDriveObject::ClassType(), 2},
                         {opArcC.get(), TemporaryDimensionArcByCenterEndPtProxyDriveObject::ClassType(), 2},
                         {opSelected.get(), TemporaryDimensionSelectedDriveObject::ClassType(), 0}};
    for (const Made& m : made)
    {
        ASSERT_NE(nullptr, m.pInterface);
        EXPECT_TRUE(zorv::IsSameClassType(m.classType, m.pInterface->ObjectKind())) << m.classType;
        EXPECT_NE(nullptr, m.pInterface->QueryObject(m.classType)) << m.classType;
        // The element type and status are read from the implementation base, so the query has to
        // succeed before the two checks below can dereference it.
        auto* pBase = zorv::Query<TemporaryDimensionDriveObjectBase>(m.pInterface);
        ASSERT_NE(nullptr, pBase) << m.classType;
        EXPECT_EQ(m.elementType, pBase->m_elementType) << m.classType;
        EXPECT_EQ(0u, pBase->m_driveObjectStatus) << m.classType;
    }
}

} // namespace
