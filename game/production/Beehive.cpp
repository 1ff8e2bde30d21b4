#include "game/production/Beehive.h"

void Beehive::DestroyAllBees() {}
