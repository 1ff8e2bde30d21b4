/*
 * Registers setters that let animation curves drive the sprite and colour of SpriteRenderer and
 * Image. RegisterOnce goes through the Object and Colour helpers, which look up each type and
 * property pair in AnimationBindings before adding it. Sprite keys travel as untyped shared
 * pointers, made from names by ResolveSprite and cast back by SpriteOf.
 */
#include "engine/anim/StandardBindings.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationBindings.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

std::shared_ptr<const void> ResolveSprite(const std::string& name) {
    // An empty key name means "no sprite".
    if (name.empty()) return nullptr;
    return SpriteRegistry::Global().GetSprite(name);
}

// The cast is unchecked, so a key bound to these properties must hold a Sprite; an empty key gives
// a null sprite.
SpritePtr SpriteOf(const ObjectKey& k) { return std::static_pointer_cast<const Sprite>(k.value); }

template <class T>
void Float(std::string_view type, std::string_view property, std::function<void(T&, float)> set) {
    // Checked per property, so a game can supply its own "color.a" and still get the other three
    // channels from here.
    if (!AnimationBindings::Find(type, property)) AnimationBindings::RegisterFloat<T>(type, property, std::move(set));
}

template <class T>
void Object(std::string_view type, std::string_view property, std::function<void(T&, const ObjectKey&)> set) {
    if (!AnimationBindings::Find(type, property))
        AnimationBindings::RegisterObject<T>(type, property, std::move(set), ResolveSprite);
}

// "color.r" .. "color.a" of anything with color() / SetColor(Color).
template <class T>
void Colour(std::string_view type) {
    // Reads the whole colour and writes it back with one channel changed, so curves on different
    // channels add up instead of overwriting each other.
    Float<T>(type, "color.r", [](T& t, float v) { Color c = t.color(); c.r = v; t.SetColor(c); });
    Float<T>(type, "color.g", [](T& t, float v) { Color c = t.color(); c.g = v; t.SetColor(c); });
    Float<T>(type, "color.b", [](T& t, float v) { Color c = t.color(); c.b = v; t.SetColor(c); });
    Float<T>(type, "color.a", [](T& t, float v) { Color c = t.color(); c.a = v; t.SetColor(c); });
}

}  // namespace

void StandardBindings::RegisterOnce() {
    // The static's initialiser runs on the first call only; later calls, from further worlds, skip
    // it.
    static const bool registered = [] {
        // SetSprite only tells its listeners when the sprite really changes, so setting it on
        // every update is fine.
        Object<SpriteRenderer>("SpriteRenderer", "sprite",
                               [](SpriteRenderer& r, const ObjectKey& k) { r.SetSprite(SpriteOf(k)); });
        Colour<SpriteRenderer>("SpriteRenderer");
        Object<Image>("Image", "sprite", [](Image& i, const ObjectKey& k) { i.SetSprite(SpriteOf(k)); });
        Colour<Image>("Image");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
