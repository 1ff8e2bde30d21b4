/*
 * Drives the coroutines of one world. Start links a coroutine to a shared state, lists it in
 * entries_ and resumes it at once; what it awaits writes a wait into that state, which a later Run
 * checks through IsReady before resuming it. Completion, failure and stopping all end in Finish,
 * which destroys the frame and settles the waiting tasks. Ended entries stay listed until Run or
 * StopAll drops them, so loops can go by index.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// "engine::Routine game::Bee::Fly(int)" -> "Fly"; nothing useful for lambdas.
std::string RoutineName(const char* function) {
    if (!function) return "Routine";
    std::string_view f = function;
    if (f.find("<lambda") != std::string_view::npos) return "Routine";
    const std::size_t paren = f.find('(');
    if (paren != std::string_view::npos) f = f.substr(0, paren);
    const std::size_t colon = f.rfind("::");
    if (colon != std::string_view::npos) f = f.substr(colon + 2);
    // For "engine::Routine Blink(int)" the cut at "::" leaves "Routine Blink", and this one then
    // gives "Blink".
    const std::size_t space = f.rfind(' ');
    if (space != std::string_view::npos) f = f.substr(space + 1);
    return f.empty() ? std::string("Routine") : std::string(f);
}

detail::RoutineState& StateOf(Routine::CoHandle h) { return *h.promise().state; }
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* host) {
    if (!routine.IsValid()) return {};
    auto s = std::make_shared<detail::RoutineState>();
    s->world = &world_;
    s->sceneHosted = host == nullptr;
    if (host) {
        s->host = host->handle();
        ++host->routineCount_;
    }
    Routine::CoHandle h = routine.Release();
    // The link must stand before the first resume, since awaiters reach the state through the
    // promise. A routine that never waits has already ended when the handle is returned.
    h.promise().state = s.get();
    s->root = h;
    s->current = h;
    entries_.push_back(s);
    Resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    // The old wait is cleared before resuming because the next co_await fills these fields during
    // resume(); clearing them afterwards would erase the new wait.
    s->wait = detail::RoutineWait::None;
    s->poll = nullptr;
    s->pollContext = nullptr;
    s->awaited.reset();
    s->lastRunFrame = world_.frameCount();
    s->resuming = true;
    s->current.resume();
    s->resuming = false;
    if (Routine::CoHandle::from_address(s->root.address()).done()) {
        Finish(s);
    } else if (s->stopRequested) {
        s->stopped = true;
        Finish(s);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<detail::RoutineState>& s) {
    if (!s->running) return;
    s->running = false;
    needsCompaction_ = true;
    auto root = Routine::CoHandle::from_address(s->root.address());
    // The error lives in the promise, so it is copied out before the frame is destroyed. A
    // predicate failure stored by Run is kept, since root is not done then.
    if (root.done() && root.promise().error) s->error = root.promise().error;
    std::string hostName = "Scene";
    if (!s->host.IsNull()) {
        if (auto* c = static_cast<Component*>(HandleTable::Resolve(s->host, HandleKind::Component))) {
            --c->routineCount_;
            hostName = c->className();
        }
    }
    // Destroying the frame runs the locals' destructors (the routine's clean-up).
    s->root = {};
    s->current = {};
    root.destroy();
    if (s->error && !s->stopped) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(s->error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Log::Error("{0}.{1}() : Error, {2}", hostName, RoutineName(s->errorOrigin), what);
    }
    auto completions = std::move(s->completions);
    for (auto& c : completions) {
        if (s->stopped) c.SetException(std::make_exception_ptr(TaskCancelled()));
        else if (s->error) c.SetException(s->error);
        else c.SetResult();
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<detail::RoutineState>& s) {
    if (!s || !s->running) return;
    // A frame cannot be destroyed while it is executing, so the request waits until resume()
    // returns. A routine that reaches its end first counts as finished, not stopped.
    if (s->resuming) {
        s->stopRequested = true;  // ends at its next wait
        return;
    }
    s->stopped = true;
    Finish(s);
}

void RoutineScheduler::StopHostedBy(const Component& host) {
    const Handle h = host.handle();
    if (h.IsNull()) return;
    // Finish lowers routineCount_, so the scan ends once the host's last routine is gone. The
    // index and the copied pointer stay valid if a destructor run by Stop starts a routine and
    // entries_ reallocates.
    for (std::size_t i = 0; i < entries_.size() && host.routineCount_ > 0; ++i) {
        if (entries_[i]->running && entries_[i]->host == h) {
            auto s = entries_[i];
            Stop(s);
        }
    }
}

void RoutineScheduler::StopSceneHosted() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->running && entries_[i]->sceneHosted) {
            auto s = entries_[i];
            Stop(s);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->running) {
            auto s = entries_[i];
            Stop(s);
        }
    }
    entries_.clear();
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& s) { return s->running; }));
}

bool RoutineScheduler::IsReady(detail::RoutineState& s) {
    switch (s.wait) {
        case detail::RoutineWait::None:
        case detail::RoutineWait::NextFrame: return true;
        case detail::RoutineWait::Time: return world_.frameTicks() - s.waitBegin >= s.waitTicks;
        case detail::RoutineWait::Realtime: return world_.unscaledTicks() - s.waitBegin >= s.waitTicks;
        case detail::RoutineWait::Poll: return s.poll ? s.poll(s.pollContext) : true;
        // An empty handle counts as ended. A target listed earlier that ends in this pass can free
        // its waiter in the same frame.
        case detail::RoutineWait::Routine: return !s.awaited || !s.awaited->running;
    }
    return true;
}

void RoutineScheduler::Run(int frame) {
    running_ = true;
    const std::size_t n = entries_.size();  // routines started now wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineState* raw = entries_[i].get();
        // A routine last resumed in frame 7 is passed over by Run(7) and may resume in Run(8) at
        // the earliest. This holds back Wait(0) too, whose zero ticks have passed at once.
        if (!raw->running || raw->lastRunFrame >= frame) continue;
        bool ready = false;
        try {
            ready = IsReady(*raw);
        } catch (...) {
            // A throwing Until predicate fails the routine like a throw inside it.
            auto s = entries_[i];
            // The predicate ran outside the coroutine, so unhandled_exception did not see this
            // error; it is recorded here under the outermost routine's name.
            s->error = std::current_exception();
            s->errorOrigin = Routine::CoHandle::from_address(s->root.address()).promise().function;
            Finish(s);
            continue;
        }
        if (ready) {
            auto s = entries_[i];  // kept alive: entries_ may grow inside
            Resume(s);
        }
    }
    running_ = false;
    if (needsCompaction_) {
        needsCompaction_ = false;
        std::erase_if(entries_, [](const auto& s) { return !s->running; });
    }
}

// ---- handles and awaiters ----

void RoutineHandle::Stop() {
    if (!state_ || !state_->running || !state_->world) return;
    state_->world->routines().Stop(state_);
}

void RoutineHandle::Awaiter::await_suspend(Routine::CoHandle h) {
    detail::RoutineState& s = StateOf(h);
    s.wait = detail::RoutineWait::Routine;
    s.awaited = target;
}

void WaitAwaiter::await_suspend(Routine::CoHandle h) const {
    detail::RoutineState& s = StateOf(h);
    switch (kind) {
        case Kind::NextFrame: s.wait = detail::RoutineWait::NextFrame; break;
        case Kind::Time:
            s.wait = detail::RoutineWait::Time;
            s.waitBegin = s.world->nowTicks();
            break;
        case Kind::Realtime:
            s.wait = detail::RoutineWait::Realtime;
            s.waitBegin = s.world->unscaledTicks();
            break;
    }
    s.waitTicks = ticks;
}

void detail::SetPollWait(Routine::CoHandle h, bool (*poll)(void*), void* context) {
    detail::RoutineState& s = StateOf(h);
    s.wait = detail::RoutineWait::Poll;
    // The context is the awaiter itself, which lives in the suspended coroutine's frame and so
    // stays valid for as long as the wait lasts.
    s.poll = poll;
    s.pollContext = context;
}

Task<void> RunRoutineAsTask(Component& host, Routine routine) {
    TaskSource<void> source;
    Task<void> task = source.GetTask();
    RoutineHandle h = host.StartRoutine(std::move(routine));
    // The routine may have ended inside StartRoutine, after Finish settled its list, so a source
    // added now would never complete. Ended routines are settled here instead, testing the stop
    // before the error as Finish does.
    const auto& s = h.state_;
    if (!s) {
        source.SetException(std::make_exception_ptr(TaskCancelled()));
    } else if (s->running) {
        s->completions.push_back(std::move(source));
    } else if (s->stopped) {
        source.SetException(std::make_exception_ptr(TaskCancelled()));
    } else if (s->error) {
        source.SetException(s->error);
    } else {
        source.SetResult();
    }
    return task;
}

}  // namespace engine
