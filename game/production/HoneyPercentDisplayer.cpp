#include "game/production/HoneyPercentDisplayer.h"

// Built with the overlay.
void HoneyPercentDisplayer::CheckOnTiles(engine::Vec3i /*center*/, bool /*activeMover*/, int /*radius*/,
                                         bool /*hovered*/) {}
