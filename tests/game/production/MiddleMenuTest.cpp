// The quick-pick bars: entries in order of arrival and where they sit, the bar's width, the page
// arrows and paging, a seed entry's price or count, picking a seed with and without stock, and
// the keys of a building entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/production/ShopFarm.h"

namespace {

// The gap the expected positions and widths below are built from: before the first entry, between
// neighbours and in the bar's end padding. The entry width is read from a live entry instead, so
// only this number ties the tests to the layout.
constexpr float kMargin = 20.0f;

// A missing object counts as inactive, so an EXPECT_FALSE on this also passes when the object was
// never made. It reads the object's own flag, not whether its parents are shown.
bool Active(const engine::SceneObject* ob) { return ob && ob->activeSelf(); }

// n more seeds (and n more buildings) into the shop, numbered from first.
std::vector<const Item*> Stock(ShopFarm& f, int n, int first = 0) {
    // Seed i costs 2 + i and building i costs 10 + i. A caller that stocks twice on one farm must
    // move first along, or the ids and names repeat.
    std::vector<const Item*> seeds;
    for (int i = first; i < first + n; ++i) {
        const Item& seed = f.MakeItem("seed" + std::to_string(i), 2 + i, InventorySlots::seeds, true);
        f.m().AddBuildingToShop(nullptr, &seed);
        // The building's number becomes a letter, so 0 gives HutA and 14 gives HutO; numbers past
        // 25 would run out of capital letters.
        f.m().AddBuildingToShop(&f.MakeBuilding("Hut" + std::string(1, static_cast<char>('A' + i)), 10 + i), nullptr);
        seeds.push_back(&seed);
    }
    return seeds;
}

// Dereferenced unchecked, so the transform passed in must really be a RectTransform.
engine::RectTransform& Rect(engine::Transform* t) { return *engine::RectTransform::AsRectTransform(*t); }

std::vector<engine::Transform*> Entries(Manager& m, bool seeds) {
    std::vector<engine::Transform*> out;
    // Both bars share this one list. A holder with an item is a seed entry and one without is a
    // building entry, and the filter keeps the list's order, which the position checks rely on.
    for (const auto& h : m.middleSlotHolders)
        if ((h.item != nullptr) == seeds) out.push_back(h.slotRef.Get());
    return out;
}

TEST(MiddleMenu, ArrowsShowWhenAPageLiesThatWay) {
    struct Case {
        int entries;
        int page;
        bool back;
        bool forward;
    };
    // A page holds 7 entries. 7 fit exactly and need no arrow, 8 spill one onto a second page, and
    // 15 make three pages, so page 1 is the middle one with a neighbour on both sides.
    const Case cases[] = {{8, 0, false, true}, {8, 1, true, false}, {7, 0, false, false}, {15, 1, true, true}, {1, 0, false, false}};
    for (const Case& c : cases) {
        // A new farm for each case, so that no entries or page position carry over from the one
        // before.
        ShopFarm f({.emptyShop = true});
        Manager& m = f.m();
        Stock(f, c.entries);
        for (int p = 0; p < c.page; ++p) {
            m.ScrollSeedMM(1);
            m.ScrollBuildingMM(1);
        }
        const std::string what = std::to_string(c.entries) + " entries at page " + std::to_string(c.page);
        // In both arrays index 0 is the back arrow and index 1 the forward arrow.
        for (const auto* arrows : {&m.seedScrollButtons, &m.buildingScrollButtons}) {
            EXPECT_EQ(Active((*arrows)[0].Get()), c.back) << what;
            EXPECT_EQ(Active((*arrows)[1].Get()), c.forward) << what;
        }
    }
}

TEST(MiddleMenu, EntriesLineUpInArrivalOrderAndTheBarStopsWideningAtAPage) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    std::vector<float> widths;
    // Added one at a time so the bar's width can be recorded after each arrival; n also serves as
    // the number of the new seed and building, keeping them distinct.
    for (int n = 1; n <= 9; ++n) {
        Stock(f, 1, n);
        widths.push_back(m.seedDisplayParent->sizeDelta().x);
    }
    const std::vector<engine::Transform*> seeds = Entries(m, true);
    const std::vector<engine::Transform*> buildings = Entries(m, false);
    ASSERT_EQ(seeds.size(), 9u);
    ASSERT_EQ(buildings.size(), 9u);
    const float w = Rect(seeds[0]).rect().width;
    ASSERT_GT(w, 0.0f);
    for (int n = 1; n <= 9; ++n) {
        // The anchor is the entry's centre. With a width of 100, the first would sit at 20 + 50 =
        // 70 and the second at 70 + 120 = 190. Entries past the seventh continue the same line,
        // since paging slides the whole section.
        const float x = kMargin + w / 2.0f + static_cast<float>(n - 1) * (w + kMargin);
        EXPECT_FLOAT_EQ(Rect(seeds[static_cast<std::size_t>(n - 1)]).anchoredPosition().x, x) << n;
        EXPECT_FLOAT_EQ(Rect(buildings[static_cast<std::size_t>(n - 1)]).anchoredPosition().x, x) << n;
        // The width grows by one entry and one margin until seven are shown. With a width of 100,
        // one entry gives 100 + 20 + 0 + 40 = 160 and seven give 700 + 20 + 120 + 40 = 880, which
        // then holds for eight and nine.
        const int shown = std::min(n, 7);
        EXPECT_FLOAT_EQ(widths[static_cast<std::size_t>(n - 1)],
                        w * static_cast<float>(shown) + kMargin + static_cast<float>(shown - 1) * kMargin + 2.0f * kMargin)
            << n;
    }
    EXPECT_EQ(m.buildingDisplayParent->sizeDelta().x, widths.back());
    EXPECT_EQ(m.seedsWithinPopup.size(), 9u);
    EXPECT_EQ(m.buildingsWithinPopup.size(), 9u);
    // Entries of the second page wait hidden until it is shown.
    EXPECT_TRUE(Active(&seeds[6]->object()));
    EXPECT_FALSE(Active(&seeds[7]->object()));
}

