#pragma once
// The farm scene's building pieces: the building records the Manager tells kinds apart by, the
// starting market, the move button over a chosen building, the build and destruction frames and
// their header, the edit-layer controls, the destruction list with its row and stripe templates,
// the grid overlay, and the sprite atlas loader. BuildFarmScene calls BuildBuildings once the
// tilemaps and the interface root exist.
#include <span>

namespace engine {
class Scene;
}
class Manager;
struct BuildingData;
struct FarmLayout;

void BuildBuildings(engine::Scene& scene, const FarmLayout& layout, Manager& m);

// Throws, naming the files, when two records lay the same tile or share a translation key root.
void CheckBuildingContent(std::span<const BuildingData* const> records);
