/*
 * Supplies the arithmetic of movement: a damped spring step, easing curves, two hump-shaped
 * curves, a smoothed blend and a duration formatter. Only the spring has state, kept in the
 * SpringValue that the caller owns and passes back on each step. The other functions depend on
 * their arguments alone.
 */
#include "game/shared/Motion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Format.h"

namespace motion {

namespace {
constexpr float kMaxSpringStep = 0.02f;
constexpr float kBackOvershoot = 1.70158f * 1.525f;  // 2.5949094

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
}  // namespace

void SpringCalculation(SpringValue& spring, float targetValue, float delta) {
    // A long frame counts as 0.02 s at most, which keeps the spring from leaping far past its
    // target after a stall; it falls behind real time instead.
    const float h = std::min(delta, kMaxSpringStep);
    // Held at 0 or above, since strong damping would otherwise reverse the velocity: damping 60
    // over 0.02 s would give -0.2.
    const float keep = std::max(0.0f, 1.0f - h * spring.damping);
    const float v = spring.currentVelocity * keep + h * spring.stiffness * (targetValue - spring.currentValue);
    spring.currentVelocity = v;
    spring.targetValue = targetValue;
    // Uses the new velocity, which is steadier than using the old one. With stiffness 100, damping
    // 10, value 0, target 1 and h 0.02, v becomes 2 and the value 0.04.
    spring.currentValue = spring.currentValue + h * v;
    // Both must be small, so a spring racing through its target is not stopped there. The snap
    // lets callers compare the value with the target exactly.
    if (std::fabs(spring.currentValue - targetValue) < spring.valueThreshold &&
        std::fabs(v) < spring.velocityThreshold) {
        spring.currentValue = targetValue;
        spring.currentVelocity = 0.0f;
    }
}

float EaseInSine(float x) {
    return static_cast<float>(1.0 - std::cos(static_cast<double>(x) * 3.14159265358979323846 / 2.0));
}
float EaseInSquared(float x) { return x * x; }
float EaseInCubic(float x) { return x * x * x; }
float EaseInQuart(float x) { return x * x * x * x; }
float EaseInQuint(float x) { return x * x * x * x * x; }
// The formula alone gives about 0.001 at 0, so the start is set to exactly 0.
float EaseInExpo(float x) { return x == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); }
float EaseOutQuart(float x) {
    const float u = 1.0f - x;
    return 1.0f - u * u * u * u;
}
float EaseOutCubic(float x) {
    const float u = 1.0f - x;
    return 1.0f - u * u * u;
}
float EaseOutSine(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x) * 3.14159265358979323846 / 2.0));
}
float EaseInOutBack(float x) {
    const float c = kBackOvershoot;
    if (x < 0.5f) {
        const float a = 2.0f * x;
        return a * a * ((c + 1.0f) * a - c) / 2.0f;
    }
    const float a = 2.0f * x - 2.0f;
    return (a * a * ((c + 1.0f) * a + c) + 2.0f) / 2.0f;
}

float ParabolaWithEase(float t, bool easeIn, bool easeOut) {
    t = Clamp01(t);
    float u = t;
    if (easeIn && easeOut) {
        u = t * t * (3.0f - 2.0f * t);
    } else if (easeIn) {
        u = t * t;
    } else if (easeOut) {
        const float r = 1.0f - t;
        u = 1.0f - r * r;
    }
    // Peaks at 1 where u is 0.5. Easing in alone moves that peak to t of about 0.71, easing out
    // alone to about 0.29.
    return 4.0f * u * (1.0f - u);
}

float ParabolicPlateau(float t, float plateauStart, float plateauEnd) {
    t = Clamp01(t);
    if (t < plateauStart) {
        // Cannot divide by zero: t is at least 0 and below plateauStart here.
        const float r = t / plateauStart;
        return r * r;
    }
    if (t < plateauEnd) return 1.0f;
    const float divisor = 1.0f - plateauEnd;
    // A plateau that runs to the very end has nothing left to fall over: 0, not 0/0.
    if (divisor == 0.0f) return 0.0f;
    const float r = (1.0f - t) / divisor;
    return r * r;
}

float FastLerp(float a, float b, float t) {
    t = Clamp01(t);
    // Smoothstep weighting: from 0 to 100, t = 0.25 gives 15.625.
    return a + (b - a) * (t * t * (3.0f - 2.0f * t));
}

std::string TimeFromSeconds(float current) {
    // Whole seconds of the duration; NaN and negative durations read as none. A duration is a
    // 64-bit count of 100 ns ticks, so the value is clamped to the longest one it holds
    // (about 922337203685 s, which reads "2h 48m 5s").
    if (!(current > 0.0f)) return {};
    constexpr double kTicksPerSecond = 1e7;
    const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max()) / kTicksPerSecond;
    const double secondsTotal = std::min(static_cast<double>(current), limit);
    const auto whole = static_cast<std::int64_t>(secondsTotal);  // truncation: 59.9 s is 59 s
    // Each part is the remainder within the next larger unit, so 3725 s gives 1, 2 and 5.
    const std::int64_t hours = (whole / 3600) % 24;
    const std::int64_t minutes = (whole / 60) % 60;
    const std::int64_t seconds = whole % 60;
    std::string text;
    // Zero parts are left out: 3605 s reads "1h 5s", and half a second gives an empty text.
    if (hours > 0) text += engine::Format("{0}h ", hours);
    if (minutes > 0) text += engine::Format("{0}m ", minutes);
    if (seconds > 0) text += engine::Format("{0}s", seconds);
    return text;
}

}  // namespace motion
