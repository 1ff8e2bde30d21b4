// The journal window: building the crop page for 500 seeds (the tiles, their set-up and their
// layout), and one layout frame of 500 achievement tiles all on their way home.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/shared/Item.h"

namespace {

constexpr int kSeeds = 500;
constexpr int kTiles = 500;

// Each benchmark builds its own small farm and world, so changes made to the journal's lists in
// one do not reach the other.
class JournalBench {
public:
    JournalBench() {
        // The sprite registry is global and outlives this object, so the atlases are loaded only
        // when none are there yet; a later JournalBench finds them in place.
        if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
        engine::Random::InitState(1);
        // Static state also outlives a world. It is reset before the scene is built, so that
        // nothing left by an earlier benchmark leaks into this one.
        Manager::ResetStatics();
        SaveManager::saving = false;
        world_.LoadScene({"Main", 0, [](engine::Scene& scene) {
                              FarmSceneOptions o;
                              o.layout = FarmLayout::Tiny();
                              BuildFarmScene(scene, o);
                          }});
        world_.StepFrame();
    }
    engine::TestWorld& world() { return world_; }
    // Searches the scene on each call, so the benchmarks keep the reference instead of asking
    // again inside their loops. The scene must hold a Journal.
    Journal& journal() { return *world_.scene().FindFirst<Journal>(true); }

private:
    engine::TestWorld world_;
};

void BM_JournalPlantPage_500Seeds(benchmark::State& state) {
    JournalBench bench;
    Journal& j = bench.journal();
    // A copy, because the original list is cleared next and then refilled from it. The scene must
    // supply at least one seed, or the modulo would divide by zero; with 12 seeds, entry 12 is
    // seed 0 again.
    const std::vector<const Item*> scene = j.allPlantSeeds;
    j.allPlantSeeds.clear();
    for (int i = 0; i < kSeeds; ++i) j.allPlantSeeds.push_back(scene[static_cast<std::size_t>(i) % scene.size()]);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // The count is read right around the build, so allocations made by the clean-up below are
        // left out.
        const std::uint64_t before = AllocationCount();
        j.CheckPlants();
        allocations += AllocationCount() - before;
        state.PauseTiming();
        // The tiles are destroyed before the list is cleared, as the list is what leads to them
        // here; a tab that is already gone is skipped. The untimed frame afterwards lets the scene
        // settle before the next build, and without this clean-up tiles would pile up from one
        // iteration to the next.
        for (const Journal::PlantInfo& p : j.plantSelectorObs) {
            if (engine::Transform* t = p.tab.Get()) bench.world().scene().Destroy(t->object());
        }
        j.plantSelectorObs.clear();
        bench.world().StepFrame();
        state.ResumeTiming();
    }
    state.counters["tiles"] = kSeeds;
    // Averaged over the iterations, so the total becomes allocations per page build.
    state.counters["allocs/build"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JournalPlantPage_500Seeds)->Unit(benchmark::kMillisecond);

void BM_JournalAchievementLayout_500MovingTiles(benchmark::State& state) {
    JournalBench bench;
    Journal& j = bench.journal();
    // Drops the scene's own entries, so the layout walks exactly kTiles tiles.
    j.allAchievementButtons.clear();
    for (int i = 0; i < kTiles; ++i) {
        engine::SceneObject& ob = bench.world().scene().Instantiate(j.achievementObject, &j.achievementParent->object());
        // The cast is unchecked: the achievement prefab must carry a RectTransform as its
        // transform.
        auto& rect = static_cast<engine::RectTransform&>(ob.transform());
        // Far enough away that no tile arrives while the benchmark runs.
        rect.SetLocalPosition(engine::Vec3(0.0f, 1.0e7f, 0.0f));
        Journal::AchieveHold hold;
        hold.rect = engine::Ref<engine::RectTransform>(rect);
        j.allAchievementButtons.push_back(hold);
    }
    // An index within the 500 entries, so one tile is treated as hovered throughout.
    j.achievementHoveredIndex = 7;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        // Positions are not reset between iterations: each call carries on from where the last one
        // left the tiles.
        j.MoveAllAchievements();
        allocations += AllocationCount() - before;
    }
    state.counters["tiles"] = kTiles;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JournalAchievementLayout_500MovingTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
