// The wind in the plants: the job-safe noise and lean, the scheduler's turns and the spring shake.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "engine/core/JobHandle.h"
#include "engine/core/Time.h"
#include "engine/core/TransformJobs.h"
#include "engine/jobs/ThreadPool.h"
#include "engine/math/Quaternion.h"
#include "game/world/PerlinNoiseJobSafe.h"
#include "game/world/WindSystemJobSafe.h"
#include "tests/game/world/WindFarm.h"

using engine::Vec2;
using engine::Vec3;

// The hash is compared as a whole 32-bit number, so a changed constant shows at once, and negative
// coordinates have rows of their own. The noise is held to fixed points instead: exactly 0.5 at
// whole coordinates, a range in between.
TEST(WindNoise, TheHashFadeAndNoiseHoldTheirGoldenValues) {
    const struct {
        int x, y;
        std::int32_t hash;
    } hashes[] = {{0, 0, 0},          {1, 0, 2112582102}, {0, 1, 995271717},
                  {1, 1, 1443702408}, {-1, 0, 838425893}, {123, -456, 698333620}};
    for (const auto& h : hashes) EXPECT_EQ(PerlinNoiseJobSafe::Hash(h.x, h.y), h.hash) << h.x << "," << h.y;
    EXPECT_EQ(PerlinNoiseJobSafe::Fade(0.0f), 0.0f);
    EXPECT_EQ(PerlinNoiseJobSafe::Fade(1.0f), 1.0f);
    EXPECT_EQ(PerlinNoiseJobSafe::Fade(0.5f), 0.5f);
    // Bit 0 negates the first offset, bit 1 the second, bit 2 swaps them.
    const struct {
        int hash;
        float expected;
    } grads[] = {{0, 3.0f + 5.0f}, {1, -3.0f + 5.0f}, {2, 3.0f - 5.0f}, {3, -8.0f}, {4, 5.0f + 3.0f}, {5, -5.0f + 3.0f}};
    for (const auto& g : grads) EXPECT_EQ(PerlinNoiseJobSafe::Grad(g.hash, 3.0f, 5.0f), g.expected) << g.hash;
    for (const Vec2 p : {Vec2(0, 0), Vec2(3, -7), Vec2(-100, 42), Vec2(6101, 11)})
        EXPECT_EQ(PerlinNoiseJobSafe::Perlin(p), 0.5f) << p.x << "," << p.y;
    // The walk starts at (-3, -1.97) and passes through zero, so it samples both signs and points
    // between whole coordinates. The bounds allow 0.1 beyond 0 and 1.
    for (float x = -3.0f; x < 3.0f; x += 0.37f) {
        const float n = PerlinNoiseJobSafe::Perlin(Vec2(x, x * 0.7f + 0.13f));
        EXPECT_GE(n, -0.1f);
        EXPECT_LE(n, 1.1f);
    }
}

// The rows fit k = 1 / size held to 0.2..1 and f = 0.5 + 1.5 * size held to 0.5..2. Size 0.5 gives
// f = 1.25; size 10 would give k = 0.1 and is raised to 0.2. Zero and negative sizes are included
// because a bare division would give infinity or a negative scale there.
TEST(WindNoise, ThePlantSizeScalesTheLeanWithinItsClamps) {
    const struct {
        float size, k, f;
    } cases[] = {{0.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 1.25f}, {1.0f, 1.0f, 2.0f},
                 {2.0f, 0.5f, 2.0f}, {10.0f, 0.2f, 2.0f}, {-1.0f, 0.2f, 0.5f}};
    for (const auto& c : cases) {
        float k = 0.0f, f = 0.0f;
        WindSystemJobSafe::SizeScales(c.size, k, f);
        EXPECT_FLOAT_EQ(k, c.k) << c.size;
        EXPECT_FLOAT_EQ(f, c.f) << c.size;
    }
    // A few degrees at most, and no NaN for any size.
    for (const float size : {0.0f, 0.1f, 1.0f, 3.0f, -2.0f}) {
        const float lean = WindSystemJobSafe::ThreadSafeGrabWindAtPos(Vec3(3.5f, 2.5f, 0.0f), 12.0f, size, 0.02f);
        EXPECT_FALSE(std::isnan(lean)) << size;
        // The bound works out as 15 * (0.04 + 0.27) * 2 = 9.3 degrees, its last factor being the
        // largest f in the table above.
        EXPECT_LE(std::abs(lean), 15.0f * (0.04f + 0.15f * 1.8f) * 2.0f);
    }
}

