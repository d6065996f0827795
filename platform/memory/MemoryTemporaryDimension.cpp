// Temporary dimensions of the in-memory sibling module: each is the attached object of a generic element of
// its view's document, and computes its value from the current frames of its references.

#include "MemoryTemporaryDimension.h"

#include "quil/Models.h"
#include "zorv/Geometry.h"

#include <cmath>
#include <memory>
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

using References = std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>;

// The part of v square to the unit normal n.
Vector3d Flatten(const Vector3d& v, const Vector3d& n)
{
    return v - n * v.Dot(n);
}

// A text frame facing the viewer: Z = -N, X the given direction laid into the view plane (R when it lies
// along N), Y = Z x X.
Coordinate3d TextFrame(const Vector3d& origin, const Vector3d& xDirection, const ViewAxes& axes)
{
    Vector3d x = Flatten(xDirection, axes.normal).GetNormalized();
    if (x.IsZero())
    {
        x = axes.right;
    }
    const Vector3d z = -axes.normal;
    return Coordinate3d(origin, x, z.Cross(x));
}

bool HasAll(const References& references)
{
    for (const auto& reference : references)
    {
        if (!reference)
        {
            return false;
        }
    }
    return !references.empty();
}

// Makes the generic element of a dimension in the view's document and attaches the dimension made by `make`
// (called with the new element); null for a null view, an empty reference, a view outside the in-memory host
// or a forced failure.
template <class Dimension, class Make>
Dimension* CreateDimension(int kind, zorv::IModelView* modelView, const References& references, Make make)
{
    if (sibling_testing::ConsumeCreationFailure(kind) || !modelView || !HasAll(references))
    {
        return nullptr;
    }
    auto* document = dynamic_cast<MemoryDocument*>(modelView->GetDocument());
    if (!document)
    {
        return nullptr;
    }
    auto element = std::make_unique<MemoryGenericElement>(
        document, document->NextElementId(), zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION);
    element->SetPickable(false);
    Dimension* dimension = make(element.get());
    element->SetAttachedObject(dimension,
                               [](zorv::IObject* object) { delete static_cast<Dimension*>(object); });
    document->AddElement(std::move(element));
    return dimension;
}

References Collect(zorv::OwnerPtr<ITemporaryDimensionReference> first,
                   zorv::OwnerPtr<ITemporaryDimensionReference> second)
{
    References references;
    references.push_back(std::move(first));
    references.push_back(std::move(second));
    return references;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shared helpers

ViewAxes GetViewAxes(const zorv::IModelView* modelView)
{
    ViewAxes axes;
    axes.up = modelView ? modelView->GetUpDirection() : Vector3d::UnitY;
    axes.right = modelView ? modelView->GetRightDirection() : Vector3d::UnitX;
    axes.normal = axes.up.Cross(axes.right).GetNormalized();
    return axes;
}

bool IsDefaultFrame(const Coordinate3d& frame)
{
    return frame.GetOrigin().IsZero(0.0) && frame.GetX().IsZero(0.0) && frame.GetY().IsZero(0.0) &&
           frame.GetZ().IsZero(0.0);
}

const zorv::IModelView* FindModelView(const zorv::IDocument* document, const zorv::ElementId& modelViewId)
{
    if (!document)
    {
        return nullptr;
    }
    return zorv::Query<zorv::IModelView>(document->GetElement(modelViewId));
}

const quil::ITemporaryDimension* GetAttachedDimension(const zorv::IElement* element)
{
    const auto* generic = zorv::Query<const zorv::IGenericElement>(element);
    if (!generic)
    {
        return nullptr;
    }
    return zorv::Query<const quil::ITemporaryDimension>(generic->GetAttachedObject());
}

// ---------------------------------------------------------------------------------------------------------------
// Length

MemoryTemporaryLengthDimension::MemoryTemporaryLengthDimension(
    MemoryGenericElement* element, const zorv::ElementId& modelViewId, double width, References references,
    quil::TemporaryDimensionDrivedType drivedType, const zorv::ElementId& drivenId, bool sameDirectionOnly)
    : MemoryTemporaryDimensionBase(element, modelViewId, width, std::move(references)),
      m_sameDirectionOnly(sameDirectionOnly)
{
    m_drivedType = drivedType;
    m_drivenElementId = drivenId;
}

const char* MemoryTemporaryLengthDimension::ObjectKind() const
{
    return quil::TemporaryLengthDimension::ClassType();
}

void* MemoryTemporaryLengthDimension::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, quil::TemporaryLengthDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::TemporaryLengthDimension*>(this));
    }
    if (zorv::IsSameClassType(classType, quil::ITemporaryLengthDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryLengthDimension*>(this));
    }
    if (zorv::IsSameClassType(classType, quil::ITemporaryDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryDimension*>(this));
    }
    return nullptr;
}

