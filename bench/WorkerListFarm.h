/*
 * Builds a farm scene once, then lets a caller fill and empty its worker list as often as it
 * likes. The constructor loads the scene, runs the manager's start-up and creates the workers, but
 * gives them no rows. AddRows feeds those same workers to the manager in creation order, and
 * ClearRows destroys only the list's interface objects, so the workers survive for the next
 * AddRows. A second AddRows without a ClearRows between would add each worker again.
 */
#pragma once
// A tiny farm with 200 workers of the ten made kinds (20 each), started without the save service,
// for the benchmarks of the lists and the layout: AddRows gives every worker its row (and the
// kinds their tabs), ClearRows takes them away.
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/LittleGuy.h"

constexpr int kWorkers = 200;
constexpr int kKinds = 10;

struct ListFarm {
    engine::TestWorld world;
    Manager* m = nullptr;
    std::vector<LittleGuy*> workers;

    ListFarm() {
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        world.LoadScene({"Main", 0, [](engine::Scene& scene) {
                             FarmSceneOptions o;
                             o.layout = FarmLayout::Tiny();
                             o.layout.workerCells = {};
                             o.withSaveService = false;
                             BuildFarmScene(scene, o);
                         }});
        m = Manager::Find();
        if (engine::SceneObject* menu = m->mainMenu.Get()) menu->SetActive(false);
        m->AllStartStuff(false, 0.02f);
        const auto kinds = LittleGuyRequirements::LoadAll(engine::Content::Shared());
        const engine::Template worker = WorkerTemplate();
        for (int i = 0; i < kWorkers; ++i) {
            // Kinds repeat in a cycle: worker 0 gets Wheat, worker 13 gets the value 3 past Wheat.
            // This needs kKinds consecutive enum values from Wheat on.
            const auto type = static_cast<GuyType>(static_cast<int>(GuyType::Wheat) + i % kKinds);
            engine::SceneObject& ob = world.scene().Instantiate(worker, engine::Vec3(3.5f, 3.5f, 0.0f), engine::Quaternion::identity());
            LittleGuy& g = *ob.GetComponent<LittleGuy>();
            // A kind with no matching record leaves its worker's type as the template made it.
            for (const LittleGuyRequirements* k : kinds)
                if (k->littleGuyType == type) g.SetLittleGuyType(type, k);
            g.playerSetName = "Worker " + std::to_string(i);
            m->littleGuys.emplace_back(g);
            workers.push_back(&g);
        }
        world.StepFrames(2);
    }

    void AddRows() {
        for (int i = 0; i < kWorkers; ++i) m->AddLittleGuySlot(*workers[static_cast<std::size_t>(i)], i);
    }

    // Back to the scene's list: only the all-workers tab, no rows or labels.
    void ClearRows() {
        engine::Scene& scene = world.scene();
        // Objects are destroyed before the lists are cleared, since the lists are how they are
        // found here.
        for (const auto& row : m->littleGuySlots)
            if (row.slotRef) scene.Destroy(*row.slotRef);
        for (const auto& label : m->highlightObjects)
            if (label.obj) scene.Destroy(*label.obj);
        // Starts at 1 to spare the tab that resize(1) keeps below.
        for (std::size_t i = 1; i < m->lgh_guyTabs.size(); ++i)
            if (m->lgh_guyTabs[i].tabRef) scene.Destroy(*m->lgh_guyTabs[i].tabRef);
        m->littleGuySlots.clear();
        m->highlightObjects.clear();
        m->littleGuyTabButtonsList.clear();
        m->lgh_guyTabs.resize(1);
        // The selected kind's tab may just have gone, so the selection is reset too.
        m->lgh_currentSortGuyType = GuyType::Undefined;
        world.StepFrames(1);
    }
};
