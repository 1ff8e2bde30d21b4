// SaveManager: the snapshot. NewSave turns the running game into a slot record and a settings
// record, section by section, each in its own guard; the records own everything they hold, so
// their encoding may run on a worker thread while the game plays on.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/Errors.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Slider.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/shared/Achievement.h"
#include "game/production/AutoSeeder.h"
#include "game/production/Beehive.h"
#include "game/production/CompostHeap.h"
#include "game/workers/PersonCreator.h"
#include "game/production/CookingPot.h"
#include "game/production/RecipeMachine.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "game/production/JuiceBarrel.h"
#include "game/production/TreeTapController.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/production/DeliverUI.h"
#include "game/production/DeliveryHolder.h"
#include "game/production/DeliveryMan.h"
#include "game/shared/AnimalData.h"
#include "game/world/Animal.h"
#include "game/world/AudioManager.h"
#include "game/world/HatchingScript.h"
#include "game/world/PondDetailManager.h"

using engine::Log;
using R = SaveRecords;

namespace {

// The guards of the snapshot: a failed part logs its text with the failure's message, marks
// the snapshot as partial and the next part runs.
struct Gathering {
    // Refers to the caller's own flag. Both methods can lower it to false and neither raises it
    // again, so one failed part marks the whole snapshot as partial, however many later parts
    // succeed.
    bool& fullySucceeded;

    // A text with "(source:{0}) " followed by the message.
    template <class F>
    void Src(std::string_view text, F&& fn) {
        // The placeholder for the message is added here, so callers' texts end at the source part
        // and must not carry a {1} themselves.
        if (!engine::GuardSrc(std::string(text) + "{1}", std::forward<F>(fn))) fullySucceeded = false;
    }
    // A text followed by the message.
    template <class F>
    void Plain(std::string_view text, F&& fn) {
        if (!engine::Guard(text, std::forward<F>(fn))) fullySucceeded = false;
    }
};

int Code(const SaveManager::HotKey& key) { return static_cast<int>(key.keycode); }

// Position of each tile in the tile index table (the first one wins, as a search would find).
class TileIndex {
public:
    // Keys are raw addresses and hold no share in the tiles, so the table must keep them alive as
    // long as the index is used. NewSave builds it inside the tile section and drops it there.
    explicit TileIndex(const std::vector<std::shared_ptr<engine::TileBase>>& table) {
        // A null entry is skipped but still uses up its position, because the saved number is the
        // position in the table. For a table of A, null, B, A the map holds A at 0 and B at 2.
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i]) index_.try_emplace(table[i].get(), static_cast<int>(i));
    }
    // -1 for no tile or one the table does not hold.
    int Of(const engine::TileBase* tile) const {
        if (!tile) return -1;
        const auto it = index_.find(tile);
        return it == index_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<const engine::TileBase*, int> index_;
};

// Looks at layer z = 0. The text in what names the tilemap, so that a failure can be told apart
// from one on the other two maps.
const engine::TileBase* TileOf(const engine::Ref<engine::Tilemap>& map, int x, int y, const char* what) {
    return engine::Deref(map.Get(), what).GetTile(engine::Vec3i(x, y, 0));
}

// The values both records hold.
void FillShared(R::SaveObject& o, const Manager& m, const AudioManager& audio, const SaveManager& keys) {
    // NewSave calls this for the slot record and SettingsRecord calls it for the settings record,
    // so a value added here lands in both. Neither call sits inside a section guard, so an
    // exception from here ends the snapshot instead of marking it partial.
    o.earlyPopupHasBeenSeen = m.hasShownEarlyDemoPopup;
    o.saveWindowStripType = static_cast<std::int32_t>(m.currentStripType);
    o.saveMasterVol = audio.masterVol;
    o.saveMusicVol = audio.musicVol;
    o.saveSFXVol = audio.sfxVol;
    o.saveWeatherVol = audio.weatherVol;
    o.saveAnchorPos = m.anchorPos;
    o.saveWidth = m.windowWidthPercent;
    o.saveHeight = m.windowHeightPercent;
    // Read from the slider itself and not from a Manager field, so the slider must exist whenever
    // a record is made.
    o.saveUIScale = engine::Deref(m.Settings_UiScale.Get(), "the UI scale slider").value();
    o.saveCurrentMonitor = m.currentMonitor;
    o.savePanCameraByEdge = m.panCameraWithEdge;
    o.savekey_inventory = Code(keys.key_inventory);
    o.savekey_littleGuy = Code(keys.key_littleGuy);
    o.savekey_shop = Code(keys.key_shop);
    o.savekey_plantingMethod = Code(keys.key_plantingMethod);
    o.savekey_buildingMode = Code(keys.key_buildingMode);
    o.savekey_destructionMode = Code(keys.key_destructionMode);
    o.savekey_sortVisibilityToggle = Code(keys.key_sortVisibilityToggle);
    o.savekey_progressGoal = Code(keys.key_progressGoal);
    o.savekey_hideHud = Code(keys.key_hideHud);
    o.savekey_highlightGuys = Code(keys.key_highlightGuys);
    o.savekey_seedNext = Code(keys.key_seedNext);
    o.savekey_seedPrevious = Code(keys.key_seedPrevious);
    o.savekey_quickSort0 = Code(keys.key_quickSort0);
    o.savekey_quickSort1 = Code(keys.key_quickSort1);
    o.savekey_quickSort2 = Code(keys.key_quickSort2);
}

