#pragma once
// The host's type-erased value holder.

#include <any>

namespace zorv
{

using Any = std::any;
using bad_any_cast = std::bad_any_cast;

// Throws zorv::bad_any_cast for a wrong type.
template <class T> T any_cast(const Any& value)
{
    return std::any_cast<T>(value);
}

// Null for a wrong type.
template <class T> const T* any_cast(const Any* value)
{
    return std::any_cast<T>(value);
}

} // namespace zorv
