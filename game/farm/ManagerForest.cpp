// Manager: The forest, the main-menu forest and the purchasable land.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::SetupForest(float /*delta*/) {}
void Manager::SetupMenuForest(float /*delta*/) {}
void Manager::CheckPurchasableLand() {}
