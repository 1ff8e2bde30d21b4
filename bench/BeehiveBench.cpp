// Beehives on a 200 x 200 farm, all of it owned, planted and watered (three pollen kinds in
// stripes, growing far beyond a run): 50 grand hives with their 250 bees flying, hovering and
// staying home, and every hive's panel open so the bee pictures crawl while their bees are in.
// The workers and the farm's own loop are off. Frames of 0.02 s; measured as the time per bee
// per frame (the hives' own code held still) and per hive per frame with its boost pass and
// panel bees (the bees held still), with the allocations per frame after the warm-up. The
// range overlay's count at the largest radius (a hive raised to level 2 in place: range 7, a
// 15 x 15 square) with a rescan, as hovering does, and without, as placing does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/OwnedFarmScene.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/production/Bee.h"
#include "game/production/BeeUIWiggle.h"
#include "game/production/Beehive.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr int kSide = 200;
constexpr double kStep = 0.02;
constexpr int kHives = 50;
// The hives raised in place fly 2 + 5 cells: the overlay's radius is twice that.
constexpr int kLargestRadius = 14;

class HiveFarm {
public:
    HiveFarm() : dir_(std::filesystem::temp_directory_path() / "tillfolk-hivebench") {
        std::filesystem::create_directories(dir_);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene(OwnedFarmScene(kSide));
        world_.StepFrames(30, kStep);
        Manager& mm = m();
        for (const auto& g : mm.littleGuys)
            if (g) g->object().SetActive(false);

        // Every cell planted and watered, the kinds in stripes of three columns. The crops are
        // their cell records alone (the farm's loop that would draw them is off), so a frame
        // is the hives' and bees' own code and not 40 000 crop pictures.
        const char* kinds[] = {"Plant_Wheat", "Plant_Wildflower", "Tree_Oak"};
        for (int i = 0; i < 3; ++i) {
            crops_[i] = *engine::Content::Shared().Find<PlantData>("Plants", kinds[i]);
            crops_[i].growthTimeInSeconds = 1.0e6f;
            crops_[i].treeTrunkSprite = nullptr;
            crops_[i].treeShadowSprite = nullptr;
        }
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                const auto& cell = Cell(x, y);
                if (!cell || cell->buildRef.Get() || cell->objectRef) continue;
                cell->isDirt = true;
                cell->valuesSet = true;
                cell->isPlanted = true;
                cell->isWatered = true;
                cell->waterAmount = 1;
                cell->cropData = &crops_[(x / 3) % 3];
            }

        // Grand hives 18 cells apart, each panel open.
        for (int i = 0; i < kHives; ++i) {
            Beehive& hive = Place("Grand Beehive", 10 + 18 * (i % 10), 20 + 30 * (i / 10));
            hives_.push_back(&hive);
        }
        mm.SetEnabled(false);
        world_.StepFrames(2, kStep);
        for (Beehive* h : hives_) {
            if (h->lvl != 2 || h->bees.size() != 5) throw std::runtime_error("not a grand hive with five bees");
            h->EnableUINoNotif();
        }
        // The raised-in-place hive the overlay measures on: range 7.
        overlayHive_ = hives_.front();
    }
    ~HiveFarm() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Manager& m() { return *world_.scene().FindFirst<Manager>(true); }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }
    void Frame() { world_.StepFrame(kStep); }
    // Only the hives' code or only the bees' code runs.
    void Hold(bool hives, bool bees) {
        for (Beehive* h : hives_) {
            h->SetEnabled(!hives);
            for (const auto& b : h->bees) b->SetEnabled(!bees);
        }
    }
    int BeeCount() const { return kHives * 5; }
    std::vector<Beehive*> Hives() const { return hives_; }
    std::vector<Bee*> Bees() const {
        std::vector<Bee*> out;
        for (Beehive* h : hives_)
            for (const auto& b : h->bees) out.push_back(b.Get());
        return out;
    }
    HoneyPercentDisplayer& Overlay() {
        overlayHive_->honeyPercentDisplayer->object().SetActive(true);
        return *overlayHive_->honeyPercentDisplayer;
    }
    engine::Vec3i OverlayCentre() const { return overlayHive_->homePos; }

