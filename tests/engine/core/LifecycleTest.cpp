/*
 * Pins down the order in which scene objects and components receive their hooks, from creation and
 * activation through the start pass, physics steps and frame passes to deferred destruction.
 * Recorder components write their hooks into a shared Journal, which a test compares with an exact
 * sequence after stepping a TestWorld; clearing it in between limits the check to what follows.
 * Creation and activation hooks run inside the call that causes them, while OnSceneStart waits for
 * a start pass, and Destroy takes effect at the end of a frame. Further tests throw from hooks and
 * check that the error is logged and the frame goes on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/LogCapture.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"
#include "tests/engine/core/CoreTestKit.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

TEST(Lifecycle, SceneObjectsRunCreatedActivatedThenStartBeforeFirstFrame) {
    Journal j;
    TestWorld world;
    // Loading a scene batches the hooks and runs OnSceneStart before it returns. An object created
    // later gets OnCreated and OnActivated at once, but OnSceneStart only in a following start
    // pass.
    world.LoadScene({"farm", 1, [&](Scene& s) {
                         s.CreateObject("A").AddComponent<Recorder>(&j, "A");
                         s.CreateObject("B").AddComponent<Recorder>(&j, "B");
                     }});
    // Build, then OnCreated for all (hierarchy order), then OnActivated, then OnSceneStart.
    EXPECT_THAT(j, ElementsAre("A.Created", "B.Created", "A.Activated", "B.Activated", "A.SceneStart",
                               "B.SceneStart"));
    j.clear();
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("A.Frame", "B.Frame", "A.LateFrame", "B.LateFrame"));
    EXPECT_EQ(world.scene().name(), "farm");
    EXPECT_EQ(world.scene().buildIndex(), 1);
}

TEST(Lifecycle, InactiveObjectGetsCreatedOnlyAtFirstActivation) {
    Journal j;
    TestWorld world;
    SceneObject& o = world.scene().CreateObject("Off");
    // Must come before AddComponent, because on an active object OnCreated would run inside that
    // call.
    o.SetActive(false);
    o.AddComponent<Recorder>(&j, "R");
    world.StepFrames(2);
    EXPECT_TRUE(j.empty());

    o.SetActive(true);
    EXPECT_THAT(j, ElementsAre("R.Created", "R.Activated"));
    // Activation ran the first two hooks immediately. OnSceneStart is still owed and comes at the
    // start of this frame, ahead of OnFrame.
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("R.Created", "R.Activated", "R.SceneStart", "R.Frame", "R.LateFrame"));

    j.clear();
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_THAT(j, ElementsAre("R.Deactivated", "R.Activated"));  // OnCreated only once
}

// The child's own flag stays true while its parent is off, and hooks follow activeInHierarchy.
// Switching the parent therefore creates, activates and deactivates the child although nobody
// touches the child's flag.
TEST(Lifecycle, ChildOfInactiveParentWaitsForTheParent) {
    Journal j;
    TestWorld world;
    SceneObject& parent = world.scene().CreateObject("P");
    parent.SetActive(false);
    SceneObject& child = parent.CreateChild("C");
    child.AddComponent<Recorder>(&j, "C");
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    EXPECT_THAT(j, ElementsAre("C.Created", "C.Activated"));
    j.clear();
    parent.SetActive(false);
    EXPECT_THAT(j, ElementsAre("C.Deactivated"));
}

// The new object is created and activated in the middle of the pass, yet gets neither OnFrame nor
// OnLateFrame in that frame, since no per-frame hook may come before its OnSceneStart.
TEST(Lifecycle, ObjectMadeDuringOnFrameStartsNextFrame) {
    Journal j;
    TestWorld world;
    bool made = false;
    auto& spawner = world.scene().CreateObject("Spawner").AddComponent<Recorder>(&j, "S");
    spawner.onFrame = [&](Recorder& self) {
        if (made) return;
        made = true;
        self.scene().CreateObject("New").AddComponent<Recorder>(&j, "N");
    };
    // Drops the spawner's own Created and Activated entries, which were written when it was added.
    j.clear();
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("S.SceneStart", "S.Frame", "N.Created", "N.Activated", "S.LateFrame"));
    j.clear();
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("N.SceneStart", "S.Frame", "N.Frame", "S.LateFrame", "N.LateFrame"));
}

TEST(Lifecycle, ObjectMadeDuringOnFrameStartsBeforeItsFirstPhysicsStep) {
    // At 1/60 s frames the second frame runs a physics step: the start pass at frame start
    // comes before it.
    Journal j;
    TestWorld world;
    bool made = false;
    auto& spawner = world.scene().CreateObject("Spawner").AddComponent<Recorder>();
    spawner.onFrame = [&](Recorder& self) {
        if (made) return;
        made = true;
        // The recorder notes physics steps only with this flag set. It is set in time because no
        // step can run between AddComponent and this assignment.
        self.scene().CreateObject("New").AddComponent<Recorder>(&j, "N").recordSteps = true;
    };
    world.StepFrame();
    // Frame 1 ends at 0.0167 s, short of the 0.02 s step; frame 2 ends at 0.0333 s and runs
    // exactly one.
    ASSERT_EQ(world.physicsStepCount(), 0);
    j.clear();
    world.StepFrame();
    ASSERT_EQ(world.physicsStepCount(), 1);
    EXPECT_THAT(j, ElementsAre("N.SceneStart", "N.PhysicsStep", "N.Frame", "N.LateFrame"));
}

// The frame lasts one physics step, and the object is made inside that step, after the start pass
// at frame start. A second start pass between physics and OnFrame is what lets it join this frame.
TEST(Lifecycle, ObjectMadeInPhysicsStepStartsBeforeThatFramesOnFrame) {
    Journal j;
    TestWorld world(0.02);
    bool made = false;
    struct Stepper : Component {
        std::function<void()> fn;
        void OnPhysicsStep() override { fn(); }
    };
    auto& st = world.scene().CreateObject("St").AddComponent<Stepper>();
    // An empty std::function throws when called, so fn has to be set before the first step.
    st.fn = [&] {
        if (made) return;
        made = true;
        world.scene().CreateObject("New").AddComponent<Recorder>(&j, "N");
    };
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("N.Created", "N.Activated", "N.SceneStart", "N.Frame", "N.LateFrame"));
}

// Position, rotation and parent are in place before OnCreated runs, so that hook can rely on them.
// The values are captured inside the hook, because checking after Instantiate returns would not
// prove the order.
TEST(Lifecycle, OnCreatedSeesInstantiatePositionAndParent) {
    TestWorld world;
    SceneObject& parent = world.scene().CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    Vec3 seen{};
    float seenAngle = -1;
    SceneObject* seenParent = nullptr;
    Template t("Thing", [&](SceneObject& root) {
        auto& r = root.AddComponent<Recorder>();
        r.onCreated = [&](Recorder& self) {
            seen = self.transform().position();
            seenAngle = self.transform().eulerAngles().z;
            seenParent = self.object().parent();
        };
    });
    SceneObject& o = world.scene().Instantiate(t, Vec3{3, 4, 0}, Quaternion::Euler(0, 0, 90), &parent);
    EXPECT_EQ(seen, Vec3(3, 4, 0));
    EXPECT_NEAR(seenAngle, 90.0f, 1e-3f);
    EXPECT_EQ(seenParent, &parent);
    // The position given to Instantiate is in world space: with the parent at x 10, world x 3
    // becomes local x 3 - 10 = -7.
    EXPECT_EQ(o.transform().localPosition(), Vec3(-7, 4, 0));
}

// OnCreated finishes for the whole tree before the first OnActivated, so an activation hook can
// use any component of the new tree. Both passes go parent first, and by order of adding within an
// object.
TEST(Lifecycle, InstantiateRunsCreatedParentBeforeChildrenInComponentOrder) {
    Journal j;
    TestWorld world;
    Template t("Tree", [&](SceneObject& root) {
        root.AddComponent<Recorder>(&j, "root1");
        root.AddComponent<Recorder>(&j, "root2");
        SceneObject& c = root.CreateChild("Child");
        c.AddComponent<Recorder>(&j, "child");
        c.CreateChild("Grand").AddComponent<Recorder>(&j, "grand");
    });
    world.scene().Instantiate(t);
    EXPECT_THAT(j, ElementsAre("root1.Created", "root2.Created", "child.Created", "grand.Created",
                               "root1.Activated", "root2.Activated", "child.Activated", "grand.Activated"));
}

TEST(Lifecycle, ThrowingOnFrameIsLoggedAndTheNextComponentStillRuns) {
    TestWorld world;
    LogCapture log;
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    world.scene().CreateObject("T").AddComponent<Thrower>();
    auto& after = world.scene().CreateObject("N").AddComponent<coretest::FrameCounter>();
    world.StepFrames(2);
    EXPECT_EQ(after.frames, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower.OnFrame() : Error, boom"));
    // Two frames give two errors: a component that throws is not switched off and gets its hook
    // again in the next frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(Lifecycle, ThrowingLifecycleHooksAreLoggedWithTheirNames) {
    TestWorld world;
    LogCapture log;
    struct Bad : Component {
        void OnCreated() override { throw std::runtime_error("c"); }
        void OnSceneStart() override { throw std::logic_error("s"); }
        // Throws something not derived from std::exception, so there is no message to read and the
        // log says "unknown exception".
        void OnLateFrame() override { throw 42; }
    };
    auto& b = world.scene().CreateObject("B").AddComponent<Bad>();
    world.StepFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad.OnCreated() : Error, c"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad.OnSceneStart() : Error, s"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad.OnLateFrame() : Error, unknown exception"));
    // A failed OnCreated does not disable the component; its later hooks still run, as the other
    // two log lines show.
    EXPECT_TRUE(b.isActiveAndEnabled());
}

// Every hook a component can get, thrown from: each is logged with its own name and the next
// component still gets the same hook.
TEST(Lifecycle, AThrowingHookOfAnyKindIsLoggedAndTheNextComponentStillRuns) {
    // Added before Hears, so its exception comes first in each hook and would keep Hears from
    // being called if it were not caught.
    struct Throws : Component {
        void OnPhysicsStep() override { throw std::runtime_error("step"); }
        void OnActivated() override { throw std::runtime_error("on"); }
        void OnDeactivated() override { throw std::runtime_error("off"); }
        void OnDestroyed() override { throw std::runtime_error("gone"); }
        void OnFocusChanged(bool) override { throw std::runtime_error("focus"); }
        void OnQuitting() override { throw std::runtime_error("quit"); }
        void OnHoverEnter(const PointerEvent&) override { throw std::runtime_error("enter"); }
        void OnHoverExit(const PointerEvent&) override { throw std::runtime_error("exit"); }
        void OnClicked(const PointerEvent&) override { throw std::runtime_error("click"); }
    };
    struct Hears : Component {
        Journal* j = nullptr;
        void OnPhysicsStep() override { j->push_back("step"); }
        void OnActivated() override { j->push_back("on"); }
        void OnDeactivated() override { j->push_back("off"); }
        void OnDestroyed() override { j->push_back("gone"); }
        void OnFocusChanged(bool) override { j->push_back("focus"); }
        void OnQuitting() override { j->push_back("quit"); }
        void OnHoverEnter(const PointerEvent&) override { j->push_back("enter"); }
        void OnHoverExit(const PointerEvent&) override { j->push_back("exit"); }
        void OnClicked(const PointerEvent&) override { j->push_back("click"); }
    };
    Journal j;
    TestWorld world(0.02);
    LogCapture log;
    SceneObject& o = world.scene().CreateObject("O");
    // Keeps hooks from running while the components are added. On an active object, Hears would
    // get OnActivated inside AddComponent, before j is set, and write through a null pointer.
    o.SetActive(false);
    o.AddComponent<Throws>();
    o.AddComponent<Hears>().j = &j;
    o.SetActive(true);
    world.StepFrame();  // one physics step
    o.SetActive(false);
    o.SetActive(true);
    // Takes effect in the next frame, where the journal shows "focus" ahead of that frame's
    // physics step. The quit requested further down is delivered after the step.
    InputScript::SetFocus(false);
    world.StepFrame();
    PointerEvent e;
    o.SendHoverEnter(e);
    o.SendHoverExit(e);
    // Both components count as having handled the click, including the one that threw.
    EXPECT_EQ(o.SendClicked(e), 2);
    App::RequestQuit();
    world.StepFrame();
    Destroy(o);
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("on", "step", "off", "on", "focus", "step", "enter", "exit", "click", "step", "quit",
                               "off", "gone"));  // pending destroy: no step in its last frame
    for (const char* line : {"Throws.OnPhysicsStep() : Error, step", "Throws.OnActivated() : Error, on",
                             "Throws.OnDeactivated() : Error, off", "Throws.OnDestroyed() : Error, gone",
                             "Throws.OnFocusChanged() : Error, focus", "Throws.OnQuitting() : Error, quit",
                             "Throws.OnHoverEnter() : Error, enter", "Throws.OnHoverExit() : Error, exit",
                             "Throws.OnClicked() : Error, click"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
}

TEST(Lifecycle, AStaleRefInsideAFrameIsLoggedAndTheFrameGoesOn) {
    TestWorld world;
    LogCapture log;
    struct Follower : Component {
        Ref<SceneObject> target;
        void OnFrame() override { target->transform().SetPosition({1, 0, 0}); }
    };
    SceneObject& gone = world.scene().CreateObject("Target");
    auto& f = world.scene().CreateObject("F").AddComponent<Follower>();
    f.target = Ref<SceneObject>(gone);
    auto& after = world.scene().CreateObject("N").AddComponent<coretest::FrameCounter>();
    // The destroy is deferred, so in frame 1 the follower still moves its target. Only in frame 2
    // is the reference empty, and its dereference throws inside OnFrame.
    Destroy(gone);
    world.StepFrames(2);
    EXPECT_EQ(after.frames, 2);
    EXPECT_EQ(after.lateFrames, 2);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Follower.OnFrame() : Error, The object of type 'SceneObject'"));
}

TEST(Lifecycle, DestroyInOnFrameIsDeferredToTheEndOfTheFrame) {
    Journal j;
    TestWorld world;
    // Created before the killer, so its OnFrame has already run by the time the destroy is
    // requested.
    auto& victim = world.scene().CreateObject("V").AddComponent<Recorder>(&j, "V");
    Ref<Recorder> ref(victim);
    Ref<SceneObject> objRef(victim.object());
    bool aliveAtLate = false;
    auto& killer = world.scene().CreateObject("K").AddComponent<Recorder>(&j, "K");
    killer.onFrame = [&](Recorder&) {
        Destroy(ref->object());
        EXPECT_TRUE(ref.IsAlive());
        EXPECT_TRUE(ref->object().IsPendingDestroy());
    };
    // Observes the late pass from a separate component, because the victim itself gets no
    // OnLateFrame once its destroy is pending.
    struct LateProbe : Component {
        std::function<void()> fn;
        void OnLateFrame() override { fn(); }
    };
    world.scene().CreateObject("P").AddComponent<LateProbe>().fn = [&] { aliveAtLate = ref.IsAlive(); };
    world.StepFrame();
    EXPECT_TRUE(aliveAtLate);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(objRef == nullptr);
    // Its OnFrame of this frame ran (it came first), the late frame did not; then it went.
    EXPECT_THAT(coretest::Filter(j, "V."), ElementsAre("V.Created", "V.Activated", "V.SceneStart", "V.Frame",
                                                       "V.Deactivated", "V.Destroyed"));
    // An empty reference throws on use instead of reaching freed memory.
    EXPECT_THROW(ref->Note("x"), MissingReference);
}

TEST(Lifecycle, DestroyTakesChildrenAndCountsDown) {
    Journal j;
    TestWorld world;
    SceneObject& p = world.scene().CreateObject("P");
    p.AddComponent<Recorder>(&j, "P");
    SceneObject& c = p.CreateChild("C");
    c.AddComponent<Recorder>(&j, "C");
    Ref<SceneObject> child(c);
    EXPECT_EQ(world.scene().objectCount(), 2);
    j.clear();
    Destroy(p);
    // The child is marked as soon as the parent is destroyed, although both stay in the scene
    // until the frame ends.
    EXPECT_TRUE(c.IsPendingDestroy());
    world.StepFrame();
    // Every deactivation comes before the first OnDestroyed, so no object in the tree is torn down
    // while another still counts as active.
    EXPECT_THAT(j, ElementsAre("P.Deactivated", "C.Deactivated", "P.Destroyed", "C.Destroyed"));
    EXPECT_FALSE(child.IsAlive());
    EXPECT_EQ(world.scene().objectCount(), 0);
}

TEST(Lifecycle, DisabledComponentGetsNoPerFrameHooksAndTogglesActivation) {
    Journal j;
    TestWorld world;
    auto& r = world.scene().CreateObject("R").AddComponent<Recorder>(&j, "R");
    world.StepFrame();
    j.clear();
    r.SetEnabled(false);
    // Leaves no entry in the journal: a disabled component is skipped by the frame passes, and
    // only the two toggles show up.
    world.StepFrame();
    r.SetEnabled(true);
    EXPECT_THAT(j, ElementsAre("R.Deactivated", "R.Activated"));
}

TEST(Lifecycle, ComponentAddedDisabledStartsOnceEnabled) {
    Journal j;
    TestWorld world;
    SceneObject& o = world.scene().CreateObject("O");
    struct Late : Recorder {
        Late() = default;
    };
    auto& r = o.AddComponent<Recorder>(&j, "R");
    // AddComponent has already run OnCreated and OnActivated, so only the start is still open. It
    // is kept until the component is enabled again, not lost in the frame it missed.
    r.SetEnabled(false);
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("R.Created", "R.Activated", "R.Deactivated"));
    j.clear();
    r.SetEnabled(true);
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("R.Activated", "R.SceneStart", "R.Frame", "R.LateFrame"));
}

// A lower ExecutionOrder runs earlier: -10, then the recorders that keep the default, then 5.
// Equal values fall back to creation order, so d1 precedes d2. The objects are created in a
// different order so that creation order alone would fail.
TEST(Lifecycle, PassesFollowExecutionOrderThenCreationOrder) {
    Journal j;
    TestWorld world;
    struct Early : Recorder {
        using Recorder::Recorder;
        int ExecutionOrder() const override { return -10; }
    };
    struct LateRun : Recorder {
        using Recorder::Recorder;
        int ExecutionOrder() const override { return 5; }
    };
    world.scene().CreateObject("a").AddComponent<LateRun>(&j, "late");
    world.scene().CreateObject("b").AddComponent<Recorder>(&j, "d1");
    world.scene().CreateObject("c").AddComponent<Early>(&j, "early");
    world.scene().CreateObject("d").AddComponent<Recorder>(&j, "d2");
    world.StepFrame();
    EXPECT_THAT(coretest::Filter(j, "early.Frame"), ElementsAre("early.Frame"));
    std::vector<std::string> frames;
    // Keeps entries ending in ".Frame", which is six characters long. The dot matters, since
    // "LateFrame" also ends in "Frame".
    for (auto& e : j)
        if (e.size() > 6 && e.substr(e.size() - 6) == ".Frame") frames.push_back(e);
    EXPECT_THAT(frames, ElementsAre("early.Frame", "d1.Frame", "d2.Frame", "late.Frame"));
}

TEST(Lifecycle, DeactivatedEarlierInPassGetsNoLaterHookActivatedJoinsNextPass) {
    Journal j;
    TestWorld world;
    auto& first = world.scene().CreateObject("First").AddComponent<Recorder>(&j, "F");
    auto& second = world.scene().CreateObject("Second").AddComponent<Recorder>(&j, "S");
    auto& third = world.scene().CreateObject("Third").AddComponent<Recorder>(&j, "T");
    // All three get OnSceneStart here, so the next frame holds no start entries and third needs no
    // new start when it returns.
    world.StepFrame();
    third.object().SetActive(false);
    j.clear();
    // Second is switched off before its turn and loses OnFrame. Third is switched on before its
    // turn but still has to wait for the late pass, so activation during a pass never adds to that
    // pass.
    first.onFrame = [&](Recorder&) {
        second.object().SetActive(false);
        third.object().SetActive(true);
    };
    world.StepFrame();
    EXPECT_THAT(j, ElementsAre("F.Frame", "S.Deactivated", "T.Activated", "F.LateFrame", "T.LateFrame"));
}

TEST(Lifecycle, RemoveComponentDeferredAndImmediate) {
    Journal j;
    TestWorld world;
    SceneObject& o = world.scene().CreateObject("O");
    auto& a = o.AddComponent<Recorder>(&j, "A");
    auto& b = o.AddComponent<Recorder>(&j, "B");
    Ref<Recorder> ra(a), rb(b);
    j.clear();
    o.RemoveComponent(a);
    EXPECT_TRUE(ra.IsAlive());
    EXPECT_TRUE(a.IsPendingDestroy());
    o.RemoveComponentImmediate(b);
    EXPECT_FALSE(rb.IsAlive());
    // Only B has its teardown hooks so far: the immediate removal runs them inside the call, while
    // A stays usable until the frame ends.
    EXPECT_THAT(j, ElementsAre("B.Deactivated", "B.Destroyed"));
    world.StepFrame();
    EXPECT_FALSE(ra.IsAlive());
    EXPECT_EQ(o.componentCount(), 1);  // the Transform
    // An object cannot lose its Transform; the request is refused with an exception and not
    // deferred.
    EXPECT_THROW(o.RemoveComponent(o.transform()), std::invalid_argument);
}

TEST(Lifecycle, SeveralComponentsOfOneTypeAndRuntimeAdd) {
    Journal j;
    TestWorld world;
    SceneObject& o = world.scene().CreateObject("O");
    world.StepFrame();
    o.AddComponent<Recorder>(&j, "1");
    o.AddComponent<Recorder>(&j, "2");
    EXPECT_EQ(o.GetComponents<Recorder>().size(), 2u);
    // With several components of one type, the first one added is returned.
    EXPECT_EQ(o.GetComponent<Recorder>()->name, "1");
    EXPECT_THAT(j, ElementsAre("1.Created", "1.Activated", "2.Created", "2.Activated"));
}

TEST(Lifecycle, IdsCountUpAndAreNeverReused) {
    TestWorld world;
    SceneObject& a = world.scene().CreateObject("a");
    SceneObject& b = world.scene().CreateObject("b");
    const auto idB = b.id();
    EXPECT_LT(a.id(), b.id());
    Destroy(b);
    world.StepFrame();
    // Compared with the destroyed object's id: if freed ids were handed out again, the new object
    // could get idB and this check would fail.
    EXPECT_GT(world.scene().CreateObject("c").id(), idB);
}

TEST(Lifecycle, TemplatePrototypeNeverGetsHooks) {
    Journal j;
    Template t("Proto", [&](SceneObject& root) { root.AddComponent<Recorder>(&j, "P"); });
    TestWorld world;
    Recorder* r = t.GetComponent<Recorder>();
    // Proves that the prototype does hold a Recorder, so the empty journal below means its hooks
    // were held back, not that there was nothing to call.
    ASSERT_NE(r, nullptr);
    world.StepFrames(3);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(t.prototype().IsPrototype());
    EXPECT_FALSE(t.prototype().activeInHierarchy());
    world.scene().Instantiate(t);
    EXPECT_THAT(j, ElementsAre("P.Created", "P.Activated"));
}

}  // namespace
