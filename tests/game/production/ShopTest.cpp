// The shop: buying at a multiple, the amounts and their step buttons, selling from a stack, how
// entries are made, the dots and badges, the start-up fill with completed goals, hats, and
// choosing a building from each of its three places.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/interface/ButtonHover.h"
#include "game/shared/AnimalData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/ProgressLevelData.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/production/ShopFarm.h"

using engine::LogLevel;

namespace {

// Null counts as not active, so the result of EntryOf can be passed in directly.
bool Active(const engine::SceneObject* ob) { return ob && ob->activeSelf(); }

// Looks a record up by address, not by name or Id. T is deduced from both arguments, so a search
// for null needs a cast to the record's pointer type.
template <class T>
bool Has(const std::vector<const T*>& list, const T* record) {
    return std::find(list.begin(), list.end(), record) != list.end();
}

// ---------------------------------------------------------------- buying

TEST(Shop, BuyingAtAMultipleIsPaidIn64BitsAndRefusedWhenTheGoldCannotPay) {
    // One purchase: the price, amount and gold before it, then whether it goes through, the gold
    // left and the number in stock.
    struct Case {
        const char* what;
        int cost;
        int amount;
        int gold;
        bool bought;
        int goldAfter;
        int stocked;
    };
    // 10 x 7 = 70 is paid by exactly 70 gold and leaves 0; 69 is refused and stays 69. 300,000 x
    // 9,999 = 2,999,700,000 is above INT_MAX, and in 32 bits it would wrap to -1,295,267,296, a
    // price any purse could pay. Likewise 2 x INT_MAX would wrap to -2.
    const Case cases[] = {
        {"ten at 7 with 70", 7, 10, 70, true, 0, 10},
        {"ten at 7 with 69", 7, 10, 69, false, 69, 0},
        {"one costs the plain cost", 7, 1, 7, true, 0, 1},
        {"an amount below 1 costs the plain cost for one", 7, 0, 7, true, 0, 1},
        {"9,999 at 300,000 never wraps into a small price", 300000, 9999, INT_MAX, false, INT_MAX, 0},
        {"2,147,483,647 at 2 is past any gold", 2, INT_MAX, INT_MAX, false, INT_MAX, 0},
    };
    for (const Case& c : cases) {
        ShopFarm f({.emptyShop = true});
        Manager& m = f.m();
        const Item& crate = f.MakeItem("crate", c.cost, InventorySlots::items);
        m.AddBuildingToShop(nullptr, &crate);
        engine::SceneObject* entry = f.EntryOf(&crate);
        ASSERT_NE(entry, nullptr) << c.what;
        // The dot must be there before the click, or its absence afterwards would prove nothing.
        ASSERT_TRUE(ShopFarm::Dotted(entry)) << c.what;
        // Set directly and not through ChangeAmountToBuy, which would raise the 0 of one case to 1
        // before the purchase saw it.
        m.amountOfItemsToBuy = c.amount;
        m.SetGoldCurrency(c.gold);
        ShopFarm::Click(entry);
        EXPECT_EQ(m.GoldCurrency(), c.goldAfter) << c.what;
        const auto stack = m.FindStack(&crate);
        // A refused purchase leaves no stack at all, so a null stack is read as 0.
        EXPECT_EQ(stack ? stack->amountInStack : 0, c.stocked) << c.what;
        // The helper gives an empty key when the newest card is an item's or there is none, so ""
        // means that no refusal was shown.
        EXPECT_EQ(f.NewestMessageKey(), c.bought ? "" : "error.nomoney") << c.what;
        // Bought or not, the dot is cleared and the item remembered as seen.
        EXPECT_FALSE(ShopFarm::Dotted(entry)) << c.what;
        EXPECT_TRUE(Has(m.shopItemsInteractedWith, &crate)) << c.what;
    }
}

// Buys four oats seeds and follows them through each place that must agree on what is in hand: the
// stack, plantToPlant, the index into the seed list, and the highlighter on the seed's bar entry.
TEST(Shop, ABoughtSeedIsInHandAtItsPlaceInTheSeedListWithTheHighlighterOnItsEntry) {
    ShopFarm f;
    Manager& m = f.m();
    f.Step();
    const Item& oats = ShopFarm::ItemById("oats_seed");
    m.SetGoldCurrency(100);
    m.amountOfItemsToBuy = 4;
    ShopFarm::Click(f.EntryOf(&oats));
    const auto stack = m.FindStack(&oats);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->amountInStack, 4);
    // Compares pointers: the seed in hand is the inventory's own stack, so planting from it lowers
    // the count the inventory shows.
    EXPECT_EQ(m.plantToPlant, stack);
    EXPECT_FALSE(m.cs_Empty);
    EXPECT_EQ(m.buildingToPlace, nullptr);
    // Both bounds are asserted before the index is used; a negative one cast to size_t would read
    // far outside the list.
    ASSERT_GE(m.saveSeedIndex, 0);
    ASSERT_LT(m.saveSeedIndex, static_cast<int>(m.availableSeeds.size()));
    EXPECT_EQ(m.availableSeeds[static_cast<std::size_t>(m.saveSeedIndex)], stack);
    ASSERT_TRUE(m.highlighterSlotTarget);
    // The bar entry is looked up by the item's address, independently of highlighterSlotTarget, so
    // that the two can be compared.
    const auto entry = std::find_if(m.middleSlotHolders.begin(), m.middleSlotHolders.end(),
                                    [&](const Manager::MiddleSlotHolders& h) { return h.item == &oats; });
    ASSERT_NE(entry, m.middleSlotHolders.end());
    EXPECT_EQ(m.highlighterSlotTarget, entry->slotRef);
    EXPECT_TRUE(Active(&m.selectedHighlighter->object()));
    // Sharing the target is not enough, the highlighter must also have moved there. The small
    // tolerance allows for float rounding in the positions.
    EXPECT_LT(engine::Vec3::Distance(m.selectedHighlighter->position(), entry->slotRef->position()), 1e-4f);
    // The highlighter is reparented to the bar it marks: the seed bar here, the building bar when
    // a building is chosen.
    EXPECT_EQ(m.selectedHighlighter->parent(), m.seedDisplayParent.Get());
}

