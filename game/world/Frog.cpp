/*
 * Runs a two-phase loop: a wait counted in timer, then a hop that ends by mirroring the frog. The
 * frame that ends the wait fixes targetPos and starts the animation; later frames read the
 * animator's progress to raise the body while the object slides along x. The jumping flag selects
 * the phase, and direction decides both the mirroring and the way of travel.
 */
#include "game/world/Frog.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"

namespace {
constexpr const char* kJump = "jump";
constexpr const char* kAloftLayer = "Hovering";
// Makes the travel time independent of the distance: speed is about 1.33 times jumpDistance per
// second, so a hop of 1 or of 3 units takes about 0.75 s.
constexpr float kSpeedFactor = 1.0908694f / 0.82f;
// The jump curve runs over the first 82 % of the clip.
constexpr float kTimeFactor = 1.2195122f;
constexpr float kJumpEnds = 0.98f;
constexpr float kMinScale = 0.92f;
constexpr float kMaxScale = 1.08f;
}  // namespace

void Frog::OnSceneStart() {
    const float r = engine::Random::Range(kMinScale, kMaxScale);
    transform().SetLocalScale(engine::Vec3(direction * r, r, 0.0f));
}

void Frog::OnFrame() {
    if (moveOverride) return;
    speed = jumpDistance * kSpeedFactor;
    engine::Animator* a = anim.Get();
    engine::Transform& t = transform();
    if (!jumping) {
        timer += engine::Time::delta();
        if (timer <= jumpFrequency) return;
        if (Manager::audioManagerSet) {
            if (AudioManager* audio = Manager::audioManager.Get()) audio->PlaySoundKind(audio->frogHopSounds, AudioManager::kFrogHop);
        }
        if (a) a->SetBool(kJump, true);
        jumping = true;
        timer = 0.0f;
        // With direction 1, jumpDistance 1 and x at 5, the hop goes to 4; after the turn the next
        // one leads back to 5.
        const float away = direction < 0.0f ? 1.0f : -1.0f;
        targetPos = t.position() + engine::Vec3(away * jumpDistance, 0.0f, 0.0f);
        return;
    }
    // Without an animator the clip counts as finished, so arrival alone ends the hop.
    const float normalised = a ? a->GetCurrentStateInfo().normalizedTime : 1.0f;
    currTime = engine::Mathf::Clamp01(normalised * kTimeFactor);
    curvePosition = jumpCurve.Evaluate(currTime);
    const float height = engine::Mathf::Clamp01(curvePosition) * jumpHeight;
    if (engine::Transform* body = obToHeightAdjust.Get()) body->SetLocalPosition(engine::Vec3(0.0f, height, 0.0f));
    if (engine::SpriteRenderer* r = frogRenderer.Get()) {
        if (height >= 1.0f && !layerSwapped) {
            r->SetSortingLayerName(kAloftLayer);
            layerSwapped = true;
        } else if (height < 1.0f && layerSwapped) {
            r->SetSortingLayerName("Default");
            layerSwapped = false;
        }
    }
    const engine::Vec3 now = engine::Vec3::MoveTowards(t.position(), targetPos, speed * engine::Time::delta());
    t.SetPosition(now);
    // The exact comparison works because MoveTowards lands on the target itself once it is within
    // one step.
    if (normalised >= kJumpEnds && now == targetPos) {
        jumping = false;
        if (a) a->SetBool(kJump, false);
        // It turns round for the next hop: back and forth by the pond, never off the farm.
        direction = -direction;
        const engine::Vec3 s = t.localScale();
        t.SetLocalScale(engine::Vec3(-s.x, s.y, s.z));
    }
}
