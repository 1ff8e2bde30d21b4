#include "game/production/JuiceBarrel.h"

// Built with the recipe machines.
void JuiceBarrel::Harvest() {}
void JuiceBarrel::EnableUI() {}
void JuiceBarrel::AddedTheItemToTheBuilding(const std::vector<ItemHeld>& /*itemList*/) {}
