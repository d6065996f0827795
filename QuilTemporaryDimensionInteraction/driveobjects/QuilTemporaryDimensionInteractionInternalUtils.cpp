/*
 * Rounds a temporary dimension's length to a step that suits the zoom and shifts a point by the
 * rounding difference. IsAjustByTemporaryDimensionIncrementSnap answers whether this rounding
 * applies at all, and GetAllTemporaryDimensionIds gathers ids that can serve as the filter for the
 * point adjustment. The adjustment measures each listed length dimension in the view's work plane
 * and asks GetSnapLength for the rounded length. No state is kept between calls: the global snap
 * settings are read anew each time.
 */
#include "driveobjects/QuilTemporaryDimensionInteractionInternalUtils.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"

#include "zorv/DevService.h"

#include <algorithm>
#include <cmath>

namespace
{

// While this mode is on, the increment snap is refused before the snap settings are even read.
zorv::DebugMode s_closeIncrementSnap(L"CloseTemporaryDimensionIncrementSnap", L"不使用临时尺寸增量捕捉", 25,
                                     L"", QUIL_TDI_AUTHOR, QUIL_TDI_DATE);

// Used for both parameter ranges of the helper planes below, so that a projection is not limited
// to a patch around the plane's origin.
const zorv::Intervald s_unbounded(zorv::Constants::MATH_NEGINFINITY, zorv::Constants::MATH_INFINITY);

} // namespace

