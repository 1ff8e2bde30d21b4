// Item and plant records from content files: fields, references, equality, and the errors of
// bad files (each names its file).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "tests/game/TempContent.h"

namespace fs = std::filesystem;

namespace {

// The records form a ring: this plant drops wheat_seed, and wheat_seed links back to this plant.
// The loader must resolve references whichever record it reads first.
const char* kWheatPlant = R"({"growthSprites": ["w0", "w1"], "output_Main": "wheat", "output_Secondary": "wheat_seed"})";
const char* kWheat = R"({"Id": "wheat", "itemType": "products", "value": 3})";
const char* kWheatSeed = R"({"Id": "wheat_seed", "itemName": "Wheat Seed", "itemType": "seeds", "cost": 2,
                             "forPlanting": true, "usable": true, "purchasable": true, "linkedPlant": "Plant_Wheat"})";

// These three records are valid together, so in the error cases the one file added is the only
// fault.
void WriteStarter(TempContent& c) {
    c.Write("Plants", "Plant_Wheat", kWheatPlant);
    c.Write("Items", "Wheat", kWheat);
    c.Write("Items", "Wheat Seed", kWheatSeed);
}

}  // namespace

TEST(ItemRecords, AFolderLoadsWithItsFieldsAndCrossReferences) {
    TempContent c;
    WriteStarter(c);
    c.Write("Items", "Jam", R"({"Id": "jam", "itemName": "Wheat Jam", "forCrafting": true, "setValueViaItem": true,
        "itemSetValue": 9, "usableColor": [0.5, 0.25, 1], "recipes": [{"requiredItem": "wheat", "productionTime": 30}]})");
    engine::Content content(c.root());
    const auto items = content.LoadAll<Item>("Items");
    ASSERT_EQ(items.size(), 3u);
    const Item& jam = *content.FindById<Item>("Items", "jam");
    const Item& wheat = *content.FindById<Item>("Items", "wheat");
    const Item& seed = *content.FindById<Item>("Items", "wheat_seed");
    EXPECT_EQ(wheat.itemName, "Wheat");  // defaults to the record name
    EXPECT_EQ(wheat.itemType, InventorySlots::products);
    EXPECT_EQ(wheat.fertilizerType, FertilizerType::none);
    EXPECT_EQ(wheat.cost, 0);
    EXPECT_EQ(wheat.FirstLinkedPlant(), nullptr);  // one empty entry
    // The list holds one null entry by default, so its size does not tell whether a plant is
    // linked. FirstLinkedPlant does.
    EXPECT_EQ(wheat.linkedPlant.size(), 1u);
    EXPECT_EQ(wheat.SaleValue(), 3);
    // setValueViaItem makes itemSetValue the sale value. Wheat leaves it unset and so sells at its
    // plain value of 3.
    EXPECT_EQ(jam.SaleValue(), 9);
    // The file gives three numbers, and the missing alpha becomes 1.
    EXPECT_EQ(jam.usableColor, engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    ASSERT_EQ(jam.recipes.size(), 1u);
    // The pointers are compared, so the recipe must refer to the loaded record itself and not to a
    // copy.
    EXPECT_EQ(jam.recipes[0].requiredItem.get(), &wheat);
    EXPECT_EQ(jam.recipes[0].productionTime, 30.0f);

    const PlantData* plant = seed.FirstLinkedPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->name, "Plant_Wheat");
    EXPECT_EQ(plant->output_Main.get(), &wheat);
    // The ring closes on the same seed record the test started from.
    EXPECT_EQ(plant->output_Secondary.get(), &seed);
    EXPECT_EQ(plant->growthSprites.size(), 2u);
    // The record's own defaults.
    EXPECT_EQ(plant->pollenType, PollenType::Base);
    EXPECT_EQ(plant->rustleType, RustleType::Grass);
    EXPECT_EQ(plant->shakeAmount, 1.0f);
    ASSERT_EQ(plant->particleColorsToUse.size(), 1u);
    EXPECT_EQ(plant->particleColorsToUse[0], engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(plant->waterAmount, 1);
    EXPECT_EQ(plant->yield_Main_Min, 1);
    EXPECT_EQ(plant->yield_Main_Max, 1);
    // Naming a secondary output does not make the plant yield it: the most it gives stays 0 until
    // the file sets it.
    EXPECT_EQ(plant->yield_Secondary_Max, 0);
    EXPECT_EQ(plant->growthTimeInSeconds, 5.0f);
    EXPECT_EQ(plant->produceTimeInSeconds, 5.0f);
    EXPECT_EQ(plant->regrowthStages, 0);
    EXPECT_FALSE(plant->IsTree());
}

