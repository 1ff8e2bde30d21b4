// SaveManager: restoring a farm from its slot. The file is read in the background; the stages
// then run in one frame, each in its own guard: the early ones log a failure and go on, the
// later ones end the load. Only a load that reaches its end sets loaded, and only then does a
// save write the slot again.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Files.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/PopupController.h"
#include "game/production/ItemRef.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveSystem.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/production/DeliverUI.h"
#include "game/shared/AnimalData.h"
#include "game/world/Animal.h"
#include "game/world/PondDetailManager.h"

using engine::Log;
using R = SaveRecords;

namespace {

// Together with the tag below, this picks the scene objects that Restore switches off before the
// saved grid is built.
constexpr int kBuildingLayer = 6;
constexpr std::string_view kBuildingTag = "Building";

// A list when it holds something, else the older array of the same record, else nothing.
template <class T>
const std::vector<T>& ListOrArray(const R::List<T>& list, const R::List<T>& array) {
    // Static, so that the returned reference stays valid when the record has neither list.
    // Otherwise the reference points into the record, which must outlive it.
    static const std::vector<T> none;
    if (list && !list->empty()) return *list;
    return array ? *array : none;
}

// Items by Id, the first record of an Id winning as a search from the front would.
class ItemsById {
public:
    // Takes the item list as it stands at construction, so the resources must be loaded before
    // Restore begins. try_emplace leaves an existing entry alone, which is what lets the first
    // record of an Id win.
    ItemsById() {
        for (const Item* item : SaveManager::allLoadedItemsFromResources)
            if (item) byId_.try_emplace(item->Id, item);
    }
    // An absent Id and an unknown Id both give null, so callers need only one test before they
    // skip an entry.
    const Item* Find(const R::Text& id) const {
        if (!id) return nullptr;
        const auto it = byId_.find(*id);
        return it == byId_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, const Item*> byId_;
};

// A stage that logs its failure and tells whether the load goes on.
template <class F>
bool Stage(std::string_view text, F&& fn) {
    return engine::Guard(text, std::forward<F>(fn));
}
template <class F>
bool StageSrc(std::string_view format, F&& fn) {
    // Unlike the text given to Stage, the format here has places for the source, {0}, and the
    // message, {1}.
    return engine::GuardSrc(format, std::forward<F>(fn));
}

// Falls back to a search of the scene when no controller has registered itself. With no controller
// at all nothing is shown, and the failed load ends as it would otherwise.
void ShowUnreadableCard(engine::Scene& scene) {
    PopupController* popups = PopupController::instance();
    if (!popups) popups = scene.FindFirst<PopupController>(true);
    if (popups) popups->RecieveItem(nullptr, 0, SaveManager::kUnreadableSaveKey);
}

}  // namespace

engine::RoutineHandle SaveManager::Load(int currentFile) { return StartRoutine(LoadRoutine(currentFile)); }

// The way in for a slot with no file. loaded stays false here; didntHaveLoadFileAtStart is what
// marks such a farm. AllStartStuff gets false, where Restore passes true for a farm that came from
// a record.
void SaveManager::StartNewFarm(Manager* manager, float delta) {
    timeAtCurrentLoadORSave = engine::Time::timeAsDouble();
    didntHaveLoadFileAtStart = true;
    slotFileComplete_ = true;
    engine::Deref(manager, "Manager").AllStartStuff(false, delta);
}

// Decides between a new farm, a restored one and the unreadable card. Reading and restoring have
// separate guards, so a fault while restoring is not put down to an unreadable file.
engine::Routine SaveManager::LoadRoutine(int currentFile) {
    // Taken before the routine can suspend, so start-up receives the delta of the frame in which
    // the load was asked for, not of the one in which the read finished.
    const float delta = engine::Time::delta();
    Manager* manager = Manager::Find();
    // The load decides what this visit may write.
    loaded = false;
    // Cleared with loaded so that nothing from an earlier load in this session shows through. Each
    // is set again only on the path it describes.
    didntHaveLoadFileAtStart = false;
    loadStagesStarted = false;
    unreadableSlotFile.clear();
    // Declared outside the guards because the read fills it in one and Restore uses it in another.
    std::optional<SaveObject> record;
    try {
        const std::string textPath = SlotTextPath(currentFile);
        const std::string encryptedPath = SaveSystem::EncryptedPath(textPath);
        const bool hasEncrypted = engine::Files::Exists(encryptedPath);
        // Neither file existing is the normal state of an unused slot, not a failure: no card is
        // shown and a new farm starts. When both exist, the encrypted file is the one read.
        if (!hasEncrypted && !engine::Files::Exists(textPath)) {
            currentSaveSlotSelected = currentFile;
            Log::Info("no load file my g.");
            if (!manager) Log::Info("Manager == null");
            StartNewFarm(manager, delta);
            co_return;
        }
        // Set before the key and the file are tried, so the slot is the selected one even when the
        // read fails.
        currentSaveSlotSelected = currentFile;
        // Without a key nothing can be read, and the file is not to blame: it stays as it is.
        SaveSystem::GetEncryptionKey();
        // A slot with only the older text file: its decoded text (else its plain autosave) is
        // read as JSON; a text that is not in the encoded form goes to the container reader.
        const std::string path = hasEncrypted ? encryptedPath : textPath;
        // This inner guard covers only the file's own contents, and its handler alone sets
        // unreadableSlotFile. A failure to get the key goes to the outer handler, which shows the
        // card without naming a file.
        try {
            bool json = false;
            if (!hasEncrypted) {
                LegacyText legacy = ReadLegacyText(currentFile);
                if (legacy.failed) throw std::runtime_error("neither the old save nor its autosave could be read");
                // An empty text can get this far: a file made only of separators passes the hex
                // check and decodes to nothing, and an autosave can be empty. It is refused before
                // the JSON reader sees it.
                if (legacy.json && legacy.text.empty()) {
                    Log::Error("Still an Issue with loading, neither file returned save data, but still made it here "
                               "without exceptions.");
                    throw std::runtime_error("the old save holds nothing");
                }
                json = legacy.json;
                if (json) record = SaveObjectFromJson(legacy.text);
            }
            // Reached for an encrypted file, or for a text file that did not pass the hex check.
            // This is the routine's only suspension; the stages follow without another.
            if (!json) record = co_await SaveSystem::LoadAsync(path);
            if (!record) throw std::runtime_error("the file holds no farm");
        } catch (const std::exception& e) {
            Log::Error("Load() : the save {0} cannot be read and is left untouched: {1}", path, e.what());
            // Keeps the path of the file that failed. The routine ends with loaded still false and
            // Restore not called, so the manager is not given a half-read record.
            unreadableSlotFile = path;
            ShowUnreadableCard(scene());
            co_return;
        }
    } catch (const std::exception& e) {
        Log::Error("Load() : Error, {0}", e.what());
        ShowUnreadableCard(scene());
        co_return;
    }
    try {
        Restore(manager, *record, delta);
    } catch (const std::exception& e) {
        Log::Error("Load() : Error, {0}", e.what());
    }
    // Restore can stop in two ways: by an exception caught above, or by a plain return when a
    // stage fails inside its own guard. loaded is still false in both cases, so this one test
    // covers them.
    if (!loaded) ShowUnreadableCard(scene());
}

// The order of stages carries dependencies: content lists come before the stages that search them,
// the grid before the check for missing storage, and start-up after the farm's own state is in
// place. Stages 6 to 8 ignore their guard's result and go on; 9 to 19 return on failure, leaving
// loaded false.
void SaveManager::Restore(Manager* manager, SaveObject& record, float delta) {
    // Set before the first value changes. From here the farm in memory may be a mixture of old and
    // restored state until loaded is set.
    loadStagesStarted = true;
    // Built once for all stages, as unlocked items, inventory, carried items and both shop stages
    // look items up by Id.
    const ItemsById items;

    // 1. Stored values.
    Log::Info("Loading: ");
    timeAtCurrentLoadORSave = engine::Time::timeAsDouble();
    playTimeSeconds = record.savePlayTime;
    if (!manager) Log::Error("Manager == null");
    Manager& m = engine::Deref(manager, "Manager");
    m.saveSeedIndex = record.saveSeedIndex;
    m.alreadyInteractedWithEgg = record.saveAlreadyInteractedWithEgg;
    m.ap_buySeedsAltered = record.saveAP_buySeedsAltered;
    m.ap_buySeeds = record.saveAP_BuySeeds;
    m.inventoryTabSelected = record.inventoryTabSelected;
    m.shopTabSelected = record.saveShopTabSelected;
    m.SetProgressLevel(record.saveCurrentProgressLvl);
    m.SetGoldCurrency(record.saveGoldAmount);
    m.purchasedTileAmount = record.savePurchasedTileAmount;
    m.amountOfItemsToSell = record.saveSellAmount;
    m.amountOfItemsToBuy = record.saveBuyAmount;
    m.areaPlant = record.saveAreaPlantMode;

    // 2. Farm name.
    try {
        // An absent name becomes an empty string. The guard around this step keeps a fault in the
        // name display from ending the load.
        m.StartCurrentFarmName(record.playerSetFarmName.value_or(std::string()));
        m.hasShownEarlyDemoPopup = record.earlyPopupHasBeenSeen;
        m.hasInteractedWithFarmNameUI = record.saveFarmNameTouched;
    } catch (const std::exception& e) {
        Log::Error("LoadFarmNameUI Stuff Error, message: {0}", e.what());
    }

    // 3. Tutorial flags.
    const std::vector<bool>& finished = ListOrArray(record.saveTutorialsCompleteList, record.saveTutorialsComplete);
    // Stops at the shorter of the two. With 5 saved flags and 7 tutorials the last 2 keep their
    // present state; surplus saved flags are ignored.
    for (std::size_t i = 0; i < finished.size() && i < tutorials.size(); ++i) tutorials[i].finished = finished[i];

    // 4. Scene clean-up: the scene's own buildings and loose items go; the saved ones come.
    for (engine::SceneObject* ob : FindSceneObjectsWithLayer(kBuildingLayer))
        if (ob->CompareTag(kBuildingTag)) ob->SetActive(false);
    // Switched off before stage 13 spawns the saved items, so the scene's own loose items do not
    // lie among them.
    for (ItemRef* item : scene().FindAll<ItemRef>()) item->object().SetActive(false);

    // 5. Content lists.
    engine::Content& content = engine::Content::Shared();
    content.LoadAll<PlantData>("Plants");
    content.LoadAll<PlantData>("Weeds");
    // Kept for later stages: buildings are matched by name in the shop stage, hats by number for
    // workers and for unlocked cosmetics.
    const auto buildingRecords = content.LoadAll<BuildingData>("Buildings");
    const auto hats = content.LoadAll<CosmeticData>("Cosmetics");

    // 6. Unlocked items.
    StageSrc("Error in loading @ (UnlockedItems): Error, (source:{0}) {1}", [&] {
        // Gathered in a local list and moved over at the end, so a failure midway leaves the
        // manager's earlier list whole. Unknown Ids drop out without a message.
        std::vector<const Item*> unlocked;
        for (const Text& id : record.saveAllUnlockedItemsList.value_or(std::vector<Text>{}))
            if (const Item* item = items.Find(id)) unlocked.push_back(item);
        m.allUnlockedItems = std::move(unlocked);
    });

    // 7. Ponds.
    StageSrc("Save() : Error Saving PondObjects; (source:{0}) {1}", [&] {
        Log::Info("Need To Load Pond Stuff.");
        // Without a pond service the stage does nothing. A record without ponds still reaches the
        // service, as a null pointer.
        if (PondDetailManager* pondService = PondDetailManager::Instance())
            pondService->LoadPondData(record.savePondObjects ? &*record.savePondObjects : nullptr);
    });

    // 8. The grid, its crops and buildings.
    StageSrc("Error in loading @ (TilesLoad): Error, (source:{0}) {1}", [&] { RestoreGrid(m, record, delta); });

    // 9. Storage market.
    if (!Stage("Error in loading @ (BuildingLoad): ", [&] {
            // Must follow the grid stage: markets already present at this point mean that the farm
            // has its storage, and the scene's own must stay off.
            if (!m.markets.empty()) return;
            // The farm kept no storage: the scene's own comes back, so workers have somewhere
            // to carry to.
            for (BuildingRef* building : scene().FindAll<BuildingRef>(true)) {
                // The second test matters when the manager has no storage record: a building whose
                // dataRef is null would otherwise count as a match.
                if (building->dataRef != m.storage || !m.storage) continue;
                // Switching it on is enough, because the clean-up in stage 4 only made the scene's
                // buildings inactive and did not destroy them.
                building->object().SetActive(true);
                building->isPlaced = true;
                m.markets.emplace_back(building->object());
                break;
            }
        }))
        return;

    // 10. Workers.
    if (!StageSrc("Error in loading @ (Little Guy Load) : Error, (source:{0}) {1}", [&] {
            m.littleGuys.clear();
            LittleGuy* kept = nullptr;
            for (LittleGuy* guy : scene().FindAll<LittleGuy>()) {
                // The first starter found is kept for two uses: it becomes the first saved worker,
                // and it is the model from which the others are made. A second starter is
                // destroyed like the rest.
                if (!kept && guy->type == GuyType::Starter) {
                    kept = guy;
                    m.littleGuys.emplace_back(guy);
                    continue;
                }
                // Every other worker of the scene goes: the saved ones take their place.
                scene().Destroy(guy->object());
            }
            const std::vector<SaveLittleGuyInfo>& saved = ListOrArray(record.saveLittleGuysList, record.saveLittleGuys);
            // With no saved workers the kept starter stays as the scene made it. Returning before
            // the model is needed also lets such a farm load when the scene has no starter.
            if (saved.empty()) return;
            const engine::SceneObject& model = engine::Deref(kept, "a worker to make the saved workers from").object();
            for (std::size_t i = 0; i < saved.size(); ++i) {
                const SaveLittleGuyInfo& s = saved[i];
                const std::string name = s.guyName && !s.guyName->empty() ? *s.guyName : LittleGuy::GetRandomName();
                try {
                    // Index i stays in step with the manager's list. With one starter kept and 3
                    // saved workers, i = 0 reuses the starter; i = 1 and i = 2 each find the list
                    // too short, so a worker is made and appended.
                    LittleGuy* guy = i < m.littleGuys.size() ? m.littleGuys[i].Get() : nullptr;
                    const GuyType type = static_cast<GuyType>(s.type);
                    if (guy) {
                        guy->transform().SetPosition(s.pos);
                        guy->playerSetName = name;
                        guy->SetLittleGuyType(type, nullptr);
                    } else {
                        // By now the model has taken on the first saved worker's values. The
                        // assignments after this branch therefore run for new workers too, so that
                        // none is left with what it copied.
                        engine::SceneObject& ob = scene().Instantiate(model, s.pos, engine::Quaternion::identity());
                        guy = &engine::Deref(ob.GetComponent<LittleGuy>(), "the new worker's LittleGuy");
                        guy->SetLittleGuyType(type, nullptr);
                        guy->playerSetName = name;
                    }
                    guy->focus_Carry = s.f_C;
                    guy->focus_Plant = s.f_P;
                    guy->focus_Harvest = s.f_H;
                    guy->focus_Water = s.f_W;
                    guy->levelup_ExpValue = s.expVal;
                    guy->levelup_CurrentLevel = s.CurLvl;
                    guy->levelup_UsedLevels = s.UsedLvl;
                    guy->levelup_SpeedUpgradeLevel = s.lu_SpdUpLvl;
                    guy->levelup_CarryUpgradeLevel = s.lu_CryUpLvl;
                    // A hat whose record is gone leaves the worker bare-headed.
                    const auto hat = std::find_if(hats.begin(), hats.end(), [&s](const CosmeticData* c) {
                        // hasHat is tested first because hatID means nothing without it.
                        return s.hasHat && c && c->idNum == s.hatID;
                    });
                    // Called with null as well, so a worker without a hat does not keep one that
                    // came with the model.
                    guy->SetCosmeticHat(hat == hats.end() ? nullptr : *hat);
                    if (i >= m.littleGuys.size()) {
                        Log::Warning("Create little guy {0}, type:{1}, playerName:{2}",
                                     engine::Format("({0}, {1}, {2})", s.pos.x, s.pos.y, s.pos.z), GuyTypeName(type),
                                     name);
                        m.littleGuys.emplace_back(guy);
                    }
                } catch (const std::exception& e) {
                    // Thrown again with a prefix that points to a single worker. The stage's guard
                    // then catches it, so one bad worker ends the whole load instead of being
                    // skipped.
                    throw std::runtime_error(std::string("Error in loading Specific Guy): ") + e.what());
                }
            }
        }))
        return;

    // 11. Animals: each with its row, and one saved without a name asks for it again.
    if (!Stage("Error in loading @ (Animal Load)", [&] {
            for (const R::SaveAnimalInfo& s : record.saveAnimalInfos.value_or(std::vector<R::SaveAnimalInfo>{})) {
                // The saved id is an index into allAnimals. It is checked for both signs before
                // use: a negative id, or one past the end, gives null and is reported below.
                const AnimalData* data = s.id >= 0 && static_cast<std::size_t>(s.id) < allAnimals.size()
                                             ? allAnimals[static_cast<std::size_t>(s.id)]
                                             : nullptr;
                if (!data || !data->prefabAnimal.IsValid()) {
                    Log::Error("Error in loading @ (Animal Load): no animal record {0}", s.id);
                    continue;
                }
                engine::SceneObject& ob = scene().Instantiate(data->prefabAnimal, s.pos, engine::Quaternion::identity());
                Animal& animal = engine::Deref(ob.GetComponent<Animal>(), "the animal's Animal");
                // The animal gets its record, growth and hunger before it is handed to the manager
                // for its row or its name popup.
                animal.data = data;
                animal.animalGrowth = s.growth;
                animal.hungerBar = s.hunger;
                // Only an absent name asks again; a name that is present but empty goes to the row
                // as it is.
                if (s.animalName) m.AddAnimalSlot(&animal, *s.animalName);
                else m.RequestAnimalNamePopup(&animal);
            }
        }))
        return;

    // 12. Inventory: entries of one item add into one stack; an unknown item is skipped.
    if (!Stage("Error in loading @ (InventoryLoad): ", [&] {
            // Emptied first, so the amounts below add up from the record alone and not on top of
            // what the manager held.
            m.inventory.clear();
            for (const SaveInventoryInfo& entry : ListOrArray(record.saveInventoryInfoList, record.saveInventoryInfo)) {
                const Item* item = items.Find(entry.id);
                if (!item) {
                    Log::Error("Didn't find Item with Id: {0}", entry.id.value_or(""));
                    continue;
                }
                // For example, entries of 3 and 4 of the same item end as one stack of 7, with its
                // display updated rather than a second one added.
                if (std::shared_ptr<Manager::InventoryItem> stack = m.FindStack(item)) {
                    stack->amountInStack += entry.amount;
                    m.UpdateItemDisplayInInventory(stack);
                } else {
                    auto made = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{item, entry.amount, {}, {}});
                    m.inventory.push_back(made);
                    m.AddItemDisplayToInventory(made);
                }
            }
        }))
        return;

