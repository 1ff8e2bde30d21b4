// One poll of a goal of four requirements against an inventory of 500 stacks (the goal is never
// met, so every poll compares and writes the four slots), and one achievement check over 120
// tiles with every statistic tracked.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRegistry.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/shared/Achievement.h"
#include "game/shared/Item.h"

namespace {

// Times two progress checks against a scene that ProgressBench builds from scratch. The
// constructor loads a small farm, adds the stacks, installs one goal as level 0, and replaces the
// journal's achievements with its own. Each benchmark makes its own ProgressBench before the timed
// loop, so only the repeated check is measured. The manager and the journal are given pointers
// into this object's members, so it has to stay alive while they are in use.
constexpr int kStacks = 500;
constexpr int kTiles = 120;

class ProgressBench {
public:
    ProgressBench() {
        // The sprite registry is global and outlives a single ProgressBench, so a later
        // construction finds the atlases there and skips the load.
        if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
        engine::Random::InitState(1);
        Manager::ResetStatics();
        world_.LoadScene({"Main", 0, [](engine::Scene& scene) {
                              FarmSceneOptions o;
                              o.layout = FarmLayout::Tiny();
                              BuildFarmScene(scene, o);
                          }});
        world_.StepFrame();
        Manager& m = manager();
        for (int i = 0; i < kStacks; ++i) {
            // The inventory and the goal keep the address of this item. A deque leaves its
            // elements in place as it grows at the end; a vector would move them and leave those
            // pointers dangling.
            Item& item = items_.emplace_back();
            item.Id = "stack_" + std::to_string(i);
            item.itemName = "Stack " + std::to_string(i);
            m.inventory.push_back(std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&item, 5, {}, {}}));
        }
        // The four required items are the last stacks, each one short.
        goal_.itemsToUnlock = {&items_[0]};
        // Picks stacks 499, 498, 497 and 496, and asks for 6 of each where the inventory holds 5.
        for (int i = 0; i < 4; ++i) goal_.requiredItemsToUnlock.push_back({&items_[static_cast<std::size_t>(kStacks - 1 - i)], 6});
        m.allProgressDatas = {&goal_};
        m.currentProgressLevel = 0;
        m.SetupProgressData();

        for (int i = 0; i < kTiles; ++i) {
            Achievement& a = achievements_.emplace_back();
            a.a_ID = "BENCH_" + std::to_string(i);
            a.a_Name = a.a_ID;
            // The remainder wraps round the statistics, so the tiles share them out evenly and the
            // cast stays below kAchievementStatCount.
            a.a_StatToUse = static_cast<AchievementStat>(i % kAchievementStatCount);
            a.a_StatTarget = 1000000;
        }
        Journal& j = journal();
        // Both lists are emptied first so that entries left by the scene do not mix with the
        // generated ones.
        j.allAchievementButtons.clear();
        j.achievementsToDisplay.clear();
        for (const Achievement& a : achievements_) j.achievementsToDisplay.push_back(&a);
        j.GenerateAchievements();
    }

    Manager& manager() { return *world_.scene().FindFirst<Manager>(true); }
    Journal& journal() { return *world_.scene().FindFirst<Journal>(true); }

private:
    engine::TestWorld world_;
    std::deque<Item> items_;
    std::deque<Achievement> achievements_;
    ProgressLevelData goal_;
};

void BM_ProgressPoll_FourRequirements500Stacks(benchmark::State& state) {
    ProgressBench bench;
    Manager& m = bench.manager();
    for (auto _ : state) m.CheckProgressDataProgress();
    state.counters["level"] = m.currentProgressLevel;
}
BENCHMARK(BM_ProgressPoll_FourRequirements500Stacks)->Unit(benchmark::kMicrosecond);

void BM_CheckAchievements_120TilesEveryStatTracked(benchmark::State& state) {
    ProgressBench bench;
    Journal& j = bench.journal();
    for (auto _ : state) j.CheckAchievements();
    state.counters["tiles"] = static_cast<double>(j.allAchievementButtons.size());
}
BENCHMARK(BM_CheckAchievements_120TilesEveryStatTracked)->Unit(benchmark::kMicrosecond);

}  // namespace
