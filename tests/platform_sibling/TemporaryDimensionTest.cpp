// Temporary dimensions of the in-memory sibling module: values from their references' frames, text frames,
// grip positions, and the dimensions as document elements.

#include "SiblingTestSupport.h"

#include "quil/Models.h"
#include "zorv/Geometry.h"
#include "zorv/Model.h"

#include <cmath>
#include <string>

namespace
{

using platform::testing::Scene;
using quil::ITemporaryDimensionPositioningReference;
using quil::ITemporaryDimensionReference;
using quil::ITemporaryLengthDimension;
using sibling_test::NearVector;
using zorv::Coordinate3d;
using zorv::Vector3d;

// Plan directions used by the expected values: X runs right on the sheet and Y runs up. N is (0,
// 0, -1), pointing away from the viewer, so a positive turn about N looks clockwise.
const Vector3d kUp(0.0, 1.0, 0.0);
const Vector3d kRight(1.0, 0.0, 0.0);
const Vector3d kTowardsViewer(0.0, 0.0, 1.0); // -N

// Each test builds references, hands them to a dimension factory and reads the results back. The
// references' frames carry the geometry: for a length the frame's Z is the direction measured
// along, and for an angle the frame's X is the leg. Values are read again after each change, so a
// dimension that kept its first result would fail the tests that move elements or replace
// references.
class TemporaryDimensionTest : public sibling_test::PlanSceneTest
{
protected:
    // Fills in the arguments the length tests share: width 10.0, driven type 2 and
    // same-direction-only set to true, all of which the generic element test reads back. Both
    // references are moved into the dimension, so a caller that needs one afterwards has to ask
    // the dimension for it. Without an element argument the dimension is made with InvalidID as
    // its driven element.
    ITemporaryLengthDimension* MakeLength(zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                          zorv::OwnerPtr<ITemporaryDimensionReference> second,
                                          const zorv::ElementId& element = zorv::ElementId::InvalidID)
    {
        return ITemporaryLengthDimension::Create(m_modelView, std::move(first), std::move(second), 10.0, 2,
                                                 element, true);
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Length

TEST_F(TemporaryDimensionTest, LengthFromDeviceToGridAxisReadsTheDistanceAndFollowsMoves)
{
    // The axis is vertical at x = 2000, so its normal runs along X and only the x difference
    // counts: 2000 - 500 = 1500. The device's y of 300 has no influence.
    zorv::IElement* grid = m_scene->AddGrid(Vector3d(2000.0, -1000.0, 0.0), Vector3d(2000.0, 1000.0, 0.0));
    zorv::IElement* device = m_scene->AddDevice(Vector3d(500.0, 300.0, 0.0), kRight);
    ITemporaryLengthDimension* dimension =
        MakeLength(ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero),
                   ITemporaryDimensionPositioningReference::Create(grid, 2, 0.5), device->GetElementId());
    ASSERT_NE(dimension, nullptr);
    EXPECT_NEAR(dimension->GetValue(), 1500.0, 1e-9);

    // The device is now at (700, 350), which gives 2000 - 700 = 1300. Its 50 upwards runs along
    // the axis and drops out. The dimension is not refreshed in between, so the value has to come
    // from the elements' present positions.
    Scene::Move(device, Vector3d(200.0, 50.0, 0.0));
    EXPECT_NEAR(dimension->GetValue(), 1300.0, 1e-9);
    Scene::Move(grid, Vector3d(1000.0, 0.0, 0.0));
    EXPECT_NEAR(dimension->GetValue(), 2300.0, 1e-9);

    Vector3d p1, p2, p3, p4;
    // The first two grips lie on the device itself. The third is where the dimension line, running
    // at the device's height y = 350, meets the axis at x = 3000. The fourth is the axis
    // reference's own point, the middle of the moved line at factor 0.5, hence y = 0.
    ASSERT_TRUE(dimension->GetGripPositions(p1, p2, p3, p4));
    EXPECT_TRUE(NearVector(p1, Vector3d(700.0, 350.0, 0.0)));
    EXPECT_TRUE(NearVector(p2, Vector3d(700.0, 350.0, 0.0)));
    EXPECT_TRUE(NearVector(p3, Vector3d(3000.0, 350.0, 0.0)));
    EXPECT_TRUE(NearVector(p4, Vector3d(3000.0, 0.0, 0.0)));
}

// The second reference's Z decides the measuring direction, the first one's Z is the fallback, and
// with neither there is no direction at all. The three dimensions below take one branch each.
TEST_F(TemporaryDimensionTest, LengthMeasuresAlongTheSecondNormalOrElseTheFirst)
{
    // Sideways offsets across the normal do not count.
    ITemporaryLengthDimension* alongSecond =
        MakeLength(Proxy(Vector3d(300.0, 500.0, 0.0), kUp), Proxy(Vector3d::Zero, kRight));
    ASSERT_NE(alongSecond, nullptr);
    // The offset (300, 500) projected on the second normal (1, 0, 0) gives 300. Measuring along
    // the first normal would have given 500, so the number shows which one was used.
    EXPECT_NEAR(alongSecond->GetValue(), 300.0, 1e-9);

    // A second frame without Z: the first frame's Z measures.
    ITemporaryLengthDimension* alongFirst =
        MakeLength(Proxy(Vector3d(300.0, -500.0, 0.0), kUp),
                   quil::ITemporaryDimensionProxyReference::Create(
                       Coordinate3d(Vector3d(0.0, 100.0, 0.0), Vector3d::Zero), 0));
    ASSERT_NE(alongFirst, nullptr);
    // Along Y the points lie at -500 and 100. The signed difference is -600, and the value is its
    // magnitude, 600.
    EXPECT_NEAR(alongFirst->GetValue(), 600.0, 1e-9);

    // Neither frame with a Z axis: nothing to measure along, no dimension line, no grips.
    ITemporaryLengthDimension* alongNone =
        MakeLength(quil::ITemporaryDimensionProxyReference::Create(
                       Coordinate3d(Vector3d(300.0, -500.0, 0.0), Vector3d::Zero), 0),
                   quil::ITemporaryDimensionProxyReference::Create(
                       Coordinate3d(Vector3d(0.0, 100.0, 0.0), Vector3d::Zero), 0));
    // Frames without a direction do not stop the creation. The dimension exists and reports
    // exactly zero, and its grip and text queries say that there is nothing to show.
    ASSERT_NE(alongNone, nullptr);
    EXPECT_EQ(alongNone->GetValue(), 0.0);
    Vector3d p1, p2, p3, p4;
    EXPECT_FALSE(alongNone->GetGripPositions(p1, p2, p3, p4));
    EXPECT_TRUE(sibling_test::IsNoFrame(alongNone->GetTextCoordinate()));
}

TEST_F(TemporaryDimensionTest, LengthTextFrameSitsMidLineFacingTheViewer)
{
    // The dimension line runs at the first point's height, y = 500, from x = 300 to x = 0, so its
    // middle is (150, 500). The line goes leftwards from first to second, yet the text's X must
    // point right, otherwise the text would stand upside down.
    ITemporaryLengthDimension* dimension =
        MakeLength(Proxy(Vector3d(300.0, 500.0, 0.0), kRight), Proxy(Vector3d::Zero, kRight));
    ASSERT_NE(dimension, nullptr);
    const Coordinate3d text = dimension->GetTextCoordinate();
    EXPECT_TRUE(NearVector(text.GetOrigin(), Vector3d(150.0, 500.0, 0.0)));
    EXPECT_TRUE(NearVector(text.GetX(), kRight));
    EXPECT_TRUE(NearVector(text.GetY(), kUp));
    EXPECT_TRUE(NearVector(text.GetZ(), kTowardsViewer));
}

// Deleting an element that a reference points to leaves the dimension in place but takes one of
// its frames away. One missing frame is enough to lose the value, the grips and the direction,
// even though the pipe at the other end still exists.
TEST_F(TemporaryDimensionTest, LengthWithoutFramesHasNoValueNoGripsAndNoDirection)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0));
    zorv::IElement* device = m_scene->AddDevice(Vector3d(0.0, 800.0, 0.0), kUp);
    ITemporaryLengthDimension* dimension =
        MakeLength(ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero),
                   ITemporaryDimensionPositioningReference::Create(pipe, 2, 0.5));
    ASSERT_NE(dimension, nullptr);
    // The pipe lies along X, so the measurement runs along its normal, Y. The device is 800 above
    // it, and the 500 sideways to the pipe's middle does not count.
    EXPECT_NEAR(dimension->GetValue(), 800.0, 1e-9);

    // From here on only the pipe can still supply a frame. The dimension pointer stays usable
    // because the dimension is an element of its own and was not deleted with the device.
    ASSERT_TRUE(m_scene->DeleteElement(device->GetElementId()));
    EXPECT_EQ(dimension->GetValue(), 0.0);
    Vector3d p1, p2, p3, p4;
    EXPECT_FALSE(dimension->GetGripPositions(p1, p2, p3, p4));
    EXPECT_TRUE(NearVector(quil::QuilTemporaryDimensionCommonUtils::GetLengthDimensionDirection(
                               Document(), dimension->GetElementId()),
                           Vector3d::Zero));
}

