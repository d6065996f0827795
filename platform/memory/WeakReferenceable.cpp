// The process-wide slot table behind WeakReferenceable and WeakPtr.

#include "zorv/WeakPtr.h"

#include <mutex>
#include <new>
#include <vector>

namespace zorv
{
namespace detail
{

std::atomic<std::atomic<uint64_t>*> g_weakSlotBlocks[kWeakSlotBlockCount];

namespace
{

// A power of two, so that a slot number splits into a block index by a shift and a place in the
// block by a mask.
constexpr uint32_t kBlockSize = uint32_t{1} << kWeakSlotBlockBits;

struct SlotState
{
    std::mutex mutex;
    std::vector<uint32_t> freeSlots;
    // Slot 0 is never handed out, so that a slot of 0 stands for none.
    uint64_t nextSlot = 1;
    uint64_t lastGeneration = 0;
};

// Never destroyed: objects may outlive every static.
SlotState& State()
{
    static SlotState* s_state = new SlotState();
    return *s_state;
}

} // namespace

uint32_t AcquireWeakSlot(uint64_t& generation)
{
    SlotState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    uint32_t slot = 0;
    if (!state.freeSlots.empty())
    {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    }
    else
    {
        if (state.nextSlot >= uint64_t{kWeakSlotBlockCount} * kBlockSize)
        {
            throw std::bad_alloc();
        }
        slot = static_cast<uint32_t>(state.nextSlot++);
        std::atomic<std::atomic<uint64_t>*>& block = g_weakSlotBlocks[slot >> kWeakSlotBlockBits];
        // Relaxed is enough here because blocks are only stored under the mutex. The release store
        // below makes the zeroed slots visible to a thread that loads the pointer with acquire and
        // takes no lock.
        if (!block.load(std::memory_order_relaxed))
        {
            auto* slots = new std::atomic<uint64_t>[kBlockSize];
            for (uint32_t i = 0; i < kBlockSize; ++i)
            {
                slots[i].store(0, std::memory_order_relaxed);
            }
            block.store(slots, std::memory_order_release);
        }
    }
    // One counter serves all slots, so a reused slot gets a new generation and an old reference to
    // it no longer matches. Counting starts at 1, which leaves 0 for a free slot.
    generation = ++state.lastGeneration;
    g_weakSlotBlocks[slot >> kWeakSlotBlockBits]
        .load(std::memory_order_relaxed)[slot & (kBlockSize - 1)]
        .store(generation, std::memory_order_release);
    return slot;
}

void ReleaseWeakSlot(uint32_t slot)
{
    if (slot == 0)
    {
        return;
    }
    SlotState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The generation is cleared before the slot goes on the free list, so references to the old
    // object stop matching at once.
    g_weakSlotBlocks[slot >> kWeakSlotBlockBits]
        .load(std::memory_order_relaxed)[slot & (kBlockSize - 1)]
        .store(0, std::memory_order_release);
    state.freeSlots.push_back(slot);
}

} // namespace detail
} // namespace zorv
