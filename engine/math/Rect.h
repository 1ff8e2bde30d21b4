#pragma once
// A 2D rectangle: x, y (the minimum corner), width and height.
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Vec2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vec2 position, Vec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // xMin <= p.x < xMax and yMin <= p.y < yMax: the max edges are excluded, so rects that
    // tile the plane never both contain a point on their shared edge.
    constexpr bool Contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

inline std::string ToText(const Rect& r) {
    return "(x:" + FormatG7(r.x) + ", y:" + FormatG7(r.y) + ", width:" + FormatG7(r.width) +
           ", height:" + FormatG7(r.height) + ")";
}

}  // namespace engine
