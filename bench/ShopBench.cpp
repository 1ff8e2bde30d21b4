// The shop's start-up fill with the full lists offered (every record of the content, and 500
// records: 300 items and 200 buildings), then sorting each tab of 500 entries and one recount of
// the tab dots with every entry dotted.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRegistry.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"

namespace {

constexpr int kItems = 300;
constexpr int kBuildings = 200;

// Owns a small farm and the made records for one benchmark run. Call UseMadeRecords, if at all,
// before the first fill; EmptyShop then allows the fill to be repeated on the same farm.
class ShopBench {
public:
    ShopBench() {
        // The registry outlives this object, so the atlases are loaded only when it holds none.
        if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
        engine::Random::InitState(1);
        // Statics outlive a world, so they are reset before the new scene builds its Manager.
        Manager::ResetStatics();
        world_.LoadScene({"Main", 0, [](engine::Scene& scene) {
                              FarmSceneOptions o;
                              o.layout = FarmLayout::Tiny();
                              o.withSaveService = false;
                              BuildFarmScene(scene, o);
                          }});
        Manager& m = manager();
        // Each fill measured by Fill also starts with these two lists empty, as EmptyShop clears
        // them again.
        m.availableItemsForShop.clear();
        m.availableBuildingsForShop.clear();
        m.AllStartStuff(false, 0.02f);
        m.SetOverrideUnlockShop(true);
        world_.StepFrame();
    }

    // Needs the farm scene loaded, since the found Manager is dereferenced directly.
    Manager& manager() { return *world_.scene().FindFirst<Manager>(true); }

    // 300 items over the three tabs that take dots, and 200 buildings.
    void UseMadeRecords() {
        // Call this once per object: a second call would append records with the same ids.
        for (int i = 0; i < kItems; ++i) {
            Item& item = items_.emplace_back();
            item.Id = "bench_" + std::to_string(i);
            item.itemName = "Bench " + std::to_string(i);
            // The remainder deals the items out evenly, 100 to each of the three types: 0 goes to
            // all, 1 to products, 2 to items.
            item.itemType = i % 3 == 0 ? InventorySlots::all : (i % 3 == 1 ? InventorySlots::products : InventorySlots::items);
            item.cost = 1 + i;
            item.purchasable = true;
        }
        for (int i = 0; i < kBuildings; ++i) {
            BuildingData& b = buildings_.emplace_back();
            b.name = "Bench Hut " + std::to_string(i);
            b.buildingName = b.name;
            b.cost = 10 + i;
            b.isObject = true;
        }
        Manager& m = manager();
        // Replaces the content's own records, so the next fill is offered just these 500.
        m.allItemsForShop.clear();
        m.allBuildingsForShop.clear();
        for (const Item& i : items_) m.allItemsForShop.push_back(&i);
        for (const BuildingData& b : buildings_) m.allBuildingsForShop.push_back(&b);
    }

    // Takes every entry away, so the next fill makes them all again.
    void EmptyShop() {
        Manager& m = manager();
        // Objects are destroyed before the lists are cleared, because the lists are how they are
        // reached here. A handle whose object is already gone gives null and is skipped.
        for (const auto& entry : m.shopSlots) {
            if (engine::SceneObject* ob = entry.Get()) engine::Destroy(*ob);
        }
        for (const auto& entry : m.middleSlotHolders) {
            if (engine::Transform* t = entry.slotRef.Get()) engine::Destroy(t->object());
        }
        m.shopSlots.clear();
        m.shopItems.clear();
        m.shopObsWithNotification.clear();
        m.availableItemsForShop.clear();
        m.availableBuildingsForShop.clear();
        m.seedsWithinPopup.clear();
        m.buildingsWithinPopup.clear();
        m.seedHolders.clear();
        m.middleSlotHolders.clear();
        m.allUnlockedItems.clear();
        // A frame is run so that any work the Destroy calls leave for later is done here, while
        // Fill has the clock paused, and not inside the timed fill.
        world_.StepFrame();
    }

    int Entries() { return static_cast<int>(manager().shopItems.size()); }

private:
    // The Manager keeps raw pointers to these records. A deque does not move its elements when it
    // grows at the end, and as both are declared before world_ they are destroyed after it, so the
    // pointers last as long as the Manager.
    std::deque<Item> items_;
    std::deque<BuildingData> buildings_;
    engine::TestWorld world_;
};

void Fill(benchmark::State& state, ShopBench& bench) {
    Manager& m = bench.manager();
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.EmptyShop();
        state.ResumeTiming();
        m.GenerateShopItems();
        entries = bench.Entries();
    }
    state.counters["entries"] = entries;
    // The inverted rate is seconds per entry: 500 entries over 10 iterations in 0.05 s is 100,000
    // a second, reported as 10 microseconds.
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(entries) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ShopFillEveryContentRecord(benchmark::State& state) {
    ShopBench bench;
    Fill(state, bench);
}
BENCHMARK(BM_ShopFillEveryContentRecord)->Unit(benchmark::kMillisecond);

void BM_ShopFill500Records(benchmark::State& state) {
    ShopBench bench;
    bench.UseMadeRecords();
    Fill(state, bench);
}
BENCHMARK(BM_ShopFill500Records)->Unit(benchmark::kMillisecond);

void BM_ShopSortEachTabOf500(benchmark::State& state) {
    ShopBench bench;
    bench.UseMadeRecords();
    Manager& m = bench.manager();
    m.GenerateShopItems();
    const int tab = static_cast<int>(state.range(0));
    // Only the first pass sorts the order the fill left; later passes start from the result of the
    // one before.
    for (auto _ : state) m.SortShopItems(tab);
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(bench.Entries()) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Runs the benchmark four times, with tabs 0 to 3 as the argument.
BENCHMARK(BM_ShopSortEachTabOf500)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ShopRecountDotsOf500(benchmark::State& state) {
    ShopBench bench;
    bench.UseMadeRecords();
    Manager& m = bench.manager();
    m.GenerateShopItems();
    // If some entry has no dot the recount would cover less than its name says, so the run is
    // marked failed and the loop below does not iterate.
    if (static_cast<int>(m.shopObsWithNotification.size()) != bench.Entries()) state.SkipWithError("not every entry is dotted");
    for (auto _ : state) m.CheckShopSlotNotifications();
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(bench.Entries()) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShopRecountDotsOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
