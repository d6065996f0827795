#pragma once
// Weak references: a WeakReferenceable object expires every WeakPtr to it when it is destroyed.
//
// Each live object owns a slot of a process-wide table, marked with a generation that no other object ever
// gets; a WeakPtr remembers the slot and the generation and is live while the slot still shows it. Making,
// copying and dropping a WeakPtr touch nothing but the WeakPtr itself (and, when made from an object, the
// object); only Get reads the table.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zorv
{

namespace detail
{

// 2^16 blocks of 2^14 slots, made when first needed and never moved or freed.
constexpr uint32_t kWeakSlotBlockBits = 14;
constexpr uint32_t kWeakSlotBlockCount = uint32_t{1} << 16;
extern std::atomic<std::atomic<uint64_t>*> g_weakSlotBlocks[kWeakSlotBlockCount];

// A free slot marked with a fresh generation (never 0), and its release (the slot's generation dies with it).
uint32_t AcquireWeakSlot(uint64_t& generation);
void ReleaseWeakSlot(uint32_t slot);

inline bool IsWeakSlotLive(uint32_t slot, uint64_t generation)
{
    const std::atomic<uint64_t>* block =
        g_weakSlotBlocks[slot >> kWeakSlotBlockBits].load(std::memory_order_acquire);
    return block && block[slot & ((uint32_t{1} << kWeakSlotBlockBits) - 1)].load(std::memory_order_acquire) ==
                        generation;
}

} // namespace detail

class WeakReferenceable
{
public:
    WeakReferenceable() { m_weakSlot = detail::AcquireWeakSlot(m_weakGeneration); }
    // A copy is a new object with its own identity.
    WeakReferenceable(const WeakReferenceable&) : WeakReferenceable() {}
    WeakReferenceable& operator=(const WeakReferenceable&) { return *this; }
    virtual ~WeakReferenceable() { detail::ReleaseWeakSlot(m_weakSlot); }

    uint32_t GetWeakSlot() const { return m_weakSlot; }
    uint64_t GetWeakGeneration() const { return m_weakGeneration; }

private:
    uint64_t m_weakGeneration = 0;
    uint32_t m_weakSlot = 0;
};

template <class T> class WeakPtr
{
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) : m_pObject(object)
    {
        if (object)
        {
            const WeakReferenceable* referenceable = static_cast<const WeakReferenceable*>(object);
            m_generation = referenceable->GetWeakGeneration();
            m_slot = referenceable->GetWeakSlot();
        }
    }

    // Null once the object is destroyed (or when none was given).
    T* Get() const { return m_pObject && detail::IsWeakSlotLive(m_slot, m_generation) ? m_pObject : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    void Reset()
    {
        m_pObject = nullptr;
        m_generation = 0;
        m_slot = 0;
    }

private:
    T* m_pObject = nullptr;
    uint64_t m_generation = 0;
    uint32_t m_slot = 0;
};

} // namespace zorv
