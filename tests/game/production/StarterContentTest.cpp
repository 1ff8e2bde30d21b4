// The game's own starter content: a crop for every crop worker kind, the forest kinds in their
// two groups, weeds, organics and the three fertilisers, all translated in every language, and
// the scene's lists drawn from them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Strings.h"
#include "game/interface/TranslationKeys.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "game/scene/FarmContent.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/CropFarm.h"

namespace {

// All lookups go through the one shared Content, so the tests can compare items by address, as
// when a plant's output_Main must be the very item found by id.
engine::Content& Game() { return engine::Content::Shared(); }

// The translation table: key -> the fifteen language columns.
std::map<std::string, std::vector<std::string>> Table() {
    // A missing file gives an empty table rather than a failure here, so callers have to check for
    // that themselves.
    std::map<std::string, std::vector<std::string>> table;
    const auto text = Game().Text("Translations.tsv");
    if (!text) return table;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cols = engine::Split(line, '\t');
        if (cols.empty()) continue;
        const std::string key = cols.front();
        cols.erase(cols.begin());
        // The key column is erased first, so cols holds languages only and its index 0 is the
        // first language. A key that appears twice keeps its last row.
        table[key] = cols;
    }
    return table;
}

// An ASSERT in a void helper leaves only the helper, so a key that is missing or has the wrong
// column count is reported and the caller's loop goes on to the next one.
void ExpectTranslated(const std::map<std::string, std::vector<std::string>>& table, const std::string& key) {
    const auto it = table.find(key);
    ASSERT_NE(it, table.end()) << key;
    ASSERT_EQ(it->second.size(), 15u) << key;
    for (std::size_t i = 0; i < it->second.size(); ++i) EXPECT_FALSE(it->second[i].empty()) << key << " language " << i + 1;
}

// Each name serves in two forms: lower-cased for item ids and unchanged for the plant name, so
// Wheat stands for wheat_seed, wheat and Plant_Wheat.
const char* const kCrops[] = {"Wheat", "Barley", "Oats", "Romaine", "Kale", "Cabbage", "Radicchio"};

}  // namespace

TEST(StarterContent, EveryCropWorkerKindHasASeedThatGrowsIntoADropThatPays) {
    for (const char* crop : kCrops) {
        const std::string id = engine::ToLowerInvariant(crop);
        const Item* seed = Game().FindById<Item>("Items", id + "_seed");
        const Item* product = Game().FindById<Item>("Items", id);
        ASSERT_NE(seed, nullptr) << crop;
        ASSERT_NE(product, nullptr) << crop;
        EXPECT_TRUE(seed->forPlanting && seed->usable && seed->purchasable) << crop;
        EXPECT_EQ(seed->itemType, InventorySlots::seeds) << crop;
        EXPECT_EQ(product->itemType, InventorySlots::products) << crop;
        const PlantData* plant = seed->FirstLinkedPlant();
        ASSERT_NE(plant, nullptr) << crop;
        EXPECT_EQ(plant->name, std::string("Plant_") + crop);
        EXPECT_FALSE(plant->IsTree());
        EXPECT_EQ(plant->output_Main.get(), product) << crop;
        // One seed's harvest (at least its smallest yield, every produce of a producer) pays
        // back more than the seed cost.
        const int units = plant->producer ? plant->yield_Main_Min + plant->produceAmount : plant->yield_Main_Min * (1 + plant->regrowthStages);
        // The comparison is strict, so breaking even fails. A plant that is no producer, with a
        // smallest yield of 2 and one regrowth stage, gives 2 * (1 + 1) = 4 units; at a sale value
        // of 3 that is 12, so its seed may cost 11 but not 12.
        EXPECT_GT(units * product->SaleValue(), seed->cost) << crop;
    }
    // The first seed is affordable with a new farm's single gold.
    EXPECT_LE(Game().FindById<Item>("Items", "wheat_seed")->cost, 1);
}

