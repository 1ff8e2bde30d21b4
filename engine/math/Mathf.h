#pragma once
// Single-precision maths helpers. Every helper here works in float (binary32) from end to end:
// the game's rules are written for single precision, and a silent double intermediate changes
// results at the edges (timers, thresholds, rounding).
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float (a denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Lower limit first: v < lo gives lo, else v > hi gives hi, else v. Defined for lo > hi
    // (std::clamp is not): Clamp(4, 5, 3) = 5, Clamp(6, 5, 3) = 3.
    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    // t is clamped to 0..1.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }

    // Steps current toward target by at most maxDelta and lands on target exactly once within reach.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        const float d = target - current;
        if ((d < 0 ? -d : d) <= maxDelta) return target;
        return current + (d < 0 ? -maxDelta : maxDelta);
    }

    // t wrapped into [0, length] (t - floor(t / length) * length). A length of 0 gives 0.
    static float Repeat(float t, float length) {
        if (length == 0.0f) return 0.0f;
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // An angle in degrees normalised to [0, 360): -10 -> 350, 360 -> 0, -0 -> 0.
    static float NormalizeAngle360(float deg) {
        float r = deg - std::floor(deg / 360.0f) * 360.0f;
        if (r >= 360.0f) r -= 360.0f;  // a tiny negative angle rounds up to 360
        if (r < 0.0f) r = 0.0f;
        return r + 0.0f;  // -0 becomes +0
    }
    // Remainder with the sign of the dividend (C's fmod, like the % operator on floats).
    static float Fmod(float a, float b) { return std::fmod(a, b); }

    // Signed shortest difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // Turns current toward target along the shorter arc by at most maxDelta degrees; returns the
    // target itself once the remaining angle is within one step.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // x^2 (3 - 2x); callers clamp x where they need to.
    static constexpr float SmoothStep01(float x) { return x * x * (3.0f - 2.0f * x); }
    // 1 for x >= 0 (zero included), else -1.
    static constexpr float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

    // Equal within a relative tolerance of 1e-6 (and a tiny absolute one near zero).
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // Ties go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2).
    static float RoundHalfEven(float v) { return std::nearbyint(v); }
    static double RoundHalfEven(double v) { return std::nearbyint(v); }

    // Checked conversions to int: NaN, infinities and results outside the int range throw
    // std::out_of_range instead of undefined behaviour.
    static int RoundToInt(float v) { return ToInt(std::nearbyint(v), v, "RoundToInt"); }
    static int RoundToInt(double v) { return ToInt(std::nearbyint(v), v, "RoundToInt"); }
    static int FloorToInt(float v) { return ToInt(std::floor(v), v, "FloorToInt"); }
    static int FloorToInt(double v) { return ToInt(std::floor(v), v, "FloorToInt"); }
    static int CeilToInt(float v) { return ToInt(std::ceil(v), v, "CeilToInt"); }
    static int CeilToInt(double v) { return ToInt(std::ceil(v), v, "CeilToInt"); }
    // Toward zero, as a cast would, but checked.
    static int TruncToInt(float v) { return ToInt(std::trunc(v), v, "TruncToInt"); }
    static int TruncToInt(double v) { return ToInt(std::trunc(v), v, "TruncToInt"); }

    // Absolute value; the one int without a positive counterpart throws std::overflow_error.
    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v);

    // float-only wrappers, so a double never sneaks into the game's arithmetic.
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float v) { return std::sin(v); }
    static float Cos(float v) { return std::cos(v); }
    static float Tan(float v) { return std::tan(v); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float b, float e) { return std::pow(b, e); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Log10(float v) { return std::log10(v); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }

private:
    // `whole` is already an integral value (or NaN / infinite); `original` is for the message.
    static int ToInt(float whole, float original, const char* what) {
        if (whole >= -2147483648.0f && whole < 2147483648.0f) return static_cast<int>(whole);
        ThrowNotRepresentable(static_cast<double>(original), what);
    }
    static int ToInt(double whole, double original, const char* what) {
        if (whole >= -2147483648.0 && whole < 2147483648.0) return static_cast<int>(whole);
        ThrowNotRepresentable(original, what);
    }
    [[noreturn]] static void ThrowNotRepresentable(double value, const char* what);
};

}  // namespace engine
