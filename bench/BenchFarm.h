#pragma once
// The authored farm scene for benchmarks: started, and stepped past the start-up's delayed calls
// and the first path-finder scan. Its data folder is a fresh temporary one, removed at the end.
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"

class BenchFarm {
public:
    explicit BenchFarm(const std::string& name) : dir_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::create_directories(dir_);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene(FarmSceneDefinition());
        world_.StepFrames(120);
    }
    ~BenchFarm() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    BenchFarm(const BenchFarm&) = delete;
    BenchFarm& operator=(const BenchFarm&) = delete;

    engine::TestWorld& world() { return world_; }
    Manager& manager() { return *world_.scene().FindFirst<Manager>(); }

private:
    std::filesystem::path dir_;
    // Made after the folder is named and before it is set: a new world resets the app's folder.
    engine::TestWorld world_;
};
