// Manager: The tutorial hints and the seed tutorial pop-up.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Enable_Tutorial_MarkForHarvest(bool /*enable*/) {}
void Manager::SeedPopupTutorial() {}

// ---- called by harvesting and the forest
void Manager::Enable_Tutorial_SickleHarvest(bool /*enable*/) {}
void Manager::Enable_Tutorial_AxeExpand(bool /*enable*/) {}

// ---- called by build and destruction mode
void Manager::Enable_Tutorial_BuildMove(bool /*enable*/) {}
void Manager::Enable_Tutorial_BuildDestruction(bool /*enable*/) {}

// ---- called by the middle menu: the list tutorial's own object comes with the tutorials
void Manager::ShowListTutorialClose() { saveShowListTut = true; }
