// Manager: the settings panel: volumes and their background mute, frame rate and vertical sync,
// edge panning, the display flags with their check boxes and layout effects, the handheld
// checks. No setting moves, resizes or re-modes the window itself.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/world/AudioManager.h"

namespace {

// A linear slider value as the group's decibels (the mixer stores silence, log10 0, as its floor).
void SetGroupVolume(std::string_view parameter, float value) {
    engine::AudioSystem::Current().mixer().SetFloat(parameter, 20.0f * std::log10(value));
}

// The focus mute's floor: what a bus falls to in the background.
constexpr float kMuteFloor = 0.0001f;

// One mixer bus: its volume and fade flag on AudioManager, its mute flag and mixer setter here.
struct Bus {
    float AudioManager::*volume;
    bool AudioManager::*fadeDone;
    bool Manager::*mute;
    void (Manager::*apply)(float);
};

// In the order of the mute check boxes: master, music, sound effects, weather.
const Bus kBuses[] = {
    {&AudioManager::masterVol, &AudioManager::ma_fadeDone, &Manager::muteMasterOnUnfocus, &Manager::ChangeMasterVol},
    {&AudioManager::musicVol, &AudioManager::m_fadeDone, &Manager::muteMusicOnUnfocus, &Manager::ChangeMusicVol},
    {&AudioManager::sfxVol, &AudioManager::s_fadeDone, &Manager::muteSFXOnUnfocus, &Manager::ChangeSFXVol},
    {&AudioManager::weatherVol, &AudioManager::w_fadeDone, &Manager::muteWeatherOnUnfocus, &Manager::ChangeWeatherVol},
};
constexpr int kBusCount = static_cast<int>(std::size(kBuses));

bool IsBus(int check) { return check >= 0 && check < kBusCount; }

// The settings act once the farm runs, or on the main menu.
bool SettingsLive(const Manager& m) { return m.started || (m.mainMenu && m.mainMenu->activeSelf()); }

// The cached AudioManager, when the settings may reach it; the volume settings fill the cache
// (on the main menu nothing else has yet).
AudioManager* LiveAudio(const Manager& m) {
    if (!SettingsLive(m)) return nullptr;
    if (!Manager::audioManagerSet) Manager::RefreshAudioManager();
    return Manager::audioManager.Get();
}

void ChangeBusVolume(Manager& m, const Bus& bus, float vol) {
    AudioManager* audio = LiveAudio(m);
    if (!audio) return;
    audio->*bus.volume = vol;
    // A running fade heads for the stored volume by itself.
    if (audio->*bus.fadeDone) (m.*bus.apply)(vol);
}

// A check box shows the empty or the ticked picture; an absent box is left alone.
void ShowBox(const Manager& m, engine::Image* box, bool ticked) {
    if (box) box->SetSprite(m.focusButtonCheckBoxes[ticked ? 1 : 0]);
}

// The frame rates the settings step through, and the index of 60.
constexpr int kFrameRates[] = {30, 60, 90, 120, 240};
constexpr int kDefaultFrameRateIndex = 1;

// The window-size percents' defaults, for a stored value that is not a number.
constexpr float kDefaultWidthPercent = 0.45f;
constexpr float kDefaultHeightPercent = 0.5f;

}  // namespace

void Manager::RegisterSettingsOperations() {
    RegisterOperation("Settings_ChangeMasterVol", &Manager::Settings_ChangeMasterVol);
    RegisterOperation("Settings_ChangeMusicVol", &Manager::Settings_ChangeMusicVol);
    RegisterOperation("Settings_ChangeSFXVol", &Manager::Settings_ChangeSFXVol);
    RegisterOperation("Settings_ChangeWeatherVol", &Manager::Settings_ChangeWeatherVol);
    RegisterOperation("Settings_MuteAudioOnUnfocus", &Manager::Settings_MuteAudioOnUnfocus);
    RegisterOperation("ChangeFPS", &Manager::ChangeFPS);
    RegisterOperation("Enable_VSync", &Manager::Enable_VSync);
    RegisterOperation("Settings_EnableEdgeScroll", &Manager::Settings_EnableEdgeScroll);
    RegisterOperation("Settings_EnableFullScreen", &Manager::Settings_EnableFullScreen);
    RegisterOperation("Settings_EnableWindowed", &Manager::Settings_EnableWindowed);
    RegisterOperation("Settings_EnableTopMost", &Manager::Settings_EnableTopMost);
    RegisterOperation("Settings_FullScreenWindowed", &Manager::Settings_FullScreenWindowed);
    RegisterOperation("Settings_ChangeWidth", &Manager::Settings_ChangeWidth);
    RegisterOperation("Settings_ChangeHeight", &Manager::Settings_ChangeHeight);
    RegisterOperation("Settings_CheckResolution", &Manager::Settings_CheckResolution);
}

// ---------------------------------------------------------------------------- volumes

void Manager::ChangeMasterVol(float value) { SetGroupVolume("Master", value); }
void Manager::ChangeMusicVol(float value) { SetGroupVolume("Music", value); }
void Manager::ChangeSFXVol(float value) { SetGroupVolume("SFX", value); }
void Manager::ChangeWeatherVol(float value) { SetGroupVolume("Weather", value); }

