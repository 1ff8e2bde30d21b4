/*
 * Runs the frame: StepFrame moves the clocks, then goes through input phases, starts, fixed
 * physics steps, frame hooks, routines, timed calls, late hooks, destruction and drawing.
 * Components enter the ordered pass lists in Register, and those that need a start wait in
 * startList_ until a start pass finds them active. The lists hold raw pointers, so dead entries
 * must leave them before the scene frees its graveyard. Exceptions from pass and phase hooks are
 * logged and the frame goes on. gCurrent is the world that static lookups reach.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/LifecycleAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"

namespace engine {

namespace {
World* gCurrent = nullptr;

std::vector<std::function<void()>>& StartupHooks() {
    // Made on first use, so a static initialiser in another source file can register a hook
    // whatever the initialisation order. It is not deleted, so it stays valid through static
    // destruction.
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}
// Shared by all worlds in the process: the first LoadScene runs the hooks, and later worlds do not
// run them again.
bool gStartupHooksRan = false;

// A component with none of these hooks counts as started as soon as it is registered.
constexpr std::uint32_t kNeedsStart = HookBit(Hook::SceneStart) | HookBit(Hook::Frame) | HookBit(Hook::LateFrame) |
                                      HookBit(Hook::PhysicsStep);

const char* PhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Input: return "Input";
        case FramePhase::PathCallbacks: return "PathCallbacks";
        case FramePhase::UIEvents: return "UIEvents";
        case FramePhase::PhysicsStepEnd: return "PhysicsStepEnd";
        case FramePhase::Animation: return "Animation";
        case FramePhase::Draw: return "Draw";
    }
    return "Phase";
}
}  // namespace

World::World(WorldConfig config)
    : config_(config), routines_(*this) {
    // Written as a negation so that NaN is refused as well.
    if (!(config_.fixedDelta > 0)) throw std::invalid_argument("The physics step must be above 0 seconds");
    if (config_.maxStepsPerFrame < 1) config_.maxStepsPerFrame = 1;
    fixedTicks_ = SecondsToTicks(config_.fixedDelta);
    // A tiny positive step such as 4e-10 s rounds to 0 ticks, and the physics clock would then
    // never move.
    if (fixedTicks_ <= 0) throw std::invalid_argument("The physics step must be at least one tick");
    scene_ = std::make_unique<Scene>(*this);
    // Done after everything that can throw: a failed constructor gets no destructor call, so
    // gCurrent would be left pointing at a dead world.
    previous_ = gCurrent;
    gCurrent = this;
}

World::~World() {
    World* saved = gCurrent;
    gCurrent = this;  // hooks run during teardown see this world
    // Jobs finish first, while the scene their results go to still exists.
    DrainOutstandingJobs();
    scene_->DestroyAll(false);
    routines_.StopAll();
    calls_.Clear();
    // The pass lists must let go of destroyed components before the graveyard is freed on the next
    // line.
    CompactLists();
    scene_->FreeGraveyard();
    while (!extensions_.empty()) extensions_.pop_back();
    // If another world was current when teardown began, it stays current; otherwise the one before
    // this world returns.
    gCurrent = (saved == this) ? previous_ : saved;
}

World& World::Current() {
    if (!gCurrent) throw std::logic_error("There is no running world (make a World or TestWorld first)");
    return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

bool World::RegisterStartupHook(std::function<void()> hook) {
    StartupHooks().push_back(std::move(hook));
    return true;
}

void World::LoadScene(SceneDefinition definition) {
    if (inFrame_) throw std::logic_error("LoadScene inside a frame; use Scene::Reload()");
    if (!gStartupHooksRan) {
        // Set before the loop, so a hook that itself loads a scene does not run the hooks a second
        // time.
        gStartupHooksRan = true;
        for (auto& h : StartupHooks()) {
            try {
                h();
            } catch (const std::exception& e) {
                Log::Error("Startup hook : Error, {0}", e.what());
            }
        }
    }
    scene_->Load(definition);
}

double World::realtimeSinceStartup() const {
    // Without a source this is the sum of the frame durations so far, so it stands still within a
    // frame.
    return realtimeSource_ ? realtimeSource_() : TicksToSeconds(unscaledTicks_);
}

// ---- passes ----

void World::Register(Component& c) {
    const std::uint32_t hooks = c.type_->hooks;
    if (hooks & HookBit(Hook::PhysicsStep)) InsertOrdered(physicsList_, &c);
    if (hooks & HookBit(Hook::Frame)) InsertOrdered(frameList_, &c);
    if (hooks & HookBit(Hook::LateFrame)) InsertOrdered(lateList_, &c);
    if (hooks & kNeedsStart) {
        QueueStart(c);
    } else {
        c.started_ = true;
    }
}

void World::InsertOrdered(std::vector<Component*>& list, Component* c) {
    // By (execution order, creation order); a new component has the highest creation number.
    const int order = c->executionOrder_;
    // The common case: an equal or higher order goes at the end, which also keeps creation order
    // among equals.
    if (list.empty() || list.back()->executionOrder_ <= order) {
        list.push_back(c);
        return;
    }
    // upper_bound lands after equal orders: adding order 0 to a list of 0, 0, 5 puts it at index
    // 2.
    auto it = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Component* x) { return o < x->executionOrder_; });
    list.insert(it, c);
}

inline bool World::Runnable(const Component* c) {
    const SceneObject* o = c->object_;
    // Marking a component or its object for destruction silences it at once, though the removal
    // itself comes later in the frame.
    return c->started_ && c->enabled_ && !c->destroyed_ && !c->pendingDestroy_ && o->activeInHierarchy_ &&
           !o->pendingDestroy_;
}

void World::RunStartPass() {
    if (startList_.empty()) return;
    startBatch_.clear();
    // Swapping empties startList_ before any hook runs, so a hook that queues more components does
    // not disturb this loop. Both vectors keep their storage for later passes.
    startBatch_.swap(startList_);
    std::stable_sort(startBatch_.begin(), startBatch_.end(),
                     [](const Component* a, const Component* b) { return a->executionOrder_ < b->executionOrder_; });
    for (Component* c : startBatch_) {
        // Cleared before the skips below; otherwise a component passed over as inactive could not
        // be queued again.
        c->inStartList_ = false;
        if (c->destroyed_ || c->started_) continue;
        const SceneObject& o = *c->object_;
        // Not active and enabled now: it joins again when it is (LifecycleAccess::SetNotified).
        if (!c->enabled_ || !o.activeInHierarchy_ || c->IsPendingDestroy()) continue;
        // Set before the hook, so disabling and enabling the component inside OnSceneStart does
        // not queue a second start.
        c->started_ = true;
        if (c->type_->HasHook(Hook::SceneStart))
            LifecycleAccess::Guarded(*c, "OnSceneStart", [&] { c->OnSceneStart(); });
    }
    // Components that joined during the pass start at the next one.
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.inStartList_ || c.destroyed_) return;
    c.inStartList_ = true;
    startList_.push_back(&c);
}

void World::RunPass(Pass pass) {
    std::vector<Component*>& list = pass == Pass::Frame ? frameList_ : pass == Pass::LateFrame ? lateList_ : physicsList_;
    // Hooks may create components, which inserts into the list itself, so the pass walks a copy.
    // The copy is tested again before each call, which relies on destroyed components staying
    // allocated until FreeGraveyard.
    snapshot_.clear();
    for (Component* c : list)
        if (Runnable(c)) snapshot_.push_back(c);
    for (std::size_t i = 0; i < snapshot_.size(); ++i) {
        Component* c = snapshot_[i];
        if (!Runnable(c)) continue;  // deactivated or destroyed earlier in this pass
        try {
            switch (pass) {
                case Pass::Frame: c->OnFrame(); break;
                case Pass::LateFrame: c->OnLateFrame(); break;
                case Pass::PhysicsStep: c->OnPhysicsStep(); break;
            }
        } catch (const std::exception& e) {
            Log::Error("{0}.{1}() : Error, {2}", c->className(),
                       pass == Pass::Frame ? "OnFrame" : pass == Pass::LateFrame ? "OnLateFrame" : "OnPhysicsStep",
                       e.what());
        } catch (...) {
            Log::Error("{0}.{1}() : Error, unknown exception", c->className(),
                       pass == Pass::Frame ? "OnFrame" : pass == Pass::LateFrame ? "OnLateFrame" : "OnPhysicsStep");
        }
    }
}

void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    // The test reads the components themselves, so it has to run while their memory is still
    // there.
    auto dead = [](const Component* c) { return c->destroyed_; };
    std::erase_if(physicsList_, dead);
    std::erase_if(frameList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(startList_, dead);
}

// ---- phase hooks ----

PhaseHookId World::AddPhaseHook(FramePhase phase, std::function<void()> fn, int order) {
    const PhaseHookId id = nextHookId_++;
    auto& list = phaseHooks_[static_cast<int>(phase)];
    // Lower orders run first, and hooks of equal order run in the sequence they were added.
    auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, const PhaseHook& h) { return o < h.order; });
    list.insert(it, PhaseHook{id, order, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void World::RemovePhaseHook(PhaseHookId id) {
    for (auto& list : phaseHooks_) {
        for (auto& h : list)
            if (h.id == id) h.fn = nullptr;  // removed after the phase: a hook may remove itself
        // Erasing during a phase would shift the indexes RunPhase is using, so the emptied entry
        // stays until later.
        if (!runningPhase_) std::erase_if(list, [](const PhaseHook& h) { return !h.fn; });
    }
}

void World::RunPhase(FramePhase phase) {
    auto& list = phaseHooks_[static_cast<int>(phase)];
    if (list.empty()) return;
    ++runningPhase_;
    // Bounds the run by the count at its start, so hooks that add hooks cannot keep it going
    // forever.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        if (!list[i].fn) continue;
        // This copy also keeps the function alive when the hook removes itself while running.
        std::shared_ptr<std::function<void()>> fn = list[i].fn;  // the list may grow inside the call
        try {
            (*fn)();
        } catch (const std::exception& e) {
            Log::Error("FrameLoop.{0}() : Error, {1}", PhaseName(phase), e.what());
        } catch (...) {
            Log::Error("FrameLoop.{0}() : Error, unknown exception", PhaseName(phase));
        }
    }
    --runningPhase_;
    // Sweeps only this phase's list; entries emptied in another list are skipped until that phase
    // runs.
    if (runningPhase_ == 0) std::erase_if(list, [](const PhaseHook& h) { return !h.fn; });
}

// ---- outstanding jobs ----

std::int64_t World::AddOutstandingJob(std::function<void()> complete) {
    const std::int64_t t = nextJobTicket_++;
    outstandingJobs_.emplace_back(t, std::move(complete));
    return t;
}

void World::RemoveOutstandingJob(std::int64_t ticket) {
    std::erase_if(outstandingJobs_, [&](const auto& p) { return p.first == ticket; });
}

void World::DrainOutstandingJobs() {
    while (!outstandingJobs_.empty()) {
        // Taken off the list before it is called, so the callback may remove its own ticket
        // harmlessly and one that throws is not tried again. Jobs added meanwhile are drained too.
        auto job = std::move(outstandingJobs_.front());
        outstandingJobs_.erase(outstandingJobs_.begin());
        try {
            job.second();
        } catch (const std::exception& e) {
            Log::Error("JobHandle.Complete() : Error, {0}", e.what());
        }
    }
}

// ---- the frame ----

void World::StepFrame(double realDeltaSeconds) {
    if (inFrame_) throw std::logic_error("StepFrame inside a frame");
    // This world is current for the frame; both flags come back even if something throws.
    struct FrameScope {
        World& w;
        World* saved = gCurrent;
        explicit FrameScope(World& world) : w(world) {
            gCurrent = &w;
            w.inFrame_ = true;
        }
        ~FrameScope() {
            w.inFrame_ = false;
            w.inPhysicsStep_ = false;
            gCurrent = saved;
        }
    } scope(*this);
    ++frameCount_;

    // A negative or NaN duration counts as no time passed.
    const Ticks real = realDeltaSeconds > 0 ? SecondsToTicks(realDeltaSeconds) : 0;
    unscaledDeltaTicks_ = real;
    unscaledTicks_ += real;
    Ticks scaled = timeScale_ > 0 ? SecondsToTicks(realDeltaSeconds * static_cast<double>(timeScale_)) : 0;
    if (scaled < 0) scaled = 0;
    // No more than maxStepsPerFrame physics steps may come due: a slow frame slows the game.
    const Ticks limit = physicsTicks_ + fixedTicks_ * (config_.maxStepsPerFrame + 1) - 1;
    // With a 20 ms step and a maximum of 3 steps, the limit is the physics clock plus 80 ms less
    // one tick. Three steps use 60 ms and the rest is below one step, so no backlog builds up;
    // time beyond the limit is lost to the game clock.
    Ticks next = gameTicks_ + scaled;
    if (next > limit) next = std::max(gameTicks_, limit);
    // Measured after the cap, so the frame's delta matches what the game clock really moved. The
    // unscaled clock is not capped.
    frameDeltaTicks_ = next - gameTicks_;
    gameTicks_ = next;

    RunFocusAndQuit(true);
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::PathCallbacks);
    RunPhase(FramePhase::UIEvents);
    RunStartPass();

    int steps = 0;
    // The remainder below one step carries over to later frames. From zero, with a 20 ms step,
    // frames of 16 666 667 ticks give 0, 1 and 1 steps.
    while (physicsTicks_ + fixedTicks_ <= gameTicks_ && steps < config_.maxStepsPerFrame) {
        // Advanced before the hooks run, so they see the time at the end of their step.
        physicsTicks_ += fixedTicks_;
        stepTicks_ = physicsTicks_;
        inPhysicsStep_ = true;
        RunPass(Pass::PhysicsStep);
        RunPhase(FramePhase::PhysicsStepEnd);
        inPhysicsStep_ = false;
        ++steps;
        ++physicsSteps_;
    }

    // A second start pass lets components created during the physics steps run OnFrame in this
    // same frame. Those created in OnFrame or later wait for the next StepFrame.
    RunStartPass();
    RunPass(Pass::Frame);
    routines_.Run(frameCount_);
    calls_.Run(gameTicks_);
    RunPhase(FramePhase::Animation);
    RunPass(Pass::LateFrame);

    // The order from here matters: destroys and the reload come first, then the lists drop what
    // died, and only then is the memory freed. Drawing follows, so it sees the scene after
    // removals.
    scene_->RunDestroys();
    scene_->PerformReloadIfPending();
    CompactLists();
    scene_->FreeGraveyard();
    RunPhase(FramePhase::Draw);
    RunFocusAndQuit(false);
}

namespace {
// Goes depth first, a parent's components before its children's, and includes inactive objects;
// callers filter for themselves.
template <class F>
void ForEachComponent(SceneObject& o, F&& f) {
    for (int i = 0; i < o.componentCount(); ++i) f(o.GetComponentAt(i));
    for (int i = 0; i < o.childCount(); ++i) ForEachComponent(o.GetChild(i), f);
}
}  // namespace

void World::RunFocusAndQuit(bool frameStart) {
    if (frameStart) {
        // Input is sampled once here; everything in the frame sees the same state.
        Input::NewFrame();
        if (auto focus = App::TakeFocusChange()) {
            // Targets are gathered before any is called, since a hook may change the hierarchy
            // being walked. The weak references skip components destroyed by an earlier hook.
            std::vector<Ref<Component>> targets;
            for (int i = 0; i < scene_->rootCount(); ++i)
                ForEachComponent(scene_->GetRoot(i), [&](Component& c) {
                    if (c.type_->HasHook(Hook::FocusChanged) && c.isActiveAndEnabled() && c.created_)
                        targets.emplace_back(c);
                });
            const bool focused = *focus;
            for (auto& r : targets)
                if (Component* c = r.Get())
                    LifecycleAccess::Guarded(*c, "OnFocusChanged", [&] { c->OnFocusChanged(focused); });
        }
        return;
    }
    // Acted on only at the end of a frame, so the last frame is complete.
    if (quitHandled_ || !App::QuitRequested()) return;
    // A quit the filters allowed: every component hears it once, prefs are kept, the loop ends.
    quitHandled_ = true;
    // Unlike a focus change, quitting also reaches disabled components and inactive objects.
    std::vector<Ref<Component>> targets;
    for (int i = 0; i < scene_->rootCount(); ++i)
        ForEachComponent(scene_->GetRoot(i), [&](Component& c) {
            if (c.type_->HasHook(Hook::Quitting) && c.created_ && !c.destroyed_) targets.emplace_back(c);
        });
    for (auto& r : targets)
        if (Component* c = r.Get()) LifecycleAccess::Guarded(*c, "OnQuitting", [&] { c->OnQuitting(); });
    // Saved after the hooks, so values they set are included; a failed save is logged and does not
    // keep the world from stopping.
    try {
        Prefs::Save();
    } catch (const std::exception& e) {
        Log::Error("Prefs.Save() : Error, {0}", e.what());
    }
    Stop();
}

}  // namespace engine
