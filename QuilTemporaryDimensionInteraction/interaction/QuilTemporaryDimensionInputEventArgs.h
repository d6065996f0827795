#pragma once

#include "ITemporaryDimensionInputEventArgs.h"

#include "zorv/Event.h"
#include "zorv/ObjectModel.h"

#include <cstdint>
#include <string>
#include <utility>

namespace quil
{

// The value editor's input event: an event type and a name with a value.
class TemporaryDimensionInputEventArgs final : public zorv::IEventArgs,
                                               public ITemporaryDimensionInputEventArgs
{
public:
    ZORV_DECLARE_CLASS_TYPE("TemporaryDimensionInputEventArgs")

    TemporaryDimensionInputEventArgs(const TemporaryDimensionInputEventType& eventType,
                                     const std::pair<std::wstring, zorv::Any>& nameAndValue);
    ~TemporaryDimensionInputEventArgs() override;

    const char* ObjectKind() const override;
    // Its own class type gives the object; then whatever IEventArgs answers; then the interface part.
    void* QueryObject(const char* classType) const override;
    uint64_t GetOpaqueValue() const override;

    TemporaryDimensionInputEventType GetEventType() const override;
    const std::pair<std::wstring, zorv::Any>& GetNameAndValue() const override;
    void SetOpaqueValue(uint64_t value) override;

private:
    uint64_t m_opaqueValue;
    TemporaryDimensionInputEventType m_eventType;
    std::pair<std::wstring, zorv::Any> m_nameAndValue;
};

} // namespace quil
