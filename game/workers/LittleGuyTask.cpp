// The road of a task: taking it, asking for the path to its walking target, following the path
// in physics steps, facing while walking, and the start of work on arrival.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/Body.h"
#include "game/farm/BuildingRef.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"

namespace {

// Below this distance PathMovement computes no direction, because it divides by the distance and a
// worker standing on its waypoint would divide by almost zero.
constexpr float kDirectionEpsilon = 0.00001f;
constexpr float kMeetupSitChance = 0.3f;
constexpr float kTalkMin = 10.0f;
constexpr float kTalkMax = 28.0f;
constexpr float kHarvestParticleRate = 0.21f;
// The timer is started, queried and cancelled by this name, and LittleGuyWork.cpp holds the same
// string, so both must change together or a running countdown is no longer found.
constexpr const char* kTimer = "AnimationTime";

}  // namespace

// The physics body's position wins over the transform's, since PathMovement moves the body when
// there is one. z is set to 0 so that paths and distances stay in the ground plane.
engine::Vec3 LittleGuy::BodyPosition() const {
    if (const engine::Body* body = rb2D.Get()) {
        const engine::Vec2 p = body->position();
        return engine::Vec3(p.x, p.y, 0.0f);
    }
    const engine::Vec3 p = transform().position();
    return engine::Vec3(p.x, p.y, 0.0f);
}

void LittleGuy::SetAnimBool(const char* name, bool value) {
    if (engine::Animator* a = anim.Get()) a->SetBool(name, value);
}

// Starts one leg of a task. It leaves objectsHeld, requestRef, carryRequested and, except for
// Carry, carryList as they are; that is how PickUp and Withdraw can call it for their second leg
// without losing the load or the request.
void LittleGuy::SetTask(engine::Vec2 target, TasksToAccomplish task, float stallTime, engine::SceneObject* ob,
                        BuildingRef* buildingToInteract, const Item* itemToGrab, BuildingRef* market,
                        const std::vector<engine::Ref<engine::SceneObject>>& itemCarryList) {
    objectRef = engine::Ref<engine::SceneObject>(ob);
    targetPos = target;
    taskToAccomplish = task;
    if (task == TasksToAccomplish::Carry) {
        // Untagged: no other carry trip lists them.
        if (ob) ob->SetTag(Manager::tag_Untagged);
        carryList = itemCarryList;
        for (const engine::Ref<engine::SceneObject>& item : carryList)
            if (engine::SceneObject* o = item.Get()) o->SetTag(Manager::tag_Untagged);
    }
    animTime = stallTime;
    doingTask = true;
    buildingToInteractWith = engine::Ref<BuildingRef>(buildingToInteract);
    marketRef = engine::Ref<BuildingRef>(market);
    itemTypeToGrab = itemToGrab;
    // Only a path asked for this task is followed: an earlier one, or its result still to come,
    // is dropped, and the next frame asks for this task's own.
    hasPath = false;
    searchingForPath = false;
    taskCompleted = true;
    SetCurrentTask();
}

// Turns the task into a point to walk to. targetPos is a cell's corner, so a fixed offset is
// added: cell (3, 4) gives (3.5, 4.5) for field work, (3.5, 4.2) for a building and (3.5, 4.875)
// for a can filled with bottomSideShore set. No value means the thing to walk to is gone, and
// GrabPath then gives the task up.
std::optional<engine::Vec3> LittleGuy::WalkingTarget() const {
    const engine::Vec3 cell(targetPos.x, targetPos.y, 0.0f);
    switch (taskToAccomplish) {
        case TasksToAccomplish::Carry: {
            if (!objectsHeld.empty() && carryList.empty()) return engine::Vec3(0.0f, 0.0f, 0.0f);
            const engine::SceneObject* item = objectRef.Get();
            // The same order as in PickUp: objectRef first, then the front of carryList, so the
            // worker walks to the item it will pick up next.
            if (!item && !carryList.empty()) item = carryList.front().Get();
            if (!item) return std::nullopt;
            const engine::Vec3 p = item->transform().position();
            return engine::Vec3(p.x, p.y, 0.0f);
        }
        case TasksToAccomplish::Supply: {
            const BuildingRef* market = marketRef.Get();
            if (!market) return std::nullopt;
            const engine::Vec3 p = market->transform().position();
            return engine::Vec3(p.x + 0.5f, p.y + 0.2f, 0.0f);
        }
        case TasksToAccomplish::GoToBuilding:
            return cell + engine::Vec3(0.5f, 0.2f, 0.0f);
        case TasksToAccomplish::FillCan:
            return cell + engine::Vec3(0.5f, bottomSideShore ? 0.875f : 0.5f, 0.0f);
        default:
            return cell + engine::Vec3(0.5f, 0.5f, 0.0f);
    }
}

