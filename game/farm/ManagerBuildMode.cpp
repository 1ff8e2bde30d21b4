// Manager: Build mode, moving buildings and the edit layers.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::CheckBeehiveUIStuff(const BuildingData* /*buildToCompare*/, engine::Vec3i /*cellPos*/) {}
void Manager::Update_SortingLayerHandler() {}
void Manager::Update_BuildModeChangeHandler() {}
void Manager::Update_DestructionMode() {}
void Manager::SetSortingLayerText() {}
void Manager::SetSortingVisibility() {}
void Manager::SetSortingLayerTo(int /*layer*/) {}
void Manager::SetSortingLayerButtons(int /*layer*/) {}

// ---------------------------------------------------------------------------- called by the secondary button, keys and tools
void Manager::CheckBuildMode() {}
void Manager::SortingVisible() {}

void Manager::DisableBuildingMoveOrDestruct() {
    buildMode = false;
    destructionMode = false;
    CheckBuildMode();
    CheckDestructionMode();
}
