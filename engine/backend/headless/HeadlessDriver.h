#pragma once
// Runs a world's frame loop with no window and a fixed frame time (1/60 s by default): the
// driver of tests and of `tillfolk --headless`.
#include "engine/core/World.h"

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(World& world, double frameSeconds = 1.0 / 60.0);

    double frameSeconds() const { return frameSeconds_; }
    // Frames until `seconds` of frame time have passed (the last frame may end past it) or the
    // world stops. Returns the number of frames run.
    int RunFor(double seconds);
    int RunFrames(int frames);
    // Frame time run so far, seconds.
    double elapsed() const { return elapsed_; }

private:
    World& world_;
    double frameSeconds_;
    double elapsed_ = 0;
};

}  // namespace engine
