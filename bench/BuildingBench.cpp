// Building on a 200 x 200 farm, all of it owned: placing 1,000 object buildings and 1,000 floor
// cells as the player pays for them, then listing and removing them all from the destruction
// list (the frame that follows each batch runs the path-finder rescans they asked for); and one
// edit-layer recomputation with every cell planted and 1,000 buildings standing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "bench/OwnedBenchFarm.h"
#include "game/shared/BuildingData.h"
#include "game/shared/PlantData.h"

namespace {

constexpr int kSide = 200;
// Fills a block of 100 by 10 cells: index 0 is (20, 20), index 250 is (70, 22) and index 999 is
// (119, 29).
constexpr int kBatch = 1000;

class OwnedFarm : public OwnedBenchFarm {
public:
    // 1 << 30 is 1,073,741,824, the largest power of two a signed 32-bit int can hold.
    OwnedFarm() : OwnedBenchFarm("tillfolk-buildingbench", kSide, 30, 1.0 / 60.0) { m().SetGoldCurrency(1 << 30); }

    // Cell i of the batch, clear of the starting dirt, pond and market in the corner.
    std::shared_ptr<Manager::FarmTileData> Cell(int i) { return m().GetFarmTileAt(20 + i % 100, 20 + i / 100); }
    static const BuildingData* Rec(const char* name) { return engine::Content::Shared().Find<BuildingData>("Buildings", name); }

    void PlaceBatch(const BuildingData* building) {
        for (int i = 0; i < kBatch; ++i) m().FullBuildingPlacement(Cell(i), building, true, true, true, false);
        // Belongs to the batch, so the work the placements put off to the next frame is timed with
        // them.
        world_.StepFrame();
    }
    // The flag goes in once as is and once negated, so a call asks for either floors or object
    // buildings. Listing, sorting and destroying must stay in this order, as the last step works
    // from the list.
    void DestroyBatch(bool floors) {
        Manager& mm = m();
        for (int i = 0; i < kBatch; ++i) mm.AddBuildingToDestructionList(Cell(i), false, false, floors, !floors);
        mm.SortDestructionList();
        mm.DestroyAllBuildingsInDestructionList();
        world_.StepFrame();
    }

private:
};

// Built on the first call and then shared by all the benchmarks here, so whatever one leaves on
// the cells is there for the next.
OwnedFarm& Farm() {
    static OwnedFarm farm;
    return farm;
}

void Place(benchmark::State& state, const char* record, bool floors) {
    OwnedFarm& farm = Farm();
    farm.m().DestructionModeButton();
    for (auto _ : state) {
        farm.PlaceBatch(OwnedFarm::Rec(record));
        // The clearing is untimed, but the next iteration places on the same 1,000 cells and needs
        // them empty.
        state.PauseTiming();
        farm.DestroyBatch(floors);
        state.ResumeTiming();
    }
    farm.m().DestructionModeButton();
    // Counts buildings rather than batches: 10 iterations report 10,000 items.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Remove(benchmark::State& state, const char* record, bool floors) {
    OwnedFarm& farm = Farm();
    farm.m().DestructionModeButton();
    for (auto _ : state) {
        // The mirror of Place: here the placing and the record lookup are untimed, and the removal
        // with its frame is measured.
        state.PauseTiming();
        farm.PlaceBatch(OwnedFarm::Rec(record));
        state.ResumeTiming();
        farm.DestroyBatch(floors);
    }
    farm.m().DestructionModeButton();
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_PlaceObjectBuildings(benchmark::State& state) { Place(state, "Bench", false); }
void BM_ListAndRemoveObjectBuildings(benchmark::State& state) { Remove(state, "Bench", false); }
void BM_PlaceFloorCells(benchmark::State& state) { Place(state, "Stone Path", true); }
void BM_ListAndRemoveFloorCells(benchmark::State& state) { Remove(state, "Stone Path", true); }
BENCHMARK(BM_PlaceObjectBuildings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAndRemoveObjectBuildings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceFloorCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAndRemoveFloorCells)->Unit(benchmark::kMillisecond);

// Leaves its crops and buildings standing on the shared farm, so it is registered after the batch
// benchmarks, which need free cells.
void BM_EditLayerRecompute40000Plants(benchmark::State& state) {
    OwnedFarm& farm = Farm();
    Manager& m = farm.m();
    const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            const auto& cell = m.GetFarmTileAt(x, y);
            // The library may enter this function several times to settle the iteration count;
            // cells planted by an earlier entry are skipped.
            if (!cell->cropData) m.CreateSeedObject(cell, wheat, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
        }
    // Five full rows, y 150 to 154: index 999 lands on (199, 154).
    for (int i = 0; i < kBatch; ++i) m.CreateBuilding(m.GetFarmTileAt(i % kSide, 150 + i / kSide), OwnedFarm::Rec("Bench"));
    m.sorting = true;
    int layer = 1;
    for (auto _ : state) {
        m.sortingGroup = layer;
        m.Update_SortingLayerHandler();
        // Alternates 1 and 2 (3 - 1 = 2, 3 - 2 = 1), so each pass gets a different group from the
        // pass before.
        layer = 3 - layer;
    }
    // One item is a whole recomputation, not one plant.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditLayerRecompute40000Plants)->Unit(benchmark::kMillisecond);

}  // namespace