// The five key codes that began in the slot record only; the settings record holds them too,
// since the menu start applies its bindings from there.
void FillSlotKeys(R::SaveObject& o, const SaveManager& keys) {
    o.savekey_adjustMode = Code(keys.key_adjustMode);
    o.savekey_animal = Code(keys.key_animal);
    o.savekey_axetool = Code(keys.key_axeTool);
    o.savekey_sickletool = Code(keys.key_sickleTool);
    o.savekey_journal = Code(keys.key_journal);
}

// Both NewSave and NewSaveMenuOnly build their settings through here, so the settings record has
// the same fields whether or not a slot record goes with it.
R::SaveObject SettingsRecord(const Manager& m, const AudioManager& audio, const SaveManager& keys) {
    R::SaveObject o;
    o.saveShowListTutorial = m.saveShowListTut;
    o.saveRightClickTutorial = m.saveRightClickTut;
    o.savedFPS = m.savedFPS;
    o.saveVsync = m.vsyncEnable;
    o.saveFPSIndex = m.saveFPSIndex;
    o.saveSeedTutorialPart1 = m.seedTutorialPart1;
    o.saveSeedTutorialPart2 = m.seedTutorialPart2;
    o.saveWindowed = m.windowed;
    o.saveFullscreen = m.fullScreen;
    o.saveTopMost = m.forcedTopMost;
    o.saveInteractedWithFellaCreator = m.interactedWithFellaCreator;
    o.saveStartedFellaCreatorProduction = m.startedProductionOfFellaCreator;
    o.saveMuteMasterOnUnfocus = m.muteMasterOnUnfocus;
    o.saveMuteMusicOnUnfocus = m.muteMusicOnUnfocus;
    o.saveMuteSFXOnUnfocus = m.muteSFXOnUnfocus;
    o.saveMuteWeatherOnUnfocus = m.muteWeatherOnUnfocus;
    o.saveTutorial_buildMoveDone = m.tutorial_buildMoveDone;
    o.saveTutorial_buildDestructionDone = m.tutorial_buildDestructionDone;
    o.saveTutorial_axeExpandDone = m.tutorial_axeExpandDone;
    o.saveTutorial_sickleHarvestDone = m.tutorial_sickleHarvestDone;
    o.saveTutorial_markForHarvestDone = m.tutorial_markForHarvestDone;
    FillShared(o, m, audio, keys);
    FillSlotKeys(o, keys);
    return o;
}

// Falls back to a search of the scene when no instance is registered. Both save paths take their
// volumes through this lookup.
AudioManager& TheAudioManager(engine::Scene& scene) {
    AudioManager* audio = AudioManager::instance();
    if (!audio) audio = scene.FindFirst<AudioManager>(true);
    return engine::Deref(audio, "AudioManager");
}

// The grid walk's output: the six per-cell lists, side by side, and the records.
struct GridLists {
    // These refer to the lists inside the slot record, so the walk writes straight into it. Entry
    // i of each per-cell list belongs to the same cell, while tiles, plants and buildings grow
    // only for cells that have something to record.
    std::vector<std::int32_t>& filled;
    std::vector<std::int32_t>& crop;
    std::vector<std::int32_t>& marked;
    std::vector<std::int32_t>& regrowth;
    std::vector<std::int32_t>& producer;
    std::vector<R::SaveFertilizerInfo>& fertilizer;
    std::vector<R::SaveTileInfo>& tiles;
    std::vector<R::SavePlantInfo>& plants;
    std::vector<R::SaveBuildingInfo>& buildings;
    std::vector<R::SaveInventoryInfo>& refunds;
};

