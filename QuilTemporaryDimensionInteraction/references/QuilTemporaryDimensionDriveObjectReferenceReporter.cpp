/*
 * Produces the references that a drive object itself contributes to a temporary dimension. Report
 * asks the object for its kind and passes it to one of two paths. A selected element goes to the
 * reporter registered for its category, while a proxy has coordinate frames computed from its last
 * point and each frame wrapped in a proxy reference. Both paths append to the caller's vector
 * without clearing it, and both set sameDirectionOnly as a second result. An early failure can
 * leave that flag untouched, so callers should initialise it.
 */
#include "references/QuilTemporaryDimensionDriveObjectReferenceReporter.h"

#include "IReferenceReportContext.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"

#include "brask/Brask.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"

using namespace quil;

namespace
{

// QueryObject returns void*, so the cast is right only if the object answers T::ClassType() with a
// pointer to exactly T. A null object gives null.
template <class T> T* QueryDriveObject(TemporaryDimensionDriveObjectBase* driveObject)
{
    return driveObject ? static_cast<T*>(driveObject->QueryObject(T::ClassType())) : nullptr;
}

bool IsRiser(const zorv::IElement* element)
{
    const brask::IMepCurve* pCurve = brask::BraskAndZorvElementConverter::ToMepCurve(element);
    return pCurve && brask::PipeUtils::IsRiser(pCurve);
}

bool ReportReferenceFromElement(zorv::IModelView* modelView, TemporaryDimensionSelectedDriveObject* selected,
                                bool& sameDirectionOnly,
                                std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references)
{
    if (!selected)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    zorv::IElement* pElement = selected->m_pElement.Get();
    if (!pElement)
    {
        QUIL_WARN(L"pElement为空");
        return false;
    }
    const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo为空");
        return false;
    }
    // A missing manager and a category without a reporter both end as a null opReporter and share
    // one warning.
    ITemporaryDimensionReferenceStrategyManager* pStrategyManager =
        ITemporaryDimensionReferenceStrategyManager::Get();
    zorv::OwnerPtr<ITemporaryDimensionReferenceReporter> opReporter =
        pStrategyManager ? pStrategyManager->GetReferenceReporter(pBasicInfo->GetCategoryUid())
                         : zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>();
    if (!opReporter)
    {
        QUIL_WARN(L"opReporter为空");
        return false;
    }

    // The flag is set before the reporter runs, so it holds its value even if Report then fails. A
    // riser is exempt from the restriction, whether it got here through its element type or its
    // host.
    if (selected->m_elementType != 0 || selected->IsOnHost())
    {
        sameDirectionOnly = true;
        if (IsRiser(pElement))
        {
            sameDirectionOnly = false;
        }
    }
    else
    {
        sameDirectionOnly = false;
    }

    IReferenceReportContext context;
    context.pElement = pElement;
    // The strategy name is fixed: an element's own references are requested as PositionComponent,
    // whatever levels its strategy group holds.
    context.strategyName = TemporaryDimensionReferenceTypeNames::PositionComponent;
    context.pModelView = modelView;
    return opReporter->Report(context, references);
}

