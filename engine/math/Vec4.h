/*
 * Provides float arithmetic in which w counts like any other component, in lengths, dot products,
 * distances and comparisons alike. The basic operators carry the rest: Distance and ApproxEqual
 * measure a difference, and MoveTowards steps along one. Lerp only clamps t before handing over to
 * LerpUnclamped. Division is plain float division, so a zero divisor gives infinities or NaN
 * instead of throwing; normalized and MoveTowards guard against that themselves.
 */
#pragma once
// Four floats: a homogeneous point, a matrix column or a packed shader value.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // The default w of 0 suits a direction, which a translation matrix leaves alone; pass 1 for a
    // point that should be moved.
    constexpr Vec4(Vec3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w.
    constexpr explicit operator Vec3() const { return {x, y, z}; }
    // Copies the components as they are, without dividing by w.
    constexpr Vec3 xyz() const { return {x, y, z}; }

    static constexpr Vec4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vec4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Checked component access: 0..3 = x, y, z, w; anything else throws std::out_of_range.
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Vec4 index " + std::to_string(i));
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is 1e-5 or less.
    Vec4 normalized() const {
        const float m = magnitude();
        // A NaN magnitude fails this comparison too and gives zero.
        return m > 1e-5f ? Vec4{x / m, y / m, z / m, w / m} : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vec4& operator+=(Vec4 o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
    constexpr Vec4& operator-=(Vec4 o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
    constexpr Vec4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
    // s is a copy, so v /= v.x divides all four components by the old x.
    constexpr Vec4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }

    friend constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vec4 operator*(float s, Vec4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    // Component-wise product.
    friend constexpr Vec4 operator*(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

    // Exact comparison; use ApproxEqual for "close enough".
    friend constexpr bool operator==(Vec4 a, Vec4 b) = default;

    static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Points need the same w for this to equal their distance in 3D.
    static float Distance(Vec4 a, Vec4 b) { return (a - b).magnitude(); }
    static constexpr Vec4 Scale(Vec4 a, Vec4 b) { return a * b; }
    static constexpr Vec4 Min(Vec4 a, Vec4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vec4 Max(Vec4 a, Vec4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // t is clamped to 0..1.
    static constexpr Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t outside 0..1 extrapolates: from 2 to 4 with t = 1.5 gives 5. At t = 1 rounding can leave
    // the result slightly off b.
    static constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Moves by at most maxDistance; returns target itself once it is within reach.
    static Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance) {
        const Vec4 to = target - current;
        const float sq = to.sqrMagnitude();
        // Comparing squares avoids a root when the target is in reach. The sign is tested first
        // because squaring would hide it: a negative maxDistance moves away from the target. The
        // zero test keeps the division below from dividing by 0. With an offset of (3, 4, 0, 0),
        // sq is 25: a maxDistance of 5 returns target, 2.5 goes halfway.
        if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
        return current + to / std::sqrt(sq) * maxDistance;
    }
};

// Squared distance below 1e-10.
inline constexpr bool ApproxEqual(Vec4 a, Vec4 b) { return (a - b).sqrMagnitude() < 1e-5f * 1e-5f; }

inline std::string ToText(const Vec4& v) {
    return "(" + FormatG7(v.x) + ", " + FormatG7(v.y) + ", " + FormatG7(v.z) + ", " + FormatG7(v.w) + ")";
}

}  // namespace engine
