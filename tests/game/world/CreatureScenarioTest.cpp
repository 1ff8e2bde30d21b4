// The living farm, played headless: eighteen crops and a Starter worker, butterflies coming in
// and pollinating, a crow sent off by the worker leaving a seed it carries to storage, the frogs
// hopping, and leaves shaken over a crop falling, landing and fading, with no error logged.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/production/ItemRef.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/Butterfly.h"
#include "game/world/Crow.h"
#include "game/world/CrowHandler.h"
#include "game/world/Frog.h"
#include "tests/game/TinyFarm.h"

using engine::Vec3;

namespace {

// The tiny farm with eighteen cells of soil.
FarmLayout EighteenCrops() {
    // The dirt rectangle reads as x, y, width and height: {1, 2, 6, 3} covers columns 1 to 6 and
    // rows 2 to 4, which is 6 × 3 = 18 cells. The planting loops in LivingFarm walk the same
    // ranges, so change both together.
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {0, 0, 10, 8};
    l.owned = {1, 1, 8, 6};
    l.dirt = {1, 2, 6, 3};
    l.watered = {1, 2, 1, 1};
    l.pond = {8, 5, 1, 1};
    l.storageCell = {8, 1};
    l.workerCells = {{4, 6}};
    l.cameraClampX = {-6.0f, 16.0f};
    l.cameraClampY = {-2.0f, 11.0f};
    return l;
}

struct LivingFarm {
    // Declared first because the manager reference below is initialised from it, and members are
    // built in the order they are declared.
    TinyFarm farm{{.seed = 4242, .layout = EighteenCrops()}};
    Manager& m = farm.manager();
    const PlantData& wheat = *engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");

    LivingFarm() {
        // At 0.02 s a frame, fifty steps make one second; the frame limits in the test follow from
        // it, so 3000 frames are 60 s.
        farm.world().SetFrameSeconds(0.02);
        m.rainy = false;
        for (int x = 1; x <= 6; ++x)
            for (int y = 2; y <= 4; ++y) {
                const auto cell = m.GetFarmTileAt(x, y);
                // The seed object is put on the cell before PlantSeed turns that cell into a crop,
                // and the watering comes last, on the planted cell.
                m.CreateSeedObject(cell, &wheat, Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.02f, false, nullptr);
                m.PlantSeed(cell->tilePos, cell);
                m.WaterTile(cell->tilePos);
            }
    }
    // Takes a snapshot by value, so a copy made earlier can be compared with a later one. A kind
    // without a stack has no entry.
    std::map<std::string, int> Stocked() const {
        std::map<std::string, int> out;
        for (const auto& stack : m.inventory) out[stack->itemRef->Id] = stack->amountInStack;
        return out;
    }
};

}  // namespace

