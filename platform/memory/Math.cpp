// Vector arithmetic, frames, transforms and the tolerance helpers.

#include "zorv/Math.h"

#include <algorithm>
#include <cmath>

namespace zorv
{

namespace
{

// A vector counts as zero for direction tests (parallel, perpendicular, angle, rotation axis) when its
// length is within DOUBLE_EPS, as IsZero() says; that also covers the rounding residue of a cross product
// of parallel vectors.
bool IsZeroDirection(const Vector3d& v)
{
    return !(v.Length() > Constants::DOUBLE_EPS);
}

bool IsFinite(const Vector3d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Vector3d

// Scaled by the largest component first, so that neither very small nor very large vectors underflow or
// overflow on the way.
bool Vector3d::Normalize()
{
    if (!IsFinite(*this))
    {
        return false;
    }
    const double largest = std::max({std::fabs(X), std::fabs(Y), std::fabs(Z)});
    if (!(largest > 0.0))
    {
        return false;
    }
    const double x = X / largest;
    const double y = Y / largest;
    const double z = Z / largest;
    const double length = std::sqrt(x * x + y * y + z * z);
    X = x / length;
    Y = y / length;
    Z = z / length;
    return true;
}

// The zero vector when the vector cannot be normalised (zero or not finite).
Vector3d Vector3d::GetNormalized() const
{
    Vector3d result(*this);
    return result.Normalize() ? result : Vector3d::Zero;
}

// ---------------------------------------------------------------------------------------------------------------
// Coordinate3d

Coordinate3d::Coordinate3d(const Vector3d& origin, const Vector3d& zAxis)
{
    Set(origin, zAxis);
}

// When X is zero, or Y is zero or parallel to X within DOUBLE_EPS, Z and Y cannot be derived and stay zero.
Coordinate3d::Coordinate3d(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis)
    : m_origin(origin)
{
    m_x = xAxis.GetNormalized();
    const Vector3d z = m_x.Cross(yAxis.GetNormalized());
    if (IsZeroDirection(z))
    {
        return;
    }
    m_z = z.GetNormalized();
    m_y = m_z.Cross(m_x);
}

void Coordinate3d::Set(const Vector3d& origin, const Vector3d& zAxis)
{
    m_origin = origin;
    m_x = Vector3d::Zero;
    m_y = Vector3d::Zero;
    m_z = zAxis;
    if (!m_z.Normalize())
    {
        m_z = Vector3d::Zero;
        return;
    }
    if (Vector3dUtils::IsParallel(m_z, Vector3d::UnitZ))
    {
        m_x = Vector3d::UnitX;
    }
    else
    {
        m_x = Vector3d::UnitZ.Cross(m_z).GetNormalized();
    }
    m_y = m_z.Cross(m_x);
}

bool Coordinate3dUtils::IsEqual(const Coordinate3d& a, const Coordinate3d& b, double eps)
{
    return Vector3dUtils::IsEqual(a.GetOrigin(), b.GetOrigin(), eps) &&
           Vector3dUtils::IsEqual(a.GetX(), b.GetX(), eps) &&
           Vector3dUtils::IsEqual(a.GetY(), b.GetY(), eps) && Vector3dUtils::IsEqual(a.GetZ(), b.GetZ(), eps);
}

// ---------------------------------------------------------------------------------------------------------------
// Matrix4d

Matrix4d::Matrix4d()
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            m[r][c] = r == c ? 1.0 : 0.0;
        }
    }
}

Matrix4d Matrix4d::Identity()
{
    return Matrix4d();
}

Matrix4d Matrix4d::Translation(const Vector3d& offset)
{
    Matrix4d result;
    result.m[0][3] = offset.X;
    result.m[1][3] = offset.Y;
    result.m[2][3] = offset.Z;
    return result;
}

// The identity for a zero axis.
Matrix4d Matrix4d::Rotation(const Vector3d& point, const Vector3d& axis, double radians)
{
    Matrix4d result;
    Vector3d k = axis;
    if (IsZeroDirection(k) || !k.Normalize())
    {
        return result;
    }
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    result.m[0][0] = t * k.X * k.X + c;
    result.m[0][1] = t * k.X * k.Y - s * k.Z;
    result.m[0][2] = t * k.X * k.Z + s * k.Y;
    result.m[1][0] = t * k.X * k.Y + s * k.Z;
    result.m[1][1] = t * k.Y * k.Y + c;
    result.m[1][2] = t * k.Y * k.Z - s * k.X;
    result.m[2][0] = t * k.X * k.Z - s * k.Y;
    result.m[2][1] = t * k.Y * k.Z + s * k.X;
    result.m[2][2] = t * k.Z * k.Z + c;
    // Keep `point` fixed: p' = R (p - point) + point.
    const Vector3d turned = result.TransformVector(point);
    result.m[0][3] = point.X - turned.X;
    result.m[1][3] = point.Y - turned.Y;
    result.m[2][3] = point.Z - turned.Z;
    return result;
}

