#include "game/world/HatchingScript.h"

// Built with the animals.
void HatchingScript::PlaceEgg() {}
