// The proxies: points that follow the drive state, the held snap, the interface, and each proxy's getters.

#include "DriveObjectTestFixture.h"

#include "driveobjects/QuilTemporaryDimensionArcBy3PtsProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionArcByCenterEndPtProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionLinearProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"

#include "zorv/ObjectModel.h"
#include "zorv/Snap.h"

#include <cmath>
#include <vector>

namespace
{

using drive_object_testing::DriveObjectTest;
using drive_object_testing::ExpectNear;
using platform::testing::Scene;
using quil::ITemporaryDimension;
using quil::TemporaryDimensionArcBy3PtsProxyDriveObject;
using quil::TemporaryDimensionArcByCenterEndPtProxyDriveObject;
using quil::TemporaryDimensionLinearProxyDriveObject;
using quil::TemporaryDimensionPointProxyDriveObject;
using zorv::ElementId;
using zorv::Vector3d;

// Drives the four proxy objects from the outside: a status sets how many points a proxy holds,
// SetPoint or UpdatePoint fills them, and the getters turn them into start, end, centre, on-arc
// point or direction. The point list is the shared state, so the status is set before the points
// are placed and a getter is judged by the list of that moment. A refused call shows in two ways:
// a warning, counted by text with Warned and adding up over the test, and an output vector that
// keeps its old value. Dimensions handed to a proxy live in the scene's document and have to be
// cleared from it.
class ProxyDriveObjectTest : public DriveObjectTest
{
};

// Three distinct points, none of them zero, so a kept point can be told from a slot that was
// filled with zero.
const Vector3d A(1, 2, 0);
const Vector3d B(3, 4, 0);
const Vector3d C(5, 6, 0);

// One row of the status table: the list before the change, the status applied, and the list
// expected afterwards.
struct StatusCase
{
    std::vector<Vector3d> before;
    quil::DriveObjectStatus status;
    std::vector<Vector3d> after;
};

// Statuses 1, 2 and 3 leave exactly that many points: extra ones are cut from the back and missing
// ones are filled with zero. {A, B, C} with status 1 becomes {A}, and {A} with status 3 becomes
// {A, Z, Z}. Status 0 and statuses 4 to 7 empty the list.
TEST_F(ProxyDriveObjectTest, PointsFollowEveryStatusChange)
{
    const Vector3d Z = Vector3d::Zero;
    const StatusCase cases[] = {
        {{}, 1, {Z}},        {{}, 2, {Z, Z}},        {{A}, 2, {A, Z}},    {{A, B}, 2, {A, B}},
        {{A, B, C}, 1, {A}}, {{A, B, C}, 2, {A, B}}, {{A}, 3, {A, Z, Z}}, {{A, B, C}, 3, {A, B, C}},
        {{A, B, C}, 0, {}},  {{A, B}, 4, {}},        {{A}, 5, {}},        {{A}, 6, {}},
        {{A}, 7, {}},
    };
    for (const StatusCase& c : cases)
    {
        TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
        // Written straight into the member, so a row can start from a list length that
        // SetDriveObjectStatus did not produce.
        proxy.m_points = c.before;
        proxy.SetDriveObjectStatus(c.status);
        EXPECT_EQ(c.status, proxy.m_driveObjectStatus);
        // The rows have no names, so the message gives the status and the old length to find the
        // failing one.
        EXPECT_EQ(c.after, proxy.m_points)
            << "status " << c.status << " after " << c.before.size() << " points";
    }

    // The same state again still rebuilds the list.
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(2);
    // Index 2 equals the count, so C is appended and the list is one longer than status 2 asks
    // for.
    proxy.SetPoint(2, C);
    ASSERT_EQ(3, proxy.GetPointCount());
    // If an unchanged status were skipped as a shortcut, C would survive here and the list would
    // still hold three points.
    proxy.SetDriveObjectStatus(2);
    EXPECT_EQ((std::vector<Vector3d>{Vector3d::Zero, Vector3d::Zero}), proxy.m_points);
}

// An index below the count replaces, an index equal to the count appends, and anything else is
// dropped with a warning. A and B are appended, C replaces A, and the calls with -1 and 3 leave
// {C, B}.
TEST_F(ProxyDriveObjectTest, SetPointReplacesOrAppendsOnly)
{
    TemporaryDimensionPointProxyDriveObject proxy{zorv::UniIdentity()};
    EXPECT_EQ(0, proxy.GetPointCount());
    // Reading from an empty list answers with the zero vector and a warning, so the caller can't
    // tell it from a real point at the origin by the value alone.
    EXPECT_EQ(Vector3d::Zero, proxy.GetPoint(0));
    EXPECT_EQ(1, Warned(L"index无效"));

    proxy.SetPoint(0, A);
    proxy.SetPoint(1, B);
    proxy.SetPoint(0, C);
    proxy.SetPoint(-1, A);
    // With two points held, 2 would be the append position; 3 would leave a gap and is refused.
    proxy.SetPoint(3, A);
    EXPECT_EQ((std::vector<Vector3d>{C, B}), proxy.m_points);
    // One warning from the GetPoint on the empty list and two from the refused SetPoint calls.
    EXPECT_EQ(3, Warned(L"index无效"));
    EXPECT_EQ(B, proxy.GetPoint(1));
    EXPECT_FALSE(proxy.m_opSnap);
}

// UpdatePoint handles the snap apart from the point: the snap is taken over even when the index is
// refused. A null snap clears the held one, again whatever the index.
TEST_F(ProxyDriveObjectTest, UpdatePointKeepsAClonedSnapEvenWhenThePointIsDropped)
{
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(1);
    zorv::OwnerPtr<zorv::ISnap> opSnap = Scene::MakeSnap(zorv::ISnap::OnCurve, Vector3d(7, 8, 0));

    proxy.UpdatePoint(0, A, opSnap.get());
    ASSERT_TRUE(proxy.m_opSnap);
    // A different address means that the proxy holds its own clone, so the caller's snap may go
    // away independently.
    EXPECT_NE(opSnap.get(), proxy.m_opSnap.get());
    EXPECT_EQ(zorv::ISnap::OnCurve, proxy.m_opSnap->GetSnapType());
    // A raw pointer into the proxy's own snap. Handing it back to UpdatePoint is the
    // self-assignment case: releasing the held snap before cloning the argument would read freed
    // memory.
    const zorv::ISnap* pHeld = proxy.m_opSnap.get();

    proxy.UpdatePoint(1, B, pHeld); // appends, keeps the held clone
    EXPECT_EQ(pHeld, proxy.m_opSnap.get());
    EXPECT_EQ((std::vector<Vector3d>{A, B}), proxy.m_points);

    zorv::OwnerPtr<zorv::ISnap> opOther = Scene::MakeSnap(zorv::ISnap::PerpendicularToEnd, Vector3d(1, 1, 0));
    // Index 3 is past the append position 2, so C is dropped, yet the held snap changes from
    // OnCurve to PerpendicularToEnd.
    proxy.UpdatePoint(3, C, opOther.get());
    EXPECT_EQ(1, Warned(L"index异常"));
    EXPECT_EQ((std::vector<Vector3d>{A, B}), proxy.m_points);
    ASSERT_TRUE(proxy.m_opSnap);
    EXPECT_EQ(zorv::ISnap::PerpendicularToEnd, proxy.m_opSnap->GetSnapType());

    proxy.UpdatePoint(-1, C, nullptr);
    EXPECT_EQ(2, Warned(L"index异常"));
    EXPECT_FALSE(proxy.m_opSnap);
    proxy.UpdatePoint(0, C, nullptr);
    EXPECT_EQ((std::vector<Vector3d>{C, B}), proxy.m_points);

    // Reset forgets the dimensions only.
    proxy.m_opSnap = opSnap->Clone();
    // Points {C, B} and the snap set just before both have to survive, so a caller who wants an
    // empty point list can't rely on Reset for it.
    EXPECT_TRUE(proxy.Reset());
    EXPECT_EQ((std::vector<Vector3d>{C, B}), proxy.m_points);
    EXPECT_TRUE(proxy.m_opSnap);
    EXPECT_EQ(-1, proxy.m_elementType);
}

// Makes the proxy through the interface's Create, then looks at the same object from both sides:
// calls go in through the interface and the results are read from the concrete class, or the other
// way round.
TEST_F(ProxyDriveObjectTest, InterfaceReachesThePrimarySide)
{
    zorv::IElement* pDevice = m_scene->AddDevice(Vector3d(10, 10, 0), Vector3d::UnitX);
    const zorv::UniIdentity category = pDevice->GetBasicInformation()->GetCategoryUid();
    zorv::OwnerPtr<quil::ITemporaryDimensionPointProxyDriveObject> opProxy =
        quil::ITemporaryDimensionPointProxyDriveObject::Create(static_cast<const zorv::IElement*>(pDevice));
    // The concrete object behind the interface, still owned by opProxy; pProxy is valid no longer
    // than that owner.
    auto* pProxy = zorv::Query<TemporaryDimensionPointProxyDriveObject>(opProxy.get());
    ASSERT_NE(nullptr, pProxy);
    EXPECT_EQ(category, pProxy->GetCategoryUid());

    zorv::UniIdentity answered;
    EXPECT_TRUE(opProxy->GetCategory(answered));
    EXPECT_EQ(category, answered);

    opProxy->SetInputEnabled(false);
    EXPECT_FALSE(pProxy->m_bInputEnabled);
    // On an empty list index 0 appends, while index 2 lies beyond the new end at 1 and is dropped
    // with a warning. The interface follows the same index rule as SetPoint.
    opProxy->SetReferencePoint(0, A);
    opProxy->SetReferencePoint(2, B);
    EXPECT_EQ(1, opProxy->GetReferencePointCount());
    EXPECT_EQ(A, opProxy->GetReferencePoint(0));
    EXPECT_EQ(1, Warned(L"index无效"));

    ITemporaryDimension* pFirst = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    ITemporaryDimension* pSecond = MakeLineLength(Vector3d(0, 50, 0), Vector3d(100, 50, 0));
    pProxy->AddTemporaryDimension(pFirst);
    pProxy->AddTemporaryDimension(pSecond);
    pProxy->RemoveTemporaryDimension(pFirst);
    // Removal leaves a null in the slot instead of closing the gap, so pSecond keeps index 1. Code
    // that walks this list has to expect null entries.
    EXPECT_EQ((std::vector<ITemporaryDimension*>{nullptr, pSecond}), opProxy->GetTemporaryDimensions());

    // Made from no element: no category.
    TemporaryDimensionPointProxyDriveObject fromNothing{static_cast<const zorv::IElement*>(nullptr)};
    EXPECT_EQ(zorv::UniIdentity::InvalidUid, fromNothing.GetCategoryUid());
}

// Checks the defaults first, then sets values through the interface and reads them back from the
// members and getters of the concrete proxy.
TEST_F(ProxyDriveObjectTest, PointProxyStoresWhatTheToolSets)
{
    TemporaryDimensionPointProxyDriveObject proxy{zorv::UniIdentity()};
    EXPECT_EQ(0.0, proxy.m_width);
    EXPECT_EQ(Vector3d::UnitX, proxy.m_objectDirection);
    EXPECT_EQ(Vector3d::UnitY, proxy.m_yDirection);
    EXPECT_EQ(1, proxy.m_insertType);
    EXPECT_FALSE(proxy.m_bUseTargetPoint);
    EXPECT_FALSE(proxy.IsOnHost());
    EXPECT_EQ(ElementId::InvalidID, proxy.GetHostId());
    EXPECT_FALSE(proxy.IsHostChanged());
    EXPECT_FALSE(proxy.NeedCreateBySnap());

    quil::ITemporaryDimensionPointProxyDriveObject& tool = proxy;
    tool.SetObjectDirection(Vector3d(0, 3, 0));
    // The vector comes back with its length of 3: the direction is stored as given and not
    // normalised. The same holds for the Y direction of length 2 below.
    EXPECT_EQ(Vector3d(0, 3, 0), proxy.GetObjectDir(m_modelView));
    Vector3d direction;
    EXPECT_TRUE(tool.GetObjectDirection(direction));
    EXPECT_EQ(Vector3d(0, 3, 0), direction);
    tool.SetWidth(120.0);
    tool.SetYDirection(Vector3d(0, 0, 2));
    tool.SetInsertType(7);
    tool.SetUseTargetPoint(true);
    tool.SetTargetPoint(C);
    tool.SetIsOnHost(true);
    EXPECT_EQ(120.0, proxy.m_width);
    EXPECT_EQ(Vector3d(0, 0, 2), proxy.m_yDirection);
    EXPECT_EQ(7, proxy.m_insertType);
    EXPECT_TRUE(proxy.m_bUseTargetPoint);
    EXPECT_EQ(C, proxy.m_targetPoint);
    EXPECT_TRUE(proxy.IsOnHost());

    tool.SetHostId(ElementId(5));
    // The flag compares the id just set with the one before it: invalid to 5 is a change, 5 to 5
    // is none, 5 to 6 is one again. Setting the same host twice therefore clears it.
    EXPECT_TRUE(proxy.IsHostChanged());
    tool.SetHostId(ElementId(5));
    EXPECT_FALSE(proxy.IsHostChanged());
    tool.SetHostId(ElementId(6));
    EXPECT_TRUE(proxy.IsHostChanged());
    EXPECT_EQ(ElementId(6), proxy.GetHostId());
}

// These two proxies don't supply the start, end, on-arc and centre getters, so the calls end in
// the shared answer: false, a warning, and an output left alone.
TEST_F(ProxyDriveObjectTest, PointAndLinearProxiesHaveNoArcPoints)
{
    TemporaryDimensionPointProxyDriveObject point{zorv::UniIdentity()};
    TemporaryDimensionLinearProxyDriveObject linear{zorv::UniIdentity()};
    // Both proxies get the number of points they work with, so the refusals below can't be blamed
    // on an empty list.
    point.SetDriveObjectStatus(1);
    linear.SetDriveObjectStatus(2);
    for (quil::TemporaryDimensionProxyDriveObjectBase* pProxy :
         {static_cast<quil::TemporaryDimensionProxyDriveObjectBase*>(&point),
          static_cast<quil::TemporaryDimensionProxyDriveObjectBase*>(&linear)})
    {
        // A marker value, set anew in each pass, that would give away a write to the output.
        Vector3d output(9, 9, 9);
        EXPECT_FALSE(pProxy->GetStartPoint(output));
        EXPECT_FALSE(pProxy->GetEndPoint(output));
        EXPECT_FALSE(pProxy->GetOnArcPoint(output));
        EXPECT_FALSE(pProxy->GetCenterPoint(output));
        EXPECT_EQ(Vector3d(9, 9, 9), output);
    }
    // Two proxies times four getters, one warning for each call.
    EXPECT_EQ(8, Warned(L"子类需要实现"));
}

// One point gives no direction, so the answer is the zero vector with a warning. With (1, 1) and
// (4, 5) the difference is (3, 4) of length 5, which normalises to (0.6, 0.8).
TEST_F(ProxyDriveObjectTest, LinearDirectionNeedsExactlyTwoPoints)
{
    TemporaryDimensionLinearProxyDriveObject proxy{zorv::UniIdentity()};
    proxy.SetDriveObjectStatus(1);
    EXPECT_TRUE(proxy.NeedCreateBySnap());
    EXPECT_EQ(Vector3d::Zero, proxy.GetObjectDir(m_modelView));
    EXPECT_EQ(1, Warned(L"m_points个数异常"));

    proxy.SetDriveObjectStatus(2);
    EXPECT_FALSE(proxy.NeedCreateBySnap());
    proxy.SetPoint(0, Vector3d(1, 1, 0));
    proxy.SetPoint(1, Vector3d(4, 5, 0));
    ExpectNear(Vector3d(0.6, 0.8, 0), proxy.GetObjectDir(m_modelView));
}

// The points are stored in the order start, end, on-arc, so each getter starts to answer when its
// slot exists: start from status 1, end from 2, on-arc and centre from 3.
TEST_F(ProxyDriveObjectTest, ArcBy3PtsGettersFollowTheState)
{
    TemporaryDimensionArcBy3PtsProxyDriveObject proxy{zorv::UniIdentity()};
    Vector3d output(9, 9, 9);
    proxy.SetDriveObjectStatus(1);
    EXPECT_TRUE(proxy.NeedCreateBySnap());
    proxy.SetPoint(0, Vector3d(-5, 0, 0));
    EXPECT_TRUE(proxy.GetStartPoint(output));
    EXPECT_EQ(Vector3d(-5, 0, 0), output);
    EXPECT_FALSE(proxy.GetEndPoint(output));

    proxy.SetDriveObjectStatus(2);
    EXPECT_FALSE(proxy.NeedCreateBySnap());
    proxy.SetPoint(1, Vector3d(5, 0, 0));
    EXPECT_TRUE(proxy.GetEndPoint(output));
    EXPECT_EQ(Vector3d(5, 0, 0), output);
    output = Vector3d(9, 9, 9);
    EXPECT_FALSE(proxy.GetOnArcPoint(output));
    EXPECT_FALSE(proxy.GetCenterPoint(output));
    EXPECT_EQ(Vector3d(9, 9, 9), output);
    // Two points give the direction from start to end: (-5, 0) to (5, 0), normalised to the X
    // axis. With three points the answer further down is the zero vector.
    ExpectNear(Vector3d::UnitX, proxy.GetObjectDir(m_modelView));
    // From GetEndPoint with one point, then GetOnArcPoint and GetCenterPoint with two.
    // GetObjectDir adds none while it has two points.
    EXPECT_EQ(3, Warned(L"m_points个数异常"));

    proxy.SetDriveObjectStatus(3);
    // The circle through (-5, 0), (5, 0) and (0, 5) has its centre at the origin and radius 5.
    proxy.SetPoint(2, Vector3d(0, 5, 0));
    EXPECT_TRUE(proxy.GetOnArcPoint(output));
    EXPECT_EQ(Vector3d(0, 5, 0), output);
    EXPECT_TRUE(proxy.GetCenterPoint(output));
    ExpectNear(Vector3d::Zero, output);
    EXPECT_EQ(Vector3d::Zero, proxy.GetObjectDir(m_modelView));

    // Collinear: no arc, no centre; the on-arc point is still the third point.
    proxy.SetPoint(2, Vector3d(1, 0, 0));
    output = Vector3d(9, 9, 9);
    EXPECT_FALSE(proxy.GetCenterPoint(output));
    EXPECT_EQ(Vector3d(9, 9, 9), output);
    EXPECT_EQ(1, Warned(L"opArc为空"));
    EXPECT_TRUE(proxy.GetOnArcPoint(output));
    EXPECT_EQ(Vector3d(1, 0, 0), output);

    // Status 4 empties the list, so even the start point, available since status 1, is gone.
    proxy.SetDriveObjectStatus(4);
    EXPECT_FALSE(proxy.GetStartPoint(output));
}

// Fixture for the proxy whose points are stored as centre, start and third point. The third point
// gives the direction of the arc's end; the radius comes from the start.
class ArcByCenterEndPtTest : public ProxyDriveObjectTest
{
protected:
    void Place(const Vector3d& center, const Vector3d& start, const Vector3d& third)
    {
        // Makes three slots first, so the calls below replace points by index, whatever the list
        // held before.
        m_proxy.SetDriveObjectStatus(3);
        m_proxy.SetPoint(0, center);
        m_proxy.SetPoint(1, start);
        m_proxy.SetPoint(2, third);
    }

