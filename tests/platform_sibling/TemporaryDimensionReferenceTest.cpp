// References of the in-memory sibling module: the frames of positioning, proxy, direction and graphics-node
// references, their class types, and clones with their forced failures.

#include "SiblingTestSupport.h"

#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"

#include <string>

namespace
{

using platform::testing::Scene;
using quil::ITemporaryDimensionPositioningReference;
using quil::ITemporaryDimensionReference;
using sibling_test::IsNoFrame;
using sibling_test::NearVector;
using zorv::Coordinate3d;
using zorv::Vector3d;

// The view's U and R directions; together with kTowardsViewer they give the axes that the expected
// frames are built from.
const Vector3d kUp(0.0, 1.0, 0.0);
const Vector3d kRight(1.0, 0.0, 0.0);
const Vector3d kTowardsViewer(0.0, 0.0, 1.0); // -N

using TemporaryDimensionReferenceTest = sibling_test::PlanSceneTest;

struct FrameCase
{
    const char* name;
    int type;
    // A fraction of the line's length, used by types 2 to 5; types 0 and 1 use the offset instead.
    double factor;
    Vector3d offset;
    Vector3d origin;
    Vector3d x; // zero: not checked
    Vector3d z;
};

TEST_F(TemporaryDimensionReferenceTest, PositioningFramesOfALineInAPlanView)
{
    // A line of length 5000 with tangent t = (0.6, 0.8, 0); N x t = (0.8, -0.6, 0).
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(3000.0, 4000.0, 0.0));
    // The direction (3000, 4000, 0) divided by its length of 5000.
    const Vector3d t(0.6, 0.8, 0.0);
    const Vector3d across(0.8, -0.6, 0.0);
    // Where X is given, Z follows as X x Y with Y towards the viewer: t x (0, 0, 1) = (0.8, -0.6,
    // 0), which is the across vector. Turning X round in type 3 therefore turns Z round too. The
    // factor 0.25 gives the origin (750, 1000, 0).
    const FrameCase cases[] = {
        {"0: start + offset, Z along the line", 0, 0.0, Vector3d(10.0, 0.0, 0.0), Vector3d(10.0, 0.0, 0.0),
         Vector3d::Zero, t},
        {"1: start + offset, Z = N x d", 1, 0.0, Vector3d(0.0, 20.0, 0.0), Vector3d(0.0, 20.0, 0.0),
         Vector3d::Zero, across},
        {"2: at the factor, X along", 2, 0.25, Vector3d::Zero, Vector3d(750.0, 1000.0, 0.0), t, across},
        {"3: at the factor, X against", 3, 0.25, Vector3d::Zero, Vector3d(750.0, 1000.0, 0.0), -t, -across},
        {"4: at the end, Z along", 4, 1.0, Vector3d::Zero, Vector3d(3000.0, 4000.0, 0.0), Vector3d::Zero, t},
        {"5: at the middle, X = U", 5, 0.5, Vector3d::Zero, Vector3d(1500.0, 2000.0, 0.0), kUp,
         kUp.Cross(kTowardsViewer)},
    };
    for (const FrameCase& frameCase : cases)
    {
        SCOPED_TRACE(frameCase.name);
        // The type of the third argument picks the overload: a vector is an offset from the start,
        // a number is a factor along the line.
        zorv::OwnerPtr<ITemporaryDimensionReference> reference =
            frameCase.type <= 1
                ? ITemporaryDimensionPositioningReference::Create(pipe, frameCase.type, frameCase.offset)
                : ITemporaryDimensionPositioningReference::Create(pipe, frameCase.type, frameCase.factor);
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->GetElementId(), pipe->GetElementId());
        const Coordinate3d frame = reference->GetCoordinate(m_modelView);
        EXPECT_TRUE(NearVector(frame.GetOrigin(), frameCase.origin));
        EXPECT_TRUE(NearVector(frame.GetZ(), frameCase.z));
        // A zero vector in the table marks an X axis that the row leaves open.
        if (!frameCase.x.IsZero())
        {
            EXPECT_TRUE(NearVector(frame.GetX(), frameCase.x));
        }
        // Only types 2, 3 and 5 are checked for a Y towards the viewer; types 0, 1 and 4 are
        // checked by origin and Z alone.
        if (frameCase.type >= 2 && frameCase.type != 4)
        {
            EXPECT_TRUE(NearVector(frame.GetY(), kTowardsViewer));
        }
    }
}

