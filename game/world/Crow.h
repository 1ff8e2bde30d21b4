#pragma once
// A crow: flies in tilted and slowing, its shadow darkening under it, lands (its trigger
// collider on), and leaves after 10 to 20 s, or at once when a worker walks into it more than
// 1.5 s after landing. Leaving: one squawk, maybe a seed, and the fly-away up and off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"

namespace engine {
class Animator;
class CircleCollider;
class SpriteRenderer;
class Transform;
}  // namespace engine
class CrowHandler;

class Crow : public engine::Component {
public:
    static constexpr float kShadowAlpha = 0.5882353f;

    bool targetSet = false;
    engine::Vec3 targetPos;
    float flySpeed = 1.0f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::SpriteRenderer> rend;
    engine::Ref<engine::Transform> shadowTransform;
    engine::Ref<engine::SpriteRenderer> shadowRend;
    float shadowOffset = 0.0f;
    bool swapped = false;
    bool flyAway = false;
    float minRot = 0.0f;
    float maxRot = 0.0f;
    float maxDist = 1.0f;
    float timeToLeave = 15.0f;
    float leaveTimer = 0.0f;
    float currentEase = 0.0f;
    engine::Ref<CrowHandler> handler;
    engine::RoutineHandle routine;
    engine::Ref<engine::CircleCollider> col;
    float colStartTime = 0.0f;

    Crow() = default;
    Crow(const Crow&) = default;

    void OnSceneStart() override;
    void OnFrame() override;
    void OnContactEnter(engine::Collider& other) override;

    // The approach's ease at distance d from the landing point (0..1).
    float EaseAt(float d) const;
    void Leave();

private:
    void SetTilt(float degrees);
    void PlaceShadow(float x);
    void SetShadowAlpha(float e);
    engine::Routine FlyAwayRoutine();
};