TEST(MiddleMenu, PagingSlidesTheSectionAPageAtATimeWithinTheBarAndHidesTheHighlighter) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    // Ten entries make two pages, seven on the first and three on the second.
    const std::vector<const Item*> seeds = Stock(f, 10);
    const std::vector<engine::Transform*> entries = Entries(m, true);
    const float w = Rect(entries[0]).rect().width;
    // Selecting shows the highlighter; without this the check that paging hides it would prove
    // nothing.
    m.SelectItem(seeds[0], entries[0]);
    ASSERT_TRUE(Active(&m.selectedHighlighter->object()));

    struct Step {
        int add;
        int page;
    };
    // The page stays between 0 and 1: a second step forward remains on 1, a second step back
    // remains on 0, and a jump of 5 ends on the last page instead of running past it.
    for (const Step s : {Step{1, 1}, Step{1, 1}, Step{-1, 0}, Step{-1, 0}, Step{5, 1}}) {
        m.ScrollSeedMM(s.add);
        EXPECT_EQ(m.saveSeedScroll, s.page) << s.add;
        // A page is seven entry-and-margin strides, so with a width of 100 page 1 lies at -7 * 120
        // = -840.
        EXPECT_FLOAT_EQ(m.seedScrollSection->localPosition().x, -7.0f * static_cast<float>(s.page) * (w + kMargin)) << s.add;
        EXPECT_FALSE(Active(&m.selectedHighlighter->object()));
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(Active(&entries[i]->object()), static_cast<int>(i) / 7 == s.page) << i;
    }
    // The arrows page the bar too.
    m.seedScrollButtons[0]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(m.saveSeedScroll, 0);
}

TEST(MiddleMenu, ASeedEntryShowsItsPriceWithTheCoinUntilStockArrivesThenTheCount) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    const Item& rye = f.MakeItem("rye_seed", 4, InventorySlots::seeds, true);
    m.AddBuildingToShop(nullptr, &rye);
    ASSERT_EQ(m.seedHolders.size(), 1u);
    // A reference into the manager's list, so the later checks read the live entry; no other seed
    // is added while it is held.
    const Manager::SeedSlotClickHolder& holder = m.seedHolders[0];
    ASSERT_TRUE(holder.mainText && holder.shadowText);
    EXPECT_NE(holder.mainText, holder.shadowText);
    EXPECT_EQ(holder.mainText->text(), "4 <sprite=0>");
    EXPECT_EQ(holder.shadowText->text(), "4 <sprite=0>");
    EXPECT_FALSE(m.CheckSeed(holder)) << "no stack yet";

    // Bought: a new stack shows its count at once.
    m.SetGoldCurrency(100);
    m.amountOfItemsToBuy = 3;
    ShopFarm::Click(f.EntryOf(&rye));
    EXPECT_EQ(holder.mainText->text(), "3");
    EXPECT_EQ(holder.shadowText->text(), "3");
    // Spent: the price again.
    m.RemoveItemFromInventory(&rye, 3, false);
    EXPECT_EQ(holder.mainText->text(), "4 <sprite=0>");
    // The stack survives at a count of 0, so this now answers true although the text shows the
    // price, unlike the check made before the purchase.
    EXPECT_TRUE(m.CheckSeed(holder));
}

