/*
 * Tests the thread pool and the tasks it hands out. Run queues a job and returns a task that ends
 * with a value or a stored exception, and ParallelFor spreads an index range over threads and
 * returns when all of it is done. WhenAll joins several tasks into one. Tests that need an exact
 * order of completion drive tasks by hand through TaskSource, with no threads involved, and the
 * pool tests wait before they read results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/jobs/ThreadPool.h"
#include "engine/jobs/WhenAll.h"

namespace engine {
namespace {

TEST(ThreadPoolTest, RunGivesTheResultOfAJobThatOwnsItsInputs) {
    ThreadPool pool(2);
    auto data = std::make_unique<std::vector<int>>(std::vector<int>{1, 2, 3, 4});
    // The lambda owns a unique_ptr and cannot be copied, so the pool has to move jobs all the way
    // through.
    auto task = pool.Run([data = std::move(data)] { return std::accumulate(data->begin(), data->end(), 0); });
    task.Wait();
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 10);
}

TEST(ThreadPoolTest, AThrowingJobStoresItsExceptionForResult) {
    ThreadPool pool(1);
    auto task = pool.Run([]() -> int { throw std::runtime_error("encode failed"); });
    // Wait only waits and does not throw. The stored exception comes out when Result is called.
    task.Wait();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(
        {
            try {
                task.Result();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "encode failed");
                // Passed on after the message check, because EXPECT_THROW must see the exception
                // leave the block to check its type.
                throw;
            }
        },
        std::runtime_error);
    auto voidTask = pool.Run([] { throw std::logic_error("x"); });
    voidTask.Wait();
    EXPECT_THROW(voidTask.Result(), std::logic_error);
}

TEST(ThreadPoolTest, JobsRunOffTheCallingThreadUnlessSynchronous) {
    ThreadPool pool(2);
    const auto caller = std::this_thread::get_id();
    auto off = pool.Run([] { return std::this_thread::get_id(); });
    off.Wait();
    EXPECT_NE(off.Result(), caller);

    pool.SetSynchronous(true);
    std::vector<int> order;
    // The jobs push to a plain vector without a lock. That holds only because synchronous jobs run
    // on the calling thread, one after the other, inside Run.
    auto a = pool.Run([&] { order.push_back(1); });
    auto b = pool.Run([&] {
        order.push_back(2);
        return std::this_thread::get_id();
    });
    EXPECT_TRUE(a.IsCompleted());  // done before Run returned
    EXPECT_EQ(b.Result(), caller);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ThreadPoolTest, TheDestructorFinishesQueuedJobs) {
    std::atomic<int> done{0};
    {
        ThreadPool pool(1);
        // With a single worker, jobs are likely to be still queued when the scope ends. The
        // destructor must run them all, and the counter sits outside the scope so that it outlives
        // them.
        for (int i = 0; i < 50; ++i) pool.Run([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 50);
}

TEST(ThreadPoolTest, WaitIdleReturnsOnceEveryJobHasFinished) {
    ThreadPool pool(3);
    std::atomic<int> done{0};
    for (int i = 0; i < 100; ++i) pool.Run([&] { ++done; });
    pool.WaitIdle();
    EXPECT_EQ(done.load(), 100);
}

TEST(ThreadPoolTest, ParallelForVisitsEveryIndexOnce) {
    for (bool synchronous : {false, true}) {
        ThreadPool pool(4);
        pool.SetSynchronous(synchronous);
        // One counter per index shows both a missed index (0) and a repeated one (2), which a
        // single total could hide.
        std::vector<std::atomic<int>> hits(1000);
        pool.ParallelFor(0, 1000, [&](int i) { ++hits[static_cast<std::size_t>(i)]; });
        for (std::size_t i = 0; i < hits.size(); ++i)
            ASSERT_EQ(hits[i].load(), 1) << i << " sync " << synchronous;
        // An empty range and one whose end lies before its start both return without calling the
        // body.
        pool.ParallelFor(5, 5, [&](int) { FAIL(); });
        pool.ParallelFor(7, 3, [&](int) { FAIL(); });
    }
}

TEST(ThreadPoolTest, ParallelForRethrowsTheFailureAfterEveryWorkerStopped) {
    ThreadPool pool(4);
    std::atomic<int> running{0};
    EXPECT_THROW(pool.ParallelFor(0, 10000,
                                  [&](int i) {
                                      ++running;
                                      if (i == 1234) {
                                          // The count must drop on this path too, since the throw
                                          // skips the decrement below. Anything above 0 at the end
                                          // then means a body was still running, with references
                                          // to locals of this test.
                                          --running;
                                          throw std::out_of_range("cell");
                                      }
                                      --running;
                                  }),
                 std::out_of_range);
    EXPECT_EQ(running.load(), 0);  // nobody still inside the body once it returned
}

TEST(ThreadPoolTest, ParallelForInsideAJobDoesNotDeadlockABusyPool) {
    ThreadPool pool(2);
    std::vector<Task<int>> tasks;
    for (int t = 0; t < 4; ++t)
        tasks.push_back(pool.Run([&pool] {
            std::atomic<int> sum{0};
            // Four jobs compete for two workers, so the inner loop may start when no worker is
            // free. It has to get on by itself rather than wait for one. The sum of 0 to 99 is
            // 4950.
            pool.ParallelFor(0, 100, [&](int i) { sum += i; });
            return sum.load();
        }));
    for (auto& t : tasks) {
        t.Wait();
        EXPECT_EQ(t.Result(), 4950);
    }
}

TEST(WhenAllTest, ResultsKeepTheOrderOfTheTasks) {
    ThreadPool pool(3);
    std::vector<Task<int>> tasks;
    for (int i = 0; i < 20; ++i) tasks.push_back(pool.Run([i] { return i * i; }));
    auto all = WhenAll(tasks);
    all.Wait();
    ASSERT_TRUE(all.IsSucceeded());
    // Jobs may finish in any order on three threads, but result i belongs to task i in the list.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(all.Result()[static_cast<std::size_t>(i)], i * i);
}

TEST(WhenAllTest, FailsWithTheFirstFailedTaskInOrderOnceAllHaveEnded) {
    TaskSource<int> a, b, c;
    auto all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask(), c.GetTask()});
    // c fails before b in time, yet b comes first in the list, so b's exception is the one
    // reported. It appears only after a has ended as well.
    c.SetException(std::make_exception_ptr(std::runtime_error("c")));
    b.SetException(std::make_exception_ptr(std::runtime_error("b")));
    EXPECT_FALSE(all.IsCompleted());  // a is still running
    a.SetResult(1);
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.Result();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "b");
    }
}

TEST(WhenAllTest, VoidTasksAndTheEmptyList) {
    TaskSource<void> a, b;
    auto all = WhenAll(std::vector<Task<void>>{a.GetTask(), b.GetTask()});
    a.SetResult();
    EXPECT_FALSE(all.IsCompleted());
    b.SetResult();
    EXPECT_TRUE(all.IsSucceeded());
    // With nothing to wait for, the joined task is already complete, and for int it holds an empty
    // list.
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsSucceeded());
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).Result().empty());
    // A default-made task has no source that could ever complete it, so it is refused at once
    // instead of leaving the joined task waiting.
    EXPECT_THROW(WhenAll(std::vector<Task<int>>{Task<int>()}), std::invalid_argument);
}

TEST(TaskTest, OnCompletedRunsOnceWhetherAddedBeforeOrAfter) {
    TaskSource<int> s;
    int before = 0, after = 0;
    // Added before the end, the callback runs inside SetResult. Added afterwards, it runs at once
    // inside OnCompleted, so neither case needs a wait.
    s.GetTask().OnCompleted([&] { ++before; });
    EXPECT_EQ(before, 0);
    s.SetResult(3);
    s.SetResult(4);  // ignored: a task completes once
    EXPECT_EQ(before, 1);
    s.GetTask().OnCompleted([&] { ++after; });
    EXPECT_EQ(after, 1);
    EXPECT_EQ(s.GetTask().Result(), 3);
}

}  // namespace
}  // namespace engine
