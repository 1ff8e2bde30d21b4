#pragma once
// CanvasGroup: alpha, interactivity and hit blocking for an object and everything below it.
// Effective values combine the groups from an object up through its ancestors (alpha
// multiplies, interactable and blocksRaycasts are ANDed), stopping after the first group that
// ignores its parent groups. Disabled groups count for nothing.
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN throws std::invalid_argument.
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Off: pointers pass through everything under the group.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The combined state of the groups on `object` and above it.
    static State EffectiveFor(const SceneObject& object);
    // Walks top-down: the state of `object` given the state of its parent. Returns the state to
    // hand on to its children.
    static State Combine(const State& parent, const SceneObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
