/*
 * Looks up the Tilemap on the same object at every call instead of keeping a pointer, then
 * converts its cell box to local corners and carries that box into world space.
 */
#include "engine/render/TilemapRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Tilemap.h"

namespace engine {

Tilemap* TilemapRenderer::tilemap() const { return object().GetComponent<Tilemap>(); }

Bounds TilemapRenderer::bounds() const {
    const Tilemap* map = tilemap();
    if (!map) return Bounds(transform().position(), Vec3::zero());
    const Box3i cells = map->cellBounds();
    Bounds local;
    local.SetMinMax(map->CellToLocal(cells.min()), map->CellToLocal(cells.max()));
    return TransformBounds(transform().localToWorldMatrix(), local);
}

}  // namespace engine
