/*
 * Drives the animator state machine with fixed time steps and checks which state it is in, how far
 * its time has run and which clip events it passes on. Each test builds a controller of
 * parameters, states and transitions, hands it to a machine with SetController, then sets
 * parameters and calls Update, mostly through Step. Events reach an EventLog as text, so both
 * their order and their arguments are compared. The expected times rest on one order within an
 * update: transitions are tested first, then time advances in the state that results.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

using Mode = AnimatorConditionMode;

// Records the events a state machine passes on, with their arguments as text.
struct EventLog {
    std::vector<std::string> fired;
    // The sink holds a pointer to this log, so the log must outlive it.
    AnimatorStateMachine::EventSink Sink() {
        return [this](const AnimationEvent& e) {
            std::string s = e.operation;
            if (const int* i = std::get_if<int>(&e.argument)) s += "(" + std::to_string(*i) + ")";
            // std::to_string writes six decimals, and the first four characters are kept: 0.25
            // becomes "0.25" and 0.5 becomes "0.50".
            if (const float* f = std::get_if<float>(&e.argument)) s += "(" + std::to_string(*f).substr(0, 4) + ")";
            if (const std::string* t = std::get_if<std::string>(&e.argument)) s += "(" + *t + ")";
            fired.push_back(s);
            return true;
        };
    }
};

std::shared_ptr<AnimationClip> ClipWithEvents(std::string name, float length, bool loop,
                                              std::vector<AnimationEvent> events) {
    auto c = std::make_shared<AnimationClip>(std::move(name), length, loop);
    // The events are put in place before Validate so that it sees the finished clip.
    c->events = std::move(events);
    c->Validate();
    return c;
}

void Step(AnimatorStateMachine& m, int frames, float dt, EventLog& log) {
    const auto sink = log.Sink();
    for (int i = 0; i < frames; ++i) m.Update(dt, sink);
}

TEST(AnimatorStateMachine, TriggerStaysSetUntilATransitionTestingItFires) {
    auto c = std::make_shared<AnimatorController>("Frog");
    c->AddTrigger("jump").AddBool("ready");
    c->AddState("Idle", ClipWithEvents("idle", 1.0f, true, {}));
    c->AddState("Jump", ClipWithEvents("jump", 1.0f, false, {}));
    // Both conditions must hold. A set trigger alone neither fires the transition nor is used up
    // by the attempt.
    c->AddTransition("Idle", "Jump", {{"jump", Mode::If}, {"ready", Mode::If}});
    AnimatorStateMachine m;
    m.SetController(c);
    EventLog log;

    m.SetTrigger("jump");
    EXPECT_TRUE(m.GetBool("jump"));
    Step(m, 5, 0.1f, log);  // "ready" is false: the transition does not fire
    EXPECT_TRUE(m.GetBool("jump"));
    EXPECT_TRUE(m.IsName("Idle"));

    m.SetBool("ready", true);
    Step(m, 1, 0.1f, log);
    EXPECT_TRUE(m.IsName("Jump"));
    EXPECT_FALSE(m.GetBool("jump"));
    EXPECT_TRUE(m.GetBool("ready"));  // plain bools are not consumed

    // Play goes back to Idle without a transition. "ready" is still true, so the reset trigger is
    // all that keeps the next step from jumping again.
    m.Play("Idle");
    m.SetTrigger("jump");
    m.ResetTrigger("jump");
    Step(m, 1, 0.1f, log);
    EXPECT_TRUE(m.IsName("Idle"));
    EXPECT_FALSE(m.GetBool("jump"));
}

TEST(AnimatorStateMachine, NormalizedTimeKeepsGrowingPastOne) {
    for (bool loop : {false, true}) {
        auto c = std::make_shared<AnimatorController>();
        c->AddState("S", ClipWithEvents("s", 2.0f, loop, {}));
        AnimatorStateMachine m;
        m.SetController(c);
        EventLog log;
        // Six steps of 0.5 s make 3 s, which is 1.5 lengths of a 2 s clip. The looping clip has
        // wrapped to 1 s, while the other is held at its end, 2 s.
        Step(m, 6, 0.5f, log);
        EXPECT_FLOAT_EQ(m.normalizedTime(), 1.5f) << "loop " << loop;
        EXPECT_FLOAT_EQ(m.clipTime(), loop ? 1.0f : 2.0f);
        m.Restart();
        EXPECT_EQ(m.normalizedTime(), 0.0f);
    }
}

TEST(AnimatorStateMachine, EventsFireOncePerPassForwardsAndBackwards) {
    auto c = std::make_shared<AnimatorController>("Clouds");
    c->AddFloat("Direction", 1.0f);
    AnimatorState s;
    s.name = "Slide";
    // The list is not in time order: Half at 0.5 comes after End at 1.0, yet it fires before it.
    s.clip = ClipWithEvents("slide", 1.0f, false,
                            {{0.0f, "Start", {}}, {0.5f, "Call", 7}, {1.0f, "End", 0.25f}, {0.5f, "Half", std::string("x")}});
    // The parameter's value sets the speed of play, so -1 runs the clip backwards.
    s.speedParameter = "Direction";
    c->AddState(s);
    AnimatorStateMachine m;
    m.SetController(c);

    EventLog fwd;
    // The third argument is the normalised start time. An event lying exactly on the start still
    // fires.
    m.Play("Slide", 0, 0.0f);
    Step(m, 30, 0.1f, fwd);  // runs well past the end
    EXPECT_EQ(fwd.fired, (std::vector<std::string>{"Start", "Call(7)", "Half(x)", "End(0.25)"}));

    EventLog back;
    m.SetFloat("Direction", -1.0f);
    m.Play("Slide", 0, 1.0f);
    Step(m, 30, 0.1f, back);
    // Backwards, events that share a time also swap their order: Half comes before Call.
    EXPECT_EQ(back.fired, (std::vector<std::string>{"End(0.25)", "Half(x)", "Call(7)", "Start"}));
    // Time is not held at zero: 30 steps of -0.1 from 1.0 end near -2.
    EXPECT_LT(m.normalizedTime(), 0.0f);

    // A step that ends exactly on an event fires it once, not again on the next step.
    EventLog exact;
    m.SetFloat("Direction", 1.0f);
    // 0.25 and 0.5 are exact in binary, so the first step lands right on the events at 0.5. Start
    // at 0 lies before the starting point and stays silent.
    m.Play("Slide", 0, 0.25f);
    Step(m, 1, 0.25f, exact);
    Step(m, 1, 0.25f, exact);
    EXPECT_EQ(exact.fired, (std::vector<std::string>{"Call(7)", "Half(x)"}));
}

TEST(AnimatorStateMachine, LoopingClipFiresAgainEachLoopInBothDirections) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("dir", 1.0f);
    AnimatorState s;
    s.name = "Walk";
    s.clip = ClipWithEvents("walk", 1.0f, true, {{0.0f, "Step", {}}, {0.5f, "Dust", 0.5f}});
    s.speedParameter = "dir";
    c->AddState(s);
    AnimatorStateMachine m;
    m.SetController(c);
    EventLog log;
    Step(m, 20, 0.125f, log);  // 0 .. 2.5: Step at 0, 1, 2 and Dust at 0.5, 1.5, 2.5
    EXPECT_EQ(log.fired, (std::vector<std::string>{"Step", "Dust(0.50)", "Step", "Dust(0.50)", "Step", "Dust(0.50)"}));

    // One long step over several loops still fires each pass, in order.
    log.fired.clear();
    m.Play("Walk");
    // The step covers 0 to 2.25, passing Step at 0, 1 and 2 and Dust at 0.5 and 1.5.
    Step(m, 1, 2.25f, log);
    EXPECT_EQ(log.fired, (std::vector<std::string>{"Step", "Dust(0.50)", "Step", "Dust(0.50)", "Step"}));

    log.fired.clear();
    m.SetFloat("dir", -1.0f);
    // In a looping clip 1.0 is also the 0 of the next loop, so Step fires at once, then again at 0
    // and -1, with Dust at 0.5 and -0.5 between.
    m.Play("Walk", 0, 1.0f);
    Step(m, 8, 0.25f, log);  // 1 .. -1
    EXPECT_EQ(log.fired, (std::vector<std::string>{"Step", "Dust(0.50)", "Step", "Dust(0.50)", "Step"}));
}

TEST(AnimatorStateMachine, SpeedZeroAndHandlersThatChangeStateStopTheStep) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("A", ClipWithEvents("a", 1.0f, false, {{0.0f, "First", {}}, {0.1f, "Second", {}}}));
    c->AddState("B", ClipWithEvents("b", 1.0f, false, {}));
    AnimatorStateMachine m;
    m.SetController(c);
    EventLog log;
    // At speed zero even the event at time 0 waits. It fires in the first step that moves.
    m.SetSpeed(0.0f);
    Step(m, 10, 0.1f, log);
    EXPECT_TRUE(log.fired.empty());
    EXPECT_EQ(m.normalizedTime(), 0.0f);

    m.SetSpeed(1.0f);
    std::vector<std::string> seen;
    // This step spans both events, at 0 and 0.1. The handler for the first switches to B from
    // inside Update, so the rest of A's events are dropped.
    m.Update(0.5f, [&](const AnimationEvent& e) {
        seen.push_back(e.operation);
        m.Play("B");
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"First"}));
    EXPECT_TRUE(m.IsName("B"));
}

TEST(AnimatorStateMachine, ConditionsOnIntsAndFloatsAndExitTimes) {
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("stage").AddFloat("cloud");
    c->AddState("Seed", ClipWithEvents("seed", 1.0f, false, {}));
    c->AddState("Sprout", ClipWithEvents("sprout", 1.0f, false, {}));
    c->AddState("Done", ClipWithEvents("done", 1.0f, false, {}));
    c->AddState("Wait", ClipWithEvents("wait", 1.0f, false, {}));
    struct Case {
        Mode mode;
        bool isInt;
        float threshold;
        float value;
        bool fires;
    };
    // Greater and Less are strict: a value equal to the threshold does not fire, for ints and
    // floats alike.
    const Case cases[] = {
        {Mode::Equals, true, 2, 2, true},     {Mode::Equals, true, 2, 3, false},  {Mode::NotEqual, true, 2, 3, true},
        {Mode::NotEqual, true, 2, 2, false},  {Mode::Greater, true, 2, 3, true},  {Mode::Greater, true, 2, 2, false},
        {Mode::Less, true, 2, 1, true},       {Mode::Less, true, 2, 2, false},    {Mode::Greater, false, 0.5f, 0.6f, true},
        {Mode::Greater, false, 0.5f, 0.5f, false}, {Mode::Less, false, 0.5f, 0.4f, true}, {Mode::Less, false, 0.5f, 0.5f, false},
    };
    for (const Case& k : cases) {
        // Each case adds its transition to its own copy of the controller, so those of earlier
        // cases do not pile up.
        auto cc = std::make_shared<AnimatorController>(*c);
        cc->AddTransition("Seed", "Sprout", {{k.isInt ? "stage" : "cloud", k.mode, k.threshold}});
        AnimatorStateMachine m;
        m.SetController(cc);
        if (k.isInt)
            m.SetInteger("stage", static_cast<int>(k.value));
        else
            m.SetFloat("cloud", k.value);
        EventLog log;
        Step(m, 1, 0.1f, log);
        EXPECT_EQ(m.IsName("Sprout"), k.fires) << static_cast<int>(k.mode) << " " << k.threshold << " " << k.value;
    }

    // Exit time alone: leaves once the normalised time has reached it.
    auto ce = std::make_shared<AnimatorController>(*c);
    ce->AddTransition("Seed", "Done", {}, 1.0f);
    AnimatorStateMachine m;
    m.SetController(ce);
    EventLog log;
    // Time reaches 1.0 at the end of the fourth step, after that step has tested its transitions,
    // so the machine is still in Seed. The fifth step finds the exit time reached, enters Done and
    // advances there by 0.25.
    Step(m, 4, 0.25f, log);
    EXPECT_TRUE(m.IsName("Seed"));
    EXPECT_FLOAT_EQ(m.normalizedTime(), 1.0f);
    Step(m, 1, 0.25f, log);
    EXPECT_TRUE(m.IsName("Done"));
    EXPECT_FLOAT_EQ(m.normalizedTime(), 0.25f);
}

TEST(AnimatorStateMachine, AnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("sit").AddTrigger("wave");
    c->AddState("Idle", ClipWithEvents("idle", 1.0f, true, {}));
    c->AddState("Sit", ClipWithEvents("sit", 1.0f, true, {}));
    c->AddState("Wave", ClipWithEvents("wave", 1.0f, false, {}));
    // An empty source name makes a transition that can fire from any state.
    c->AddTransition("", "Sit", {{"sit", Mode::If}});
    c->AddTransition("", "Wave", {{"wave", Mode::If}});
    AnimatorStateMachine m;
    m.SetController(c);
    EventLog log;
    m.SetBool("sit", true);
    Step(m, 5, 0.1f, log);
    EXPECT_TRUE(m.IsName("Sit"));
    // "sit" stays true throughout. Were Sit entered anew on each step, its time would be 0.1 here
    // instead of 0.5.
    EXPECT_FLOAT_EQ(m.normalizedTime(), 0.5f);
    m.SetTrigger("wave");  // any-state transitions come first, in the order added
    m.SetBool("sit", false);
    Step(m, 1, 0.1f, log);
    EXPECT_TRUE(m.IsName("Wave"));
}

TEST(AnimatorStateMachine, BadNamesLogWarningsAndNeverThrow) {
    auto c = std::make_shared<AnimatorController>("Guy");
    c->AddBool("move").AddFloat("f");
    c->AddState("Idle", nullptr);
    AnimatorStateMachine m("Animator on 'Guy'");
    m.SetController(c);
    // The capture starts after SetController, so the count below covers just the calls that
    // follow.
    LogCapture capture;
    m.SetBool("nope", true);
    EXPECT_FALSE(m.GetBool("nope"));
    EXPECT_EQ(m.GetInteger("move"), 0);
    m.SetTrigger("move");
    m.Play("Nowhere");
    m.Play("Idle", 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator on 'Guy': parameter 'nope' does not exist."));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "GetInteger on parameter 'move', which is a bool"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "SetTrigger on parameter 'move'"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "state 'Nowhere' could not be found"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "layer 1 does not exist"));
    // One warning per bad call: SetBool and GetBool on "nope", GetInteger and SetTrigger on
    // "move", and the two Play calls.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 6);
    // The refused SetTrigger left the bool as it was, and the refused Play calls left the machine
    // in Idle.
    EXPECT_FALSE(m.GetBool("move"));
    EXPECT_TRUE(m.IsName("Idle"));

    // No controller at all: reads are defaults, updates do nothing.
    AnimatorStateMachine empty;
    EventLog log;
    Step(empty, 3, 0.1f, log);
    EXPECT_EQ(empty.normalizedTime(), 0.0f);
    EXPECT_FALSE(empty.GetBool("x"));
}

TEST(AnimatorStateMachine, ControllerSwapRestartsItsDefaultStateWithItsDefaults) {
    auto a = std::make_shared<AnimatorController>();
    a->AddInt("n", 1);
    a->AddState("A1", ClipWithEvents("a1", 1.0f, true, {}));
    auto b = std::make_shared<AnimatorController>();
    b->AddInt("n", 5);
    b->AddState("B1", ClipWithEvents("b1", 1.0f, true, {}));
    b->AddState("B2", ClipWithEvents("b2", 1.0f, true, {}));
    // Without this call the default would be B1, the first state added.
    b->SetDefaultState("B2");
    AnimatorStateMachine m;
    m.SetController(a);
    m.SetInteger("n", 3);
    EventLog log;
    Step(m, 3, 0.1f, log);
    m.SetController(b);
    EXPECT_TRUE(m.IsName("B2"));
    EXPECT_EQ(m.normalizedTime(), 0.0f);
    // The 3 set under the first controller does not carry over, though both have a parameter named
    // "n".
    EXPECT_EQ(m.GetInteger("n"), 5);
}

}  // namespace
}  // namespace engine
