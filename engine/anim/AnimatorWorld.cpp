#include "engine/anim/AnimatorWorld.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/StandardBindings.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

AnimatorWorld::AnimatorWorld(World& world) {
    // Here rather than in a start-up hook: this file is always linked in with the animator.
    StandardBindings::RegisterOnce();
    world.AddPhaseHook(FramePhase::Animation, [this] { Update(); });
}

void AnimatorWorld::Register(Animator& animator) {
    for (const auto& r : animators_)
        if (r.Get() == &animator) return;
    animators_.emplace_back(animator);
}

void AnimatorWorld::Update() {
    const float scaled = Time::delta();
    const float unscaled = Time::unscaledDelta();
    bool dead = false;
    // Animators made by an event during this pass start next frame.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].Get();
        if (!a) {
            dead = true;
            continue;
        }
        if (!a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
    }
    if (dead)
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
                         animators_.end());
}

}  // namespace engine
