#include "game/workers/PersonCreator.h"

void PersonCreator::EjectAllMaterials() {}
