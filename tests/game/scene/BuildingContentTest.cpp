// The building records of content/Buildings: the money rules the game relies on, the keys they
// build, the templates they name, and what a bad record gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/App.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/DoorFunctionality.h"
#include "game/farm/Manager.h"
#include "game/interface/LanguageHandler.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/scene/BuildingScene.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "tests/engine/platform/TestTempDir.h"

namespace {

namespace fs = std::filesystem;

// Returns a view of pointers, not copies: the records belong to the shared content, and two tests
// that ask for them look at the same objects.
std::span<const BuildingData* const> Records() { return engine::Content::Shared().LoadAll<BuildingData>("Buildings"); }

// True when something other than gold pays for the record: it is not for sale, or it has a special
// type. Either is enough, so a tile that is for sale but has a special type still counts, and its
// cost must be 0.
bool ItemPaid(const BuildingData& b) { return b.notPurchasable || b.specialBuildingType != SpecialBuildingType::None; }

TEST(BuildingContent, TheMoneyRulesHoldForEveryRecord) {
    // A lower bound, so new records need no change here. It also keeps the loops below from
    // passing on an empty list.
    ASSERT_GE(Records().size(), 31u);
    for (const BuildingData* b : Records()) {
        EXPECT_FALSE(b->isObject && b->notPurchasable) << b->name << ": an object is always bought with gold";
        if (b->isTile && ItemPaid(*b)) { EXPECT_EQ(b->cost, 0) << b->name << ": its item pays; no gold is refunded"; }
        if (b->isObject) { EXPECT_GT(b->cost, 0) << b->name; }
    }
    // The same link seen from the item's side. Item and building must point at each other, and the
    // pointers themselves are compared, so a second item with equal contents would not do.
    for (const Item* item : engine::Content::Shared().LoadAll<Item>("Items")) {
        if (!item->forBuilding) continue;
        const BuildingData* b = item->linkedBuilding.get();
        ASSERT_NE(b, nullptr) << item->Id;
        EXPECT_FALSE(b->isObject) << item->Id << " would place " << b->name << " without being used";
        EXPECT_EQ(b->linkedItem.get(), item) << item->Id << ": the tile links its item back";
    }
    // The check reports a clash by throwing, so a quiet return is the pass.
    EXPECT_NO_THROW(CheckBuildingContent(Records())) << "no two records lay one tile or share a key root";
}

TEST(BuildingContent, EveryKeyARecordBuildsIsInTheTable) {
    engine::TestWorld world;
    auto& language = world.scene().CreateObject("Language").AddComponent<LanguageHandler>();
    // The handler must have started before the lookups below can mean anything.
    ASSERT_TRUE(language.started);
    // Starts with two keys added by hand, whatever the records yield. Being a set, it keeps a key
    // that several records share just once, so a missing one is reported once.
    std::set<std::string> keys{"building.bagofdirt.title", "building.decoration"};
    for (const BuildingData* b : Records()) {
        // Called on the class, so this test needs no Manager in its world.
        const auto layer = Manager::MakeBuildingRefInTile(b);
        keys.insert(layer->titleKey);
        keys.insert(layer->destructionKey);
    }
    // An empty answer counts as a key that is not in the table.
    for (const std::string& key : keys) EXPECT_NE(language.GetTranslation(key), "") << key;
    // A bench shares the general decoration key for its removal instead of having one made from
    // its own name.
    EXPECT_EQ(Manager::MakeBuildingRefInTile(engine::Content::Shared().Find<BuildingData>("Buildings", "Bench"))->destructionKey,
              "building.decoration");
}

// Places a copy of each object record's template in a bare world and checks the parts it must
// carry. Tile records are skipped, since they have no template to place.
TEST(BuildingContent, EveryObjectTemplateIsABuildingOfItsKind) {
    engine::TestWorld world;
    for (const BuildingData* b : Records()) {
        if (!b->isObject) continue;
        engine::SceneObject& ob = world.scene().Instantiate(b->templateBuildingObject);
        EXPECT_NE(ob.GetComponent<BuildingRef>(), nullptr) << b->name;
        EXPECT_EQ(ob.layer(), 6) << b->name;
        const auto* collider = ob.GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr) << b->name;
        EXPECT_EQ(collider->size(), engine::Vec2(1.0f, 1.0f)) << b->name;
        // Four special kinds carry a tag of their own, and the rest keep this one, including
        // special kinds that reach the default case. A Keg record expects "Keg" and the bench
        // expects "Building". A new kind with its own tag needs a case here.
        const char* tag = "Building";
        switch (b->specialBuildingType) {
            case SpecialBuildingType::Keg: tag = "Keg"; break;
            case SpecialBuildingType::CookingPot: tag = "CookingPot"; break;
            case SpecialBuildingType::TreeTap: tag = "TreeTap"; break;
            case SpecialBuildingType::FishTrap: tag = "FishTrap"; break;
            default: break;
        }
        EXPECT_EQ(ob.tag(), tag) << b->name;
        // Compared for equality, so the test fails for a missing door on these two and also for a
        // door on another building.
        const bool door = b->name == "Storage" || b->name == "Worker Creator";
        EXPECT_EQ(ob.GetComponentInChildren<DoorFunctionality>() != nullptr, door) << b->name;
    }
}