TEST_F(TemporaryDimensionTest, ReplacedReferencesAreOwnedAndMeasured)
{
    ITemporaryLengthDimension* dimension =
        MakeLength(Proxy(Vector3d(300.0, 0.0, 0.0), kRight), Proxy(Vector3d::Zero, kRight));
    ASSERT_NE(dimension, nullptr);
    // The new target lies on the other side of the origin, at x = -700, and the value is still
    // positive. The replacement has to take on the dimension's id, which the next check reads from
    // the reference.
    dimension->SetTargetReference(Proxy(Vector3d(-700.0, 0.0, 0.0), kRight));
    EXPECT_EQ(dimension->GetTargetReference()->GetDimensionId(), dimension->GetElementId());
    EXPECT_NEAR(dimension->GetValue(), 700.0, 1e-9);

    // The second normal is now up, and both points have y = 0, so the distance drops to 0 although
    // they are still 700 apart in X.
    dimension->SetOtherReference(Proxy(Vector3d(0.0, 0.0, 0.0), kUp));
    EXPECT_EQ(dimension->GetOtherReference()->GetDimensionId(), dimension->GetElementId());
    EXPECT_NEAR(dimension->GetValue(), 0.0, 1e-9);

    // Moving a proxy's frame moves the value; Refresh only counts.
    auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyReference>(dimension->GetOtherReference());
    ASSERT_NE(proxy, nullptr);
    // The frame is changed through a pointer into the reference that the dimension owns, with no
    // call on the dimension itself. The normal is back to X, which gives |-700 - 0| = 700, and the
    // new y of 250 lies across it and is ignored.
    proxy->SetCoordinate(Coordinate3d(Vector3d(0.0, 250.0, 0.0), kRight));
    EXPECT_NEAR(dimension->GetValue(), 700.0, 1e-9);
    dimension->Refresh();
    dimension->Refresh();
    EXPECT_EQ(dimension->GetRefreshCount(), 2);
}

