// The authored goal chain and achievements: the chain has no gap and fits the panel, every
// required item can be had by then, every record the full shop lists is reachable, the
// achievements cover every statistic, and bad goal or achievement files are errors naming them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/TestWorld.h"
#include "game/farm/Manager.h"
#include "game/interface/LanguageHandler.h"
#include "game/scene/FarmContent.h"
#include "game/scene/ProgressScene.h"
#include "game/shared/Achievement.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/shared/ProgressGoalRecord.h"
#include "game/shared/ShopStockData.h"
#include "tests/game/TempContent.h"

namespace {

// The shared content of the game itself, used by every test here but the last, which points
// loaders of its own at temporary folders so that its broken records stay out of this instance.
engine::Content& Game() { return engine::Content::Shared(); }

// Passing the panel's slot counts makes the load itself check that each goal fits: a goal with
// more lines than slots throws here, so a test that merely calls Chain also fails on it.
std::vector<ProgressLevelData> Chain() {
    return ProgressGoalRecord::LoadAll(Game(), kGoalRequirementSlots, kGoalRewardSlots);
}

}  // namespace

// Sorting first makes the order of the files irrelevant. Comparing each id with its index then
// catches a gap, a duplicate and a wrong start at once: ids 0, 1, 1, 2 fail at index 2, which
// holds 1.
TEST(ProgressContent, TheChainIsNumberedFromZeroWithoutGaps) {
    std::vector<int> ids;
    for (const ProgressLevelData& g : Chain()) ids.push_back(g.progressOrderID);
    std::sort(ids.begin(), ids.end());
    // Without a minimum size an empty chain would pass, because the loop below would compare
    // nothing.
    ASSERT_GE(ids.size(), 5u);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i));
}

// Plays the chain in order with sets in place of a farm. It asks whether an item can be had at all
// by a given goal; quantities, prices and growing times play no part.
TEST(ProgressContent, EveryRequiredItemCanBeHadFromWhatIsUnlockedByThen) {
    std::vector<ProgressLevelData> chain = Chain();
    std::sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a.progressOrderID < b.progressOrderID; });
    const ShopStockData& stock = *Game().Find<ShopStockData>("Shop", "NewFarm");
    // These sets hold record pointers, so a lookup works only while every record comes from the
    // one shared Content. Items that can be had are kept by Id instead.
    std::set<const Item*> shop;
    std::set<const BuildingData*> buildings;
    for (const auto& i : stock.availableItemsForShop) shop.insert(i.get());
    for (const auto& b : stock.availableBuildingsForShop) buildings.insert(b.get());
    std::set<std::string> have;
    // Takes a null plant and null outputs, as a plant may lack a second output and a tree name may
    // find no record.
    const auto grow = [&have](const PlantData* plant) {
        if (!plant) return;
        if (plant->output_Main) have.insert(plant->output_Main->Id);
        if (plant->output_Secondary) have.insert(plant->output_Secondary->Id);
    };
    // Adds whatever the current shop and buildings make possible; nothing is ever removed from the
    // set. The recipe pass runs once per call, so an item crafted from another crafted item counts
    // only if that ingredient was added earlier in the pass or by an earlier call.
    const auto refresh = [&] {
        for (const Item* i : shop) {
            have.insert(i->Id);
            if (i->forPlanting) grow(i->FirstLinkedPlant());
        }
        // Forest trees need no purchase, so what they yield counts from the first goal on.
        for (const char* tree : kForestPlantNames) grow(Game().Find<PlantData>("Plants", tree));
        for (const BuildingData* b : buildings) {
            // A tree tap gathers its linked produce.
            if (b->specialBuildingType == SpecialBuildingType::TreeTap && b->linkedItem) have.insert(b->linkedItem->Id);
        }
        for (const Item* i : Game().LoadAll<Item>("Items")) {
            for (const Item::CraftingRecipe& r : i->recipes) {
                // One usable recipe is enough: its building must be unlocked and its ingredient
                // must already be in the set.
                if (buildings.contains(r.buildingUsedToCraft.get()) && r.requiredItem && have.contains(r.requiredItem->Id))
                    have.insert(i->Id);
            }
        }
    };
    // The order inside the loop is the point of the test. The requirements are checked before the
    // goal's own unlocks and rewards are added, so a goal that asks for something only it provides
    // fails.
    for (const ProgressLevelData& g : chain) {
        refresh();
        for (const ProgressLevelItem& line : g.requiredItemsToUnlock)
            EXPECT_TRUE(have.contains(line.item->Id)) << g.name << " asks for " << line.item->Id << " before it can be had";
        for (const Item* i : g.itemsToUnlock) shop.insert(i);
        for (const BuildingData* b : g.buildingsToUnlock) buildings.insert(b);
        // A cosmetic is offered through its linked item, which must be set because refresh reads
        // the Id of every shop entry.
        for (const CosmeticData* c : g.cosmeticsToUnlock) shop.insert(c->linkedItem.get());
        // Rewards go straight into the set and not into the shop, so a seed given only as a reward
        // does not make its crop count as obtainable.
        for (const ProgressLevelItem& line : g.rewards) have.insert(line.item->Id);
    }
}

