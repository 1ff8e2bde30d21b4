#pragma once
// Ref<T>: a weak handle to a scene object or a component. It reads as empty (== nullptr) once
// the destroy of its target took effect; -> and * then throw MissingReference instead of
// touching freed memory. Keep Refs, never raw pointers, across frames.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeName.h"

namespace engine {

class SceneObject;
class Component;

namespace detail {
// While an object tree is copied, every Ref built records itself here so the copy's references
// into the copied tree can be pointed at the copies afterwards.
class RefBase;
struct RefRemapSession {
    virtual void Track(RefBase* r) = 0;
    virtual void Untrack(RefBase* r) = 0;
    virtual ~RefRemapSession() = default;
};
inline thread_local RefRemapSession* tRefRemapSession = nullptr;

class RefBase {
public:
    Handle handle() const { return h_; }

protected:
    RefBase() = default;
    explicit RefBase(Handle h) : h_(h) { Track(); }
    RefBase(const RefBase& o) : h_(o.h_) { Track(); }
    RefBase& operator=(const RefBase& o) = default;
    ~RefBase() {
        if (tRefRemapSession) tRefRemapSession->Untrack(this);
    }
    void Track() {
        if (tRefRemapSession && !h_.IsNull()) tRefRemapSession->Track(this);
    }
    Handle h_{};
    friend struct RefRemapAccess;
};
struct RefRemapAccess {
    static Handle& HandleOf(RefBase& r) { return r.h_; }
};
}  // namespace detail

template <class T>
class Ref : public detail::RefBase {
    static constexpr bool kIsObject = std::is_base_of_v<SceneObject, T> || std::is_same_v<SceneObject, T>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p ? p->handle() : Handle{}) {}
    Ref(T& p) : RefBase(p.handle()) {}
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& o) : RefBase(o.handle()) {}

    // The target, or nullptr when it is gone.
    T* Get() const {
        if constexpr (kIsObject) {
            return static_cast<T*>(static_cast<SceneObject*>(HandleTable::Resolve(h_, HandleKind::Object)));
        } else {
            return static_cast<T*>(static_cast<Component*>(HandleTable::Resolve(h_, HandleKind::Component)));
        }
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }

    // Throws MissingReference (naming T) when the target is gone.
    T& Deref() const {
        T* p = Get();
        if (!p) throw MissingReference(ShortTypeNameOf<T>());
        return *p;
    }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    void Reset() { h_ = Handle{}; }

    // Same target (by handle). A dead Ref still equals a copy of itself, so Refs stay usable as
    // map keys; test liveness with == nullptr.
    friend bool operator==(const Ref& a, const Ref& b) { return a.h_ == b.h_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
    friend bool operator==(const Ref& a, const T* p) { return a.Get() == p; }
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<engine::Handle>()(r.handle()); }
};
