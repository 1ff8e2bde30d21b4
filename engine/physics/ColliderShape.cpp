/*
 * Builds world-space boxes and circles and tests them against points, segments and each other. The
 * two factories work out the bounds and the empty flag once, and the public tests read that flag
 * first, so the divisions by a box's determinant run only on a non-zero area. Points and segments
 * are moved into the box's own frame, while shape pairs go to a routine picked by their kinds.
 * Changing a center, half edge or radius by hand would leave bounds and flag out of date.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounding slack for points exactly on a rotated edge.
constexpr float kEdgeSlack = 1e-6f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Point in the box's own frame, where the box is [-1, 1] on both axes.
Vec2 ToBoxFrame(const ColliderShape& b, Vec2 p) {
    // Solves d = x * halfX + y * halfY by Cramer's rule, which also holds for sheared boxes. With
    // halfX (2, 0), halfY (0, 1) and d (1, 1), det is 2 and the result (0.5, 1), on the top edge.
    const float det = Cross(b.halfX, b.halfY);
    const Vec2 d = p - b.center;
    return {Cross(d, b.halfY) / det, Cross(b.halfX, d) / det};
}
// A direction has no position, so the center is not subtracted; the map is linear, so t means the
// same in both frames.
Vec2 DirectionToBoxFrame(const ColliderShape& b, Vec2 v) {
    const float det = Cross(b.halfX, b.halfY);
    return {Cross(v, b.halfY) / det, Cross(b.halfX, v) / det};
}

float SqrDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = Dot(ab, ab);
    // A zero-length segment falls back to its start point instead of dividing by zero.
    float t = len2 > 0.0f ? Dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec2 q = a + ab * t - p;
    return Dot(q, q);
}

bool BoxCircle(const ColliderShape& box, const ColliderShape& circle) {
    // Covers a circle wholly inside the box, which may reach no edge. With its center outside, an
    // overlap must come within the radius of some edge.
    if (box.Contains(circle.center)) return true;
    const Vec2 c = box.center;
    // Listed around the outline, so each corner and the next one form an edge.
    const Vec2 corners[4] = {c - box.halfX - box.halfY, c + box.halfX - box.halfY, c + box.halfX + box.halfY,
                             c - box.halfX + box.halfY};
    const float r2 = circle.radius * circle.radius;
    for (int i = 0; i < 4; ++i)
        if (SqrDistanceToSegment(circle.center, corners[i], corners[(i + 1) % 4]) <= r2) return true;
    return false;
}

// Separating axis test over the edge normals of both boxes.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    const Vec2 axes[4] = {{-a.halfX.y, a.halfX.x}, {-a.halfY.y, a.halfY.x}, {-b.halfX.y, b.halfX.x},
                          {-b.halfY.y, b.halfY.x}};
    // The normals are not unit length; centers and reaches scale alike, so the comparison still
    // holds.
    for (const Vec2& n : axes) {
        const float ca = Dot(a.center, n), cb = Dot(b.center, n);
        const float ra = std::fabs(Dot(a.halfX, n)) + std::fabs(Dot(a.halfY, n));
        const float rb = std::fabs(Dot(b.halfX, n)) + std::fabs(Dot(b.halfY, n));
        const float slack = (ra + rb) * kEdgeSlack;
        if (std::fabs(ca - cb) > ra + rb + slack) return false;
    }
    return true;
}

}  // namespace

ColliderShape ColliderShape::Box(Vec2 center, Vec2 halfX, Vec2 halfY) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfX = halfX;
    s.halfY = halfY;
    const Vec2 ext{std::fabs(halfX.x) + std::fabs(halfY.x), std::fabs(halfX.y) + std::fabs(halfY.y)};
    s.min = center - ext;
    s.max = center + ext;
    const float det = Cross(halfX, halfY);
    // The negated comparison also catches a NaN, and the reciprocal check rejects areas too tiny
    // to divide by.
    s.empty = !Finite(center) || !Finite(halfX) || !Finite(halfY) || !Finite(s.min) || !Finite(s.max) ||
              !(std::fabs(det) > 0.0f) || !std::isfinite(1.0f / det);
    return s;
}

ColliderShape ColliderShape::Circle(Vec2 center, float radius) {
    ColliderShape s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = radius;
    s.min = center - Vec2{radius, radius};
    s.max = center + Vec2{radius, radius};
    // Radius 0 is allowed and acts as a single point; a NaN radius fails the comparison.
    s.empty = !Finite(center) || !(radius >= 0.0f) || !Finite(s.min) || !Finite(s.max);
    return s;
}

bool ColliderShape::Contains(Vec2 p) const {
    if (IsEmpty() || !Finite(p)) return false;
    if (p.x < min.x || p.y < min.y || p.x > max.x || p.y > max.y) return false;
    if (kind == Kind::Circle) {
        const Vec2 d = p - center;
        return Dot(d, d) <= radius * radius;
    }
    const Vec2 l = ToBoxFrame(*this, p);
    return std::fabs(l.x) <= 1.0f + kEdgeSlack && std::fabs(l.y) <= 1.0f + kEdgeSlack;
}

bool ColliderShape::Overlaps(const ColliderShape& o) const {
    if (IsEmpty() || o.IsEmpty()) return false;
    // Strict comparisons let shapes that merely touch go on to the exact test.
    if (max.x < o.min.x || o.max.x < min.x || max.y < o.min.y || o.max.y < min.y) return false;
    if (kind == Kind::Circle && o.kind == Kind::Circle) {
        const Vec2 d = center - o.center;
        const float r = radius + o.radius;
        return Dot(d, d) <= r * r;
    }
    if (kind == Kind::Box && o.kind == Kind::Box) return BoxBox(*this, o);
    return kind == Kind::Box ? BoxCircle(*this, o) : BoxCircle(o, *this);
}

bool ColliderShape::IntersectSegment(Vec2 origin, Vec2 direction, float maxT, float& t) const {
    if (IsEmpty() || !Finite(origin) || !Finite(direction) || !(maxT >= 0.0f)) return false;
    if (Contains(origin)) {
        t = 0.0f;
        return true;
    }
    if (kind == Kind::Circle) {
        const Vec2 m = origin - center;
        const float a = Dot(direction, direction);
        if (!(a > 0.0f)) return false;
        const float b = Dot(m, direction);
        const float c = Dot(m, m) - radius * radius;
        const float disc = b * b - a * c;
        if (disc < 0.0f) return false;
        // The smaller root is the entry point, since the origin is outside here. From (-5, 0)
        // along (1, 0) to a unit circle at the origin: b = -5, c = 24, disc = 1, hit = 4.
        const float hit = (-b - std::sqrt(disc)) / a;
        if (hit < 0.0f || hit > maxT) return false;
        t = hit;
        return true;
    }
    // Slabs of the box frame, where the box is [-1, 1] on both axes.
    const Vec2 o = ToBoxFrame(*this, origin);
    const Vec2 d = DirectionToBoxFrame(*this, direction);
    float lo = 0.0f, hi = maxT;
    const float os[2] = {o.x, o.y}, ds[2] = {d.x, d.y};
    for (int i = 0; i < 2; ++i) {
        // Parallel to this pair of sides: no crossing to divide for, so the origin must already
        // lie between them.
        if (ds[i] == 0.0f) {
            if (std::fabs(os[i]) > 1.0f) return false;
            continue;
        }
        float t0 = (-1.0f - os[i]) / ds[i], t1 = (1.0f - os[i]) / ds[i];
        if (t0 > t1) std::swap(t0, t1);
        // The segment is inside the box only while it is inside both slabs, so the intervals are
        // intersected; lo ends as the entry.
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    t = lo;
    return true;
}

}  // namespace engine
