// The ambient creatures: the butterflies' cap, spawn and rests; the crows' approach, landing,
// leaving and seed; the frogs' hops; and the catalogue of findable creatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/production/ItemRef.h"
#include "game/scene/CreatureCatalogue.h"
#include "game/scene/CreatureScene.h"
#include "game/shared/FoundCreatureData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/world/AudioManager.h"
#include "game/world/Butterfly.h"
#include "game/world/CreatureSearchManager.h"
#include "game/world/Crow.h"
#include "game/world/CrowHandler.h"
#include "game/world/Frog.h"
#include "tests/game/TempContent.h"
#include "tests/game/TinyFarm.h"

using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;

namespace {

// Gives the sound service a source and one clip in each creature array; the source's one-shot
// count then tells what played.
engine::AudioSource& EnableCreatureSound(TinyFarm& farm) {
    AudioManager& audio = *farm.scene().FindFirst<AudioManager>();
    auto& source = audio.object().AddComponent<engine::AudioSource>();
    audio.sfxSource = engine::Ref<engine::AudioSource>(source);
    // With a single clip in each array, whichever index is drawn picks a valid sound.
    for (AudioManager::ClipArray* clips : {&audio.blips, &audio.crowSounds, &audio.frogHopSounds})
        *clips = {engine::AudioClip::Create("creature", 5.0f)};
    // The manager's audio reference and its flag are static, so both are set here for game code
    // that reaches the sound service through them.
    Manager::audioManager = engine::Ref<AudioManager>(audio);
    Manager::audioManagerSet = true;
    return source;
}

// A wheat crop planted and watered on a soil cell of the tiny layout ((2, 2) and (3, 2)).
std::shared_ptr<Manager::FarmTileData> PlantWateredWheat(Manager& m, int x = 3, int y = 2) {
    std::shared_ptr<Manager::FarmTileData> t = m.GetFarmTileAt(x, y);
    t->isDirt = true;
    const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
    // Growth starts at 0 and the crop is planted before it is watered. Two cells treated this way
    // in the same frame grow alike, which the pollination test uses to compare them.
    m.CreateSeedObject(t, wheat, Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
    m.PlantSeed(Vec2i(x, y), t);
    m.WaterTile(Vec2i(x, y));
    return t;
}

}  // namespace

// ------------------------------------------------------------------------------ butterflies

TEST(Butterflies, OnePerNinePlantsSpawnedOnTheHalfSecondJustOutsideTheView) {
    // The spawn handler is called by hand and the farm is never stepped in this test, because the
    // entries added to allPlants by resize are blanks that serve only to be counted.
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    const engine::Camera& camera = *engine::Camera::Main();
    struct Case {
        int plants;
        std::size_t allowed;
    };
    // The allowance is the whole part of plants / 9: 8 gives 0, 17 gives 1, 18 gives 2 and 27
    // gives 3. Butterflies carry over from case to case, so the counts must rise.
    for (const Case c : {Case{8, 0}, Case{17, 1}, Case{18, 2}, Case{27, 3}}) {
        m.allPlants.resize(static_cast<std::size_t>(c.plants));
        // Ten half-second calls offer more chances than the largest allowance, so it is the cap
        // that stops the spawning.
        for (int i = 0; i < 10; ++i) m.Update_ButterflySpawnHandler(0.5f);
        EXPECT_EQ(m.spawnedButterflies.size(), c.allowed) << c.plants;
    }
    // Fewer plants take none away.
    m.allPlants.resize(3);
    m.Update_ButterflySpawnHandler(0.5f);
    EXPECT_EQ(m.spawnedButterflies.size(), 3u);

    // The timer: nothing before half a second, then one.
    m.allPlants.resize(36);
    // Thirty-six plants allow four butterflies, one more than are present. From a zeroed timer,
    // 0.3 + 0.19 = 0.49 stays short of the half second, and the next 0.01 reaches it.
    m.butterflyTimer = 0.0f;
    m.Update_ButterflySpawnHandler(0.3f);
    m.Update_ButterflySpawnHandler(0.19f);
    EXPECT_EQ(m.spawnedButterflies.size(), 3u);
    m.Update_ButterflySpawnHandler(0.01f);
    ASSERT_EQ(m.spawnedButterflies.size(), 4u);
    EXPECT_FLOAT_EQ(m.butterflyTimer, 0.0f);

    for (const auto& ref : m.spawnedButterflies) {
        ASSERT_TRUE(ref);
        const Vec3 v = camera.WorldToViewportPoint(ref->transform().position());
        // Being outside on one axis is enough, so the four comparisons are negated together. The
        // checks after it limit how far off the spawn may lie sideways: a tenth of the view's
        // width.
        EXPECT_FALSE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f);
        EXPECT_GE(v.x, -0.1f - 1e-4f);
        EXPECT_LE(v.x, 1.1f + 1e-4f);
        const Vec3 s = ref->transform().localScale();
        EXPECT_GE(s.x, 0.9f);
        EXPECT_LE(s.x, 1.1f);
        EXPECT_EQ(s.x, s.y);
        float h, sat, val;
        // Full saturation and full value leave the hue as the part of the tint that can differ
        // between butterflies.
        engine::Color::RGBToHSV(ref->GetComponent<engine::SpriteRenderer>()->color(), h, sat, val);
        EXPECT_NEAR(sat, 1.0f, 1e-4f);
        EXPECT_NEAR(val, 1.0f, 1e-4f);
        EXPECT_NE(ref->GetComponent<Butterfly>(), nullptr);
    }
}

