// The snapshot: the grid walk's aligned lists, which elements each record fills, and the
// sections' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "SaveFarm.h"
#include "SaveTestElements.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Slider.h"
#include "game/world/AudioManager.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace savetest;

// Searches the list for the record of one cell and returns null when the cell has none. The list
// itself must be present, and the pointer is valid only as long as the snapshot that owns the
// list.
template <class T>
const T* RecordAt(const R::List<T>& list, int x, int y) {
    for (const T& r : *list)
        if (r.tilePos == engine::Vec2i(x, y)) return &r;
    return nullptr;
}

TEST(SaveSnapshot, TheGridWalkListsEveryCellInStepWithItsRecords) {
    TinyFarm farm;
    Manager& m = farm.manager();
    FillFarm(farm);
    // A cell the tilemap holds beyond the grid, a tile building on a floor, and a crop under
    // an object that is no tree tap.
    m.farmTilemap->SetTile(engine::Vec3i(8, 0, 0), Save(farm).forestTile);
    m.PlaceBuilding(*m.GetFarmTileAt(1, 4), Building("Wooden Fence"), true, true);
    // The pot shares its cell with kale. The table below expects the crop's record there and no
    // building record.
    m.CreateBuilding(m.GetFarmTileAt(1, 2), Building("Flower Pot"));
    const R::SaveObject o = Snapshot(farm);

    // 9 x 6 cells, column by column: entry k of every list is cell (k / 6, k % 6).
    constexpr int kCells = 9 * 6;
    // The sizes are asserted first because the lists are indexed by cell number without further
    // checks.
    for (const auto* list : {&o.saveFilledTilesList, &o.saveCropTilesList, &o.saveMarkedTiles, &o.saveRegrowthDataTiles,
                             &o.saveProducerCountTiles})
        ASSERT_EQ((*list)->size(), static_cast<std::size_t>(kCells));
    ASSERT_EQ(o.saveFertilizerInfo->size(), static_cast<std::size_t>(kCells));
    // The grid is 6 cells high, so k = 14 is cell (2, 2).
    for (int k = 0; k < kCells; ++k) EXPECT_EQ((*o.saveFertilizerInfo)[k].tilePos, engine::Vec2i(k / 6, k % 6));
    EXPECT_EQ(o.saveCurrentBounds, engine::Box3i(0, 0, 0, 9, 6, 1));

    // Crop numbers count the plant records from 1, in walk order.
    std::vector<int> numbers;
    // 0 marks a cell without a plant record. Any other number n refers to entry n - 1 of
    // savePlantDatasList.
    for (int n : *o.saveCropTilesList)
        if (n != 0) numbers.push_back(n);
    std::vector<int> expected(o.savePlantDatasList->size());
    // Comparing with 1, 2, 3 and so on up to the record count rules out gaps, repeats and plant
    // records that no cell refers to.
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(numbers, expected);

    // One expected row per kind of cell. A null name means that part is absent, and fl_I and bu_I
    // are compared only where a tile record exists.
    struct Cell {
        int x, y;
        int filled;
        bool tileRecord;
        int fl_I, bu_I;  // when it has a tile record
        const char* crop;
        const char* weed;
        const char* building;
        int fertilizer;
    };
    const Cell cells[] = {
        {8, 0, 0, false, 0, 0, nullptr, nullptr, nullptr, 0},                     // outside the grid
        {0, 0, 0, false, 0, 0, nullptr, nullptr, nullptr, 0},                     // forest
        {1, 1, 1, true, -1, -1, nullptr, nullptr, nullptr, 0},                    // bought grass
        {0, 2, 1, true, -1, -1, nullptr, nullptr, nullptr, 0},                    // bought from the forest
        {2, 2, 1, true, -1, -1, "Plant_Wheat", nullptr, nullptr, 0},              // a crop
        {3, 2, 1, true, -1, -1, "Plant_Barley", "Weed_Dandelion", nullptr, 2},    // crop, weed, fertiliser
        {4, 3, 1, true, -1, -1, nullptr, "Weed_Thistle", nullptr, 0},             // a weed alone
        {1, 4, 1, true, -1, 7, nullptr, nullptr, nullptr, 0},                     // a fence on a floor
        {3, 4, 1, true, 5, -1, nullptr, nullptr, "Bench", 0},                     // a bench on a floor
        {4, 2, 1, true, -1, -1, "Tree_Oak", nullptr, "Tree Tap", 0},              // a tapped tree
        {1, 2, 1, true, -1, -1, "Plant_Kale", nullptr, nullptr, 0},               // a pot over a crop
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.x << ", " << c.y << ")");
        // Cell (3, 2) is entry 20. Cell (8, 0) is entry 48: it still has a place in every aligned
        // list, but is saved as unfilled with no tile record.
        const int k = c.x * 6 + c.y;
        EXPECT_EQ((*o.saveFilledTilesList)[k], c.filled);
        EXPECT_EQ((*o.saveFertilizerInfo)[k].type, c.fertilizer);
        const R::SaveTileInfo* tile = RecordAt(o.saveTileDatasList, c.x, c.y);
        ASSERT_EQ(tile != nullptr, c.tileRecord);
        if (tile) {
            EXPECT_EQ(tile->fl_I, c.fl_I);
            EXPECT_EQ(tile->bu_I, c.bu_I);
        }
        const int n = (*o.saveCropTilesList)[k];
        const R::SavePlantInfo* plant = n ? &(*o.savePlantDatasList)[n - 1] : nullptr;
        // No plant and a plant without this name both become an empty string. That matters for the
        // weed alone, which has a plant record with w_Name set and p_Name absent.
        EXPECT_EQ(plant && plant->p_Name ? plant->p_Name->c_str() : std::string(), c.crop ? c.crop : "");
        EXPECT_EQ(plant && plant->w_Name ? plant->w_Name->c_str() : std::string(), c.weed ? c.weed : "");
        const R::SaveBuildingInfo* building = RecordAt(o.saveBuildingInfoDatasList, c.x, c.y);
        EXPECT_EQ(building ? building->b_Name->c_str() : std::string(), c.building ? c.building : "");
    }
    EXPECT_EQ(RecordAt(o.saveBuildingInfoDatasList, 4, 2)->specialBuildingType, 1);
    EXPECT_TRUE((*o.saveMarkedTiles)[2 * 6 + 2]);
    // A placed seed keeps its record, with no regrowths counted until it is planted.
    const R::SavePlantInfo& kale = (*o.savePlantDatasList)[(*o.saveCropTilesList)[1 * 6 + 2] - 1];
    EXPECT_FALSE(kale.plntd);
    EXPECT_EQ(kale.regrowths, 0);
}

