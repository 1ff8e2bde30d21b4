/*
 * Projects a rect's position through the camera and compares the result with the screen's size.
 */
#include "game/interface/RendererExtensions.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kFar = 10000.0f;
}  // namespace

bool RendererExtensions::VisibleInCamera(const engine::Transform& rect, const engine::Camera* camera) {
    const engine::Vec3 world = rect.position();
    engine::Vec3 p = camera ? camera->WorldToScreenPoint(world) : world;
    // The test is a negated "within range", so a NaN coordinate also falls back to the world
    // position.
    if (!(std::abs(p.x) <= kFar && std::abs(p.y) <= kFar)) p = world;
    return p.x >= 0.0f && p.x < static_cast<float>(engine::Screen::width()) && p.y >= 0.0f &&
           p.y < static_cast<float>(engine::Screen::height());
}
