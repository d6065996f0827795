/*
 * Applies a typed dimension value to the element behind the dimension and keeps the settings for
 * temporary reference points. An edit first finds the driven element and which of its ends are
 * connected, then branches on the driven type: type 1 reshapes the element through its position
 * points, type 2 rotates or moves the whole element against a reference. New positions on the
 * reshape and move paths are computed on temporary geometry and checked against the model bound
 * before the element is written. The settings are two file-level variables shared by the getters,
 * the setters, the reset and the snap test.
 */
#include "TemporaryDimensionInteractionUtils.h"

#include "BraskTemporaryDimensionCommonUtils.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionValueLimits.h"

#include "brask/Brask.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace
{

// What the connection utility answers for one end of an element, asked with outputs of its own.
struct EndConnection
{
    // The utility's own return value. It is kept apart from written, as a call can succeed without
    // giving a direction.
    bool ok = false;
    // Whether it wrote anything (a neighbour with a direction is connected there).
    bool written = false;
    zorv::Vector3d position;
    zorv::Vector3d direction;
    zorv::Vector3d connectedDirection;
};

EndConnection AskEndConnection(const zorv::IElement* pElement, brask::ConnectionPosition end)
{
    EndConnection answer;
    answer.ok = brask::BraskTemporaryDimensionCommonUtils::GetMepElementConnectPositionAndDirection(
        pElement, end, &answer.position, &answer.direction, &answer.connectedDirection);
    // A connected direction that is still zero counts as not written, which relies on a default
    // Vector3d being zero.
    answer.written = !answer.connectedDirection.IsZero(zorv::Constants::DOUBLE_EPS);
    return answer;
}

// The temporary reference point settings; in memory only.
bool s_temporaryReferencePointEnable = false;
// ResetTemporaryReferencePointEnableAndActiveTime repeats these two starting values; change both
// places together.
double s_temporaryReferencePointActiveTime = 1.0;

// Whether every point lies within the model's bound; warns when one does not.
bool ArePointsWithinModelLimit(std::initializer_list<zorv::Vector3d> points)
{
    for (const zorv::Vector3d& point : points)
    {
        if (!quil::IsWithinModelLimit(point))
        {
            QUIL_WARN(L"计算结果超出模型范围");
            return false;
        }
    }
    return true;
}

// Whether moving the element by offset keeps it within the model's bound: its position points, the ends of
// its position curve and the point its target reference stands on after the move.
bool IsMoveWithinModelLimit(const zorv::IElement* pElement, const zorv::Vector3d& offset,
                            const zorv::Vector3d& movedTarget)
{
    if (!ArePointsWithinModelLimit({movedTarget}))
    {
        return false;
    }
    // Nothing is moved yet: the offset is added to copies of the points, so a refusal leaves the
    // element as it was.
    if (const zorv::IElementPositionPoints* pPoints = pElement->GetPositionPoints())
    {
        for (int i = 0; i < pPoints->GetPointCount(); ++i)
        {
            if (!ArePointsWithinModelLimit({pPoints->GetPoint(i) + offset}))
            {
                return false;
            }
        }
    }
    const zorv::IElementPosition* pPosition = pElement->GetElementPosition();
    const zorv::IPositionGeometry* pGeometry = pPosition ? pPosition->GetPositionGeometry() : nullptr;
    if (const zorv::ICurve3d* pCurve = pGeometry ? pGeometry->GetBaseCurve() : nullptr)
    {
        // For a curve just the two ends are tested. An element with neither points nor a curve
        // passes on its target alone.
        return ArePointsWithinModelLimit({pCurve->GetStartPoint() + offset, pCurve->GetEndPoint() + offset});
    }
    return true;
}

// Gives the curve a parameter range of width extendValue, keeping the ends that may not move.
bool ResizeCurve(zorv::ICurve3d* pCurve, bool moveStart, bool moveEnd, double extendValue)
{
    if (pCurve == nullptr)
    {
        QUIL_WARN(L"非法pCurve");
        return false;
    }
    if (zorv::MathUtils::IsLessThan(extendValue, 0.0, zorv::Constants::DOUBLE_EPS))
    {
        QUIL_WARN(L"非法extendValue");
        return false;
    }

    const zorv::Intervald range = pCurve->GetParameterRange();
    const double startParameter = pCurve->GetStartParameter();
    const double endParameter = pCurve->GetEndParameter();
    zorv::Intervald newRange;
    // For a range of 0 to 10 and a width of 14, two free ends give -2 to 12, a free start gives -4
    // to 10, and a free end gives 0 to 14. The width is in the curve's parameter units, and the
    // callers pass lengths.
    if (moveStart && moveEnd)
    {
        newRange.Set(range.GetMiddle() - extendValue * 0.5, range.GetMiddle() + extendValue * 0.5);
    }
    else if (moveStart)
    {
        newRange.Set(endParameter - extendValue, endParameter);
    }
    else if (moveEnd)
    {
        newRange.Set(startParameter, startParameter + extendValue);
    }
    else
    {
        // With both ends held there is nothing to resize. The caller below returns earlier in that
        // case.
        return false;
    }
    pCurve->SetParameterRange(newRange);
    return true;
}

} // namespace

