// Manager: Ambient creatures and creature food.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_AnimalBugFoodSpawning(float /*delta*/) {}
void Manager::Update_ButterflySpawnHandler(float /*delta*/) {}