// ---------------------------------------------------------------------------------------------------------------
// Angle, arc, radius

struct AngleCase
{
    const char* name;
    // X axis of the second reference's frame, where the angle starts. It comes before targetX
    // here, although the factory takes the target reference first.
    Vector3d otherX;
    Vector3d targetX;
    // Expected angle in degrees, counted one way round from otherX, so it can exceed 180.
    double degrees;
};

// The turn is directed: it goes from the second X to the first, clockwise as the viewer sees it.
// Swapping the legs therefore turns 90 into 270, as the first and last cases show, and equal legs
// give 0 and not 360.
TEST_F(TemporaryDimensionTest, AngleRunsFromTheSecondXToTheFirstAboutN)
{
    // The vector (sin 30, cos 30) = (0.5, 0.866) is the up direction turned by 30 degrees towards
    // the right, so the expected value is the turn itself.
    const double c = std::cos(zorv::MathUtils::AngleToRadians(30.0));
    const double s = std::sin(zorv::MathUtils::AngleToRadians(30.0));
    const AngleCase cases[] = {
        {"up to right", kUp, kRight, 90.0},
        {"up to left", kUp, -kRight, 270.0},
        {"up to down", kUp, -kUp, 180.0},
        {"same", kUp, kUp, 0.0},
        {"up turned 30 degrees towards right", kUp, Vector3d(s, c, 0.0), 30.0},
        {"right to up", kRight, kUp, 270.0},
    };
    for (const AngleCase& angle : cases)
    {
        SCOPED_TRACE(angle.name);
        // The two frames have different origins, 500 apart in Y. The angle depends on the X axes
        // alone, so the offset must not show in the value.
        quil::ITemporaryArcDimension* dimension = quil::ITemporaryArcDimension::Create(
            m_modelView, ProxyXY(Vector3d(0.0, 500.0, 0.0), angle.targetX, 1),
            ProxyXY(Vector3d::Zero, angle.otherX), 10.0);
        ASSERT_NE(dimension, nullptr);
        EXPECT_NEAR(dimension->GetValue(), angle.degrees, 1e-9);
    }
}

