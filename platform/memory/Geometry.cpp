// Planes, faces, 2D curves and loops, and the projection and position algorithms.

#include "zorv/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorv
{

namespace
{

bool IsFinite(const Vector3d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

bool IsFinite(const Vector2d& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y);
}

// ---------------------------------------------------------------------------------------------------------------
// A straight 2D segment.

class MemorySegment2d final : public ICurve2d
{
public:
    MemorySegment2d(const Vector2d& start, const Vector2d& end) : m_start(start), m_end(end) {}

    Vector2d GetStartPoint() const override { return m_start; }
    Vector2d GetEndPoint() const override { return m_end; }
    OwnerPtr<ICurve2d> Clone() const override { return OwnerPtr<ICurve2d>(new MemorySegment2d(*this)); }

private:
    Vector2d m_start;
    Vector2d m_end;
};

class MemoryPolyCurve final : public IPolyCurve
{
public:
    explicit MemoryPolyCurve(std::vector<OwnerPtr<ICurve2d>> curves) : m_curves(std::move(curves)) {}

    const std::vector<OwnerPtr<ICurve2d>>& GetCurves() const override { return m_curves; }

private:
    std::vector<OwnerPtr<ICurve2d>> m_curves;
};

class MemoryPolygon final : public IPolygon
{
public:
    void AddPolyCurve(OwnerPtr<IPolyCurve> loop) override
    {
        if (loop)
        {
            m_loops.push_back(std::move(loop));
        }
    }
    const std::vector<OwnerPtr<IPolyCurve>>& GetLoops() const override { return m_loops; }

private:
    std::vector<OwnerPtr<IPolyCurve>> m_loops;
};

// ---------------------------------------------------------------------------------------------------------------
// A plane with an orthonormal, right-handed (U, V, normal) frame. The ranges are only stored.

class MemoryPlane final : public IPlane
{
public:
    MemoryPlane(const Vector3d& origin, const Vector3d& u, const Vector3d& v, const Vector3d& normal,
                const Intervald& rangeU, const Intervald& rangeV)
        : m_origin(origin), m_u(u), m_v(v), m_normal(normal), m_rangeU(rangeU), m_rangeV(rangeV)
    {
    }

    Vector3d GetOrigin() const override { return m_origin; }
    Vector3d GetDirectionU() const override { return m_u; }
    Vector3d GetDirectionV() const override { return m_v; }
    Vector3d GetNormal() const override { return m_normal; }
    Intervald GetRangeU() const override { return m_rangeU; }
    Intervald GetRangeV() const override { return m_rangeV; }
    OwnerPtr<IPlane> Clone() const override { return OwnerPtr<IPlane>(new MemoryPlane(*this)); }

private:
    Vector3d m_origin;
    Vector3d m_u;
    Vector3d m_v;
    Vector3d m_normal;
    Intervald m_rangeU;
    Intervald m_rangeV;
};

// ---------------------------------------------------------------------------------------------------------------
// A planar face. The normal is the Newell normal of the boundary (right-handed about its order).

// Twice the vector area of the closed boundary.
Vector3d NewellVector(const std::vector<Vector3d>& boundary)
{
    Vector3d sum;
    const Vector3d& base = boundary.front();
    for (std::size_t i = 0; i < boundary.size(); ++i)
    {
        const Vector3d a = boundary[i] - base;
        const Vector3d b = boundary[(i + 1) % boundary.size()] - base;
        sum += a.Cross(b);
    }
    return sum;
}

// The unit normal of a boundary, or the zero vector when it has fewer than three points, a point that is not
// finite, or no area (all points coincident or collinear, relative to the boundary's size).
Vector3d BoundaryNormal(const std::vector<Vector3d>& boundary)
{
    if (boundary.size() < 3)
    {
        return Vector3d::Zero;
    }
    double size = 0.0;
    for (const Vector3d& point : boundary)
    {
        if (!IsFinite(point))
        {
            return Vector3d::Zero;
        }
        size = std::max(size, (point - boundary.front()).Length());
    }
    if (!(size > Constants::LENGTH_EPS))
    {
        return Vector3d::Zero;
    }
    Vector3d normal = NewellVector(boundary);
    if (!(normal.Length() > Constants::DOUBLE_EPS * size * size) || !normal.Normalize())
    {
        return Vector3d::Zero;
    }
    return normal;
}

class MemoryFace final : public IFace
{
public:
    MemoryFace(std::vector<Vector3d> boundary, const Vector3d& normal)
        : m_boundary(std::move(boundary)), m_normal(normal)
    {
    }

    const std::vector<Vector3d>& GetBoundary() const override { return m_boundary; }
    Vector3d GetNormal() const override { return m_normal; }
    Vector3d GetCenter() const override
    {
        Vector3d sum;
        for (const Vector3d& point : m_boundary)
        {
            sum += point;
        }
        return sum / static_cast<double>(m_boundary.size());
    }
    // A transform that would flatten the face leaves it as it was.
    void Transform(const Matrix4d& matrix) override
    {
        std::vector<Vector3d> boundary;
        boundary.reserve(m_boundary.size());
        for (const Vector3d& point : m_boundary)
        {
            boundary.push_back(matrix.TransformPoint(point));
        }
        const Vector3d normal = BoundaryNormal(boundary);
        if (normal.IsZero())
        {
            return;
        }
        m_boundary = std::move(boundary);
        m_normal = normal;
    }
    OwnerPtr<IFace> Clone() const override { return OwnerPtr<IFace>(new MemoryFace(*this)); }

private:
    std::vector<Vector3d> m_boundary;
    Vector3d m_normal;
};

// The distance from a point to the segment a-b.
double DistanceToSegment(const Vector2d& point, const Vector2d& a, const Vector2d& b)
{
    const Vector2d edge = b - a;
    const double squared = edge.Dot(edge);
    double t = squared > 0.0 ? (point - a).Dot(edge) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return (point - (a + edge * t)).Length();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Factories

OwnerPtr<IPolyCurve> IPolyCurve::Create(std::vector<OwnerPtr<ICurve2d>> curves)
{
    if (curves.empty())
    {
        return OwnerPtr<IPolyCurve>();
    }
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        const ICurve2d* current = curves[i].get();
        const ICurve2d* next = curves[(i + 1) % curves.size()].get();
        if (!current || !next ||
            !((current->GetEndPoint() - next->GetStartPoint()).Length() <= Constants::LENGTH_EPS))
        {
            return OwnerPtr<IPolyCurve>();
        }
    }
    return OwnerPtr<IPolyCurve>(new MemoryPolyCurve(std::move(curves)));
}

OwnerPtr<IPolygon> IPolygon::Create()
{
    return OwnerPtr<IPolygon>(new MemoryPolygon());
}

// Also empty for an origin or a normal that is not finite.
OwnerPtr<IPlane> IPlane::Create(const Vector3d& origin, const Vector3d& normal, const Intervald& rangeU,
                                const Intervald& rangeV)
{
    if (!IsFinite(origin))
    {
        return OwnerPtr<IPlane>();
    }
    const Coordinate3d frame(origin, normal);
    if (frame.GetZ().IsZero())
    {
        return OwnerPtr<IPlane>();
    }
    return OwnerPtr<IPlane>(
        new MemoryPlane(origin, frame.GetX(), frame.GetY(), frame.GetZ(), rangeU, rangeV));
}

// U = normalise(dirU), normal = normalise(dirU x dirV), V = normal x U. Parallel means within DOUBLE_EPS
// as Vector3dUtils::IsParallel tests it.
OwnerPtr<IPlane> IPlane::Create(const Vector3d& origin, const Vector3d& dirU, const Vector3d& dirV,
                                const Intervald& rangeU, const Intervald& rangeV)
{
    if (!IsFinite(origin) || !IsFinite(dirU) || !IsFinite(dirV) || Vector3dUtils::IsParallel(dirU, dirV))
    {
        return OwnerPtr<IPlane>();
    }
    Vector3d u = dirU;
    Vector3d normal = dirU.GetNormalized().Cross(dirV.GetNormalized());
    if (!u.Normalize() || !normal.Normalize())
    {
        return OwnerPtr<IPlane>();
    }
    return OwnerPtr<IPlane>(new MemoryPlane(origin, u, normal.Cross(u), normal, rangeU, rangeV));
}

OwnerPtr<IFace> IFace::Create(const std::vector<Vector3d>& boundary)
{
    const Vector3d normal = BoundaryNormal(boundary);
    if (normal.IsZero())
    {
        return OwnerPtr<IFace>();
    }
    return OwnerPtr<IFace>(new MemoryFace(boundary, normal));
}

// ---------------------------------------------------------------------------------------------------------------
// Projection

// The plane's ranges do not bound the projection.
bool AlgorithmProject::Project(const Vector3d& point, const IPlane* plane, Vector2d& uv, Vector3d& projected)
{
    if (!plane || !IsFinite(point))
    {
        return false;
    }
    const Vector3d origin = plane->GetOrigin();
    const Vector3d u = plane->GetDirectionU();
    const Vector3d v = plane->GetDirectionV();
    const Vector3d offset = point - origin;
    const Vector2d coordinates(offset.Dot(u), offset.Dot(v));
    if (!IsFinite(coordinates))
    {
        return false;
    }
    uv = coordinates;
    projected = origin + u * coordinates.X + v * coordinates.Y;
    return true;
}

// The segment between the projected end points (a curved curve becomes its chord); empty when they are
// within LENGTH_EPS of each other.
OwnerPtr<ICurve2d> AlgorithmProject::Project(const ICurve3d* curve, const IPlane* plane)
{
    if (!curve || !plane)
    {
        return OwnerPtr<ICurve2d>();
    }
    Vector2d start;
    Vector2d end;
    Vector3d projected;
    if (!Project(curve->GetStartPoint(), plane, start, projected) ||
        !Project(curve->GetEndPoint(), plane, end, projected))
    {
        return OwnerPtr<ICurve2d>();
    }
    if (!((end - start).Length() > Constants::LENGTH_EPS))
    {
        return OwnerPtr<ICurve2d>();
    }
    return OwnerPtr<ICurve2d>(new MemorySegment2d(start, end));
}

// The face's vertices are classified by their signed distance to the plane (within LENGTH_EPS they lie on
// it); the crossings are the vertices on the plane and the points where edges pass through it. The segment
// runs along plane normal x face normal from the first crossing to the last, so for a face that is not
// convex it spans the outermost crossings. Empty when the face lies in the plane, stays on one side of it,
// or touches it in a single point.
OwnerPtr<ICurve3d> AlgorithmProject::Project(const IPlane* plane, const IFace* face)
{
    if (!plane || !face)
    {
        return OwnerPtr<ICurve3d>();
    }
    const std::vector<Vector3d>& boundary = face->GetBoundary();
    Vector3d direction = plane->GetNormal().Cross(face->GetNormal());
    if (boundary.size() < 3 || Vector3dUtils::IsParallel(plane->GetNormal(), face->GetNormal()) ||
        !direction.Normalize())
    {
        return OwnerPtr<ICurve3d>();
    }

    const Vector3d origin = plane->GetOrigin();
    const Vector3d normal = plane->GetNormal();
    std::vector<double> distances;
    distances.reserve(boundary.size());
    for (const Vector3d& point : boundary)
    {
        const double distance = (point - origin).Dot(normal);
        distances.push_back(std::fabs(distance) <= Constants::LENGTH_EPS ? 0.0 : distance);
    }

    std::vector<Vector3d> crossings;
    for (std::size_t i = 0; i < boundary.size(); ++i)
    {
        const std::size_t j = (i + 1) % boundary.size();
        const double di = distances[i];
        const double dj = distances[j];
        if (di == 0.0)
        {
            crossings.push_back(boundary[i]);
        }
        else if ((di < 0.0 && dj > 0.0) || (di > 0.0 && dj < 0.0))
        {
            const double t = di / (di - dj);
            crossings.push_back(boundary[i] + (boundary[j] - boundary[i]) * t);
        }
    }
    if (crossings.size() < 2)
    {
        return OwnerPtr<ICurve3d>();
    }

    auto along = [&direction, &crossings](const Vector3d& point)
    { return (point - crossings.front()).Dot(direction); };
    const auto [first, last] =
        std::minmax_element(crossings.begin(), crossings.end(),
                            [&along](const Vector3d& a, const Vector3d& b) { return along(a) < along(b); });
    OwnerPtr<ILine3d> line = ILine3d::Create(*first, *last);
    if (!line)
    {
        return OwnerPtr<ICurve3d>();
    }
    return OwnerPtr<ICurve3d>(std::move(line));
}

// ---------------------------------------------------------------------------------------------------------------
// Point in polygon

// Only the first loop counts; its vertices are the start points of its curves. The boundary test comes
// first (distance to an edge within the tolerance), then an even-odd crossing test.
int AlgorithmPositionJudge::GetPosition(const Vector2d& point, const IPolygon* polygon, double tolerance)
{
    if (!polygon || polygon->GetLoops().empty() || !polygon->GetLoops().front())
    {
        return -1;
    }
    std::vector<Vector2d> vertices;
    for (const OwnerPtr<ICurve2d>& curve : polygon->GetLoops().front()->GetCurves())
    {
        if (curve)
        {
            vertices.push_back(curve->GetStartPoint());
        }
    }
    if (vertices.empty())
    {
        return -1;
    }
    if (!IsFinite(point))
    {
        return 0;
    }
    const double limit = std::isnan(tolerance) ? 0.0 : std::max(tolerance, 0.0);
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        if (DistanceToSegment(point, vertices[i], vertices[(i + 1) % vertices.size()]) <= limit)
        {
            return 2;
        }
    }
    bool inside = false;
    for (std::size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++)
    {
        const Vector2d& a = vertices[i];
        const Vector2d& b = vertices[j];
        if ((a.Y > point.Y) != (b.Y > point.Y))
        {
            const double x = a.X + (point.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            if (point.X < x)
            {
                inside = !inside;
            }
        }
    }
    return inside ? 1 : 0;
}

} // namespace zorv
