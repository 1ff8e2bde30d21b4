#pragma once
// A tiny farm for the progress goals and achievements: a Manager that notes every item it drops
// (with the game time and the spawn delay), goals made by hand, stock put straight into the
// inventory, and the banner, journal and pop-up of the scene at hand.
//
//   ProgressFarm f({.goals = {&g0, &g1}});
//   f.Stock(wheat, 5);
//   f.StepSeconds(0.04);
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/production/ProgressRefHolder.h"
#include "game/production/ProgressUnlockManager.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/TinyFarm.h"

class DropNotingManager : public Manager {
public:
    struct Drop {
        std::string id;
        float delay = 0.0f;
        double at = 0.0;
    };
    std::vector<Drop> drops;
    int unlockRequests = 0;
    void UnlockAchievement(const Journal::AchieveHold& achieve) override {
        ++unlockRequests;
        Manager::UnlockAchievement(achieve);
    }
    void SpawnItemWithBounce(float spawnDelay, engine::Vec3 spawnPos, float heightToDrop, const engine::SceneObject* obRef,
                             const Item* item) override {
        drops.push_back({item ? item->Id : std::string(), spawnDelay, engine::Time::timeAsDouble()});
        Manager::SpawnItemWithBounce(spawnDelay, spawnPos, heightToDrop, obRef, item);
    }
};

struct ProgressFarmOptions {
    // Goals in place of the content's chain (empty: the content's).
    std::vector<const ProgressLevelData*> goals;
    bool useContentGoals = false;
    int level = 0;
    bool startFarm = true;
    std::uint32_t seed = 12345;
};

class ProgressFarm {
public:
    explicit ProgressFarm(ProgressFarmOptions o = {})
        : farm_({.startFarm = o.startFarm,
                 .addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<DropNotingManager>(); },
                 .seed = o.seed,
                 .adjust = [o](engine::Scene&, Manager& m) {
                     // The content's chain, or the goals given in its place.
                     if (!o.useContentGoals) m.allProgressDatas = o.goals;
                     m.currentProgressLevel = o.level;
                 },
                 .progressGoals = true,
                 .achievements = true}) {
        ProgressUnlockManager::progressUnlockActive = false;
    }

    TinyFarm& farm() { return farm_; }
    engine::Scene& scene() { return farm_.scene(); }
    DropNotingManager& m() { return static_cast<DropNotingManager&>(farm_.manager()); }
    ProgressRefHolder& panel() { return *m().progressRefHolder; }
    ProgressUnlockManager& banner() { return *scene().FindFirst<ProgressUnlockManager>(true); }
    Journal& journal() { return *scene().FindFirst<Journal>(true); }
    void Step(int frames = 1) { farm_.Step(frames); }
    // Whole frames of the test world's 1/60 s until at least that much game time has passed.
    void StepSeconds(double seconds) {
        const double until = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < until) farm_.Step(1);
    }

    void Stock(const Item& item, int amount) { m().AddItems({ItemHeld{&item, {}}}, amount > 1, amount); }
    int Owned(const Item& item) {
        const auto stack = m().FindStack(&item);
        return stack ? stack->amountInStack : 0;
    }
    static const Item& ItemById(const std::string& id) {
        return engine::Deref(engine::Content::Shared().FindById<Item>("Items", id), id.c_str());
    }

private:
    TinyFarm farm_;
};