TEST(SaveSnapshot, AnItemAWorkerCarriesIsSavedWhereTheWorkerIs) {
    TinyFarm farm;
    Manager& m = farm.manager();
    LittleGuy& guy = *m.littleGuys.front();
    guy.transform().SetPosition(engine::Vec3(2.5f, 3.5f, 0.0f));
    engine::SceneObject* held = m.SpawnItem(engine::Vec3(0, 0, 0), nullptr, ItemOf("wheat"));
    held->SetParent(&guy.object(), false);
    // The offset lifts the item to y = 4.3 in the world. The record must hold the worker's own
    // position, 3.5, while the loose item below keeps the position it was spawned at.
    held->transform().SetLocalPosition(engine::Vec3(0.0f, 0.8f, 0.0f));
    m.SpawnItem(engine::Vec3(4.25f, 1.5f, 0.0f), nullptr, ItemOf("kale"));
    const R::SaveObject o = Snapshot(farm);
    ASSERT_EQ(o.saveCarryItemsList->size(), 2u);
    // In the order the pooled objects were made.
    EXPECT_EQ((*o.saveCarryItemsList)[0], (R::SaveCarryItems{std::string("wheat"), {2.5f, 3.5f, 0.0f}}));
    EXPECT_EQ((*o.saveCarryItemsList)[1], (R::SaveCarryItems{std::string("kale"), {4.25f, 1.5f, 0.0f}}));
}

