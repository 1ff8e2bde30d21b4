#include "game/production/CookingPot.h"

// Built with the recipe machines.
void CookingPot::Harvest() {}
void CookingPot::EnableUI() {}
void CookingPot::AddedTheItemToTheBuilding(const std::vector<ItemHeld>& /*itemList*/) {}