TEST(Butterflies, AnArrivalRestsOncePollinatesOnceAndEveryRestIsAsLong) {
    TinyFarm farm;
    Manager& m = farm.manager();
    // The crop under the butterfly, and one beside it that grows alike without it.
    const auto cell = PlantWateredWheat(m, 3, 2);
    const auto control = PlantWateredWheat(m, 2, 2);
    // Both crops grow and are watered alike, so subtracting the control cancels ordinary growth
    // and leaves what the butterfly added.
    const auto boost = [&] { return cell->growthAmount - control->growthAmount; };
    engine::SceneObject& ob =
        farm.scene().Instantiate(m.prefabButterfly, Vec3(3.5f, 2.5f, 0.0f), engine::Quaternion::identity());
    Butterfly& b = *ob.GetComponent<Butterfly>();
    // The butterfly gets a frame to start up before its target and position are overridden for the
    // test.
    farm.Step();
    // The target is the cell's corner while the butterfly rests at its middle, so cell (3, 2) goes
    // with position (3.5, 2.5).
    b.targetPos = Vec3i(3, 2, 0);
    ob.transform().SetPosition(Vec3(3.5f, 2.5f, 0.0f));
    farm.Step();
    EXPECT_TRUE(b.IsInvoking("AnimationTime"));
    farm.Step(60);  // one second of its two-second rest
    EXPECT_NEAR(boost(), 0.0f, 1e-3f);
    // With the frames before it this makes 127 frames of about a sixtieth of a second, roughly 2.1
    // s. The rest is over, yet there was no time for a second one.
    farm.Step(66);
    EXPECT_NEAR(boost(), 3.5f, 1e-3f);

    // Back on the same crop: a full rest again before the next pollination.
    b.targetPos = Vec3i(3, 2, 0);
    ob.transform().SetPosition(Vec3(3.5f, 2.5f, 0.0f));
    farm.Step(60);
    EXPECT_NEAR(boost(), 3.5f, 1e-3f);
    // 60 + 70 frames are about 2.2 s, past a second full rest. The total of 7.0 is twice 3.5, so
    // each rest pollinated once.
    farm.Step(70);
    EXPECT_NEAR(boost(), 7.0f, 1e-3f);
}

