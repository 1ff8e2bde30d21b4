#include "engine/effects/Light2D.h"

#include "engine/anim/AnimationBindings.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The light properties animation clips drive.
const bool kBindingsRegistered = World::RegisterStartupHook([] {
    AnimationBindings::RegisterFloat<Light2D>("Light2D", "intensity", [](Light2D& l, float v) { l.intensity = v; });
    AnimationBindings::RegisterFloat<Light2D>("Light2D", "color.r", [](Light2D& l, float v) { l.color.r = v; });
    AnimationBindings::RegisterFloat<Light2D>("Light2D", "color.g", [](Light2D& l, float v) { l.color.g = v; });
    AnimationBindings::RegisterFloat<Light2D>("Light2D", "color.b", [](Light2D& l, float v) { l.color.b = v; });
    AnimationBindings::RegisterFloat<Light2D>("Light2D", "color.a", [](Light2D& l, float v) { l.color.a = v; });
    AnimationBindings::RegisterFloat<Light2D>("Light2D", "pointLightInnerRadius",
                                              [](Light2D& l, float v) { l.pointLightInnerRadius = v; });
    AnimationBindings::RegisterFloat<Light2D>("Light2D", "pointLightOuterRadius",
                                              [](Light2D& l, float v) { l.pointLightOuterRadius = v; });
});
}  // namespace

// Out of line so that any use of Light2D links this file and its bindings in.
Light2D::Light2D() = default;

}  // namespace engine
