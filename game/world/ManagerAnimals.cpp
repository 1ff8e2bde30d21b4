// Manager: Buying, hatching and naming animals.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::SortAnimalSlots(engine::RectTransform* /*rect*/, int /*index*/) {}
void Manager::internalNameConfirm() {}

// ---------------------------------------------------------------------------- called by the click dispatch
void Manager::CheckIfInPasture(Animal* /*animal*/, engine::Vec2 /*animalPos*/) {}
