// Manager: Destruction mode and the destruction list.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::CheckDestructionLayers() {}

// ---------------------------------------------------------------------------- called by the secondary button and the keys
void Manager::CheckDestructionMode() {}
void Manager::DestructionModeButton() {}