void LittleGuy::GrabPath() {
    if (!doingTask) return;
    std::optional<engine::Vec3> target = WalkingTarget();
    if (!target) {
        GiveUpTask();
        return;
    }
    // A dropped item can lie past the edge of the walkable grid (a tree felled at the border):
    // the worker walks to the grid's cell nearest it and picks it up from there.
    if (taskToAccomplish == TasksToAccomplish::Carry) {
        const Manager* m = TheManager();
        if (const engine::PathFinder* finder = m ? m->aStarController.Get() : nullptr) {
            const engine::GridGraph& graph = finder->graph();
            if (graph.nodeCount() > 0 && !graph.Contains(*target)) target = graph.GetNearest(*target, false).position;
        }
    }
    StartPath(*target);
    // Marks this leg's path as asked for. If the request fails, this false value is also what lets
    // IsStuck recognise the worker as stuck.
    taskCompleted = false;
}

void LittleGuy::StartPath(engine::Vec3 targetLocation) {
    engine::Seeker* s = seeker.Get();
    if (!s) {
        s = object().GetComponent<engine::Seeker>();
        seeker = engine::Ref<engine::Seeker>(s);
    }
    if (!s) {
        engine::Log::Error("StartPath() : {0} has no path requester", object().name());
        return;
    }
    // Must be set before the request goes out, because OnPathComplete drops a result that arrives
    // while this is false.
    searchingForPath = true;
    s->StartPath(BodyPosition(), targetLocation);
}

void LittleGuy::OnPathComplete(const engine::Path& p) {
    // A result for a step of an earlier task.
    if (!searchingForPath) return;
    searchingForPath = false;
    forcedPathGrab = false;
    // A failed or empty result leaves hasPath false with the search over. Nothing is retried here;
    // while no countdown runs, IsStuck then returns true for the task.
    if (p.error) {
        engine::Log::Error("PATH ERROR: {0}", p.errorLog);
        return;
    }
    if (p.nodes.empty() || p.vectorPath.empty()) {
        engine::Log::Error("ReturnedEmptyPath");
        return;
    }
    path = p;  // keeps this worker's buffers
    hasPath = true;
    currentWaypoint = 0;
}

void LittleGuy::OnPhysicsStep() {
    if (calcPath) PathMovement(BodyPosition());
}

