// The menus on a 200 x 200 owned farm with 200 workers, 200 worker rows and 500 stacks in the
// inventory: all ten full panels and the four side menus opened in one frame, the farm stepped
// until every panel and the side bar have come to rest, then all closed the same way. Reports the
// mean and worst frame (the farm's whole frame, the interface's layout included) while panels
// slide, against a 16.7 ms frame; the frames until all is done; and the allocations per frame of
// the stepping after the first cycle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchStacks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/ui/Canvas.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"

namespace {

constexpr int kSide = 200;
constexpr int kWorkers = 200;
constexpr int kStacks = 500;
constexpr int kMaxFrames = 600;

class MenuFarm {
public:
    MenuFarm() : dir_(std::filesystem::temp_directory_path() / "tillfolk-menubench") {
        std::filesystem::create_directories(dir_);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene({"Main", 0, [](engine::Scene& scene) {
                              FarmSceneOptions o;
                              o.layout = FarmLayout::Tiny();
                              o.layout.farm = {0, 0, kSide, kSide};
                              o.layout.owned = o.layout.farm;
                              o.layout.workerCells.clear();
                              for (int i = 0; i < kWorkers; ++i) o.layout.workerCells.emplace_back(i % kSide, kSide / 2);
                              o.layout.cameraClampX = {0.0f, static_cast<float>(kSide)};
                              o.layout.cameraClampY = {0.0f, static_cast<float>(kSide)};
                              BuildFarmScene(scene, o);
                          }});
        // Past the splash.
        world_.StepFrames(200);
        Manager& mm = m();
        items_ = AddBenchStacks(mm, kStacks);
        engine::SceneObject* rows = mm.littleGuyMenuMain ? mm.littleGuyMenuMain.Get() : &world_.scene().CreateObject("Rows");
        while (mm.littleGuySlots.size() < static_cast<std::size_t>(kWorkers)) {
            mm.littleGuySlots.push_back({engine::Ref<engine::SceneObject>(world_.scene().CreateObject("Row", rows)), {}});
        }
        world_.StepFrame();
    }
    ~MenuFarm() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Manager& m() { return *world_.scene().FindFirst<Manager>(); }
    engine::TestWorld& world() { return world_; }

private:
    std::filesystem::path dir_;
    std::vector<Item> items_;
    engine::TestWorld world_;
};

MenuFarm& Farm() {
    static MenuFarm farm;
    return farm;
}

// Every full panel's toggle and every side menu's, in one frame.
void ToggleAll(Manager& m) {
    m.Settings_ClosePause();
    m.Settings_CloseSettings();
    m.Settings_CloseControls();
    m.Settings_CloseExit();
    m.Settings_CloseOther();
    m.Settings_CloseSaveResetConfirmation();
    m.Settings_CloseCredits();
    m.Settings_CloseSaveSlots();
    m.Settings_CloseDeleteSaves();
    m.Settings_CloseJournal();
    m.OpenInventory();
    m.OpenLittleGuyMenu();
    m.OpenShopMenu();
    m.OpenAnimalMenu();
}

struct Steps {
    int frames = 0;
    double total = 0.0, worst = 0.0;
};

// Steps until no panel and no side bar moves; frame times in milliseconds.
Steps StepUntilDone(MenuFarm& farm) {
    Manager& m = farm.m();
    Steps s;
    while ((!m.currentlyMoving.empty() || m.sideBarSliding) && s.frames < kMaxFrames) {
        const auto t0 = std::chrono::steady_clock::now();
        farm.world().StepFrame();
        engine::Canvas::ForceUpdateCanvases();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        s.total += ms;
        s.worst = std::max(s.worst, ms);
        ++s.frames;
    }
    return s;
}

void BM_MenusOpenAllAndCloseAll(benchmark::State& state) {
    MenuFarm& farm = Farm();
    Manager& m = farm.m();
    // A first cycle warms up what the panels make once.
    ToggleAll(m);
    StepUntilDone(farm);
    ToggleAll(m);
    StepUntilDone(farm);

    // The farm's own frames with no menu moving, to hold the menus' frames against.
    const std::uint64_t idleBefore = AllocationCount();
    for (int i = 0; i < 60; ++i) farm.world().StepFrame();
    const double idleAllocs = static_cast<double>(AllocationCount() - idleBefore) / 60.0;

    Steps all;
    int cycles = 0, openFrames = 0;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        ToggleAll(m);
        std::uint64_t before = AllocationCount();
        const Steps open = StepUntilDone(farm);
        allocs += AllocationCount() - before;
        ToggleAll(m);
        before = AllocationCount();
        const Steps close = StepUntilDone(farm);
        allocs += AllocationCount() - before;
        all.frames += open.frames + close.frames;
        all.total += open.total + close.total;
        all.worst = std::max({all.worst, open.worst, close.worst});
        openFrames += open.frames;
        ++cycles;
    }
    state.counters["frame_ms_mean"] = all.frames ? all.total / all.frames : 0.0;
    state.counters["frame_ms_worst"] = all.worst;
    state.counters["frame_ms_budget"] = 16.7;
    state.counters["frames_to_open"] = cycles ? static_cast<double>(openFrames) / cycles : 0.0;
    state.counters["frames_per_cycle"] = cycles ? static_cast<double>(all.frames) / cycles : 0.0;
    state.counters["allocs_per_frame"] = all.frames ? static_cast<double>(allocs) / all.frames : 0.0;
    state.counters["allocs_per_idle_frame"] = idleAllocs;
}
BENCHMARK(BM_MenusOpenAllAndCloseAll)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
