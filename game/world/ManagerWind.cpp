// Manager: Wind and plant shaking. The lean factors grow with a plant's growth; a brushed or
// touched plant springs aside and back (the wind jobs leave it alone meanwhile).
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/Journal.h"
#include "game/shared/PlantData.h"
#include "game/world/AudioManager.h"

namespace {

// Growth over growth time; a plant that needs no time to grow counts as grown.
float GrowthFraction(float grown, const PlantData& data) {
    return data.growthTimeInSeconds > 0.0f ? grown / data.growthTimeInSeconds : 1.0f;
}

// The quick and the normal shake.
struct ShakeSpring {
    float push;          // the first lean, times the shake factor
    float stiffness;
    float damping;
    float backTime;      // from here the lean goes the other way
    float restTime;      // from here the target is 0
    float endTime;       // the shake may end after this
    float endVelocity;   // once the (signed) velocity is at most this
    float rustleVolume;
};
constexpr ShakeSpring kQuickShake{6.0f, 1560.0f, 24.2f, 0.06f, 0.1f, 0.11f, 0.01f, 0.3f};
constexpr ShakeSpring kNormalShake{9.0f, 1360.0f, 20.2f, 0.1f, 0.2f, 0.21f, 0.000001f, 0.6f};
constexpr float kShakeStep = 0.02f;

}  // namespace

void Manager::CalculateTileShakes(PlantDataHolder* plantToShake) {
    if (!plantToShake || !plantToShake->dataRef) return;
    FarmTileData& tile = *plantToShake->dataRef;
    if (tile.isWeed && tile.weedData) SetTileShake(tile, tile.cropData, tile.weedData, true, GrowthFraction(tile.weedGrowth, *tile.weedData));
    if (tile.isPlanted && tile.cropData)
        SetTileShake(tile, tile.cropData, tile.weedData, false, GrowthFraction(tile.growthAmount, *tile.cropData));
}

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

engine::Routine Manager::ShakePlant(engine::Ref<engine::Transform> plantToShake, int dirOverride,
                                    bool particlesEnabled, bool quickShake) {
    const ShakeSpring& k = quickShake ? kQuickShake : kNormalShake;
    Journal::UpAchievementStat(AchievementStat::plantsShook, 1, false);
    float factor = 1.0f;
    engine::Transform* plant = plantToShake.Get();
    PlantDataHolder* holder = plant ? plant->object().GetComponent<PlantDataHolder>() : nullptr;
    if (holder && holder->dataRef) {
        FarmTileData& tile = *holder->dataRef;
        const PlantData* crop = tile.cropData;
        if (particlesEnabled && !disableParticles && crop) {
            const int count = engine::Random::Range(0, 3);
            if (count >= 1) {
                float spriteTerm = 0.0f;
                if (const auto* r = plant->object().GetComponent<engine::SpriteRenderer>(); r && r->sprite()) {
                    const engine::Sprite& sprite = *r->sprite();
                    spriteTerm = sprite.rect().height / sprite.pixelsPerUnit() - 1.0f;  // twice the half height, less 1
                }
                const float height = engine::Mathf::Clamp01(GrowthFraction(tile.growthAmount, *crop)) *
                                     (0.15f + spriteTerm * engine::Random::Range(0.15f, 0.55f));
                MassSpawnParticles(count, plant->position() + engine::Vec3(0.0f, height, 0.0f), height,
                                   crop->IsTree() ? 1.5f : 0.2f, 0.0f, crop);
            }
        }
        // A weed shakes with its own record, with or without a crop on its cell.
        if (const PlantData* d = holder->isWeed ? tile.weedData : crop) {
            const float fraction = GrowthFraction(holder->isWeed ? tile.weedGrowth : tile.growthAmount, *d);
            if (audioManagerSet) {
                if (AudioManager* audio = audioManager.Get()) {
                    const AudioManager::ClipArray& clips = d->rustleType == RustleType::Bush ? audio->rustle_Bush : audio->rustle_Grass;
                    audio->PlayAudio_SoundEffect(AudioManager::RandomClip(clips), k.rustleVolume, AudioManager::kPlantShake,
                                                 &plant->object());
                }
            }
            factor = FastLerp(1.0f, d->shakeAmount, fraction);
            (holder->isWeed ? tile.w_shakeAmount : tile.p_shakeAmount) = factor;
        }
    }
    const float restRotation = plant ? plant->eulerAngles().z : 0.0f;
    float shakeTime = 0.0f;
    float baseShake = 0.0f;
    bool springMade = false;
    SpringValue spring;
    if (plant) co_await engine::Wait(kShakeStep);
    while ((plant = plantToShake.Get()) != nullptr) {
        float target = factor * k.push * static_cast<float>(dirOverride);
        if (!springMade) {
            baseShake = target;
            spring.stiffness = k.stiffness;
            spring.damping = k.damping;
            spring.valueThreshold = 0.01f;
            spring.velocityThreshold = 0.01f;
            springMade = true;
        }
        shakeTime += kShakeStep;
        if (shakeTime >= k.restTime) {
            target = 0.0f;
        } else if (shakeTime >= k.backTime) {
            target = -baseShake;
        }
        SpringCalculation(spring, target, kShakeStep);
        plant->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, spring.currentValue + restRotation));
        if (shakeTime > k.endTime && spring.currentVelocity <= k.endVelocity) break;
        co_await engine::Wait(kShakeStep);
    }
    // Every way out ends the same: at rest, off the list, free for the wind again.
    if (plant) plant->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, restRotation));
    std::erase(cooroutines, plantToShake);
    if (plant)
        if (auto* h = plant->object().GetComponent<PlantDataHolder>()) h->shaking = false;
}