bool MemoryTemporaryLengthDimension::GetLine(Vector3d& target, Vector3d& other, Vector3d& direction,
                                             Vector3d& foot) const
{
    const Coordinate3d first = GetFrame(0);
    const Coordinate3d second = GetFrame(1);
    if (IsDefaultFrame(first) || IsDefaultFrame(second))
    {
        return false;
    }
    target = first.GetOrigin();
    other = second.GetOrigin();
    direction = second.GetZ().GetNormalized();
    if (direction.IsZero())
    {
        direction = first.GetZ().GetNormalized();
    }
    if (direction.IsZero())
    {
        return false;
    }
    foot = target - direction * (target - other).Dot(direction);
    return true;
}

double MemoryTemporaryLengthDimension::GetValue() const
{
    Vector3d target;
    Vector3d other;
    Vector3d direction;
    Vector3d foot;
    if (!GetLine(target, other, direction, foot))
    {
        return 0.0;
    }
    return std::fabs((target - other).Dot(direction));
}

Vector3d MemoryTemporaryLengthDimension::GetMeasuringDirection() const
{
    Vector3d target;
    Vector3d other;
    Vector3d direction;
    Vector3d foot;
    if (!GetLine(target, other, direction, foot))
    {
        return Vector3d::Zero;
    }
    return direction;
}

Coordinate3d MemoryTemporaryLengthDimension::GetTextCoordinate() const
{
    Vector3d target;
    Vector3d other;
    Vector3d direction;
    Vector3d foot;
    const zorv::IModelView* modelView = GetModelView();
    if (!modelView || !GetLine(target, other, direction, foot))
    {
        return Coordinate3d();
    }
    return TextFrame((target + foot) * 0.5, direction, GetViewAxes(modelView));
}

bool MemoryTemporaryLengthDimension::GetGripPositions(Vector3d& p1, Vector3d& p2, Vector3d& p3,
                                                      Vector3d& p4) const
{
    Vector3d target;
    Vector3d other;
    Vector3d direction;
    Vector3d foot;
    if (!GetLine(target, other, direction, foot))
    {
        return false;
    }
    p1 = target;
    p2 = target;
    p3 = foot;
    p4 = other;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Angle

MemoryTemporaryAngleDimension::MemoryTemporaryAngleDimension(MemoryGenericElement* element,
                                                             const zorv::ElementId& modelViewId, double width,
                                                             References references)
    : MemoryTemporaryDimensionBase(element, modelViewId, width, std::move(references))
{
    m_sense = ChooseSense();
}

const char* MemoryTemporaryAngleDimension::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("quil::TemporaryArcDimension");
    return s_kind;
}

void* MemoryTemporaryAngleDimension::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ObjectKind()) ||
        zorv::IsSameClassType(classType, quil::ITemporaryArcDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryArcDimension*>(this));
    }
    if (zorv::IsSameClassType(classType, quil::ITemporaryDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryDimension*>(this));
    }
    return nullptr;
}

namespace
{

// Degrees in [0, 360) from `from` to `to`, right-handed about the unit normal; 0 when either lies along it.
double AngleAbout(const Vector3d& from, const Vector3d& to, const Vector3d& normal)
{
    const Vector3d a = Flatten(from, normal).GetNormalized();
    const Vector3d b = Flatten(to, normal).GetNormalized();
    if (a.IsZero() || b.IsZero())
    {
        return 0.0;
    }
    double degrees = zorv::MathUtils::RadiansToAngle(std::atan2(a.Cross(b).Dot(normal), a.Dot(b)));
    if (degrees < 0.0)
    {
        degrees += 360.0;
    }
    if (degrees >= 360.0)
    {
        degrees = 0.0;
    }
    return degrees;
}

} // namespace

double MemoryTemporaryAngleDimension::ChooseSense() const
{
    // A drawn line's angle is its bearing from the second leg about N, whichever way it points.
    for (int index = 0; index < GetReferenceCount(); ++index)
    {
        if (!zorv::Query<const quil::ITemporaryDimensionPositioningReference>(GetReference(index)))
        {
            return 1.0;
        }
    }
    const Coordinate3d first = GetFrame(0);
    const Coordinate3d second = GetFrame(1);
    if (IsDefaultFrame(first) || IsDefaultFrame(second))
    {
        return 1.0;
    }
    // An angle between an element and a direction is placed in the angle they make now, the smaller one.
    const Vector3d normal = GetViewAxes(GetModelView()).normal;
    const Vector3d from = Flatten(second.GetX(), normal).GetNormalized();
    const Vector3d to = Flatten(first.GetX(), normal).GetNormalized();
    return zorv::MathUtils::IsLessThan(from.Cross(to).Dot(normal), 0.0, zorv::Constants::DOUBLE_EPS) ? -1.0
                                                                                                     : 1.0;
}