TEST(MiddleMenu, ASeedNeverStockedIsPickedAsAHiddenEmptyStackAndTheNextPickHoldsIt) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    const Item& rye = f.MakeItem("rye_seed", 4, InventorySlots::seeds, true);
    m.AddBuildingToShop(nullptr, &rye);
    engine::Transform* entry = Entries(m, true)[0];
    // The index is set beforehand so that the look-up through saveSeedIndex below depends on the
    // pick having pointed it at the rye.
    m.SetSeedIndex(5);

    // With no stack to hold, the first click only creates one at 0 and selects it; the seed
    // reaches the hand on the second click.
    entry->object().GetComponent<engine::Button>()->onClick.Invoke();
    const auto stack = m.FindStack(&rye);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->amountInStack, 0);
    EXPECT_EQ(m.plantToPlant, nullptr) << "the hand stays as it was";
    EXPECT_EQ(m.highlighterSlotTarget.Get(), entry);
    EXPECT_TRUE(Active(&m.selectedHighlighter->object()));
    ASSERT_FALSE(m.availableSeeds.empty());
    EXPECT_EQ(m.availableSeeds[static_cast<std::size_t>(m.saveSeedIndex)]->itemRef, &rye);
    f.Step();
    ASSERT_TRUE(stack->slotRef);
    EXPECT_FALSE(stack->slotRef->activeSelf()) << "a seed at 0 stays listed, its row hidden";
    EXPECT_EQ(m.FindStack(&rye), stack);

    entry->object().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(m.plantToPlant, stack);
    EXPECT_FALSE(m.cs_Empty);
    // The second pick reused the empty stack instead of adding another.
    EXPECT_EQ(m.inventory.size(), 1u);

    // An item that is no seed moves the highlighter and nothing else.
    const Item& rake = f.MakeItem("rake", 1, InventorySlots::items);
    // Called directly with the rye's entry, because the rake was never given one of its own.
    m.SelectItem(&rake, entry);
    EXPECT_EQ(m.FindStack(&rake), nullptr);
    EXPECT_EQ(m.plantToPlant, stack);
}

TEST(MiddleMenu, ABuildingEntryShowsItsPriceAndItsKeysAndStartsPlacing) {
    ShopFarm f({.emptyShop = true});
    Manager& m = f.m();
    struct Case {
        const char* name;
        const char* description;
        const char* title;
        const char* second;
    };
    // The title key drops the spaces, the underscore and the digit and lowers the case, so
    // "Fence_2 Small" becomes "fencesmall". The second key follows the same name, except that the
    // description "A Decoration." leads to a key without the building's name.
    const Case cases[] = {
        {"Fence_2 Small", "A fence.", "building.fencesmall.title", "building.fencesmall.description"},
        {"Garden Gnome", "A Decoration.", "building.gardengnome.title", "building.decoration"},
    };
    for (const Case& c : cases) {
        const BuildingData& b = f.MakeBuilding(c.name, 33, c.description);
        m.AddBuildingToShop(&b, nullptr);
        // The newest entry is last in the list, so this is the one just added for the case.
        engine::Transform* entry = Entries(m, false).back();
        const Translator* t = entry->object().GetComponent<Translator>();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->twoPartPopup);
        EXPECT_EQ(t->storeBaseKey, c.title);
        EXPECT_EQ(t->partTwoKey, c.second);
        // Inactive children are included, so every text under the entry must carry the price.
        for (const auto* text : entry->object().GetComponentsInChildren<engine::RichText>(true)) EXPECT_EQ(text->text(), "33 <sprite=0>");
        entry->object().GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(m.buildingToPlace, &b);
        EXPECT_EQ(m.highlighterSlotTarget.Get(), entry);
    }
    // A building's entry is made once; an item that is neither seed nor building gets none.
    m.AddToPopup(m.buildingsWithinPopup.front(), nullptr);
    m.AddBuildingToShop(nullptr, &f.MakeItem("rake", 1, InventorySlots::items));
    EXPECT_EQ(m.middleSlotHolders.size(), 2u);
}

TEST(MiddleMenu, TheVisibilityControlShowsAndHidesBothBarsTogether) {
    ShopFarm f;
    Manager& m = f.m();
    // The bars must start out shown, or the click could not be seen to hide them.
    ASSERT_TRUE(Active(&m.seedDisplayParent->object()));
    m.visibilityButton->object().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Active(&m.seedDisplayParent->object()));
    EXPECT_FALSE(Active(&m.buildingDisplayParent->object()));
    EXPECT_TRUE(m.saveShowListTut);
    // Hiding went through the button and showing goes through a direct call, so the test covers
    // both ways in.
    m.EnableSeedNBuildSelector();
    EXPECT_TRUE(Active(&m.seedDisplayParent->object()));
    EXPECT_TRUE(Active(&m.buildingDisplayParent->object()));
}

}  // namespace
