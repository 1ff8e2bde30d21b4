// Manager: the small interface motions other features reuse: a spring-driven vibration and a
// three-phase rotation shake of an interface element.
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"

namespace {

constexpr float kVibrateStep = 0.005f;
// The first half-swing may last 0.035 s; each one after it is 0.005 s shorter, so the seventh
// is the last.
constexpr int kVibrateHalfSwings = 7;
constexpr float kVibrateShrink = 0.35f;
constexpr float kShakeStep = 0.02f;
constexpr float kShakePhaseSeconds = 0.1f;
// Springs step as if a physics step had passed, whatever the routine's own step.
constexpr float kSpringStep = 0.02f;
constexpr float kRestVelocity = 0.001f;

float TowardZero(float value, float step) {
    if (std::fabs(value) <= step) return 0.0f;
    return value > 0.0f ? value - step : value + step;
}

// Resting on the target: the signed velocity is below the bound and the value is the target.
bool Rests(const Manager::SpringValue& spring, float target) {
    return spring.currentVelocity < kRestVelocity && spring.currentValue == target;
}

void SetViewAngle(engine::RectTransform& t, engine::Vec3 kept, float z) {
    t.SetLocalEulerAngles(engine::Vec3(kept.x, kept.y, z));
}

}  // namespace

engine::Routine Manager::Vibrate(float target1, float target2, SpringValue& spring,
                                 engine::Ref<engine::RectTransform> transform) {
    engine::RectTransform* t = transform.Get();
    if (!t) co_return;
    const engine::Vec3 kept = t->localEulerAngles();
    bool reached1 = false;
    float timer = 0.0f;
    // Counted in whole half-swings: a limit shrunk in float steps would never reach 0 exactly.
    int swingsLeft = kVibrateHalfSwings;
    for (;;) {
        co_await engine::Wait(kVibrateStep);
        t = transform.Get();
        if (!t) co_return;
        timer += kVibrateStep;
        const float limit = static_cast<float>(swingsLeft) * kVibrateStep;
        if (endVibration || swingsLeft <= 0) {
            SpringCalculation(spring, 0.0f, kSpringStep);
            SetViewAngle(*t, kept, spring.currentValue);
            if (Rests(spring, 0.0f)) {
                SetViewAngle(*t, kept, 0.0f);
                co_return;
            }
            continue;
        }
        const float target = reached1 ? target2 : target1;
        SpringCalculation(spring, target, kSpringStep);
        SetViewAngle(*t, kept, spring.currentValue);
        if (timer > limit || Rests(spring, target)) {
            // Each half-swing is shorter and smaller than the one before.
            --swingsLeft;
            timer = 0.0f;
            target1 = TowardZero(target1, kVibrateShrink);
            target2 = TowardZero(target2, kVibrateShrink);
            reached1 = !reached1;
        }
    }
}

engine::Routine Manager::CommitShake(float target1, float target2, SpringValue& spring,
                                     engine::Ref<engine::RectTransform> transform) {
    engine::RectTransform* t = transform.Get();
    if (!t) co_return;
    const engine::Vec3 kept = t->localEulerAngles();
    int phase = 0;
    float timer = 0.0f;
    co_await engine::Wait(kShakeStep);
    for (;;) {
        t = transform.Get();
        if (!t) co_return;
        timer += kShakeStep;
        const float target = phase == 0 ? target1 : (phase == 1 ? target2 : 0.0f);
        SpringCalculation(spring, target, kSpringStep);
        SetViewAngle(*t, kept, spring.currentValue);
        if (phase < 2) {
            if (timer > kShakePhaseSeconds || Rests(spring, target)) {
                ++phase;
                timer = 0.0f;
            }
        } else if (Rests(spring, 0.0f)) {
            SetViewAngle(*t, kept, 0.0f);
            co_return;
        }
        co_await engine::Wait(kShakeStep);
    }
}
