#pragma once
// Geometry values and vector arithmetic, with the host's tolerances.
//
// Contracts the module relies on:
// - a default Vector3d is the zero vector; Normalize leaves a zero vector zero (no NaN, no infinity);
// - Vector3dUtils::IsParallel and IsPerpendicular answer true when either argument is the zero vector;
//   both compare directions (unit vectors against eps), not lengths;
// - a default Coordinate3d is all zero: the "no frame" value;
// - RotateVectorAroundAxis turns right-handed about the normalised axis and returns v for a zero axis;
// - GetAngle is unsigned, in [0, pi], and 0 for a zero argument.

#include <cmath>
#include <limits>

namespace zorv
{

struct Constants
{
    static constexpr double DOUBLE_EPS = 1e-9;
    static constexpr double LENGTH_EPS = 1e-5;
    static constexpr double ANGLE_EPS = 1e-6;
    static constexpr double DISTANCE_ITERATION_EPS = 1e-6;
    static constexpr double MATH_PI = 3.14159265358979323846;
    static constexpr double MATH_2PI = 2.0 * 3.14159265358979323846;
    static constexpr double MATH_INFINITY = std::numeric_limits<double>::infinity();
    static constexpr double MATH_NEGINFINITY = -std::numeric_limits<double>::infinity();
};

class Vector2d
{
public:
    constexpr Vector2d() = default;
    constexpr Vector2d(double u, double v) : X(u), Y(v) {}

    Vector2d operator+(const Vector2d& o) const { return Vector2d(X + o.X, Y + o.Y); }
    Vector2d operator-(const Vector2d& o) const { return Vector2d(X - o.X, Y - o.Y); }
    Vector2d operator*(double s) const { return Vector2d(X * s, Y * s); }
    double Dot(const Vector2d& o) const { return X * o.X + Y * o.Y; }
    double Length() const { return std::sqrt(X * X + Y * Y); }
    bool operator==(const Vector2d& o) const { return X == o.X && Y == o.Y; }

    double X = 0.0;
    double Y = 0.0;
};

class Vector3d
{
public:
    static const Vector3d Zero;
    static const Vector3d UnitX;
    static const Vector3d UnitY;
    static const Vector3d UnitZ;

    constexpr Vector3d() = default;
    constexpr Vector3d(double x, double y, double z) : X(x), Y(y), Z(z) {}

    Vector3d operator+(const Vector3d& o) const { return Vector3d(X + o.X, Y + o.Y, Z + o.Z); }
    Vector3d operator-(const Vector3d& o) const { return Vector3d(X - o.X, Y - o.Y, Z - o.Z); }
    Vector3d operator-() const { return Vector3d(-X, -Y, -Z); }
    Vector3d operator*(double s) const { return Vector3d(X * s, Y * s, Z * s); }
    Vector3d operator/(double s) const { return Vector3d(X / s, Y / s, Z / s); }
    Vector3d& operator+=(const Vector3d& o)
    {
        X += o.X;
        Y += o.Y;
        Z += o.Z;
        return *this;
    }
    Vector3d& operator-=(const Vector3d& o)
    {
        X -= o.X;
        Y -= o.Y;
        Z -= o.Z;
        return *this;
    }
    Vector3d& operator*=(double s)
    {
        X *= s;
        Y *= s;
        Z *= s;
        return *this;
    }

    double Dot(const Vector3d& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    Vector3d Cross(const Vector3d& o) const
    {
        return Vector3d(Y * o.Z - Z * o.Y, Z * o.X - X * o.Z, X * o.Y - Y * o.X);
    }
    double Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }
    double SquaredLength() const { return X * X + Y * Y + Z * Z; }

    // In place; a vector of length 0 (or not finite) stays as it is and gives false.
    bool Normalize();
    // A normalised copy (the zero vector for a zero vector).
    Vector3d GetNormalized() const;
    // Length <= eps.
    bool IsZero(double eps = Constants::DOUBLE_EPS) const { return Length() <= eps; }

