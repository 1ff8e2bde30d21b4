// The farm runs itself, played headless on the tiny farm with no player input and no rain: the
// scene's worker waters, plants, harvests and carries every drop into storage, then idles.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/LogCapture.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "tests/game/farm/HarvestFarm.h"
#include "game/workers/LittleGuy.h"

namespace {

struct Scenario {
    HarvestFarm h{{.seed = 99}};
    Manager& m = h.m();
    LittleGuy& guy = *m.littleGuys.front();
    const PlantData& wheat = *CropFarm::ItemById("wheat_seed").FirstLinkedPlant();

    Scenario() { h.farm.world().SetFrameSeconds(0.02); }

    // Every item dropped so far, by Id: the pool's objects that have held one (nothing else
    // takes objects from the pool here).
    std::map<std::string, int> Dropped() {
        std::map<std::string, int> out;
        for (const ItemTracker::ItemTracked& t : h.farm.scene().FindFirst<ItemTracker>(true)->allTrackedItems)
            if (t.itemRef->itemRef) ++out[t.itemRef->itemRef->Id];
        return out;
    }
    // What the inventory gained since the farm started.
    std::map<std::string, int> start = Stocked();
    std::map<std::string, int> Stocked() {
        std::map<std::string, int> out;
        for (const auto& stack : m.inventory) out[stack->itemRef->Id] = stack->amountInStack;
        return out;
    }
    std::map<std::string, int> Stock() {
        std::map<std::string, int> gained;
        for (const auto& [id, amount] : Stocked())
            if (amount != start[id]) gained[id] = amount - start[id];
        return gained;
    }
    bool Idle() const {
        const TasksToAccomplish t = guy.GetTask();
        return !guy.doingTask || t == TasksToAccomplish::Sit || t == TasksToAccomplish::Wander;
    }
    bool NothingClaimed() {
        for (const auto& cell : m.tileData)
            if (cell && cell->currentlyTargeted) return false;
        for (const Manager::HarvestableObject& entry : m.brain_HarvestableObjects)
            if (entry.currentlyTargeted) return false;
        return true;
    }
    // Frames stepped until done holds; -1 when it never did.
    int RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            h.farm.Step();
            if (done()) return i;
        }
        return -1;
    }
};

}  // namespace

TEST(FarmRunsItself, TheWorkerWatersHarvestsAndCarriesEveryDropIntoStorage) {
    Scenario s;
    // A crop planted on the dry cell (3, 2), and a ripe one on (2, 2).
    const auto dry = s.h.farm.Cell(3, 2);
    s.m.CreateSeedObject(dry, &s.wheat, engine::Vec3(3.5f, 2.5f, 0.0f), true, 0.02f, false, nullptr);
    ASSERT_TRUE(s.m.PlantSeed(dry->tilePos, dry));
    ASSERT_FALSE(dry->isWatered);
    const auto ripe = s.h.Ripe(2, 2, s.wheat);
    const int gold = s.m.GoldCurrency();
    engine::LogCapture log;

    bool watered = false;
    const int frames = s.RunUntil(
        [&] {
            watered = watered || dry->isWatered;
            return watered && !ripe->isPlanted && s.m.itemsToCarry.empty() && !s.Dropped().empty() &&
                   s.Stock() == s.Dropped() && s.Idle();
        },
        4000);
    ASSERT_GT(frames, 0) << "watered " << watered << ", harvested " << !ripe->isPlanted << ", waiting "
                         << s.m.itemsToCarry.size();
    EXPECT_EQ(s.Stock(), s.Dropped()) << "the stock rose by exactly what dropped";
    EXPECT_GT(s.Stock()["wheat"], 0);
    EXPECT_TRUE(s.m.itemsToCarry.empty());
    EXPECT_TRUE(s.NothingClaimed());
    EXPECT_EQ(s.m.GoldCurrency(), gold);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "not found"));
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "no clip"));
}

TEST(FarmRunsItself, PlacedSeedsArePlantedGrownHarvestedAndStockedOverThreeMinutes) {
    Scenario s;
    // Two seeds placed by the player on the farm's soil; the worker does the rest.
    for (const int x : {2, 3}) {
        const auto cell = s.h.farm.Cell(x, 2);
        s.m.CreateSeedObject(cell, &s.wheat, engine::Vec3(x + 0.5f, 2.5f, 0.0f), true, 0.02f, false, nullptr);
    }
    engine::LogCapture log;
    int harvests = 0;
    bool wasRipe = false;
    for (int frame = 0; frame < 180 * 50; ++frame) {
        s.h.farm.Step();
        const bool ripe = s.h.farm.Cell(2, 2)->isHarvestable || s.h.farm.Cell(3, 2)->isHarvestable;
        if (wasRipe && !ripe) ++harvests;
        wasRipe = ripe;
    }
    EXPECT_GT(harvests, 0);
    EXPECT_GT(s.Stock()["wheat"], 0) << "the inventory grew";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
