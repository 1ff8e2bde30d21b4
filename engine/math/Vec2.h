#pragma once
// Two floats: a 2D point or direction.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2i.h"

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2(Vec2i v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)) {}

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 one() { return {1.0f, 1.0f}; }
    static constexpr Vec2 up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vec2 right() { return {1.0f, 0.0f}; }

    // Checked component access: 0 = x, 1 = y, anything else throws std::out_of_range.
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vec2 index " + std::to_string(i));
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Unit vector in the same direction; zero when the magnitude is 1e-5 or less.
    Vec2 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vec2& operator+=(Vec2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vec2& operator-=(Vec2 o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vec2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vec2& operator/=(float s) { return x /= s, y /= s, *this; }

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Component-wise product and quotient.
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vec2 operator/(Vec2 a, Vec2 b) { return {a.x / b.x, a.y / b.y}; }

    // Exact comparison; use ApproxEqual for "close enough".
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return a * b; }
    static constexpr Vec2 Min(Vec2 a, Vec2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vec2 Max(Vec2 a, Vec2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // t is clamped to 0..1.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Moves by at most maxDistance; returns target itself once it is within reach.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
        const Vec2 to = target - current;
        const float sq = to.sqrMagnitude();
        if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
        return current + to / std::sqrt(sq) * maxDistance;
    }
    // Checked: NaN, infinite or out-of-range components throw std::out_of_range.
    static Vec2i FloorToInt(Vec2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
};

// The game's "reached" test: squared distance below 1e-10.
inline constexpr bool ApproxEqual(Vec2 a, Vec2 b) { return (a - b).sqrMagnitude() < 1e-5f * 1e-5f; }

inline std::string ToText(const Vec2& v) {
    std::string s("(");
    s.append(FormatG7(v.x)).append(", ").append(FormatG7(v.y)).append(")");
    return s;
}

}  // namespace engine
