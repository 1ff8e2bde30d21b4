// Restoring a farm: finding and reading the slot, the stages, and the grid cell by cell.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveFarm.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/interface/PopupController.h"
#include "game/interface/Translator.h"
#include "game/production/ItemRef.h"
#include "game/production/TreeTapController.h"
#include "game/save/SaveEncryption.h"
#include "game/shared/CosmeticData.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace savetest;

// The tiny farm's tilemap is 8 x 6 cells from (0, 0); entry k of a per-cell list is cell
// (k / 6, k % 6).
constexpr int kHeight = 6;
// Cells are numbered column by column, so with a height of 6 cell (2, 3) is entry 2 * 6 + 3 = 15.
// This holds only for a saved box that starts at (0, 0) and is 6 high.
int K(int x, int y) { return x * kHeight + y; }

// The slot record of a fresh tiny farm, to change and restore.
R::SaveObject Base() {
    // The farm lives only for this call, so it is gone before a test builds the one it restores
    // into.
    TinyFarm farm;
    return Snapshot(farm);
}

// Hands out a reference into the record's own list, so a change through it lands in the record. It
// must not be kept across a push to that list. A cell without a record throws, so a mistyped
// position fails the test instead of changing nothing.
R::SaveTileInfo& TileRec(R::SaveObject& o, int x, int y) {
    for (R::SaveTileInfo& t : *o.saveTileDatasList)
        if (t.tilePos == engine::Vec2i(x, y)) return t;
    throw std::logic_error("no tile record");
}

// Crop numbers count from 1, and 0 means no crop. The plant is pushed first and the list's new
// size is its number: the first plant of an empty list gets 1. Swapping the two steps would point
// the cell at the plant before it.
void PutCrop(R::SaveObject& o, int x, int y, R::SavePlantInfo plant) {
    o.savePlantDatasList->push_back(std::move(plant));
    (*o.saveCropTilesList)[K(x, y)] = static_cast<int>(o.savePlantDatasList->size());
}

// Describes a crop that is in the ground with the given growth. Cases that need other values
// overwrite them before the record is stored.
R::SavePlantInfo Planted(const char* name, float growth) {
    R::SavePlantInfo p;
    p.p_Name = std::string(name);
    p.plntd = true;
    p.p_G = growth;
    p.p_S = 1.0f;
    p.w_S = 1.0f;
    return p;
}

// Fills in only the place and the name. A building with a state of its own, such as the tree tap
// below, gets those fields set by its case.
R::SaveBuildingInfo BuildingRec(int x, int y, const char* name) {
    R::SaveBuildingInfo b;
    b.tilePos = {x, y};
    b.b_Name = std::string(name);
    return b;
}


TEST(SaveRestore, ASlotWithoutAFileBeginsANewFarm) {
    TinyFarm farm;
    EXPECT_TRUE(farm.manager().Started());
    EXPECT_TRUE(Save(farm).didntHaveLoadFileAtStart);
    // A new farm counts as started but not as loaded, so the two flags have to be told apart.
    EXPECT_FALSE(Save(farm).loaded);
    EXPECT_EQ(Save(farm).currentSaveSlotSelected, 0);
}

