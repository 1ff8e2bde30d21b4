// Animal deliveries: buying takes the price and a slot, the courier waits and walks in during the
// last minute, slots stack and lock the purchase buttons, and a restored delivery resumes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/production/DeliverUI.h"
#include "game/production/DeliveryHolder.h"
#include "game/production/DeliveryMan.h"
#include "game/shared/AnimalPurchaseData.h"
#include "game/world/HatchingScript.h"
#include "tests/game/TinyFarm.h"

using engine::Vec3;

namespace {

// Throws when the record is missing, so the test ends with a clear message instead of reading
// through a null pointer.
const AnimalPurchaseData& Chicken() {
    const AnimalPurchaseData* d = engine::Content::Shared().Find<AnimalPurchaseData>("AnimalPurchases", "00 Chicken");
    if (!d) throw std::runtime_error("no chicken for sale");
    return *d;
}

struct DeliveryFarm {
    TinyFarm farm;
    Manager& m() { return farm.manager(); }
    DeliveryHolder& holder() { return *DeliveryHolder::Find(farm.scene()); }
    std::vector<DeliveryMan*> Couriers() { return farm.scene().FindAll<DeliveryMan>(true); }
    DeliverUI& Slot(int i) { return *holder().deliverySlots[static_cast<std::size_t>(i)]; }
    // Distance in the plane only; z plays no part in it.
    float Dist(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

}  // namespace

TEST(Deliveries, BuyingTakesThePriceASlotAndSendsACourierWithTheEgg) {
    DeliveryFarm f;
    Manager& m = f.m();
    const AnimalPurchaseData& chicken = Chicken();
    // One gold short, the purchase must change nothing: no gold taken, no courier, no slot filled.
    // With exactly the price it goes through and leaves 0.
    m.SetGoldCurrency(chicken.basePurchasePrice - 1);
    m.PurchaseAnimal(&chicken);
    EXPECT_EQ(m.GoldCurrency(), chicken.basePurchasePrice - 1);
    EXPECT_TRUE(f.Couriers().empty());
    EXPECT_FALSE(f.Slot(0).filled);

    m.SetGoldCurrency(chicken.basePurchasePrice);
    m.PurchaseAnimal(&chicken);
    EXPECT_EQ(m.GoldCurrency(), 0);
    ASSERT_EQ(f.Couriers().size(), 1u);
    DeliveryMan& courier = *f.Couriers()[0];
    const Vec3 market = m.markets[0]->transform().position();
    // The courier starts 46 units from the market and stops 2 units from it.
    EXPECT_NEAR(f.Dist(courier.startPos, market), 46.0f, 1e-3f);
    EXPECT_NEAR(f.Dist(Vec3(courier.targetPos.x, courier.targetPos.y, 0.0f), market), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(courier.TimeToArrival, 300.0f);
    // Held for a save from the purchase on, before the courier's first frame.
    EXPECT_FLOAT_EQ(f.Slot(0).holdProgressForSave, 300.0f);
    EXPECT_EQ(f.Slot(0).text->text(), "5m 0s");
    HatchingScript* egg = courier.object().GetComponentInChildren<HatchingScript>(true);
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(egg->spawned);
    EXPECT_FALSE(egg->placed);

    f.farm.Step();
    // One frame takes the time just below 300 s, and the text drops fractions instead of rounding,
    // so it already reads 4m 59s.
    EXPECT_EQ(f.Slot(0).text->text(), "4m 59s");
    EXPECT_EQ(DeliverUI::Countdown(300.0f), "5m 0s");
    // 3725.9 s is 1 h 2 min 5.9 s; the text shows minutes within the hour and whole seconds,
    // leaving the hour out.
    EXPECT_EQ(DeliverUI::Countdown(3725.9f), "2m 5s");
    // Waiting at the start until the last minute.
    courier.timer = 61.0f;
    f.farm.Step();
    EXPECT_FLOAT_EQ(f.Slot(0).slideRef->value(), 0.0f);
    EXPECT_NEAR(f.Dist(courier.transform().position(), courier.startPos), 0.0f, 1e-3f);
}

TEST(Deliveries, SlotsLockThePurchaseButtonsStackAndResume) {
    DeliveryFarm f;
    Manager& m = f.m();
    const AnimalPurchaseData& chicken = Chicken();
    auto& button = f.farm.scene().CreateObject("ChickenTile").AddComponent<engine::Button>();
    // The holder locks and opens the buttons in this list, so the test's own button has to be
    // added before the first purchase.
    f.holder().allAnimalButtons.emplace_back(button);
    // Gold for four animals, but only three slots: the price of one left at the end shows that the
    // fourth was refused for want of a slot, not of gold.
    m.SetGoldCurrency(chicken.basePurchasePrice * 4);
    m.PurchaseAnimal(&chicken);
    m.PurchaseAnimal(&chicken);
    EXPECT_TRUE(button.interactable());
    m.PurchaseAnimal(&chicken);
    EXPECT_FALSE(button.interactable());
    m.PurchaseAnimal(&chicken);  // no slot: nothing bought
    EXPECT_EQ(m.GoldCurrency(), chicken.basePurchasePrice);
    ASSERT_EQ(f.Couriers().size(), 3u);

    // One arrives: fewer than three notifications, the tiles open (though no slot is free).
    std::vector<DeliveryMan*> couriers = f.Couriers();
    DeliveryMan* first = nullptr;
    for (DeliveryMan* c : couriers) {
        // Couriers are matched by the slot they report to, so the test doesn't depend on the order
        // in which the scene lists them.
        if (c->uiRef.Get() == &f.Slot(0)) first = c;
    }
    ASSERT_NE(first, nullptr);
    // Almost no time is left, so the next step brings the arrival.
    first->timer = 0.001f;
    f.farm.Step();
    EXPECT_TRUE(first->arrived);
    EXPECT_TRUE(f.Slot(0).notification->activeSelf());
    EXPECT_TRUE(button.interactable());
    EXPECT_TRUE(f.holder().notifRef->activeSelf());

    // Taken: the next filled slot moves up to the top place.
    EXPECT_FLOAT_EQ(f.Slot(1).transform().localPosition().y, 0.0f);
    // Sending the courier away frees its slot and sets the held time back to kEmpty, so nothing of
    // this delivery remains to be saved. It was the only one that had arrived, so the shared
    // notification goes too.
    first->SendAwayDeliveryMan();
    EXPECT_FALSE(f.Slot(0).filled);
    EXPECT_FLOAT_EQ(f.Slot(0).holdProgressForSave, DeliverUI::kEmpty);
    EXPECT_FLOAT_EQ(f.Slot(1).transform().localPosition().y, DeliveryHolder::kSlotStep);
    EXPECT_FALSE(f.holder().notifRef->activeSelf());

    // A restored delivery 30 s from arrival is half-way in, and charges nothing.
    const int gold = m.GoldCurrency();
    // Slot 0 was just freed, so the restored delivery takes it.
    m.LoadAnimal(&chicken, 30.0f, true);
    EXPECT_EQ(m.GoldCurrency(), gold);
    DeliveryMan* resumed = nullptr;
    for (DeliveryMan* c : f.Couriers()) {
        if (c->uiRef.Get() == &f.Slot(0)) resumed = c;
    }
    ASSERT_NE(resumed, nullptr);
    f.farm.Step();
    const Vec3 target(resumed->targetPos.x, resumed->targetPos.y, 0.0f);
    // The walk takes the last 60 s and covers 46 - 2 = 44 units, so at 30 s half of it, 22,
    // remains. The tolerance leaves room for the step just run.
    EXPECT_NEAR(f.Dist(resumed->transform().position(), target), 22.0f, 0.05f);
}

TEST(Deliveries, TheCourierFacesTheWayItWalks) {
    DeliveryFarm f;
    engine::SceneObject& ob = f.farm.scene().Instantiate(f.m().prefabDeliveryMan, Vec3(-40.0f, 2.0f, 0.0f),
                                                         engine::Quaternion::identity());
    DeliveryMan& courier = *ob.GetComponent<DeliveryMan>();
    // The courier is destroyed at the end of this test, so its plain reference can't be used to
    // check that; this one turns false when the object is gone.
    const engine::Ref<DeliveryMan> alive(courier);
    // No slot is passed: the courier has to walk without one. It starts at x = -40 with its target
    // at x = 2, so it goes right and isn't flipped, and with 30 s left it is already on its way.
    courier.SetupDeliveryMan(30.0f, engine::Vec2(2.0f, 2.0f), true, &Chicken(), nullptr);
    f.farm.Step(2);
    EXPECT_FALSE(courier.spriteRenderer->flipX());
    EXPECT_LT(courier.transform().position().x, 2.0f);
    courier.timer = 0.001f;
    f.farm.Step(2);
    ASSERT_TRUE(courier.arrived);
    courier.SendAwayDeliveryMan();
    f.farm.Step(2);
    EXPECT_TRUE(courier.spriteRenderer->flipX());
    // On the way out the timer runs up to 60 s, so a value just below that lets the courier leave
    // the scene within a few steps.
    courier.timer = 59.999f;
    f.farm.Step(3);
    EXPECT_FALSE(alive);
}