double MemoryTemporaryAngleDimension::GetValue() const
{
    const Coordinate3d first = GetFrame(0);
    const Coordinate3d second = GetFrame(1);
    if (IsDefaultFrame(first) || IsDefaultFrame(second))
    {
        return 0.0;
    }
    return AngleAbout(second.GetX(), first.GetX(), GetViewAxes(GetModelView()).normal * m_sense);
}

Coordinate3d MemoryTemporaryAngleDimension::GetTextCoordinate() const
{
    const zorv::IModelView* modelView = GetModelView();
    const Coordinate3d first = GetFrame(0);
    const Coordinate3d second = GetFrame(1);
    if (!modelView || IsDefaultFrame(first) || IsDefaultFrame(second))
    {
        return Coordinate3d();
    }
    const ViewAxes axes = GetViewAxes(modelView);
    Vector3d start = Flatten(second.GetX(), axes.normal).GetNormalized();
    if (start.IsZero())
    {
        start = axes.up;
    }
    // On the bisector of the angle from the second leg about N, whichever sense the value is measured in.
    const double half =
        zorv::MathUtils::AngleToRadians(AngleAbout(second.GetX(), first.GetX(), axes.normal) * 0.5);
    const Vector3d bisector =
        zorv::Vector3dUtils::RotateVectorAroundAxis(start, axes.normal, half).GetNormalized();
    // Y along the bisector, away from the vertex; X square to it.
    return TextFrame(second.GetOrigin() + bisector * TextRadius, axes.normal.Cross(bisector), axes);
}

// ---------------------------------------------------------------------------------------------------------------
// Radius

MemoryTemporaryRadiusDimension::MemoryTemporaryRadiusDimension(MemoryGenericElement* element,
                                                               const zorv::ElementId& modelViewId,
                                                               double width, References references)
    : MemoryTemporaryDimensionBase(element, modelViewId, width, std::move(references))
{
}

const char* MemoryTemporaryRadiusDimension::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("quil::TemporaryRadiusDimension");
    return s_kind;
}

void* MemoryTemporaryRadiusDimension::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ObjectKind()) ||
        zorv::IsSameClassType(classType, quil::ITemporaryRadiusDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryRadiusDimension*>(this));
    }
    if (zorv::IsSameClassType(classType, quil::ITemporaryDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryDimension*>(this));
    }
    return nullptr;
}

double MemoryTemporaryRadiusDimension::GetValue() const
{
    const Coordinate3d first = GetFrame(0);
    const Coordinate3d second = GetFrame(1);
    if (IsDefaultFrame(first) || IsDefaultFrame(second))
    {
        return 0.0;
    }
    return zorv::Vector3dUtils::Distance(first.GetOrigin(), second.GetOrigin());
}

Coordinate3d MemoryTemporaryRadiusDimension::GetTextCoordinate() const
{
    const zorv::IModelView* modelView = GetModelView();
    const Coordinate3d first = GetFrame(0);
    if (!modelView || IsDefaultFrame(first))
    {
        return Coordinate3d();
    }
    const ViewAxes axes = GetViewAxes(modelView);
    return TextFrame(first.GetOrigin(), axes.right, axes);
}

// ---------------------------------------------------------------------------------------------------------------
// Arc by three points

MemoryTemporaryArcBy3PtsDimension::MemoryTemporaryArcBy3PtsDimension(MemoryGenericElement* element,
                                                                     const zorv::ElementId& modelViewId,
                                                                     double width, References references)
    : MemoryTemporaryDimensionBase(element, modelViewId, width, std::move(references))
{
}

const char* MemoryTemporaryArcBy3PtsDimension::ObjectKind() const
{
    static const char* const s_kind = zorv::UniqueString::Find("quil::TemporaryArcBy3PtsDimension");
    return s_kind;
}

void* MemoryTemporaryArcBy3PtsDimension::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ObjectKind()) ||
        zorv::IsSameClassType(classType, quil::ITemporaryArcBy3PtsDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryArcBy3PtsDimension*>(this));
    }
    if (zorv::IsSameClassType(classType, quil::ITemporaryDimension::ClassType()))
    {
        return AsVoid(static_cast<const quil::ITemporaryDimension*>(this));
    }
    return nullptr;
}

