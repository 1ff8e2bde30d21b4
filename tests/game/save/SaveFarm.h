#pragma once
// The save's round trip over a tiny farm filled with everything a farm holds:
//
//   savetest::TempFolder folder;
//   savetest::RoundTrip trip = savetest::SaveAndRestore(folder);   // FillFarm, DoSave, a new scene loads it
//   EXPECT_EQ(trip.before, trip.after);                           // both with Unrestored applied
//
// A feature that adds state the save records hold joins by filling it in FillFarm; where its
// restore brings a value back changed on purpose (a position that settles, a time that runs),
// it names that field in Unrestored, with the reason.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "SaveTestFolder.h"
#include "SaveTestPrint.h"
#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/jobs/Task.h"
#include "game/farm/Manager.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "game/interface/PopupController.h"
#include "game/interface/Translator.h"
#include "game/save/HolderOfAllThingsGlorious.h"
#include "game/save/SaveFileFormat.h"
#include "game/save/SaveManager.h"
#include "game/scene/WorkerTemplate.h"
#include "game/production/AutoSeeder.h"
#include "game/production/Beehive.h"
#include "game/production/CompostHeap.h"
#include "game/workers/PersonCreator.h"
#include "game/production/JuiceBarrel.h"
#include "game/shared/AnimalData.h"
#include "game/shared/AnimalPurchaseData.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/Animal.h"
#include "game/world/HatchingScript.h"
#include "game/interface/Journal.h"
#include "game/shared/Achievement.h"
#include "game/farm/PlantDataHolder.h"
#include "tests/game/TinyFarm.h"

