#include "game/production/CompostHeap.h"

void CompostHeap::EjectMaterials() {}
void CompostHeap::AddMaterial(const std::vector<ItemHeld>& /*itemList*/) {}
