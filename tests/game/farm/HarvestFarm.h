#pragma once
// The crop farm with what harvesting tests read: the statistics raised (a recording journal),
// the items dropped (the world-item pool's objects in use, where they appeared), and crops of
// records made in code put ripe on owned land.
//
//   HarvestFarm h;
//   auto cell = h.Ripe(3, 3, h.crop);   // planted, fully grown, harvestable
//   h.m().HarvestPlant(cell->tilePos, nullptr, cell, false);
//   h.Dropped("wheat")                  // how many wheat items dropped so far
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/CropFarm.h"

// A journal that notes every statistic change.
class StatJournal : public Journal {
public:
    struct Change {
        AchievementStat stat;
        int amount;
        bool set;
    };
    std::vector<Change> changes;
    void StatAdjusted(AchievementStat stat, int amount, bool set) override {
        changes.push_back({stat, amount, set});
    }
    int Count(AchievementStat stat) const {
        return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                              [stat](const Change& c) { return c.stat == stat; }));
    }
};

struct Drop {
    std::string id;
    engine::Vec3 at;
};

class HarvestFarm {
public:
    explicit HarvestFarm(CropFarmOptions options = {}) : farm(std::move(options)) {
        auto& j = farm.scene().CreateObject("StatJournal").AddComponent<StatJournal>();
        Journal::instance = engine::Ref<Journal>(j);
        journal = &j;
    }

    CropFarm farm;
    StatJournal* journal = nullptr;

    SpyManager& m() { return farm.m(); }

    static const Item* ItemOf(const char* id) { return &CropFarm::ItemById(id); }
    static engine::ContentRef<Item> Ref(const char* id) { return engine::ContentRef<Item>::To(ItemOf(id)); }

    // Items dropped so far (pooled objects in use), in the pool's order.
    std::vector<Drop> Drops() {
        std::vector<Drop> out;
        for (const ItemTracker::ItemTracked& t : farm.scene().FindFirst<ItemTracker>(true)->allTrackedItems) {
            if (!t.ob->activeSelf() || !t.itemRef->itemRef) continue;
            out.push_back({t.itemRef->itemRef->Id, t.transform->position()});
        }
        return out;
    }
    int Dropped(const std::string& id) {
        const auto drops = Drops();
        return static_cast<int>(
            std::count_if(drops.begin(), drops.end(), [&](const Drop& d) { return d.id == id; }));
    }
    // Puts every dropped object back into the pool.
    void ClearDrops() {
        for (const ItemTracker::ItemTracked& t : farm.scene().FindFirst<ItemTracker>(true)->allTrackedItems)
            t.ob->SetActive(false);
    }

    // A planted crop of that record on owned soil at (x, y), fully grown and ripe (a producer
    // with its produce ready).
    std::shared_ptr<Manager::FarmTileData> Ripe(int x, int y, const PlantData& plant) {
        auto cell = farm.Cell(x, y);
        cell->isDirt = true;
        m().CreateSeedObject(cell, &plant, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.02f, false,
                             nullptr);
        m().PlantSeed(cell->tilePos, cell);
        cell->growthAmount = plant.growthTimeInSeconds;
        cell->isHarvestable = true;
        cell->isProducable = plant.producer;
        return cell;
    }
};
