/*
 * Exercises parallel jobs that compute new transform values on pool threads or inline. Scheduling
 * captures the transforms and the input buffers, the body changes only a TransformView, and
 * Complete writes the results back on the calling thread. The tests therefore look at the live
 * transforms before and after Complete, and do something in between: move them, destroy one,
 * reload the scene or dispose the handle. One fixture and one shared body serve several of the
 * tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/TransformJobs.h"
#include "engine/jobs/ThreadPool.h"

using namespace engine;

namespace {

// Builds n objects in a row, with plant i at (i, 0, 0), so a position also tells which index it
// came from. The world is declared first and so is destroyed last, after the set that refers to
// its transforms.
struct Plants {
    TestWorld world;
    std::vector<Transform*> transforms;
    TransformSet set;
    explicit Plants(int n) {
        for (int i = 0; i < n; ++i) {
            auto& t = world.scene().CreateObject("Plant" + std::to_string(i)).transform();
            t.SetPosition({static_cast<float>(i), 0, 0});
            transforms.push_back(&t);
        }
        set.Assign(transforms);
    }
};

// The index is shared by the set and the buffer, so entry i of the span steers transform i. A lean
// of 10 turns the plant 10 degrees about z and raises it by 1.
auto Lean = [](int i, TransformView& v, std::span<const float> lean) {
    if (lean[static_cast<std::size_t>(i)] < 0) return;  // left alone
    v.SetRotation(Quaternion::Euler(0, 0, lean[static_cast<std::size_t>(i)]));
    v.SetPosition(v.position() + Vec3(0, 1, 0));
};

TEST(TransformJobs, ResultsAppearOnlyAtCompleteEvenWhenRunSynchronously) {
    Plants p(4);
    NativeBuffer<float> lean(4);
    for (int i = 0; i < 4; ++i) lean[i] = 10.0f * static_cast<float>(i);
    // A negative entry makes the body return before it touches the view, so plant 2 must keep (2,
    // 0, 0).
    lean[2] = -1;
    TransformJobOptions sync;
    sync.synchronous = true;
    JobHandle h = ScheduleParallelFor(p.set, sync, Lean, lean);
    lean[1] = 99;  // the job took a copy at scheduling
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(p.transforms[1]->position(), Vec3(1, 0, 0));  // nothing written yet
    h.Complete();
    EXPECT_EQ(p.transforms[1]->position(), Vec3(1, 1, 0));
    EXPECT_NEAR(p.transforms[1]->eulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(p.transforms[2]->position(), Vec3(2, 0, 0));
    h.Complete();  // once only
    EXPECT_EQ(p.transforms[1]->position(), Vec3(1, 1, 0));
}

TEST(TransformJobs, WorkerThreadsComputeFromTheSnapshotAndCompleteSkipsDeadAndSkipped) {
    Plants p(500);
    NativeBuffer<float> lean(500);
    for (int i = 0; i < 500; ++i) lean[i] = 5;
    TransformJobOptions opts;
    opts.skip = [](int i, Transform&) { return i == 7; };
    JobHandle h = ScheduleParallelFor(p.set, opts, Lean, lean);
    Ref<Transform> gone(*p.transforms[3]);
    // The Ref is taken before this call because p.transforms[3] dangles once the object is gone.
    // The loop below passes over index 3 for the same reason.
    Destroy(p.transforms[3]->object());
    p.world.StepFrame();  // the object is gone before the results arrive
    EXPECT_FALSE(gone.IsAlive());
    h.Complete();
    EXPECT_TRUE(h.IsCompleted());
    for (int i = 0; i < 500; ++i) {
        if (i == 3) continue;
        const float y = p.transforms[static_cast<std::size_t>(i)]->position().y;
        EXPECT_EQ(y, i == 7 ? 0.0f : 1.0f) << i;
    }
}

TEST(TransformJobs, WorkersReadTheSnapshotTakenAtSchedulingNotTheLiveTransforms) {
    Plants p(3);
    ThreadPool& pool = ThreadPool::Shared();
    const bool wasSynchronous = pool.IsSynchronous();
    // With a synchronous pool the body would run inside the scheduling call and spin until its
    // limit, since nobody could set the flag. The old mode is put back at the end because the pool
    // is shared with other tests.
    pool.SetSynchronous(false);
    // The workers hold until the main thread has moved every transform on (at most ~2 s).
    auto release = std::make_shared<std::atomic<bool>>(false);
    JobHandle h = ScheduleParallelFor(p.set, [release](int, TransformView& v) {
        for (int spin = 0; !release->load() && spin < 20000; ++spin)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        v.SetPosition(v.position() + Vec3(0, 1, 0));
    });
    // Plant 1 goes from (1, 0, 0) to (1, 0, 5) while the workers wait. A body reading live values
    // would give z = 5, but the snapshot gives (1, 1, 0).
    for (Transform* t : p.transforms) t->SetPosition(t->position() + Vec3(0, 0, 5));
    release->store(true);
    h.Complete();
    pool.SetSynchronous(wasSynchronous);
    // Computed from the positions at scheduling; the result replaces the later move.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.transforms[static_cast<std::size_t>(i)]->position(), Vec3(static_cast<float>(i), 1, 0)) << i;
}

TEST(TransformJobs, InputsMustCoverTheSetAndBodyFailuresAreLogged) {
    Plants p(3);
    NativeBuffer<float> shortBuffer(2);
    // Two floats cannot serve three transforms, and the scheduling call itself reports this.
    EXPECT_THROW(ScheduleParallelFor(p.set, Lean, shortBuffer), std::invalid_argument);
    LogCapture log;
    NativeBuffer<float> lean(3);
    JobHandle h = ScheduleParallelFor(p.set, [](int i, TransformView& v, std::span<const float>) {
        // Index 1 fails while the others may well succeed. The error goes to the log instead of
        // out of Complete, and plant 0 keeps scale 1 because the results are applied all or not at
        // all.
        if (i == 1) throw std::runtime_error("bad plant");
        v.SetLocalScale({2, 2, 2});
    }, lean);
    h.Complete();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "bad plant"));
    EXPECT_EQ(p.transforms[0]->localScale(), Vec3(1, 1, 1));  // nothing applied from a failed job
}

TEST(TransformJobs, AReloadCompletesOutstandingJobsFirst) {
    Plants p(2);
    NativeBuffer<float> lean(2);
    TransformJobOptions sync;
    sync.synchronous = true;
    bool movedBeforeDestroy = false;
    // Notes at destruction whether the plant had already been raised to y = 1, since the transform
    // cannot be read afterwards.
    struct Watch : Component {
        bool* moved;
        void OnDestroyed() override { *moved = transform().position().y == 1.0f; }
    };
    p.transforms[0]->object().AddComponent<Watch>().moved = &movedBeforeDestroy;
    JobHandle h = ScheduleParallelFor(p.set, sync, Lean, lean);
    p.world.scene().Reload();
    p.world.StepFrame();
    EXPECT_TRUE(movedBeforeDestroy);
    EXPECT_TRUE(h.IsCompleted());
    h.Complete();  // already done by the reload: nothing more happens
}

TEST(TransformJobs, DisposeDropsResultsAndSetsTrackTheirVersion) {
    Plants p(2);
    NativeBuffer<float> lean(2);
    JobHandle h = ScheduleParallelFor(p.set, Lean, lean);
    // Disposing gives up the results for good, so the Complete that follows has nothing to write.
    h.Dispose();
    h.Complete();
    EXPECT_EQ(p.transforms[0]->position(), Vec3(0, 0, 0));
    const auto v = p.set.version();
    // Adding a transform already in the set is allowed and takes a new slot: the length goes from
    // 2 to 3, and 3 becomes the first invalid index.
    p.set.Add(*p.transforms[0]);
    EXPECT_GT(p.set.version(), v);
    EXPECT_EQ(p.set.length(), 3);
    EXPECT_THROW(p.set.Get(3), std::out_of_range);
    p.set.Dispose();
    EXPECT_FALSE(p.set.IsCreated());
    EXPECT_THROW(lean[5], std::out_of_range);
    lean.Dispose();
    EXPECT_FALSE(lean.IsCreated());
    EXPECT_THROW(lean[0], std::out_of_range);
}

}  // namespace
