// The inventory and gold: stocking by Id, taking, the late-frame upkeep, rows, tab sorting, the
// gold's spend effects and the money refusals.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleEmitRecorder.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/InventorySlotRefHolder.h"
#include "game/interface/PopupController.h"
#include "game/interface/Translator.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/farm/CropFarm.h"

using engine::LogLevel;

namespace {

// Each unit holds a pointer to the caller's item, so that item must outlive the list.
std::vector<ItemHeld> Units(const Item& item, int n) { return std::vector<ItemHeld>(static_cast<std::size_t>(n), ItemHeld{&item, {}}); }

// The item cards the pop-up controller shows.
int CardCount(CropFarm& farm) {
    int n = 0;
    // An entry whose card is gone gives null and is not counted.
    for (const auto& p : farm.scene().FindFirst<PopupController>()->spawnedPopups) n += p.Get() ? 1 : 0;
    return n;
}

}  // namespace

TEST(Inventory, StockingMergesByIdAndABulkOfFiveIsOneStackAndOneCard) {
    CropFarm farm;
    SpyManager& m = farm.m();
    const Item& wheat = CropFarm::ItemById("wheat");
    // The copy has its own address, so comparing pointers would make two stacks where comparing
    // Ids makes one.
    Item sameId = wheat;  // another record with the same Id
    sameId.name = "Wheat copy";
    m.AddItems(Units(wheat, 1), false, 0);
    m.AddItems(Units(sameId, 1), false, 0);
    ASSERT_EQ(m.inventory.size(), 1u);
    EXPECT_EQ(m.inventory[0]->amountInStack, 2);

    const Item& seeds = CropFarm::ItemById("barley_seed");
    // The wheat may have raised cards already, so the seeds are measured against the count at this
    // point.
    const int cards = CardCount(farm);
    // In bulk the list names the item and the last argument gives the amount: one unit with 5
    // stocks five. With false and 0, as above, the units themselves are counted.
    m.AddItems(Units(seeds, 1), true, 5);
    ASSERT_EQ(m.inventory.size(), 2u);
    EXPECT_EQ(m.FindStack(&seeds)->amountInStack, 5);
    EXPECT_EQ(CardCount(farm), cards + 1);
    // The newest card sits at index 0, ahead of any the wheat raised.
    const auto& card = farm.scene().FindFirst<PopupController>()->spawnedPopups[0];
    EXPECT_EQ(card->itemRef, &seeds);
    EXPECT_EQ(card->quantity, 5);  // the card counts what arrived
    // A purchasable item not yet in the shop is offered there.
    ASSERT_EQ(m.addedToShop.size(), 1u);
    EXPECT_EQ(m.addedToShop[0], &seeds);
}

TEST(Inventory, TakingAnAmountReportsWhatIsLeft) {
    CropFarm farm;
    Manager& m = farm.m();
    const Item& oats = CropFarm::ItemById("oats");
    m.AddItems(Units(oats, 1), true, 3);
    // The result tells whether units remain, not whether the taking worked: 3 - 3 leaves 0 and
    // gives false, while 4 - 3 below leaves 1 and gives true.
    EXPECT_FALSE(m.RemoveItemFromInventory(&oats, 3, false));
    // The spent stack can still be found, since no frame has run to remove it.
    EXPECT_EQ(m.FindStack(&oats)->amountInStack, 0);
    m.FindStack(&oats)->amountInStack = 4;
    EXPECT_TRUE(m.RemoveItemFromInventory(&oats, 3, false));
    EXPECT_EQ(m.FindStack(&oats)->amountInStack, 1);
    EXPECT_FALSE(m.RemoveItemFromInventory(nullptr, 1, false));

    engine::LogCapture log;
    // The last argument silences the error for an item with no stack. The result is false either
    // way; only the log differs.
    EXPECT_FALSE(m.RemoveItemFromInventory(&CropFarm::ItemById("kale"), 1, true));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(m.RemoveItemFromInventory(&CropFarm::ItemById("kale"), 1, false));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RemoveItemFromInventory()  :  Trying to take item that doesn't exist"));
}

TEST(Inventory, DeliveriesNeverTakeAStackBelowZero) {
    CropFarm farm;
    Manager& m = farm.m();
    const Item& wood = CropFarm::ItemById("wood");
    m.AddItems(Units(wood, 1), false, 0);
    // Three units are asked of a stack of one, which stops at 0 and does not go to -2.
    m.RemoveItems(Units(wood, 3));
    EXPECT_EQ(m.FindStack(&wood)->amountInStack, 0);
    m.RemoveItems({ItemHeld{nullptr, {}}, ItemHeld{&CropFarm::ItemById("sap"), {}}});  // skipped
    // The sap had no stack, and being skipped it did not gain one.
    EXPECT_EQ(m.inventory.size(), 1u);
}

