// One frame of the pointer's path on a 200 x 200 farm whose 100 x 100 owned centre holds 5,000
// planted crops with their colliders and 200 workers on the pointer's layer: the hovered cell
// and its judgement, the highlighter, the held sprite with the seed keys, the selected-item box,
// and the click dispatch (the pointer's ray and the placement handler's gates), the pointer
// entering a new cell every frame with a seed in hand. And the game's own pointer on the same
// farm: its look, its frame, the hover panel of each newly entered planted cell and the panel's
// refresh when due.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"
#include "game/interface/CursorHandler.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "engine/content/Content.h"

namespace {

constexpr int kSide = 200;
constexpr int kOwned = 100;
constexpr int kCrops = 5000;
constexpr int kWorkers = 200;

FarmLayout PointerFarm() {
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {-kSide / 2, -kSide / 2, kSide, kSide};
    l.owned = {-kOwned / 2, -kOwned / 2, kOwned, kOwned};
    // Half the owned land is soil, every cell of it planted.
    l.dirt = {-kOwned / 2, -kOwned / 2, kOwned, kCrops / kOwned};
    l.watered = {0, 0, 0, 0};
    l.pond = {0, 20, 2, 2};
    l.storageCell = {0, 30};
    l.workerCells = {};
    return l;
}

struct PointerWorld {
    engine::TestWorld world;
    Manager* m = nullptr;

    PointerWorld() {
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        world.LoadScene({"Main", 0, [](engine::Scene& scene) {
                             FarmSceneOptions o;
                             o.layout = PointerFarm();
                             o.withSaveService = false;
                             BuildFarmScene(scene, o);
                         }});
        m = Manager::Find();
        m->SetTiles();
        const engine::Tilemap& map = *m->farmTilemap;
        ForEachCell(map.cellBounds(), [&](int x, int y) {
            if (map.GetTile(engine::Vec3i(x, y, 0)) == m->forestTile.get()) m->GetFarmTileAt(x, y)->locked = true;
        });
        m->mainMenu->SetActive(false);
        m->CheckPurchasableLand();

        const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
        const CellRect dirt = PointerFarm().dirt;
        for (int x = dirt.x; x < dirt.x + dirt.width; ++x)
            for (int y = dirt.y; y < dirt.y + dirt.height; ++y) {
                const auto& cell = m->GetFarmTileAt(x, y);
                m->CreateSeedObject(cell, wheat, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
                m->PlantSeed(cell->tilePos, cell);
            }
        for (int i = 0; i < kWorkers; ++i) {
            engine::SceneObject& guy = world.scene().CreateObject("Worker " + std::to_string(i));
            guy.SetTag("Guy");
            guy.SetLayer(7);
            guy.transform().SetPosition(engine::Vec3(-kOwned / 2 + (i % kOwned) + 0.5f, 5.5f + (i / kOwned) * 10.0f, 0.0f));
            guy.AddComponent<LittleGuy>();
            guy.AddComponent<engine::SpriteRenderer>();
            guy.AddComponent<engine::BoxCollider>().SetSize(engine::Vec2(0.75f, 1.0f));
        }
        const Item* seed = engine::Content::Shared().FindById<Item>("Items", "wheat_seed");
        m->plantToPlant = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{seed, 20, {}, {}});
        world.StepFrames(2);
    }
};

void BM_PointerFrame200x200(benchmark::State& state) {
    PointerWorld farm;
    Manager& m = *farm.m;
    const float dt = 1.0f / 60.0f;
    // A serpentine over the owned land, one cell a frame: soil with crops, grass and workers.
    int x = -kOwned / 2;
    int y = -kOwned / 2;
    int dir = 1;
    for (auto _ : state) {
        x += dir;
        if (x >= kOwned / 2 || x < -kOwned / 2) {
            dir = -dir;
            x += dir;
            y = y + 1 >= kOwned / 2 ? -kOwned / 2 : y + 1;
        }
        m.mousePos = engine::Vec3(x + 0.3f, y + 0.6f, 0.0f);
        engine::Input::NewFrame();
        m.Update_HovererTileChangeHandler();
        m.Update_DeselectHeldBuilding();
        m.CursorShowHeldItem(dt);
        m.Update_ManageUISeedDisplay(dt);
        const engine::Vec3i cell(x, y, 0);
        const engine::Vec3 centre(x + 0.5f, y + 0.5f, 0.0f);
        m.HighlighterPolish(centre, dt);
        if (m.hoveredData) m.Update_BuildingSeedPlaceHandler(cell, centre, dt);
        benchmark::DoNotOptimize(m.placable);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerFrame200x200)->Unit(benchmark::kMicrosecond);


void BM_CursorFrame200x200(benchmark::State& state) {
    PointerWorld farm;
    Manager& m = *farm.m;
    CursorHandler& cursor = *CursorHandler::instance;
    // Over the planted rows, one cell a frame; the panel refreshes every quarter second at 60 frames.
    const CellRect soil = PointerFarm().dirt;
    int x = soil.x;
    int y = soil.y;
    int frame = 0;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        if (++x >= soil.x + soil.width) {
            x = soil.x;
            y = y + 1 >= soil.y + soil.height ? soil.y : y + 1;
        }
        m.mousePos = engine::Vec3(x + 0.3f, y + 0.6f, 0.0f);
        engine::Input::NewFrame();
        cursor.CheckCursorStuff(m);
        cursor.OnLateFrame();
        cursor.ShowDetails(m.GetFarmTileAt(x, y));
        if (++frame % 15 == 0) cursor.RefreshGrowthDetails();
        benchmark::DoNotOptimize(cursor.showDetails);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CursorFrame200x200)->Unit(benchmark::kMicrosecond);

}  // namespace
