#pragma once
// The farm as `tillfolk --screenshot` draws it off-screen, for the screenshot tests: a fresh
// folder for the pictures and the farm's data, the content and art bound anew, the game's
// statics reset, and the farm run past its opening splash.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/SdlGameFonts.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"

class OffscreenFarm {
public:
    // The folder "tillfolk-<name>-<pid>" made empty, with the game's data folder inside; false
    // when the art could not be bound.
    static bool Prepare(const std::string& name, std::filesystem::path& dir) {
        dir = std::filesystem::temp_directory_path() / ("tillfolk-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::App::SetDataDir((dir / "data").string());
        engine::Content::Shared().Clear();
        engine::SpriteRegistry::Global().Clear();
        if (GameArt::LoadAtlases() <= 0) return false;
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(2024);
        return true;
    }

    // The farm scene run 3 s, past the opening splash; with realFonts its texts are drawn in the
    // game's faces, as the game draws them.
    explicit OffscreenFarm(bool realFonts = false) : session(engine::SdlSession::Mode::Offscreen) {
        if (realFonts) RegisterSdlGameFonts();
        session.Attach(world);
        world.LoadScene(FarmSceneDefinition());
        driver.RunFor(3.0);
    }
    void Shot(const std::filesystem::path& file) {
        session.renderer().Render(world);
        session.WriteScreenshot(file);
    }

    engine::SdlSession session;
    engine::World world;
    engine::HeadlessDriver driver{world};
};
