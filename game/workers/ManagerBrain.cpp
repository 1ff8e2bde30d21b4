// Manager: the worker brain. One table of tasks, each with a base and a current bias; a decision
// scans the grid and the production buildings into candidate lists, raises each task's bias by
// its list's size and sorts the table; a trial hands one worker the first task that has work for
// it, supply first.
#include <exception>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"
#include "game/production/Beehive.h"
#include "game/production/CookingPot.h"
#include "game/production/FishTrap.h"
#include "game/production/JuiceBarrel.h"
#include "game/production/TreeTapController.h"
#include "game/shared/BuildingData.h"
#include "game/shared/IListExtensions.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/Animal.h"

namespace {

using Tile = Manager::FarmTileData;
using Tasks = Manager::PossibleTasks;

constexpr std::string_view kCookingPotTag = "CookingPot";
constexpr std::string_view kTreeTapTag = "TreeTap";
constexpr std::string_view kKegTag = "Keg";
constexpr std::string_view kFishTrapTag = "FishTrap";
constexpr std::string_view kAnimalTag = "Animal";

std::string_view PossibleTaskName(Tasks task) {
    switch (task) {
        case Tasks::Supply: return "Supply";
        case Tasks::HarvestMark: return "HarvestMark";
        case Tasks::Carry: return "Carry";
        case Tasks::Water: return "Water";
        case Tasks::Plant: return "Plant";
        case Tasks::Harvest: return "Harvest";
        case Tasks::Weed: return "Weed";
        case Tasks::Pluck: return "Pluck";
        case Tasks::Wander: return "Wander";
        case Tasks::Fishing: return "Fishing";
        case Tasks::Interact: return "Interact";
    }
    return "Unknown";
}

bool IsTreeTap(const Tile& tile) {
    return tile.buildingData && tile.buildingData->data &&
           tile.buildingData->data->specialBuildingType == SpecialBuildingType::TreeTap;
}

bool IsProducer(const Tile& tile) { return tile.cropData && tile.cropData->producer; }

// Objects tagged as one of the brain's kinds, active, in hierarchy order (one walk for all five).
void CollectTagged(const engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    if (o.IsPendingDestroy() || o.IsDestroyed() || !o.activeInHierarchy()) return;
    const std::string& tag = o.tag();
    if (tag == kCookingPotTag || tag == kTreeTapTag || tag == kKegTag || tag == kFishTrapTag || tag == kAnimalTag)
        out.push_back(const_cast<engine::SceneObject*>(&o));
    const int children = o.childCount();
    for (int i = 0; i < children; ++i) CollectTagged(o.GetChild(i), out);
}

// The found objects of one tag that carry the kind's component (one without it has nothing a
// worker could empty), handed to see with their readiness.
template <class T, class Ready, class See>
void SeeTagged(const std::vector<engine::SceneObject*>& tagged, std::string_view tag, Ready ready, const See& see) {
    for (engine::SceneObject* ob : tagged) {
        if (!ob->CompareTag(tag)) continue;
        if (const T* c = ob->GetComponent<T>()) see(*ob, engine::ComponentTypeOf<T>(), ready(*c), ready(*c));
    }
}

// The stable sort of the table, highest bias first: rows of equal bias keep their order. The
// table has eight rows, so an insertion sort does it in place.
void SortByCurrentBias(std::vector<Manager::TaskHolder>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        Manager::TaskHolder row = rows[i];
        std::size_t j = i;
        while (j > 0 && rows[j - 1].bias_current < row.bias_current) {
            rows[j] = rows[j - 1];
            --j;
        }
        rows[j] = row;
    }
}

}  // namespace

// ---------------------------------------------------------------- the table

void Manager::Brain_Create() {
    if (brainDictCreated) return;
    try {
        supplyTask = TaskHolder{Tasks::Supply, 0, 100, &Manager::Supply};
        taskList.clear();
        taskList.reserve(8);
        taskList.push_back({Tasks::HarvestMark, 0, 87, &Manager::HarvestMark});
        taskList.push_back({Tasks::Carry, 0, 75, &Manager::Carry});
        taskList.push_back({Tasks::Water, 0, 62, &Manager::Water});
        taskList.push_back({Tasks::Plant, 0, 50, &Manager::Plant});
        taskList.push_back({Tasks::Harvest, 0, 37, static_cast<TaskAction>(&Manager::Harvest)});
        taskList.push_back({Tasks::Weed, 0, 25, &Manager::Weed});
        taskList.push_back({Tasks::Pluck, 0, 0, &Manager::Pluck});
        taskList.push_back({Tasks::Interact, 0, 95, &Manager::Interact});
        engine::Log::Warning("Dictionary Created");
        brainDictCreated = true;
    } catch (const std::exception& e) {
        engine::Log::Write(engine::LogLevel::Error, std::string("Brain_Create() : Error, ") + e.what());
    }
}

