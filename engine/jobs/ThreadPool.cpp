/*
 * Runs queued jobs on a fixed set of worker threads and splits index loops between those workers
 * and the calling thread. Submit puts a job on the queue and a worker takes it off the front, both
 * under one mutex; the queue and the busy count together tell WaitIdle when no work is left.
 * ParallelFor submits helper jobs through Run that share one heap-allocated state with the caller
 * and claim chunks of indices from its atomic counter.
 */
#include "engine/jobs/ThreadPool.h"

#include <algorithm>
#include <atomic>

namespace engine {

ThreadPool::ThreadPool(int threads) {
    if (threads <= 0) {
        const int hw = static_cast<int>(std::thread::hardware_concurrency());
        // hardware_concurrency may report 0 when the count is unknown; hw - 1 is then -1 and max
        // lifts it to 1.
        threads = std::max(1, hw - 1);
    }
    workers_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool;
    return pool;
}

void ThreadPool::SetSynchronous(bool synchronous) {
    std::lock_guard lock(mutex_);
    synchronous_ = synchronous;
}

bool ThreadPool::IsSynchronous() const {
    std::lock_guard lock(mutex_);
    return synchronous_;
}

void ThreadPool::Submit(std::unique_ptr<Job> job) {
    {
        std::lock_guard lock(mutex_);
        if (!synchronous_) {
            queue_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    // Reached only in synchronous mode, after the lock is released, so a job may itself call Run
    // or IsSynchronous without deadlocking on mutex_.
    job->Execute();
}

void ThreadPool::WorkerLoop() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and the queue is drained
            job = std::move(queue_.front());
            queue_.pop_front();
            // Counted under the same lock as the pop, so WaitIdle can't see an empty queue while
            // this job is still uncounted.
            ++busy_;
        }
        job->Execute();  // jobs store their own failures in their tasks
        // Destroys the job and what it captured before busy_ drops, so those captures are gone
        // when WaitIdle returns.
        job.reset();
        {
            std::lock_guard lock(mutex_);
            --busy_;
            if (busy_ == 0 && queue_.empty()) idle_.notify_all();
        }
    }
}

void ThreadPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return busy_ == 0 && queue_.empty(); });
}

namespace {

// Shared by the caller and the helper jobs of one ParallelFor; helpers that start after the
// caller has finished find it closed and return at once, so nobody waits on a queued helper.
struct ParallelState {
    std::function<void(int)> body;
    int end = 0;
    int chunk = 1;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
    bool closed = false;
    std::exception_ptr error;

    void Work() {
        for (;;) {
            if (failed.load(std::memory_order_relaxed)) return;
            const int first = next.fetch_add(chunk);
            if (first >= end) return;
            const int last = std::min(end, first + chunk);
            try {
                for (int i = first; i < last; ++i) body(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!error) error = std::current_exception();
                failed = true;
                return;
            }
        }
    }
};

}  // namespace

void ThreadPool::ParallelFor(int begin, int end, const std::function<void(int)>& body) {
    if (end <= begin) return;
    if (IsSynchronous() || workers_.empty() || end - begin == 1) {
        for (int i = begin; i < end; ++i) body(i);
        return;
    }
    auto state = std::make_shared<ParallelState>();
    state->body = body;
    state->next = begin;
    state->end = end;
    const int count = end - begin;
    const int helpers = std::min(ThreadCount(), count - 1);
    // Aims at about eight chunks per thread, so uneven work evens out: 1000 indices with 7 helpers
    // give 1000 / 64 = 15 per chunk, and 20 indices give 0, raised to 1.
    state->chunk = std::max(1, count / ((helpers + 1) * 8));

    for (int h = 0; h < helpers; ++h) {
        Run([state] {
            {
                std::lock_guard lock(state->mutex);
                if (state->closed) return;
                ++state->running;
            }
            state->Work();
            std::lock_guard lock(state->mutex);
            if (--state->running == 0) state->done.notify_all();
        });
    }
    state->Work();
    std::unique_lock lock(state->mutex);
    // Under the lock, a helper has either raised running already and is waited for, or will see
    // closed and never touch body, which may refer to the caller's locals.
    state->closed = true;
    state->done.wait(lock, [&] { return state->running == 0; });
    if (state->error) std::rethrow_exception(state->error);
}

}  // namespace engine