// ---------------------------------------------------------------- amounts

TEST(Shop, AmountsStayBetweenOneAndTheLargestIntAndTheStepDownButtonsFollow) {
    // An amount, the change applied to it, the clamped result, and which of the four step-down
    // buttons remain usable.
    struct Case {
        int before;
        int change;
        int after;
        bool buttons[4];  // -100, -10, -5, -1 usable
    };
    // A step-down button is usable only while its step leaves at least 1. At 101 even -100 does,
    // giving 1; at 11 the -10 button works and -100 does not; at 6 the -5 button still works.
    // 2147483000 + 1000 and INT_MAX + INT_MAX both pass the int range and must end at INT_MAX, and
    // 5 + INT_MIN must end at 1.
    const Case cases[] = {
        {50, -100, 1, {false, false, false, false}},
        {100, 1, 101, {true, true, true, true}},
        {1, 5, 6, {false, false, true, true}},
        {11, 0, 11, {false, true, true, true}},
        {2, -1, 1, {false, false, false, false}},
        {2147483000, 1000, INT_MAX, {true, true, true, true}},
        {INT_MAX, INT_MAX, INT_MAX, {true, true, true, true}},
        {5, INT_MIN, 1, {false, false, false, false}},
    };
    // One farm serves all the rows because each row first sets the amount it starts from.
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    // The inner loop indexes four buttons of each list, so the sizes are asserted first.
    ASSERT_EQ(m.buyValueButtons.size(), 4u);
    ASSERT_EQ(m.sellValueButtons.size(), 4u);
    for (const Case& c : cases) {
        // Buying and selling keep separate amounts, texts and buttons but follow the same rules,
        // so each row runs for both.
        for (bool selling : {false, true}) {
            // A reference to the manager's own field: the start value is written through it, and
            // the result of the change is read back through it.
            int& amount = selling ? m.amountOfItemsToSell : m.amountOfItemsToBuy;
            amount = c.before;
            if (selling) {
                m.ChangeAmountToSell(c.change);
            } else {
                m.ChangeAmountToBuy(c.change);
            }
            const std::string what = std::to_string(c.before) + " + " + std::to_string(c.change) + (selling ? " sell" : " buy");
            EXPECT_EQ(amount, c.after) << what;
            EXPECT_EQ((selling ? m.amountToSellText : m.amountToBuyText)->text(), std::to_string(c.after)) << what;
            const auto& buttons = selling ? m.sellValueButtons : m.buyValueButtons;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->interactable(), c.buttons[k]) << what << " button " << k;
        }
    }
}

// ---------------------------------------------------------------- selling

