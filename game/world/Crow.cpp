/*
 * Moves one crow through approach, stay and departure. OnFrame does nothing until targetSet is
 * true, then steps toward targetPos and picks pose, shadow and animation from the distance left.
 * Once there, it counts leaveTimer up. Either that timer or a contact calls Leave, which sets
 * flyAway; from then on OnFrame returns at once and FlyAwayRoutine moves the crow until it
 * destroys the object.
 */
#include "game/world/Crow.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"
#include "game/world/CrowHandler.h"

namespace {
constexpr const char* kFly = "fly";
constexpr const char* kGroundLayer = "Default";
constexpr const char* kAloftLayer = "Hovering";
constexpr const char* kWorkerTag = "Guy";
constexpr float kFarBand = 6.0f;
constexpr float kNearBand = 2.5f;
constexpr float kLanded = 0.1f;
constexpr float kFastSpeed = 1.5f;
constexpr float kBraking = 10.0f;
constexpr float kTouchAfter = 1.5f;
constexpr float kStep = 0.02f;
constexpr float kAwaySide = 5.0f;
constexpr float kAwayHeight = 10.0f;
constexpr float kAwayStartSpeed = 2.0f;
constexpr float kAwaySpeedUp = 0.08f;

float Distance2D(engine::Vec3 a, engine::Vec3 b) { return std::hypot(b.x - a.x, b.y - a.y); }
}  // namespace

void Crow::OnSceneStart() {
    if (engine::Transform* s = shadowTransform.Get()) shadowOffset = s->localPosition().y;
}

// Exponential ease: it stays near 0 for much of the way and rises steeply at the end. With maxDist
// 10, d = 10 gives 0, d = 5 gives 2^-5, about 0.03, and d = 0 gives 1. The exact 0 at the start
// stands in for 2^-10. maxDist must not be 0.
float Crow::EaseAt(float d) const {
    const float k = 1.0f - d / maxDist;
    return k == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * k - 10.0f);
}

void Crow::SetTilt(float degrees) { transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees)); }

void Crow::PlaceShadow(float x) {
    if (engine::Transform* s = shadowTransform.Get()) {
        // Held at the landing height whatever the crow's own height, so it reads as lying on the
        // ground.
        s->SetPosition(engine::Vec3(x, targetPos.y + shadowOffset, 0.0f));
        s->SetRotation(engine::Quaternion::identity());
    }
}

void Crow::SetShadowAlpha(float e) {
    if (engine::SpriteRenderer* s = shadowRend.Get()) s->SetColor(engine::Color(0.0f, 0.0f, 0.0f, e * kShadowAlpha));
}

void Crow::OnFrame() {
    // Once leaving, the fly-away routine alone moves the crow.
    if (!targetSet || flyAway) return;
    engine::Transform& t = transform();
    const engine::Vec3 before = t.position();
    const engine::Vec3 now = engine::Vec3::MoveTowards(before, targetPos, flySpeed * engine::Time::delta());
    t.SetPosition(now);
    PlaceShadow(before.x);
    // Tests the position before the step, so the arrival frame still runs the landing branch below
    // and the stay is counted from the next frame.
    if (before == targetPos) {
        leaveTimer += engine::Time::delta();
        if (leaveTimer >= timeToLeave) Leave();
        return;
    }
    const float d = Distance2D(now, targetPos);
    currentEase = EaseAt(d);
    const float e = std::clamp(currentEase, 0.0f, 1.0f);
    // With maxRot 20 and minRot -10, the tilt goes from 20 through 5 at e = 0.5 toward -10, until
    // the landed branch levels it.
    SetTilt(maxRot + e * (minRot - maxRot));
    SetShadowAlpha(e);
    engine::Animator* a = anim.Get();
    if (d >= kFarBand) {
        if (a) a->SetInteger(kFly, 1);
    } else if (d >= kNearBand) {
        if (a) a->SetInteger(kFly, 2);
    } else if (d >= kLanded) {
        if (a) a->SetInteger(kFly, 3);
        if (!swapped) {
            if (engine::SpriteRenderer* r = rend.Get()) r->SetSortingLayerName(kGroundLayer);
            swapped = true;
        }
        if (flySpeed > kFastSpeed) flySpeed -= kBraking * engine::Time::delta();
    } else {
        if (a) a->SetInteger(kFly, 0);
        SetTilt(0.0f);
        if (engine::CircleCollider* c = col.Get()) c->SetEnabled(true);
        // Set again on each frame spent in this branch, so the touch delay runs from the last one.
        colStartTime = engine::Time::time();
    }
}

void Crow::OnContactEnter(engine::Collider& other) {
    if (flyAway) return;
    const engine::CircleCollider* c = col.Get();
    if (!c || !c->enabled()) return;
    if (engine::Time::time() - colStartTime <= kTouchAfter) return;
    if (other.object().tag() != kWorkerTag) return;
    Leave();
}

void Crow::Leave() {
    if (flyAway) return;
    if (Manager::audioManagerSet) {
        if (AudioManager* audio = Manager::audioManager.Get()) audio->PlaySoundKind(audio->crowSounds, AudioManager::kCrowSquak);
    }
    if (CrowHandler* h = handler.Get()) h->LeaveASeed(transform().position());
    flyAway = true;
    routine = StartRoutine(FlyAwayRoutine());
}

engine::Routine Crow::FlyAwayRoutine() {
    SetTilt(-maxRot);
    const engine::SpriteRenderer* r = rend.Get();
    const bool flipped = r && r->flipX();
    // CrowHandler leaves crows from the right unflipped, so this carries on across in the
    // direction of the approach.
    const engine::Vec3 aim = transform().position() + engine::Vec3(flipped ? kAwaySide : -kAwaySide, kAwayHeight, 0.0f);
    float speed = kAwayStartSpeed;
    if (engine::Animator* a = anim.Get()) a->SetInteger(kFly, 5);
    for (;;) {
        co_await engine::Wait(kStep);
        speed += kAwaySpeedUp;
        engine::Transform& t = transform();
        const engine::Vec3 before = t.position();
        // Speed starts at 2 and grows by 0.08 per step of 0.02 s, so the 11.18 units to aim take
        // about 96 steps.
        const engine::Vec3 now = engine::Vec3::MoveTowards(before, aim, speed * kStep);
        t.SetPosition(now);
        PlaceShadow(before.x);
        const float d = Distance2D(now, targetPos);
        SetShadowAlpha(std::clamp(EaseAt(d), 0.0f, 1.0f));
        if (d > kLanded && swapped) {
            if (engine::SpriteRenderer* sr = rend.Get()) sr->SetSortingLayerName(kAloftLayer);
            swapped = false;
        }
        if (now == aim) {
            scene().Destroy(object());
            co_return;
        }
    }
}
