// Lines and arcs, parameterised by arc length.

#include "zorv/Geometry.h"

#include <cmath>

namespace zorv
{

namespace
{

bool IsFinite(const Vector3d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// The middle of a range; 0 for a range unbounded at both ends, the finite end for a range unbounded at one.
double MiddleParameter(const Intervald& range)
{
    const bool minFinite = std::isfinite(range.GetMin());
    const bool maxFinite = std::isfinite(range.GetMax());
    if (minFinite && maxFinite)
    {
        return range.GetMiddle();
    }
    if (minFinite)
    {
        return range.GetMin();
    }
    if (maxFinite)
    {
        return range.GetMax();
    }
    return 0.0;
}

// Refuses reversed, empty and undefined ranges; infinite ends are fine.
bool IsAcceptableRange(const Intervald& range)
{
    return range.GetMin() < range.GetMax();
}

// ---------------------------------------------------------------------------------------------------------------
// A line: the point at parameter t is origin + t * direction (unit).

class MemoryLine3d final : public ILine3d
{
public:
    MemoryLine3d(const Vector3d& origin, const Vector3d& direction, const Intervald& range)
        : m_origin(origin), m_direction(direction), m_range(range)
    {
    }

    const char* ObjectKind() const override { return ILine3d::ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        MemoryLine3d* self = const_cast<MemoryLine3d*>(this);
        if (IsSameClassType(classType, ILine3d::ClassType()))
        {
            return static_cast<ILine3d*>(self);
        }
        if (IsSameClassType(classType, ICurve3d::ClassType()))
        {
            return static_cast<ICurve3d*>(self);
        }
        return nullptr;
    }

    Vector3d GetStartPoint() const override { return GetPoint(m_range.GetMin()); }
    Vector3d GetEndPoint() const override { return GetPoint(m_range.GetMax()); }
    Vector3d GetMiddlePoint() const override { return GetPoint(MiddleParameter(m_range)); }
    // Componentwise, so that an unbounded end gives infinities but no NaN.
    Vector3d GetPoint(double parameter) const override
    {
        auto along = [parameter](double origin, double direction)
        { return direction == 0.0 ? origin : origin + direction * parameter; };
        return Vector3d(along(m_origin.X, m_direction.X), along(m_origin.Y, m_direction.Y),
                        along(m_origin.Z, m_direction.Z));
    }
    Vector3d GetTangent(double) const override { return m_direction; }
    Vector3d GetStartTangent() const override { return m_direction; }
    Vector3d GetEndTangent() const override { return m_direction; }
    double GetLength() const override { return m_range.GetLength(); }
    double GetStartParameter() const override { return m_range.GetMin(); }
    double GetEndParameter() const override { return m_range.GetMax(); }
    Intervald GetParameterRange() const override { return m_range; }
    bool SetParameterRange(const Intervald& range) override
    {
        if (!IsAcceptableRange(range))
        {
            return false;
        }
        m_range = range;
        return true;
    }
    double GetParameterOf(const Vector3d& point) const override
    {
        return (point - m_origin).Dot(m_direction);
    }
    OwnerPtr<ICurve3d> Clone() const override { return OwnerPtr<ICurve3d>(new MemoryLine3d(*this)); }
    // Exact for rigid and similarity transforms: a uniform scale scales the parameters with the length.
    void Transform(const Matrix4d& matrix) override
    {
        Vector3d direction = matrix.TransformVector(m_direction);
        const double scale = direction.Length();
        if (!direction.Normalize() || !std::isfinite(scale))
        {
            return;
        }
        m_origin = matrix.TransformPoint(m_origin);
        m_direction = direction;
        m_range.Set(m_range.GetMin() * scale, m_range.GetMax() * scale);
    }

    Vector3d GetDirection() const override { return m_direction; }

private:
    Vector3d m_origin;
    Vector3d m_direction;
    Intervald m_range;
};

// ---------------------------------------------------------------------------------------------------------------
// An arc: counterclockwise about the unit normal; the point at parameter t lies at the angle t / radius from
// the reference axis (unit, in the arc's plane).

class MemoryArc3d final : public IArc3d
{
public:
    MemoryArc3d(const Vector3d& center, double radius, const Vector3d& normal, const Vector3d& referenceAxis,
                const Intervald& range)
        : m_center(center), m_radius(radius), m_normal(normal), m_xAxis(referenceAxis),
          m_yAxis(normal.Cross(referenceAxis)), m_range(range)
    {
    }

    const char* ObjectKind() const override { return IArc3d::ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        MemoryArc3d* self = const_cast<MemoryArc3d*>(this);
        if (IsSameClassType(classType, IArc3d::ClassType()))
        {
            return static_cast<IArc3d*>(self);
        }
        if (IsSameClassType(classType, ICurve3d::ClassType()))
        {
            return static_cast<ICurve3d*>(self);
        }
        return nullptr;
    }

    Vector3d GetStartPoint() const override { return GetPoint(m_range.GetMin()); }
    Vector3d GetEndPoint() const override { return GetPoint(m_range.GetMax()); }
    Vector3d GetMiddlePoint() const override { return GetPoint(MiddleParameter(m_range)); }
    Vector3d GetPoint(double parameter) const override
    {
        const double angle = parameter / m_radius;
        return m_center + (m_xAxis * std::cos(angle) + m_yAxis * std::sin(angle)) * m_radius;
    }
    Vector3d GetTangent(double parameter) const override
    {
        const double angle = parameter / m_radius;
        return m_yAxis * std::cos(angle) - m_xAxis * std::sin(angle);
    }
    Vector3d GetStartTangent() const override { return GetTangent(m_range.GetMin()); }
    Vector3d GetEndTangent() const override { return GetTangent(m_range.GetMax()); }
    double GetLength() const override { return m_range.GetLength(); }
    double GetStartParameter() const override { return m_range.GetMin(); }
    double GetEndParameter() const override { return m_range.GetMax(); }
    Intervald GetParameterRange() const override { return m_range; }
    bool SetParameterRange(const Intervald& range) override
    {
        if (!IsAcceptableRange(range))
        {
            return false;
        }
        m_range = range;
        return true;
    }
    // The angle of the point about the normal is taken within half a turn of the range's middle, so that a
    // point beyond either end gets the parameter on that side. The centre itself (and any point on the axis)
    // gives the start parameter.
    double GetParameterOf(const Vector3d& point) const override
    {
        const Vector3d offset = point - m_center;
        const double x = offset.Dot(m_xAxis);
        const double y = offset.Dot(m_yAxis);
        if (std::hypot(x, y) <= Constants::DOUBLE_EPS)
        {
            return m_range.GetMin();
        }
        const double middle = MiddleParameter(m_range) / m_radius;
        double angle = std::atan2(y, x);
        angle +=
            Constants::MATH_2PI * std::floor((middle + Constants::MATH_PI - angle) / Constants::MATH_2PI);
        return angle * m_radius;
    }
    OwnerPtr<ICurve3d> Clone() const override { return OwnerPtr<ICurve3d>(new MemoryArc3d(*this)); }
    // Exact for rigid and similarity transforms, mirrors included (a mirrored arc keeps running from its
    // start to its end, counterclockwise about the new normal).
    void Transform(const Matrix4d& matrix) override
    {
        Vector3d xAxis = matrix.TransformVector(m_xAxis);
        Vector3d yAxis = matrix.TransformVector(m_yAxis);
        const double scale = xAxis.Length();
        if (!xAxis.Normalize() || !yAxis.Normalize() || !std::isfinite(scale))
        {
            return;
        }
        Vector3d normal = xAxis.Cross(yAxis);
        if (!normal.Normalize())
        {
            return;
        }
        m_center = matrix.TransformPoint(m_center);
        m_normal = normal;
        m_xAxis = xAxis;
        m_yAxis = normal.Cross(xAxis);
        m_radius *= scale;
        m_range.Set(m_range.GetMin() * scale, m_range.GetMax() * scale);
    }

    Vector3d GetCenter() const override { return m_center; }
    double GetRadius() const override { return m_radius; }
    Vector3d GetNormal() const override { return m_normal; }
    double GetStartAngle() const override { return m_range.GetMin() / m_radius; }
    double GetEndAngle() const override { return m_range.GetMax() / m_radius; }
    // A radius that is not positive and finite is ignored.
    void SetRadius(double radius) override
    {
        if (!(radius > 0.0) || !std::isfinite(radius))
        {
            return;
        }
        const double scale = radius / m_radius;
        m_range.Set(m_range.GetMin() * scale, m_range.GetMax() * scale);
        m_radius = radius;
    }

private:
    Vector3d m_center;
    double m_radius;
    Vector3d m_normal;
    Vector3d m_xAxis;
    Vector3d m_yAxis;
    Intervald m_range;
};

} // namespace

// Points closer than LENGTH_EPS are coincident.
OwnerPtr<ILine3d> ILine3d::Create(const Vector3d& start, const Vector3d& end)
{
    if (!IsFinite(start) || !IsFinite(end))
    {
        return OwnerPtr<ILine3d>();
    }
    Vector3d direction = end - start;
    const double length = direction.Length();
    if (!(length > Constants::LENGTH_EPS) || !direction.Normalize())
    {
        return OwnerPtr<ILine3d>();
    }
    return OwnerPtr<ILine3d>(new MemoryLine3d(start, direction, Intervald(0.0, length)));
}

// Two points closer than LENGTH_EPS are coincident; the points are collinear when the sine of the angle
// between the chords start->onArc and start->end is within DOUBLE_EPS.
OwnerPtr<IArc3d> IArc3d::Create(const Vector3d& start, const Vector3d& end, const Vector3d& onArc)
{
    if (!IsFinite(start) || !IsFinite(end) || !IsFinite(onArc))
    {
        return OwnerPtr<IArc3d>();
    }
    const Vector3d toOnArc = onArc - start;
    const Vector3d toEnd = end - start;
    const double lengthOnArc = toOnArc.Length();
    const double lengthEnd = toEnd.Length();
    if (!(lengthOnArc > Constants::LENGTH_EPS) || !(lengthEnd > Constants::LENGTH_EPS) ||
        !((end - onArc).Length() > Constants::LENGTH_EPS))
    {
        return OwnerPtr<IArc3d>();
    }
    const Vector3d cross = toOnArc.Cross(toEnd);
    if (!(cross.Length() > Constants::DOUBLE_EPS * lengthOnArc * lengthEnd))
    {
        return OwnerPtr<IArc3d>();
    }

    // Circumcentre: start + ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2) with a = toOnArc, b = toEnd.
    const Vector3d numerator =
        (toEnd * toOnArc.SquaredLength() - toOnArc * toEnd.SquaredLength()).Cross(cross);
    const Vector3d center = start + numerator / (2.0 * cross.SquaredLength());
    const double radius = (start - center).Length();

    // start, onArc, end turn counterclockwise about the normal.
    Vector3d normal = toOnArc.Cross(end - onArc);
    Vector3d xAxis = start - center;
    if (!normal.Normalize() || !xAxis.Normalize() || !(radius > 0.0) || !std::isfinite(radius))
    {
        return OwnerPtr<IArc3d>();
    }
    const Vector3d yAxis = normal.Cross(xAxis);
    const Vector3d toEndFromCenter = end - center;
    double sweep = std::atan2(toEndFromCenter.Dot(yAxis), toEndFromCenter.Dot(xAxis));
    if (sweep <= 0.0)
    {
        sweep += Constants::MATH_2PI;
    }
    return OwnerPtr<IArc3d>(new MemoryArc3d(center, radius, normal, xAxis, Intervald(0.0, sweep * radius)));
}

} // namespace zorv