TEST(Inventory, CheckingFindsAStackAtZero) {
    CropFarm farm;
    Manager& m = farm.m();
    const Item& sap = CropFarm::ItemById("sap");
    // Starting from -1 shows that the call itself writes the 0, even when it finds no stack.
    int owned = -1;
    EXPECT_FALSE(m.CheckInventory(&sap, owned));
    EXPECT_EQ(owned, 0);
    m.AddItems(Units(sap, 1), false, 0);
    m.RemoveItemFromInventory(&sap, 1, false);
    owned = -1;
    // True means that a stack exists, not that there is anything in it. A caller who needs units
    // must read the owned amount too.
    EXPECT_TRUE(m.CheckInventory(&sap, owned));
    EXPECT_EQ(owned, 0);
}

TEST(Inventory, SpentStacksLeaveAtTheNextLateFrameButSeedsStayHidden) {
    CropFarm farm;
    Manager& m = farm.m();
    const Item& wheat = CropFarm::ItemById("wheat");
    const Item& seed = CropFarm::ItemById("wheat_seed");
    m.AddItems(Units(wheat, 1), false, 0);
    m.AddItems(Units(seed, 1), false, 0);
    auto seedStack = m.FindStack(&seed);
    // The seed is also the plant in hand, so the test covers a spent stack that is still selected.
    m.SelectPlant(seedStack);
    // The reference is copied before the step because the wheat stack that holds it will be gone.
    // It turns null once the row is destroyed.
    engine::Ref<engine::SceneObject> wheatRow = m.FindStack(&wheat)->slotRef;
    // The row is shown first, so that finding it hidden later proves the upkeep hid it.
    seedStack->slotRef->SetActive(true);
    m.RemoveItemFromInventory(&wheat, 1, false);
    m.RemoveItemFromInventory(&seed, 1, false);
    // Both stacks are at 0 but still listed: taking units removes no stack, the frame's upkeep
    // does.
    ASSERT_EQ(m.inventory.size(), 2u);
    farm.Step();
    ASSERT_EQ(m.inventory.size(), 1u);
    // The same stack object stays, so the selection checked below still refers to a listed stack.
    EXPECT_EQ(m.inventory[0], seedStack);
    EXPECT_EQ(wheatRow.Get(), nullptr);  // the row went with its stack
    EXPECT_FALSE(seedStack->slotRef->activeSelf());
    EXPECT_EQ(m.plantToPlant, seedStack);
}

TEST(Inventory, ARowShowsItsItemAndOffersItsControls) {
    CropFarm farm;
    SpyManager& m = farm.m();
    const Item& seed = CropFarm::ItemById("radicchio_seed");
    m.AddItems(Units(seed, 1), true, 12);
    const auto stack = m.FindStack(&seed);
    ASSERT_NE(stack->slotRef.Get(), nullptr);
    InventorySlotRefHolder& hold = *stack->hold;
    EXPECT_EQ(hold.image->sprite(), seed.displaySprite);
    EXPECT_EQ(hold.valueText->text(), std::to_string(seed.value));
    EXPECT_EQ(hold.amountShadowText->text(), "12");
    Translator& name = *hold.mainTranslator;
    EXPECT_TRUE(name.onlyHover);
    // A seed has no name key of its own here: the crop's key is joined with a separate seed label,
    // and the amount is appended last.
    EXPECT_EQ(name.storeBaseKey, "item.radicchio");
    EXPECT_EQ(name.partTwoKey, "label.seed");
    EXPECT_EQ(name.appendedString, " (12)");
    EXPECT_EQ(hold.button->object().GetComponentInChildren<Translator>(true)->storeBaseKey, "ui.sell");
    ASSERT_NE(hold.hoverRef.Get(), nullptr);
    EXPECT_EQ(hold.hoverRef->scaleTarget, 0.05f);
    EXPECT_EQ(hold.hoverRef->inventorySellUnderlayOb, hold.overlay);
    // The inventory is closed: the row waits hidden.
    EXPECT_FALSE(stack->slotRef->activeSelf());

    // Its sell button sells this stack; clicking the row takes the seed in hand.
    hold.button->onClick.Invoke();
    // The sale is only recorded and takes no units, which is why adding one below gives 12 + 1 =
    // 13.
    ASSERT_EQ(m.sold.size(), 1u);
    EXPECT_EQ(m.sold[0], stack);
    hold.hoverRef->buttonToInvokeOnClickOfAboveHover->onClick.Invoke();
    EXPECT_EQ(m.plantToPlant, stack);

    m.AddItems(Units(seed, 1), false, 0);
    // The name and holder fetched earlier show the new amount, so restocking updates the row in
    // place and does not build another.
    EXPECT_EQ(name.appendedString, " (13)");
    EXPECT_EQ(hold.amountShadowText->text(), "13");
}

