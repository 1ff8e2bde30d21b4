#pragma once
// Runs a world's frame loop against the wall clock: measures each frame's real time and paces
// the loop by the screen's target frame rate (or v-sync, or 60 frames a second by default).
// Back ends with a window add their event polling and presenting around each frame.
#include <chrono>
#include <functional>

#include "engine/core/World.h"

namespace engine {

class RealTimeDriver {
public:
    explicit RealTimeDriver(World& world);
    ~RealTimeDriver();

    // Runs before every frame (poll the window's events here) and after it (present).
    void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }
    void SetAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }
    // Whether to sleep to the target frame rate (a back end with v-sync may wait in present).
    void SetPacing(bool pace) { pace_ = pace; }

    // Until the world stops, or `maxSeconds` of real time when that is >= 0. Returns frames run.
    int Run(double maxSeconds = -1);
    // One frame now, with the real time since the last one.
    void RunOneFrame();
    // Seconds per frame the pacing aims at.
    static double TargetFrameSeconds();

private:
    using Clock = std::chrono::steady_clock;
    World& world_;
    Clock::time_point start_;
    Clock::time_point last_;
    bool first_ = true;
    bool pace_ = true;
    std::function<void()> beforeFrame_, afterFrame_;
};

}  // namespace engine
