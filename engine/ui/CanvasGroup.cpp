/*
 * Folds the groups on an object and its ancestors into one State. OwnGroups merges the enabled
 * groups of a single object. EffectiveFor repeats that upwards from the object, while Combine does
 * one step from a known parent state, for walks that go down the tree.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// The groups on one object: their combined own values, and whether one of them ignores parents.
struct Own {
    CanvasGroup::State state;
    bool ignoresParents = false;
    bool any = false;
};

Own OwnGroups(const SceneObject& o) {
    Own own;
    const int n = o.componentCount();
    for (int i = 1; i < n; ++i) {
        auto* g = dynamic_cast<const CanvasGroup*>(&o.GetComponentAt(i));
        if (!g || !g->enabled() || g->IsDestroyed()) continue;
        own.any = true;
        own.state.alpha *= g->alpha();
        own.state.interactable = own.state.interactable && g->interactable();
        own.state.blocksRaycasts = own.state.blocksRaycasts && g->blocksRaycasts();
        // One ignoring group is enough to cut the whole object off from its ancestors.
        own.ignoresParents = own.ignoresParents || g->ignoreParentGroups();
    }
    return own;
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    // Tested before the clamp, which would let NaN through; infinities end up as 0 or 1.
    if (std::isnan(alpha)) throw std::invalid_argument("CanvasGroup alpha must be a number");
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::State CanvasGroup::EffectiveFor(const SceneObject& object) {
    State s;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const Own own = OwnGroups(*o);
        if (!own.any) continue;
        s.alpha *= own.state.alpha;
        s.interactable = s.interactable && own.state.interactable;
        s.blocksRaycasts = s.blocksRaycasts && own.state.blocksRaycasts;
        // Breaks only after this object's values are in: 0.5 here under an ignoring 0.8 gives 0.4,
        // whatever lies higher up.
        if (own.ignoresParents) break;
    }
    return s;
}

CanvasGroup::State CanvasGroup::Combine(const State& parent, const SceneObject& object) {
    const Own own = OwnGroups(object);
    if (!own.any) return parent;
    if (own.ignoresParents) return own.state;
    return {parent.alpha * own.state.alpha, parent.interactable && own.state.interactable,
            parent.blocksRaycasts && own.state.blocksRaycasts};
}

}  // namespace engine
