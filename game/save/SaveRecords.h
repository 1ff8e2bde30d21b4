#pragma once
// The records of a save file: one SaveObject per file, holding every other record. Plain data
// with their defaults; element i of a record in the file is its i-th field, in the order below,
// so the order of fields is the file format. SaveManager derives from SaveRecords, so the
// records are named SaveManager::SaveObject and so on.
//
// Enumerations (StripType, GuyType, SpecialBuildingType, AchievementStat, FertilizerType,
// PollenType) are held as their integer values: a number that names no member survives a load
// and a save unchanged. Texts and lists may be absent (nil in the file), which is not the same
// as empty.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Box3i.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "game/production/Beehive.h"

struct SaveRecords {
    using Text = std::optional<std::string>;
    template <class T>
    using List = std::optional<std::vector<T>>;

    // Which file a save writes: the slot file, the settings file, or both.
    enum class SaveType { Main = 0, Menu = 1, Both = 2 };

    // One recorded cell. The indices point into the tile index table; -1 is empty or unrecorded.
    struct SaveTileInfo {
        engine::Vec2i tilePos;
        std::int32_t fa_I = 0;
        std::int32_t fl_I = 0;
        std::int32_t bu_I = 0;
        float wa_E = 0.0f;
        std::int32_t wa_A = 0;
        bool locked = false;

        friend bool operator==(const SaveTileInfo&, const SaveTileInfo&) = default;
    };

    // The crop (p_) and the weed (w_) of one dirt cell: growth, time, shake.
    struct SavePlantInfo {
        Text p_Name;
        bool plntd = false;
        float p_G = 0.0f;
        float p_T = 0.0f;
        float p_S = 0.0f;
        Text w_Name;
        float w_G = 0.0f;
        float w_T = 0.0f;
        float w_S = 0.0f;
        std::int32_t regrowths = 0;
        std::int32_t produces = 0;

        friend bool operator==(const SavePlantInfo&, const SavePlantInfo&) = default;
    };

    struct SaveFertilizerInfo {
        engine::Vec2i tilePos;
        std::int32_t type = 0;  // Manager::FertilizerType (none 0)
        std::int32_t fertilizerUseCount = 0;

        friend bool operator==(const SaveFertilizerInfo&, const SaveFertilizerInfo&) = default;
    };

    struct SaveHoneyFrameData {
        float progress = 0.0f;
        bool currentlyInUse = false;
        std::int32_t pollenType = 0;  // Manager::PollenType (Base 0, Null -1)

        friend bool operator==(const SaveHoneyFrameData&, const SaveHoneyFrameData&) = default;
    };

    // One placed building and its production state. special_ItemProducing sits at element 22,
    // apart from special_ItemSelected at 9: files depend on it.
    struct SaveBuildingInfo {
        engine::Vec2i tilePos;
        Text b_Name;
        bool isHung = false;
        bool isProducing = false;
        float p_ST = 0.0f;
        std::int32_t specialBuildingType = 0;  // SpecialBuildingType (None 0)
        float special_FillTimer = 0.0f;
        bool special_Filled = false;
        bool special_KegLockedForProduction = false;
        std::int32_t special_ItemSelected = 0;
        std::int32_t special_PlayerSetProduceCount = 0;
        std::int32_t special_RemainingProduceCount = 0;
        bool special_WasProducing = false;
        float special_TargetFillTime = 0.0f;
        float special_BuildRefStartTime = 0.0f;
        std::int32_t special_Lvl = 0;
        float special_BoostPlantTimer = 0.0f;
        std::int32_t special_HoneyFramesActive = 0;
        // Beehives only; absent for every other building.
        List<Text> special_itemsWaitingForHarvest;
        List<Beehive::Pollen> special_StoredPollen;
        List<SaveHoneyFrameData> special_SavedHoneyFrameData;
        Text internalItemID;
        std::int32_t special_ItemProducing = 0;
        std::int32_t autoSeederSeedIndex = 0;
        bool autoSeederPaused = false;
        Text special_lockedItemHoldingRecipe;
        Text special_producingItemHoldingRecipe;
        bool special_wassupplied = false;
        bool special_tapWaitingForTree = false;

        friend bool operator==(const SaveBuildingInfo&, const SaveBuildingInfo&) = default;
    };

    struct SaveLittleGuyInfo {
        Text guyName;
        std::int32_t type = 0;  // GuyType (Undefined 0)
        engine::Vec3 pos;
        bool f_W = false;
        bool f_P = false;
        bool f_C = false;
        bool f_H = false;
        bool hasHat = false;
        std::int32_t hatID = -1;
        std::int32_t lu_SpdUpLvl = 0;
        std::int32_t lu_CryUpLvl = 0;
        std::int32_t expVal = 0;
        std::int32_t CurLvl = 0;
        std::int32_t UsedLvl = 0;

