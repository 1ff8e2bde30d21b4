/*
 * Passes path requests to the world's PathFinderWorld and keeps the callbacks used when a request
 * brings none of its own.
 */
#include "engine/pathfinding/Seeker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/pathfinding/PathFinderWorld.h"

namespace engine {

void Seeker::StartPath(Vec3 from, Vec3 to, PathCallback callback) {
    World::Current().Extension<PathFinderWorld>().Enqueue(*this, from, to, std::move(callback));
}

int Seeker::AddPathCallback(PathCallback callback) {
    // Ids count up and are not reused after removal, so an old id cannot remove a newer callback.
    const int id = nextCallbackId_++;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void Seeker::RemovePathCallback(int id) {
    callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(), [id](const auto& c) { return c.first == id; }),
                     callbacks_.end());
}

}  // namespace engine