namespace quil
{

// True can also mean that there was nothing to change, for example when connections hold the
// element or the dimension kind is not handled, so it does not prove that the element now has the
// value. False means that a check or the rotate or move service failed.
bool TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
    zorv::IModelView* pModelView, const ITemporaryDimension* pDimension, double value, std::wstring& error)
{
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (pDimension == nullptr)
    {
        QUIL_WARN(L"pDimension为空");
        return false;
    }
    // NaN or an infinity would reach every point of the element and what is joined to it.
    if (!IsFiniteValue(value))
    {
        QUIL_WARN(L"输入值无效");
        return false;
    }
    zorv::IDocument* pDoc = pModelView->GetDocument();
    if (pDoc == nullptr)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    zorv::IElement* pTargetElement = pDoc->GetElement(pDimension->GetDrivenElementId());
    if (pTargetElement == nullptr)
    {
        QUIL_WARN(L"pTargetElement 为空");
        return false;
    }

    bool startConnected = false;
    bool endConnected = false;
    // An element that is not such a curve keeps both flags false, so both of its ends count as
    // free.
    if (const brask::IMepCurve* pMepCurve = brask::BraskAndZorvElementConverter::ToMepCurve(pTargetElement))
    {
        startConnected = brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
            pMepCurve, brask::ConnectionPosition_Start);
        endConnected = brask::MepCurveConnectionUtils::HasConnectionByConnectionPosition(
            pMepCurve, brask::ConnectionPosition_End);
    }

    const zorv::IElement* pDimensionElement = pDimension->GetElement();
    const TemporaryDimensionDrivedType drivedType = pDimension->GetDrivedType();
    // Type 0 is treated as an error, while an unknown type other than 0, 1 and 2 falls through to
    // a later return of true.
    if (drivedType == 0)
    {
        QUIL_WARN(L"不应该来到这里");
        return false;
    }

    if (drivedType == 1)
    {
        // Own dimension: the element is reshaped through its positioning points; connected ends stay.
        if (startConnected && endConnected)
        {
            // With both ends joined to neighbours no point may move, so the edit succeeds without
            // a change.
            return true;
        }
        zorv::IElementPositionPoints* pPositionPoints = pTargetElement->GetPositionPoints();
        if (pPositionPoints == nullptr)
        {
            QUIL_WARN(L"没有定位点?");
            return false;
        }
        const bool moveStart = !startConnected;
        const bool moveEnd = !endConnected;
        const int pointCount = pPositionPoints->GetPointCount();

        if (QuilTemporaryDimensionCommonUtils::IsLengthTemporaryDimension(pDimensionElement))
        {
            // A straight element has exactly two position points; with another count the value is
            // ignored and the call still succeeds.
            if (pointCount != 2)
            {
                return true;
            }
            zorv::OwnerPtr<zorv::ILine3d> opLine =
                zorv::ILine3d::Create(pPositionPoints->GetPoint(0), pPositionPoints->GetPoint(1));
            // The order matters: ResizeCurve refuses a null line, and the || then skips the bound
            // test that would use it. For points (0,0,0) and (10,0,0) with a connected start, a
            // value of 14 gives (0,0,0) and (14,0,0).
            if (!ResizeCurve(opLine.get(), moveStart, moveEnd, value) ||
                !ArePointsWithinModelLimit({opLine->GetStartPoint(), opLine->GetEndPoint()}))
            {
                return false;
            }
            // The element is first written here, after both checks, so a refused value leaves it
            // as it was.
            pPositionPoints->SetPoint(0, opLine->GetStartPoint());
            pPositionPoints->SetPoint(1, opLine->GetEndPoint());
            return true;
        }

        if (QuilTemporaryDimensionCommonUtils::IsArc3PtsDimension(pDimensionElement))
        {
            if (pointCount != 3)
            {
                return true;
            }
            zorv::OwnerPtr<zorv::ICurve3d> opPositionCurve =
                QuilTemporaryDimensionCommonUtils::CreatePositionCurveByControlPoint(pTargetElement);
            const zorv::IArc3d* pArc3d = zorv::Query<const zorv::IArc3d>(opPositionCurve.get());
            if (pArc3d == nullptr)
            {
                QUIL_WARN(L"pArc3d 为空");
                return false;
            }
            const double sweep = std::fabs(pArc3d->GetEndAngle() - pArc3d->GetStartAngle());
            // The sweep is the divisor in the next step, so a zero sweep has to stop here.
            if (!zorv::MathUtils::IsGreaterThan(sweep, 0.0, zorv::Constants::DOUBLE_EPS))
            {
                QUIL_WARN(L"圆弧角度为零");
                return false;
            }
            // Converts degrees into an arc length by proportion. A quarter arc of radius 10 has a
            // sweep of 1.5708 and a length of 15.708; a value of 60 is 1.0472 radians, which gives
            // 10.472, the radius times the new angle.
            const double extendValue = zorv::MathUtils::AngleToRadians(value) / sweep * pArc3d->GetLength();
            zorv::OwnerPtr<zorv::IArc3d> opArc = zorv::IArc3d::Create(
                pPositionPoints->GetPoint(0), pPositionPoints->GetPoint(1), pPositionPoints->GetPoint(2));
            if (!ResizeCurve(opArc.get(), moveStart, moveEnd, extendValue) ||
                !ArePointsWithinModelLimit(
                    {opArc->GetStartPoint(), opArc->GetEndPoint(), opArc->GetMiddlePoint()}))
            {
                return false;
            }
            // The points are stored in the order start, end, middle, the same order in which they
            // were passed to Create. Swapping them would describe a different arc at the next
            // edit.
            pPositionPoints->SetPoint(0, opArc->GetStartPoint());
            pPositionPoints->SetPoint(1, opArc->GetEndPoint());
            pPositionPoints->SetPoint(2, opArc->GetMiddlePoint());
            return true;
        }

        if (QuilTemporaryDimensionCommonUtils::IsRadiumsDimension(pDimensionElement))
        {
            // A new radius can shift both ends, so unlike in the cases above a single connection
            // is enough to leave the element unchanged.
            if (startConnected || endConnected || pointCount != 3)
            {
                return true;
            }
            if (!zorv::MathUtils::IsGreaterThan(value, 0.0, zorv::Constants::DOUBLE_EPS))
            {
                QUIL_WARN(L"非法radius");
                return false;
            }
            zorv::OwnerPtr<zorv::IArc3d> opArc3d = zorv::IArc3d::Create(
                pPositionPoints->GetPoint(0), pPositionPoints->GetPoint(1), pPositionPoints->GetPoint(2));
            if (!opArc3d)
            {
                QUIL_WARN(L"opArc3d为空");
                return false;
            }
            // The position geometry is fetched and checked before anything is written, so a
            // missing part cannot leave the base curve and the points out of step.
            zorv::IElementPosition* pElementPosition = pTargetElement->GetElementPosition();
            if (pElementPosition == nullptr)
            {
                QUIL_WARN(L"pElementPosition为空");
                return false;
            }
            zorv::IPositionGeometry* pPositionGeometry = pElementPosition->GetPositionGeometry();
            if (pPositionGeometry == nullptr)
            {
                QUIL_WARN(L"pPositionGeometry为空");
                return false;
            }
            opArc3d->SetRadius(value);
            if (!ArePointsWithinModelLimit(
                    {opArc3d->GetStartPoint(), opArc3d->GetEndPoint(), opArc3d->GetMiddlePoint()}))
            {
                return false;
            }
            // The element holds its shape twice, as a base curve and as three points; both are set
            // from the same arc so that they agree.
            pPositionGeometry->SetBaseCurve(opArc3d.get());
            pPositionPoints->SetPoint(0, opArc3d->GetStartPoint());
            pPositionPoints->SetPoint(1, opArc3d->GetEndPoint());
            pPositionPoints->SetPoint(2, opArc3d->GetMiddlePoint());
            return true;
        }
        // Other kinds of dimension on the element itself change nothing and count as success.
        return true;
    }

    if (drivedType != 2)
    {
        return true;
    }

    // Reference dimension: the element is rotated (angle) or moved (length).
    const zorv::Vector3d upDirection = pModelView->GetUpDirection();
    // Both directions come from the caller's view, while the element's geometry and the reference
    // frames below are read in the dimension's own view, which may be another one.
    const zorv::Vector3d rightDirection = pModelView->GetRightDirection();

    if (QuilTemporaryDimensionCommonUtils::IsArcTemporaryDimension(pDimensionElement))
    {
        const zorv::IModelView* pDimensionView =
            zorv::Query<const zorv::IModelView>(pDoc->GetElement(pDimension->GetModelViewId()));
        if (pDimensionView == nullptr)
        {
            QUIL_WARN(L"pModelView is nullptr");
            return false;
        }
        zorv::OwnerPtr<zorv::ICurve3d> opGeometry =
            QuilTemporaryDimensionCommonUtils::GetElementPositionGeometry(pTargetElement, pDimensionView);
        const zorv::ILine3d* pLine3d = zorv::Query<const zorv::ILine3d>(opGeometry.get());
        if (pLine3d == nullptr)
        {
            QUIL_WARN(L"pLine3d is nullptr");
            return false;
        }

        // The starting assumption for an element without connected neighbours: turn about the
        // middle and measure the angle from the view's up direction.
        zorv::Vector3d pivot = pLine3d->GetMiddlePoint();
        const zorv::Vector3d startTangent = pLine3d->GetStartTangent();
        // Turns the line so that it points to the view's right, which makes the angle independent
        // of the drawing order. With right (1,0,0), a tangent of (-1,0,0) becomes (1,0,0). A
        // tangent exactly square to the right direction gives 0 and is reversed as well.
        zorv::Vector3d direction =
            zorv::MathUtils::IsGreaterThan(startTangent.Dot(rightDirection), 0.0, zorv::Constants::DOUBLE_EPS)
                ? startTangent
                : -startTangent;
        zorv::Vector3d referenceDirection = upDirection;

        // Each end answers into outputs of its own, so that an end whose neighbour gives no direction is
        // known; the end written last wins.
        const EndConnection start = AskEndConnection(pTargetElement, brask::ConnectionPosition_Start);
        const EndConnection end = AskEndConnection(pTargetElement, brask::ConnectionPosition_End);
        for (const EndConnection* pEnd : {&start, &end})
        {
            if (pEnd->written)
            {
                pivot = pEnd->position;
                direction = pEnd->direction;
                referenceDirection = pEnd->connectedDirection;
            }
        }
        const bool startOk = start.ok;
        const bool endOk = end.ok;
        const bool startWritten = start.written;
        const bool endWritten = end.written;

        // Rotation needs at least one free end for which the utility answered. If there is none,
        // the element stays as it is and the call succeeds.
        if ((!startConnected && startOk) || (!endConnected && endOk))
        {
            // A connected end must stay: without its neighbour's direction there is no pivot at it.
            if ((startConnected && !startWritten) || (endConnected && !endWritten))
            {
                QUIL_WARN(L"连接端没有方向");
                return false;
            }
            double angle = zorv::Vector3dUtils::GetAngle(direction, referenceDirection);
            // Folds the angle into the range from 0 to 180 degrees, so 270 becomes 90.
            if (zorv::MathUtils::IsGreaterThan(angle, zorv::Constants::MATH_PI, zorv::Constants::ANGLE_EPS))
            {
                angle = zorv::Constants::MATH_2PI - angle;
            }
            // A right-handed turn about this axis carries the direction away from the reference
            // and so widens the angle between them. With reference (0,1,0) and direction (1,0,0)
            // the axis is (0,0,-1) and the angle is 90 degrees.
            zorv::Vector3d axis = referenceDirection.Cross(direction);
            if (axis.IsZero(zorv::Constants::DOUBLE_EPS))
            {
                // Parallel legs: turn about the view's normal.
                axis = upDirection.Cross(rightDirection);
            }
            const std::vector<zorv::ElementId> ids{pTargetElement->GetElementId()};
            // Only the difference is turned: at a current 90 degrees, a value of 120 rotates by 30
            // and a value of 60 by -30. The value is in degrees and the angle in radians, hence
            // the conversion before subtracting.
            return zorv::RotateUtils::RotateElements(pDoc, ids, pivot, axis,
                                                     zorv::MathUtils::AngleToRadians(value) - angle, &error);
        }
        return true;
    }

    if (QuilTemporaryDimensionCommonUtils::IsLengthTemporaryDimension(pDimensionElement))
    {
        const ITemporaryLengthDimension* pLengthDimension =
            zorv::Query<const ITemporaryLengthDimension>(pDimension);
        const ITemporaryDimensionReference* pTargetRef =
            pLengthDimension ? pLengthDimension->GetTargetReference() : nullptr;
        const ITemporaryDimensionReference* pOtherRef =
            pLengthDimension ? pLengthDimension->GetOtherReference() : nullptr;
        // A dimension that is not a length dimension leaves both references null, so this one test
        // covers that case too.
        if (pTargetRef == nullptr || pOtherRef == nullptr)
        {
            QUIL_WARN(L"Ref is nullptr");
            return false;
        }
        const zorv::IModelView* pDimensionView =
            zorv::Query<const zorv::IModelView>(pDoc->GetElement(pDimension->GetModelViewId()));
        if (pDimensionView == nullptr)
        {
            QUIL_WARN(L"pModelView is nullptr");
            return false;
        }

        const zorv::Coordinate3d targetFrame = pTargetRef->GetCoordinate(pDimensionView);
        const zorv::Coordinate3d otherFrame = pOtherRef->GetCoordinate(pDimensionView);
        const zorv::Vector3d targetOrigin = targetFrame.GetOrigin();
        const zorv::Vector3d otherOrigin = otherFrame.GetOrigin();
        const zorv::Vector3d normal = otherFrame.GetZ();
        zorv::Vector3d along;
        zorv::Vector3d across;
        // Splits the way from the other reference to the target into a part along the measuring
        // normal and a part beside it. The part beside it is kept, so the element moves just in
        // the measured direction.
        zorv::Vector3dUtils::Decompose(targetOrigin - otherOrigin, normal, along, across);
        // A zero vector has no direction to normalise, so a current distance of zero needs a
        // direction from elsewhere.
        if (along.IsZero(zorv::Constants::DOUBLE_EPS))
        {
            // The target lies in the other reference's plane: it leaves along that plane's normal.
            if (normal.IsZero(zorv::Constants::DOUBLE_EPS))
            {
                QUIL_WARN(L"参照法向为零");
                return false;
            }
            along = normal;
        }
        along.Normalize();
        // With the other origin at (0,0,0), normal (1,0,0) and the target at (5,2,0), a value of 8
        // gives a moved target of (8,2,0) and an offset of (3,0,0). The direction points to the
        // side the target is on, so a target at (-5,2,0) goes to (-8,2,0), and a negative value
        // crosses to the opposite side.
        const zorv::Vector3d movedTarget = otherOrigin + across + along * value;
        const zorv::Vector3d offset = movedTarget - targetOrigin;
        // Refused before the move service is called; the error text is not filled in this case,
        // there is just the warning in the log.
        if (!IsMoveWithinModelLimit(pTargetElement, offset, movedTarget))
        {
            return false;
        }
        // The service also receives the error text and the dimension's view, and its result is the
        // result of the edit.
        return brask::KeltMoveUtils::MoveElementWithJoining(pTargetElement, offset, pDimensionView, error);
    }
    return true;
}