// Appends the frames for one point of the proxy. On an early return no frame is added, and the
// caller sees this only as an empty vector.
void GetReferenceCoordinates(zorv::IModelView* modelView, TemporaryDimensionProxyDriveObjectBase* proxy,
                             int currentPointIndex, bool& sameDirectionOnly,
                             std::vector<zorv::Coordinate3d>& frames)
{
    if (!proxy)
    {
        QUIL_WARN(L"pDriveObject为空");
        return;
    }
    if (!modelView)
    {
        QUIL_WARN(L"pModelView为空");
        return;
    }
    // Only the upper bound is tested; the index must not be negative, which the caller ensures by
    // rejecting a point count of zero or less.
    if (currentPointIndex >= proxy->GetPointCount())
    {
        QUIL_WARN(L"currentPointIndex无效");
        return;
    }
    zorv::OwnerPtr<zorv::IPlane> opPlane = modelView->GetWorkPlane();
    if (!opPlane)
    {
        QUIL_WARN(L"opPlane为空");
        return;
    }

    const zorv::Vector3d normal = opPlane->GetNormal();
    zorv::Vector3d direction = proxy->GetObjectDir(modelView);
    // The direction must have unit length, because it is multiplied by the width below to reach
    // the two edges.
    direction.Normalize();
    const zorv::Vector3d point = proxy->GetPoint(currentPointIndex);

    TemporaryDimensionPointProxyDriveObject* pPointProxy =
        QueryDriveObject<TemporaryDimensionPointProxyDriveObject>(proxy);
    if (pPointProxy)
    {
        // A hosted point proxy gives its two edges, half a width to either side of the point. With
        // the point at the origin, direction (1,0,0) and width 900, the edges lie at x = -450 and
        // x = 450.
        if (pPointProxy->IsOnHost())
        {
            sameDirectionOnly = true;
            const zorv::Vector3d yDirection = pPointProxy->m_yDirection;
            // A zero vector would make the cross product zero as well and leave the frames without
            // usable axes.
            if (yDirection.IsZero(zorv::Constants::DOUBLE_EPS))
            {
                QUIL_WARN(L"开启方向异常");
                return;
            }
            // The two edges get opposite signs of this vector. With direction (1,0,0) and
            // yDirection (0,1,0) it is (0,0,1), so the minus edge takes (0,0,-1) and the plus edge
            // (0,0,1).
            const zorv::Vector3d cross = direction.Cross(yDirection);
            const double width = pPointProxy->m_width;
            const zorv::Vector3d minusEdge = point - (direction * width) / 2.0;
            const zorv::Vector3d plusEdge = point + (direction * width) / 2.0;
            switch (pPointProxy->m_insertType)
            {
            case 0:
            case 1:
                frames.emplace_back(minusEdge, yDirection, -cross);
                frames.emplace_back(plusEdge, yDirection, cross);
                break;
            // The frames are the same as above in reverse order. References are created in frame
            // order, so this insert type swaps which edge comes first in the result.
            case 2:
                frames.emplace_back(plusEdge, yDirection, cross);
                frames.emplace_back(minusEdge, yDirection, -cross);
                break;
            default:
                QUIL_WARN(L"未知的插入类型");
                break;
            }
            return;
        }
        // Without a host there is no edge to follow, so the point gets one frame along the view's
        // right direction and one along its up direction, and the restriction to one direction is
        // lifted.
        sameDirectionOnly = false;
        frames.emplace_back(point, modelView->GetRightDirection(), -normal);
        frames.emplace_back(point, modelView->GetUpDirection(), -normal);
        return;
    }

    // Other proxies give two frames with the same origin and direction, differing only in the sign
    // of the work plane normal.
    sameDirectionOnly = true;
    frames.emplace_back(point, direction, normal);
    frames.emplace_back(point, direction, -normal);
}

bool ReportReferenceFromProxyObject(zorv::IModelView* modelView,
                                    TemporaryDimensionProxyDriveObjectBase* proxy, bool& sameDirectionOnly,
                                    std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references)
{
    if (!modelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!proxy)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    const int pointCount = proxy->GetPointCount();
    if (pointCount <= 0)
    {
        QUIL_WARN(L"状态异常");
        return false;
    }
    std::vector<zorv::Coordinate3d> frames;
    // The last point is the current one: with three points, index 2 is used for the frames and is
    // also stored in each reference.
    GetReferenceCoordinates(modelView, proxy, pointCount - 1, sameDirectionOnly, frames);
    for (const zorv::Coordinate3d& frame : frames)
    {
        references.push_back(ITemporaryDimensionProxyReference::Create(frame, pointCount - 1));
    }
    // True means that the proxy was processed, not that references were added; the frame step may
    // have produced none.
    return true;
}

} // namespace

namespace quil
{

bool TemporaryDimensionDriveObjectReferenceReporter::Report(
    zorv::IModelView* modelView, TemporaryDimensionDriveObjectBase* driveObject, bool& sameDirectionOnly,
    std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references)
{
    if (!driveObject)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    // The selected kind is tested before the proxy kind, so an object answering to both would be
    // treated as a selected element.
    if (TemporaryDimensionSelectedDriveObject* pSelected =
            QueryDriveObject<TemporaryDimensionSelectedDriveObject>(driveObject))
    {
        return ReportReferenceFromElement(modelView, pSelected, sameDirectionOnly, references);
    }
    if (TemporaryDimensionProxyDriveObjectBase* pProxy =
            QueryDriveObject<TemporaryDimensionProxyDriveObjectBase>(driveObject))
    {
        return ReportReferenceFromProxyObject(modelView, pProxy, sameDirectionOnly, references);
    }
    QUIL_WARN(L"未知驱动对象类型");
    return false;
}

} // namespace quil
