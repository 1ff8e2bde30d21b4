// A beehive on a farm that runs itself: the farm's worker and storage, the brain deciding, no
// rain and no player input. Its bees work the watered crops around it for ten minutes: those
// grow faster than the crop out of its range, their pollen fills a frame with honey, and the
// worker brings the honey into stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "game/world/CrowHandler.h"
#include "game/farm/FarmTileData.h"
#include "game/production/Beehive.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/BuildingFarm.h"

namespace {

constexpr float kFrame = 0.05f;
constexpr float kRun = 600.0f;

// Room for the hive's range with a crop well out of it.
FarmLayout HiveLayout() {
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {0, 0, 18, 10};
    l.owned = {1, 1, 16, 8};
    l.dirt = {0, 0, 0, 0};
    l.watered = {0, 0, 0, 0};
    l.pond = {16, 8, 1, 1};
    l.storageCell = {14, 2};
    l.workerCells = {{12, 5}};
    l.cameraSize = 8.0f;
    l.cameraClampX = {-12.0f, 30.0f};
    l.cameraClampY = {-4.0f, 14.0f};
    return l;
}

// A crop that keeps growing, and stays watered, far beyond the run.
PlantData SlowCrop(const char* name) {
    PlantData p = engine::Deref(engine::Content::Shared().Find<PlantData>("Plants", name), name);
    p.growthTimeInSeconds = 100000.0f;
    return p;
}

}  // namespace

TEST(BeehiveOnAWorkingFarm, ItsBeesSpeedUpTheCropsInRangeAndTheirHoneyIsStocked) {
    BuildingFarm b{5000, {.seed = 4242, .layout = HiveLayout()}};
    b.farm().world().SetFrameSeconds(kFrame);
    Manager& m = b.m();
    // No butterflies: they pollinate too, and the crop out of range must grow by the ticks alone.
    m.butterflySpawnRate = 1.0e9f;
    if (CrowHandler* crows = b.farm().scene().FindFirst<CrowHandler>()) crows->crowSpawnRate = 1.0e9f;
    // No weeds: one sprouting on a crop slows it, whichever cell the draws pick.
    m.allPossibleWeeds.clear();
    const PlantData wheat = SlowCrop("Plant_Wheat");
    const PlantData wildflower = SlowCrop("Plant_Wildflower");
    auto plant = [&](int x, int y, const PlantData& crop) {
        auto cell = b.Cell(x, y);
        cell->isDirt = true;
        m.CreateSeedObject(cell, &crop, BuildingFarm::Centre(x, y), true, 0.02f, false, nullptr);
        ASSERT_TRUE(m.PlantSeed(cell->tilePos, cell));
        m.WaterTile(cell->tilePos);
        // The soil stays wet, so every crop grows by the same ticks whatever the draws.
        cell->waterEvaporationTime = 1.0e9f;
    };
    // The hive on (4, 4) amid wheat and wildflowers, a like wheat on (13, 7).
    std::vector<std::shared_ptr<Manager::FarmTileData>> inRange;
    for (int x = 2; x <= 6; ++x)
        for (int y = 2; y <= 6; ++y) {
            if (x == 4 && y == 4) continue;
            plant(x, y, x % 2 == 0 ? wheat : wildflower);
            inRange.push_back(b.Cell(x, y));
        }
    plant(13, 7, wheat);
    const auto outside = b.Cell(13, 7);
    Beehive& hive = engine::Deref(b.Place("Beehive", 4, 4).GetComponent<Beehive>(), "the hive");
    const int honeyBefore = [&] {
        int n = 0;
        for (const char* id : {"honey", "wildflower_honey"})
            if (const auto s = m.FindStack(BuildingFarm::ItemOf(id))) n += s->amountInStack;
        return n;
    }();
    engine::LogCapture log;

    float now = 0.0f, started = -1.0f, done = -1.0f;
    int pollenSeen = 0;
    const int frames = static_cast<int>(kRun / kFrame);
    for (int i = 0; i < frames; ++i) {
        b.Step();
        now += kFrame;
        pollenSeen = std::max(pollenSeen, hive.heldPollenCount);
        const Beehive::HoneyFrame& frame = hive.CurrentFrames()[0];
        if (started < 0.0f && frame.currentlyInUse) started = now;
        if (done < 0.0f && hive.filled) done = now;
    }
    ASSERT_GT(pollenSeen, 0) << "the bees brought pollen home";
    ASSERT_GT(started, 0.0f) << "twenty of a kind started a honey in frame 0; pollen " << pollenSeen;
    ASSERT_GT(done, 0.0f) << "the honey was never done";
    EXPECT_NEAR(done - started, 120.0f, 2 * kFrame) << "a level-0 frame fills in 120 s";
    int honeyAfter = 0;
    for (const char* id : {"honey", "wildflower_honey"})
        if (const auto s = m.FindStack(BuildingFarm::ItemOf(id))) honeyAfter += s->amountInStack;
    EXPECT_GT(honeyAfter, honeyBefore) << "the worker collected the honey and stocked it";

    // The crop out of range grew by the ticks alone; each crop in range by them and the bees.
    EXPECT_LE(outside->growthAmount, kRun + kFrame);
    float extra = 0.0f;
    for (const auto& cell : inRange) {
        EXPECT_GE(cell->growthAmount, outside->growthAmount - 1.0f) << cell->tilePos.x << "," << cell->tilePos.y;
        extra += cell->growthAmount - outside->growthAmount;
    }
    EXPECT_GT(extra, 60.0f) << "pollination and boosts beyond the ticks";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
