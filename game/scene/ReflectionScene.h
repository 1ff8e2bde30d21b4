#pragma once
// The farm's reflections: the "Reflections" layer, the overseer over the water and river
// tilemaps with every sprite their water tiles show, and the reflection material.
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {
class Scene;
class TileBase;
}  // namespace engine
class Manager;
class SpriteOverseer;

// The layer the copies live on; the back end draws it only over water.
inline constexpr int kReflectionsLayer = 8;

// Builds the overseer after the water and river tilemaps are painted. Throws std::runtime_error
// naming the object when its mask size or pixelsPerUnit is 0 or less.
SpriteOverseer& BuildReflections(engine::Scene& scene, Manager& m);
// The still sprites a water tile shows on its cells: a plain tile's sprite; a rule tile's default
// sprite and its one-frame variants (a rule with animated variants only shows their first frames).
std::vector<engine::SpritePtr> WaterSpritesOf(const engine::TileBase& tile);
// Throws std::runtime_error naming the object when the overseer cannot build its mask.
void CheckSpriteOverseer(const SpriteOverseer& overseer);
