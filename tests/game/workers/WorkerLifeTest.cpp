// A worker's own upkeep each frame: levels from experience, lifting and setting down, what the
// cell underfoot does, brushing plants, the harvest particles, the squash of a click, the label
// and the hat.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Motion.h"
#include "tests/game/workers/LifeFarm.h"

using engine::Vec3;

namespace {

// The worker counts as at work without walking or asking for a path, so the per-frame cell
// step runs wherever a test puts it.
void AtWork(LittleGuy& g, TasksToAccomplish task = TasksToAccomplish::Water) {
    // These flags are written directly instead of through SetTask, so the test decides where the
    // worker stands and what it counts as doing.
    g.doingTask = true;
    g.taskToAccomplish = task;
    g.forcedPathGrab = true;
    // An unfinished task goes with doingTask: the worker must look busy for the whole test, not
    // ready for its next job.
    g.taskCompleted = false;
}

// Moves the worker in one jump, with no walking between. A cell covers one unit, so x 3.5 and y
// 2.5 is the middle of cell (3, 2).
void PutAt(LittleGuy& g, float x, float y) { g.transform().SetPosition(Vec3(x, y, 0.0f)); }

// The floor used by the bonus tests, taken from the shared content by folder and name. Those tests
// expect it to add 0.1 to a worker's speed.
const BuildingData* GravelPath() { return engine::Content::Shared().Find<BuildingData>("Buildings", "Gravel Path"); }

TEST(WorkerLevels, TheTargetsOfTheFirstTwelveLevels) {
    // Indexed by the current level, counted from 0: a worker at level 0 needs 54 to reach level 1,
    // then 69 more to reach level 2, because the count restarts from the surplus.
    const int expected[] = {54, 69, 86, 105, 126, 150, 177, 206, 239, 275, 316, 360};
    for (int level = 0; level < 12; ++level) EXPECT_EQ(LittleGuy::ExperienceTarget(level), expected[level]) << level;
}

TEST(WorkerLevels, OneLevelAFrameWithTheSurplusCarriedOver) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    // One short of the first target of 54, so the level must stay at 0. Together with the exact 54
    // below it pins the comparison as "reaches", not "exceeds".
    g.levelup_ExpValue = 53;
    f.Step();
    EXPECT_EQ(g.LevelUpCurrentLevel(), 0);
    EXPECT_EQ(g.LevelUpTargetExp(), 54);

    g.levelup_ExpValue = 54;
    f.Step();
    EXPECT_EQ(g.LevelUpCurrentLevel(), 1);
    EXPECT_EQ(g.LevelUpExp(), 0);

    // The step above raised the level, so it goes back to 0 before the large grant. 130 covers two
    // levels: 130 - 54 leaves 76 in the first frame, and 76 - 69 leaves 7 in the second.
    g.levelup_CurrentLevel = 0;
    g.levelup_ExpValue = 130;
    f.Step();
    EXPECT_EQ(g.LevelUpCurrentLevel(), 1);
    EXPECT_EQ(g.LevelUpExp(), 76);
    f.Step();
    EXPECT_EQ(g.LevelUpCurrentLevel(), 2);
    EXPECT_EQ(g.LevelUpExp(), 7);
    // The frame tested against level 1's target; level 2's comes with the next frame.
    EXPECT_EQ(g.LevelUpTargetExp(), 69);
}

TEST(WorkerLevels, AGrantFillsTheBarAlongAnEaseOutCubicIn045Seconds) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    // The bar rises from the previous value to the current one, so both ends are set: 10 and 40, a
    // rise of 30.
    g.levelup_PreviousExpValue = 10;
    g.SetLevelUpExp(40);
    float t = 0.0f;
    // Thirty steps of 0.02 s make 0.6 s, longer than the 0.45 s fill. From step 23 on (0.46 s) the
    // ratio is capped at 1, so the last steps also prove that the bar rests at 40 and does not
    // overshoot.
    for (int frame = 1; frame <= 30; ++frame) {
        f.Step();
        t += 0.02f;
        const float e = motion::EaseOutCubic(std::min(t / 0.45f, 1.0f));
        EXPECT_FLOAT_EQ(g.LevelUpSlowExp(), 10.0f + 30.0f * e) << frame;
    }
    EXPECT_FLOAT_EQ(g.LevelUpSlowExp(), 40.0f);
}

