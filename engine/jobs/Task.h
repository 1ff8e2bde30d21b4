#pragma once
// A result that arrives later: from the thread pool, a file read or a routine. Polled on the
// main thread; never blocks the frame unless Wait() is asked for.
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("The task was cancelled.") {}
};

namespace detail {
template <class T>
struct TaskState {
    std::mutex mutex;
    std::condition_variable done;
    bool completed = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, char, std::optional<T>> value{};
    std::vector<std::function<void()>> continuations;  // run once, when completed

    // Marks the state completed (fill runs under the lock), then runs the continuations.
    template <class Fill>
    bool Complete(Fill&& fill) {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mutex);
            if (completed) return false;
            fill();
            completed = true;
            run.swap(continuations);
            done.notify_all();
        }
        for (auto& fn : run) fn();
        return true;
    }
};
}  // namespace detail

template <class T = void>
class Task {
public:
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->completed;
    }
    bool IsFaulted() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->completed && state_->error;
    }
    bool IsSucceeded() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->completed && !state_->error;
    }
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    // Blocks until done. Only for tests, the quit path and worker threads.
    void Wait() const {
        if (!state_) throw std::logic_error("Task::Wait on an empty task");
        std::unique_lock lock(state_->mutex);
        state_->done.wait(lock, [&] { return state_->completed; });
    }
    // The result; rethrows the stored failure. Throws std::logic_error when not yet completed.
    decltype(auto) Result() const {
        if (!state_) throw std::logic_error("Task::Result on an empty task");
        std::lock_guard lock(state_->mutex);
        if (!state_->completed) throw std::logic_error("Task::Result before the task completed");
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }
    // Runs fn once the task has completed: at once when it already has, else on the thread that
    // completes it. fn must be cheap and must not throw.
    void OnCompleted(std::function<void()> fn) const {
        if (!state_) throw std::logic_error("Task::OnCompleted on an empty task");
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->completed) {
                state_->continuations.push_back(std::move(fn));
                return;
            }
        }
        fn();
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// The writing side of a Task.
template <class T = void>
class TaskSource {
public:
    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) {
        return state_->Complete([&] { state_->value.emplace(std::move(value)); });
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool SetResult() {
        return state_->Complete([] {});
    }
    bool SetException(std::exception_ptr e) {
        return state_->Complete([&] { state_->error = std::move(e); });
    }
    bool IsCompleted() const {
        std::lock_guard lock(state_->mutex);
        return state_->completed;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// A task that is already finished.
template <class T>
Task<T> CompletedTask(T value) {
    TaskSource<T> s;
    s.SetResult(std::move(value));
    return s.GetTask();
}
inline Task<void> CompletedTask() {
    TaskSource<void> s;
    s.SetResult();
    return s.GetTask();
}

}  // namespace engine
