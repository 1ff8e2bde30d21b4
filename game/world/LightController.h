#pragma once
// A lamp or fire of a building or of the scene; its first child carries the 2D light. A lamp
// fades on at nightfall and off at daybreak after a random delay, so the farm lights up one lamp
// at a time; a fire burns always and wavers.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Light2D;
}

class LightController : public engine::Component {
public:
    bool flickering = false;  // a fade is running
    bool turnOn = false;      // the lamp is meant to be on
    bool fire = false;        // burns always (scene data)
    float intensityBase = 0.0f;
    float intensityTarget = 0.0f;
    float intensityCurrent = 0.0f;
    float startTime = 0.0f;
    float fireSpeed = 1.0f;
    float outRadBase = 0.0f;
    float inRadBase = 0.0f;
    int flickerCount = 0;
    float flickerTime = 0.0f;
    engine::Ref<engine::Light2D> lighty;

    LightController() = default;
    LightController(const LightController&) = default;

    void OnCreated() override;
    void OnFrame() override;

    // Schedule "StartLightFlicker" / "StopLightFlicker" after a random delay (lamps only).
    void TurnOnLight();
    void TurnOffLight();
    void StartLightFlicker();
    void StopLightFlicker();
    // Moves the intensity to its target by 0.01 every 0.02 s.
    engine::Routine LightFlicker();

    // Schedules the fade after 1 to frames cycle frames (lamps only).
    void ScheduleFlicker(const char* operation, float frames);
    // The light on the first child, or nullptr.
    static engine::Light2D* FirstChildLight(const engine::Component& c);
};
