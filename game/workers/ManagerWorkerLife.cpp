// Manager: what the workers' own life needs of the central object: the calls of features built
// later (they do nothing until then). The pop-up's forced side is the pop-up's own.
#include "game/farm/Manager.h"

// ---- waiting for the ambient creatures
void Manager::MassSpawnParticles(int /*particleAmount*/, engine::Vec3 /*pos*/, float /*height*/, float /*radius*/,
                                 float /*velocity*/, const PlantData* /*dataRef*/) {}
