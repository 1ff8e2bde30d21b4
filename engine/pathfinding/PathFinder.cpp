/*
 * Keeps the grid graph up to date and answers path searches on it. Scan and UpdateGraphs only
 * record work; RunGraphWork later carries it out, a full scan first and then the region updates
 * that are due. PathFinderWorld calls it before it hands over requests through FindPath, so
 * searches see the refreshed graph.
 */
#include "engine/pathfinding/PathFinder.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Service.h"
#include "engine/core/World.h"
#include "engine/pathfinding/DefaultWalkability.h"
#include "engine/pathfinding/PathFinderWorld.h"

namespace engine {

namespace {

PathFinder::ProviderFactory& DefaultFactory() {
    // Built on first use, so a static initializer elsewhere can already call
    // SetDefaultProviderFactory.
    static PathFinder::ProviderFactory factory = [](PathFinder& pf) { return DefaultWalkability::For(pf); };
    return factory;
}

}  // namespace

void PathFinder::SetDefaultProviderFactory(ProviderFactory factory) { DefaultFactory() = std::move(factory); }

PathFinder* PathFinder::active() { return Service<PathFinder>::Get(); }

void PathFinder::OnCreated() {
    // A later path finder does not replace the first as the service instance, but it still
    // registers below and gets its own graph work.
    if (!Service<PathFinder>::instance()) Service<PathFinder>::Set(this);
    World::Current().Extension<PathFinderWorld>().Register(*this);
}

void PathFinder::OnDestroyed() { regionUpdates_.clear(); }

void PathFinder::SetWalkabilityProvider(WalkabilityProvider provider) {
    // Read before the move below. An empty provider clears the flag, so EnsureProvider may install
    // the default again.
    customProvider_ = static_cast<bool>(provider);
    graph_.SetWalkabilityProvider(std::move(provider));
}

void PathFinder::EnsureProvider() {
    // A default installed earlier is kept too, so a new factory does not affect a graph that
    // already has a provider.
    if (customProvider_ || graph_.walkabilityProvider()) return;
    if (const ProviderFactory& f = DefaultFactory()) graph_.SetWalkabilityProvider(f(*this));
}

void PathFinder::Scan() { scanRequested_ = true; }

void PathFinder::UpdateGraphs(const Bounds& box, float delay) {
    if (scanRequested_) return;
    World* w = World::CurrentOrNull();
    // Without a world the time counts as 0. A negative or NaN delay fails the comparison below and
    // becomes 0.
    const Ticks now = w ? w->nowTicks() : 0;
    regionUpdates_.push_back({box, now + SecondsToTicks(delay > 0.0f ? delay : 0.0f)});
}

bool PathFinder::IsPathPossible(Vec3 a, Vec3 b) const {
    if (!graph_.Contains(a) || !graph_.Contains(b)) return false;
    return graph_.IsPathPossible(graph_.GetNearest(a, false).index, graph_.GetNearest(b, false).index);
}

void PathFinder::DoScan() {
    EnsureProvider();
    if (graph_.nodeCount() == 0) return;
    Guard("PathFinder.Scan() : Error, ", [this] { graph_.Scan(); });
}

void PathFinder::RunGraphWork(Ticks now) {
    if (scanRequested_) {
        DoScan();
        // Cleared after the scan, so IsScanning() stays true while providers run.
        scanRequested_ = false;
    }
    if (regionUpdates_.empty()) return;
    EnsureProvider();
    // In request order; an update added by a provider during this pass waits for the next.
    std::size_t kept = 0;
    const std::size_t count = regionUpdates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a provider that calls UpdateGraphs during the rescan can reallocate the
        // vector.
        const RegionUpdate u = regionUpdates_[i];
        if (u.due > now) {
            // Moves waiting updates to the front; kept never passes i, so no unread entry is
            // overwritten. With now = 10 and due times 5, 20, 8, the second moves to slot 0 and
            // slots 1 and 2 are erased.
            regionUpdates_[kept++] = u;
            continue;
        }
        // A due update is dropped if the graph has not been scanned, since the first scan covers
        // every node.
        if (graph_.scanned())
            Guard("PathFinder.UpdateGraphs() : Error, ", [&] { graph_.UpdateRegion(u.box.min(), u.box.max()); });
    }
    // Stops at the old count, so updates appended during the loop survive.
    regionUpdates_.erase(regionUpdates_.begin() + static_cast<std::ptrdiff_t>(kept),
                         regionUpdates_.begin() + static_cast<std::ptrdiff_t>(count));
}

void PathFinder::FindPath(Vec3 from, Vec3 to, Path& out) {
    // A request before any scan finds the layout as it is now.
    if (!graph_.scanned()) DoScan();
    search_.Find(graph_, from, to, out);
}

}  // namespace engine
