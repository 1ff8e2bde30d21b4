#include "game/production/JuiceBarrel.h"

// Built with the recipe machines.
void JuiceBarrel::Harvest() {}