        friend bool operator==(const SaveLittleGuyInfo&, const SaveLittleGuyInfo&) = default;
    };

    struct SaveAnimalInfo {
        Text animalName;
        std::int32_t id = 0;
        engine::Vec3 pos;
        float growth = 0.0f;
        float hunger = 0.0f;

        friend bool operator==(const SaveAnimalInfo&, const SaveAnimalInfo&) = default;
    };

    // One delivery slot of the HUD; a time of -1 is an empty slot.
    struct SaveDeliveryInfo {
        float deliveryTimeRemaining = 0.0f;
        std::int32_t animalIndex = 0;

        friend bool operator==(const SaveDeliveryInfo&, const SaveDeliveryInfo&) = default;
    };

    struct SaveInventoryInfo {
        Text id;
        std::int32_t amount = 0;

        friend bool operator==(const SaveInventoryInfo&, const SaveInventoryInfo&) = default;
    };

    struct SaveCarryItems {
        Text id;
        engine::Vec3 pos;

        friend bool operator==(const SaveCarryItems&, const SaveCarryItems&) = default;
    };

    struct SaveShopInteractedWith {
        Text id;
        bool item = false;  // true for an item, false for a building

        friend bool operator==(const SaveShopInteractedWith&, const SaveShopInteractedWith&) = default;
    };

    struct SaveAchievementsInfo {
        Text ID;
        bool unlocked = false;
        bool finished = false;

        friend bool operator==(const SaveAchievementsInfo&, const SaveAchievementsInfo&) = default;
    };

    // A tracked statistic; the same record is the live counter.
    struct AchieveStat {
        std::int32_t statToTrack = 0;  // AchievementStat (totalHarvests 0, forceUnlockOnly -1)
        std::int32_t currentStat = 0;

        friend bool operator==(const AchieveStat&, const AchieveStat&) = default;
    };

    // A reed or lily pad on a pond cell.
    struct PondObDetails {
        Text obID;
        engine::Vec3 obPlacement;

        friend bool operator==(const PondObDetails&, const PondObDetails&) = default;
    };

    struct InternalPondObject {
        engine::Vec3i tilePos;
        List<PondObDetails> obDetails = std::vector<PondObDetails>{};

        friend bool operator==(const InternalPondObject&, const InternalPondObject&) = default;
    };

    struct SavePondObjects {
        List<InternalPondObject> pondObjects = std::vector<InternalPondObject>{};

        friend bool operator==(const SavePondObjects&, const SavePondObjects&) = default;
    };