    void TearDown() override
    {
        // The proxy is a member and is destroyed after TearDown, so its dimensions are taken out
        // here, before the base fixture's own TearDown runs.
        m_proxy.ClearTemporaryDimensions();
        ProxyDriveObjectTest::TearDown();
    }

    TemporaryDimensionArcByCenterEndPtProxyDriveObject m_proxy{zorv::UniIdentity()};
};

// The start fixes the radius at 2. The third point (0, 5) lies outside that circle and is pulled
// back onto it, which gives the end (0, 2); the on-arc point sits halfway at 45 degrees, (√2, √2).
TEST_F(ArcByCenterEndPtTest, EndAndOnArcPointLieOnTheStartCircle)
{
    Place(Vector3d::Zero, Vector3d(2, 0, 0), Vector3d(0, 5, 0));
    Vector3d output;
    EXPECT_TRUE(m_proxy.GetCenterPoint(output));
    EXPECT_EQ(Vector3d::Zero, output);
    EXPECT_TRUE(m_proxy.GetStartPoint(output));
    EXPECT_EQ(Vector3d(2, 0, 0), output);
    EXPECT_TRUE(m_proxy.GetEndPoint(output));
    ExpectNear(Vector3d(0, 2, 0), output);
    EXPECT_TRUE(m_proxy.GetOnArcPoint(output));
    ExpectNear(Vector3d(std::sqrt(2.0), std::sqrt(2.0), 0), output);

    // Without a half circle no view is needed.
    m_scene->SetCurrentView(nullptr);
    EXPECT_TRUE(m_proxy.GetOnArcPoint(output));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // Drops the third point. Centre and start remain and still give a direction, but no end.
    m_proxy.SetDriveObjectStatus(2);
    ExpectNear(Vector3d::UnitX, m_proxy.GetObjectDir(m_modelView));
    EXPECT_FALSE(m_proxy.GetEndPoint(output));
    m_proxy.SetDriveObjectStatus(1);
    EXPECT_FALSE(m_proxy.GetStartPoint(output));
    EXPECT_TRUE(m_proxy.GetCenterPoint(output));
    // One for the end with two points and one for the start with the centre alone.
    EXPECT_EQ(2, Warned(L"m_points个数异常"));
}

// With start (2, 0) and third point (-7, 0) the end is (-2, 0), straight opposite. Start and end
// then fit the upper and the lower half circle alike, so something else has to pick the side.
TEST_F(ArcByCenterEndPtTest, HalfCircleSideComesFromTheSnapOrTheView)
{
    // Placed by SetPoint, so no snap is held and the view decides: the on-arc point is (0, -2).
    Place(Vector3d::Zero, Vector3d(2, 0, 0), Vector3d(-7, 0, 0));
    Vector3d output;
    EXPECT_TRUE(m_proxy.GetOnArcPoint(output));
    ExpectNear(Vector3d(0, -2, 0), output);

    zorv::OwnerPtr<zorv::ISnap> opSnap =
        Scene::MakeSnap(zorv::ISnap::FreeInWorkPlane, Vector3d(-7, 0, 0), Vector3d(0, 3, 40), nullptr, true);
    // The point stays the same and just the snap is new, so the move of the on-arc point to the +Y
    // side comes from the snap.
    m_proxy.UpdatePoint(2, Vector3d(-7, 0, 0), opSnap.get());
    EXPECT_TRUE(m_proxy.GetOnArcPoint(output));
    ExpectNear(Vector3d(std::sqrt(2.0), std::sqrt(2.0), 0), output);

    zorv::OwnerPtr<zorv::ISnap> opNoContext =
        Scene::MakeSnap(zorv::ISnap::FreeInWorkPlane, Vector3d(-7, 0, 0), Vector3d(0, 3, 0), nullptr, false);
    // A held snap without a context makes the getter fail; it doesn't fall back to the answer the
    // view gave without a snap.
    m_proxy.UpdatePoint(2, Vector3d(-7, 0, 0), opNoContext.get());
    output = Vector3d(9, 9, 9);
    EXPECT_FALSE(m_proxy.GetOnArcPoint(output));
    EXPECT_EQ(1, Warned(L"pSnapContext为空"));

    // Puts the usable snap back, so the failure below is due to the work plane alone.
    m_proxy.UpdatePoint(2, Vector3d(-7, 0, 0), opSnap.get());
    m_scene->SetWorkPlaneAvailable(m_uiView, false);
    EXPECT_FALSE(m_proxy.GetOnArcPoint(output));
    EXPECT_EQ(1, Warned(L"opWorkPlane为空"));

    m_scene->SetCurrentView(nullptr);
    EXPECT_FALSE(m_proxy.GetOnArcPoint(output));
    // Drops the snap as well: the current view is needed both with a snap and without one.
    m_proxy.UpdatePoint(2, Vector3d(-7, 0, 0), nullptr);
    EXPECT_FALSE(m_proxy.GetOnArcPoint(output));
    EXPECT_EQ(2, Warned(L"pUiView为空"));
    // None of the four failed calls above wrote to the output.
    EXPECT_EQ(Vector3d(9, 9, 9), output);
}

// Each arc proxy hides one kind from its display list: the three-point proxy hides the arc
// dimension, the centre proxy hides the radius. Both also leave out an invalid dimension and keep
// the length.
TEST_F(ProxyDriveObjectTest, ArcProxiesLeaveOutTheKindTheyTakeNoValueFor)
{
    TemporaryDimensionArcBy3PtsProxyDriveObject by3Pts{zorv::UniIdentity()};
    TemporaryDimensionArcByCenterEndPtProxyDriveObject byCenter{zorv::UniIdentity()};
    for (quil::TemporaryDimensionDriveObjectBase* pProxy :
         {static_cast<quil::TemporaryDimensionDriveObjectBase*>(&by3Pts),
          static_cast<quil::TemporaryDimensionDriveObjectBase*>(&byCenter)})
    {
        // Made anew for each proxy, so the two don't list the same dimensions and clearing one
        // can't touch the other's.
        ITemporaryDimension* pArc = MakeArcBy3Pts(Vector3d(-5, 0, 0), Vector3d(5, 0, 0), Vector3d(0, 5, 0));
        ITemporaryDimension* pRadius = MakeRadius(Vector3d(0, 5, 0), Vector3d::Zero);
        ITemporaryDimension* pLength = MakeLineLength(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
        ITemporaryDimension* pInvalid = MakeLineLength(Vector3d(0, 10, 0), Vector3d(100, 10, 0));
        pInvalid->SetValid(false);
        for (ITemporaryDimension* pDimension : {pArc, pRadius, pLength, pInvalid})
        {
            pProxy->AddTemporaryDimension(pDimension);
        }
        const std::vector<ITemporaryDimension*> expected =
            pProxy == &by3Pts ? std::vector<ITemporaryDimension*>{pRadius, pLength}
                              : std::vector<ITemporaryDimension*>{pArc, pLength};
        EXPECT_EQ(expected, pProxy->GetDisplayDimensions());
    }

    // Only the left-out kind listed: still cleared from the document, and the arc keeps its type.
    by3Pts.ClearTemporaryDimensions();
    ITemporaryDimension* pArc = MakeArcBy3Pts(Vector3d(-5, 0, 0), Vector3d(5, 0, 0), Vector3d(0, 5, 0));
    // Taken before the clear, because pArc must not be used once its element has left the
    // document.
    const ElementId arcId = pArc->GetElementId();
    by3Pts.AddTemporaryDimension(pArc);
    EXPECT_TRUE(by3Pts.GetDisplayDimensions().empty());
    by3Pts.ClearTemporaryDimensions();
    EXPECT_FALSE(InDocument(arcId));
    EXPECT_EQ(2, by3Pts.m_elementType);

    // This proxy still lists the four dimensions from the loop; they have to go before the
    // document can be empty of them.
    byCenter.ClearTemporaryDimensions();
    EXPECT_TRUE(m_scene->GetTemporaryDimensionElements().empty());
}

} // namespace
