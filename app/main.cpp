// tillfolk: the game's executable. Opens the window by default; --headless runs the same loop
// without one.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/headless/RealTimeDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/workers/LittleGuy.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#if TILLFOLK_HAVE_SDL
#include "app/SdlGameFonts.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#endif

namespace {

struct Options {
    bool headless = false;
    double seconds = -1;  // < 0: run until quit
    std::string dataDir;
    std::string screenshot;
    // The save slot to open from the main menu, as if the player chose it; -1: the menu stays.
    int slot = -1;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: tillfolk [--headless] [--seconds N] [--data-dir DIR] [--screenshot FILE.png] [--slot 0|1|2]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tillfolk: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            const char* v = next("--seconds");
            if (!v) return false;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            if (end == v || *end != '\0' || o.seconds < 0) {
                std::fprintf(stderr, "tillfolk: --seconds takes a number of seconds, not '%s'\n", v);
                return false;
            }
        } else if (a == "--data-dir") {
            const char* v = next("--data-dir");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--screenshot") {
            const char* v = next("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--slot") {
            const char* v = next("--slot");
            if (!v) return false;
            const std::string slot = v;
            if (slot != "0" && slot != "1" && slot != "2") {
                std::fprintf(stderr, "tillfolk: --slot takes 0, 1 or 2, not '%s'\n", v);
                return false;
            }
            o.slot = slot[0] - '0';
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "tillfolk: unknown option '%s'\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

// Ctrl-C and SIGTERM ask the game to quit the ordinary way (quit filters, OnQuitting, prefs);
// a second one ends the loop at once.
std::atomic<int> gSignals{0};
extern "C" void OnSignal(int) { gSignals.fetch_add(1); }

// How long a timed run waits, after its time is up, for the farm to finish its quit save.
constexpr double kQuitSaveSeconds = 30.0;

// The scene the game runs: the farm (game/scene/FarmScene.h).
engine::SceneDefinition MainScene() { return FarmSceneDefinition(); }

// With --slot, the slot is chosen on the main menu once it is up, through the menu's own
// button (the clouds then load it). Without saves there is no menu and the farm starts at once.
void ChooseSlotWhenTheMenuShows(engine::World& world, int slot) {
    if (slot < 0) return;
    auto hook = std::make_shared<engine::PhaseHookId>();
    *hook = world.AddPhaseHook(
        engine::FramePhase::Input,
        [&world, slot, hook] {
            const Manager* manager = Manager::Find();
            SaveManager* save = SaveManager::instance.Get();
            if (!manager || !save) return;
            const engine::SceneObject* menu = manager->mainMenu.Get();
            if (menu && menu->activeSelf() && save->currentSaveSlotSelected == SaveManager::kNoSlot)
                save->SetSaveFileNumber(slot);
            world.RemovePhaseHook(*hook);
        },
        -900);
}

// One line a script can read: frames run, whether the farm started and came from its save, its
// gold, workers (by name), buildings, crops and play time.
void PrintFarmSummary(int frames) {
    const Manager* manager = Manager::Find();
    const SaveManager* save = SaveManager::instance.Get();
    std::string workers;
    int buildings = 0, crops = 0;
    if (manager) {
        for (const engine::Ref<LittleGuy>& guy : manager->littleGuys) {
            if (!guy) continue;
            if (!workers.empty()) workers += ",";
            workers += guy->playerSetName;
        }
        for (const engine::Ref<engine::SceneObject>& b : manager->allBuildings) buildings += b ? 1 : 0;
        for (const auto& cell : manager->tileData) crops += cell && !cell->locked && cell->cropData ? 1 : 0;
    }
    std::printf("tillfolk: farm frames=%d started=%s loaded=%s gold=%d workers=%s buildings=%d crops=%d playtime=%.2f\n",
                frames, manager && manager->Started() ? "true" : "false", save && save->loaded ? "true" : "false",
                manager ? manager->GoldCurrency() : 0, workers.c_str(), buildings, crops,
                save ? save->playTimeSeconds : 0.0);
}

#if TILLFOLK_HAVE_SDL
// N seconds of game time at the headless frame rate with no display, then the last frame drawn
// by SDL's software renderer into a PNG.
int RunScreenshot(const Options& options) {
    engine::Log::Info("tillfolk {0} starting off-screen for a screenshot", TILLFOLK_VERSION);
    engine::SdlSession session(engine::SdlSession::Mode::Offscreen);
    RegisterSdlGameFonts();
    engine::World world;
    session.Attach(world);
    world.LoadScene(MainScene());
    ChooseSlotWhenTheMenuShows(world, options.slot);
    engine::HeadlessDriver driver(world);
    // Without --seconds, one frame.
    const int frames = options.seconds >= 0 ? driver.RunFor(options.seconds) : driver.RunFrames(1);
    session.renderer().Render(world);
    session.WriteScreenshot(options.screenshot);
    std::printf("tillfolk: ran %.2f s of game time off-screen (%d frames) and wrote %s\n",
                engine::TicksToSeconds(world.frameTicks()), frames, options.screenshot.c_str());
    return 0;
}

// The game in its window, in real time, until it quits (or for --seconds N of real time).
int RunWindow(const Options& options) {
    engine::Log::Info("tillfolk {0} starting in a window", TILLFOLK_VERSION);
    engine::SdlSession session(engine::SdlSession::Mode::Window);
    RegisterSdlGameFonts();
    engine::World world;
    session.Attach(world);
    world.LoadScene(MainScene());
    ChooseSlotWhenTheMenuShows(world, options.slot);
    int handled = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::RealTimeDriver driver(world);
    driver.SetBeforeFrame([&] {
        const int n = gSignals.load();
        if (n != handled) {
            handled = n;
            if (n >= 2) world.Stop();
            else engine::App::RequestQuit();
        }
        session.PollEvents();
    });
    driver.SetAfterFrame([&] {
        session.Present(world);
        // With v-sync the present call waits for the display; otherwise the driver paces.
        driver.SetPacing(!session.vSyncActive());
    });
    int frames = driver.Run(options.seconds);
    // A timed run ends as a player's quit does: the farm is saved first.
    if (!world.IsStopped()) {
        engine::App::RequestQuit();
        frames += driver.Run(kQuitSaveSeconds);
    }
    std::printf("tillfolk: ran %.2f s of game time in the window (%d frames)\n",
                engine::TicksToSeconds(world.frameTicks()), frames);
    return 0;
}
#endif

int Run(const Options& options) {
    if (!options.dataDir.empty()) engine::App::SetDataDir(options.dataDir);
    GameArt::LoadAtlases();
#if TILLFOLK_HAVE_SDL
    if (!options.screenshot.empty()) return RunScreenshot(options);
    if (!options.headless) {
        if (engine::SdlWindow::DisplayAvailable()) return RunWindow(options);
        std::printf("tillfolk: no display found (DISPLAY and WAYLAND_DISPLAY unset, or video did not start); "
                    "running headless\n");
    }
#else
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "tillfolk: --screenshot needs the window back end, which this build does not have\n");
        return 2;
    }
#endif
    engine::Log::Info("tillfolk {0} starting headless", TILLFOLK_VERSION);

    engine::World world;
    world.LoadScene(MainScene());
    ChooseSlotWhenTheMenuShows(world, options.slot);
    int handled = 0;
    auto checkSignals = [&] {
        const int n = gSignals.load();
        if (n == handled) return;
        handled = n;
        if (n >= 2) world.Stop();
        else engine::App::RequestQuit();
    };
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int frames = 0;
    if (options.seconds >= 0) {
        engine::HeadlessDriver driver(world);
        engine::PhaseHookId hook = world.AddPhaseHook(engine::FramePhase::Input, checkSignals, -1000);
        frames = driver.RunFor(options.seconds);
        // A timed run ends as a player's quit does: the farm is saved first.
        if (!world.IsStopped()) {
            engine::App::RequestQuit();
            frames += driver.RunFor(kQuitSaveSeconds);
        }
        world.RemovePhaseHook(hook);
    } else {
        engine::RealTimeDriver driver(world);
        driver.SetBeforeFrame(checkSignals);
        frames = driver.Run();
    }
    std::printf("tillfolk: ran %.2f s of game time headless (%d frames, %lld physics steps, %d objects)\n",
                engine::TicksToSeconds(world.frameTicks()), frames,
                static_cast<long long>(world.physicsStepCount()), world.scene().objectCount());
    PrintFarmSummary(frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tillfolk: %s\n", e.what());
        return 1;
    }
}