// Both legs refer to the same pipe, but only one of them turns with it. If both did, the angle
// would stay at 45 after the rotation.
TEST_F(TemporaryDimensionTest, AngleFollowsAPositionedLineAndATurnedLeg)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 1000.0, 0.0));
    quil::ITemporaryArcDimension* dimension = quil::ITemporaryArcDimension::Create(
        m_modelView, ITemporaryDimensionPositioningReference::Create(pipe, 2, 1.0),
        ITemporaryDimensionPositioningReference::Create(pipe, 5, 0.5), 10.0);
    ASSERT_NE(dimension, nullptr);
    EXPECT_NEAR(dimension->GetValue(), 45.0, 1e-9);

    // The axis is N, so the pipe turns clockwise by 15 degrees, from 45 to 30 degrees above the
    // horizontal. The angle grows by the same amount, 45 + 15 = 60.
    Scene::Rotate(pipe, Vector3d::Zero, Vector3d(0.0, 0.0, -1.0), zorv::MathUtils::AngleToRadians(15.0));
    EXPECT_NEAR(dimension->GetValue(), 60.0, 1e-9);
}

// With legs right and up from the vertex (100, 100), the bisector is (0.707, 0.707). The text
// stands 1000 along it from the vertex, at about (807.1, 807.1).
TEST_F(TemporaryDimensionTest, AngleTextSitsOnTheBisector)
{
    quil::ITemporaryArcDimension* dimension =
        quil::ITemporaryArcDimension::Create(m_modelView, ProxyXY(Vector3d(100.0, 100.0, 0.0), kRight, 1),
                                             ProxyXY(Vector3d(100.0, 100.0, 0.0), kUp), 10.0);
    ASSERT_NE(dimension, nullptr);
    const Coordinate3d text = dimension->GetTextCoordinate();
    const Vector3d bisector = Vector3d(1.0, 1.0, 0.0).GetNormalized();
    EXPECT_TRUE(NearVector(text.GetOrigin(), Vector3d(100.0, 100.0, 0.0) + bisector * 1000.0));
    // Only the perpendicular to the bisector is required, so either sense of the text's X passes.
    // The two checks after it fix Z towards the viewer and Y as Z cross X, which keeps the frame
    // right-handed.
    EXPECT_NEAR(text.GetX().Dot(bisector), 0.0, 1e-9);
    EXPECT_TRUE(NearVector(text.GetZ(), kTowardsViewer));
    EXPECT_TRUE(NearVector(text.GetY(), text.GetZ().Cross(text.GetX())));
}

struct ArcCase
{
    const char* name;
    Vector3d start;
    Vector3d end;
    // Picks one of the two arcs that join start and end on the same circle, and is also where the
    // text is expected.
    Vector3d onArc;
    double degrees;
};

TEST_F(TemporaryDimensionTest, ArcByThreePointsReadsItsSweep)
{
    // Coordinate of the point at 45 degrees on a circle of radius 1000 about the origin, about
    // 707.1.
    const double h = 1000.0 / std::sqrt(2.0);
    // The sweep is the one that passes through onArc. In the third case start and end are only 90
    // degrees apart the short way, but the point (-1000, 0) lies on the long way round, so 270 is
    // expected. Three collinear points define no circle and give 0.
    const ArcCase cases[] = {
        {"quarter", Vector3d(1000.0, 0.0, 0.0), Vector3d(0.0, 1000.0, 0.0), Vector3d(h, h, 0.0), 90.0},
        {"half", Vector3d(1000.0, 0.0, 0.0), Vector3d(-1000.0, 0.0, 0.0), Vector3d(0.0, 1000.0, 0.0), 180.0},
        {"three quarters", Vector3d(1000.0, 0.0, 0.0), Vector3d(0.0, -1000.0, 0.0),
         Vector3d(-1000.0, 0.0, 0.0), 270.0},
        {"collinear", Vector3d(0.0, 0.0, 0.0), Vector3d(2000.0, 0.0, 0.0), Vector3d(1000.0, 0.0, 0.0), 0.0},
    };
    for (const ArcCase& arc : cases)
    {
        SCOPED_TRACE(arc.name);
        const Vector3d n(0.0, 0.0, -1.0);
        // The references go in as start, end and point on the arc, numbered 0 to 2. The order
        // matters: the third one carries the text and decides which way round the sweep runs.
        quil::ITemporaryArcBy3PtsDimension* dimension = quil::ITemporaryArcBy3PtsDimension::Create(
            m_modelView, Proxy(arc.start, n, 0), Proxy(arc.end, n, 1), Proxy(arc.onArc, n, 2), 10.0);
        ASSERT_NE(dimension, nullptr);
        EXPECT_NEAR(dimension->GetValue(), arc.degrees, 1e-6);
        const Coordinate3d text = dimension->GetTextCoordinate();
        // This also holds for the collinear case: without a circle the dimension is still created,
        // and its text stays at the third point with an upright frame.
        EXPECT_TRUE(NearVector(text.GetOrigin(), arc.onArc));
        EXPECT_TRUE(NearVector(text.GetX(), kRight));
        EXPECT_TRUE(NearVector(text.GetY(), kUp));
    }
}

