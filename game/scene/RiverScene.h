#pragma once
// The river of the farm scene: its flowing tile, and the river manager with the reeds, rushes
// and stones along the bank, the in-water templates (a leaping fish, a ripple ring, bubbles)
// and the creek that follows the camera.
#include <memory>
#include <string_view>

#include "engine/core/Template.h"

namespace engine {
class Scene;
class TileBase;
}  // namespace engine
class Manager;
struct FarmLayout;

// The authored "RiverWater" rule tile: the band, its bank on the top row, flowing. Throws
// std::runtime_error naming the river tilemap and the tile when no content file defines it.
std::shared_ptr<engine::TileBase> RiverWaterTile();
// An in-water object: its first frame and an Animator playing the clip of that name once.
engine::Template InWaterTemplate(std::string_view name);
// The river manager over the layout's river rows (m.riverTilemap, already painted).
void BuildRiver(engine::Scene& scene, const FarmLayout& l, Manager& m);
