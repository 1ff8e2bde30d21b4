// The falling leaves and petals: landing, fading and reuse from the pool, the layer they draw on,
// mass spawns around a plant, the switch that turns them off, and a paused frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/shared/PlantData.h"
#include "game/world/WindSystem.h"
#include "tests/game/TinyFarm.h"

using engine::Vec3;

namespace {

// A farm still on the main menu (so the frame loop moves no leaf), without wind, with the
// scene's 100 leaves taken out of the pool: each test drives the pool by hand.
struct LeafFarm {
    TinyFarm farm{{.startFarm = false}};
    Manager& m = farm.manager();
    LeafFarm() {
        WindSystem& wind = *WindSystem::instance;
        // Wind is zeroed so that it cannot push leaves off the places the tests expect.
        wind.baseWindStrength = 0.0f;
        wind.windStrength = 0.0f;
        // Clearing the list alone would leave the leaf objects active in the scene, so they are
        // switched off first.
        for (Manager::Particle& p : m.particlesToMove)
            if (p.trans) p.trans->object().SetActive(false);
        m.particlesToMove.clear();
    }
    // at() throws on a missing leaf. The record is looked up afresh on each call, so growth of the
    // pool cannot leave a stale reference in a test.
    Manager::Particle& Leaf(int i = 0) { return m.particlesToMove.at(static_cast<std::size_t>(i)); }
    engine::SpriteRenderer& Rend(int i = 0) { return *Leaf(i).rend; }
    engine::SceneObject& Shadow(int i = 0) { return Leaf(i).trans->GetChild(0).object(); }
    // The clock does not advance between calls; time passes for the leaves through the delta
    // alone, so Move(0.5, 2) is one second of falling or fading.
    void Move(float delta, int times = 1) {
        for (int i = 0; i < times; ++i) m.Update_ParticleHandler(engine::Time::time(), delta);
    }
};

}  // namespace

TEST(SpriteParticles, TheSceneStartFillsThePoolWithAHundredLeavesAloft) {
    TinyFarm farm({.startFarm = false});
    const auto& pool = farm.manager().particlesToMove;
    ASSERT_EQ(pool.size(), 100u);
    for (const Manager::Particle& p : pool) {
        EXPECT_GE(p.height, 0.5f);
        EXPECT_LE(p.height, 3.0f);
        EXPECT_LE(p.trans->position().magnitude(), 15.0f + 1e-4f);
        // Leaves below 1 also read Hovering here: the layer changes when a leaf is moved, and on
        // the main menu none is.
        EXPECT_EQ(p.rend->sortingLayerName(), "Hovering");
    }
}

TEST(SpriteParticles, ALeafMadeOnTheGroundLandsFadesAndItsSlotIsTakenAgainAloft) {
    LeafFarm f;
    f.m.CreateParticle(Vec3(2.0f, 2.0f, 0.0f), 0.0f, 0.0f, engine::Color::white(), nullptr);
    ASSERT_EQ(f.m.particlesToMove.size(), 1u);
    f.Move(0.1f);
    EXPECT_TRUE(f.Leaf().stopDrop);
    EXPECT_EQ(f.Rend().sortingLayerName(), "Default");
    EXPECT_FALSE(f.Shadow().activeSelf());

    // A third of its alpha a second, then back to the pool.
    f.Move(0.5f, 2);
    // Two half seconds take off 1/3, leaving about 0.667. The landing step before took nothing, or
    // the value would be 0.033 lower.
    EXPECT_NEAR(f.Rend().color().a, 1.0f - 1.0f / 3.0f, 1e-4f);
    f.Move(0.5f, 5);
    EXPECT_FALSE(f.Leaf().active);
    EXPECT_FALSE(f.Leaf().trans->object().activeSelf());

    // Taken again: the same object and slot, a new record, drawn aloft again.
    engine::Transform* object = f.Leaf().trans.Get();
    f.m.CreateParticle(Vec3(3.0f, 1.0f, 0.0f), 2.0f, 0.0f, engine::Color::white(), nullptr);
    // The idle record stays in the list for reuse, so a second leaf does not lengthen it.
    ASSERT_EQ(f.m.particlesToMove.size(), 1u);
    EXPECT_EQ(f.Leaf().trans.Get(), object);
    EXPECT_TRUE(f.Leaf().active);
    // A landing flag left from the last use would make the new leaf fade at once instead of
    // falling.
    EXPECT_FALSE(f.Leaf().stopDrop);
    EXPECT_FALSE(f.Leaf().swapLayer);
    EXPECT_FALSE(f.Leaf().leafRotate.has_value());
    EXPECT_FLOAT_EQ(f.Rend().color().a, 1.0f);
    EXPECT_EQ(f.Rend().sortingLayerName(), "Hovering");
    EXPECT_TRUE(f.Shadow().activeSelf());
    EXPECT_EQ(object->position(), Vec3(3.0f, 1.0f, 0.0f));
}

TEST(SpriteParticles, ALeafBelowOneDrawsOnTheGroundAndGoesBackAloftWhenItRises) {
    LeafFarm f;
    f.m.CreateParticle(Vec3(0.0f, 0.0f, 0.0f), 1.02f, 0.0f, engine::Color::white(), nullptr);
    f.Move(0.1f, 3);
    // Guards the layer checks, which mean something only once the height has crossed 1.
    ASSERT_LE(f.Leaf().height, 1.0f);
    EXPECT_TRUE(f.Leaf().swapLayer);
    EXPECT_EQ(f.Rend().sortingLayerName(), "Default");
    // A gust lifts it back above 1.
    f.Leaf().velocity = 5.0f;
    f.Move(0.1f);
    ASSERT_GT(f.Leaf().height, 1.0f);
    EXPECT_FALSE(f.Leaf().swapLayer);
    EXPECT_EQ(f.Rend().sortingLayerName(), "Hovering");
    // The shadow lies on the ground under it.
    const Vec3 leaf = f.Leaf().trans->position();
    const Vec3 shadow = f.Shadow().transform().position();
    EXPECT_NEAR(shadow.x, leaf.x, 1e-4f);
    // A leaf's position is where it is drawn, and its height reaches down from there: at y 1 with
    // height 2, the shadow lies at y -1.
    EXPECT_NEAR(shadow.y, leaf.y - f.Leaf().height, 1e-4f);
}

