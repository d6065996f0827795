// References of the in-memory sibling module: positioning references on elements, proxy and direction
// references with a stored frame, and references to graphics nodes.

#include "MemoryTemporaryDimension.h"

#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Ui.h"
#include "zorv/WeakPtr.h"

#include <utility>

namespace platform
{
namespace memory
{

namespace
{

using quil::ITemporaryDimensionReference;
using zorv::Coordinate3d;
using zorv::Vector3d;

// The owning-dimension id and the clone hooks that every reference kind shares.
template <class Interface> class ReferenceBase : public Interface
{
public:
    // Runs while the interface part still exists, so the upcast pointer matches the one CloneAs
    // passes to the clone hook. Without this call, a later reference allocated at the same address
    // could inherit a failure set for this one.
    ~ReferenceBase() override
    {
        sibling_testing::ForgetReference(static_cast<const ITemporaryDimensionReference*>(this));
    }

    zorv::ElementId GetDimensionId() const override { return m_dimensionId; }
    // MemoryTemporaryDimensionBase calls this when it takes a reference over, both in its
    // constructor and in ReplaceReference.
    void SetDimensionId(const zorv::ElementId& dimensionId) override { m_dimensionId = dimensionId; }

protected:
    ReferenceBase() = default;
    // Default-constructs the interface and copies the owning id, so a clone still names the
    // dimension of its source until another dimension adopts it.
    ReferenceBase(const ReferenceBase& other) : Interface(), m_dimensionId(other.m_dimensionId) {}

    // A copy of the concrete reference, unless a test makes this clone fail.
    template <class Concrete> zorv::OwnerPtr<ITemporaryDimensionReference> CloneAs(const Concrete& self) const
    {
        // The hook is asked before anything is allocated, and asking may use up one of the pending
        // failures. Callers of Clone must therefore be ready for an empty pointer.
        if (sibling_testing::ConsumeCloneFailure(static_cast<const ITemporaryDimensionReference*>(this)))
        {
            return zorv::OwnerPtr<ITemporaryDimensionReference>();
        }
        // Copying goes through the concrete class's copy constructor, so a class holding a
        // sole-owner pointer has to define its own, as GraphicsNodeReference does.
        return zorv::OwnerPtr<ITemporaryDimensionReference>(new Concrete(self));
    }

private:
    zorv::ElementId m_dimensionId;
};

// ---------------------------------------------------------------------------------------------------------------
// Positioning references

// The point at the fraction `factor` of the curve's length from its start, and the unit tangent there.
void PointAtFactor(const zorv::ICurve3d& curve, double factor, Vector3d& point, Vector3d& tangent)
{
    const double start = curve.GetStartParameter();
    // Interpolates the parameter linearly: a curve running from 2 to 10 with factor 0.25 gives 2 +
    // 8 * 0.25 = 4. This equals a fraction of the length where the parameter advances evenly along
    // the curve. The factor is not clamped, so 1.5 gives 14, past the end parameter.
    const double parameter = start + (curve.GetEndParameter() - start) * factor;
    point = curve.GetPoint(parameter);
    tangent = curve.GetTangent(parameter).GetNormalized();
}

// A reference that follows a live element: the frame is worked out again at each GetCoordinate
// call, so it reflects the element's present points or curve. Types 0 and 1 take the element's
// direction, types 2 to 5 a place on its position curve.
class PositioningReference final : public ReferenceBase<quil::ITemporaryDimensionPositioningReference>
{
public:
    // The element must not be null, because its id is read here; both Create overloads check that
    // first.
    PositioningReference(const zorv::IElement* element, quil::PositioningReferenceDirectionType type,
                         double factor, const Vector3d& offset)
        : m_element(element), m_elementId(element->GetElementId()), m_type(type), m_factor(factor),
          m_offset(offset)
    {
    }

    const char* ObjectKind() const override
    {
        // The lookup runs once, on the first call, and the resulting pointer is kept for later
        // ones.
        static const char* const s_kind =
            zorv::UniqueString::Find("quil::TemporaryDimensionPositioningReference");
        return s_kind;
    }

