#pragma once
// Routines: C++20 coroutines run by the frame loop.
//
//   Routine Blink(int times) {
//       for (int i = 0; i < times; ++i) { Toggle(); co_await Wait(0.2f); }
//   }
//   RoutineHandle h = StartRoutine(Blink(3));   // runs at once up to the first co_await
//
// Waits: NextFrame(), Wait(seconds) (game clock), WaitRealtime(seconds), Until(predicate),
// co_await a RoutineHandle (until that routine ended), co_await a Task<T> (polled each frame;
// yields its result or throws its failure), co_await Sub() (another Routine, run inline).
// No wait resumes in the frame it began. A routine ends with its host's object (deactivated
// or destroyed); Stop() destroys the coroutine frame, so locals' destructors do the clean-up.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <source_location>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Ticks.h"
#include "engine/jobs/Task.h"

namespace engine {

class World;
class Component;
class RoutineScheduler;

namespace detail {

enum class RoutineWait : std::uint8_t { None, NextFrame, Time, Realtime, Poll, Routine };

struct RoutineState {
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost routine of a nested chain
    World* world = nullptr;
    Handle host{};          // the hosting component; null for scene-hosted routines
    bool sceneHosted = false;
    bool running = true;
    bool resuming = false;
    bool stopRequested = false;
    bool stopped = false;   // ended by Stop (or its host), not by finishing
    int lastRunFrame = -1;  // no resume twice in a frame, nor in the frame a wait began
    RoutineWait wait = RoutineWait::None;
    Ticks waitBegin = 0;
    Ticks waitTicks = 0;
    bool (*poll)(void*) = nullptr;
    void* pollContext = nullptr;
    std::shared_ptr<RoutineState> awaited;
    std::exception_ptr error;
    const char* errorOrigin = nullptr;  // function name of the routine that threw it
    std::exception_ptr originError;
    std::vector<TaskSource<void>> completions;
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;
        const char* function;

        // The default argument is read where the coroutine is made, naming its function.
        promise_type(std::source_location where = std::source_location::current())
            : function(where.function_name()) {}

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    if (p.state) p.state->current = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {
            error = std::current_exception();
            // A failure passed up from a sub-routine keeps the sub-routine's name.
            if (state && state->originError != error) {
                state->originError = error;
                state->errorOrigin = function;
            }
        }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(h_); }

    // co_await Sub(): the sub-routine runs inline, as part of the awaiting routine.
    struct NestedAwaiter {
        CoHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoHandle parent) noexcept {
            child.promise().parent = parent;
            child.promise().state = parent.promise().state;
            if (parent.promise().state) parent.promise().state->current = child;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{h_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(CoHandle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    CoHandle Release() { return std::exchange(h_, {}); }
    CoHandle h_;
};

// A started routine. Copyable; an empty handle is not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const { return state_ && state_->running; }
    // Ends the routine (its frame is destroyed; a routine that stops itself ends at its next
    // wait). Routines awaiting it resume; tasks from RunRoutineAsTask fail. No-op when ended.
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

    struct Awaiter {
        std::shared_ptr<detail::RoutineState> target;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::CoHandle h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    friend class RoutineScheduler;
    friend Task<void> RunRoutineAsTask(Component& host, Routine routine);
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

// ---- waits ----

struct WaitAwaiter {
    enum class Kind : std::uint8_t { NextFrame, Time, Realtime } kind;
    Ticks ticks = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
inline WaitAwaiter NextFrame() { return {WaitAwaiter::Kind::NextFrame, 0}; }
// Resumes in the first routine phase (of a later frame) where the game clock moved on by at
// least `seconds` since the wait began. A negative or zero time means the next frame.
inline WaitAwaiter Wait(float seconds) {
    return {WaitAwaiter::Kind::Time, seconds > 0 ? SecondsToTicks(seconds) : 0};
}
// The same on the unscaled clock.
inline WaitAwaiter WaitRealtime(float seconds) {
    return {WaitAwaiter::Kind::Realtime, seconds > 0 ? SecondsToTicks(seconds) : 0};
}

namespace detail {
void SetPollWait(Routine::CoHandle h, bool (*poll)(void*), void* context);
}

// Resumes in the first routine phase (from the next frame on) where pred() is true. A throwing
// predicate ends the routine like any failure in it.
template <class F>
struct UntilAwaiter {
    F pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) {
        detail::SetPollWait(h, [](void* p) -> bool { return static_cast<bool>(static_cast<UntilAwaiter*>(p)->pred()); },
                            this);
    }
    void await_resume() const noexcept {}
};
template <class F>
UntilAwaiter<std::decay_t<F>> Until(F&& pred) {
    return {std::forward<F>(pred)};
}

// co_await task: polled once a frame; yields the result or throws the stored failure.
template <class T>
struct TaskAwaiter {
    Task<T> task;
    bool await_ready() const noexcept { return !task.IsValid(); }  // an empty task throws at once
    void await_suspend(Routine::CoHandle h) {
        detail::SetPollWait(h, [](void* p) -> bool { return static_cast<TaskAwaiter*>(p)->task.IsCompleted(); },
                            this);
    }
    T await_resume() const {
        if constexpr (std::is_void_v<T>) {
            task.Result();
        } else {
            return task.Result();
        }
    }
};
template <class T>
TaskAwaiter<T> WaitForTask(Task<T> task) {
    return {std::move(task)};
}
template <class T>
TaskAwaiter<T> operator co_await(Task<T> task) {
    return {std::move(task)};
}

// Starts the routine on host and gives a task that completes when it finishes, and fails
// when it throws (with that exception) or is stopped (TaskCancelled).
Task<void> RunRoutineAsTask(Component& host, Routine routine);

}  // namespace engine