// Every element a record is filled from changes with its source; every other keeps its default.
TEST(SaveSnapshot, EachRecordFillsExactlyItsElements) {
    TinyFarm farm;
    Manager& m = farm.manager();
    SaveManager& save = Save(farm);
    FillFarm(farm);
    // Every source away from its default.
    for (bool* flag : {&m.saveShowListTut, &m.saveRightClickTut, &m.savedFPS, &m.vsyncEnable, &m.seedTutorialPart1,
                       &m.seedTutorialPart2, &m.windowed, &m.fullScreen, &m.interactedWithFellaCreator,
                       &m.startedProductionOfFellaCreator, &m.muteMasterOnUnfocus, &m.muteMusicOnUnfocus,
                       &m.muteSFXOnUnfocus, &m.muteWeatherOnUnfocus, &m.hasShownEarlyDemoPopup, &m.areaPlant,
                       &m.panCameraWithEdge, &m.tutorial_buildMoveDone, &m.tutorial_buildDestructionDone,
                       &m.tutorial_axeExpandDone, &m.tutorial_sickleHarvestDone, &m.tutorial_markForHarvestDone})
        *flag = true;
    m.forcedTopMost = true;
    m.saveFPSIndex = 3;
    m.saveSeedIndex = 2;
    m.currentStripType = StripType::Vertical;
    // As with the other values here, what matters is that they are not the defaults: an element
    // whose source was left at its default would not show up as different.
    m.anchorPos = {0.25f, 0.75f};
    m.windowWidthPercent = 0.6f;
    m.windowHeightPercent = 0.7f;
    m.amountOfItemsToBuy = 4;
    m.currentMonitor = 1;
    m.inventoryTabSelected = 2;
    m.shopTabSelected = 3;
    m.Settings_UiScale->SetValue(0.5f);
    AudioManager& audio = *AudioManager::instance();
    audio.masterVol = 0.9f;
    audio.musicVol = 0.8f;
    audio.sfxVol = 0.7f;
    audio.weatherVol = 0.6f;
    // The second member is the one that ends up in saveTutorialsCompleteList, so these two entries
    // give true, false at the end of the test.
    save.tutorials = {{false, true, nullptr}, {false, false, nullptr}};
    save.achievementStatsToTrack = {{0, 4}, {5, 60}};
    // Codes unlike the scene's, for every binding.
    for (KeyID id = KeyID::inventory; id <= KeyID::journal; id = static_cast<KeyID>(static_cast<int>(id) + 1))
        save.HotKeyFor(id)->keycode = static_cast<engine::KeyCode>(200 + static_cast<int>(id));

    farm.Step(5);  // some play time
    bool main = false, menu = false, complete = false;
    const auto records = save.NewSave(main, menu, complete);
    // The flag is static and outlives this farm, so it is cleared here to keep it from carrying
    // over into later tests.
    SaveManager::saving = false;
    ASSERT_TRUE(main && menu && complete);

    // Built in ascending order for a direct comparison with DifferingElements: 10 + 15 + 16 + 12 =
    // 53. Both a missing element and an unexpected one make it fail.
    std::vector<int> settings;
    for (int e = 0; e <= 9; ++e) settings.push_back(e);
    for (int e : {13, 14, 16, 17, 18, 19, 21, 25, 38, 39, 40, 41, 43, 44, 45}) settings.push_back(e);
    for (int e = 60; e <= 75; ++e) settings.push_back(e);
    for (int e : {78, 83, 85, 95, 96, 97, 98, 99, 102, 103, 104, 105}) settings.push_back(e);
    EXPECT_EQ(settings.size(), 53u);
    EXPECT_EQ(DifferingElements(*records[1], R::SaveObject{}), settings);

    // The slot record's 71 elements, the ponds' 101 among them (the starting pond).
    std::vector<int> slot;
    const std::vector<int> notInSlot = {10, 11, 12, 13, 14, 16, 17, 18, 19, 27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 56};
    // 91 elements from 15 to 105, less the 15 excluded ones in that range and less 95-99, leaves
    // 71. The two records overlap: the volumes 38-41 and key codes 60-75 are in both, while 10-12
    // and the older arrays 29-37 are in neither.
    for (int e = 15; e < 106; ++e)
        if (std::find(notInSlot.begin(), notInSlot.end(), e) == notInSlot.end() && (e < 95 || e > 99)) slot.push_back(e);
    EXPECT_EQ(slot.size(), 71u);
    EXPECT_EQ(DifferingElements(*records[0], R::SaveObject{}), slot);
    EXPECT_EQ(records[0]->saveTutorialsCompleteList, (std::vector<bool>{true, false}));
}

TEST(SaveSnapshot, ASlotThatWasNotLoadedGivesTheSettingsAloneAndPlayTimeRunsOn) {
    TinyFarm farm;
    SaveManager& save = Save(farm);
    save.currentSaveSlotSelected = 1;
    save.didntHaveLoadFileAtStart = false;
    save.loaded = false;
    farm.Step(60);
    const double before = save.playTimeSeconds;
    LogCapture log;
    // main and menu start opposite to the expected results, so the checks can only pass if NewSave
    // sets them.
    bool main = true, menu = false, complete = false;
    const auto records = save.NewSave(main, menu, complete);
    SaveManager::saving = false;
    EXPECT_FALSE(main);
    EXPECT_TRUE(menu);
    EXPECT_FALSE(records[0]);
    EXPECT_TRUE(records[1]);
    // `before` is read after the 60 steps, so the gain of more than 0.9 seconds has to come from
    // NewSave itself. It is added even though no slot record is made.
    EXPECT_GT(save.playTimeSeconds, before + 0.9);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Only Menu Was Saved Since nothing was loaded. "));
}

TEST(SaveSnapshot, TheLoadedAchievementStatesAreKeptWhileTheJournalHasFewer) {
    TinyFarm farm;
    SaveManager& save = Save(farm);
    // Numbered names and an alternating flag make each entry differ from its neighbours, so a
    // shifted, reordered or shortened list would not compare equal to the 45 loaded states.
    for (int i = 0; i < 45; ++i) save.achievementInfosLoaded.push_back({std::to_string(i), i % 2 == 0, false});
    const R::SaveObject o = Snapshot(farm);
    EXPECT_EQ(*o.saveAchievementInfosList, save.achievementInfosLoaded);
}

}  // namespace
