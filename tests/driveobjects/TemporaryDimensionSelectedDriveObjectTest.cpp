// The drive object of a selected element: element type, points, category, host, and which dimensions show.

#include "DriveObjectTestFixture.h"

#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"

#include "zorv/ObjectModel.h"

#include <vector>

namespace
{

using drive_object_testing::DriveObjectTest;
using drive_object_testing::ExpectNear;
using platform::testing::Scene;
using quil::ITemporaryDimension;
using quil::TemporaryDimensionSelectedDriveObject;
using zorv::ElementId;
using zorv::Vector3d;

// Wraps an element of the scene in a selected drive object and checks what it answers. The
// constructor takes the strategy group and fixes the element type from the number of reference
// points in the current view, so points and view have to be in place before it runs. The points
// themselves are asked from the element at each call and follow later changes, while the type
// doesn't. Own dimensions can be hidden by a switch in the position manager, which changes the
// display list but not what is cleared.
class SelectedDriveObjectTest : public DriveObjectTest
{
protected:
    // A family at (100, 200) facing up, with one reference point of its own; without an argument
    // it has no host.
    zorv::IElement* AddFamily(const ElementId& hostId = ElementId::InvalidID)
    {
        return m_scene->AddPointFamily(Vector3d(100, 200, 0), Vector3d::UnitY, hostId);
    }

