// Shaking a plant by hand or by contact, the sickle tool's switch, and the crop sign.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/farm/Sign.h"
#include "game/world/CreatureSearchManager.h"
#include "tests/game/farm/HarvestFarm.h"

using engine::Vec3;

namespace {

// Stores the plant and position of each request instead of creating anything, so a test can count
// the spawns and compare them.
struct Creatures : CreatureSearchManager {
    std::vector<std::pair<const PlantData*, Vec3>> spawns;
    void SpawnFindableCreature(const PlantData* plant, Vec3 pos) override { spawns.emplace_back(plant, pos); }
};

// The members depend on their order. C++ initialises them as declared: the farm and crop first,
// then the cell planted from both, then the references reached through that cell.
struct ShakeFarm {
    HarvestFarm h;
    PlantData crop = MakePlant("Plant_Shake", 3, 10.0f);
    std::shared_ptr<Manager::FarmTileData> cell = h.Ripe(3, 3, crop);
    engine::Transform& plant = *cell->objectTrans;
    PlantDataHolder& holder = *plant.object().GetComponent<PlantDataHolder>();
    // Makes a bare object at the plant's height, so only its x decides on which side it stands. It
    // has no PlantDataHolder, which also lets it serve as something that is not a plant.
    engine::Transform& Other(float x) {
        engine::Transform& t = h.farm.scene().CreateObject("Other").transform();
        t.SetPosition(Vec3(x, 3.5f, 0.0f));
        return t;
    }
};

}  // namespace

// A collider to the left of the plant gives direction -1 and one to the right gives 1. Without a
// collider a random integer decides: 0 gives -1 and 1 gives 1.
TEST(HitPlant, ShakesAwayFromWhatCollidedAndEndsWithNothingLeftShaking) {
    struct Case {
        std::optional<float> otherX;
        std::optional<int> scriptedInt;
        int direction;
    };
    const Case cases[] = {
        {{1.0f}, {}, -1},
        {{6.0f}, {}, 1},
        {std::nullopt, {0}, -1},
        {std::nullopt, {1}, 1},
    };
    for (const Case& c : cases) {
        ShakeFarm s;
        engine::ScriptedRandom random(3);
        // Queued only for the cases without a collider, the ones that draw a side.
        if (c.scriptedInt) random.PushInt(*c.scriptedInt);
        engine::ScopedRandomSource scoped(random);
        const float plantX = s.plant.position().x;
        // Placed relative to where the plant really stands. If that is 3.5, a case value of 1.0
        // puts the collider at exactly 1.0; if not, it still keeps its side and distance.
        const engine::Transform* other = c.otherX ? &s.Other(plantX + (*c.otherX - 3.5f)) : nullptr;
        s.h.m().HitPlant(&s.plant, other, true, false, false);
        ASSERT_EQ(s.h.m().shakeDirections.size(), 1u);
        EXPECT_EQ(s.h.m().shakeDirections.front(), c.direction);
        EXPECT_TRUE(s.holder.shaking);
        EXPECT_EQ(s.h.journal->Count(AchievementStat::plantsShook), 1);
        // The spring settles within half a second.
        for (int frame = 0; frame < 30 && s.holder.shaking; ++frame) s.h.farm.Step();
        EXPECT_FALSE(s.holder.shaking);
        // The shake must also take itself off the running list, not just clear its flag.
        EXPECT_TRUE(s.h.m().cooroutines.empty());
        EXPECT_EQ(s.h.journal->Count(AchievementStat::shakePlantByHand), 0) << "not by hand";
    }
}

TEST(HitPlant, NothingWhileShakingOrWithoutAPlant) {
    ShakeFarm s;
    // Set by hand, without a shake behind it, so the flag alone must be what blocks the first
    // call.
    s.holder.shaking = true;
    s.h.m().HitPlant(&s.plant, nullptr, true, false, true);
    s.h.m().HitPlant(&s.Other(1.0f), nullptr, true, false, true);
    EXPECT_TRUE(s.h.m().shakeDirections.empty());
    // One check covers both calls: neither may record any statistic, not even the one for a shake
    // by hand.
    EXPECT_TRUE(s.h.journal->changes.empty());
}