TEST(Shop, SellingTakesTheAmountOrTheWholeStackAndNeverWrapsTheGold) {
    // One sale: the amount asked for, the stack, the item's two ways of being valued, the gold
    // before, the number that must be sold, and the log line or null when none is looked for.
    struct Case {
        const char* what;
        int amountToSell;
        int stack;
        int value;
        bool setValueViaItem;
        int itemSetValue;
        int gold;
        int sold;
        const char* log;
    };
    // The number sold is the amount, raised to at least 1 and cut to the stack: 10 from a stack of
    // 4 sells 4. Two at 3 earn 6, so from INT_MAX - 6 the gold lands exactly on INT_MAX, while
    // from INT_MAX - 5 it would pass it by one and the whole sale is refused, not cut down.
    const Case cases[] = {
        {"ten from a stack of 4 sells the 4", 10, 4, 5, false, 0, 0, 4, "Sold MAX __ AMOUNT: 4"},
        {"three from a stack of 10", 3, 10, 5, false, 0, 0, 3, "Sold __ AMOUNT: 3"},
        {"a set value of 12 whatever the value", 2, 6, 5, true, 12, 0, 2, "Sold __ AMOUNT: 2"},
        {"an amount of 0 sells one", 0, 6, 5, false, 0, 0, 1, "Sold __ AMOUNT: 1"},
        {"a stack at 0 sells nothing", 1, 0, 5, false, 0, 0, 0, nullptr},
        {"a sale past the largest gold sells nothing", 2, 6, 3, false, 0, INT_MAX - 5, 0, nullptr},
        {"a sale up to the largest gold", 2, 6, 3, false, 0, INT_MAX - 6, 2, "Sold __ AMOUNT: 2"},
    };
    for (const Case& c : cases) {
        ShopFarm f({.emptyShop = true});
        Manager& m = f.m();
        // MakeItem returns a const reference to an item that ShopFarm stores as non-const, so
        // casting the const away to change its fields is well defined.
        Item& crate = const_cast<Item&>(f.MakeItem("crate", 1, InventorySlots::products));
        crate.purchasable = false;
        crate.value = c.value;
        crate.setValueViaItem = c.setValueViaItem;
        crate.itemSetValue = c.itemSetValue;
        // At least one is added so that a stack exists even for the case with 0; the count is then
        // overwritten with the one the case wants.
        m.AddItems({ItemHeld{&crate, {}}}, true, std::max(1, c.stack));
        const auto stack = m.FindStack(&crate);
        stack->amountInStack = c.stack;
        m.SetGoldCurrency(c.gold);
        m.amountOfItemsToSell = c.amountToSell;
        // Drops whatever adding the items reported, leaving only the sale's own statistics to
        // compare.
        f.journal().stats.clear();
        engine::LogCapture log;
        m.SellItem(stack);

        // A set value replaces the item's value instead of adding to it: two sold at a set value
        // of 12 earn 24, though the value is 5.
        const int unit = c.setValueViaItem ? c.itemSetValue : c.value;
        EXPECT_EQ(m.GoldCurrency(), c.gold + c.sold * unit) << c.what;
        EXPECT_EQ(stack->amountInStack, c.stack - c.sold) << c.what;
        using Stat = std::tuple<AchievementStat, int, bool>;
        // The order matters in this comparison: the number sold comes first, then the money. Three
        // sold at 5 report itemsSold 3 and moneyMade 15, both with the set flag false. A sale of
        // nothing reports neither.
        const std::vector<Stat> stats = c.sold > 0
                                            ? std::vector<Stat>{{AchievementStat::itemsSold, c.sold, false},
                                                                {AchievementStat::moneyMade, c.sold * unit, false}}
                                            : std::vector<Stat>{};
        EXPECT_EQ(f.journal().stats, stats) << c.what;
        if (c.log) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.log)) << c.what;
        }
        // Holds even for the case that starts with an amount of 0, so a sale leaves the amount
        // within its range.
        EXPECT_GE(m.amountOfItemsToSell, 1) << c.what;
    }
    // The refusal past the gold's maximum says why.
    ShopFarm f({.emptyShop = true});
    // MakeItem uses the cost as the value too, so one gem sells for 1, which is already too much
    // on top of INT_MAX.
    const Item& gem = f.MakeItem("gem", 1, InventorySlots::products);
    f.m().AddItems({ItemHeld{&gem, {}}}, true, 3);
    f.m().SetGoldCurrency(INT_MAX);
    engine::LogCapture log;
    f.m().SellItem(f.m().FindStack(&gem));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "nothing is sold"));
    EXPECT_EQ(f.m().GoldCurrency(), INT_MAX);
}

// ---------------------------------------------------------------- entries

TEST(Shop, OneEntryPerRecordComparedOnlyByWhatIsBeingAdded) {
    // The shop starts empty, so the sizes and indexes below come from this test's calls alone.
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    const Item& a = f.MakeItem("apple_box", 3, InventorySlots::items);
    // Another record with the same Id but a price of 9. Items are the same entry when their Ids
    // match, so it must neither be added nor replace the first.
    const Item& aAgain = f.MakeItem("apple_box", 9, InventorySlots::items);
    const BuildingData& shed = f.MakeBuilding("Shed", 40);
    const BuildingData& barn = f.MakeBuilding("Barn", 90);
    const Item& b = f.MakeItem("bolt", 2, InventorySlots::items);

    // Seven calls that must leave four entries. Items and buildings alternate because each call
    // leaves one of the two pointers null, and comparing those nulls would make every building
    // look like an entry already there.
    m.AddBuildingToShop(nullptr, &a);
    m.AddBuildingToShop(&shed, nullptr);  // a building after an item
    m.AddBuildingToShop(&barn, nullptr);  // and another: two absent items are not one entry
    m.AddBuildingToShop(nullptr, &b);     // an item after buildings
    m.AddBuildingToShop(nullptr, &aAgain);  // the same Id: no second entry
    m.AddBuildingToShop(&shed, nullptr);
    m.AddBuildingToShop(nullptr, nullptr);  // nothing to sell
    ASSERT_EQ(m.shopItems.size(), 4u);
    // shopItems and shopSlots run in parallel: EntryOf finds an index in the first and takes the
    // object from the second, so they must grow together.
    ASSERT_EQ(m.shopSlots.size(), 4u);
    EXPECT_EQ(m.shopItems[0].itemRef, &a);
    EXPECT_EQ(m.shopItems[1].buildRef, &shed);
    EXPECT_EQ(m.shopItems[2].buildRef, &barn);
    EXPECT_EQ(m.shopItems[3].itemRef, &b);
    EXPECT_EQ(m.shopItems[1].cost, 40);
    EXPECT_EQ(m.shopItems[3].cost, 2);
    // Each joins its offered list once, and an item is met.
    EXPECT_EQ(m.availableBuildingsForShop, (std::vector<const BuildingData*>{&shed, &barn}));
    // The second apple box is absent here too: a call that makes no entry must not touch the
    // offered list either.
    EXPECT_EQ(m.availableItemsForShop, (std::vector<const Item*>{&a, &b}));
    EXPECT_TRUE(Has(m.allUnlockedItems, &a));
    // Three calls passed an item, but the repeated Id made no entry and so caused no check.
    EXPECT_EQ(f.journal().plantChecks, 2) << "the journal re-checks its plants for every item entry";

    // The entry's texts and price.
    ShopSlotRefHolder& holder = ShopFarm::Holder(f.EntryOf(&barn));
    EXPECT_TRUE(holder.isBuilding);
    EXPECT_EQ(holder.cost, 90);
    EXPECT_EQ(holder.costText->text(), "90");
    EXPECT_EQ(holder.costShadowText->text(), "90");
    EXPECT_EQ(holder.mainTranslator->storeBaseKey, "building.barn.title");
    EXPECT_TRUE(holder.mainTranslator->onlyHover);
    EXPECT_FLOAT_EQ(holder.hoverRef->scaleTarget, 0.05f);
    EXPECT_TRUE(holder.hoverRef->shopSlotForHoverCheck);
}