TEST_F(TemporaryDimensionTest, RadiusFromAQuarterPointOfAnArcToItsCentre)
{
    const double h = 1000.0 / std::sqrt(2.0);
    zorv::IElement* arcPipe =
        m_scene->AddArcPipe(Vector3d(1000.0, 0.0, 0.0), Vector3d(0.0, 1000.0, 0.0), Vector3d(h, h, 0.0));
    ASSERT_NE(arcPipe, nullptr);
    zorv::OwnerPtr<ITemporaryDimensionReference> onArc =
        ITemporaryDimensionPositioningReference::Create(arcPipe, 4, 0.0);
    // The factor replaces the 0.0 given at creation. It has to be set before the reference is
    // moved into the factory below, since onArc is empty after that.
    zorv::Query<ITemporaryDimensionPositioningReference>(onArc.get())->SetFactor(0.25);
    // The second reference gives the centre, here the origin, so the value is the distance from
    // the point on the arc to it: the radius of 1000.
    quil::ITemporaryRadiusDimension* dimension =
        quil::ITemporaryRadiusDimension::Create(m_modelView, std::move(onArc),
                                                quil::ITemporaryDimensionDirectionReference::Create(
                                                    Coordinate3d(Vector3d::Zero, Vector3d(0.0, 0.0, -1.0))),
                                                10.0);
    ASSERT_NE(dimension, nullptr);
    EXPECT_NEAR(dimension->GetValue(), 1000.0, 1e-6);

    // The arc sweeps 90 degrees from the X axis, so factor 0.25 lies at 22.5 degrees. That puts
    // the text at about (923.9, 382.7), on the arc itself. Its X stays horizontal and does not
    // follow the radius.
    const double angle = zorv::MathUtils::AngleToRadians(22.5);
    const Coordinate3d text = dimension->GetTextCoordinate();
    EXPECT_TRUE(
        NearVector(text.GetOrigin(), Vector3d(1000.0 * std::cos(angle), 1000.0 * std::sin(angle), 0.0)));
    EXPECT_TRUE(NearVector(text.GetX(), kRight));
    EXPECT_TRUE(NearVector(text.GetZ(), kTowardsViewer));
}

// ---------------------------------------------------------------------------------------------------------------
// Dimensions as document elements

