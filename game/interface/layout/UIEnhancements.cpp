/*
 * Drives a decoration's rotation and scale from sine waves, and its wobble from a spring.
 * OnSceneStart keeps the resting pose and starts at most one rotation and one scaling as repeating
 * calls, which compute each pose from the clock. DoWobble runs apart from them as a routine that
 * steps the spring until it rests.
 */
#include "game/interface/layout/UIEnhancements.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Vec3;

namespace {
constexpr float kStiffness = 1200.0f;
constexpr float kDamping = 18.0f;
constexpr float kRestSpeed = 0.0001f;
}  // namespace

UIEnhancements::UIEnhancements() {
    // InvokeRepeating in OnSceneStart uses these same names, so a renamed operation must change in
    // both places.
    RegisterOperation("RotateCirc", &UIEnhancements::RotateCirc);
    RegisterOperation("RotateBackNForth", &UIEnhancements::RotateBackNForth);
    RegisterOperation("ScaleHorizontal", &UIEnhancements::ScaleHorizontal);
    RegisterOperation("ScaleVertical", &UIEnhancements::ScaleVertical);
    RegisterOperation("DoWobble", &UIEnhancements::DoWobble);
}

void UIEnhancements::OnSceneStart() {
    startRot = transform().localEulerAngles();
    startScale = transform().localScale();
    startTime = engine::Time::time();
    if (rotateCirc) {
        InvokeRepeating("RotateCirc", 0.0f, kStep);
    } else if (rotateBackNForth) {
        InvokeRepeating("RotateBackNForth", 0.0f, kStep);
    }
    if (scaleHorizontal) {
        InvokeRepeating("ScaleHorizontal", 0.0f, kStep);
    } else if (scaleVertical) {
        InvokeRepeating("ScaleVertical", 0.0f, kStep);
    }
}

// Measured from the scene start, not counted in steps, so an effect held back by wobbling resumes
// where the clock has got to.
float UIEnhancements::Phase() const { return engine::Time::time() - startTime; }

void UIEnhancements::RotateCirc() {
    if (wobbling) return;
    const float a = Phase() * speedRot;
    // Sine on x and cosine on y make the tilt circle round the resting angles; at phase 0 y
    // already stands at its full offset.
    transform().SetLocalEulerAngles(
        Vec3(startRot.x + std::sin(a) * scaleRot, startRot.y + std::cos(a) * scaleRot, startRot.z));
}

void UIEnhancements::RotateBackNForth() {
    if (wobbling) return;
    transform().SetLocalEulerAngles(Vec3(startRot.x, startRot.y, startRot.z + std::sin(Phase() * speedRot) * scaleRot));
}

void UIEnhancements::ScaleHorizontal() {
    if (wobbling) return;
    // The other axes are read afresh, so only the width is overwritten.
    const Vec3 s = transform().localScale();
    transform().SetLocalScale(Vec3(startScale.x + std::sin(Phase() * speedSize) * scaleSize, s.y, s.z));
}

void UIEnhancements::ScaleVertical() {
    if (wobbling) return;
    const Vec3 s = transform().localScale();
    transform().SetLocalScale(Vec3(s.x, startScale.y + std::sin(Phase() * speedSize) * scaleSize, s.z));
}

void UIEnhancements::DoWobble(float scale) {
    engine::Log::Error("Do Wobble with scale of {0}", scale);
    // Stopping the old routine first keeps two wobbles from driving the same spring and angle.
    wobble_.Stop();
    if (!isActiveAndEnabled()) return;
    wobble_ = StartRoutine(Wobble(scale));
}

engine::Routine UIEnhancements::Wobble(float scale) {
    routining = true;
    const Vec3 kept = transform().eulerAngles();
    float target = -1.0f;
    float timer = 0.0f;
    bool done = false;
    for (;;) {
        co_await engine::Wait(kStep);
        // The spring is made once and kept, so a restarted wobble goes on from its present tilt
        // and speed.
        if (!spring) spring = motion::MakeSpring(kStiffness, kDamping);
        timer += kStep;
        // Steps of 0.02 s pass 0.05 s only at the third, so the target is -scale for steps 1 and
        // 2, +scale from 0.06 s and 0 from 0.12 s.
        if (timer >= kWobbleSwing && !done) {
            timer = 0.0f;
            if (target == 1.0f) {
                target = 0.0f;
                done = true;
            } else {
                target = 1.0f;
            }
        }
        Manager::SpringCalculation(*spring, target * scale, kStep);
        transform().SetEulerAngles(Vec3(kept.x, kept.y, spring->currentValue));
        // The value must be exactly 0, so the end relies on SpringCalculation landing there; a low
        // speed alone also occurs at the turning points.
        if (done && spring->currentValue == 0.0f && std::abs(spring->currentVelocity) <= kRestSpeed) break;
    }
    routining = false;
}