// Uses records from the content, since the keys depend on their names, kinds and descriptions.
TEST(Shop, EntryKeysComeFromTheRecords) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    const Item& wheat = ShopFarm::ItemById("wheat_seed");
    const Item& fertilizer = ShopFarm::ItemById("fertilizer_low");
    const BuildingData& bench = ShopFarm::Building("Bench");
    const BuildingData& keg = ShopFarm::Building("Keg");
    for (const Item* i : {&wheat, &fertilizer}) m.AddBuildingToShop(nullptr, i);
    for (const BuildingData* b : {&bench, &keg}) m.AddBuildingToShop(b, nullptr);
    struct Case {
        engine::SceneObject* entry;
        const char* title;
        const char* titleSecond;
        const char* description;
        const char* descriptionSecond;
    };
    // A seed has no description text of its own, so both of its texts use the pair "item.wheat"
    // and "label.seed". The fertilizer's two texts need one key each, the Bench falls back to the
    // description shared by decorations, and the Keg has its own.
    const Case cases[] = {
        {f.EntryOf(&wheat), "item.wheat", "label.seed", "item.wheat", "label.seed"},
        {f.EntryOf(&fertilizer), "item.fertilizer", "", "item.fertilizer.description", ""},
        {f.EntryOf(&bench), "building.bench.title", "", "building.decoration", ""},
        {f.EntryOf(&keg), "building.keg.title", "", "building.keg.description", ""},
    };
    for (const Case& c : cases) {
        ShopSlotRefHolder& h = ShopFarm::Holder(c.entry);
        EXPECT_EQ(h.mainTranslator->storeBaseKey, c.title);
        EXPECT_EQ(h.mainTranslator->partTwoKey, c.titleSecond);
        // The translator is looked for on the same object as the description text, where an entry
        // with a description binds it.
        const Translator* d = h.descriptionText->object().GetComponent<Translator>();
        ASSERT_NE(d, nullptr) << c.title;
        EXPECT_EQ(d->storeBaseKey, c.description);
        EXPECT_EQ(d->partTwoKey, c.descriptionSecond);
    }
    // A non-seed without a description keeps no description binding.
    const Item& box = f.MakeItem("box", 1, InventorySlots::items);
    m.AddBuildingToShop(nullptr, &box);
    // No translator at all, not one with an empty key, is what marks an entry without a
    // description.
    EXPECT_EQ(ShopFarm::Holder(f.EntryOf(&box)).descriptionText->object().GetComponent<Translator>(), nullptr);
}

// ---------------------------------------------------------------- dots and badges