TEST_F(TemporaryDimensionTest, DimensionIsAGenericElementOfTheViewsDocument)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(500.0, 300.0, 0.0), kRight);
    ITemporaryLengthDimension* dimension =
        MakeLength(ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero),
                   Proxy(Vector3d::Zero, kRight), device->GetElementId());
    ASSERT_NE(dimension, nullptr);
    const zorv::ElementId id = dimension->GetElementId();
    // A dimension is its own owner element. The element it drives is a separate id, checked below,
    // and the two must not be mixed up.
    EXPECT_EQ(dimension->GetOwnerElementId(), id);
    EXPECT_EQ(dimension->GetModelViewId(), m_modelView->GetElementId());
    EXPECT_EQ(dimension->GetDocument(), Document());
    EXPECT_EQ(dimension->GetDrivenElementId(), device->GetElementId());
    EXPECT_EQ(dimension->GetDrivedType(), 2);
    EXPECT_TRUE(dimension->IsSameDirectionOnly());
    EXPECT_TRUE(dimension->IsValid());
    EXPECT_EQ(dimension->GetWidth(), 10.0);
    EXPECT_EQ(dimension->GetTargetReference()->GetDimensionId(), id);
    EXPECT_EQ(dimension->GetOtherReference()->GetDimensionId(), id);

    // The document holds a generic element with the dimension attached to it as an object. The
    // checks below go from the id to the element, from there to the attached object and back to
    // the interface pointer the factory returned, and every route must end at the same dimension.
    zorv::IElement* element = Document()->GetElement(id);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(dimension->GetElement(), element);
    EXPECT_EQ(element->GetElementId(), id);
    EXPECT_TRUE(element->GetBasicInformation()->GetCategoryUid().HasSameValue(
        zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION));
    const auto* generic = zorv::Query<zorv::IGenericElement>(element);
    ASSERT_NE(generic, nullptr);
    zorv::IObject* attached = generic->GetAttachedObject();
    // The object is asked for by class name, and the cast names exactly that class. The conversion
    // to the interface follows as a separate step, so that the compiler can adjust the pointer
    // where the class has several bases.
    ITemporaryLengthDimension* concrete =
        static_cast<quil::TemporaryLengthDimension*>(attached->QueryObject("quil::TemporaryLengthDimension"));
    EXPECT_EQ(concrete, dimension);
    EXPECT_EQ(zorv::Query<ITemporaryLengthDimension>(attached), dimension);
    EXPECT_EQ(quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(element), dimension);
    ASSERT_EQ(m_scene->GetTemporaryDimensionElements().size(), 1u);

    // Deleting the element must clear both the document's lookup and the scene's list of
    // dimensions. The dimension pointer is not used again after this.
    ASSERT_TRUE(m_scene->DeleteElement(id));
    EXPECT_EQ(Document()->GetElement(id), nullptr);
    EXPECT_TRUE(m_scene->GetTemporaryDimensionElements().empty());
}

TEST_F(TemporaryDimensionTest, OtherKindsStartWithoutDrivenElement)
{
    quil::ITemporaryArcDimension* angle = quil::ITemporaryArcDimension::Create(
        m_modelView, ProxyXY(Vector3d::Zero, kRight), ProxyXY(Vector3d::Zero, kUp), 10.0);
    ASSERT_NE(angle, nullptr);
    // The angle factory takes no driven element or type, so the values start as 0 and InvalidID.
    // For a length they are arguments of Create.
    EXPECT_EQ(angle->GetDrivedType(), 0);
    EXPECT_EQ(angle->GetDrivenElementId(), zorv::ElementId::InvalidID);
    angle->SetDrivenElementId(zorv::ElementId(7));
    angle->SetDrivedType(2);
    // Marking the dimension invalid must leave the driven element and type as they were set, which
    // the checks below confirm.
    angle->SetValid(false);
    EXPECT_EQ(angle->GetDrivenElementId(), zorv::ElementId(7));
    EXPECT_EQ(angle->GetDrivedType(), 2);
    EXPECT_FALSE(angle->IsValid());
}

TEST_F(TemporaryDimensionTest, KindTestsTellTheDimensionsApart)
{
    using Utils = quil::QuilTemporaryDimensionCommonUtils;
    const Vector3d n(0.0, 0.0, -1.0);
    // Both references share one point and one direction. A dimension of zero length still counts
    // as a length dimension.
    zorv::IElement* length =
        MakeLength(Proxy(Vector3d::Zero, kRight), Proxy(Vector3d::Zero, kRight))->GetElement();
    zorv::IElement* angle = quil::ITemporaryArcDimension::Create(m_modelView, ProxyXY(Vector3d::Zero, kRight),
                                                                 ProxyXY(Vector3d::Zero, kUp), 1.0)
                                ->GetElement();
    zorv::IElement* radius =
        quil::ITemporaryRadiusDimension::Create(m_modelView, Proxy(Vector3d(1.0, 0.0, 0.0), n),
                                                Proxy(Vector3d::Zero, n), 1.0)
            ->GetElement();
    zorv::IElement* arc = quil::ITemporaryArcBy3PtsDimension::Create(
                              m_modelView, Proxy(Vector3d(1.0, 0.0, 0.0), n),
                              Proxy(Vector3d(-1.0, 0.0, 0.0), n), Proxy(Vector3d(0.0, 1.0, 0.0), n), 1.0)
                              ->GetElement();
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0));

    struct KindCase
    {
        zorv::IElement* element;
        // Expected answers of the four kind tests, in the order used by the rows below. At most
        // one is true for an element.
        bool length, angle, arc, radius;
    };
    // The pipe and the null pointer are the counterexamples: the tests have to answer false for an
    // ordinary element and must accept null.
    const KindCase cases[] = {{length, true, false, false, false}, {angle, false, true, false, false},
                              {arc, false, false, true, false},    {radius, false, false, false, true},
                              {pipe, false, false, false, false},  {nullptr, false, false, false, false}};
    for (const KindCase& kind : cases)
    {
        EXPECT_EQ(Utils::IsLengthTemporaryDimension(kind.element), kind.length);
        // This test answers for the angle dimension only. The arc through three points has a test
        // of its own on the next line, so the two must not be used for one another.
        EXPECT_EQ(Utils::IsArcTemporaryDimension(kind.element), kind.angle);
        EXPECT_EQ(Utils::IsArc3PtsDimension(kind.element), kind.arc);
        EXPECT_EQ(Utils::IsRadiumsDimension(kind.element), kind.radius);
        // The general test must agree with the four specific ones: it finds a dimension exactly
        // when one of them says yes.
        EXPECT_EQ(Utils::IsTemporaryDimension(kind.element) != nullptr,
                  kind.length || kind.angle || kind.arc || kind.radius);
    }
}