// A file that fails its check or decode is never overwritten: it stays byte for byte, the player
// is told, and no farm begins over it.
TEST(SaveRestore, AnUnreadableSlotStaysAsItIsAndThePlayerIsTold) {
    // The odd gold amount is a marker: if a restore stage ran on this record, the farm's gold
    // would show it.
    const auto record = [] {
        R::SaveObject o;
        o.saveGoldAmount = 999;
        return o;
    }();
    struct Case {
        const char* name;
        // The bytes are made by a function because the key depends on the folder, and each case
        // gets a new folder inside the loop.
        std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& key)> bytes;
    };
    const Case cases[] = {
        {"damaged",
         [&](const auto& key) {
             auto b = SaveFileFormat::Encode(record, key);
             // One flipped bit leaves the length as it was, so this file has to be refused for its
             // content and not for its size.
             b[60] ^= 0x40;
             return b;
         }},
        {"truncated",
         [&](const auto& key) {
             auto b = SaveFileFormat::Encode(record, key);
             b.resize(30);
             return b;
         }},
        {"foreign", [](const auto&) { return std::vector<std::uint8_t>(300, 0x7e); }},
        {"another key", [&](const auto&) { return SaveFileFormat::Encode(record, std::vector<std::uint8_t>(32, 9)); }},
        {"a nil payload",
         [](const auto& key) {
             // This file is compressed, encrypted and signed with the slot's own key, so it passes
             // the check and fails only because there is no record inside.
             const std::vector<std::uint8_t> nil = {0xc0};
             SaveEncryption::Iv iv;
             SaveEncryption::Hmac hmac;
             // Encrypt fills in the iv and the hmac as well as returning the cipher text, so it
             // has to run before the file is put together.
             const auto cipher = SaveEncryption::Encrypt(SaveEncryption::Compress(nil), key, iv, hmac);
             // The parts go in the order in which a slot file holds them: iv, hmac, cipher text.
             // Another order would fail the check and the nil would not be reached.
             std::vector<std::uint8_t> file(iv.begin(), iv.end());
             file.insert(file.end(), hmac.begin(), hmac.end());
             file.insert(file.end(), cipher.begin(), cipher.end());
             return file;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto bad = c.bytes(KeyOf(folder.path()));
        // The file has to be in place before the farm is built, because the farm looks for its
        // slot when it starts.
        engine::Files::ReplaceAtomically(SlotFile(folder.path()), bad);
        // Capturing begins before the farm exists, so an error logged during its start is caught
        // too.
        LogCapture log;
        TinyFarm farm({.dataDir = folder.path()});
        // The error marks the point where the load has given up. Before it, a farm that has not
        // started would prove nothing.
        StepUntil(farm, [&] { return log.ContainsFragment(LogLevel::Error, "cannot be read and is left untouched"); });
        EXPECT_EQ(MessageKey(), SaveManager::kUnreadableSaveKey);
        EXPECT_FALSE(Save(farm).loaded);
        EXPECT_FALSE(farm.manager().Started()) << "no new farm begins over it";
        EXPECT_NE(farm.manager().GoldCurrency(), 999) << "no stage ran";
        // Asks for both the slot and the settings. The settings file found below shows that the
        // save really ran, so the unchanged slot is not just the result of a save that did
        // nothing.
        engine::Task<void> saved = SaveManager::DoSave(SaveManager::SaveType::Both, true);
        StepUntil(farm, [&] { return saved.IsCompleted(); });
        EXPECT_EQ(engine::Files::ReadAllBytes(SlotFile(folder.path())), std::optional(bad)) << "only the settings are saved";
        EXPECT_TRUE(engine::Files::Exists(Save(farm).SettingsFilePath()));
    }
}

// The same protection when the load is asked for in a farm that is already running, and for a slot
// other than the one it started with.
TEST(SaveRestore, ALoadThatFailsWritesNothingToItsSlot) {
    TinyFarm farm;
    SaveManager& save = Save(farm);
    const std::vector<std::uint8_t> bad(200, 1);
    engine::Files::ReplaceAtomically(save.SlotFilePath(1), bad);
    // The load is a routine that moves on with the frames, so the farm is stepped until its handle
    // reports the end.
    const engine::RoutineHandle load = save.Load(1);
    StepUntil(farm, [&] { return !load.IsRunning(); });
    EXPECT_FALSE(save.loaded);
    // The path of the refused file is remembered, which ties the protection to this one slot.
    EXPECT_EQ(save.unreadableSlotFile, save.SlotFilePath(1));
    engine::Task<void> saved = SaveManager::DoSave(SaveManager::SaveType::Both, true);
    StepUntil(farm, [&] { return saved.IsCompleted(); });
    EXPECT_EQ(engine::Files::ReadAllBytes(save.SlotFilePath(1)), std::optional(bad));
    EXPECT_TRUE(engine::Files::Exists(save.SettingsFilePath()));
}

// The lists mix known names with an unknown one, often in the middle, to show that a bad entry is
// skipped alone and the entries after it are still read.
TEST(SaveRestore, TheStagesBringBackTheFarmsValuesAndSkipWhatIsGone) {
    TempFolder folder;
    R::SaveObject o = Base();
    o.saveGoldAmount = 321;
    o.playerSetFarmName = std::string("Restored Acres");
    o.saveCurrentProgressLvl = 3;
    o.savePlayTime = 3600.7;
    // Wheat comes twice with the unknown item between, so its stack must end at 2 + 3 = 5.
    o.saveInventoryInfoList = std::vector<R::SaveInventoryInfo>{
        {std::string("wheat"), 2}, {std::string("ghost"), 5}, {std::string("wheat"), 3}, {std::string("wood"), 1}};
    o.saveCarryItemsList = std::vector<R::SaveCarryItems>{{std::string("kale"), {2.5f, 1.5f, 0.0f}},
                                                         {std::string("ghost"), {1.0f, 1.0f, 0.0f}}};
    o.saveAllUnlockedItemsList = std::vector<R::Text>{std::string("wood"), std::string("ghost")};
    o.saveAvailableItemsInShop = std::vector<R::Text>{std::string("wheat_seed"), std::string(""), std::string("ghost")};
    o.saveAchievementStats = std::vector<R::AchieveStat>{{0, 9}};
    // The flag tells an item (true) from a building (false). Bench therefore goes to the building
    // list and wheat to the item list, and the unknown name is tried as both kinds.
    o.saveShopInteractedsList = std::vector<R::SaveShopInteractedWith>{
        {std::string("Bench"), false}, {std::string("ghost"), false}, {std::string("wheat"), true}, {std::string("ghost"), true}};
    o.saveCosmeticsUnlockedList = std::vector<std::int32_t>{1, 99};
    o.saveBuildingInfoDatasList->clear();  // no storage was kept
    LogCapture log;
    // The callback changes the scene before the slot is restored, so the statistics set here are
    // the values the restore starts from.
    auto farm = Restored(folder, o, [](engine::Scene& scene, Manager& m) {
        scene.FindFirst<SaveManager>(true)->achievementStatsToTrack = {{5, 100}, {0, 0}};
        // The shop offers only what the slot brings back.
        m.availableItemsForShop.clear();
        m.availableBuildingsForShop.clear();
    });
    Manager& m = farm->manager();
    SaveManager& save = Save(*farm);
    ASSERT_TRUE(save.loaded);
    EXPECT_EQ(m.GoldCurrency(), 321);
    EXPECT_EQ(m.currentSetFarmName, "Restored Acres");
    EXPECT_EQ(m.currentProgressLevel, 3);
    // Inventory entries of one item add up; an item that is gone is logged and skipped. (The
    // start adds an empty stack of the seed in hand.)
    const auto stocked = std::count_if(m.inventory.begin(), m.inventory.end(),
                                       [](const auto& stack) { return stack->amountInStack > 0; });
    // Only stacks with something in them count, which leaves wheat and wood.
    ASSERT_EQ(stocked, 2);
    EXPECT_EQ(m.FindStack(ItemOf("wheat"))->amountInStack, 5);
    EXPECT_EQ(m.FindStack(ItemOf("wood"))->amountInStack, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Didn't find Item with Id: ghost"));
    // Loose items drop again; the unknown one is skipped.
    int kale = 0;
    // Adds 1 for each loose item that is kale, so a double drop would show as well as a lost one.
    for (const ItemRef* item : farm->scene().FindAll<ItemRef>()) kale += item->itemRef == ItemOf("kale");
    EXPECT_EQ(kale, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cant find carry item to spawn with idghost"));
    EXPECT_EQ(m.allUnlockedItems.front(), ItemOf("wood"));
    // The shop: looked-at entries and hats come back, those whose record is gone are skipped;
    // an unlocked hat's item is on offer again.
    EXPECT_EQ(m.shopBuildingsInteractedWith, std::vector<const BuildingData*>{Building("Bench")});
    EXPECT_EQ(m.shopItemsInteractedWith, std::vector<const Item*>{ItemOf("wheat")});
    ASSERT_EQ(m.unlockedCosmeticDatas.size(), 1u);
    EXPECT_EQ(m.unlockedCosmeticDatas.front().dataRef->idNum, 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "no hat has the number 99"));
    // The seed comes from the saved offer. The beanie is not in that list and is there because hat
    // number 1 is unlocked.
    EXPECT_EQ(m.availableItemsForShop, (std::vector<const Item*>{ItemOf("wheat_seed"), ItemOf("hat_beanie")}));
    // The lifetime is never below the play time's whole seconds.
    EXPECT_EQ(save.achievementStatsToTrack, (std::vector<R::AchieveStat>{{5, 3600}, {0, 9}}));
    // Without a saved storage the scene's own comes back.
    ASSERT_EQ(m.markets.size(), 1u);
    EXPECT_TRUE(m.markets.front()->activeInHierarchy());
}

TEST(SaveRestore, AHigherLifetimeStaysAsSaved) {
    TempFolder folder;
    R::SaveObject o = Base();
    o.savePlayTime = 3600.7;
    // 5000 is above the 3600 seconds played, so the play time must not pull it down. The scene
    // begins at 0, so the value can only come from the record.
    o.saveAchievementStats = std::vector<R::AchieveStat>{{5, 5000}};
    auto farm = Restored(folder, o, [](engine::Scene& scene, Manager&) {
        scene.FindFirst<SaveManager>(true)->achievementStatsToTrack = {{5, 0}};
    });
    EXPECT_EQ(Save(*farm).achievementStatsToTrack.front().currentStat, 5000);
}

TEST(SaveRestore, TheFirstStarterIsKeptOthersGoAndAnUnnamedWorkerGetsAName) {
    TempFolder folder;
    R::SaveObject o = Base();
    R::SaveLittleGuyInfo unnamed;
    unnamed.guyName = std::string();
    unnamed.type = static_cast<int>(GuyType::Starter);
    unnamed.pos = {2.5f, 1.5f, 0.0f};
    R::SaveLittleGuyInfo bo;
    bo.guyName = std::string("Bo");
    bo.type = static_cast<int>(GuyType::Wheat);
    bo.pos = {4.5f, 1.5f, 0.0f};
    bo.CurLvl = 4;
    bo.f_P = true;
    // The order matters: the checks below expect the workers in the order of this list.
    o.saveLittleGuysList = std::vector<R::SaveLittleGuyInfo>{unnamed, bo};
    // Set in the callback, before the restore, so the test can later tell the scene's own worker
    // from a new one.
    LittleGuy* sceneStarter = nullptr;
    auto farm = Restored(folder, o, [&](engine::Scene& scene, Manager&) {
        sceneStarter = scene.FindFirst<LittleGuy>();
        // A second Starter makes three candidates in all: the scene's two and the saved Wheat
        // worker. The restore has to end with two workers.
        engine::SceneObject& second = scene.Instantiate(WorkerTemplate(), engine::Vec3(1.5f, 3.5f, 0.0f),
                                                        engine::Quaternion::identity());
        second.GetComponent<LittleGuy>()->SetLittleGuyType(GuyType::Starter, nullptr);
    });
    farm->Step();
    Manager& m = farm->manager();
    ASSERT_EQ(m.littleGuys.size(), 2u);
    // Compares the objects themselves: the record is written into the worker already in the scene,
    // and the position check below shows that it was moved there.
    EXPECT_EQ(m.littleGuys[0].Get(), sceneStarter) << "the first Starter is reused";
    // The given name is not fixed, so the test asks only that there is one.
    EXPECT_FALSE(m.littleGuys[0]->playerSetName.empty());
    EXPECT_EQ(m.littleGuys[0]->transform().position(), engine::Vec3(2.5f, 1.5f, 0.0f));
    EXPECT_EQ(m.littleGuys[1]->playerSetName, "Bo");
    EXPECT_EQ(m.littleGuys[1]->type, GuyType::Wheat);
    EXPECT_EQ(m.littleGuys[1]->levelup_CurrentLevel, 4);
    EXPECT_TRUE(m.littleGuys[1]->focus_Plant);
    EXPECT_EQ(farm->scene().FindAll<LittleGuy>().size(), 2u) << "the scene's second Starter is gone";
}

// The per-cell lists are read at the cell's place in the saved box, whatever the tilemap's
// bounds: a mark, a crop and a fertiliser saved for one cell land on that cell only.
TEST(SaveRestore, PerCellListsAreReadAtTheCellsPlaceInTheSavedBox) {
    struct Case {
        const char* name;
        bool hasBounds;
        engine::Box3i saved;
        engine::Vec2i cell;  // the cell the lists describe; none when no cell is inside
    };
    const Case cases[] = {
        {"the saved box is the map's", true, {0, 0, 0, 8, 6, 1}, {3, 2}},
        {"no saved box", false, {}, {-1, -1}},
        {"the map is taller", true, {0, 0, 0, 8, 4, 1}, {3, 2}},
        {"the map is wider", true, {0, 0, 0, 5, 6, 1}, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        R::SaveObject o;
        o.hasSavedBounds = c.hasBounds;
        o.saveCurrentBounds = c.saved;
        // The saved box's height is the step from one column to the next in every list. Without a
        // saved box both sizes are 0 and the lists are empty.
        const int h = c.saved.size.y, cells = c.saved.size.x * h;
        o.saveFilledTilesList = std::vector<int>(cells, 0);
        o.saveCropTilesList = std::vector<int>(cells, 0);
        o.saveMarkedTiles = std::vector<int>(cells, 0);
        o.saveRegrowthDataTiles = std::vector<int>(cells, 0);
        o.saveProducerCountTiles = std::vector<int>(cells, 0);
        o.saveFertilizerInfo = std::vector<R::SaveFertilizerInfo>(cells);
        // Each fertiliser entry also names its cell, and one that names another cell is skipped.
        // With no cells the loop does not run, so there is no division by a height of 0.
        for (int k = 0; k < cells; ++k) (*o.saveFertilizerInfo)[k].tilePos = {k / h, k % h};
        if (c.cell.x >= 0) {
            // With a saved height of 4, cell (3, 2) is entry 3 * 4 + 2 = 14. Read with the map's
            // height of 6, entry 14 would be cell (2, 2), which is the mix-up this test is there
            // to catch.
            const int k = (c.cell.x - c.saved.position.x) * h + (c.cell.y - c.saved.position.y);
            (*o.saveFilledTilesList)[k] = 1;
            (*o.saveMarkedTiles)[k] = 1;
            (*o.saveCropTilesList)[k] = 1;
            (*o.saveFertilizerInfo)[k] = {c.cell, 1, 2};
            // The crop entry of 1 set above refers to this plant, the first in the list.
            o.savePlantDatasList = std::vector<R::SavePlantInfo>{Planted("Plant_Wheat", 5.0f)};
            R::SaveTileInfo tile;
            tile.tilePos = c.cell;
            tile.fl_I = tile.bu_I = -1;
            o.saveTileDatasList = std::vector<R::SaveTileInfo>{tile};
        }
        auto farm = Restored(folder, o);
        Manager& m = farm->manager();
        ASSERT_TRUE(Save(*farm).loaded);
        farm->Step();  // the marks come up on the frame after start-up
        // Counted over the whole map, so a value that lands on a second cell fails the test even
        // if the right cell has it too.
        int marked = 0, crops = 0, fertilised = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 6; ++y) {
                const auto& cell = m.GetFarmTileAt(x, y);
                ASSERT_TRUE(cell);
                const bool it = engine::Vec2i(x, y) == c.cell;
                marked += cell->isMarkedForHarvest;
                crops += !cell->locked && cell->cropData;  // the forest has its trees
                fertilised += cell->isFertilized;
                if (it) {
                    EXPECT_TRUE(cell->isMarkedForHarvest);
                    EXPECT_TRUE(cell->HarvestMark && cell->HarvestMark->activeSelf()) << "its mark floats over it";
                    EXPECT_TRUE(cell->isDirt);
                    EXPECT_EQ(cell->cropData, Plant("Plant_Wheat"));
                    EXPECT_EQ(cell->fertilizerUseCount, 2);
                } else {
                    // Bare ground: owned unless the forest lies there.
                    const bool forest = m.farmTilemap->GetTile(engine::Vec3i(x, y, 0)) == Save(*farm).forestTile.get();
                    EXPECT_EQ(cell->locked, forest);
                }
            }
        // Without a saved box nothing may be marked, planted or fertilised.
        const int expected = c.cell.x >= 0 ? 1 : 0;
        EXPECT_EQ(marked, expected);
        EXPECT_EQ(crops, expected);
        EXPECT_EQ(fertilised, expected);
    }
}

// One cell's record parts, each checked and restored on its own.
TEST(SaveRestore, EachPartOfACellIsRestoredOrSkippedOnItsOwn) {
    // A case edits the record with change, restores it and looks at the farm with check. The
    // optional adjust edits the scene before the restore, and only the short tile table needs it.
    struct Case {
        const char* name;
        std::function<void(R::SaveObject&)> change;
        std::function<void(TinyFarm&, Manager&, const LogCapture&)> check;
        std::function<void(engine::Scene&, Manager&)> adjust = {};
    };
    const Case cases[] = {
        {"watered soil",
         [](R::SaveObject& o) { TileRec(o, 2, 3).fa_I = 1; },
         [](TinyFarm&, Manager& m, const LogCapture&) {
             const auto& c = m.GetFarmTileAt(2, 3);
             EXPECT_TRUE(c->isDirt && c->isWatered);
             ASSERT_TRUE(c->farmData);
             EXPECT_EQ(c->farmData->data, Building("Bag of Dirt")) << "the dry soil's record";
             // The ground shows the watered tile although the cell keeps the dry soil's building
             // record.
             EXPECT_EQ(m.farmTilemap->GetTile(engine::Vec3i(2, 3, 0)), m.farm_Watered.get());
         }},
        {"water",
         [](R::SaveObject& o) { TileRec(o, 2, 3).fa_I = 10; },
         [](TinyFarm& f, Manager& m, const LogCapture&) {
             const auto& c = m.GetFarmTileAt(2, 3);
             EXPECT_TRUE(c->isWaterTile);
             ASSERT_TRUE(c->farmData);
             EXPECT_EQ(c->farmData->data, Building("Pond"));
             // Saved tile 10 is not drawn as itself: the water goes on its own tilemap, with entry
             // 13 of the table.
             EXPECT_EQ(m.waterTilemap->GetTile(engine::Vec3i(2, 3, 0)), Save(f).allTiles[13].get());
         }},
        {"water with a short tile table",
         [](R::SaveObject& o) { TileRec(o, 2, 3).fa_I = 10; },
         [](TinyFarm& f, Manager& m, const LogCapture&) {
             const auto& c = m.GetFarmTileAt(2, 3);
             // Cut to 13 entries, the table ends at index 12, so the water's entry 13 is missing.
             // The cell then falls back to plain tile 10 on the farm map and does not count as
             // water.
             EXPECT_FALSE(c->isWaterTile);
             EXPECT_EQ(m.farmTilemap->GetTile(engine::Vec3i(2, 3, 0)), Save(f).allTiles[10].get());
             EXPECT_EQ(m.waterTilemap->GetTile(engine::Vec3i(2, 3, 0)), nullptr);
         },
         [](engine::Scene& s, Manager&) { s.FindFirst<SaveManager>(true)->allTiles.resize(13); }},
        {"a crop's record",
         [](R::SaveObject& o) {
             TileRec(o, 2, 2).fa_I = 0;
             (*o.saveRegrowthDataTiles)[K(2, 2)] = 9;
             // The plant's record says 2 regrowths while the per-cell list says 9, so the check
             // can tell which of them was used.
             R::SavePlantInfo p = Planted("Plant_Wheat", 10.0f);
             p.p_S = 0.0f;
             p.regrowths = 2;
             PutCrop(o, 2, 2, p);
         },
         [](TinyFarm&, Manager& m, const LogCapture&) {
             const auto& c = m.GetFarmTileAt(2, 2);
             EXPECT_EQ(c->cropData, Plant("Plant_Wheat"));
             EXPECT_TRUE(c->isPlanted);
             // A saved lean of 0 never stays: the start-up leans the crop by its growth.
             Manager::FarmTileData probe;
             // The expected lean is worked out by the game's own method on a spare cell, from
             // growth divided by growth time, so the test holds no number that depends on the
             // plant's data.
             m.SetTileShake(probe, c->cropData, nullptr, false, c->growthAmount / c->cropData->growthTimeInSeconds);
             EXPECT_EQ(c->p_shakeAmount, probe.p_shakeAmount);
             // Needed beside the comparison above, which would also pass if both leans were 0.
             EXPECT_GT(c->p_shakeAmount, 0.0f);
             EXPECT_EQ(c->regrowthsLeft, 2) << "the plant's record wins over the per-cell list";
             EXPECT_FALSE(c->wasFullGrown);
         }},
        {"a plant that is gone",
         [](R::SaveObject& o) {
             TileRec(o, 2, 2).fl_I = 4;
             // The floor and the flower pot share the cell with the missing plant, to show that
             // dropping the crop takes neither of them along.
             PutCrop(o, 2, 2, Planted("Plant_Gone", 10.0f));
             o.saveBuildingInfoDatasList->push_back(BuildingRec(2, 2, "Flower Pot"));
         },
         [](TinyFarm&, Manager& m, const LogCapture& log) {
             const auto& c = m.GetFarmTileAt(2, 2);
             EXPECT_EQ(c->cropData, nullptr);
             EXPECT_TRUE(c->isDetailed) << "its floor stays";
             EXPECT_TRUE(c->buildRef) << "its building stays";
             EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Issue with crop loading, "));
         }},
        {"a tap on a grown tree",
         [](R::SaveObject& o) {
             TileRec(o, 3, 3).fa_I = 0;
             PutCrop(o, 3, 3, Planted("Tree_Oak", 900.0f));
             R::SaveBuildingInfo tap = BuildingRec(3, 3, "Tree Tap");
             tap.specialBuildingType = 1;
             // The tap is saved as still waiting although its tree has grown, so the flag has to
             // be corrected from the tree and not just copied back.
             tap.special_tapWaitingForTree = true;
             o.saveBuildingInfoDatasList->push_back(tap);
         },
         [](TinyFarm&, Manager& m, const LogCapture&) {
             const auto& c = m.GetFarmTileAt(3, 3);
             // The tree must count as full grown first, as the tap's state depends on it.
             EXPECT_TRUE(c->wasFullGrown);
             ASSERT_TRUE(c->buildRef);
             EXPECT_FALSE(c->buildRef->object().GetComponent<TreeTapController>()->waitingForTreeToGrow);
         }},
        {"a fertiliser entry of another cell",
         [](R::SaveObject& o) {
             TileRec(o, 2, 2).fa_I = 0;
             (*o.saveFertilizerInfo)[K(2, 2)] = {{3, 2}, 1, 1};
         },
         [](TinyFarm&, Manager& m, const LogCapture& log) {
             // The entry sits at the place of (2, 2) but names (3, 2). Neither cell may get the
             // fertiliser, since the two disagree.
             EXPECT_FALSE(m.GetFarmTileAt(2, 2)->isFertilized);
             EXPECT_FALSE(m.GetFarmTileAt(3, 2)->isFertilized);
             EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Issue with fertilizer tile loading, "));
         }},
        {"a tile and a crop number out of range",
         [](R::SaveObject& o) {
             // Covers both ends of the range: 99 is past the tile table, -7 is below it, and crop
             // number 50 is past the plant list. Each is dropped with a warning and the cells stay
             // usable.
             TileRec(o, 2, 2).fa_I = 99;
             TileRec(o, 3, 2).fl_I = -7;
             (*o.saveCropTilesList)[K(2, 2)] = 50;
         },
         [](TinyFarm&, Manager& m, const LogCapture& log) {
             EXPECT_TRUE(m.GetFarmTileAt(2, 2));
             EXPECT_FALSE(m.GetFarmTileAt(3, 2)->isDetailed);
             EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Issue with farm tile loading, "));
             EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Issue with crop loading, "));
         }},
        {"a building that is gone",
         [](R::SaveObject& o) { o.saveBuildingInfoDatasList->push_back(BuildingRec(4, 4, "Gone Building")); },
         [](TinyFarm&, Manager& m, const LogCapture& log) {
             // The cell must stay free: a building that could not be restored may not leave it
             // occupied.
             EXPECT_FALSE(m.GetFarmTileAt(4, 4)->isOccupied);
             EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Issue with building internals loading"));
         }},
        {"lists shorter than the walk",
         [](R::SaveObject& o) {
             // K(3, 0) is 18, so entries 0 to 17 stay, which are the columns x = 0 to 2. Cell (2,
             // 2) is entry 14 and still has one, while (3, 2) is entry 20 and has none.
             o.saveFilledTilesList->resize(K(3, 0));
             // An empty list next to a shortened one: each list's length has to be checked by
             // itself.
             o.saveMarkedTiles->clear();
         },
         [](TinyFarm&, Manager& m, const LogCapture&) {
             EXPECT_TRUE(m.GetFarmTileAt(2, 2)->isDirt) << "cells with a filled entry";
             EXPECT_FALSE(m.GetFarmTileAt(3, 2)->isDirt) << "cells past it are bare ground";
             EXPECT_FALSE(m.GetFarmTileAt(3, 2)->locked);
         }},
        {"a saved box larger than any farm",
         [](R::SaveObject& o) { o.saveCurrentBounds = engine::Box3i(-5000, -5000, 0, 10000, 10000, 1); },
         [](TinyFarm&, Manager& m, const LogCapture& log) {
             // The box would ask for 10000 * 10000 = 100 million cells. It is refused and the grid
             // keeps the tilemap's own size.
             EXPECT_EQ(m.gridWidth, 8);
             EXPECT_EQ(m.gridHeight, 6);
             EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "larger than a farm can be"));
         }},
    };
    // Made once and copied for each case, so one case's changes do not reach the next and the
    // source farm is built a single time.
    const R::SaveObject base = Base();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        R::SaveObject o = base;
        c.change(o);
        // Has to exist before the restore, because the checks look for messages logged while it
        // runs.
        LogCapture log;
        auto farm = Restored(folder, o, c.adjust);
        // A bad part does not fail the load as a whole: in each case the slot still counts as
        // loaded.
        ASSERT_TRUE(Save(*farm).loaded);
        c.check(*farm, farm->manager(), log);
    }
}

}  // namespace
