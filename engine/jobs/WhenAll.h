#pragma once
// One task for many: completes when every task has completed. The results keep the order of the
// input; when any task failed, the combined task fails with the failure of the first failed task
// in that order.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/jobs/Task.h"

namespace engine {

namespace detail {
template <class T, class Finish>
void WhenAllImpl(const std::vector<Task<T>>& tasks, Finish finish) {
    for (const Task<T>& t : tasks)
        if (!t.IsValid()) throw std::invalid_argument("WhenAll: an empty task was passed");
    if (tasks.empty()) {
        finish();
        return;
    }
    auto remaining = std::make_shared<std::atomic<std::size_t>>(tasks.size());
    for (const Task<T>& t : tasks)
        t.OnCompleted([remaining, finish]() mutable {
            if (remaining->fetch_sub(1) == 1) finish();
        });
}
}  // namespace detail

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    TaskSource<std::vector<T>> source;
    Task<std::vector<T>> combined = source.GetTask();
    auto shared = std::make_shared<std::vector<Task<T>>>(std::move(tasks));
    detail::WhenAllImpl(*shared, [shared, source]() mutable {
        try {
            std::vector<T> results;
            results.reserve(shared->size());
            for (const Task<T>& t : *shared) results.push_back(t.Result());  // rethrows the first failure
            source.SetResult(std::move(results));
        } catch (...) {
            source.SetException(std::current_exception());
        }
    });
    return combined;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    TaskSource<void> source;
    Task<void> combined = source.GetTask();
    auto shared = std::make_shared<std::vector<Task<void>>>(std::move(tasks));
    detail::WhenAllImpl(*shared, [shared, source]() mutable {
        for (const Task<void>& t : *shared) {
            if (auto e = t.Exception()) {
                source.SetException(e);
                return;
            }
        }
        source.SetResult();
    });
    return combined;
}

}  // namespace engine