TEST(SpriteParticles, AMassSpawnTakesThePlantsColoursAndSpritesAndWhiteWithoutOne) {
    LeafFarm f;
    PlantData plant;
    // One colour and one sprite leave nothing to chance in the pick, so exact values can be
    // compared.
    plant.particleColorsToUse = {engine::Color(0.2f, 0.8f, 0.1f, 1.0f)};
    plant.particleSpritesToUse = {engine::SpriteRegistry::Global().GetSprite("Particle_Petal")};
    const Vec3 at(4.0f, 3.0f, 0.0f);
    f.m.MassSpawnParticles(6, at, 1.5f, 0.5f, 0.3f, &plant);
    ASSERT_EQ(f.m.particlesToMove.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.Rend(i).color(), plant.particleColorsToUse[0]);
        EXPECT_EQ(f.Rend(i).sprite(), plant.particleSpritesToUse[0]);
        EXPECT_EQ(f.Shadow(i).GetComponent<engine::SpriteRenderer>()->sprite(), plant.particleSpritesToUse[0]);
        // The heights are spread by up to 0.2 around the 1.5 asked for, the places by up to the
        // radius of 0.5.
        EXPECT_NEAR(f.Leaf(i).height, 1.5f, 0.2f + 1e-5f);
        EXPECT_FLOAT_EQ(f.Leaf(i).velocity, 0.3f);
        const Vec3 p = f.Leaf(i).trans->position();
        EXPECT_LE(std::hypot(p.x - at.x, p.y - at.y), 0.5f + 1e-4f);
    }
    f.m.MassSpawnParticles(2, at, 1.0f, 0.2f, 0.0f, nullptr);
    ASSERT_EQ(f.m.particlesToMove.size(), 8u);
    EXPECT_EQ(f.Rend(7).color(), engine::Color::white());
    EXPECT_EQ(f.Rend(7).sprite(), nullptr);  // the template's own: none
    f.m.MassSpawnParticles(0, at, 1.0f, 0.2f, 0.0f, nullptr);
    EXPECT_EQ(f.m.particlesToMove.size(), 8u);
}

TEST(SpriteParticles, SwitchedOffNoLeafIsMadeSpawnedOrMovedWhileBurstsStillFire) {
    LeafFarm f;
    // Made before the switch is thrown, so that there is a leaf whose stillness can be checked.
    f.m.CreateParticle(Vec3(), 2.0f, 0.0f, engine::Color::white(), nullptr);
    const Vec3 before = f.Leaf().trans->position();
    f.m.disableParticles = true;
    f.m.CreateParticle(Vec3(), 2.0f, 0.0f, engine::Color::white(), nullptr);
    f.m.MassSpawnParticles(5, Vec3(), 1.0f, 0.2f, 0.0f, nullptr);
    f.Move(0.5f, 4);
    EXPECT_EQ(f.m.particlesToMove.size(), 1u);
    EXPECT_EQ(f.Leaf().trans->position(), before);
    EXPECT_FLOAT_EQ(f.Leaf().height, 2.0f);
    engine::ParticleEmitter& dust = *f.m.particle_HarvestDust;
    // The emitter may already hold particles, so the burst is measured as a difference.
    const int burst = dust.particleCount();
    f.m.EmitParticles(&dust, 4, Vec3(1.0f, 1.0f, 0.0f), std::nullopt, std::nullopt);
    EXPECT_EQ(dust.particleCount(), burst + 4);
}

TEST(SpriteParticles, APausedFrameKeepsTheRockingSpringANumber) {
    LeafFarm f;
    f.m.CreateParticle(Vec3(1.0f, 1.0f, 0.0f), 2.0f, 0.0f, engine::Color::white(), nullptr);
    // A spring that divides by the frame time would turn to NaN or infinity at delta 0, and the
    // normal moves after it would carry that on; hence the checks follow both.
    f.Move(0.0f, 3);
    f.Move(0.02f, 3);
    // The spring is absent on a new record and comes with the moves, so its presence is tested
    // before it is read.
    ASSERT_TRUE(f.Leaf().leafRotate.has_value());
    EXPECT_TRUE(std::isfinite(f.Leaf().leafRotate->currentValue));
    EXPECT_TRUE(std::isfinite(f.Leaf().leafRotate->currentVelocity));
    EXPECT_NE(f.Leaf().leafRotate->currentValue, 0.0f);  // it rocks
    EXPECT_TRUE(std::isfinite(f.Leaf().trans->localEulerAngles().z));
}

TEST(SpriteParticles, WithoutATemplateThePoolCannotGrowAndSaysSoOnce) {
    LeafFarm f;
    f.m.particleTemplate = engine::Template();
    engine::LogCapture log;
    // The pool is empty, so there is no idle slot to take and a new leaf needs the template. Seven
    // leaves are asked for in all, yet one error is logged.
    for (int i = 0; i < 3; ++i) f.m.CreateParticle(Vec3(), 1.0f, 0.0f, engine::Color::white(), nullptr);
    f.m.MassSpawnParticles(4, Vec3(), 1.0f, 0.2f, 0.0f, nullptr);
    EXPECT_TRUE(f.m.particlesToMove.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "sprite particle template"));
}