// ---------------------------------------------------------------- bad records

// A content folder with one building file and the items it may name.
struct Folder {
    // Both uses declare the folder before the Content that reads it, so it is destroyed after the
    // reader.
    engine::test::TestTempDir dir;
    explicit Folder(const std::string& json) {
        // The folders come first, because opening a file for writing does not create its parent
        // directories.
        fs::create_directories(dir / "Buildings");
        fs::create_directories(dir / "Items");
        // The stream is a temporary that ends with the statement, which flushes and closes the
        // file. Both files are therefore complete on disk when the constructor returns.
        std::ofstream(dir / "Items" / "Sap.json") << R"({"Id": "sap"})";
        std::ofstream(dir / "Buildings" / "Bad.json") << json;
    }
};

TEST(BuildingContent, ABadRecordIsALoadErrorNamingItsFile) {
    // Each pair is a label for the failure message and the text of the record. The unknown item
    // fails because the folder defines only "sap"; the good record after the loop is the same
    // bench linked to "sap", and it loads.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"both object and tile", R"({"isObject": true, "isTile": true, "templateBuildingObject": "Bench", "buildingTile": "hedge", "tile_Building": true})"},
        {"neither", R"({"cost": 3})"},
        {"an object without its template", R"({"isObject": true})"},
        {"an unknown template", R"({"isObject": true, "templateBuildingObject": "Castle"})"},
        {"a tile without its tile", R"({"isTile": true, "tile_Flooring": true})"},
        {"a tile without a layer", R"({"isTile": true, "buildingTile": "path_Stone"})"},
        {"an unknown tile", R"({"isTile": true, "tile_Flooring": true, "buildingTile": "marble"})"},
        {"a water tile no rule tile file defines",
         R"({"isTile": true, "tile_Ground": true, "buildingTile": "pond", "waterLayerTile": "SwampWater"})"},
        {"a cost below 0", R"({"isObject": true, "templateBuildingObject": "Bench", "cost": -1})"},
        {"an unknown item", R"({"isObject": true, "templateBuildingObject": "Bench", "linkedItem": "honey"})"},
        {"an unknown field", R"({"isObject": true, "templateBuildingObject": "Bench", "price": 4})"},
        {"an unknown kind", R"({"isObject": true, "templateBuildingObject": "Bench", "specialBuildingType": "Castle"})"},
    };
    for (const auto& [what, json] : cases) {
        Folder f(json);
        // Each case reads its folder through its own Content, not the shared one, so no record
        // from another case or from the game is in play.
        engine::Content content(f.dir.path());
        try {
            content.LoadAll<BuildingData>("Buildings");
            // Reached only if loading did not throw. It marks the test failed and lets the loop go
            // on to the other cases. An exception of a type other than ContentError is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << what << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << what << ": " << e.what();
        }
    }
    Folder good(R"({"isObject": true, "templateBuildingObject": "Bench", "linkedItem": "sap"})");
    engine::Content content(good.dir.path());
    EXPECT_EQ(content.LoadAll<BuildingData>("Buildings").size(), 1u);
}

TEST(BuildingContent, TwoRecordsLayingOneTileOrSharingAKeyRootAreRefused) {
    // Two records made in memory, without files. The messages below show that name gives the file
    // and buildingName the key root.
    BuildingData a, b;
    a.name = a.buildingName = "Hedge";
    b.name = b.buildingName = "Tall Hedge";
    a.buildingTile = b.buildingTile = BuildingCatalogue::Tile("hedge");
    // Holds pointers, so the changes made to b further down are seen by the second check without
    // building the list again.
    std::vector<const BuildingData*> both{&a, &b};
    try {
        CheckBuildingContent(both);
        ADD_FAILURE() << "one tile, two records";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Buildings/Hedge.json and Buildings/Tall Hedge.json lay the same tile 'hedge'");
    }
    // The tiles must differ now, or the first clash would be reported again. "Hedge" and "Hedge_2"
    // then both come down to the root 'building.hedge': the case is lowered and the "_2" does not
    // count.
    b.buildingTile = BuildingCatalogue::Tile("wall_Stone");
    b.name = "Hedge 2";
    b.buildingName = "Hedge_2";
    try {
        CheckBuildingContent(both);
        ADD_FAILURE() << "one key root, two records";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Buildings/Hedge.json and Buildings/Hedge 2.json share the key root 'building.hedge'");
    }
}

}  // namespace
