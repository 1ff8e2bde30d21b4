// Manager's frame loop: OnFrame, OnLateFrame, OnPhysicsStep, the progress-polling routine and
// the two named calls of the start-up. Every handler runs in a fixed order, most of them in a
// guard of their own, so one failing step is logged and the frame goes on with the next.
#include <algorithm>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/platform/Input.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/interface/LanguageHandler.h"
#include "game/save/SaveManager.h"
#include "game/workers/LittleGuy.h"

using engine::Guard;
using engine::Input;
using engine::KeyCode;

namespace {
// Growth runs once every this many physics steps, with that many steps' worth of time.
constexpr int kGrowthStepInterval = 25;
// PostFixedUpdate waits this long before its first check and again between checks.
constexpr float kProgressPollSeconds = 0.02f;
constexpr float kAchievementCheckSeconds = 1.0f;
// Height in world units at which a highlight label floats above its worker.
constexpr float kLabelHeight = 2.0f;
}  // namespace

// Runs the per-frame steps in order: input and interface work that the main menu needs too, then
// the started gate, then the farm itself. Later steps read flags that earlier ones set, such as
// menuOpen, so moving a step can delay its effect by a frame.
void Manager::OnFrame() {
    // Both times are read once, so the steps below that take them work with the same values.
    const float dt = engine::Time::delta();
    const float t = engine::Time::time();

    // Before the started gate: these run on the main menu too.
    Update_OrientationCheck();
    Update_TouchGestures(dt);
    Update_MenuMoveHandler(dt);
    Guard("Update_MouseSetterPart1() : Error, ", [&] { Update_MouseSetterPart1(); });
    Guard("Update_DisplayDescriptionPopup() : Error, ", [&] { Update_DisplayDescriptionPopup(dt); });
    Guard("AudioFocusVolumeCheck() : Error, ", [&] { AudioFocusVolumeCheck(dt); });
    Guard("OnFrame().scale ui : Error, ", [&] { Update_InterfaceScale(); });
    Guard("Update_ResolutionHandler() : Error, ", [&] { Update_ResolutionHandler(); });
    // Escape is read straight from Input, before the started gate, so it works on the main menu as
    // well.
    if (Input::GetKeyDown(KeyCode::Escape)) Guard("EscapePressed(); : Error, ", [&] { EscapePressed(); });

    if (!started) return;

    // The sound service cache.
    if (!audioManagerSet) RefreshAudioManager();

    // Achievement pop-ups, at most one a second. The journal is not searched for here.
    achievementCheckTimer += dt;
    if (achievementCheckTimer >= kAchievementCheckSeconds) {
        // The timer restarts at zero instead of keeping the remainder, so two checks are at least
        // a second apart. Each check handles one entry, so three queued achievements need three
        // checks.
        achievementCheckTimer = 0.0f;
        Journal* journal = Journal::instance.Get();
        if (journal && !journal->achievementsQueueToUnlock.empty()) {
            // A copy: the pop-up may take the entry off the queue.
            const Journal::AchieveHold head = journal->achievementsQueueToUnlock.front();
            UnlockAchievement(head);
        }
    }

    // Guarded like its neighbours: one bad worker row must not stop the rest of every frame.
    Guard("OnFrame().tabs slide and pointer bob : Error, ", [&] {
        Update_WorkerTabSlide();
        Update_DestructionPointerBob(t);
    });
    Guard("OnFrame().farmnamechangerui : Error, ", [&] { Update_FarmNameChangerUI(dt); });
    Guard("OnFrame().middle fade on little guy menu open : Error, ", [&] { Update_MiddleMenuSideBarFade(dt); });
    Guard("OnFrame().initialGraphScanStarted : Error, ", [&] {
        // A one-way latch: it waits for TotalGraphScan to raise the first flag, then sets the
        // second once the scan is over and does nothing after that.
        if (!initialGraphScanStarted || graphScannedAtStart) return;
        // Without a path finder there is no scan to wait for.
        engine::PathFinder* finder = aStarController.Get();
        if (!finder || !finder->IsScanning()) graphScannedAtStart = true;
    });
    Update_SecondaryButtonExits();
    Update_MultiBuyPanel(dt);
    // Rebuilt from the four panel flags each frame, so a value written to menuOpen elsewhere lasts
    // only until this line.
    menuOpen = openInventory || openLittleGuyMenu || openShopMenu || openAnimalMenu;

    Guard("OnFrame().noSave : Error, ", [&] {
        // While saving is blocked the timer stands still but keeps its value, so the wait resumes
        // where it stopped.
        if (noSave || noLoadNSave || SaveManager::saving) return;
        autoSaveTimer += dt;
        // The S key goes through the gated query: typing an "s" into a name field is no save.
        if (autoSaveTimer >= autoSaveFrequency || GetKeyDown(KeyCode::S)) {
            // Reset before the save: if DoSave throws, the next automatic try comes a full
            // interval later and not on the very next frame. A save by key restarts the interval
            // too.
            autoSaveTimer = 0.0f;
            SaveManager::DoSave(SaveManager::SaveType::Main, false);
        }
    });
    Guard("OnFrame().Middle Menu : Error, ", [&] { Update_MiddleMenuSlide(dt); });
    if (!mouseOverUI) {
        Guard("OnFrame().sorting : Error, ", [&] { Update_EditLayerPopup(); });
        // Closes the description left over from the person creator once the pointer is off the
        // interface; clearing the first flag makes this happen once per visit.
        if (wasAbovePersonCreatorUI && dp_descriptionPopupActive) {
            wasAbovePersonCreatorUI = false;
            dp_descriptionPopupActive = false;
        }
    }
    Guard("Update_LittleGuyTaskAssigner() : Error, ", [&] { Update_LittleGuyTaskAssigner(); });
    Guard("Update_MouseDetailSetter() : Error, ", [&] { Update_MouseDetailSetter(); });
    // Worked out once for the three pointer steps below, so a menu that opens between them takes
    // effect on the next frame.
    const bool pointerInPlay = applicationFocused && !pauseMenuActive && !journalMenuActive;
    if (pointerInPlay) Guard("Update_HovererTileChangeHandler() : Error, ", [&] { Update_HovererTileChangeHandler(); });
    Guard("Update_DeselectHeldBuilding() : Error, ", [&] { Update_DeselectHeldBuilding(); });
    if (pointerInPlay) Guard("CursorShowHeldItem()  :  Error while showing!, ", [&] { CursorShowHeldItem(dt); });
    Guard("Update_ManageUISeedDisplay()  :  Error while displaying!, ", [&] { Update_ManageUISeedDisplay(dt); });

    // The cell under the pointer and its centre.
    const engine::Vec3i cell = farmTilemap->WorldToCell(mousePos);
    const engine::Vec3 centre(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f,
                              static_cast<float>(cell.z));

    if (buildMove_IsMoving) {
        Guard("CheckBeehiveUIStuff() - While Moving Building : Error, ",
              [&] { CheckBeehiveUIStuff(buildMoveUI_Target->dataRef, cell); });
    }
    if (pointerInPlay) Guard("HighlighterPolish() : Error, ", [&] { HighlighterPolish(centre, dt); });
    Guard("Update_SortingLayerHandler() : Error, ", [&] { Update_SortingLayerHandler(); });
    // earlyPopupClosed is read here before Update_EarlyPopupDismissal runs further down, so a
    // change made there reaches placing on the next frame.
    if (hoveredData && earlyPopupClosed) Update_BuildingSeedPlaceHandler(cell, centre, dt);
    Guard("OnFrame().areaplantHandler : Error, ", [&] { Update_AreaDragHandler(dt); });
    Guard("OnFrame().show marks on plants; : Error, ", [&] { Update_HarvestMarks(); });
    Guard("Update_ScrollHandler(); : Error, ", [&] { Update_ScrollHandler(); });
    Guard("Update_AnimalBugFoodSpawning(); : Error, ", [&] { Update_AnimalBugFoodSpawning(dt); });
    Guard(" Update_ButterflySpawnHandler(); : Error, ", [&] { Update_ButterflySpawnHandler(dt); });
    Guard("Update_CanvasFadeHandler(); : Error, ", [&] { Update_CanvasFadeHandler(dt); });
    Guard("Update_ParticleHandler() : Error, ", [&] { Update_ParticleHandler(t, dt); });
    Guard("Update_BuildModeChangeHandler() : Error, ", [&] { Update_BuildModeChangeHandler(); });
    Guard("Update_DestructionMode() : Error, ", [&] { Update_DestructionMode(); });
    Guard("StartFadeCanvas() : Error, ", [&] { Update_HideInterfaceKey(); });
    Guard("Update_WeatherHandler() : Error, ", [&] { Update_WeatherHandler(dt); });
    Guard("OnFrame().earlyPopupClosed : Error, ", [&] { Update_EarlyPopupDismissal(dt); });
    Guard("OnFrame().inputChecks : Error, ", [&] { Update_Hotkeys(); });
    // The flag is held until the left button is released, so it lasts for the whole of a press.
    if (currencyTooLowCheck && Input::GetMouseButtonUp(0)) currencyTooLowCheck = false;
    Update_AnimalNameField();
    timeSinceLastPetal += dt;
}

