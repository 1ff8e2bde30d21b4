/*
 * Plays one layer of animation states over a shared, read-only controller. SetController fills
 * values_ in the controller's parameter order, so an index from FindParameter addresses both
 * lists. Each Update first lets TryTransitions switch state, then moves time_ by the scaled step
 * and hands the span covered to FireEvents. Restart, Play and transitions all go through Enter,
 * which bumps serial_; FireEvents compares that number after each handler call to notice that a
 * handler changed the state. With no controller, or one without states, current_ is -1 and Update
 * does nothing.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A frame step longer than this many clip loops stops firing events (a stalled game clock
// would otherwise spin here).
constexpr long long kMaxLoopsPerStep = 1000;

const char* TypeText(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::string context) : context_(std::move(context)) {}

void AnimatorStateMachine::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    current_ = -1;
    time_ = 0.0f;
    startPending_ = false;
    // Bumped even for an empty controller, so that an event loop still running on the old state
    // stops after the handler that called this.
    ++serial_;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    Restart();
}

// Returns the index into values_, or -1 after a warning, which setters ignore and getters turn
// into false or 0. Asking for Bool also accepts a trigger, but asking for Trigger accepts nothing
// else: GetBool can read a trigger, while SetTrigger on a bool warns. Int and float are not
// converted, so SetFloat on an int parameter is refused.
int AnimatorStateMachine::Param(std::string_view name, AnimatorParameterType want, const char* what) const {
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        Log::Warning("{0}: parameter '{1}' does not exist.", context_, name);
        return -1;
    }
    const auto type = controller_->parameters()[static_cast<std::size_t>(i)].type;
    const bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool wantBoolish = want == AnimatorParameterType::Bool || want == AnimatorParameterType::Trigger;
    const bool fits = want == AnimatorParameterType::Trigger ? type == AnimatorParameterType::Trigger
                                                             : (wantBoolish ? boolish : type == want);
    if (!fits) {
        Log::Warning("{0}: {1} on parameter '{2}', which is a {3}.", context_, what, name, TypeText(type));
        return -1;
    }
    return i;
}

void AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    const int i = Param(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
bool AnimatorStateMachine::GetBool(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void AnimatorStateMachine::SetInteger(std::string_view name, int value) {
    const int i = Param(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
int AnimatorStateMachine::GetInteger(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
void AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    const int i = Param(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
float AnimatorStateMachine::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
void AnimatorStateMachine::SetTrigger(std::string_view name) {
    const int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}
void AnimatorStateMachine::ResetTrigger(std::string_view name) {
    const int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}
bool AnimatorStateMachine::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

const AnimatorState* AnimatorStateMachine::currentStateData() const {
    if (!controller_ || current_ < 0) return nullptr;
    return &controller_->states()[static_cast<std::size_t>(current_)];
}

std::string_view AnimatorStateMachine::currentStateName() const {
    const AnimatorState* s = currentStateData();
    return s ? std::string_view(s->name) : std::string_view();
}

const AnimationClip* AnimatorStateMachine::currentClip() const {
    const AnimatorState* s = currentStateData();
    return s ? s->clip.get() : nullptr;
}

// Always above zero, which lets normalizedTime divide by it without a check.
float AnimatorStateMachine::stateLength() const {
    const AnimationClip* c = currentClip();
    return c && c->length > 0.0f ? c->length : 1.0f;
}

bool AnimatorStateMachine::stateLoops() const {
    const AnimatorState* s = currentStateData();
    if (!s) return false;
    if (s->loop) return *s->loop;
    return s->clip && s->clip->loop;
}

float AnimatorStateMachine::normalizedTime() const { return current_ >= 0 ? time_ / stateLength() : 0.0f; }

float AnimatorStateMachine::clipTime() const {
    const AnimationClip* c = currentClip();
    if (!c || !(c->length > 0.0f)) return 0.0f;
    const float L = c->length;
    if (stateLoops()) {
        // floor rounds down for negative times too, so reverse playback wraps correctly: with L =
        // 1, a time of 2.5 gives 0.5 and -0.25 gives 0.75. The clamp on the next line catches
        // rounding that lands just outside the clip.
        const float r = time_ - std::floor(time_ / L) * L;
        return r < 0.0f ? 0.0f : (r > L ? L : r);
    }
    return time_ < 0.0f ? 0.0f : (time_ > L ? L : time_);
}

// A negative product plays the state backwards and zero holds it still. A speed parameter the
// controller does not have leaves the product as it was.
float AnimatorStateMachine::effectiveSpeed() const {
    const AnimatorState* s = currentStateData();
    if (!s) return 0.0f;
    float v = speed_ * s->speed;
    if (!s->speedParameter.empty()) {
        const int p = controller_->FindParameter(s->speedParameter);
        if (p >= 0) v *= values_[static_cast<std::size_t>(p)].f;
    }
    return v;
}

// startPending_ makes the next step that moves include an event lying exactly at the entry time,
// which the half-open span in FireEvents would otherwise leave out. Entering the state already
// playing counts as a new start as well.
void AnimatorStateMachine::Enter(int state, float time) {
    current_ = state;
    time_ = time;
    startPending_ = true;
    ++serial_;
}

void AnimatorStateMachine::Restart() {
    if (!controller_ || controller_->states().empty()) {
        current_ = -1;
        return;
    }
    // Falls back to the first state when the controller has no default.
    Enter(controller_->defaultState() >= 0 ? controller_->defaultState() : 0, 0.0f);
}

void AnimatorStateMachine::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer != 0) {
        Log::Warning("{0}: layer {1} does not exist; only layer 0 plays.", context_, layer);
        return;
    }
    const int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("{0}: state '{1}' could not be found.", context_, stateName);
        return;
    }
    // A NaN or infinity would otherwise end up in time_ and stay there through every later step.
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    current_ = s;  // stateLength() reads the new state
    Enter(s, normalizedTime * stateLength());
}

bool AnimatorStateMachine::ConditionHolds(const AnimatorCondition& c) const {
    const int p = controller_->FindParameter(c.parameter);
    if (p < 0) return false;  // the controller checked its references when built
    const Value& v = values_[static_cast<std::size_t>(p)];
    const auto type = controller_->parameters()[static_cast<std::size_t>(p)].type;
    const float x = type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
    switch (c.mode) {
        case AnimatorConditionMode::If: return v.b;
        case AnimatorConditionMode::IfNot: return !v.b;
        case AnimatorConditionMode::Greater: return x > c.threshold;
        case AnimatorConditionMode::Less: return x < c.threshold;
        case AnimatorConditionMode::Equals: return x == c.threshold;
        case AnimatorConditionMode::NotEqual: return x != c.threshold;
    }
    return false;
}

// Pass 0 looks at the any-state transitions and pass 1 at those leaving the current state; the
// first whose exit time and conditions are all met wins. An empty condition list counts as met,
// leaving the decision to the exit time.
bool AnimatorStateMachine::TryTransitions() {
    const auto& all = controller_->transitions();
    for (int pass = 0; pass < 2; ++pass) {
        const int from = pass == 0 ? -1 : current_;
        for (const AnimatorTransition& t : all) {
            if (t.from != from) continue;
            // An any-state transition never re-enters the state already playing: with a bool
            // condition it would restart it on every update.
            if (t.from < 0 && t.to == current_) continue;
            if (t.exitTime && normalizedTime() < *t.exitTime) continue;
            bool ok = true;
            for (const auto& c : t.conditions)
                if (!ConditionHolds(c)) {
                    ok = false;
                    break;
                }
            if (!ok) continue;
            // Triggers are cleared only once the whole transition is certain to fire, so one set
            // early stays set while another condition or the exit time is still unmet. The index
            // needs no check here because ConditionHolds has already found each parameter.
            for (const auto& c : t.conditions) {
                const int p = controller_->FindParameter(c.parameter);
                if (controller_->parameters()[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<std::size_t>(p)].b = false;
            }
            Enter(t.to, 0.0f);
            return true;
        }
    }
    return false;
}

void AnimatorStateMachine::Update(float dt, const EventSink& sink) {
    if (!controller_ || current_ < 0) return;
    // Exit times are compared with the time reached by the previous update: at 0.95 with an exit
    // time of 1, a step of 0.1 first plays on to 1.05 and the switch comes on the next call. The
    // speed below is read afterwards, so it belongs to the state just entered.
    TryTransitions();
    const float step = dt * effectiveSpeed();
    // Transitions still run when the state stands still. startPending_ is left set, so the start
    // event waits for the first step that really moves.
    if (step == 0.0f || !std::isfinite(step)) return;
    const float t0 = time_;
    // The new time and the cleared flag are stored before any handler runs; writing them
    // afterwards would undo a Play or Restart made by a handler.
    time_ = t0 + step;
    const bool includeStart = startPending_;
    startPending_ = false;
    FireEvents(t0, time_, includeStart, sink);
}

// Fires the events in (t0, t1] going forward or [t1, t0) going backward, so one lying exactly
// where a step ends is not repeated by the next. Times are unwrapped, and each loop shifts the
// events by its number times L: with L = 1, a step from 0.9 to 1.2 covers loops 0 and 1, and an
// event at 0.1 fires as 1.1.
void AnimatorStateMachine::FireEvents(double t0, double t1, bool includeStart, const EventSink& sink) {
    const AnimatorState* s = currentStateData();
    if (!s || !s->clip || s->clip->events.empty() || !sink) return;
    // Keep the clip alive even if a handler swaps the controller.
    const std::shared_ptr<const AnimationClip> clip = s->clip;
    const double L = clip->length;
    const bool loops = stateLoops() && L > 0.0;
    const std::uint64_t serial = serial_;
    const auto& events = clip->events;
    const auto n = static_cast<long long>(events.size());
    const bool forward = t1 > t0;

    long long loopA = 0, loopB = 0;
    if (loops) {
        // floor rather than a plain cast, which would round towards zero and put -0.25 in loop 0
        // instead of loop -1.
        loopA = static_cast<long long>(std::floor(t0 / L));
        loopB = static_cast<long long>(std::floor(t1 / L));
        if (forward ? loopB - loopA > kMaxLoopsPerStep : loopA - loopB > kMaxLoopsPerStep) {
            Log::Warning("{0}: one step spans more than {1} loops of '{2}'; its events are skipped.", context_,
                         kMaxLoopsPerStep, clip->name);
            return;
        }
    }
    // False ends the step, either because the sink asked for it or because the handler changed the
    // state, after which the remaining events belong to a state no longer playing.
    auto fire = [&](const AnimationEvent& e) { return sink(e) && serial_ == serial; };
    if (forward) {
        for (long long loop = loopA; loop <= loopB; ++loop)
            for (long long k = 0; k < n; ++k) {
                const AnimationEvent& e = events[static_cast<std::size_t>(k)];
                const double te = static_cast<double>(loop) * L + e.time;
                if ((te > t0 && te <= t1) || (includeStart && te == t0))
                    if (!fire(e)) return;
            }
    } else {
        // Loops and events are both walked in reverse to keep playback order, which in either
        // direction relies on the clip listing its events by time.
        for (long long loop = loopA; loop >= loopB; --loop)
            for (long long k = n - 1; k >= 0; --k) {
                const AnimationEvent& e = events[static_cast<std::size_t>(k)];
                const double te = static_cast<double>(loop) * L + e.time;
                if ((te < t0 && te >= t1) || (includeStart && te == t0))
                    if (!fire(e)) return;
            }
    }
}

}  // namespace engine
