/*
 * Carries one input event of the value editor from its sender to a handler, which can reach it
 * either as a general event argument or through the input-event interface. Create copies the type
 * and the named value into the object; afterwards just the opaque value can change. QueryObject
 * links the two views of the object by comparing class-type strings.
 */
#include "interaction/QuilTemporaryDimensionInputEventArgs.h"

namespace quil
{

const char* ITemporaryDimensionInputEventArgs::ClassType()
{
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionInputEventArgs");
    return s_classType;
}

zorv::OwnerPtr<ITemporaryDimensionInputEventArgs>
ITemporaryDimensionInputEventArgs::Create(const TemporaryDimensionInputEventType& eventType,
                                          const std::pair<std::wstring, zorv::Any>& nameAndValue)
{
    return zorv::OwnerPtr<ITemporaryDimensionInputEventArgs>(
        new TemporaryDimensionInputEventArgs(eventType, nameAndValue));
}

// Both arguments are copied, so the caller's may go away. The opaque value stays 0 until
// SetOpaqueValue is called.
TemporaryDimensionInputEventArgs::TemporaryDimensionInputEventArgs(
    const TemporaryDimensionInputEventType& eventType, const std::pair<std::wstring, zorv::Any>& nameAndValue)
    : m_opaqueValue(0), m_eventType(eventType), m_nameAndValue(nameAndValue)
{
}

// The pair releases the value, then the name.
TemporaryDimensionInputEventArgs::~TemporaryDimensionInputEventArgs() = default;

const char* TemporaryDimensionInputEventArgs::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionInputEventArgs::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    // The unqualified ClassType is this class's own; the interface's has to be named in full
    // further down.
    if (zorv::IsSameClassType(classType, ClassType()))
    {
        return const_cast<TemporaryDimensionInputEventArgs*>(this);
    }
    if (void* pBaseObject = zorv::IEventArgs::QueryObject(classType))
    {
        return pBaseObject;
    }
    if (zorv::IsSameClassType(classType, ITemporaryDimensionInputEventArgs::ClassType()))
    {
        // The cast must come before the conversion to void*. With two base classes the interface
        // part can lie at another address than the object, and the receiver casts the raw pointer
        // straight to the interface.
        return static_cast<ITemporaryDimensionInputEventArgs*>(
            const_cast<TemporaryDimensionInputEventArgs*>(this));
    }
    return nullptr;
}

uint64_t TemporaryDimensionInputEventArgs::GetOpaqueValue() const
{
    return m_opaqueValue;
}

TemporaryDimensionInputEventType TemporaryDimensionInputEventArgs::GetEventType() const
{
    return m_eventType;
}

// The reference points into this object and ends with it; copy the pair to keep it longer.
const std::pair<std::wstring, zorv::Any>& TemporaryDimensionInputEventArgs::GetNameAndValue() const
{
    return m_nameAndValue;
}

void TemporaryDimensionInputEventArgs::SetOpaqueValue(uint64_t value)
{
    m_opaqueValue = value;
}

} // namespace quil
