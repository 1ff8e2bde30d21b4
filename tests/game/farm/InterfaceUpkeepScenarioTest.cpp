// A new tiny farm played headless with scripted input: the early notice holds the first click
// back and goes at its release, the next click plants the seed in hand; in the shop a seed
// entry hovered with three to buy raises the multi-buy tab with the total, which goes back to
// rest after the pointer leaves.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/farm/PointerFarm.h"
#include "tests/game/production/ShopFarm.h"

namespace {

using engine::InputScript;

TEST(InterfaceUpkeepScenario, TheNoticeHoldsTheFirstClickAndTheShopTabShowsTheTotal) {
    TinyFarmOptions options;
    options.earlyNotice = true;
    ShopFarm f(options);
    Manager& m = f.m();
    f.Step();
    ASSERT_TRUE(m.earlyPopupRect->object().activeInHierarchy()) << "a new farm shows the notice";

    // A seed in hand over dry soil.
    const Item& wheatSeed = ShopFarm::ItemById("wheat_seed");
    m.AddItems({ItemHeld{&wheatSeed, {}}}, true, 5);
    PointerFarm::PointAt({3.5f, 2.5f});
    f.Step();
    ASSERT_NE(m.plantToPlant, nullptr);

    // The press only starts the notice's slide.
    InputScript::PressMouse(0);
    f.Step();
    EXPECT_EQ(m.GetFarmTileAt(3, 2)->cropData, nullptr);
    EXPECT_EQ(m.currentlyMoving.size(), 1u);
    EXPECT_FALSE(m.earlyPopupClosed);
    InputScript::ReleaseMouse(0);
    f.Step();
    EXPECT_TRUE(m.earlyPopupClosed);
    f.Step(40);
    EXPECT_FALSE(m.earlyPopupRect->object().activeSelf());
    EXPECT_EQ(m.GetFarmTileAt(3, 2)->cropData, nullptr);

    // The next click plants.
    InputScript::ClickMouse(0);
    f.Step();
    ASSERT_NE(m.GetFarmTileAt(3, 2)->cropData, nullptr);
    EXPECT_EQ(m.plantToPlant->amountInStack, 4);

    // The shop, a seed entry hovered with three to buy.
    m.SetGoldCurrency(500);
    m.OpenShopMenu();
    f.Step(120);
    const float docked = m.multiBuyDockedPos;
    engine::SceneObject* entry = f.EntryOf(&wheatSeed);
    ASSERT_NE(entry, nullptr);
    ShopSlotRefHolder& holder = ShopFarm::Holder(entry);
    m.amountOfItemsToBuy = 3;
    holder.hoverRef->Hover();
    f.Step(120);
    EXPECT_EQ(m.multiBuyMenu->anchoredPosition().y, 0.0f);
    EXPECT_EQ(m.multi_totalCostText->text(),
              "<size=40>Total cost: </size> <br><color=#EDDF62>" + std::to_string(3 * holder.cost));

    holder.hoverRef->UnHover();
    f.Step(11);
    EXPECT_EQ(m.multiBuyMenu->anchoredPosition().y, 0.0f) << "it waits 0.2 s";
    f.Step(120);
    EXPECT_EQ(m.multiBuyMenu->anchoredPosition().y, docked);
}

}  // namespace
