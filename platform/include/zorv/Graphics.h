#pragma once
// Graphics nodes of elements and references to them.
//
// Node types: 14 curve node (IGraphicsCurve3d), 30 B-rep face node (IGraphicsBRepFace), 13 point node,
// 1 group node.

#include "zorv/Geometry.h"
#include "zorv/Identity.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"
#include "zorv/WeakPtr.h"

namespace zorv
{

class IPick;

class IGraphicsNode : public IObject, public WeakReferenceable
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IGraphicsNode")
    static constexpr int CurveNodeType = 14;
    static constexpr int BRepFaceNodeType = 30;
    static constexpr int PointNodeType = 13;
    static constexpr int GroupNodeType = 1;

    virtual int GetNodeType() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual OwnerPtr<IGraphicsNode> Clone() const = 0;
    // In place.
    virtual void Transform(const Matrix4d& matrix) = 0;
};

class IGraphicsCurve3d : public IGraphicsNode
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IGraphicsCurve3d")
    // Copies the curve; node type 14.
    static OwnerPtr<IGraphicsCurve3d> Create(const ICurve3d& curve);
    virtual const ICurve3d* GetGeometry() const = 0;
};

class IGraphicsBRepFace : public IGraphicsNode
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IGraphicsBRepFace")
    // Copies the face; node type 30.
    static OwnerPtr<IGraphicsBRepFace> Create(const IFace& face);
    // The face as stored (untransformed by any reference transform).
    virtual const IFace* GetFace() const = 0;
    virtual OwnerPtr<IFace> GetFaceCopy() const = 0;
};

class IGraphicsPoint : public IGraphicsNode
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IGraphicsPoint")
    // Node type 13.
    static OwnerPtr<IGraphicsPoint> Create(const Vector3d& point);
    virtual Vector3d GetPoint() const = 0;
};

class IGraphicsPlane
{
public:
    virtual ~IGraphicsPlane() = default;
    // Empty when the directions are parallel or zero.
    static OwnerPtr<IGraphicsPlane> CreateByDirections(const Vector3d& origin, const Vector3d& dirU,
                                                       const Vector3d& dirV);
    virtual const IPlane* GetGeometry() const = 0;
};

// A node with the transform that places it.
struct GraphicsNodeAndTransform
{
    WeakPtr<IGraphicsNode> m_wpGraphicsNode;
    OwnerPtr<Matrix4d> m_opTransform;
};

// A reference to a graphics node of an element.
class IGraphicsNodeReference
{
public:
    virtual ~IGraphicsNodeReference() = default;
    // An invalid reference, to be set from a pick.
    static OwnerPtr<IGraphicsNodeReference> Create();
    // A reference to a node of an element (the node may be null: the element as a whole), optionally
    // placed by a transform.
    static OwnerPtr<IGraphicsNodeReference> Create(const ElementId& elementId, const IGraphicsNode* node,
                                                   const Matrix4d* transform = nullptr);

    virtual ElementId GetElementId() const = 0;
    // Null when the reference names no node or the node is gone.
    virtual const IGraphicsNode* GetGraphicsNode() const = 0;
    // The node and its transform when the reference was made with a transform; otherwise an empty record.
    virtual GraphicsNodeAndTransform GetNodeAndTransform() const = 0;
    virtual OwnerPtr<IGraphicsNodeReference> Clone() const = 0;
    // True once it names an element and a node.
    virtual bool IsValid() const = 0;
    // Copies the pick's first node reference.
    virtual void SetFromPick(const IPick* pick) = 0;
};

} // namespace zorv
