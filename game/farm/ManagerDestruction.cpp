// Manager: Destruction mode and the destruction list.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::CheckDestructionLayers() {}

// ---------------------------------------------------------------------------- called by the secondary button, keys and tools
void Manager::CheckDestructionMode() {}
void Manager::DestructionModeButton() {}
void Manager::RemoveBuildingObj(FarmTileData& /*data*/, const BuildingData* /*build*/, BuildingRef* /*reff*/,
                                bool /*scan*/) {}
