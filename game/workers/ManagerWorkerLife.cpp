// Manager: what the workers' own life needs of the central object: the description pop-up's
// forced side.
#include "game/farm/Manager.h"

void Manager::DP_ForceSide(DPForceSide side) {
    dp_forceTop = side == DPForceSide::Top;
    dp_forceBottom = side == DPForceSide::Bottom;
    dp_forceLeft = side == DPForceSide::Left;
    dp_forceRight = side == DPForceSide::Right;
}