TEST_F(TemporaryDimensionReferenceTest, PositioningFramesOfAPointElementAndARiser)
{
    zorv::IElement* device = m_scene->AddDevice(Vector3d(500.0, 300.0, 0.0), kUp);
    const Coordinate3d along = ITemporaryDimensionPositioningReference::Create(device, 0, Vector3d::Zero)
                                   ->GetCoordinate(m_modelView);
    EXPECT_TRUE(NearVector(along.GetOrigin(), Vector3d(500.0, 300.0, 0.0)));
    EXPECT_TRUE(NearVector(along.GetZ(), kUp));
    const Coordinate3d across = ITemporaryDimensionPositioningReference::Create(device, 1, Vector3d::Zero)
                                    ->GetCoordinate(m_modelView);
    // N x d with d = (0, 1, 0) gives (1, 0, 0), so the frame points to the right of the view.
    EXPECT_TRUE(NearVector(across.GetZ(), Vector3d(0.0, 0.0, -1.0).Cross(kUp)));
    // Types placed on a position curve give no frame for a point element.
    EXPECT_TRUE(IsNoFrame(
        ITemporaryDimensionPositioningReference::Create(device, 2, 0.5)->GetCoordinate(m_modelView)));
    EXPECT_TRUE(IsNoFrame(
        ITemporaryDimensionPositioningReference::Create(device, 4, 0.0)->GetCoordinate(m_modelView)));

    // A riser's direction in a plan view is the view's right direction.
    zorv::IElement* riser = m_scene->AddPipe(Vector3d(100.0, 200.0, 0.0), Vector3d(100.0, 200.0, 3000.0));
    const Coordinate3d riserFrame =
        ITemporaryDimensionPositioningReference::Create(riser, 0, Vector3d::Zero)->GetCoordinate(m_modelView);
    EXPECT_TRUE(NearVector(riserFrame.GetOrigin(), Vector3d(100.0, 200.0, 0.0)));
    EXPECT_TRUE(NearVector(riserFrame.GetZ(), kRight));
}

TEST_F(TemporaryDimensionReferenceTest, PositioningWithoutElementOrViewHasNoFrame)
{
    // Without an element no reference is created, so callers must check the pointer before they
    // ask for a frame.
    EXPECT_FALSE(ITemporaryDimensionPositioningReference::Create(nullptr, 2, 0.5));
    EXPECT_FALSE(ITemporaryDimensionPositioningReference::Create(nullptr, 0, Vector3d::Zero));

    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0));
    // The id is copied out now because the pipe must not be used once it has been deleted.
    const zorv::ElementId pipeId = pipe->GetElementId();
    zorv::OwnerPtr<ITemporaryDimensionReference> reference =
        ITemporaryDimensionPositioningReference::Create(pipe, 2, 0.5);
    // The missing view affects this one call only: the same reference gives a frame as soon as a
    // view is passed.
    EXPECT_TRUE(IsNoFrame(reference->GetCoordinate(nullptr)));
    EXPECT_FALSE(IsNoFrame(reference->GetCoordinate(m_modelView)));

    ASSERT_TRUE(m_scene->DeleteElement(pipeId));
    // The reference outlives its element. It loses its frame but keeps the id, so an id alone does
    // not show that the element still exists.
    EXPECT_TRUE(IsNoFrame(reference->GetCoordinate(m_modelView)));
    EXPECT_EQ(reference->GetElementId(), pipeId);
}

TEST_F(TemporaryDimensionReferenceTest, PositioningDirectionAndFactor)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(0.0, 1000.0, 0.0));
    zorv::OwnerPtr<ITemporaryDimensionReference> reference =
        ITemporaryDimensionPositioningReference::Create(pipe, 5, 0.0);
    // The query returns another view of the same object and does not own it, so reference has to
    // stay alive while positioning is used.
    auto* positioning = zorv::Query<ITemporaryDimensionPositioningReference>(reference.get());
    ASSERT_NE(positioning, nullptr);
    EXPECT_EQ(positioning->GetDirectionType(), 5);

    // Unset: the frame's X in the current view.
    EXPECT_TRUE(NearVector(positioning->GetDirection(), kUp));
    positioning->SetDirection(kRight);
    EXPECT_TRUE(NearVector(positioning->GetDirection(), kRight));
    // The new factor takes effect in the next GetCoordinate: 0.75 of 1000 puts the origin at y =
    // 750. The direction set above replaces U as the frame's X, while Y stays towards the viewer.
    positioning->SetFactor(0.75);
    EXPECT_EQ(positioning->GetFactor(), 0.75);
    const Coordinate3d frame = reference->GetCoordinate(m_modelView);
    EXPECT_TRUE(NearVector(frame.GetOrigin(), Vector3d(0.0, 750.0, 0.0)));
    EXPECT_TRUE(NearVector(frame.GetX(), kRight));
    EXPECT_TRUE(NearVector(frame.GetY(), kTowardsViewer));
}