TEST(Shop, DotsCountPerTabOnceEachAndTheTotalBadgeIsTheDottedEntries) {
    // Five entries cover each kind of tab: a seed, an item for all tabs, a product, a tool and a
    // building. Tab 0 counts everything, 1 the seeds, 2 the buildings and products, 3 the other
    // items.
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    const Item& seed = f.MakeItem("rye_seed", 1, InventorySlots::seeds, true);
    const Item& anyTab = f.MakeItem("trinket", 1, InventorySlots::all);
    const Item& product = f.MakeItem("jam_jar", 1, InventorySlots::products);
    const Item& tool = f.MakeItem("rake", 1, InventorySlots::items);
    const BuildingData& shed = f.MakeBuilding("Shed", 4);
    for (const Item* i : {&seed, &anyTab, &product, &tool}) m.AddBuildingToShop(nullptr, i);
    m.AddBuildingToShop(&shed, nullptr);
    EXPECT_FALSE(ShopFarm::Dotted(f.EntryOf(&seed))) << "a seed never gets a dot";
    // The trinket, the jam jar, the rake and the Shed; the seed is not among them.
    EXPECT_EQ(m.shopObsWithNotification.size(), 4u);

    // The badges are filled in during a frame, so they are read only after one has run.
    f.Step();  // the late frame's dot upkeep
    // Gives the number on a tab's badge, or an empty string when the badge is hidden; a hidden
    // badge may still hold an old text.
    const auto badge = [&](int tab) -> std::string {
        const auto& t = m.shopTabNotifs[static_cast<std::size_t>(tab)];
        return Active(&t.notifRef->object()) ? t.notifTextAmount->text() : "";
    };
    // The trinket's own type is the all tab, so adding it once for its type and again for the
    // total would give 5.
    EXPECT_EQ(badge(0), "4") << "an all-tab item counts once";
    EXPECT_EQ(badge(1), "");
    EXPECT_EQ(badge(2), "2") << "a building and a product";
    EXPECT_EQ(badge(3), "1");
    // The counters are back at 0 once the texts are written, so the next late frame counts afresh
    // and does not add to the last result.
    for (const auto& t : m.shopTabNotifs) EXPECT_EQ(t.amount, 0);
    EXPECT_TRUE(Active(&m.notificationParent->object()));
    EXPECT_EQ(m.notificationText->text(), std::to_string(m.shopObsWithNotification.size()));
    // The badge is as wide as its number needs, so the expected width is measured from the same
    // text, "4", in the same text object.
    EXPECT_EQ(m.notificationParent->sizeDelta().x, static_cast<float>(m.GetWidthOfMessage("4", m.notificationText.Get())));
    EXPECT_GT(m.notificationParent->sizeDelta().x, 0.0f);

    // Hovering an entry clears its dot; the counts follow at the next late frame.
    f.EntryOf(&product)->GetComponent<ButtonHover>()->Hover();
    // The dot goes and the item is remembered at once, within the hover itself, without a frame in
    // between.
    EXPECT_FALSE(ShopFarm::Dotted(f.EntryOf(&product)));
    EXPECT_TRUE(Has(m.shopItemsInteractedWith, &product));
    f.Step();
    EXPECT_EQ(m.notificationText->text(), "3");
    // The jam jar has left the count of tab 2, and the Shed alone remains.
    EXPECT_EQ(badge(2), "1");
    // A building's dot clears as the building's.
    f.EntryOf(&shed)->GetComponent<ButtonHover>()->Hover();
    EXPECT_TRUE(Has(m.shopBuildingsInteractedWith, &shed));
    // A building's entry has no item, so clearing its dot must not put a null into the list of
    // seen items. The cast gives the template a type to deduce.
    EXPECT_FALSE(Has(m.shopItemsInteractedWith, static_cast<const Item*>(nullptr)));
    f.Step();
    EXPECT_EQ(badge(2), "");
    // Every dot gone: the total badge hides.
    for (const Item* i : {&anyTab, &tool}) f.EntryOf(i)->GetComponent<ButtonHover>()->Hover();
    // With nothing left to count, the badges are hidden and do not show a 0.
    f.Step();
    EXPECT_FALSE(Active(&m.notificationParent->object()));
    EXPECT_EQ(badge(0), "");
}

TEST(Shop, WhatWasSeenBeforeShowsNoDotWhenTheShopIsBuiltAgain) {
    const BuildingData* path = &ShopFarm::Building("Gravel Path");
    // The adjust step sets the list of seen buildings before the shop is filled, as a loaded game
    // would have it, so the entry has to be made without a dot in the first place.
    ShopFarm f({.adjust = [path](engine::Scene&, Manager& m) { m.shopBuildingsInteractedWith = {path}; }});
    Manager& m = f.m();
    EXPECT_FALSE(ShopFarm::Dotted(f.EntryOf(path)));
    EXPECT_TRUE(ShopFarm::Dotted(f.EntryOf(&ShopFarm::Building("Bag of Dirt"))));
    // 4 - 1 = 3. Seeds never get a dot, so the starting seeds add nothing to this number.
    EXPECT_EQ(m.shopObsWithNotification.size(), 3u) << "four starting buildings, one seen; seeds have none";
}

TEST(Shop, WithTheBuildingTabSelectedNewBuildingsAndProductsShowAndOtherItemsHide) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    // Selected before any entry exists, so the visibility checked below must be set as each entry
    // is added and cannot come from the sort.
    m.SortShopItems(2);
    const BuildingData& shed = f.MakeBuilding("Shed", 4);
    const Item& tool = f.MakeItem("rake", 1, InventorySlots::items);
    const Item& product = f.MakeItem("jam_jar", 1, InventorySlots::products);
    m.AddBuildingToShop(&shed, nullptr);
    m.AddBuildingToShop(nullptr, &tool);
    m.AddBuildingToShop(nullptr, &product);
    EXPECT_TRUE(Active(f.EntryOf(&shed)));
    EXPECT_FALSE(Active(f.EntryOf(&tool)));
    EXPECT_TRUE(Active(f.EntryOf(&product)));
    // The tab colours follow the selection.
    ASSERT_EQ(m.shopTabs.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // The tab's colour is on the image of its first child, not on the tab object itself.
        const auto* image = m.shopTabs[static_cast<std::size_t>(k)]->object().GetChild(0).GetComponent<engine::Image>();
        EXPECT_EQ(image->color(), k == 2 ? m.ui_highlightedColor : m.unselectedTabColor) << k;
    }
    // The tab buttons sort.
    m.shopTabs[3]->object().GetComponent<engine::Button>()->onClick.Invoke();
    // Clicking the last tab reverses what was shown: the rake appears and the Shed goes, which
    // proves that existing entries are sorted too.
    EXPECT_EQ(m.shopTabSelected, 3);
    EXPECT_TRUE(Active(f.EntryOf(&tool)));
    EXPECT_FALSE(Active(f.EntryOf(&shed)));
}