// Gathers everything offered by the starting stock, the goals and the achievements, then walks the
// whole content the other way round. A new purchasable record that nobody unlocks fails here by
// name.
TEST(ProgressContent, EveryRecordOfTheFullShopIsOfferedAtTheStartOrUnlocked) {
    std::set<std::string> items;
    std::set<std::string> buildings;
    const ShopStockData& stock = *Game().Find<ShopStockData>("Shop", "NewFarm");
    for (const auto& i : stock.availableItemsForShop) items.insert(i->Id);
    for (const auto& b : stock.availableBuildingsForShop) buildings.insert(b->name);
    for (const ProgressLevelData& g : Chain()) {
        for (const Item* i : g.itemsToUnlock) items.insert(i->Id);
        for (const BuildingData* b : g.buildingsToUnlock) buildings.insert(b->name);
        for (const CosmeticData* c : g.cosmeticsToUnlock) items.insert(c->linkedItem->Id);
    }
    // Only cosmetic and building unlocks put something into the shop sets; an achievement's item
    // reward does not count as an offer.
    for (const Achievement* a : Game().LoadAll<Achievement>(Achievement::kFolder)) {
        if (a->a_UnlockCosmetic) items.insert(a->a_UnlockCosmetic->linkedItem->Id);
        if (a->a_UnlockBuilding) buildings.insert(a->a_UnlockBuilding->name);
    }
    for (const Item* i : Game().LoadAll<Item>("Items")) {
        if (i->purchasable) {
            EXPECT_TRUE(items.contains(i->Id)) << i->Id << " is never offered";
        }
    }
    // The two flags run in opposite directions: an item has to be marked purchasable to be
    // checked, while a building is checked unless it is marked as not purchasable.
    for (const BuildingData* b : Game().LoadAll<BuildingData>("Buildings")) {
        if (!b->notPurchasable) {
            EXPECT_TRUE(buildings.contains(b->name)) << b->name << " is never offered";
        }
    }
}

TEST(ProgressContent, TheAchievementsCoverEveryStatisticWithTiersHintsAndRewards) {
    const auto records = Game().LoadAll<Achievement>(Achievement::kFolder);
    // Reading a missing key of this map yields 0, so a statistic without any achievement fails the
    // minimum below instead of being skipped.
    std::map<int, int> perStat;
    bool hat = false, building = false, items = false, hiddenWithHint = false, petal = false;
    int seeds = 0;
    // Counts the items that can be planted and have a plant. One cropsUnlocked achievement must
    // have exactly this target, so adding a seed to the content means raising that target too.
    for (const Item* i : Game().LoadAll<Item>("Items")) seeds += i->forPlanting && i->FirstLinkedPlant() ? 1 : 0;
    bool everyCrop = false;
    for (const Achievement* a : records) {
        ++perStat[static_cast<int>(a->a_StatToUse)];
        hat = hat || a->a_UnlockCosmetic;
        building = building || a->a_UnlockBuilding;
        items = items || (a->a_UnlockItem && a->a_UnlockItem->itemRef);
        hiddenWithHint = hiddenWithHint || (a->hidden && !a->hiddenDescriptionHint.empty());
        // Checked for each hidden record, whereas the flag above only proves that at least one
        // hidden record with a hint exists.
        if (a->hidden) {
            EXPECT_FALSE(a->hiddenDescriptionHint.empty()) << a->a_ID;
        }
        petal = petal || (a->a_ID == "FLOWERPETAL" && a->a_StatToUse == AchievementStat::forceUnlockOnly);
        everyCrop = everyCrop || (a->a_StatToUse == AchievementStat::cropsUnlocked && a->a_StatTarget == seeds);
    }
    int tiered = 0;
    // Casts every number from 0 up to the count back to the enum, which relies on the statistics
    // being numbered without gaps.
    for (int s = 0; s < kAchievementStatCount; ++s) {
        EXPECT_GE(perStat[s], 1) << AchievementStatName(static_cast<AchievementStat>(s));
        tiered += perStat[s] >= 2 ? 1 : 0;
    }
    // More than half of the statistics need two or more achievements. Integer division keeps this
    // right for odd counts: of 9, the half is 4 and at least 5 are needed.
    EXPECT_GT(tiered, kAchievementStatCount / 2);
    EXPECT_TRUE(hat && building && items && hiddenWithHint && petal && everyCrop);
}

