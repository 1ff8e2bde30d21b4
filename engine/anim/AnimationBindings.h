#pragma once
// What animation curves can drive: a registry of setters keyed by (component type name,
// property). Modules register their own properties once (at start-up); Transform and the
// object's active flag are built in. Main thread only.
//
//   AnimationBindings::RegisterFloat<Light2D>("Light2D", "intensity",
//       [](Light2D& l, float v) { l.intensity = v; });
//   AnimationBindings::RegisterObject<SpriteRenderer>("SpriteRenderer", "sprite",
//       [](SpriteRenderer& r, const ObjectKey& k) { r.SetSprite(...k.value...); },
//       [](const std::string& name) { return ...shared_ptr<const void> for the sprite...; });
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class AnimationBindings {
public:
    using Finder = std::function<Component*(SceneObject&)>;
    using FloatSetter = std::function<void(Component&, float)>;
    using ObjectSetter = std::function<void(Component&, const ObjectKey&)>;
    // Turns a key's name from content into the value its setter expects (may return empty).
    using Resolver = std::function<std::shared_ptr<const void>(const std::string& name)>;

    struct Property {
        Finder find;             // the component on the bound object, nullptr when it has none
        FloatSetter setFloat;    // for float curves
        ObjectSetter setObject;  // for object curves
        Resolver resolve;        // for object keys loaded by name
    };

    // Registers (or replaces) a float property of component type T.
    template <class T>
    static void RegisterFloat(std::string_view componentType, std::string_view property,
                              std::function<void(T&, float)> set) {
        Property p;
        p.find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
        p.setFloat = [set = std::move(set)](Component& c, float v) { set(static_cast<T&>(c), v); };
        Add(componentType, property, std::move(p));
    }
    // Registers (or replaces) an object property (a sprite) of component type T.
    template <class T>
    static void RegisterObject(std::string_view componentType, std::string_view property,
                               std::function<void(T&, const ObjectKey&)> set, Resolver resolve = {}) {
        Property p;
        p.find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
        p.setObject = [set = std::move(set)](Component& c, const ObjectKey& k) { set(static_cast<T&>(c), k); };
        p.resolve = std::move(resolve);
        Add(componentType, property, std::move(p));
    }

    // nullptr when nothing is registered under that name.
    static const Property* Find(std::string_view componentType, std::string_view property);

private:
    static void Add(std::string_view componentType, std::string_view property, Property p);
};

}  // namespace engine