// Works in three guarded stages: find the object and collect refunds, fill the common fields, then
// fill the fields of the special type. A failure in either of the first two drops the building. A
// failure in the third still saves it with its common fields and whatever special fields were
// already set.
void RecordBuilding(Gathering& g, const Manager::FarmTileData& c, int x, int y, GridLists& out) {
    BuildingRef* ref = nullptr;
    engine::SceneObject* ob = nullptr;
    bool taken = false;
    g.Src("Save() : Error Saving whole building; (source:{0}) ", [&] {
        ob = &engine::Deref(c.buildRef.Get(), "the cell's building object").object();
        ref = &engine::Deref(ob->GetComponent<BuildingRef>(), "the building's BuildingRef");
        // Refunds: what lies inside a compost heap or on a worker creator's two sides goes back
        // into the saved inventory (a batch or a lock-in is not kept).
        const auto refund = [&out](const Manager::InventoryItem& s) {
            // An empty slot or a stack of zero or less adds nothing, so no entry with a useless
            // amount reaches the saved inventory.
            if (!s.itemRef || s.amountInStack <= 0) return;
            const std::string& id = s.itemRef->Id;
            const auto entry = std::find_if(out.refunds.begin(), out.refunds.end(),
                                            [&id](const R::SaveInventoryInfo& e) { return e.id && *e.id == id; });
            // Stacks of one item are merged by id. A heap holding 3 and 2 of the same item gives
            // one entry of 5. NewSave passes its inventory list as refunds, so the later inventory
            // section adds the player's own stacks to these same entries.
            if (entry != out.refunds.end()) entry->amount += s.amountInStack;
            else out.refunds.push_back(R::SaveInventoryInfo{id, s.amountInStack});
        };
        if (const CompostHeap* heap = ob->GetComponent<CompostHeap>()) {
            for (const Manager::InventoryItem& s : heap->itemsAdded) refund(s);
        }
        if (const PersonCreator* creator = ob->GetComponent<PersonCreator>()) {
            refund(creator->leftSideRequirement);
            refund(creator->rightSideRequirement);
        }
        // Set as the last step, so the stages below run only when both pointers were found and the
        // refunds went through.
        taken = true;
    });
    if (!taken) return;

    // The component found decides which special fields are written. The order of the tests below
    // matters if an object has several: tap first, then recipe machine, then beehive, then seeder.
    TreeTapController* tap = ob->GetComponent<TreeTapController>();
    RecipeMachine* machine = ob->GetComponent<RecipeMachine>();
    const bool keg = machine != nullptr;
    Beehive* hive = ob->GetComponent<Beehive>();
    AutoSeeder* drone = ob->GetComponent<AutoSeeder>();

    R::SaveBuildingInfo info;
    bool common = false;
    g.Src("Save() : Error Saving data from buildings; (source:{0}) ", [&] {
        const BuildingData& data = engine::Deref(ref->dataRef, "the building's record");
        info.tilePos = engine::Vec2i(x, y);
        info.b_Name = data.name;
        info.isHung = c.isHung;
        info.p_ST = ref->productionStartTime;
        info.isProducing = ref->isProducing;
        info.specialBuildingType = static_cast<std::int32_t>(data.specialBuildingType);
        // The same choice as the beehive branch further down. Creating the empty lists here means
        // a beehive's record has them even if the special stage fails before it fills them.
        if (hive && !tap && !keg) {
            info.special_itemsWaitingForHarvest.emplace();
            info.special_StoredPollen.emplace();
            info.special_SavedHoneyFrameData.emplace();
        }
        common = true;
    });
    if (!common) return;

    g.Src("Save() : Error Saving Internal Special Building Data; (source:{0}) ", [&] {
        // The honey joins with the beehive.
        info.internalItemID = std::string();
        if (tap) {
            info.special_FillTimer = tap->timer;
            info.special_Filled = tap->filled;
            info.special_tapWaitingForTree = tap->waitingForTreeToGrow;
        } else if (keg) {
            // The machine writes its own part into the record. The start time is added separately
            // because it lives on the BuildingRef. The same value is also in p_ST.
            machine->SaveInto(info);
            info.special_BuildRefStartTime = ref->productionStartTime;
        } else if (hive) {
            info.special_BuildRefStartTime = ref->productionStartTime;
            info.special_Lvl = hive->lvl;
            info.special_BoostPlantTimer = hive->boostNearbyPlants;
            info.special_HoneyFramesActive = hive->honeyFramesActive;
            info.special_StoredPollen = hive->pollenTypes;
            auto& waiting = info.special_itemsWaitingForHarvest.emplace();
            // Items are saved by id and null entries are dropped, so the saved list can be shorter
            // than the live one.
            for (const Item* item : hive->honeyItemsReadyForHarvest)
                if (item) waiting.push_back(item->Id);
            auto& frames = info.special_SavedHoneyFrameData.emplace();
            for (const Beehive::HoneyFrame& f : hive->CurrentFrames()) {
                const int t = f.honeyToProduce;
                // The frame keeps a position in honeyTemplates, but the template's type is what
                // gets saved, so the record does not depend on the order of that list. A position
                // outside the list saves type 0: with three templates, 2 gives the third one's
                // type, while 3 or -1 gives 0.
                const bool known = t >= 0 && t < static_cast<int>(hive->honeyTemplates.size());
                frames.push_back({f.honeyProgress, f.currentlyInUse,
                                  known ? static_cast<std::int32_t>(hive->honeyTemplates[static_cast<std::size_t>(t)].type) : 0});
            }
        } else if (drone) {
            info.internalItemID = drone->seedToPlant ? drone->seedToPlant->Id : std::string();
            info.autoSeederSeedIndex = drone->currentIndex;
            info.autoSeederPaused = drone->paused;
        }
    });
    // Outside the guard on purpose of order: the record is added even when the special stage
    // stopped early, and info must not be used after this move.
    out.buildings.push_back(std::move(info));
}

