// The shop played headless on the tiny farm, with scripted clicks on its entries, the bars and the
// farm: a decoration bought, placed, moved and destroyed for its full price, a fence laid from the
// building bar; ten seeds bought at once and one planted, a harvest sold ten at a time, a
// building picked from its bar.
#include <gtest/gtest.h>

#include "engine/platform/InputScript.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/interface/InventorySlotRefHolder.h"
#include "game/shared/PlantData.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/farm/PointerFarm.h"
#include "tests/game/production/ShopFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::Vec3i;

void PointAtCell(int x, int y) { PointerFarm::PointAt({x + 0.5f, y + 0.5f}); }

engine::Transform* BarEntry(Manager& m, const BuildingData* b, const Item* item) {
    for (const auto& h : m.middleSlotHolders)
        if ((b && h.data == b) || (item && h.item == item)) return h.slotRef.Get();
    return nullptr;
}

void ClickBar(engine::Transform* entry) { engine::Deref(entry, "bar entry").object().GetComponent<engine::Button>()->onClick.Invoke(); }

TEST(ShopScenario, ABoughtDecorationIsPlacedMovedAndDestroyedForItsFullPrice) {
    ShopFarm f;
    Manager& m = f.m();
    m.SetGoldCurrency(100);
    f.Step();
    const BuildingData& pot = ShopFarm::Building("Flower Pot");
    const BuildingData& fence = ShopFarm::Building("Wooden Fence");

    // The shop's entry chooses the pot: its dot goes and its bar entry is marked.
    engine::SceneObject* entry = f.EntryOf(&pot);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(ShopFarm::Dotted(entry));
    ShopFarm::Click(entry);
    EXPECT_EQ(m.buildingToPlace, &pot);
    EXPECT_FALSE(ShopFarm::Dotted(entry));
    EXPECT_EQ(m.highlighterSlotTarget.Get(), BarEntry(m, &pot, nullptr));

    // A click on owned grass places it and pays for it.
    PointAtCell(1, 1);
    f.Step();
    ASSERT_TRUE(m.placable);
    InputScript::ClickMouse(0);
    f.Step(3);
    ASSERT_TRUE(m.GetFarmTileAt(1, 1)->isOccupied);
    EXPECT_EQ(m.GetFarmTileAt(1, 1)->buildingData->data, &pot);
    EXPECT_EQ(m.GoldCurrency(), 100 - pot.cost);

    // The fence from the building bar, clicked onto another cell: its tile is laid.
    ClickBar(BarEntry(m, &fence, nullptr));
    EXPECT_EQ(m.buildingToPlace, &fence);
    PointAtCell(1, 3);
    f.Step();
    InputScript::ClickMouse(0);
    f.Step(3);
    EXPECT_TRUE(m.buildingTilemap->HasTile(Vec3i(1, 3, 0)));
    EXPECT_EQ(m.GetFarmTileAt(1, 3)->buildingData->data, &fence);
    EXPECT_EQ(m.GoldCurrency(), 100 - pot.cost - fence.cost);

    // Build mode moves the pot.
    m.buildingToPlace = nullptr;
    InputScript::Tap(KeyCode::M);
    PointAtCell(1, 1);
    f.Step();
    ASSERT_TRUE(m.buildMode);
    InputScript::ClickMouse(0);
    f.Step(3);
    auto* placed = m.GetFarmTileAt(1, 1)->buildRef->object().GetComponent<BuildingRef>();
    ASSERT_TRUE(placed->isSelectedForMove);
    m.MoveBuilding();
    PointAtCell(2, 1);
    f.Step(30);
    InputScript::ClickMouse(0);
    f.Step();
    EXPECT_FALSE(m.GetFarmTileAt(1, 1)->isOccupied);
    ASSERT_TRUE(m.GetFarmTileAt(2, 1)->isOccupied);
    EXPECT_EQ(m.GetFarmTileAt(2, 1)->buildingData->data, &pot);
    m.buildMode = false;
    m.CheckBuildMode();

    // Destruction mode takes both back for their full price.
    m.DestructionModeButton();
    f.Step();
    m.SetDestructionLayerCheck(0);
    m.ap_startPos = Vec3i(1, 1, 0);
    m.ap_endPos = Vec3i(2, 3, 0);
    m.AddAllBuildingsInMarkedArea();
    ASSERT_EQ(m.destructionList.size(), 2u);
    m.DestroyAllBuildingsInDestructionList();
    f.Step();
    EXPECT_EQ(m.GoldCurrency(), 100);
    EXPECT_FALSE(m.GetFarmTileAt(2, 1)->isOccupied);
    EXPECT_FALSE(m.buildingTilemap->HasTile(Vec3i(1, 3, 0)));
}

