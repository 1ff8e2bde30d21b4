#pragma once
// Where a control's middle shows on the screen, whatever canvas it stands on (the interface's
// canvas stands in front of the main camera): the point a test moves the pointer to.
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"

inline engine::Vec2 ScreenCentre(engine::SceneObject& control) {
    const auto c = static_cast<engine::RectTransform&>(control.transform()).GetWorldCorners();
    const engine::Vec3 mid((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2);
    const engine::Camera* camera = engine::RectUtility::CameraFor(control.transform());
    if (!camera) return engine::Vec2(mid.x, mid.y);
    const engine::Vec3 s = camera->WorldToScreenPoint(mid);
    return engine::Vec2(s.x, s.y);
}
