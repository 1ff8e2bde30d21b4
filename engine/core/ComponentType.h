/*
 * ComponentTypeOf<T> fills one static record for each T on first use and hands out a const
 * reference to it. The hook mask rests on types alone: the Overrides functions compare the type of
 * &T::hook with Component's own member type, and HookMaskOf gathers the answers into the bits that
 * HasHook tests. The clone pointer is a lambda that remembers T, so a caller holding just a
 * Component reference can copy the derived object.
 */
#pragma once
// What the engine knows about a component class, worked out once per class: its name for log
// lines, which hooks it overrides (so per-frame passes skip the rest), and how to copy it.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/TypeName.h"

namespace engine {

class Component;
class Collider;
struct PointerEvent;

// One bit per hook, so a set of hooks fits in one integer. A new hook also needs its macro line,
// its line in HookMaskOf and a wider kAllHooks.
enum class Hook : std::uint32_t {
    Created = 1u << 0,
    SceneStart = 1u << 1,
    Frame = 1u << 2,
    LateFrame = 1u << 3,
    PhysicsStep = 1u << 4,
    Activated = 1u << 5,
    Deactivated = 1u << 6,
    Destroyed = 1u << 7,
    FocusChanged = 1u << 8,
    Quitting = 1u << 9,
    ContactEnter = 1u << 10,
    ContactStay = 1u << 11,
    ContactExit = 1u << 12,
    HoverEnter = 1u << 13,
    HoverExit = 1u << 14,
    Clicked = 1u << 15,
};
// Bits 0 to 15, one for each Hook value. As the default mask it makes a record whose hooks were
// never worked out answer true for all of them, so no hook is skipped by mistake.
inline constexpr std::uint32_t kAllHooks = 0xFFFFu;
inline constexpr std::uint32_t HookBit(Hook h) { return static_cast<std::uint32_t>(h); }

struct ComponentType {
    std::string name;
    std::uint32_t hooks = kAllHooks;                          // Hook bits the class overrides
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;  // null: not copyable
    bool HasHook(Hook h) const { return (hooks & HookBit(h)) != 0; }
};

namespace detail {
template <class Sig>
using ComponentMember = Sig Component::*;

// True unless T's hook is provably Component's own no-op. A hook declared private or protected in
// T cannot be inspected and counts as overridden.
#define TILLFOLK_HOOK_OVERRIDDEN(HOOK, SIG)                                          \
    template <class T>                                                               \
    constexpr bool Overrides##HOOK() {                                               \
        if constexpr (requires { &T::HOOK; }) {                                      \
            return !std::is_same_v<decltype(&T::HOOK), ComponentMember<SIG>>;      \
        } else {                                                                     \
            return true;                                                             \
        }                                                                            \
    }
// An inherited member keeps its declaring class in the pointer type: if T has no OnFrame,
// &T::OnFrame is still void (Component::*)(). An override in T, or in a class between, changes
// that type. SIG has to match Component's declaration exactly, or the types differ for every T and
// the hook always counts as overridden.
TILLFOLK_HOOK_OVERRIDDEN(OnCreated, void())
TILLFOLK_HOOK_OVERRIDDEN(OnSceneStart, void())
TILLFOLK_HOOK_OVERRIDDEN(OnFrame, void())
TILLFOLK_HOOK_OVERRIDDEN(OnLateFrame, void())
TILLFOLK_HOOK_OVERRIDDEN(OnPhysicsStep, void())
TILLFOLK_HOOK_OVERRIDDEN(OnActivated, void())
TILLFOLK_HOOK_OVERRIDDEN(OnDeactivated, void())
TILLFOLK_HOOK_OVERRIDDEN(OnDestroyed, void())
TILLFOLK_HOOK_OVERRIDDEN(OnFocusChanged, void(bool))
TILLFOLK_HOOK_OVERRIDDEN(OnQuitting, void())
TILLFOLK_HOOK_OVERRIDDEN(OnContactEnter, void(Collider&))
TILLFOLK_HOOK_OVERRIDDEN(OnContactStay, void(Collider&))
TILLFOLK_HOOK_OVERRIDDEN(OnContactExit, void(Collider&))
TILLFOLK_HOOK_OVERRIDDEN(OnHoverEnter, void(const PointerEvent&))
TILLFOLK_HOOK_OVERRIDDEN(OnHoverExit, void(const PointerEvent&))
TILLFOLK_HOOK_OVERRIDDEN(OnClicked, void(const PointerEvent&))
#undef TILLFOLK_HOOK_OVERRIDDEN

template <class T>
constexpr std::uint32_t HookMaskOf() {
    // A class that overrides just OnFrame and OnClicked gets 4 | 32768 = 0x8004.
    std::uint32_t m = 0;
    if (OverridesOnCreated<T>()) m |= HookBit(Hook::Created);
    if (OverridesOnSceneStart<T>()) m |= HookBit(Hook::SceneStart);
    if (OverridesOnFrame<T>()) m |= HookBit(Hook::Frame);
    if (OverridesOnLateFrame<T>()) m |= HookBit(Hook::LateFrame);
    if (OverridesOnPhysicsStep<T>()) m |= HookBit(Hook::PhysicsStep);
    if (OverridesOnActivated<T>()) m |= HookBit(Hook::Activated);
    if (OverridesOnDeactivated<T>()) m |= HookBit(Hook::Deactivated);
    if (OverridesOnDestroyed<T>()) m |= HookBit(Hook::Destroyed);
    if (OverridesOnFocusChanged<T>()) m |= HookBit(Hook::FocusChanged);
    if (OverridesOnQuitting<T>()) m |= HookBit(Hook::Quitting);
    if (OverridesOnContactEnter<T>()) m |= HookBit(Hook::ContactEnter);
    if (OverridesOnContactStay<T>()) m |= HookBit(Hook::ContactStay);
    if (OverridesOnContactExit<T>()) m |= HookBit(Hook::ContactExit);
    if (OverridesOnHoverEnter<T>()) m |= HookBit(Hook::HoverEnter);
    if (OverridesOnHoverExit<T>()) m |= HookBit(Hook::HoverExit);
    if (OverridesOnClicked<T>()) m |= HookBit(Hook::Clicked);
    return m;
}
}  // namespace detail

// Needs T complete (it is, wherever AddComponent<T> is written).
template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = ShortTypeNameOf<T>();
        t.hooks = detail::HookMaskOf<T>();
        // The constexpr test keeps make_unique<T> from being compiled for a class that cannot be
        // copied.
        if constexpr (std::is_copy_constructible_v<T>) {
            // The cast is unchecked, so c must really be a T. An object of a class derived from T
            // would be copied as a plain T, losing the derived part.
            t.clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        return t;
    }();
    return type;
}

}  // namespace engine
