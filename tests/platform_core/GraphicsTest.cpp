// Graphics nodes of curves, faces and points, and graphics planes.

#include "zorv/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

using zorv::IGraphicsBRepFace;
using zorv::IGraphicsCurve3d;
using zorv::IGraphicsNode;
using zorv::IGraphicsPlane;
using zorv::IGraphicsPoint;
using zorv::Matrix4d;
using zorv::OwnerPtr;
using zorv::Vector3d;

namespace
{

// Compares by distance, with an absolute bound of 1e-9, for results that went through arithmetic.
// A NaN distance fails the <= and so counts as not near.
bool Near(const Vector3d& a, const Vector3d& b)
{
    return zorv::Vector3dUtils::Distance(a, b) <= 1e-9;
}

TEST(GraphicsNodeTest, CurveNodeCopiesItsCurveAndAnswersItsKind)
{
    OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    ASSERT_TRUE(line);
    OwnerPtr<IGraphicsCurve3d> node = IGraphicsCurve3d::Create(*line);
    ASSERT_TRUE(node);
    line->Transform(Matrix4d::Translation(Vector3d(0, 0, 100))); // the node holds its own copy
    ASSERT_NE(node->GetGeometry(), nullptr);
    EXPECT_NE(node->GetGeometry(), line.get());
    EXPECT_TRUE(Near(node->GetGeometry()->GetEndPoint(), Vector3d(10, 0, 0)));

    const IGraphicsNode* base = node.get();
    EXPECT_EQ(base->GetNodeType(), 14);
    EXPECT_TRUE(base->IsVisible());
    // ObjectKind is called through the base pointer, so the answer has to come from the node's
    // real type and not from the static type of the pointer.
    EXPECT_TRUE(zorv::IsSameClassType(base->ObjectKind(), IGraphicsCurve3d::ClassType()));
    EXPECT_EQ(zorv::Query<const IGraphicsCurve3d>(base), node.get());
    EXPECT_EQ(zorv::Query<const IGraphicsNode>(base), base);
    // A query for a kind the node does not have gives null instead of a wrongly cast pointer, and
    // a null kind on the next line does the same.
    EXPECT_EQ(zorv::Query<const IGraphicsBRepFace>(base), nullptr);
    EXPECT_EQ(base->QueryObject(nullptr), nullptr);
}

TEST(GraphicsNodeTest, CloneIsDeepAndTransformIsInPlace)
{
    OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    OwnerPtr<IGraphicsCurve3d> node = IGraphicsCurve3d::Create(*line);
    // Hidden before cloning, because a new node is visible: a clone that forgot the flag would
    // answer true below.
    node->SetVisible(false);
    OwnerPtr<IGraphicsNode> copy = node->Clone();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsVisible());
    const IGraphicsCurve3d* copyCurve = zorv::Query<const IGraphicsCurve3d>(copy.get());
    ASSERT_NE(copyCurve, nullptr);
    EXPECT_NE(copyCurve->GetGeometry(), node->GetGeometry());

    // Only the original is moved after the clone was made. Its start goes from (0,0,0) to (0,5,0)
    // while the clone stays at (0,0,0), so the two cannot share one curve.
    node->Transform(Matrix4d::Translation(Vector3d(0, 5, 0)));
    EXPECT_TRUE(Near(node->GetGeometry()->GetStartPoint(), Vector3d(0, 5, 0)));
    EXPECT_TRUE(Near(copyCurve->GetGeometry()->GetStartPoint(), Vector3d(0, 0, 0)));

    // A weak reference to a node expires with it.
    zorv::WeakPtr<IGraphicsNode> weak(copy.get());
    EXPECT_TRUE(weak);
    copy.reset();
    EXPECT_FALSE(weak);
}

