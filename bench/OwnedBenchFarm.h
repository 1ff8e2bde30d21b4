#pragma once
// The farm scene on a square farm of `side` cells, all of it owned, loaded and stepped past its
// start for a benchmark, with a fresh data folder of its own (removed at the end). Benchmarks
// derive from it and reach the world through world_.
#include <filesystem>
#include <string>

#include "bench/OwnedFarmScene.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"

class OwnedBenchFarm {
public:
    OwnedBenchFarm(const std::string& folder, int side, int frames, double frameSeconds)
        : dir_(std::filesystem::temp_directory_path() / folder) {
        std::filesystem::create_directories(dir_);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene(OwnedFarmScene(side));
        world_.StepFrames(frames, frameSeconds);
    }
    ~OwnedBenchFarm() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    OwnedBenchFarm(const OwnedBenchFarm&) = delete;
    OwnedBenchFarm& operator=(const OwnedBenchFarm&) = delete;

    Manager& m() { return *world_.scene().FindFirst<Manager>(true); }
    engine::TestWorld& world() { return world_; }

protected:
    std::filesystem::path dir_;
    // Made after the folder is named and before it is set: a new world resets the app's folder.
    engine::TestWorld world_;
};