TEST(WorkerHolding, LiftingMovesOnlyTheShadowAndSettingDownLowersTheWorkerThenAsksForItsPath) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    // A real task comes first, so the worker has walked a little and has a cell on record before
    // it is picked up.
    g.SetTask({6, 1}, TasksToAccomplish::Water, 1.0f);
    f.Step(3);
    // As the pointer does: the old path goes; the next one is asked for once the worker stands.
    g.hasPath = false;
    g.path.Clear();
    g.searchingForPath = false;
    g.taskCompleted = true;
    // Kept to show later that being carried over other cells does not change the recorded one.
    const engine::Vec2i cellBefore = g.lastTile;

    g.currentlyHeld = true;
    f.Step();
    EXPECT_TRUE(g.anim->GetBool("grabbed"));
    EXPECT_TRUE(g.highlighted);
    ASSERT_TRUE(g.highlightObject.obj);
    EXPECT_TRUE(g.highlightObject.obj->activeSelf());
    // Read after the first held step, which has already switched the animation and the label on,
    // so the next step measures exactly one frame of shadow movement.
    const float start = g.shadowHeight;
    f.Step();
    EXPECT_FLOAT_EQ(g.shadowHeight, start - 0.296f);
    // Carried across the farm: no cell, no brushing, no path; the bar still fills.
    g.levelup_PreviousExpValue = 0;
    g.SetLevelUpExp(20);
    PutAt(g, 1.5f, 1.5f);
    f.Step(10);
    EXPECT_EQ(g.lastTile, cellBefore);
    EXPECT_TRUE(g.taskCompleted);
    // An empty list means that no plant was shaken on the way, as a carried worker passes above
    // the crops.
    EXPECT_TRUE(f.m().shakeDirections.empty());
    EXPECT_GT(g.LevelUpSlowExp(), 0.0f);
    // Ten more steps of 0.296 would be far more than 1, so this shows the shadow stopping at one
    // unit below its resting place.
    EXPECT_FLOAT_EQ(g.shadowHeight, g.localShadowPos.y - 1.0f);

    g.currentlyHeld = false;
    // The first step after the release only starts the lowering. The height is read after it, so
    // the steps below count from a settled start.
    f.Step();
    EXPECT_TRUE(g.shadowAdjusting);
    EXPECT_FALSE(g.anim->GetBool("grabbed"));
    const float top = g.transform().position().y;
    // Four steps of 0.296 lower the worker by 1.184. A fifth full step would make 1.48, so the
    // last one is cut short to land at exactly 1.25 below the start.
    for (int step = 1; step <= 4; ++step) {
        f.Step();
        EXPECT_NEAR(g.transform().position().y, top - 0.296f * step, 1e-4f) << step;
        // taskCompleted must stay true while the worker is still coming down. It turns false in
        // the step that lands, which is what lets the worker ask for a path from where it now
        // stands.
        EXPECT_TRUE(g.taskCompleted) << step;
    }
    f.Step();
    EXPECT_FLOAT_EQ(g.transform().position().y, top - 1.25f);
    EXPECT_FALSE(g.shadowAdjusting);
    EXPECT_FALSE(g.taskCompleted);
    EXPECT_FALSE(g.routine);
}

// The cell-entry effects: each case puts the worker on a prepared cell from another one.
struct CellCase {
    // Shown through SCOPED_TRACE when a check of this case fails.
    const char* name;
    // The kind given to the worker before it enters; the boost cases need Organics, the others use
    // Starter.
    GuyType kind;
    // Sets up cell (3, 2) before the worker comes near it, so the entry finds the cell finished.
    std::function<void(LifeFarm&, Manager::FarmTileData&)> prepare;
    // Runs right after the single step in which the worker enters, before a second frame can
    // change the result.
    std::function<void(LifeFarm&, LittleGuy&, Manager::FarmTileData&)> check;
};