    // 13. Loose and carried items drop again where they lay.
    if (!Stage("Error in loading @ (CarryLoad): ", [&] {
            for (const SaveCarryItems& entry : ListOrArray(record.saveCarryItemsList, record.saveCarryItems)) {
                // An unknown item is logged and skipped, and the entries after it still spawn.
                if (const Item* item = items.Find(entry.id)) {
                    m.SpawnItemWithBounce(0.0f, entry.pos, 0.0f, nullptr, item);
                } else {
                    Log::Error("Cant find carry item to spawn with id{0}", entry.id.value_or(""));
                }
            }
        }))
        return;

    // 14. Shop entries looked at.
    if (!Stage("Error in loading @ (InteractedShopLoad): ", [&] {
            for (const SaveShopInteractedWith& entry : ListOrArray(record.saveShopInteractedsList, record.saveShopInteracteds)) {
                // This flag decides how the id is read: as an item's Id when set, otherwise as the
                // name of a building record.
                if (entry.item) {
                    const Item* item = items.Find(entry.id);
                    // The list is not cleared beforehand, so entries add to what the manager
                    // already holds, and this search keeps an item from appearing twice.
                    if (item && std::find(m.shopItemsInteractedWith.begin(), m.shopItemsInteractedWith.end(), item) ==
                                    m.shopItemsInteractedWith.end())
                        m.shopItemsInteractedWith.push_back(item);
                    continue;
                }
                const auto building = std::find_if(buildingRecords.begin(), buildingRecords.end(), [&](const BuildingData* b) {
                    // Content lists may hold null entries and a saved id may be absent; both are
                    // ruled out before the names are compared.
                    return b && entry.id && b->name == *entry.id;
                });
                if (building != buildingRecords.end() &&
                    std::find(m.shopBuildingsInteractedWith.begin(), m.shopBuildingsInteractedWith.end(), *building) ==
                        m.shopBuildingsInteractedWith.end())
                    m.shopBuildingsInteractedWith.push_back(*building);
            }
        }))
        return;

