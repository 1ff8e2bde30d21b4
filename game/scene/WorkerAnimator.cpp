/*
 * Turns one table of worker poses into an animator controller and into the list of sprites it
 * needs. Poses holds the table, MakeClip makes each row into a clip with its watering can curve
 * and events, and Build adds one state per row and then wires the states by name. Game code steers
 * the result through parameters: bools mostly hold a pose while they are set, triggers start a
 * wave or an emotion. The table and the controller are each built on first use and then shared by
 * later callers.
 */
#include "game/scene/WorkerAnimator.h"

#include <set>
#include <string>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorController;

namespace {

// One pose: its state, clip, frames (sprite names) and playback.
struct Pose {
    // State and clip names are kept apart because they can differ: the state StandUp plays the
    // clip StandUp_0, and Highfive plays Highfive_0. Transitions use the state name, while
    // MakeClip picks its events by the clip name.
    std::string state;
    std::string clip;
    std::vector<std::string> frames;
    float fps;
    bool loop;
    bool showsCan;
};

// Numbers count from zero: Worker_Walk with a count of 4 gives Worker_Walk_0 to Worker_Walk_3.
std::vector<std::string> Frames(const std::string& sheet, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(sheet + "_" + std::to_string(i));
    return names;
}

std::vector<std::string> Reversed(std::vector<std::string> frames) {
    return {frames.rbegin(), frames.rend()};
}

const std::vector<Pose>& Poses() {
    static const std::vector<Pose> poses = [] {
        std::vector<Pose> p = {
            {"Idle_0", "Idle_0", Frames("Worker_Idle0", 2), 2.0f, true, false},
            {"Idle_1", "Idle_1", Frames("Worker_Idle1", 2), 1.5f, true, false},
            {"Walk", "Walk", Frames("Worker_Walk", 4), 8.0f, true, false},
            {"CarryWalk", "CarryWalk", Frames("Worker_CarryWalk", 4), 8.0f, true, false},
            {"CarryIdle", "CarryIdle", Frames("Worker_CarryIdle", 2), 2.0f, true, false},
            {"Pickup", "Pickup", Frames("Worker_Pickup", 3), 6.0f, false, false},
            {"Watering", "Watering", Frames("Worker_Watering", 2), 4.0f, true, true},
            {"Harvest", "Harvest", Frames("Worker_Harvest", 3), 8.0f, true, false},
            {"FillCan", "FillCan", Frames("Worker_FillCan", 2), 3.0f, true, true},
            {"SitDown", "SitDown", Frames("Worker_SitDown", 2), 6.0f, false, false},
            {"Sitting", "Sitting", Frames("Worker_Sitting", 2), 1.0f, true, false},
            // Standing up plays sitting down backwards.
            {"StandUp", "StandUp_0", Reversed(Frames("Worker_SitDown", 2)), 6.0f, false, false},
            {"Talking", "Talking", Frames("Worker_Talking", 2), 4.0f, true, false},
            {"Wave", "Wave", Frames("Worker_Wave", 3), 6.0f, false, false},
            {"Highfive", "Highfive_0", Frames("Worker_Highfive", 3), 5.0f, false, false},
            {"Shrug", "Shrug", Frames("Worker_Shrug", 2), 3.0f, false, false},
            {"Fishing", "Fishing", Frames("Worker_Fishing", 2), 1.5f, true, false},
            {"Casting", "Casting", Frames("Worker_Casting", 3), 6.0f, false, false},
            {"Grabbed", "Grabbed", Frames("Worker_Grabbed", 2), 4.0f, true, false},
        };
        // The emotions play poses the worker already has: content, happy, disgusted, sad, mad,
        // angry and raging.
        const std::vector<std::string> emotionFrames[kWorkerEmotionAnimations] = {
            Frames("Worker_Idle0", 2),  Frames("Worker_Wave", 3),    Frames("Worker_Shrug", 2),
            Frames("Worker_Sitting", 2), Frames("Worker_Harvest", 3), Frames("Worker_Grabbed", 2),
            Frames("Worker_Casting", 3),
        };
        // The array above is sized by the same constant. Raising it without adding a frame list
        // still compiles and gives the new emotion no frames, while too many lists fail to
        // compile.
        for (int i = 0; i < kWorkerEmotionAnimations; ++i) {
            const std::string name = "Emotion_" + std::to_string(i);
            p.push_back({name, name, emotionFrames[i], 4.0f, false, false});
        }
        return p;
    }();
    return poses;
}

AnimationClip MakeClip(const Pose& pose) {
    AnimationClip clip = AnimationClip::SpriteFrames(pose.clip, pose.fps, pose.frames, pose.loop);
    // The watering can shows only while it is used.
    engine::FloatCurve can;
    // Each clip writes the can's state, also where it is hidden. If only Watering and FillCan had
    // this curve, no other clip would switch the can off again after them.
    can.binding = {"Bucket", "SceneObject", "active"};
    can.interpolation = engine::CurveInterpolation::Constant;
    can.keys.push_back({0.0f, pose.showsCan ? 1.0f : 0.0f});
    clip.floatCurves.push_back(std::move(can));
    const std::string& name = pose.clip;
    if (name == "Walk" || name == "CarryWalk") {
        // A step on the first and third frame, the dust off the stepping foot.
        for (int step = 0; step < 2; ++step) {
            // Frame 0 and frame 2 start at step * 2 / fps: with four frames at 8 a second, that is
            // 0 s and 0.25 s. Since the time is derived from fps, the steps stay on their frames
            // when the speed changes.
            const float t = static_cast<float>(step * 2) / pose.fps;
            clip.events.push_back({t, "FootStepPlay", {}});
            clip.events.push_back({t, "FootDust", step == 0 ? -0.15f : 0.15f});
        }
    } else if (name == "SitDown") {
        // Placed at the very end of the clip, so a sit that is broken off early for StandUp does
        // not reach it.
        clip.events.push_back({clip.length, "SitDown", 1});
    } else if (name == "Grabbed") {
        clip.events.push_back({0.0f, "DoWobble", {}});
    }
    clip.Validate();
    return clip;
}

AnimatorCondition If(const char* p) { return {p, AnimatorConditionMode::If, 0.0f}; }
AnimatorCondition IfNot(const char* p) { return {p, AnimatorConditionMode::IfNot, 0.0f}; }
AnimatorCondition IntIs(const char* p, int v) { return {p, AnimatorConditionMode::Equals, static_cast<float>(v)}; }

std::shared_ptr<const AnimatorController> Build() {
    auto c = std::make_shared<AnimatorController>("Worker");
    for (const char* b : {"move", "carry", "pickup", "watering", "harvest", "fillCan", "activelySitting", "sitting",
                          "satDown", "talking", "highfive", "shrug", "fishin", "casting", "grabbed"})
        c->AddBool(b);
    c->AddInt("idleType", 0);
    // Minus one matches no emotion, since the numbers tested below run from 0 to 6.
    c->AddInt("emotionType", -1);
    c->AddTrigger("waving");
    c->AddTrigger("showEmotion");
    for (const Pose& pose : Poses()) {
        engine::AnimatorState state;
        state.name = pose.state;
        state.clip = c->AddClip(MakeClip(pose));
        c->AddState(std::move(state));
    }
    c->SetDefaultState("Idle_0");

    // Any state: being lifted, and the emotions.
    c->AddTransition("", "Grabbed", {If("grabbed")});
    for (int i = 0; i < kWorkerEmotionAnimations; ++i) {
        const std::string state = "Emotion_" + std::to_string(i);
        // Both conditions must hold, so the number picks the state: with emotionType 3 the trigger
        // leads to Emotion_3. The number has to be set by the time the trigger is read.
        c->AddTransition("", state, {If("showEmotion"), IntIs("emotionType", i)});
        // No condition, just the time value 1.0, so no parameter has to be cleared to end an
        // emotion. It leads to Idle_0 and not to the pose it broke into; from there a move flag
        // that is still set leads on to Walk.
        c->AddTransition(state, "Idle_0", {}, 1.0f);
    }
    c->AddTransition("Grabbed", "Idle_0", {IfNot("grabbed")});

    // From the free poses: the work poses first, then walking and carrying.
    for (const char* from : {"Idle_0", "Idle_1", "Walk", "CarryWalk", "CarryIdle"}) {
        c->AddTransition(from, "Pickup", {If("pickup")});
        c->AddTransition(from, "Watering", {If("watering")});
        c->AddTransition(from, "Harvest", {If("harvest")});
        c->AddTransition(from, "FillCan", {If("fillCan")});
        c->AddTransition(from, "SitDown", {If("sitting")});
        c->AddTransition(from, "Talking", {If("talking")});
        c->AddTransition(from, "Highfive", {If("highfive")});
        c->AddTransition(from, "Shrug", {If("shrug")});
        c->AddTransition(from, "Casting", {If("casting")});
        c->AddTransition(from, "Fishing", {If("fishin")});
        c->AddTransition(from, "Wave", {If("waving")});
    }
    for (const char* idle : {"Idle_0", "Idle_1"}) {
        // With move and carry both set, all three rows match, so the one that asks for both stands
        // first. Through Walk it would take a second hop to reach CarryWalk.
        c->AddTransition(idle, "CarryWalk", {If("move"), If("carry")});
        c->AddTransition(idle, "Walk", {If("move")});
        c->AddTransition(idle, "CarryIdle", {If("carry")});
    }
    c->AddTransition("Idle_0", "Idle_1", {IntIs("idleType", 1)});
    c->AddTransition("Idle_1", "Idle_0", {IntIs("idleType", 0)});
    c->AddTransition("Walk", "CarryWalk", {If("carry")});
    c->AddTransition("Walk", "Idle_0", {IfNot("move")});
    // If move and carry drop together, either way out ends in Idle_0: through Walk, which leaves
    // without move, or through CarryIdle, which leaves without carry.
    c->AddTransition("CarryWalk", "Walk", {IfNot("carry")});
    c->AddTransition("CarryWalk", "CarryIdle", {IfNot("move")});
    c->AddTransition("CarryIdle", "CarryWalk", {If("move")});
    c->AddTransition("CarryIdle", "Idle_0", {IfNot("carry")});

    // Back from work.
    c->AddTransition("Pickup", "CarryIdle", {IfNot("pickup"), If("carry")});
    c->AddTransition("Pickup", "Idle_0", {IfNot("pickup")});
    c->AddTransition("Watering", "Idle_0", {IfNot("watering")});
    c->AddTransition("Harvest", "Idle_0", {IfNot("harvest")});
    c->AddTransition("FillCan", "Idle_0", {IfNot("fillCan")});
    // Clearing sitting during the sit-down goes straight to StandUp; the row below, without a
    // condition, takes the worker on to Sitting.
    c->AddTransition("SitDown", "StandUp", {IfNot("sitting")});
    c->AddTransition("SitDown", "Sitting", {}, 1.0f);
    c->AddTransition("Sitting", "StandUp", {IfNot("sitting")});
    // Stands before the row without a condition, which would match a talking worker too. The two
    // rows out of Wave follow the same order.
    c->AddTransition("StandUp", "Talking", {If("talking")}, 1.0f);
    c->AddTransition("StandUp", "Idle_0", {}, 1.0f);
    c->AddTransition("Talking", "Wave", {If("waving")});
    c->AddTransition("Talking", "Idle_0", {IfNot("talking")});
    c->AddTransition("Wave", "Talking", {If("talking")}, 1.0f);
    c->AddTransition("Wave", "Idle_0", {}, 1.0f);
    c->AddTransition("Highfive", "Idle_0", {IfNot("highfive")});
    c->AddTransition("Shrug", "Idle_0", {IfNot("shrug")});
    c->AddTransition("Fishing", "Idle_0", {IfNot("fishin")});
    c->AddTransition("Casting", "Fishing", {If("fishin")}, 1.0f);
    c->AddTransition("Casting", "Idle_0", {IfNot("casting")});
    return c;
}

}  // namespace

// The local static is built by the first call, even if several threads call at once, and later
// calls return the same pointer. The controller is const, so state of a single worker cannot be
// kept in it.
std::shared_ptr<const AnimatorController> WorkerAnimatorController() {
    static const std::shared_ptr<const AnimatorController> controller = Build();
    return controller;
}

// Reads the pose table, not the controller, so it does not cause that to be built. The set sorts
// the names and removes repeats: Worker_Idle0_0 serves both Idle_0 and Emotion_0 but is listed
// once.
std::vector<std::string> WorkerAnimatorSpriteNames() {
    std::set<std::string> names;
    for (const Pose& pose : Poses()) names.insert(pose.frames.begin(), pose.frames.end());
    return {names.begin(), names.end()};
}