TEST(WindTurns, FarmAndForestTakeTurnsAtMostSixtyTimesASecond) {
    WindFarm w;
    w.wind.synchronous = true;
    w.Crops();
    ASSERT_TRUE(w.m.started);
    ASSERT_TRUE(w.m.menuForestSetup);
    std::vector<float> turns;
    // Starting from the current value means the first recorded time belongs to a real change of
    // turn.
    bool forest = w.wind.runForestThisFrame;
    for (int i = 0; i < 200; ++i) {  // 0.2 s at a thousand frames a second
        w.farm.world().StepFrames(1, 0.001);
        if (w.wind.runForestThisFrame != forest) {
            forest = w.wind.runForestThisFrame;
            turns.push_back(engine::Time::time());
        }
    }
    // Sixty turns a second make 12 in 0.2 s. The limits of 10 and 13 leave room for where the
    // first turn falls and for whole frames. Stopping here on too few turns also keeps the gap
    // check below from passing on an empty list.
    ASSERT_GE(turns.size(), 10u);
    EXPECT_LE(turns.size(), 13u);
    // The 1e-4 covers float rounding in the clock; a turn one whole 1 ms frame early would still
    // fail.
    for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_GE(turns[i] - turns[i - 1], PlantShakeManager::updateInterval - 1e-4f);

    // A farm turn with no plants schedules nothing and still hands the next turn to the forest.
    std::vector<engine::Ref<PlantDataHolder>> keep = w.m.allPlants;
    auto keepT = w.m.tran_allPlants;
    auto keepP = w.m.pos_allPlants;
    // The three containers are emptied together so that none of them still has an entry for a
    // plant the others have lost.
    w.m.allPlants.clear();
    w.m.tran_allPlants.clear();
    w.m.pos_allPlants.clear();
    w.wind.runForestThisFrame = false;
    // Twenty frames make 20 ms, longer than a sixtieth of a second (about 16.7 ms), so a turn
    // falls due within them.
    w.farm.world().StepFrames(20, 0.001);
    EXPECT_TRUE(w.wind.runForestThisFrame);
    EXPECT_FALSE(w.wind.lastShakeJobHandle.IsValid());
}

// Three plants go into one turn: one shaking before it is scheduled, one that starts shaking while
// it is pending, and one at rest with a shake amount of 0. Only the last may be turned.
TEST(WindTurns, AShakingPlantIsLeftAloneAndALeanOfZeroStillLeans) {
    WindFarm w;
    w.wind.synchronous = true;
    w.wind.disableCPUDrivenWind = true;  // turns by hand only
    PlantDataHolder& shaking = w.Crop(1, 4);
    PlantDataHolder& zero = w.Crop(2, 4);
    PlantDataHolder& later = w.Crop(3, 4);
    shaking.shaking = true;
    zero.dataRef->p_shakeAmount = 0.0f;
    // From an unturned start, a plant that was left alone reads exactly 0, so the checks below
    // need no tolerance.
    for (PlantDataHolder* h : {&shaking, &zero, &later}) h->transform().SetRotation(engine::Quaternion::identity());
    engine::JobHandle turn = w.wind.NewSchedule_PlantShake(5.0f, 0.02f);
    // Setting the flag between scheduling and Complete() shows that a turn must respect a shake
    // that began after it was planned, or it would overwrite the spring's rotation.
    later.shaking = true;  // began shaking after the turn was scheduled
    turn.Complete();
    EXPECT_EQ(WindFarm::ZAngle(shaking.transform()), 0.0f);
    EXPECT_EQ(WindFarm::ZAngle(later.transform()), 0.0f) << "the spring owns it now";
    // The lean at the plant's cached position, the turn's time and its lean factor.
    EXPECT_NEAR(WindFarm::ZAngle(zero.transform()), WindSystemJobSafe::ThreadSafeGrabWindAtPos(w.CachedPosition(zero), 5.0f, 0.0f, 0.02f),
                1e-3f);
    // The check above would also pass with no lean at all if the expected value were below 1e-3,
    // so this one demands a real turn.
    EXPECT_NE(WindFarm::ZAngle(zero.transform()), 0.0f);
}

