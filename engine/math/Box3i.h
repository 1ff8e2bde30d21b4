#pragma once
// An integer box of cells: position (the minimum corner) and size. The maximum corner
// position + size is exclusive, so Contains is on [min, max) per axis and a box with a zero or
// negative size on any axis holds no cell. A tilemap's cell bounds have zMin 0 and size.z 1.
#include <cstdint>
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"

namespace engine {

struct Box3i {
    Vec3i position;
    Vec3i size;

    constexpr Box3i() = default;
    constexpr Box3i(Vec3i position_, Vec3i size_) : position(position_), size(size_) {}
    constexpr Box3i(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t sizeX, std::int32_t sizeY,
                    std::int32_t sizeZ)
        : position(x, y, z), size(sizeX, sizeY, sizeZ) {}

    constexpr Vec3i min() const { return position; }
    // Exclusive.
    constexpr Vec3i max() const { return position + size; }
    constexpr std::int32_t xMin() const { return position.x; }
    constexpr std::int32_t yMin() const { return position.y; }
    constexpr std::int32_t zMin() const { return position.z; }
    constexpr std::int32_t xMax() const { return max().x; }
    constexpr std::int32_t yMax() const { return max().y; }
    constexpr std::int32_t zMax() const { return max().z; }
    Vec3 center() const { return Vec3(position) + Vec3(size) * 0.5f; }

    // position = min, size = max - min (max exclusive).
    constexpr void SetMinMax(Vec3i min_, Vec3i max_) {
        position = min_;
        size = max_ - min_;
    }

    // min <= p < max on every axis (compared in 64 bits, so a box at the int limit works).
    constexpr bool Contains(Vec3i p) const {
        return Within(p.x, position.x, size.x) && Within(p.y, position.y, size.y) && Within(p.z, position.z, size.z);
    }

    friend constexpr bool operator==(const Box3i& a, const Box3i& b) = default;

private:
    static constexpr bool Within(std::int32_t v, std::int32_t lo, std::int32_t extent) {
        const std::int64_t v64 = v, lo64 = lo;
        return v64 >= lo64 && v64 < lo64 + extent;
    }
};

inline std::string ToText(const Box3i& b) {
    return "Position: " + ToText(b.position) + ", Size: " + ToText(b.size);
}

}  // namespace engine
