#pragma once
// The farm scene's saving pieces: the tile index table and the fertiliser kinds the save service
// reads a saved grid with, the saving icon in the corner of the interface, and the quit saver.
// BuildFarmScene calls it once the interface and the building records exist.
#include <memory>
#include <vector>

namespace engine {
class Scene;
class TileBase;
}  // namespace engine

// The tile index table of saved grids. Its order is the save format: 0 dry soil, 1 watered
// soil, 10 the water tile, 13 the water tilemap's tile under it; a new tile goes at the end.
std::vector<std::shared_ptr<engine::TileBase>> SaveTileTable();

void BuildSaveScene(engine::Scene& scene);
