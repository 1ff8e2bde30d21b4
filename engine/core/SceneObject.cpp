/*
 * Implements the object tree, the component list of each object, and the lifecycle steps shared
 * with Scene. An object is owned by its parent's children_ or by the scene's roots_, and changes
 * of parent, order or own activity are made here. Activity changes go through Refresh, which
 * updates the flags, and then Deactivate and Wave, which run the hooks. Objects with a null scene_
 * are template prototypes: they can be edited like live ones, but get no lifecycle hooks.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/LifecycleAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Both counters are shared by all scenes and prototypes and only go up.
std::int64_t gNextObjectId = 1;
std::uint64_t gNextComponentSequence = 1;
}  // namespace

// Registers the object's address in the handle table but links it nowhere; the caller sets parent_
// and hands over ownership.
SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    id_ = gNextObjectId++;
    handle_ = HandleTable::Acquire(this, HandleKind::Object);
}

// Children go first, then all component handles are released before the first component is
// destroyed, so no destructor can reach a sibling through its handle. Objects that went through
// DestroyNow arrive with null handles and are not released again.
SceneObject::~SceneObject() {
    children_.clear();
    for (auto& c : components_) {
        if (!c->handle_.IsNull()) HandleTable::Release(c->handle_);
        c->handle_ = {};
    }
    components_.clear();
    if (!handle_.IsNull()) HandleTable::Release(handle_);
}

std::unique_ptr<SceneObject> SceneObject::MakePrototype(std::string name, std::unique_ptr<Transform> transform) {
    // The null scene is what makes this a prototype: Attach then runs no hooks.
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name), nullptr));
    o->AttachTransform(std::move(transform));
    return o;
}

void SceneObject::AttachTransform(std::unique_ptr<Transform> t) {
    Transform* raw = t.get();
    // The type is read before the pointer is moved away. A null type_ falls back to plain
    // Transform.
    const ComponentType* type = static_cast<Component&>(*t).type_;
    Attach(std::move(t), type ? *type : ComponentTypeOf<Transform>());
    // Set only after Attach, which refuses a Transform once transform_ is filled.
    transform_ = raw;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0..31");
    layer_ = layer;
}

// Changes only the object's own flag; under an inactive parent no hook follows until the parent is
// turned on. On a prototype the flag is just stored, and copies take it over.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_ && !destroyed_) LifecycleAccess::ApplyActivityChange(*this);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

SceneObject& SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Child index " + std::to_string(index) + " out of range (" +
                                std::to_string(childCount()) + " children of '" + name_ + "')");
    return *children_[static_cast<std::size_t>(index)];
}

// Takes the first live child with the right name at each level and does not go back. With two
// children "A" where only the second has a "B", the path "A/B" gives nullptr.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& ch : o->children_)
            if (!ch->destroyed_ && ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        o = next;
        // A trailing slash leaves an empty rest, so "A/" finds the same child as "A".
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still at the start means the path was empty, which counts as not found.
    return o == this ? nullptr : const_cast<SceneObject*>(o);
}

std::vector<SceneObject*> SceneObject::ActiveChildren() const {
    std::vector<SceneObject*> out;
    // Tests the child's own flag, so children switched on are listed even while this object is
    // inactive.
    for (const auto& ch : children_)
        if (ch->activeSelf_ && !ch->destroyed_) out.push_back(ch.get());
    return out;
}

// Starts at the object itself, so an object counts as a child of itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// The list that owns this object. The answer depends on parent_, so it must be asked again after
// parent_ changes.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    if (parent_) return parent_->children_;
    if (!scene_) throw std::logic_error("A template prototype's root has no siblings");
    return scene_->roots_;
}

// All checks run before the first change, so a refused move leaves the tree untouched.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (destroyed_) throw std::logic_error("SetParent on a destroyed object '" + name_ + "'");
    if (parent) {
        // Without this check the subtree would end up owning itself and be cut off from the scene.
        if (parent == this || parent->IsChildOf(*this))
            throw std::invalid_argument("Cannot make '" + name_ + "' a child of its own descendant '" +
                                        parent->name_ + "'");
        // Prototypes all have a null scene_, so for them the roots are compared to tell one
        // template from another.
        if (parent->scene_ != scene_ || (!scene_ && &parent->root() != &root()))
            throw std::invalid_argument("Cannot move '" + name_ + "' under '" + parent->name_ +
                                        "' of another scene or template");
        if (parent->destroyed_) throw std::invalid_argument("Cannot move '" + name_ + "' under a destroyed object");
    } else if (!scene_) {
        throw std::invalid_argument("A template prototype's object cannot become a root");
    }

    Vec3 worldPos{}, worldScale{};
    Quaternion worldRot{};
    // The world values depend on the old parent and so must be read before the object is unhooked.
    if (worldPositionStays) {
        worldPos = transform_->position();
        worldRot = transform_->rotation();
        worldScale = transform_->lossyScale();
    }

    SceneObject* oldParent = parent_;
    // Cannot throw here: the only object without a sibling list is a prototype's root, and any
    // parent that passes the checks above would have to be its own descendant.
    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    // Between erase and push_back this local is the sole owner of the object, which is also the
    // one running this method.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    // Asked a second time on purpose: parent_ now leads to the new list.
    SiblingList().push_back(std::move(self));
    if (parent) parent->transform_->hadChildren_ = true;

    if (worldPositionStays) {
        if (parent) {
            const Transform& pt = parent->transform();
            // Turns the saved world values into local ones for the new parent. Under a parent
            // turned 90 degrees about an axis, a world turn of 120 about the same axis becomes a
            // local 30; a world scale of 6 under a parent scale of 2 becomes 3.
            transform_->localPosition_ = pt.InverseTransformPoint(worldPos);
            transform_->SetLocalRotation(Quaternion::Inverse(pt.rotation()) * worldRot);
            transform_->localScale_ = worldScale * Vec3::SafeInverse(pt.lossyScale());
        } else {
            // A root has no parent to be relative to, so its local values are the world values.
            transform_->localPosition_ = worldPos;
            transform_->SetLocalRotation(worldRot);
            transform_->localScale_ = worldScale;
        }
    }

    ++parentChangeCount_;
    transform_->Moved();
    // Worked out afresh from the new parent: an object moved out from under a pending parent is no
    // longer pending, unless its own destruction was requested.
    LifecycleAccess::RecomputePending(*this);
    if (oldParent) oldParent->transform_->OnChildrenChanged();
    if (parent) parent->transform_->OnChildrenChanged();
    // Set before OnParentChanged so that the handler can tell which kind of move took place.
    transform_->parentChangeKeptWorld_ = worldPositionStays;
    transform_->OnParentChanged();
    // Last, because hooks may run: moving from an inactive parent to an active one wakes the
    // subtree, and its hooks should find the move complete.
    if (scene_) LifecycleAccess::ApplyActivityChange(*this);
}

int SceneObject::GetSiblingIndex() const {
    // The root of a prototype has no sibling list, so it counts as the first.
    if (!parent_ && !scene_) return 0;
    auto& list = const_cast<SceneObject*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& list = SiblingList();
    const int n = static_cast<int>(list.size());
    // Out-of-range positions go to the nearest end: with 4 siblings, 9 becomes 3 and -1 becomes 0.
    // The list holds at least this object, so n - 1 is not negative.
    index = std::clamp(index, 0, n - 1);
    const int current = GetSiblingIndex();
    if (current == index) return;
    std::unique_ptr<SceneObject> self = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    // The index is the final position. Moving A to 2 in A, B, C, D first leaves B, C, D and then
    // gives B, C, A, D.
    list.insert(list.begin() + index, std::move(self));
    if (parent_) parent_->transform_->OnChildrenChanged();
}

// Relies on SetSiblingIndex clamping the large number to the last position.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

SceneObject& SceneObject::CreateChildWith(std::string name, TransformFactory factory) {
    // Live objects take the scene's path, with its parent checks and hooks. Below, the prototype
    // is linked by hand, and the factory must not be null there.
    if (scene_) return scene_->NewObject(std::move(name), this, factory);
    if (destroyed_) throw std::logic_error("CreateChild on a destroyed object");
    auto child = MakePrototype(std::move(name), factory());
    child->parent_ = this;
    SceneObject& ref = *child;
    children_.push_back(std::move(child));
    transform_->hadChildren_ = true;
    transform_->OnChildrenChanged();
    return ref;
}

// Every component joins an object through here, whether new, copied or a Transform. It gets a
// fresh handle, sequence number and owner, so nothing of a copied component's identity carries
// over.
Component& SceneObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
    if (destroyed_) throw std::logic_error("AddComponent on a destroyed object '" + name_ + "'");
    if (transform_ && dynamic_cast<Transform*>(c.get()))
        throw std::logic_error("'" + name_ + "' already has its Transform; make the object with the Transform type");
    Component& ref = *c;
    ref.object_ = this;
    ref.type_ = &type;
    ref.handle_ = HandleTable::Acquire(&ref, HandleKind::Component);
    ref.sequence_ = gNextComponentSequence++;
    ref.executionOrder_ = ref.ExecutionOrder();
    // A copy may come from a component that was awaiting destruction.
    ref.pendingDestroy_ = false;
    components_.push_back(std::move(c));
    // When the object is inactive or a build is suspended, the component is only stored; a later
    // Wave creates and activates it.
    if (scene_ && scene_->suspendLifecycle_ == 0 && activeInHierarchy_) {
        LifecycleAccess::Create(ref);
        // Tested again because OnCreated may have disabled or destroyed the component, switched
        // the object off, or already led to its activation.
        if (activeInHierarchy_ && ref.enabled_ && !ref.destroyed_ && !ref.activeNotified_)
            LifecycleAccess::SetNotified(ref, true);
    }
    return ref;
}

Component& SceneObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount())
        throw std::out_of_range("Component index " + std::to_string(index) + " out of range on '" + name_ + "'");
    return *components_[static_cast<std::size_t>(index)];
}

// On a live object the removal waits in the scene's queue; on a prototype it happens immediately.
void SceneObject::RemoveComponent(Component& c) {
    if (c.object_ != this) throw std::invalid_argument("RemoveComponent: the component is not on '" + name_ + "'");
    if (&c == transform_) throw std::invalid_argument("The Transform of '" + name_ + "' cannot be removed");
    if (!scene_) {
        RemoveComponentImmediate(c);
        return;
    }
    scene_->Destroy(c);
}

void SceneObject::RemoveComponentImmediate(Component& c) {
    if (c.object_ != this) throw std::invalid_argument("RemoveComponent: the component is not on '" + name_ + "'");
    if (&c == transform_) throw std::invalid_argument("The Transform of '" + name_ + "' cannot be removed");
    if (c.destroyed_) return;
    if (scene_) {
        // Takes the full route with hooks and graveyard, so the component's memory outlasts this
        // call.
        scene_->DestroyComponentNow(c);
        return;
    }
    auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == &c; });
    HandleTable::Release(c.handle_);
    c.handle_ = {};
    c.destroyed_ = true;
    // Frees the component, so the caller's reference is dead afterwards. A prototype has no
    // graveyard.
    components_.erase(it);
}

void SceneObject::StopAllRoutines() {
    if (!scene_) return;
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->StopAllRoutines();
}

// Calls the operation on each component that has it, disabled ones included, and returns how many
// ran. An unknown name and a name nobody handles both give 0 and the same warning.
int SceneObject::SendOperation(std::string_view name, const OperationArg& arg) {
    const OperationId id = OperationNames::Find(name);
    int ran = 0;
    if (id >= 0) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            for (const auto& op : c.operations_)
                if (op->id == id) {
                    c.CallOperation(id, arg);
                    ++ran;
                    // One call per component; leaving here also means operations_ is not read
                    // further after the call, which may have changed it.
                    break;
                }
        }
    }
    if (ran == 0) Log::Warning("No component of '{0}' has the operation '{1}'", name_, name);
    return ran;
}

// Looks at enabled components only, but does not ask whether the object itself is active.
bool SceneObject::HandlesHook(Hook h) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->enabled_ && c->type_->HasHook(h)) return true;
    return false;
}

namespace {
template <class F>
int SendTo(const std::vector<std::unique_ptr<Component>>& list, Hook h, const char* name, F&& call) {
    int n = 0;
    // By index: a receiver may add components.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.IsDestroyed() || !c.enabled() || !c.type().HasHook(h)) continue;
        // Counted before the call, so a receiver whose hook fails still counts.
        ++n;
        LifecycleAccess::Guarded(c, name, [&] { call(c); });
    }
    return n;
}
}  // namespace

void SceneObject::SendContactEnter(Collider& other) {
    SendTo(components_, Hook::ContactEnter, "OnContactEnter", [&](Component& c) { c.OnContactEnter(other); });
}
void SceneObject::SendContactStay(Collider& other) {
    SendTo(components_, Hook::ContactStay, "OnContactStay", [&](Component& c) { c.OnContactStay(other); });
}
void SceneObject::SendContactExit(Collider& other) {
    SendTo(components_, Hook::ContactExit, "OnContactExit", [&](Component& c) { c.OnContactExit(other); });
}
void SceneObject::SendHoverEnter(const PointerEvent& e) {
    SendTo(components_, Hook::HoverEnter, "OnHoverEnter", [&](Component& c) { c.OnHoverEnter(e); });
}
void SceneObject::SendHoverExit(const PointerEvent& e) {
    SendTo(components_, Hook::HoverExit, "OnHoverExit", [&](Component& c) { c.OnHoverExit(e); });
}
// Returns the number of receivers, so the caller can tell whether the click was taken.
int SceneObject::SendClicked(const PointerEvent& e) {
    return SendTo(components_, Hook::Clicked, "OnClicked", [&](Component& c) { c.OnClicked(e); });
}

// ---- LifecycleAccess ----

void LifecycleAccess::Create(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Raised before the hook, so a nested call made from OnCreated does not create the component
    // twice.
    c.created_ = true;
    c.object_->scene_->world_.Register(c);
    if (c.type_->HasHook(Hook::Created)) Guarded(c, "OnCreated", [&] { c.OnCreated(); });
}

// Keeps OnActivated and OnDeactivated strictly alternating: a repeated state returns at once, and
// the flag changes before the hook so that nested calls see the new state.
void LifecycleAccess::SetNotified(Component& c, bool active) {
    if (c.activeNotified_ == active) return;
    c.activeNotified_ = active;
    if (active) {
        // Queued ahead of OnActivated, and only until the component has started; later activations
        // do not queue it again.
        if (!c.started_) c.object_->scene_->world_.QueueStart(c);
        if (c.type_->HasHook(Hook::Activated)) Guarded(c, "OnActivated", [&] { c.OnActivated(); });
    } else {
        if (c.type_->HasHook(Hook::Deactivated)) Guarded(c, "OnDeactivated", [&] { c.OnDeactivated(); });
    }
}

// Two passes, so outstanding creations come first. For a parent P with child C the order is P
// created, C created, P activated, C activated.
void LifecycleAccess::Wave(const std::vector<SceneObject*>& objects) {
    for (SceneObject* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // Checked before each component, because a hook of an earlier one may have switched
            // off or destroyed this object.
            if (!o->activeInHierarchy_ || o->destroyed_) break;
            Component& c = *o->components_[i];
            if (!c.created_ && !c.destroyed_) Create(c);
        }
    }
    for (SceneObject* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_ || o->destroyed_) break;
            Component& c = *o->components_[i];
            // Disabled components were created above but are not activated.
            if (c.created_ && !c.destroyed_ && c.enabled_ && !c.activeNotified_) SetNotified(c, true);
        }
    }
}

void LifecycleAccess::CollectActive(SceneObject& root, std::vector<SceneObject*>& out) {
    // An inactive object ends the descent, as nothing below it can be active in the hierarchy.
    if (!root.activeInHierarchy_ || root.destroyed_) return;
    out.push_back(&root);
    for (std::size_t i = 0; i < root.children_.size(); ++i) CollectActive(*root.children_[i], out);
}

// Takes inactive objects too, parent before children, which sets the hook order in
// Scene::DestroyNow.
void LifecycleAccess::CollectAll(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (std::size_t i = 0; i < root.children_.size(); ++i) CollectAll(*root.children_[i], out);
}

// Updates a parent before its children, since each child reads the parent's new flag. Only objects
// whose state changes are listed: switching on P, whose child C is switched off itself, lists P
// alone.
void LifecycleAccess::Refresh(SceneObject& o, std::vector<SceneObject*>& on, std::vector<SceneObject*>& off) {
    const bool now = o.scene_ && !o.destroyed_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        (now ? on : off).push_back(&o);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) Refresh(*o.children_[i], on, off);
}

void LifecycleAccess::ApplyActivityChange(SceneObject& o) {
    std::vector<SceneObject*> on, off;
    Refresh(o, on, off);
    // Comes after Refresh on purpose: during a build the flags must still be right, as the later
    // CollectActive reads them.
    if (!o.scene_ || o.scene_->suspendLifecycle_ > 0) return;
    if (!off.empty()) Deactivate(off);
    if (!on.empty()) Wave(on);
}

void LifecycleAccess::Deactivate(const std::vector<SceneObject*>& objects) {
    for (SceneObject* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.activeNotified_ && !c.destroyed_) SetNotified(c, false);
        }
    }
    // Routines stop only after all OnDeactivated hooks have run, which also catches routines
    // started by those hooks.
    for (SceneObject* o : objects) {
        if (o->activeInHierarchy_) continue;  // turned back on by a hook
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.routineCount_ > 0) o->scene_->world_.routines().StopHostedBy(c);
        }
    }
}

// Computes the flag anew for the whole subtree instead of only raising it, so it can also be
// cleared after a change of parent.
void LifecycleAccess::RecomputePending(SceneObject& o) {
    o.pendingDestroy_ = o.destroyRequested_ || (o.parent_ && o.parent_->pendingDestroy_);
    for (auto& ch : o.children_) RecomputePending(*ch);
}

}  // namespace engine
