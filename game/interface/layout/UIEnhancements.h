#pragma once
// Periodic rotate and scale effects of a decoration, run as named repeating calls every 0.02 s,
// and an on-demand wobble: a tilt to one side, a swing to the other and back to rest.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"
#include "game/farm/Manager.h"

class UIEnhancements : public engine::Component {
public:
    static constexpr float kStep = 0.02f;
    // The wobble's target changes every this many seconds.
    static constexpr float kWobbleSwing = 0.05f;

    float speedRot = 0.0f;
    float speedSize = 0.0f;
    float scaleRot = 0.0f;
    float scaleSize = 0.0f;
    // Which periodic effects run: circular or else back-and-forth rotation; horizontal or else
    // vertical scaling.
    bool rotateCirc = false;
    bool rotateBackNForth = false;
    bool scaleVertical = false;
    bool scaleHorizontal = false;
    // Pauses the periodic effects.
    bool wobbling = false;
    engine::Vec3 startRot;
    engine::Vec3 startScale;
    float startTime = 0.0f;
    // A wobble runs.
    bool routining = false;
    std::optional<Manager::SpringValue> spring;

    UIEnhancements();
    void OnSceneStart() override;

    // Tilts to -scale degrees, swings to +scale and settles at 0; a call during a wobble starts
    // it again.
    void DoWobble(float scale);
    void RotateCirc();
    void RotateBackNForth();
    void ScaleHorizontal();
    void ScaleVertical();

private:
    engine::Routine Wobble(float scale);
    float Phase() const;

    engine::RoutineHandle wobble_;
};