TEST(Shop, TheListLaysEntriesInTwoColumnsAndShowsTheRowsInItsView) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    std::vector<engine::SceneObject*> entries;
    // Ten entries in two columns make five rows, enough to reach past the view.
    for (int i = 0; i < 10; ++i) {
        const Item& item = f.MakeItem("box" + std::to_string(i), 1, InventorySlots::items);
        m.AddBuildingToShop(nullptr, &item);
        entries.push_back(f.EntryOf(&item));
    }
    // Gives an entry's rectangle by its place in the order of adding, which is also its place in
    // the grid.
    const auto rect = [&](int i) { return engine::RectTransform::AsRectTransform(entries[static_cast<std::size_t>(i)]->transform()); };
    // The window is 1080 wide: two columns 520 apart; index 3 ends the second row.
    EXPECT_EQ(rect(3)->anchoredPosition(), engine::Vec2(780.0f, -495.0f));
    // Index 2 starts the second row at x 260, and index 3 shares its y at 260 + 520 = 780. The
    // rows are 195 apart: the second is at -495 and the fifth at -495 - 3 x 195 = -1080. The 97.5
    // in the range below is half a row.
    EXPECT_EQ(rect(2)->anchoredPosition(), engine::Vec2(260.0f, -495.0f));
    // The last row (y -1080) sets the range: past the view's lower edge at -600, and 160 more.
    EXPECT_FLOAT_EQ(m.shopMenuScrollbar.maxHeight, 1080.0f + 97.5f - 600.0f + 160.0f);
    // Reads the left entry of each pair, so the five flags stand for the five rows from top to
    // bottom.
    const auto shown = [&] {
        std::vector<int> rows;
        for (int i = 0; i < 10; i += 2) rows.push_back(entries[static_cast<std::size_t>(i)]->activeSelf() ? 1 : 0);
        return rows;
    };
    EXPECT_EQ(shown(), (std::vector<int>{1, 1, 0, 0, 0}));
    m.shopMenuScrollbar.scrollbar->SetValue(1.0f);
    // With the bar at its end only the last row is left. Rows outside the view are switched off as
    // objects, which is why activeSelf can tell what is shown.
    EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0, 1}));
    // A sort starts at the top again.
    m.SortShopItems(0);
    EXPECT_EQ(shown(), (std::vector<int>{1, 1, 0, 0, 0}));
    // The bar itself must return to 0 along with the rows, or the handle and the list would
    // disagree.
    EXPECT_EQ(m.shopMenuScrollbar.scrollbar->value(), 0.0f);
}

// ---------------------------------------------------------------- the start-up fill

