#pragma once
// Worker threads for work that must not stall a frame (save encoding, file reads, parallel
// loops). A job owns its inputs: pass copies or shared_ptrs, never scene objects or references
// to main-thread state. Results come back as Tasks polled on the main thread.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/jobs/Task.h"

namespace engine {

class ThreadPool {
public:
    // 0 threads: one fewer than the machine's hardware threads, at least one.
    explicit ThreadPool(int threads = 0);
    // Finishes every queued job, then joins the workers.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The game's pool.
    static ThreadPool& Shared();

    // Synchronous mode (tests): Run and ParallelFor execute at once on the calling thread, in
    // order; tasks come back already completed.
    void SetSynchronous(bool synchronous);
    bool IsSynchronous() const;
    int ThreadCount() const { return static_cast<int>(workers_.size()); }

    // Runs fn on a worker. The callable is moved into the job; its result (or the exception it
    // throws) completes the returned task.
    template <class F>
    auto Run(F fn) -> Task<std::decay_t<std::invoke_result_t<F&>>> {
        using R = std::decay_t<std::invoke_result_t<F&>>;
        TaskSource<R> source;
        Task<R> task = source.GetTask();
        auto job = [fn = std::move(fn), source = std::move(source)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    fn();
                    source.SetResult();
                } else {
                    source.SetResult(fn());
                }
            } catch (...) {
                source.SetException(std::current_exception());
            }
        };
        Submit(std::make_unique<JobOf<decltype(job)>>(std::move(job)));
        return task;
    }

    // Calls body(i) for every i in [begin, end) across the workers and the calling thread, and
    // returns when all are done. The first exception thrown stops handing out indices and is
    // rethrown here. Safe to call from a worker (the caller does the work nobody picks up).
    void ParallelFor(int begin, int end, const std::function<void(int)>& body);

    // Blocks until every job queued so far has finished.
    void WaitIdle();

private:
    struct Job {
        virtual ~Job() = default;
        virtual void Execute() = 0;
    };
    template <class F>
    struct JobOf final : Job {
        explicit JobOf(F f) : fn(std::move(f)) {}
        void Execute() override { fn(); }
        F fn;
    };

    void Submit(std::unique_ptr<Job> job);
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stopping_ = false;
    bool synchronous_ = false;
};

}  // namespace engine