namespace quil
{

bool TemporaryDimensionInteractionInternalUtils::IsAjustByTemporaryDimensionIncrementSnap(
    const zorv::ISnap* snap)
{
    if (s_closeIncrementSnap.IsOn())
    {
        return false;
    }
    const zorv::ISnapSettings* pSnapSettings = zorv::ISnapSettings::GetGlobalSnapSettings();
    if (pSnapSettings == nullptr)
    {
        QUIL_WARN(L"pSnapSettings is nullptr");
        return false;
    }
    // Two separate switches are read, and the disabling one wins: with both set the answer is
    // still false.
    if (pSnapSettings->GetIncrementSnapDisabled())
    {
        return false;
    }
    if (!pSnapSettings->GetIncrementSnapEnabled())
    {
        return false;
    }
    // With no snap there is nothing to compete with, so the increment applies. With a snap, only
    // the two types named below give way to it.
    if (snap == nullptr)
    {
        return true;
    }
    const int snapType = snap->GetSnapType();
    return snapType == zorv::ISnap::PerpendicularToEnd || snapType == zorv::ISnap::OnCurve;
}

std::vector<zorv::ElementId> TemporaryDimensionInteractionInternalUtils::GetAllTemporaryDimensionIds(
    TemporaryDimensionDriveObjectBase* driveObject)
{
    // Keeps the order of the drive object's list. Null entries are left out, so the result can be
    // shorter than that list and positions in the two need not match.
    std::vector<zorv::ElementId> ids;
    if (driveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObj is nullptr");
        return ids;
    }
    const std::vector<ITemporaryDimension*> dimensions = driveObject->GetTemporaryDimensions();
    for (ITemporaryDimension* pDimension : dimensions)
    {
        if (pDimension == nullptr)
        {
            QUIL_WARN(L"temporaryDimension is nullptr");
            continue;
        }
        ids.push_back(pDimension->GetElementId());
    }
    return ids;
}

double TemporaryDimensionInteractionInternalUtils::GetSnapLength(const zorv::IUiView* view,
                                                                 const zorv::Vector3d& p1,
                                                                 const zorv::Vector3d& p2)
{
    // Example: increments 5, 10 and 100 with two pixels worth 7 units give a step of 10. A length
    // of 47 is then 4 steps with 7 left over, more than half a step, and becomes 50; a length of
    // 45 leaves exactly 5 and becomes 40.
    const double length = zorv::Vector3dUtils::Distance(p1, p2);
    const zorv::ISnapSettings* pSnapSettings = zorv::ISnapSettings::GetGlobalSnapSettings();
    if (pSnapSettings == nullptr)
    {
        QUIL_WARN(L"pSnapSettings is nullptr");
        return 0.0;
    }

    // Only positive, finite increments can serve as a step.
    std::vector<double> increments;
    for (double increment : pSnapSettings->GetLengthIncrements())
    {
        if (increment > 0.0 && std::isfinite(increment))
        {
            increments.push_back(increment);
        }
    }
    if (increments.empty())
    {
        return length;
    }
    // The loop below stops at the first increment that is large enough, which is the finest one
    // only if the list is ascending.
    std::sort(increments.begin(), increments.end());

    // The finest increment not finer than two pixels, else the coarsest one.
    const double twoPixels = zorv::UiViewUtility::ComputeWorldWidthFromPixel(view, 2);
    // Starting from the coarsest increment covers the case where none reaches two pixels, so the
    // loop need not look at the last entry.
    double step = increments.back();
    for (std::size_t i = 0; i + 1 < increments.size(); ++i)
    {
        const double increment = increments[i];
        if (zorv::MathUtils::IsLessThan(twoPixels, increment, zorv::Constants::DOUBLE_EPS) ||
            zorv::MathUtils::IsEqual(twoPixels, increment, zorv::Constants::DOUBLE_EPS))
        {
            step = increment;
            break;
        }
    }
    // The filter above lets through any positive increment, however tiny. One that equals zero
    // within the tolerance is not used as a divisor, and the length stays unrounded.
    if (zorv::MathUtils::IsEqual(step, 0.0, zorv::Constants::DOUBLE_EPS))
    {
        return length;
    }

    // Nearest whole number of steps; half a step goes down.
    double count = std::trunc(length / step);
    const double remainder = length - count * step;
    if (remainder > 0.5 * step)
    {
        count += 1.0;
    }
    return count * step;
}

zorv::Vector3d TemporaryDimensionInteractionInternalUtils::GetPointAjustedByTemporaryDimensionIncrementSnap(
    zorv::IUiView* view, const zorv::Vector3d& point, TemporaryDimensionDriveObjectBase* driveObject,
    const std::vector<zorv::ElementId>& ids)
{
    // Each early return below hands back this value: the input point as long as no dimension has
    // moved it, otherwise the point with the shifts added so far. When several listed dimensions
    // qualify, their shifts add up.
    zorv::Vector3d adjusted = point;
    if (ids.empty())
    {
        return adjusted;
    }
    if (view == nullptr)
    {
        QUIL_WARN(L"pUiView is nullptr");
        return adjusted;
    }
    if (driveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObj is nullptr");
        return adjusted;
    }

    const std::vector<ITemporaryDimension*> dimensions = driveObject->GetTemporaryDimensions();
    for (ITemporaryDimension* pDimension : dimensions)
    {
        // A null entry ends the whole adjustment, whereas an invalid, unlisted or non-length
        // dimension is only passed over.
        if (pDimension == nullptr)
        {
            QUIL_WARN(L"temporaryDimension is nullptr");
            return adjusted;
        }
        if (!pDimension->IsValid())
        {
            continue;
        }
        if (std::find(ids.begin(), ids.end(), pDimension->GetElementId()) == ids.end())
        {
            continue;
        }
        const ITemporaryLengthDimension* pLengthDimension =
            zorv::Query<ITemporaryLengthDimension>(pDimension);
        if (pLengthDimension == nullptr)
        {
            continue;
        }

        const ITemporaryDimensionReference* pTargetRef = pLengthDimension->GetTargetReference();
        const ITemporaryDimensionReference* pOtherRef = pLengthDimension->GetOtherReference();
        if (pTargetRef == nullptr || pOtherRef == nullptr)
        {
            QUIL_WARN(L"temporaryDimensionRef is nullptr");
            return adjusted;
        }
        zorv::IDocument* pDoc = pDimension->GetDocument();
        if (pDoc == nullptr)
        {
            QUIL_WARN(L"pDoc is nullptr");
            return adjusted;
        }
        const zorv::IModelView* pModelView =
            zorv::Query<zorv::IModelView>(pDoc->GetElement(pDimension->GetModelViewId()));
        if (pModelView == nullptr)
        {
            QUIL_WARN(L"pModelView is nullptr");
            return adjusted;
        }

        const zorv::Coordinate3d targetFrame = pTargetRef->GetCoordinate(pModelView);
        zorv::Coordinate3d otherFrame = pOtherRef->GetCoordinate(pModelView);
        const zorv::Vector3d targetOrigin = targetFrame.GetOrigin();
        const zorv::Vector3d otherOrigin = otherFrame.GetOrigin();
        // The Z axis serves as the normal of the plane built next, and a zero vector cannot define
        // one, so the world Z axis steps in.
        if (otherFrame.GetZ().IsZero(zorv::Constants::DOUBLE_EPS))
        {
            otherFrame.Set(otherOrigin, zorv::Vector3d::UnitZ);
        }

        // The target's foot on the other reference's plane.
        zorv::OwnerPtr<zorv::IPlane> opOtherPlane =
            zorv::IPlane::Create(otherOrigin, otherFrame.GetZ(), s_unbounded, s_unbounded);
        if (!opOtherPlane)
        {
            return adjusted;
        }
        zorv::Vector2d uv;
        zorv::Vector3d foot;
        if (!zorv::AlgorithmProject::Project(targetOrigin, opOtherPlane.get(), uv, foot))
        {
            return adjusted;
        }
        // This vector runs along the other reference's normal, the direction in which the
        // dimension measures. It helps to fix the measuring plane, so a target that already lies
        // in the other plane leaves no usable direction.
        const zorv::Vector3d toFoot = foot - targetOrigin;
        if (toFoot.Length() <= zorv::Constants::ANGLE_EPS)
        {
            return adjusted;
        }

        // The other reference's origin brought onto the measuring plane through the target.
        zorv::OwnerPtr<zorv::IPlane> opMeasurePlane = zorv::IPlane::Create(
            targetOrigin, pModelView->GetViewDirection(), toFoot, s_unbounded, s_unbounded);
        if (!opMeasurePlane)
        {
            return adjusted;
        }
        zorv::Vector3d otherOnMeasurePlane;
        if (!zorv::AlgorithmProject::Project(otherOrigin, opMeasurePlane.get(), uv, otherOnMeasurePlane))
        {
            return adjusted;
        }

        // Both ends are flattened onto the work plane before measuring, so a difference in depth
        // between them does not count towards the length.
        zorv::OwnerPtr<zorv::IPlane> opWorkPlane = pModelView->GetWorkPlane();
        if (!opWorkPlane)
        {
            return adjusted;
        }
        zorv::Vector3d target2d;
        zorv::Vector3d other2d;
        if (!zorv::AlgorithmProject::Project(targetOrigin, opWorkPlane.get(), uv, target2d) ||
            !zorv::AlgorithmProject::Project(otherOnMeasurePlane, opWorkPlane.get(), uv, other2d))
        {
            return adjusted;
        }

        const double length = zorv::Vector3dUtils::Distance(target2d, other2d);
        const double snapLength = GetSnapLength(view, target2d, other2d);
        // The shift runs from the other reference towards the target. A length of 47 rounded to 50
        // moves the point 3 units away from the other reference; 45 rounded to 40 gives a negative
        // factor and moves it 5 units closer.
        adjusted += (target2d - other2d).GetNormalized() * (snapLength - length);
    }
    return adjusted;
}

} // namespace quil
