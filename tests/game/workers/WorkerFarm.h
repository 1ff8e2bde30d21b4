#pragma once
// The harvest farm for worker tests: its scene worker (a Starter from the worker template), the
// path graph scanned, and one physics step and one work-timer run per frame (frames of 0.02 s).
// The brain hands out no tasks unless a test turns it on (m().assignIdleWorkers).
//
//   WorkerFarm w;
//   w.guy().SetTask({2, 2}, TasksToAccomplish::Water, 1.5f);
//   w.RunUntil([&] { return !w.guy().doingTask; });
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/physics/BoxCollider.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/production/CookingPot.h"
#include "game/production/ItemRef.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/Item.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/farm/HarvestFarm.h"

class WorkerFarm {
public:
    explicit WorkerFarm(CropFarmOptions options = {.seed = 777}) : h(std::move(options)) {
        world().SetFrameSeconds(0.02);
        m().assignIdleWorkers = false;
        RunUntil([this] { return m().graphScannedAtStart; }, 20);
    }

    HarvestFarm h;

    engine::TestWorld& world() { return h.farm.world(); }
    engine::Scene& scene() { return h.farm.scene(); }
    SpyManager& m() { return h.m(); }
    StatJournal& journal() { return *h.journal; }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }
    void Step(int frames = 1) { h.farm.Step(frames); }

    // The scene's worker, standing at (3.5, 3.5).
    LittleGuy& guy() { return *m().littleGuys.front(); }
    // Another Starter from the template, standing at the centre of the cell.
    LittleGuy& AddWorker(int x, int y) {
        engine::SceneObject& ob = scene().Instantiate(WorkerTemplate(), engine::Vec3(x + 0.5f, y + 0.5f, 0.0f),
                                                      engine::Quaternion::identity());
        LittleGuy& g = *ob.GetComponent<LittleGuy>();
        g.SetLittleGuyType(GuyType::Starter, nullptr);
        m().littleGuys.emplace_back(g);
        Step();
        return g;
    }
    static void Place(LittleGuy& g, float x, float y) { g.transform().SetPosition(engine::Vec3(x, y, 0.0f)); }

    // Frames stepped until `done` holds (checked after each frame); -1 when it never did.
    int RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }
    int RunUntilIdle(LittleGuy& g, int maxFrames = 3000) {
        return RunUntil([&g] { return !g.doingTask; }, maxFrames);
    }

    // Runs of the work timer until a stall is used up, counted as the timer counts: in float,
    // the first run at once.
    static int RunsFor(float stall) {
        int runs = 0;
        do {
            stall -= 0.02f;
            ++runs;
        } while (stall > 0.0f);
        return runs;
    }

    static const Item* ItemOf(const char* id) { return &CropFarm::ItemById(id); }
    int Stock(const char* id) {
        auto stack = m().FindStack(ItemOf(id));
        return stack ? stack->amountInStack : 0;
    }
    // A dropped item lying at (x, y), waiting to be carried.
    engine::SceneObject& Drop(const char* id, float x, float y) {
        engine::SceneObject& ob = *m().SpawnItem(engine::Vec3(x, y, 0.0f), nullptr, ItemOf(id));
        ob.SetTag(Manager::tag_Carry);
        m().itemsToCarry.emplace_back(ob);
        return ob;
    }
    BuildingRef& Storage() { return *m().markets.front()->GetComponent<BuildingRef>(); }
    // A second storage building at the cell, listed as a market.
    BuildingRef& AddStorage(int x, int y) {
        engine::SceneObject& ob = scene().CreateObject("Storage2");
        ob.SetTag("Building");
        ob.transform().SetPosition(engine::Vec3(x + 0.5f, y + 0.5f, 0.0f));
        auto& b = ob.AddComponent<BuildingRef>();
        b.dataRef = m().storage;
        m().markets.emplace_back(ob);
        return b;
    }
    // A building the worker brain knows about, listed as emptied through `listedAs`, with a
    // cooking pot on it or without.
    engine::SceneObject& Harvestable(const engine::ComponentType* listedAs, bool withPot) {
        engine::SceneObject& pot = scene().CreateObject("Pot");
        if (withPot) pot.AddComponent<CookingPot>();
        m().brain_HarvestableObjects.push_back({listedAs, engine::Ref<engine::SceneObject>(pot), true, true});
        return pot;
    }
    bool FirstHarvestableClaimed() { return m().brain_HarvestableObjects.front().currentlyTargeted; }
    // A collider on "Buildings" over the object's cell, and the graph scanned again.
    void Block(engine::SceneObject& ob) {
        ob.SetLayer(6);
        ob.AddComponent<engine::BoxCollider>();
        Rescan();
    }
    void Rescan() {
        m().aStarController->Scan();
        Step();
    }
};
