#pragma once
// The main-thread wind: a direction that drifts over time and a noise field over the farm. It
// pushes the falling leaves and the wind-driven emitters. The plants' own sway is worked out on
// the job threads from fixed settings and never reads this.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

class WindSystem : public engine::Component {
public:
    static engine::Ref<WindSystem> instance;

    float baseWindStrength = 0.2f;
    float windStrength = 1.0f;
    float noiseScale = 0.1f;
    float gustFrequency = 2.0f;  // not read
    float gustStrength = 1.0f;
    float gustMinRot = 1.0f;
    float gustMaxRot = 6.0f;
    float directionChangeSpeed = 0.1f;
    float timeScale = 0.5f;
    float noiseMovementSpeed = 0.5f;
    // Degrees. windAngle drifts freely; cloudWindAngle stays within -180..180.
    float windAngle = 0.0f;
    float cloudWindAngle = 0.0f;
    bool debugPerFrame = false;

    WindSystem() = default;
    WindSystem(const WindSystem&) = default;

    // The instance's fields (0 when there is none).
    static float WindStrength();
    static float NoiseScale();
    static float WindAngle();
    static float BaseWindStrength();
    static float NoiseMovementSpeed();
    static float GustMinRot();
    static float GustMaxRot();
    static float CloudWindAngle();
    static float GustScale();
    static bool DebugPerFrame();
    static void SetDebugPerFrame(bool value);

    void OnSceneStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    // The push at p at time t: along windAngle, or with slowRot along cloudWindAngle - 210.
    engine::Vec3 GetWindMoveAtPosition(engine::Vec3 p, float t, float scale, bool slowRot) const;
    // The same through the scene's wind; no wind gives no push.
    static engine::Vec3 GrabWindForMovement(engine::Vec3 p, float t, float scale, bool slowRot);
};
