// A chicken played headless on the tiny farm: bought from its tile, brought by the courier in the
// last minute, its egg taken and put down by clicks, hatched and named, fed on bug food until
// adult, and its egg carried to storage by the farm's worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/farm/Manager.h"
#include "game/production/DeliverUI.h"
#include "game/production/DeliveryHolder.h"
#include "game/production/DeliveryMan.h"
#include "game/shared/AnimalData.h"
#include "game/shared/Item.h"
#include "game/world/Animal.h"
#include "game/world/HatchingScript.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::InputScript;
using engine::Vec3;

constexpr int kFps = 60;

void ClickAt(TinyFarm& farm, Vec3 world) {
    const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    engine::Input::QueuePointer(engine::Vec2(s.x, s.y));
    farm.Step();
    InputScript::ClickMouse(0);
    farm.Step(3);
}

// Steps until done() holds, at most `seconds` of game time; false when it never did.
bool RunUntil(TinyFarm& farm, float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) {
        if (done()) return true;
        farm.Step();
    }
    return done();
}

int InStock(Manager& m, const std::string& id) {
    int n = 0;
    for (const auto& stack : m.inventory)
        if (stack && stack->itemRef && stack->itemRef->Id == id) n += stack->amountInStack;
    return n;
}

}  // namespace

TEST(AnimalScenario, AChickenIsBoughtBroughtHatchedNamedFedAndItsEggStocked) {
    TinyFarm farm({.adjust = [](engine::Scene&, Manager& m) { m.bugRate = 1.0f; }});
    Manager& m = farm.manager();
    farm.Step();
    const AnimalData& hen = engine::Deref(engine::Content::Shared().Find<AnimalData>("Animals", "a_Chicken"), "hen");
    m.unlockedAnimals.push_back(&hen);
    m.RefreshAnimalTiles();
    const auto tile = std::find_if(m.animalPurchaseTiles.begin(), m.animalPurchaseTiles.end(),
                                   [&](const Manager::UnlockAnimal& t) { return t.animalToCheck == &hen; });
    ASSERT_NE(tile, m.animalPurchaseTiles.end());
    engine::SceneObject& tileOb = *tile->animalPurchaseTileToEnable;
    EXPECT_TRUE(tileOb.activeSelf());
    EXPECT_TRUE(m.animalButton->object().activeSelf());

    // The tile buys the hen: the price goes, a slot counts down from five minutes.
    m.SetGoldCurrency(1000);
    m.OpenAnimalMenu();
    EXPECT_TRUE(m.animalMenuMain->activeSelf());
    tileOb.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(m.GoldCurrency(), 750);
    m.OpenAnimalMenu();
    DeliveryHolder& holder = *DeliveryHolder::Find(farm.scene());
    DeliverUI& slot = *holder.deliverySlots[0];
    EXPECT_EQ(slot.text->text(), "5m 0s");
    ASSERT_EQ(farm.scene().FindAll<DeliveryMan>(true).size(), 1u);
    DeliveryMan& courier = *farm.scene().FindAll<DeliveryMan>(true)[0];

    // At 239 s it still waits off the farm; at 300 s it stands by the storage with the mark up.
    farm.Step(239 * kFps);
    EXPECT_NEAR(std::hypot(courier.transform().position().x - courier.startPos.x,
                           courier.transform().position().y - courier.startPos.y),
                0.0f, 1e-3f);
    EXPECT_FALSE(courier.arrived);
    farm.Step(61 * kFps + 2);
    ASSERT_TRUE(courier.arrived);
    const Vec3 market = m.markets[0]->transform().position();
    EXPECT_NEAR(std::hypot(courier.transform().position().x - market.x, courier.transform().position().y - market.y),
                2.0f, 1e-3f);
    EXPECT_TRUE(holder.notifRef->activeSelf());

    // The egg is taken from the courier, who leaves, and put down on the grass.
    HatchingScript& egg = engine::Deref(courier.object().GetComponentInChildren<HatchingScript>(true), "the egg");
    // The egg's collider sits just above its foot.
    const Vec3 eggAt = egg.transform().position();
    ClickAt(farm, Vec3(eggAt.x, eggAt.y + 0.2f, 0.0f));
    ASSERT_EQ(m.currentlyHeldHatchable.Get(), &egg.transform());
    EXPECT_TRUE(courier.goAway);
    EXPECT_EQ(slot.holdProgressForSave, DeliverUI::kEmpty);
    ClickAt(farm, Vec3(1.5f, 1.5f, 0.0f));
    EXPECT_TRUE(egg.placed);

    // It hatches after its time and the pop-up asks for the hatchling's name.
    ASSERT_TRUE(RunUntil(farm, 35.0f, [&] { return m.currentAnimal.Get() != nullptr; }));
    Animal& chick = *m.currentAnimal;
    EXPECT_TRUE(m.animalNameMenuMain->activeSelf());
    m.animalNameMenuField->SetText("Henny");
    m.animalNameMenuField->onSubmit.Invoke(m.animalNameMenuField->text());
    ASSERT_EQ(m.animalSlots.size(), 1u);
    EXPECT_EQ(chick.playerSetName, "Henny");
    EXPECT_FALSE(m.animalNameMenuMain->activeSelf());

    // Hungry, it asks for food; bug food comes up on the dirt and it eats until it is adult.
    ASSERT_TRUE(RunUntil(farm, 120.0f, [&] { return !m.spawnedBugs.empty(); })) << "no bug food appeared";
    ASSERT_TRUE(RunUntil(farm, 400.0f, [&] { return chick.isAdult; })) << "growth " << chick.animalGrowth;

    // Adult, it lays an egg for the workers, and the worker stocks it.
    const int before = InStock(m, "egg");
    ASSERT_TRUE(RunUntil(farm, 200.0f, [&] { return InStock(m, "egg") > before; })) << "the egg never reached storage";
}