TEST(GraphicsNodeTest, FaceNodeKeepsItsFaceAsStored)
{
    // A rectangle of 10 by 5 in the plane y = 0, so its centre is (5, 0, 2.5). The centres
    // expected below are derived from this.
    OwnerPtr<zorv::IFace> face =
        zorv::IFace::Create({Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(10, 0, 5), Vector3d(0, 0, 5)});
    ASSERT_TRUE(face);
    OwnerPtr<IGraphicsBRepFace> node = IGraphicsBRepFace::Create(*face);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetNodeType(), 30);
    EXPECT_TRUE(zorv::IsSameClassType(node->ObjectKind(), "zorv::IGraphicsBRepFace"));
    EXPECT_EQ(zorv::Query<const IGraphicsCurve3d>(static_cast<const IGraphicsNode*>(node.get())), nullptr);
    ASSERT_NE(node->GetFace(), nullptr);
    EXPECT_NE(node->GetFace(), face.get());
    // Compared with the source face and not with a fixed vector, so the test leaves open which
    // side the corner order makes the front.
    EXPECT_TRUE(Near(node->GetFace()->GetNormal(), face->GetNormal()));

    // The copy has to be taken before the Transform below. The node's centre then moves from x = 5
    // to x = 6, and the copy must still answer 5.
    OwnerPtr<zorv::IFace> faceCopy = node->GetFaceCopy();
    ASSERT_TRUE(faceCopy);
    EXPECT_NE(faceCopy.get(), node->GetFace());
    node->Transform(Matrix4d::Translation(Vector3d(1, 0, 0)));
    EXPECT_TRUE(Near(node->GetFace()->GetCenter(), Vector3d(6, 0, 2.5)));
    EXPECT_TRUE(Near(faceCopy->GetCenter(), Vector3d(5, 0, 2.5)));

    // Cloned after the move, so the clone has to carry the moved face with centre x = 6 and not
    // the face the node was created from.
    OwnerPtr<IGraphicsNode> clone = node->Clone();
    const IGraphicsBRepFace* cloneFace = zorv::Query<const IGraphicsBRepFace>(clone.get());
    ASSERT_NE(cloneFace, nullptr);
    EXPECT_NE(cloneFace->GetFace(), node->GetFace());
    EXPECT_TRUE(Near(cloneFace->GetFace()->GetCenter(), Vector3d(6, 0, 2.5)));
}

TEST(GraphicsNodeTest, PointNode)
{
    OwnerPtr<IGraphicsPoint> node = IGraphicsPoint::Create(Vector3d(1, 2, 3));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetNodeType(), 13);
    EXPECT_TRUE(zorv::IsSameClassType(node->ObjectKind(), IGraphicsPoint::ClassType()));
    node->Transform(Matrix4d::Translation(Vector3d(1, 1, 1)));
    // Exact comparison is fine here: small whole numbers and their sums are represented exactly in
    // a double.
    EXPECT_EQ(node->GetPoint(), Vector3d(2, 3, 4));
    OwnerPtr<IGraphicsNode> clone = node->Clone();
    EXPECT_EQ(zorv::Query<const IGraphicsPoint>(clone.get())->GetPoint(), Vector3d(2, 3, 4));
}

TEST(GraphicsPlaneTest, ByDirectionsOrEmpty)
{
    OwnerPtr<IGraphicsPlane> plane =
        IGraphicsPlane::CreateByDirections(Vector3d(0, 0, 3), Vector3d(1, 0, 0), Vector3d(0, 1, 0));
    ASSERT_TRUE(plane);
    ASSERT_NE(plane->GetGeometry(), nullptr);
    EXPECT_EQ(plane->GetGeometry()->GetOrigin(), Vector3d(0, 0, 3));
    // The normal follows U x V: (1,0,0) x (0,1,0) = (0,0,1). It is independent of the origin,
    // which is handed through unchanged.
    EXPECT_TRUE(Near(plane->GetGeometry()->GetNormal(), Vector3d(0, 0, 1)));
    EXPECT_TRUE(std::isinf(plane->GetGeometry()->GetRangeU().GetMax()));

    // Two directions span a plane only if their cross product is not zero. Here (2,0,0) is
    // parallel to (1,0,0), and on the next line the first direction is zero itself; both give an
    // empty pointer.
    EXPECT_FALSE(IGraphicsPlane::CreateByDirections(Vector3d(), Vector3d(1, 0, 0), Vector3d(2, 0, 0)));
    EXPECT_FALSE(IGraphicsPlane::CreateByDirections(Vector3d(), Vector3d(), Vector3d(0, 1, 0)));
}

} // namespace