    // The one record of a file. A slot file and the settings file both hold one; each fills
    // its own elements and leaves the rest at these defaults. The arrays without "List" are an
    // older form that is read but never written (always absent).
    struct SaveObject {
        bool saveShowListTutorial = false;
        bool saveRightClickTutorial = false;
        bool savedFPS = false;
        bool saveVsync = false;
        std::int32_t saveFPSIndex = 1;
        bool saveSeedTutorialPart1 = false;
        bool saveSeedTutorialPart2 = false;
        bool saveWindowed = false;
        bool saveFullscreen = false;
        bool saveTopMost = false;
        engine::Vec2i saveWindowPos;
        std::int32_t savePreviousStripType = 0;  // StripType (FullScreen 0)
        engine::Vec2i saveWindowSize;
        bool saveInteractedWithFellaCreator = false;
        bool saveStartedFellaCreatorProduction = false;
        std::int32_t saveSeedIndex = 0;
        bool saveMuteMasterOnUnfocus = false;
        bool saveMuteMusicOnUnfocus = false;
        bool saveMuteSFXOnUnfocus = false;
        bool saveMuteWeatherOnUnfocus = false;
        bool saveAlreadyInteractedWithEgg = false;
        bool earlyPopupHasBeenSeen = false;
        bool saveFarmNameTouched = false;
        Text playerSetFarmName = std::string("Untitled Plotmere");
        double savePlayTime = 0.0;
        std::int32_t saveWindowStripType = 0;  // StripType
        std::int32_t saveCurrentProgressLvl = 0;
        List<bool> saveTutorialsComplete;
        std::int32_t saveGoldAmount = 0;
        List<std::int32_t> saveFilledTiles;
        List<std::int32_t> saveCropTiles;
        List<SavePlantInfo> savePlantDatas;
        List<SaveTileInfo> saveTileDatas;
        List<SaveBuildingInfo> saveBuildingInfoDatas;
        List<SaveLittleGuyInfo> saveLittleGuys;
        List<SaveInventoryInfo> saveInventoryInfo;
        List<SaveCarryItems> saveCarryItems;
        List<SaveShopInteractedWith> saveShopInteracteds;
        float saveMasterVol = 0.0f;
        float saveMusicVol = 0.0f;
        float saveSFXVol = 0.0f;
        float saveWeatherVol = 0.0f;
        std::int32_t savePurchasedTileAmount = 0;
        engine::Vec2 saveAnchorPos;
        float saveWidth = 0.0f;
        float saveHeight = 0.0f;
        std::int32_t saveSellAmount = 0;
        std::int32_t saveBuyAmount = 0;
        List<bool> saveTutorialsCompleteList = std::vector<bool>{};
        // Per-cell lists follow the grid walk (x outer, y inner).
        List<std::int32_t> saveFilledTilesList = std::vector<std::int32_t>{};
        List<std::int32_t> saveCropTilesList = std::vector<std::int32_t>{};
        List<SavePlantInfo> savePlantDatasList = std::vector<SavePlantInfo>{};
        List<SaveTileInfo> saveTileDatasList = std::vector<SaveTileInfo>{};
        List<SaveBuildingInfo> saveBuildingInfoDatasList = std::vector<SaveBuildingInfo>{};
        List<SaveLittleGuyInfo> saveLittleGuysList = std::vector<SaveLittleGuyInfo>{};
        List<SaveAnimalInfo> saveAnimalInfos = std::vector<SaveAnimalInfo>{};
        List<float> saveDeliveryTimes = std::vector<float>{};
        List<SaveInventoryInfo> saveInventoryInfoList = std::vector<SaveInventoryInfo>{};
        List<SaveCarryItems> saveCarryItemsList = std::vector<SaveCarryItems>{};
        List<SaveShopInteractedWith> saveShopInteractedsList = std::vector<SaveShopInteractedWith>{};
        // Key codes of the rebindable shortcuts.
        std::int32_t savekey_inventory = 0;
        std::int32_t savekey_littleGuy = 0;
        std::int32_t savekey_shop = 0;
        std::int32_t savekey_plantingMethod = 0;
        std::int32_t savekey_buildingMode = 0;
        std::int32_t savekey_destructionMode = 0;
        std::int32_t savekey_sortVisibilityToggle = 0;
        std::int32_t savekey_progressGoal = 0;
        std::int32_t savekey_hideHud = 0;
        std::int32_t savekey_highlightGuys = 0;
        std::int32_t savekey_seedNext = 0;
        std::int32_t savekey_seedPrevious = 0;
        std::int32_t savekey_quickSort0 = 0;
        std::int32_t savekey_quickSort1 = 0;
        std::int32_t savekey_quickSort2 = 0;
        std::int32_t savekey_adjustMode = 0;
        bool saveAreaPlantMode = false;
        List<std::int32_t> saveMarkedTiles = std::vector<std::int32_t>{};
        float saveUIScale = 0.0f;
        List<std::int32_t> saveRegrowthDataTiles = std::vector<std::int32_t>{};
        List<std::int32_t> saveProducerCountTiles = std::vector<std::int32_t>{};
        bool saveAP_buySeedsAltered = false;
        bool saveAP_BuySeeds = false;
        std::int32_t saveCurrentMonitor = 0;
        std::int32_t inventoryTabSelected = 0;
        bool savePanCameraByEdge = false;
        std::int32_t saveShopTabSelected = 0;
        List<Text> saveAvailableItemsInShop = std::vector<Text>{};
        List<AchieveStat> saveAchievementStats = std::vector<AchieveStat>{};
        bool hasSavedBounds = false;
        engine::Box3i saveCurrentBounds;
        List<SaveFertilizerInfo> saveFertilizerInfo = std::vector<SaveFertilizerInfo>{};
        List<std::int32_t> saveCosmeticsUnlockedList = std::vector<std::int32_t>{};
        List<SaveAchievementsInfo> saveAchievementInfosList = std::vector<SaveAchievementsInfo>{};
        List<Text> saveAllUnlockedItemsList = std::vector<Text>{};
        bool saveTutorial_buildMoveDone = false;
        bool saveTutorial_buildDestructionDone = false;
        bool saveTutorial_axeExpandDone = false;
        bool saveTutorial_sickleHarvestDone = false;
        bool saveTutorial_markForHarvestDone = false;
        List<SaveDeliveryInfo> saveDeliveryInfos = std::vector<SaveDeliveryInfo>{};
        List<SavePondObjects> savePondObjects = std::vector<SavePondObjects>{};
        std::int32_t savekey_animal = 0;
        std::int32_t savekey_axetool = 0;
        std::int32_t savekey_sickletool = 0;
        std::int32_t savekey_journal = 0;

        friend bool operator==(const SaveObject&, const SaveObject&) = default;
    };
};