    // 15. Shop stock.
    if (!Stage("Error in loading @ (Available Shop Items): ", [&] {
            for (const Text& id : record.saveAvailableItemsInShop.value_or(std::vector<Text>{})) {
                if (!id || id->empty()) continue;
                const Item* item = items.Find(id);
                if (!item) continue;
                // Saved stock is added to what the shop already offers. Items are compared through
                // Equals, not by address, and only one not yet listed is added and passed to the
                // unlock check.
                const bool listed = std::any_of(m.availableItemsForShop.begin(), m.availableItemsForShop.end(),
                                                [item](const Item* shop) { return item->Equals(shop); });
                if (listed) continue;
                m.availableItemsForShop.push_back(item);
                m.CheckItemForUnlocked(item);
            }
        }))
        return;

    // 16. Cosmetics.
    if (!Stage("Error in loading @ (Unlocked Cosmetics): ", [&] {
            // A hat whose record is gone is skipped: a content change must not make the slot
            // unloadable.
            for (const std::int32_t idNum : record.saveCosmeticsUnlockedList.value_or(std::vector<std::int32_t>{})) {
                const auto hat = std::find_if(hats.begin(), hats.end(),
                                              [idNum](const CosmeticData* c) { return c && c->idNum == idNum; });
                if (hat == hats.end()) {
                    Log::Error("Load() : no hat has the number {0}; it is skipped", idNum);
                    continue;
                }
                // The record stores only the number, so the cosmetic's type comes from the content
                // record found above.
                m.UnlockCosmetic((*hat)->cosmeticType, idNum);
            }
        }))
        return;

