/*
 * Pins down what happens in one frame of the engine loop and how its clocks advance. Tests build a
 * TestWorld with a chosen frame length, attach small components that log or count their hooks,
 * step frames and compare. The game clock feeds the fixed physics steps, routine waits and delayed
 * calls alike, so scaling or capping it affects them together. Many expected numbers follow from
 * time being counted in whole nanoseconds, with a step of 20,000,000.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestKit.h"

using namespace engine;
using coretest::Journal;
using ::testing::ElementsAre;

namespace {

// Writes every stage of the frame it sees, with the engine phases, into one journal.
class Stages : public Component {
public:
    // Set only after AddComponent returns, so OnCreated must not write to it. OnSceneStart comes
    // with the first frame and may.
    Journal* j = nullptr;
    // Gives the method a name, which InvokeRepeating uses to find it.
    void OnCreated() override { RegisterOperation("Call", &Stages::Call); }
    void OnSceneStart() override {
        j->push_back("start");
        StartRoutine(Loop());
        // The period is shorter than the 0.02 s frame of the test, so a call falls due in the
        // second frame.
        InvokeRepeating("Call", 0, 1.0f / 60.0f);
    }
    void OnPhysicsStep() override { j->push_back("step"); }
    void OnFrame() override { j->push_back("frame"); }
    void OnLateFrame() override { j->push_back("late"); }
    void Call() { j->push_back("call"); }
    Routine Loop() {
        for (;;) {
            // Waits before writing, so the routine adds nothing in the frame that starts it.
            co_await NextFrame();
            j->push_back("routine");
        }
    }
};

TEST(FrameLoop, PhasesRunInTheFrameOrder) {
    Journal j;
    // A frame as long as a step, so exactly one step runs per frame and "step" appears once.
    TestWorld world(0.02);
    for (FramePhase p : {FramePhase::Input, FramePhase::PathCallbacks, FramePhase::UIEvents, FramePhase::PhysicsStepEnd,
                         FramePhase::Animation, FramePhase::Draw}) {
        // Indexed by the enum value, so the names must stand in the order of the FramePhase
        // values.
        static const char* names[] = {"input", "paths", "ui", "stepEnd", "anim", "draw"};
        world.AddPhaseHook(p, [&j, p] { j.push_back(names[static_cast<int>(p)]); });
    }
    struct Killer : Component {
        Journal* j;
        void OnDestroyed() override { j->push_back("destroyed"); }
    };
    auto& s = world.scene().CreateObject("S").AddComponent<Stages>();
    s.j = &j;
    world.StepFrame();
    // The first frame contains the start entries. Clearing here leaves only an ordinary frame to
    // compare.
    j.clear();
    auto& k = world.scene().CreateObject("K").AddComponent<Killer>();
    k.j = &j;
    // Marked before the frame begins, yet its OnDestroyed runs only after the late hooks and
    // before drawing.
    Destroy(k.object());
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("input", "paths", "ui", "step", "stepEnd", "frame", "routine", "call", "anim", "late",
                               "destroyed", "draw"));
}

TEST(FrameLoop, OneStepOnFramesTwoToSixAtSixtyFramesASecond) {
    TestWorld world;  // 1/60 s frames, 0.02 s steps
    auto& c = world.scene().CreateObject("C").AddComponent<coretest::FrameCounter>();
    std::vector<int> stepsPerFrame;
    for (int f = 1; f <= 7; ++f) {
        const int before = c.steps;
        world.StepFrame();
        stepsPerFrame.push_back(c.steps - before);
    }
    // After frame 2 the clock is at 33.3 ms, enough for one step. Six frames of 16,666,667 ns make
    // 100,000,002 ns, just enough for the fifth step, so frame 7 at 116.7 ms has none to run.
    EXPECT_THAT(stepsPerFrame, ElementsAre(0, 1, 1, 1, 1, 1, 0));
}

// A 0.05 s frame holds steps at 0.02 and 0.04 s and leaves 0.01 s over. The same Time calls answer
// with step values inside a step and with frame values in OnFrame.
TEST(FrameLoop, InsideAStepDeltaIsTheFixedStepAndTimeIsTheStepClock) {
    TestWorld world(0.05);
    struct Probe : Component {
        std::vector<float> deltas, times;
        float frameDelta = 0, frameTime = 0;
        void OnPhysicsStep() override {
            deltas.push_back(Time::delta());
            times.push_back(Time::time());
        }
        void OnFrame() override {
            frameDelta = Time::delta();
            frameTime = Time::time();
        }
    };
    auto& p = world.scene().CreateObject("P").AddComponent<Probe>();
    world.StepFrame();
    ASSERT_EQ(p.deltas.size(), 2u);
    EXPECT_EQ(p.deltas[0], 0.02f);
    EXPECT_EQ(p.deltas[1], 0.02f);
    EXPECT_FLOAT_EQ(p.times[0], 0.02f);
    EXPECT_FLOAT_EQ(p.times[1], 0.04f);
    EXPECT_FLOAT_EQ(p.frameDelta, 0.05f);
    EXPECT_FLOAT_EQ(p.frameTime, 0.05f);
    EXPECT_EQ(Time::fixedDelta(), 0.02f);
}

TEST(FrameLoop, TimeScaleEightRunsSixOrSevenStepsAndAPhysicsRateCallKeepsPace) {
    TestWorld world;
    // Each frame now adds about 133.3 ms of game time, or 6.67 steps, so frames alternate between
    // 6 and 7 steps.
    world.SetTimeScale(8);
    struct Paced : Component {
        int steps = 0, calls = 0;
        void OnCreated() override { RegisterOperation("Tick", &Paced::Tick); }
        void OnPhysicsStep() override {
            // Scheduled from a step: the k-th firing is due exactly at the k-th later step.
            if (steps++ == 0) InvokeRepeating("Tick", 0.02f, 0.02f);
        }
        void Tick() { ++calls; }
    };
    auto& p = world.scene().CreateObject("P").AddComponent<Paced>();
    world.StepFrame();  // 6 steps; the first one schedules the call
    // The first step, at 20 ms, schedules calls for 40, 60, 80, 100 and 120 ms, all within the
    // 133.3 ms of the frame. The next is due at 140 ms.
    ASSERT_EQ(p.calls, 5);
    const int stepsBefore = p.steps, callsBefore = p.calls;
    for (int f = 0; f < 30; ++f) {
        const int s0 = p.steps, c0 = p.calls;
        world.StepFrame();
        EXPECT_GE(p.steps - s0, 6);
        EXPECT_LE(p.steps - s0, 7);
        // Checked frame by frame, so a call that slips into the next frame shows up even if the
        // totals agree later.
        EXPECT_EQ(p.calls - c0, p.steps - s0) << "frame " << f;
    }
    EXPECT_EQ(p.steps - stepsBefore, p.calls - callsBefore);
}

TEST(FrameLoop, ASlowFrameIsCappedAtEightSteps) {
    TestWorld world;
    auto& c = world.scene().CreateObject("C").AddComponent<coretest::FrameCounter>();
    world.StepFrame(1.0);  // one second would be 50 steps
    EXPECT_EQ(c.steps, 8);
    // Less than nine steps' worth of time has passed, so the time beyond the cap is dropped and
    // not saved for later frames.
    EXPECT_LT(Time::time(), 0.18f);
    world.StepFrame(0.02);
    EXPECT_EQ(c.steps, 9);  // the game clock lost the rest of the second, the steps keep pace
    world.SetMaxStepsPerFrame(2);
    world.StepFrame(1.0);
    // The lower limit of 2 applies at once: 9 + 2 = 11.
    EXPECT_EQ(c.steps, 11);
}

TEST(FrameLoop, ACappedFrameSlowsWaitsAndCallsWithThePhysics) {
    // One game clock: what the cap takes from physics it takes from waits and calls too.
    TestWorld world;
    struct Timed : Component {
        bool waited = false, called = false;
        // An operation can also be a lambda instead of a member function.
        void OnCreated() override { RegisterOperation("Call", [this] { called = true; }); }
        Routine Hold() {
            co_await Wait(0.2f);
            waited = true;
        }
    };
    auto& t = world.scene().CreateObject("T").AddComponent<Timed>();
    t.StartRoutine(t.Hold());
    // The wait and the call are both due at 0.2 s, the time of the tenth step.
    t.Invoke("Call", 0.2f);
    world.StepFrame(1.0);  // a second of real time, but only 8 steps' worth of game time
    EXPECT_EQ(world.physicsStepCount(), 8);
    EXPECT_LT(Time::time(), 0.18f);
    EXPECT_FALSE(t.waited);
    EXPECT_FALSE(t.called);
    world.StepFrame(0.02);  // the 10th step's time: 0.2 s of game time have passed
    EXPECT_EQ(world.physicsStepCount(), 9);
    // The clock was below 0.18 s after the capped frame, so another 0.02 s still leaves it short
    // of 0.2 s. The frame after that reaches it.
    EXPECT_FALSE(t.waited);
    world.StepFrame(0.02);
    EXPECT_EQ(world.physicsStepCount(), 10);
    EXPECT_TRUE(t.waited);
    EXPECT_TRUE(t.called);
}

// With a scale of zero, game time stands still, but frames go on and unscaled time still grows by
// 1/60 s each.
TEST(FrameLoop, TimeScaleZeroStopsStepsButFramesAndNextFrameGoOn) {
    TestWorld world;
    world.SetTimeScale(0);
    struct P : Component {
        int resumes = 0;
        Routine R() {
            for (;;) {
                co_await NextFrame();
                ++resumes;
            }
        }
        Routine T() {
            co_await Wait(0.01f);
            ++resumes;
        }
        void OnSceneStart() override { StartRoutine(R()); }
    };
    auto& p = world.scene().CreateObject("P").AddComponent<P>();
    auto& c = p.object().AddComponent<coretest::FrameCounter>();
    world.StepFrames(10);
    EXPECT_EQ(c.steps, 0);
    EXPECT_EQ(c.frames, 10);
    // One less than the number of frames: the routine starts in the first and resumes from the
    // second on.
    EXPECT_EQ(p.resumes, 9);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::delta(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 10.0f / 60.0f);
}

TEST(FrameLoop, ClocksCountWholeNanosecondTicks) {
    EXPECT_EQ(SecondsToTicks(0.02f), 20'000'000);
    EXPECT_EQ(SecondsToTicks(0.02), 20'000'000);
    EXPECT_EQ(SecondsToTicks(1.0 / 60.0), 16'666'667);
    // Float durations take the roundest tick count that reads back as the same float.
    EXPECT_EQ(SecondsToTicks(0.2f), 200'000'000);
    EXPECT_EQ(SecondsToTicks(0.04f), 40'000'000);
    // As a float, 1/60 is slightly larger than as a double, so this is one tick more than the
    // double above.
    EXPECT_EQ(SecondsToTicks(1.0f / 60.0f), 16'666'668);
    EXPECT_EQ(SecondsToTicks(0.0f), 0);
    TestWorld world;
    EXPECT_EQ(world.fixedDeltaTicks(), 20'000'000);
    world.StepFrames(60);
    EXPECT_EQ(world.frameTicks(), 60 * 16'666'667);
    // Sixty frames make 1,000,000,020 ticks, which covers 50 steps of 20,000,000 with 20 ticks
    // left over.
    EXPECT_EQ(world.physicsStepCount(), 50);  // 1.00000002 s
    EXPECT_EQ(Time::frameCount(), 60);
}

TEST(FrameLoop, FloatTimerOfTenAdditionsStaysBelowItsSum) {
    // The game's own timers add float steps: ten additions of 0.02f fall short of 0.2f, so a
    // timer set to 0.2 fires on the 11th step. The engine's tick clocks do not drift like this.
    TestWorld world(0.02);
    struct Timer : Component {
        float t = 0;
        int firedAt = 0, step = 0;
        void OnPhysicsStep() override {
            ++step;
            t += Time::delta();
            // Zero means not fired yet, so only the first step that reaches the limit is stored.
            if (firedAt == 0 && t >= 0.2f) firedAt = step;
        }
    };
    auto& timer = world.scene().CreateObject("T").AddComponent<Timer>();
    world.StepFrames(12);
    EXPECT_EQ(timer.firedAt, 11);
    // The tick clock completes all 12 steps in 12 frames, while the float sum lags by one.
    EXPECT_EQ(world.physicsStepCount(), 12);
}

TEST(FrameLoop, PhaseHooksCanBeRemovedAndFailuresAreLogged) {
    TestWorld world;
    LogCapture log;
    int runs = 0;
    const auto id = world.AddPhaseHook(FramePhase::Animation, [&] { ++runs; });
    // Throws in both frames. The loop carries on, and the log entry names the phase that failed.
    world.AddPhaseHook(FramePhase::Draw, [] { throw std::runtime_error("no screen"); });
    world.StepFrame();
    world.RemovePhaseHook(id);
    world.StepFrame();
    // Two frames ran, but the hook was removed after the first.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FrameLoop.Draw() : Error, no screen"));
}

TEST(FrameLoop, HooksRunInOrderAndModulesKeepPerWorldState) {
    // State that belongs to one world. Its hook captures this, so the object has to stay at the
    // same address while the hook is registered.
    struct Module {
        explicit Module(World& w) { w.AddPhaseHook(FramePhase::Animation, [this] { ++ticks; }, 5); }
        int ticks = 0;
    };
    TestWorld world;
    std::vector<int> order;
    // Registered first but given the higher order number, so it runs after the hook with -1.
    world.AddPhaseHook(FramePhase::UIEvents, [&] { order.push_back(2); }, 10);
    world.AddPhaseHook(FramePhase::UIEvents, [&] { order.push_back(1); }, -1);
    Module& m = world.Extension<Module>();
    // The first request creates the module and later ones return the same object, so its hook is
    // added only once.
    EXPECT_EQ(&m, &world.Extension<Module>());
    world.StepFrames(3);
    EXPECT_EQ(m.ticks, 3);
    EXPECT_THAT(order, ElementsAre(1, 2, 1, 2, 1, 2));
    TestWorld other;
    // FindExtension only looks and does not create, and the module of the first world is not
    // visible here.
    EXPECT_EQ(other.FindExtension<Module>(), nullptr);
}

}  // namespace