TEST_F(TemporaryDimensionTest, FactoriesRefuseMissingInputsAndForcedFailures)
{
    // A factory answers a missing model view or a missing reference with null. The three-point arc
    // is tried with its middle argument empty, so checking just the first reference would not be
    // enough.
    EXPECT_EQ(ITemporaryLengthDimension::Create(nullptr, Proxy(Vector3d::Zero, kRight),
                                                Proxy(Vector3d::Zero, kRight), 1.0, 1,
                                                zorv::ElementId::InvalidID, true),
              nullptr);
    EXPECT_EQ(MakeLength(Proxy(Vector3d::Zero, kRight), nullptr), nullptr);
    EXPECT_EQ(quil::ITemporaryArcBy3PtsDimension::Create(m_modelView, Proxy(Vector3d::Zero, kRight), nullptr,
                                                         Proxy(Vector3d::Zero, kRight), 1.0),
              nullptr);

    // The forced failure is used up by a single creation. The length right after it is refused,
    // then an angle and another length succeed with the same kinds of input.
    quil::TemporaryDimensionTesting::FailNextCreations(0, 1);
    EXPECT_EQ(MakeLength(Proxy(Vector3d::Zero, kRight), Proxy(Vector3d::Zero, kRight)), nullptr);
    EXPECT_NE(quil::ITemporaryArcDimension::Create(m_modelView, ProxyXY(Vector3d::Zero, kRight),
                                                   ProxyXY(Vector3d::Zero, kUp), 1.0),
              nullptr);
    EXPECT_NE(MakeLength(Proxy(Vector3d::Zero, kRight), Proxy(Vector3d::Zero, kRight)), nullptr);

    // Reset has to drop failures that are still pending. Otherwise such a setting could leak into
    // later creations that expect to succeed.
    quil::TemporaryDimensionTesting::FailNextCreations(2, 5);
    quil::TemporaryDimensionTesting::Reset();
    EXPECT_NE(quil::ITemporaryRadiusDimension::Create(m_modelView, Proxy(Vector3d(1.0, 0.0, 0.0), kRight),
                                                      Proxy(Vector3d::Zero, kRight), 1.0),
              nullptr);
    // The three are the angle, the second length and the radius. Refused creations must not leave
    // an element behind.
    EXPECT_EQ(m_scene->GetTemporaryDimensionElements().size(), 3u);
}

// ---------------------------------------------------------------------------------------------------------------
// Grip points

