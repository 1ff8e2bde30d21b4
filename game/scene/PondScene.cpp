/*
 * Supplies the scene's PondDetailManager with what it needs to decorate ponds: a list of named
 * templates, the water sprite to look for and the first pond's cell. BuildPonds fills an existing
 * manager or makes one, then has the list checked. Each template holds a recipe that gives its
 * object a sprite renderer.
 */
#include "game/scene/PondScene.h"

#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/FarmScene.h"

namespace {

// Flat on the water, over the farm's ground tiles and floors, under building tiles.
constexpr int kLilyOrder = 2;

engine::Template Decoration(const std::string& name, bool lily) {
    // The recipe captures the name and flag by value, because the caller's string ends with each
    // pass of its loop.
    return engine::Template(name, [name, lily](engine::SceneObject& root) {
        auto& r = root.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(engine::SpriteRegistry::Global().GetSprite(name));
        // A reed stands up and sorts with what stands on the farm; a pad lies on the water.
        if (lily) {
            r.SetSortingLayerName("Ground");
            r.SetSortingOrder(kLilyOrder);
        }
    });
}

}  // namespace

std::vector<PondDetailManager::PondTemplate> PondDecorationTemplates() {
    using Type = PondDetailManager::PlantType;
    std::vector<PondDetailManager::PondTemplate> out;
    // Reeds take indices 0 to 2 and pads 3 to 5, so the two loops must keep this order.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "reed_" + std::to_string(i);
        out.push_back({Type::reed, name, Decoration(name, false)});
    }
    for (int i = 0; i < 3; ++i) {
        const std::string name = "lily_" + std::to_string(i);
        out.push_back({Type::lily, name, Decoration(name, true)});
    }
    return out;
}

void CheckPondTemplates(const PondDetailManager& ponds) {
    const std::size_t n = ponds.allPrefabPondDetails.size();
    // Only the count is tested: a longer list passes, and types and order are left to whoever
    // filled it.
    if (n < PondDetailManager::kPondTemplateCount)
        throw std::runtime_error(ponds.object().name() + ": the ponds need six decorations (three reeds, then three lily pads), not " +
                                 std::to_string(n));
}

void BuildPonds(engine::Scene& scene, const FarmLayout& layout) {
    PondDetailManager* ponds = scene.FindFirst<PondDetailManager>(true);
    if (!ponds) ponds = &scene.CreateObject("PondDetailManager").AddComponent<PondDetailManager>();
    ponds->allPrefabPondDetails = PondDecorationTemplates();
    ponds->fullWaterPondSpriteToLookFor = engine::SpriteRegistry::Global().GetSprite("pond_Water");
    // The layout's cell has two coordinates; the third is set to 0.
    ponds->startWaterCell = engine::Vec3i(layout.pondStartCell.x, layout.pondStartCell.y, 0);
    CheckPondTemplates(*ponds);
}
