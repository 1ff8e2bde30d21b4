// Manager: Wind and plant shaking.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/Journal.h"
#include "game/shared/PlantData.h"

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

// ---- called by harvesting
// The sway itself comes with plant shaking: for now the shake ends at once.
engine::Routine Manager::ShakePlant(engine::Ref<engine::Transform> plantToShake, int /*dirOverride*/,
                                    bool /*particlesEnabled*/, bool /*quickShake*/) {
    engine::Transform* plant = plantToShake.Get();
    if (plant) {
        const auto it = std::find_if(cooroutines.begin(), cooroutines.end(),
                                     [plant](const engine::Ref<engine::Transform>& r) { return r == plant; });
        if (it != cooroutines.end()) cooroutines.erase(it);
        if (auto* holder = plant->object().GetComponent<PlantDataHolder>()) holder->shaking = false;
    }
    Journal::UpAchievementStat(AchievementStat::plantsShook, 1, false);
    co_return;
}
