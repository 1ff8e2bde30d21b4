/*
 * Provides the neutral behaviour a custom tile starts from, and the text form of the tile flags.
 */
#include "engine/render/TileBase.h"

#include "engine/render/Tilemap.h"

namespace engine {

void TileBase::RefreshTile(Vec3i cell, Tilemap& map) { map.RefreshTile(cell); }

// Leaves the caller's defaults in place, so the cell shows no sprite.
void TileBase::GetTileData(Vec3i, const Tilemap&, TileData&) {}

bool TileBase::GetTileAnimationData(Vec3i, const Tilemap&, TileAnimationData&) { return false; }

bool TileBase::StartUp(Vec3i, const Tilemap&, SceneObject*) { return true; }

std::string ToText(TileFlags flags) {
    switch (flags) {
        case TileFlags::None: return "None";
        case TileFlags::LockColor: return "LockColor";
        case TileFlags::LockTransform: return "LockTransform";
        // LockAll, both bits together, lands here.
        default: return "LockColor, LockTransform";
    }
}

}  // namespace engine
