#pragma once
// SceneObject: a named node of the scene with a tag, a layer, an active flag, a Transform (its
// first component), further components and children. The Scene owns every object; an object
// owns its children and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Operation.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Template;
class Transform;
class Collider;
struct PointerEvent;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // 0..31; anything else throws std::out_of_range.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Self and every ancestor active (always false on a template prototype).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Creation counter, never reused.
    std::int64_t id() const { return id_; }
    Handle handle() const { return handle_; }
    // nullptr on a template prototype.
    Scene* scene() const { return scene_; }
    bool IsPrototype() const { return scene_ == nullptr; }
    // Destroy was called on it or an ancestor; it goes at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }
    bool IsDestroyed() const { return destroyed_; }

    Transform& transform() const { return *transform_; }

    // ---- hierarchy ----
    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range.
    SceneObject& GetChild(int index) const;
    SceneObject* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    SceneObject* LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    // A direct child by name, or a path "A/B/C" below this object; nullptr when absent.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    // Children whose activeSelf is set, in order.
    std::vector<SceneObject*> ActiveChildren() const;
    bool IsChildOf(const SceneObject& ancestor) const;
    // nullptr makes it a root. worldPositionStays keeps its world position, rotation and scale.
    // Reparenting under its own descendant or into another scene throws std::invalid_argument.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Raised by every SetParent of any object: caches of what lies above an object compare it
    // to know when to look again (a new object changes nothing above the existing ones).
    static std::uint64_t parentChangeCount() { return parentChangeCount_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped into range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A new child (of the same scene, or of the same prototype while a template builds).
    template <class TransformT = Transform>
    SceneObject& CreateChild(std::string name);

    // ---- components ----
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // First component of type T (or derived), in component order; nullptr when none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then depth-first through children. Inactive objects only with includeInactive;
    // objects tagged skipTag (when not empty) are passed over (their children are still searched).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false, std::string_view skipTag = {}) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then up the parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& GetComponentAt(int index) const;
    // Deferred to the end of the frame. The Transform cannot be removed (std::invalid_argument).
    void RemoveComponent(Component& c);
    // At once: OnDeactivated/OnDestroyed run and Refs read empty now.
    void RemoveComponentImmediate(Component& c);

    // ---- routines, operations, notifications ----
    void StopAllRoutines();
    // Calls the operation on every component of this object that registered the name; returns
    // how many ran it. None: a warning is logged.
    int SendOperation(std::string_view name, const OperationArg& arg = {});
    // True when some enabled component of this object overrides the hook.
    bool HandlesHook(Hook h) const;
    // Hooks sent by other modules to every enabled component of this object, each call guarded
    // ("<Class>.OnContactEnter() : Error, <what>").
    void SendContactEnter(Collider& other);
    void SendContactStay(Collider& other);
    void SendContactExit(Collider& other);
    void SendHoverEnter(const PointerEvent& e);
    void SendHoverExit(const PointerEvent& e);
    // To the components that override OnClicked; returns how many got it.
    int SendClicked(const PointerEvent& e);

private:
    friend class Scene;
    friend class World;
    friend class Template;
    friend class Transform;
    friend class Component;
    friend class LifecycleAccess;

    SceneObject(std::string name, Scene* scene);
    using TransformFactory = std::unique_ptr<Transform> (*)();
    template <class TransformT>
    static std::unique_ptr<Transform> MakeTransform();
    SceneObject& CreateChildWith(std::string name, TransformFactory factory);
    // A parentless object outside every scene (template prototypes).
    static std::unique_ptr<SceneObject> MakePrototype(std::string name, std::unique_ptr<Transform> transform);
    void AttachTransform(std::unique_ptr<Transform> t);
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();
    Component& Attach(std::unique_ptr<Component> c, const ComponentType& type);

    template <class T>
    static void CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out);
    template <class T>
    static T* FirstInChildren(const SceneObject& o, bool includeInactive, std::string_view skipTag);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;    // it or an ancestor is to be destroyed
    bool destroyRequested_ = false;  // Destroy was called on it
    bool destroyed_ = false;
    bool persistent_ = false;
    std::int64_t id_ = 0;
    Handle handle_{};
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
    std::vector<std::unique_ptr<SceneObject>> children_;
    static inline std::uint64_t parentChangeCount_ = 0;
};

// ---- template definitions ----

template <class TransformT>
std::unique_ptr<Transform> SceneObject::MakeTransform() {
    auto t = std::make_unique<TransformT>();
    static_cast<Component&>(*t).type_ = &ComponentTypeOf<TransformT>();
    return t;
}

template <class TransformT>
SceneObject& SceneObject::CreateChild(std::string name) {
    return CreateChildWith(std::move(name), &MakeTransform<TransformT>);
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), ComponentTypeOf<T>());
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
    if (o.destroyed_ || (!includeInactive && !o.activeInHierarchy_)) return;
    for (const auto& c : o.components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& ch : o.children_) CollectInChildren<T>(*ch, includeInactive, out);
}

template <class T>
T* SceneObject::FirstInChildren(const SceneObject& o, bool includeInactive, std::string_view skipTag) {
    if (o.destroyed_ || (!includeInactive && !o.activeInHierarchy_)) return nullptr;
    if (skipTag.empty() || o.tag_ != skipTag) {
        for (const auto& c : o.components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
    }
    for (const auto& ch : o.children_)
        if (T* t = FirstInChildren<T>(*ch, includeInactive, skipTag)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive, std::string_view skipTag) const {
    return FirstInChildren<T>(*this, includeInactive, skipTag);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
