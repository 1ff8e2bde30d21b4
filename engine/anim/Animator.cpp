/*
 * Connects the state machine to the scene object: each step advances the machine, sends the clip
 * events it reports as operations, then writes the current clip's values into components. Curve
 * targets are looked up once per entered state and cached, and the cache is rebuilt when the clip
 * or the machine's state serial no longer matches. Event handlers and property setters can call
 * back into this animator, so the code that calls them copies or holds what it still needs.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Animator::Animator() = default;

// Only the settings are taken over. The cached bindings point at the other object's components, so
// the copy starts with none and binds for itself on its first pose.
Animator::Animator(const Animator& other) : Component(other), updateMode(other.updateMode) {
    machine_.SetController(other.controller());
    machine_.SetSpeed(other.speed());
}

void Animator::OnCreated() {
    machine_.SetContext("Animator on '" + object().name() + "'");
    World::Current().Extension<AnimatorWorld>().Register(*this);
}

// Showing the object again starts over; the parameters keep their values.
void Animator::OnActivated() {
    machine_.Restart();
    // The all-ones value marks the bindings as stale, so the next ApplyPose binds again even if
    // the clip is unchanged.
    boundSerial_ = ~std::uint64_t{0};
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    machine_.SetController(std::move(controller));
    boundClip_.reset();
    boundFloats_.clear();
    boundObjects_.clear();
    // Besides forcing a new bind, this change of serial stops an ApplyPose loop that is running
    // when a setter swaps the controller.
    boundSerial_ = ~std::uint64_t{0};
}

// The names in the result are views into the state and its clip, so they must not outlive the
// controller that owns those. Without a current state the result keeps its defaults.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0) {
        Log::Warning("Animator on '{0}': layer {1} does not exist; only layer 0 plays.", object().name(), layer);
        return info;
    }
    const AnimatorState* s = machine_.currentStateData();
    if (!s) return info;
    info.name = s->name;
    info.clipName = currentClipName();
    info.normalizedTime = machine_.normalizedTime();
    info.length = machine_.stateLength();
    info.loop = machine_.stateLoops();
    info.speed = s->speed;
    return info;
}

std::string_view Animator::currentClipName() const {
    const AnimationClip* c = machine_.currentClip();
    return c ? std::string_view(c->name) : std::string_view();
}

std::vector<std::shared_ptr<const AnimationClip>> Animator::animationClips() const {
    return controller() ? controller()->clips() : std::vector<std::shared_ptr<const AnimationClip>>{};
}

std::shared_ptr<const AnimationClip> Animator::FindClip(std::string_view name) const {
    return controller() ? controller()->FindClip(name) : nullptr;
}

void Animator::DispatchEvent(const AnimationEvent& e) { object().SendOperation(e.operation, e.argument); }

// The pose comes last so that it shows the state and time reached after this step's transitions.
void Animator::Advance(float dt) {
    machine_.Update(dt, [this](const AnimationEvent& e) {
        DispatchEvent(e);
        // A handler that turns the animator off ends this step's events.
        return isActiveAndEnabled();
    });
    ApplyPose();
}

void Animator::Bind() {
    const AnimatorState* s = machine_.currentStateData();
    boundClip_ = s ? s->clip : nullptr;
    boundSerial_ = machine_.stateSerial();
    boundFloats_.clear();
    boundObjects_.clear();
    if (!boundClip_) return;
    auto bind = [this](const AnimationBinding& b, int index, bool isObject, std::vector<BoundCurve>& out) {
        SceneObject* target = b.path.empty() ? &object() : object().FindChild(b.path);
        const AnimationBindings::Property* p = AnimationBindings::Find(b.componentType, b.property);
        // The entry must have a setter of the curve's own kind. A float curve on a property
        // registered only for objects is found but has no setFloat, so it is warned about and
        // skipped.
        if (!p || !(isObject ? static_cast<bool>(p->setObject) : static_cast<bool>(p->setFloat))) {
            Log::Warning("Animator on '{0}': clip '{1}' animates {2}.{3}, which nothing can set.", object().name(),
                         boundClip_->name, b.componentType, b.property);
            return;
        }
        Component* c = target && p->find ? p->find(*target) : nullptr;
        if (!c) return;  // the object or its component is absent: nothing to animate, as with a missing child
        out.push_back({index, p, Ref<Component>(c)});
    };
    for (std::size_t i = 0; i < boundClip_->floatCurves.size(); ++i)
        bind(boundClip_->floatCurves[i].binding, static_cast<int>(i), false, boundFloats_);
    for (std::size_t i = 0; i < boundClip_->objectCurves.size(); ++i)
        bind(boundClip_->objectCurves[i].binding, static_cast<int>(i), true, boundObjects_);
}

void Animator::ApplyPose() {
    const AnimationClip* clip = machine_.currentClip();
    // The clip pointer alone would miss a move between two states that share a clip, so the serial
    // is compared as well.
    if (clip != boundClip_.get() || machine_.stateSerial() != boundSerial_) Bind();
    if (!boundClip_) return;
    // Hold the clip: a setter may swap this animator's controller.
    const std::shared_ptr<const AnimationClip> keep = boundClip_;
    const float t = machine_.clipTime();
    const std::uint64_t serial = boundSerial_;
    // A setter can clear or rebuild the cached lists, so the loop ends once the serial differs
    // from the one it started with, and each entry is copied before its setter runs.
    for (std::size_t i = 0; i < boundFloats_.size() && serial == boundSerial_; ++i) {
        const BoundCurve b = boundFloats_[i];
        // The reference is looked up on each step because the component can be gone since the
        // bind.
        if (Component* c = b.target.Get())
            b.property->setFloat(*c, keep->floatCurves[static_cast<std::size_t>(b.curve)].Evaluate(t));
    }
    for (std::size_t i = 0; i < boundObjects_.size() && serial == boundSerial_; ++i) {
        const BoundCurve b = boundObjects_[i];
        Component* c = b.target.Get();
        if (!c) continue;
        const ObjectKey* k = keep->objectCurves[static_cast<std::size_t>(b.curve)].Evaluate(t);
        if (!k) continue;
        if (!k->resolved) {
            // A key built in code may carry its value already.
            if (!k->value && b.property->resolve) k->value = b.property->resolve(k->name);
            // Set even when the resolver returned nothing, so a missing name is not looked up
            // again each frame. The flag and value live in the shared clip, so one animator's
            // lookup serves the others that play it.
            k->resolved = true;
        }
        b.property->setObject(*c, *k);
    }
}

}  // namespace engine