namespace savetest {

using R = SaveRecords;

inline const BuildingData* Building(const std::string& name) {
    return &engine::Deref(engine::Content::Shared().Find<BuildingData>("Buildings", name), name.c_str());
}
inline const PlantData* Plant(const std::string& name) {
    return &engine::Deref(engine::Content::Shared().Find<PlantData>("Plants", name), name.c_str());
}
inline const PlantData* Weed(const std::string& name) {
    return &engine::Deref(engine::Content::Shared().Find<PlantData>("Weeds", name), name.c_str());
}
inline const Item* ItemOf(const std::string& id) {
    return &engine::Deref(engine::Content::Shared().FindById<Item>("Items", id), id.c_str());
}

// The translation key of the newest message card, or empty.
inline std::string MessageKey() {
    PopupController* popups = PopupController::instance();
    if (!popups) return {};
    for (const auto& slot : popups->spawnedPopups) {
        const PopupController::Popup* p = slot.Get();
        if (!p || p->itemRef || !p->popupOb) continue;
        const engine::Transform* title = p->popupOb->transform().Find("Title");
        const Translator* t = title ? title->object().GetComponent<Translator>() : nullptr;
        if (t) return t->storeBaseKey;
    }
    return {};
}

inline SaveManager& Save(TinyFarm& farm) { return *farm.scene().FindFirst<SaveManager>(true); }

// A crop placed on the cell, planted and grown for `growth` seconds (or only placed).
inline void Crop(Manager& m, int x, int y, const PlantData* plant, float growth, bool planted) {
    const auto& cell = m.GetFarmTileAt(x, y);
    m.CreateSeedObject(cell, plant, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
    if (planted) m.PlantSeed(cell->tilePos, cell);
    cell->growthAmount = growth;
    cell->wasFullGrown = growth >= plant->growthTimeInSeconds;
    // Its picture, and the dryings its growth has brought, as the growth ticks leave them.
    for (int tick = 0; tick < 16; ++tick) {
        const int waterings = cell->waterAmount;
        bool changed = false;
        cell->objectRef->SetSprite(m.SetGrowthSprite(*cell, false, plant->producer, changed));
        if (cell->waterAmount == waterings) break;
    }
}

// A weed sprouted on the cell, as a weed roll leaves it.
inline void WeedOn(Manager& m, int x, int y, const PlantData* weed, float growth) {
    const auto& cell = m.GetFarmTileAt(x, y);
    cell->isWeed = true;
    m.CreateSeedObject(cell, weed, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), false, 0.0f, false, nullptr);
    cell->weedGrowth = growth;
}

// An animal of the species, hatched at the point (not yet named).
inline Animal& AnimalOf(TinyFarm& farm, const std::string& species, engine::Vec3 at) {
    const AnimalData& data = engine::Deref(engine::Content::Shared().Find<AnimalData>("Animals", species), species.c_str());
    engine::SceneObject& ob = farm.scene().Instantiate(data.prefabAnimal, at, engine::Quaternion::identity());
    Animal& animal = engine::Deref(ob.GetComponent<Animal>(), "the animal's Animal");
    animal.data = &data;
    return animal;
}
inline const AnimalPurchaseData& Purchase(const std::string& name) {
    return engine::Deref(engine::Content::Shared().Find<AnimalPurchaseData>("AnimalPurchases", name), name.c_str());
}
// A worker of the kind made from the worker template, named, with its focus and levels.
inline LittleGuy& Worker(TinyFarm& farm, GuyType type, const std::string& name, engine::Vec3 at, int level) {
    engine::SceneObject& ob = farm.scene().Instantiate(WorkerTemplate(), at, engine::Quaternion::identity());
    LittleGuy& guy = *ob.GetComponent<LittleGuy>();
    guy.SetLittleGuyType(type, nullptr);
    guy.playerSetName = name;
    guy.focus_Harvest = true;
    guy.focus_Water = level % 2 == 0;
    guy.levelup_CurrentLevel = level;
    guy.levelup_UsedLevels = level - 1;
    guy.levelup_ExpValue = 10 * level;
    guy.levelup_SpeedUpgradeLevel = 1;
    guy.levelup_CarryUpgradeLevel = level - 1;
    farm.manager().littleGuys.emplace_back(guy);
    return guy;
}

// The tiny farm (owned land x 1..6, y 1..4; wet dirt (2, 2), dry dirt (3, 2), the pond (5, 3),
// the market on (5, 1)) with everything a farm holds today.
inline void FillFarm(TinyFarm& farm) {
    Manager& m = farm.manager();
    m.SetGoldCurrency(5000);
    // Bought land: the forest cell left of the clearing, its tree cleared.
    m.hoveredData = m.GetFarmTileAt(0, 2);
    m.PurchaseLand(true);
    m.hoveredData = nullptr;
    // Soil, wet and dry; crops at several stages, a weed beside a ripe crop and one alone; a
    // tapped tree.
    for (const auto& [x, y] : {std::pair{1, 2}, std::pair{4, 2}, std::pair{1, 3}, std::pair{4, 3}})
        m.PlaceBuilding(*m.GetFarmTileAt(x, y), Building("Bag of Dirt"), true, true);
    Crop(m, 2, 2, Plant("Plant_Wheat"), 20.0f, true);
    Crop(m, 3, 2, Plant("Plant_Barley"), 500.0f, true);
    WeedOn(m, 3, 2, Weed("Weed_Dandelion"), 4.0f);
    WeedOn(m, 4, 3, Weed("Weed_Thistle"), 1.0f);
    Crop(m, 1, 2, Plant("Plant_Kale"), 0.0f, false);
    Crop(m, 4, 2, Plant("Tree_Oak"), 900.0f, true);
    m.CreateBuilding(m.GetFarmTileAt(4, 2), Building("Tree Tap"));
    m.GetFarmTileAt(1, 3)->isWatered = true;
    m.GetFarmTileAt(1, 3)->waterAmount = 2;
    m.GetFarmTileAt(1, 3)->waterEvaporationTime = 77.5f;
    // Fertilised and marked cells.
    m.PlaceBuilding(*m.GetFarmTileAt(3, 2), Building("Good Fertilizer"), true, true);
    m.GetFarmTileAt(3, 2)->fertilizerUseCount = 3;
    m.GetFarmTileAt(2, 2)->isMarkedForHarvest = true;
    // A floor, a fence, a floor with a bench on it, a sprinkler and a flower pot.
    m.PlaceBuilding(*m.GetFarmTileAt(1, 4), Building("Gravel Path"), true, true);
    m.PlaceBuilding(*m.GetFarmTileAt(2, 4), Building("Wooden Fence"), true, true);
    m.PlaceBuilding(*m.GetFarmTileAt(3, 4), Building("Stone Path"), true, true);
    m.CreateBuilding(m.GetFarmTileAt(3, 4), Building("Bench"));
    m.CreateBuilding(m.GetFarmTileAt(4, 4), Building("Sprinkler"));
    m.CreateBuilding(m.GetFarmTileAt(6, 2), Building("Flower Pot"));
    // A large hive with pollen of two kinds, a second bought frame half full and a forest honey
    // waiting for a worker.
    auto& hive = *m.CreateBuilding(m.GetFarmTileAt(6, 4), Building("Large Beehive"))->GetComponent<Beehive>();
    hive.OnSceneStart();
    hive.AddPollen(7, PollenType::Wildflower);
    hive.AddPollen(3, PollenType::Base);
    hive.honeyFramesActive = 2;
    hive.boostNearbyPlants = 12.5f;
    Beehive::HoneyFrame& frame = hive.CurrentFrames()[1];
    frame.currentlyInUse = true;
    frame.honeyProgress = 0.5f;
    frame.honeyToProduce = 1;
    hive.SpawnAHoney(2, nullptr);
    // A keg working the first of three kale juices, a paused seed drone on wheat seed, and a
    // compost heap holding two organics of its batch (they come back as stock).
    m.CheckItemForUnlocked(ItemOf("kale"));
    auto& keg = *m.CreateBuilding(m.GetFarmTileAt(2, 3), Building("Keg"))->GetComponent<JuiceBarrel>();
    keg.OnSceneStart();
    keg.changeProduceAmount(2);
    keg.StartProductionOfItemViaButton();
    ItemHeld kale;
    kale.item = ItemOf("kale");
    keg.AddedTheItemToTheBuilding({kale});
    keg.timer = 12.5f;
    auto& drone = *m.CreateBuilding(m.GetFarmTileAt(6, 1), Building("Seed Drone"))->GetComponent<AutoSeeder>();
    drone.seedToPlant = ItemOf("wheat_seed");
    drone.paused = true;
    auto& heap = *m.CreateBuilding(m.GetFarmTileAt(2, 1), Building("Compost Heap"))->GetComponent<CompostHeap>();
    ItemHeld organics;
    organics.item = ItemOf("organics");
    heap.AddMaterial({organics, organics});
    // Three kinds of named workers with focus and levels.
    LittleGuy& starter = *m.littleGuys.front();
    starter.playerSetName = "Ada";
    starter.focus_Carry = true;
    starter.levelup_CurrentLevel = 2;
    for (const CosmeticData* hat : engine::Content::Shared().LoadAll<CosmeticData>("Cosmetics"))
        if (hat->idNum == 3) starter.SetCosmeticHat(hat);
    // A worker creator holding a gear and two oats of a lock-in (they come back as stock).
    auto& creator = *m.CreateBuilding(m.GetFarmTileAt(3, 1), Building("Worker Creator"))->GetComponent<PersonCreator>();
    creator.leftSideRequirement = {ItemOf("gear"), 1, {}, {}};
    creator.rightSideRequirement = {ItemOf("oats"), 2, {}, {}};
    // Still collecting (an idle creator drops what it holds): 5 oats asked for.
    creator.lockedIn = true;
    creator.SelectedGuyType = creator.allTypesOfGuys.front();
    creator.requiredResourceAmount = 5;
    LittleGuy& wheat = Worker(farm, GuyType::Wheat, "Bo", engine::Vec3(1.5f, 1.5f, 0.0f), 3);
    Worker(farm, GuyType::Wood, "Cy", engine::Vec3(6.5f, 1.5f, 0.0f), 4);
    // Duplicate stacks.
    for (const auto& [id, amount] : {std::pair{"wheat", 5}, std::pair{"wood", 2}, std::pair{"wheat", 3}})
        m.inventory.push_back(std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{ItemOf(id), amount, {}, {}}));
    // The shop: a seed and a hat unlocked into its offer, and entries looked at.
    m.AddBuildingToShop(nullptr, ItemOf("kale_seed"));
    m.UnlockCosmetic(CosmeticType::Hat, 3);
    m.ShopNotificationRemove(nullptr, true, nullptr, Building("Bench"));
    m.ShopNotificationRemove(nullptr, true, nullptr, Building("Sprinkler"));
    m.ShopNotificationRemove(nullptr, false, ItemOf("kale_seed"), nullptr);
    // A loose item, and one a worker carries.
    m.SpawnItem(engine::Vec3(2.25f, 1.25f, 0.0f), nullptr, ItemOf("kale"));
    engine::SceneObject* carried = m.SpawnItem(engine::Vec3(0.0f, 0.0f, 0.0f), nullptr, ItemOf("sap"));
    engine::Deref(carried, "the carried item").SetParent(&wheat.object(), false);
    // Animals: a named adult hen with its row, a duckling still being named, an egg put down off
    // the courier (it hatches long after the test), and a goose still on its way.
    Animal& hen = AnimalOf(farm, "a_Chicken", engine::Vec3(2.5f, 1.5f, 0.0f));
    hen.animalGrowth = 1.0f;
    hen.hungerBar = 0.5f;
    m.AddAnimalSlot(&hen, "Henrietta");
    m.RequestAnimalNamePopup(&AnimalOf(farm, "a_Duck", engine::Vec3(3.5f, 1.5f, 0.0f)));
    const AnimalPurchaseData& duck = Purchase("01 Duck");
    engine::SceneObject& egg = farm.scene().Instantiate(duck.prefabToSpawn, engine::Vec3(1.5f, 1.5f, 0.0f),
                                                        engine::Quaternion::identity());
    egg.GetComponent<HatchingScript>()->SetStart(1e6f, duck.prefabAnimal);
    egg.GetComponent<HatchingScript>()->PlaceEgg();
    m.LoadAnimal(&Purchase("02 Goose"), 120.0f, true);
    // The farm's other values.
    m.StartCurrentFarmName("Round Trip Acres");
    m.currentProgressLevel = 2;
    m.purchasedTileAmount = 7;
    m.amountOfItemsToSell = 3;
    m.alreadyInteractedWithEgg = true;
    m.ap_buySeeds = true;
    m.ap_buySeedsAltered = true;
    m.hasInteractedWithFarmNameUI = true;
    SaveManager& save = Save(farm);
    // ---- tutorials: the start hint finished.
    if (!save.tutorials.empty()) save.tutorials.front().finished = true;
    // ---- end of tutorials
    save.achievementInfosLoaded = {R::SaveAchievementsInfo{std::string("first_harvest"), true, true}};
    // Counted statistics, an achievement granted and an event one that happened and was granted.
    for (auto& stat : save.achievementStatsToTrack) {
        if (stat.statToTrack == static_cast<std::int32_t>(AchievementStat::weedsPulled)) stat.currentStat = 30;
        if (stat.statToTrack == static_cast<std::int32_t>(AchievementStat::itemsSold)) stat.currentStat = 12;
    }
    Journal& journal = *farm.scene().FindFirst<Journal>(true);
    for (Journal::AchieveHold& tile : journal.allAchievementButtons) {
        if (tile.achieveRef->a_ID == "WEEDS_25" || tile.achieveRef->a_ID == "FLOWERPETAL") {
            tile.completedUnlock = true;
            tile.achievementFinished = true;
        }
    }
    // Every plant leans by its growth, as a farm at play has it (the start-up computes it again).
    for (const engine::Ref<PlantDataHolder>& plant : m.allPlants) m.CalculateTileShakes(plant.Get());
    for (const engine::Ref<PlantDataHolder>& tree : m.plantsInForest) m.CalculateTileShakes(tree.Get());
}

