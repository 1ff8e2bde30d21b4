#pragma once
// Scene: owns every live object of a world. Making, copying, finding and destroying objects;
// the scene's name, reload, persistent objects and scene-loaded callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace engine {

class Scene {
public:
    explicit Scene(World& world);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The current world's scene; throws std::logic_error when there is no world.
    static Scene& Active();
    World& world() const { return world_; }

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // ---- making objects ----
    // A new active object (a root, or a child of parent). Its components get OnCreated as they
    // are added (when it is active in hierarchy).
    template <class TransformT = Transform>
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Runs the template: the copy keeps the template's local transform under parent.
    SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr);
    // Runs the template and puts the copy at the world position and rotation, then OnCreated
    // (parent before children, component order) and OnActivated.
    SceneObject& Instantiate(const Template& t, Vec3 position, Quaternion rotation, SceneObject* parent = nullptr);
    // Deep copy of a live object (or a prototype): references inside the copied tree point to the
    // copies, others are kept. Component classes must be copyable (std::logic_error otherwise).
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);

    // ---- destroying ----
    // Deferred to the end of the frame (after OnLateFrame). Until then the object still
    // resolves but gets no per-frame hooks; then it and its children get OnDeactivated and
    // OnDestroyed, their routines and delayed calls are dropped and every Ref reads empty.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // ---- finding (hierarchy depth-first, roots in order; prototypes and pending-destroy
    // objects excluded; includeInactive also visits inactive objects) ----
    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    // The same into `out` (cleared first), so a caller every frame can keep one buffer.
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const;
    // Active objects only.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Including inactive objects.
    std::vector<SceneObject*> FindOnLayer(int layer) const;
    // A root object by name (first in order), or a path "Root/Child/..."; nullptr when absent.
    SceneObject* FindRoot(std::string_view nameOrPath) const;

    int rootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject& GetRoot(int index) const;  // throws std::out_of_range
    // Live objects in the scene (pending-destroy ones still count).
    int objectCount() const { return objectCount_; }

    // ---- scene control ----
    // At the end of this frame: non-persistent objects go, then the scene is built again.
    void Reload();
    bool IsReloadPending() const { return reloadPending_; }
    // The root of `object` and everything below it survive reloads (until destroyed).
    void MarkPersistent(SceneObject& object);
    using LoadedCallback = std::function<void(Scene&)>;
    std::int64_t AddLoadedCallback(LoadedCallback callback);
    void RemoveLoadedCallback(std::int64_t id);

    // A routine hosted by the scene itself: it ends at the next reload.
    RoutineHandle StartRoutine(Routine routine);

private:
    friend class World;
    friend class SceneObject;
    friend class Component;
    friend class LifecycleAccess;

    SceneObject& NewObject(std::string name, SceneObject* parent, std::unique_ptr<Transform> (*factory)());
    SceneObject& Adopt(std::unique_ptr<SceneObject> o, SceneObject* parent);
    void Load(const SceneDefinition& def);
    void RunDestroys();
    void FreeGraveyard();
    void PerformReloadIfPending();
    void DestroyNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void DestroyAll(bool keepPersistent);
    SceneObject& InstantiateImpl(const Template& t, SceneObject* parent, const Vec3* position,
                                 const Quaternion* rotation);
    SceneObject& CloneImpl(const SceneObject& original, SceneObject* parent, const Vec3* position,
                           const Quaternion* rotation);

    template <class T>
    static void CollectAll(const SceneObject& o, bool includeInactive, std::vector<T*>* all, T** first);

    World& world_;
    std::string name_;
    int buildIndex_ = 0;
    SceneDefinition definition_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<SceneObject>> objectGraveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    int objectCount_ = 0;
    int suspendLifecycle_ = 0;  // > 0 while a scene or template builds
    bool reloadPending_ = false;
    std::vector<std::pair<std::int64_t, LoadedCallback>> loadedCallbacks_;
    std::int64_t nextCallbackId_ = 1;
};

// Shorthands on the active scene.
inline void Destroy(SceneObject& object) {
    if (object.scene()) object.scene()->Destroy(object);
}
void Destroy(Component& component);

// ---- template definitions ----

template <class TransformT>
SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, &SceneObject::MakeTransform<TransformT>);
}

template <class T>
void Scene::CollectAll(const SceneObject& o, bool includeInactive, std::vector<T*>* all, T** first) {
    if (o.pendingDestroy_ || o.destroyed_ || (!includeInactive && !o.activeInHierarchy_)) return;
    for (const auto& c : o.components_) {
        if (c->destroyed_ || c->pendingDestroy_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (first) {
                *first = t;
                return;
            }
            all->push_back(t);
        }
    }
    for (const auto& ch : o.children_) {
        CollectAll<T>(*ch, includeInactive, all, first);
        if (first && *first) return;
    }
}

template <class T>
T* Scene::FindFirst(bool includeInactive) const {
    T* found = nullptr;
    for (const auto& r : roots_) {
        CollectAll<T>(*r, includeInactive, nullptr, &found);
        if (found) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    FindAll(out, includeInactive);
    return out;
}

template <class T>
void Scene::FindAll(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    for (const auto& r : roots_) CollectAll<T>(*r, includeInactive, &out, nullptr);
}

}  // namespace engine
