// Manager: The quick-pick middle menu.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::CheckBuildingMMMoveable(int /*currentIndex*/) {}
void Manager::CheckSeedMMMoveable(int /*currentIndex*/) {}
void Manager::CheckSeedsInMiddleMenu() {}
