/*
 * Exercises coroutine-based routines hosted by components or by the scene, checking when they
 * resume, when they end and what happens to their locals and exceptions. A test starts a routine
 * on a host, which runs the body up to its first wait, then advances a TestWorld frame by frame
 * and compares logs, frame numbers and counters. Sentinel and Guarded make the end of a coroutine
 * frame observable, with separate counts for destruction and for normal completion. Host supplies
 * a shared log whose order shows how routines interleave.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/LogCapture.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Counts destructions of routine locals.
struct Sentinel {
    // Points at an int owned by the test, because the sentinel itself disappears with the
    // coroutine frame it reports on.
    int* count;
    explicit Sentinel(int* c) : count(c) {}
    ~Sentinel() { ++*count; }
};

struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;
};

// The flag is set before the first wait and the log entry after it, so a test can tell which half
// of the body has run.
Routine SetFlagThenWait(Host& h) {
    h.flag = true;
    co_await NextFrame();
    h.log.push_back("after");
}

TEST(Routines, StartRunsSynchronouslyUpToTheFirstWait) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    RoutineHandle r = h.StartRoutine(SetFlagThenWait(h));
    EXPECT_TRUE(h.flag);  // seen by the caller at once
    EXPECT_TRUE(r.IsRunning());
    EXPECT_TRUE(h.log.empty());
    // One frame satisfies NextFrame, and the body then runs off its end, which is why the handle
    // stops reporting a running routine within the same step.
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("after"));
    EXPECT_FALSE(r.IsRunning());
}

// Endless by design: each pass begins a new wait at the moment the previous one resumed, so any
// rounding up to a whole frame carries into the next wait. The pointers must stay valid for as
// long as the routine can be resumed.
Routine CountFrames(float wait, int* resumes, std::vector<int>* frames) {
    for (;;) {
        co_await Wait(wait);
        ++*resumes;
        frames->push_back(Time::frameCount());
    }
}

TEST(Routines, WaitOfOnePhysicsStepAtSixtyFramesResumesEverySecondFrame) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    int resumes = 0;
    std::vector<int> frames;
    h.StartRoutine(CountFrames(0.02f, &resumes, &frames));  // begins at frame 0, t = 0
    world.StepFrames(8);
    // t = 2/60 >= 0.02 on frame 2; the next wait begins there and needs two more frames.
    EXPECT_THAT(frames, ElementsAre(2, 4, 6, 8));
}

TEST(Routines, AWaitBegunInsideAPhysicsStepCountsFromTheStepsClock) {
    // Frame 2 (clock 0.0333) runs the step at 0.02; a Wait(0.02) begun there is due at 0.04,
    // so it resumes in frame 3 (0.05), not frame 4 as a wait from the frame clock would.
    TestWorld world;
    struct Stepper : Component {
        std::vector<int> frames;
        bool started = false;
        Routine R() {
            co_await Wait(0.02f);
            frames.push_back(Time::frameCount());
        }
        void OnPhysicsStep() override {
            // Later physics steps must not start further routines, or frames would collect more
            // than the single entry the test expects.
            if (started) return;
            started = true;
            StartRoutine(R());
        }
    };
    auto& s = world.scene().CreateObject("S").AddComponent<Stepper>();
    world.StepFrames(4);
    EXPECT_THAT(s.frames, ElementsAre(3));
}

TEST(Routines, NoWaitResumesInTheFrameItBeganAndWaitZeroMeansNextFrame) {
    TestWorld world;
    struct Starter : Component {
        std::vector<int> frames;
        Routine R() {
            co_await Wait(0);
            frames.push_back(Time::frameCount());
            co_await NextFrame();
            frames.push_back(Time::frameCount());
        }
        void OnFrame() override {
            // Starting in the middle of frame 2 is the point: Wait(0) must not complete in that
            // same frame. It resumes in frame 3, and the NextFrame begun there resumes in frame 4.
            if (Time::frameCount() == 2) StartRoutine(R());
        }
    };
    auto& s = world.scene().CreateObject("S").AddComponent<Starter>();
    world.StepFrames(5);
    EXPECT_THAT(s.frames, ElementsAre(3, 4));
}

TEST(Routines, ResumeOrderIsStartOrderAndAtMostOncePerFrame) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    // The name is taken by value, so each coroutine frame keeps its own copy after the
    // StartRoutine statement ends. The lambda captures nothing, so the body does not depend on the
    // closure.
    auto body = [](Host& h, std::string name) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame();
            h.log.push_back(name);
        }
    };
    h.StartRoutine(body(h, "a"));
    h.StartRoutine(body(h, "b"));
    h.StartRoutine(body(h, "c"));
    // All three routines are waiting for the same frame. Each logs once and waits again, and that
    // new wait is not served in the same step, or the log would already hold six entries.
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("a", "b", "c"));
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("a", "b", "c", "a", "b", "c"));
}

// Tells two endings apart: destroyed rises whenever the coroutine frame goes away, while finished
// rises only if the loop runs to its end.
Routine Guarded(int* destroyed, int* finished) {
    Sentinel s(destroyed);
    // Needs 100 frames to complete, so a test that steps only a few knows the routine is still
    // suspended here when it acts on it.
    for (int i = 0; i < 100; ++i) co_await NextFrame();
    ++*finished;
}

TEST(Routines, DeactivatingTheHostObjectEndsTheRoutineAndRunsDestructors) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    int destroyed = 0, finished = 0;
    RoutineHandle r = h.StartRoutine(Guarded(&destroyed, &finished));
    world.StepFrames(2);
    // Takes effect at once: the handle and the sentinel are checked without stepping another
    // frame.
    h.object().SetActive(false);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(destroyed, 1);
    h.object().SetActive(true);  // not resumed on reactivation
    // 200 frames is twice what Guarded needs, so a routine that had been revived by the
    // reactivation would have reached finished by now.
    world.StepFrames(200);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(Routines, DisablingTheComponentKeepsItsRoutinesRunning) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    int destroyed = 0, finished = 0;
    RoutineHandle r = h.StartRoutine(Guarded(&destroyed, &finished));
    h.SetEnabled(false);
    // Guarded waits 100 times, so 101 frames let it complete with one to spare, even though its
    // component has been disabled since the start.
    world.StepFrames(101);
    EXPECT_EQ(finished, 1);
}

TEST(Routines, DestroyingTheHostEndsItsRoutinesAtTheEndOfTheFrame) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    int destroyed = 0, finished = 0;
    RoutineHandle r = h.StartRoutine(Guarded(&destroyed, &finished));
    // Destruction is deferred, unlike SetActive(false): the routine is still running right after
    // this call and is gone once the frame has been stepped.
    Destroy(h.object());
    EXPECT_TRUE(r.IsRunning());
    world.StepFrame();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(destroyed, 1);
}

TEST(Routines, RoutineBelongsToTheHostPassedNotToItsBodysClass) {
    TestWorld world;
    auto& owner = world.scene().CreateObject("Owner").AddComponent<Host>();
    auto& other = world.scene().CreateObject("Other").AddComponent<Host>();
    int destroyed = 0, finished = 0;
    // Guarded is a free function, so nothing in its body ties it to a component. Only the object
    // on which StartRoutine was called decides its lifetime.
    other.StartRoutine(Guarded(&destroyed, &finished));
    owner.object().SetActive(false);
    EXPECT_EQ(destroyed, 0);
    other.object().SetActive(false);
    EXPECT_EQ(destroyed, 1);
}

TEST(Routines, StopByHandleAndStopAll) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    int destroyed = 0, finished = 0;
    RoutineHandle a = h.StartRoutine(Guarded(&destroyed, &finished));
    RoutineHandle b = h.StartRoutine(Guarded(&destroyed, &finished));
    RoutineHandle c = h.StartRoutine(Guarded(&destroyed, &finished));
    // Stopping destroys the coroutine frame immediately, so the count is 1 here and reaches 3 once
    // StopAllRoutines has ended b and c.
    a.Stop();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(destroyed, 1);
    a.Stop();  // no-op once ended
    // A default-constructed handle refers to no routine, and stopping it must be harmless.
    RoutineHandle().Stop();
    h.StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(destroyed, 3);
    RoutineHandle d = h.StartRoutine(Guarded(&destroyed, &finished));
    // Called on the object instead of the component, this must also end routines started through
    // the object's components.
    h.object().StopAllRoutines();
    EXPECT_FALSE(d.IsRunning());
}

TEST(Routines, ARoutineStoppingItselfEndsAtItsNextWait) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    RoutineHandle self;
    int destroyed = 0;
    auto body = [&]() -> Routine {
        Sentinel s(&destroyed);
        // This wait has to come before the Stop: the body first runs inside StartRoutine, before
        // its result has been assigned to self.
        co_await NextFrame();
        // The body is executing at this point, so its frame cannot be torn down yet. The following
        // line still runs, and the routine ends when it reaches the next wait.
        self.Stop();
        h.log.push_back("after stop");
        co_await NextFrame();
        h.log.push_back("never");
    };
    self = h.StartRoutine(body());
    world.StepFrames(3);
    EXPECT_THAT(h.log, ElementsAre("after stop"));
    EXPECT_EQ(destroyed, 1);
}

TEST(Routines, AwaitingAStoppedRoutineResumesAndItsTaskFails) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    int destroyed = 0, finished = 0;
    // Wraps a routine in a task: normal completion makes the task succeed, while stopping the
    // routine makes it fail with TaskCancelled.
    Task<void> task = RunRoutineAsTask(h, Guarded(&destroyed, &finished));
    RoutineHandle inner = h.StartRoutine(Guarded(&destroyed, &finished));
    auto waiter = [&]() -> Routine {
        co_await inner;
        h.log.push_back("inner ended");
    };
    h.StartRoutine(waiter());
    world.StepFrame();
    EXPECT_FALSE(task.IsCompleted());
    // The waiter lives on the same host and is stopped as well, so "inner ended" never reaches the
    // log.
    h.StopAllRoutines();  // stops the task's routine too
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), TaskCancelled);

    // The target gets a host of its own and is stopped through its handle, so the routine awaiting
    // it on h survives to be resumed.
    auto& h2 = world.scene().CreateObject("H2").AddComponent<Host>();
    RoutineHandle target = h2.StartRoutine(Guarded(&destroyed, &finished));
    // A capturing lambda coroutine reads its captures through the closure: keep it alive.
    auto awaitTarget = [&]() -> Routine {
        co_await target;
        h.log.push_back("target ended");
    };
    h.StartRoutine(awaitTarget());
    world.StepFrame();
    target.Stop();
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("target ended"));
}

TEST(Routines, ATaskFromARoutineCompletesOrFailsWithItsException) {
    TestWorld world;
    LogCapture log;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    // The closure is a temporary that dies at the end of the statement. That works because the
    // lambda has no captures and the host arrives as a parameter, which is stored in the coroutine
    // frame.
    Task<void> ok = RunRoutineAsTask(h, [](Host&) -> Routine { co_await NextFrame(); }(h));
    Task<void> bad = RunRoutineAsTask(h, [](Host&) -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broke");
    }(h));
    // Without any wait the body finishes inside the call, so the task has already succeeded before
    // a frame is stepped.
    Task<void> now = RunRoutineAsTask(h, [](Host&) -> Routine { co_return; }(h));
    EXPECT_TRUE(now.IsSucceeded());
    world.StepFrame();
    EXPECT_TRUE(ok.IsSucceeded());
    ASSERT_TRUE(bad.IsFaulted());
    EXPECT_THROW(bad.Result(), std::runtime_error);
    // The failure is reported twice over: kept in the task for Result to rethrow, and written to
    // the error log.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Host.Routine() : Error, broke"));
}

struct Named : Component {
    Routine Explode() {
        co_await NextFrame();
        throw std::runtime_error("kaboom");
    }
    Routine Outer() {
        // Does not catch, so the exception thrown in Explode passes through here and ends the
        // whole chain.
        co_await Explode();
    }
};

TEST(Routines, AnExceptionEndsTheRoutineAndIsLoggedWithItsName) {
    TestWorld world;
    LogCapture log;
    auto& n = world.scene().CreateObject("N").AddComponent<Named>();
    RoutineHandle r = n.StartRoutine(n.Outer());
    world.StepFrame();
    EXPECT_FALSE(r.IsRunning());
    // The logged name is that of the nested routine which threw, not of Outer, which was the one
    // handed to StartRoutine.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Named.Explode() : Error, kaboom"));
    world.StepFrame();
    // Stepping once more shows that the dead routine is not resumed and that passing through two
    // routines did not log the error twice.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Routines, NestedRoutineRunsInlineAndCanCatchAFailure) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    auto inner = [](Host& h) -> Routine {
        h.log.push_back("inner start");
        co_await NextFrame();
        h.log.push_back("inner end");
        throw std::logic_error("inner failed");
    };
    auto outer = [&](Host& h) -> Routine {
        h.log.push_back("outer start");
        try {
            // The nested body starts immediately, so "inner start" is logged before any frame is
            // stepped. Its exception is rethrown at this await, and the catch runs in the same
            // frame as "inner end".
            co_await inner(h);
        } catch (const std::logic_error& e) {
            h.log.push_back(std::string("caught ") + e.what());
        }
        co_await NextFrame();
        h.log.push_back("outer end");
    };
    RoutineHandle r = h.StartRoutine(outer(h));
    EXPECT_THAT(h.log, ElementsAre("outer start", "inner start"));
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("outer start", "inner start", "inner end", "caught inner failed"));
    world.StepFrame();
    EXPECT_EQ(h.log.back(), "outer end");
    EXPECT_FALSE(r.IsRunning());
}

TEST(Routines, StoppingANestedChainDestroysEveryFrame) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    int destroyed = 0, finished = 0;
    auto outer = [&]() -> Routine {
        Sentinel s(&destroyed);
        // Two sentinels are alive while this is suspended, one in outer and one in Guarded, so
        // stopping the outer handle must bring the count to 2.
        co_await Guarded(&destroyed, &finished);
    };
    RoutineHandle r = h.StartRoutine(outer());
    world.StepFrames(3);
    r.Stop();
    EXPECT_EQ(destroyed, 2);
}

TEST(Routines, UntilAndTaskWaitsArePolledEachFrame) {
    TestWorld world;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    bool go = false;
    TaskSource<int> source;
    int got = 0;
    auto body = [&]() -> Routine {
        co_await Until([&] { return go; });
        h.log.push_back("go");
        // Awaiting the task yields its value directly. The result is set between frames and picked
        // up on the next step.
        got = co_await source.GetTask();
        h.log.push_back("task");
    };
    h.StartRoutine(body());
    world.StepFrames(3);
    EXPECT_TRUE(h.log.empty());
    go = true;
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("go"));
    source.SetResult(42);
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("go", "task"));
    EXPECT_EQ(got, 42);
}

TEST(Routines, AFailedTaskThrowsInsideTheRoutine) {
    TestWorld world;
    LogCapture log;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    TaskSource<void> source;
    auto body = [&]() -> Routine {
        try {
            // The exception is stored in the source before the frame is stepped, then comes out of
            // this await as its original type, so an ordinary catch handles it.
            co_await WaitForTask(source.GetTask());
        } catch (const std::runtime_error& e) {
            h.log.push_back(e.what());
        }
    };
    h.StartRoutine(body());
    source.SetException(std::make_exception_ptr(std::runtime_error("disk full")));
    world.StepFrame();
    EXPECT_THAT(h.log, ElementsAre("disk full"));
}

TEST(Routines, ThrowingUntilPredicateEndsTheRoutine) {
    TestWorld world;
    LogCapture log;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    RoutineHandle r = h.StartRoutine([]() -> Routine {
        // The predicate is called by the wait, not by the body, yet its exception must still end
        // this routine and be logged without escaping StepFrame.
        co_await Until([]() -> bool { throw std::runtime_error("bad predicate"); });
    }());
    world.StepFrame();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "bad predicate"));
}

TEST(Routines, WaitUsesScaledTimeAndWaitRealtimeDoesNot) {
    TestWorld world(0.1);
    // With frames of 0.1 s, scaled time advances 0.05 s per frame. A 0.2 s wait therefore takes 4
    // frames scaled and 2 frames in real time.
    world.SetTimeScale(0.5f);
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    std::vector<int> scaled, real;
    auto onScaled = [&]() -> Routine {
        co_await Wait(0.2f);
        scaled.push_back(Time::frameCount());
    };
    auto onReal = [&]() -> Routine {
        co_await WaitRealtime(0.2f);
        real.push_back(Time::frameCount());
    };
    h.StartRoutine(onScaled());
    h.StartRoutine(onReal());
    world.StepFrames(5);
    EXPECT_THAT(scaled, ElementsAre(4));
    EXPECT_THAT(real, ElementsAre(2));
}

TEST(Routines, InactiveHostCannotStartARoutine) {
    TestWorld world;
    LogCapture log;
    auto& h = world.scene().CreateObject("H").AddComponent<Host>();
    h.object().SetActive(false);
    // Calling SetFlagThenWait creates the coroutine without running its body. The refused start
    // never runs it, so flag stays false.
    RoutineHandle r = h.StartRoutine(SetFlagThenWait(h));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_FALSE(h.flag);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "inactive"));
}

TEST(Routines, SceneHostedRoutinesEndAtReloadPersistentOnesSurvive) {
    TestWorld world;
    int destroyed = 0, finished = 0;
    // The scene itself is the host here, so the routine's life is bound to the loaded scene and
    // not to an object.
    RoutineHandle global = world.scene().StartRoutine(Guarded(&destroyed, &finished));
    auto& keeper = world.scene().CreateObject("Keeper").AddComponent<Host>();
    // Persistence is a property of the object, and routines hosted by its components survive the
    // reload along with it.
    world.scene().MarkPersistent(keeper.object());
    RoutineHandle kept = keeper.StartRoutine(Guarded(&destroyed, &finished));
    world.scene().Reload();
    world.StepFrame();
    EXPECT_FALSE(global.IsRunning());
    EXPECT_TRUE(kept.IsRunning());
}

}  // namespace
