#pragma once
// Template: a C++ function that builds an object tree. Instantiate runs it to make a live copy;
// the prototype (built once, on first use, never active, never given a hook) answers queries
// such as "which sprite does this template show".
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

class Transform;

class Template {
public:
    // Builds onto `root` (already named after the template): add components and children with
    // root.AddComponent<T>() and root.CreateChild("Name"). It may set root's local transform.
    using Builder = std::function<void(SceneObject& root)>;

    Template() = default;  // empty: Instantiate throws std::invalid_argument
    Template(std::string name, Builder builder);
    // A template whose root has a Transform subclass (a RectTransform).
    template <class TransformT>
    static Template WithTransform(std::string name, Builder builder) {
        Template t(std::move(name), std::move(builder));
        t.state_->factory = &SceneObject::MakeTransform<TransformT>;
        return t;
    }

    bool IsValid() const { return state_ != nullptr; }
    const std::string& name() const;
    // Built on first use. Inactive; lives outside every scene.
    SceneObject& prototype() const;
    template <class T>
    T* GetComponent() const {
        return prototype().GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren() const {
        return prototype().GetComponentInChildren<T>(true);
    }

    friend bool operator==(const Template& a, const Template& b) { return a.state_ == b.state_; }

private:
    friend class Scene;
    struct State {
        std::string name;
        Builder builder;
        std::unique_ptr<Transform> (*factory)() = nullptr;
        std::unique_ptr<SceneObject> prototype;
        ~State();
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
