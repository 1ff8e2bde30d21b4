#pragma once
// One row of a list container that shares its height among its rows: under the pointer it
// takes its own size times sizeMultOnHover, and the other rows share the rest.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {
class RectTransform;
}

class ContentFitter : public engine::Component {
public:
    bool currentlyTargeted = false;
    // The row takes its own size instead of a share.
    bool forcedSize = false;
    engine::Ref<engine::RectTransform> rectTransform;
    float sizeMultOnHover = 1.0f;
    // The row's size at scene start.
    engine::Vec2 baseSize;
    // The row's height at the last pointer change.
    float currentHeight = 0.0f;

    void OnSceneStart() override;
    void OnHoverEnter(const engine::PointerEvent& e) override;
    void OnHoverExit(const engine::PointerEvent& e) override;

private:
    // A pointer change: the shared timer restarts from each row's present height.
    void Changed(bool targeted);
};
