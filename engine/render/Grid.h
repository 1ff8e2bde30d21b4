#pragma once
// The layout of the tilemaps below it: unit cells whose origin is this object's transform.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"

namespace engine {

class Grid : public Component {
public:
    Grid() = default;
    Grid(const Grid&) = default;

    static constexpr Vec3 cellSize() { return {1.0f, 1.0f, 0.0f}; }

    // Floor of the local point (x -0.5 is cell -1); z is always 0. Checked: a point too far
    // for an int cell, or NaN, throws std::out_of_range.
    Vec3i WorldToCell(Vec3 world) const;
    Vec3i LocalToCell(Vec3 local) const;
    // The cell's minimum corner.
    Vec3 CellToWorld(Vec3i cell) const;
    Vec3 CellToLocal(Vec3i cell) const;
    // A fractional cell position to local space.
    Vec3 CellToLocalInterpolated(Vec3 cellPosition) const;
    // Corner + (0.5, 0.5, 0).
    Vec3 GetCellCenterWorld(Vec3i cell) const;
    Vec3 GetCellCenterLocal(Vec3i cell) const;

    // The same conversions as pure functions of local space (shared with Tilemap).
    static Vec3i LocalToCellUnit(Vec3 local);
    static Vec3 CellToLocalUnit(Vec3 cellPosition) { return {cellPosition.x, cellPosition.y, 0.0f}; }
};

}  // namespace engine
