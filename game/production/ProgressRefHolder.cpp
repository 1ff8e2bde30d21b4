/*
 * Slides the goal panel between two places with two movers that write the same local position.
 * OpenProgress flips the open flag and starts MoveMenu as a repeating fast slide, which cancels
 * itself on arrival; OnFrame keeps nudging the panel more slowly and adds the hover peek. Both
 * read the flag anew, so a toggle in mid-slide turns the panel round.
 */
#include "game/production/ProgressRefHolder.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

constexpr float kReachedSquared = 1e-10f;

// The point at most maxStep from current toward target (target itself when closer).
engine::Vec3 MoveTowards(engine::Vec3 current, engine::Vec3 target, float maxStep) {
    const engine::Vec3 d = target - current;
    const float distSq = d.x * d.x + d.y * d.y + d.z * d.z;
    // The zero case also keeps the division by dist below from dividing by zero.
    if (distSq == 0.0f || (maxStep >= 0.0f && distSq <= maxStep * maxStep)) return target;
    const float dist = std::sqrt(distSq);
    return current + d / dist * maxStep;
}

float DistanceSquared(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

ProgressRefHolder::ProgressRefHolder() { RegisterOperation("MoveMenu", &ProgressRefHolder::MoveMenu); }

void ProgressRefHolder::OpenProgress() {
    open = !open;
    if (!IsInvoking("MoveMenu")) InvokeRepeating("MoveMenu", 0.0f, engine::Time::fixedDelta());
}

void ProgressRefHolder::MoveMenu() { SlideTowardsTarget(open ? targetOut : targetIn); }

void ProgressRefHolder::SlideTowardsTarget(engine::Vec3 target) {
    engine::Transform& t = transform();
    const float speed = open ? kOpenSpeed : kCloseSpeed;
    t.SetLocalPosition(MoveTowards(t.localPosition(), target, speed * engine::Time::fixedDelta()));
    if (DistanceSquared(t.localPosition(), target) < kReachedSquared) CancelInvoke("MoveMenu");
}

void ProgressRefHolder::OnFrame() {
    // With the default places, hovering pulls the closed x of 0 to -20 and the open -327 to -307.
    engine::Vec3 target = open ? targetOut : targetIn;
    // Toward the other place.
    if (sliding) target.x += open ? kPeek : -kPeek;
    const float speed = sliding ? kPeekSpeed : kFollowSpeed;
    // The physics step, not the frame time: the follow is a fixed nudge a frame.
    engine::Transform& t = transform();
    t.SetLocalPosition(MoveTowards(t.localPosition(), target, speed * engine::Time::fixedDelta()));
}