    // Exact equality.
    bool operator==(const Vector3d& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    bool operator!=(const Vector3d& o) const { return !(*this == o); }

    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

inline Vector3d operator*(double s, const Vector3d& v)
{
    return v * s;
}

inline const Vector3d Vector3d::Zero{0.0, 0.0, 0.0};
inline const Vector3d Vector3d::UnitX{1.0, 0.0, 0.0};
inline const Vector3d Vector3d::UnitY{0.0, 1.0, 0.0};
inline const Vector3d Vector3d::UnitZ{0.0, 0.0, 1.0};

// A frame: origin and three axes. A default frame is all zero ("no frame").
class Coordinate3d
{
public:
    Coordinate3d() = default;
    // Z normalised; X = normalise(UnitZ x Z), or UnitX when Z is parallel to UnitZ; Y = Z x X.
    // A zero Z keeps all three axes zero.
    Coordinate3d(const Vector3d& origin, const Vector3d& zAxis);
    // X normalised; Z = normalise(X x Y); Y = Z x X.
    Coordinate3d(const Vector3d& origin, const Vector3d& xAxis, const Vector3d& yAxis);

    const Vector3d& GetOrigin() const { return m_origin; }
    const Vector3d& GetX() const { return m_x; }
    const Vector3d& GetY() const { return m_y; }
    const Vector3d& GetZ() const { return m_z; }

    // As the two-vector constructor.
    void Set(const Vector3d& origin, const Vector3d& zAxis);
    void SetOrigin(const Vector3d& origin) { m_origin = origin; }

private:
    Vector3d m_origin;
    Vector3d m_x;
    Vector3d m_y;
    Vector3d m_z;
};

class Coordinate3dUtils
{
public:
    // Origin and the three axes each within eps.
    static bool IsEqual(const Coordinate3d& a, const Coordinate3d& b, double eps);
};

// A parameter range; MATH_NEGINFINITY..MATH_INFINITY is unbounded.
class Intervald
{
public:
    Intervald() = default;
    Intervald(double min, double max) : m_min(min), m_max(max) {}

    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    double GetMiddle() const { return (m_min + m_max) * 0.5; }
    double GetLength() const { return m_max - m_min; }
    void Set(double min, double max)
    {
        m_min = min;
        m_max = max;
    }

private:
    double m_min = 0.0;
    double m_max = 0.0;
};

// A rigid or affine transform of points and vectors (row-major 4x4).
class Matrix4d
{
public:
    Matrix4d(); // identity
    static Matrix4d Identity();
    static Matrix4d Translation(const Vector3d& offset);
    // Right-handed rotation by `radians` about the axis through `point`.
    static Matrix4d Rotation(const Vector3d& point, const Vector3d& axis, double radians);

    Vector3d TransformPoint(const Vector3d& point) const;
    Vector3d TransformVector(const Vector3d& vector) const;
    Matrix4d operator*(const Matrix4d& other) const;
    bool IsIdentity() const;

    double m[4][4];
};

class MathUtils
{
public:
    // |a - b| <= eps
    static bool IsEqual(double a, double b, double eps = Constants::DOUBLE_EPS);
    // a < b - eps
    static bool IsLessThan(double a, double b, double eps = Constants::DOUBLE_EPS);
    // a > b + eps
    static bool IsGreaterThan(double a, double b, double eps = Constants::DOUBLE_EPS);
    static double AngleToRadians(double degrees);
    static double RadiansToAngle(double radians);
};

class Vector3dUtils
{
public:
    // Either sense; true when either is zero; |a^ x b^| <= eps.
    static bool IsParallel(const Vector3d& a, const Vector3d& b, double eps = Constants::DOUBLE_EPS);
    // True when either is zero; |a^ . b^| <= eps.
    static bool IsPerpendicular(const Vector3d& a, const Vector3d& b, double eps = Constants::DOUBLE_EPS);
    // Distance <= eps.
    static bool IsEqual(const Vector3d& a, const Vector3d& b, double eps = Constants::DOUBLE_EPS);
    static double Distance(const Vector3d& a, const Vector3d& b);
    // along is parallel to axis, along + across = v, for an axis of any length. A zero axis gives
    // along zero, across = v and false.
    static bool Decompose(const Vector3d& v, const Vector3d& axis, Vector3d& along, Vector3d& across);
    // Unsigned radians in [0, pi]; 0 when either is zero.
    static double GetAngle(const Vector3d& a, const Vector3d& b);
    // Right-handed about the normalised axis; v for a zero axis.
    static Vector3d RotateVectorAroundAxis(const Vector3d& v, const Vector3d& axis, double radians);
};

} // namespace zorv
