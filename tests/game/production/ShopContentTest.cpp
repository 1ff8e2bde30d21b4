// The shop's content: the hats and their items, the new farm's offer, every key an entry or a bar
// builds from a record in the translation table, and the load errors of bad hat and shop files.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/TestWorld.h"
#include "game/farm/Manager.h"
#include "game/interface/LanguageHandler.h"
#include "game/scene/ShopScene.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/ShopStockData.h"
#include "tests/game/TempContent.h"

namespace {

// Hands each test the process-wide content object. Its records are compared by address, as in the
// check that a hat's item links back to that very hat. Tests of bad files make their own loader
// instead, so nothing broken is read into the shared one.
engine::Content& Game() { return engine::Content::Shared(); }

TEST(ShopContent, EveryHatHasItsOwnNumberAndAPricedItemThatLinksBack) {
    const auto hats = Game().LoadAll<CosmeticData>("Cosmetics");
    ASSERT_GE(hats.size(), 3u);
    EXPECT_LE(hats.size(), 9u) << "the hat list holds three rows of three";
    // A set drops repeats, which the size comparison below relies on to find two hats with one
    // number.
    std::set<int> numbers;
    for (const CosmeticData* hat : hats) {
        EXPECT_EQ(hat->cosmeticType, CosmeticType::Hat) << hat->name;
        numbers.insert(hat->idNum);
        ASSERT_NE(hat->mainSprite, nullptr) << hat->name;
        // Asserted non-null before it is used, since the checks below read the item's fields. The
        // link must hold both ways: the hat names its item, and the item's linkedCosmetic is this
        // same hat object.
        const Item* item = hat->linkedItem.get();
        ASSERT_NE(item, nullptr) << hat->name;
        EXPECT_EQ(item->linkedCosmetic.get(), hat) << hat->name;
        EXPECT_EQ(item->itemType, InventorySlots::items) << hat->name;
        EXPECT_TRUE(item->purchasable) << hat->name;
        EXPECT_GT(item->cost, 0) << hat->name;
        EXPECT_NE(item->displaySprite, nullptr) << hat->name;
    }
    // Numbered from 0 without gaps.
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(hats.size()) - 1);
    // Lowest 0, highest n - 1 and n distinct values together leave only 0 to n - 1. Three hats
    // numbered 0, 0, 2 would pass the first two checks, but the set would hold 2 numbers for 3
    // hats.
    EXPECT_EQ(numbers.size(), hats.size());
    EXPECT_NO_THROW(CheckCosmeticContent(hats));
}

TEST(ShopContent, TheNewFarmsOfferIsSeedsAndABuildingOfEachKind) {
    const ShopStockData* stock = Game().Find<ShopStockData>("Shop", "NewFarm");
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(stock->overrideUnlockShop);
    ASSERT_FALSE(stock->availableItemsForShop.empty());
    for (const auto& item : stock->availableItemsForShop) EXPECT_TRUE(item->forPlanting && item->purchasable) << item->Id;
    std::set<std::string> names;
    for (const auto& b : stock->availableBuildingsForShop) {
        EXPECT_FALSE(b->notPurchasable) << b->name;
        names.insert(b->name);
    }
    // Set equality ignores the order in the file and fails on a missing building as well as on an
    // extra one.
    EXPECT_EQ(names, (std::set<std::string>{"Bag of Dirt", "Gravel Path", "Wooden Fence", "Flower Pot"}));
    EXPECT_EQ(Game().Find<BuildingData>("Buildings", "Flower Pot")->description, "A Decoration.");
}

