#include "game/production/CompostHeap.h"

void CompostHeap::EjectMaterials() {}