TEST_F(TemporaryDimensionReferenceTest, ProxyAnswersBothClassTypes)
{
    const Coordinate3d frame(Vector3d(1.0, 2.0, 0.0), kRight);
    zorv::OwnerPtr<ITemporaryDimensionReference> reference =
        quil::ITemporaryDimensionProxyReference::Create(frame, 2);
    ASSERT_TRUE(reference);
    EXPECT_TRUE(zorv::IsSameClassType(reference->ObjectKind(), "quil::TemporaryDimensionProxyReference"));

    // The cast itself checks nothing at run time, so the class name asked for has to match the
    // type that is cast to.
    auto* concrete = static_cast<quil::TemporaryDimensionProxyReference*>(
        reference->QueryObject("quil::TemporaryDimensionProxyReference"));
    auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyReference>(reference.get());
    ASSERT_NE(concrete, nullptr);
    ASSERT_NE(proxy, nullptr);
    // Both sides are compared as the same interface type, since a pointer to the class and one to
    // its base need not hold the same address.
    EXPECT_EQ(static_cast<quil::ITemporaryDimensionProxyReference*>(concrete), proxy);
    EXPECT_EQ(zorv::Query<ITemporaryDimensionReference>(reference.get()), reference.get());
    EXPECT_EQ(zorv::Query<ITemporaryDimensionPositioningReference>(reference.get()), nullptr);
    // A null type name is answered with null.
    EXPECT_EQ(reference->QueryObject(nullptr), nullptr);

    EXPECT_EQ(concrete->GetPointIndex(), 2);
    EXPECT_EQ(reference->GetElementId(), zorv::ElementId::InvalidID);
    // A proxy carries its own frame and so answers without a view, unlike a positioning reference.
    EXPECT_TRUE(NearVector(reference->GetCoordinate(nullptr).GetOrigin(), Vector3d(1.0, 2.0, 0.0)));
    // The change is made through the concrete class and read through the interface, which shows
    // that both reach one object.
    concrete->SetCoordinate(Coordinate3d(Vector3d(5.0, 6.0, 0.0), kUp));
    EXPECT_TRUE(NearVector(proxy->GetCoordinate(m_modelView).GetOrigin(), Vector3d(5.0, 6.0, 0.0)));
    EXPECT_TRUE(NearVector(proxy->GetCoordinate(nullptr).GetZ(), kUp));
}

TEST_F(TemporaryDimensionReferenceTest, DirectionReferenceKeepsItsFrameWithOrWithoutView)
{
    zorv::OwnerPtr<ITemporaryDimensionReference> reference =
        quil::ITemporaryDimensionDirectionReference::Create(Coordinate3d(Vector3d(7.0, 8.0, 0.0), kUp));
    ASSERT_NE(zorv::Query<quil::ITemporaryDimensionDirectionReference>(reference.get()), nullptr);
    // Both kinds hold a fixed frame, but neither answers to the other's type, so code that looks
    // for proxies does not find direction references.
    EXPECT_EQ(zorv::Query<quil::ITemporaryDimensionProxyReference>(reference.get()), nullptr);
    EXPECT_TRUE(NearVector(reference->GetCoordinate(nullptr).GetOrigin(), Vector3d(7.0, 8.0, 0.0)));
    EXPECT_TRUE(NearVector(reference->GetCoordinate(m_modelView).GetZ(), kUp));
    EXPECT_EQ(reference->GetElementId(), zorv::ElementId::InvalidID);
}

TEST_F(TemporaryDimensionReferenceTest, GraphicsNodeFramesOfAnEdgeAndAFace)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0.0, 0.0, 0.0), Vector3d(0.0, 2000.0, 0.0));
    const zorv::IGraphicsNode* edge = Scene::GetGraphicsNodes(pipe).front();
    zorv::OwnerPtr<ITemporaryDimensionReference> edgeReference =
        quil::ITemporaryDimensionGraphicsNodeReference::Create(Scene::MakeNodeReference(pipe, edge));
    ASSERT_TRUE(edgeReference);
    EXPECT_EQ(edgeReference->GetElementId(), pipe->GetElementId());
    const Coordinate3d edgeFrame = edgeReference->GetCoordinate(m_modelView);
    // The origin is the middle of the edge, half of its length of 2000, and X runs along it.
    EXPECT_TRUE(NearVector(edgeFrame.GetOrigin(), Vector3d(0.0, 1000.0, 0.0)));
    EXPECT_TRUE(NearVector(edgeFrame.GetX(), kUp));
    EXPECT_TRUE(NearVector(edgeFrame.GetZ(), Vector3d(0.0, 0.0, -1.0).Cross(kUp)));
    // A frame taken from a node needs the view, even though the node itself is in world space.
    EXPECT_TRUE(IsNoFrame(edgeReference->GetCoordinate(nullptr)));

    // A wall's left side face, placed 500 further along +x by the reference's transform.
    zorv::IElement* wall =
        m_scene->AddWall(Vector3d(0.0, 1000.0, 0.0), Vector3d(4000.0, 1000.0, 0.0), 200.0, 3000.0);
    const zorv::IGraphicsNode* face = nullptr;
    // Takes the first face in the list. The expected origin below relies on this being the left
    // one, at y = 1100.
    for (const zorv::IGraphicsNode* node : Scene::GetGraphicsNodes(wall))
    {
        if (node->GetNodeType() == zorv::IGraphicsNode::BRepFaceNodeType)
        {
            face = node;
            break;
        }
    }
    ASSERT_NE(face, nullptr);
    const zorv::Matrix4d shift = zorv::Matrix4d::Translation(Vector3d(500.0, 0.0, 0.0));
    zorv::OwnerPtr<ITemporaryDimensionReference> faceReference =
        quil::ITemporaryDimensionGraphicsNodeReference::Create(Scene::MakeNodeReference(wall, face, &shift));
    ASSERT_TRUE(faceReference);
    const Coordinate3d faceFrame = faceReference->GetCoordinate(m_modelView);
    // The face's centre is (2000, 1100, 1500); the shift of 500 along x moves it to x = 2500. Z is
    // the face's normal, which points away from the wall.
    EXPECT_TRUE(NearVector(faceFrame.GetOrigin(), Vector3d(2500.0, 1100.0, 1500.0)));
    EXPECT_TRUE(NearVector(faceFrame.GetZ(), kUp));

    // No node reference means no dimension reference, as with a null element.
    EXPECT_FALSE(quil::ITemporaryDimensionGraphicsNodeReference::Create(nullptr));
}

