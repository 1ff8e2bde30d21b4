/*
 * Steps a world by the same frame time on each call, without reading a clock or sleeping. RunFor
 * turns a duration into a frame count and hands it to RunFrames, which stops early once the world
 * has stopped.
 */
#include "engine/backend/headless/HeadlessDriver.h"

#include <cmath>
#include <stdexcept>

namespace engine {

HeadlessDriver::HeadlessDriver(World& world, double frameSeconds) : world_(world), frameSeconds_(frameSeconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(frameSeconds > 0) || !std::isfinite(frameSeconds))
        throw std::invalid_argument("The frame time must be a positive number of seconds");
}

int HeadlessDriver::RunFrames(int frames) {
    int run = 0;
    for (; run < frames && !world_.IsStopped(); ++run) {
        world_.StepFrame(frameSeconds_);
        elapsed_ += frameSeconds_;
    }
    return run;
}

int HeadlessDriver::RunFor(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw std::invalid_argument("RunFor needs a finite time >= 0");
    // Counted in whole frames so the float sum cannot add or drop one.
    const double exact = seconds / frameSeconds_;
    // The small slack absorbs division error: 6.0000000001 gives 6 frames, not 7.
    long long frames = static_cast<long long>(std::ceil(exact - 1e-9));
    if (frames < 0) frames = 0;
    if (frames > 2'000'000'000LL) throw std::invalid_argument("RunFor: too many frames");
    return RunFrames(static_cast<int>(frames));
}

}  // namespace engine