private:
    Beehive& Place(const char* record, int x, int y) {
        const auto& cell = Cell(x, y);
        // Room for the hive: its cell without a crop.
        cell->cropData = nullptr;
        cell->isPlanted = false;
        const BuildingData* r = engine::Content::Shared().Find<BuildingData>("Buildings", record);
        if (!r) throw std::runtime_error(std::string("no building record ") + record);
        m().FullBuildingPlacement(cell, r, true, true, true, false);
        engine::Transform* t = cell->buildRef.Get();
        Beehive* hive = t ? t->object().GetComponent<Beehive>() : nullptr;
        if (!hive) throw std::runtime_error(std::string("not placed: ") + record);
        return *hive;
    }

    std::filesystem::path dir_;
    engine::TestWorld world_;
    PlantData crops_[3];
    std::vector<Beehive*> hives_;
    Beehive* overlayHive_ = nullptr;
};

HiveFarm& Farm() {
    static HiveFarm farm;
    return farm;
}

// Warm-up: 40 s, past a boost pass and several trips of every bee.
constexpr int kWarmUp = 2000;

void Frames(benchmark::State& state, bool holdHives, bool holdBees, int perFrameUnits) {
    HiveFarm& f = Farm();
    f.Hold(false, false);
    for (int i = 0; i < kWarmUp; ++i) f.Frame();
    f.Hold(holdHives, holdBees);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        f.Frame();
        allocs += AllocationCount() - before;
    }
    f.Hold(false, false);
    state.counters["units"] = perFrameUnits;
    state.counters["per_unit_frame"] = benchmark::Counter(
        static_cast<double>(perFrameUnits) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

// 250 bees flying and hovering, the hives held still.
void BM_HiveFrame_250Bees(benchmark::State& s) { Frames(s, true, false, Farm().BeeCount()); }
// 50 hives with their boost passes and panel bees, the bees held still where they were.
void BM_HiveFrame_50Hives(benchmark::State& s) { Frames(s, false, true, kHives); }
// Both: the frame as it plays.
void BM_HiveFrame_All(benchmark::State& s) { Frames(s, false, false, kHives); }
// Nothing of the hives runs: what the frames above carry besides them.
void BM_HiveFrame_HeldStill(benchmark::State& s) { Frames(s, true, true, kHives); }

// The bees' and the hives' own per-frame code called directly, the rest of the frame left out
// (the frames above carry the whole scene, whose cost on a busy machine hides theirs): each
// bee's flight step and, while it hovers, its 0.02 s hover step; each hive's frame and late
// frame with its panel's bee pictures. Game time stands still here, so the boost pass and the
// fills only start (a pass every 1500 calls), their ticks being the frames' routines.
void BM_HiveCode_PerBee(benchmark::State& state) {
    HiveFarm& f = Farm();
    for (int i = 0; i < kWarmUp; ++i) f.Frame();
    const std::vector<Bee*> bees = f.Bees();
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        for (Bee* b : bees) {
            b->OnFrame();
            if (b->IsInvoking("AnimationTime")) b->AnimationTime();
        }
        allocs += AllocationCount() - before;
    }
    state.counters["per_bee_frame"] = benchmark::Counter(static_cast<double>(bees.size()) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_HiveCode_PerHive(benchmark::State& state) {
    HiveFarm& f = Farm();
    for (int i = 0; i < kWarmUp; ++i) f.Frame();
    const std::vector<Beehive*> hives = f.Hives();
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        for (Beehive* h : hives) {
            h->OnFrame();
            for (const Beehive::BeeInHive& e : h->beeInHive)
                if (e.beeOb && e.beeOb->activeInHierarchy()) e.wiggleScriptScr->OnFrame();
            h->OnLateFrame();
        }
        allocs += AllocationCount() - before;
    }
    state.counters["per_hive_frame"] = benchmark::Counter(static_cast<double>(hives.size()) * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_HiveOverlay_Radius14_Rescan(benchmark::State& state) {
    HoneyPercentDisplayer& o = Farm().Overlay();
    const engine::Vec3i c = Farm().OverlayCentre();
    for (auto _ : state) o.CheckOnTiles(c, false, kLargestRadius, true);
    state.counters["cells"] = static_cast<double>(o.scannedTiles.size());
}

void BM_HiveOverlay_Radius14_Placing(benchmark::State& state) {
    HoneyPercentDisplayer& o = Farm().Overlay();
    const engine::Vec3i c = Farm().OverlayCentre();
    o.CheckOnTiles(c, true, kLargestRadius, false);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        o.CheckOnTiles(c, true, kLargestRadius, false);
        allocs += AllocationCount() - before;
    }
    state.counters["cells"] = static_cast<double>(o.scannedTiles.size());
    state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_HiveFrame_250Bees)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiveFrame_50Hives)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiveFrame_All)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiveFrame_HeldStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiveCode_PerBee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiveCode_PerHive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiveOverlay_Radius14_Rescan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiveOverlay_Radius14_Placing)->Unit(benchmark::kMicrosecond);