// Projective rows are honoured: the result is divided by w unless w is 0 or 1.
Vector3d Matrix4d::TransformPoint(const Vector3d& p) const
{
    const double x = m[0][0] * p.X + m[0][1] * p.Y + m[0][2] * p.Z + m[0][3];
    const double y = m[1][0] * p.X + m[1][1] * p.Y + m[1][2] * p.Z + m[1][3];
    const double z = m[2][0] * p.X + m[2][1] * p.Y + m[2][2] * p.Z + m[2][3];
    const double w = m[3][0] * p.X + m[3][1] * p.Y + m[3][2] * p.Z + m[3][3];
    if (w != 0.0 && w != 1.0)
    {
        return Vector3d(x / w, y / w, z / w);
    }
    return Vector3d(x, y, z);
}

Vector3d Matrix4d::TransformVector(const Vector3d& v) const
{
    return Vector3d(m[0][0] * v.X + m[0][1] * v.Y + m[0][2] * v.Z,
                    m[1][0] * v.X + m[1][1] * v.Y + m[1][2] * v.Z,
                    m[2][0] * v.X + m[2][1] * v.Y + m[2][2] * v.Z);
}

// (a * b) applied to a point transforms it by b first, then by a.
Matrix4d Matrix4d::operator*(const Matrix4d& other) const
{
    Matrix4d result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
            {
                sum += m[r][k] * other.m[k][c];
            }
            result.m[r][c] = sum;
        }
    }
    return result;
}

// Every entry within DOUBLE_EPS of the identity's.
bool Matrix4d::IsIdentity() const
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            if (!MathUtils::IsEqual(m[r][c], r == c ? 1.0 : 0.0))
            {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// MathUtils

// Equal infinities are equal.
bool MathUtils::IsEqual(double a, double b, double eps)
{
    return a == b || std::fabs(a - b) <= eps;
}

bool MathUtils::IsLessThan(double a, double b, double eps)
{
    return a < b - eps;
}

bool MathUtils::IsGreaterThan(double a, double b, double eps)
{
    return a > b + eps;
}

double MathUtils::AngleToRadians(double degrees)
{
    return degrees * Constants::MATH_PI / 180.0;
}

double MathUtils::RadiansToAngle(double radians)
{
    return radians * 180.0 / Constants::MATH_PI;
}

// ---------------------------------------------------------------------------------------------------------------
// Vector3dUtils

bool Vector3dUtils::IsParallel(const Vector3d& a, const Vector3d& b, double eps)
{
    if (IsZeroDirection(a) || IsZeroDirection(b))
    {
        return true;
    }
    return a.GetNormalized().Cross(b.GetNormalized()).Length() <= eps;
}

bool Vector3dUtils::IsPerpendicular(const Vector3d& a, const Vector3d& b, double eps)
{
    if (IsZeroDirection(a) || IsZeroDirection(b))
    {
        return true;
    }
    return std::fabs(a.GetNormalized().Dot(b.GetNormalized())) <= eps;
}

bool Vector3dUtils::IsEqual(const Vector3d& a, const Vector3d& b, double eps)
{
    return Distance(a, b) <= eps;
}

double Vector3dUtils::Distance(const Vector3d& a, const Vector3d& b)
{
    return (a - b).Length();
}

bool Vector3dUtils::Decompose(const Vector3d& v, const Vector3d& axis, Vector3d& along, Vector3d& across)
{
    Vector3d unit = axis;
    if (!unit.Normalize())
    {
        along = Vector3d::Zero;
        across = v;
        return false;
    }
    along = unit * v.Dot(unit);
    across = v - along;
    return true;
}

double Vector3dUtils::GetAngle(const Vector3d& a, const Vector3d& b)
{
    if (IsZeroDirection(a) || IsZeroDirection(b))
    {
        return 0.0;
    }
    const Vector3d ua = a.GetNormalized();
    const Vector3d ub = b.GetNormalized();
    return std::atan2(ua.Cross(ub).Length(), ua.Dot(ub));
}

// Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
Vector3d Vector3dUtils::RotateVectorAroundAxis(const Vector3d& v, const Vector3d& axis, double radians)
{
    if (IsZeroDirection(axis))
    {
        return v;
    }
    const Vector3d k = axis.GetNormalized();
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

} // namespace zorv
