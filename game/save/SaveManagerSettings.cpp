// SaveManager: the settings record put back at the menu start.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/KeyBoardRebind.h"
#include "game/save/SaveManager.h"
#include "game/world/AudioManager.h"

using engine::Log;

// Puts a saved settings record back into the running game. LoadMainMenuStuff copies the record's
// values into the Manager, has the Manager act on them, and then sets the UI scale, the hotkeys
// and the volumes. A failure in the display or hotkey step is logged and ends the sequence, so
// what comes later keeps its current values. Strips, scale, key codes and volumes from the file
// are checked or converted before use.
float SaveManager::SavedVolume(float saved) {
    // Older files kept decibels (0 dB full, -80 dB silent); the sliders keep 0.0001 to 1.
    const float linear = saved <= 0.0f ? std::pow(10.0f, saved / 20.0f) : saved;
    // Saved values of 0 or below are taken as decibels: -20 becomes 0.1, -80 becomes 0.0001, and 0
    // becomes 1, full volume. A positive value is already linear, so 0.5 stays as it is and 3 is
    // cut to 1.
    return std::min(linear, 1.0f);
}

namespace {

// ---- layout values from the file (a strip outside the three, a scale that is no number) ----
StripType StripFromFile(std::int32_t saved, const char* field) {
    // The check comes before the cast, so the switch to StripType never yields a value outside the
    // enum's range. It takes Vertical as the last strip; one added after it would be turned into
    // Horizontal until this bound is moved.
    if (saved >= 0 && saved <= static_cast<std::int32_t>(StripType::Vertical)) return static_cast<StripType>(saved);
    Log::Warning("Settings: {0} {1} is no layout strip; Horizontal is used.", field, saved);
    return StripType::Horizontal;
}

float UiScaleFromFile(float saved) {
    constexpr float kDefaultUiScale = 0.07f;
    // Only NaN and the infinities are replaced. A finite scale goes through unchanged, however
    // large or small.
    if (std::isfinite(saved)) return saved;
    Log::Warning("Settings: the UI scale is not a number; {0} is used.", kDefaultUiScale);
    return kDefaultUiScale;
}
// ---- end of the layout values

void CopyFlags(Manager& m, const SaveRecords::SaveObject& o) {
    // The values are only stored here; the checks in RefreshDisplay make the Manager act on them
    // afterwards.
    m.savedFPS = o.savedFPS;
    // The index is taken over only when the file says a frame rate was saved; otherwise the
    // Manager keeps its own.
    if (o.savedFPS) m.saveFPSIndex = o.saveFPSIndex;
    m.vsyncEnable = o.saveVsync;
    m.windowed = o.saveWindowed;
    m.fullScreen = o.saveFullscreen;
    m.forcedTopMost = o.saveTopMost;
    m.previousStripType = StripFromFile(o.savePreviousStripType, "the previous strip");
    m.interactedWithFellaCreator = o.saveInteractedWithFellaCreator;
    m.startedProductionOfFellaCreator = o.saveStartedFellaCreatorProduction;
    m.seedTutorialPart1 = o.saveSeedTutorialPart1;
    m.seedTutorialPart2 = o.saveSeedTutorialPart2;
    m.saveShowListTut = o.saveShowListTutorial;
    m.saveRightClickTut = o.saveRightClickTutorial;
    m.muteMasterOnUnfocus = o.saveMuteMasterOnUnfocus;
    m.muteMusicOnUnfocus = o.saveMuteMusicOnUnfocus;
    m.muteSFXOnUnfocus = o.saveMuteSFXOnUnfocus;
    m.muteWeatherOnUnfocus = o.saveMuteWeatherOnUnfocus;
    m.currentStripType = StripFromFile(o.saveWindowStripType, "the strip");
    m.anchorPos = o.saveAnchorPos;
    m.currentMonitor = o.saveCurrentMonitor;
    m.panCameraWithEdge = o.savePanCameraByEdge;
    m.hasShownEarlyDemoPopup = o.earlyPopupHasBeenSeen;
    m.tutorial_buildMoveDone = o.saveTutorial_buildMoveDone;
    m.tutorial_buildDestructionDone = o.saveTutorial_buildDestructionDone;
    m.tutorial_axeExpandDone = o.saveTutorial_axeExpandDone;
    m.tutorial_sickleHarvestDone = o.saveTutorial_sickleHarvestDone;
    m.tutorial_markForHarvestDone = o.saveTutorial_markForHarvestDone;
    m.mainLoaded = true;
    m.windowWidthPercent = o.saveWidth;
    m.windowHeightPercent = o.saveHeight;
}

// Has to run after CopyFlags, because these calls take no values and depend on what the Manager
// already holds. An exception in one skips the rest and is caught by the guard in
// LoadMainMenuStuff.
void RefreshDisplay(Manager& m) {
    m.CheckVsync();
    m.CheckFPS();
    m.RefreshDisplays();
    m.CheckMainDisplayName();
    m.Settings_CheckWindowWidthNHeight();
    m.CheckEdgeScroll();
    m.CheckFullScreen();
    m.CheckWindowed();
    m.CheckTopMost();
    m.CallStrip();
    m.CheckAllMutesAtStart();
}

void ApplyKeys(SaveManager& save, const SaveRecords::SaveObject& o) {
    // Pairs each saved code with the address of the live hotkey, so the loop below changes the
    // real keys and not copies. A new hotkey needs its own row here, or its saved code is ignored.
    const std::pair<std::int32_t, SaveManager::HotKey*> keys[] = {
        {o.savekey_inventory, &save.key_inventory},
        {o.savekey_littleGuy, &save.key_littleGuy},
        {o.savekey_shop, &save.key_shop},
        {o.savekey_plantingMethod, &save.key_plantingMethod},
        {o.savekey_buildingMode, &save.key_buildingMode},
        {o.savekey_destructionMode, &save.key_destructionMode},
        {o.savekey_sortVisibilityToggle, &save.key_sortVisibilityToggle},
        {o.savekey_progressGoal, &save.key_progressGoal},
        {o.savekey_hideHud, &save.key_hideHud},
        {o.savekey_highlightGuys, &save.key_highlightGuys},
        {o.savekey_seedNext, &save.key_seedNext},
        {o.savekey_seedPrevious, &save.key_seedPrevious},
        {o.savekey_quickSort0, &save.key_quickSort0},
        {o.savekey_quickSort1, &save.key_quickSort1},
        {o.savekey_quickSort2, &save.key_quickSort2},
        {o.savekey_adjustMode, &save.key_adjustMode},
        {o.savekey_animal, &save.key_animal},
        {o.savekey_axetool, &save.key_axeTool},
        {o.savekey_sickletool, &save.key_sickleTool},
        {o.savekey_journal, &save.key_journal},
    };
    for (const auto& [code, key] : keys) {
        // A code of 0 is passed over without a warning, and the key keeps its default.
        if (code == 0) continue;
        const std::optional<engine::KeyCode> known = engine::KeyCodeFromInt(code);
        // A number that matches no known key leaves this one hotkey alone, and the loop goes on
        // with the next.
        if (!known) {
            Log::Warning("LoadMainMenuStuff() : the saved key code {0} is not a key; the default {1} is kept", code,
                         key->KeyName);
            continue;
        }
        // The code is stored first, because the name is worked out from the hotkey that is passed
        // in.
        key->keycode = *known;
        KeyBoardRebind::SetKeyNameBasedOnKeyCode(*key);
    }
}

// The scene may be null; it is needed only for the search when the shared AudioManager is not set.
// Without any AudioManager the exception ends in the guard around this call, before a volume is
// touched.
void ApplyVolumes(engine::Scene* scene, const SaveRecords::SaveObject& o) {
    AudioManager* audio = AudioManager::instance();
    if (!audio && scene) audio = scene->FindFirst<AudioManager>(true);
    if (!audio) throw std::runtime_error("there is no AudioManager in the scene");
    // Holds pointers to the AudioManager's own fields, so writing through the target changes them
    // directly.
    const std::tuple<const char*, float, float*> volumes[] = {
        {"master vol = {0}, original:{1}", o.saveMasterVol, &audio->masterVol},
        {"music vol = {0}, original:{1}", o.saveMusicVol, &audio->musicVol},
        {"sfx vol = {0}, original:{1}", o.saveSFXVol, &audio->sfxVol},
        {"weather vol = {0}, original:{1}", o.saveWeatherVol, &audio->weatherVol},
    };
    for (const auto& [format, saved, target] : volumes) {
        const float value = SaveManager::SavedVolume(saved);
        if (saved <= 0.0f) Log::Error(format, value, saved);
        *target = value;
    }
}

}  // namespace

