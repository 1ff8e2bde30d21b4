// Felling: a ripe tree topples away from the worker and drops its yield along its length; a
// tree without trunk and shadow drops at once; a tree whose object goes mid-fall drops nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/farm/Manager.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/farm/HarvestFarm.h"

using engine::Vec3;
using Tile = Manager::FarmTileData;

namespace {

constexpr float kStep = 0.02f;

// A tree of one wood per cell of its length, `height` world units tall.
PlantData TestTree(float height, bool withParts) {
    PlantData p = MakePlant("Tree_Test", 3, 10.0f);
    p.pollenType = PollenType::Tree;
    // Sixteen pixels make one world unit, so a height of 4 gives a picture 64 pixels tall.
    const int pixels = static_cast<int>(height * 16.0f);
    auto texture = std::make_shared<engine::Texture2D>(16, pixels);
    // Only the last picture is tall. The pivot at its bottom centre puts the tree's foot at the
    // object's position, around which it tips.
    p.growthSprites.back() =
        engine::Sprite::Create("Tree_Test_tall", texture, engine::Rect(0, 0, 16, static_cast<float>(pixels)),
                               engine::Vec2(8.0f, 0.0f), 16.0f);
    // These two pictures decide which way the harvest goes: with them the tree falls, without them
    // its yield drops at once.
    if (withParts) {
        p.treeTrunkSprite = engine::Sprite::Placeholder("Tree_Test_Trunk");
        p.treeShadowSprite = engine::Sprite::Placeholder("Tree_Test_Shadow");
    }
    p.growthIndexToHopBackToOnProduce = 2;
    p.output_Main = HarvestFarm::Ref("wood");
    return p;
}

struct FellingFarm {
    HarvestFarm h;
    // Looked up in the scene of the farm above, so it has to be declared after it.
    LittleGuy& guy = *h.farm.scene().FindFirst<LittleGuy>();

    // A grown tree at (x, y) showing its last picture, unscaled, with its parts when it has them.
    std::shared_ptr<Tile> GrownTree(int x, int y, const PlantData& tree) {
        const auto cell = h.Ripe(x, y, tree);
        h.farm.world().StepFrames(10, kStep);  // the appear bounce ends
        // The length is measured on the standing tree, so a scale left over from the bounce would
        // change the yield.
        cell->objectTrans->SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
        // The call needs a place to report a changed picture; the result is not used here.
        bool different = false;
        cell->objectRef->SetSprite(h.m().SetGrowthSprite(*cell, false, false, different));
        return cell;
    }
};

// Angles run from 0 to 360, so a fall to the right by 90 degrees reads as 270.
float ZAngle(const engine::Transform& t) { return t.eulerAngles().z; }

}  // namespace

TEST(Felling, ATreeFallsAwayFromTheWorkerAndDropsAlongItsLength) {
    struct Case {
        float workerX;
        int push;
    };
    // The tree stands at x = 2. A worker to its right pushes it left (1), a worker to its left
    // pushes it right (-1), and one exactly level with it counts as standing on the right.
    for (const Case c : {Case{3.5f, 1}, Case{2.0f, 1}, Case{1.5f, -1}}) {
        FellingFarm f;
        const PlantData tree = TestTree(4.0f, true);
        const auto cell = f.GrownTree(2, 3, tree);
        ASSERT_TRUE(cell->hasTreeTrunk && cell->hasTreeShadow);
        // These are taken before the harvest, because the cell lets go of its parts at once. Each
        // turns false when its object is destroyed, which is how the loop sees the end of the
        // fall.
        const engine::Ref<engine::Transform> trunk(cell->trunkTrans.Get());
        const engine::Ref<engine::Transform> shadow(cell->shadowTrans.Get());
        const engine::Ref<engine::Transform> object(cell->objectTrans.Get());
        f.guy.transform().SetPosition(Vec3(c.workerX, 3.5f, 0.0f));
        engine::LogCapture log;

        ASSERT_TRUE(f.h.m().HarvestPlant(cell->tilePos, &f.guy, cell, false));
        // The cell is free at once; the tree falls meanwhile.
        EXPECT_EQ(cell->cropData, nullptr);
        EXPECT_FALSE(cell->hasTreeTrunk || cell->hasTreeShadow);
        EXPECT_TRUE(f.h.Drops().empty());

        // A positive turn about z is counterclockwise, so falling left ends at 90.
        const float target = c.push > 0 ? 90.0f : 270.0f;
        float lastZ = 0.0f;
        int steps = 0;
        std::vector<Drop> drops;
        while (object && steps < 200) {
            // Read before the step, since the object may be gone after it; the last value kept is
            // the angle just before the ground.
            lastZ = ZAngle(*object);
            f.h.farm.world().StepFrames(1, kStep);
            ++steps;
            // Keeps the drops from the first step that shows them, so their positions are those at
            // landing.
            if (drops.empty()) drops = f.h.Drops();
            if (object && shadow) {
                EXPECT_LT(shadow->object().GetComponent<engine::SpriteRenderer>()->color().a, 1.0f);
            }
        }
        // Seventy steps of 0.02 s are 1.4 s, which leaves a little room above the expected time.
        EXPECT_LE(steps, 70) << "the fall accelerates to the ground in about 1.2 s";
        // The tolerance covers the last step, whose angle is never seen because the tree is gone
        // by then.
        EXPECT_NEAR(lastZ, target, 5.0f) << "push " << c.push;
        EXPECT_FALSE(trunk) << "the trunk goes with the tree";
        EXPECT_FALSE(shadow) << "the shadow goes with the tree";
        ASSERT_EQ(drops.size(), 3u) << "floor(4 x 0.75) cells of wood";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(drops[static_cast<std::size_t>(i)].id, "wood");
            // The pieces lie one unit apart in the direction of the fall: x = 1.5, 0.5, -0.5 for a
            // push of 1, and 1.5, 2.5, 3.5 for -1.
            EXPECT_EQ(drops[static_cast<std::size_t>(i)].at,
                      Vec3(2.0f - 0.5f - static_cast<float>(c.push * i), 3.7f, 0.0f));
        }
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, "Tree Object is Null"));
    }
}

