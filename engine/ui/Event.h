#pragma once
// Event<Args...>: the listener list of a control (onClick, onValueChanged, ...) and of game
// holders. Two kinds of listener, kept apart:
//   persistent  wired by the scene: an operation name on a component or object, called through
//               the operation registry (with the event's argument, or a fixed one);
//   runtime     closures added in code.
// Invoke calls every persistent listener, then every runtime one, each in the order added.
// RemoveAllListeners drops the runtime ones only, so scene wiring survives a "remove all, add
// mine". A copy (Instantiate) keeps the persistent listeners, retargeted into the copied tree,
// and none of the closures (they may hold the original's `this`).
// Listeners may add or remove listeners while the event runs: added ones run from the next
// Invoke, removed ones do not run again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Operation.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event& other) : persistent_(other.persistent_) {}
    Event& operator=(const Event&) = delete;

    // ---- persistent (scene-wired) ----
    // Calls `operation` on that component; the event's argument is passed on when it is an int,
    // float or string, else the operation gets none.
    void AddPersistentListener(Component& target, std::string_view operation) {
        persistent_.push_back({Ref<Component>(target), {}, OperationNames::Intern(operation), {}, false});
    }
    // The same with a fixed argument.
    void AddPersistentListener(Component& target, std::string_view operation, OperationArg argument) {
        persistent_.push_back(
            {Ref<Component>(target), {}, OperationNames::Intern(operation), std::move(argument), true});
    }
    // Calls `operation` on every component of that object that has it.
    void AddPersistentListener(SceneObject& target, std::string_view operation) {
        persistent_.push_back({{}, Ref<SceneObject>(target), OperationNames::Intern(operation), {}, false});
    }
    void AddPersistentListener(SceneObject& target, std::string_view operation, OperationArg argument) {
        persistent_.push_back(
            {{}, Ref<SceneObject>(target), OperationNames::Intern(operation), std::move(argument), true});
    }
    int persistentListenerCount() const { return static_cast<int>(persistent_.size()); }

    // ---- runtime (code) ----
    void AddListener(std::function<void(Args...)> listener) {
        if (!listener) return;
        runtime_.push_back(std::make_shared<Runtime>(Runtime{std::move(listener), false}));
    }
    // Runtime listeners only; persistent ones stay.
    void RemoveAllListeners() {
        for (auto& r : runtime_) r->removed = true;
        if (depth_ == 0) runtime_.clear();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& r : runtime_) n += r->removed ? 0 : 1;
        return n;
    }

    // Persistent listeners first, then runtime ones, each in the order added. A persistent
    // listener whose target is gone is skipped; one that throws is logged by the operation
    // registry. A runtime listener's exception goes to the caller.
    void Invoke(const std::decay_t<Args>&... args) {
        ++depth_;
        struct Leave {
            Event& e;
            ~Leave() {
                if (--e.depth_ == 0) e.Compact();
            }
        } leave{*this};

        const std::size_t persistentCount = persistent_.size();
        for (std::size_t i = 0; i < persistentCount && i < persistent_.size(); ++i) {
            const Persistent p = persistent_[i];  // a listener may add more and move the list
            const OperationArg arg = p.fixed ? p.argument : PassedOn(args...);
            if (Component* c = p.component.Get()) {
                c->CallOperation(p.operation, arg);
            } else if (SceneObject* o = p.object.Get()) {
                o->SendOperation(OperationNames::Name(p.operation), arg);
            }
        }
        const std::size_t runtimeCount = runtime_.size();
        for (std::size_t i = 0; i < runtimeCount && i < runtime_.size(); ++i) {
            std::shared_ptr<Runtime> r = runtime_[i];  // kept alive while it runs
            if (r->removed) continue;
            r->fn(args...);
        }
    }

private:
    struct Persistent {
        Ref<Component> component;
        Ref<SceneObject> object;
        OperationId operation;
        OperationArg argument;
        bool fixed;
    };
    struct Runtime {
        std::function<void(Args...)> fn;
        bool removed;
    };

    static OperationArg PassedOn() { return {}; }
    template <class A>
    static OperationArg PassedOn(const A& a) {
        if constexpr (std::is_same_v<A, int> || std::is_same_v<A, float> || std::is_same_v<A, std::string>) {
            return OperationArg(a);
        } else {
            return {};
        }
    }
    template <class A, class B, class... Rest>
    static OperationArg PassedOn(const A&, const B&, const Rest&...) {
        return {};
    }

    void Compact() {
        std::erase_if(runtime_, [](const std::shared_ptr<Runtime>& r) { return r->removed; });
    }

    std::vector<Persistent> persistent_;
    std::vector<std::shared_ptr<Runtime>> runtime_;
    int depth_ = 0;
};

}  // namespace engine
