/*
 * Drives one 2D light in two ways: OnFrame wavers a fire with sines, while lamps fade through a
 * routine. OnCreated captures the light's own intensity and radii as bases before anything here
 * changes them. TurnOnLight and TurnOffLight go through ScheduleFlicker to a named operation,
 * which sets the target and starts LightFlicker. The flickering flag keeps a second fade from
 * starting while one runs, as both would write intensityCurrent.
 */
#include "game/world/LightController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/Light2D.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/world/DayNightHandler.h"

namespace {

// The cycle's frame rate: the lamps' delays are counted in its frames.
float CycleFrameRate() {
    const DayNightHandler* handler = DayNightHandler::instance.Get();
    return handler ? handler->FrameRate() : 0.0f;
}

}  // namespace

engine::Light2D* LightController::FirstChildLight(const engine::Component& c) {
    const engine::Transform& t = c.transform();
    if (t.childCount() == 0) return nullptr;
    return t.GetChild(0).object().GetComponent<engine::Light2D>();
}

void LightController::OnCreated() {
    lighty = engine::Ref<engine::Light2D>(FirstChildLight(*this));
    if (engine::Light2D* light = lighty.Get()) {
        intensityBase = light->intensity;
        outRadBase = light->pointLightOuterRadius;
        inRadBase = light->pointLightInnerRadius;
    }
    // Measuring from here starts the sine at 0, so a fire begins at its base; the random speed
    // keeps several fires from wavering in step.
    startTime = engine::Time::time();
    fireSpeed = engine::Random::Range(0.8f, 1.2f);
    RegisterOperation("StartLightFlicker", &LightController::StartLightFlicker);
    RegisterOperation("StopLightFlicker", &LightController::StopLightFlicker);
}

void LightController::OnFrame() {
    if (!fire) return;
    engine::Light2D* light = lighty.Get();
    if (!light) return;
    const float t = engine::Time::time() - startTime;
    // Intensity stays between 0.8 and 1.2 times its base. The radii follow a slower sine: with a
    // base intensity of 2 the inner one swings by 0.3 and the outer by 0.2.
    light->intensity = intensityBase * (1.0f + 0.2f * std::sin(t * fireSpeed));
    const float w = std::sin(t * fireSpeed * 0.32f);
    light->pointLightInnerRadius = inRadBase + 0.15f * intensityBase * w;
    light->pointLightOuterRadius = outRadBase + 0.1f * intensityBase * w;
}

void LightController::TurnOnLight() { ScheduleFlicker("StartLightFlicker", 90.0f); }

void LightController::TurnOffLight() { ScheduleFlicker("StopLightFlicker", 70.0f); }

void LightController::ScheduleFlicker(const char* operation, float frames) {
    if (fire) return;
    const float fps = CycleFrameRate();
    // Written as a negation so that NaN is refused too; 0, the result without a handler, would
    // break the division below.
    if (!(fps > 0.0f)) {
        engine::Log::Error("{0}() : the day and night cycle has no frame rate", operation);
        return;
    }
    Invoke(operation, engine::Random::Range(1.0f, frames / fps));
}

void LightController::StartLightFlicker() {
    turnOn = true;
    if (flickering) return;
    intensityCurrent = 0.0f;
    intensityTarget = intensityBase;
    flickerCount = 4;
    flickerTime = 0.4f;
    if (engine::Light2D* light = lighty.Get()) {
        // Dark before it is enabled, so that the lamp does not flash at its old intensity.
        light->intensity = 0.0f;
        light->SetEnabled(true);
    }
    StartRoutine(LightFlicker());
}

void LightController::StopLightFlicker() {
    turnOn = false;
    if (flickering) return;
    intensityCurrent = intensityBase;
    intensityTarget = 0.0f;
    flickerCount = 2;
    flickerTime = 0.2f;
    if (engine::Light2D* light = lighty.Get()) light->SetEnabled(true);
    StartRoutine(LightFlicker());
}

engine::Routine LightController::LightFlicker() {
    flickering = true;
    while (true) {
        co_await engine::Wait(0.02f);
        intensityCurrent = engine::Mathf::MoveTowards(intensityCurrent, intensityTarget, 0.01f);
        if (engine::Light2D* light = lighty.Get()) light->intensity = intensityCurrent;
        // MoveTowards stops exactly on the target, so the equality is reached. From 0 to 1 takes
        // about 100 steps, roughly 2 s.
        if (intensityCurrent == intensityTarget) {
            flickering = false;
            co_return;
        }
    }
}
