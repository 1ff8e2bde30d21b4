// Saving and restoring a live farm: 200 x 200 bought cells (crops on three quarters of them,
// weeds, fertiliser, floors and fences on some), 200 workers, 1,000 object buildings and 60
// stacks. The snapshot; the encoding at each Brotli quality with its payload and file size;
// the longest frame of an autosave against a plain frame; the quit save's stall; the restore
// from the file read to a running farm. Then the main menu over that farm in all three slots:
// its start, decoding an old text save of the farm, and the return to the menu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/interface/CloudTransitions.h"
#include "game/save/QuitSafeSaver.h"
#include "game/save/SaveEncryption.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveRecordsJson.h"
#include "game/save/SaveSerializer.h"
#include "bench/OwnedFarmScene.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"

namespace {

using Clock = std::chrono::steady_clock;
using R = SaveRecords;
constexpr int kSide = 200;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const BuildingData* Rec(const char* name) { return engine::Content::Shared().Find<BuildingData>("Buildings", name); }

class LiveFarm {
public:
    LiveFarm() : dir_(std::filesystem::temp_directory_path() / "tillfolk-savefarmbench") {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene(OwnedFarmScene(kSide, true));
        world_.StepFrames(30);
        Fill();
        world_.StepFrames(2);
    }
    ~LiveFarm() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Manager& m() { return *world_.scene().FindFirst<Manager>(); }
    SaveManager& save() { return *world_.scene().FindFirst<SaveManager>(true); }
    engine::TestWorld& world() { return world_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Frames until no save runs; the longest one, in ms.
    double LongestFrameUntilSaved() {
        double longest = 0.0;
        for (int i = 0; i < 2000 && SaveManager::saving; ++i) longest = std::max(longest, TimedFrame());
        return longest;
    }
    double TimedFrame() {
        const auto t0 = Clock::now();
        world_.StepFrame();
        return Ms(Clock::now() - t0);
    }

private:
    void Fill() {
        Manager& mm = m();
        engine::Content& content = engine::Content::Shared();
        const auto plants = content.LoadAll<PlantData>("Plants");
        const auto weeds = content.LoadAll<PlantData>("Weeds");
        const auto items = content.LoadAll<Item>("Items");
        const auto dirt = Manager::MakeBuildingRefInTile(Rec("Bag of Dirt"));
        const BuildingData* floors[] = {Rec("Gravel Path"), Rec("Stone Path"), Rec("Wooden Deck")};
        const BuildingData* fertilizer = Rec("Fertilizer");
        const BuildingData* fence = Rec("Wooden Fence");
        const BuildingData* bench = Rec("Bench");
        int buildings = 0;
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                const auto& cell = mm.GetFarmTileAt(x, y);
                if (!cell || cell->isOccupied || cell->isWaterTile) continue;
                const int n = x * kSide + y;
                if (n % 4 != 0) {
                    // A crop, planted and part grown; weeds and fertiliser on some.
                    mm.farmTilemap->SetTile(engine::Vec3i(x, y, 0), mm.farm_Unwatered);
                    cell->isDirt = true;
                    cell->farmData = dirt;
                    const PlantData* crop = plants[static_cast<std::size_t>(n) % 7];
                    mm.CreateSeedObject(cell, crop, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
                    mm.PlantSeed(cell->tilePos, cell);
                    cell->growthAmount = static_cast<float>(n % 50);
                    if (n % 5 == 1) {
                        cell->isWeed = true;
                        mm.CreateSeedObject(cell, weeds[static_cast<std::size_t>(n) % weeds.size()],
                                            engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), false, 0.0f, false, nullptr);
                    }
                    if (n % 7 == 2) mm.PlaceBuilding(*cell, fertilizer, true, true);
                } else if (buildings < 1000 && n % 8 == 0) {
                    mm.CreateBuilding(cell, bench);
                    ++buildings;
                } else if (n % 3 == 0) {
                    mm.PlaceBuilding(*cell, fence, true, true);
                } else {
                    mm.PlaceBuilding(*cell, floors[static_cast<std::size_t>(n) % 3], true, true);
                }
            }
        }
        const engine::Template worker = WorkerTemplate();
        for (int i = 0; i < 200; ++i) {
            engine::SceneObject& ob = world_.scene().Instantiate(
                worker, engine::Vec3(i % kSide + 0.5f, i / kSide * 3 + 0.5f, 0.0f), engine::Quaternion::identity());
            LittleGuy& guy = *ob.GetComponent<LittleGuy>();
            guy.SetLittleGuyType(static_cast<GuyType>(i % 11 + 1), nullptr);
            guy.playerSetName = "Worker " + std::to_string(i);
            mm.littleGuys.emplace_back(guy);
        }
        for (int i = 0; i < 60; ++i)
            mm.inventory.push_back(std::make_shared<Manager::InventoryItem>(
                Manager::InventoryItem{items[static_cast<std::size_t>(i) % items.size()], 10 + i, {}, {}}));
    }

