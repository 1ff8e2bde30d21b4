// Manager: Area planting and harvest marking.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::AreaPlantCheckSprite() {}
void Manager::AP_CheckSeeds() {}

// ---------------------------------------------------------------------------- called by the click dispatch
void Manager::AreaPlantingNMarkingHandler(engine::Vec3i /*cellPos*/, engine::Vec3 /*target*/, bool /*mouseDown*/,
                                          bool /*mouseHeld*/, bool /*mouseUp*/, bool /*rightDown*/,
                                          bool /*rightHeld*/, bool /*rightUp*/) {}
void Manager::AP_SetMarkedArea() {}

// ---------------------------------------------------------------------------- called by the keys
void Manager::AreaPlantButton_Internal() {}
