#pragma once
// Component: the base of everything that lives on a scene object. Override the hooks you need
// (declare the overrides public: the engine then knows which ones you have and skips the rest).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Operation.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class World;
class Collider;       // engine/physics
struct PointerEvent;  // engine/core/PointerEvent.h
class Routine;
class RoutineHandle;

class Component {
public:
    virtual ~Component();

    // The object this component is on. Valid from AddComponent until the component is freed.
    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    // The scene of the object; throws std::logic_error on a template prototype.
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    // Disabled components get no per-frame hooks; toggling calls OnActivated/OnDeactivated.
    // Routines keep running.
    void SetEnabled(bool enabled);
    // Enabled, on an object active in hierarchy, and not pending destroy.
    bool isActiveAndEnabled() const;
    bool IsPendingDestroy() const;
    bool IsDestroyed() const { return destroyed_; }

    Handle handle() const { return handle_; }
    const ComponentType& type() const { return *type_; }
    // Short class name, as log lines show it ("Manager").
    const std::string& className() const { return type_->name; }
    // Creation order, unique in the process.
    std::uint64_t sequence() const { return sequence_; }

    // ---- lifecycle hooks (default: nothing) ----
    virtual void OnCreated() {}
    virtual void OnSceneStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnQuitting() {}
    virtual void OnContactEnter(Collider& /*other*/) {}
    virtual void OnContactStay(Collider& /*other*/) {}
    virtual void OnContactExit(Collider& /*other*/) {}
    virtual void OnHoverEnter(const PointerEvent& /*e*/) {}
    virtual void OnHoverExit(const PointerEvent& /*e*/) {}
    virtual void OnClicked(const PointerEvent& /*e*/) {}
    // Per-class order of the per-frame passes (lower first; ties in creation order). Read once
    // when the component is added.
    virtual int ExecutionOrder() const { return 0; }

    // ---- routines ----
    // Runs the routine at once up to its first wait; it then belongs to this component and ends
    // when this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // ---- operations by name ----
    // Member functions: void(), void(int), void(float), void(const std::string&). These are kept
    // by copies made with Instantiate(object).
    template <class C>
    void RegisterOperation(std::string_view name, void (C::*fn)());
    template <class C>
    void RegisterOperation(std::string_view name, void (C::*fn)(int));
    template <class C>
    void RegisterOperation(std::string_view name, void (C::*fn)(float));
    template <class C>
    void RegisterOperation(std::string_view name, void (C::*fn)(const std::string&));
    // Callables taking (), (int), (float) or (const std::string&). A copy made with
    // Instantiate(object) does not keep these (they may hold `this`): register them in OnCreated.
    template <class F>
        requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
    void RegisterOperation(std::string_view name, F&& fn);
    bool HasOperation(std::string_view name) const;
    // Runs the operation now. An unknown name logs a warning and returns false. A throwing
    // operation is logged at error level ("<Class>.<name>() : Error, <what>").
    bool CallOperation(std::string_view name, const OperationArg& arg = {});
    bool CallOperation(OperationId id, const OperationArg& arg = {});

    // ---- named delayed calls (game clock; keyed by this component instance) ----
    // Due at now + delay; a delay of 0 fires in this frame's call phase, never inside this call.
    void Invoke(std::string_view name, float delay);
    // First at now + delay, then every rate seconds (k-th at start + k*rate ticks, catching up).
    void InvokeRepeating(std::string_view name, float delay, float rate);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    void CancelInvoke(std::string_view name);
    void CancelInvoke();

protected:
    Component();
    // Copies keep enabled and the member-function operations; nothing else of the base.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;
    friend class LifecycleAccess;
    friend class RoutineScheduler;
    friend class CallScheduler;

    enum class ArgKind : std::uint8_t { None, Int, Float, String };
    struct Operation {
        OperationId id;
        ArgKind arg;
        bool copyable;
        std::function<void(Component&, const OperationArg&)> call;
    };
    void AddOperation(std::string_view name, ArgKind arg, bool copyable,
                      std::function<void(Component&, const OperationArg&)> call);

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    Handle handle_{};
    std::uint64_t sequence_ = 0;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool created_ = false;          // OnCreated ran
    bool started_ = false;          // OnSceneStart ran (or was not needed)
    bool activeNotified_ = false;   // OnActivated sent without a matching OnDeactivated
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    bool inStartList_ = false;
    int routineCount_ = 0;          // routines hosted here (skip the scan when 0)
    int pendingCalls_ = 0;          // delayed calls keyed to this component
    std::vector<std::shared_ptr<const Operation>> operations_;  // shared: a call may re-register
};

// ---- template definitions ----

template <class C>
void Component::RegisterOperation(std::string_view name, void (C::*fn)()) {
    AddOperation(name, ArgKind::None, true, [fn](Component& self, const OperationArg&) {
        (static_cast<C&>(self).*fn)();
    });
}
template <class C>
void Component::RegisterOperation(std::string_view name, void (C::*fn)(int)) {
    AddOperation(name, ArgKind::Int, true, [fn](Component& self, const OperationArg& a) {
        (static_cast<C&>(self).*fn)(std::get<int>(a));
    });
}
template <class C>
void Component::RegisterOperation(std::string_view name, void (C::*fn)(float)) {
    AddOperation(name, ArgKind::Float, true, [fn](Component& self, const OperationArg& a) {
        (static_cast<C&>(self).*fn)(std::get<float>(a));
    });
}
template <class C>
void Component::RegisterOperation(std::string_view name, void (C::*fn)(const std::string&)) {
    AddOperation(name, ArgKind::String, true, [fn](Component& self, const OperationArg& a) {
        (static_cast<C&>(self).*fn)(std::get<std::string>(a));
    });
}

template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
void Component::RegisterOperation(std::string_view name, F&& fn) {
    using D = std::decay_t<F>;
    if constexpr (std::is_invocable_v<D&>) {
        AddOperation(name, ArgKind::None, false,
                     [f = D(std::forward<F>(fn))](Component&, const OperationArg&) mutable { f(); });
    } else if constexpr (std::is_invocable_v<D&, const std::string&>) {
        AddOperation(name, ArgKind::String, false, [f = D(std::forward<F>(fn))](
                                                       Component&, const OperationArg& a) mutable {
            f(std::get<std::string>(a));
        });
    } else {
        static_assert(std::is_invocable_v<D&, int> || std::is_invocable_v<D&, float>,
                      "an operation takes (), (int), (float) or (const std::string&)");
        // Tell int from float by the parameter the call operator takes.
        constexpr bool takesInt = requires { static_cast<void (D::*)(int) const>(&D::operator()); } ||
                                  requires { static_cast<void (D::*)(int)>(&D::operator()); };
        if constexpr (takesInt) {
            AddOperation(name, ArgKind::Int, false, [f = D(std::forward<F>(fn))](
                                                        Component&, const OperationArg& a) mutable {
                f(std::get<int>(a));
            });
        } else {
            AddOperation(name, ArgKind::Float, false, [f = D(std::forward<F>(fn))](
                                                          Component&, const OperationArg& a) mutable {
                f(std::get<float>(a));
            });
        }
    }
}

}  // namespace engine
