// Manager: Settings: volumes on focus, display toggles and their check boxes.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/core/Log.h"
#include "game/world/AudioManager.h"

namespace {

// A linear slider value as the group's decibels (the mixer stores silence, log10 0, as its floor).
void SetGroupVolume(std::string_view parameter, float value) {
    engine::AudioSystem::Current().mixer().SetFloat(parameter, 20.0f * std::log10(value));
}

}  // namespace

void Manager::ChangeMasterVol(float value) { SetGroupVolume("Master", value); }
void Manager::ChangeMusicVol(float value) { SetGroupVolume("Music", value); }
void Manager::ChangeSFXVol(float value) { SetGroupVolume("SFX", value); }
void Manager::ChangeWeatherVol(float value) { SetGroupVolume("Weather", value); }

void Manager::Settings_EnableFullScreen() {}
void Manager::CheckEdgeScroll() {}
void Manager::CheckFullScreen() {}
void Manager::CheckWindowed() {}
void Manager::CheckTopMost() {}

void Manager::CheckKeyInHoverString() {
    for (Translator* t : scene().FindAll<Translator>(true)) {
        const ButtonHover* h = t->hover.Get();
        if (h && h->id != KeyID::none) t->ReloadKey();
    }
}

namespace {

// The focus mute's floor: what a bus falls to in the background.
constexpr float kMuteFloor = 0.0001f;

// The settings act once the farm runs, or on the main menu.
bool SettingsLive(const Manager& m) { return m.started || (m.mainMenu && m.mainMenu->activeSelf()); }

}  // namespace

void Manager::AudioFocusVolumeCheck(float delta) {
    if (!SettingsLive(*this) || !audioManagerSet) return;
    const AudioManager* audio = audioManager.Get();
    if (!audio) return;
    // Focused the buses come back over a second; in the background they fade out over one.
    lerpTime = engine::Mathf::MoveTowards(lerpTime, applicationFocused ? 1.0f : 0.0f, delta);
    const float focus = std::clamp(lerpTime, 0.0f, 1.0f);
    const struct {
        bool mute;
        bool fadeDone;
        float volume;
        void (Manager::*apply)(float);
    } buses[] = {
        {muteMasterOnUnfocus, audio->ma_fadeDone, audio->masterVol, &Manager::ChangeMasterVol},
        {muteMusicOnUnfocus, audio->m_fadeDone, audio->musicVol, &Manager::ChangeMusicVol},
        {muteSFXOnUnfocus, audio->s_fadeDone, audio->sfxVol, &Manager::ChangeSFXVol},
        {muteWeatherOnUnfocus, audio->w_fadeDone, audio->weatherVol, &Manager::ChangeWeatherVol},
    };
    for (const auto& bus : buses) {
        if (bus.mute && bus.fadeDone) (this->*bus.apply)(kMuteFloor + focus * (bus.volume - kMuteFloor));
    }
}

namespace {

// The frame rates the settings step through, and the index of 60.
constexpr int kFrameRates[] = {30, 60, 90, 120, 240};
constexpr int kDefaultFrameRateIndex = 1;

}  // namespace

void Manager::CheckFPS() {
    // The index comes from the settings file: one outside the list takes 60.
    if (saveFPSIndex < 0 || saveFPSIndex >= static_cast<int>(std::size(kFrameRates))) {
        engine::Log::Warning("CheckFPS() : the frame rate index {0} is not in the list; 60 is used", saveFPSIndex);
        saveFPSIndex = kDefaultFrameRateIndex;
    }
    engine::Screen::SetTargetFrameRate(kFrameRates[saveFPSIndex]);
}

void Manager::CheckVsync() {
    // A restored "on" must also be in effect, not only shown.
    engine::Screen::SetVSyncCount(vsyncEnable ? 1 : 0);
}