TEST(ShopScenario, TenSeedsBoughtAtOnceAreInHandPlantedAndAHarvestIsSoldTenAtATime) {
    ShopFarm f;
    Manager& m = f.m();
    m.SetGoldCurrency(100);
    f.Step();
    const Item& barley = ShopFarm::ItemById("barley_seed");

    // Ten at once: ten prices paid, the seed in hand and marked on its bar.
    m.ChangeAmountToBuy(9);
    ASSERT_EQ(m.amountOfItemsToBuy, 10);
    ShopFarm::Click(f.EntryOf(&barley));
    EXPECT_EQ(m.GoldCurrency(), 100 - 10 * barley.cost);
    const auto stack = m.FindStack(&barley);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->amountInStack, 10);
    EXPECT_EQ(m.plantToPlant, stack);
    EXPECT_EQ(m.highlighterSlotTarget.Get(), BarEntry(m, nullptr, &barley));
    EXPECT_TRUE(m.selectedHighlighter->object().activeSelf());

    // A click on dry dirt places one.
    PointAtCell(3, 2);
    f.Step();
    ASSERT_TRUE(m.placable);
    InputScript::ClickMouse(0);
    f.Step(3);
    EXPECT_EQ(m.GetFarmTileAt(3, 2)->cropData, barley.FirstLinkedPlant());
    EXPECT_EQ(stack->amountInStack, 9);

    // Four of a harvest sold with the amount at 10: the whole stack goes for four values.
    const Item& wheat = ShopFarm::ItemById("wheat");
    m.AddItems({ItemHeld{&wheat, {}}}, true, 4);
    m.ChangeAmountToSell(9);
    const int before = m.GoldCurrency();
    const auto harvest = m.FindStack(&wheat);
    ASSERT_TRUE(harvest && harvest->hold);
    harvest->hold->button->onClick.Invoke();
    EXPECT_EQ(m.GoldCurrency(), before + 4 * wheat.SaleValue());
    f.Step();
    EXPECT_EQ(m.FindStack(&wheat), nullptr) << "the spent stack leaves at the next late frame";

    // A building picked from its bar is in hand in place of the seed.
    const BuildingData& path = ShopFarm::Building("Gravel Path");
    ClickBar(BarEntry(m, &path, nullptr));
    EXPECT_EQ(m.buildingToPlace, &path);
    EXPECT_EQ(m.plantToPlant, nullptr);
    EXPECT_EQ(m.selectedHighlighter->parent(), m.buildingDisplayParent.Get());
}

TEST(ShopScenario, TheShopKeyAndButtonOpenAndCloseTheWindow) {
    ShopFarm f;
    Manager& m = f.m();
    f.Step();
    ASSERT_TRUE(m.shopMenuMain);
    EXPECT_FALSE(m.shopMenuMain->activeSelf());
    InputScript::Tap(KeyCode::B);
    f.Step();
    EXPECT_TRUE(m.openShopMenu);
    EXPECT_TRUE(m.shopMenuMain->activeSelf());
    EXPECT_EQ(m.shopButton->color(), m.ui_highlightedColor);
    m.shopButton->object().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(m.openShopMenu);
    EXPECT_FALSE(m.shopMenuMain->activeSelf());
    EXPECT_EQ(m.shopButton->color(), m.ui_baseColor);
}

}  // namespace