TEST_F(TemporaryDimensionTest, GripPointsAnswerTheCurrentReferenceOfTheirEnd)
{
    using Utils = quil::QuilTemporaryDimensionCommonUtils;
    zorv::IElement* device = m_scene->AddDevice(Vector3d(500.0, 300.0, 0.0), kRight);
    ITemporaryLengthDimension* dimension =
        MakeLength(ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero),
                   Proxy(Vector3d::Zero, kRight));
    ASSERT_NE(dimension, nullptr);
    // The number chooses the end: 0 stands for the target reference and 1 for the other one. The
    // grips are document elements of their own, with their own category.
    zorv::IElement* targetGrip = quil::ITemporaryDimensionGripPoint::Create(dimension, 0);
    zorv::IElement* otherGrip = quil::ITemporaryDimensionGripPoint::Create(dimension, 1);
    ASSERT_NE(targetGrip, nullptr);
    ASSERT_NE(otherGrip, nullptr);
    EXPECT_EQ(quil::ITemporaryDimensionGripPoint::Create(nullptr, 0), nullptr);
    EXPECT_TRUE(targetGrip->GetBasicInformation()->GetCategoryUid().HasSameValue(
        zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION_GRIP_POINT));
    EXPECT_EQ(Document()->GetElement(targetGrip->GetElementId()), targetGrip);

    quil::ITemporaryDimensionGripPoint* target = Utils::CastToTemporaryDimensionGripPoint(targetGrip);
    quil::ITemporaryDimensionGripPoint* other = Utils::CastToTemporaryDimensionGripPoint(otherGrip);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(other, nullptr);
    // The cast must turn down an ordinary element, the dimension's own element and null, so
    // callers can use it as the test for a grip point.
    EXPECT_EQ(Utils::CastToTemporaryDimensionGripPoint(device), nullptr);
    EXPECT_EQ(Utils::CastToTemporaryDimensionGripPoint(dimension->GetElement()), nullptr);
    EXPECT_EQ(Utils::CastToTemporaryDimensionGripPoint(nullptr), nullptr);

    EXPECT_EQ(target->GetGripPointType(), 0);
    EXPECT_EQ(other->GetGripPointType(), 1);
    EXPECT_EQ(target->GetDimensionId(), dimension->GetElementId());
    EXPECT_EQ(target->GetTargetElementId(), device->GetElementId());
    // The other end is a bare proxy with no element behind it, yet its grip names the device too,
    // just as the target's grip does.
    EXPECT_EQ(other->GetTargetElementId(), device->GetElementId());
    EXPECT_EQ(target->GetReference(), dimension->GetTargetReference());
    EXPECT_EQ(other->GetReference(), dimension->GetOtherReference());

    // The grip exists before the reference is replaced and must answer with the new one. It has to
    // ask the dimension each time, since a pointer kept from the start would refer to the replaced
    // reference.
    dimension->SetOtherReference(Proxy(Vector3d(0.0, 100.0, 0.0), kRight));
    EXPECT_EQ(other->GetReference(), dimension->GetOtherReference());

    EXPECT_TRUE(target->Reset());
    EXPECT_TRUE(target->Reset());
    EXPECT_EQ(target->GetResetCount(), 2);
    // Resets are counted for each grip separately, so two on the target leave the other at 0.
    EXPECT_EQ(other->GetResetCount(), 0);

    // Grips outlive their dimension. Once it is gone they answer null for the reference, so
    // callers have to check the result before using it.
    ASSERT_TRUE(m_scene->DeleteElement(dimension->GetElementId()));
    EXPECT_EQ(target->GetReference(), nullptr);
    EXPECT_EQ(other->GetReference(), nullptr);
}

TEST_F(TemporaryDimensionTest, LengthDimensionDirectionIsUnitOrZero)
{
    using Utils = quil::QuilTemporaryDimensionCommonUtils;
    ITemporaryLengthDimension* dimension =
        MakeLength(Proxy(Vector3d(300.0, 0.0, 0.0), Vector3d(1.0, 0.0, 0.0)),
                   Proxy(Vector3d::Zero, Vector3d(-3.0, 4.0, 0.0)));
    ASSERT_NE(dimension, nullptr);
    // The second normal (-3, 4, 0) has length 5 and comes back as (-0.6, 0.8, 0). It takes
    // precedence over the first normal here too, and its sign is kept.
    EXPECT_TRUE(NearVector(Utils::GetLengthDimensionDirection(Document(), dimension->GetElementId()),
                           Vector3d(-0.6, 0.8, 0.0)));
    quil::ITemporaryArcDimension* angle = quil::ITemporaryArcDimension::Create(
        m_modelView, ProxyXY(Vector3d::Zero, kRight), ProxyXY(Vector3d::Zero, kUp), 1.0);
    // Zero is the one answer for everything that has no length direction: a dimension of another
    // kind, an unknown id and a missing document. A caller can test for it before using the
    // direction.
    EXPECT_TRUE(
        NearVector(Utils::GetLengthDimensionDirection(Document(), angle->GetElementId()), Vector3d::Zero));
    EXPECT_TRUE(
        NearVector(Utils::GetLengthDimensionDirection(Document(), zorv::ElementId(999)), Vector3d::Zero));
    EXPECT_TRUE(
        NearVector(Utils::GetLengthDimensionDirection(nullptr, dimension->GetElementId()), Vector3d::Zero));
}

} // namespace
