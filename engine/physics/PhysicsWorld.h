#pragma once
// The 2D physics of one World: the colliders and bodies, point, ray and box queries, and
// trigger contacts. Queries and contacts only: nothing collides or falls.
//
// Queries take a layer mask and a depth range on the collider object's z. A point query (zero
// direction) returns the colliders holding the point; a ray returns those the segment meets.
// Triggers are included; disabled colliders, inactive objects and objects waiting for their
// destroy at the end of the frame are not (the same holds for contacts). Order of hits:
// distance, then smallest z, then the most recently created collider.
//
// At the end of every physics step (the core's PhysicsStepEnd phase) the world first applies
// the bodies' MovePosition, then finds the overlapping pairs that have at least one trigger and
// at least one object with a Body, both colliders taking part. For each pair it sends
// OnContactEnter on the first overlapping step, OnContactStay on every overlapping step (the
// first included), and OnContactExit on the first step without overlap, also when one side was
// disabled or deactivated. A destroyed collider cannot be handed to a later step, so its exits
// go out when it is destroyed, to each object that stays (outside a frame, when a world is torn
// down or a scene loaded, nobody is told). Events go to every enabled component of both objects,
// the earlier-created collider's object first; inactive objects hear nothing. Pairs go in
// collider creation order, exits before enters and stays.
//
// A shape is re-read from the transforms when its own transform or one above it changed since
// the last read (Transform::placementStamp), or its size, radius or offset changed, and filed in
// a uniform grid; a collider that leaves its cells waits in a short list until the grid is
// rebuilt.
#include <cstdint>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"
#include "engine/physics/BroadPhaseGrid.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;
class Collider;
class Body;
class Transform;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of the current world (made on first use).
    static PhysicsWorld& Current();

    // The first hit in the order above, or an empty hit. distance bounds a ray (negative reads
    // as 0); a point query ignores it.
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                       LayerMask mask = LayerMask::Everything(), float minDepth = -Mathf::Infinity,
                       float maxDepth = Mathf::Infinity);
    // Every hit, in order.
    std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                                       LayerMask mask = LayerMask::Everything(),
                                       float minDepth = -Mathf::Infinity, float maxDepth = Mathf::Infinity);
    // The same into `out` (cleared first), so a caller can keep one buffer; returns the count.
    int RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, float minDepth, float maxDepth,
                   std::vector<RaycastHit>& out);

    // The first collider (smallest z, then most recently created) overlapping the axis-aligned box
    // of that centre and size, edges touching included; the same filters as Raycast. For
    // walkability tests; the hit's point is the centre.
    RaycastHit OverlapBox(Vec2 center, Vec2 size, LayerMask mask = LayerMask::Everything(),
                          float minDepth = -Mathf::Infinity, float maxDepth = Mathf::Infinity);

    // Applies the bodies' moves, then sends the step's contacts. The world calls this at the end
    // of each physics step; tests may call it directly.
    void Step();

    int colliderCount() const { return static_cast<int>(proxies_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

private:
    friend class Collider;
    friend class Body;

    struct Proxy {
        Collider* collider;
        ColliderShape shape;
        float z;
        std::uint64_t sequence;  // creation order of the collider
        BroadPhaseGrid::CellRange filed;  // the cells the grid has it in
        bool loose = false;  // moved out of its filed cells: visited from loose_ until the next refile
        bool stale = true;   // new, or its size, radius or offset changed: read at the next sync
    };
    struct Candidate {
        int proxy;
        float distance;
        Vec2 point;
    };
    struct Pair {
        std::uint64_t first;   // sequence of the earlier-created collider
        std::uint64_t second;
        Ref<Collider> a;  // the earlier-created one
        Ref<Collider> b;
        friend bool operator<(const Pair& x, const Pair& y) {
            return x.first != y.first ? x.first < y.first : x.second < y.second;
        }
        bool SameAs(const Pair& o) const { return first == o.first && second == o.second; }
    };
    enum class ContactKind { Enter, Stay, Exit };
    struct ContactEvent {
        ContactKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
    };

    void Register(Collider& c);
    // sendExits: end its contacts with OnContactExit now (false while it is being freed).
    void Unregister(Collider& c, bool sendExits);
    void Register(Body& b);
    void Unregister(Body& b);
    void MarkShapeDirty(const Collider& c);

    // Brings the shapes of the proxies that moved or changed, and the grid, up to date.
    void Sync();
    void Refile();
    // fn(proxy, fromLoose) for every proxy the grid or the loose list offers in the box.
    template <class F>
    void ForEachNear(Vec2 min, Vec2 max, bool point, F&& fn);
    void Query(Vec2 origin, Vec2 direction, float distance, LayerMask mask, float minDepth, float maxDepth,
               std::vector<Candidate>& out);
    void FindPairs();
    void Dispatch(const std::vector<ContactEvent>& events);
    void NextStamp();

    World& world_;
    std::int64_t hookId_ = 0;
    std::vector<Proxy> proxies_;  // Collider::proxy_ is the index here
    std::vector<const Transform*> placed_;  // placed_[i] is proxies_[i]'s transform
    std::vector<Body*> bodies_;
    BroadPhaseGrid grid_;
    // A collider that left its cells waits in loose_ (a short list every query walks) so one
    // walking worker does not rebuild the grid every step; past this many the grid is rebuilt.
    static constexpr std::size_t kMaxLoose = 64;
    std::vector<int> loose_;
    bool refile_ = true;       // colliders came or went: the grid is rebuilt at the next sync
    bool shapesDirty_ = true;  // some proxy is stale
    std::uint64_t syncedTransformChanges_ = 0;  // Transform::changeCount() at the last sync

    // Scratch kept between calls so a query or step allocates nothing once warmed up.
    std::vector<std::uint32_t> stamps_;
    std::uint32_t stamp_ = 0;
    std::vector<Candidate> candidates_;
    std::vector<Pair> previousPairs_;
    std::vector<Pair> currentPairs_;
    std::vector<ContactEvent> events_;
    bool stepping_ = false;
};

}  // namespace engine
