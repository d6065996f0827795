#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Any.h"
#include "zorv/OwnerPtr.h"

#include <cstdint>
#include <string>
#include <utility>

namespace quil
{

// 0 a value is being typed, 1 the entry is finished; other values are ignored by the manager.
enum TemporaryDimensionInputEventType : uint32_t
{
    ValueChanged = 0,
    EnterFinished = 1
};

// The value editor's input event. Its value must hold a std::pair<zorv::ElementId, double>: the id of the
// temporary dimension being edited and the typed number.
class QUIL_TDI_EXPORT ITemporaryDimensionInputEventArgs
{
public:
    static const char* ClassType();
    static zorv::OwnerPtr<ITemporaryDimensionInputEventArgs>
    Create(const TemporaryDimensionInputEventType& eventType,
           const std::pair<std::wstring, zorv::Any>& nameAndValue);

    ITemporaryDimensionInputEventArgs() = default;
    ITemporaryDimensionInputEventArgs(const ITemporaryDimensionInputEventArgs&) = default;
    ITemporaryDimensionInputEventArgs(ITemporaryDimensionInputEventArgs&&) = default;
    ITemporaryDimensionInputEventArgs& operator=(const ITemporaryDimensionInputEventArgs&) = default;
    ITemporaryDimensionInputEventArgs& operator=(ITemporaryDimensionInputEventArgs&&) = default;

    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;
    virtual TemporaryDimensionInputEventType GetEventType() const = 0;
    virtual const std::pair<std::wstring, zorv::Any>& GetNameAndValue() const = 0;
    virtual void SetOpaqueValue(uint64_t value) = 0;

protected:
    ~ITemporaryDimensionInputEventArgs() = default;
};

} // namespace quil