// Collects the keys in a set first, by the same Manager helpers that turn records into keys, then
// looks each one up once. A record that is both in the new farm's offer and in the full lists adds
// its keys a single time.
TEST(ShopContent, EveryKeyAnEntryOrABarBuildsFromARecordIsInTheTable) {
    engine::TestWorld world;
    auto& language = world.scene().CreateObject("Language").AddComponent<LanguageHandler>();
    ASSERT_TRUE(language.started);
    std::set<std::string> keys;
    // Adds an item's one or two name keys. A wheat seed gives "item.wheat" and "label.seed"; an
    // item named by a single key leaves second empty, and an empty key must not reach the table
    // check.
    const auto item = [&keys](const Item* i) {
        std::string base;
        std::string second;
        Manager::ReturnBaseNSecondaryTranslateKeys(i, base, second);
        keys.insert(base);
        if (!second.empty()) keys.insert(second);
        // Seeds are left out because their entries show the name keys again as the description.
        // Other items need a key of their own only when the record has a description.
        if (!i->forPlanting && !i->itemDescription.empty()) keys.insert(base + ".description");
    };
    const auto building = [&keys](const BuildingData* b) {
        const std::string root = Manager::BuildingNameToTranslatorString(b->buildingName);
        keys.insert(root + ".title");
        // The description key is asked for, not built from the root, because it depends on the
        // record: the Keg has "building.keg.description", while the Bench uses the shared
        // "building.decoration".
        keys.insert(Manager::BuildingDescriptionKeyFromFirstKey(b, root));
    };
    const ShopStockData* stock = Game().Find<ShopStockData>("Shop", "NewFarm");
    ASSERT_NE(stock, nullptr);
    for (const auto& i : stock->availableItemsForShop) item(i.get());
    for (const auto& b : stock->availableBuildingsForShop) building(b.get());
    // The full lists: every purchasable item and building.
    for (const Item* i : Game().LoadAll<Item>("Items"))
        if (i->purchasable) item(i);
    for (const BuildingData* b : Game().LoadAll<BuildingData>("Buildings"))
        if (!b->notPurchasable) building(b);
    // Hats' items are added whether or not they are purchasable. The link is passed on unchecked,
    // as a hat file without its item already fails to load.
    for (const CosmeticData* hat : Game().LoadAll<CosmeticData>("Cosmetics")) item(hat->linkedItem.get());
    // An empty string is what counts as a missing translation here; the key is printed so that the
    // gap can be found.
    for (const std::string& key : keys) EXPECT_NE(language.GetTranslation(key), "") << key;
}

