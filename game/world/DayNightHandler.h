#pragma once
// Day and night: the cycle clip on this object's animator colours the world and calls
// StartLights at dusk and StopLights at dawn. Night sets the flag the farm reads, asks for a
// night song and the night ambience, lights the lamps one by one, lets fireflies rise over the
// farm and waters dry soil now and then; daybreak undoes it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class AnimationClip;
class Animator;
class Light2D;
class SceneObject;
class Transform;
}  // namespace engine
class Manager;

class DayNightHandler : public engine::Component {
public:
    // One firefly object: it rises along its heading, swaying, at its size's brightness.
    struct Firefly {
        engine::Ref<engine::SceneObject> ob;
        engine::Ref<engine::Transform> tRef;
        float moveSpeed = 1.0f;
        float size = 0.0f;
        engine::Ref<engine::Light2D> lightRef;
        float rot = 0.0f;  // heading, degrees
        float sineAdd = 0.0f;
    };

    static engine::Ref<DayNightHandler> instance;

    // The cycle; only its frame rate is read here (the lamps' delays).
    std::shared_ptr<const engine::AnimationClip> dayNightClip;
    bool nightTime = false;
    // An object with a 2D light among its children.
    engine::Template fireflyTemplate;
    std::vector<Firefly> spawnedFireflies;
    float w_Timer = 0.0f;
    float waterTime = 0.0f;
    float f_Timer = 0.0f;
    float fireflyTime = 0.0f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<Manager> manager;

    DayNightHandler() = default;
    DayNightHandler(const DayNightHandler&) = default;

    void OnCreated() override;
    void OnFrame() override;

    // Nightfall and daybreak (the clip's events).
    void StartLights();
    void StopLights();
    // A building placed at night: every lamp not on and not fading comes on.
    virtual void CheckLights();
    void SetRandomWaterCheckTimer();
    void SetRandomFireflySpawnTimer(bool small);
    // Wakes an idle firefly, or makes one, below a random cell of the farm.
    void GrabAFirefly();
    // The cycle clip's frame rate; 0 without a clip.
    float FrameRate() const;

private:
    void MoveFirefly(Firefly& f, float sway, float dt);
};
