// Manager: Settings: volumes on focus, display toggles and their check boxes.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include <cmath>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "engine/core/Scene.h"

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

void Manager::AudioFocusVolumeCheck(float /*delta*/) {}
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
