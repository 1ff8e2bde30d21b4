#pragma once
// Draws the Tilemap on the same object: per cell the sprite (or animation frame) tinted by the
// cell colour x map colour, placed by Tilemap::GetCellLocalMatrix, in this renderer's sorting
// layer and order. The map sorts as one unit at its object's position.
#include "engine/render/Renderer.h"

namespace engine {

class Tilemap;

class TilemapRenderer : public Renderer {
public:
    TilemapRenderer() = default;
    TilemapRenderer(const TilemapRenderer&) = default;

    // The Tilemap of this object, or nullptr.
    Tilemap* tilemap() const;
    // The map's cell bounds in world space (empty at the position without a Tilemap).
    Bounds bounds() const override;
};

}  // namespace engine
