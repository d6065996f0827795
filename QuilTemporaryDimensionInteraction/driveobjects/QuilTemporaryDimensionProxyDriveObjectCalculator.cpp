/*
 * Turns a value typed into a temporary dimension into a new position for the point being drawn,
 * then moves the dimensions' reference frames to match. Each Calculate reads the value and
 * dimension id from the drive object, so they must be recorded there first. It checks the drive
 * state, works out one point, stores it only if it passes the bounds check, and hands over to
 * UpdateDimensions. That step reads the points back from the proxy, so it has to follow the store.
 * When the dimension is of a kind the calculator does not handle, the answer is true and nothing
 * moves.
 */
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectCalculator.h"

#include "DriveObjectStatus.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionValueLimits.h"

#include "zorv/DevService.h"
#include "zorv/Geometry.h"
#include "zorv/ObjectModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// The reference as the sibling's proxy reference, or null for any other kind.
quil::TemporaryDimensionProxyReference* AsProxyReference(quil::ITemporaryDimensionReference* pReference)
{
    // Null goes in and comes out quietly, so callers need a single test for both a missing
    // reference and one of another kind.
    if (!pReference)
    {
        return nullptr;
    }
    return static_cast<quil::TemporaryDimensionProxyReference*>(
        pReference->QueryObject(quil::TemporaryDimensionProxyReference::ClassType()));
}

// N = U x R of the view: the normal of the drawing plane.
zorv::Vector3d GetDrawingNormal(const zorv::IModelView* pModelView)
{
    // The order of the factors matters: with R along X and U along Y the result is -Z, not +Z. The
    // angles and the turning sense of the arcs below are all taken about this vector.
    return pModelView->GetUpDirection().Cross(pModelView->GetRightDirection());
}

// The recorded value must be a number before anything is computed from it.
bool CheckTypedValue(double value)
{
    // A NaN or infinity would spread through every later product and sum, so it is stopped before
    // the geometry begins.
    if (!quil::IsFiniteValue(value))
    {
        QUIL_WARN(L"输入值无效");
        return false;
    }
    return true;
}

// A computed point is written only when it is finite and within the model's bound.
bool CheckComputedPoint(const zorv::Vector3d& point)
{
    if (!quil::IsWithinModelLimit(point))
    {
        QUIL_WARN(L"计算结果超出模型范围");
        return false;
    }
    return true;
}

void SetProxyFrame(quil::ITemporaryDimension* pDimension, int referenceIndex, const zorv::Vector3d& origin,
                   const zorv::Vector3d& normal)
{
    // References of other kinds are left where they are. Nothing is redrawn here: the caller sets
    // all frames of a dimension and then refreshes it once.
    if (quil::TemporaryDimensionProxyReference* pReference =
            AsProxyReference(pDimension->GetReference(referenceIndex)))
    {
        pReference->SetCoordinate(zorv::Coordinate3d(origin, normal));
    }
}

// The arc's own dimensions follow the moved point: the arc-by-three-points dimension stands at the start,
// end and on-arc points, the radius dimension at the quarter point and the centre, as they were built.
// Null entries are warned; an arc that cannot be made leaves the radius dimension as it was.
void ReseatArcDimensions(const zorv::IModelView* pModelView,
                         quil::TemporaryDimensionProxyDriveObjectBase* pProxy)
{
    zorv::Vector3d start;
    zorv::Vector3d end;
    zorv::Vector3d onArc;
    // The getters run in order and stop at the first failure. The loop still runs without the
    // points, but then it only reports null entries.
    const bool hasPoints =
        pProxy->GetStartPoint(start) && pProxy->GetEndPoint(end) && pProxy->GetOnArcPoint(onArc);
    const zorv::Vector3d normal = GetDrawingNormal(pModelView);
    for (quil::ITemporaryDimension* pDimension : pProxy->GetTemporaryDimensions())
    {
        if (!pDimension)
        {
            QUIL_WARN(L"dimension为空");
            continue;
        }
        if (!hasPoints)
        {
            continue;
        }
        if (zorv::Query<quil::ITemporaryArcBy3PtsDimension>(pDimension))
        {
            SetProxyFrame(pDimension, 0, start, normal);
            SetProxyFrame(pDimension, 1, end, normal);
            SetProxyFrame(pDimension, 2, onArc, normal);
            pDimension->Refresh();
        }
        else if (zorv::Query<quil::ITemporaryRadiusDimension>(pDimension))
        {
            // The on-arc point is the last argument, after both ends. The arc is built only to
            // obtain the quarter point and the centre, and is released at the end of this branch.
            zorv::OwnerPtr<zorv::IArc3d> opArc = zorv::IArc3d::Create(start, end, onArc);
            if (!opArc)
            {
                continue;
            }
            const double quarter = (opArc->GetEndParameter() - opArc->GetStartParameter()) * 0.25;
            SetProxyFrame(pDimension, 0, opArc->GetPoint(quarter), normal);
            SetProxyFrame(pDimension, 1, opArc->GetCenter(), normal);
            pDimension->Refresh();
        }
    }
}

} // namespace

