// Manager: Ambient creatures and creature food.
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/world/Food.h"

namespace {
// Spawns bug food on dirt cells and butterflies beyond the screen edge, both paced by timers that
// gather delta. Bug food also waits for animalRequestingFood, and the bugs it places go into
// spawnedBugs, from which RequestAnimalFood serves animals.
constexpr float kBugFoodEvery = 15.0f;
constexpr int kPlantsPerButterfly = 9;
constexpr float kButterflyMinScale = 0.9f;
constexpr float kButterflyMaxScale = 1.1f;
}  // namespace

// The timer keeps running while nobody asks, so a request made after a quiet 15 seconds is met on
// the next update.
void Manager::Update_AnimalBugFoodSpawning(float delta) {
    if (animalSlots.empty()) return;
    bugTimer += delta;
    if (bugTimer < kBugFoodEvery || !animalRequestingFood) return;
    bugTimer = 0.0f;
    if (!farmTilemap || !prefabBugFood.IsValid()) return;
    ForEachCell(farmTilemap->cellBounds(), [&](int x, int y) {
        const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(x, y);
        if (!tile || !tile->isDirt) return;
        // Dirt cells roll separately, so one pass may place several bugs or none.
        if (!(engine::Random::value() < bugRate)) return;
        engine::SceneObject& ob = scene().Instantiate(
            prefabBugFood, engine::Vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f),
            engine::Quaternion::identity());
        if (Food* food = ob.GetComponent<Food>()) spawnedBugs.emplace_back(*food);
        // Cleared by a spawn alone: after a pass without one, the request stands and is tried
        // again 15 seconds later.
        animalRequestingFood = false;
    });
}

void Manager::Update_ButterflySpawnHandler(float delta) {
    butterflyTimer += delta;
    if (butterflyTimer < butterflySpawnRate) return;
    butterflyTimer = 0.0f;
    // Whole-number division sets the cap: 8 plants allow no butterfly, 9 allow one, 26 allow two.
    if (static_cast<int>(spawnedButterflies.size()) >= static_cast<int>(allPlants.size()) / kPlantsPerButterfly) return;
    if (!prefabButterfly.IsValid()) throw engine::MissingReference("prefabButterfly");
    engine::SceneObject& ob = scene().Instantiate(prefabButterfly, GetOffScreenPosition(), engine::Quaternion::identity());
    const float scale = engine::Random::Range(kButterflyMinScale, kButterflyMaxScale);
    ob.transform().SetLocalScale(engine::Vec3(scale, scale, scale));
    if (auto* r = ob.GetComponent<engine::SpriteRenderer>())
        r->SetColor(engine::Color::HSVToRGB(engine::Random::Range(0.0f, 1.0f), 1.0f, 1.0f));
    spawnedButterflies.emplace_back(ob);
}
