/*
 * Drives a world by the steady clock. Run repeats RunOneFrame, which measures the time since the
 * previous frame began and steps the world between the two hooks; Run then sleeps off what is left
 * of the target frame time.
 */
#include "engine/backend/headless/RealTimeDriver.h"

#include <thread>

#include "engine/platform/Screen.h"

namespace engine {

RealTimeDriver::RealTimeDriver(World& world) : world_(world), start_(Clock::now()), last_(start_) {
    world_.SetRealtimeSource([start = start_] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    });
}

// The world must not keep a clock callback beyond the driver that installed it.
RealTimeDriver::~RealTimeDriver() { world_.SetRealtimeSource(nullptr); }

double RealTimeDriver::TargetFrameSeconds() {
    if (Screen::vSyncCount() > 0) {
        const int hz = Screen::currentResolution().refreshRate;
        // With v-sync, 60 Hz and a count of 2 give 1/30 s a frame.
        return 1.0 / (hz > 0 ? hz : 60) * Screen::vSyncCount();
    }
    const int fps = Screen::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

void RealTimeDriver::RunOneFrame() {
    const Clock::time_point now = Clock::now();
    // The first frame has no predecessor: it counts as one target frame.
    const double dt = first_ ? TargetFrameSeconds() : std::chrono::duration<double>(now - last_).count();
    first_ = false;
    // Taken before the hooks, so time spent in them, in the step and in sleeping counts towards
    // the next dt.
    last_ = now;
    if (beforeFrame_) beforeFrame_();
    world_.StepFrame(dt);
    if (afterFrame_) afterFrame_();
}

int RealTimeDriver::Run(double maxSeconds) {
    int frames = 0;
    const Clock::time_point begin = Clock::now();
    while (!world_.IsStopped()) {
        // Tested before the frame: a limit of 0 runs none.
        if (maxSeconds >= 0 && std::chrono::duration<double>(Clock::now() - begin).count() >= maxSeconds) break;
        const Clock::time_point frameStart = Clock::now();
        RunOneFrame();
        ++frames;
        if (pace_) {
            const auto target = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(TargetFrameSeconds()));
            // Measured from the frame's start, so a frame that overran its target does not wait.
            std::this_thread::sleep_until(frameStart + target);
        }
    }
    return frames;
}

}  // namespace engine
