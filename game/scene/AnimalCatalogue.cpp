/*
 * Builds the object recipes for the farm's animals and eggs and hands them out by name. Each
 * species in kSpecies yields two templates, whose builders attach components to the root they are
 * given. The table is built once, on the first lookup or listing, and does not change after that.
 * Both public methods read this same map, so the pointers handed out stay good until the program
 * shuts down.
 */
#include "game/scene/AnimalCatalogue.h"

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Animal.h"
#include "game/world/HatchingScript.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr const char* kPointerLayer = "Interactibles";
constexpr float kBodyRadius = 0.25f;
constexpr float kEggRadius = 0.2f;

// The species the game keeps; each has an animal and an egg template.
constexpr const char* kSpecies[] = {"Chicken", "Duck", "Goose"};

engine::SpriteRenderer& Renderer(SceneObject& ob, const std::string& sprite, int order) {
    auto& r = ob.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(engine::SpriteRegistry::Global().GetSprite(sprite));
    r.SetSortingOrder(order);
    return r;
}

// The species name is copied into the builder, because the parameter is gone once this call
// returns while the template lives on. For "Duck" the template is Animal_Duck and its starting
// picture Duck_0_Idle_0.
engine::Template AnimalTemplate(const std::string& species) {
    return engine::Template("Animal_" + species, [species](SceneObject& root) {
        root.SetTag("Animal");
        root.SetLayer(engine::Layers::NameToLayer(kPointerLayer));
        auto& animal = root.AddComponent<Animal>();
        animal.spriteRenderer = engine::Ref<engine::SpriteRenderer>(Renderer(root, species + "_0_Idle_0", 1));
        animal.anim = engine::Ref<engine::Animator>(root.AddComponent<engine::Animator>());
        auto& circle = root.AddComponent<engine::CircleCollider>();
        circle.SetRadius(kBodyRadius);
        // Raising the circle by its own radius puts its lowest point on the root's origin: it
        // covers y from 0 to 0.5.
        circle.SetOffset(engine::Vec2(0.0f, kBodyRadius));
        animal.circleCollider = engine::Ref<engine::CircleCollider>(circle);
        animal.seeker = engine::Ref<engine::Seeker>(root.AddComponent<engine::Seeker>());
        SceneObject& shadow = root.CreateChild("Shadow");
        shadow.transform().SetLocalPosition(Vec3(0.0f, 0.02f, 0.0f));
        Renderer(shadow, "Animal_Shadow", 0);
        animal.shadowObject = engine::Ref<engine::Transform>(shadow.transform());
    });
}

engine::Template EggTemplate(const std::string& species) {
    return engine::Template("Egg_" + species, [species](SceneObject& root) {
        root.SetTag("AnimalSpawner");
        root.SetLayer(engine::Layers::NameToLayer(kPointerLayer));
        Renderer(root, "Egg_" + species, 2);
        auto& circle = root.AddComponent<engine::CircleCollider>();
        circle.SetRadius(kEggRadius);
        circle.SetOffset(engine::Vec2(0.0f, kEggRadius));
        root.AddComponent<HatchingScript>();
    });
}

struct Catalogue {
    // std::less<> lets FindTemplate search with a string_view without building a std::string
    // first.
    std::map<std::string, engine::Template, std::less<>> templates;
    Catalogue() {
        for (const char* s : kSpecies) {
            templates.emplace(std::string("Animal_") + s, AnimalTemplate(s));
            templates.emplace(std::string("Egg_") + s, EggTemplate(s));
        }
    }
};

const Catalogue& Shared() {
    static const Catalogue c;
    return c;
}

}  // namespace

// Matches the whole name, case included. The pointer refers into the shared map, so a caller must
// not delete it.
const engine::Template* AnimalCatalogue::FindTemplate(std::string_view name) {
    const auto& map = Shared().templates;
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// Names come out in the map's sorted order, the Animal_ ones before the Egg_ ones.
std::vector<std::string> AnimalCatalogue::TemplateNames() {
    std::vector<std::string> names;
    for (const auto& [name, t] : Shared().templates) names.push_back(name);
    return names;
}
