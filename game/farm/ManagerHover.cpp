// Manager: Hover, tile check and the held-item display.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_HovererTileChangeHandler() {}
void Manager::Update_DeselectHeldBuilding() {}
void Manager::CursorShowHeldItem(float /*delta*/) {}
void Manager::Update_ManageUISeedDisplay(float /*delta*/) {}
void Manager::HighlighterPolish(engine::Vec3 /*target*/, float /*delta*/) {}

// ---- called by harvesting and the forest
void Manager::CheckTile() {}
