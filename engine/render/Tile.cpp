/*
 * Answers for a cell by copying the tile's own fields, whatever the cell or map.
 */
#include "engine/render/Tile.h"

namespace engine {

void Tile::GetTileData(Vec3i, const Tilemap&, TileData& data) {
    data.sprite = sprite;
    data.color = color;
    data.transform = transform;
    data.flags = flags;
    data.colliderType = colliderType;
    data.gameObject = gameObject;
}

}  // namespace engine