TEST(Butterflies, AnEmptyFirstCellGetsOneMoreDrawKeptWhateverItHolds) {
    TinyFarm farm;
    Manager& m = farm.manager();
    PlantWateredWheat(m);
    engine::SceneObject& ob =
        farm.scene().Instantiate(m.prefabButterfly, Vec3(0.5f, 0.5f, 0.0f), engine::Quaternion::identity());
    farm.Step();
    Butterfly& b = *ob.GetComponent<Butterfly>();
    // Fills in the farm's bounds, which are read on the next line.
    m.CalculateFarmArea();
    // One unit below the lower bounds on both axes, a place where the farm has no tile to find.
    const float x0 = m.farmAreaXBounds.x - 1.0f, y0 = m.farmAreaYBounds.x - 1.0f;
    struct Case {
        float x1, y1, x2, y2;
        Vec3i want;
    };
    const Case cases[] = {
        {3.0f, 2.0f, x0, y0, Vec3i(3, 2, 0)},   // a crop: kept at once
        {x0, y0, 4.0f, 3.0f, Vec3i(4, 3, 0)},   // nothing there: the second draw, empty too, is kept
    };
    // Each case queues two x, y pairs. In the first, (3, 2) holds a crop and the other pair is not
    // needed; in the second, the first pair finds nothing and (4, 3) is taken though no crop grows
    // there.
    for (const Case& c : cases) {
        engine::ScriptedRandom random(3);
        random.PushFloat(c.x1).PushFloat(c.y1).PushFloat(c.x2).PushFloat(c.y2);
        // Draws go to the scripted source while this object lives. It is declared after the
        // source, so it lets go of it before the source is destroyed.
        engine::ScopedRandomSource scoped(random);
        b.ChooseTarget();
        EXPECT_EQ(b.targetPos, c.want);
    }
    // It flies there, through whatever stands in the way.
    b.targetPos = Vec3i(4, 3, 0);
    bool arrived = false;
    for (int frame = 0; frame < 1200 && !arrived; ++frame) {
        farm.Step();
        // The comparison is exact: the flight has to end on the middle of cell (4, 3), not just
        // near it. The 1200 frames allow about twenty seconds.
        arrived = ob.transform().position() == Vec3(4.5f, 3.5f, 0.0f);
    }
    EXPECT_TRUE(arrived);
}

// ------------------------------------------------------------------------------ crows

namespace {

// Shared set-up for the crow tests. The manager and handler references are taken from the farm, so
// the farm must stay the first member.
struct CrowFarm {
    TinyFarm farm;
    Manager& m = farm.manager();
    CrowHandler& handler = *farm.scene().FindFirst<CrowHandler>();
    Crow& Spawn() {
        Crow& c = engine::Deref(handler.SpawnCrow(), "crow");
        // One frame lets the new crow start up before a test changes its fields.
        farm.Step();
        return c;
    }
    // The crow at distance d above its landing point, held still.
    static void HoldAt(Crow& c, float d) {
        // With no speed the crow cannot move during the update, so the distance it works with is
        // exactly d. OnFrame is called directly, which gives one update without advancing the
        // clock.
        c.flySpeed = 0.0f;
        c.transform().SetPosition(c.targetPos + Vec3(0.0f, d, 0.0f));
        c.OnFrame();
    }
    // A crow on the ground since `ago` seconds.
    Crow& Landed(float ago) {
        // Sets by hand the state that a landing leaves behind: on the target, trigger on, and a
        // start time moved back. The start time may be negative; what counts is its difference
        // from now.
        Crow& c = Spawn();
        c.transform().SetPosition(c.targetPos);
        c.col->SetEnabled(true);
        c.colStartTime = engine::Time::time() - ago;
        return c;
    }
};

}  // namespace

TEST(Crows, TheySetOffAboveTheirLandingPointTiltedAndTimedToStay) {
    CrowFarm f;
    // The side a crow comes from can differ from one to the next, so several are made and each is
    // checked against its own side.
    for (int i = 0; i < 6; ++i) {
        Crow& c = *f.handler.SpawnCrow();
        const Vec3 at = c.transform().position();
        EXPECT_NEAR(std::fabs(at.x - c.targetPos.x), 4.0f, 1e-4f);
        EXPECT_NEAR(at.y - c.targetPos.y, 10.0f, 1e-4f);
        const bool right = at.x > c.targetPos.x;
        EXPECT_EQ(c.rend->flipX(), !right);
        // The tilt limits are mirrored by side: a crow from the right goes from 20 to -10 degrees,
        // one from the left from -20 to 10.
        EXPECT_EQ(c.maxRot, right ? 20.0f : -20.0f);
        EXPECT_EQ(c.minRot, right ? -10.0f : 10.0f);
        // The full distance is the diagonal of 4 sideways and 10 up: 16 + 100 = 116, whose root is
        // about 10.77. The approach measures its progress against it.
        EXPECT_NEAR(c.maxDist, std::sqrt(116.0f), 1e-4f);
        EXPECT_GE(c.timeToLeave, 10.0f);
        EXPECT_LE(c.timeToLeave, 20.0f);
        EXPECT_FALSE(c.col->enabled());
        EXPECT_EQ(c.targetPos.x, std::floor(c.targetPos.x));
    }
    // The handler sends one after its spawn time.
    f.handler.crowSpawnRate = 0.5f;
    f.handler.timer = 0.0f;
    const std::size_t crows = f.farm.scene().FindAll<Crow>().size();
    // Half a second is thirty frames. 29 stay below it and 31 pass it, so the test does not depend
    // on how thirty small floats happen to add up.
    f.farm.Step(29);
    EXPECT_EQ(f.farm.scene().FindAll<Crow>().size(), crows);
    f.farm.Step(2);
    EXPECT_EQ(f.farm.scene().FindAll<Crow>().size(), crows + 1);
}

