// The production buildings on a farm that runs itself: the tiny farm's worker and storage, the
// brain deciding, no rain and no player input beyond the machine's own panel. The keg is fed
// and emptied by the worker, the sprinkler keeps its patch wet through the drying, and the
// drone's placed seeds are planted by the worker.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/platform/InputScript.h"
#include "game/farm/BuildingRef.h"
#include "game/production/AutoSeeder.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "game/production/JuiceBarrel.h"
#include "game/production/Sprinkler.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/farm/BuildingFarm.h"

namespace {

// The building farm with its worker at work, in frames of 0.02 s.
struct WorkingFarm {
    BuildingFarm b{5000, {.seed = 99}};
    Manager& m = b.m();

    WorkingFarm() { b.farm().world().SetFrameSeconds(0.02); }

    void Stock(const char* id, int amount) { m.AddItems({{BuildingFarm::ItemOf(id), {}}}, true, amount); }
    int InStock(const char* id) {
        const auto stack = m.FindStack(BuildingFarm::ItemOf(id));
        return stack ? stack->amountInStack : 0;
    }
    // Items lying on the farm or carried (the pool's objects in use), by Id.
    std::map<std::string, int> Lying() {
        std::map<std::string, int> out;
        for (const ItemTracker::ItemTracked& t : b.scene().FindFirst<ItemTracker>(true)->allTrackedItems)
            if (t.ob->activeSelf() && t.itemRef->itemRef) ++out[t.itemRef->itemRef->Id];
        return out;
    }
    bool Idle() {
        for (const auto& guy : m.littleGuys) {
            if (!guy) continue;
            const TasksToAccomplish t = guy->GetTask();
            if (guy->doingTask && t != TasksToAccomplish::Sit && t != TasksToAccomplish::Wander) return false;
        }
        return true;
    }
    // Frames stepped until done holds; -1 when it never did.
    int RunUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / 0.02f);
        for (int i = 1; i <= frames; ++i) {
            b.Step();
            if (done()) return i;
        }
        return -1;
    }
    // A placed seed of the item's plant, planted on tilled soil, dry.
    void PlantDry(int x, int y, const char* seed) {
        auto cell = b.Cell(x, y);
        cell->isDirt = true;
        m.CreateSeedObject(cell, BuildingFarm::ItemOf(seed)->FirstLinkedPlant(), BuildingFarm::Centre(x, y), true,
                           0.02f, false, nullptr);
        ASSERT_TRUE(m.PlantSeed(cell->tilePos, cell));
        m.ResetTileWater(*cell);
    }
};

