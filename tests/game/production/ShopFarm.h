#pragma once
// The tiny farm with its shop, a journal that notes what it hears, and records made in code that
// outlive the farm.
//
//   ShopFarm f;                               // the new farm's shop (the content's lists)
//   ShopFarm f({.emptyShop = true});          // a shop that offers nothing yet
//   const Item& crate = f.MakeItem("crate", 7, InventorySlots::items);
//   f.m().AddBuildingToShop(nullptr, &crate);
//   f.Click(f.EntryOf(&crate));
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/interface/PopupController.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "tests/game/TinyFarm.h"

// Notes every statistic change and every plant-page check.
class NotingJournal : public Journal {
public:
    std::vector<std::tuple<AchievementStat, int, bool>> stats;
    int plantChecks = 0;
    void StatAdjusted(AchievementStat stat, int amount, bool set) override { stats.emplace_back(stat, amount, set); }
    void CheckPlants() override { ++plantChecks; }
};

class ShopFarm {
public:
    explicit ShopFarm(TinyFarmOptions options = {}) : farm_(std::move(options)) {
        journal_ = &farm_.scene().CreateObject("NotingJournal").AddComponent<NotingJournal>();
        Journal::instance = engine::Ref<Journal>(static_cast<Journal*>(journal_));
    }

    TinyFarm& farm() { return farm_; }
    engine::Scene& scene() { return farm_.scene(); }
    Manager& m() { return farm_.manager(); }
    NotingJournal& journal() { return *journal_; }
    void Step(int frames = 1) { farm_.Step(frames); }

    // An item of the given price and tab, purchasable; a seed when forPlanting.
    const Item& MakeItem(const std::string& id, int cost, InventorySlots type, bool forPlanting = false) {
        Item& item = items_.emplace_back();
        item.Id = id;
        item.name = id;
        item.itemName = id;
        item.cost = cost;
        item.value = cost;
        item.itemType = type;
        item.purchasable = true;
        item.forPlanting = forPlanting;
        item.usable = forPlanting;
        return item;
    }
    const BuildingData& MakeBuilding(const std::string& name, int cost, const std::string& description = "") {
        BuildingData& b = buildings_.emplace_back();
        b.name = name;
        b.buildingName = name;
        b.cost = cost;
        b.description = description;
        b.isObject = true;
        return b;
    }

    static const Item& ItemById(const std::string& id) {
        return engine::Deref(engine::Content::Shared().FindById<Item>("Items", id), id.c_str());
    }
    static const BuildingData& Building(const std::string& name) {
        return engine::Deref(engine::Content::Shared().Find<BuildingData>("Buildings", name), name.c_str());
    }

    // The shop entry of the item or building; nullptr when the shop has none.
    engine::SceneObject* EntryOf(const Item* item) {
        for (std::size_t i = 0; i < m().shopItems.size(); ++i)
            if (m().shopItems[i].itemRef && m().shopItems[i].itemRef->Equals(item)) return m().shopSlots[i].Get();
        return nullptr;
    }
    engine::SceneObject* EntryOf(const BuildingData* b) {
        for (std::size_t i = 0; i < m().shopItems.size(); ++i)
            if (m().shopItems[i].buildRef == b) return m().shopSlots[i].Get();
        return nullptr;
    }
    static ShopSlotRefHolder& Holder(engine::SceneObject* entry) {
        return engine::Deref(engine::Deref(entry, "entry").GetComponent<ShopSlotRefHolder>(), "holder");
    }
    static bool Dotted(engine::SceneObject* entry) { return Holder(entry).notif->activeSelf(); }
    static void Click(engine::SceneObject* entry) {
        engine::Deref(engine::Deref(entry, "entry").GetComponentInChildren<engine::Button>(true), "button").onClick.Invoke();
    }

    // The key of the newest message card, empty when the newest card is an item's or none.
    std::string NewestMessageKey() {
        PopupController* popups = PopupController::instance();
        if (!popups || !popups->spawnedPopups[0] || popups->spawnedPopups[0]->itemRef) return {};
        engine::SceneObject* card = popups->spawnedPopups[0]->popupOb.Get();
        const Translator* t = card ? card->GetComponentInChildren<Translator>(true) : nullptr;
        return t ? t->storeBaseKey : std::string();
    }

private:
    // Before the farm, so the records outlive it.
    std::deque<Item> items_;
    std::deque<BuildingData> buildings_;
    TinyFarm farm_;
    NotingJournal* journal_ = nullptr;
};
