#pragma once
// World: one running engine — the scene, the game clock, the frame loop with its phases, the
// routines and the delayed calls. Tests make one with TestWorld; the app with a back end's
// driver. The most recently made world is the current one (Time, Scene::Active() read it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/CallScheduler.h"
#include "engine/core/FramePhase.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Ticks.h"

namespace engine {

class Scene;
class Component;
class SceneObject;

struct WorldConfig {
    float fixedDelta = 0.02f;  // the physics step, seconds
    int maxStepsPerFrame = 8;  // a frame's game time is capped so no more steps are due
};

// What Reload and LoadScene build.
struct SceneDefinition {
    std::string name = "main";
    int buildIndex = 0;
    std::function<void(Scene&)> build;  // may be empty (an empty scene)
};

using PhaseHookId = std::int64_t;

class World {
public:
    explicit World(WorldConfig config = {});
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; throws std::logic_error when there is none.
    static World& Current();
    static World* CurrentOrNull();

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }

    // Builds a scene now (not inside a frame): the current objects but persistent ones go
    // (OnDeactivated, OnDestroyed), outstanding transform jobs are completed, the definition
    // builds, then OnCreated and OnActivated in hierarchy order, scene-loaded callbacks, and
    // OnSceneStart of every active component. Start-up hooks run once before the first load.
    void LoadScene(SceneDefinition definition);

    // One frame of `realDeltaSeconds` of real time (negative reads as 0).
    void StepFrame(double realDeltaSeconds);

    // ---- clocks ----
    Ticks fixedDeltaTicks() const { return fixedTicks_; }
    float fixedDelta() const { return config_.fixedDelta; }
    int maxStepsPerFrame() const { return config_.maxStepsPerFrame; }
    void SetMaxStepsPerFrame(int steps) { config_.maxStepsPerFrame = steps < 1 ? 1 : steps; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0.0f; }
    // The game clock at this frame (advanced at frame start).
    Ticks frameTicks() const { return gameTicks_; }
    // The clock delayed calls and waits start from: the step's clock inside a physics step,
    // else the frame clock.
    Ticks nowTicks() const { return inPhysicsStep_ ? stepTicks_ : gameTicks_; }
    Ticks deltaTicks() const { return inPhysicsStep_ ? fixedTicks_ : frameDeltaTicks_; }
    Ticks unscaledTicks() const { return unscaledTicks_; }
    Ticks unscaledDeltaTicks() const { return unscaledDeltaTicks_; }
    double realtimeSinceStartup() const;
    // Replaces the real-time clock (the default reads the unscaled frame clock).
    void SetRealtimeSource(std::function<double()> source) { realtimeSource_ = std::move(source); }
    int frameCount() const { return frameCount_; }
    bool inFrame() const { return inFrame_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }
    // Physics steps run since the world began.
    std::int64_t physicsStepCount() const { return physicsSteps_; }

    // ---- phase hooks for engine modules ----
    // fn runs at that phase of every frame (PhysicsStepEnd: after every physics step); lower
    // order first. A throwing hook is logged and the frame goes on.
    PhaseHookId AddPhaseHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemovePhaseHook(PhaseHookId id);

    // Per-world state of a module, made on first use as T(World&) and destroyed with the world
    // (after the scene's objects).
    template <class T>
    T& Extension();
    template <class T>
    T* FindExtension() const;

    // ---- routines and delayed calls ----
    RoutineScheduler& routines() { return routines_; }
    CallScheduler& calls() { return calls_; }

    // ---- stopping ----
    // The loop ends after this frame; drivers stop stepping.
    void Stop() { stopped_ = true; }
    bool IsStopped() const { return stopped_; }

    // Start-up hooks: run once per process, before the first scene loads. Returns true, so a
    // source file can register with `static const bool r = World::RegisterStartupHook(...)`.
    static bool RegisterStartupHook(std::function<void()> hook);

    // Completes outstanding parallel jobs (a reload drains them first). Registered by
    // JobHandle; returns a ticket to withdraw it.
    std::int64_t AddOutstandingJob(std::function<void()> complete);
    void RemoveOutstandingJob(std::int64_t ticket);
    void DrainOutstandingJobs();

private:
    friend class Scene;
    friend class SceneObject;
    friend class Component;
    friend class LifecycleAccess;

    enum class Pass { PhysicsStep, Frame, LateFrame };
    void Register(Component& c);  // a component became created: join the passes it needs
    void RunStartPass();
    void QueueStart(Component& c);  // a not yet started component became active and enabled
    void RunPass(Pass pass);
    void RunPhase(FramePhase phase);
    void CompactLists();
    void RunFocusAndQuit(bool frameStart);
    static bool Runnable(const Component* c);
    static void InsertOrdered(std::vector<Component*>& list, Component* c);

    struct PhaseHook {
        PhaseHookId id;
        int order;
        std::shared_ptr<std::function<void()>> fn;  // shared: a hook may add hooks while it runs
    };
    struct ExtensionSlot {
        std::type_index type;
        std::shared_ptr<void> object;
    };

    WorldConfig config_;
    Ticks fixedTicks_ = 0;
    float timeScale_ = 1.0f;
    Ticks gameTicks_ = 0;
    Ticks physicsTicks_ = 0;  // clock of the last physics step
    Ticks stepTicks_ = 0;
    Ticks frameDeltaTicks_ = 0;
    Ticks unscaledTicks_ = 0;
    Ticks unscaledDeltaTicks_ = 0;
    std::int64_t physicsSteps_ = 0;
    int frameCount_ = 0;
    bool inFrame_ = false;
    bool inPhysicsStep_ = false;
    bool stopped_ = false;
    bool quitHandled_ = false;
    bool focusKnown_ = false;
    bool lastFocus_ = true;
    std::function<double()> realtimeSource_;

    World* previous_ = nullptr;
    std::unique_ptr<Scene> scene_;
    RoutineScheduler routines_;
    CallScheduler calls_;

    // Per-frame passes: components by (execution order, creation order).
    std::vector<Component*> physicsList_, frameList_, lateList_;
    std::vector<Component*> startList_;  // created, not yet started, active when queued
    std::vector<Component*> startBatch_;
    std::vector<Component*> snapshot_;
    bool listsDirty_ = false;

    std::vector<PhaseHook> phaseHooks_[kFramePhaseCount];
    PhaseHookId nextHookId_ = 1;
    int runningPhase_ = 0;
    std::vector<ExtensionSlot> extensions_;

    std::vector<std::pair<std::int64_t, std::function<void()>>> outstandingJobs_;
    std::int64_t nextJobTicket_ = 1;
};

template <class T>
T& World::Extension() {
    if (T* t = FindExtension<T>()) return *t;
    auto obj = std::make_shared<T>(*this);
    T& ref = *obj;
    extensions_.push_back({std::type_index(typeid(T)), std::move(obj)});
    return ref;
}

template <class T>
T* World::FindExtension() const {
    for (const auto& e : extensions_)
        if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.object.get());
    return nullptr;
}

}  // namespace engine