TEST(LivingFarm, ButterfliesCrowsFrogsAndFallingLeavesPlayTogether) {
    LivingFarm f;
    // Declared after the farm, so it does not exist while the farm is being built and is destroyed
    // before the farm is.
    engine::LogCapture log;
    Manager& m = f.m;
    // Eighteen is the number that permits two butterflies, at one for every nine crops; the counts
    // expected below depend on it.
    ASSERT_EQ(m.allPlants.size(), 18u);
    const engine::Camera& camera = *engine::Camera::Main();
    CrowHandler& crows = *f.farm.scene().FindFirst<CrowHandler>();
    crows.timer = 0.0f;  // no crow but the one sent below
    Frog& frog = *engine::Deref(f.farm.scene().FindRoot("Frog 0"), "frog").GetComponent<Frog>();

    // ---- butterflies come in from off the view, two at most, and one pollinates a crop.
    std::size_t seen = 0;
    bool pollinated = false;
    // Growth of the crop under each resting butterfly as it was when the rest was first seen. The
    // entry goes when the rest ends.
    std::map<const Butterfly*, float> restingGrowth;
    std::vector<float> hopStarts;
    std::vector<float> hopLengths;
    float hopFrom = frog.transform().position().x;
    bool frogJumping = frog.jumping;
    for (int frame = 0; frame < 3000 && !(pollinated && hopStarts.size() >= 3); ++frame) {
        f.farm.Step();
        ASSERT_LE(m.spawnedButterflies.size(), 2u);
        // The index carries over from frame to frame, so a butterfly is checked once, right after
        // the step that added it and before it can fly into view.
        for (; seen < m.spawnedButterflies.size(); ++seen) {
            const Vec3 v = camera.WorldToViewportPoint(m.spawnedButterflies[seen]->transform().position());
            EXPECT_FALSE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) << "spawned in view";
        }
        for (const auto& ref : m.spawnedButterflies) {
            const Butterfly& b = *ref->GetComponent<Butterfly>();
            const auto cell = m.GetFarmTileAt(b.targetPos.x, b.targetPos.y);
            // A pending AnimationTime call is what marks a butterfly as resting.
            const bool resting = b.IsInvoking("AnimationTime");
            if (resting && cell && cell->isPlanted) {
                // try_emplace leaves an existing entry alone, so later frames of the same rest do
                // not overwrite the starting growth.
                restingGrowth.try_emplace(&b, cell->growthAmount);
            } else if (!resting && restingGrowth.count(&b)) {
                // When the rest is over, targetPos may already name the next goal, so the crop is
                // found from where the butterfly is. floor keeps negative positions in their own
                // cell, where a plain cast would round towards zero.
                const Vec3 at = ref->transform().position();
                const auto rested = m.GetFarmTileAt(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
                // Ordinary growth over the rest adds about 2, short of the 3.5 asked for; with
                // pollination the gain is about 5.5.
                const float gain = rested->growthAmount - restingGrowth[&b];
                // The rest's two seconds of growth ticks, and the pollination's 3.5 s.
                if (gain >= 3.5f) pollinated = true;
                restingGrowth.erase(&b);
            }
        }
        // ---- the frog hops a unit at a time, two seconds apart.
        if (frog.jumping && !frogJumping) {
            hopStarts.push_back(engine::Time::time());
            hopFrom = frog.transform().position().x;
        }
        if (!frog.jumping && frogJumping) hopLengths.push_back(std::fabs(frog.transform().position().x - hopFrom));
        // Updated last, since the start and the end of a hop are both found by comparing with the
        // previous frame.
        frogJumping = frog.jumping;
    }
    EXPECT_EQ(m.spawnedButterflies.size(), 2u);
    EXPECT_TRUE(pollinated);
    ASSERT_GE(hopStarts.size(), 3u);
    for (std::size_t i = 1; i < hopStarts.size(); ++i) EXPECT_GE(hopStarts[i] - hopStarts[i - 1], 2.0f);
    // A new start needs the earlier hop to have ended, so three starts guarantee at least two
    // lengths here.
    for (float length : hopLengths) EXPECT_NEAR(length, 1.0f, 1e-4f);

    // ---- a crow lands; the worker walking through it after 1.5 s sends it off with its seed.
    engine::ScriptedRandom draw(1);
    // A draw of 0 lies below the 0.6 chance of a seed, so this crow is sure to leave one.
    draw.PushFloat(0.0f);
    crows.seedDraw = &draw;
    Crow& crow = *crows.SpawnCrow();
    // The reference turns false once the object is gone, which lets the end of the flight be
    // tested without touching the crow itself.
    const engine::Ref<engine::SceneObject> crowOb(crow.object());
    int landedAt = -1;
    for (int frame = 0; frame < 1500 && landedAt < 0; ++frame) {
        f.farm.Step();
        if (crow.col->enabled()) landedAt = frame;
    }
    ASSERT_GE(landedAt, 0) << "the crow never landed";
    EXPECT_LE((crow.transform().position() - crow.targetPos).magnitude(), 0.1f);
    f.farm.Step(80);  // 1.6 s on the ground
    // A crow stays at least ten seconds by itself, so a departure right after this must come from
    // the worker.
    ASSERT_FALSE(crow.flyAway);
    const std::map<std::string, int> before = f.Stocked();
    const std::size_t waiting = m.itemsToCarry.size();
    LittleGuy& guy = *m.littleGuys.front();
    guy.transform().SetPosition(crow.transform().position() + Vec3(0.0f, 0.2f, 0.0f));
    // The contact comes from the physics here, so the moved worker needs frames in which the
    // overlap can be noticed.
    f.farm.Step(2);
    EXPECT_TRUE(crow.flyAway);
    EXPECT_EQ(draw.pendingFloats(), 0u);
    ASSERT_EQ(m.itemsToCarry.size(), waiting + 1);
    const Item* seed = m.itemsToCarry.back()->GetComponent<ItemRef>()->itemRef;
    ASSERT_NE(seed, nullptr);
    // The handler holds a pointer to the local draw, so it is cleared before that object goes out
    // of scope.
    crows.seedDraw = nullptr;
    // The seed's kind may have no stack yet.
    const auto had = before.find(seed->Id);
    const int was = had == before.end() ? 0 : had->second;
    bool stored = false;
    for (int frame = 0; frame < 6000 && !stored; ++frame) {
        f.farm.Step();
        // Indexing the returned copy gives 0 for a kind that has no stack yet, which matches the 0
        // used for the count before.
        stored = f.Stocked()[seed->Id] > was;
    }
    EXPECT_TRUE(stored) << "the seed was never carried to storage";
    EXPECT_FALSE(crowOb) << "the crow never flew off";

    // ---- leaves shaken over a crop fall, land and fade.
    const std::size_t pool = m.particlesToMove.size();
    // Particles left over from earlier would be counted among the new leaves, so object and flag
    // are both switched off first.
    for (Manager::Particle& p : m.particlesToMove)
        if (p.active) p.trans->object().SetActive(false), p.active = false;
    m.MassSpawnParticles(5, Vec3(3.5f, 3.5f, 0.0f), 1.2f, 0.2f, 0.0f, &f.wheat);
    EXPECT_EQ(m.particlesToMove.size(), pool);  // taken from the pool
    std::vector<std::size_t> leaves;
    // Indices are kept because they stay valid if the vector reallocates during the steps below,
    // while pointers would not.
    for (std::size_t i = 0; i < m.particlesToMove.size(); ++i)
        if (m.particlesToMove[i].active) leaves.push_back(i);
    ASSERT_EQ(leaves.size(), 5u);
    bool landed = false, gone = false;
    for (int frame = 0; frame < 6000 && !gone; ++frame) {
        f.farm.Step();
        bool all = true, none = true;
        for (const std::size_t i : leaves) {
            all = all && m.particlesToMove[i].stopDrop;
            none = none && !m.particlesToMove[i].active;
        }
        // Landing needs one frame in which all five have stopped, and is remembered from then on;
        // the loop itself runs until none is active.
        landed = landed || all;
        gone = none;
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(gone);

    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "not found"));
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "no clip"));
}
