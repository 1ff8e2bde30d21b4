#pragma once
// The fog overlay: a full-screen raw image drawn with its own copy of the fog material, whose
// strength the weather writes and whose noise drifts with time.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {
class Material;
class RawImage;
}  // namespace engine

class WeatherFogController : public engine::Component {
public:
    static engine::Ref<WeatherFogController> instance;

    std::shared_ptr<engine::Material> fogMaterialRef;
    std::shared_ptr<engine::Material> fogMat;
    float fogStrength = 0.5f;
    float baseOverlayStrength = 0.2f;
    engine::Vec2 windDir{1.0f, 0.2f};
    engine::Vec2 tileScale{0.2f, 0.2f};
    float timeOffset = 0.0f;
    engine::Ref<engine::RawImage> rawImag;

    WeatherFogController() = default;
    WeatherFogController(const WeatherFogController&) = default;

    void OnSceneStart() override;
    void OnFrame() override;
};
