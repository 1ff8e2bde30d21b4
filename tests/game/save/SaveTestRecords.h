/*
 * Builds one large save record by hand and returns it by value. The inner records (a tile, a
 * plant, a hive, a worker and so on) are made first as locals, and the outer object then takes
 * copies of them in its lists, so one plant or hive turns up in two places. Many lists come in
 * pairs, a plain one and one whose name ends in List. Apart from the carried items, the List one
 * holds one more entry than its partner, so a mix-up between the two changes the length.
 */
#pragma once
// A SaveObject with every element away from its default, every nested record filled in too.
#include <string>
#include <vector>

#include "game/save/SaveRecords.h"

namespace savetest {

// Makes a new object on each call, so a caller may change its copy without touching another
// test's. It is inline because it is defined in a header that several test sources may include. A
// field that is not assigned in the body keeps the default its struct gives it, so a field added
// to SaveObject needs a line here too.
inline SaveRecords::SaveObject FullSaveObject() {
    using R = SaveRecords;
    using Str = std::string;
    R::SaveObject o;

    R::SaveTileInfo tile;
    // Negative numbers stand beside positive ones here and in fl_I, so a sign that gets lost shows
    // up.
    tile.tilePos = {3, -2};
    tile.fa_I = 4;
    tile.fl_I = -1;
    // 300 does not fit in one byte, where it would wrap to 44.
    tile.bu_I = 300;
    tile.wa_E = 1.25f;
    tile.wa_A = 2;
    tile.locked = true;

    R::SavePlantInfo plant;
    plant.p_Name = Str("Wheat");
    plant.plntd = true;
    plant.p_G = 0.5f;
    plant.p_T = 2.5f;
    plant.p_S = 1.0f;
    plant.w_Name = Str("Dandelion");
    plant.w_G = 0.25f;
    plant.w_T = 2.0f;
    plant.w_S = 1.0f;
    plant.regrowths = 3;
    plant.produces = 7;

    // Filled by position, so the values must follow the order in which the struct declares its
    // members. The same goes for the other records below that are written as one braced list.
    R::SaveHoneyFrameData frame{0.75f, true, -1};

    R::SaveBuildingInfo hive;
    hive.tilePos = {10, 12};
    hive.b_Name = Str("Beehive");
    hive.isHung = true;
    hive.isProducing = true;
    hive.p_ST = 100.5f;
    hive.specialBuildingType = 3;
    hive.special_FillTimer = 4.0f;
    hive.special_Filled = true;
    hive.special_KegLockedForProduction = true;
    hive.special_ItemSelected = 2;
    hive.special_PlayerSetProduceCount = 10;
    hive.special_RemainingProduceCount = 4;
    hive.special_WasProducing = true;
    hive.special_TargetFillTime = 30.0f;
    hive.special_BuildRefStartTime = 12.0f;
    hive.special_Lvl = 2;
    hive.special_BoostPlantTimer = 0.5f;
    hive.special_HoneyFramesActive = 1;
    hive.special_itemsWaitingForHarvest = std::vector<R::Text>{Str("honey_base"), Str("honey_wild")};
    hive.special_StoredPollen = std::vector<Beehive::Pollen>{{0, 12}, {1, 3}};
    // The empty braces make a second frame holding just its defaults, so the list carries a filled
    // record and a blank one side by side. The outer lists of plants, tiles, buildings and workers
    // further down use the same pairing.
    hive.special_SavedHoneyFrameData = std::vector<R::SaveHoneyFrameData>{frame, {}};
    hive.internalItemID = Str("");
    hive.special_ItemProducing = 5;
    hive.autoSeederSeedIndex = 1;
    hive.autoSeederPaused = true;
    hive.special_lockedItemHoldingRecipe = Str("jam");
    hive.special_producingItemHoldingRecipe = Str("juice");
    hive.special_wassupplied = true;
    hive.special_tapWaitingForTree = true;

    R::SaveLittleGuyInfo guy;
    guy.guyName = Str("Pip");
    guy.type = 2;
    guy.pos = {1.5f, -2.0f, 0.25f};
    guy.f_W = guy.f_P = guy.f_C = guy.f_H = true;
    guy.hasHat = true;
    guy.hatID = 7;
    guy.lu_SpdUpLvl = 1;
    guy.lu_CryUpLvl = 2;
    guy.expVal = 150;
    guy.CurLvl = 3;
    guy.UsedLvl = 2;

    R::SaveAnimalInfo animal{Str("Clover"), 1, {4.0f, 5.0f, 0.0f}, 0.5f, 0.75f};
    R::SaveInventoryInfo stack{Str("seed_wheat"), 40};
    R::SaveCarryItems carried{Str("wheat"), {7.0f, 8.0f, 0.0f}};
    R::SaveShopInteractedWith seen{Str("Keg"), true};

    // The pond data nests three deep and is built from the inside out: reed goes into water's
    // list, water into pond's, and pond into the outer object at the end. Each braced vector
    // copies its elements, so a change to reed must come before water.obDetails is filled, or it
    // is lost.
    R::PondObDetails reed{Str("reed_1"), {0.25f, 0.5f, 0.0f}};
    R::InternalPondObject water;
    water.tilePos = {5, 6, 0};
    water.obDetails = std::vector<R::PondObDetails>{reed};
    R::SavePondObjects pond;
    pond.pondObjects = std::vector<R::InternalPondObject>{water};

    o.saveShowListTutorial = o.saveRightClickTutorial = o.savedFPS = o.saveVsync = true;
    o.saveFPSIndex = 3;
    o.saveSeedTutorialPart1 = o.saveSeedTutorialPart2 = o.saveWindowed = o.saveFullscreen = o.saveTopMost = true;
    o.saveWindowPos = {100, 200};
    o.savePreviousStripType = 2;
    o.saveWindowSize = {1280, 720};
    o.saveInteractedWithFellaCreator = o.saveStartedFellaCreatorProduction = true;
    o.saveSeedIndex = 4;
    o.saveMuteMasterOnUnfocus = o.saveMuteMusicOnUnfocus = o.saveMuteSFXOnUnfocus = o.saveMuteWeatherOnUnfocus = true;
    o.saveAlreadyInteractedWithEgg = o.earlyPopupHasBeenSeen = o.saveFarmNameTouched = true;
    // The name ends in three bytes outside ASCII, written as hex escapes. Keep them last or split
    // the literal after them: a hex digit directly after an escape would be read as part of it.
    o.playerSetFarmName = Str("Brambleby \xe2\x9c\xbf");
    // The literal is a double. Near 12345 a float moves in steps of about 0.001, so passing the
    // value through one would change it.
    o.savePlayTime = 12345.678;
    o.saveWindowStripType = 1;
    o.saveCurrentProgressLvl = 6;
    o.saveTutorialsComplete = std::vector<bool>{true, false};
    o.saveGoldAmount = 1234567;
    o.saveFilledTiles = std::vector<std::int32_t>{1, 0};
    o.saveCropTiles = std::vector<std::int32_t>{0, 1};
    o.savePlantDatas = std::vector<R::SavePlantInfo>{plant};
    o.saveTileDatas = std::vector<R::SaveTileInfo>{tile};
    o.saveBuildingInfoDatas = std::vector<R::SaveBuildingInfo>{hive};
    o.saveLittleGuys = std::vector<R::SaveLittleGuyInfo>{guy};
    o.saveInventoryInfo = std::vector<R::SaveInventoryInfo>{stack};
    o.saveCarryItems = std::vector<R::SaveCarryItems>{carried};
    o.saveShopInteracteds = std::vector<R::SaveShopInteractedWith>{seen};
    // Unlike the halves and quarters above, these four volumes have no exact binary form. Written
    // as text they need up to nine significant digits to read back as the same float.
    o.saveMasterVol = 0.8f;
    o.saveMusicVol = 0.6f;
    o.saveSFXVol = 0.4f;
    o.saveWeatherVol = 0.2f;
    o.savePurchasedTileAmount = 25;
    o.saveAnchorPos = {1.0f, 1.0f};
    o.saveWidth = 0.45f;
    o.saveHeight = 0.5f;
    o.saveSellAmount = 5;
    o.saveBuyAmount = 10;
    o.saveTutorialsCompleteList = std::vector<bool>{true, true, false};
    o.saveFilledTilesList = std::vector<std::int32_t>{1, 1, 0};
    o.saveCropTilesList = std::vector<std::int32_t>{1, 0, 0};
    o.savePlantDatasList = std::vector<R::SavePlantInfo>{plant, {}};
    o.saveTileDatasList = std::vector<R::SaveTileInfo>{tile, {}};
    o.saveBuildingInfoDatasList = std::vector<R::SaveBuildingInfo>{hive, {}};
    o.saveLittleGuysList = std::vector<R::SaveLittleGuyInfo>{guy, {}};
    o.saveAnimalInfos = std::vector<R::SaveAnimalInfo>{animal};
    o.saveDeliveryTimes = std::vector<float>{1.5f};
    o.saveInventoryInfoList = std::vector<R::SaveInventoryInfo>{stack, {Str("wheat"), 3}};
    o.saveCarryItemsList = std::vector<R::SaveCarryItems>{carried};
    o.saveShopInteractedsList = std::vector<R::SaveShopInteractedWith>{seen, {Str("Shed"), false}};
    // The twenty keys in the loop get consecutive codes from 97 to 116 in the order listed, so no
    // two share a value at this point and a swapped pair can be told apart.
    std::int32_t key = 97;
    // The braced list becomes an initializer_list, which needs one element type, so the key fields
    // must all have the same type for this to compile.
    for (auto* k : {&o.savekey_inventory, &o.savekey_littleGuy, &o.savekey_shop, &o.savekey_plantingMethod,
                    &o.savekey_buildingMode, &o.savekey_destructionMode, &o.savekey_sortVisibilityToggle,
                    &o.savekey_progressGoal, &o.savekey_hideHud, &o.savekey_highlightGuys, &o.savekey_seedNext,
                    &o.savekey_seedPrevious, &o.savekey_quickSort0, &o.savekey_quickSort1, &o.savekey_quickSort2,
                    &o.savekey_adjustMode, &o.savekey_animal, &o.savekey_axetool, &o.savekey_sickletool,
                    &o.savekey_journal})
        *k = key++;
    // Must come after the loop, which has just given this thirteenth key 97 + 12 = 109 and would
    // overwrite an earlier value.
    o.savekey_quickSort0 = 282;  // F1: a code above 255
    o.saveAreaPlantMode = true;
    o.saveMarkedTiles = std::vector<std::int32_t>{0, 1, 0};
    o.saveUIScale = 1.25f;
    // Three entries, as in saveFilledTilesList. The first entry here and in the next list repeats
    // the plant's own numbers, 3 regrowths and 7 produces.
    o.saveRegrowthDataTiles = std::vector<std::int32_t>{3, 0, 0};
    o.saveProducerCountTiles = std::vector<std::int32_t>{7, 0, 0};
    o.saveAP_buySeedsAltered = o.saveAP_BuySeeds = true;
    o.saveCurrentMonitor = 1;
    o.inventoryTabSelected = 2;
    o.savePanCameraByEdge = true;
    o.saveShopTabSelected = 3;
    o.saveAvailableItemsInShop = std::vector<R::Text>{Str("seed_wheat"), Str("seed_oats")};
    o.saveAchievementStats = std::vector<R::AchieveStat>{{0, 12}, {-1, 1}};
    o.hasSavedBounds = true;
    o.saveCurrentBounds = engine::Box3i({-10, -8, 0}, {20, 16, 1});
    // The outermost braces are the list, the next pair its single record, and the innermost the
    // record's first field, which takes the two numbers 1 and 2.
    o.saveFertilizerInfo = std::vector<R::SaveFertilizerInfo>{{{1, 2}, 3, 4}};
    o.saveCosmeticsUnlockedList = std::vector<std::int32_t>{2, 5};
    o.saveAchievementInfosList = std::vector<R::SaveAchievementsInfo>{{Str("first_harvest"), true, true}};
    o.saveAllUnlockedItemsList = std::vector<R::Text>{Str("wheat")};
    o.saveTutorial_buildMoveDone = o.saveTutorial_buildDestructionDone = o.saveTutorial_axeExpandDone = true;
    o.saveTutorial_sickleHarvestDone = o.saveTutorial_markForHarvestDone = true;
    // One record has a negative float and the other a positive one with a fraction, so both signs
    // are present in the list.
    o.saveDeliveryInfos = std::vector<R::SaveDeliveryInfo>{{-1.0f, 0}, {42.5f, 2}};
    o.savePondObjects = std::vector<R::SavePondObjects>{pond};
    return o;
}

}  // namespace savetest
