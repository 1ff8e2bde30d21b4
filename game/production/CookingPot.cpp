#include "game/production/CookingPot.h"

// Built with the recipe machines.
void CookingPot::Harvest() {}
