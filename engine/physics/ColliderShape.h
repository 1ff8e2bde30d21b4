#pragma once
// A collider's shape in world space: a box (a parallelogram once rotated, scaled and sheared by
// its transforms) or a circle. Plain data with the exact tests the queries and contacts use.
// Edges count as inside, so touching shapes overlap.
#include "engine/math/Vec2.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Circle };

    Kind kind = Kind::Box;
    Vec2 center;
    // Box: half edges, from the center to the middle of the right and the top edge.
    Vec2 halfX;
    Vec2 halfY;
    // Circle.
    float radius = 0.0f;
    // Axis-aligned bounds.
    Vec2 min;
    Vec2 max;
    // Worked out by Box and Circle: a box squashed flat (zero area), a negative radius or a NaN
    // anywhere holds nothing and touches nothing.
    bool empty = true;

    static ColliderShape Box(Vec2 center, Vec2 halfX, Vec2 halfY);
    static ColliderShape Circle(Vec2 center, float radius);

    bool IsEmpty() const { return empty; }
    bool Contains(Vec2 p) const;
    bool Overlaps(const ColliderShape& other) const;
    // Where the segment origin + t * direction, t in [0, maxT], first meets the shape; a segment
    // that starts inside meets it at 0. direction need not be normalised.
    bool IntersectSegment(Vec2 origin, Vec2 direction, float maxT, float& t) const;
};

}  // namespace engine