TEST(ShopContent, ABadHatOrShopFileIsAnErrorThatNamesIt) {
    // A sound item written for every case of the first table, so that "hat_a" resolves and the
    // fault under test is the only one in the folder.
    constexpr const char* kHatItem = R"({"Id": "hat_a", "itemType": "items", "cost": 5, "purchasable": true})";
    struct Case {
        const char* what;
        std::function<void(TempContent&)> write;
        std::function<void(engine::Content&)> load;
        // The file's name without its extension; ".json" is added when the message is searched.
        std::string file;
        // What the message must quote besides the file: the field, the unknown name or the list
        // position at fault.
        std::string fragment;
    };
    const auto loadHats = [](engine::Content& c) { c.LoadAll<CosmeticData>("Cosmetics"); };
    const auto loadShop = [](engine::Content& c) { c.LoadAll<ShopStockData>("Shop"); };
    // Each case breaks one thing. The shop list with a missing item also names the sound "hat_a",
    // so the error has to single out "gold_bar"; the list with a null entry has to give the index,
    // "availableItemsForShop[0]".
    const Case cases[] = {
        {"a hat without its item", [](TempContent& c) { c.Write("Cosmetics", "Cap", R"({"idNum": 0, "cosmeticName": "Cap"})"); },
         loadHats, "Cap", "linkedItem"},
        {"a hat naming a missing item",
         [](TempContent& c) { c.Write("Cosmetics", "Cap", R"({"idNum": 0, "linkedItem": "hat_missing"})"); }, loadHats, "Cap",
         "hat_missing"},
        {"a hat of an unknown kind",
         [](TempContent& c) { c.Write("Cosmetics", "Cap", R"({"idNum": 0, "cosmeticType": "Scarf", "linkedItem": "hat_a"})"); },
         loadHats, "Cap", "Scarf"},
        {"a negative number", [](TempContent& c) { c.Write("Cosmetics", "Cap", R"({"idNum": -1, "linkedItem": "hat_a"})"); },
         loadHats, "Cap", "idNum"},
        {"a shop list naming a missing item",
         [](TempContent& c) { c.Write("Shop", "NewFarm", R"({"availableItemsForShop": ["hat_a", "gold_bar"]})"); }, loadShop,
         "NewFarm", "gold_bar"},
        {"a shop list naming a missing building",
         [](TempContent& c) { c.Write("Shop", "NewFarm", R"({"availableBuildingsForShop": ["Castle"]})"); }, loadShop, "NewFarm",
         "Castle"},
        {"a shop list with an empty entry",
         [](TempContent& c) { c.Write("Shop", "NewFarm", R"({"availableItemsForShop": [null]})"); }, loadShop, "NewFarm",
         "availableItemsForShop[0]"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so one case's bad file cannot cause the next case's error.
        TempContent content;
        content.Write("Items", "Hat A", kHatItem);
        c.write(content);
        engine::Content loader(content.root());
        try {
            c.load(loader);
            // Reached only when the load did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const engine::ContentError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.file + ".json"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.fragment), std::string::npos) << c.what << ": " << text;
        }
    }

    // The scene's check: a number is one hat's (a save finds a worn hat by it alone), and a hat's
    // item names the hat back (the hat list finds its stack that way).
    struct Check {
        const char* what;
        const char* capItem;
        const char* crownItem;
        // The Cap is always number 2. A Crown numbered 2 makes the clash, while 3 keeps the
        // numbers apart so that only the item links can be at fault.
        int crownNumber;
        std::vector<std::string> fragments;
    };
    // In the first case both items link back correctly, leaving the shared number as the only
    // fault. In the other two the Crown's link is right and the Cap's is absent or points to the
    // Crown, so the Cap's file is the one to be named.
    const Check checks[] = {
        {"two hats with one number", R"({"Id": "hat_a", "itemType": "items", "linkedCosmetic": "Cap"})",
         R"({"Id": "hat_b", "itemType": "items", "linkedCosmetic": "Crown"})", 2,
         {"Cosmetics/Cap.json", "Cosmetics/Crown.json", "Hat 2"}},
        {"an item that does not name its hat back", R"({"Id": "hat_a", "itemType": "items"})",
         R"({"Id": "hat_b", "itemType": "items", "linkedCosmetic": "Crown"})", 3, {"Cosmetics/Cap.json", "hat_a", "linkedCosmetic"}},
        {"an item naming another hat", R"({"Id": "hat_a", "itemType": "items", "linkedCosmetic": "Crown"})",
         R"({"Id": "hat_b", "itemType": "items", "linkedCosmetic": "Crown"})", 3, {"Cosmetics/Cap.json", "hat_a"}},
    };
    for (const Check& c : checks) {
        TempContent content;
        content.Write("Items", "Hat A", c.capItem);
        content.Write("Items", "Hat B", c.crownItem);
        content.Write("Cosmetics", "Cap", R"({"idNum": 2, "linkedItem": "hat_a"})");
        content.Write("Cosmetics", "Crown", R"({"idNum": )" + std::to_string(c.crownNumber) + R"(, "linkedItem": "hat_b"})");
        engine::Content loader(content.root());
        try {
            // Each of these files is well formed alone; the fault lies between records, so the
            // check needs the whole list.
            CheckCosmeticContent(loader.LoadAll<CosmeticData>("Cosmetics"));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // Every fragment has to be there: for a shared number the message must name both hats'
            // files, not just the second one found.
            for (const std::string& f : c.fragments) EXPECT_NE(text.find(f), std::string::npos) << c.what << ": " << text;
        }
    }
}

}  // namespace
