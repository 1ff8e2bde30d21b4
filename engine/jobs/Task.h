#pragma once
// A result that arrives later: from the thread pool, a file read or a routine. Polled on the
// main thread; never blocks the frame unless Wait() is asked for.
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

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
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return false;
        state_->value.emplace(std::move(value));
        state_->completed = true;
        state_->done.notify_all();
        return true;
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool SetResult() {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return false;
        state_->completed = true;
        state_->done.notify_all();
        return true;
    }
    bool SetException(std::exception_ptr e) {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return false;
        state_->error = std::move(e);
        state_->completed = true;
        state_->done.notify_all();
        return true;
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
