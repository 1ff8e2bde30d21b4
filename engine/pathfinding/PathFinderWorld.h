#pragma once
// Per-world state of the path finder module: the request queue of every seeker and the
// frame-start hook that runs scans, due region updates and searches, then delivers results in
// request order.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/pathfinding/Path.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/pathfinding/Seeker.h"

namespace engine {

class World;

class PathFinderWorld {
public:
    explicit PathFinderWorld(World& world);
    PathFinderWorld(const PathFinderWorld&) = delete;
    PathFinderWorld& operator=(const PathFinderWorld&) = delete;

    // The pending request of the seeker is replaced by this one, at the end of the queue.
    void Enqueue(Seeker& seeker, Vec3 from, Vec3 to, Seeker::PathCallback callback);
    void Register(PathFinder& finder);
    // The path-finder update (the PathCallbacks phase of the frame).
    void Update();

private:
    struct Request {
        Ref<Seeker> seeker;
        std::uint64_t serial;
        Vec3 from, to;
        Seeker::PathCallback callback;
    };

    World& world_;
    std::vector<Ref<PathFinder>> finders_;
    std::vector<Request> queue_;
    std::vector<Request> running_;
    std::vector<Seeker::PathCallback> targets_;
    Path path_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
