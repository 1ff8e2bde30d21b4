// Manager: Weather. Every few minutes of play a new weather is drawn; its flags tell the farm
// and the workers whether it rains, rain and fog water dry soil, clouds darken the sky through
// the day and night animator, fog thickens or clears the overlay, and thunder rolls.
#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"
#include "game/world/DayNightHandler.h"
#include "game/world/WeatherFogController.h"

namespace {

using W = Manager::WeatherType;

// A watering interval: random in few, or in many when more than ten tiles wait for water.
struct WaterInterval {
    float fewMin, fewMax, manyMin, manyMax;
    float Draw(std::size_t waterable) const {
        return waterable > 10 ? engine::Random::Range(manyMin, manyMax) : engine::Random::Range(fewMin, fewMax);
    }
};

// One weather kind: its flags, whether the rain shows, its warning, and what it does to the
// sky, the fog and the soil.
struct WeatherKind {
    W type;
    bool sunny, rainy, cloudy, foggy, thunder, lightFog, denseFog, rainEffect;
    const char* warning;
    float cloudTarget;  // the sky's cloud cover it moves toward
    float fogTarget;
    WaterInterval water;
};

constexpr WeatherKind kWeatherKinds[] = {
    {W::Sunny, true, false, false, false, false, false, false, false, "SetWeather() : ITS SUNNY", 0.0f, 0.0f, {}},
    {W::Cloudy, false, false, true, false, false, false, false, false, "SetWeather() : ITS CLOUDY", 1.0f, 0.0f, {}},
    {W::LightFog, false, false, false, true, false, true, false, false, "SetWeather() : ITS CLOUDY", 0.55f, 0.04f,
     {8.0f, 14.5f, 6.0f, 9.0f}},
    {W::DenseFog, false, false, false, true, false, false, true, false, "SetWeather() : ITS CLOUDY", 0.72f, 0.09f,
     {6.5f, 11.0f, 4.5f, 7.0f}},
    {W::Rain, false, true, true, false, false, false, false, true, "SetWeather() : ITS RAINY", 1.0f, 0.0f,
     {0.8f, 2.3f, 0.15f, 0.4f}},
    {W::WetThunder, false, true, true, false, true, false, false, true, "SetWeather() : ITS RAINY THUNDER", 1.0f, 0.0f,
     {0.8f, 2.3f, 0.15f, 0.4f}},
    {W::DryThunder, false, false, true, false, true, false, false, false, "SetWeather() : ITS DRY THUNDER", 1.0f, 0.0f,
     {}},
};

constexpr bool InEnumOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kWeatherKinds)); ++i)
        if (static_cast<int>(kWeatherKinds[i].type) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "the weather kinds stand in the order of WeatherType");

const WeatherKind& Kind(W type) { return kWeatherKinds[static_cast<int>(type)]; }

// The sky moves toward full cloud in 4 s, and toward fog's or clear sky's cover at 1/9 a second.
constexpr float kCloudyRate = 0.25f;
constexpr float kFogCloudRate = 1.0f / 9.0f;
constexpr float kClearRate = 1.0f / 9.0f;
// Fog thickens at 1/30 a second and clears at 1/20.
constexpr float kFogUpRate = 1.0f / 30.0f;
constexpr float kFogDownRate = 1.0f / 20.0f;
constexpr float kThunderMin = 15.0f;
constexpr float kThunderMax = 90.0f;

DayNightHandler& DayNight(engine::Scene& scene) {
    DayNightHandler* handler = DayNightHandler::instance.Get();
    if (!handler) handler = scene.FindFirst<DayNightHandler>();
    return engine::Deref(handler, "DayNightHandler");
}

}  // namespace

void Manager::SetWeather(WeatherType type, bool value) {
    if (!value) return;
    if (audioManagerSet)
        if (AudioManager* audio = audioManager.Get()) audio->StartWeather_Sounds(type);
    currentWeatherType = type;
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(std::size(kWeatherKinds))) return;
    const WeatherKind& k = kWeatherKinds[index];
    sunny = k.sunny;
    rainy = k.rainy;
    cloudy = k.cloudy;
    foggy = k.foggy;
    thunder = k.thunder;
    lightFog = k.lightFog;
    denseFog = k.denseFog;
    if (engine::SceneObject* rain = RainParticles.Get()) rain->SetActive(k.rainEffect);
    engine::Log::Warning(k.warning);
    if (type == WeatherType::Sunny) rainIntensityTimer = 0.0f;
}

