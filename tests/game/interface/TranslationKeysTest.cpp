/*
 * Turns item, building and hat names into translation keys and compares them with fixed results.
 * An item name takes two routes: ItemBaseName gives one key for the whole name, while ItemKeys
 * uses the planting and crafting flags to split it into a base key and a label key. The calls need
 * no world and no loaded table.
 */
#include "game/interface/TranslationKeys.h"

#include <gtest/gtest.h>

#include <string>

TEST(TranslationKeys, ItemKeysInBothForms) {
    struct Case {
        const char* name;
        bool forPlanting;
        bool forCrafting;
        const char* baseName;  // the one-key form
        const char* base;      // the two-key form
        const char* label;
    };
    // Words are removed wherever they occur, not only as whole words: "Wheat Seeds" keeps its "s",
    // and "Cleaf Sapling" shrinks to "c". The one-key form keeps product words such as "jam",
    // which the two-key form moves to the label. With neither flag set the label is empty.
    const Case cases[] = {
        {"Apple Sapling", true, false, "item.apple", "item.apple", "label.sapling"},
        {"Strawberry Jam", false, true, "item.strawberryjam", "item.strawberry", "label.jam"},
        {"Blueberry Seed", true, false, "item.blueberry", "item.blueberry", "label.seed"},
        {"Wheat Seeds", true, false, "item.wheats", "item.wheats", "label.seed"},
        {"Apple JUICE", false, true, "item.applejuice", "item.apple", "label.juice"},  // any case
        {"apple juice", false, true, "item.applejuice", "item.apple", "label.juice"},
        {"Grape Jelly", false, true, "item.grapejelly", "item.grape", "label.jelly"},
        {"Tea Leaf", false, false, "item.tea", "item.tea", ""},
        {"Cleaf Sapling", false, false, "item.c", "item.c", ""},
        {"Oak Sapling", true, false, "item.oak", "item.oak", "label.sapling"},
        {"Jam Seed", true, false, "item.jam", "item.", "label.seed"},  // a seed keeps "label.seed"
        {"Rose_2 Seed", true, false, "item.rose_2", "item.rose_2", "label.seed"},
        {"Honey", false, false, "item.honey", "item.honey", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslationKeys::ItemBaseName(c.name), c.baseName) << c.name;
        // Both outputs start with a leftover value, so an expected empty label shows that ItemKeys
        // really cleared it.
        std::string base = "stale";
        std::string label = "stale";
        TranslationKeys::ItemKeys(c.name, c.forPlanting, c.forCrafting, base, label);
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(label, c.label) << c.name;
    }
}

TEST(TranslationKeys, TheOneKeyFormRemovesItsWordsInOrder) {
    // "seed" goes before "leaf": "seleafed" loses "leaf" only after "seed" failed to match.
    EXPECT_EQ(TranslationKeys::ItemBaseName("Seleafed"), "item.seed");
    // Spaces go before "leaf", so a leaf split by a space is still found.
    EXPECT_EQ(TranslationKeys::ItemBaseName("Le af"), "item.");
    // "sapling" is looked for before the spaces go, so the word formed by joining the halves
    // stays.
    EXPECT_EQ(TranslationKeys::ItemBaseName("Sap ling"), "item.sapling");
}

TEST(TranslationKeys, BuildingKeys) {
    // Spaces, underscores and digits are dropped and the rest is lower-cased, so numbered variants
    // of a building share one key.
    EXPECT_EQ(TranslationKeys::BuildingName("Tree_Tap 2"), "building.treetap");
    EXPECT_EQ(TranslationKeys::BuildingName("Tree_Tap 2") + ".title", "building.treetap.title");
    EXPECT_EQ(TranslationKeys::BuildingName("Bee Hive_2"), "building.beehive");
    EXPECT_EQ(TranslationKeys::BuildingName("Keg9_0"), "building.keg");
    // Only the exact text "A Decoration." leads to the shared key; a different case or an empty
    // description gives the building's own key.
    EXPECT_EQ(TranslationKeys::BuildingDescription("A Decoration.", "building.bench"), "building.decoration");
    EXPECT_EQ(TranslationKeys::BuildingDescription("A decoration.", "building.bench"), "building.bench.description");
    EXPECT_EQ(TranslationKeys::BuildingDescription("", "building.keg"), "building.keg.description");
}

TEST(TranslationKeys, HatKeys) {
    // Hat names are only lower-cased; unlike in item keys, the space stays.
    EXPECT_EQ(TranslationKeys::Cosmetic("Straw Hat"), "cosmetic.straw hat");
    EXPECT_EQ(TranslationKeys::Cosmetic("BEANIE"), "cosmetic.beanie");
}