    // Acts on the manager behind Get(), not on a drive object, so drive objects that already exist
    // answer differently at their next GetDisplayDimensions.
    static void SetSelfDimensionsVisible(bool visible)
    {
        quil::ITemporaryDimensionElementPositionManager::Get()->SetSelfDimensionVisible(visible);
    }
};

TEST_F(SelectedDriveObjectTest, ElementTypeFollowsTheNumberOfReferencePoints)
{
    // Indexed by the number of points: none gives -1, one to three give 0 to 2, four gives -1
    // again, and five or six give 4.
    const int expected[] = {-1, 0, 1, 2, -1, 4, 4};
    for (int n = 0; n <= 6; ++n)
    {
        zorv::IElement* pElement = AddFamily();
        std::vector<Vector3d> points;
        for (int i = 0; i < n; ++i)
        {
            points.emplace_back(10.0 * i, 0.0, 0.0);
        }
        Scene::SetReferencePoints(pElement, points);
        // Built after the points are set, since the type is fixed here. A new element and drive
        // object in each pass keep one count from affecting the next.
        TemporaryDimensionSelectedDriveObject driveObject(pElement);
        EXPECT_EQ(expected[n], driveObject.m_elementType) << n << " reference points";
        EXPECT_EQ(n, driveObject.GetPointCount());
        EXPECT_EQ(n, driveObject.GetReferencePointCount());
        // With no points, back() on the empty vector would be undefined, and GetPoint(-1) would
        // add a warning that the check after the loop forbids.
        if (n > 0)
        {
            ExpectNear(points.back(), driveObject.GetPoint(n - 1));
        }
    }
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// A missing view costs the element type, with two warnings, but not the strategy group.
TEST_F(SelectedDriveObjectTest, WithoutCurrentViewTheTypeStaysNoneButTheGroupIsTaken)
{
    zorv::IElement* pElement = AddFamily();
    m_scene->SetCurrentView(nullptr);
    TemporaryDimensionSelectedDriveObject driveObject(pElement);
    EXPECT_EQ(-1, driveObject.m_elementType);
    EXPECT_EQ(1, Warned(L"pUiView为空"));
    EXPECT_EQ(1, Warned(L"pModleView为空"));
    EXPECT_TRUE(driveObject.m_opStrategyGroup);
    EXPECT_TRUE(driveObject.HasReferenceStrategy());
    EXPECT_EQ(nullptr, TemporaryDimensionSelectedDriveObject::GetCurrentModelView());

    // The points are asked anew at each call; the type stays as it was fixed.
    m_scene->SetCurrentView(m_uiView);
    EXPECT_EQ(1, driveObject.GetPointCount());
    Scene::SetReferencePoints(pElement, {Vector3d(1, 0, 0), Vector3d(2, 0, 0), Vector3d(3, 0, 0)});
    EXPECT_EQ(3, driveObject.GetPointCount());
    EXPECT_EQ(Vector3d(3, 0, 0), driveObject.GetPoint(2));
    // Three points would have given type 2 at construction; the type is not worked out again when
    // view and points appear later.
    EXPECT_EQ(-1, driveObject.m_elementType);
}

TEST_F(SelectedDriveObjectTest, WithoutElementNothingIsAnswered)
{
    TemporaryDimensionSelectedDriveObject driveObject(nullptr);
    EXPECT_EQ(-1, driveObject.m_elementType);
    EXPECT_FALSE(driveObject.m_opStrategyGroup);
    EXPECT_FALSE(driveObject.HasReferenceStrategy());
    // A null element is accepted quietly, unlike an element that is deleted later.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(SelectedDriveObjectTest, AfterTheElementIsDeletedTheGettersWarnAndAnswerNeutrally)
{
    zorv::IElement* pElement = AddFamily();
    // Read now, because pElement must not be used after the deletion.
    const ElementId elementId = pElement->GetElementId();
    TemporaryDimensionSelectedDriveObject driveObject(pElement);
    EXPECT_EQ(0, driveObject.m_elementType);
    ASSERT_TRUE(m_scene->DeleteElement(elementId));
    zorv::DebugMessageMgr::ClearWarnings();

    EXPECT_EQ(zorv::UniIdentity::InvalidUid, driveObject.GetCategoryUid());
    EXPECT_TRUE(driveObject.GetDisplayDimensions().empty());
    EXPECT_FALSE(driveObject.IsOnHost());
    EXPECT_EQ(ElementId::InvalidID, driveObject.GetHostId());
    EXPECT_EQ(Vector3d::UnitX, driveObject.GetObjectDir(m_modelView));
    // Five getters were called, but four warnings came, so one of them answers without this text.
    // The point getters below report under a different one.
    EXPECT_EQ(4, Warned(L"m_pElement为空"));
    EXPECT_EQ(Vector3d::Zero, driveObject.GetPoint(0));
    EXPECT_EQ(0, driveObject.GetPointCount());
    EXPECT_EQ(2, Warned(L"获取定位失败"));
}

// Start, end and on-arc point are read as indexes 0, 1 and 2, and the result is true whether or
// not that point exists. Here index 2 is missing, so the on-arc output becomes zero with a
// warning. The return value says nothing about success.
TEST_F(SelectedDriveObjectTest, PointGettersAnswerTrueEvenWithoutAPoint)
{
    zorv::IElement* pElement = AddFamily();
    Scene::SetReferencePoints(pElement, {Vector3d(1, 2, 0), Vector3d(3, 4, 0)});
    TemporaryDimensionSelectedDriveObject driveObject(pElement);

    Vector3d point(9, 9, 9);
    EXPECT_TRUE(driveObject.GetStartPoint(point));
    EXPECT_EQ(Vector3d(1, 2, 0), point);
    EXPECT_TRUE(driveObject.GetEndPoint(point));
    EXPECT_EQ(Vector3d(3, 4, 0), point);
    EXPECT_TRUE(driveObject.GetOnArcPoint(point));
    EXPECT_EQ(Vector3d::Zero, point);
    EXPECT_EQ(1, Warned(L"index非法"));

    point = Vector3d(9, 9, 9);
    // Also true, but the output isn't written at all, so a caller keeps whatever the vector held
    // before.
    EXPECT_TRUE(driveObject.GetCenterPoint(point));
    EXPECT_EQ(Vector3d(9, 9, 9), point);

    EXPECT_EQ(Vector3d::Zero, driveObject.GetPoint(-1));
    EXPECT_EQ(Vector3d::Zero, driveObject.GetReferencePoint(2));
    EXPECT_EQ(3, Warned(L"index非法"));
}

TEST_F(SelectedDriveObjectTest, CategoryDirectionAndHostComeFromTheElement)
{
    zorv::IElement* pWall = m_scene->AddWall(Vector3d(0, 0, 0), Vector3d(1000, 0, 0), 200.0);
    zorv::IElement* pHosted = AddFamily(pWall->GetElementId());
    zorv::IElement* pFree = AddFamily();

    TemporaryDimensionSelectedDriveObject hosted(pHosted);
    EXPECT_TRUE(hosted.IsOnHost());
    EXPECT_EQ(pWall->GetElementId(), hosted.GetHostId());
    EXPECT_EQ(pHosted->GetBasicInformation()->GetCategoryUid(), hosted.GetCategoryUid());
    zorv::UniIdentity category;
    EXPECT_TRUE(hosted.GetCategory(category));
    EXPECT_EQ(hosted.GetCategoryUid(), category);
    // Compared with the shared utility rather than a fixed vector: the drive object has to agree
    // with it for the same view.
    ExpectNear(quil::QuilTemporaryDimensionCommonUtils::GetElementDir(pHosted, m_modelView),
               hosted.GetObjectDir(m_modelView));

    TemporaryDimensionSelectedDriveObject free(pFree);
    EXPECT_FALSE(free.IsOnHost());
    EXPECT_EQ(ElementId::InvalidID, free.GetHostId());

    Scene::RemoveBasicInformation(pFree);
    EXPECT_EQ(zorv::UniIdentity::InvalidUid, free.GetCategoryUid());
    EXPECT_EQ(1, Warned(L"pBasicInfo为空"));
}

// Hiding own dimensions removes pOwn and pOwnToo from the display list and leaves pReference. The
// invalid one is left out with the switch on or off.
TEST_F(SelectedDriveObjectTest, HiddenOwnDimensionsAreNotDisplayedButStillCleared)
{
    zorv::IElement* pElement = AddFamily();
    TemporaryDimensionSelectedDriveObject driveObject(pElement);
    ITemporaryDimension* pOwn = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    ITemporaryDimension* pReference = MakeLength(FixedRef(Vector3d(0, 50, 0), Vector3d::UnitX),
                                                 FixedRef(Vector3d(100, 50, 0), Vector3d::UnitX), 2);
    ITemporaryDimension* pInvalid = MakeLength(FixedRef(Vector3d(0, 60, 0), Vector3d::UnitX),
                                               FixedRef(Vector3d(100, 60, 0), Vector3d::UnitX), 2);
    ITemporaryDimension* pOwnToo = MakeLineLength(Vector3d(0, 70, 0), Vector3d(100, 70, 0));
    pInvalid->SetValid(false);
    for (ITemporaryDimension* pDimension : {pOwn, pReference, pInvalid, pOwnToo})
    {
        driveObject.AddTemporaryDimension(pDimension);
    }

    // The display list keeps the order of adding.
    EXPECT_EQ((std::vector<ITemporaryDimension*>{pOwn, pReference, pOwnToo}),
              driveObject.GetDisplayDimensions());
    SetSelfDimensionsVisible(false);
    EXPECT_EQ((std::vector<ITemporaryDimension*>{pReference}), driveObject.GetDisplayDimensions());

    // A list of own dimensions only, all hidden: none displayable, yet every one leaves the document.
    driveObject.RemoveTemporaryDimension(pReference);
    driveObject.RemoveTemporaryDimension(pInvalid);
    // Ids are kept because the dimension pointers can't be followed once the clear has taken their
    // elements out of the document.
    const ElementId ownId = pOwn->GetElementId();
    const ElementId ownTooId = pOwnToo->GetElementId();
    EXPECT_TRUE(driveObject.GetDisplayDimensions().empty());
    driveObject.ClearTemporaryDimensions();
    EXPECT_FALSE(InDocument(ownId));
    EXPECT_FALSE(InDocument(ownTooId));
    EXPECT_TRUE(driveObject.GetTemporaryDimensions().empty());
    // Still the type of a one-point element: the clear empties the list and leaves the type alone.
    EXPECT_EQ(0, driveObject.m_elementType);
    // The two dimensions removed one by one have to be gone as well, not just the two that were
    // cleared.
    EXPECT_TRUE(m_scene->GetTemporaryDimensionElements().empty());
}

// SetReferencePoint warns and changes nothing, since the points belong to the element. Update
// keeps the dimension id and the typed value for the interface to read back.
TEST_F(SelectedDriveObjectTest, InterfaceRecordsButCannotSetPoints)
{
    zorv::IElement* pElement = AddFamily();
    TemporaryDimensionSelectedDriveObject driveObject(pElement);
    ITemporaryDimension* pDimension = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    driveObject.AddTemporaryDimension(pDimension);
    quil::ITemporaryDimensionSelectedDriveObject& asInterface = driveObject;

    const Vector3d before = asInterface.GetReferencePoint(0);
    asInterface.SetReferencePoint(0, Vector3d(5, 5, 5));
    // The second identical call warns again, so the report isn't limited to the first time.
    asInterface.SetReferencePoint(0, Vector3d(5, 5, 5));
    EXPECT_EQ(2, Warned(L"不应调用这里"));
    EXPECT_EQ(before, asInterface.GetReferencePoint(0));

    EXPECT_TRUE(driveObject.Update(m_modelView, pDimension->GetElementId(), 250.0));
    EXPECT_EQ(pDimension->GetElementId(), asInterface.GetDimensionId());
    EXPECT_EQ(250.0, asInterface.GetDimensionValue());
    EXPECT_EQ(pDimension, asInterface.GetTemporaryDimension(pDimension->GetElementId()));
    EXPECT_EQ(nullptr, asInterface.GetTemporaryDimension(ElementId::InvalidID));
    EXPECT_EQ((std::vector<ITemporaryDimension*>{pDimension}), asInterface.GetTemporaryDimensions());
}

} // namespace
