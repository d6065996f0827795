/*
 * Defines the receiving end of the value editor's event and the event type that joins it to its
 * arguments. A receiver derives from the handler, subscribes to the editor's event source and gets
 * typed values in On.
 */
#pragma once

#include "ITemporaryDimensionInputEventArgs.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Event.h"
#include "zorv/WeakPtr.h"

namespace quil
{

class QUIL_TDI_EXPORT ITemporaryDimensionInputEventHandler : public zorv::WeakReferenceable
{
public:
    ITemporaryDimensionInputEventHandler() = default;
    ITemporaryDimensionInputEventHandler(const ITemporaryDimensionInputEventHandler&) = default;
    ITemporaryDimensionInputEventHandler(ITemporaryDimensionInputEventHandler&&) = default;
    ITemporaryDimensionInputEventHandler& operator=(const ITemporaryDimensionInputEventHandler&) = default;
    ITemporaryDimensionInputEventHandler& operator=(ITemporaryDimensionInputEventHandler&&) = default;
    // Public and virtual, unlike the destructors of the drive object interfaces, because the base
    // class already has a virtual one.
    ~ITemporaryDimensionInputEventHandler() override = default;

    // Check GetEventType first, as it separates a value still being typed from a finished one.
    virtual void On(ITemporaryDimensionInputEventArgs* args) = 0;
};

// The value editor's input event source.
using ITemporaryDimensionInputEvent =
    zorv::Event<ITemporaryDimensionInputEventHandler, ITemporaryDimensionInputEventArgs>;

} // namespace quil
