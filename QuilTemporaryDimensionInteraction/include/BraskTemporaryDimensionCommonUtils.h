#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

#include "brask/Brask.h"
#include "zorv/Math.h"

namespace zorv
{
class IElement;
}

namespace brask
{

class QUIL_TDI_EXPORT BraskTemporaryDimensionCommonUtils
{
public:
    BraskTemporaryDimensionCommonUtils& operator=(const BraskTemporaryDimensionCommonUtils&);
    BraskTemporaryDimensionCommonUtils& operator=(BraskTemporaryDimensionCommonUtils&&);

    // For one end of a building-services element: the end point, the element's direction at that end
    // (pointing into the element) and the direction of the element connected there. The outputs (each may
    // be null) are written all together or not at all; the result tells only whether the element could be
    // examined.
    static bool GetMepElementConnectPositionAndDirection(const zorv::IElement* element,
                                                         ConnectionPosition end, zorv::Vector3d* position,
                                                         zorv::Vector3d* direction,
                                                         zorv::Vector3d* connectedDirection);
};

} // namespace brask