// The creature appears for a roll up to and including 0.01; the third case lies just above it and
// gives none.
TEST(HitPlant, AShakeByHandCountsAndSometimesWakesACreature) {
    struct Case {
        float roll;
        bool creature;
    };
    for (const Case c : {Case{0.01f, true}, Case{0.0f, true}, Case{0.0100001f, false}}) {
        ShakeFarm s;
        // Added to the scene before the hit, so that the spawn request reaches this recorder.
        auto& creatures = s.h.farm.scene().CreateObject("Creatures").AddComponent<Creatures>();
        engine::Transform& other = s.Other(1.0f);
        engine::ScriptedRandom random(3);
        // The shake's first step draws its rustle's pitch (no leaves: nothing else), then comes
        // the creature's roll.
        random.PushFloat(1.0f).PushFloat(c.roll);
        engine::ScopedRandomSource scoped(random);
        engine::LogCapture log;
        // Keeps particle work from drawing random numbers between the two queued floats, which
        // would give the creature's roll the wrong value.
        s.h.m().disableParticles = true;
        s.h.m().HitPlant(&s.plant, &other, true, true, true);
        EXPECT_EQ(s.h.journal->Count(AchievementStat::shakePlantByHand), 1);
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Trying To Spawn A creature on plant at (3, 3)"),
                  c.creature);
        ASSERT_EQ(creatures.spawns.size(), c.creature ? 1u : 0u) << c.roll;
        if (c.creature) {
            // Compared by address: the spawn must be given the very record the cell was planted
            // from.
            EXPECT_EQ(creatures.spawns.front().first, &s.crop);
            EXPECT_EQ(creatures.spawns.front().second, Vec3(3.5f, 3.5f, 0.0f));
        }
    }
}

// The tutorial hook runs only when the sickle is turned on and the tutorial is not done, so the
// third row, which turns it off, expects none. Either mode being on leads to both mode checks.
TEST(SickleTool, TogglesTheSickleTurnsTheAxeAndTheModesOff) {
    struct Case {
        bool axe;
        bool sickle;
        bool buildMode;
        bool destructionMode;
        bool tutorialDone;
        bool sickleAfter;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {true, false, false, false, false, true, {"SickleTutorial"}},
        {false, false, false, false, true, true, {}},
        {false, true, false, false, false, false, {}},
        {false, false, true, false, true, true, {"CheckBuildMode", "CheckDestructionMode"}},
        {false, true, false, true, false, false, {"CheckBuildMode", "CheckDestructionMode"}},
    };
    for (const Case& c : cases) {
        HarvestFarm h;
        Manager& m = h.m();
        m.axeTool = c.axe;
        m.sickleTool = c.sickle;
        m.buildMode = c.buildMode;
        m.destructionMode = c.destructionMode;
        m.tutorial_sickleHarvestDone = c.tutorialDone;
        // Cleared after the setup, so the list holds only what the switch itself calls, in order.
        h.m().hooks.clear();
        m.Enable_SickleTool();
        EXPECT_FALSE(m.axeTool);
        EXPECT_EQ(m.sickleTool, c.sickleAfter);
        EXPECT_FALSE(m.buildMode || m.destructionMode);
        EXPECT_EQ(h.m().hooks, c.hooks)
            << c.axe << c.sickle << c.buildMode << c.destructionMode << c.tutorialDone;
    }
}

// The sign looks up its column from its own cell and takes the first planted one. The crops are
// added from far to near to show that distance decides, not the order of planting.
TEST(Sign, ShowsTheFirstPlantedCropAboveIt) {
    HarvestFarm h;
    // A sign under column 3, and nothing else planted in that column.
    engine::SceneObject& signOb = h.farm.scene().CreateObject("TestSign");
    signOb.transform().SetPosition(Vec3(3.5f, 1.5f, 0.0f));
    Sign& sign = signOb.AddComponent<Sign>();
    sign.displayPlantRender = engine::Ref<engine::SpriteRenderer>(
        signOb.CreateChild("Plant").AddComponent<engine::SpriteRenderer>());
    for (int y = 0; y < 6; ++y) h.m().GetFarmTileAt(3, y)->isPlanted = false;
    h.farm.Step();
    // The position (3.5, 1.5) is cut down to the cell that contains it, (3, 1).
    EXPECT_EQ(sign.startPos, engine::Vec3i(3, 1, 0));
    EXPECT_EQ(sign.displayPlantRender->sprite(), nullptr) << "only unplanted cells up to the grid's edge";

    PlantData withPicture = MakePlant("Plant_Sign", 2, 10.0f);
    withPicture.displaySprite = engine::Sprite::Placeholder("Icon_Sign");
    PlantData withoutPicture = MakePlant("Plant_NoIcon", 2, 10.0f);
    withoutPicture.output_Main = HarvestFarm::Ref("wheat");
    // Without this the later comparisons could pass with two null pictures.
    ASSERT_NE(HarvestFarm::ItemOf("wheat")->displaySprite, nullptr);
    const auto high = h.Ripe(3, 4, withoutPicture);
    h.farm.Step();
    EXPECT_EQ(sign.displayPlantRender->sprite(), HarvestFarm::ItemOf("wheat")->displaySprite)
        << "a crop without its own picture shows its yield's";
    const auto low = h.Ripe(3, 3, withPicture);
    // The nearer cell keeps its crop data but loses the planted flag, so the sign must pass over
    // it and keep showing the crop above.
    low->isPlanted = false;
    h.farm.Step();
    EXPECT_EQ(sign.displayPlantRender->sprite(), HarvestFarm::ItemOf("wheat")->displaySprite)
        << "placed, not planted";
    low->isPlanted = true;
    h.farm.Step();
    EXPECT_EQ(sign.displayPlantRender->sprite(), withPicture.displaySprite);
}
