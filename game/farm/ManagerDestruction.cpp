// Manager: Destruction mode and the destruction list.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::CheckDestructionLayers() {}