Manager::TaskHolder* Manager::FindTaskRow(PossibleTasks task) {
    for (TaskHolder& row : taskList)
        if (row.task == task) return &row;
    return nullptr;
}

bool Manager::isFocused(const LittleGuy& littleGuy) {
    return littleGuy.focus_Water || littleGuy.focus_Plant || littleGuy.focus_Harvest || littleGuy.focus_Carry;
}

// ---------------------------------------------------------------- the tile tests

bool Manager::IsMarkedCheck(const FarmTileData& tile) {
    return tile.isDirt && tile.isMarkedForHarvest && !tile.currentlyTargeted;
}

bool Manager::IsWaterableCheck(const FarmTileData& tile) {
    if (!tile.isPlanted && !tile.cropData) return false;
    if (tile.isSprinkled || !tile.isDirt) return false;
    // A ripe crop waits for its harvest; only a producer recharging its produce still drinks.
    if (tile.isHarvestable && !(IsProducer(tile) && !tile.isProducable)) return false;
    if (tile.isOccupied && !IsTreeTap(tile)) return false;
    return !tile.isDetailed && !tile.isWatered && !tile.currentlyTargeted;
}

bool Manager::IsSowwableCheck(const FarmTileData& tile) {
    return !tile.locked && tile.objectRef && !tile.isPlanted && !tile.currentlyTargeted;
}

bool Manager::IsHarvestableCheck(const FarmTileData& tile) {
    if (!tile.isDirt || !tile.isHarvestable || !tile.cropData) return false;
    switch (tile.cropData->pollenType) {
        case PollenType::Tree:
            // A tapped tree is left to its tap, unless marked or a producer.
            if (IsTreeTap(tile) && !tile.isMarkedForHarvest && !IsProducer(tile)) return false;
            break;
        case PollenType::Wildflower:
            if (!tile.isMarkedForHarvest) return false;
            break;
        default:
            break;
    }
    if (tile.isMarkedDecoration || tile.currentlyTargeted) return false;
    return !IsProducer(tile) || tile.isProducable;
}

bool Manager::IsWeedableCheck(const FarmTileData& tile) {
    return !tile.locked && tile.isDirt && tile.isWeed && !tile.currentlyTargeted;
}

bool Manager::IsPluckableCheck(const FarmTileData& tile) {
    return !tile.locked && tile.isDirt && tile.isHarvestable && !tile.currentlyTargeted && IsProducer(tile) &&
           tile.isProducable;
}

// ---------------------------------------------------------------- the decision