    // Each branch casts to exactly the interface asked for before the pointer becomes void*, since
    // the caller can only cast back to that same type. Add a branch with its own cast for a new
    // interface; an unknown class type gives null.
    void* QueryObject(const char* classType) const override
    {
        if (zorv::IsSameClassType(classType, ObjectKind()) ||
            zorv::IsSameClassType(classType, quil::ITemporaryDimensionPositioningReference::ClassType()))
        {
            return AsVoid(static_cast<const quil::ITemporaryDimensionPositioningReference*>(this));
        }
        if (zorv::IsSameClassType(classType, ITemporaryDimensionReference::ClassType()))
        {
            return AsVoid(static_cast<const ITemporaryDimensionReference*>(this));
        }
        return nullptr;
    }

    // Returns the default frame, which IsDefaultFrame is there to recognise, when there is no
    // view, no memory element behind the weak pointer, no curve for a curve type, or a type
    // outside 0 to 5.
    Coordinate3d GetCoordinate(const zorv::IModelView* modelView) const override
    {
        const MemoryElement* element = AsMemoryElement(m_element.Get());
        if (!modelView || !element)
        {
            return Coordinate3d();
        }
        const ViewAxes axes = GetViewAxes(modelView);
        // These two types need no position curve and ignore the factor. Type 0 uses the element's
        // direction D, type 1 the perpendicular N x D: with N (0,0,-1) and D (1,0,0) that is
        // (0,-1,0).
        if (m_type == 0 || m_type == 1)
        {
            // The emptiness test must come before front(), which is undefined on an empty vector;
            // an element without reference points falls back to its position point.
            const std::vector<Vector3d> points = element->GetReferencePoints();
            const Vector3d origin =
                (points.empty() ? element->GetPositionPoint() : points.front()) + m_offset;
            const Vector3d direction =
                quil::QuilTemporaryDimensionCommonUtils::GetElementDir(element, modelView);
            return Coordinate3d(origin, m_type == 0 ? direction : axes.normal.Cross(direction));
        }
        const zorv::ICurve3d* curve = element->GetPositionCurve();
        // Rejecting types outside 2 to 5 here means that the default branch of the switch below is
        // reached by type 5 alone.
        if (!curve || m_type < 2 || m_type > 5)
        {
            return Coordinate3d();
        }
        Vector3d point;
        Vector3d tangent;
        PointAtFactor(*curve, m_factor, point, tangent);
        const Vector3d origin = point + m_offset;
        // Types 2 and 3 differ only in the sign of the tangent, which turns the frame's Z round.
        // With N (0,0,-1) and tangent (1,0,0), Z = N x X is (0,-1,0) for type 2 and (0,1,0) for
        // type 3.
        switch (m_type)
        {
        case 2:
            return Coordinate3d(origin, tangent, -axes.normal);
        case 3:
            return Coordinate3d(origin, -tangent, -axes.normal);
        // Uses the constructor with a single direction, the one that takes Z, so the tangent
        // itself becomes Z, as a face's normal does in GraphicsNodeReference.
        case 4:
            return Coordinate3d(origin, tangent);
        // Type 5 ignores the tangent: X is the direction given to SetDirection, or the view's U
        // until one is set. The curve still supplies the origin.
        default:
            return Coordinate3d(origin, m_hasDirection ? m_direction : axes.up, -axes.normal);
        }
    }

    // Answers from the id stored at creation, so it does not depend on the element still being
    // there.
    zorv::ElementId GetElementId() const override { return m_elementId; }

    zorv::OwnerPtr<ITemporaryDimensionReference> Clone() const override { return CloneAs(*this); }

    quil::PositioningReferenceDirectionType GetDirectionType() const override { return m_type; }