// One physics step along the path: pass the waypoints already reached, let TaskStuff turn the
// worker or start its work, then move. OnPathComplete accepts no empty path, so there is at least
// one point whenever hasPath is true.
void LittleGuy::PathMovement(engine::Vec3 pos) {
    if (!hasPath) return;
    const std::vector<engine::Vec3>& points = path.vectorPath;
    const int last = static_cast<int>(points.size()) - 1;
    reachedEndOfPath = false;
    if (currentWaypoint > last || currentWaypoint < 0) currentWaypoint = 0;

    // The waypoint measured last: the direction and the slowdown use it, also once the end is
    // reached and currentWaypoint is back at 0.
    int measured = currentWaypoint;
    float d = Distance2D(pos, points[static_cast<std::size_t>(measured)]);
    // One step can pass several waypoints. With three points and the first two within
    // nextWaypointDistance, measured goes from 0 to 2 and the worker heads for point 2; if that is
    // near enough too, the end is reached and TaskStuff is called from the current position.
    while (d < nextWaypointDistance) {
        if (measured == last) {
            reachedEndOfPath = true;
            currentWaypoint = 0;
            TaskStuff(pos);
            break;
        }
        currentWaypoint = ++measured;
        d = Distance2D(pos, points[static_cast<std::size_t>(measured)]);
    }
    // Full speed until the end is reached, then a slowdown by the square root of the remaining
    // distance: at a quarter of kWaypointSlowdownDistance the factor is 0.5.
    const float f = reachedEndOfPath ? std::sqrt(d / kWaypointSlowdownDistance) : 1.0f;
    const engine::Vec3 to = points[static_cast<std::size_t>(measured)];
    engine::Vec2 direction;
    if (d > kDirectionEpsilon) direction = engine::Vec2((to.x - pos.x) / d, (to.y - pos.y) / d);

    const float s = WalkingSpeed();
    if (engine::Animator* a = anim.Get(); a && a->speed() != s) a->SetSpeed(s);
    const float step = f * s * engine::Time::fixedDelta();
    const engine::Vec3 next(pos.x + direction.x * step, pos.y + direction.y * step, 0.0f);
    // On arrival the loop has already called TaskStuff, so this call is for the steps still under
    // way and uses the position the worker is about to take.
    if (!reachedEndOfPath) TaskStuff(next);
    if (engine::Body* body = rb2D.Get()) {
        body->MovePosition(engine::Vec2(next.x, next.y));
    } else {
        const engine::Vec3 p = transform().position();
        transform().SetPosition(engine::Vec3(next.x, next.y, p.z));
    }
    // Cleared only after the last move, so later steps return at once and the worker stays where
    // its work began.
    if (reachedEndOfPath) hasPath = false;
}

// Turns the worker and, at the end of the path, starts the work. The timer check keeps a work
// already counting down from being started again.
void LittleGuy::TaskStuff(engine::Vec3 pos) {
    const std::vector<engine::Vec3>& points = path.vectorPath;
    if (points.empty()) return;
    const engine::Vec3 current = points[static_cast<std::size_t>(currentWaypoint) < points.size()
                                            ? static_cast<std::size_t>(currentWaypoint)
                                            : 0];
    const float lastX = points.back().x;
    const auto face = [&](float facingX) {
        // Flipped means the faced point lies to the left: at x 5 facing 3 it is flipped, facing 7
        // it is not. At equal x the old side stays, so a worker walking straight up or down
        // doesn't flicker.
        if (pos.x != facingX) SetFlipped(pos.x > facingX);
    };

    if (taskToAccomplish != TasksToAccomplish::Carry) {
        if (!reachedEndOfPath) {
            // Once the waypoint is in the path's last column, the worker looks at the middle of
            // the target cell rather than at the waypoint: for targetPos.x 7 that is 7.5.
            face(current.x == lastX ? targetPos.x + 0.5f : current.x);
            if (!move) EnableMove();
            return;
        }
        if (!IsInvoking(kTimer)) StartAnim();
        return;
    }

    const bool handsFullListEmpty = carryList.empty() && !objectsHeld.empty();
    const engine::SceneObject* item = objectRef.Get();
    if (!item && !carryList.empty()) item = carryList.front().Get();
    float facingX = current.x;
    if (current.x == lastX) {
        if (handsFullListEmpty) {
            facingX = targetPos.x + 0.5f;
        } else if (item) {
            facingX = item->transform().position().x;
        }
    }
    face(facingX);
    if (!move) EnableMove();
    // A carry starts its pick-up only if an item is still there. If it vanished on the way, no
    // countdown starts, PathMovement clears the path and IsStuck returns true.
    if (reachedEndOfPath && !IsInvoking(kTimer) && !handsFullListEmpty && item) StartAnim();
}

void LittleGuy::EnableMove() {
    move = true;
    if (engine::Animator* a = anim.Get()) {
        a->SetBool("move", true);
        a->SetSpeed(walkSpeed);
    }
}

// When stuck, only the walking state and animation stop and calcPath stays on, so OnPhysicsStep
// still follows a path. Otherwise calcPath goes off too, and EnableMove alone doesn't turn it on
// again.
void LittleGuy::DisableMove(bool becauseStuck) {
    if (!becauseStuck) calcPath = false;
    move = false;
    if (engine::Animator* a = anim.Get()) {
        a->SetBool("move", false);
        a->SetInteger("idleType", engine::Random::Range(0, 2));
        a->SetSpeed(1.0f);
    }
}