void Manager::Settings_ChangeMasterVol(float vol) { ChangeBusVolume(*this, kBuses[0], vol); }
void Manager::Settings_ChangeMusicVol(float vol) { ChangeBusVolume(*this, kBuses[1], vol); }
void Manager::Settings_ChangeSFXVol(float vol) { ChangeBusVolume(*this, kBuses[2], vol); }
void Manager::Settings_ChangeWeatherVol(float vol) { ChangeBusVolume(*this, kBuses[3], vol); }

void Manager::Settings_MuteAudioOnUnfocus(int check) {
    if (IsBus(check)) this->*kBuses[check].mute = !(this->*kBuses[check].mute);
    CheckMute(check, false);
}

void Manager::CheckMute(int check, bool /*forceAll*/) {
    if (IsBus(check) && audioMuteButtons[static_cast<std::size_t>(check)]) CheckIndividualMutes(check);
}

void Manager::CheckIndividualMutes(int check) {
    if (!IsBus(check)) return;
    ShowBox(*this, audioMuteButtons[static_cast<std::size_t>(check)].Get(), this->*kBuses[check].mute);
}

void Manager::CheckAllMutesAtStart() {
    for (int check = 0; check < kBusCount; ++check) CheckIndividualMutes(check);
}

void Manager::AudioFocusVolumeCheck(float delta) {
    const AudioManager* audio = LiveAudio(*this);
    if (!audio) return;
    // Focused the buses come back over a second; in the background they fade out over one.
    lerpTimeTarget = applicationFocused ? 1.0f : 0.0f;
    lerpTime = engine::Mathf::MoveTowards(lerpTime, lerpTimeTarget, delta);
    const float focus = std::clamp(lerpTime, 0.0f, 1.0f);
    for (const Bus& bus : kBuses) {
        if (!(this->*bus.mute) || !(audio->*bus.fadeDone)) continue;
        (this->*bus.apply)(kMuteFloor + focus * (audio->*bus.volume - kMuteFloor));
    }
}

// ---------------------------------------------------------------------------- frame rate and vertical sync

void Manager::CheckFPSList() {
    if (fpsAvailable.empty()) fpsAvailable.assign(std::begin(kFrameRates), std::end(kFrameRates));
}

int Manager::GetFPS() {
    CheckFPSList();
    const int count = static_cast<int>(fpsAvailable.size());
    // The index comes from the settings file: one outside the list takes 60.
    if (saveFPSIndex < 0 || saveFPSIndex >= count) {
        const int fallback = std::min(kDefaultFrameRateIndex, count - 1);
        engine::Log::Warning("CheckFPS() : the frame rate index {0} is not in the list; {1} is used", saveFPSIndex,
                             fpsAvailable[static_cast<std::size_t>(fallback)]);
        saveFPSIndex = fallback;
    }
    return fpsAvailable[static_cast<std::size_t>(saveFPSIndex)];
}

void Manager::ChangeFPS(int add) {
    CheckFPSList();
    savedFPS = true;
    const long long count = static_cast<long long>(fpsAvailable.size());
    const long long next = static_cast<long long>(saveFPSIndex) + add;
    saveFPSIndex = static_cast<int>(next < 0 ? count - 1 : next >= count ? 0 : next);
    CheckFPS();
}

void Manager::CheckFPS() {
    const int fps = GetFPS();
    engine::Screen::SetTargetFrameRate(fps);
    if (engine::RichText* text = fpsText.Get()) text->SetText(std::to_string(fps));
}

void Manager::Enable_VSync() {
    vsyncEnable = !vsyncEnable;
    engine::Screen::SetVSyncCount(vsyncEnable ? 1 : 0);
    CheckVsync();
}

void Manager::CheckVsync() {
    // A restored "on" must also be in effect, not only shown.
    engine::Screen::SetVSyncCount(vsyncEnable ? 1 : 0);
    engine::Image* box = vsyncImage.Get();
    if (!box) return;
    ShowBox(*this, box, vsyncEnable);
    if (engine::SceneObject* row = fpsSetting.Get()) row->SetActive(!vsyncEnable);
}

// ---------------------------------------------------------------------------- edge panning

void Manager::Settings_EnableEdgeScroll() {
    panCameraWithEdge = !panCameraWithEdge;
    CheckEdgeScroll();
}

void Manager::CheckEdgeScroll() { ShowBox(*this, panCameraImage.Get(), panCameraWithEdge); }

// ---------------------------------------------------------------------------- display flags

void Manager::Settings_EnableFullScreen() {
    fullScreen = !fullScreen;
    if (windowed) {
        windowed = false;
        CheckWindowed();
    }
    if (fullScreen) {
        // Still in the FullScreen strip (windowed cleared full screen and kept it), the strip to
        // return to is the one kept before: taking FullScreen there would keep it for good.
        if (currentStripType != StripType::FullScreen) previousStripType = currentStripType;
        currentStripType = StripType::FullScreen;
    } else {
        currentStripType = previousStripType;
    }
    CheckFullScreen();
    if (fullScreen) {
        if (engine::SceneObject* holder = windowedHolder.Get()) holder->SetActive(false);
    }
    CallStrip();
}

