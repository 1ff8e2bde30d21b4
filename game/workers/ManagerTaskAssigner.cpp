// Manager: The idle task assigner.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_LittleGuyTaskAssigner() {}
