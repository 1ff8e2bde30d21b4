#pragma once

namespace engine {

// Points of the frame where engine modules run their own work. A frame runs:
//   input sample, OnFocusChanged       -> Input hooks -> PathCallbacks hooks -> UIEvents hooks
//   start pass
//   each due physics step: OnPhysicsStep pass -> PhysicsStepEnd hooks (bodies move, contacts)
//   start pass -> OnFrame pass -> routines -> delayed calls -> Animation hooks
//   OnLateFrame pass -> deferred destroys -> pending scene reload -> Draw hooks
enum class FramePhase {
    Input,
    PathCallbacks,
    UIEvents,
    PhysicsStepEnd,
    Animation,
    Draw,
};
inline constexpr int kFramePhaseCount = 6;

}  // namespace engine