// Turns one cell into one entry in each per-cell list, plus at most one tile record, one plant
// record and one building record. Each part has its own guard, so a bad building does not cost the
// cell its soil or its plant.
void WalkCell(Gathering& g, const SaveManager& save, const Manager& m, const TileIndex& index, int x, int y,
              int& plantCounter, GridLists& out) {
    // Every per-cell list gets its entry for this cell whatever fails below.
    std::int32_t filled = 0, crop = 0, marked = 0, regrowth = 0, producer = 0;
    R::SaveFertilizerInfo fertilizer{engine::Vec2i(x, y), 0, 0};
    const std::shared_ptr<Manager::FarmTileData>& cell = m.GetFarmTileAt(x, y);

    // A cell that does not exist or has no values set skips straight to the pushes at the end and
    // is saved as zeros.
    if (cell && cell->valuesSet) {
        Manager::FarmTileData& c = *cell;
        bool content = false;
        g.Src("Save() : Error Saving Null fills; (source:{0}) ", [&] {
            fertilizer.fertilizerUseCount = c.fertilizerUseCount;
            // Any missing link between the laid fertilizer and its item leaves the type at 0. The
            // use count is copied first and is kept either way.
            const BuildingData* laid = c.fertilizerData ? c.fertilizerData->data : nullptr;
            const Item* item = laid ? laid->linkedItem.get() : nullptr;
            if (item) fertilizer.type = static_cast<std::int32_t>(item->fertilizerType);
        });
        g.Src("Save() : Error Saving Null fills; (source:{0}) ",
              [&] { content = c.isDirt || c.isDetailed || c.isOccupied || !c.locked; });

        // A locked cell that is neither dirt, detailed nor occupied has nothing worth a tile
        // record and leaves filled at 0. An unlocked cell gets one even when it is bare.
        if (content) {
            filled = 1;
            marked = c.isMarkedForHarvest ? 1 : 0;
            producer = c.producedXTimes;
            regrowth = c.regrowthsLeft;
            R::SaveTileInfo r;
            r.tilePos = engine::Vec2i(x, y);
            r.locked = c.locked;
            // The first two flags tell the farm step which indices were really found, so that it
            // can put -1 in the others. floorStep carries the decision out of the building guard
            // to the floor guard.
            bool floorRecorded = false, buildingRecorded = false;
            bool floorStep = false;
            g.Src("Save() : Error Saving Building Issues; (source:{0}) ", [&] {
                if (!c.isDetailed && !c.isOccupied) return;
                if (!c.isOccupied) {
                    // Detailed but not occupied means there is flooring and no building, so the
                    // floor step alone has work to do.
                    floorStep = true;
                    return;
                }
                const bool tapOnTree = c.buildRef && c.buildingData && c.buildingData->data &&
                                       c.buildingData->data->specialBuildingType == SpecialBuildingType::TreeTap;
                // An occupied cell with a crop is taken up by the plant and records no building. A
                // tree tap is the exception, since it shares its cell with the crop it is attached
                // to.
                const bool record = !c.cropData || tapOnTree;
                // Raised before any building work, so the floor is still recorded if that work
                // fails.
                floorStep = true;
                if (!record) return;
                // Getting here without a building object also means there is no crop, because
                // tapOnTree needs buildRef. The building then exists just as a tile and is saved
                // by its position in the tile table.
                if (!c.buildRef) {
                    // A tile building: its floor is not recorded.
                    r.bu_I = index.Of(TileOf(m.buildingTilemap, x, y, "the building tilemap"));
                    buildingRecorded = true;
                    floorStep = false;
                    return;
                }
                RecordBuilding(g, c, x, y, out);
            });
            if (floorStep) {
                g.Src("Save() : Error Saving Building Issues; (source:{0}) ", [&] {
                    if (!c.isDetailed) return;
                    r.fl_I = index.Of(TileOf(m.flooringTilemap, x, y, "the flooring tilemap"));
                    floorRecorded = true;
                });
            }
            g.Src("Save() : Error Saving farm data; (source:{0}) ", [&] {
                const engine::TileBase* t = TileOf(m.farmTilemap, x, y, "the farm tilemap");
                // A forest tile forces the lock in the record and in the running game as well, so
                // taking a snapshot can change a live cell. The tile is compared by identity with
                // forestTile, and this must come before the record is copied into the list.
                if (!r.locked && t && save.forestTile && t == save.forestTile.get()) {
                    r.locked = true;
                    c.locked = true;
                }
                r.fa_I = index.Of(t);
                r.wa_A = c.waterAmount;
                r.wa_E = c.waterEvaporationTime;
                // -1 is written explicitly for a floor or building that was not recorded, the same
                // value TileIndex gives for a tile it does not know.
                if (!floorRecorded) r.fl_I = -1;
                if (!buildingRecorded) r.bu_I = -1;
                out.tiles.push_back(r);
            });
        }

        g.Src("Save() : Error Saving plant data; (source:{0}) ", [&] {
            // Weeds count as well as crops, so a dirt cell with nothing but a weed gets a plant
            // record whose crop name is left unset.
            if (!c.isDirt || !(c.isPlanted || c.isWeed || c.cropData || c.weedData)) return;
            R::SavePlantInfo p;
            if (c.cropData) p.p_Name = c.cropData->name;
            p.plntd = c.isPlanted;
            p.p_G = c.growthAmount;
            p.p_T = c.produceTime;
            p.p_S = c.p_shakeAmount;
            if (c.weedData) p.w_Name = c.weedData->name;
            p.w_G = c.weedGrowth;
            p.w_T = c.timeSinceWeedCheck;
            p.w_S = c.w_shakeAmount;
            // Regrowths and produce counts go into the plant record just for a planted crop. The
            // per-cell lists took the same two values above for any cell with content.
            if (c.isPlanted && c.cropData) {
                p.regrowths = c.regrowthsLeft;
                p.produces = c.producedXTimes;
            }
            out.plants.push_back(std::move(p));
            // Numbers plants from 1 so that 0 can mean no plant. The first planted cell gets 1 and
            // owns plants[0], the next gets 2 and owns plants[1]. Counting after the push keeps
            // the number and the list in step when the guard catches a failure earlier on.
            crop = ++plantCounter;
        });
    }

    // These pushes stand outside all the guards above. The lists store no cell position apart from
    // the fertilizer entry, so skipping one push would shift the value of every later cell in that
    // list.
    out.filled.push_back(filled);
    out.crop.push_back(crop);
    out.marked.push_back(marked);
    out.regrowth.push_back(regrowth);
    out.producer.push_back(producer);
    out.fertilizer.push_back(fertilizer);
}