TEST_F(TemporaryDimensionReferenceTest, ClonesCopyEverythingUnlessForcedToFail)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0));
    zorv::OwnerPtr<ITemporaryDimensionReference> positioning =
        ITemporaryDimensionPositioningReference::Create(pipe, 5, 0.5);
    // For type 5 the default X would be U. Setting another direction makes the comparison of
    // frames below fail if a clone loses it.
    zorv::Query<ITemporaryDimensionPositioningReference>(positioning.get())->SetDirection(kRight);
    // The two references get different dimension ids, so a copy that carried the wrong one would
    // show.
    positioning->SetDimensionId(zorv::ElementId(42));
    zorv::OwnerPtr<ITemporaryDimensionReference> proxy =
        quil::ITemporaryDimensionProxyReference::Create(Coordinate3d(Vector3d(3.0, 0.0, 0.0), kUp), 1);
    proxy->SetDimensionId(zorv::ElementId(43));

    zorv::OwnerPtr<ITemporaryDimensionReference> positioningCopy = positioning->Clone();
    ASSERT_TRUE(positioningCopy);
    EXPECT_EQ(positioningCopy->GetDimensionId(), zorv::ElementId(42));
    EXPECT_EQ(positioningCopy->GetElementId(), pipe->GetElementId());
    EXPECT_TRUE(zorv::Coordinate3dUtils::IsEqual(positioningCopy->GetCoordinate(m_modelView),
                                                 positioning->GetCoordinate(m_modelView), 1e-9));
    zorv::OwnerPtr<ITemporaryDimensionReference> proxyCopy = proxy->Clone();
    ASSERT_TRUE(proxyCopy);
    EXPECT_EQ(proxyCopy->GetDimensionId(), zorv::ElementId(43));
    EXPECT_EQ(zorv::Query<quil::ITemporaryDimensionProxyReference>(proxyCopy.get())->GetPointIndex(), 1);

    // One reference refuses while its twin clones.
    quil::TemporaryDimensionTesting::SetCloneFails(proxy.get(), true);
    // Refusing twice shows that the switch stays on until it is turned off and is not used up by
    // one clone.
    EXPECT_FALSE(proxy->Clone());
    EXPECT_FALSE(proxy->Clone());
    // The switch belongs to one object. The copy was made before it was set and still clones.
    EXPECT_TRUE(proxyCopy->Clone());
    quil::TemporaryDimensionTesting::SetCloneFails(proxy.get(), false);
    EXPECT_TRUE(proxy->Clone());

    // The next two clones of any reference fail.
    quil::TemporaryDimensionTesting::FailNextClones(2);
    // The count is shared by all references: the first failure is spent here and the second on the
    // proxy, so the third clone succeeds.
    EXPECT_FALSE(positioning->Clone());
    EXPECT_FALSE(proxy->Clone());
    EXPECT_TRUE(positioning->Clone());

    // Both kinds of forced failure are armed before the reset. If the switch were left, the first
    // clone below would fail; if the count were left, both would.
    quil::TemporaryDimensionTesting::SetCloneFails(positioning.get(), true);
    quil::TemporaryDimensionTesting::FailNextClones(3);
    quil::TemporaryDimensionTesting::Reset();
    EXPECT_TRUE(positioning->Clone());
    EXPECT_TRUE(proxy->Clone());
}

} // namespace
