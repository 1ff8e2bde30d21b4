// The Manager's key builders on records, the bindings they add and the number texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/text/RichText.h"
#include "game/farm/Manager.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"

namespace {

// The name also serves as the Id. The two flags mark an item as something to plant or to craft
// with, and the key builders' results below differ with them.
Item MakeItem(const char* name, bool forPlanting, bool forCrafting) {
    Item item;
    item.Id = name;
    item.itemName = name;
    item.forPlanting = forPlanting;
    item.forCrafting = forCrafting;
    return item;
}

}  // namespace

TEST(ManagerTexts, ItemKeysFromTheRecord) {
    const Item sapling = MakeItem("Apple Sapling", true, false);
    const Item jam = MakeItem("Strawberry Jam", false, true);
    const Item leaf = MakeItem("Mint Leaf", false, false);
    std::string base;
    std::string label;
    EXPECT_EQ(Manager::ReturnItemBaseName(&sapling), "item.apple");
    Manager::ReturnBaseNSecondaryTranslateKeys(&sapling, base, label);
    EXPECT_EQ(base, "item.apple");
    EXPECT_EQ(label, "label.sapling");
    // The two builders treat a crafting item differently: the base name keeps both words, while
    // the pair below splits the last word off into a label. For the sapling both give the same
    // base.
    EXPECT_EQ(Manager::ReturnItemBaseName(&jam), "item.strawberryjam");
    Manager::ReturnBaseNSecondaryTranslateKeys(&jam, base, label);
    EXPECT_EQ(base, "item.strawberry");
    EXPECT_EQ(label, "label.jam");
    // The label still holds the jam's value here, so the empty result shows that the call clears
    // it for an item with neither flag.
    Manager::ReturnBaseNSecondaryTranslateKeys(&leaf, base, label);
    EXPECT_EQ(base, "item.mint");
    EXPECT_EQ(label, "");
    // A null record throws in both builders instead of giving an empty key that would be looked up
    // later.
    EXPECT_THROW(Manager::ReturnItemBaseName(nullptr), engine::NullReference);
    EXPECT_THROW(Manager::ReturnBaseNSecondaryTranslateKeys(nullptr, base, label), engine::NullReference);
}

TEST(ManagerTexts, BuildingAndHatKeysFromTheRecord) {
    BuildingData bench;
    bench.description = "A Decoration.";
    BuildingData keg;
    keg.description = "Turns fruit into juice.";
    // Underscore, space and digit are dropped and the rest is lowered, so "Tree_Tap 2" becomes
    // building.treetap. The caller adds the ending, such as .title.
    const std::string first = Manager::BuildingNameToTranslatorString("Tree_Tap 2");
    EXPECT_EQ(first + ".title", "building.treetap.title");
    // This description leads to one shared key and ignores the building's own, while the keg's
    // ordinary text gives its own key with .description added.
    EXPECT_EQ(Manager::BuildingDescriptionKeyFromFirstKey(&bench, "building.bench"), "building.decoration");
    EXPECT_EQ(Manager::BuildingDescriptionKeyFromFirstKey(&keg, "building.keg"), "building.keg.description");
    CosmeticData hat;
    hat.cosmeticName = "Top Hat";
    // Starting from "x" shows that both strings are written, even where the result is empty.
    std::string base = "x";
    std::string second = "x";
    Manager::ReturnCosmeticTranslateKeys(&hat, base, second);
    // A hat's name is lowered but keeps its space, unlike a building's.
    EXPECT_EQ(base, "cosmetic.top hat");
    EXPECT_EQ(second, "");
    EXPECT_THROW(Manager::BuildingDescriptionKeyFromFirstKey(nullptr, "b"), engine::NullReference);
}

TEST(ManagerTexts, BindingsAreAddedOnceAndReusedByLaterCalls) {
    engine::TestWorld world;
    auto& o = world.scene().CreateObject("Title");
    auto& text = o.AddComponent<engine::RichText>();
    const Item seed = MakeItem("Blueberry Seed", true, false);
    Translator* first = nullptr;
    // The call returns the base key and hands back, through its last argument, the Translator on
    // the text's own object.
    EXPECT_EQ(Manager::ReturnItem(&seed, &text, first), "item.blueberry");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->storeBaseKey, "item.blueberry");
    EXPECT_EQ(first->partTwoKey, "label.seed");
    Translator* second = nullptr;
    // This call finds the Translator added before and rewrites both of its keys. If label.seed
    // stayed behind, the error text would have the seed's label attached.
    EXPECT_EQ(Manager::ReturnKeyTranslation("error.nomoney", &text, second), "error.nomoney");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->storeBaseKey, "error.nomoney");
    EXPECT_EQ(second->partTwoKey, "");
    EXPECT_EQ(o.GetComponents<Translator>().size(), 1u);
    Translator* none = nullptr;
    EXPECT_THROW(Manager::ReturnKeyTranslation("error.nomoney", nullptr, none), engine::NullReference);
}

TEST(ManagerTexts, TextCheckerUsesTheSceneColours) {
    engine::TestWorld world;
    Manager::ResetStatics();
    Manager& manager = world.scene().CreateObject("Manager").AddComponent<Manager>();
    // The colours are written out as two hex digits per channel. A channel of 0.5 is 127.5 of 255
    // and comes out as 7F, so it is rounded down.
    manager.ui_costColor = engine::Color(1.0f, 1.0f, 0.0f, 1.0f);
    manager.ui_highlightedColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    std::string marked;
    std::string plain;
    // 2750 is 2.75 thousands, shown to one decimal as 2.8 with a smaller K.
    manager.TextChecker(2750, marked, plain);
    EXPECT_EQ(plain, "2.8<size=35>K</size>");
    EXPECT_EQ(marked, "<color=#FFFF00FF>2.8<color=#7F7F7FFF><size=35>K</size></color>");
    // The same strings are passed again, so they must be replaced and not added to. Below a
    // thousand there is no suffix and no second colour.
    manager.TextChecker(999, marked, plain);
    EXPECT_EQ(marked, "<color=#FFFF00FF>999");
}
