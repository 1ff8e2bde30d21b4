// Reflections on the tiny farm by its pond: an object's own reflection follows its sprite, flip
// and rotation; the overseer's copy of a crop comes at the next pass and goes a pass after the
// harvest. The small sprite cache keeps the renderers that are not clouds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/PlantData.h"
#include "game/world/ReflectionAdder.h"
#include "game/world/SpriteCacheManager.h"
#include "game/world/SpriteOverseer.h"
#include "tests/game/TinyFarm.h"

using engine::Vec3;

namespace {

// A thing standing on the grass beside the tiny farm's pond (cell 5, 3), with its reflection
// started by name as a scene control starts it, and shown as an animation would show it.
struct PondSide {
    // Declared before the object and its renderer because members initialise in declaration order
    // and both are made in this farm's scene. It is also destroyed last.
    TinyFarm farm;
    engine::SceneObject& thing = farm.scene().CreateObject("Reed");
    engine::SpriteRenderer& body = thing.AddComponent<engine::SpriteRenderer>();
    ReflectionAdder* adder = nullptr;

    explicit PondSide(Vec3 scale = Vec3(1, 1, 1)) {
        // With frames of 0.01 s, Step(2) lets 0.02 s pass, which is the delay the flip test below
        // measures.
        farm.world().SetFrameSeconds(0.01);
        thing.transform().SetPosition(Vec3(4.5f, 3.2f, 0.0f));
        thing.transform().SetLocalScale(scale);
        // Sprite, colour, position and scale are all set before the start, so the reflection is
        // built from a finished object.
        body.SetSprite(SpriteNamed("sign"));
        body.SetColor(engine::Color(1, 1, 1, 0.8f));
        adder = &thing.AddComponent<ReflectionAdder>();
        thing.SendOperation("SelfStart");
    }
    // Valid only once SelfStart has filled rend, and only while the child lives; a test that
    // destroys the child must not call it afterwards.
    engine::SpriteRenderer& Reflection() { return *adder->rend; }
};

TEST(ReflectionAdder, StartsAHiddenSquashedUpsideDownChildOnTheReservedLayer) {
    PondSide s;
    ASSERT_TRUE(s.adder->obj);
    engine::SceneObject& child = *s.adder->obj;
    EXPECT_EQ(child.name(), "reflection");
    EXPECT_EQ(child.parent(), &s.thing);
    EXPECT_EQ(child.layer(), SpriteOverseer::AvoidLayer());
    engine::SpriteRenderer& r = s.Reflection();
    EXPECT_EQ(&r.object(), &child);
    EXPECT_FALSE(r.enabled());
    EXPECT_EQ(r.sortingLayerName(), "Ground");
    EXPECT_EQ(r.sprite(), s.body.sprite());
    // The body is white at alpha 0.8. The reflection loses a tenth of its red, keeps its blue and
    // has half the alpha: 0.8 becomes 0.4.
    EXPECT_FLOAT_EQ(r.color().r, 0.9f);
    EXPECT_FLOAT_EQ(r.color().b, 1.0f);
    EXPECT_FLOAT_EQ(r.color().a, 0.4f);
    // Its own material, made from the farm's reflection material.
    const Manager& m = s.farm.manager();
    ASSERT_NE(r.sharedMaterial(), nullptr);
    EXPECT_NE(r.sharedMaterial(), m.reflectionMat);
    EXPECT_EQ(r.sharedMaterial()->shader(), m.reflectionMat->shader());
    const float pivotY = s.body.sprite()->pivot().y;
    // The offset depends on the sprite's pivot: a pivot y of 8 would give 8 / 16 = 0.5, then 0.5 /
    // 2.5 = 0.2, so the child would sit 0.2 below its parent.
    EXPECT_NEAR(child.transform().localPosition().y, -(pivotY / 16.0f) / 2.5f, 1e-6f);
    // The minus sign turns the child upside down and 0.9 squashes it. The scale is local, so the
    // parent's own scale still multiplies it.
    EXPECT_EQ(child.transform().localScale(), Vec3(1.0f, -0.9f, 1.0f));
    // Hidden, it follows nothing.
    s.body.SetFlipX(true);
    // Four frames are 0.04 s, twice the time a visible reflection gets to copy a flip in the next
    // test. A flip still missing here is therefore due to being hidden, not to checking too early.
    s.farm.Step(4);
    EXPECT_FALSE(r.flipX());
}

TEST(ReflectionAdder, ShowsTheNewSpriteAtOnceItsFlipWithinAFiftiethAndTurnsAgainstIt) {
    PondSide s;
    engine::SpriteRenderer& r = s.Reflection();
    // The child starts disabled and follows nothing in that state, so it has to be shown before
    // any following can be tested.
    r.SetEnabled(true);
    s.farm.Step(3);

    s.body.SetSprite(SpriteNamed("pond"));
    // No frame is stepped between the two lines: the new sprite has to arrive during SetSprite
    // itself, not at the next update.
    EXPECT_EQ(r.sprite(), SpriteNamed("pond"));

    s.body.SetFlipX(true);
    s.thing.transform().SetRotation(engine::Quaternion::Euler(0, 0, 30));
    // Unlike the sprite, the flip waits for an update, so straight after the change the old value
    // still stands.
    EXPECT_FALSE(r.flipX());
    s.farm.Step(2);  // 0.02 s
    EXPECT_TRUE(r.flipX());
    EXPECT_TRUE(s.adder->flipX);
    // The body turned by +30 degrees, so the reflection turns by -30, which is read back as 330.
    EXPECT_NEAR(r.transform().eulerAngles().z, 330.0f, 1e-3f);
}

TEST(ReflectionAdder, AScaledObjectsReflectionHasItsSizeAndMirror) {
    struct Case {
        Vec3 scale;
        float worldX, worldY;
    };
    // The child's local scale (1, -0.9) is multiplied by the parent's. A parent of (2, 2) gives 2
    // and -1.8; a mirrored parent of (-1, 1) gives -1 and -0.9.
    for (const Case c : {Case{Vec3(2, 2, 1), 2.0f, -1.8f}, Case{Vec3(-1, 1, 1), -1.0f, -0.9f}}) {
        PondSide s(c.scale);
        // Unturned: the world matrix's diagonal is the world scale, signs and all.
        const engine::Matrix4x4 world = s.Reflection().transform().localToWorldMatrix();
        EXPECT_NEAR(world.m[0], c.worldX, 1e-5f);
        EXPECT_NEAR(world.m[5], c.worldY, 1e-5f);
    }
}

TEST(ReflectionAdder, AGoneAdderOrChildLeavesTheObjectSafe) {
    PondSide s;
    s.Reflection().SetEnabled(true);
    engine::Destroy(*s.adder->obj);
    // The adder outlives its child here, and its updates have to cope with the renderer being
    // gone. The reference in obj then reads as empty.
    s.farm.Step(4);
    EXPECT_FALSE(s.adder->obj);
    // Its callback goes with it: the sprite may change afterwards.
    engine::Destroy(*s.adder);
    s.farm.Step();
    // A sprite callback left behind by the destroyed adder would be called by this line.
    s.body.SetSprite(SpriteNamed("pond"));
    s.farm.Step(4);
    EXPECT_EQ(s.body.sprite(), SpriteNamed("pond"));
}

TEST(ReflectionAdder, WithoutAnOverseerTheChildKeepsTheDefaultLayer) {
    engine::TestWorld world;
    auto& ob = world.scene().CreateObject("Thing");
    // The renderer is given no sprite, and this world has no farm manager either, so the start has
    // to manage without a pivot or a farm material to copy.
    ob.AddComponent<engine::SpriteRenderer>();
    auto& adder = ob.AddComponent<ReflectionAdder>();
    adder.SelfStart();
    // With no overseer the reserved layer is -1, which must not be handed on to the child; it
    // stays on layer 0.
    EXPECT_EQ(SpriteOverseer::AvoidLayer(), -1);
    ASSERT_TRUE(adder.obj);
    EXPECT_EQ(adder.obj->layer(), 0);
    EXPECT_EQ(adder.rend->sharedMaterial(), nullptr);
}

// Steps 0.02 s frames until the overseer's next pass has just run; false when none came.
bool StepToNextPass(TinyFarm& farm, SpriteOverseer& o) {
    // Gives up after 200 frames, 4 s at 0.02 s each, so a pass that never comes fails the test
    // instead of hanging it.
    for (int i = 0; i < 200; ++i) {
        const int before = o.frameSkip;
        farm.Step();
        // A pass shows as a fall in the frame counter: a step from 7 to 8 goes on, a step from 8
        // to 0 returns.
        if (o.frameSkip < before) return true;
    }
    return false;
}

TEST(ReflectionScenario, ACropByThePondIsMirroredAtTheNextPassAndItsCopyGoesAPassAfterTheHarvest) {
    TinyFarm farm;
    farm.world().SetFrameSeconds(0.02);
    Manager& m = farm.manager();
    SpriteOverseer& o = *farm.scene().FindFirst<SpriteOverseer>();
    ASSERT_TRUE(m.started);
    const PlantData& wheat = engine::Deref(engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat"), "wheat");
    auto cell = m.GetFarmTileAt(4, 3);
    ASSERT_NE(cell, nullptr);
    // Set directly, so the seed can go into the cell without any digging first.
    cell->isDirt = true;
    m.CreateSeedObject(cell, &wheat, Vec3(4.5f, 3.5f, 0.0f), true, 0.0f, false, nullptr);
    m.PlantSeed(cell->tilePos, cell);
    ASSERT_TRUE(cell->objectRef);
    // Serves mainly as an identity to look for. After the harvest it is only compared, never
    // dereferenced, because the crop may be gone by then.
    const engine::SpriteRenderer* crop = cell->objectRef.Get();
    const auto copyOfCrop = [&]() -> engine::SpriteRenderer* {
        for (const auto& h : o.allReflections)
            if (h.source.Get() == crop && h.spriteRenderer) return h.spriteRenderer.Get();
        return nullptr;
    };
    // Counts entries even when their renderer is gone, which copyOfCrop skips, so a second entry
    // for the same crop cannot hide.
    const auto copies = [&] {
        int n = 0;
        for (const auto& h : o.allReflections) n += h.source.Get() == crop ? 1 : 0;
        return n;
    };
    EXPECT_EQ(copyOfCrop(), nullptr);
    ASSERT_TRUE(StepToNextPass(farm, o));
    engine::SpriteRenderer* copy = copyOfCrop();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sprite(), crop->sprite());
    // A raw pointer could not tell that the copy has been destroyed; this reference turns false
    // when it has.
    const engine::Ref<engine::SpriteRenderer> copyRef(copy);
    ASSERT_TRUE(StepToNextPass(farm, o));
    // A further pass over the same crop must find the existing copy and not add another.
    EXPECT_EQ(copies(), 1);

    // Growth is set to its full time and the cell marked harvestable by hand, which saves stepping
    // through the whole growing period.
    cell->growthAmount = wheat.growthTimeInSeconds;
    cell->isHarvestable = true;
    ASSERT_TRUE(m.HarvestPlant(cell->tilePos, nullptr, cell, false));
    // Steps only until the cell lets go of the crop, at most 100 frames. The copy must still exist
    // then, since it is a later pass that removes it.
    for (int i = 0; i < 100 && cell->objectRef.Get() == crop; ++i) farm.Step();
    EXPECT_TRUE(copyRef);
    ASSERT_TRUE(StepToNextPass(farm, o));
    // One more frame after the pass, for the copy's removal to take effect before the reference is
    // checked.
    farm.Step();
    EXPECT_FALSE(copyRef);
}

TEST(SpriteCacheManager, RebuildsOnlyWhenTheRenderersChange) {
    engine::TestWorld world;
    auto& ob = world.scene().CreateObject("Cache");
    auto& cache = ob.AddComponent<SpriteCacheManager>();
    engine::SpriteRenderer* r[3];
    for (auto*& p : r) p = &world.scene().CreateObject("R").AddComponent<engine::SpriteRenderer>();
    const SpriteCacheManager::CloudSet clouds{r[1]};
    const auto cached = [&] {
        std::vector<const engine::SpriteRenderer*> out;
        for (const auto& c : cache.CachedSprites()) out.push_back(c.Get());
        return out;
    };
    // No list can have -1 renderers, so the first update cannot be mistaken for an unchanged one.
    EXPECT_EQ(cache.lastSpriteCount, -1);
    const std::vector<engine::SpriteRenderer*> all{r[0], r[1], r[2]};
    cache.UpdateCache(all, clouds);
    EXPECT_EQ(cached(), (std::vector<const engine::SpriteRenderer*>{r[0], r[2]}));
    // Counts all the renderers passed in, the cloud included, and not just the two that were kept.
    EXPECT_EQ(cache.lastSpriteCount, 3);
    // The same renderers and clouds: kept.
    cache.UpdateCache(all, clouds);
    EXPECT_EQ(cached().size(), 2u);
    // The count is still 3, so comparing counts alone would miss this change; the cloud set has to
    // be looked at too.
    cache.UpdateCache(all, {r[1], r[2]});  // r[2] both cached and a cloud: rebuilt
    EXPECT_EQ(cached(), (std::vector<const engine::SpriteRenderer*>{r[0]}));
    cache.UpdateCache(std::vector<engine::SpriteRenderer*>{r[0], r[1]}, {r[1], r[2]});  // fewer: rebuilt
    EXPECT_EQ(cache.lastSpriteCount, 2);
    EXPECT_EQ(cached(), (std::vector<const engine::SpriteRenderer*>{r[0]}));
}

}  // namespace