double MemoryTemporaryArcBy3PtsDimension::GetValue() const
{
    const Coordinate3d start = GetFrame(0);
    const Coordinate3d end = GetFrame(1);
    const Coordinate3d onArc = GetFrame(2);
    if (IsDefaultFrame(start) || IsDefaultFrame(end) || IsDefaultFrame(onArc))
    {
        return 0.0;
    }
    zorv::OwnerPtr<zorv::IArc3d> arc =
        zorv::IArc3d::Create(start.GetOrigin(), end.GetOrigin(), onArc.GetOrigin());
    if (!arc)
    {
        return 0.0;
    }
    return zorv::MathUtils::RadiansToAngle(std::fabs(arc->GetEndAngle() - arc->GetStartAngle()));
}

Coordinate3d MemoryTemporaryArcBy3PtsDimension::GetTextCoordinate() const
{
    const zorv::IModelView* modelView = GetModelView();
    const Coordinate3d onArc = GetFrame(2);
    if (!modelView || IsDefaultFrame(onArc))
    {
        return Coordinate3d();
    }
    const ViewAxes axes = GetViewAxes(modelView);
    return TextFrame(onArc.GetOrigin(), axes.right, axes);
}

} // namespace memory
} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// Factories

namespace quil
{

using platform::memory::MemoryGenericElement;

ITemporaryLengthDimension* ITemporaryLengthDimension::Create(
    zorv::IModelView* modelView, zorv::OwnerPtr<ITemporaryDimensionReference> first,
    zorv::OwnerPtr<ITemporaryDimensionReference> second, double width,
    TemporaryDimensionDrivedType drivedType, const zorv::ElementId& element, bool sameDirectionOnly)
{
    using platform::memory::MemoryTemporaryLengthDimension;
    platform::memory::References references = platform::memory::Collect(std::move(first), std::move(second));
    return platform::memory::CreateDimension<MemoryTemporaryLengthDimension>(
        platform::memory::sibling_testing::LengthKind, modelView, references,
        [&](MemoryGenericElement* owner)
        {
            return new MemoryTemporaryLengthDimension(owner, modelView->GetElementId(), width,
                                                      std::move(references), drivedType, element,
                                                      sameDirectionOnly);
        });
}

ITemporaryArcDimension* ITemporaryArcDimension::Create(zorv::IModelView* modelView,
                                                       zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                                       zorv::OwnerPtr<ITemporaryDimensionReference> second,
                                                       double width)
{
    using platform::memory::MemoryTemporaryAngleDimension;
    platform::memory::References references = platform::memory::Collect(std::move(first), std::move(second));
    return platform::memory::CreateDimension<MemoryTemporaryAngleDimension>(
        platform::memory::sibling_testing::AngleKind, modelView, references,
        [&](MemoryGenericElement* owner)
        {
            return new MemoryTemporaryAngleDimension(owner, modelView->GetElementId(), width,
                                                     std::move(references));
        });
}

ITemporaryRadiusDimension*
ITemporaryRadiusDimension::Create(zorv::IModelView* modelView,
                                  zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                  zorv::OwnerPtr<ITemporaryDimensionReference> second, double width)
{
    using platform::memory::MemoryTemporaryRadiusDimension;
    platform::memory::References references = platform::memory::Collect(std::move(first), std::move(second));
    return platform::memory::CreateDimension<MemoryTemporaryRadiusDimension>(
        platform::memory::sibling_testing::RadiusKind, modelView, references,
        [&](MemoryGenericElement* owner)
        {
            return new MemoryTemporaryRadiusDimension(owner, modelView->GetElementId(), width,
                                                      std::move(references));
        });
}

ITemporaryArcBy3PtsDimension*
ITemporaryArcBy3PtsDimension::Create(zorv::IModelView* modelView,
                                     zorv::OwnerPtr<ITemporaryDimensionReference> first,
                                     zorv::OwnerPtr<ITemporaryDimensionReference> second,
                                     zorv::OwnerPtr<ITemporaryDimensionReference> third, double width)
{
    using platform::memory::MemoryTemporaryArcBy3PtsDimension;
    platform::memory::References references = platform::memory::Collect(std::move(first), std::move(second));
    references.push_back(std::move(third));
    return platform::memory::CreateDimension<MemoryTemporaryArcBy3PtsDimension>(
        platform::memory::sibling_testing::ArcKind, modelView, references,
        [&](MemoryGenericElement* owner)
        {
            return new MemoryTemporaryArcBy3PtsDimension(owner, modelView->GetElementId(), width,
                                                         std::move(references));
        });
}

} // namespace quil