    // A direction that was set wins for every type. Otherwise the answer is the X axis of the
    // frame in the current UI view, so it can change when another view becomes current.
    Vector3d GetDirection() const override
    {
        if (m_hasDirection)
        {
            return m_direction;
        }
        const zorv::IUiView* view = zorv::IUiDocumentViewManager::Get()->GetCurrentUiView();
        const zorv::IModelView* modelView = view ? view->GetModelView() : nullptr;
        if (!modelView)
        {
            // With no current model view this is the null view's R, (1,0,0).
            return GetViewAxes(nullptr).right;
        }
        return GetCoordinate(modelView).GetX();
    }

    // Stores the vector as given, without normalizing it. It changes the frame of type 5 only; for
    // the other types it affects just what GetDirection returns.
    void SetDirection(const Vector3d& direction) override
    {
        m_direction = direction;
        m_hasDirection = true;
    }

    double GetFactor() const override { return m_factor; }
    // Takes effect at the next GetCoordinate call, and only for the curve types 2 to 5.
    void SetFactor(double factor) override { m_factor = factor; }

private:
    // Weak, so the reference does not keep the element alive; GetCoordinate has to fetch and test
    // it at each call.
    zorv::WeakPtr<const zorv::IElement> m_element;
    zorv::ElementId m_elementId;
    quil::PositioningReferenceDirectionType m_type;
    double m_factor;
    // Added to the origin for every type, after the point has been found; it never turns the axes.
    Vector3d m_offset;
    Vector3d m_direction;
    // Tells a direction that was set from none at all, so even a zero vector passed to
    // SetDirection counts as set.
    bool m_hasDirection = false;
};

// ---------------------------------------------------------------------------------------------------------------
// Proxy and direction references

class ProxyReference final : public ReferenceBase<quil::TemporaryDimensionProxyReference>
{
public:
    // The frame is held by value and tied to no element or view; it stays the same until
    // SetCoordinate replaces it. The point index is only stored and handed back.
    ProxyReference(const Coordinate3d& frame, int pointIndex) : m_frame(frame), m_pointIndex(pointIndex) {}

    const char* ObjectKind() const override { return quil::TemporaryDimensionProxyReference::ClassType(); }

    void* QueryObject(const char* classType) const override
    {
        if (zorv::IsSameClassType(classType, quil::TemporaryDimensionProxyReference::ClassType()))
        {
            return AsVoid(static_cast<const quil::TemporaryDimensionProxyReference*>(this));
        }
        if (zorv::IsSameClassType(classType, quil::ITemporaryDimensionProxyReference::ClassType()))
        {
            return AsVoid(static_cast<const quil::ITemporaryDimensionProxyReference*>(this));
        }
        if (zorv::IsSameClassType(classType, ITemporaryDimensionReference::ClassType()))
        {
            return AsVoid(static_cast<const ITemporaryDimensionReference*>(this));
        }
        return nullptr;
    }

    // The view is ignored, so unlike a positioning reference this one gives its frame even for a
    // null view.
    Coordinate3d GetCoordinate(const zorv::IModelView*) const override { return m_frame; }
    zorv::ElementId GetElementId() const override { return zorv::ElementId::InvalidID; }
    zorv::OwnerPtr<ITemporaryDimensionReference> Clone() const override { return CloneAs(*this); }
    int GetPointIndex() const override { return m_pointIndex; }
    // Changes this reference alone, since clones carry their own copy of the frame.
    void SetCoordinate(const Coordinate3d& frame) override { m_frame = frame; }

private:
    Coordinate3d m_frame;
    int m_pointIndex;
};

// A frame fixed at construction: there is no setter, so a different frame needs a new reference,
// for instance through the dimension's SetTargetReference or SetOtherReference where it has them.
class DirectionReference final : public ReferenceBase<quil::ITemporaryDimensionDirectionReference>
{
public:
    explicit DirectionReference(const Coordinate3d& frame) : m_frame(frame) {}

    const char* ObjectKind() const override
    {
        static const char* const s_kind =
            zorv::UniqueString::Find("quil::TemporaryDimensionDirectionReference");
        return s_kind;
    }

