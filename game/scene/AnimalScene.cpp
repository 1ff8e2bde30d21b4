#include "game/scene/AnimalScene.h"

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/shared/AnimalData.h"
#include "game/world/Food.h"

namespace {

constexpr const char* kAnimals = "Animals";
constexpr int kBugFoodMeals = 3;

engine::Template BugFoodTemplate() {
    return engine::Template("BugFood", [](engine::SceneObject& root) {
        auto& r = root.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(engine::SpriteRegistry::Global().GetSprite("BugFood"));
        auto& food = root.AddComponent<Food>();
        food.bugs = true;
        food.foodValue = kBugFoodMeals;
    });
}

}  // namespace

void BuildAnimals(engine::Scene& scene, Manager& m) {
    const auto animals = engine::Content::Shared().LoadAll<AnimalData>(kAnimals);
    if (SaveManager* save = scene.FindFirst<SaveManager>(true)) {
        save->allAnimals.assign(animals.begin(), animals.end());
    }
    m.prefabBugFood = BugFoodTemplate();
}