    std::filesystem::path dir_;
    engine::TestWorld world_;
};

LiveFarm& Farm() {
    static LiveFarm farm;
    return farm;
}

R::SaveObject Snapshot() {
    bool main = false, menu = false, complete = false;
    auto records = Farm().save().NewSave(main, menu, complete);
    SaveManager::saving = false;
    return std::move(*records[0]);
}

void BM_NewSaveLiveFarm(benchmark::State& state) {
    LiveFarm& farm = Farm();
    std::size_t cells = 0;
    for (auto _ : state) {
        R::SaveObject o = Snapshot();
        cells = o.saveFilledTilesList->size();
        benchmark::DoNotOptimize(o.saveGoldAmount);
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["workers"] = static_cast<double>(farm.m().littleGuys.size());
}
BENCHMARK(BM_NewSaveLiveFarm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encoding of the live farm's slot record at each Brotli quality.
void BM_EncodeLiveFarmAtBrotliQuality(benchmark::State& state) {
    static const std::vector<std::uint8_t> payload = SaveSerializer::Encode(Snapshot());
    const int quality = static_cast<int>(state.range(0));
    std::size_t compressed = 0;
    for (auto _ : state) {
        const auto bytes = SaveEncryption::Compress(payload, quality);
        compressed = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["payload_bytes"] = static_cast<double>(payload.size());
    // IV, HMAC and the ciphertext, padded to its block.
    state.counters["file_bytes"] = static_cast<double>(48 + (compressed / 16 + 1) * 16);
}
BENCHMARK(BM_EncodeLiveFarmAtBrotliQuality)->DenseRange(1, 11)->Unit(benchmark::kMillisecond)->UseRealTime();

// An autosave's longest frame (the snapshot's, then the file's) against a plain frame.
void BM_AutosaveStall(benchmark::State& state) {
    LiveFarm& farm = Farm();
    double longest = 0.0, plain = 0.0;
    for (auto _ : state) {
        std::vector<double> frames;
        for (int i = 0; i < 15; ++i) frames.push_back(farm.TimedFrame());
        std::sort(frames.begin(), frames.end());
        plain = frames[frames.size() / 2];
        farm.m().autoSaveTimer = farm.m().autoSaveFrequency;
        longest = std::max(farm.TimedFrame(), farm.LongestFrameUntilSaved());
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["plain_frame_ms"] = plain;
}
BENCHMARK(BM_AutosaveStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The quit save: the snapshot, both files encoded on the main thread and both written.
void BM_QuitSaveStall(benchmark::State& state) {
    LiveFarm& farm = Farm();
    double longest = 0.0, total = 0.0;
    for (auto _ : state) {
        // The request's own frame takes the snapshot; the later frames encode and write.
        const auto t0 = Clock::now();
        SaveManager::DoSave(SaveManager::SaveType::Both, true);
        const double request = Ms(Clock::now() - t0);
        longest = std::max(request, farm.LongestFrameUntilSaved());
        total = Ms(Clock::now() - t0);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["stall_total_ms"] = total;
}
BENCHMARK(BM_QuitSaveStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// From the slot file's read to a running farm: a scene that loads the slot, less the same
// scene built without starting a farm.
void BM_RestoreLiveFarm(benchmark::State& state) {
    LiveFarm& farm = Farm();
    farm.m().noSave = true;
    SaveManager::DoSave(SaveManager::SaveType::Main, true);
    farm.LongestFrameUntilSaved();
    const std::filesystem::path dir = farm.dir();
    double restore = 0.0;
    for (auto _ : state) {
        engine::TestWorld bare;
        engine::App::SetDataDir(dir.string());
        auto t0 = Clock::now();
        bare.LoadScene(OwnedFarmScene(kSide, false));
        const double build = Ms(Clock::now() - t0);

        engine::TestWorld world;
        engine::App::SetDataDir(dir.string());
        SaveManager::saving = false;
        t0 = Clock::now();
        world.LoadScene(OwnedFarmScene(kSide, true));
        SaveManager* save = world.scene().FindFirst<SaveManager>(true);
        // The menu comes up over the saved slot; it is chosen at once.
        world.StepFrame();
        if (save->currentSaveSlotSelected == SaveManager::kNoSlot) save->Load(0);
        for (int i = 0; i < 1000 && !save->loaded; ++i) world.StepFrame();
        restore = Ms(Clock::now() - t0) - build;
        if (!save->loaded) state.SkipWithError("the farm did not load");
    }
    state.counters["restore_ms"] = restore;
}
BENCHMARK(BM_RestoreLiveFarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);


// ---- the main menu over that farm in all three slots

// The menu start: the longest frame (each panel decodes its whole file on the main thread) and
// the time until the last panel shows.
void BM_MenuStartWithThreeFullSlots(benchmark::State& state) {
    LiveFarm& farm = Farm();
    farm.m().noSave = false;
    SaveManager::DoSave(SaveManager::SaveType::Main, true);
    farm.LongestFrameUntilSaved();
    const std::filesystem::path dir = farm.dir();
    for (const char* copy : {"1_mainsaveEn.dat", "2_mainsaveEn.dat"})
        std::filesystem::copy_file(dir / "mainsaveEn.dat", dir / copy, std::filesystem::copy_options::overwrite_existing);
    double longest = 0.0, shown = 0.0;
    for (auto _ : state) {
        engine::TestWorld world;
        engine::App::SetDataDir(dir.string());
        SaveManager::saving = false;
        const auto t0 = Clock::now();
        world.LoadScene(OwnedFarmScene(kSide, true));
        SaveManager* save = world.scene().FindFirst<SaveManager>(true);
        const auto lastShown = [&] {
            engine::SceneObject* panel = save->saveSlotsRef.empty() ? nullptr : save->saveSlotsRef.back().Get();
            engine::SceneObject* holder = panel ? panel->FindChild("MainSection/InnerBack/HolderOfFilledSlot") : nullptr;
            return holder && holder->activeSelf();
        };
        for (int i = 0; i < 2000 && !lastShown(); ++i) {
            const auto f0 = Clock::now();
            world.StepFrame();
            longest = std::max(longest, Ms(Clock::now() - f0));
        }
        shown = Ms(Clock::now() - t0);
        if (!lastShown()) state.SkipWithError("the last panel did not show");
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["last_panel_ms"] = shown;
}
BENCHMARK(BM_MenuStartWithThreeFullSlots)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Decoding an old text save of that farm: hexadecimal, Base64, the rotations and the JSON.
void BM_DecodeOldTextSave(benchmark::State& state) {
    SaveManager::rot39Table = std::string("ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210!#$%&()*+,-./:;<");
    const std::string rotated =
        SaveManager::Rot13(SaveManager::Rot47(SaveManager::Rot39(SaveRecordsJson::Write(Snapshot()))));
    std::string hex;
    hex.reserve(rotated.size() * 6);
    char pair[3];
    for (std::size_t i = 0; i < rotated.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(rotated[i]));
        if (i) hex += " 00 ";
        hex += pair;
    }
    for (auto _ : state) {
        if (!SaveManager::IsValidHexForHexToBase64(hex)) state.SkipWithError("not hexadecimal");
        const R::SaveObject o = SaveManager::SaveObjectFromJson(SaveManager::Rot39(SaveManager::Rot47(
            SaveManager::Rot13(SaveManager::Base64Decode(SaveManager::HexToBase64(hex))))));
        benchmark::DoNotOptimize(o.saveGoldAmount);
    }
    state.counters["text_bytes"] = static_cast<double>(hex.size());
    SaveManager::rot39Table.reset();
}
BENCHMARK(BM_DecodeOldTextSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The return to the menu from that farm: the longest frame (the return save of both records on
// the main thread) and the time until the reloaded menu shows the farm's panel. Last: the farm's
// scene is reloaded.
void BM_ReturnToMenuFromTheFarm(benchmark::State& state) {
    LiveFarm& farm = Farm();
    double longest = 0.0, total = 0.0;
    for (auto _ : state) {
        // The other benchmarks' scenes took the instances.
        SaveManager::instance = engine::Ref<SaveManager>(farm.save());
        CloudTransitions::instance = engine::Ref<CloudTransitions>(farm.world().scene().FindFirst<CloudTransitions>(true));
        farm.save().currentSaveSlotSelected = 0;
        farm.save().didntHaveLoadFileAtStart = true;
        const auto t0 = Clock::now();
        farm.m().QuitToMainMenu();
        const auto lastShown = [&] {
            SaveManager* save = farm.world().scene().FindFirst<SaveManager>(true);
            // Slot 0's panel: the farm just saved.
            engine::SceneObject* panel = save && !save->saveSlotsRef.empty() ? save->saveSlotsRef.front().Get() : nullptr;
            engine::SceneObject* holder = panel ? panel->FindChild("MainSection/InnerBack/HolderOfFilledSlot") : nullptr;
            return SaveManager::instance && SaveManager::instance->currentSaveSlotSelected == SaveManager::kNoSlot &&
                   holder && holder->activeSelf();
        };
        for (int i = 0; i < 3000 && !lastShown(); ++i) longest = std::max(longest, farm.TimedFrame());
        total = Ms(Clock::now() - t0);
        if (!lastShown()) state.SkipWithError("the menu did not come back");
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["return_ms"] = total;
}
BENCHMARK(BM_ReturnToMenuFromTheFarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
