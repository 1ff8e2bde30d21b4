#pragma once
// Generation-checked slots behind Ref<T>: a slot is reused after its target dies, but with a new
// generation, so an old handle resolves to nothing instead of to a stranger.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: the null handle

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

enum class HandleKind : std::uint8_t { None, Object, Component };

class HandleTable {
public:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
        HandleKind kind = HandleKind::None;
    };

    // Main thread only.
    static Handle Acquire(void* target, HandleKind kind);
    static void Release(Handle h);
    static void* Resolve(Handle h, HandleKind kind) {
        auto& slots = Slots();
        if (h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return (s.generation == h.generation && s.kind == kind) ? s.target : nullptr;
    }
    static std::size_t LiveCount();

private:
    static std::vector<Slot>& Slots() {
        static auto* slots = new std::vector<Slot>();  // never freed: outlives every static
        return *slots;
    }
};

}  // namespace engine

template <>
struct std::hash<engine::Handle> {
    std::size_t operator()(const engine::Handle& h) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t(h.generation) << 32) | h.index);
    }
};