TEST(ItemRecords, ABadFileIsAnErrorThatNamesIt) {
    struct Case {
        const char* what;
        std::function<void(TempContent&)> write;
        std::string file;     // the file the error names
        std::string message;  // a fragment of the error
    };
    // Each case breaks one rule. With one picture, for example, the only valid hop-back index is
    // 0, so 1 is refused; a minimum yield of 3 above a maximum of 2 is refused as well. In the
    // first case the error must name Wheat.json, because "Wheat Again.json" does not contain that
    // text.
    const Case cases[] = {
        {"two records with one Id", [](TempContent& c) { c.Write("Items", "Wheat Again", kWheat); }, "Wheat", "wheat"},
        {"a seed naming a missing plant",
         [](TempContent& c) { c.Write("Items", "Oat Seed", R"({"Id": "oat_seed", "forPlanting": true, "linkedPlant": "Plant_Oat"})"); },
         "Oat Seed", "Plant_Oat"},
        {"a seed without a plant", [](TempContent& c) { c.Write("Items", "Odd Seed", R"({"Id": "odd", "forPlanting": true})"); },
         "Odd Seed", "linkedPlant"},
        {"a negative cost", [](TempContent& c) { c.Write("Items", "Cheap", R"({"Id": "cheap", "cost": -1})"); }, "Cheap", "cost"},
        {"a misspelt field", [](TempContent& c) { c.Write("Items", "Typo", R"({"Id": "typo", "vaule": 3})"); }, "Typo", "vaule"},
        {"a recipe of a missing item",
         [](TempContent& c) { c.Write("Items", "Bread", R"({"Id": "bread", "recipes": [{"requiredItem": "flour"}]})"); },
         "Bread", "recipes[0].requiredItem"},
        {"an unknown tab", [](TempContent& c) { c.Write("Items", "Hat", R"({"Id": "hat", "itemType": "hats"})"); }, "Hat", "hats"},
        {"no Id", [](TempContent& c) { c.Write("Items", "Nameless", R"({"value": 2})"); }, "Nameless", "Id"},
        {"a plant drop naming a missing item",
         [](TempContent& c) { c.Write("Plants", "Plant_Rye", R"({"growthSprites": ["r"], "output_Main": "rye"})"); }, "Plant_Rye", "rye"},
        {"a plant without pictures",
         [](TempContent& c) { c.Write("Plants", "Plant_Bare", R"({"growthTimeInSeconds": 3})"); }, "Plant_Bare", "growthSprites"},
        {"a growth time of 0",
         [](TempContent& c) { c.Write("Plants", "Plant_Fast", R"({"growthSprites": ["f"], "growthTimeInSeconds": 0})"); },
         "Plant_Fast", "growthTimeInSeconds"},
        {"a produce time of 0",
         [](TempContent& c) { c.Write("Plants", "Plant_Busy", R"({"growthSprites": ["b"], "produceTimeInSeconds": 0})"); },
         "Plant_Busy", "produceTimeInSeconds"},
        {"yields out of order",
         [](TempContent& c) { c.Write("Plants", "Plant_Odd", R"({"growthSprites": ["o"], "yield_Main_Min": 3, "yield_Main_Max": 2})"); },
         "Plant_Odd", "yield_Main_Max"},
        {"a hop-back past the last picture",
         [](TempContent& c) { c.Write("Plants", "Plant_Hop", R"({"growthSprites": ["h"], "growthIndexToHopBackToOnProduce": 1})"); },
         "Plant_Hop", "growthIndexToHopBackToOnProduce"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, so one bad file cannot cause the error expected of
        // another.
        TempContent content;
        WriteStarter(content);
        c.write(content);
        engine::Content loader(content.root());
        try {
            // Only items are asked for, yet the plant cases must fail too, even for a plant that
            // no item links to. Loading the items therefore checks the plant records as well.
            loader.LoadAll<Item>("Items");
            // Reached only when nothing was thrown. The failure is noted and the loop goes on to
            // the remaining cases.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const engine::ContentError& e) {
            const std::string text = e.what();
            // The extension is part of the search, so a record name that merely appears in the
            // message does not satisfy it.
            EXPECT_NE(text.find(c.file + ".json"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
        }
        // Nothing of the failed load is kept.
        EXPECT_THROW(loader.LoadAll<Item>("Items"), engine::ContentError) << c.what;
    }
}

TEST(ItemRecords, ItemsAreEqualByIdAlone) {
    Item a;
    a.Id = "wheat";
    // The values differ on purpose, 1 here and 7 below, so equality can only come from the Id.
    a.value = 1;
    Item b;
    b.Id = "wheat";
    b.value = 7;
    Item c;
    c.Id = "barley";
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(nullptr));
    // Same takes two pointers, and either may be null: two nulls match, while a null and an item
    // do not, in either order.
    EXPECT_TRUE(Item::Same(nullptr, nullptr));
    EXPECT_FALSE(Item::Same(&a, nullptr));
    EXPECT_FALSE(Item::Same(nullptr, &a));
    EXPECT_TRUE(Item::Same(&a, &b));
    EXPECT_TRUE(Item::Same(&a, &a));
    // Equal items must have equal hashes, or a hash container would miss an item stored under
    // another record with the same Id. The hash must therefore leave out the value, which differs
    // here.
    EXPECT_EQ(std::hash<Item>()(a), std::hash<Item>()(b));
}