void SaveManager::LoadMainMenuStuff(Manager& manager, const std::optional<SaveObject>& record) {
    // No settings file could be read, or there was none: everything keeps its current value.
    if (!record) return;
    const SaveObject& o = *record;
    CopyFlags(manager, o);
    // The flags are already copied when this fails; the UI scale, the hotkeys and the volumes are
    // then left alone.
    if (!engine::Guard("Error in loading @ (Window Width & Height Set): ", [&] { RefreshDisplay(manager); })) return;
    if (engine::Slider* slider = manager.Settings_UiScale.Get()) slider->SetValue(UiScaleFromFile(o.saveUIScale));
    if (!engine::Guard("Error in loading @ (Keybinds): ", [&] {
            // The hotkeys go to the shared instance, which is looked up inside the guard, so a
            // missing one is logged like any other failure of this step and the volumes are
            // skipped.
            SaveManager& save = engine::Deref(instance.Get(), "SaveManager");
            ApplyKeys(save, o);
        }))
        return;
    // Without a world ApplyVolumes gets a null scene and depends on the shared AudioManager alone.
    engine::World* world = engine::World::CurrentOrNull();
    engine::GuardSrc("Error in loading @ (AudioLoad) : Error, (source:{0}) {1}",
                     [&] { ApplyVolumes(world ? &world->scene() : nullptr, o); });
}
