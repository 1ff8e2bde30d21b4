#include "game/world/Animal.h"

// Built with the animals.
void Animal::Harvest() {}