    void* QueryObject(const char* classType) const override
    {
        if (zorv::IsSameClassType(classType, ObjectKind()) ||
            zorv::IsSameClassType(classType, quil::ITemporaryDimensionDirectionReference::ClassType()))
        {
            return AsVoid(static_cast<const quil::ITemporaryDimensionDirectionReference*>(this));
        }
        if (zorv::IsSameClassType(classType, ITemporaryDimensionReference::ClassType()))
        {
            return AsVoid(static_cast<const ITemporaryDimensionReference*>(this));
        }
        return nullptr;
    }

    Coordinate3d GetCoordinate(const zorv::IModelView*) const override { return m_frame; }
    zorv::ElementId GetElementId() const override { return zorv::ElementId::InvalidID; }
    zorv::OwnerPtr<ITemporaryDimensionReference> Clone() const override { return CloneAs(*this); }

private:
    Coordinate3d m_frame;
};

// ---------------------------------------------------------------------------------------------------------------
// Graphics-node references

class GraphicsNodeReference final : public ReferenceBase<quil::ITemporaryDimensionGraphicsNodeReference>
{
public:
    explicit GraphicsNodeReference(zorv::OwnerPtr<zorv::IGraphicsNodeReference> nodeReference)
        : m_nodeReference(std::move(nodeReference))
    {
    }

    // Written out because the node reference has a single owner and must be cloned for the copy.
    // The base has to be named in the initializer list; otherwise its default constructor would
    // run and the dimension id would be lost.
    GraphicsNodeReference(const GraphicsNodeReference& other)
        : ReferenceBase(other),
          m_nodeReference(other.m_nodeReference ? other.m_nodeReference->Clone() : nullptr)
    {
    }

    const char* ObjectKind() const override
    {
        static const char* const s_kind =
            zorv::UniqueString::Find("quil::TemporaryDimensionGraphicsNodeReference");
        return s_kind;
    }

    void* QueryObject(const char* classType) const override
    {
        if (zorv::IsSameClassType(classType, ObjectKind()) ||
            zorv::IsSameClassType(classType, quil::ITemporaryDimensionGraphicsNodeReference::ClassType()))
        {
            return AsVoid(static_cast<const quil::ITemporaryDimensionGraphicsNodeReference*>(this));
        }
        if (zorv::IsSameClassType(classType, ITemporaryDimensionReference::ClassType()))
        {
            return AsVoid(static_cast<const ITemporaryDimensionReference*>(this));
        }
        return nullptr;
    }

    // An edge at its middle (X its tangent, Z = N x tangent), a face at its centre (Z its normal); both
    // placed by the reference's transform.
    Coordinate3d GetCoordinate(const zorv::IModelView* modelView) const override
    {
        zorv::GraphicsNodeAndTransform record;
        // The node is looked up again in the given view at each call, so the frame follows what
        // that view holds now. A failed lookup gives the default frame.
        if (!modelView || !quil::QuilTemporaryDimensionCommonUtils::GetGraphicsNodeAndTransform(
                              modelView, m_nodeReference.get(), record))
        {
            return Coordinate3d();
        }
        const zorv::IGraphicsNode* node = record.m_wpGraphicsNode.Get();
        // A record without a transform means the geometry is used where it is.
        const zorv::Matrix4d transform =
            record.m_opTransform ? *record.m_opTransform : zorv::Matrix4d::Identity();
        // A dynamic_cast of a null pointer yields null, so a node that has gone passes both tests
        // and ends at the default frame below.
        if (const auto* curveNode = dynamic_cast<const zorv::IGraphicsCurve3d*>(node))
        {
            const zorv::ICurve3d* geometry = curveNode->GetGeometry();
            // Transform works in place, so it is applied to a private copy and the node's own
            // geometry stays untouched.
            zorv::OwnerPtr<zorv::ICurve3d> curve = geometry ? geometry->Clone() : nullptr;
            if (!curve)
            {
                return Coordinate3d();
            }
            curve->Transform(transform);
            // Read after the transform, so that the point and the tangent both come from the
            // placed curve. This is the middle of the parameter range: 6 for a range of 2 to 10.
            const double middle = curve->GetParameterRange().GetMiddle();
            const Vector3d tangent = curve->GetTangent(middle).GetNormalized();
            return Coordinate3d(curve->GetPoint(middle), tangent, -GetViewAxes(modelView).normal);
        }
        if (const auto* faceNode = dynamic_cast<const zorv::IGraphicsBRepFace*>(node))
        {
            // The node already hands out a copy owned here, so it can be transformed without a
            // further clone.
            zorv::OwnerPtr<zorv::IFace> face = faceNode->GetFaceCopy();
            if (!face)
            {
                return Coordinate3d();
            }
            face->Transform(transform);
            return Coordinate3d(face->GetCenter(), face->GetNormal());
        }
        return Coordinate3d();
    }

