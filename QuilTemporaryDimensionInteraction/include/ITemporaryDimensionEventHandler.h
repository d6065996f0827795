/*
 * Callback interface through which a client follows the entry of a value, in the same two stages
 * as TemporaryDimensionInputEventType: changed while typing, then finished. Both calls pass the
 * drive object, from which the client can read the reference points.
 */
#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

namespace zorv
{
class IUiView;
}

namespace quil
{

class ITemporaryDimensionDriveObject;

// A client module's handler of changed and finished values; the manager never deletes it.
class QUIL_TDI_EXPORT ITemporaryDimensionEventHandler
{
public:
    ITemporaryDimensionEventHandler() = default;
    ITemporaryDimensionEventHandler(const ITemporaryDimensionEventHandler&) = default;
    ITemporaryDimensionEventHandler(ITemporaryDimensionEventHandler&&) = default;
    ITemporaryDimensionEventHandler& operator=(const ITemporaryDimensionEventHandler&) = default;
    ITemporaryDimensionEventHandler& operator=(ITemporaryDimensionEventHandler&&) = default;

    virtual void OnEnterFinished(zorv::IUiView* view, ITemporaryDimensionDriveObject* driveObject) = 0;
    virtual void OnValueChanged(zorv::IUiView* view, ITemporaryDimensionDriveObject* driveObject) = 0;

protected:
    // The client owns the handler and must keep it alive for as long as the manager may call it.
    ~ITemporaryDimensionEventHandler() = default;
};

} // namespace quil
