#include "game/production/Beehive.h"

// Built with the beehive.
void Beehive::Harvest() {}
void Beehive::CheckBeehiveUIStuff(bool /*enable*/) {}
void Beehive::DestroyAllBees() {}
void Beehive::CheckHiveStuff() {}