TEST(Inventory, SortingATabShowsItsRowsOrTheEmptyText) {
    CropFarm farm;
    Manager& m = farm.m();
    // The colour is set before the first sort, because sorting is what paints the tabs.
    m.ui_highlightedColor = engine::Color(1.0f, 0.9f, 0.2f, 1.0f);
    m.AddItems(Units(CropFarm::ItemById("kale_seed"), 1), true, 2);
    engine::RichText& empty = *m.inventoryEmptyText;

    // Storage holds only seeds, so this tab has no rows although the inventory is not empty.
    m.SortInventoryItems(static_cast<int>(InventorySlots::items));
    EXPECT_EQ(empty.text(), "No items in storage");
    EXPECT_TRUE(m.forcedEmptyText);
    EXPECT_TRUE(empty.object().activeSelf());
    // The indexes 0 and 3 below need all the tabs to be there.
    ASSERT_EQ(m.inventoryTabs.size(), 4u);
    EXPECT_EQ(m.inventoryTabs[3]->object().GetChild(0).GetComponent<engine::Image>()->color(), m.ui_highlightedColor);
    EXPECT_EQ(m.inventoryTabs[0]->object().GetChild(0).GetComponent<engine::Image>()->color(), m.unselectedTabColor);
    // A later upkeep keeps the empty text up for this tab.
    farm.Step();
    EXPECT_TRUE(empty.object().activeSelf());

    m.SortInventoryItems(static_cast<int>(InventorySlots::seeds));
    // The wording follows the chosen tab even while the text is hidden, so activeSelf and not the
    // text tells whether a tab is empty.
    EXPECT_EQ(empty.text(), "No seeds in storage");
    EXPECT_FALSE(m.forcedEmptyText);
    EXPECT_FALSE(empty.object().activeSelf());
    EXPECT_TRUE(m.inventory[0]->slotRef->activeSelf());

    // A tab of -1 leaves the selection as it was.
    m.SortInventoryItems(-1);
    EXPECT_EQ(m.inventoryTabSelected, static_cast<int>(InventorySlots::seeds));
    m.SortInventoryItems(0);
    EXPECT_EQ(empty.text(), "STORAGE IS EMPTY");
}

TEST(Gold, SpendingPlaysTheCoinEffectsOnceStartedAndEarningPlaysNothing) {
    CropFarm farm;
    Manager& m = farm.m();
    engine::AudioSource& sound = farm.EnableSound();
    engine::ParticleEmitRecorder recorder;
    // SetGoldCurrency takes the new total, not a difference. A rise updates both texts and plays
    // nothing.
    m.SetGoldCurrency(50);
    EXPECT_FALSE(m.goldSpend);
    EXPECT_TRUE(recorder.Emits().empty());
    EXPECT_EQ(sound.oneShotCount(), 0);
    EXPECT_EQ(m.goldText->text(), "50");
    EXPECT_EQ(m.goldHeader_Text->text(), "50");

    // A total below the last one counts as spending: 50 - 20 = 30.
    m.SetGoldCurrency(m.GoldCurrency() - 20);
    EXPECT_TRUE(m.goldSpend);
    EXPECT_EQ(m.GoldCurrency(), 30);
    EXPECT_EQ(m.goldText->text(), "30");
    // The recorder lists emit calls, so this is one burst, and its count of 7 to 10 is the number
    // of particles.
    ASSERT_EQ(recorder.Emits().size(), 1u);
    EXPECT_EQ(recorder.Emits()[0].emitter, m.particle_GoldSpend);
    EXPECT_GE(recorder.Emits()[0].count, 7);
    EXPECT_LE(recorder.Emits()[0].count, 10);
    EXPECT_EQ(sound.oneShotCount(), 1);
}

TEST(Gold, TooLittleGoldIsRefusedOncePerPress) {
    CropFarm farm;
    Manager& m = farm.m();
    engine::AudioSource& sound = farm.EnableSound();
    engine::LogCapture log;
    const int cards = CardCount(farm);
    m.CurrencyLow("PlaceBuilding");
    // The first call set currencyTooLowCheck, so this one adds no warning, card or sound.
    m.CurrencyLow("PlaceBuilding");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlaceBuilding() : Currency too low"));
    EXPECT_EQ(CardCount(farm), cards + 1);
    EXPECT_EQ(sound.oneShotCount(), 1);
    const auto& card = farm.scene().FindFirst<PopupController>()->spawnedPopups[0];
    EXPECT_EQ(card->itemRef, nullptr);  // a message card

    m.currencyTooLowCheck = false;  // the press ended
    m.CurrencyLow("PlaceBuilding");
    // The capture has run since the start of the test, so 2 is the first refusal plus this one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}
