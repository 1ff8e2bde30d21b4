#pragma once
// A rotation as a unit quaternion (x, y, z, w).
//
// Conventions (left-handed: x right, y up, z forward, as the game's 2D scenes use them):
// - Euler(x, y, z) takes degrees and rotates about z first, then about x, then about y, so
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
//   A pure z rotation turns right toward up: Euler(0, 0, 90) * right == up.
// - eulerAngles() reads the same three angles back, each normalised to [0, 360)
//   (a rotation built from z = -10 reads back z = 350).
// - q * v rotates v; (a * b) * v == a * (b * v).
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The default is the identity, not the (invalid) zero quaternion.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees; z, then x, then y (see the header comment).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation by angleDeg about axis (normalised here); a zero axis gives the identity.
    static Quaternion AngleAxis(float angleDeg, Vec3 axis);
    // Rotation whose forward (z) is `forward` and whose up is as close to `up` as it can be. A
    // zero forward gives the identity; an up parallel to forward picks another up.
    static Quaternion LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Rotation from the images of the three unit axes (columns of a rotation matrix). The
    // columns should be orthonormal and right-handed (right x up = forward).
    static Quaternion FromAxes(Vec3 right, Vec3 up, Vec3 forward);

    // The Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit length; a (near) zero quaternion gives the identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Inverse rotation (conjugate over squared length); a zero quaternion gives the identity.
    static Quaternion Inverse(Quaternion q);
    // Angle between two rotations in degrees: 2 acos(min(|dot|, 1)), and 0 when |dot| > 0.999999.
    static float Angle(Quaternion a, Quaternion b);
    // Shortest-path spherical interpolation; Slerp clamps t to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from toward to by at most maxDegrees; returns `to` itself once within reach.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Hamilton product: the rotation b followed by a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,  //
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,  //
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,  //
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
    // Rotates v by q.
    friend constexpr Vec3 operator*(Quaternion q, Vec3 v) {
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::Cross(u, t);
    }

    // Exact comparison; ApproxEqual compares the rotations.
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

// Same rotation within tolerance: |dot| > 0.999999, exactly where Angle reads 0 (q and -q are
// the same rotation).
inline constexpr bool ApproxEqual(Quaternion a, Quaternion b) {
    const float d = Quaternion::Dot(a, b);
    return (d < 0.0f ? -d : d) > 0.999999f;
}

inline std::string ToText(const Quaternion& q) {
    return "(" + FormatG7(q.x) + ", " + FormatG7(q.y) + ", " + FormatG7(q.z) + ", " + FormatG7(q.w) + ")";
}

}  // namespace engine