TEST(Crows, TheApproachStagesTiltAndShadowFollowTheDistance) {
    CrowFarm f;
    Crow& c = f.Spawn();
    engine::Animator& anim = *c.anim;
    struct Case {
        float d;
        int fly;
        bool ground;
    };
    // The cases sit on both sides of each limit. From 6 upwards the stage is 1, from 2.5 up to 6
    // it is 2, and nearer than 2.5 it is 3, where the crow also moves to the Default layer. A
    // distance equal to a limit still belongs to the farther stage.
    for (const Case k : {Case{8.0f, 1, false}, Case{6.0f, 1, false}, Case{5.9f, 2, false}, Case{2.5f, 2, false},
                         Case{2.4f, 3, true}, Case{0.11f, 3, true}}) {
        CrowFarm::HoldAt(c, k.d);
        EXPECT_EQ(anim.GetInteger("fly"), k.fly) << k.d;
        EXPECT_EQ(c.rend->sortingLayerName() == "Default", k.ground) << k.d;
        // The easing comes down to 2^(-10 · d / maxDist), so it stays near 0 for most of the way
        // and rises steeply at the end. At 8 it is about 0.006, at 2.4 about 0.21, which gives the
        // shadow an alpha of about 0.13.
        const float e = std::clamp(std::pow(2.0f, 10.0f * (1.0f - k.d / c.maxDist) - 10.0f), 0.0f, 1.0f);
        EXPECT_NEAR(c.shadowRend->color().a, e * 0.5882353f, 1e-5f) << k.d;
        // The tilt runs from maxRot towards minRot with the same easing. At 2.4 a crow from the
        // right is at about 20 - 0.21 · 30 = 13.6 degrees. One from the left is at -13.6, read
        // back as 346.4, hence the 360 added before fmod.
        EXPECT_NEAR(c.transform().localEulerAngles().z, std::fmod(c.maxRot + e * (c.minRot - c.maxRot) + 360.0f, 360.0f),
                    1e-3f)
            << k.d;
        // The trigger stays off right down to 0.11, so a worker cannot scare a crow that is still
        // in the air.
        EXPECT_FALSE(c.col->enabled()) << k.d;
    }
    // Within 0.1 it has landed: sitting, level, its trigger on from now.
    CrowFarm::HoldAt(c, 0.05f);
    EXPECT_EQ(anim.GetInteger("fly"), 0);
    EXPECT_NEAR(c.transform().localEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_TRUE(c.col->enabled());
    EXPECT_TRUE(c.col->isTrigger());
    // The wait before a worker's touch counts is measured from this time, so it must be the moment
    // of landing.
    EXPECT_FLOAT_EQ(c.colStartTime, engine::Time::time());
    // A fast crow brakes on the last stretch.
    c.flySpeed = 3.0f;
    c.transform().SetPosition(c.targetPos + Vec3(0.0f, 1.0f, 0.0f));
    c.OnFrame();
    // Braking takes 10 units of speed per second: with a frame of a sixtieth, 3 becomes about
    // 2.83.
    EXPECT_NEAR(c.flySpeed, 3.0f - 10.0f * engine::Time::delta(), 1e-5f);
}

TEST(Crows, AWorkerTouchLaterThanOneAndAHalfSecondsSendsItOffOthersNever) {
    CrowFarm f;
    engine::SceneObject& other = f.farm.scene().CreateObject("Toucher");
    auto& box = other.AddComponent<engine::BoxCollider>();
    struct Case {
        const char* tag;
        float ago;
        bool leaves;
    };
    // The guy cases lie on either side of 1.5 s. The other tags get 5 s, well past the wait, so
    // that their tag alone decides.
    for (const Case k : {Case{"Guy", 1.4f, false}, Case{"Guy", 1.6f, true}, Case{"Animal", 5.0f, false},
                         Case{"Untagged", 5.0f, false}}) {
        // Each case gets its own crow, because one that has been sent off does not settle again.
        Crow& c = f.Landed(k.ago);
        other.SetTag(k.tag);
        // The contact is reported directly, so where the toucher stands does not matter.
        c.OnContactEnter(box);
        EXPECT_EQ(c.flyAway, k.leaves) << k.tag << " " << k.ago;
    }
}

TEST(Crows, ACrowLeavesOnceSquawkingOnceAndFliesOffToBeGone) {
    CrowFarm f;
    engine::AudioSource& sound = EnableCreatureSound(f.farm);
    Crow& c = f.Landed(3.0f);
    // The crow has been down for three seconds, so a stay of zero has run out by its next update.
    c.timeToLeave = 0.0f;
    const engine::Ref<engine::SceneObject> ob(c.object());
    const int before = sound.oneShotCount();
    const std::size_t waiting = f.m.itemsToCarry.size();
    {
        // The squawk's pitch, then the seed roll; a second leave would take the last draw (out
        // of the pitch's range, so it would fail).
        engine::ScriptedRandom random(5);
        random.PushFloat(1.0f).PushFloat(0.0f).PushFloat(0.0f);
        engine::ScopedRandomSource scoped(random);
        c.OnFrame();  // the stay is over
        ASSERT_TRUE(c.flyAway);
        // A further update and a direct call both find the crow already leaving and must take no
        // draw, play no sound and leave no seed.
        c.OnFrame();
        c.Leave();
        EXPECT_EQ(random.pendingFloats(), 1u);
    }
    EXPECT_EQ(sound.oneShotCount(), before + 1);
    EXPECT_EQ(f.m.itemsToCarry.size(), waiting + 1);
    const Vec3 from = c.targetPos;
    f.farm.Step(6);
    EXPECT_EQ(c.anim->GetInteger("fly"), 5);
    // The climb tilts the crow by the opposite of its starting angle: -20 degrees, read as 340,
    // for one from the right, and 20 for one from the left.
    EXPECT_NEAR(c.transform().localEulerAngles().z, std::fmod(-c.maxRot + 360.0f, 360.0f), 1e-3f);
    const Vec3 flying = c.transform().position();
    EXPECT_GT(flying.y, from.y);
    // It flies on in the direction it came in: a flipped crow arrived from the left and leaves to
    // the right, and the other way round.
    EXPECT_TRUE(c.rend->flipX() ? flying.x > from.x : flying.x < from.x);
    EXPECT_EQ(c.rend->sortingLayerName(), "Hovering");
    // Five more seconds, by the end of which the object is destroyed. The crow reference must not
    // be used after this; the Ref can still be asked.
    f.farm.Step(300);
    EXPECT_FALSE(ob);
}

TEST(Crows, ASeedIsLeftForTheWorkersOnlyWhileTheFarmRunsWithChanceSixTenths) {
    CrowFarm f;
    ASSERT_FALSE(f.handler.seedObjectsPossibleToLeave.empty());
    struct Case {
        bool started;
        float draw;
        bool seed;
    };
    // The draw must be strictly below 0.6: 0.59 leaves a seed and 0.6 does not. The last case
    // draws 0, which would win, so the stopped farm is what prevents it.
    for (const Case k : {Case{true, 0.59f, true}, Case{true, 0.6f, false}, Case{false, 0.0f, false}}) {
        f.m.started = k.started;
        const std::size_t waiting = f.m.itemsToCarry.size();
        engine::ScriptedRandom random(5);
        // The float decides whether there is a seed, the integer which one: index 1 of the
        // handler's list, checked below. Without a seed the integer is not needed.
        random.PushFloat(k.draw).PushInt(1);
        {
            engine::ScopedRandomSource scoped(random);
            f.handler.LeaveASeed(Vec3(3.0f, 3.0f, 0.0f));
        }
        ASSERT_EQ(f.m.itemsToCarry.size(), waiting + (k.seed ? 1 : 0)) << k.draw;
        if (!k.seed) continue;
        engine::SceneObject& seed = *f.m.itemsToCarry.back();
        EXPECT_EQ(seed.tag(), Manager::tag_Carry);
        EXPECT_EQ(seed.transform().position(), Vec3(3.0f, 3.0f, 0.0f));
        EXPECT_EQ(seed.GetComponent<ItemRef>()->itemRef, f.handler.seedObjectsPossibleToLeave[1]);
    }
    // The last case left the farm stopped.
    f.m.started = true;
}

// ------------------------------------------------------------------------------ frogs

namespace {

Frog& FrogNamed(TinyFarm& farm, const char* name) {
    // Frogs are looked up by the name of their root object, and that name is passed to Deref for a
    // lookup that finds nothing.
    return *engine::Deref(farm.scene().FindRoot(name), name).GetComponent<Frog>();
}

}  // namespace

TEST(Frogs, OneFacingTheOtherWayHopsTowardsPlusXAUnitAtATime) {
    TinyFarm farm;
    engine::AudioSource& sound = EnableCreatureSound(farm);
    struct Case {
        const char* name;
        float direction;
    };
    for (const Case k : {Case{"Frog 0", 1.0f}, Case{"Frog 1", -1.0f}}) {
        Frog& frog = FrogNamed(farm, k.name);
        EXPECT_EQ(frog.direction, k.direction);
        const Vec3 s = frog.transform().localScale();
        // The sign of the x scale follows the direction, mirroring the sprite; its size equals the
        // y scale, so the frog is not stretched.
        EXPECT_EQ(s.x > 0.0f, k.direction > 0.0f) << k.name;
        EXPECT_NEAR(std::fabs(s.x), s.y, 1e-6f);
        EXPECT_GE(s.y, 0.92f);
        EXPECT_LE(s.y, 1.08f);
        EXPECT_EQ(s.z, 0.0f);
    }
    // Both hop in the same frame: the hop sound is never held back.
    Frog& a = FrogNamed(farm, "Frog 0");
    Frog& b = FrogNamed(farm, "Frog 1");
    // The hop is due at two seconds, and 1.999 plus one frame passes that, so both frogs start in
    // the very next step.
    a.timer = b.timer = 1.999f;
    const float ax = a.transform().position().x, bx = b.transform().position().x;
    const int before = sound.oneShotCount();
    farm.Step();
    EXPECT_EQ(sound.oneShotCount(), before + 2);
    EXPECT_TRUE(a.jumping);
    EXPECT_TRUE(b.jumping);
    // One and a half seconds are enough to finish the hop but too short for the two-second wait
    // before another.
    farm.Step(90);
    EXPECT_FALSE(a.jumping);
    EXPECT_FALSE(b.jumping);
    // Travel goes against the sign of direction: Frog 0, with 1, moves towards smaller x, and Frog
    // 1, with -1, towards larger x.
    EXPECT_NEAR(a.transform().position().x, ax - 1.0f, 1e-5f);
    EXPECT_NEAR(b.transform().position().x, bx + 1.0f, 1e-5f);
    EXPECT_FALSE(a.anim->GetBool("jump"));
    // Each turns round and the next hop brings it back.
    EXPECT_EQ(b.direction, 1.0f);
    EXPECT_GT(b.transform().localScale().x, 0.0f);
    b.timer = 1.999f;
    // One frame to start the hop and ninety to finish it. As b's direction is now 1, it moves one
    // unit to the left, back to bx.
    farm.Step(91);
    EXPECT_NEAR(b.transform().position().x, bx, 1e-5f);
}

TEST(Frogs, AJumpEndsOnlyLateInTheClipAndOnTargetAndRisesOverOthersAboveOne) {
    TinyFarm farm;
    Frog& frog = FrogNamed(farm, "Frog 2");
    engine::Animator& anim = *frog.anim;
    // A height above 1 shows that the curve's value is clamped to 0..1 before it is multiplied, so
    // the body can rise to 1.2.
    frog.jumpHeight = 1.2f;
    struct Case {
        float normalised;
        float offTarget;
        bool ends;
        const char* layer;
    };
    // Ending takes both conditions: 0.97 is on target but too early, 0.99 is late enough but 3
    // units off, and 0.98 on target ends the jump. Only the middle of the clip lifts the frog far
    // enough for the Hovering layer.
    for (const Case k : {Case{0.5f, 0.0f, false, "Hovering"}, Case{0.1f, 0.0f, false, "Default"},
                         Case{0.97f, 0.0f, false, "Default"}, Case{0.99f, 3.0f, false, "Default"},
                         Case{0.98f, 0.0f, true, "Default"}}) {
        frog.jumping = true;
        anim.SetBool("jump", true);
        anim.Play("Jump", 0, k.normalised);
        // A stopped animator keeps the clip at the chosen point, so OnFrame reads exactly the time
        // given in the case.
        anim.SetSpeed(0.0f);
        frog.targetPos = frog.transform().position() + Vec3(k.offTarget, 0.0f, 0.0f);
        frog.OnFrame();
        EXPECT_EQ(!frog.jumping, k.ends) << k.normalised;
        EXPECT_EQ(frog.frogRenderer->sortingLayerName(), k.layer) << k.normalised;
        // The height curve is finished at 82% of the clip, since 1 / 1.2195122 is 0.82. A clip
        // time of 0.5 reads the curve at about 0.61, and anything past 0.82 is held at its end.
        const float t = std::clamp(k.normalised * 1.2195122f, 0.0f, 1.0f);
        EXPECT_NEAR(frog.obToHeightAdjust->localPosition().y, std::clamp(frog.jumpCurve.Evaluate(t), 0.0f, 1.0f) * 1.2f,
                    1e-5f);
    }
    // Held by the scene it does nothing.
    frog.moveOverride = true;
    // Five seconds is well past the hop's wait, so without the override this frog would jump. The
    // last case ended its jump, so a true flag below could only mean a new one.
    frog.timer = 5.0f;
    farm.Step();
    EXPECT_FALSE(frog.jumping);
}

// ------------------------------------------------------------------------------ the catalogue

TEST(CreatureCatalogue, ACreatureOnTwoCropsIsInBothListsOnceInTheOrderCropsFirstAppear) {
    PlantData p1, p2, p3;
    FoundCreatureData a, b;
    a.ID = 0;
    // The first record names p2, p1 and p2 again, the second p3 and p1. Read in turn, the crops
    // first appear as p2, p1, p3; the repeated p2 must not list the creature twice.
    a.allCropsCreatureCanBeFoundOn = {engine::ContentRef<PlantData>::To(&p2), engine::ContentRef<PlantData>::To(&p1),
                                      engine::ContentRef<PlantData>::To(&p2)};
    b.ID = 1;
    b.allCropsCreatureCanBeFoundOn = {engine::ContentRef<PlantData>::To(&p3), engine::ContentRef<PlantData>::To(&p1)};
    const FoundCreatureData* records[] = {&a, &b};
    // Declared after the plants and records, so the component that keeps pointers to them is
    // destroyed first.
    engine::TestWorld world;
    auto& search = world.scene().CreateObject("Search").AddComponent<CreatureSearchManager>();
    search.FillCatalogue(records);
    ASSERT_EQ(search.filledOutCreatureList.size(), 3u);
    EXPECT_EQ(search.filledOutCreatureList[0].key, &p2);
    EXPECT_EQ(search.filledOutCreatureList[1].key, &p1);
    EXPECT_EQ(search.filledOutCreatureList[2].key, &p3);
    using List = std::vector<const FoundCreatureData*>;
    EXPECT_EQ(search.filledOutCreatureList[0].value, List({&a}));
    // Within a crop, creatures keep the order of the records, so a comes before b.
    EXPECT_EQ(search.filledOutCreatureList[1].value, List({&a, &b}));
    EXPECT_EQ(search.filledOutCreatureList[2].value, List({&b}));
    // The dictionary holds the same lists as the ordered catalogue, for lookup by crop.
    EXPECT_EQ(search.creatureDictionary.at(&p1), List({&a, &b}));
    EXPECT_EQ(CreatureSearchManager::instance.Get(), &search);
}

TEST(CreatureCatalogue, TheFarmsCatalogueComesFromContentAndTheHookChangesNothing) {
    TinyFarm farm;
    CreatureSearchManager& search = *CreatureSearchManager::instance;
    ASSERT_EQ(search.allFindableCreatures.size(), 3u);
    const PlantData* cabbage = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Cabbage");
    // Asserted first because at() throws when the crop has no entry.
    ASSERT_EQ(search.creatureDictionary.count(cabbage), 1u);
    EXPECT_EQ(search.creatureDictionary.at(cabbage).size(), 2u);
    for (const FoundCreatureData* c : search.allFindableCreatures) {
        EXPECT_TRUE(c->creaturePrefab.IsValid()) << c->creatureBaseName;
        EXPECT_TRUE(c->cameraPopupImage) << c->creatureBaseName;
        EXPECT_FALSE(c->creatureScientificName.empty());
    }
    const std::size_t objects = farm.scene().FindAll<engine::SpriteRenderer>(true).size();
    const std::size_t entries = search.filledOutCreatureList.size();
    search.SpawnFindableCreature(cabbage, Vec3(2.5f, 2.5f, 0.0f));
    // A frame is run after the call so that anything it had put off until the next update would
    // show in the counts too.
    farm.Step();
    EXPECT_EQ(farm.scene().FindAll<engine::SpriteRenderer>(true).size(), objects);
    EXPECT_EQ(search.filledOutCreatureList.size(), entries);
}

TEST(CreatureCatalogue, ABadRecordIsALoadErrorNamingTheFile) {
    const char* plant = R"({"growthSprites": ["Plant_Test_0"]})";
    struct Case {
        const char* what;
        const char* second;  // a second record, Moth
        const char* fragment;
    };
    // Each second record breaks one rule: a crop that does not exist, a template that does not
    // exist, or the ID 0 that Bee already has. The message must name Moth, the file at fault.
    const Case cases[] = {
        {"unknown crop", R"({"ID": 1, "creaturePrefab": "Creature_Snail", "allCropsCreatureCanBeFoundOn": ["Plant_Nope"]})",
         "Moth"},
        {"unknown template",
         R"({"ID": 1, "creaturePrefab": "Creature_Dragon", "allCropsCreatureCanBeFoundOn": ["Plant_Test"]})", "Moth"},
        {"repeated ID", R"({"ID": 0, "creaturePrefab": "Creature_Snail", "allCropsCreatureCanBeFoundOn": ["Plant_Test"]})",
         "Moth"},
    };
    for (const Case& c : cases) {
        // A new content folder for each case keeps one case's records out of the next.
        TempContent t;
        t.Write("Plants", "Plant_Test", plant);
        // Bee is valid by itself, even with its crop listed twice, so the error has to come from
        // Moth.
        t.Write("Creatures", "Bee",
                R"({"ID": 0, "creaturePrefab": "Creature_Ladybug", "allCropsCreatureCanBeFoundOn": ["Plant_Test", "Plant_Test"]})");
        t.Write("Creatures", "Moth", c.second);
        engine::Content content(t.root());
        try {
            content.LoadAll<FoundCreatureData>("Creatures");
            // Reached only when loading did not throw, which is itself the failure.
            ADD_FAILURE() << c.what << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Valid, the crop listed twice counts once.
    TempContent t;
    t.Write("Plants", "Plant_Test", plant);
    t.Write("Creatures", "Bee",
            R"({"ID": 0, "creaturePrefab": "Creature_Ladybug", "allCropsCreatureCanBeFoundOn": ["Plant_Test", "Plant_Test"]})");
    engine::Content content(t.root());
    const auto records = content.LoadAll<FoundCreatureData>("Creatures");
    ASSERT_EQ(records.size(), 1u);
    engine::TestWorld world;
    auto& search = world.scene().CreateObject("Search").AddComponent<CreatureSearchManager>();
    search.FillCatalogue(records);
    ASSERT_EQ(search.filledOutCreatureList.size(), 1u);
    EXPECT_EQ(search.filledOutCreatureList[0].value.size(), 1u);
}

TEST(CreatureScene, ATemplateWithoutItsCreatureOrCrowsWithoutSeedsIsAnErrorNamingIt) {
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    // The untouched scene has no errors, so the three counted later come from the changes made in
    // between.
    EXPECT_EQ(CheckCreatureScene(farm.scene(), m), 0);
    engine::LogCapture log;
    // The builder adds nothing, so objects made from this template carry no Butterfly. The crow
    // template below is emptied in the same way.
    m.prefabButterfly = engine::Template("PlainMoth", [](engine::SceneObject&) {});
    CrowHandler& crows = *farm.scene().FindFirst<CrowHandler>();
    crows.seedObjectsPossibleToLeave.clear();
    crows.prefabCrow = engine::Template("Pigeon", [](engine::SceneObject&) {});
    // One error for each of the butterfly template, the crow template and the empty seed list: the
    // check carries on after the first problem and returns the count.
    EXPECT_EQ(CheckCreatureScene(farm.scene(), m), 3);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "PlainMoth"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "Pigeon"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "seedObjectsPossibleToLeave"));
}
