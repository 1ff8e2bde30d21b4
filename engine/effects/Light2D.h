#pragma once
// A 2D light: a point light with a soft edge between its inner and outer radius, or a global
// light over everything. Data only; the back end may approximate the lighting. The animator can
// drive intensity, colour and the radii ("Light2D" bindings).
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class Light2DKind { Point, Global };

class Light2D : public Component {
public:
    Light2D();
    Light2D(const Light2D&) = default;

    Light2DKind lightType = Light2DKind::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float pointLightInnerRadius = 0.0f;
    float pointLightOuterRadius = 1.0f;
};

}  // namespace engine