TEST(Felling, LengthComesFromTheTreesHeightAndIsAtLeastOne) {
    struct Case {
        float height;
        int length;
    };
    // The length is three quarters of the height, rounded down but at least 1: height 1 gives 0.75
    // and is raised to 1, 3 gives 2.25 and so 2, 6 gives 4.5 and so 4.
    for (const Case c : {Case{1.0f, 1}, Case{2.0f, 1}, Case{3.0f, 2}, Case{4.0f, 3}, Case{6.0f, 4}}) {
        FellingFarm f;
        const PlantData tree = TestTree(c.height, true);
        const auto cell = f.GrownTree(2, 3, tree);
        // No worker is passed, which the harvest accepts: the tree still falls and yields its
        // wood.
        ASSERT_TRUE(f.h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
        // Two seconds of steps, well past the length of a fall.
        f.h.farm.world().StepFrames(100, kStep);
        EXPECT_EQ(f.h.Dropped("wood"), c.length) << "height " << c.height;
    }
}

TEST(Felling, ATreeWithoutTrunkAndShadowDropsItsItemsAtOnce) {
    FellingFarm f;
    const PlantData tree = TestTree(4.0f, false);
    const auto cell = f.GrownTree(2, 3, tree);
    ASSERT_FALSE(cell->hasTreeTrunk);
    // Read before the harvest, which may take the object away.
    const Vec3 at = cell->objectTrans->position();
    engine::LogCapture log;
    ASSERT_TRUE(f.h.m().HarvestPlant(cell->tilePos, &f.guy, cell, false));
    // Without a fall the drops lie where the tree stood.
    const auto drops = f.h.Drops();
    // The count follows the same length rule as a fall, three for a height of 4, but all the
    // pieces lie on one spot.
    ASSERT_EQ(drops.size(), 3u);
    for (const Drop& d : drops) EXPECT_EQ(d.at, Vec3(at.x - 0.5f, at.y + 0.7f, 0.0f));
    // Runs on for as long as a fall would take, to show that none was started after all.
    f.h.farm.world().StepFrames(100, kStep);
    EXPECT_EQ(f.h.m().allPlants.size(), 0u);
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, "Tree Object is Null"));
}

TEST(Felling, ATreeDestroyedMidFallEndsTheFallWithNoItems) {
    FellingFarm f;
    const PlantData tree = TestTree(4.0f, true);
    const auto cell = f.GrownTree(2, 3, tree);
    // Held from before the harvest, because the cell forgets its tree when it is freed.
    engine::SceneObject& object = cell->objectTrans->object();
    ASSERT_TRUE(f.h.m().HarvestPlant(cell->tilePos, &f.guy, cell, false));
    // A tenth of a second, so the fall is well short of the ground and nothing has dropped yet.
    f.h.farm.world().StepFrames(5, kStep);
    engine::Destroy(object);
    engine::LogCapture log;
    f.h.farm.world().StepFrames(100, kStep);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tree Object is Null"));
    // More than one error would mean that the fall kept running on the missing object.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "the fall ends at the first step without its object";
    EXPECT_TRUE(f.h.Drops().empty());
}