// The slot record of a running farm, as a save takes it; the saving state it leaves is undone.
inline R::SaveObject Snapshot(TinyFarm& farm) {
    bool main = false, menu = false, complete = false;
    auto records = Save(farm).NewSave(main, menu, complete);
    SaveManager::saving = false;
    return records[0].value_or(R::SaveObject{});
}

// The fields a restore brings back changed on purpose, made alike in both records.
inline void Unrestored(R::SaveObject& o) {
    // Play time runs on between the save and the load.
    o.savePlayTime = 0.0;
    // The settings the slot record shares with the settings file come back at the main menu's
    // start, not with the farm.
    o.saveUIScale = 0.0f;
    // Loose and carried items drop again where they lay: they bounce to a spot beside it, and
    // an item a worker carried lies on the ground. Their kinds stay.
    if (o.saveCarryItemsList) {
        for (R::SaveCarryItems& item : *o.saveCarryItemsList) item.pos = {};
        std::sort(o.saveCarryItemsList->begin(), o.saveCarryItemsList->end(),
                  [](const R::SaveCarryItems& a, const R::SaveCarryItems& b) { return a.id < b.id; });
    }
    // Animals grow hungry between the save and the load, and a delivery's time runs on.
    if (o.saveAnimalInfos)
        for (R::SaveAnimalInfo& a : *o.saveAnimalInfos) a.hunger = 0.0f;
    if (o.saveDeliveryInfos)
        for (R::SaveDeliveryInfo& d : *o.saveDeliveryInfos)
            if (d.deliveryTimeRemaining >= 0.0f) d.deliveryTimeRemaining = 0.0f;
    // A building's working state is its production's to rebuild.
    if (o.saveBuildingInfoDatasList) {
        for (R::SaveBuildingInfo& b : *o.saveBuildingInfoDatasList) {
            b.isProducing = false;
            b.p_ST = 0.0f;
            // A hive's boost timer and filling frames run on between the save and the load, and
            // a frame resumed at the load starts the hive's production anew.
            b.special_BoostPlantTimer = 0.0f;
            if (b.special_SavedHoneyFrameData) b.special_BuildRefStartTime = 0.0f;
            if (b.special_SavedHoneyFrameData)
                for (R::SaveHoneyFrameData& f : *b.special_SavedHoneyFrameData) f.progress = std::round(f.progress * 100.0f) / 100.0f;
        }
    }
}

