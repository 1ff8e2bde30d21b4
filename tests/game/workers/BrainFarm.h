#pragma once
// The worker farm for brain tests: cells set up as candidates of each list, the table's rows
// read back, a building that asks for ingredients and records what workers hand it, and every
// kind of delivery building.
//
//   BrainFarm b;
//   b.Blank();                        // every cell of the grid emptied: nothing to do anywhere
//   b.DryCrop(3, 2);                  // a planted crop waiting for water
//   b.m().Brain_Create(); b.m().Brain_Decide();
//   b.Rows()                          // the table as (task, current bias), in order
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/production/CompostHeap.h"
#include "game/production/CookingPot.h"
#include "game/production/JuiceBarrel.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/PersonCreator.h"
#include "tests/game/workers/WorkerFarm.h"

// What a delivery building was handed, by item Id, one list per delivery.
struct Deliveries {
    std::vector<std::vector<std::string>> received;
    void Note(const std::vector<ItemHeld>& items) {
        std::vector<std::string> ids;
        for (const ItemHeld& held : items) ids.push_back(held.item ? held.item->Id : "none");
        received.push_back(std::move(ids));
    }
    int Count() const {
        int n = 0;
        for (const auto& d : received) n += static_cast<int>(d.size());
        return n;
    }
};

// A cooking pot that asks for ingredients when told to and notes what workers deliver.
class RequestingPot : public CookingPot, public Deliveries {
public:
    std::shared_ptr<Manager::RequestedItem> request;
    void AddedTheItemToTheBuilding(const std::vector<ItemHeld>& itemList) override { Note(itemList); }
    void Ask(Manager& m, const Item* item, int amount) {
        m.RequestItemAtBuilding(item, object().GetComponent<BuildingRef>(), request, amount);
    }
};
class SuppliedKeg : public JuiceBarrel, public Deliveries {
public:
    void AddedTheItemToTheBuilding(const std::vector<ItemHeld>& itemList) override { Note(itemList); }
};
class SuppliedHeap : public CompostHeap, public Deliveries {
public:
    void AddMaterial(const std::vector<ItemHeld>& itemList) override { Note(itemList); }
};
class SuppliedCreator : public PersonCreator, public Deliveries {
public:
    int checks = 0;
    std::shared_ptr<Manager::InventoryItem> gearSeen;
    void AddMaterial(const std::vector<ItemHeld>& itemList) override { Note(itemList); }
    void CheckForMissing(std::shared_ptr<Manager::InventoryItem> gear, std::shared_ptr<Manager::InventoryItem>) override {
        ++checks;
        gearSeen = std::move(gear);
    }
};

class BrainFarm : public WorkerFarm {
public:
    using Rows = std::vector<std::pair<Manager::PossibleTasks, int>>;

    BrainFarm() {
        crop = MakePlant("Plant_BrainTest", 3, 1000.0f);
        crop.output_Main = HarvestFarm::Ref("wheat");
        producer = crop;
        producer.name = "Plant_BrainProducer";
        producer.producer = true;
    }

    PlantData crop;
    PlantData producer;

    // Every cell of the grid emptied (the records themselves are kept).
    void Blank() {
        for (const std::shared_ptr<Manager::FarmTileData>& cell : m().tileData) {
            if (!cell) continue;
            const engine::Vec2i at = cell->tilePos;
            *cell = Manager::FarmTileData{};
            cell->tilePos = at;
        }
    }
    // A planted crop on tilled soil, not watered.
    std::shared_ptr<Manager::FarmTileData> DryCrop(int x, int y, const PlantData* plant = nullptr) {
        auto cell = Cell(x, y);
        cell->isDirt = true;
        cell->isPlanted = true;
        cell->cropData = plant ? plant : &crop;
        return cell;
    }
    std::shared_ptr<Manager::FarmTileData> Marked(int x, int y) {
        auto cell = Cell(x, y);
        cell->isDirt = true;
        cell->isMarkedForHarvest = true;
        return cell;
    }

    Rows TableRows() {
        Rows rows;
        for (const Manager::TaskHolder& row : m().taskList) rows.emplace_back(row.task, row.bias_current);
        return rows;
    }
    int Base(Manager::PossibleTasks task) { return m().FindTaskRow(task)->bias_base; }

    // A building object of the record at the cell, with the component T on it, listed as a
    // building of the farm.
    template <class T>
    T& AddBuilding(const BuildingData* record, int x, int y, const std::string& tag = "Building") {
        engine::SceneObject& ob = scene().CreateObject(record ? record->name : std::string("Building"));
        ob.SetTag(tag);
        ob.transform().SetPosition(engine::Vec3(x + 0.5f, y + 0.5f, 0.0f));
        ob.AddComponent<BuildingRef>().dataRef = record;
        m().allBuildings.emplace_back(ob);
        if constexpr (std::is_same_v<T, BuildingRef>) {
            return *ob.GetComponent<BuildingRef>();
        } else {
            return ob.AddComponent<T>();
        }
    }
    RequestingPot& AddPot(int x, int y) { return AddBuilding<RequestingPot>(m().cookingPot, x, y); }
    void Stock(const char* id, int amount) { m().AddItems({{ItemOf(id), {}}}, true, amount); }
    using WorkerFarm::Stock;
};