TEST(WorkerCells, WhatTheCellUnderfootDoes) {
    // Static, because the lambdas in the table capture nothing and still name these two plants.
    static PlantData crop = LifeCrop("Plant_LifeCrop", PollenType::Base);
    static PlantData wildflower = LifeCrop("Plant_LifeWildflower", PollenType::Wildflower);
    const CellCase cases[] = {
        {"organics boost once the entry time reaches 8 s", GuyType::Organics,
         [](LifeFarm& f, Manager::FarmTileData&) { f.Crop(3, 2, crop, false); },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData& c) {
             // The worker starts at 7.99 s and the entry adds one step of 0.02, giving 8.01. That
             // passes 8, so the time goes back to 0 and the crop gains 0.25 of growth.
             EXPECT_EQ(g.organicsBoostTime, 0.0f);
             EXPECT_FLOAT_EQ(c.growthAmount, 0.25f);
         }},
        {"no boost before 8 s", GuyType::Organics, [](LifeFarm& f, Manager::FarmTileData&) { f.Crop(3, 2, crop, false); },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData& c) {
             // Here 7.9 + 0.02 gives 7.92, still under 8: the time is kept for the next entry and
             // the crop gains nothing.
             EXPECT_FLOAT_EQ(g.organicsBoostTime, 7.9f + 0.02f);
             EXPECT_EQ(c.growthAmount, 0.0f);
         }},
        {"wildflower petals", GuyType::Starter, [](LifeFarm& f, Manager::FarmTileData&) { f.Crop(3, 2, wildflower, false); },
         [](LifeFarm& f, LittleGuy&, Manager::FarmTileData&) { EXPECT_FLOAT_EQ(f.m().flowerPetalTime, 0.02f); }},
        {"a floor's bonus", GuyType::Starter,
         [](LifeFarm&, Manager::FarmTileData& c) { c.floorData = Manager::MakeBuildingRefInTile(GravelPath()); },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData&) { EXPECT_FLOAT_EQ(g.speedAdd, 0.1f); }},
        {"water", GuyType::Starter, [](LifeFarm&, Manager::FarmTileData& c) { c.isWaterTile = true; },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData&) { EXPECT_TRUE(g.onWaterTile); }},
        {"river", GuyType::Starter, [](LifeFarm&, Manager::FarmTileData& c) { c.riverTile = true; },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData&) { EXPECT_TRUE(g.onWaterTile); }},
        {"dirt", GuyType::Starter, [](LifeFarm&, Manager::FarmTileData& c) { c.isDirt = true; },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData&) { EXPECT_TRUE(g.onDirt && !g.onWaterTile); }},
        {"locked", GuyType::Starter, [](LifeFarm&, Manager::FarmTileData& c) { c.locked = true; },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData&) { EXPECT_TRUE(g.onDirt); }},
        {"hard ground", GuyType::Starter, [](LifeFarm&, Manager::FarmTileData& c) { c.isDirt = false; },
         [](LifeFarm&, LittleGuy& g, Manager::FarmTileData&) { EXPECT_FALSE(g.onDirt || g.onWaterTile); }},
    };
    int index = 0;
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        LifeFarm f;
        LittleGuy& g = f.guy();
        g.type = c.kind;
        Manager::FarmTileData& cell = *f.Cell(3, 2);
        c.prepare(f, cell);
        AtWork(g);
        // A frame on another cell comes first. The effects run on a change of cell, so without it
        // the move to (3, 2) might not count as an entry from elsewhere.
        PutAt(g, 4.5f, 4.5f);
        f.Step();
        // Only the first case starts close enough to 8 s to cross it, so it must stay first in the
        // table. The value is set after the step on the other cell, since that entry would add
        // time as well.
        g.organicsBoostTime = index == 0 ? 7.99f : 7.9f;
        PutAt(g, 3.5f, 2.5f);
        f.Step();
        c.check(f, g, cell);
        ++index;
    }
}

