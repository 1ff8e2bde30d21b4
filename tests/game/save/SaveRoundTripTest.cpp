// A farm saved to its slot comes back in a new scene as it was, and plays on.
#include <gtest/gtest.h>

#include "SaveFarm.h"
#include "SaveTestElements.h"
#include "engine/platform/Files.h"
#include "game/save/SaveFileFormat.h"
#include "game/save/SaveSystem.h"

namespace {

using namespace savetest;

// Compares element by element, so a failure names what came back changed.
void ExpectSameFarm(const R::SaveObject& a, const R::SaveObject& b) {
    EXPECT_EQ(a.saveGoldAmount, b.saveGoldAmount);
    EXPECT_EQ(a.playerSetFarmName, b.playerSetFarmName);
    EXPECT_EQ(a.saveCurrentBounds, b.saveCurrentBounds);
    EXPECT_EQ(a.saveFilledTilesList, b.saveFilledTilesList);
    EXPECT_EQ(a.saveCropTilesList, b.saveCropTilesList);
    EXPECT_EQ(a.saveMarkedTiles, b.saveMarkedTiles);
    EXPECT_EQ(a.saveRegrowthDataTiles, b.saveRegrowthDataTiles);
    EXPECT_EQ(a.saveProducerCountTiles, b.saveProducerCountTiles);
    EXPECT_EQ(a.saveFertilizerInfo, b.saveFertilizerInfo);
    EXPECT_EQ(a.saveTileDatasList, b.saveTileDatasList);
    EXPECT_EQ(a.savePlantDatasList, b.savePlantDatasList);
    EXPECT_EQ(a.saveBuildingInfoDatasList, b.saveBuildingInfoDatasList);
    EXPECT_EQ(a.saveLittleGuysList, b.saveLittleGuysList);
    EXPECT_EQ(a.saveInventoryInfoList, b.saveInventoryInfoList);
    EXPECT_EQ(a.saveCarryItemsList, b.saveCarryItemsList);
    EXPECT_EQ(a.saveAvailableItemsInShop, b.saveAvailableItemsInShop);
    EXPECT_EQ(a.saveShopInteractedsList, b.saveShopInteractedsList);
    EXPECT_EQ(a.saveCosmeticsUnlockedList, b.saveCosmeticsUnlockedList);
    EXPECT_EQ(a.saveAllUnlockedItemsList, b.saveAllUnlockedItemsList);
    EXPECT_EQ(a.saveAchievementInfosList, b.saveAchievementInfosList);
    EXPECT_EQ(a.saveAnimalInfos, b.saveAnimalInfos);
    EXPECT_EQ(a.saveDeliveryInfos, b.saveDeliveryInfos);
    EXPECT_EQ(DifferingElements(a, b), std::vector<int>{});
}

TEST(SaveRoundTrip, ASavedFarmComesBackInANewSceneAsItWas) {
    for (const bool onTheMainThread : {false, true}) {
        SCOPED_TRACE(onTheMainThread ? "encoded on the main thread" : "encoded on a worker");
        TempFolder folder;
        const RoundTrip trip = SaveAndRestore(folder, onTheMainThread);
        // The filled farm really holds what the round trip is about.
        ASSERT_GE(trip.before.saveLittleGuysList->size(), 3u);
        ASSERT_GE(trip.before.savePlantDatasList->size(), 4u);
        ASSERT_GE(trip.before.saveBuildingInfoDatasList->size(), 5u);
        // The two wheat stacks merge into one entry (the seed in hand keeps an empty stack).
        const auto& inventory = *trip.before.saveInventoryInfoList;
        const auto wheat = std::find_if(inventory.begin(), inventory.end(),
                                        [](const R::SaveInventoryInfo& e) { return e.id == std::string("wheat"); });
        ASSERT_NE(wheat, inventory.end());
        EXPECT_EQ(wheat->amount, 8);
        EXPECT_EQ(std::count_if(inventory.begin(), inventory.end(),
                                [](const R::SaveInventoryInfo& e) { return e.id == std::string("wheat"); }),
                  1);
        // The shop's unlocked seed and hat, and the entries looked at (buildings first).
        EXPECT_EQ(trip.before.saveCosmeticsUnlockedList, std::optional(std::vector<std::int32_t>{3}));
        EXPECT_EQ(trip.before.saveShopInteractedsList,
                  std::optional(std::vector<R::SaveShopInteractedWith>{
                      {std::string("Bench"), false}, {std::string("Sprinkler"), false}, {std::string("kale_seed"), true}}));
        const auto& offer = *trip.before.saveAvailableItemsInShop;
        EXPECT_NE(std::find(offer.begin(), offer.end(), std::string("kale_seed")), offer.end());
        EXPECT_NE(std::find(offer.begin(), offer.end(), std::string("hat_top")), offer.end());
        // The kale and the carried sap, and what the bought cell's tree dropped.
        ASSERT_GE(trip.before.saveCarryItemsList->size(), 2u);
        // The goal reached, the counted statistics and one state per achievement tile.
        EXPECT_EQ(trip.before.saveCurrentProgressLvl, 2);
        const auto& stats = *trip.before.saveAchievementStats;
        EXPECT_EQ(stats.size(), static_cast<std::size_t>(kAchievementStatCount));
        EXPECT_NE(std::find(stats.begin(), stats.end(), R::AchieveStat{static_cast<int>(AchievementStat::weedsPulled), 30}),
                  stats.end());
        const auto& states = *trip.before.saveAchievementInfosList;
        EXPECT_GT(states.size(), 20u);
        EXPECT_NE(std::find(states.begin(), states.end(), R::SaveAchievementsInfo{std::string("WEEDS_25"), true, true}),
                  states.end());
        EXPECT_NE(std::find(states.begin(), states.end(), R::SaveAchievementsInfo{std::string("WEEDS_500"), false, false}),
                  states.end());
        // The keg's unit, the drone's seed and pause, the heap's organics as stock.
        const auto& buildings = *trip.before.saveBuildingInfoDatasList;
        const auto kegRow = std::find_if(buildings.begin(), buildings.end(),
                                         [](const R::SaveBuildingInfo& b) { return b.b_Name == std::string("Keg"); });
        ASSERT_NE(kegRow, buildings.end());
        EXPECT_TRUE(kegRow->special_wassupplied);
        EXPECT_TRUE(kegRow->special_KegLockedForProduction);
        EXPECT_EQ(kegRow->special_RemainingProduceCount, 2);
        EXPECT_EQ(kegRow->internalItemID, std::string("kale_juice"));
        EXPECT_EQ(kegRow->special_lockedItemHoldingRecipe, std::string("kale_juice"));
        const auto droneRow = std::find_if(buildings.begin(), buildings.end(),
                                           [](const R::SaveBuildingInfo& b) { return b.b_Name == std::string("Seed Drone"); });
        ASSERT_NE(droneRow, buildings.end());
        EXPECT_TRUE(droneRow->autoSeederPaused);
        EXPECT_EQ(droneRow->internalItemID, std::string("wheat_seed"));
        const auto organics = std::find_if(inventory.begin(), inventory.end(),
                                           [](const R::SaveInventoryInfo& e) { return e.id == std::string("organics"); });
        ASSERT_NE(organics, inventory.end());
        EXPECT_EQ(organics->amount, 2);
        // The hive's level, pollen and half-full frame.
        const auto hiveRow = std::find_if(buildings.begin(), buildings.end(),
                                          [](const R::SaveBuildingInfo& b) { return b.b_Name == std::string("Large Beehive"); });
        ASSERT_NE(hiveRow, buildings.end());
        EXPECT_EQ(hiveRow->special_Lvl, 1);
        EXPECT_EQ(hiveRow->special_HoneyFramesActive, 2);
        EXPECT_EQ(hiveRow->special_itemsWaitingForHarvest, std::optional(std::vector<R::Text>{"forest_honey"}));
        ASSERT_TRUE(hiveRow->special_SavedHoneyFrameData && hiveRow->special_SavedHoneyFrameData->size() == 3u);
        EXPECT_EQ((*hiveRow->special_SavedHoneyFrameData)[1], (R::SaveHoneyFrameData{0.5f, true, 1}));
        EXPECT_EQ(hiveRow->special_StoredPollen->size(), 2u);
        // The creator's sides as stock, and the first worker's hat.
        for (const auto& [id, amount] : {std::pair{"gear", 1}, std::pair{"oats", 2}}) {
            const auto side = std::find_if(inventory.begin(), inventory.end(),
                                           [id](const R::SaveInventoryInfo& e) { return e.id == std::string(id); });
            ASSERT_NE(side, inventory.end()) << id;
            EXPECT_EQ(side->amount, amount) << id;
        }
        const auto& guys = *trip.before.saveLittleGuysList;
        const auto ada = std::find_if(guys.begin(), guys.end(),
                                      [](const R::SaveLittleGuyInfo& g) { return g.guyName == std::string("Ada"); });
        ASSERT_NE(ada, guys.end());
        EXPECT_TRUE(ada->hasHat);
        EXPECT_EQ(ada->hatID, 3);
        // The named hen, then the duckling being named and the egg's hatchling, both without a
        // name; the goose on its way in a slot of its own.
        const auto& animals = *trip.before.saveAnimalInfos;
        ASSERT_EQ(animals.size(), 3u);
        EXPECT_EQ(animals[0].animalName, std::optional<std::string>("Henrietta"));
        EXPECT_FLOAT_EQ(animals[0].growth, 1.0f);
        EXPECT_EQ(animals[1].animalName, std::nullopt);
        EXPECT_EQ(animals[2].animalName, std::nullopt);
        EXPECT_EQ(animals[2].growth, 0.0f);
        EXPECT_EQ(animals[2].id, animals[1].id);
        const auto& deliveries = *trip.before.saveDeliveryInfos;
        ASSERT_EQ(deliveries.size(), 3u);
        EXPECT_EQ(std::count_if(deliveries.begin(), deliveries.end(),
                                [](const R::SaveDeliveryInfo& d) { return d.deliveryTimeRemaining == 0.0f && d.animalIndex == 2; }),
                  1);
        // ---- tutorials: one finished flag per hint, the start hint's set.
        EXPECT_EQ(trip.before.saveTutorialsCompleteList, std::vector<bool>{true});
        // ---- end of tutorials
        ExpectSameFarm(trip.before, trip.after);
    }
}

TEST(SaveRoundTrip, TheRestoredFarmPlaysOnAndItsNextAutosaveLoads) {
    TempFolder folder;
    SaveAndRestore(folder, false, [&](TinyFarm& farm) {
        Manager& m = farm.manager();
        ASSERT_TRUE(m.Started());
        ASSERT_TRUE(StepUntil(farm, [&] { return m.graphScannedAtStart; }));
        // A restored worker walks to the wheat, waters it, and the wheat grows.
        const auto& wheat = m.GetFarmTileAt(2, 2);
        wheat->isWatered = false;
        // Its harvest mark lifted: a marked crop is cleared by the first worker whose decision
        // reaches the marks, ripe or not, and the waiting honey's collection moves that earlier.
        wheat->isMarkedForHarvest = false;
        const float grown = wheat->growthAmount;
        LittleGuy& ada = *m.littleGuys.front();
        ASSERT_EQ(ada.playerSetName, "Ada");
        ada.SetTask({2, 2}, TasksToAccomplish::Water, 1.5f);
        EXPECT_TRUE(StepUntil(farm, [&] { return wheat->isWatered; }, 1200)) << "the worker never watered the wheat";
        EXPECT_TRUE(StepUntil(farm, [&] { return wheat->growthAmount > grown; }, 200)) << "the wheat never grew";

        m.autoSaveTimer = m.autoSaveFrequency;
        const std::string slot = Save(farm).SlotFilePath(0);
        const auto before = engine::Files::ReadAllBytes(slot);
        farm.Step();
        EXPECT_TRUE(SaveManager::saving);
        StepUntil(farm, [] { return !SaveManager::saving; });
        const auto after = engine::Files::ReadAllBytes(slot);
        ASSERT_TRUE(after);
        EXPECT_NE(*before, *after);
        const auto record = SaveFileFormat::Decode(*after, SaveSystem::GetEncryptionKey());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->playerSetFarmName, std::optional<std::string>("Round Trip Acres"));
    });
}

}  // namespace
