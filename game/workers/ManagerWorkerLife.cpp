// Manager: what the workers' own life needs of the central object: the description pop-up's
// forced side, and the calls of features built later (they do nothing until then).
#include "game/farm/Manager.h"

void Manager::DP_ForceSide(DPForceSide side) {
    dp_forceTop = side == DPForceSide::Top;
    dp_forceBottom = side == DPForceSide::Bottom;
    dp_forceLeft = side == DPForceSide::Left;
    dp_forceRight = side == DPForceSide::Right;
}

// ---- waiting for the ambient creatures
void Manager::MassSpawnParticles(int /*particleAmount*/, engine::Vec3 /*pos*/, float /*height*/, float /*radius*/,
                                 float /*velocity*/, const PlantData* /*dataRef*/) {}
