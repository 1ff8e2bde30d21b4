#pragma once
// The animator's state machine without the scene: parameter values, the current state of
// layer 0 and its time, transitions and the events crossed by each step. The Animator
// component drives one of these; tests may drive it directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorStateMachine {
public:
    // Gets each event crossed, in playback order; returning false stops the rest of this step.
    using EventSink = std::function<bool(const AnimationEvent&)>;

    // `context` names the owner in warnings ("Animator on 'Worker'").
    explicit AnimatorStateMachine(std::string context = "Animator");

    // Parameters back to the new controller's defaults, its default state from time 0. An empty
    // controller stops everything.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void SetContext(std::string context) { context_ = std::move(context); }

    // ---- parameters: an unknown name or a type that does not fit logs a warning ----
    void SetBool(std::string_view name, bool value);
    // A trigger reads true from SetTrigger until a transition that tests it fires, or ResetTrigger.
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // ---- playback ----
    // Jumps to the state at normalizedTime (a fraction of its length; 1 = the end). Only layer 0
    // exists: another layer, or an unknown state, logs a warning and changes nothing.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // The default state from time 0, as when the animator's object is shown again.
    void Restart();
    // One update: first the transitions (any-state ones first, then the current state's, in
    // the order added; at most one fires), then the state's time moves by
    // dt * speed * state speed * speed parameter, passing each crossed event to `sink`.
    void Update(float dt, const EventSink& sink);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // ---- the current state of layer 0 ----
    int currentState() const { return current_; }
    const AnimatorState* currentStateData() const;
    std::string_view currentStateName() const;
    bool IsName(std::string_view stateName) const { return current_ >= 0 && currentStateName() == stateName; }
    const AnimationClip* currentClip() const;
    // Seconds since the state began (times the speeds), not wrapped.
    float stateTime() const { return time_; }
    // stateTime / clip length, not wrapped: 1.5 after one and a half lengths, looping or not.
    float normalizedTime() const;
    // The state's length in seconds (its clip's, 1 without a clip or for an empty clip).
    float stateLength() const;
    bool stateLoops() const;
    // The time inside the clip to show: wrapped when the state loops, clamped otherwise.
    float clipTime() const;
    // The product of the three speeds that moves the state's time.
    float effectiveSpeed() const;
    // Bumped whenever the state changes or restarts.
    std::uint64_t stateSerial() const { return serial_; }

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    int Param(std::string_view name, AnimatorParameterType want, const char* what) const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    bool TryTransitions();
    void Enter(int state, float time);
    void FireEvents(double t0, double t1, bool includeStart, const EventSink& sink);

    std::string context_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int current_ = -1;
    float time_ = 0.0f;
    bool startPending_ = false;
    float speed_ = 1.0f;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
