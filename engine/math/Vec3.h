#pragma once
// Three floats: a position, direction or scale.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3i.h"

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // A 2D point at z 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr Vec3(Vec3i v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)), z(static_cast<float>(v.z)) {}
    // Drops z.
    constexpr explicit operator Vec2() const { return {x, y}; }
    constexpr Vec2 xy() const { return {x, y}; }

    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }

    // Checked component access: 0 = x, 1 = y, 2 = z, anything else throws std::out_of_range.
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vec3 index " + std::to_string(i));
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Unit vector in the same direction; zero when the magnitude is 1e-5 or less.
    Vec3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vec3& operator+=(Vec3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vec3& operator-=(Vec3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vec3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    constexpr Vec3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Component-wise product and quotient.
    friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend constexpr Vec3 operator/(Vec3 a, Vec3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

    // Exact comparison; use ApproxEqual for "close enough".
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return a * b; }
    static constexpr Vec3 Min(Vec3 a, Vec3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vec3 Max(Vec3 a, Vec3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // t is clamped to 0..1.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves by at most maxDistance; returns target itself once it is within reach.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
        const Vec3 to = target - current;
        const float sq = to.sqrMagnitude();
        if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
        return current + to / std::sqrt(sq) * maxDistance;
    }
    // Checked: NaN, infinite or out-of-range components throw std::out_of_range.
    static Vec3i FloorToInt(Vec3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    // Per-axis 1/s with a zero (or denormal) axis giving 0, never inf or NaN: the inverse of a
    // scale that squashes an axis flat.
    static Vec3 SafeInverse(Vec3 s) { return {SafeReciprocal(s.x), SafeReciprocal(s.y), SafeReciprocal(s.z)}; }
    static float SafeReciprocal(float v) {
        if (v == 0.0f) return 0.0f;
        const float r = 1.0f / v;
        return std::isfinite(r) ? r : 0.0f;
    }
};

// The game's "reached" test: squared distance below 1e-10.
inline constexpr bool ApproxEqual(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < 1e-5f * 1e-5f; }

inline std::string ToText(const Vec3& v) {
    return "(" + FormatG7(v.x) + ", " + FormatG7(v.y) + ", " + FormatG7(v.z) + ")";
}

}  // namespace engine
