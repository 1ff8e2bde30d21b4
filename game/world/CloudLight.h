#pragma once
// Folds the day and night animator's "cloudIntensity" into the global light after the cycle has
// posed it: toward 1 the sky turns greyer and darker.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Light2D;
}  // namespace engine

class CloudLight : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Light2D> globalLight;
    // At full cloud: how much of the colour turns grey, and how much light is lost.
    float greyAtFull = 0.55f;
    float darkAtFull = 0.3f;

    CloudLight() = default;
    CloudLight(const CloudLight&) = default;

    void OnLateFrame() override;
};
