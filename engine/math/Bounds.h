#pragma once
// An axis-aligned box of floats: center and extents (half the size).
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Bounds() = default;
    // From the center and the full size.
    constexpr Bounds(Vec3 center_, Vec3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    constexpr void SetMinMax(Vec3 min_, Vec3 max_) {
        extents = (max_ - min_) * 0.5f;
        center = min_ + extents;
    }
    // Grows to hold the point or the other box.
    constexpr void Encapsulate(Vec3 p) { SetMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p)); }
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vec3::Min(min(), b.min()), Vec3::Max(max(), b.max()));
    }

    // Inclusive on every face: a flat box (extent 0 on an axis) holds the points of its plane.
    constexpr bool Contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) = default;
};

inline std::string ToText(const Bounds& b) {
    return "Center: " + ToText(b.center) + ", Extents: " + ToText(b.extents);
}

}  // namespace engine