TEST(Shop, TheStartUpFillReplaysEveryCompletedGoalInOrderAndTakesNothing) {
    // Builds a farm that has two completed goals and one open, then checks that filling the shop
    // gives what the completed ones unlocked, in goal order, after the starting offer.
    static const AnimalData hen{"Hen", {}};
    static const AnimalData cow{"Cow", {}};
    static const AnimalData pig{"Pig", {}};
    const Item& kaleSeed = ShopFarm::ItemById("kale_seed");
    const Item& sap = ShopFarm::ItemById("sap");
    const CosmeticData* straw = nullptr;
    const CosmeticData* top = nullptr;
    // The hats are found by their cosmeticName, so the test does not depend on how they are
    // numbered.
    for (const CosmeticData* c : engine::Content::Shared().LoadAll<CosmeticData>("Cosmetics")) {
        if (c->cosmeticName == "Straw Hat") straw = c;
        if (c->cosmeticName == "Top Hat") top = c;
    }
    ASSERT_TRUE(straw && top);
    // The goals are declared before the farm and so are destroyed after it; the manager keeps
    // pointers to them.
    ProgressLevelData first;
    first.itemsToUnlock = {&kaleSeed};
    first.buildingsToUnlock = {&ShopFarm::Building("Sprinkler")};
    first.cosmeticsToUnlock = {straw};
    first.animalsToUnlock = {&hen};
    ProgressLevelData second;
    second.progressOrderID = 1;
    second.buildingsToUnlock = {&ShopFarm::Building("Keg")};
    second.cosmeticsToUnlock = {top};
    second.animalsToUnlock = {&cow};
    // Its Beehive must not turn up in the expected order, which shows that the replay stops at the
    // current level.
    ProgressLevelData open;  // not completed yet
    open.progressOrderID = 2;
    open.buildingsToUnlock = {&ShopFarm::Building("Beehive")};

    ShopFarm f({.adjust = [&](engine::Scene& scene, Manager& m) {
        m.allProgressDatas = {&first, &second, &open};
        // The level is the number of goals done: 2 means that those with order 0 and 1 are
        // complete and the one with order 2 is open.
        m.currentProgressLevel = 2;
        for (const AnimalData* a : {&hen, &cow, &pig}) {
            engine::SceneObject& tile = scene.CreateObject(std::string("Tile ") + a->name);
            // Every tile starts in the opposite state to the one expected: hen and cow hidden, pig
            // shown. The fill therefore has to switch tiles on and off, and leaving them alone
            // fails.
            tile.SetActive(a == &pig);
            m.animalPurchaseTiles.push_back(Manager::UnlockAnimal{a, engine::Ref<engine::SceneObject>(tile)});
        }
        // Put in before the replay, so that any goal taking items as payment would lower the 5.
        m.inventory.push_back(std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&sap, 5, {}, {}}));
    }});
    Manager& m = f.m();
    std::vector<std::string> order;
    for (const Manager::SlotCheck& e : m.shopItems) order.push_back(e.itemRef ? e.itemRef->Id : e.buildRef->name);
    // First the four starting buildings and the three starting seeds, then each goal in turn: the
    // first adds its seed, its building and its hat's item, the second its building and its hat's
    // item.
    EXPECT_EQ(order, (std::vector<std::string>{"Bag of Dirt", "Gravel Path", "Wooden Fence", "Flower Pot", "wheat_seed",
                                               "barley_seed", "oats_seed", "kale_seed", "Sprinkler", "hat_straw", "Keg",
                                               "hat_top"}));
    ASSERT_EQ(m.unlockedCosmeticDatas.size(), 2u);
    EXPECT_EQ(m.unlockedCosmeticDatas[0].dataRef, straw);
    EXPECT_TRUE(m.unlockedCosmeticDatas[0].unlocked);
    EXPECT_EQ(m.unlockedAnimals, (std::vector<const AnimalData*>{&hen, &cow}));
    // Only the two unlocked animals may have a shown tile; the pig's has to be switched off.
    for (const Manager::UnlockAnimal& tile : m.animalPurchaseTiles)
        EXPECT_EQ(tile.animalPurchaseTileToEnable->activeSelf(), tile.animalToCheck != &pig) << tile.animalToCheck->name;
    EXPECT_TRUE(Active(&m.animalButton->object()));
    EXPECT_EQ(m.FindStack(&sap)->amountInStack, 5) << "a replayed goal takes nothing";
}

// With the override on, the shop takes its entries from the full lists and from nowhere else, so
// each other source is given something that must not appear.
TEST(Shop, TheOverrideOffersOnlyTheFullLists) {
    ProgressLevelData done;
    done.buildingsToUnlock = {&ShopFarm::Building("Keg")};
    ShopFarm f({.adjust = [&](engine::Scene&, Manager& m) {
        m.SetOverrideUnlockShop(true);
        m.allProgressDatas = {&done};
        // Counts the goal as completed, so without the override its Keg would be in the shop.
        m.currentProgressLevel = 1;
        m.allBuildingsForShop = {&ShopFarm::Building("Pond")};
        m.allItemsForShop = {&ShopFarm::ItemById("radicchio_seed")};
    }});
    Manager& m = f.m();
    ASSERT_TRUE(m.OverrideUnlockShop());
    // The Pond and the radicchio seed only, buildings first: neither the Keg nor anything of the
    // new farm's offer is added.
    ASSERT_EQ(m.shopItems.size(), 2u);
    EXPECT_EQ(m.shopItems[0].buildRef, &ShopFarm::Building("Pond"));
    EXPECT_EQ(m.shopItems[1].itemRef, &ShopFarm::ItemById("radicchio_seed"));
    EXPECT_TRUE(m.unlockedAnimals.empty());
}

TEST(Shop, TheSceneListsAreTheNewFarmsOfferAndEveryPurchasableRecord) {
    ShopFarm f;
    Manager& m = f.m();
    EXPECT_FALSE(m.OverrideUnlockShop());
    for (const Item* i : m.allItemsForShop) EXPECT_TRUE(i->purchasable) << i->Id;
    for (const BuildingData* b : m.allBuildingsForShop) EXPECT_FALSE(b->notPurchasable) << b->name;
    int purchasable = 0;
    for (const Item* i : engine::Content::Shared().LoadAll<Item>("Items")) purchasable += i->purchasable ? 1 : 0;
    // Every listed item was found purchasable above, so an equal count means that no purchasable
    // record was left out.
    EXPECT_EQ(static_cast<int>(m.allItemsForShop.size()), purchasable);
    // The cheapest starting seed is within a new farm's single gold.
    int cheapest = INT_MAX;
    for (const Item* i : m.availableItemsForShop) {
        EXPECT_TRUE(i->forPlanting) << i->Id;
        // Starting from INT_MAX makes an empty offer fail the price check below as well.
        cheapest = std::min(cheapest, i->cost);
    }
    EXPECT_LE(cheapest, 1);
    // One entry for each offered record: a record listed twice would be entered once and the sizes
    // would differ.
    EXPECT_EQ(m.shopItems.size(), m.availableItemsForShop.size() + m.availableBuildingsForShop.size());
}

