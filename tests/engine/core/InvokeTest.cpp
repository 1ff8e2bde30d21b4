/*
 * Checks the queue of delayed calls that components fill by operation name, from scheduling
 * through firing to cancelling. Most tests add a Caller to a TestWorld, schedule with Invoke or
 * InvokeRepeating and then step frames by hand, so simulated time decides what is due. Caller
 * registers its operations in OnCreated, which runs inside AddComponent on an active object, so
 * calls can be scheduled straight afterwards. Its counter, frame list and optional log record how
 * often, when and in which order the calls fired.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct Caller : Component {
    // Points at a vector owned by the test. While it is null, Ping and Say log nothing and Ping
    // still counts.
    std::vector<std::string>* log = nullptr;
    std::string name = "c";
    int pings = 0;
    // Holds the frame number of each firing, so a test can tell a call that came one frame late
    // from one that came on time.
    std::vector<int> pingFrames;
    void OnCreated() override {
        RegisterOperation("Ping", &Caller::Ping);
        RegisterOperation("Count", [this](int n) { pings += n; });
        // The factor 10 sets a float argument apart from a Count: 2 adds 20 here but only 2 there.
        RegisterOperation("Scale", [this](float f) { pings += static_cast<int>(f * 10); });
        RegisterOperation("Say", [this](const std::string& s) {
            if (log) log->push_back(s);
        });
    }
    void Ping() {
        ++pings;
        pingFrames.push_back(Time::frameCount());
        if (log) log->push_back(name);
    }
};

struct Fixture {
    TestWorld world;
    Caller& Make(const std::string& name = "c") {
        auto& c = world.scene().CreateObject(name).AddComponent<Caller>();
        c.name = name;
        return c;
    }
};

TEST(Invoke, DelayZeroFiresInThisFramesCallPhaseNotInsideTheCall) {
    Fixture f;
    Caller& c = f.Make();
    struct Scheduler : Component {
        Caller* target = nullptr;
        // Starts at -1 so that the later check for 0 also proves that the frame 2 branch ran.
        int seenRightAfter = -1;
        void OnFrame() override {
            if (Time::frameCount() != 2) return;
            target->Invoke("Ping", 0);
            seenRightAfter = target->pings;
        }
    };
    auto& s = f.world.scene().CreateObject("S").AddComponent<Scheduler>();
    s.target = &c;
    f.world.StepFrames(3);
    EXPECT_EQ(s.seenRightAfter, 0);
    EXPECT_THAT(c.pingFrames, ElementsAre(2));
}

// Chain fires in frame 1's call phase and queues Ping with delay 0. Ping must wait for frame 2,
// otherwise a call that reschedules itself with no delay could keep one phase running forever.
TEST(Invoke, ACallScheduledDuringTheCallPhaseWaitsForTheNextFrame) {
    Fixture f;
    Caller& c = f.Make();
    c.RegisterOperation("Chain", [&c] {
        c.Invoke("Ping", 0);
    });
    c.Invoke("Chain", 0);
    f.world.StepFrame();
    EXPECT_EQ(c.pings, 0);
    f.world.StepFrame();
    EXPECT_THAT(c.pingFrames, ElementsAre(2));
}

TEST(Invoke, DuplicatesBothFireAndCancelRemovesAllOfThatName) {
    Fixture f;
    Caller& c = f.Make();
    c.Invoke("Ping", 0.05f);
    c.Invoke("Ping", 0.05f);
    // Due at 0.1 s, so it is still pending after four frames and keeps IsInvoking true until the
    // cancel.
    c.Invoke("Ping", 0.1f);
    EXPECT_TRUE(c.IsInvoking("Ping"));
    f.world.StepFrames(4);  // 0.0667 s
    EXPECT_EQ(c.pings, 2);
    EXPECT_TRUE(c.IsInvoking("Ping"));
    c.CancelInvoke("Ping");
    EXPECT_FALSE(c.IsInvoking("Ping"));
    // Fourteen frames make about 0.233 s, well past 0.1 s, so the count staying at 2 shows that
    // the cancelled call is gone.
    f.world.StepFrames(10);
    EXPECT_EQ(c.pings, 2);
}

TEST(Invoke, NamesArePerComponentInstance) {
    Fixture f;
    std::vector<std::string> log;
    SceneObject& o = f.world.scene().CreateObject("Popups");
    // Two components of one type on one object: cancelling on the first must leave the second's
    // call of the same name alone, so calls are keyed by instance rather than by object or type.
    auto& a = o.AddComponent<Caller>();
    auto& b = o.AddComponent<Caller>();
    a.name = "a";
    b.name = "b";
    a.log = b.log = &log;
    Caller& other = f.Make("other");
    other.log = &log;
    a.InvokeRepeating("Ping", 0, 0.1f);
    b.InvokeRepeating("Ping", 0, 0.1f);
    other.Invoke("Ping", 0);
    a.CancelInvoke("Ping");
    EXPECT_FALSE(a.IsInvoking("Ping"));
    EXPECT_TRUE(b.IsInvoking("Ping"));
    EXPECT_TRUE(b.IsInvoking());
    f.world.StepFrame();
    EXPECT_THAT(log, ElementsAre("b", "other"));
}

TEST(Invoke, CancelInvokeWithoutANameRemovesEveryCallOfThatComponentOnly) {
    Fixture f;
    Caller& c = f.Make("c");
    Caller& other = f.Make("other");
    c.Invoke("Ping", 0.05f);
    c.InvokeRepeating("Count", 0, 0.02f);
    other.Invoke("Ping", 0.05f);
    EXPECT_TRUE(c.IsInvoking());
    c.CancelInvoke();
    EXPECT_FALSE(c.IsInvoking());
    EXPECT_FALSE(c.IsInvoking("Ping"));
    EXPECT_TRUE(other.IsInvoking("Ping"));
    // Five frames are about 0.083 s, past both 0.05 s delays, so other's call fires while c's
    // stays cancelled.
    f.world.StepFrames(5);
    EXPECT_EQ(c.pings, 0);
    EXPECT_EQ(other.pings, 1);
}

TEST(Invoke, RepeatingAtThePhysicsRateFiresOncePerStep) {
    for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 144, 0.1}) {
        TestWorld world(dt);
        struct Stepper : Caller {
            int steps = 0;
            std::vector<int> stepsAtPing;
            void OnPhysicsStep() override {
                // Scheduled from inside the first step, the first firing is due one step later, so
                // firings trail steps by one. With dt 0.1 the first frame runs 5 steps and fires 4
                // times.
                if (steps++ == 0) InvokeRepeating("Ping", 0.02f, 0.02f);
            }
        };
        auto& s = world.scene().CreateObject("S").AddComponent<Stepper>();
        for (int i = 0; i < 120; ++i) {
            // The max covers frames before the first step: at 1/60 s, frame 1 ends at 0.0167 s,
            // short of the 0.02 s step, and steps - 1 would be -1.
            world.StepFrame();
            // After each frame's call phase, one firing per step since the scheduling step.
            ASSERT_EQ(s.pings, std::max(0, s.steps - 1)) << "dt " << dt << " frame " << i;
        }
    }
}

TEST(Invoke, RepeatingAtThePhysicsRateKeepsPaceWhenTheStepCapHolds) {
    // At x8 and low frame rates every frame runs the capped 8 steps; the call still fires once
    // per step, because the cap slows its clock too.
    for (double dt : {1.0 / 30, 0.1, 0.5}) {
        TestWorld world(dt);
        // Even the shortest frame asks for more than the cap: 1/30 s at x8 is 0.267 s, about 13
        // steps of 0.02 s, of which 8 run.
        world.SetTimeScale(8);
        struct Stepper : Caller {
            int steps = 0;
            void OnPhysicsStep() override {
                if (steps++ == 0) InvokeRepeating("Ping", 0.02f, 0.02f);
            }
        };
        auto& s = world.scene().CreateObject("S").AddComponent<Stepper>();
        for (int i = 0; i < 50; ++i) {
            const int before = s.steps;
            world.StepFrame();
            ASSERT_EQ(s.steps - before, 8) << "dt " << dt << " frame " << i;
            ASSERT_EQ(s.pings, s.steps - 1) << "dt " << dt << " frame " << i;
        }
    }
}

TEST(Invoke, RepeatingCatchesUpEveryElapsedIntervalOnASlowFrame) {
    Fixture f;
    Caller& c = f.Make();
    c.InvokeRepeating("Ping", 0, 0.01f);
    f.world.StepFrame(0.1);  // due at 0, 0.01, ... 0.1: eleven firings
    EXPECT_EQ(c.pings, 11);
    // The clock reaches 0.105, short of the next due time 0.11, and the second half step then
    // reaches it. Catching up must not shift the schedule.
    f.world.StepFrame(0.005);
    EXPECT_EQ(c.pings, 11);
    f.world.StepFrame(0.005);
    EXPECT_EQ(c.pings, 12);
}

// The 0.01 s call fires in frame 1 although it was queued last. The two 0.03 s calls fall due
// together in frame 2 and keep their scheduling order, b before a, even though a was created
// first.
TEST(Invoke, DueOrderThenSchedulingOrder) {
    Fixture f;
    std::vector<std::string> log;
    Caller& a = f.Make("a");
    Caller& b = f.Make("b");
    a.log = b.log = &log;
    b.Invoke("Ping", 0.03f);
    a.Invoke("Ping", 0.03f);
    b.Invoke("Ping", 0.01f);
    f.world.StepFrames(3);
    EXPECT_THAT(log, ElementsAre("b", "b", "a"));
}

TEST(Invoke, InsideAStepDueCountsFromTheStepsClock) {
    TestWorld world(0.1);
    struct S : Caller {
        bool scheduled = false;
        void OnPhysicsStep() override {
            if (!scheduled) {
                scheduled = true;
                // Counting from the frame clock instead would give 0.15, and nothing would fire in
                // this frame.
                Invoke("Ping", 0.05f);  // at the first step's clock 0.02: due 0.07
            }
        }
    };
    auto& s = world.scene().CreateObject("S").AddComponent<S>();
    world.StepFrame();  // frame clock 0.1 >= 0.07
    EXPECT_EQ(s.pings, 1);
}

TEST(Invoke, PendingCallsFireWhileInactiveAndAreDroppedAtDestroy) {
    Fixture f;
    Caller& c = f.Make();
    c.Invoke("Ping", 0.02f);
    c.object().SetActive(false);
    f.world.StepFrames(3);
    EXPECT_EQ(c.pings, 1);
    c.object().SetActive(true);
    // A repeating call stays queued after it fires, so the empty queue below can only come from
    // the destroy.
    c.InvokeRepeating("Ping", 0, 0.02f);
    Destroy(c.object());
    f.world.StepFrame();  // fires this frame, then the destroy drops it
    EXPECT_EQ(f.world.calls().pendingCount(), 0u);
}

TEST(Invoke, CancelFromInsideTheRepeatingCallStopsIt) {
    Fixture f;
    Caller& c = f.Make();
    c.RegisterOperation("Once", [&c] {
        ++c.pings;
        c.CancelInvoke("Once");
    });
    c.InvokeRepeating("Once", 0, 0.01f);
    // Eleven firings would be due in this frame. The cancel inside the first must also stop the
    // catch-up of the other ten.
    f.world.StepFrame(0.1);
    EXPECT_EQ(c.pings, 1);
    EXPECT_FALSE(c.IsInvoking());
}

TEST(Invoke, UnknownNameWarnsAndRunsNothing) {
    Fixture f;
    LogCapture log;
    Caller& c = f.Make();
    c.Invoke("Nope", 0);
    f.world.StepFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Caller has no operation 'Nope'"));
    EXPECT_FALSE(c.CallOperation("AlsoNope"));
    // SendOperation returns how many components had the operation. The warning here names the
    // object, while the one for Invoke names the component type.
    EXPECT_EQ(c.object().SendOperation("Missing"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No component of 'c' has the operation 'Missing'"));
}

TEST(Invoke, AThrowingCallIsLoggedAndTheRestStillFire) {
    Fixture f;
    LogCapture log;
    Caller& c = f.Make();
    c.RegisterOperation("Fail", [] { throw std::runtime_error("nope"); });
    // Both calls are due in the same phase and Fail was scheduled first, so Ping runs after the
    // throw.
    c.Invoke("Fail", 0);
    c.Invoke("Ping", 0);
    f.world.StepFrame();
    EXPECT_EQ(c.pings, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Caller.Fail() : Error, nope"));
}

TEST(Invoke, AnOperationSentByNameIsGuardedPerComponent) {
    // Animation events and scene-wired listeners reach components this way.
    Fixture f;
    LogCapture log;
    SceneObject& o = f.world.scene().CreateObject("Guy");
    auto& first = o.AddComponent<Caller>();
    auto& second = o.AddComponent<Caller>();
    first.RegisterOperation("FootDust", [] { throw std::runtime_error("no dust"); });
    second.RegisterOperation("FootDust", [&second] { ++second.pings; });
    // The count includes the component whose operation threw: it had the operation, and its
    // exception is logged rather than passed to the sender.
    EXPECT_EQ(o.SendOperation("FootDust"), 2);
    EXPECT_EQ(second.pings, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Caller.FootDust() : Error, no dust"));
}

TEST(Invoke, OperationsTakeTheirArgumentTypes) {
    Fixture f;
    LogCapture log;
    std::vector<std::string> said;
    Caller& c = f.Make();
    c.log = &said;
    EXPECT_TRUE(c.CallOperation("Count", 3));
    EXPECT_TRUE(c.CallOperation("Count", 2.9f));  // float to int truncates
    EXPECT_TRUE(c.CallOperation("Scale", 2));     // int to float
    EXPECT_TRUE(c.CallOperation("Count"));        // no argument reads as 0
    EXPECT_EQ(c.pings, 3 + 2 + 20);
    EXPECT_TRUE(c.CallOperation("Say", std::string("hi")));
    // Numbers convert between int and float, but a number is not turned into a string: the call is
    // refused with a warning and Say does not run.
    EXPECT_FALSE(c.CallOperation("Say", 5));
    EXPECT_THAT(said, ElementsAre("hi"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Caller.Say takes a string"));
    // Comes after the check of said, because Ping appends the caller's name to that same log.
    EXPECT_EQ(c.object().SendOperation("Ping"), 1);
    EXPECT_TRUE(c.HasOperation("Ping"));
    EXPECT_FALSE(c.HasOperation("Pong"));
}

// With the clock stopped, a call with delay 0 is already due, while the 0.01 s call waits however
// many frames pass. One normal frame of 0.0167 s then releases it.
TEST(Invoke, TimeScaleZeroHoldsTimedCallsButNotDelayZero) {
    Fixture f;
    Caller& c = f.Make();
    f.world.SetTimeScale(0);
    c.Invoke("Ping", 0.01f);
    c.Invoke("Ping", 0);
    f.world.StepFrames(5);
    EXPECT_EQ(c.pings, 1);
    f.world.SetTimeScale(1);
    f.world.StepFrame();
    EXPECT_EQ(c.pings, 2);
}

TEST(Invoke, NonPositiveRateIsCalledOnceWithAWarning) {
    Fixture f;
    LogCapture log;
    Caller& c = f.Make();
    // A zero interval would never move the due time forward and the catch-up would not end, so the
    // call fires once and is not repeated.
    c.InvokeRepeating("Ping", 0, 0);
    f.world.StepFrames(3);
    EXPECT_EQ(c.pings, 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "needs a rate above 0"));
}

}  // namespace