// The first call meets a job that is still running and must leave everything as it was; the second
// meets a finished one and must schedule the reed. The blocker has its own transform set, so
// whether the other set was created tells if the call went ahead.
TEST(WindTurns, ARiverJobStillRunningSkipsItsTurn) {
    WindFarm w;
    engine::SceneObject& reed = w.farm.scene().CreateObject("Reed");
    reed.transform().SetPosition(Vec3(2.0f, -0.5f, 0.0f));
    std::vector<engine::Ref<engine::Transform>> reeds{engine::Ref<engine::Transform>(reed.transform())};
    engine::TransformSet set;
    engine::NativeBuffer<Vec3> positions;
    // A job that holds its worker until released.
    std::atomic<bool> release{false};
    engine::TransformSet blockerSet;
    std::vector<engine::Transform*> raw{&reed.transform()};
    blockerSet.Assign(raw);
    // The handle of this spinning job is passed to ExternalRiverShake as if it were the previous
    // river turn.
    engine::JobHandle handle = engine::ScheduleParallelFor(blockerSet, [&release](int, engine::TransformView&) {
        while (!release.load()) {
        }
    });
    bool running = true;
    const engine::JobHandle held = handle;
    if (!engine::ThreadPool::Shared().IsSynchronous()) {
        w.wind.ExternalRiverShake(handle, running, reeds, set, positions, 1.0f, 0.02f);
        EXPECT_TRUE(running);
        EXPECT_FALSE(set.IsCreated()) << "the running job keeps the turn";
    }
    // The release has to come before Complete(), which would otherwise wait for ever on the
    // spinning job.
    release = true;
    handle.Complete();
    w.wind.ExternalRiverShake(handle, running, reeds, set, positions, 1.0f, 0.02f);
    // The flag is still true because a new job now stands behind the handle, not because the old
    // one was left there.
    EXPECT_TRUE(running);
    EXPECT_EQ(set.length(), 1);
    EXPECT_EQ(positions[0], Vec3(2.0f, -0.5f, 0.0f));
    handle.Complete();
    // The call takes a time and a lean factor but no plant size; the expected lean shows that
    // reeds are treated as size 0.1.
    EXPECT_NEAR(WindFarm::ZAngle(reed.transform()), WindSystemJobSafe::ThreadSafeGrabWindAtPos(Vec3(2.0f, -0.5f, 0.0f), 1.0f, 0.1f, 0.02f),
                1e-3f);
    (void)held;
}