// Stops the walk, sets the animation for the task and starts the countdown of animTime, which
// SetTask filled with the stall time. The task's effect comes later, when AnimationTime runs out.
void LittleGuy::StartAnim() {
    DisableMove(false);
    switch (taskToAccomplish) {
        case TasksToAccomplish::Water:
            if (Manager::audioManagerSet) {
                if (AudioManager* audio = Manager::audioManager.Get())
                    audio->PlaySoundKind(audio->wateringSounds, AudioManager::kGuyWater, &object());
            }
            SetAnimBool("watering", true);
            break;
        case TasksToAccomplish::Plant:
        case TasksToAccomplish::GoToBuilding:
        case TasksToAccomplish::Carry:
            SetAnimBool("pickup", true);
            break;
        case TasksToAccomplish::Harvest: {
            Manager* m = TheManager();
            const std::shared_ptr<Manager::FarmTileData> tile =
                m ? m->GetFarmTileAt(static_cast<int>(std::floor(targetPos.x)), static_cast<int>(std::floor(targetPos.y)))
                  : nullptr;
            if (tile) {
                const PlantData* crop = tile->cropData;
                // A crop marked for harvest is due at once. Otherwise a producer needs
                // isProducable and another crop isHarvestable, so an unmarked producer with only
                // isHarvestable set is not due.
                const bool due = crop && (tile->isMarkedForHarvest || (crop->producer ? tile->isProducable : tile->isHarvestable));
                if (!due) {
                    // Harvested meanwhile (by the player's sickle, say): the cell is free again.
                    taskToAccomplish = TasksToAccomplish::NoTask;
                    tile->currentlyTargeted = false;
                    CompleteTask();
                    return;
                }
                SetAnimBool("harvest", true);
                // Runs beside the countdown until FinishTask stops it.
                harvestParticleRoutine = StartRoutine(KeepSpawningParticlesForPlant(tile, kHarvestParticleRate));
            }
            break;
        }
        case TasksToAccomplish::Weed:
        case TasksToAccomplish::Interact:
            SetAnimBool("harvest", true);
            break;
        case TasksToAccomplish::FillCan:
            SetAnimBool("fillCan", true);
            if (shoreSideSet) SetFlipped(wateringCanForceFlipDirection);
            // The shore side holds for one filling only. Both flags are cleared so that the next
            // trip doesn't inherit the flip or the 0.875 offset.
            shoreSideSet = false;
            bottomSideShore = false;
            break;
        case TasksToAccomplish::Sit:
            SetAnimBool("activelySitting", true);
            SetAnimBool("sitting", true);
            break;
        case TasksToAccomplish::Meetup: {
            // The partner's MeetupConversation waits for this flag before it goes on.
            atMeetupLocation = true;
            SetFlipped(forceFlippedAtMeetup);
            LittleGuy* fella = fellaToMeet.Get();
            if (meetupType == MeetupInteractionTypes::Highfive) {
                if (!guyInteractionTimeSet) {
                    if (fella) fella->guyInteractionTimeSet = true;
                    guyInteractionTimeSet = true;
                }
                break;
            }
            const float r = engine::Random::value();
            // Only a worker who arrives before its partner may sit down to wait: a draw of 0.2
            // sits while the partner is away, but talks if the partner is already there.
            if (r < kMeetupSitChance && fella && !fella->atMeetupLocation) {
                SetAnimBool("activelySitting", true);
                SetAnimBool("sitting", true);
            } else {
                SetAnimBool("talking", true);
                DoWave();
            }
            // The first to arrive draws the length for both. If it draws 15 seconds, the partner
            // gets 15 and its flag, and so doesn't draw again on its own arrival.
            if (!guyInteractionTimeSet) {
                guyInteractionTime = engine::Random::Range(kTalkMin, kTalkMax);
                if (fella) {
                    fella->guyInteractionTime = guyInteractionTime;
                    fella->guyInteractionTimeSet = true;
                }
                guyInteractionTimeSet = true;
            }
            break;
        }
        default:
            break;
    }
    // Once per work: a second start never doubles the countdown.
    if (!IsInvoking(kTimer)) InvokeRepeating(kTimer, 0.0f, engine::Time::fixedDelta());
}

