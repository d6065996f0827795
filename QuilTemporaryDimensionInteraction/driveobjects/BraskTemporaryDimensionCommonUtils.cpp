/*
 * Finds where one end of an MEP element lies, which way that end points, and the direction of the
 * element connected there. The element's position curve gives the end's tangent, its connector
 * manager gives the neighbour, and the neighbour's own curve or connectors give the last
 * direction. The outputs are written together at the very end, so a true result with no neighbour,
 * or with no usable neighbour direction, leaves them untouched.
 */
#include "BraskTemporaryDimensionCommonUtils.h"

#include "QuilTemporaryDimensionInteractionDebug.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Model.h"

namespace brask
{

// Assignment copies nothing from its argument.
BraskTemporaryDimensionCommonUtils&
BraskTemporaryDimensionCommonUtils::operator=(const BraskTemporaryDimensionCommonUtils&)
{
    return *this;
}

BraskTemporaryDimensionCommonUtils&
BraskTemporaryDimensionCommonUtils::operator=(BraskTemporaryDimensionCommonUtils&&)
{
    return *this;
}

bool BraskTemporaryDimensionCommonUtils::GetMepElementConnectPositionAndDirection(
    const zorv::IElement* element, ConnectionPosition end, zorv::Vector3d* position,
    zorv::Vector3d* direction, zorv::Vector3d* connectedDirection)
{
    if (element == nullptr)
    {
        QUIL_WARN(L"pElement is nullptr");
        return false;
    }
    // The unsigned cast turns a negative value into a very large one, so this single comparison
    // rejects both sides of the range.
    if (static_cast<unsigned>(end) > static_cast<unsigned>(ConnectionPosition_End))
    {
        QUIL_WARN(L"ConnectPosition非单向连接端");
        return false;
    }

    zorv::OwnerPtr<zorv::ICurve3d> opCurve =
        quil::QuilTemporaryDimensionCommonUtils::CreatePositionCurveByControlPoint(element);
    const zorv::IElementPosition* pPosition = element->GetElementPosition();
    if (!opCurve || pPosition == nullptr)
    {
        return false;
    }

    const IConnector* pConnector = nullptr;
    if (const IMepCurve* pMepCurve = BraskAndZorvElementConverter::ToMepCurve(element))
    {
        if (const IConnectorManager* pConnectorManager = pMepCurve->GetConnectorManager())
        {
            pConnector = pConnectorManager->GetConnector(static_cast<int>(end));
        }
    }
    const zorv::IElement* pNeighbour = nullptr;
    if (pConnector != nullptr && pConnector->IsConnected())
    {
        pNeighbour = pConnector->GetConnectedElement();
    }

    const bool atStart = end == ConnectionPosition_Start;
    const zorv::Vector3d endPoint = pPosition->GetControlPoint(atStart ? 0 : 1);
    // The end tangent is negated, so at either end the direction points from that end into the
    // element's own curve.
    const zorv::Vector3d endDirection = atStart ? opCurve->GetStartTangent() : -opCurve->GetEndTangent();

    if (pNeighbour == nullptr)
    {
        return true;
    }

    zorv::Vector3d neighbourDirection = zorv::Vector3d::Zero;
    zorv::OwnerPtr<zorv::ICurve3d> opNeighbourCurve =
        quil::QuilTemporaryDimensionCommonUtils::CreatePositionCurveByControlPoint(pNeighbour);
    if (opNeighbourCurve)
    {
        neighbourDirection =
            atStart ? -opNeighbourCurve->GetStartTangent() : opNeighbourCurve->GetEndTangent();
    }
    else if (const IConnectorManager* pNeighbourConnectors = ConnectorUtils::GetConnectorManager(pNeighbour))
    {
        // A neighbour without a position curve answers through its connectors. The first valid one
        // that does not lead back to this element supplies its Z axis, and the connector facing
        // the element is passed over.
        for (const IConnector* pNeighbourConnector : pNeighbourConnectors->GetConnectors())
        {
            if (pNeighbourConnector != nullptr && pNeighbourConnector->IsValid() &&
                pNeighbourConnector->GetConnectedElement() != element)
            {
                neighbourDirection = pNeighbourConnector->GetCoordinate().GetZ();
                break;
            }
        }
    }

    if (neighbourDirection.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        return true;
    }

    // Each output is optional, and a caller passes null for what it does not need.
    if (position != nullptr)
    {
        *position = endPoint;
    }
    if (direction != nullptr)
    {
        *direction = endDirection;
    }
    if (connectedDirection != nullptr)
    {
        *connectedDirection = neighbourDirection;
    }
    return true;
}

} // namespace brask
