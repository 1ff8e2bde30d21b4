/*
 * Sets up the water reflections: it gathers the sprites that the painted water tiles can show and
 * gives them, with the tilemaps, to a new SpriteOverseer. BuildReflections reads the tiles in use,
 * so water painted later adds no sprites. The material goes to Manager, and the overseer is
 * checked last, once it is filled.
 */
#include "game/scene/ReflectionScene.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/world/RandomAnimationRuleTile.h"
#include "game/world/SpriteOverseer.h"

namespace {

void AddOnce(std::vector<engine::SpritePtr>& list, const engine::SpritePtr& sprite) {
    // Skips null sprites and ones already listed, so callers can pass whatever a tile holds. The
    // order of first appearance is kept.
    if (sprite && std::find(list.begin(), list.end(), sprite) == list.end()) list.push_back(sprite);
}

}  // namespace

std::vector<engine::SpritePtr> WaterSpritesOf(const engine::TileBase& tile) {
    std::vector<engine::SpritePtr> out;
    if (const auto* plain = dynamic_cast<const engine::Tile*>(&tile)) AddOnce(out, plain->sprite);
    if (const auto* rule = dynamic_cast<const Map::RandomAnimationRuleTile*>(&tile)) {
        AddOnce(out, rule->m_DefaultSprite);
        for (const auto& r : rule->m_TilingRules) {
            // One-frame variants win over animated ones within a rule. Variants of 1, 4 and 1
            // frames give the two single sprites, while 4 and 3 frames give the first frame of
            // each.
            const bool anyStill = std::any_of(r.m_RandomSprites.begin(), r.m_RandomSprites.end(),
                                              [](const auto& v) { return v.m_Sprites.size() == 1; });
            for (const auto& v : r.m_RandomSprites)
                if (!v.m_Sprites.empty() && (v.m_Sprites.size() == 1 || !anyStill)) AddOnce(out, v.m_Sprites.front());
        }
    }
    return out;
}

// Turns the overseer's invalid_argument into a runtime_error that names the build step. Other
// exceptions pass through unchanged.
void CheckSpriteOverseer(const SpriteOverseer& overseer) {
    try {
        overseer.CheckMaskValues();
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string("BuildReflections() : ") + e.what());
    }
}

SpriteOverseer& BuildReflections(engine::Scene& scene, Manager& m) {
    engine::Layers::SetName(kReflectionsLayer, "Reflections");
    engine::SceneObject& ob = scene.CreateObject("SpriteOverseer");
    auto& overseer = ob.AddComponent<SpriteOverseer>();
    overseer.avoidLayer = kReflectionsLayer;
    for (const engine::Ref<engine::Tilemap>& map : {m.waterTilemap, m.riverTilemap}) {
        // Either tilemap may be missing, and the overseer then works with the other.
        if (!map) continue;
        overseer.waterTilemaps.push_back(map);
        // Whatever tiles paint the water, the sprites they show.
        std::array<engine::TileBase*, 64> used{};
        const int n = map->GetUsedTiles(used);
        for (int i = 0; i < n; ++i)
            for (const engine::SpritePtr& s : WaterSpritesOf(*used[static_cast<std::size_t>(i)]))
                AddOnce(overseer.waterSprites, s);
    }
    // Added whatever the tiles hold, even with no tilemap at all.
    for (const char* name : {"pond", "river", "pond_Water"}) AddOnce(overseer.waterSprites, SpriteNamed(name));
    m.reflectionMat = std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kReflection));
    m.reflectionMat->SetName("Reflection");
    CheckSpriteOverseer(overseer);
    return overseer;
}