    // 17. Achievement records.
    if (!Stage("Error in loading @ (Unlocked Achievements): ",
               [&] { achievementInfosLoaded = record.saveAchievementInfosList.value_or(std::vector<SaveAchievementsInfo>{}); }))
        return;

    // 18. Statistics: the lifetime is never below the play time.
    if (!Stage("Error in loading @ Acheviement Stats: ", [&] {
            const std::vector<AchieveStat> saved = record.saveAchievementStats.value_or(std::vector<AchieveStat>{});
            // Runs over the tracked statistics, not the saved ones: a tracked one missing from the
            // save keeps its value, and a saved one no longer tracked is dropped.
            for (AchieveStat& stat : achievementStatsToTrack) {
                const auto it = std::find_if(saved.begin(), saved.end(),
                                             [&](const AchieveStat& s) { return s.statToTrack == stat.statToTrack; });
                if (it != saved.end()) stat.currentStat = it->currentStat;
            }
            // Looked up after the saved values are copied in, so the comparison uses the restored
            // lifetime.
            const auto lifetime = std::find_if(achievementStatsToTrack.begin(), achievementStatsToTrack.end(),
                                               [](const AchieveStat& s) {
                                                   return s.statToTrack == static_cast<std::int32_t>(AchievementStat::lifetime);
                                               });
            // With a play time of 7384.9 and a saved lifetime of 7000, the lifetime becomes 7384.
            // The cap at 2147483647 keeps the conversion to a 32-bit integer in range.
            if (lifetime != achievementStatsToTrack.end() && playTimeSeconds > lifetime->currentStat)
                lifetime->currentStat = static_cast<std::int32_t>(std::min(std::floor(playTimeSeconds), 2147483647.0));
        }))
        return;

