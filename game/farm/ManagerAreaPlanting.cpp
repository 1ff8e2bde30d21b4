// Manager: Area planting and harvest marking.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::AreaPlantCheckSprite() {}
void Manager::AP_CheckSeeds() {}

// ---------------------------------------------------------------------------- called by the keys
void Manager::AreaPlantButton_Internal() {}
