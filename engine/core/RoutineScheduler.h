#pragma once
// Runs the routines of one world in their phase of the frame, in start order.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class World;
class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // host null: hosted by the scene (ends at reload).
    RoutineHandle Start(Routine routine, Component* host);
    // The routine phase of frame `frame`.
    void Run(int frame);
    void Stop(const std::shared_ptr<detail::RoutineState>& s);
    void StopHostedBy(const Component& host);
    void StopSceneHosted();
    void StopAll();
    std::size_t runningCount() const;

private:
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    void Finish(const std::shared_ptr<detail::RoutineState>& s);
    bool IsReady(detail::RoutineState& s);

    World& world_;
    std::vector<std::shared_ptr<detail::RoutineState>> entries_;
    bool needsCompaction_ = false;
    bool running_ = false;
};

}  // namespace engine
