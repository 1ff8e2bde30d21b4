/*
 * Acquire takes the most recently freed slot and grows the table only when none is free, while
 * Release changes the slot's generation before queuing its index for reuse.
 */
#include "engine/core/Handle.h"

namespace engine {

namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}
std::size_t gLive = 0;
}  // namespace

Handle HandleTable::Acquire(void* target, HandleKind kind) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& s = slots[index];
    s.target = target;
    s.kind = kind;
    ++gLive;
    return Handle{index, s.generation};
}

void HandleTable::Release(Handle h) {
    auto& slots = Slots();
    if (h.IsNull() || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    // A stale handle or a second release stops here, so an index is never queued twice. Releasing
    // {3, 1} moves slot 3 to generation 2, and its next owner gets {3, 2}.
    if (s.generation != h.generation) return;
    s.target = nullptr;
    s.kind = HandleKind::None;
    if (++s.generation == 0) s.generation = 1;  // 0 stays the null handle
    FreeSlots().push_back(h.index);
    --gLive;
}

std::size_t HandleTable::LiveCount() { return gLive; }

}  // namespace engine
