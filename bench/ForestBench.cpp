// The forest on a 200 x 200 farm whose owned land is a 20 x 20 centre: the frontier scan that
// runs after every purchase, and planting the whole forest (39,600 grown trees with their dust
// and planting sound) as every start does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/world/AudioManager.h"

namespace {

constexpr int kSide = 200;
constexpr int kOwned = 20;

FarmLayout BigFarm() {
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {-kSide / 2, -kSide / 2, kSide, kSide};
    l.owned = {-kOwned / 2, -kOwned / 2, kOwned, kOwned};
    l.dirt = {-4, -2, 5, 4};
    l.watered = {-4, -2, 2, 2};
    l.pond = {2, 1, 3, 3};
    l.storageCell = {3, -3};
    l.workerCells = {};
    return l;
}

// The big farm built but not started: its grid made, the forest cells locked, the main menu
// closed, and the planting sound given a clip.
struct BigFarmWorld {
    engine::TestWorld world;
    Manager* m = nullptr;

    BigFarmWorld() {
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        world.LoadScene({"Main", 0, [](engine::Scene& scene) {
                             FarmSceneOptions o;
                             o.layout = BigFarm();
                             o.withSaveService = false;
                             BuildFarmScene(scene, o);
                         }});
        m = Manager::Find();
        m->SetTiles();
        const engine::Tilemap& map = *m->farmTilemap;
        ForEachCell(map.cellBounds(), [&](int x, int y) {
            if (map.GetTile(engine::Vec3i(x, y, 0)) == m->forestTile.get())
                m->GetFarmTileAt(x, y)->locked = true;
        });
        m->mainMenu->SetActive(false);
        AudioManager& audio = *world.scene().FindFirst<AudioManager>();
        audio.tis = {engine::AudioClip::Create("tis", 0.2f)};
        Manager::audioManager = engine::Ref<AudioManager>(audio);
        Manager::audioManagerSet = true;
    }
};

void BM_CheckPurchasableLand200x200(benchmark::State& state) {
    BigFarmWorld farm;
    for (auto _ : state) farm.m->CheckPurchasableLand();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckPurchasableLand200x200)->Unit(benchmark::kMicrosecond);

void BM_SetupForest200x200(benchmark::State& state) {
    constexpr int kTrees = kSide * kSide - kOwned * kOwned;
    for (auto _ : state) {
        state.PauseTiming();
        auto farm = std::make_unique<BigFarmWorld>();
        state.ResumeTiming();
        farm->m->SetupForest(0.02f);
        state.PauseTiming();
        if (static_cast<int>(farm->m->plantsInForest.size()) != kTrees)
            state.SkipWithError("not every forest cell got a tree");
        farm.reset();
        state.ResumeTiming();
    }
    state.counters["trees"] = kTrees;
    state.counters["per_tree"] =
        benchmark::Counter(static_cast<double>(kTrees) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetupForest200x200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
