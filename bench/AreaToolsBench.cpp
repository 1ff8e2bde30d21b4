// The area tools on a 200 x 200 farm of owned soil with 200 workers and a quarter of its cells
// planted: one frame of the area steps (the drag handler and the frame's area step) while a
// primary drag grows a cell a frame up to 100 x 100, with the planting pop-up open (its cost line
// counts the rectangle again each frame), and in a pergola drag of 10,000 preview cells; one
// confirmation planting that rectangle; and the harvest-mark refresh over 40,000 plants with
// 10,000 marked, as the marks are made, and after half of them are unmarked. A frame has 16.7 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "PlantedFarm.h"

namespace {

constexpr int kSide = 200;
// The drag's side in cells: 100 x 100 gives 10,000, a quarter of the 40,000-cell farm.
constexpr int kDrag = 100;
constexpr int kWorkers = 200;
constexpr float kDt = 1.0f / 60.0f;

// The farm the drag, pop-up and confirmation benchmarks work on: a loaded scene with crops, seeds
// in hand and the primary button held down. The input, random and data directory settings it
// changes are global to the process, not its own.
class SoilFarm {
public:
    SoilFarm() : dir_(std::filesystem::temp_directory_path() / "tillfolk-areatoolsbench") {
        std::filesystem::create_directories(dir_);
        // Statics, the random seed and the data directory are set before the scene loads, so the
        // scene is built from a known state and the game's data directory is the temporary one
        // that the destructor removes.
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene({"Main", 0, [](engine::Scene& scene) {
                              FarmSceneOptions o;
                              o.layout = FarmLayout::Tiny();
                              o.layout.farm = {0, 0, kSide, kSide};
                              // Farm, owned land and dirt are one rectangle, so the whole grid is
                              // owned soil.
                              o.layout.owned = o.layout.farm;
                              o.layout.dirt = o.layout.farm;
                              o.layout.watered = {0, 0, 0, 0};
                              o.layout.pond = {0, 0, 0, 0};
                              o.layout.storageCell = {kSide - 2, kSide - 2};
                              o.layout.workerCells.clear();
                              // One worker to a cell along the top row, from (0, 199) to (199,
                              // 199); more workers than kSide would wrap round and share cells.
                              for (int i = 0; i < kWorkers; ++i) o.layout.workerCells.emplace_back(i % kSide, kSide - 1);
                              o.layout.cameraClampX = {0.0f, static_cast<float>(kSide)};
                              o.layout.cameraClampY = {0.0f, static_cast<float>(kSide)};
                              BuildFarmScene(scene, o);
                          }});
        // The scene runs for half a second's worth of frames at 60 a second before the Manager is
        // changed by hand.
        world_.StepFrames(30);
        Manager& mm = m();
        mm.SetGoldCurrency(1 << 30);
        // A quarter of the cells hold a planted crop.
        const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                // The diagonal pattern takes 50 cells of each column, 10,000 in all: with x = 1
                // they are y = 3, 7, 11 and so on. The crops are thus spread evenly under whatever
                // rectangle is dragged.
                if ((x + y) % 4 != 0) continue;
                const auto& cell = mm.GetFarmTileAt(x, y);
                mm.CreateSeedObject(cell, wheat, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
                mm.PlantSeed(cell->tilePos, cell);
            }
        const Item* seed = engine::Content::Shared().FindById<Item>("Items", "wheat_seed");
        mm.plantToPlant = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{seed, 100, {}, {}});
        // The inventory and plantToPlant share one stack object, so a change to its amount through
        // either shows in both.
        mm.inventory.push_back(mm.plantToPlant);
        mm.cs_Empty = false;
        mm.overOwnedLand = true;
        // The primary button held (not going down) for every step that reads it.
        engine::InputScript::PressMouse(0);
        engine::Input::NewFrame();
        engine::Input::NewFrame();
    }
    ~SoilFarm() {
        engine::InputScript::ReleaseMouse(0);
        engine::Input::NewFrame();
        // The error_code overload reports a failed removal without throwing, which matters inside
        // a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Searches the scene on each call and needs a Manager to be there. The benchmarks take the
    // reference once, ahead of their loops, so the search is not timed.
    Manager& m() { return *world_.scene().FindFirst<Manager>(); }
    engine::TestWorld& world() { return world_; }

private:
    std::filesystem::path dir_;
    engine::TestWorld world_;
};

SoilFarm& Farm() {
    // Built on the first call and kept until the program ends, so the costly set-up happens once
    // and outside the timed loops. As the benchmarks share it, each must close its drag or pop-up
    // before it returns.
    static SoilFarm farm;
    return farm;
}

// The drag restarts at the corner and grows one cell each way a frame, to 100 x 100.
void DragFrames(benchmark::State& state, bool pergola) {
    SoilFarm& farm = Farm();
    Manager& m = farm.m();
    m.areaPlant = !pergola;
    m.placingPergola = pergola;
    m.buildingToPlace = pergola ? engine::Content::Shared().Find<BuildingData>("Buildings", "Pergola") : nullptr;
    m.placable = true;
    int size = 0;
    for (auto _ : state) {
        // A new drag begins whenever size is back at 0, inside the timed loop. Size 0 covers the
        // single cell (0, 0), size 99 reaches (99, 99), and the next frame starts over, so the
        // reported time is an average over the growing rectangle.
        if (size == 0) m.StartAreaDrag(engine::Vec3i(0, 0, 0), false);
        const engine::Vec3i cell(size, size, 0);
        m.AreaPlantingNMarkingHandler(cell, engine::Vec3(cell) + engine::Vec3(0.5f, 0.5f, 0.0f), false, true, false, false,
                                      false, false);
        m.Update_AreaDragHandler(kDt);
        size = (size + 1) % kDrag;
    }
    m.ap_startedDrag = false;
    m.placingPergola = false;
    m.buildingToPlace = nullptr;
    // One more step with the flags cleared lets the handler see that the drag is over before
    // another benchmark uses the farm.
    m.Update_AreaDragHandler(kDt);
    // A fixed figure printed beside the result for comparison: one frame at 60 a second. It is not
    // measured.
    state.counters["frame_ms_budget"] = 16.7;
}

void BM_AreaPlantingDragFrame(benchmark::State& state) { DragFrames(state, false); }
void BM_PergolaDragFrame(benchmark::State& state) {
    // Measured at its full 100 x 100 cells.
    SoilFarm& farm = Farm();
    Manager& m = farm.m();
    m.placingPergola = true;
    m.buildingToPlace = engine::Content::Shared().Find<BuildingData>("Buildings", "Pergola");
    m.StartAreaDrag(engine::Vec3i(0, 0, 0), false);
    // The end cell is written directly, without the mouse handler, so the rectangle has its full
    // size from the first timed frame.
    m.ap_endPos = engine::Vec3i(kDrag - 1, kDrag - 1, 0);
    for (auto _ : state) m.Update_AreaDragHandler(kDt);
    // Read while the drag is still on, since the lines below end it.
    state.counters["preview_cells"] = static_cast<double>(m.overlayTilemap->tileCount());
    m.ap_startedDrag = false;
    m.placingPergola = false;
    m.buildingToPlace = nullptr;
    m.Update_AreaDragHandler(kDt);
}

void BM_AreaPlantingPopupFrame(benchmark::State& state) {
    SoilFarm& farm = Farm();
    Manager& m = farm.m();
    m.areaPlant = true;
    m.ap_buySeeds = true;
    m.ap_buySeedsAltered = true;
    m.ap_startPos = engine::Vec3i(0, 0, 0);
    m.ap_endPos = engine::Vec3i(kDrag - 1, kDrag - 1, 0);
    // No drag running but a confirmation awaited: the state in which the step shows the pop-up.
    // Opening it is done once before the loop, so only the frames with it already open are timed.
    m.ap_startedDrag = false;
    m.ap_waitingForConfirm = true;
    m.Update_AreaDragHandler(kDt);  // opens the pop-up
    for (auto _ : state) m.Update_AreaDragHandler(kDt);
    m.ap_waitingForConfirm = false;
    m.Update_AreaDragHandler(kDt);
}

// Times AP_ConfirmPlant alone. Each iteration must start from the same unplanted rectangle, so the
// farm is put back with the timer paused.
void BM_AreaPlantingConfirm100x100(benchmark::State& state) {
    SoilFarm& farm = Farm();
    Manager& m = farm.m();
    m.ap_buySeeds = true;
    m.ap_startPos = engine::Vec3i(0, 0, 0);
    m.ap_endPos = engine::Vec3i(kDrag - 1, kDrag - 1, 0);
    int scheduled = 0;
    for (auto _ : state) {
        m.AP_ConfirmPlant();
        state.PauseTiming();
        // Taken before the reset below sets the amount to 0; the counter therefore shows the seeds
        // in use after the last confirmation.
        scheduled = m.plantToPlant_CurrentInUseAmount;
        // Back to the rectangle before: nothing pending, the cells free.
        m.StopAllRoutines();
        for (int x = 0; x < kDrag; ++x)
            for (int y = 0; y < kDrag; ++y) m.GetFarmTileAt(x, y)->isOccupied = false;
        m.plantToPlant_CurrentInUseAmount = 0;
        // Back to the stack size the farm was built with.
        m.plantToPlant->amountInStack = 100;
        state.ResumeTiming();
    }
    state.counters["seeds"] = scheduled;
}

BENCHMARK(BM_AreaPlantingDragFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AreaPlantingPopupFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PergolaDragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaPlantingConfirm100x100)->Unit(benchmark::kMillisecond);

// ---- the harvest marks over 40,000 plants

PlantedFarm& Planted() {
    static PlantedFarm farm;
    // A static initialiser, so the marker template and the marks are set up once, after the farm
    // above it exists.
    static const bool marked = [] {
        farm.m->harvestMarkerTemplate = engine::Template("HarvestMark", [](engine::SceneObject& root) {
            root.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Sprite::Placeholder("harvestMark"));
        });
        // Fills 50 whole rows of 200 cells, four rows apart: i = 401 gives x = 1 and y = 401 / 200
        // * 4 = 8, and the last, i = 9999, gives (199, 196).
        for (int i = 0; i < 10000; ++i) farm.m->GetFarmTileAt(i % kSide, i / kSide * 4)->isMarkedForHarvest = true;
        return true;
    }();
    (void)marked;
    return farm;
}

