/*
 * Makes quaternions from angles, axes and directions, converts them back to Euler angles, and
 * interpolates between them. Rotations given as directions pass through FromAxes, which reads the
 * quaternion off a rotation matrix. RotateTowards measures with Angle and moves with
 * SlerpUnclamped. Degenerate input, such as a zero axis or a quaternion without usable length,
 * falls back to the identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first: z, then x, then y. eulerAngles relies on this same order.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vec3 axis) {
    const Vec3 n = axis.normalized();
    if (n == Vec3::zero()) return identity();
    const float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// The axes must be orthonormal and right-handed. Each branch takes the root of a component known
// to be large, so s is never near 0. A half turn about x has m00 = 1, m11 = m22 = -1 and trace -1;
// the second branch gets s = 4 and q = (1, 0, 0, 0).
Quaternion Quaternion::FromAxes(Vec3 r, Vec3 u, Vec3 f) {
    // Rotation matrix with columns r, u, f; mRC = row R, column C.
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    Vec3 r = Vec3::Cross(up, f).normalized();
    if (r == Vec3::zero()) {
        // up is zero or parallel to forward: any up perpendicular to forward will do.
        const Vec3 helper = std::fabs(f.y) < 0.9f ? Vec3::up() : Vec3::forward();
        r = Vec3::Cross(helper, f).normalized();
    }
    // f and r are perpendicular unit vectors, so u needs no normalising. It replaces the caller's
    // up, which may lean toward forward.
    const Vec3 u = Vec3::Cross(f, r);
    return FromAxes(r, u, f);
}

Vec3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Rotation matrix entries of R = Ry * Rx * Rz; m12 = -sin(x).
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) > 0.9999995f) {
        // Gimbal lock: x is +-90 and only y + z (or y - z) is defined; put it all in y.
        ex = sx > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // Euler(90, 50, 20) therefore reads back as about (90, 30, 0), the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    } else {
        ex = std::asin(sx);
        const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {Mathf::NormalizeAngle360(ex * Mathf::Rad2Deg), Mathf::NormalizeAngle360(ey * Mathf::Rad2Deg),
            Mathf::NormalizeAngle360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    const float sq = sqrMagnitude();
    // The negated test also catches NaN; lengths up to 1e-10 count as zero.
    if (!(sq > 1e-20f) || !std::isfinite(sq)) return identity();
    const float m = std::sqrt(sq);
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sq = q.sqrMagnitude();
    if (!(sq > 0.0f) || !std::isfinite(sq)) return identity();
    // For a unit quaternion the conjugate is already the inverse, so the division is skipped.
    if (sq == 1.0f) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / sq, -q.y / sq, -q.z / sq, q.w / sq};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Angles under about 0.16 degrees come out as 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.normalized();
    b = b.normalized();
    float d = Dot(a, b);
    if (d < 0.0f) {  // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly equal: sin(theta) is too small to divide by; a normalised lerp is exact enough.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        // For a 90 degree turn theta is 45 degrees, so t = 0.5 gives both weights 0.3827 / 0.7071
        // = 0.541. A t outside 0..1 extrapolates along the same arc.
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by 0 and lands exactly on the target once Angle no longer sees a difference.
    if (angle == 0.0f) return to;
    // The fraction of the arc to cover: 30 of 90 degrees gives t = 1/3. A negative maxDegrees
    // turns away from the target.
    const float t = maxDegrees / angle;
    if (t >= 1.0f) return to;
    return SlerpUnclamped(from, to, t);
}

}  // namespace engine