void Manager::Settings_EnableWindowed() {
    windowed = !windowed;
    if (fullScreen) {
        // The strip stays as it is; the full-screen switch gives it back later.
        fullScreen = false;
        CheckFullScreen();
    }
    CheckWindowed();
    CallStrip();
}

void Manager::Settings_EnableTopMost() {
    forcedTopMost = !forcedTopMost;
    CheckTopMost();
    CallStrip();
    Invoke("CallStrip", 0.02f);
}

void Manager::CheckFullScreen() {
    engine::Image* box = fullscreenCheckBox.Get();
    if (!box) return;
    ShowBox(*this, box, fullScreen);
    if (!fullScreen) CheckWindowed();
}

void Manager::CheckWindowed() {
    engine::Image* box = windowedCheckBox.Get();
    if (!box) return;
    ShowBox(*this, box, windowed);
    if (engine::SceneObject* holder = windowedHolder.Get()) holder->SetActive(windowed);
}

void Manager::CheckTopMost() { ShowBox(*this, topMostCheckBox.Get(), forcedTopMost); }

void Manager::Settings_FullScreenWindowed() {
    windowedMode = !windowedMode;
    if (engine::RichText* label = fullscreenWindowedButton.Get()) {
        const bool win = windowedMode;
        if (Translator* t = label->object().GetComponent<Translator>()) {
            t->storeBaseKey = win ? "ui.settings.windowmode.windowed" : "ui.settings.windowmode.fullscreen";
            t->ReloadKey();
        } else {
            label->SetText(win ? "Windowed" : "Fullscreen");
        }
    }
    CallStrip();
}

// ---------------------------------------------------------------------------- window size

void Manager::Settings_ChangeWidth(float value) {
    windowWidthPercent = value;
    currentlyAlteringResolution = true;
}

void Manager::Settings_ChangeHeight(float value) {
    windowHeightPercent = value;
    currentlyAlteringResolution = true;
}

void Manager::Update_ResolutionHandler() {
    // A drag lays the interface out once, when the button lets go.
    if (!currentlyAlteringResolution || engine::Input::GetMouseButton(0)) return;
    currentlyAlteringResolution = false;
    CallStrip();
}

void Manager::Settings_CheckWindowWidthNHeight() {
    // A stored percent that is not a number takes its default; the sliders clamp the rest.
    if (!std::isfinite(windowWidthPercent)) windowWidthPercent = kDefaultWidthPercent;
    if (!std::isfinite(windowHeightPercent)) windowHeightPercent = kDefaultHeightPercent;
    const std::pair<engine::Slider*, float*> sliders[] = {{windowWidthSlider.Get(), &windowWidthPercent},
                                                         {windowHeightSlider.Get(), &windowHeightPercent}};
    for (const auto& [slider, percent] : sliders) {
        if (!slider) continue;
        slider->SetValueWithoutNotify(*percent);
        *percent = slider->value();
    }
}

void Manager::Settings_CheckResolution() { CallStrip(); }

void Manager::Settings_SetCurrentMonitor(const engine::DisplayInfo& monitor) {
    for (std::size_t i = m_Displays.size(); i-- > 0;) {
        if (m_Displays[i].name != monitor.name) continue;
        currentMonitor = static_cast<int>(i);
        return;
    }
}

// ---------------------------------------------------------------------------- handheld devices

bool Manager::IsRunningOnSteamDeck() { return engine::App::GetEnv("STEAM_DECK") == "1"; }

bool Manager::IsLikelySteamDeck() {
    const engine::Resolution res = engine::Screen::currentResolution();
    return engine::App::platform() == engine::PlatformId::Unix && res.width == 1280 && res.height == 800;
}

bool Manager::IsASteamDeck() { return IsRunningOnSteamDeck() || IsLikelySteamDeck(); }

bool Manager::CheckSteamDeckNForceFullscreenIfSo() { return IsASteamDeck(); }

void Manager::DealWithSteamDeckNMobileFirstLoad() {
    if (!fullScreen) Settings_EnableFullScreen();
}

// ---------------------------------------------------------------------------- the window itself stays as it is

void Manager::Settings_ChangeMainDisplay(int /*display*/) {}
void Manager::MoveToDifferentDisplay(int /*display*/, engine::Vec2i /*placement*/) {}
void Manager::CheckAnchorHide() {}
void Manager::MoveWindowPos() {}
void Manager::RefreshDisplays() {}
void Manager::CheckMainDisplayName() {}
engine::Resolution Manager::ChangeResolution(engine::Resolution resolution) { return resolution; }

// ---------------------------------------------------------------------------- key rebinding

void Manager::CheckKeyInHoverString() {
    for (Translator* t : scene().FindAll<Translator>(true)) {
        const ButtonHover* h = t->hover.Get();
        if (h && h->id != KeyID::none) t->ReloadKey();
    }
}
