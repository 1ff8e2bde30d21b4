#include "game/production/FishTrap.h"

// Built with the fish trap.
void FishTrap::HarvestTrap() {}
