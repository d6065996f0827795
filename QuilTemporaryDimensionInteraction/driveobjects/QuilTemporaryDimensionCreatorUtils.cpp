/*
 * Builds the temporary dimensions that show a straight drive object's own length and its own angle
 * in a view. Both creators run the same course: check the inputs, find out through zorv::Query
 * whether the drive object is a proxy or a selected element, make two references, and hand them to
 * the dimension's factory. A proxy is measured from its points 1 and 0, a selected element through
 * positioning references on the element. For a selected element the neighbours at its ends decide
 * whether there is a dimension at all. A null result is therefore either a logged failure or a
 * silent "nothing to dimension here".
 */
#include "driveobjects/QuilTemporaryDimensionCreator.h"

#include "BraskTemporaryDimensionCommonUtils.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Model.h"

namespace
{

// The element joined to the given one at that end, or null.
const zorv::IElement* GetJoinAtPos(const zorv::IElement* element, const zorv::JoinPosition& position)
{
    if (element == nullptr)
    {
        QUIL_WARN(L"pElement为空");
        return nullptr;
    }
    // Starts as null, so an end for which the call below writes nothing reads as unjoined.
    const zorv::IElement* pJoined = nullptr;
    quil::QuilTemporaryDimensionCommonUtils::GetJoinElement(element, position, &pJoined, nullptr);
    return pJoined;
}

// Whether the element's position curve is an arc.
bool IsArcPositionCurve(const zorv::IElement* element)
{
    if (element == nullptr)
    {
        return false;
    }
    // The curve is a temporary owned here and released on return, so no pointer into it may leave
    // this function. An element that yields no curve counts as not an arc.
    zorv::OwnerPtr<zorv::ICurve3d> opCurve =
        quil::QuilTemporaryDimensionCommonUtils::CreatePositionCurveByControlPoint(element);
    return opCurve && zorv::Query<zorv::IArc3d>(opCurve.get()) != nullptr;
}

// Tells whether an angle against the view's up direction would be trivial. With up (0,1,0) and
// right (1,0,0), the line (2,0,0) is parallel to right and gives true, while (1,1,0) is parallel
// to neither and gives false.
bool IsAlongViewAxes(const zorv::Vector3d& lineDir, const zorv::Vector3d& up, const zorv::Vector3d& right)
{
    return zorv::Vector3dUtils::IsParallel(lineDir, up, zorv::Constants::DOUBLE_EPS) ||
           zorv::Vector3dUtils::IsParallel(lineDir, right, zorv::Constants::DOUBLE_EPS);
}

} // namespace

namespace quil
{

// Returns null without a warning when the length is not to be dimensioned: for a grid, and for an
// element held at both ends. The new dimension is not entered in the drive object's list here.
ITemporaryLengthDimension* TemporaryDimensionCreatorUtils::CreateLengthDimensionForLinear(
    zorv::IUiView* pUiView, TemporaryDimensionDriveObjectBase* pDriveObject, const zorv::Vector3d& lineDir)
{
    if (pUiView == nullptr)
    {
        QUIL_WARN(L"pUiView为空");
        return nullptr;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return nullptr;
    }
    // The direction goes into the proxy's coordinates and needs a usable length. The test applies
    // to selected elements too, although their branch does not read lineDir.
    if (lineDir.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        QUIL_WARN(L"lineDir为空");
        return nullptr;
    }
    zorv::IModelView* pModelView = pUiView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return nullptr;
    }

    // Stays invalid for a proxy, and that invalid id is what the factory below receives.
    zorv::ElementId elementId = zorv::ElementId::InvalidID;
    zorv::OwnerPtr<ITemporaryDimensionReference> opFirstRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> opSecondRef;