void Manager::Update_WeatherHandler(float delta) {
    using engine::Mathf;
    // 1. The draw.
    weatherChangeTimer += delta;
    if (weatherChangeTimer >= weatherChangeCheckTimeInSeconds) {
        weatherChangeTimer = 0.0f;
        const auto w = static_cast<WeatherType>(engine::Random::Range(0, static_cast<int>(WeatherType::None)));
        currentWeather = w;
        SetWeather(w, true);
        const bool night = DayNight(scene()).nightTime;
        if (AudioManager* audio = AudioManager::Find(scene())) audio->StartPlayingSong(night, w);
    }
    const auto waterOne = [&](const WaterInterval& interval) {
        rainWetTimer = 0.0f;
        rainWaterTime = interval.Draw(brain_WaterableTiles.size());
        if (const std::shared_ptr<FarmTileData> tile = GetAnyUnwateredTile()) WaterTile(tile->tilePos);
    };
    // The sky's cover moves toward target; the animator hears of it only when it moved.
    const auto moveCloud = [&](float target, float rate) {
        targetRainIntensity = target;
        const float before = currentRainIntensity;
        currentRainIntensity = Mathf::MoveTowards(currentRainIntensity, target, rate);
        if (currentRainIntensity != before) {
            DayNightHandler& dayNight = DayNight(scene());
            engine::Deref(dayNight.anim.Get(), "DayNightHandler.anim").SetFloat("cloudIntensity", currentRainIntensity);
        }
    };
    const auto showFog = [&] {
        WeatherFogController& fog = engine::Deref(WeatherFogController::instance.Get(), "WeatherFogController");
        fog.fogStrength = currentFogIntensity;
        fog.baseOverlayStrength = currentFogIntensity / 4.0f;
    };

    // 2. Rain watering.
    if (rainy) {
        rainWetTimer += delta;
        if (rainWetTimer >= rainWaterTime) waterOne(Kind(WeatherType::Rain).water);
    }
    // 3. Fog, or its clearing.
    if (foggy) {
        const WeatherKind& k = Kind(lightFog ? WeatherType::LightFog : WeatherType::DenseFog);
        moveCloud(k.cloudTarget, delta * kFogCloudRate);
        targetFogIntensity = k.fogTarget;
        currentFogIntensity = Mathf::MoveTowards(currentFogIntensity, targetFogIntensity, delta * kFogUpRate);
        showFog();
        rainWetTimer += delta;
        if (rainWetTimer >= rainWaterTime) waterOne(k.water);
    } else {
        targetFogIntensity = 0.0f;
        currentFogIntensity = Mathf::MoveTowards(currentFogIntensity, 0.0f, delta * kFogDownRate);
        showFog();
    }
    // 4. Clouds.
    if (cloudy) moveCloud(Kind(WeatherType::Cloudy).cloudTarget, delta * kCloudyRate);
    // 5. Clear sky.
    if (!rainy && !thunder && !cloudy && !foggy) moveCloud(Kind(WeatherType::Sunny).cloudTarget, delta * kClearRate);
    // 6. Thunder.
    if (thunder) {
        thunderTimer += delta;
        if (thunderTimer >= thunderSoundTime) {
            thunderSoundTime = engine::Random::Range(kThunderMin, kThunderMax);
            thunderTimer = 0.0f;
            if (audioManagerSet) {
                if (AudioManager* audio = audioManager.Get()) {
                    audio->PlayAudio_SoundEffect(AudioManager::RandomClip(audio->thunderSounds),
                                                 AudioManager::kWeatherThunder.volume, AudioManager::kWeatherThunder.type,
                                                 nullptr, audio->weatherSource.Get());
                }
            }
        }
    }
}

// ---- waiting for the animals issue: random points on the farm (the fireflies start below one) ----
engine::Vec3i Manager::GetRandomPointInPlotmereArea() {
    if (!debugTilemap) return engine::Vec3i(0, 0, 0);
    const engine::Box3i bounds = debugTilemap->cellBounds();
    const CellSpan xs = CellSpan::X(bounds);
    const CellSpan ys = CellSpan::Y(bounds);
    return engine::Vec3i(xs.to > xs.from ? engine::Random::Range(xs.from, xs.to) : xs.from,
                         ys.to > ys.from ? engine::Random::Range(ys.from, ys.to) : ys.from, 0);
}
