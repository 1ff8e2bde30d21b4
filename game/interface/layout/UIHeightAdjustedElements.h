#pragma once
// A list container that shares its height among its rows, stacked from the top with a spacing;
// the row under the pointer grows to its own size times its multiplier and the others share the
// rest. Every row carries a ContentFitter (one is added where missing).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class UIHeightAdjustedElements : public engine::Component {
public:
    static constexpr float kEaseSeconds = 0.3f;
    // The other rows follow a forced row this much faster.
    static constexpr float kOthersFaster = 1.3f;

    engine::Ref<engine::RectTransform> rectTransform;
    float spacing = 10.0f;
    std::vector<engine::Ref<engine::RectTransform>> childUI;
    // Time since the last pointer change over any row, counted up to 1 s; shared by every list.
    static float timer;

    void OnSceneStart() override;
    void OnFrame() override;
    void CalculateAndAdjustChildren();
};