bool TemporaryDimensionInteractionUtils::GetTemporaryReferencePointEnable()
{
    return s_temporaryReferencePointEnable;
}

void TemporaryDimensionInteractionUtils::SetTemporaryReferencePointEnable(bool enable)
{
    s_temporaryReferencePointEnable = enable;
}

double TemporaryDimensionInteractionUtils::GetTemporaryReferencePointActiveTime()
{
    return s_temporaryReferencePointActiveTime;
}

void TemporaryDimensionInteractionUtils::SetTemporaryReferencePointActiveTime(double activeTime)
{
    // Stored as given, with no check of the range.
    s_temporaryReferencePointActiveTime = activeTime;
}

void TemporaryDimensionInteractionUtils::ResetTemporaryReferencePointEnableAndActiveTime()
{
    s_temporaryReferencePointActiveTime = 1.0;
    s_temporaryReferencePointEnable = false;
}

// Says yes for a snap of a type other than OnCurve, and only while the setting is on. The setting
// is off until it is enabled, so by default the answer is no.
bool TemporaryDimensionInteractionUtils::IsLanchReferencePointToCreateWindowDoorHole(const zorv::ISnap* snap)
{
    if (!s_temporaryReferencePointEnable)
    {
        return false;
    }
    if (snap == nullptr)
    {
        return false;
    }
    return snap->GetSnapType() != zorv::ISnap::OnCurve;
}

} // namespace quil