// Runs after the farm has started: it moves the camera, refreshes the inventory rows and prunes
// lists, then places labels and badges.
void Manager::OnLateFrame() {
    if (!started) return;
    const float dt = engine::Time::delta();

    Guard("CameraMovement() : Error with Camera Move, message: ", [&] { CameraMovement(dt); });
    Guard("OnLateFrame().changeInventory : Error, ", [&] { UpdateInventoryRows(); });
    // Entries whose object has gone are dropped.
    Guard("OnLateFrame().removeCorouts : Error, ",
          [&] { std::erase_if(cooroutines, [](const engine::Ref<engine::Transform>& r) { return r == nullptr; }); });
    Guard("OnLateFrame().removeScaleRouts : Error, ", [&] {
        std::erase_if(scaleBounceRoutines, [](const engine::Ref<engine::Transform>& r) { return r == nullptr; });
    });

    Guard("OnLateFrame().highlightGuys : Error, ", [&] {
        SaveManager* save = SaveManager::instance.Get();
        // The key binding lives in the save manager, so without one the highlight cannot be
        // toggled, though the labels below still follow their workers.
        if (save && GetKeyDown(save->key_highlightGuys.keycode)) {
            guysHighlighted = !guysHighlighted;
            for (const engine::Ref<LittleGuy>& guy : littleGuys) {
                if (LittleGuy* g = guy.Get()) g->highlighted = guysHighlighted;
            }
        }
        for (const HighlightObject& label : highlightObjects) {
            engine::SceneObject* ob = label.obj.Get();
            LittleGuy* guy = label.guyRef.Get();
            // A label is moved only while it is visible and its worker still exists; a hidden one
            // catches up on the first late frame after it is shown.
            if (!ob || !guy || !ob->activeInHierarchy()) continue;
            const engine::Vec3 p = guy->transform().position();
            // The worker's depth is replaced by 0: a worker at (3, 1, 5) puts the label at (3, 3,
            // 0).
            ob->transform().SetPosition(engine::Vec3(p.x, p.y + kLabelHeight, 0.0f));
        }
    });

    if (notificationChange) {
        Guard("OnLateFrame().notificationChange : Error, ", [&] {
            // Cleared before the work, so a failure is not repeated every frame, and a change
            // raised during the work is kept for the next one.
            notificationChange = false;
            const int n = static_cast<int>(shopObsWithNotification.size());
            if (n <= 0) {
                notificationParent->object().SetActive(false);
            } else {
                const std::string count = std::to_string(n);
                notificationText->SetText(count);
                // The badge is measured from the new count, so it widens when the number goes from
                // 9 to 10.
                const int width = GetWidthOfMessage(count, notificationText.Get());
                notificationParent->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                                               static_cast<float>(width));
                notificationParent->object().SetActive(true);
            }
            // Runs for a count of zero as well, so the shop slots are checked after the last
            // notification goes.
            CheckShopSlotNotifications();
        });
    }

    // The second flag keeps a drag going after the pointer slips off the tab, which happens easily
    // when the mouse moves fast.
    if (resizingTabHovered || startedResizeAfterHovered) {
        const bool released = Input::GetMouseButtonUp(0);
        if (released || Input::GetMouseButtonDown(0) || Input::GetMouseButton(0)) {
            // The release frame ends the drag but still applies its last movement below.
            startedResizeAfterHovered = !released;
            // Passes on the horizontal movement since the previous position: from 400 to 412 is
            // 12, and moving left gives a negative value.
            AdjustPopupMenuMain(mouse_SCRPos.x - mouse_PrevSCRPos.x);
        }
    }
}

