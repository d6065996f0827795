#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"
#include "zorv/Snap.h"

#include <string>

namespace quil
{

// Exported services: applying a typed value to the element behind a dimension, grip points of temporary
// dimensions, and the reference-point settings.
class QUIL_TDI_EXPORT TemporaryDimensionInteractionUtils
{
public:
    // Moves, rotates or reshapes the dimension's driven element so that the dimension takes the value
    // (a length, or degrees for angle and arc dimensions). The error text is handed to the host's rotation
    // or move service. Inside the caller's transaction.
    static bool EditElementByTemporaryDimension(zorv::IModelView* pModelView,
                                                const ITemporaryDimension* pDimension, double value,
                                                std::wstring& error);

    static zorv::OwnerPtr<zorv::IPickFilter>
    GetTemporaryDimensionGripPointPickFilter(zorv::IDocument* document, const zorv::ElementId& gripPointId);
    static zorv::OwnerPtr<zorv::IPickTarget> GetTemporaryDimensionGripPointPickTarget();
    static bool UpdateTemporaryDimensionGripPoint(zorv::IElement* pGripPt,
                                                  const zorv::IGraphicsNodeReference* pickNodeReference);
    static bool ResetTemporaryDimensionGripPoint(zorv::IElement* element);

    static bool GetTemporaryReferencePointEnable();
    static void SetTemporaryReferencePointEnable(bool enable);
    static double GetTemporaryReferencePointActiveTime();
    static void SetTemporaryReferencePointActiveTime(double activeTime);
    static void ResetTemporaryReferencePointEnableAndActiveTime();
    static bool IsLanchReferencePointToCreateWindowDoorHole(const zorv::ISnap* snap);
};

} // namespace quil
