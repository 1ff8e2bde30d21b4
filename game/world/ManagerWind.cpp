// Manager: Wind and plant shaking.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"
#include "game/shared/PlantData.h"
#include "engine/math/Mathf.h"

void Manager::CalculateTileShakes(PlantDataHolder* /*plantToShake*/) {}

// Built with the growth tick, which hands every growing plant to it.
void Manager::SetTileShake(FarmTileData& tile, const PlantData* crop, const PlantData* weedD, bool weed,
                           float growTime01) {
    const PlantData* plant = weed ? weedD : crop;
    if (!plant) return;
    const float f = engine::Mathf::Clamp01(growTime01);
    const float s = f * f * (3.0f - 2.0f * f);
    const float amount = 1.0f + (plant->shakeAmount - 1.0f) * s;
    if (weed) {
        tile.w_shakeAmount = amount;
    } else {
        tile.p_shakeAmount = amount;
    }
}