TEST(WorkerCells, StandingOnACropNeverBoostsItAndTheFloorBonusStays) {
    static PlantData crop = LifeCrop("Plant_LifeStand", PollenType::Base);
    LifeFarm f;
    LittleGuy& g = f.guy();
    g.type = GuyType::Organics;
    f.Crop(3, 2, crop, false);
    f.Cell(4, 4)->floorData = Manager::MakeBuildingRefInTile(GravelPath());
    AtWork(g);
    PutAt(g, 4.5f, 4.5f);
    f.Step();
    PutAt(g, 3.5f, 2.5f);
    // Ten seconds of standing, more than the 8 s a boost needs. If time were added per frame
    // instead of per entry, the crop would have been boosted by now.
    f.Step(500);
    // Two entries, one on (4, 4) and one on (3, 2), each add 0.02.
    EXPECT_FLOAT_EQ(g.organicsBoostTime, 0.04f);
    // The bonus came from the gravel on (4, 4). The crop's cell has no floor, and entering it
    // leaves the earlier bonus in place.
    EXPECT_FLOAT_EQ(g.speedAdd, 0.1f);
}

TEST(WorkerBrushing, AWalkerShakesAPlantAtMostOnceIn02SecondsButNeverItsOwnHarvest) {
    static PlantData crop = LifeCrop("Plant_LifeBrush", PollenType::Base);
    for (const bool ownHarvest : {false, true}) {
        SCOPED_TRACE(ownHarvest ? "its own harvest" : "a passed crop");
        LifeFarm f;
        LittleGuy& g = f.guy();
        f.Crop(3, 2, crop, ownHarvest);
        AtWork(g, ownHarvest ? TasksToAccomplish::Harvest : TasksToAccomplish::Water);
        // Both runs aim at the crop's own cell, so having it as the target is not enough to spare
        // the plant; in the second run the task is Harvest as well.
        g.targetPos = engine::Vec2(3, 2);
        PutAt(g, 3.5f, 2.5f);
        // Settles the entry into the cell before walking is switched on, so the count taken next
        // leaves out whatever the entry did.
        f.Step();
        g.move = true;
        const std::size_t before = f.m().shakeDirections.size();
        f.Step(60);
        const std::size_t shakes = f.m().shakeDirections.size() - before;
        if (ownHarvest) {
            EXPECT_EQ(shakes, 0u);
        } else {
            EXPECT_GE(shakes, 1u);
            // 60 steps are 1.2 s, and one shake per 0.2 s allows at most six.
            EXPECT_LE(shakes, 6u);
        }
        g.move = false;
        // The same stretch of time without walking must add no shake, although the worker still
        // stands on the crop.
        const std::size_t still = f.m().shakeDirections.size();
        f.Step(60);
        EXPECT_EQ(f.m().shakeDirections.size(), still);
    }
}

TEST(WorkerHarvestParticles, EveryTwentyOneHundredthsOfASecondUntilTheCropIsGone) {
    static PlantData crop = LifeCrop("Plant_LifeSpark", PollenType::Base);
    static PlantData tree = LifeCrop("Tree_LifeSpark", PollenType::Tree);
    for (const PlantData* plant : {&crop, &tree}) {
        SCOPED_TRACE(plant->name);
        LifeFarm f;
        LittleGuy& g = f.guy();
        auto cell = f.Crop(3, 2, *plant, true);
        const std::size_t shakesBefore = f.m().shakeDirections.size();
        // The handle is kept on the worker, as the checks below read it to tell whether the
        // routine is still running.
        g.harvestParticleRoutine = g.StartRoutine(g.KeepSpawningParticlesForPlant(cell, 0.21f));
        f.Step(55);
        // Fired at once and after every eleven steps of 0.02: six firings, each shaking the crop.
        EXPECT_LE(f.m().spawns.size(), 6u);
        EXPECT_GE(f.m().shakeDirections.size() - shakesBefore, 1u);
        for (const LifeManager::Spawn& s : f.m().spawns) {
            EXPECT_EQ(s.count, 1);
            // The plant's pollen type sets the spread: 1.5 for a tree, 0.4 for the plain crop.
            EXPECT_FLOAT_EQ(s.radius, plant == &tree ? 1.5f : 0.4f);
            EXPECT_FLOAT_EQ(s.pos.x, 3.5f);
            // The height is worked out from the spawn's own y, so a spawn at y 2.5 gets 0.15.
            EXPECT_NEAR(s.height, s.pos.y - 2.85f + 0.5f, 1e-5f);
            EXPECT_GE(s.velocity, 0.85f);
            EXPECT_LE(s.velocity, 1.5f);
            EXPECT_EQ(s.plant, plant);
        }
        // Taking the crop away is what ends the loop; nothing stops the routine from outside.
        cell->cropData = nullptr;
        f.Step(2);
        EXPECT_FALSE(g.harvestParticleRoutine);
        // Started on a cell without a crop it ends at once.
        g.harvestParticleRoutine = g.StartRoutine(g.KeepSpawningParticlesForPlant(cell, 0.21f));
        // Checked without a step in between: the routine has to finish inside the call that starts
        // it.
        EXPECT_FALSE(g.harvestParticleRoutine);
    }
}