// The place of the record in the list; -1 when it is not there.
template <class T>
std::int32_t IndexIn(const std::vector<const T*>& list, const T* record) {
    // Compares addresses, not contents, so the record must be the very object the list points to.
    const auto at = std::find(list.begin(), list.end(), record);
    return at == list.end() ? -1 : static_cast<std::int32_t>(at - list.begin());
}

// The named animals in their rows' order, then those still without a name: the one being
// named, those waiting, and every egg off the courier as the hatchling it becomes (nothing
// bought is lost, and on load each asks for its name again).
void GatherAnimals(const Manager& m, const std::vector<const AnimalData*>& allAnimals,
                   std::vector<R::SaveAnimalInfo>& out) {
    // Growth and hunger are copied from the living animal. The name is passed in separately so
    // that unnamed animals can be saved with no name at all.
    const auto add = [&](const Animal& a, R::Text name) {
        out.push_back({std::move(name), IndexIn(allAnimals, a.data), a.transform().position(), a.animalGrowth,
                       a.hungerBar});
    };
    for (const Manager::AnimalSlots& row : m.animalSlots)
        if (const Animal* a = row.animalRef.Get()) add(*a, a->playerSetName);
    if (const Animal* a = m.currentAnimal.Get()) add(*a, std::nullopt);
    for (const engine::Ref<Animal>& ref : m.animalNameQueue)
        if (const Animal* a = ref.Get()) add(*a, std::nullopt);
    // Skips eggs that have not set spawned, are about to be destroyed or still sit under a
    // delivery man. The others are saved as animals at the egg's position with growth 0 and a
    // hunger bar of 1.
    for (const HatchingScript* egg : m.scene().FindAll<HatchingScript>(true)) {
        if (!egg->spawned || egg->object().IsPendingDestroy() || egg->object().GetComponentInParent<DeliveryMan>(true)) continue;
        out.push_back({std::nullopt, IndexIn(allAnimals, AnimalData::ForTemplate(egg->obToSpawn.name())),
                       egg->transform().position(), 0.0f, 1.0f});
    }
}

}  // namespace