// Growth is batched: most steps only count, and every twenty-fifth does the work for all of them.
void Manager::OnPhysicsStep() {
    ++plantGrowthWaitCounter;
    if (plantGrowthWaitCounter < kGrowthStepInterval) return;
    plantGrowthWaitCounter = 0;
    // With a fixed step of 0.02 seconds this is 0.5 seconds, so batching does not change the
    // overall growth speed.
    const float delta = static_cast<float>(kGrowthStepInterval) * engine::Time::fixedDelta();
    // Exactly one forest grows, the farm's or the menu's. They share the counter, so after a
    // switch the new handler gets a full 25 steps even if it was active for fewer.
    if (started) {
        Guard("Update_PlantGrowthHandler() : Error, ", [&] { Update_PlantGrowthHandler(delta); });
    } else {
        Guard("Update_MenuGrowthHandler() : Error, ", [&] { Update_MenuGrowthHandler(delta); });
    }
}

// Loops without an end of its own. It keeps waiting while the game has not started and simply
// skips the check, so it can be launched before the farm is ready.
engine::Routine Manager::PostFixedUpdate() {
    co_await engine::Wait(kProgressPollSeconds);
    for (;;) {
        if (started) Guard("CheckProgressDataProgress() : Error, ", [this] { CheckProgressDataProgress(); });
        co_await engine::Wait(kProgressPollSeconds);
    }
}

// Raises the flag that OnFrame waits for before it starts watching the path finder; without this
// call graphScannedAtStart is not set there. Unlike OnFrame, it needs a path finder to be present.
void Manager::TotalGraphScan() {
    initialGraphScanStarted = true;
    aStarController->Scan();
}

// Start-up goes on after a standard exception, which is logged here without its own message text.
// Other kinds of exception pass through to the caller.
void Manager::StartJournalNLanguage() {
    try {
        LanguageHandler* language = LanguageHandler::Instance();
        if (!language) language = scene().FindFirst<LanguageHandler>();
        engine::Deref(language, "LanguageHandler").SelectLanguage();
    } catch (const std::exception&) {
        engine::Log::Error("StartJournalNLanguage() : Error while starting journal and language");
    }
}
