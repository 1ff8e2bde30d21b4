/*
 * Keeps one proxy per registered collider and answers queries and trigger contacts from the shapes
 * cached there. A lookup first calls Sync to re-read changed shapes and mend the grid, then
 * NextStamp, then walks nearby proxies with ForEachNear and runs the exact tests. Step applies the
 * bodies' moves, collects overlapping pairs, compares them with the previous step's sorted list
 * and dispatches the differences. Registering or unregistering a collider leaves the grid and
 * loose_ out of date until the next Sync. Scratch vectors are shared between calls, so candidates
 * last only until the next query.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/FramePhase.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Enabled, active, and not on its way out: a destroyed crop is no longer under the pointer, even
// before the end of the frame takes it away.
bool Participates(const Collider& c) { return c.isActiveAndEnabled() && !c.IsPendingDestroy(); }

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // The hook captures this, so the destructor has to remove it before the object goes.
    hookId_ = world_.AddPhaseHook(FramePhase::PhysicsStepEnd, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemovePhaseHook(hookId_);
    // Whatever is still registered outlives us only during the world's own teardown.
    for (Proxy& p : proxies_) {
        p.collider->world_ = nullptr;
        p.collider->proxy_ = -1;
    }
    for (Body* b : bodies_) b->world_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Extension<PhysicsWorld>(); }

// ---- membership ----

void PhysicsWorld::Register(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    c.proxy_ = static_cast<int>(proxies_.size());
    // placed_ and proxies_ are parallel arrays: each push, move and pop on one must be matched on
    // the other.
    placed_.push_back(&c.transform());
    // The shape starts empty and stale, so the next Sync reads it whatever its transform's stamp
    // says. The sequence is copied here for sorting.
    proxies_.push_back({&c, ColliderShape{}, 0.0f, c.sequence(), {}, false, true});
    refile_ = true;
    shapesDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& c, bool sendExits) {
    if (c.world_ != this) return;
    const int index = c.proxy_;
    // Removes by moving the last proxy into the gap, so its collider must learn the new index.
    // With five proxies, removing index 1 moves index 4 to 1; removing the last needs no move.
    if (index != static_cast<int>(proxies_.size()) - 1) {
        proxies_[static_cast<std::size_t>(index)] = proxies_.back();
        placed_[static_cast<std::size_t>(index)] = placed_.back();
        proxies_[static_cast<std::size_t>(index)].collider->proxy_ = index;
    }
    proxies_.pop_back();
    placed_.pop_back();
    c.world_ = nullptr;
    c.proxy_ = -1;
    refile_ = true;  // indices moved

    // Its contacts end now: a later step could not hand it over any more.
    std::vector<ContactEvent> exits;
    const std::uint64_t seq = c.sequence();
    auto ended = [&](const Pair& p) { return p.first == seq || p.second == seq; };
    for (const Pair& p : previousPairs_)
        if (ended(p)) exits.push_back({ContactKind::Exit, p.a, p.b});
    if (exits.empty()) return;
    // Forgetting the pairs here keeps the next step from reporting the same exits again.
    previousPairs_.erase(std::remove_if(previousPairs_.begin(), previousPairs_.end(), ended), previousPairs_.end());
    // Outside a frame the world is being torn down or a scene loaded: everything goes, nobody is
    // told.
    if (!sendExits || !world_.inFrame()) return;

    // A side that is itself going away (or inactive) hears nothing.
    auto sendable = [](const SceneObject& o) {
        return o.activeInHierarchy() && !o.IsPendingDestroy() && !o.IsDestroyed();
    };
    for (const ContactEvent& e : exits) {
        // Handles are compared, so finding c's side does not depend on resolving its own Ref.
        const bool selfIsA = e.a.handle() == c.handle();
        Collider* other = selfIsA ? e.b.Get() : e.a.Get();
        if (!other || other == &c) continue;
        // Earlier-created side first, as in a step.
        Collider* first = selfIsA ? &c : other;
        Collider* second = selfIsA ? other : &c;
        if (sendable(first->object())) first->object().SendContactExit(*second);
        if (sendable(second->object())) second->object().SendContactExit(*first);
    }
}

void PhysicsWorld::Register(Body& b) {
    if (b.world_ == this) return;
    b.world_ = this;
    bodies_.push_back(&b);
}

void PhysicsWorld::Unregister(Body& b) {
    if (b.world_ != this) return;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    b.world_ = nullptr;
}

// ---- shapes ----

void PhysicsWorld::MarkShapeDirty(const Collider& c) {
    // The collider must be registered here, because proxy_ is used as an index without a check.
    proxies_[static_cast<std::size_t>(c.proxy_)].stale = true;
    shapesDirty_ = true;
}

void PhysicsWorld::Sync() {
    const std::uint64_t changes = Transform::changeCount();
    // With no membership change, no stale shape and no transform change since the last sync,
    // repeated queries cost only this comparison.
    if (!refile_ && !shapesDirty_ && changes == syncedTransformChanges_) return;
    // The old count is kept for the loop: after a sync at count 9, a transform stamped 7 is
    // skipped and one stamped 12 is read again.
    const std::uint64_t synced = syncedTransformChanges_;
    syncedTransformChanges_ = changes;
    // Lets the loop leave proxies_ untouched for unmoved colliders when no shape was marked.
    const bool anyStale = shapesDirty_;
    shapesDirty_ = false;
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        // Unmoved and unchanged: the shape read last time still holds. The stamps sit in their
        // own array so this pass over every collider touches little memory.
        if (placed_[i]->placementStamp() <= synced && !(anyStale && proxies_[i].stale)) continue;
        Proxy& p = proxies_[i];
        p.stale = false;
        const Matrix4x4 m = placed_[i]->localToWorldMatrix();
        const ColliderShape old = p.shape;
        p.shape = p.collider->ShapeFor(m);
        // Depth is cached with the shape, so the filters and the sort read both from the same
        // sync.
        p.z = m.Get(2, 3);
        // Still in the same cells when its bounds did not move (the common case: most things stand).
        if (refile_ || p.loose || (p.shape.min == old.min && p.shape.max == old.max && p.shape.empty == old.empty))
            continue;
        // Compares cells rather than bounds: a move inside the same cells leaves the grid entry
        // valid. An empty shape gets the default range.
        const BroadPhaseGrid::CellRange now =
            p.shape.IsEmpty() ? BroadPhaseGrid::CellRange{} : grid_.RangeOf(p.shape.min, p.shape.max);
        if (now != p.filed) {
            p.loose = true;
            loose_.push_back(static_cast<int>(i));
        }
    }
    // Up to 64 loose proxies are tolerated; the 65th triggers a rebuild. A membership change
    // forces one at once, since the grid and loose_ hold indices that may have moved.
    if (refile_ || loose_.size() > kMaxLoose) Refile();
}

// Files every proxy again from its cached shape, so Sync must have refreshed the shapes first.
// Clearing the loose flags and loose_ together keeps each proxy reachable by exactly one route.
void PhysicsWorld::Refile() {
    grid_.Begin();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        p.filed = p.shape.IsEmpty() ? BroadPhaseGrid::CellRange{} : grid_.RangeOf(p.shape.min, p.shape.max);
        p.loose = false;
        grid_.Add(static_cast<int>(i), p.filed);
    }
    grid_.End();
    loose_.clear();
    refile_ = false;
}

// Offers candidates only: fn must still run the exact test, and callers stamp proxies because one
// filed in several cells may come up more than once. With point set, the grid is asked for min
// alone, so callers pass the same point twice.
template <class F>
void PhysicsWorld::ForEachNear(Vec2 min, Vec2 max, bool point, F&& fn) {
    // Grid entries of a loose proxy are stale; the loose list stands in for them.
    auto filed = [&](int i) {
        if (!proxies_[static_cast<std::size_t>(i)].loose) fn(i);
    };
    if (point) grid_.ForEachAt(min, filed);
    else grid_.ForEachIn(min, max, filed);
    for (int i : loose_) {
        const ColliderShape& s = proxies_[static_cast<std::size_t>(i)].shape;
        if (s.max.x >= min.x && s.min.x <= max.x && s.max.y >= min.y && s.min.y <= max.y) fn(i);
    }
}

// Starts a new visit mark, so nothing has to be cleared between walks. Zero means never visited;
// when the counter wraps to 0, all marks are reset and counting restarts at 1, or old marks could
// pass for current ones.
void PhysicsWorld::NextStamp() {
    if (stamps_.size() < proxies_.size()) stamps_.resize(proxies_.size(), 0);
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
}

// ---- queries ----

void PhysicsWorld::Query(Vec2 origin, Vec2 direction, float distance, LayerMask mask, float minDepth,
                         float maxDepth, std::vector<Candidate>& out) {
    out.clear();
    // The negated depth test rejects a NaN limit as well as a reversed range; out is already empty
    // by then.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || !(minDepth <= maxDepth)) return;
    Sync();
    NextStamp();

    const bool point = direction.x == 0.0f && direction.y == 0.0f;
    // With a unit direction, t is a world distance: direction (0, 5) becomes (0, 1), and a hit 3
    // units up reports 3, not 0.6.
    const Vec2 dir = point ? Vec2{} : direction.normalized();
    const float maxT = std::max(distance, 0.0f);
    auto consider = [&](int i) {
        std::uint32_t& seen = stamps_[static_cast<std::size_t>(i)];
        // Marked before the filters, so a rejected proxy is not examined again either.
        if (seen == stamp_) return;
        seen = stamp_;
        const Proxy& p = proxies_[static_cast<std::size_t>(i)];
        const Collider& c = *p.collider;
        // A NaN depth fails this form of the test and is left out.
        if (!(p.z >= minDepth && p.z <= maxDepth)) return;
        if (!mask.Contains(c.object().layer()) || !Participates(c)) return;
        if (point) {
            if (p.shape.Contains(origin)) out.push_back({i, 0.0f, origin});
            return;
        }
        float t = 0.0f;
        if (p.shape.IntersectSegment(origin, dir, maxT, t)) out.push_back({i, t, origin + dir * t});
    };
    if (point || dir == Vec2{}) {
        if (!point) return;  // a direction too short to normalise says nothing
        ForEachNear(origin, origin, true, consider);
    } else {
        // The segment's box; an infinite reach along an axis the ray does not move on stays put.
        Vec2 lo = origin, hi = origin;
        // Only moving axes are extended: with infinite reach along (1, 0), hi.x becomes infinity,
        // while 0 * infinity on y would give NaN.
        if (dir.x > 0) hi.x = origin.x + dir.x * maxT;
        if (dir.x < 0) lo.x = origin.x + dir.x * maxT;
        if (dir.y > 0) hi.y = origin.y + dir.y * maxT;
        if (dir.y < 0) lo.y = origin.y + dir.y * maxT;
        ForEachNear(lo, hi, false, consider);
    }
    // Hits of a point query all have distance 0, so depth and then age decide. At equal depth,
    // sequence 9 comes before sequence 4.
    std::sort(out.begin(), out.end(), [this](const Candidate& x, const Candidate& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        const Proxy& px = proxies_[static_cast<std::size_t>(x.proxy)];
        const Proxy& py = proxies_[static_cast<std::size_t>(y.proxy)];
        if (px.z != py.z) return px.z < py.z;
        return px.sequence > py.sequence;
    });
}

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, float minDepth,
                                 float maxDepth) {
    Query(origin, direction, distance, mask, minDepth, maxDepth, candidates_);
    if (candidates_.empty()) return {};
    // Refers into the shared scratch list, so the hit is built before another query can refill it.
    const Candidate& c = candidates_.front();
    return {Ref<Collider>(proxies_[static_cast<std::size_t>(c.proxy)].collider), c.point, c.distance};
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                 float minDepth, float maxDepth) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, distance, mask, minDepth, maxDepth, out);
    return out;
}

int PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, float minDepth,
                             float maxDepth, std::vector<RaycastHit>& out) {
    out.clear();
    Query(origin, direction, distance, mask, minDepth, maxDepth, candidates_);
    for (const Candidate& c : candidates_)
        out.push_back({Ref<Collider>(proxies_[static_cast<std::size_t>(c.proxy)].collider), c.point, c.distance});
    return static_cast<int>(out.size());
}

RaycastHit PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, LayerMask mask, float minDepth, float maxDepth) {
    // Negative sizes count by magnitude; a zero width or height makes the box empty, and nothing
    // is hit.
    const ColliderShape box = ColliderShape::Box(center, {std::fabs(size.x) * 0.5f, 0.0f}, {0.0f, std::fabs(size.y) * 0.5f});
    if (box.IsEmpty() || !(minDepth <= maxDepth)) return {};
    Sync();
    NextStamp();
    const Proxy* best = nullptr;
    ForEachNear(box.min, box.max, false, [&](int i) {
        std::uint32_t& seen = stamps_[static_cast<std::size_t>(i)];
        if (seen == stamp_) return;
        seen = stamp_;
        const Proxy& p = proxies_[static_cast<std::size_t>(i)];
        if (!(p.z >= minDepth && p.z <= maxDepth)) return;
        if (!mask.Contains(p.collider->object().layer()) || !Participates(*p.collider)) return;
        if (!p.shape.Overlaps(box)) return;
        // Only one hit is wanted, so a running best replaces the sort; it uses the same order as
        // Query without the distance.
        if (!best || p.z < best->z || (p.z == best->z && p.sequence > best->sequence)) best = &p;
    });
    if (!best) return {};
    return {Ref<Collider>(best->collider), center, 0.0f};
}

// ---- the step ----

void PhysicsWorld::Step() {
    // A nested step would overwrite events_ and the pair lists while Dispatch is still walking
    // them.
    if (stepping_) throw std::logic_error("PhysicsWorld::Step called from inside a contact callback");
    stepping_ = true;
    // Clears the flag on every way out, including a callback that throws; otherwise each later
    // step would be refused.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{stepping_};

    for (Body* b : bodies_) {
        if (!b->pendingMove_) continue;
        const Vec2 p = *b->pendingMove_;
        // Consumed before it is applied, so a move counts for one step only. The object keeps its
        // own z.
        b->pendingMove_.reset();
        Transform& t = b->transform();
        t.SetPosition({p.x, p.y, t.position().z});
    }

    // Runs after the moves, so contacts are judged at the new positions.
    FindPairs();

    events_.clear();
    // Both lists are sorted: one merge finds the pairs that ended and the new ones.
    std::size_t i = 0, j = 0;
    // Example with previous (1,2), (1,5) and current (1,2), (3,4): this pass emits an exit for
    // (1,5); the next emits a stay for (1,2), then an enter and a stay for (3,4).
    while (i < previousPairs_.size()) {
        if (j < currentPairs_.size() && currentPairs_[j] < previousPairs_[i]) {
            ++j;
        } else if (j < currentPairs_.size() && currentPairs_[j].SameAs(previousPairs_[i])) {
            ++i;
            ++j;
        } else {
            events_.push_back({ContactKind::Exit, previousPairs_[i].a, previousPairs_[i].b});
            ++i;
        }
    }
    // A second pass over the same lists, so that all exits come before the first enter or stay.
    i = 0;
    for (const Pair& p : currentPairs_) {
        while (i < previousPairs_.size() && previousPairs_[i] < p) ++i;
        const bool known = i < previousPairs_.size() && previousPairs_[i].SameAs(p);
        if (!known) events_.push_back({ContactKind::Enter, p.a, p.b});
        events_.push_back({ContactKind::Stay, p.a, p.b});
    }
    // Swapped before dispatch, so a collider unregistered by a callback is removed from the list
    // the next step compares with.
    previousPairs_.swap(currentPairs_);
    Dispatch(events_);
}

void PhysicsWorld::FindPairs() {
    currentPairs_.clear();
    // The empty list still goes through the merge, so pairs left from the last step get their
    // exits.
    if (bodies_.empty()) return;  // no pair without a body; leave the grid for the next query
    Sync();
    for (std::size_t bi = 0; bi < bodies_.size(); ++bi) {
        SceneObject& obj = bodies_[bi]->object();
        if (!obj.activeInHierarchy()) continue;
        for (int k = 0; k < obj.componentCount(); ++k) {
            auto* a = dynamic_cast<Collider*>(&obj.GetComponentAt(k));
            // proxy_ is an index into this world's table only, so colliders registered elsewhere
            // are skipped before it is used.
            if (!a || a->world_ != this || !Participates(*a)) continue;
            const Proxy& pa = proxies_[static_cast<std::size_t>(a->proxy_)];
            if (pa.shape.IsEmpty()) continue;
            // A fresh stamp for each collider: the marks avoid repeats within one walk, while
            // another collider may meet the same neighbours again.
            NextStamp();
            ForEachNear(pa.shape.min, pa.shape.max, false, [&](int jx) {
                std::uint32_t& seen = stamps_[static_cast<std::size_t>(jx)];
                if (seen == stamp_) return;
                seen = stamp_;
                const Proxy& pb = proxies_[static_cast<std::size_t>(jx)];
                Collider* b = pb.collider;
                // Colliders on the same object never form a pair.
                if (b == a || &b->object() == &obj) return;
                if (!a->isTrigger() && !b->isTrigger()) return;
                if (!Participates(*b) || !pa.shape.Overlaps(pb.shape)) return;
                // Storing the earlier-created side first gives a pair the same key from whichever
                // side it was found.
                if (pa.sequence < pb.sequence)
                    currentPairs_.push_back({pa.sequence, pb.sequence, Ref<Collider>(a), Ref<Collider>(b)});
                else
                    currentPairs_.push_back({pb.sequence, pa.sequence, Ref<Collider>(b), Ref<Collider>(a)});
            });
        }
    }
    // When both objects carry a Body, the pair is found twice. Sorting puts the copies side by
    // side for unique, and the merge in Step relies on the order.
    std::sort(currentPairs_.begin(), currentPairs_.end());
    currentPairs_.erase(std::unique(currentPairs_.begin(), currentPairs_.end(),
                                    [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                        currentPairs_.end());
}

void PhysicsWorld::Dispatch(const std::vector<ContactEvent>& events) {
    auto send = [](ContactKind kind, SceneObject& to, Collider& other) {
        if (!to.activeInHierarchy()) return;  // an inactive object hears nothing (exits included)
        switch (kind) {
            case ContactKind::Enter: to.SendContactEnter(other); break;
            case ContactKind::Stay: to.SendContactStay(other); break;
            case ContactKind::Exit: to.SendContactExit(other); break;
        }
    };
    for (const ContactEvent& e : events) {
        // A callback may remove a collider at once; check both sides before each send.
        auto live = [this](const Ref<Collider>& r) {
            Collider* c = r.Get();
            return c && c->world_ == this ? c : nullptr;
        };
        Collider* a = live(e.a);
        Collider* b = live(e.b);
        if (!a || !b) continue;
        send(e.kind, a->object(), *b);
        // Looked up again because the first callback may have removed either collider; the second
        // side is then not told.
        a = live(e.a);
        b = live(e.b);
        if (!a || !b) continue;
        send(e.kind, b->object(), *a);
    }
}

}  // namespace engine
