// Building placement and moving as the pointer calls them, doing nothing yet: no building can be
// placed, a click on soil places no seed, and no lifted building moves. Building placement and
// build mode replace every body here.
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"

bool Manager::CanPlaceBuilding(const FarmTileData* /*tile*/, const BuildingData* /*building*/) { return false; }

void Manager::PlacePlantOrBuilding(engine::Vec3i /*cellPos*/, engine::Vec3 /*target*/, bool /*mouseDown*/,
                                   bool /*mouseHeld*/, float /*delta*/) {}

bool Manager::BuildMoveStep(engine::Vec3 /*mousePos*/, engine::Vec3i /*cellPos*/) { return false; }

void BuildingRef::Interact() {}