TEST(ProgressContent, EveryKeyThePanelAndBannerShowIsTranslated) {
    engine::TestWorld world;
    auto& language = world.scene().CreateObject("Language").AddComponent<LanguageHandler>();
    std::set<std::string> keys = {"progress.goalcomplete", "progress.unlockeditems", "progress.okay", "ui.progress.needs",
                                  "ui.progress.title", "ui.progress.rewards"};
    // Item names come from the same Manager function that gives their translation key, and the set
    // drops items that several goals ask for.
    for (const ProgressLevelData& g : Chain())
        for (const ProgressLevelItem& line : g.requiredItemsToUnlock) keys.insert(Manager::ReturnItemBaseName(line.item));
    for (const std::string& key : keys) EXPECT_NE(language.GetTranslation(key), "") << key;
    // A translation that lost its "<>" marker would still pass the check for empty text, so the
    // marker is looked for separately.
    EXPECT_NE(language.GetTranslation("progress.goalcomplete").find("<>"), std::string::npos);
    EXPECT_NE(language.GetTranslation("progress.unlockeditems").find("<>"), std::string::npos);
}

TEST(ProgressContent, ABadGoalOrAchievementIsAnErrorThatNamesIt) {
    constexpr const char* kWheat = R"({"Id": "wheat"})";
    // The fragment is the part of the error text that must point at the defect, such as a field
    // name, an index or the unknown value.
    struct Case {
        const char* what;
        const char* folder;
        const char* json;
        std::string fragment;
    };
    // Each record carries one defect. The goals list wheat as an unlock, except where the missing
    // unlock is the defect, so that no other check can fire first.
    const Case cases[] = {
        {"too many requirements", "ProgressGoals",
         R"({"progressOrderID": 0, "itemsToUnlock": ["wheat"], "requiredItemsToUnlock": [{"item": "wheat", "quantityNeeded": 1},
            {"item": "wheat", "quantityNeeded": 1}, {"item": "wheat", "quantityNeeded": 1}, {"item": "wheat", "quantityNeeded": 1},
            {"item": "wheat", "quantityNeeded": 1}]})",
         "requiredItemsToUnlock"},
        {"too many rewards", "ProgressGoals",
         R"({"progressOrderID": 0, "itemsToUnlock": ["wheat"], "rewards": [{"item": "wheat", "quantityNeeded": 1},
            {"item": "wheat", "quantityNeeded": 1}, {"item": "wheat", "quantityNeeded": 1}, {"item": "wheat", "quantityNeeded": 1}]})",
         "rewards"},
        {"an empty line", "ProgressGoals", R"({"progressOrderID": 0, "itemsToUnlock": ["wheat"], "rewards": [null]})",
         "rewards[0]"},
        {"a quantity of 0", "ProgressGoals",
         R"({"progressOrderID": 0, "itemsToUnlock": ["wheat"], "rewards": [{"item": "wheat", "quantityNeeded": 0}]})",
         "quantityNeeded"},
        {"nothing to unlock", "ProgressGoals", R"({"progressOrderID": 0, "requiredItemsToUnlock": []})", "itemsToUnlock"},
        {"an unknown statistic", "Achievements", R"({"a_ID": "A", "a_Name": "A", "a_StatToUse": "naps", "a_StatTarget": 1})",
         "naps"},
        {"an unresolved reward", "Achievements",
         R"({"a_ID": "A", "a_Name": "A", "a_StatToUse": "squeaks", "a_StatTarget": 1, "a_UnlockItem": {"itemRef": "gold_bar"}})",
         "gold_bar"},
    };
    for (const Case& c : cases) {
        // Every case gets a folder of its own, with a valid wheat item beside the bad record so
        // that references to wheat resolve.
        TempContent content;
        content.Write("Items", "Wheat", kWheat);
        content.Write(c.folder, "Bad", c.json);
        engine::Content loader(content.root());
        try {
            if (std::string(c.folder) == "ProgressGoals") {
                ProgressGoalRecord::LoadAll(loader, kGoalRequirementSlots, kGoalRewardSlots);
            } else {
                loader.LoadAll<Achievement>(Achievement::kFolder);
            }
            // Reached only when the load returned without an error. It does not end the test, so
            // the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const engine::ContentError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("Bad.json"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.fragment), std::string::npos) << c.what << ": " << text;
        }
    }
    // Two achievements with one identifier.
    TempContent content;
    // The file names, display names and targets differ, which leaves the shared a_ID as the clash
    // that has to throw.
    content.Write("Achievements", "One", R"({"a_ID": "SAME", "a_Name": "A", "a_StatToUse": "squeaks", "a_StatTarget": 1})");
    content.Write("Achievements", "Two", R"({"a_ID": "SAME", "a_Name": "B", "a_StatToUse": "squeaks", "a_StatTarget": 2})");
    engine::Content loader(content.root());
    EXPECT_THROW(loader.LoadAll<Achievement>(Achievement::kFolder), engine::ContentError);
}