void BM_HarvestMarksMade(benchmark::State& state) {
    PlantedFarm& farm = Planted();
    Manager& m = *farm.m;
    for (auto _ : state) {
        m.ap_wasMarked = true;
        m.Update_HarvestMarks();
        state.PauseTiming();
        // Only the mark objects go; isMarkedForHarvest stays true on the cells, so the next
        // refresh has the same 10,000 marks to make. The frame step lets the engine process the
        // destroyed objects before timing resumes.
        for (const auto& cell : m.tileData)
            if (engine::SceneObject* mark = cell->HarvestMark.Get()) engine::Destroy(*mark);
        farm.world.StepFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_HarvestMarksHalfUnmarked(benchmark::State& state) {
    PlantedFarm& farm = Planted();
    Manager& m = *farm.m;
    m.ap_wasMarked = true;
    // An untimed refresh first, so the marks exist before half the cells are unmarked.
    m.Update_HarvestMarks();
    // Even i means even x, as a row has 200 cells, so every other cell of each marked row loses
    // its flag and 5,000 keep it. The flags change only here, not between iterations.
    for (int i = 0; i < 10000; i += 2) m.GetFarmTileAt(i % kSide, i / kSide * 4)->isMarkedForHarvest = false;
    for (auto _ : state) {
        m.ap_wasMarked = true;
        m.Update_HarvestMarks();
    }
    // The flags are restored because Planted() is shared and the library may call this function
    // several times while it settles the iteration count; each call has to begin with all 10,000
    // marked.
    for (int i = 0; i < 10000; i += 2) m.GetFarmTileAt(i % kSide, i / kSide * 4)->isMarkedForHarvest = true;
    state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_HarvestMarksMade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarvestMarksHalfUnmarked)->Unit(benchmark::kMillisecond);

}  // namespace