TEST(StarterContent, SixForestKindsInTwoGroupsOfWoodAndBirch) {
    const Item* wood = Game().FindById<Item>("Items", "wood");
    const Item* birch = Game().FindById<Item>("Items", "birch_wood");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(birch, nullptr);
    // The position in kForestPlantNames decides the expected wood: indexes 0 to 2 must give wood
    // and later ones birch_wood, so reordering that list can break this test.
    int i = 0;
    for (const char* name : kForestPlantNames) {
        const PlantData* tree = Game().Find<PlantData>("Plants", name);
        ASSERT_NE(tree, nullptr) << name;
        EXPECT_TRUE(tree->IsTree()) << name;
        EXPECT_NE(tree->treeTrunkSprite, nullptr) << name;
        EXPECT_NE(tree->treeShadowSprite, nullptr) << name;
        EXPECT_EQ(tree->output_Main.get(), i < 3 ? wood : birch) << name;
        ++i;
    }
}

TEST(StarterContent, WeedsOrganicsAndTheThreeFertilisers) {
    const Item* organics = Game().FindById<Item>("Items", "organics");
    ASSERT_NE(organics, nullptr);
    const auto weeds = Game().LoadAll<PlantData>("Weeds");
    ASSERT_GE(weeds.size(), 2u);
    for (const PlantData* weed : weeds) EXPECT_EQ(weed->output_Main.get(), organics) << weed->name;
    // Counts items by the numeric value of fertilizerType. The array has room for values 0 to 3,
    // so a further enum value needs a larger array. Slots 1 to 3 must each end at exactly one,
    // which catches a duplicate as well as a missing fertiliser; slot 0 is left unchecked.
    int qualities[4] = {0, 0, 0, 0};
    for (const Item* item : Game().LoadAll<Item>("Items")) qualities[static_cast<int>(item->fertilizerType)] += 1;
    EXPECT_EQ(qualities[1], 1);
    EXPECT_EQ(qualities[2], 1);
    EXPECT_EQ(qualities[3], 1);
}

TEST(StarterContent, EveryNameAndDescriptionIsTranslatedInEveryLanguage) {
    const auto table = Table();
    // Stops here when the table could not be read, instead of reporting each key as missing.
    ASSERT_FALSE(table.empty());
    for (const Item* item : Game().LoadAll<Item>("Items")) {
        std::string base, part2;
        // ItemKeys fills base and part2 from the name and the two flags. An empty part2 means that
        // the name needs just one key.
        TranslationKeys::ItemKeys(item->itemName, item->forPlanting, item->forCrafting, base, part2);
        ExpectTranslated(table, base);
        if (!part2.empty()) ExpectTranslated(table, part2);
        // Items for planting are not asked for a description, and neither are items whose own
        // description is empty.
        if (!item->forPlanting && !item->itemDescription.empty()) ExpectTranslated(table, base + ".description");
    }
    for (const char* folder : {"Plants", "Weeds"}) {
        for (const PlantData* plant : Game().LoadAll<PlantData>(folder)) ExpectTranslated(table, TranslationKeys::CropName(plant->name));
    }
    ExpectTranslated(table, "ui.sell");
}

TEST(StarterContent, TheSceneListsTheWeedsTheForestKindsAndThePool) {
    CropFarm farm;
    Manager& m = farm.m();
    EXPECT_EQ(m.allPossibleWeeds.size(), Game().LoadAll<PlantData>("Weeds").size());
    // Has to be an ASSERT, because the next line reads index 3.
    ASSERT_EQ(m.forestPlants.size(), 6u);
    EXPECT_EQ(m.forestPlants[3]->name, "Tree_Birch");
    const ItemTracker* pool = farm.scene().FindFirst<ItemTracker>(true);
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(pool->emptyItemRef.GetComponent<ItemRef>(), nullptr);
    EXPECT_NE(pool->itemHolder.Get(), nullptr);
}
