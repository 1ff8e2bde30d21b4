/*
 * Implements what components share: the enabled switch, starting routines, operations by name and
 * delayed calls. Names become integer ids; AddOperation stores one operation per id and
 * CallOperation finds, converts and runs it. Invoke passes the id to the world's CallScheduler,
 * which comes back through CallOperation when the call is due. Routines and delayed calls reach
 * the world through object_ and its scene_, which is null on a template prototype. The counts
 * routineCount_ and pendingCalls_ let stop, query and cancel calls return early when there is
 * nothing to look for.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/CallScheduler.h"
#include "engine/core/LifecycleAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;

// The copy starts without object, handle, pending calls or routines. Operations are immutable and
// receive the component as an argument, so original and copy can share them.
Component::Component(const Component& other) : enabled_(other.enabled_) {
    for (const auto& op : other.operations_)
        if (op->copyable) operations_.push_back(op);
}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

Scene& Component::scene() const {
    if (!object_ || !object_->scene_) throw std::logic_error(className() + " is on a template prototype, not in a scene");
    return *object_->scene_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before OnCreated has run, or on a prototype, only the flag is stored and no hook is called.
    if (!object_ || !object_->scene_ || destroyed_ || !created_) return;
    if (object_->scene_->suspendLifecycle_ > 0) return;
    // Enabling a component on an inactive object sends nothing now, since it isn't active yet.
    if (enabled && object_->activeInHierarchy_) LifecycleAccess::SetNotified(*this, true);
    if (!enabled) LifecycleAccess::SetNotified(*this, false);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy_;
}

// A component also counts as pending when its whole object is.
bool Component::IsPendingDestroy() const { return pendingDestroy_ || (object_ && object_->pendingDestroy_); }

// ---- routines ----

RoutineHandle Component::StartRoutine(Routine routine) {
    // The component's own enabled_ is not tested, so a disabled one can still start routines. On
    // failure the routine is discarded and the handle is empty.
    if (!object_ || !object_->scene_ || destroyed_ || !object_->activeInHierarchy_) {
        Log::Error("Routine couldn't be started because the object '{0}' is inactive",
                   object_ ? object_->name() : std::string("?"));
        return {};
    }
    return object_->scene_->world_.routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    if (routineCount_ > 0 && object_ && object_->scene_) object_->scene_->world_.routines().StopHostedBy(*this);
}

// ---- operations ----

void Component::AddOperation(std::string_view name, ArgKind arg, bool copyable,
                             std::function<void(Component&, const OperationArg&)> call) {
    const OperationId id = OperationNames::Intern(name);
    auto op = std::make_shared<const Operation>(Operation{id, arg, copyable, std::move(call)});
    // One name holds one operation whatever its argument type: registering "Hit" with an int and
    // then with a string leaves just the string one.
    for (auto& existing : operations_)
        if (existing->id == id) {  // registering again replaces
            existing = std::move(op);
            return;
        }
    operations_.push_back(std::move(op));
}

bool Component::HasOperation(std::string_view name) const {
    const OperationId id = OperationNames::Find(name);
    // A negative id means the name was not found, so no operation here can carry it.
    if (id < 0) return false;
    return std::any_of(operations_.begin(), operations_.end(), [&](const auto& op) { return op->id == id; });
}

bool Component::CallOperation(std::string_view name, const OperationArg& arg) {
    const OperationId id = OperationNames::Find(name);
    if (id < 0) {
        Log::Warning("{0} has no operation '{1}'", className(), name);
        return false;
    }
    return CallOperation(id, arg);
}

namespace {
// Takes an int because ArgKind is private to Component. The numbers follow its order: None 0, Int
// 1, Float 2, String 3.
const char* KindName(int k) {
    switch (k) {
        case 1: return "an int";
        case 2: return "a float";
        case 3: return "a string";
        default: return "nothing";
    }
}
}  // namespace

bool Component::CallOperation(OperationId id, const OperationArg& arg) {
    std::shared_ptr<const Operation> found;  // kept alive even if the call re-registers it
    for (const auto& op : operations_)
        if (op->id == id) {
            found = op;
            break;
        }
    if (!found) {
        Log::Warning("{0} has no operation '{1}'", className(), OperationNames::Name(id));
        return false;
    }
    // The argument in the operation's own type: none reads as 0 / "", int and float convert.
    OperationArg converted;
    // converted starts out empty and stays so when the argument doesn't fit, which the check after
    // the switch uses to refuse the call.
    switch (found->arg) {
        case ArgKind::None: break;
        case ArgKind::Int:
            // A float is cut toward zero: 3.9 gives 3. NaN, infinity and magnitudes from 2.0e9 up
            // are refused, because casting a value outside the int range is undefined; the bound
            // lies just inside that range.
            if (std::holds_alternative<int>(arg)) converted = std::get<int>(arg);
            else if (std::holds_alternative<std::monostate>(arg)) converted = 0;
            else if (std::holds_alternative<float>(arg) && std::isfinite(std::get<float>(arg)) &&
                     std::fabs(std::get<float>(arg)) < 2.0e9f)
                converted = static_cast<int>(std::get<float>(arg));
            break;
        case ArgKind::Float:
            // Large ints may be rounded: a float can't hold 16777217 exactly.
            if (std::holds_alternative<float>(arg)) converted = std::get<float>(arg);
            else if (std::holds_alternative<int>(arg)) converted = static_cast<float>(std::get<int>(arg));
            else if (std::holds_alternative<std::monostate>(arg)) converted = 0.0f;
            break;
        case ArgKind::String:
            // Numbers are not turned into text, so an int passed to a string operation is refused.
            if (std::holds_alternative<std::string>(arg)) converted = std::get<std::string>(arg);
            else if (std::holds_alternative<std::monostate>(arg)) converted = std::string();
            break;
    }
    // An operation without a parameter is exempt: it runs and ignores whatever was passed.
    if (found->arg != ArgKind::None && std::holds_alternative<std::monostate>(converted)) {
        Log::Warning("{0}.{1} takes {2}; it was not called", className(), OperationNames::Name(id),
                     KindName(static_cast<int>(found->arg)));
        return false;
    }
    bool ok = true;
    // Exceptions stop here, so one failing operation doesn't break off CallScheduler::Run with its
    // remaining calls.
    try {
        found->call(*this, converted);
    } catch (const std::exception& e) {
        Log::Error("{0}.{1}() : Error, {2}", className(), OperationNames::Name(id), e.what());
        ok = false;
    } catch (...) {
        Log::Error("{0}.{1}() : Error, {2}", className(), OperationNames::Name(id), "unknown exception");
        ok = false;
    }
    return ok;
}

// ---- delayed calls ----

void Component::Invoke(std::string_view name, float delay) {
    // scene() throws on a template prototype, whereas the cancel and query methods below just
    // return.
    World& w = scene().world_;
    // A negative or NaN delay fails the comparison and becomes 0, making the call due at the
    // current tick.
    const Ticks d = delay > 0 ? SecondsToTicks(delay) : 0;
    // Interned rather than looked up, so the operation may be registered after this; if it is
    // still absent when due, CallOperation logs a warning.
    w.calls().Schedule(*this, OperationNames::Intern(name), w.nowTicks() + d, 0);
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
    World& w = scene().world_;
    const Ticks d = delay > 0 ? SecondsToTicks(delay) : 0;
    const Ticks r = rate > 0 ? SecondsToTicks(rate) : 0;
    // Tested after conversion to ticks, so a positive rate that comes out as 0 ticks is caught as
    // well. The scheduler treats rate 0 as a one-time call.
    if (r <= 0) {
        Log::Warning("{0}.InvokeRepeating(\"{1}\") needs a rate above 0; it is called once", className(), name);
    }
    w.calls().Schedule(*this, OperationNames::Intern(name), w.nowTicks() + d, r);
}

bool Component::IsInvoking(std::string_view name) const {
    // The count still includes a call while it runs. Inside its own one-time operation this test
    // passes, and the scheduler then answers false unless another such call is waiting.
    if (pendingCalls_ == 0 || !object_ || !object_->scene_) return false;
    const OperationId id = OperationNames::Find(name);
    return id >= 0 && object_->scene_->world_.calls().IsInvoking(*this, id);
}

bool Component::IsInvoking() const {
    if (pendingCalls_ == 0 || !object_ || !object_->scene_) return false;
    return object_->scene_->world_.calls().IsInvoking(*this);
}

void Component::CancelInvoke(std::string_view name) {
    // Works from inside the operation too: a repeating call that cancels its own name is not
    // scheduled again.
    if (pendingCalls_ == 0 || !object_ || !object_->scene_) return;
    const OperationId id = OperationNames::Find(name);
    if (id >= 0) object_->scene_->world_.calls().Cancel(*this, id);
}

void Component::CancelInvoke() {
    if (pendingCalls_ == 0 || !object_ || !object_->scene_) return;
    // Drops this component's calls under all names, including the repeat of one that is running
    // now.
    object_->scene_->world_.calls().CancelAll(*this);
}

}  // namespace engine
