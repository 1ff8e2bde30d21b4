/*
 * Moves a picture by heading and speed inside a rectangle measured from its frame. StartStuff
 * picks a random place and heading and clears initialSpawn; until then OnActivated and OnFrame do
 * nothing, so the transforms and movementBounds must be set before it. A routine changes
 * targetDirection at intervals while OnFrame turns currentDirection towards it.
 */
#include "game/production/BeeUIWiggle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
}  // namespace

engine::Vec2 BeeUIWiggle::FramePosition() const {
    const engine::RectTransform* frame = frameTransform.Get();
    return frame ? frame->anchoredPosition() : engine::Vec2(0.0f, 0.0f);
}

engine::Vec2 BeeUIWiggle::ClampToRect(engine::Vec2 p, const engine::Rect& r) {
    return engine::Vec2(std::clamp(p.x, r.xMin(), r.xMax()), std::clamp(p.y, r.yMin(), r.yMax()));
}

void BeeUIWiggle::StartStuff() {
    seed = engine::Random::value() * 100.0f;
    currentDirection = targetDirection = engine::Random::Range(0.0f, 360.0f);
    const engine::Vec2 at(engine::Random::Range(movementBounds.xMin(), movementBounds.xMax()),
                          engine::Random::Range(movementBounds.yMin(), movementBounds.yMax()));
    if (engine::RectTransform* rect = rectTransform.Get()) rect->SetAnchoredPosition(at + FramePosition());
    initialSpawn = false;
}

// Routines end when the picture is hidden: the turning starts anew each time it shows.
void BeeUIWiggle::OnActivated() {
    if (initialSpawn) return;
    StartStuff();
    // Stopping first keeps a single turning routine alive, however often the picture is shown.
    routine.Stop();
    routine = StartRoutine(UpdateTargetDirection());
}

engine::Routine BeeUIWiggle::UpdateTargetDirection() {
    for (;;) {
        co_await engine::Wait(turnChangeInterval);
        targetDirection = engine::Mathf::Fmod(targetDirection + engine::Random::Range(-90.0f, 90.0f), 360.0f);
    }
}

void BeeUIWiggle::OnFrame() {
    if (initialSpawn) return;
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    const float dt = engine::Time::delta();
    // At wiggleSpeed 3 a full rock takes 4/3 s. It tilts the drawing only, not the path, and seed
    // keeps pictures out of step.
    const float rock = wiggleAngle * std::sin((engine::Time::time() + seed) * wiggleSpeed * kPi * 0.5f);
    rect->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, currentDirection + rock));
    currentDirection = engine::Mathf::MoveTowardsAngle(currentDirection, targetDirection, turnSpeed * dt);
    // The 90 degrees make heading 0 give cos 0 and sin 1, straight up.
    const float heading = (currentDirection + 90.0f) * kDegToRad;
    const engine::Vec2 next = rect->anchoredPosition() + engine::Vec2(std::cos(heading), std::sin(heading)) * (moveSpeed * dt);
    const engine::Vec2 frame = FramePosition();
    const engine::Vec2 relative = next - frame;
    if (movementBounds.Contains(relative)) {
        rect->SetAnchoredPosition(next);
        return;
    }
    // Only the target flips; the picture stays clamped to the edge until turnSpeed has brought it
    // round.
    targetDirection = engine::Mathf::Fmod(currentDirection + 180.0f, 360.0f);
    rect->SetAnchoredPosition(ClampToRect(relative, movementBounds) + frame);
}