TEST(WindSpring, AShakeEndsNoSoonerThanItsPhasesAndCleanlyOnEveryPath) {
    WindFarm w;
    w.wind.disableCPUDrivenWind = true;
    const struct {
        bool quick;
        float earliest;
    } cases[] = {{true, 0.12f}, {false, 0.22f}};
    int x = 1;
    for (const auto& c : cases) {
        PlantDataHolder& crop = w.Crop(x++, 4);
        // A rest angle of 2 degrees tells a return to rest from a plain reset to 0.
        crop.transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 2.0f));
        w.m.HitPlant(&crop.transform(), nullptr, false, c.quick, false);
        ASSERT_TRUE(crop.shaking);
        const float start = engine::Time::time();
        float maxLean = 0.0f;
        int frames = 0;
        // The cap of 200 frames, 4 s, makes a shake that does not end fail the test instead of
        // hanging it.
        while (crop.shaking && frames < 200) {
            w.farm.world().StepFrames(1, 0.02);
            maxLean = std::max(maxLean, std::abs(WindFarm::ZAngle(crop.transform()) - 2.0f));
            ++frames;
        }
        EXPECT_FALSE(crop.shaking);
        // Time moves in frames of 0.02 s, so one frame and a little rounding are allowed: the
        // quick shake must last at least 0.099 s.
        EXPECT_GE(engine::Time::time() - start, c.earliest - 0.021f);
        EXPECT_GT(maxLean, 1.0f) << "it sprang aside";
        EXPECT_NEAR(WindFarm::ZAngle(crop.transform()), 2.0f, 1e-3f) << "and back to rest";
        EXPECT_TRUE(w.m.cooroutines.empty());
    }

    // A weed on a cell without a crop shakes with its own record and ends clean.
    auto cell = w.m.GetFarmTileAt(6, 5);
    cell->locked = false;
    ASSERT_FALSE(w.m.allPossibleWeeds.empty());
    w.m.CreateSeedObject(cell, w.m.allPossibleWeeds.front(), Vec3(6.5f, 5.5f, 0.0f), false, 0.02f, false, nullptr);
    // With no crop record on the cell, the shake has to find the holder on the weed itself.
    ASSERT_EQ(cell->cropData, nullptr);
    engine::Transform& weed = cell->weedObjectRef->transform();
    auto* weedHolder = weed.object().GetComponent<PlantDataHolder>();
    ASSERT_NE(weedHolder, nullptr);
    w.m.HitPlant(&weed, nullptr, false, false, false);
    w.farm.world().StepFrames(60, 0.02);
    EXPECT_FALSE(weedHolder->shaking);
    EXPECT_TRUE(w.m.cooroutines.empty());

    // A plant that goes while it shakes leaves the list all the same.
    PlantDataHolder& gone = w.Crop(5, 5);
    w.m.HitPlant(&gone.transform(), nullptr, false, true, false);
    ASSERT_EQ(w.m.cooroutines.size(), 1u);
    // The five frames after this make 0.1 s, less than the 0.12 s a quick shake lasts, so the list
    // must empty because the plant is gone and not because its shake ran out.
    w.farm.scene().Destroy(gone.object());
    w.farm.world().StepFrames(5, 0.02);
    EXPECT_TRUE(w.m.cooroutines.empty());
}

TEST(WindSpring, APlantThatNeedsNoTimeToGrowLeansAsGrownInsteadOfNaN) {
    WindFarm w;
    w.wind.disableCPUDrivenWind = true;
    PlantDataHolder& crop = w.Crop(2, 5);
    // The definition is copied so that a growth time of zero does not reach other plants using it.
    // Dividing an age of zero by that time would give NaN; the plant must count as grown and take
    // the full shake amount, 1.6.
    PlantData instant = *crop.dataRef->cropData;
    instant.growthTimeInSeconds = 0.0f;
    instant.shakeAmount = 1.6f;
    crop.dataRef->cropData = &instant;
    w.m.CalculateTileShakes(&crop);
    EXPECT_FLOAT_EQ(crop.dataRef->p_shakeAmount, 1.6f);
    w.m.HitPlant(&crop.transform(), nullptr, false, true, false);
    for (int frame = 0; frame < 40 && crop.shaking; ++frame) {
        w.farm.world().StepFrames(1, 0.02);
        EXPECT_FALSE(std::isnan(WindFarm::ZAngle(crop.transform())));
    }
    EXPECT_FALSE(crop.shaking);
    EXPECT_FLOAT_EQ(crop.dataRef->p_shakeAmount, 1.6f);
    // The record must stop pointing at the local copy before the test ends: locals die in reverse
    // order, so the copy goes before the farm that still holds this crop.
    crop.dataRef->cropData = &WindFarm::PlantNamed("Plant_Wheat");
}