// ---------------------------------------------------------------- hats

TEST(Shop, AHatUnlocksOnceIntoTheShopAndAnUnknownOneIsLogged) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    m.UnlockCosmetic(CosmeticType::Hat, 1);
    // The second unlock of the same hat must change nothing: one record stays in the unlocked list
    // and one entry in the shop.
    m.UnlockCosmetic(CosmeticType::Hat, 1);
    ASSERT_EQ(m.unlockedCosmeticDatas.size(), 1u);
    EXPECT_EQ(m.unlockedCosmeticDatas[0].dataRef->idNum, 1);
    ASSERT_EQ(m.shopItems.size(), 1u);
    // What the shop sells is the hat's linked item, not the hat record.
    EXPECT_EQ(m.shopItems[0].itemRef, m.unlockedCosmeticDatas[0].dataRef->linkedItem.get());

    engine::LogCapture log;
    // No hat can have number 9: there are at most nine, numbered from 0, so 8 is the highest. The
    // failed unlock is logged and leaves the list as it was.
    m.UnlockCosmetic(CosmeticType::Hat, 9);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cosmetic of type -Hat- with id of -9- doesn't exist"));
    EXPECT_EQ(m.unlockedCosmeticDatas.size(), 1u);

    // A hat record made without its item unlocks, and puts nothing in the shop.
    CosmeticData bare;
    // A number far above those of the content's hats, so the lookup can only find this record.
    bare.idNum = 40;
    bare.name = "Bare";
    m.allCosmeticDatas.push_back(&bare);
    m.UnlockCosmetic(CosmeticType::Hat, 40);
    EXPECT_EQ(m.unlockedCosmeticDatas.size(), 2u);
    EXPECT_EQ(m.shopItems.size(), 1u);
}

// ---------------------------------------------------------------- choosing a building

TEST(Shop, ChoosingABuildingFromTheBarTheShopOrARowHighlightsItsBarEntry) {
    // Names the place the click comes from. With both flags false it is an inventory row, the only
    // one of the three with no slot to pass on.
    struct Case {
        const char* from;
        bool shopSlot;
        bool middlebar;
    };
    for (const Case& c : {Case{"the bar", false, true}, Case{"a shop entry", true, false}, Case{"an inventory row", false, false}}) {
        ShopFarm f;
        Manager& m = f.m();
        const BuildingData& fence = ShopFarm::Building("Wooden Fence");
        m.plantToPlant = m.FindStack(&ShopFarm::ItemById("wheat_seed"));
        engine::Transform* barEntry = nullptr;
        // Finds the fence's entry on the bar by its record; all three ways of choosing must end
        // with the highlighter there.
        for (const auto& h : m.middleSlotHolders)
            if (h.data == &fence) barEntry = h.slotRef.Get();
        ASSERT_NE(barEntry, nullptr);
        engine::SceneObject* shopEntry = f.EntryOf(&fence);
        // Made before the choice, so that it hears the error logged during it.
        engine::LogCapture log;
        // The bar passes its own entry, the shop passes the shop entry, and a row passes null. In
        // the last two cases the bar entry has to be found from the record.
        m.SelectBuilding(&fence, c.middlebar ? barEntry : (c.shopSlot ? &shopEntry->transform() : nullptr), c.middlebar);

        EXPECT_EQ(m.buildingToPlace, &fence) << c.from;
        // A building and a seed are never in hand together, so choosing the fence leaves no plant
        // chosen.
        EXPECT_EQ(m.plantToPlant, nullptr) << c.from;
        EXPECT_EQ(m.highlighterSlotTarget.Get(), barEntry) << c.from;
        EXPECT_EQ(m.selectedHighlighter->parent(), m.buildingDisplayParent.Get()) << c.from;
        EXPECT_TRUE(Active(&m.selectedHighlighter->object())) << c.from;
        // Expected false only for the shop entry. From the bar or a row the shop's dot must stay,
        // since the entry itself was not looked at.
        EXPECT_EQ(ShopFarm::Dotted(shopEntry), !c.shopSlot) << c.from << ": only the shop entry's own click clears its dot";
        // Only a row looks for the stack that pays for it.
        EXPECT_EQ(log.Contains(LogLevel::Error, "Cant Find Building Linked Items' slot in inventory."), !c.shopSlot && !c.middlebar)
            << c.from;
    }
    // A building without a bar entry leaves the highlighter where it was.
    ShopFarm f({.emptyShop = true});
    // Made in code and never given a bar entry, so the lookup by record finds nothing. The
    // building is still taken in hand, and the highlighter keeps its unset target.
    const BuildingData& shed = f.MakeBuilding("Shed", 4);
    f.m().SelectBuilding(&shed, nullptr, false);
    EXPECT_EQ(f.m().buildingToPlace, &shed);
    EXPECT_FALSE(f.m().highlighterSlotTarget);
}

}  // namespace
