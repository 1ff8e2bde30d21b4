#pragma once
// Per-world state of the animator module: every animator made in the world, advanced in the
// frame's Animation phase in creation order.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class World;
class Animator;

class AnimatorWorld {
public:
    explicit AnimatorWorld(World& world);
    AnimatorWorld(const AnimatorWorld&) = delete;
    AnimatorWorld& operator=(const AnimatorWorld&) = delete;

    void Register(Animator& animator);
    // The Animation phase: each active and enabled animator advances by its clock's delta.
    void Update();

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