    // The test covers a copy whose node reference could not be cloned, which then reports the
    // invalid id.
    zorv::ElementId GetElementId() const override
    {
        return m_nodeReference ? m_nodeReference->GetElementId() : zorv::ElementId::InvalidID;
    }

    zorv::OwnerPtr<ITemporaryDimensionReference> Clone() const override { return CloneAs(*this); }

    // The pointer is borrowed: ownership stays here, and it must not be used after this reference
    // is destroyed.
    const zorv::IGraphicsNodeReference* GetGraphicsNodeReference() const override
    {
        return m_nodeReference.get();
    }

private:
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> m_nodeReference;
};

} // namespace

} // namespace memory
} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// Factories

namespace quil
{

// A null element gives an empty pointer, so callers have to test the result. The factor matters
// for the curve types only, and the offset is zero.
zorv::OwnerPtr<ITemporaryDimensionReference>
ITemporaryDimensionPositioningReference::Create(const zorv::IElement* element,
                                                PositioningReferenceDirectionType type, double factor)
{
    if (!element)
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    return zorv::OwnerPtr<ITemporaryDimensionReference>(
        new platform::memory::PositioningReference(element, type, factor, zorv::Vector3d::Zero));
}

// Chosen when the third argument is a vector. The factor is fixed at 0.0, so a curve type starts
// at the curve's start point and is shifted by the offset from there.
zorv::OwnerPtr<ITemporaryDimensionReference> ITemporaryDimensionPositioningReference::Create(
    const zorv::IElement* element, PositioningReferenceDirectionType type, const zorv::Vector3d& offset)
{
    if (!element)
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    return zorv::OwnerPtr<ITemporaryDimensionReference>(
        new platform::memory::PositioningReference(element, type, 0.0, offset));
}

// Accepts any frame unchecked, including the default one, which a dimension will then see as
// having no frame.
zorv::OwnerPtr<ITemporaryDimensionReference>
ITemporaryDimensionProxyReference::Create(const zorv::Coordinate3d& frame, int pointIndex)
{
    return zorv::OwnerPtr<ITemporaryDimensionReference>(
        new platform::memory::ProxyReference(frame, pointIndex));
}

zorv::OwnerPtr<ITemporaryDimensionReference>
ITemporaryDimensionDirectionReference::Create(const zorv::Coordinate3d& frame)
{
    return zorv::OwnerPtr<ITemporaryDimensionReference>(new platform::memory::DirectionReference(frame));
}

// Takes ownership of the node reference. An empty one is refused here, so a reference made by this
// factory starts out with a node reference to resolve.
zorv::OwnerPtr<ITemporaryDimensionReference>
ITemporaryDimensionGraphicsNodeReference::Create(zorv::OwnerPtr<zorv::IGraphicsNodeReference> nodeReference)
{
    if (!nodeReference)
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    return zorv::OwnerPtr<ITemporaryDimensionReference>(
        new platform::memory::GraphicsNodeReference(std::move(nodeReference)));
}

} // namespace quil