    if (TemporaryDimensionProxyDriveObjectBase* pProxy =
            zorv::Query<TemporaryDimensionProxyDriveObjectBase>(pDriveObject))
    {
        // Point 1 makes the first reference and point 0 the second. The index is passed along with
        // the point, so the two must be changed together.
        opFirstRef =
            ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(pProxy->GetPoint(1), lineDir), 1);
        opSecondRef =
            ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(pProxy->GetPoint(0), lineDir), 0);
    }
    else if (TemporaryDimensionSelectedDriveObject* pSelected =
                 zorv::Query<TemporaryDimensionSelectedDriveObject>(pDriveObject))
    {
        zorv::IElement* pElement = pSelected->m_pElement.Get();
        if (pElement == nullptr)
        {
            QUIL_WARN(L"pTargetEle为空");
            return nullptr;
        }
        const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
        if (pBasicInfo == nullptr)
        {
            QUIL_WARN(L"pBasicInfo为空");
            return nullptr;
        }
        // A grid's own length is not dimensioned.
        if (pBasicInfo->GetCategoryUid().HasSameValue(zorv::BuiltInCategoryUniIdentities::BICU_NEW_GRID))
        {
            return nullptr;
        }
        elementId = pElement->GetElementId();

        // An element held at both ends keeps its length.
        const zorv::IElement* pJoinedAtStart = GetJoinAtPos(pElement, zorv::JoinPosition_Start);
        const zorv::IElement* pJoinedAtEnd = GetJoinAtPos(pElement, zorv::JoinPosition_End);
        if (pJoinedAtStart != nullptr && pJoinedAtEnd != nullptr)
        {
            return nullptr;
        }
        // Connectors are consulted just when neither end has a join. An element with a single join
        // skips this and gets its length dimension.
        if (pJoinedAtStart == nullptr && pJoinedAtEnd == nullptr)
        {
            if (const brask::IConnectorManager* pConnectorManager =
                    brask::ConnectorUtils::GetConnectorManager(pElement))
            {
                const brask::IConnector* pStartConnector = pConnectorManager->GetConnector(0);
                const brask::IConnector* pEndConnector = pConnectorManager->GetConnector(1);
                // Both connectors must exist and both must be connected. With one end connected
                // and the other open, the length is still dimensioned.
                if (pStartConnector != nullptr && pEndConnector != nullptr &&
                    pStartConnector->GetConnectedElement() != nullptr &&
                    pEndConnector->GetConnectedElement() != nullptr)
                {
                    return nullptr;
                }
            }
        }

        // The two references differ in the last argument alone, 1.0 for the first and 0.0 for the
        // second, matching the proxy branch's order of point 1 before point 0.
        opFirstRef = ITemporaryDimensionPositioningReference::Create(pElement, 4, 1.0);
        opSecondRef = ITemporaryDimensionPositioningReference::Create(pElement, 4, 0.0);
    }
    else
    {
        QUIL_WARN(L"创建自身长度标注失败");
        return nullptr;
    }

    // Common to both branches, and needed before the references are moved into the factory, since
    // they are empty here afterwards.
    if (!opFirstRef || !opSecondRef)
    {
        QUIL_WARN(L"创建自身长度标注失败");
        return nullptr;
    }
    ITemporaryLengthDimension* pLengthDimension = ITemporaryLengthDimension::Create(
        pModelView, std::move(opFirstRef), std::move(opSecondRef),
        zorv::UiViewUtility::ComputeWorldWidthFromPixel(pUiView, 1), 1, elementId, true);
    if (pLengthDimension == nullptr)
    {
        QUIL_WARN(L"创建自身长度标注失败");
        return nullptr;
    }
    return pLengthDimension;
}