TEST(WorkerSquash, HoldsTowardWideAndFlatForSevenStepsThenSpringsBackToExactlyOne) {
    LifeFarm f;
    engine::AudioSource& sound = f.EnableSound();
    LittleGuy& g = f.guy();
    // A flipped worker must still start from scale 1 on every axis, so the facing may not be kept
    // as a negative x scale.
    g.SetFlipped(true);
    g.Squish();
    EXPECT_EQ(g.transform().localScale(), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(sound.oneShotCount(), 1);
    EXPECT_EQ(f.journal->Count(AchievementStat::squeaks), 1);
    // Toward the squashed shape until 0.12 s have been added: in float that is the seventh step.
    ASSERT_GT(f.RunUntil([&] { return !g.s_Squish; }, 20), 0);
    EXPECT_FLOAT_EQ(g.squishTime, 0.14f);
    EXPECT_GT(g.transform().localScale().x, 1.0f);
    EXPECT_LT(g.transform().localScale().y, 1.0f);
    // Depth is not kept during the squash: z began at 1 and is 0 once the first phase ends.
    EXPECT_EQ(g.transform().localScale().z, 0.0f);
    const int settled = f.RunUntil([&] { return !g.IsInvoking("Squishing"); }, 500);
    ASSERT_GT(settled, 0);
    // Compared exactly, not within float tolerance. The spring has to set the scale to 1 when it
    // settles, or small errors would stay on the worker after each click.
    EXPECT_EQ(g.transform().localScale().x, 1.0f);
    EXPECT_EQ(g.transform().localScale().y, 1.0f);
    EXPECT_EQ(g.squishTime, 0.0f);

    // A second click mid-squash starts again from scale 1.
    g.Squish();
    f.Step(3);
    g.Squish();
    EXPECT_EQ(g.squishTime, 0.0f);
    EXPECT_EQ(g.transform().localScale(), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(g.IsInvoking("Squishing"));
    // Three clicks in this test, three squeaks: a click that interrupts a running squash counts
    // too.
    EXPECT_EQ(f.journal->Count(AchievementStat::squeaks), 3);
}

TEST(WorkerLabel, ShowsTheNameAndTaskWhileHighlightedAndTheHatFollowsItsRecord) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    g.highlighted = true;
    g.taskToAccomplish = TasksToAccomplish::GoToBuilding;
    f.Step();
    ASSERT_TRUE(g.highlightObject.obj);
    EXPECT_TRUE(g.highlightObject.obj->activeSelf());
    EXPECT_EQ(g.highlightObject.nameText->text(), g.playerSetName);
    // The label shows the task's name as the enum spells it, unlike the worded action in the
    // worker list.
    EXPECT_EQ(g.highlightObject.taskText->text(), "GoToBuilding");
    g.highlighted = false;
    f.Step();
    EXPECT_FALSE(g.highlightObject.obj->activeSelf());

    CosmeticData hat;
    // A placeholder picture is enough, since the check compares which sprite is shown and not how
    // it looks.
    hat.mainSprite = engine::Sprite::Placeholder("Hat_Life");
    g.SetCosmeticHat(&hat);
    EXPECT_TRUE(g.equippedHat);
    EXPECT_TRUE(g.hatRender->object().activeSelf());
    EXPECT_EQ(g.hatRender->sprite(), hat.mainSprite);
    g.SetCosmeticHat(nullptr);
    // Passing null takes the hat off: the flag clears and the hat's object is switched off.
    EXPECT_FALSE(g.equippedHat);
    EXPECT_FALSE(g.hatRender->object().activeSelf());
}

}  // namespace
