#pragma once
// The tiny farm: the game's farm scene on a few cells of each kind (forest, grass, dirt, wet
// dirt, pond, river, menu forest), one object of each central service, a seeded random
// generator, the test world's fixed frame time (1/60 s) and scripted input. Any game test
// builds one in one line:
//
//   TinyFarm farm;                                   // a new farm, started at scene start
//   TinyFarm farm({.startFarm = false});             // still on the main menu
//   TinyFarm farm({.recording = true});              // a RecordingManager in place of Manager
//   TinyFarm farm({.progressGoals = true});          // with the content's goal chain
//
// Save files, the save key and prefs go to a fresh temporary folder per farm; with saves in its
// folder the farm opens slot 0 from the main menu (openSlot). The game's
// compiled atlases are bound once per test program, as the game binds them at start.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/save/QuitSafeSaver.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "tests/game/farm/RecordingManager.h"

struct TinyFarmOptions {
    // With the save service, whose menu start begins a new farm at once. Without it the farm
    // stays on the main menu, and SaveManager::instance is empty.
    bool startFarm = true;
    // A RecordingManager in place of the Manager.
    bool recording = false;
    // Or any Manager subclass (wins over recording).
    std::function<Manager&(engine::SceneObject&)> addManager{};
    std::uint32_t seed = 12345;
    // Another layout in place of the tiny one.
    std::optional<FarmLayout> layout{};
    // Changes to the scene values before the scene starts (after it is built).
    std::function<void(engine::Scene&, Manager&)> adjust{};
    // A data folder of the test's own (kept afterwards), so a second farm can load what a first
    // one saved. Empty: a fresh folder, removed with the farm.
    std::filesystem::path dataDir{};
    // When the folder holds saves the main menu comes up; this slot is then loaded at once, as
    // if the player had chosen it. -1: the farm stays on the main menu.
    int openSlot = 0;
    // The shop offers nothing at the start (and the hand starts empty); tests that choose what
    // is on offer themselves set it.
    bool emptyShop = false;
    // The early notice greets the new farm; otherwise it counts as seen (and closed), so a test's
    // first click acts on the farm.
    bool earlyNotice = false;
    // The farm's goal chain from content; off, so stock a test puts in is never taken by a goal.
    bool progressGoals = false;
    // The achievements from content; off, so no achievement pop-up runs through another
    // feature's test.
    bool achievements = false;
    // Runs on the world before the scene is loaded (a window session attaches itself there).
    std::function<void(engine::TestWorld&)> beforeScene{};
};

// Loads a slot at the scene start, right after the menu start, when the main menu came up.
class OpenSlotAtMenu : public engine::Component {
public:
    int slot = 0;
    // Where the scene put the camera, before the menu start moved it to the menu.
    engine::Vec3 cameraAt;
    int ExecutionOrder() const override { return 1000; }
    void OnSceneStart() override {
        SaveManager* save = SaveManager::instance.Get();
        if (!save || save->currentSaveSlotSelected != SaveManager::kNoSlot) return;
        Manager& m = *Manager::Find();
        if (engine::SceneObject* menu = m.mainMenu.Get()) menu->SetActive(false);
        // The menu's camera glide and panel refresh end; the farm's view comes back.
        save->StopAllRoutines();
        if (engine::Transform* camera = m.cameraTransform.Get()) camera->SetPosition(cameraAt);
        save->Load(slot);
    }
};

class TinyFarm {
public:
    explicit TinyFarm(TinyFarmOptions options = {}) : options_(std::move(options)) {
        if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
        Manager::ResetStatics();
        SaveManager::saving = false;
        // The test world forgot the quit filter the game registers once per process.
        QuitSafeSaver::ResetStatics();
        QuitSafeSaver::Init();
        engine::Random::InitState(options_.seed);
        dataDir_ = options_.dataDir.empty() ? FreshDataDir() : options_.dataDir;
        ownsDataDir_ = options_.dataDir.empty();
        engine::App::SetDataDir(dataDir_.string());
        if (options_.beforeScene) options_.beforeScene(world_);
        world_.LoadScene({"Main", 0, [this](engine::Scene& scene) {
                              FarmSceneOptions o;
                              o.layout = options_.layout ? *options_.layout : FarmLayout::Tiny();
                              o.withSaveService = options_.startFarm;
                              if (options_.addManager) {
                                  o.addManager = options_.addManager;
                              } else if (options_.recording) {
                                  o.addManager = [](engine::SceneObject& ob) -> Manager& {
                                      return ob.AddComponent<RecordingManager>();
                                  };
                              }
                              BuildFarmScene(scene, o);
                              if (options_.startFarm && options_.openSlot >= 0) {
                                  auto& open = scene.CreateObject("OpenSlotAtMenu").AddComponent<OpenSlotAtMenu>();
                                  open.slot = options_.openSlot;
                                  open.cameraAt = scene.FindFirst<Manager>(true)->cameraTransform->position();
                              }
                              if (options_.emptyShop) {
                                  Manager& m = *scene.FindFirst<Manager>(true);
                                  m.availableItemsForShop.clear();
                                  m.availableBuildingsForShop.clear();
                              }
                              if (!options_.progressGoals) scene.FindFirst<Manager>(true)->allProgressDatas.clear();
                              if (!options_.earlyNotice) {
                                  Manager& m = *scene.FindFirst<Manager>(true);
                                  m.hasShownEarlyDemoPopup = true;
                                  m.earlyPopupClosed = true;
                                  if (m.earlyPopupRect) m.earlyPopupRect->object().SetActive(false);
                              }
                              if (options_.adjust) options_.adjust(scene, *scene.FindFirst<Manager>(true));
                          }});
        if (!options_.achievements) {
            if (Journal* journal = scene().FindFirst<Journal>(true)) {
                journal->allAchievementButtons.clear();
                journal->achievementsToDisplay.clear();
            }
        }
    }
    ~TinyFarm() {
        std::error_code ignored;
        if (ownsDataDir_) std::filesystem::remove_all(dataDir_, ignored);
    }
    TinyFarm(const TinyFarm&) = delete;
    TinyFarm& operator=(const TinyFarm&) = delete;

    engine::TestWorld& world() { return world_; }
    engine::Scene& scene() { return world_.scene(); }
    Manager& manager() { return *scene().FindFirst<Manager>(true); }
    RecordingManager& recorder() { return dynamic_cast<RecordingManager&>(manager()); }

    // Starts the farm by hand (for farms built with startFarm false), closing the main menu first
    // as the save service does.
    void Start(bool loaded = false) {
        if (engine::SceneObject* menu = manager().mainMenu.Get()) menu->SetActive(false);
        manager().AllStartStuff(loaded, engine::Time::delta());
    }
    void Step(int frames = 1) { world_.StepFrames(frames); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    static std::filesystem::path FreshDataDir() {
        static std::atomic<int> counter{0};
        auto dir = std::filesystem::temp_directory_path() /
                   ("tillfolk-tinyfarm-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    TinyFarmOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = true;
    engine::TestWorld world_;
};
