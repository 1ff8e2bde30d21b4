// Manager: Supply requests and deliveries into buildings.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::CheckPersonCreatorsMissingItems() {}
