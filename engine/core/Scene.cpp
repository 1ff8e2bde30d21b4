/*
 * Creates, copies, looks up and destroys the objects of one world. New objects pass through Adopt,
 * which links them into the tree and then works out their pending and active state; builds made of
 * many objects hold suspendLifecycle_ above zero meanwhile, and a single Wave runs the hooks
 * afterwards. Public destruction only queues a request. RunDestroys carries the requests out and
 * moves dead memory to the graveyards, where it stays until FreeGraveyard, so pointers held
 * further up the call stack outlive the hooks. Load strings these steps together to replace a
 * scene while keeping persistent roots.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/LifecycleAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(World& world) : world_(world) {}

Scene::~Scene() {
    // World tears the objects down with their hooks first; whatever is left is freed silently.
    roots_.clear();
    objectGraveyard_.clear();
    componentGraveyard_.clear();
}

Scene& Scene::Active() { return World::Current().scene(); }

SceneObject& Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount())
        throw std::out_of_range("Root index " + std::to_string(index) + " out of range (" +
                                std::to_string(rootCount()) + " roots)");
    return *roots_[static_cast<std::size_t>(index)];
}

// ---- making objects ----

SceneObject& Scene::NewObject(std::string name, SceneObject* parent, std::unique_ptr<Transform> (*factory)()) {
    // Both parent checks come before anything is allocated, so a refused call leaves the scene as
    // it was. A parent that is only pending destroy is accepted, and the new child then inherits
    // that state in Adopt.
    if (parent && parent->scene_ != this)
        throw std::invalid_argument("The parent of '" + name + "' is not in this scene");
    if (parent && parent->destroyed_) throw std::invalid_argument("The parent of '" + name + "' was destroyed");
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name), this));
    // The Transform goes on before any other component and so takes index 0 of components_, which
    // CloneImpl relies on.
    o->AttachTransform(factory ? factory() : SceneObject::MakeTransform<Transform>());
    return Adopt(std::move(o), parent);
}

// Takes ownership and links both directions before anything is notified. The reference stays valid
// because moving the unique_ptr does not move the object.
SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> o, SceneObject* parent) {
    SceneObject& ref = *o;
    ref.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(o));
        parent->transform_->hadChildren_ = true;
    } else {
        roots_.push_back(std::move(o));
    }
    ++objectCount_;
    ref.transform_->Moved();
    // Reads the parent's flag, so parent_ must be set by now: a child added under an object
    // awaiting destruction is pending at once.
    LifecycleAccess::RecomputePending(ref);
    if (parent) parent->transform_->OnChildrenChanged();
    // Last, because it may run hooks, and these should find the object counted and linked. While
    // suspendLifecycle_ is above zero it only updates activeInHierarchy_, leaving the hooks to the
    // Wave that follows the build.
    LifecycleAccess::ApplyActivityChange(ref);
    return ref;
}

SceneObject& Scene::Instantiate(const Template& t, SceneObject* parent) {
    return InstantiateImpl(t, parent, nullptr, nullptr);
}

SceneObject& Scene::Instantiate(const Template& t, Vec3 position, Quaternion rotation, SceneObject* parent) {
    return InstantiateImpl(t, parent, &position, &rotation);
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    return CloneImpl(original, parent, nullptr, nullptr);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Vec3 position, Quaternion rotation,
                                SceneObject* parent) {
    return CloneImpl(original, parent, &position, &rotation);
}

namespace {
// Hooks wait while a tree is built; the counter comes back down on every path out.
struct SuspendLifecycle {
    // A counter and not a flag, so builds can nest: a builder that instantiates another template
    // takes it 0, 1, 2, 1, 0, and hooks stay held until the outermost build is done.
    int& counter;
    explicit SuspendLifecycle(int& c) : counter(c) { ++counter; }
    ~SuspendLifecycle() { --counter; }
};
}  // namespace

// Shared by both template overloads; a null position or rotation means that part keeps what the
// template built.
SceneObject& Scene::InstantiateImpl(const Template& t, SceneObject* parent, const Vec3* position,
                                    const Quaternion* rotation) {
    if (!t.IsValid()) throw std::invalid_argument("Instantiate of an empty template");
    SceneObject* made = nullptr;
    {
        SuspendLifecycle suspend(suspendLifecycle_);
        // Outside the try block: if this throws there is no placed object to roll back, while in
        // the catch below made is always set.
        made = &NewObject(t.state_->name, parent, t.state_->factory);
        try {
            if (t.state_->builder) t.state_->builder(*made);
        } catch (...) {
            DestroyNow(*made);  // nothing half-built stays in the scene
            throw;
        }
        // Placed while hooks are still held, so OnCreated already sees the final position and
        // rotation.
        if (position) made->transform().SetPosition(*position);
        if (rotation) made->transform().SetRotation(*rotation);
    }
    // A counter still above zero means an enclosing build is running, so no hook runs from here.
    // Objects nested in that build's own tree are picked up when it collects its active objects.
    if (suspendLifecycle_ == 0 && made->activeInHierarchy_) {
        std::vector<SceneObject*> objects;
        LifecycleAccess::CollectActive(*made, objects);
        LifecycleAccess::Wave(objects);
    }
    return *made;
}

namespace {
// Records the Refs built while a tree is copied; afterwards those that point into the
// original tree are turned to the copies.
class CloneRemap : public detail::RefRemapSession {
public:
    // The previous session is remembered so that a copy started within another copy hands
    // recording back to the outer one.
    CloneRemap() : previous_(detail::tRefRemapSession) { detail::tRefRemapSession = this; }
    ~CloneRemap() override { detail::tRefRemapSession = previous_; }
    void Track(detail::RefBase* r) override { refs_.insert(r); }
    // Apply writes through the recorded pointers, so a Ref that goes away during the copy has to
    // leave the set first.
    void Untrack(detail::RefBase* r) override { refs_.erase(r); }
    void Map(Handle from, Handle to) { map_[from] = to; }
    void Apply() {
        // Recording ends before any handle is rewritten, so Refs built from here on are not added
        // to this session.
        detail::tRefRemapSession = previous_;
        for (detail::RefBase* r : refs_) {
            Handle& h = detail::RefRemapAccess::HandleOf(*r);
            // Say A is copied to A2 and its child B to B2: a Ref to B is found in the map and
            // becomes B2, while a Ref to some C outside the tree has no entry and keeps its
            // target.
            if (auto it = map_.find(h); it != map_.end()) h = it->second;
        }
        refs_.clear();
    }

private:
    detail::RefRemapSession* previous_;
    std::unordered_set<detail::RefBase*> refs_;
    std::unordered_map<Handle, Handle> map_;
};

std::unique_ptr<Component> CopyComponent(const Component& c) {
    // A type without a clone function cannot be copied. The exception reaches CloneImpl, which
    // removes the copies placed so far.
    if (!c.type().clone)
        throw std::logic_error("Instantiate: the component " + c.className() + " of '" + c.object().name() +
                               "' cannot be copied");
    return c.type().clone(c);
}
}  // namespace

// Walks the original with an explicit stack, copying each object with its components, and turns
// the references round once the whole tree exists. The original may be a prototype; the copies
// belong to this scene either way.
SceneObject& Scene::CloneImpl(const SceneObject& original, SceneObject* parent, const Vec3* position,
                              const Quaternion* rotation) {
    if (original.destroyed_) throw std::invalid_argument("Instantiate of a destroyed object");
    SceneObject* made = nullptr;
    {
        SuspendLifecycle suspend(suspendLifecycle_);
        CloneRemap remap;
        // Depth-first copy; each copy is placed under the copy of its parent.
        struct Step {
            const SceneObject* src;
            SceneObject* dstParent;
        };
        std::vector<Step> todo{{&original, parent}};
        try {
            while (!todo.empty()) {
                Step s = todo.back();
                todo.pop_back();
                auto tcopy = CopyComponent(*s.src->transform_);
                std::unique_ptr<Transform> tr(static_cast<Transform*>(tcopy.release()));
                // AttachTransform reads type_ to choose the component type and takes plain
                // Transform when it is null, so a derived transform needs its type set beforehand.
                static_cast<Component&>(*tr).type_ = s.src->transform_->type_;
                std::unique_ptr<SceneObject> o(new SceneObject(s.src->name_, this));
                o->tag_ = s.src->tag_;
                o->layer_ = s.src->layer_;
                o->activeSelf_ = s.src->activeSelf_;
                o->AttachTransform(std::move(tr));
                // Objects, transforms and components each have their own handle, so each is
                // mapped; a Ref may name any of the three.
                remap.Map(s.src->handle_, o->handle_);
                remap.Map(s.src->transform_->handle_, o->transform_->handle_);
                // Starts at 1 because index 0 is the Transform, copied above.
                for (std::size_t i = 1; i < s.src->components_.size(); ++i) {
                    const Component& c = *s.src->components_[i];
                    // Only destroyed components are left out. One that is merely pending is
                    // copied, and Attach clears the pending flag on the copy.
                    if (c.destroyed_) continue;
                    Component& copy = o->Attach(CopyComponent(c), *c.type_);
                    remap.Map(c.handle_, copy.handle_);
                }
                SceneObject& placed = Adopt(std::move(o), s.dstParent);
                // The first object placed is the root of the copy. Until then made stays null,
                // which tells the catch block there is nothing to remove.
                if (!made) made = &placed;
                // Pushed in reverse because the stack pops the last entry first: children A, B, C
                // go in as C, B, A and come out as A, B, C, so the copies keep their sibling
                // order.
                for (auto it = s.src->children_.rbegin(); it != s.src->children_.rend(); ++it)
                    if (!(*it)->destroyed_) todo.push_back({it->get(), &placed});
            }
        } catch (...) {
            // Closes the recording session before the partial tree is torn down.
            remap.Apply();
            if (made) DestroyNow(*made);
            throw;
        }
        // Must come before the Wave below, or OnCreated would see references that still lead into
        // the original tree.
        remap.Apply();
        if (position) made->transform().SetPosition(*position);
        if (rotation) made->transform().SetRotation(*rotation);
    }
    if (suspendLifecycle_ == 0 && made->activeInHierarchy_) {
        std::vector<SceneObject*> objects;
        LifecycleAccess::CollectActive(*made, objects);
        LifecycleAccess::Wave(objects);
    }
    return *made;
}

// ---- destroying ----

void Scene::Destroy(SceneObject& object) {
    // An object of another scene is forwarded to its owner. One without a scene belongs to a
    // prototype, and the request is logged and dropped.
    if (object.scene_ != this) {
        if (!object.scene_) Log::Error("Destroy of a template prototype's object '{0}' is not allowed", object.name_);
        else object.scene_->Destroy(object);
        return;
    }
    // Keeps an object from being queued twice.
    if (object.destroyed_ || object.destroyRequested_) return;
    object.destroyRequested_ = true;
    // Marks the whole subtree as pending right away, so the finders skip it although its
    // destruction is still to come.
    LifecycleAccess::RecomputePending(object);
    destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    SceneObject& o = component.object();
    // A prototype's component has no scene queue to wait in, so it is removed immediately.
    if (o.scene_ != this) {
        if (o.scene_) o.scene_->Destroy(component);
        else o.RemoveComponentImmediate(component);
        return;
    }
    if (&component == o.transform_) {
        Log::Error("The Transform of '{0}' cannot be destroyed; destroy the object instead", o.name_);
        return;
    }
    if (component.destroyed_ || component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    componentDestroyQueue_.push_back(&component);
}

// Goes by the component's own scene, not the active one.
void Destroy(Component& component) {
    SceneObject& o = component.object();
    if (o.scene()) o.scene()->Destroy(component);
    else o.RemoveComponentImmediate(component);
}

// Runs the full end of one component: deactivation, routines and calls, OnDestroyed, handle, then
// the move to the graveyard. Also reached directly through RemoveComponentImmediate, without the
// queue.
void Scene::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    SceneObject& o = *c.object_;
    if (c.activeNotified_) LifecycleAccess::SetNotified(c, false);
    if (c.routineCount_ > 0) world_.routines().StopHostedBy(c);
    if (c.pendingCalls_ > 0) world_.calls().CancelAll(c);
    if (c.created_ && c.type_->HasHook(Hook::Destroyed))
        LifecycleAccess::Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
    // The hook may have caused this component's destruction by another route, in which case the
    // rest is already done.
    if (c.destroyed_) return;
    c.destroyed_ = true;
    // Repeated because OnDestroyed may have started routines or delayed calls of its own.
    if (c.routineCount_ > 0) world_.routines().StopHostedBy(c);
    if (c.pendingCalls_ > 0) world_.calls().CancelAll(c);
    HandleTable::Release(c.handle_);
    c.handle_ = {};
    world_.listsDirty_ = true;
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        // Ownership moves to the graveyard instead of ending here, since a method of this
        // component may still be on the call stack.
        componentGraveyard_.push_back(std::move(*it));
        o.components_.erase(it);
    }
}

// Destroys a whole subtree at once. Hooks run in separate passes over all its objects, so every
// OnDeactivated call made here precedes the first OnDestroyed call made here.
void Scene::DestroyNow(SceneObject& root) {
    if (root.destroyed_) return;
    std::vector<SceneObject*> objects;
    LifecycleAccess::CollectAll(root, objects);
    // Deactivation first (parent before children), then the routines and calls go, then
    // OnDestroyed; hooks may touch the tree, so each step re-reads it.
    for (SceneObject* o : objects) o->pendingDestroy_ = true;
    for (SceneObject* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.activeNotified_ && !c.destroyed_) LifecycleAccess::SetNotified(c, false);
        }
    for (SceneObject* o : objects) {
        // With this flag down, a component added by an OnDestroyed hook is attached without
        // getting OnCreated or OnActivated.
        o->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.routineCount_ > 0) world_.routines().StopHostedBy(c);
            if (c.pendingCalls_ > 0) world_.calls().CancelAll(c);
        }
    }
    for (SceneObject* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Only components that were created get OnDestroyed, so a tree rolled back from a
            // failed build goes without hooks.
            if (c.created_ && !c.destroyed_ && c.type_->HasHook(Hook::Destroyed))
                LifecycleAccess::Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
        }
    // A hook may already have destroyed the root through a nested call, which then did the
    // remaining work.
    if (root.destroyed_) return;
    // Anything added to the tree by those hooks goes with it.
    objects.clear();
    LifecycleAccess::CollectAll(root, objects);
    for (SceneObject* o : objects) {
        for (auto& cp : o->components_) {
            Component& c = *cp;
            if (c.destroyed_) continue;
            // Cleared directly, without OnDeactivated: the hook passes are over.
            c.activeNotified_ = false;
            if (c.routineCount_ > 0) world_.routines().StopHostedBy(c);
            if (c.pendingCalls_ > 0) world_.calls().CancelAll(c);
            c.destroyed_ = true;
            HandleTable::Release(c.handle_);
            c.handle_ = {};
        }
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        o->pendingDestroy_ = true;
        HandleTable::Release(o->handle_);
        o->handle_ = {};
        --objectCount_;
    }
    world_.listsDirty_ = true;
    // Read only now, because a hook may have moved the root under another parent.
    SceneObject* parent = root.parent_;
    auto& list = parent ? parent->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &root; });
    if (it != list.end()) {
        // Only the root changes owner; its descendants stay in its children_ and are freed along
        // with it.
        objectGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    if (parent && !parent->destroyed_) parent->transform_->OnChildrenChanged();
}

// Repeats until both queues are empty. If OnDestroyed of X requests Y, then Y lands in the emptied
// queue and is handled in the next round, not in the vector being walked.
void Scene::RunDestroys() {
    std::vector<Component*> components;
    std::vector<SceneObject*> objects;
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        components.swap(componentDestroyQueue_);
        objects.swap(destroyQueue_);
        for (Component* c : components) DestroyComponentNow(*c);
        // Parent and child may both be queued; destroying the parent has then finished the child
        // too.
        for (SceneObject* o : objects)
            if (!o->destroyed_) DestroyNow(*o);
        components.clear();
        objects.clear();
    }
}

void Scene::FreeGraveyard() {
    // Moved out first: destructors of freed components may not re-enter these lists.
    auto objects = std::move(objectGraveyard_);
    // Locals are destroyed in reverse order, so the single components are freed before the
    // objects.
    auto components = std::move(componentGraveyard_);
    objectGraveyard_.clear();
    componentGraveyard_.clear();
}

void Scene::DestroyAll(bool keepPersistent) {
    // Requests already queued are carried out first, persistent objects included, since they
    // survive a reload only until destroyed.
    RunDestroys();
    // Collected beforehand because DestroyNow erases from roots_. An entry that a hook has
    // destroyed meanwhile is still valid memory in the graveyard, and DestroyNow returns at once
    // for it.
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_)
        if (!(keepPersistent && r->persistent_)) doomed.push_back(r.get());
    for (SceneObject* o : doomed) DestroyNow(*o);
    RunDestroys();
    // OnDestroyed hooks may have made new objects; at teardown those go too.
    if (!keepPersistent) {
        while (!roots_.empty()) DestroyNow(*roots_.back());
        RunDestroys();
    }
}

// ---- finding ----

namespace {
// Works in two modes: with first set it stops at the first match, otherwise it appends every match
// to all. An inactive or pending object hides its whole subtree.
void FindTagged(const SceneObject& o, std::string_view tag, std::vector<SceneObject*>* all, SceneObject** first) {
    if (o.IsPendingDestroy() || o.IsDestroyed() || !o.activeInHierarchy()) return;
    if (o.CompareTag(tag)) {
        if (first) {
            *first = const_cast<SceneObject*>(&o);
            return;
        }
        all->push_back(const_cast<SceneObject*>(&o));
    }
    for (int i = 0; i < o.childCount(); ++i) {
        FindTagged(o.GetChild(i), tag, all, first);
        if (first && *first) return;
    }
}
// Unlike the tag search it also visits inactive objects.
void FindLayer(const SceneObject& o, int layer, std::vector<SceneObject*>& out) {
    if (o.IsPendingDestroy() || o.IsDestroyed()) return;
    if (o.layer() == layer) out.push_back(const_cast<SceneObject*>(&o));
    for (int i = 0; i < o.childCount(); ++i) FindLayer(o.GetChild(i), layer, out);
}
}  // namespace

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    for (const auto& r : roots_) {
        FindTagged(*r, tag, nullptr, &found);
        if (found) return found;
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) FindTagged(*r, tag, &out, nullptr);
    return out;
}

std::vector<SceneObject*> Scene::FindOnLayer(int layer) const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) FindLayer(*r, layer, out);
    return out;
}

// For "Ship/Gun/Barrel" the root must be named "Ship", and "Gun/Barrel" goes to its FindChild. The
// first live root with that name decides: if the rest is missing below it, a second "Ship" is not
// tried.
SceneObject* Scene::FindRoot(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->destroyed_ || r->pendingDestroy_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        return r->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

// ---- scene control ----

void Scene::Reload() { reloadPending_ = true; }

void Scene::MarkPersistent(SceneObject& object) {
    SceneObject& r = object.root();
    if (&r != &object)
        Log::Warning("MarkPersistent: '{0}' is not a root; its root '{1}' is kept instead", object.name_, r.name_);
    // DestroyAll tests this flag on roots only, so it has to sit there; marking a grandchild keeps
    // the entire tree it belongs to.
    r.persistent_ = true;
}

std::int64_t Scene::AddLoadedCallback(LoadedCallback callback) {
    const std::int64_t id = nextCallbackId_++;
    loadedCallbacks_.emplace_back(id, std::move(callback));
    return id;
}

void Scene::RemoveLoadedCallback(std::int64_t id) {
    std::erase_if(loadedCallbacks_, [&](const auto& p) { return p.first == id; });
}

// The null host makes it a scene routine, which Load ends through StopSceneHosted.
RoutineHandle Scene::StartRoutine(Routine routine) { return world_.routines().Start(std::move(routine), nullptr); }

// Swaps the scene's contents. Old objects go and the world's lists are compacted before
// FreeGraveyard releases memory, so the lists should hold no freed component when the new build
// begins.
void Scene::Load(const SceneDefinition& def) {
    world_.DrainOutstandingJobs();
    DestroyAll(true);
    world_.routines().StopSceneHosted();
    world_.CompactLists();
    FreeGraveyard();

    name_ = def.name;
    buildIndex_ = def.buildIndex;
    // On a reload def is definition_ itself, so nothing may clear definition_ before def has been
    // used.
    definition_ = def;
    // The roots that survived DestroyAll. They tell old from new both when a failed build is
    // undone and when hooks are run.
    std::unordered_set<SceneObject*> kept;
    for (auto& r : roots_) kept.insert(r.get());
    try {
        // Holds hooks for the whole build, so the first OnCreated runs with all of the scene's
        // objects in place.
        SuspendLifecycle suspend(suspendLifecycle_);
        if (def.build) def.build(*this);
    } catch (...) {
        // Nothing of a failed build stays (no hook ran on it yet).
        std::vector<SceneObject*> built;
        for (auto& r : roots_)
            if (!kept.count(r.get())) built.push_back(r.get());
        for (SceneObject* o : built) DestroyNow(*o);
        throw;
    }
    std::vector<SceneObject*> objects;
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (!kept.count(roots_[i].get())) LifecycleAccess::CollectActive(*roots_[i], objects);
    // One Wave over all collected objects: their outstanding OnCreated calls come before the
    // activation pass.
    LifecycleAccess::Wave(objects);
    // Iterates over a copy, so a callback may add or remove callbacks; the change takes effect at
    // the next load.
    auto callbacks = loadedCallbacks_;
    for (auto& [id, cb] : callbacks) {
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Log::Error("Scene.OnSceneLoaded() : Error, {0}", e.what());
        } catch (...) {
            Log::Error("Scene.OnSceneLoaded() : Error, unknown exception");
        }
    }
    // Comes after the callbacks, so they run before this pass handles the starts queued during
    // activation.
    world_.RunStartPass();
}

void Scene::PerformReloadIfPending() {
    if (!reloadPending_) return;
    // Lowered before loading: a Reload requested by a hook or callback during Load stays pending
    // for the next call, and a load that fails is not retried by itself.
    reloadPending_ = false;
    try {
        Load(definition_);
    } catch (const std::exception& e) {
        Log::Error("Scene.Reload() : Error, {0}", e.what());
    } catch (...) {
        Log::Error("Scene.Reload() : Error, unknown exception");
    }
}

}  // namespace engine
