#include "game/scene/AnimalScene.h"

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/production/DeliverUI.h"
#include "game/production/DeliveryHolder.h"
#include "game/production/DeliveryMan.h"
#include "game/scene/FarmScene.h"
#include "game/shared/AnimalPurchaseData.h"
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
constexpr const char* kPurchases = "AnimalPurchases";
constexpr int kBugFoodMeals = 3;
constexpr int kDeliverySlots = 3;

engine::SpriteRenderer& Renderer(engine::SceneObject& ob, const char* sprite, int order) {
    auto& r = ob.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(engine::SpriteRegistry::Global().GetSprite(sprite));
    r.SetSortingOrder(order);
    return r;
}

// The courier: its first child holds the egg (hidden until arrival), whose own first child marks
// the egg's place.
engine::Template CourierTemplate() {
    return engine::Template("DeliveryMan", [](engine::SceneObject& root) {
        Renderer(root, "Courier_Walk_0", 1);
        engine::SceneObject& holder = root.CreateChild("EggHolder");
        holder.transform().SetLocalPosition(engine::Vec3(0.35f, 0.45f, 0.0f));
        holder.CreateChild("EggPlace");
        holder.SetActive(false);
        engine::SceneObject& shadow = root.CreateChild("Shadow");
        shadow.transform().SetLocalPosition(engine::Vec3(0.0f, 0.02f, 0.0f));
        Renderer(shadow, "Animal_Shadow", 0);
        root.AddComponent<engine::Animator>();
        root.AddComponent<DeliveryMan>();
    });
}

// The HUD list: three slots with a bar, a countdown and an arrival mark.
void DeliveryList(engine::SceneObject& canvas) {
    engine::RectTransform& list = UiRect(canvas, "DeliveryHolder", engine::Vec2(-860.0f, 300.0f), engine::Vec2(0.0f, 0.0f));
    auto& holder = list.object().AddComponent<DeliveryHolder>();
    engine::RectTransform& notif = UiRect(canvas, "DeliveryNotification", engine::Vec2(-900.0f, 360.0f), engine::Vec2(40.0f, 40.0f));
    notif.object().AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_DeliveryMark"));
    notif.object().SetActive(false);
    holder.notifRef = engine::Ref<engine::SceneObject>(notif.object());
    for (int i = 0; i < kDeliverySlots; ++i) {
        engine::RectTransform& slotRect =
            UiRect(list.object(), "DeliverySlot" + std::to_string(i), engine::Vec2(0.0f, 0.0f), engine::Vec2(200.0f, 50.0f));
        slotRect.object().AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_DeliverySlot"));
        auto& slot = slotRect.object().AddComponent<DeliverUI>();
        engine::RectTransform& bar = UiRect(slotRect.object(), "Bar", engine::Vec2(10.0f, -12.0f), engine::Vec2(160.0f, 10.0f));
        auto& slider = bar.object().AddComponent<engine::Slider>();
        slider.SetInteractable(false);
        slot.slideRef = engine::Ref<engine::Slider>(slider);
        engine::RectTransform& text = UiRect(slotRect.object(), "Countdown", engine::Vec2(10.0f, 8.0f), engine::Vec2(160.0f, 24.0f));
        slot.text = engine::Ref<engine::RichText>(text.object().AddComponent<engine::RichText>());
        engine::RectTransform& mark = UiRect(slotRect.object(), "Arrived", engine::Vec2(90.0f, 0.0f), engine::Vec2(30.0f, 30.0f));
        mark.object().AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_DeliveryMark"));
        mark.object().SetActive(false);
        slot.notification = engine::Ref<engine::SceneObject>(mark.object());
        holder.deliverySlots.emplace_back(slot);
        slotRect.object().SetActive(false);
    }
}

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
    m.prefabDeliveryMan = CourierTemplate();
    const auto purchases = engine::Content::Shared().LoadAll<AnimalPurchaseData>(kPurchases);
    if (SaveManager* save = scene.FindFirst<SaveManager>(true)) save->animalPurchaseDatas.assign(purchases.begin(), purchases.end());
    if (engine::SceneObject* canvas = scene.FindRoot("Canvas")) DeliveryList(*canvas);
}
