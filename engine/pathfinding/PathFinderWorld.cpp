/*
 * Queues path requests and answers them once per PathCallbacks phase. Update first runs the graph
 * work of every live path finder, then takes over the whole queue and searches for each request
 * that is still current. All results share path_, so a callback must copy what it wants to keep:
 * the next request overwrites it.
 */
#include "engine/pathfinding/PathFinderWorld.h"

#include <algorithm>

#include "engine/core/FramePhase.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace engine {

PathFinderWorld::PathFinderWorld(World& world) : world_(world) {
    // The hook holds this pointer, so the object must stay at one address.
    world_.AddPhaseHook(FramePhase::PathCallbacks, [this] { Update(); });
}

void PathFinderWorld::Register(PathFinder& finder) {
    finders_.erase(std::remove_if(finders_.begin(), finders_.end(), [](const Ref<PathFinder>& r) { return !r; }),
                   finders_.end());
    finders_.emplace_back(finder);
}

void PathFinderWorld::Enqueue(Seeker& seeker, Vec3 from, Vec3 to, Seeker::PathCallback callback) {
    // Serials start at 1, leaving 0 to mean that no request is pending. If a seeker enqueues 7 and
    // then 8, entry 7 stays queued but Update skips it.
    const std::uint64_t serial = nextSerial_++;
    seeker.pendingSerial_ = serial;  // an older request of this seeker is now stale
    queue_.push_back({Ref<Seeker>(seeker), serial, from, to, std::move(callback)});
}

void PathFinderWorld::Update() {
    const Ticks now = world_.nowTicks();
    // Walked by index because a provider may create a path finder, whose Register call changes
    // finders_.
    for (std::size_t i = 0; i < finders_.size(); ++i)
        if (PathFinder* f = finders_[i].Get()) f->RunGraphWork(now);

    if (queue_.empty()) return;
    // Requests made by the callbacks below are answered next frame.
    running_.clear();
    // Callbacks that call StartPath now push into the other vector, so the references into
    // running_ stay valid.
    running_.swap(queue_);
    for (Request& r : running_) {
        Seeker* seeker = r.seeker.Get();
        if (!seeker || seeker->pendingSerial_ != r.serial) continue;
        // Cleared before the callbacks run, so a StartPath made inside one keeps its new serial.
        seeker->pendingSerial_ = 0;
        PathFinder* finder = PathFinder::active();
        if (finder) {
            finder->FindPath(r.from, r.to, path_);
        } else {
            path_.Clear();
            path_.startPoint = r.from;
            path_.endPoint = r.to;
            path_.error = true;
            path_.errorLog = "No path finder in the scene";
        }
        // The registered callbacks are copied, so one may add or remove callbacks, or destroy the
        // seeker, without disturbing the loop.
        targets_.clear();
        if (r.callback) {
            targets_.push_back(std::move(r.callback));
        } else {
            for (const auto& c : seeker->callbacks_) targets_.push_back(c.second);
        }
        for (auto& cb : targets_) Guard("Seeker path callback : Error, ", [&] { cb(path_); });
    }
    running_.clear();
}

}  // namespace engine
