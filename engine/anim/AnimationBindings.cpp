/*
 * A process-wide table maps a pair of component type name and property name to the functions that
 * locate a component on an object and write a value into it. The first call to Add or Find builds
 * the table with the Transform axes and the active flag already in it, so registration order
 * between modules does not matter. Both calls work on that one map, and later registrations join
 * or replace the built-in entries.
 */
#include "engine/anim/AnimationBindings.h"

#include <map>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

namespace {

using Key = std::pair<std::string, std::string>;

void AddTransformAxis(std::map<Key, AnimationBindings::Property, std::less<>>& m, const char* property,
                      void (*apply)(Transform&, float)) {
    AnimationBindings::Property p;
    // The setter casts to Transform without a check, which holds because this finder returns
    // nothing but the object's transform.
    p.find = [](SceneObject& o) -> Component* { return &o.transform(); };
    p.setFloat = [apply](Component& c, float v) { apply(static_cast<Transform&>(c), v); };
    m[{"Transform", property}] = std::move(p);
}

std::map<Key, AnimationBindings::Property, std::less<>>& Table() {
    static std::map<Key, AnimationBindings::Property, std::less<>> table = [] {
        std::map<Key, AnimationBindings::Property, std::less<>> m;
        // Each axis setter reads the whole vector, changes one component and writes it back, so
        // separate x and y curves in a clip add up instead of overwriting each other.
        AddTransformAxis(m, "localPosition.x", [](Transform& t, float v) { auto p = t.localPosition(); p.x = v; t.SetLocalPosition(p); });
        AddTransformAxis(m, "localPosition.y", [](Transform& t, float v) { auto p = t.localPosition(); p.y = v; t.SetLocalPosition(p); });
        AddTransformAxis(m, "localPosition.z", [](Transform& t, float v) { auto p = t.localPosition(); p.z = v; t.SetLocalPosition(p); });
        AddTransformAxis(m, "localEulerAngles.z", [](Transform& t, float v) { auto e = t.localEulerAngles(); e.z = v; t.SetLocalEulerAngles(e); });
        AddTransformAxis(m, "localScale.x", [](Transform& t, float v) { auto s = t.localScale(); s.x = v; t.SetLocalScale(s); });
        AddTransformAxis(m, "localScale.y", [](Transform& t, float v) { auto s = t.localScale(); s.y = v; t.SetLocalScale(s); });
        AddTransformAxis(m, "localScale.z", [](Transform& t, float v) { auto s = t.localScale(); s.z = v; t.SetLocalScale(s); });
        // The object's own active flag: a value above 0.5 shows it.
        AnimationBindings::Property active;
        // The flag belongs to the object, not to a component, so the transform serves as a handle
        // from which the setter gets back to the object.
        active.find = [](SceneObject& o) -> Component* { return &o.transform(); };
        active.setFloat = [](Component& c, float v) {
            const bool on = v > 0.5f;
            if (c.object().activeSelf() != on) c.object().SetActive(on);
        };
        m[{"SceneObject", "active"}] = std::move(active);
        return m;
    }();
    return table;
}

}  // namespace

void AnimationBindings::Add(std::string_view componentType, std::string_view property, Property p) {
    // An existing key is overwritten in place, so a pointer that Find returned earlier stays valid
    // and sees the new setters.
    Table()[{std::string(componentType), std::string(property)}] = std::move(p);
}

const AnimationBindings::Property* AnimationBindings::Find(std::string_view componentType, std::string_view property) {
    auto& t = Table();
    const auto it = t.find(Key{std::string(componentType), std::string(property)});
    return it == t.end() ? nullptr : &it->second;
}

}  // namespace engine
