// Graphics nodes of curves, faces and points, and graphics planes.

#include "zorv/Graphics.h"

#include "MemoryGraphicsOwner.h"

#include <utility>

namespace zorv
{

namespace
{

// What every node of this host has besides its interface: the owner told of in-place changes.
class OwnedNode
{
public:
    // The owner is kept as a plain pointer and never deleted here, so it has to outlive the node
    // or be replaced with null first. With null, NoteChanged does nothing.
    void SetOwner(platform::memory::GraphicsNodeOwner* owner) { m_owner = owner; }

protected:
    // Protected and not virtual, so a node cannot be deleted through an OwnedNode pointer, which
    // would skip the destructor of the concrete node.
    ~OwnedNode() = default;
    void NoteChanged() const
    {
        if (m_owner)
        {
            m_owner->OnGraphicsNodeChanged();
        }
    }

private:
    platform::memory::GraphicsNodeOwner* m_owner = nullptr;
};

// Visibility shared by every node kind (visible when made). Copies made by Clone have no owner.
template <class Interface> class MemoryGraphicsNodeBase : public Interface, public OwnedNode
{
public:
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override
    {
        // The flag is stored before the owner is told, so an owner that reads the node back during
        // the call sees the new value. Setting the same value again still notifies.
        m_visible = visible;
        NoteChanged();
    }

protected:
    // The node's own interface and IGraphicsNode.
    void* QueryNode(const char* classType) const
    {
        // QueryObject is const but hands out an untyped mutable pointer, hence the const_cast.
        Interface* self = const_cast<Interface*>(static_cast<const Interface*>(this));
        if (IsSameClassType(classType, Interface::ClassType()))
        {
            return self;
        }
        if (IsSameClassType(classType, IGraphicsNode::ClassType()))
        {
            // The result travels as void*, so it must hold the address of exactly the type that
            // was asked for. The cast happens before the conversion to void*, since a base class
            // may sit at a different address than the full object.
            return static_cast<IGraphicsNode*>(self);
        }
        return nullptr;
    }

    bool m_visible = true;
};

class MemoryGraphicsCurve3d final : public MemoryGraphicsNodeBase<IGraphicsCurve3d>
{
public:
    explicit MemoryGraphicsCurve3d(OwnerPtr<ICurve3d> curve) : m_curve(std::move(curve)) {}

    const char* ObjectKind() const override { return IGraphicsCurve3d::ClassType(); }
    void* QueryObject(const char* classType) const override { return QueryNode(classType); }
    int GetNodeType() const override { return CurveNodeType; }
    OwnerPtr<IGraphicsNode> Clone() const override
    {
        // The geometry is cloned too, so transforming the copy leaves this node's curve alone. A
        // node without a curve gives a copy without one.
        auto* copy = new MemoryGraphicsCurve3d(m_curve ? m_curve->Clone() : OwnerPtr<ICurve3d>());
        copy->m_visible = m_visible;
        return OwnerPtr<IGraphicsNode>(copy);
    }
    void Transform(const Matrix4d& matrix) override
    {
        if (m_curve)
        {
            // The curve object is changed in place and not replaced, so a pointer obtained earlier
            // from GetGeometry stays valid and shows the moved curve.
            m_curve->Transform(matrix);
        }
        NoteChanged();
    }
    const ICurve3d* GetGeometry() const override { return m_curve.get(); }

private:
    OwnerPtr<ICurve3d> m_curve;
};

class MemoryGraphicsBRepFace final : public MemoryGraphicsNodeBase<IGraphicsBRepFace>
{
public:
    explicit MemoryGraphicsBRepFace(OwnerPtr<IFace> face) : m_face(std::move(face)) {}