namespace quil
{

// ---------------------------------------------------------------------------------------------------------
// Point calculator

// The target reference's origin is carried along the other reference's Z axis to the typed distance from
// the other reference, its offset across that axis kept; on a host the edge or anchor position is turned back
// into the insertion point.
bool ProxyDriveObjectPointCalculator::Calculate(zorv::IModelView* pModelView,
                                                TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    if (pProxyDriveObject->m_driveObjectStatus != SelectingFirstPoint)
    {
        QUIL_WARN(L"状态异常");
        return false;
    }
    const double value = pProxyDriveObject->m_dimensionValue;
    // The id is the one stored with the typed value, so this finds the dimension the user typed
    // into.
    ITemporaryDimension* pDimension =
        pProxyDriveObject->GetTemporaryDimension(pProxyDriveObject->GetDimensionId());
    if (!pDimension)
    {
        QUIL_WARN(L"dimension 无效");
        return false;
    }
    if (!CheckTypedValue(value))
    {
        return false;
    }
    ITemporaryLengthDimension* pLengthDimension = zorv::Query<ITemporaryLengthDimension>(pDimension);
    if (!pLengthDimension)
    {
        // Nothing to compute for another kind of dimension; this counts as success, not as a
        // failure.
        return true;
    }

    const ITemporaryDimensionReference* pTargetRef = pLengthDimension->GetTargetReference();
    if (!pTargetRef)
    {
        QUIL_WARN(L"pTargetRef为空");
        return false;
    }
    const ITemporaryDimensionReference* pOtherRef = pLengthDimension->GetOtherReference();
    if (!pOtherRef)
    {
        QUIL_WARN(L"pOtherRef为空");
        return false;
    }
    const zorv::Coordinate3d targetFrame = pTargetRef->GetCoordinate(pModelView);
    const zorv::Coordinate3d otherFrame = pOtherRef->GetCoordinate(pModelView);
    const zorv::Vector3d& target = targetFrame.GetOrigin();
    const zorv::Vector3d& other = otherFrame.GetOrigin();

    zorv::Vector3d along;
    zorv::Vector3d across;
    // Splits the offset between the references into a part along the measuring axis and a part
    // across it. With the other reference at the origin, its Z axis along X and the target at (30,
    // 40, 0), along is (30, 0, 0) and across is (0, 40, 0).
    zorv::Vector3dUtils::Decompose(target - other, otherFrame.GetZ(), along, across);
    zorv::Vector3d alongDir = along;
    if (!alongDir.Normalize())
    {
        // The target lies in the other reference's plane: no side to measure to.
        return false;
    }
    // Only the part along the axis is replaced. In the example above a typed 50 gives (50, 40, 0).
    // Because alongDir points from the other reference to the target, a positive value keeps the
    // target on its present side.
    const zorv::Vector3d q = other + across + alongDir * value;

    zorv::Vector3d point = q;
    if (pProxyDriveObject->IsOnHost())
    {
        // The width, direction and insertion type exist only in the point proxy, so the general
        // pointer has to be resolved to that class before the offset can be found.
        TemporaryDimensionPointProxyDriveObject* pPointProxyDriveObj =
            zorv::Query<TemporaryDimensionPointProxyDriveObject>(pProxyDriveObject);
        if (!pPointProxyDriveObj)
        {
            QUIL_WARN(L"pPointProxyDriveObj为空");
            return false;
        }
        const double halfWidth = pPointProxyDriveObj->m_width * 0.5;
        const zorv::Vector3d& direction = pPointProxyDriveObj->m_objectDirection;
        const int insertType = pPointProxyDriveObj->m_insertType;
        // Checked ahead of both branches, so an unknown type is refused even where the second
        // branch would not use it.
        if (insertType != 0 && insertType != 1 && insertType != 2)
        {
            QUIL_WARN(L"未知的插入类型");
            return false;
        }
        // Here the insertion type alone picks the side. With q at (50, 40, 0), the direction along
        // X and a width of 10, type 0 gives (55, 40, 0), type 2 gives (45, 40, 0) and type 1 keeps
        // q.
        if (pPointProxyDriveObj->m_bUseTargetPoint)
        {
            if (insertType == 0)
            {
                point = q + direction * halfWidth;
            }
            else if (insertType == 2)
            {
                point = q - direction * halfWidth;
            }
        }
        else
        {
            // The sign makes the offset independent of which way the direction faces. With
            // alongDir along X and half a width of 5, direction X gives +1 and direction -X gives
            // -1, and both move the point by 5 along X, away from the other reference. A direction
            // at right angles to alongDir takes the -1 case.
            const double sign =
                zorv::MathUtils::IsGreaterThan(alongDir.Dot(direction), 0.0, zorv::Constants::DOUBLE_EPS)
                    ? 1.0
                    : -1.0;
            point = q + direction * (sign * halfWidth);
        }
    }

    // The check comes before SetPoint, so a refused value leaves the proxy's point and its
    // dimensions as they were.
    if (!CheckComputedPoint(point))
    {
        return false;
    }
    pProxyDriveObject->SetPoint(0, point);
    return UpdateDimensions(pModelView, pProxyDriveObject);
}

bool ProxyDriveObjectPointCalculator::UpdateDimensions(
    zorv::IModelView* pModelView, TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    // This proxy has one point, so each proxy reference of a length dimension is seated on it.
    // References of other kinds stay in place and the measured length changes accordingly.
    const zorv::Vector3d point0 = pProxyDriveObject->GetPoint(0);
    for (ITemporaryDimension* pDimension : pProxyDriveObject->GetTemporaryDimensions())
    {
        ITemporaryLengthDimension* pLengthDimension = zorv::Query<ITemporaryLengthDimension>(pDimension);
        if (!pLengthDimension)
        {
            continue;
        }
        for (ITemporaryDimensionReference* pReference :
             {pLengthDimension->GetTargetReference(), pLengthDimension->GetOtherReference()})
        {
            if (TemporaryDimensionProxyReference* pProxyReference = AsProxyReference(pReference))
            {
                // Only the origin is replaced. The Z axis is read back and kept, because it is the
                // direction along which the dimension measures.
                const zorv::Coordinate3d frame = pProxyReference->GetCoordinate(nullptr);
                pProxyReference->SetCoordinate(zorv::Coordinate3d(point0, frame.GetZ()));
            }
        }
        // Refreshed after both references have been handled, so the dimension does not see one new
        // and one old frame.
        pLengthDimension->Refresh();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Linear calculator

// A typed angle turns the line about point 0 to that angle from U about N, its length kept; a typed length
// puts point 1 at that distance from the other reference on the ray through the target reference.
bool ProxyDriveObjectLinearCalculator::Calculate(zorv::IModelView* pModelView,
                                                 TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    if (pProxyDriveObject->m_driveObjectStatus != SelectingSecondPoint)
    {
        QUIL_WARN(L"状态异常");
        return false;
    }
    const double value = pProxyDriveObject->m_dimensionValue;
    ITemporaryDimension* pDimension =
        pProxyDriveObject->GetTemporaryDimension(pProxyDriveObject->GetDimensionId());
    if (!pDimension)
    {
        QUIL_WARN(L"dimension 无效");
        return false;
    }
    if (!CheckTypedValue(value))
    {
        return false;
    }
    // The angle kind is tried first and the length kind only if that fails, so exactly one of the
    // two branches below applies.
    ITemporaryArcDimension* pArcDimension = zorv::Query<ITemporaryArcDimension>(pDimension);
    ITemporaryLengthDimension* pLengthDimension =
        pArcDimension ? nullptr : zorv::Query<ITemporaryLengthDimension>(pDimension);
    if (!pArcDimension && !pLengthDimension)
    {
        return true;
    }

    const zorv::Vector3d point0 = pProxyDriveObject->GetPoint(0);
    const zorv::Vector3d point1 = pProxyDriveObject->GetPoint(1);
    const zorv::Vector3d up = pModelView->GetUpDirection();
    const zorv::Vector3d normal = GetDrawingNormal(pModelView);

    zorv::Vector3d newPoint1;
    if (pArcDimension)
    {
        // The angle is counted from the view's up direction, not from its right. With R along X
        // and U along Y, N is -Z, and a right-handed turn of 90 degrees about it takes Y to X: a
        // line of length 100 from (10, 10, 0) then ends at (110, 10, 0).
        const zorv::Vector3d direction =
            zorv::Vector3dUtils::RotateVectorAroundAxis(up, normal, zorv::MathUtils::AngleToRadians(value));
        // The length comes from the old point 1, which must therefore be read before SetPoint
        // replaces it. A line of zero length stays at point 0 for any angle.
        newPoint1 = point0 + direction * zorv::Vector3dUtils::Distance(point0, point1);
    }
    else
    {
        const ITemporaryDimensionReference* pTargetRef = pLengthDimension->GetTargetReference();
        if (!pTargetRef)
        {
            QUIL_WARN(L"pTargetRef为空");
            return false;
        }
        const ITemporaryDimensionReference* pOtherRef = pLengthDimension->GetOtherReference();
        if (!pOtherRef)
        {
            QUIL_WARN(L"pOtherRef为空");
            return false;
        }
        const zorv::Vector3d target = pTargetRef->GetCoordinate(pModelView).GetOrigin();
        const zorv::Vector3d other = pOtherRef->GetCoordinate(pModelView).GetOrigin();
        // Unlike the point calculator, this uses the full offset between the two origins without
        // splitting it. With the other reference at the origin and the target at (30, 40, 0), the
        // direction is (0.6, 0.8, 0), and a typed 100 gives (60, 80, 0).
        zorv::Vector3d direction = target - other;
        if (!direction.Normalize())
        {
            // The two references coincide: no ray to measure along.
            return false;
        }
        newPoint1 = other + direction * value;
    }

    // One check serves both branches, and point 1 is untouched if it fails.
    if (!CheckComputedPoint(newPoint1))
    {
        return false;
    }
    pProxyDriveObject->SetPoint(1, newPoint1);
    return UpdateDimensions(pModelView, pProxyDriveObject);
}

bool ProxyDriveObjectLinearCalculator::UpdateDimensions(
    zorv::IModelView* pModelView, TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    bool result = true;
    // The angle and the length dimensions both depend on point 1, so all of them are reseated
    // whichever one received the typed value.
    for (ITemporaryDimension* pDimension : pProxyDriveObject->GetTemporaryDimensions())
    {
        if (!pDimension)
        {
            QUIL_WARN(L"dimension为空");
            continue;
        }
        if (ITemporaryArcDimension* pArcDimension = zorv::Query<ITemporaryArcDimension>(pDimension))
        {
            result = UpdateArcDimension(pModelView, pProxyDriveObject, pArcDimension);
            if (!result)
            {
                QUIL_WARN(L"更新角度标注失败");
            }
        }
        else if (ITemporaryLengthDimension* pLengthDimension =
                     zorv::Query<ITemporaryLengthDimension>(pDimension))
        {
            result = UpdateLengthDimension(pModelView, pProxyDriveObject, pLengthDimension);
            if (!result)
            {
                QUIL_WARN(L"更新长度标注失败");
            }
        }
    }
    return result;
}

bool ProxyDriveObjectLinearCalculator::UpdateArcDimension(
    zorv::IModelView* pModelView, TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject,
    ITemporaryArcDimension* pArcDimension)
{
    if (!pArcDimension)
    {
        QUIL_WARN(L"pArcDimension为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    zorv::OwnerPtr<zorv::IPlane> opPlane = pModelView->GetWorkPlane();
    if (!opPlane)
    {
        QUIL_WARN(L"opPlane为空");
        return false;
    }
    const zorv::Vector3d up = pModelView->GetUpDirection();
    const zorv::Vector3d normal = GetDrawingNormal(pModelView);

    const zorv::Vector3d point0 = pProxyDriveObject->GetPoint(0);
    const zorv::Vector3d point1 = pProxyDriveObject->GetPoint(1);
    zorv::Vector2d uv0;
    zorv::Vector2d uv1;
    zorv::Vector3d projected0;
    zorv::Vector3d projected1;
    if (!zorv::AlgorithmProject::Project(point0, opPlane.get(), uv0, projected0) ||
        !zorv::AlgorithmProject::Project(point1, opPlane.get(), uv1, projected1))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    // The direction is taken between the projected points, so a difference in depth between the
    // line's ends does not tilt the reference axes out of the work plane. The reference origins
    // below still use the unprojected points.
    zorv::Vector3d lineDir = projected1 - projected0;
    lineDir.Normalize();

    if (TemporaryDimensionProxyReference* pTarget = AsProxyReference(pArcDimension->GetTargetReference()))
    {
        // The target's axis follows the line while the other reference's axis stays on the up
        // direction. The angle between them is thus counted from U, the same zero direction that
        // Calculate uses.
        pTarget->SetCoordinate(zorv::Coordinate3d(point1, lineDir, -normal));
    }
    if (TemporaryDimensionProxyReference* pOther = AsProxyReference(pArcDimension->GetOtherReference()))
    {
        pOther->SetCoordinate(zorv::Coordinate3d(point0, up, -normal));
    }
    // Both frames have to be in place first, since the angle depends on the two axes together.
    pArcDimension->Refresh();
    return true;
}

// Each proxy reference stands at its own point with its Z axis along the projected line.
bool ProxyDriveObjectLinearCalculator::UpdateLengthDimension(
    zorv::IModelView* pModelView, TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject,
    ITemporaryLengthDimension* pLengthDimension)
{
    if (!pLengthDimension)
    {
        QUIL_WARN(L"pLengthDimension为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    // Either pointer may be null when that end refers to something other than the proxy; that end
    // is then skipped below and keeps its own position.
    TemporaryDimensionProxyReference* pTarget = AsProxyReference(pLengthDimension->GetTargetReference());
    TemporaryDimensionProxyReference* pOther = AsProxyReference(pLengthDimension->GetOtherReference());

    zorv::OwnerPtr<zorv::IPlane> opPlane = pModelView->GetWorkPlane();
    if (!opPlane)
    {
        QUIL_WARN(L"opPlane为空");
        return false;
    }
    zorv::Vector2d uv0;
    zorv::Vector2d uv1;
    zorv::Vector3d projected0;
    zorv::Vector3d projected1;
    // The projection needs the uv outputs as arguments, but only the projected 3D points are used
    // afterwards.
    if (!zorv::AlgorithmProject::Project(pProxyDriveObject->GetPoint(0), opPlane.get(), uv0, projected0) ||
        !zorv::AlgorithmProject::Project(pProxyDriveObject->GetPoint(1), opPlane.get(), uv1, projected1))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    zorv::Vector3d lineDir = projected1 - projected0;
    lineDir.Normalize();

    if (pTarget)
    {
        const int targetIndex = pTarget->GetPointIndex();
        // The unsigned cast covers both bounds in one test: -1 turns into a very large number and
        // is refused like 2. Only 0 and 1 name an end of the line.
        if (static_cast<unsigned int>(targetIndex) > 1u)
        {
            QUIL_WARN(L"targetIndex无效");
            return false;
        }
        pTarget->SetCoordinate(zorv::Coordinate3d(pProxyDriveObject->GetPoint(targetIndex), lineDir));
    }
    if (pOther)
    {
        const int otherIndex = pOther->GetPointIndex();
        if (static_cast<unsigned int>(otherIndex) > 1u)
        {
            QUIL_WARN(L"otherIndex无效");
            return false;
        }
        pOther->SetCoordinate(zorv::Coordinate3d(pProxyDriveObject->GetPoint(otherIndex), lineDir));
    }
    pLengthDimension->Refresh();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Arc calculators

bool IsCounterClockwise(const zorv::Vector3d& start, const zorv::Vector3d& end, const zorv::Vector3d& onArc,
                        const zorv::Vector3d& normal)
{
    // True when the path from start over onArc to end turns counter-clockwise, seen with the
    // normal pointing at the viewer. With normal Z, start (1, 0, 0), onArc (0, 1, 0) and end (-1,
    // 0, 0), the cross product has a positive Z part and the answer is true.
    zorv::Vector3d toEnd = end - start;
    toEnd.Normalize();
    zorv::Vector3d toOnArc = onArc - start;
    toOnArc.Normalize();
    // An on-arc point that sits on the start shows no turning sense. It gives false, as do three
    // points in a line, whose cross product is zero.
    if (toOnArc.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        return false;
    }
    return zorv::MathUtils::IsGreaterThan(toOnArc.Cross(toEnd).Dot(normal), 0.0, zorv::Constants::DOUBLE_EPS);
}

// A typed radius puts the on-arc point on the circle of that radius through start and end, on the side
// where it lies, keeping a minor arc minor and a major arc major.
bool ProxyDriveObjectArcBy3PtsCalculator::Calculate(zorv::IModelView* pModelView,
                                                    TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    if (pProxyDriveObject->m_driveObjectStatus != SelectingThirdPoint)
    {
        QUIL_WARN(L"状态异常");
        return false;
    }
    const double value = pProxyDriveObject->m_dimensionValue;
    ITemporaryDimension* pDimension =
        pProxyDriveObject->GetTemporaryDimension(pProxyDriveObject->GetDimensionId());
    if (!pDimension)
    {
        QUIL_WARN(L"dimension 无效");
        return false;
    }
    // The points are fetched before the dimension's kind is tested, so a proxy that lacks one of
    // them fails even for a dimension that would need no change.
    const zorv::Vector3d normal = GetDrawingNormal(pModelView);

    zorv::Vector3d start;
    if (!pProxyDriveObject->GetStartPoint(start))
    {
        QUIL_WARN(L"获取起点失败");
        return false;
    }
    zorv::Vector3d end;
    if (!pProxyDriveObject->GetEndPoint(end))
    {
        QUIL_WARN(L"获取终点失败");
        return false;
    }
    zorv::Vector3d onArc;
    if (!pProxyDriveObject->GetOnArcPoint(onArc))
    {
        QUIL_WARN(L"获取弧上点失败");
        return false;
    }
    if (!zorv::Query<ITemporaryRadiusDimension>(pDimension))
    {
        return true;
    }

    // Flipping the normal with the turning sense makes the cross product below point from the
    // chord towards the arc in both cases.
    const zorv::Vector3d arcNormal = IsCounterClockwise(start, end, onArc, normal) ? normal : -normal;
    const zorv::Vector3d middle = (start + end) / 2.0;
    zorv::Vector3d chordDir = end - start;
    const double chord = chordDir.Length();
    if (!chordDir.Normalize())
    {
        // Start on end: no chord to span.
        return false;
    }
    // With start (1, 0, 0), end (-1, 0, 0) and arcNormal Z, the chord direction is -X and this
    // gives +Y, the side on which the arc lies.
    zorv::Vector3d side = chordDir.Cross(arcNormal);
    side.Normalize();

    const double half = chord * 0.5;
    const double sagitta = zorv::Vector3dUtils::Distance(middle, onArc);
    // A point inside the circle that has the chord as its diameter belongs to a minor arc,
    // wherever along the arc it was picked. For a chord of 60, a distance of 10 means minor and 80
    // means major.
    const bool minor = half > sagitta;

    // No circle with a radius below half the chord can pass through both ends. The user is told
    // the smallest usable radius, rounded to two decimals in the text.
    if (zorv::MathUtils::IsLessThan(value, half, zorv::Constants::LENGTH_EPS))
    {
        const std::wstring text = L"输入的半径值太小，参考最小值为" + zorv::StringUtil::ToWString(half, 2);
        zorv::NotificationUtils::PostNotification(
            2, zorv::TranslatorManager::Get()->Translate(L"QuilTemporaryDimensionInteraction", text), {});
        return false;
    }
    if (!CheckTypedValue(value))
    {
        return false;
    }

    // Within LENGTH_EPS below half the chord the radicand is slightly negative: a half circle then.
    const double h = std::sqrt(std::max(0.0, value * value - chord * chord * 0.25));
    // The top of a major arc lies beyond the centre, at radius plus h from the chord: 50 + 40 = 90
    // in the example. A minor arc falls short of the radius by h and gets 50 - 40 = 10.
    double t = value + h;
    // A half circle has its centre on the chord, so minor and major no longer differ and the
    // radius itself is the height.
    if (zorv::MathUtils::IsEqual(h, 0.0, zorv::Constants::LENGTH_EPS))
    {
        t = value;
    }
    else if (minor)
    {
        t = value - h;
    }

    // The circle's centre lies on the same line through the chord's middle, at t - value from it.
    const zorv::Vector3d newOnArc = middle + side * t;
    // The centre is tested as well because a very large radius can leave the on-arc point of a
    // minor arc close to the chord while the centre is far away.
    if (!CheckComputedPoint(newOnArc) || !CheckComputedPoint(middle + side * (t - value)))
    {
        return false;
    }
    // Start and end stay fixed. The stored point is now the midpoint of the arc, even if the user
    // had picked it nearer to one end.
    pProxyDriveObject->SetPoint(2, newOnArc);
    return UpdateDimensions(pModelView, pProxyDriveObject);
}

bool ProxyDriveObjectArcBy3PtsCalculator::UpdateDimensions(
    zorv::IModelView* pModelView, TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    // The frames are derived from the proxy's getters, so the new point must already be stored at
    // this time.
    ReseatArcDimensions(pModelView, pProxyDriveObject);
    return true;
}

// A typed angle puts the end-direction point at the start's radius, that many degrees from the start in the
// sense in which the arc currently runs.
bool ProxyDriveObjectArcByCenterEndPtCalculator::Calculate(
    zorv::IModelView* pModelView, TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    if (pProxyDriveObject->m_driveObjectStatus != SelectingThirdPoint)
    {
        QUIL_WARN(L"状态异常");
        return false;
    }
    const double value = pProxyDriveObject->m_dimensionValue;
    ITemporaryDimension* pDimension =
        pProxyDriveObject->GetTemporaryDimension(pProxyDriveObject->GetDimensionId());
    if (!pDimension)
    {
        QUIL_WARN(L"dimension 无效");
        return false;
    }

    zorv::Vector3d start;
    if (!pProxyDriveObject->GetStartPoint(start))
    {
        QUIL_WARN(L"获取起点失败");
        return false;
    }
    zorv::Vector3d end;
    if (!pProxyDriveObject->GetEndPoint(end))
    {
        QUIL_WARN(L"获取终点失败");
        return false;
    }
    zorv::Vector3d center;
    if (!pProxyDriveObject->GetCenterPoint(center))
    {
        QUIL_WARN(L"获取圆心点失败");
        return false;
    }
    // Needed only for the turning sense: start and end alone do not tell which of the two arcs
    // between them is meant.
    zorv::Vector3d onArc;
    if (!pProxyDriveObject->GetOnArcPoint(onArc))
    {
        QUIL_WARN(L"获取弧上点失败");
        return false;
    }
    if (!CheckTypedValue(value))
    {
        return false;
    }
    const zorv::Vector3d normal = GetDrawingNormal(pModelView);
    // Here the three-point arc dimension carries the angle; for any other kind the points stay
    // unchanged.
    if (!zorv::Query<ITemporaryArcBy3PtsDimension>(pDimension))
    {
        return true;
    }

    zorv::Vector3d startDir = start - center;
    // The radius is taken from the start point, which stays fixed, so the typed angle changes the
    // arc's extent but not its size.
    const double radius = startDir.Length();
    if (!startDir.Normalize())
    {
        // Start on centre: a circle of radius 0 has no direction to turn.
        return false;
    }
    const zorv::Vector3d axis = IsCounterClockwise(start, end, onArc, normal) ? normal : -normal;
    // With the centre at the origin, start (10, 0, 0) and a counter-clockwise arc about Z, a typed
    // 90 turns X to Y and puts the end at (0, 10, 0). A clockwise arc uses the opposite axis and
    // reaches (0, -10, 0).
    zorv::Vector3d endDir =
        zorv::Vector3dUtils::RotateVectorAroundAxis(startDir, axis, zorv::MathUtils::AngleToRadians(value));
    // Removes any change of length left by the rotation, so that the new end keeps the start's
    // radius.
    endDir.Normalize();

    const zorv::Vector3d newEnd = center + endDir * radius;
    if (!CheckComputedPoint(newEnd))
    {
        return false;
    }
    // Index 2 holds the end-direction point for this kind of arc, whereas the three-point
    // calculator keeps its on-arc point at the same index.
    pProxyDriveObject->SetPoint(2, newEnd);
    return UpdateDimensions(pModelView, pProxyDriveObject);
}

bool ProxyDriveObjectArcByCenterEndPtCalculator::UpdateDimensions(
    zorv::IModelView* pModelView, TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject)
{
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"pProxyDriveObject为空");
        return false;
    }
    // Runs after the store and rereads start, end and on-arc points, so the radius dimension
    // follows the new end as well as the angle.
    ReseatArcDimensions(pModelView, pProxyDriveObject);
    return true;
}

} // namespace quil
