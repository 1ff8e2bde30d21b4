/*
 * Converts between points and unit cells: the static unit functions work in local space, and the
 * world versions add this object's transform before or after them.
 */
#include "engine/render/Grid.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

// Flooring, not truncating, keeps cells even across zero: local (2.5, -0.5) gives cell (2, -1),
// whose centre is that same point.
Vec3i Grid::LocalToCellUnit(Vec3 local) { return {Mathf::FloorToInt(local.x), Mathf::FloorToInt(local.y), 0}; }

Vec3i Grid::WorldToCell(Vec3 world) const { return LocalToCell(transform().InverseTransformPoint(world)); }
Vec3i Grid::LocalToCell(Vec3 local) const { return LocalToCellUnit(local); }
Vec3 Grid::CellToWorld(Vec3i cell) const { return transform().TransformPoint(CellToLocal(cell)); }
Vec3 Grid::CellToLocal(Vec3i cell) const { return CellToLocalUnit(Vec3(cell)); }
Vec3 Grid::CellToLocalInterpolated(Vec3 cellPosition) const { return CellToLocalUnit(cellPosition); }
Vec3 Grid::GetCellCenterWorld(Vec3i cell) const { return transform().TransformPoint(GetCellCenterLocal(cell)); }
Vec3 Grid::GetCellCenterLocal(Vec3i cell) const {
    return CellToLocalInterpolated(Vec3(cell) + Vec3(0.5f, 0.5f, 0.0f));
}

}  // namespace engine
