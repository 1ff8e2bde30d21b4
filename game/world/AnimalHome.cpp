#include "game/world/AnimalHome.h"

// The open and closed pictures come with the animals.
void AnimalHome::Hovered(bool value) { hovered = value; }

// Built with the animals.
void AnimalHome::InteractWithHome(Animal* /*creature*/) {}