// The save key of a data folder, made as the game makes it when there is none yet.
inline std::vector<std::uint8_t> KeyOf(const std::filesystem::path& folder) {
    return HolderOfAllThingsGlorious::LoadConfiguredKey(
        engine::App::GetEnv(HolderOfAllThingsGlorious::KeyEnvironmentVariable), folder);
}
// Slot 0's file of the farm scene ("Main") in the folder.
inline std::filesystem::path SlotFile(const std::filesystem::path& folder) { return folder / "mainsaveEn.dat"; }
// A record written as slot 0's file, for a farm to load.
inline void WriteSlot(const std::filesystem::path& folder, const R::SaveObject& record) {
    engine::Files::ReplaceAtomically(SlotFile(folder), SaveFileFormat::Encode(record, KeyOf(folder)));
}

// A tiny farm in the folder whose start restores `record` from slot 0 (adjusted first, as
// TinyFarm's adjust does), stepped until its farm runs.
inline std::unique_ptr<TinyFarm> Restored(const TempFolder& folder, const R::SaveObject& record,
                                          std::function<void(engine::Scene&, Manager&)> adjust = {}) {
    WriteSlot(folder.path(), record);
    auto farm = std::make_unique<TinyFarm>(TinyFarmOptions{.adjust = std::move(adjust), .dataDir = folder.path()});
    for (int i = 0; i < 600 && !farm->manager().Started(); ++i) farm->Step();
    return farm;
}

