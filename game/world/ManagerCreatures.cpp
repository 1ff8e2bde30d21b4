// Manager: Ambient creatures and creature food.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/world/Food.h"

namespace {
constexpr float kBugFoodEvery = 15.0f;
}  // namespace

void Manager::Update_AnimalBugFoodSpawning(float delta) {
    if (animalSlots.empty()) return;
    bugTimer += delta;
    if (bugTimer < kBugFoodEvery || !animalRequestingFood) return;
    bugTimer = 0.0f;
    if (!farmTilemap || !prefabBugFood.IsValid()) return;
    ForEachCell(farmTilemap->cellBounds(), [&](int x, int y) {
        const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(x, y);
        if (!tile || !tile->isDirt) return;
        if (!(engine::Random::value() < bugRate)) return;
        engine::SceneObject& ob = scene().Instantiate(
            prefabBugFood, engine::Vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f),
            engine::Quaternion::identity());
        if (Food* food = ob.GetComponent<Food>()) spawnedBugs.emplace_back(*food);
        animalRequestingFood = false;
    });
}

void Manager::Update_ButterflySpawnHandler(float /*delta*/) {}
