/*
 * Builds one template per listed creature on first use and hands out pointers into that single
 * shared map, so the lookup and the name list can't disagree.
 */
#include "game/scene/CreatureCatalogue.h"

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr const char* kCreatures[] = {"Ladybug", "Snail", "Beetle"};

struct Catalogue {
    // The transparent comparator lets find take a string_view without building a string. The map's
    // order makes TemplateNames sorted: Creature_Beetle, Creature_Ladybug, Creature_Snail.
    std::map<std::string, engine::Template, std::less<>> templates;
    Catalogue() {
        for (const char* c : kCreatures) {
            const std::string name = std::string("Creature_") + c;
            templates.emplace(name, engine::Template(name, [name](engine::SceneObject& root) {
                auto& r = root.AddComponent<engine::SpriteRenderer>();
                r.SetSprite(engine::SpriteRegistry::Global().GetSprite(name));
                r.SetSortingLayerName("Hovering");
            }));
        }
    }
};

const Catalogue& Shared() {
    static const Catalogue c;
    return c;
}

}  // namespace

const engine::Template* CreatureCatalogue::FindTemplate(std::string_view name) {
    const auto& map = Shared().templates;
    const auto it = map.find(name);
    // Nothing changes the map once it is built, so the pointer stays good until static objects are
    // destroyed at exit.
    return it == map.end() ? nullptr : &it->second;
}

std::vector<std::string> CreatureCatalogue::TemplateNames() {
    std::vector<std::string> names;
    for (const auto& [name, t] : Shared().templates) names.push_back(name);
    return names;
}
