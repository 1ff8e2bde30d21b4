// Manager: The tutorial hints and the seed tutorial pop-up.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Enable_Tutorial_MarkForHarvest(bool /*enable*/) {}
void Manager::SeedPopupTutorial() {}
