// One frame of the interface's upkeep on a 200 x 200 farm with 200 workers: the scale, the
// pointer bob, the middle menu fading under an open menu and sliding in, a building entry of the
// shop hovered with both multi-buy springs moving, the edit-layer view on, and the early notice
// sliding away (pressed, not yet released).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr int kSide = 200;
constexpr int kWorkers = 200;

FarmLayout UpkeepFarm() {
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {-kSide / 2, -kSide / 2, kSide, kSide};
    l.owned = {-50, -50, 100, 100};
    l.dirt = {-10, -10, 20, 20};
    l.watered = {0, 0, 0, 0};
    l.pond = {0, 20, 2, 2};
    l.storageCell = {0, 30};
    l.workerCells = {};
    return l;
}

void BM_InterfaceUpkeepFrame200x200(benchmark::State& state) {
    Manager::ResetStatics();
    SaveManager::saving = false;
    engine::Random::InitState(1);
    engine::TestWorld world;
    world.LoadScene({"Main", 0, [](engine::Scene& scene) {
                         FarmSceneOptions o;
                         o.layout = UpkeepFarm();
                         o.withSaveService = false;
                         BuildFarmScene(scene, o);
                     }});
    Manager& m = *Manager::Find();
    if (engine::SceneObject* menu = m.mainMenu.Get()) menu->SetActive(false);
    m.AllStartStuff(false, 0.02f);
    for (int i = 0; i < kWorkers; ++i) {
        engine::SceneObject& guy = world.scene().CreateObject("Worker " + std::to_string(i));
        guy.SetTag("Guy");
        guy.transform().SetPosition(engine::Vec3(-50.0f + static_cast<float>(i % 100) + 0.5f, 5.5f, 0.0f));
        guy.AddComponent<LittleGuy>();
    }
    world.StepFrames(3);

    // A building entry hovered long enough for both springs to move.
    ShopSlotRefHolder* building = nullptr;
    for (const auto& entry : m.shopSlots) {
        ShopSlotRefHolder* h = entry ? entry->GetComponent<ShopSlotRefHolder>() : nullptr;
        if (h && h->isBuilding) building = h;
    }
    if (!building) {
        state.SkipWithError("the shop lists no building");
        return;
    }
    building->hoverRef->Hover();
    m.multi_buildingDelay = 1.0f;
    m.multi_HoverTimer = 1.0f;
    m.destroyHovering = true;
    m.sorting = true;
    m.sortingGroup = 2;
    m.popup_sortChanged = true;
    m.Update_EditLayerPopup();
    m.hasShownEarlyDemoPopup = false;
    m.earlyPopupClosed = false;
    m.popupReleaseClickCheck = true;
    m.menuOpen = true;

    const float dt = 1.0f / 60.0f;
    float t = 0.0f;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        // Keep every piece moving: the springs away from their targets, the fade and the slide
        // part-way.
        m.multiBuySpring.currentValue = 0.0f;
        m.multiButtonsSpring.currentValue = 0.0f;
        m.middleMenuFade->SetAlpha(0.5f);
        m.mm_FullGroupToMove->SetAnchoredPosition(engine::Vec2(0.0f, 0.0f));
        m.mm_SelectedSeedGroup->SetAlpha(0.5f);
        t += dt;
        m.Update_InterfaceScale();
        m.Update_DestructionPointerBob(t);
        m.Update_MiddleMenuSideBarFade(dt);
        m.Update_MultiBuyPanel(dt);
        m.Update_MiddleMenuSlide(dt);
        m.Update_EditLayerPopup();
        m.Update_EarlyPopupDismissal(dt);
        benchmark::DoNotOptimize(m.multiBuySpring.currentValue);
    }
    const std::uint64_t allocations = AllocationCount() - before;
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InterfaceUpkeepFrame200x200)->Unit(benchmark::kMicrosecond);

}  // namespace
