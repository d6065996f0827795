#pragma once
// Curves, planes, faces and the geometric algorithms of the host.
//
// Contracts the module relies on:
// - curve parameters are arc length: a curve made by Create runs from parameter 0 at its start to its
//   length; SetParameterRange may widen a range past the original ends; GetPoint(t) is the point at arc
//   length t from parameter 0; tangents are unit vectors along increasing parameter;
// - IArc3d::Create takes the start point, the end point and a point on the arc between them, in that
//   order, and gives an empty pointer for collinear or coincident points; its angles are radians and
//   |end angle - start angle| is the sweep;
// - every Create that takes a curve or a face by reference copies it;
// - AlgorithmProject::Project fails only for a missing plane, degenerate input or a non-finite point.

#include "zorv/Math.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace zorv
{

class ICurve3d : public IObject
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::ICurve3d")
    virtual ~ICurve3d() = default;

    virtual Vector3d GetStartPoint() const = 0;
    virtual Vector3d GetEndPoint() const = 0;
    // The point at the middle parameter of the current range.
    virtual Vector3d GetMiddlePoint() const = 0;
    virtual Vector3d GetPoint(double parameter) const = 0;
    virtual Vector3d GetTangent(double parameter) const = 0;
    virtual Vector3d GetStartTangent() const = 0;
    virtual Vector3d GetEndTangent() const = 0;
    virtual double GetLength() const = 0;
    virtual double GetStartParameter() const = 0;
    virtual double GetEndParameter() const = 0;
    virtual Intervald GetParameterRange() const = 0;
    // False for a reversed (or empty) range; the curve then stays as it was.
    virtual bool SetParameterRange(const Intervald& range) = 0;
    // The parameter of the point of the curve (its unbounded carrier) nearest to the given point.
    virtual double GetParameterOf(const Vector3d& point) const = 0;
    virtual OwnerPtr<ICurve3d> Clone() const = 0;
    virtual void Transform(const Matrix4d& matrix) = 0;
};

class ILine3d : public ICurve3d
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::ILine3d")
    // Parameters 0..length; empty for coincident points.
    static OwnerPtr<ILine3d> Create(const Vector3d& start, const Vector3d& end);
    // Unit direction from start to end.
    virtual Vector3d GetDirection() const = 0;
};

class IArc3d : public ICurve3d
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IArc3d")
    // Through start, then onArc, to end; empty for collinear or coincident points.
    static OwnerPtr<IArc3d> Create(const Vector3d& start, const Vector3d& end, const Vector3d& onArc);

    virtual Vector3d GetCenter() const = 0;
    virtual double GetRadius() const = 0;
    // Unit normal about which the arc runs counterclockwise from start to end.
    virtual Vector3d GetNormal() const = 0;
    // Radians about the normal from the arc's reference axis.
    virtual double GetStartAngle() const = 0;
    virtual double GetEndAngle() const = 0;
    // The radius becomes the value: centre, normal and angles stay, the parameter range scales with it.
    virtual void SetRadius(double radius) = 0;
};

// A curve in the (U, V) coordinates of a plane.
class ICurve2d
{
public:
    virtual ~ICurve2d() = default;
    virtual Vector2d GetStartPoint() const = 0;
    virtual Vector2d GetEndPoint() const = 0;
    virtual OwnerPtr<ICurve2d> Clone() const = 0;
};

// A closed chain of 2D curves.
class IPolyCurve
{
public:
    virtual ~IPolyCurve() = default;
    // The curves in order; empty when one does not end where the next (or, for the last, the first) starts.
    static OwnerPtr<IPolyCurve> Create(std::vector<OwnerPtr<ICurve2d>> curves);
    virtual const std::vector<OwnerPtr<ICurve2d>>& GetCurves() const = 0;
};

class IPolygon
{
public:
    virtual ~IPolygon() = default;
    static OwnerPtr<IPolygon> Create();
    virtual void AddPolyCurve(OwnerPtr<IPolyCurve> loop) = 0;
    virtual const std::vector<OwnerPtr<IPolyCurve>>& GetLoops() const = 0;
};

class IPlane
{
public:
    virtual ~IPlane() = default;
    // Directions derived from the normal as Coordinate3d(origin, normal) derives X and Y; empty for a zero
    // normal.
    static OwnerPtr<IPlane> Create(const Vector3d& origin, const Vector3d& normal, const Intervald& rangeU,
                                   const Intervald& rangeV);
    // Spanned by dirU and dirV; empty when they are parallel or either is zero.
    static OwnerPtr<IPlane> Create(const Vector3d& origin, const Vector3d& dirU, const Vector3d& dirV,
                                   const Intervald& rangeU, const Intervald& rangeV);

    virtual Vector3d GetOrigin() const = 0;
    // Unit first direction.
    virtual Vector3d GetDirectionU() const = 0;
    // Unit second direction, square to the first within the plane.
    virtual Vector3d GetDirectionV() const = 0;
    // Unit, dirU x dirV.
    virtual Vector3d GetNormal() const = 0;
    virtual Intervald GetRangeU() const = 0;
    virtual Intervald GetRangeV() const = 0;
    virtual OwnerPtr<IPlane> Clone() const = 0;
};

// A planar face bounded by one polygon.
class IFace
{
public:
    virtual ~IFace() = default;
    // Vertices of the boundary in order (at least three, not collinear); empty otherwise.
    static OwnerPtr<IFace> Create(const std::vector<Vector3d>& boundary);

    virtual const std::vector<Vector3d>& GetBoundary() const = 0;
    // Unit normal (right-handed about the boundary order).
    virtual Vector3d GetNormal() const = 0;
    virtual Vector3d GetCenter() const = 0;
    virtual void Transform(const Matrix4d& matrix) = 0;
    virtual OwnerPtr<IFace> Clone() const = 0;
};

class AlgorithmProject
{
public:
    // Orthogonal projection of a point onto a plane: uv in the plane's (U, V) about its origin.
    static bool Project(const Vector3d& point, const IPlane* plane, Vector2d& uv, Vector3d& projected);
    // The curve in the plane's coordinates; empty on failure or for a curve that projects to a point.
    static OwnerPtr<ICurve2d> Project(const ICurve3d* curve, const IPlane* plane);
    // The segment where a planar face meets the plane, bounded by the face; empty when they do not meet
    // in a segment (also when the face lies in the plane or is parallel to it).
    static OwnerPtr<ICurve3d> Project(const IPlane* plane, const IFace* face);
};

class AlgorithmPositionJudge
{
public:
    // 0 outside, 1 inside, 2 on the boundary within the tolerance, -1 no polygon (or an empty one).
    static int GetPosition(const Vector2d& point, const IPolygon* polygon, double tolerance);
};

} // namespace zorv