    const char* ObjectKind() const override { return IGraphicsBRepFace::ClassType(); }
    void* QueryObject(const char* classType) const override { return QueryNode(classType); }
    int GetNodeType() const override { return BRepFaceNodeType; }
    OwnerPtr<IGraphicsNode> Clone() const override
    {
        auto* copy = new MemoryGraphicsBRepFace(GetFaceCopy());
        copy->m_visible = m_visible;
        return OwnerPtr<IGraphicsNode>(copy);
    }
    void Transform(const Matrix4d& matrix) override
    {
        if (m_face)
        {
            // MemoryFace keeps its old boundary when the matrix would leave it without area, for
            // example a scale by 0 along one of its edges. The owner is notified in that case as
            // well.
            m_face->Transform(matrix);
        }
        NoteChanged();
    }
    const IFace* GetFace() const override { return m_face.get(); }
    // The caller owns the returned face, and changes to it do not reach this node or its owner.
    OwnerPtr<IFace> GetFaceCopy() const override { return m_face ? m_face->Clone() : OwnerPtr<IFace>(); }

private:
    OwnerPtr<IFace> m_face;
};

class MemoryGraphicsPoint final : public MemoryGraphicsNodeBase<IGraphicsPoint>
{
public:
    explicit MemoryGraphicsPoint(const Vector3d& point) : m_point(point) {}

    const char* ObjectKind() const override { return IGraphicsPoint::ClassType(); }
    void* QueryObject(const char* classType) const override { return QueryNode(classType); }
    int GetNodeType() const override { return PointNodeType; }
    OwnerPtr<IGraphicsNode> Clone() const override
    {
        auto* copy = new MemoryGraphicsPoint(m_point);
        copy->m_visible = m_visible;
        return OwnerPtr<IGraphicsNode>(copy);
    }
    void Transform(const Matrix4d& matrix) override
    {
        // Translation applies because this is a position, not a direction: moving (1, 2, 3) by (0,
        // 0, 5) gives (1, 2, 8).
        m_point = matrix.TransformPoint(m_point);
        NoteChanged();
    }
    Vector3d GetPoint() const override { return m_point; }

private:
    Vector3d m_point;
};

// Has no OwnedNode base, unlike the nodes above, and so carries neither a visibility flag nor an
// owner to notify.
class MemoryGraphicsPlane final : public IGraphicsPlane
{
public:
    explicit MemoryGraphicsPlane(OwnerPtr<IPlane> plane) : m_plane(std::move(plane)) {}

    const IPlane* GetGeometry() const override { return m_plane.get(); }

private:
    OwnerPtr<IPlane> m_plane;
};

} // namespace

OwnerPtr<IGraphicsCurve3d> IGraphicsCurve3d::Create(const ICurve3d& curve)
{
    // The node gets its own clone, so the caller keeps ownership of the argument and may change or
    // destroy it afterwards.
    return OwnerPtr<IGraphicsCurve3d>(new MemoryGraphicsCurve3d(curve.Clone()));
}

OwnerPtr<IGraphicsBRepFace> IGraphicsBRepFace::Create(const IFace& face)
{
    return OwnerPtr<IGraphicsBRepFace>(new MemoryGraphicsBRepFace(face.Clone()));
}

OwnerPtr<IGraphicsPoint> IGraphicsPoint::Create(const Vector3d& point)
{
    return OwnerPtr<IGraphicsPoint>(new MemoryGraphicsPoint(point));
}

// The plane is unbounded in both directions.
OwnerPtr<IGraphicsPlane> IGraphicsPlane::CreateByDirections(const Vector3d& origin, const Vector3d& dirU,
                                                            const Vector3d& dirV)
{
    const Intervald unbounded(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    // Fails for parallel directions or input that is not finite. dirV only fixes the side and is
    // made perpendicular: dirU (2, 0, 0) with dirV (1, 1, 0) gives U (1, 0, 0), normal (0, 0, 1)
    // and V (0, 1, 0).
    OwnerPtr<IPlane> plane = IPlane::Create(origin, dirU, dirV, unbounded, unbounded);
    if (!plane)
    {
        return OwnerPtr<IGraphicsPlane>();
    }
    return OwnerPtr<IGraphicsPlane>(new MemoryGraphicsPlane(std::move(plane)));
}

} // namespace zorv

bool platform::memory::SetGraphicsNodeOwner(const zorv::IGraphicsNode* node, GraphicsNodeOwner* owner)
{
    // IGraphicsNode and OwnedNode are unrelated bases of the same node, so only a dynamic_cast can
    // cross between them. It yields null for a null node and for a node class defined elsewhere,
    // and both report false.
    auto* owned = dynamic_cast<zorv::OwnedNode*>(const_cast<zorv::IGraphicsNode*>(node));
    if (!owned)
    {
        return false;
    }
    owned->SetOwner(owner);
    return true;
}