bool Manager::Brain_Decide() {
    // 1. The lists: room for the whole grid, kept from decision to decision.
    std::vector<std::shared_ptr<FarmTileData>>* lists[] = {&brain_MarkedTiles,      &brain_WaterableTiles,
                                                          &brain_PlantableTiles,   &brain_HarvestableTiles,
                                                          &brain_WeedableTiles,    &brain_PluckableTiles};
    for (std::vector<std::shared_ptr<FarmTileData>>* list : lists) {
        list->clear();
        list->reserve(tileData.size());
    }
    unNulledLists = true;

    // 2-3. Supply always sits at its base; Carry keeps its last bias while nothing waits.
    if (supplyTask) supplyTask->bias_current = supplyTask->bias_base;
    if (!itemsToCarry.empty()) {
        if (TaskHolder* carry = FindTaskRow(PossibleTasks::Carry))
            carry->bias_current = carry->bias_base + static_cast<int>(itemsToCarry.size());
    }

    // 4. The grid, column by column.
    if (const engine::Tilemap* map = farmTilemap.Get()) {
        ForEachCell(map->cellBounds(), [&](int x, int y) {
            const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(x, y);
            if (!tile) return;
            const FarmTileData& t = *tile;
            if (IsMarkedCheck(t)) brain_MarkedTiles.push_back(tile);
            if (IsWaterableCheck(t)) brain_WaterableTiles.push_back(tile);
            if (IsSowwableCheck(t)) brain_PlantableTiles.push_back(tile);
            if (IsHarvestableCheck(t)) brain_HarvestableTiles.push_back(tile);
            if (IsWeedableCheck(t)) brain_WeedableTiles.push_back(tile);
            if (IsPluckableCheck(t)) brain_PluckableTiles.push_back(tile);
        });
    }

    // 5. Production buildings and animals.
    for (HarvestableObject& entry : brain_HarvestableObjects) entry.availableForHarvest = false;
    int readyListed = 0;
    const auto see = [&](engine::SceneObject& ob, const engine::ComponentType& type, bool ready, bool readyWhenNew) {
        for (HarvestableObject& entry : brain_HarvestableObjects) {
            if (entry.objectRef.handle() != ob.handle()) continue;
            entry.availableForHarvest = ready;
            if (ready) ++readyListed;
            return;
        }
        // A new entry counts toward the bias only from the next decision.
        brain_HarvestableObjects.push_back({&type, engine::Ref<engine::SceneObject>(ob), readyWhenNew, false});
    };
    std::vector<engine::SceneObject*>& tagged = brain_foundObjects_;
    tagged.clear();
    const engine::Scene& s = scene();
    for (int i = 0; i < s.rootCount(); ++i) CollectTagged(s.GetRoot(i), tagged);
    SeeTagged<CookingPot>(tagged, kCookingPotTag, [](const CookingPot& c) { return c.filled; }, see);
    // Hives stand on the farm only as buildings.
    for (const engine::Ref<engine::SceneObject>& ref : allBuildings) {
        engine::SceneObject* ob = ref.Get();
        if (!ob || ob->IsPendingDestroy() || !ob->activeInHierarchy()) continue;
        if (const Beehive* hive = ob->GetComponent<Beehive>())
            see(*ob, engine::ComponentTypeOf<Beehive>(), hive->filled, !hive->honeyItemsReadyForHarvest.empty());
    }
    SeeTagged<TreeTapController>(tagged, kTreeTapTag, [](const TreeTapController& c) { return c.filled; }, see);
    SeeTagged<JuiceBarrel>(tagged, kKegTag, [](const JuiceBarrel& c) { return c.filled; }, see);
    SeeTagged<FishTrap>(tagged, kFishTrapTag, [](const FishTrap& c) { return c.filled; }, see);
    SeeTagged<Animal>(tagged, kAnimalTag, [](const Animal& c) { return c.readyToHarvest; }, see);

    // 6-7. The biases.
    for (TaskHolder& row : taskList) {
        switch (row.task) {
            case PossibleTasks::Interact: row.bias_current = row.bias_base + readyListed; break;
            case PossibleTasks::HarvestMark: row.bias_current = row.bias_base + static_cast<int>(brain_MarkedTiles.size()); break;
            case PossibleTasks::Water: row.bias_current = row.bias_base + static_cast<int>(brain_WaterableTiles.size()); break;
            case PossibleTasks::Plant: row.bias_current = row.bias_base + static_cast<int>(brain_PlantableTiles.size()); break;
            case PossibleTasks::Harvest: row.bias_current = row.bias_base + static_cast<int>(brain_HarvestableTiles.size()); break;
            case PossibleTasks::Weed: row.bias_current = row.bias_base + static_cast<int>(brain_WeedableTiles.size()); break;
            case PossibleTasks::Pluck: row.bias_current = row.bias_base + static_cast<int>(brain_PluckableTiles.size()); break;
            default: break;
        }
    }

    // 8-9. The order, and the two lists workers take at random from.
    SortByCurrentBias(taskList);
    IListExtensions::Shuffle(brain_HarvestableTiles);
    IListExtensions::Shuffle(brain_PlantableTiles);
    return true;
}

// ---------------------------------------------------------------- the trial

bool Manager::Checks(LittleGuy& littleGuy) {
    const bool focused = isFocused(littleGuy);
    PossibleTasks tried = PossibleTasks::Supply;
    try {
        const auto run = [&](const TaskHolder& row) {
            if (!row.action) {
                engine::Log::Error("Method Null for task: {0}", PossibleTaskName(row.task));
                return false;
            }
            return (this->*row.action)(littleGuy, focused);
        };
        if (supplyTask && run(*supplyTask)) return true;
        for (const TaskHolder& row : taskList) {
            tried = row.task;
            if (run(row)) return true;
        }
        return false;
    } catch (const std::exception& e) {
        // A focused worker's failure names Supply, whatever row was being tried.
        engine::Log::Error("Checks() : Error, (source:{0}, task being Checked = {1}) {2}", 0,
                           PossibleTaskName(focused ? PossibleTasks::Supply : tried), e.what());
        return false;
    }
}
