#pragma once
// A per-agent path requester. StartPath queues a request with the scene's path finder; the
// result arrives on the main thread at the start of a later frame (never inside StartPath), to
// the request's own callback or, without one, to every registered path callback.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/pathfinding/Path.h"

namespace engine {

class Seeker : public Component {
public:
    using PathCallback = std::function<void(const Path&)>;

    Seeker() = default;
    // A copy starts with no callbacks and no pending request (those belong to the original).
    Seeker(const Seeker& other) : Component(other) {}

    // Replaces this seeker's pending request, if any (its result is never delivered).
    void StartPath(Vec3 from, Vec3 to, PathCallback callback = {});
    // Whether a request is waiting for its result.
    bool IsSearching() const { return pendingSerial_ != 0; }

    // Returns an id for RemovePathCallback.
    int AddPathCallback(PathCallback callback);
    void RemovePathCallback(int id);

private:
    friend class PathFinderWorld;
    std::uint64_t pendingSerial_ = 0;
    std::vector<std::pair<int, PathCallback>> callbacks_;
    int nextCallbackId_ = 1;
};

}  // namespace engine
