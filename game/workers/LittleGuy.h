#pragma once
// A worker. Minimal for now: what the farm's start-up and late frame read and write, and what
// the player's grab and carry touch. The worker record fills in the rest.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/pathfinding/Path.h"
#include "game/shared/GuyType.h"
#include "game/shared/TasksToAccomplish.h"
#include "game/workers/ItemHeld.h"

namespace engine {
class SceneObject;
class SortingGroup;
}  // namespace engine

class LittleGuy : public engine::Component {
public:
    // One carried item, or one unit handed over.
    using ItemHeld = ::ItemHeld;

    std::string playerSetName;
    GuyType type = GuyType::Undefined;
    // The worker's floating name label is shown.
    bool highlighted = false;

    // ---- what the player's grab and carry touch (the worker record fills them)
    TasksToAccomplish taskToAccomplish = TasksToAccomplish::NoTask;
    // The path being followed; hasPath says one is; the waypoint walked to.
    engine::Path path;
    bool hasPath = false;
    int currentWaypoint = 0;
    // The partner of a meetup, and the flag that ends the meeting for both.
    engine::Ref<LittleGuy> fellaToMeet;
    bool passedBackInteractionFinish = false;
    engine::Ref<engine::SortingGroup> sortingGroup;
    // The shadow under the worker, its place there, and its height while lifted.
    engine::Ref<engine::SceneObject> shadowObject;
    engine::Vec2 localShadowPos;
    float shadowHeight = 0.0f;
    // Lifted by the player.
    bool currentlyHeld = false;

    // A random default name.
    static std::string GetRandomName();
    // Rewrites the worker's action text (after a task change or a change of language).
    void SetCurrentTask();
    // The squash of a click on the worker.
    virtual void Squish();
    // Asks for a new path to the current task from where the worker stands.
    virtual void StartPathExternal();
    // Completes the current task at once, without experience.
    virtual void ForceCompleteTask();
};
