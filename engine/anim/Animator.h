#pragma once
// The animator component: plays an AnimatorController on its object. It advances in the
// frame's Animation phase (scaled time, or unscaled per animator), applies the current clip's
// curves through AnimationBindings and sends the clip's events as operations to every
// component of its object that registered the name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// What the current state of layer 0 reports.
struct AnimatorStateInfo {
    std::string_view name;      // the state's name
    std::string_view clipName;  // its clip's name, empty without a clip
    float normalizedTime = 0.0f;  // not wrapped
    float length = 0.0f;          // seconds
    bool loop = false;
    float speed = 1.0f;           // the state's own speed
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    UpdateMode updateMode = UpdateMode::Normal;

    Animator();
    // A copy has the same controller, speed and mode and starts from the default state.
    Animator(const Animator& other);

    // Swapping restarts the new controller's default state with its parameter defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return machine_.controller(); }

    // Parameters: an unknown name logs a warning, never throws.
    void SetBool(std::string_view name, bool value) { machine_.SetBool(name, value); }
    bool GetBool(std::string_view name) const { return machine_.GetBool(name); }
    void SetInteger(std::string_view name, int value) { machine_.SetInteger(name, value); }
    int GetInteger(std::string_view name) const { return machine_.GetInteger(name); }
    void SetFloat(std::string_view name, float value) { machine_.SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return machine_.GetFloat(name); }
    void SetTrigger(std::string_view name) { machine_.SetTrigger(name); }
    void ResetTrigger(std::string_view name) { machine_.ResetTrigger(name); }

    // 0 holds the animation where it is.
    float speed() const { return machine_.speed(); }
    void SetSpeed(float speed) { machine_.SetSpeed(speed); }

    // Jumps to a state of layer 0 at a normalised time (0 the start, 1 the end).
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f) {
        machine_.Play(stateName, layer, normalizedTime);
    }
    // Layer 0 only (another layer logs a warning and reports nothing).
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    std::string_view currentClipName() const;

    // The controller's clips; FindClip by name (nullptr when absent).
    std::vector<std::shared_ptr<const AnimationClip>> animationClips() const;
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;

    // One step of `dt` seconds: transitions, time, events, then the pose. The Animation phase
    // calls it for every active and enabled animator; tests may call it directly.
    void Advance(float dt);
    // Sends one event to the object's operations as a clip would.
    void DispatchEvent(const AnimationEvent& e);
    AnimatorStateMachine& stateMachine() { return machine_; }
    const AnimatorStateMachine& stateMachine() const { return machine_; }

    void OnCreated() override;
    void OnActivated() override;

private:
    struct BoundCurve {
        int curve;  // index into the clip's float or object curves
        const AnimationBindings::Property* property;
        Ref<Component> target;
    };
    void Bind();
    void ApplyPose();

    AnimatorStateMachine machine_;
    std::shared_ptr<const AnimationClip> boundClip_;
    std::uint64_t boundSerial_ = ~std::uint64_t{0};
    std::vector<BoundCurve> boundFloats_;
    std::vector<BoundCurve> boundObjects_;
};

}  // namespace engine
