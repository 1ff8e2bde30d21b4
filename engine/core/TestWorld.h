#pragma once
// A world for tests: an empty scene loaded, a fixed frame time (1/60 s by default), and
// stepping in one call. Make one per test; it is the current world while it lives.
//
//   TestWorld world;
//   auto& o = world.scene().CreateObject("Probe");
//   auto& p = o.AddComponent<Probe>();
//   world.StepFrames(3);
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

class TestWorld : public World {
public:
    explicit TestWorld(double frameSeconds = 1.0 / 60.0, WorldConfig config = {});

    double frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

    using World::StepFrame;
    void StepFrame() { StepFrame(frameSeconds_); }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) StepFrame(frameSeconds_);
    }
    void StepFrames(int n, double seconds) {
        for (int i = 0; i < n; ++i) StepFrame(seconds);
    }

private:
    double frameSeconds_;
};

}  // namespace engine
