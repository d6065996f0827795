/*
 * Wraps element and category identities as small value types that compare, sort and serve as
 * container keys. An element is one signed 64-bit number, a category 16 raw bytes. Equality,
 * ordering and the element hash read that single stored member, so they agree with each other.
 */
#pragma once
// Element and category identities.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zorv
{

// Element identity. InvalidID is -1, and a default ElementId equals it.
class ElementId
{
public:
    static const ElementId InvalidID;

    constexpr ElementId() = default;
    constexpr explicit ElementId(int64_t value) : m_value(value) {}

    constexpr int64_t AsInt64() const { return m_value; }
    // Every negative value counts as invalid, not just -1: ElementId(-5) fails here yet differs
    // from InvalidID, while 0 is valid.
    constexpr bool IsValid() const { return m_value >= 0; }

    constexpr bool operator==(const ElementId& other) const { return m_value == other.m_value; }
    constexpr bool operator!=(const ElementId& other) const { return m_value != other.m_value; }
    constexpr bool operator<(const ElementId& other) const { return m_value < other.m_value; }

private:
    int64_t m_value = -1;
};

// Defined outside the class because ElementId is incomplete within its own body; inline lets many
// sources include the header and share one object.
inline const ElementId ElementId::InvalidID{-1};

// Category identity, compared by its GUID. A default UniIdentity equals InvalidUid (the all-zero GUID).
class UniIdentity
{
public:
    static const UniIdentity InvalidUid;

    UniIdentity() = default;

    static UniIdentity FromGuid(uint32_t data1, uint16_t data2, uint16_t data3,
                                const std::array<uint8_t, 8>& data4);

    bool IsValid() const;
    bool HasSameValue(const UniIdentity& other) const { return m_bytes == other.m_bytes; }
    bool operator==(const UniIdentity& other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const UniIdentity& other) const { return m_bytes != other.m_bytes; }
    // Lexicographic by unsigned byte, first difference deciding; enough for std::map keys.
    bool operator<(const UniIdentity& other) const { return m_bytes < other.m_bytes; }

    // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    std::wstring ToString() const;

private:
    std::array<uint8_t, 16> m_bytes{};
};

inline const UniIdentity UniIdentity::InvalidUid{};

} // namespace zorv

template <> struct std::hash<zorv::ElementId>
{
    std::size_t operator()(const zorv::ElementId& id) const noexcept
    {
        return std::hash<int64_t>()(id.AsInt64());
    }
};