    // 19. Start-up.
    if (!StageSrc("Error in loading @ (TileData & StartStuff) : Error, (source:{0}) {1}",
                  [&] { m.AllStartStuff(true, delta); }))
        return;

    // 20. Deliveries. The farm runs from here on, so it is saved whatever this stage meets.
    Stage("Error in loading @ (Deliveries Load)", [&] {
        for (const R::SaveDeliveryInfo& d : record.saveDeliveryInfos.value_or(std::vector<R::SaveDeliveryInfo>{})) {
            // A row marked kEmpty holds no delivery and is passed over. The manager is tested
            // again for each entry, because this stage goes through Manager::instance and not the
            // reference used above.
            if (d.deliveryTimeRemaining == DeliverUI::kEmpty || !Manager::instance) continue;
            // An index outside the table gives null, and the delivery is still passed on with its
            // remaining time.
            const AnimalPurchaseData* data = d.animalIndex >= 0 && static_cast<std::size_t>(d.animalIndex) < animalPurchaseDatas.size()
                                                 ? animalPurchaseDatas[static_cast<std::size_t>(d.animalIndex)]
                                                 : nullptr;
            Manager::instance->LoadAnimal(data, d.deliveryTimeRemaining, true);
        }
    });

    // 21.
    loaded = true;
    // Set together with loaded, and only here at the very end, after the last stage that can
    // return early. StartNewFarm sets it too, for a slot that had no file.
    slotFileComplete_ = true;
    Log::Info("Loading Succeeded!");
}