// Measures the angle between the line and a second leg: the view's up direction for a proxy or a
// free element, the neighbour's direction for an element held at one end. Arc neighbours, elements
// held at both ends, and unheld lines along a view axis give null without a warning.
ITemporaryArcDimension* TemporaryDimensionCreatorUtils::CreateArcDimensionForLinear(
    zorv::IUiView* pUiView, TemporaryDimensionDriveObjectBase* pDriveObject, const zorv::Vector3d& lineDir)
{
    if (pUiView == nullptr)
    {
        QUIL_WARN(L"pUiView为空");
        return nullptr;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return nullptr;
    }
    if (lineDir.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        QUIL_WARN(L"lineDir为空");
        return nullptr;
    }
    zorv::IModelView* pModelView = pUiView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return nullptr;
    }

    const zorv::Vector3d up = pModelView->GetUpDirection();
    const zorv::Vector3d right = pModelView->GetRightDirection();
    // With up (0,1,0) and right (1,0,0) this is (0,0,-1), so the -normal used for the proxy's
    // coordinates is (0,0,1).
    const zorv::Vector3d normal = up.Cross(right);

    zorv::ElementId elementId = zorv::ElementId::InvalidID;
    zorv::OwnerPtr<ITemporaryDimensionReference> opFirstRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> opSecondRef;

    if (TemporaryDimensionProxyDriveObjectBase* pProxy =
            zorv::Query<TemporaryDimensionProxyDriveObjectBase>(pDriveObject))
    {
        if (IsAlongViewAxes(lineDir, up, right))
        {
            return nullptr;
        }
        // The first leg follows the line at point 1 and the second follows the view's up direction
        // at point 0. Both take the same -normal, which keeps them in one plane orientation.
        opFirstRef = ITemporaryDimensionProxyReference::Create(
            zorv::Coordinate3d(pProxy->GetPoint(1), lineDir, -normal), 1);
        opSecondRef = ITemporaryDimensionProxyReference::Create(
            zorv::Coordinate3d(pProxy->GetPoint(0), up, -normal), 0);
    }
    else if (TemporaryDimensionSelectedDriveObject* pSelected =
                 zorv::Query<TemporaryDimensionSelectedDriveObject>(pDriveObject))
    {
        zorv::IElement* pElement = pSelected->m_pElement.Get();
        if (pElement == nullptr)
        {
            QUIL_WARN(L"pElement为空");
            return nullptr;
        }
        elementId = pElement->GetElementId();

        // The neighbours at both ends: joins first, else the connected elements.
        const zorv::IElement* pStartNeighbour = GetJoinAtPos(pElement, zorv::JoinPosition_Start);
        const zorv::IElement* pEndNeighbour = GetJoinAtPos(pElement, zorv::JoinPosition_End);
        if (pStartNeighbour != nullptr && pEndNeighbour != nullptr)
        {
            return nullptr;
        }
        // Also serves as a marker: when one end is held, a non-null manager means the neighbour
        // was found through connectors and not through a join, and this selects the helper that
        // supplies the leg direction.
        const brask::IConnectorManager* pHeldConnectorManager = nullptr;
        if (pStartNeighbour == nullptr && pEndNeighbour == nullptr)
        {
            pHeldConnectorManager = brask::ConnectorUtils::GetConnectorManager(pElement);
            if (pHeldConnectorManager != nullptr)
            {
                const brask::IConnector* pStartConnector = pHeldConnectorManager->GetConnector(0);
                const brask::IConnector* pEndConnector = pHeldConnectorManager->GetConnector(1);
                pStartNeighbour =
                    pStartConnector != nullptr ? pStartConnector->GetConnectedElement() : nullptr;
                pEndNeighbour = pEndConnector != nullptr ? pEndConnector->GetConnectedElement() : nullptr;
                if (pStartNeighbour != nullptr && pEndNeighbour != nullptr)
                {
                    return nullptr;
                }
            }
        }

        // Zero stands for "no direction found". The helpers below may leave it so, and the check
        // after them depends on this start value.
        zorv::Vector3d legDirection = zorv::Vector3d::Zero;
        double legFactor = 0.5;
        if (pStartNeighbour == nullptr && pEndNeighbour == nullptr)
        {
            // Free at both ends: measured against the view's up direction at the middle.
            if (IsAlongViewAxes(lineDir, up, right))
            {
                return nullptr;
            }
            // Picks the reference by which way the line runs across the view. With right (1,0,0),
            // the line (1,1,0) has dot product 1 and takes 2 and 1.0, while (-1,1,0) has -1 and
            // takes 3 and 0.0.
            const bool alongRight =
                zorv::MathUtils::IsGreaterThan(lineDir.Dot(right), 0.0, zorv::Constants::DOUBLE_EPS);
            opFirstRef = ITemporaryDimensionPositioningReference::Create(pElement, alongRight ? 2 : 3,
                                                                         alongRight ? 1.0 : 0.0);
            legDirection = up;
            legFactor = 0.5;
        }
        else
        {
            // Held at one end: measured against the neighbour's direction at that end.
            if (IsArcPositionCurve(pStartNeighbour) || IsArcPositionCurve(pEndNeighbour))
            {
                // IsArcPositionCurve gives false for null, so the free end passes and the one real
                // neighbour decides.
                return nullptr;
            }
            // Exactly one neighbour is set by now, so testing the start is enough. Held at the
            // start gives heldEnd 0, first reference 2 with 1.0 and leg factor 0.0. Held at the
            // end gives heldEnd 1, first reference 3 with 0.0 and leg factor 1.0.
            const int heldEnd = pStartNeighbour != nullptr ? 0 : 1;
            opFirstRef = ITemporaryDimensionPositioningReference::Create(pElement, heldEnd == 0 ? 2 : 3,
                                                                         heldEnd == 0 ? 1.0 : 0.0);
            // Filled because the helpers ask for them; legDirection is the one output used
            // afterwards.
            zorv::Vector3d endPoint;
            zorv::Vector3d endDirection;
            if (pHeldConnectorManager != nullptr)
            {
                brask::BraskTemporaryDimensionCommonUtils::GetMepElementConnectPositionAndDirection(
                    pElement, static_cast<brask::ConnectionPosition>(heldEnd), &endPoint, &endDirection,
                    &legDirection);
            }
            else
            {
                QuilTemporaryDimensionCommonUtils::GetElementEdgeJoinPointAndDirection(
                    pElement, heldEnd, &endPoint, &endDirection, &legDirection);
            }
            // A neighbour that gives no direction leaves nothing to measure against.
            if (legDirection.IsZero(zorv::Constants::DOUBLE_EPS))
            {
                return nullptr;
            }
            legFactor = static_cast<double>(heldEnd);
        }

        // The second leg sits at factor 0.5 for a free element, or at the held end, 0.0 or 1.0.
        opSecondRef = ITemporaryDimensionPositioningReference::Create(pElement, 5, legFactor);
        if (!opSecondRef)
        {
            QUIL_WARN(L"opArcOtherPositioningRef为空");
            return nullptr;
        }
        if (ITemporaryDimensionPositioningReference* pLegRef =
                zorv::Query<ITemporaryDimensionPositioningReference>(opSecondRef.get()))
        {
            // The factory takes no direction, so the leg gets it here, before the reference is
            // moved into the dimension.
            pLegRef->SetDirection(legDirection);
        }
    }
    else
    {
        QUIL_WARN(L"创建自身角度标注失败");
        return nullptr;
    }

    if (!opFirstRef || !opSecondRef)
    {
        QUIL_WARN(L"创建自身角度标注失败");
        return nullptr;
    }
    ITemporaryArcDimension* pArcDimension =
        ITemporaryArcDimension::Create(pModelView, std::move(opFirstRef), std::move(opSecondRef),
                                       zorv::UiViewUtility::ComputeWorldWidthFromPixel(pUiView, 1));
    if (pArcDimension == nullptr)
    {
        QUIL_WARN(L"创建自身角度标注失败");
        return nullptr;
    }
    // Valid for a selected element alone. A proxy has no element to drive, so its dimension keeps
    // the driven settings it was created with.
    if (elementId.IsValid())
    {
        pArcDimension->SetDrivenElementId(elementId);
        pArcDimension->SetDrivedType(2);
    }
    return pArcDimension;
}

} // namespace quil