struct RoundTrip {
    R::SaveObject before;
    R::SaveObject after;
};

// Steps until done() holds; false when it never did.
inline bool StepUntil(TinyFarm& farm, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        farm.Step();
    }
    return done();
}

// Fills a farm in `folder` and saves it through DoSave; then, that scene gone, a new scene on the
// same folder restores it. Both snapshots come back with Unrestored applied; `then` runs on the
// restored farm.
inline RoundTrip SaveAndRestore(const TempFolder& folder, bool runSynchronously = false,
                                const std::function<void(TinyFarm&)>& then = {}) {
    RoundTrip trip;
    {
        TinyFarm farm({.dataDir = folder.path(), .achievements = true});
        FillFarm(farm);
        farm.Step();
        trip.before = Snapshot(farm);
        engine::Task<void> saved = SaveManager::DoSave(SaveManager::SaveType::Main, runSynchronously);
        StepUntil(farm, [&] { return saved.IsCompleted(); });
    }
    TinyFarm restored({.dataDir = folder.path(), .achievements = true});
    StepUntil(restored, [&] { return Save(restored).loaded; });
    trip.after = Snapshot(restored);
    Unrestored(trip.before);
    Unrestored(trip.after);
    if (then) then(restored);
    return trip;
}

}  // namespace savetest
