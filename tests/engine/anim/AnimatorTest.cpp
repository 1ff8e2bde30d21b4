/*
 * Runs Animator frame by frame in a TestWorld and checks what comes out: operations called on
 * components, properties written by curves, the reported state and time, and logged warnings.
 * WalkController builds a two-state graph switched by one bool; Stage puts it on an object with
 * two Listeners and adds a bystander object. Tests set parameters, step the world, then read back.
 * A frame is 0.125 s, which binary floats hold exactly, so event times and key times fall right on
 * frame boundaries. The controller loading test needs no world: it turns JSON into a controller,
 * or into a ContentError.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Receives the operations clips call.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    void OnCreated() override {
        // std::to_string prints six decimals, so 0.5 becomes "0.500000" and the first four
        // characters leave "0.50". The parameter type of each lambda matches the argument type the
        // clip event carries: float here, int for Stage, none for Ping.
        RegisterOperation("FootDust", [this](float x) { heard.push_back("FootDust " + std::to_string(x).substr(0, 4)); });
        RegisterOperation("Stage", [this](int n) { heard.push_back("Stage " + std::to_string(n)); });
        RegisterOperation("Ping", [this] { heard.push_back("Ping"); });
    }
};

// Stands in for a renderer that registers its own animatable properties.
class FakeLamp : public Component {
public:
    float intensity = 0.0f;
    std::string sprite;
};

// Both transitions test the same bool with opposite modes, so for a given value of move just one
// of them can apply and the graph cannot bounce between states. Neither has an exit time, so a
// switch need not wait for the clip to end. State names (Idle, Walk) differ from clip names
// (Idle_0, Walk_0) so that a test can tell which of the two it was given.
std::shared_ptr<AnimatorController> WalkController() {
    auto c = std::make_shared<AnimatorController>("Guy");
    c->AddBool("move");
    AnimationClip idle("Idle_0", 1.0f, true);
    idle.events = {{0.5f, "Ping", {}}};
    AnimationClip walk("Walk_0", 1.0f, true);
    walk.events = {{0.25f, "FootDust", 0.5f}, {0.75f, "Stage", 3}};
    FloatCurve bob;
    bob.binding = {"", "Transform", "localPosition.y"};
    bob.keys = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    walk.floatCurves.push_back(bob);
    c->AddState("Idle", c->AddClip(idle));
    c->AddState("Walk", c->AddClip(walk));
    c->AddTransition("Idle", "Walk", {{"move", AnimatorConditionMode::If}});
    c->AddTransition("Walk", "Idle", {{"move", AnimatorConditionMode::IfNot}});
    return c;
}

// Member order matters: world must exist before the objects created in its scene, and each object
// before its components. The references stay valid only while world lives, so they must not
// outlive the Stage.
struct Stage {
    TestWorld world{0.125};
    SceneObject& guy = world.scene().CreateObject("Guy");
    Listener& ears = guy.AddComponent<Listener>();
    Listener& ears2 = guy.AddComponent<Listener>();
    Animator& anim = guy.AddComponent<Animator>();
    SceneObject& other = world.scene().CreateObject("Other");
    Listener& otherEars = other.AddComponent<Listener>();

    Stage() { anim.SetController(WalkController()); }
};

TEST(Animator, EventsReachEveryListenerOnItsObjectWithTheirArguments) {
    Stage s;
    // Set before the first step, so Idle is left before its clock reaches the Ping at 0.5 s; that
    // is why no Ping is expected. The full second then counts for Walk, as the normalized time of
    // 1.0 shows: the switch itself costs no frame.
    s.anim.SetBool("move", true);
    s.world.StepFrames(8);  // one second of walking
    const std::vector<std::string> expected = {"FootDust 0.50", "Stage 3"};
    EXPECT_EQ(s.ears.heard, expected);
    EXPECT_EQ(s.ears2.heard, expected);
    EXPECT_TRUE(s.otherEars.heard.empty());
    EXPECT_EQ(s.anim.currentClipName(), "Walk_0");
    EXPECT_FLOAT_EQ(s.anim.GetCurrentStateInfo().normalizedTime, 1.0f);
}

TEST(Animator, NormalizedTimeAndReactivationRestart) {
    Stage s;
    s.world.StepFrames(12);
    // 12 frames of 0.125 s are 1.5 s of a 1 s clip. Normalized time keeps counting across loops
    // instead of wrapping to 0.5.
    EXPECT_FLOAT_EQ(s.anim.GetCurrentStateInfo().normalizedTime, 1.5f);
    s.anim.SetBool("move", true);
    s.world.StepFrames(2);
    EXPECT_TRUE(s.anim.GetCurrentStateInfo().IsName("Walk"));

    s.guy.SetActive(false);
    s.world.StepFrames(3);
    s.guy.SetActive(true);
    // Read before another step on purpose: move is still true, so the next update could take the
    // transition to Walk again and hide the restart in Idle.
    const AnimatorStateInfo info = s.anim.GetCurrentStateInfo();
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_TRUE(s.anim.GetBool("move"));  // parameters are kept
}

TEST(Animator, DisabledOrHeldAnimatorNeitherAdvancesNorFires) {
    Stage s;
    s.anim.SetEnabled(false);
    s.world.StepFrames(16);
    EXPECT_TRUE(s.ears.heard.empty());
    s.anim.SetEnabled(true);
    // Speed 0 is a second way to hold the animator, tested with the component enabled. Time must
    // stay at exactly 0 through both holds, or the count of Pings below would be off.
    s.anim.SetSpeed(0.0f);
    s.world.StepFrames(16);
    EXPECT_TRUE(s.ears.heard.empty());
    EXPECT_EQ(s.anim.GetCurrentStateInfo().normalizedTime, 0.0f);
    s.anim.SetSpeed(2.0f);
    s.world.StepFrames(4);  // 0.5 s at double speed: one loop
    EXPECT_EQ(s.ears.heard, (std::vector<std::string>{"Ping"}));
    EXPECT_FLOAT_EQ(s.anim.GetCurrentStateInfo().normalizedTime, 1.0f);
}

// Two animators with the same graph run side by side, and only menu is switched to unscaled time.
// With the time scale at 0, four frames still give menu 4 * 0.125 = 0.5 s, while the default mode
// stays at 0.
TEST(Animator, UnscaledModeKeepsPlayingWhileTheGameIsPaused) {
    Stage s;
    Animator& menu = s.other.AddComponent<Animator>();
    menu.SetController(WalkController());
    menu.updateMode = Animator::UpdateMode::UnscaledTime;
    Time::SetTimeScale(0.0f);
    s.world.StepFrames(4);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(s.anim.GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(menu.GetCurrentStateInfo().normalizedTime, 0.5f);
}

TEST(Animator, CurvesDriveTransformsActiveFlagsAndRegisteredProperties) {
    AnimationBindings::RegisterFloat<FakeLamp>("FakeLamp", "intensity", [](FakeLamp& l, float v) { l.intensity = v; });
    // An object property needs two functions: one writes a key's value to the component, the other
    // turns a frame name into that value. The setter casts the untyped pointer back without a
    // check, so both must agree on std::string as the stored type.
    AnimationBindings::RegisterObject<FakeLamp>(
        "FakeLamp", "sprite", [](FakeLamp& l, const ObjectKey& k) { l.sprite = *std::static_pointer_cast<const std::string>(k.value); },
        [](const std::string& name) { return std::make_shared<const std::string>("resolved " + name); });

    TestWorld world{0.125};
    SceneObject& root = world.scene().CreateObject("Fire");
    SceneObject& glow = root.CreateChild("Glow");
    FakeLamp& lamp = glow.AddComponent<FakeLamp>();
    Animator& anim = root.AddComponent<Animator>();

    AnimationClip clip = AnimationClip::SpriteFrames("Flicker", 4.0f, {"fire_0", "fire_1"}, true, "FakeLamp");
    // The lamp sits on the child, while the animator is on the root, so the sprite curve has to be
    // pointed at Glow. Binding paths are relative to the animator's object; an empty path is that
    // object itself, as in the turn curve.
    clip.objectCurves[0].binding.path = "Glow";
    FloatCurve light{{"Glow", "FakeLamp", "intensity"}, CurveInterpolation::Linear, {{0.0f, 0.0f}, {0.5f, 2.0f}}};
    FloatCurve shown{{"Glow", "SceneObject", "active"}, CurveInterpolation::Constant, {{0.0f, 1.0f}, {0.25f, 0.0f}}};
    FloatCurve turn{{"", "Transform", "localEulerAngles.z"}, CurveInterpolation::Linear, {{0.0f, 0.0f}, {0.5f, 90.0f}}};
    // No child is called Nope. The curve sits between working ones to show that an unresolved path
    // does not keep the others from being applied.
    FloatCurve missing{{"Nope", "Transform", "localScale.x"}, CurveInterpolation::Linear, {{0.0f, 5.0f}}};
    clip.floatCurves = {light, turn, missing, shown};
    auto c = std::make_shared<AnimatorController>("Fire");
    c->AddState("Burn", c->AddClip(clip));
    anim.SetController(c);

    world.StepFrame();  // t = 0.125
    // Linear curves at a quarter of their 0.5 s span: 2.0 * 0.25 = 0.5 for the light and 90 * 0.25
    // = 22.5 degrees for the turn. The constant curve still holds its first key, so Glow stays
    // active.
    EXPECT_FLOAT_EQ(lamp.intensity, 0.5f);
    EXPECT_EQ(lamp.sprite, "resolved fire_0");
    EXPECT_NEAR(root.transform().localEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_TRUE(glow.activeSelf());
    // The second sprite key and the switch to inactive fall on the same frame, and the sprite must
    // still arrive. A key counts from its exact time on. Two frames at 4 per second also give the
    // clip length of 0.5 s checked below.
    world.StepFrame();  // t = 0.25
    EXPECT_EQ(lamp.sprite, "resolved fire_1");
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_EQ(anim.FindClip("Flicker")->frameRate, 4.0f);
    EXPECT_FLOAT_EQ(anim.FindClip("Flicker")->length, 0.5f);
    ASSERT_EQ(anim.animationClips().size(), 1u);
}

TEST(Animator, UnknownPropertiesAndParametersOnlyWarn) {
    Stage s;
    // The capture must exist before the controller is set and the trigger is raised, so that
    // warnings from either are seen.
    LogCapture capture;
    AnimationClip clip("Odd", 1.0f, true);
    clip.floatCurves.push_back({{"", "NoSuchThing", "x"}, CurveInterpolation::Linear, {{0.0f, 1.0f}}});
    auto c = std::make_shared<AnimatorController>("Odd");
    c->AddState("S", c->AddClip(clip));
    s.anim.SetController(c);
    s.anim.SetTrigger("nothing");
    EXPECT_NO_THROW(s.world.StepFrames(2));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator on 'Guy': parameter 'nothing' does not exist."));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "animates NoSuchThing.x"));
}

TEST(AnimatorController, LoadsFromContentJson) {
    const nlohmann::json j = nlohmann::json::parse(R"({
      "parameters": [{"name": "Direction", "type": "float", "default": 1}, {"name": "go", "type": "trigger"},
                     {"name": "stage", "type": "int", "default": 2}],
      "clips": [{"name": "SaveSelectSlide", "length": 2, "frameRate": 12,
                 "events": [{"time": 0, "operation": "TurnOffAnimator"}, {"time": 1, "operation": "Call1", "int": 4},
                            {"time": 2, "operation": "TurnOffAnimator"}]},
                {"name": "Rest", "frameRate": 8, "loop": true,
                 "spriteCurves": [{"component": "SpriteRenderer", "frames": ["a", "b", "c", "d"]}]}],
      "states": [{"name": "Rest", "clip": "Rest"},
                 {"name": "SaveSelectSlide", "clip": "SaveSelectSlide", "speedParameter": "Direction"}],
      "defaultState": "Rest",
      "transitions": [{"to": "SaveSelectSlide", "conditions": [{"parameter": "go"}]},
                      {"from": "SaveSelectSlide", "to": "Rest", "exitTime": 1,
                       "conditions": [{"parameter": "stage", "mode": "greater", "threshold": 1}]}]
    })");
    const AnimatorController c = AnimatorController::FromJson(j, "Clouds.json");
    EXPECT_EQ(c.name, "Clouds.json");
    EXPECT_EQ(c.states()[static_cast<std::size_t>(c.defaultState())].name, "Rest");
    // Rest gives no length in the JSON; it is derived from the sprite frames: 4 frames at 8 per
    // second make 0.5 s.
    EXPECT_FLOAT_EQ(c.FindClip("Rest")->length, 0.5f);
    EXPECT_EQ(c.FindClip("SaveSelectSlide")->events.size(), 3u);
    EXPECT_EQ(std::get<int>(c.FindClip("SaveSelectSlide")->events[1].argument), 4);
    ASSERT_EQ(c.transitions().size(), 2u);
    // A transition without "from" is stored with -1 in place of a state index, so code that
    // indexes states by from must check for it first.
    EXPECT_EQ(c.transitions()[0].from, -1);
    EXPECT_EQ(*c.transitions()[1].exitTime, 1.0f);

    struct Bad {
        const char* json;
        const char* fragment;
    };
    // Each entry pairs a broken document with a piece of the message it must produce. The last one
    // has the wrong JSON type for states, and must surface as a ContentError naming the file, not
    // as the JSON library's own exception.
    const Bad bad[] = {
        {R"({"states": [{"name": "A", "clip": "Missing"}]})", "unknown clip 'Missing'"},
        {R"({"states": []})", "at least one state"},
        {R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "A"}]})", "unknown type 'vector'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "conditions": []}]})", "unknown state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "a condition or an exit time"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
            "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "equals"}]}]})", "does not fit"},
        {R"({"clips": [{"name": "C", "length": -1}], "states": [{"name": "A"}]})", "length"},
        {R"({"states": "nope"})", "Bad.json"},
    };
    for (const Bad& b : bad) {
        try {
            AnimatorController::FromJson(nlohmann::json::parse(b.json), "Bad.json");
            // Reached only when loading did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted " << b.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "Bad.json");
            EXPECT_NE(std::string(e.what()).find(b.fragment), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AnimatorController::LoadFile("/nonexistent/dir/Worker.json"), ContentError);
}

TEST(Animator, CopyKeepsTheControllerAndStartsFresh) {
    Stage s;
    s.anim.SetSpeed(0.5f);
    s.anim.SetBool("move", true);
    s.world.StepFrames(4);
    // The copy is taken while the source is in Walk with move set, so Idle and a false move show
    // that run state is left behind. The controller is compared by pointer: both animators share
    // one, and only the speed setting is carried over.
    SceneObject& copy = s.world.scene().Instantiate(s.guy);
    Animator* a = copy.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller(), s.anim.controller());
    EXPECT_EQ(a->speed(), 0.5f);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(a->GetBool("move"));
}

}  // namespace
}  // namespace engine