TEST(MachinesOnAWorkingFarm, TheWorkerFeedsTheKegTwoKaleAndStocksBothJuices) {
    WorkingFarm w;
    w.Stock("kale", 2);
    w.m.CheckItemForUnlocked(BuildingFarm::ItemOf("kale"));
    const int kale = w.InStock("kale");
    const int juice = w.InStock("kale_juice");
    auto& keg = engine::Deref(w.b.Place("Keg", 2, 4).GetComponent<JuiceBarrel>(), "keg");
    w.b.Step();
    ASSERT_FALSE(keg.availableRecipes.empty()) << "kale is met once in stock";
    ASSERT_EQ(keg.recipe.recipeRef->requiredItem.get()->Id, "kale");
    keg.changeProduceAmount(2 - keg.playerSetItemProductionCount);
    keg.StartProductionOfItemViaButton();
    ASSERT_TRUE(keg.producing);
    const float unit = keg.lockedRecipe.recipeRef->productionTime;
    engine::LogCapture log;

    int fills = 0;
    bool wasFilled = false;
    const int frames = w.RunUntil(
        [&] {
            if (keg.filled && !wasFilled) ++fills;
            wasFilled = keg.filled;
            return w.InStock("kale_juice") == juice + 2 && w.Lying().empty() && w.m.itemsToCarry.empty() && w.Idle();
        },
        2 * unit + 120.0f);
    ASSERT_GT(frames, 0) << "juice " << w.InStock("kale_juice") << ", kale " << w.InStock("kale") << ", fills "
                         << fills;
    EXPECT_GE(frames * 0.02f, 2 * unit) << "each unit worked its recipe's time";
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(w.InStock("kale"), kale - 2);
    EXPECT_EQ(w.InStock("kale_juice"), juice + 2);
    EXPECT_FALSE(keg.producing) << "the run over, the keg unlocked itself";
    EXPECT_FALSE(keg.wasProducing);
    EXPECT_FALSE(keg.filled);
    EXPECT_FALSE(keg.supplied);
    EXPECT_TRUE(w.m.itemsRequested.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The sprinkler set down on (2, 4) and moved one cell down, as the player moves it in build mode.
void MoveDown(WorkingFarm& w, BuildingRef& ref) {
    engine::SceneObject& marker = w.b.scene().CreateObject("Highlighter");
    w.m.highlighterObject = engine::Ref<engine::SceneObject>(marker);
    w.m.buildingToPlace = nullptr;
    w.m.BuildModeButton();
    ref.isSelectedForMove = true;
    w.b.Step(3);
    w.m.MoveBuilding();
    const engine::Vec3 to = BuildingFarm::Centre(2, 3);
    marker.transform().SetPosition(to);
    engine::InputScript::PressMouse(0);
    w.b.Step();
    engine::InputScript::ReleaseMouse(0);
    w.m.hoveredData = w.b.Cell(2, 3);
    w.m.mouseDelta = engine::Vec3();
    w.m.BuildMoveStep(to, engine::Vec3i(2, 3, 0));
    w.m.BuildModeButton();
}

TEST(MachinesOnAWorkingFarm, ASprinklerKeepsItsPatchWetThroughTheDryingAndTheWorkerWatersTheRest) {
    WorkingFarm w;
    engine::SceneObject& ob = w.b.Place("Big Sprinkler", 2, 4);
    auto& sprinkler = engine::Deref(ob.GetComponent<Sprinkler>(), "sprinkler");
    w.b.Step();
    ASSERT_EQ(sprinkler.lvl, 1);
    ASSERT_TRUE(w.b.Cell(1, 5)->isSprinkled);
    MoveDown(w, engine::Deref(ob.GetComponent<BuildingRef>(), "building"));
    w.b.Step();
    ASSERT_EQ(ob.transform().position(), BuildingFarm::Centre(2, 3));
    for (int x = 1; x <= 3; ++x) {
        EXPECT_FALSE(w.b.Cell(x, 5)->isSprinkled) << x << " the old row lost its mark";
        EXPECT_TRUE(w.b.Cell(x, 2)->isSprinkled) << x << " the new row gained one";
    }

    // The 3 x 3 patch around the sprinkler, and one crop outside its reach; radicchio grows for
    // 300 s, so nothing ripens here.
    std::vector<std::shared_ptr<Manager::FarmTileData>> patch;
    for (int x = 1; x <= 3; ++x)
        for (int y = 2; y <= 4; ++y) {
            if (x == 2 && y == 3) continue;
            w.PlantDry(x, y, "radicchio_seed");
            patch.push_back(w.b.Cell(x, y));
        }
    w.PlantDry(5, 2, "radicchio_seed");
    const auto outside = w.b.Cell(5, 2);
    engine::LogCapture log;

    // Each drying and each watering counts on the cell's water counter.
    std::map<const Manager::FarmTileData*, int> counterAtStart;
    std::map<const Manager::FarmTileData*, bool> dryLastFrame;
    int outsideWatered = 0;
    bool outsideWasWet = false;
    // Radicchio dries at a quarter of its growth (75 s), or at a half (150 s) on soil the
    // sprinkler watered once more before the planting: past both.
    for (int frame = 0; frame < 160 * 50; ++frame) {
        w.b.Step();
        for (const auto& cell : patch) {
            const Manager::FarmTileData* c = cell.get();
            if (frame == 0) counterAtStart[c] = c->waterAmount;
            ASSERT_FALSE(c->currentlyTargeted) << "the worker claimed " << c->tilePos.x << "," << c->tilePos.y;
            ASSERT_TRUE(c->isSprinkled);
            ASSERT_FALSE(dryLastFrame[c] && !c->isWatered)
                << c->tilePos.x << "," << c->tilePos.y << " stayed dry for two frames at " << frame;
            dryLastFrame[c] = !c->isWatered;
        }
        if (outside->isWatered && !outsideWasWet) ++outsideWatered;
        outsideWasWet = outside->isWatered;
    }
    for (const auto& cell : patch) {
        EXPECT_TRUE(cell->isWatered);
        EXPECT_GE(cell->waterAmount, counterAtStart[cell.get()] + 2)
            << cell->tilePos.x << "," << cell->tilePos.y << " dried at its threshold and was watered again";
    }
    EXPECT_FALSE(outside->isSprinkled);
    EXPECT_GE(outsideWatered, 1) << "the worker watered the crop out of reach";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(MachinesOnAWorkingFarm, TheDronePlacesThreeSeedsOneBoughtAndTheWorkerPlantsThem) {
    WorkingFarm w;
    // The drone on (4, 2); its cells up (4, 3), right (5, 2), down (4, 1), left (3, 2), tilled.
    const std::pair<int, int> order[] = {{4, 3}, {5, 2}, {4, 1}, {3, 2}};
    for (auto [x, y] : order) w.b.Cell(x, y)->isDirt = true;
    w.Stock("wheat_seed", 2);
    // What the test stocks to refresh the inventory after each trip.
    w.Stock("wood", 1);
    AutoSeeder& drone = engine::Deref(w.b.Place("Seed Drone", 4, 2).GetComponent<AutoSeeder>(), "drone");
    const int cost = BuildingFarm::ItemOf("wheat_seed")->cost;
    w.m.SetGoldCurrency(cost);
    const int gold = w.m.GoldCurrency();
    engine::LogCapture log;

    const auto placed = [&](int i) { return w.b.Cell(order[i].first, order[i].second)->objectRef != nullptr; };
    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        ASSERT_NE(w.RunUntil([&] { return placed(trip); }, 30.0f), -1);
        for (int later = trip + 1; later < 4; ++later) EXPECT_FALSE(placed(later));
        ASSERT_NE(w.RunUntil([&] { return drone.backInBox && !drone.hasEmpty; }, 30.0f), -1);
        ASSERT_NE(w.RunUntil([&] { return w.b.Cell(order[trip].first, order[trip].second)->isPlanted; }, 60.0f), -1)
            << "the worker plants the placed seed";
        w.b.Step(100);
        EXPECT_TRUE(drone.backInBox) << "no trip without a stock change";
        EXPECT_EQ(w.m.GoldCurrency(), trip < 2 ? gold : gold - cost);
        w.Stock("wood", 1);
    }
    EXPECT_EQ(w.InStock("wheat_seed"), 0);
    w.b.Step(10 * 50);
    EXPECT_FALSE(placed(3)) << "too poor for the left cell";
    EXPECT_TRUE(drone.backInBox);
    EXPECT_EQ(w.m.GoldCurrency(), gold - cost);
    EXPECT_FALSE(w.m.dontCheckSeeders);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
