// The production machines placed on the farm and drawn off-screen as `tillfolk --screenshot`
// draws it: the start logs no missing picture or clip for any of them, and the picture is kept
// for a look (TILLFOLK_MACHINES_SHOT names where).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"
#include "game/farm/Manager.h"
#include "game/production/JuiceBarrel.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/shared/BuildingData.h"

namespace {

namespace fs = std::filesystem;

// Puts nine production buildings on a freshly loaded farm, lets them run, and fails if a captured
// warning speaks of something not found or of a missing clip. The shared content, sprites and game
// statics are reset first, so that earlier tests in the same process do not colour the result. The
// picture is only checked for being there; its contents are left to the eye.
TEST(MachinesScreenshot, EveryMachineStandsOnTheFarmWithItsPicturesAndSounds) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tillfolk-machineshot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::App::SetDataDir((dir / "data").string());
    engine::Content::Shared().Clear();
    engine::SpriteRegistry::Global().Clear();
    ASSERT_GT(GameArt::LoadAtlases(), 0);
    Manager::ResetStatics();
    SaveManager::saving = false;
    // A fixed seed repeats the farm's random draws, so pictures from two runs can be compared.
    engine::Random::InitState(2024);
    const char* env = std::getenv("TILLFOLK_MACHINES_SHOT");
    // The variable names the picture file itself, not a folder to put it in.
    const fs::path shot = env ? fs::path(env) : dir / "machines.png";
    {
        // Stands before the session and the world so that warnings logged while the scene loads
        // are captured too, not just those from the placed machines.
        engine::LogCapture log;
        engine::SdlSession session(engine::SdlSession::Mode::Offscreen);
        engine::World world;
        session.Attach(world);
        world.LoadScene(FarmSceneDefinition());
        engine::HeadlessDriver(world).RunFor(3.0);  // past the opening splash
        Manager& m = *world.scene().FindFirst<Manager>();
        struct Spot {
            const char* building;
            int x, y;
        };
        for (const Spot s : {Spot{"Keg", -5, 3}, Spot{"Cooking Pot", -4, 3}, Spot{"Compost Heap", -3, 3},
                             Spot{"Seed Drone", 1, -1}, Spot{"Big Sprinkler", -2, 0}, Spot{"Grand Sprinkler", -5, -3},
                             Spot{"Great Sprinkler", -5, 0}, Spot{"Sprinkler", -5, 1}, Spot{"Fish Trap", 3, 2}}) {
            const BuildingData* b = engine::Content::Shared().Find<BuildingData>("Buildings", s.building);
            ASSERT_NE(b, nullptr) << s.building;
            // A null result means the building was not placed; stopping here names the one at
            // fault instead of letting the log checks pass without it.
            ASSERT_NE(m.CreateBuilding(m.GetFarmTileAt(s.x, s.y), b), nullptr) << s.building;
        }
        // Gives the new buildings a second of simulated time to start before the barrels among
        // them are changed.
        engine::HeadlessDriver(world).RunFor(1.0);
        // Sets the flag directly instead of running a production cycle; the half second after it
        // lets the barrels act on it before the drawing.
        for (JuiceBarrel* keg : world.scene().FindAll<JuiceBarrel>()) keg->filled = true;
        engine::HeadlessDriver(world).RunFor(0.5);
        session.renderer().Render(world);
        session.WriteScreenshot(shot);
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "was not found"));
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "no clip"));
    }
    EXPECT_TRUE(fs::exists(shot));
    engine::Content::Shared().Clear();
    // Without the variable the picture lies inside dir and goes with it, which is why its
    // existence is checked first.
    if (!env) fs::remove_all(dir);
    SDL_Quit();
}

}  // namespace