// Element 0 is the slot record and element 1 the settings record. savedMain and savedMenu say
// which of them are filled, while fullySucceeded says whether every section got through, so a
// partial snapshot can still have both records.
std::array<std::optional<R::SaveObject>, 2> SaveManager::NewSave(bool& savedMain, bool& savedMenu,
                                                                 bool& fullySucceeded) {
    // 1.
    savedMain = false;
    // The flags are cleared before anything can fail, so an early exception does not leave the
    // caller with values from a previous save.
    savedMenu = false;
    fullySucceeded = false;
    std::array<std::optional<SaveObject>, 2> result;
    Log::Info("Started Save");

    // 2.
    Manager& m = engine::Deref(Manager::Find(), "Manager");

    // 3. Only a visit that loaded this slot, or began it as a new farm, writes its file.
    if (currentSaveSlotSelected == kNoSlot && !m.mainLoaded) Log::Error("Save file trying to be overridden");
    // With neither a loaded slot nor a fresh start, the running farm does not stand for the slot's
    // contents. Element 0 stays empty and savedMain stays false, so there is no slot record to
    // write over the file.
    if (!loaded && !didntHaveLoadFileAtStart) {
        result[1] = NewSaveMenuOnly(fullySucceeded);
        savedMenu = true;
        Log::Error("Only Menu Was Saved Since nothing was loaded. ");
        if (!m.mainLoaded) Log::Error("loading wasn't successful, can't save");
        return result;
    }

    // 4.
    const double now = engine::Time::timeAsDouble();
    // Adds the time since the last load or save and then moves the mark, so no stretch is counted
    // twice. With 100 seconds stored, a mark at 40 and now at 70, the total becomes 130 and the
    // next save counts from 70. The settings-only path returned earlier and does this for itself.
    playTimeSeconds += now - timeAtCurrentLoadORSave;
    timeAtCurrentLoadORSave = now;

    // 5.
    saving = true;
    // Must be raised before the first section, since the guards can only lower it.
    fullySucceeded = true;
    Gathering g{fullySucceeded};

    // 6-7.
    const AudioManager& audio = TheAudioManager(scene());
    SaveObject slot;
    // Creating every list up front makes an empty or failed section save an empty list instead of
    // no list. The references point into slot, so slot must stay where it is until all sections
    // are done.
    auto& tutorialsList = slot.saveTutorialsCompleteList.emplace();
    auto& filled = slot.saveFilledTilesList.emplace();
    auto& crop = slot.saveCropTilesList.emplace();
    auto& plants = slot.savePlantDatasList.emplace();
    auto& tiles = slot.saveTileDatasList.emplace();
    auto& buildings = slot.saveBuildingInfoDatasList.emplace();
    auto& guys = slot.saveLittleGuysList.emplace();
    auto& animals = slot.saveAnimalInfos.emplace();
    auto& inventory = slot.saveInventoryInfoList.emplace();
    auto& carried = slot.saveCarryItemsList.emplace();
    auto& lookedAt = slot.saveShopInteractedsList.emplace();
    auto& marked = slot.saveMarkedTiles.emplace();
    auto& regrowth = slot.saveRegrowthDataTiles.emplace();
    auto& producer = slot.saveProducerCountTiles.emplace();
    auto& shop = slot.saveAvailableItemsInShop.emplace();
    auto& fertilizer = slot.saveFertilizerInfo.emplace();
    auto& cosmetics = slot.saveCosmeticsUnlockedList.emplace();
    auto& achievements = slot.saveAchievementInfosList.emplace();
    auto& unlocked = slot.saveAllUnlockedItemsList.emplace();
    auto& deliveries = slot.saveDeliveryInfos.emplace();
    auto& ponds = slot.savePondObjects.emplace();
    // Declared outside the tile section because the slot record needs it at the end.
    engine::Box3i bounds;

    // 8. The sections.
    g.Src("Save() : Error Saving PondObjects; (source:{0}) ", [&] {
        if (const PondDetailManager* pondService = PondDetailManager::Instance()) ponds = pondService->SavePonds();
    });
    g.Src("Save() : Error Saving UnlockedItems; (source:{0}) ", [&] {
        for (const Item* item : m.allUnlockedItems) unlocked.push_back(engine::Deref(item, "an unlocked item").Id);
    });
    g.Src("Save() : Error Saving Tiles; (source:{0}) ", [&] {
        // Taken once, so the walk and the saved bounds describe the same area. The per-cell lists
        // can be matched to cells only through these bounds and the walk's order.
        bounds = engine::Deref(m.farmTilemap.Get(), "the farm tilemap").cellBounds();
        // Built once for the whole walk, so each cell's tiles cost a hash lookup instead of a
        // search through the table.
        const TileIndex index(allTiles);
        GridLists out{filled, crop, marked, regrowth, producer, fertilizer, tiles, plants, buildings, inventory};
        // Shared by all cells, because it numbers plants across the entire grid.
        int plantCounter = 0;
        ForEachCell(bounds, [&](int x, int y) { WalkCell(g, *this, m, index, x, y, plantCounter, out); });
    });
    g.Plain("Save() : Error Saving Little Guys;", [&] {
        for (std::size_t i = 0; i < m.littleGuys.size(); ++i) {
            const LittleGuy* guy = m.littleGuys[i].Get();
            if (!guy) continue;
            SaveLittleGuyInfo info;
            info.guyName = guy->playerSetName;
            info.type = static_cast<std::int32_t>(guy->type);
            info.pos = guy->transform().position();
            info.f_W = guy->focus_Water;
            info.f_P = guy->focus_Plant;
            info.f_C = guy->focus_Carry;
            info.f_H = guy->focus_Harvest;
            info.lu_SpdUpLvl = guy->levelup_SpeedUpgradeLevel;
            info.lu_CryUpLvl = guy->levelup_CarryUpgradeLevel;
            info.expVal = guy->levelup_ExpValue;
            info.CurLvl = guy->levelup_CurrentLevel;
            info.UsedLvl = guy->levelup_UsedLevels;
            // A worker without a hat leaves both hat fields at their defaults, and hasHat is what
            // tells a hat with id 0 from no hat.
            if (const CosmeticData* hat = guy->CosmeticHat()) {
                info.hasHat = true;
                info.hatID = hat->idNum;
            }
            guys.push_back(std::move(info));
        }
    });
    g.Plain("Save() : Error Saving Animals;", [&] { GatherAnimals(m, allAnimals, animals); });
    g.Plain("Save() : Error Deliveries;", [&] {
        const DeliveryHolder* holder = DeliveryHolder::Find(scene());
        if (!holder) return;
        for (const engine::Ref<DeliverUI>& ref : holder->deliverySlots) {
            const DeliverUI* ui = ref.Get();
            // Empty slots are dropped, so a delivery's place in the saved list need not be its
            // slot number. The purchase is saved as a position in animalPurchaseDatas, or -1 if it
            // is not there.
            if (!ui) continue;
            deliveries.push_back({ui->holdProgressForSave, IndexIn(animalPurchaseDatas, ui->purchaseDataSave)});
        }
    });
    g.Plain("Save() : Error Saving Inventory;", [&] {
        for (const std::shared_ptr<Manager::InventoryItem>& stack : m.inventory) {
            if (!stack || !stack->itemRef) continue;
            const std::string& id = stack->itemRef->Id;
            const auto entry = std::find_if(inventory.begin(), inventory.end(),
                                            [&id](const SaveInventoryInfo& e) { return e.id && *e.id == id; });
            // The list may already hold refunds from the grid walk, which is why this section adds
            // to what it finds. A refund of 5 and a stack of 10 of the same item are saved as 15.
            if (entry != inventory.end()) {
                entry->amount += stack->amountInStack;
            } else {
                inventory.push_back(SaveInventoryInfo{id, stack->amountInStack});
            }
        }
    });
    g.Plain("Save() : Error Saving Cosmetics;", [&] {
        for (const Manager::CosmeticUnlock& hat : m.unlockedCosmeticDatas)
            cosmetics.push_back(engine::Deref(hat.dataRef, "an unlocked hat's record").idNum);
    });
    g.Plain("Save() : Error Saving Achievements;", [&] {
        Journal* journal = Journal::instance.Get();
        if (!journal) journal = scene().FindFirst<Journal>(true);
        if (!journal) return;
        // Gathered on the side so that a failure halfway through the tiles does not leave a
        // cut-off list in the record.
        std::vector<SaveAchievementsInfo> gathered;
        gathered.reserve(journal->allAchievementButtons.size());
        for (const Journal::AchieveHold& tile : journal->allAchievementButtons) {
            const Achievement& a = engine::Deref(tile.achieveRef, "an achievement tile's record");
            gathered.push_back({a.a_ID, tile.completedUnlock, tile.achievementFinished});
        }
        // A journal with fewer tiles than were loaded must not shrink the saved progress. With 40
        // loaded and 12 gathered, the loaded 40 are written again; with 40 or more gathered, the
        // new list is taken.
        if (!gathered.empty() && gathered.size() >= achievementInfosLoaded.size()) {
            achievements = std::move(gathered);
        } else {
            achievements = achievementInfosLoaded;
        }
    });
    g.Plain("Save() : Error Saving Tutorials;", [&] {
        // Just the finished flags are saved, so each one is tied to its tutorial by position
        // alone.
        for (const Tutorials& t : tutorials) tutorialsList.push_back(t.finished);
    });
    g.Plain("Save() : Error Saving Item Saving;", [&] {
        ItemTracker* tracker = ItemTracker::Instance();
        const engine::Transform* holder = tracker ? tracker->itemHolder.Get() : nullptr;
        std::vector<ItemRef*> items = scene().FindAll<ItemRef>();
        // In the order the objects were made, so every save lists them alike.
        std::sort(items.begin(), items.end(),
                  [](const ItemRef* a, const ItemRef* b) { return a->object().id() < b->object().id(); });
        for (const ItemRef* ref : items) {
            const Item& item = engine::Deref(ref->itemRef, "a world item's item");
            engine::SceneObject& ob = ref->object();
            const engine::SceneObject* parent = ob.parent();
            // An item directly under the tracker's holder lies free and keeps its own position.
            // Under any other parent it is saved at the position of the topmost object, such as
            // whatever is carrying it. Without a tracker the item's own position is used.
            const bool loose = !tracker || (parent && holder && &parent->transform() == holder);
            const engine::Vec3 at = loose ? ob.transform().position() : ob.root().transform().position();
            carried.push_back(SaveCarryItems{item.Id, at});
        }
    });
    g.Plain("Save() : Error Saving Shop Building Buttons Interacted;", [&] {
        // Buildings and items share one list. The flag tells them apart: false means the text is a
        // building name, true in the next section means it is an item id.
        for (const BuildingData* building : m.shopBuildingsInteractedWith)
            lookedAt.push_back(SaveShopInteractedWith{engine::Deref(building, "a looked-at building").name, false});
    });
    g.Plain("Save() : Error Saving Shop Item Buttons Interacted;", [&] {
        for (const Item* item : m.shopItemsInteractedWith)
            lookedAt.push_back(SaveShopInteractedWith{engine::Deref(item, "a looked-at item").Id, true});
    });
    g.Plain("Save() : Error Saving Available Shop Items;", [&] {
        for (const Item* item : m.availableItemsForShop)
            if (item) shop.push_back(item->Id);
    });

    // 9.
    if (!achievementStatsToTrack.empty()) slot.saveAchievementStats = achievementStatsToTrack;

    // 10.
    if (fullySucceeded) {
        Log::Warning("Save() : Made it through saving without exception");
    } else {
        // A failure is reported but does not stop the save. Both records are still returned, and
        // the caller learns of the gap through fullySucceeded.
        Log::Error("Save() : FAILED TO SAVE SOMETHING!");
    }

    // 11. The slot record.
    slot.saveSeedIndex = m.saveSeedIndex;
    slot.saveAlreadyInteractedWithEgg = m.alreadyInteractedWithEgg;
    slot.saveFarmNameTouched = m.hasInteractedWithFarmNameUI;
    slot.playerSetFarmName = m.currentSetFarmName;
    // Already includes the time up to this save, since the total was brought up to date before the
    // sections ran.
    slot.savePlayTime = playTimeSeconds;
    slot.saveCurrentProgressLvl = m.currentProgressLevel;
    slot.saveGoldAmount = m._gold;
    slot.savePurchasedTileAmount = m.purchasedTileAmount;
    slot.saveSellAmount = m.amountOfItemsToSell;
    slot.saveBuyAmount = m.amountOfItemsToBuy;
    slot.saveAreaPlantMode = m.areaPlant;
    slot.saveAP_buySeedsAltered = m.ap_buySeedsAltered;
    slot.saveAP_BuySeeds = m.ap_buySeeds;
    slot.inventoryTabSelected = m.inventoryTabSelected;
    slot.saveShopTabSelected = m.shopTabSelected;
    slot.hasSavedBounds = true;
    slot.saveCurrentBounds = bounds;
    FillShared(slot, m, audio, *this);
    FillSlotKeys(slot, *this);

    // 12. The settings record.
    SaveObject settings = SettingsRecord(m, audio, *this);

    // 13.
    Log::Warning("Finished Gathering Data For Saving.");
    // Set once both records are complete, so these flags are not true for a snapshot that broke
    // off before this point.
    savedMain = true;
    savedMenu = true;
    // The list references taken from slot must not be used past this move.
    result[0] = std::move(slot);
    result[1] = std::move(settings);
    // Restarts the count on the full path alone. A settings-only save leaves it running.
    timeSinceLastSave = 0.0f;
    return result;
}

// Brings the play time up to date and builds just the settings record. The total stays in
// playTimeSeconds, because the settings record has no entry for it. No section guards are used, so
// an exception goes on to the caller.
R::SaveObject SaveManager::NewSaveMenuOnly(bool& fullySucceeded) {
    fullySucceeded = false;
    Manager& m = engine::Deref(Manager::Find(), "Manager");
    const double now = engine::Time::timeAsDouble();
    playTimeSeconds += now - timeAtCurrentLoadORSave;
    timeAtCurrentLoadORSave = now;
    saving = true;
    fullySucceeded = true;
    SaveObject settings = SettingsRecord(m, TheAudioManager(scene()), *this);
    Log::Warning("Save() : Made it through saving without exception");
    return settings;
}
