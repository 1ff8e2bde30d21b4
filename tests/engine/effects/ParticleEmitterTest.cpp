/*
 * Tests emission, simulation and recording of particles. Emit creates particles at once, while
 * steady emission, ageing and movement happen as the world steps its frames. Tests read the
 * particles back through GetParticles, in the order they were made, and may edit them and hand
 * them back with SetParticles. Where chance would matter, a scripted random source supplies the
 * draws, and a recorder created before the actions keeps a list of what the emitters were asked to
 * do.
 */
#include "engine/effects/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitRecorder.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"

using namespace engine;

namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    TestWorld world;

    // A burst emitter as scenes set them up: no steady rate, not playing on its own.
    ParticleEmitter& Burst(const char* name = "Dust") {
        // Start speed 0 and no shape leave particles where they were emitted and with no velocity,
        // so positions can be compared exactly. Tests that need more switch it on afterwards.
        SceneObject& o = world.scene().CreateObject(name);
        auto& e = o.AddComponent<ParticleEmitter>();
        e.main.playOnAwake = false;
        e.emission.enabled = false;
        e.shape.enabled = false;
        e.main.startSpeed = 0;
        return e;
    }
    std::vector<Particle> Live(const ParticleEmitter& e) {
        // Sized for the most particles the emitter may hold, so none are cut off, then trimmed to
        // the number really copied.
        std::vector<Particle> out(static_cast<std::size_t>(e.main.maxParticles));
        out.resize(static_cast<std::size_t>(e.GetParticles(out)));
        return out;
    }
};

// How the game's burst service drives an emitter: the point in the emitter's space, the shape
// applied, and the colours.
void EmitAt(ParticleEmitter& e, int count, Vec3 worldPoint, const Color* lo = nullptr, const Color* hi = nullptr) {
    EmitParams p;
    p.position = e.transform().InverseTransformPoint(worldPoint);
    p.applyShapeToPosition = true;
    // Two colours are written into the emitter and stay for later bursts. A single colour travels
    // in the parameters and holds for this call only. With neither, the emitter's current start
    // colour applies.
    if (lo && hi) e.main.startColor = ParticleColor(*lo, *hi);
    else if (lo) p.startColor = *lo;
    e.Emit(p, count);
}

}  // namespace

TEST_F(ParticleEmitterTest, BurstColourOverridesOnceWhileTwoColourModePersists) {
    ParticleEmitter& e = Burst();
    e.main.startColor = Color::red();
    ParticleEmitRecorder recorder;

    const Color blue = Color::blue();
    EmitAt(e, 2, {0, 0, 0}, &blue);
    EmitAt(e, 1, {0, 0, 0});
    auto live = Live(e);
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0].startColor, Color::blue());
    EXPECT_EQ(live[1].startColor, Color::blue());
    EXPECT_EQ(live[2].startColor, Color::red());  // the override did not stick
    EXPECT_EQ(e.main.startColor, ParticleColor(Color::red()));

    ScriptedRandom script;
    // One float is drawn per particle as the blend between green and white: 0 gives green, 1 gives
    // white, and 0.5 gives (0.5, 1, 0.5).
    script.PushFloat(0.0f).PushFloat(1.0f).PushFloat(0.5f);
    // The source is replaced only after the first bursts, and for the rest of the scope. The
    // script is declared earlier so that it outlives this.
    ScopedRandomSource use(script);
    const Color green = Color::green(), white = Color::white();
    EmitAt(e, 2, {0, 0, 0}, &green, &white);
    EmitAt(e, 1, {0, 0, 0});  // no colours: the emitter's own, now the two-colour range
    live = Live(e);
    ASSERT_EQ(live.size(), 6u);
    EXPECT_EQ(live[3].startColor, Color::green());
    EXPECT_EQ(live[4].startColor, Color::white());
    EXPECT_EQ(live[5].startColor, Color(0.5f, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(e.main.startColor.mode, ParticleColor::Mode::RandomBetweenTwoColors);

    const auto emits = recorder.Emits();
    ASSERT_EQ(emits.size(), 4u);
    EXPECT_EQ(emits[0].colorSource, ParticleEmitRecord::ColorSource::Override);
    EXPECT_EQ(emits[0].color0, Color::blue());
    EXPECT_EQ(emits[1].colorSource, ParticleEmitRecord::ColorSource::Color);
    EXPECT_EQ(emits[1].color0, Color::red());
    // Record 3 is the burst without colours. It reports the two-colour range because the burst
    // before it changed the emitter.
    EXPECT_EQ(emits[3].colorSource, ParticleEmitRecord::ColorSource::RandomBetweenTwoColors);
    EXPECT_EQ(emits[3].color0, Color::green());
    EXPECT_EQ(emits[3].color1, Color::white());
    EXPECT_EQ(recorder.EmittedCount(e), 6);
}

TEST_F(ParticleEmitterTest, StopEmittingLetsLiveParticlesFinishTheirLifetime) {
    SceneObject& o = world.scene().CreateObject("Steam");
    auto& e = o.AddComponent<ParticleEmitter>();
    e.main.startLifetime = 0.75f;  // a particle lives through 7 frames of 0.1 s after its own
    e.emission.rateOverTime = 10.0f;
    // At 10 per second a frame of 0.1 s makes one particle, so 5 frames make 5. Each starts ageing
    // in the frame after its own.
    world.StepFrames(5, 0.1);  // scene start plays it; 10 per second
    EXPECT_TRUE(e.isPlaying());
    EXPECT_TRUE(e.isEmitting());
    EXPECT_EQ(e.particleCount(), 5);

    e.Stop(ParticleStopBehavior::StopEmitting);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying());  // still playing out
    EXPECT_EQ(e.particleCount(), 5);
    world.StepFrames(5, 0.1);
    // A particle made in frame n is gone in frame n + 8, when its age of 0.8 passes 0.75. By frame
    // 10 those from frames 1 and 2 have ended and those from 3, 4 and 5 remain. The last ends in
    // frame 13, and only then does the emitter count as stopped.
    EXPECT_EQ(e.particleCount(), 3);  // no new ones; the two oldest reached their lifetime
    EXPECT_TRUE(e.isPlaying());
    world.StepFrames(5, 0.1);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(e.isStopped());

    e.Play();  // resumes emission
    world.StepFrames(3, 0.1);
    EXPECT_EQ(e.particleCount(), 3);
    e.Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticleEmitterTest, GetAndSetParticlesRoundTripWithinMaxParticles) {
    ParticleEmitter& e = Burst();
    e.main.maxParticles = 4;
    e.Emit(6);  // two over the limit are not made
    EXPECT_EQ(e.particleCount(), 4);

    std::vector<Particle> buffer(static_cast<std::size_t>(e.main.maxParticles));
    const int n = e.GetParticles(buffer);
    ASSERT_EQ(n, 4);
    // No frame is stepped in this test, so nothing ages or moves and the particles read back can
    // be compared exactly. Particle 2 gets -1.6 * 2 = -3.2.
    for (int i = 0; i < n; ++i) buffer[i].velocity += Vec3(-1.6f * i, 0.15f, 0);  // a wind push
    buffer[3].remainingLifetime = 0.25f;
    e.SetParticles(buffer, n);

    std::vector<Particle> back(4);
    ASSERT_EQ(e.GetParticles(back), 4);
    EXPECT_EQ(back, buffer);
    EXPECT_EQ(back[2].velocity, Vec3(-3.2f, 0.15f, 0));

    // The given particles replace the live ones instead of joining them, so passing 2 leaves 2.
    e.SetParticles(buffer, 2);
    EXPECT_EQ(e.particleCount(), 2);
    std::vector<Particle> many(10, buffer[0]);
    e.SetParticles(many);
    EXPECT_EQ(e.particleCount(), 4);  // kept to maxParticles
    // The count must lie within the buffer, which holds 4. Too long a list is cut to maxParticles,
    // but a count the buffer cannot supply is an error.
    EXPECT_THROW(e.SetParticles(buffer, 5), std::out_of_range);
    EXPECT_THROW(e.SetParticles(buffer, -1), std::out_of_range);
    std::vector<Particle> small(1);
    EXPECT_EQ(e.GetParticles(small), 1);
}

TEST_F(ParticleEmitterTest, SimulationMovesAgesAndFallsInScaledTime) {
    ParticleEmitter& e = Burst();
    e.main.startLifetime = 2.0f;
    e.main.gravity = 1.0f;
    e.Emit(1);
    std::vector<Particle> p = Live(e);
    p[0].velocity = {1, 0, 0};
    e.SetParticles(p);

    world.SetTimeScale(2.0f);
    // A frame of 0.05 s at time scale 2 counts as 0.1 s: the lifetime falls from 2 to 1.9, x moves
    // by 1 * 0.1, and gravity adds its pull for 0.1 s.
    world.StepFrame(0.05);  // 0.1 s of game time
    p = Live(e);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_FLOAT_EQ(p[0].remainingLifetime, 1.9f);
    EXPECT_FLOAT_EQ(p[0].velocity.y, -ParticleEmitter::kGravity * 0.1f);
    EXPECT_FLOAT_EQ(p[0].position.x, 0.1f);

    e.Pause();
    world.StepFrame(0.05);
    EXPECT_EQ(Live(e)[0].remainingLifetime, p[0].remainingLifetime);  // frozen
    e.Play();
    // These 20 frames add 2 s of game time, more than the 1.9 s left.
    world.StepFrames(20, 0.05);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, LocalParticlesFollowTheEmitterWorldOnesStayPut) {
    ParticleEmitter& local = Burst("Local");
    // The trailing underscore keeps this from hiding the fixture's world.
    ParticleEmitter& world_ = Burst("World");
    world_.main.simulationSpace = ParticleSimulationSpace::World;
    for (ParticleEmitter* e : {&local, &world_}) {
        e->transform().SetPosition({10, 0, 0});
        EmitParams p;
        // The point is given in the emitter's space in both modes. With the emitter at x = 10, the
        // world-space one stores 11 and stays there, while the local one stores 1 and is seen at
        // 21 after the move to 20.
        p.position = Vec3(1, 0, 0);
        e->Emit(p, 1);
        e->transform().SetPosition({20, 0, 0});
    }
    EXPECT_EQ(Live(local)[0].position, Vec3(1, 0, 0));
    EXPECT_EQ(local.bounds().center, Vec3(21, 0, 0));
    EXPECT_EQ(Live(world_)[0].position, Vec3(11, 0, 0));
    EXPECT_EQ(world_.bounds().center, Vec3(11, 0, 0));
}

TEST_F(ParticleEmitterTest, ShapesPlaceParticlesAndRingsScaleByXAndZ) {
    ParticleEmitter& e = Burst();
    e.main.startSpeed = 2;
    e.shape.enabled = true;
    e.shape.kind = ParticleShapeKind::Ring;
    e.shape.radius = 1;
    e.shape.scale = {3, 0, 4};  // the hive ring: flat axis y
    ScriptedRandom script;
    // Each vector is a point on the unit ring. Its first part is scaled by scale.x and its second
    // by scale.z, so (1, 0) lands at (3, 0, 0) and (0, 1) at (0, 4, 0).
    script.PushVector({1, 0}).PushVector({0, 1}).PushVector({0, -1});
    ScopedRandomSource use(script);
    e.Emit(2);
    EmitParams at;
    at.position = Vec3(5, 5, 0);
    at.applyShapeToPosition = true;
    e.Emit(at, 1);
    at.applyShapeToPosition = false;
    e.Emit(at, 1);

    const auto p = Live(e);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].position, Vec3(3, 0, 0));
    EXPECT_EQ(p[0].velocity, Vec3(2, 0, 0));  // away from the centre
    EXPECT_EQ(p[1].position, Vec3(0, 4, 0));
    // The third vector (0, -1) becomes an offset of (0, -4, 0), which takes (5, 5, 0) to (5, 1,
    // 0).
    EXPECT_EQ(p[2].position, Vec3(5, 1, 0));  // the shape's offset on top of the given point
    EXPECT_EQ(p[3].position, Vec3(5, 5, 0));  // exactly the given point

    e.shape.enabled = false;
    e.Emit(1);
    EXPECT_EQ(Live(e)[4].velocity, Vec3(0, 2, 0));  // no shape: straight up
}

// An emitter that plays on awake starts with the first frame, not inside AddComponent, which
// leaves time to change its settings first.
TEST_F(ParticleEmitterTest, PlayOnAwakeWaitsForSceneStartAndRecorderSeesStateChanges) {
    ParticleEmitRecorder recorder;
    SceneObject& o = world.scene().CreateObject("Pot");
    auto& steam = o.AddComponent<ParticleEmitter>();
    EXPECT_FALSE(steam.isPlaying());  // set-up time after AddComponent
    auto& dust = Burst();
    world.StepFrame();
    EXPECT_TRUE(steam.isPlaying());
    EXPECT_FALSE(dust.isPlaying());

    steam.Stop();
    o.SetActive(false);
    o.SetActive(true);  // re-activation plays it again
    EXPECT_TRUE(steam.isPlaying());
    dust.Clear();

    std::vector<ParticleEmitRecord::Kind> kinds;
    for (const auto& r : recorder.records()) kinds.push_back(r.kind);
    using K = ParticleEmitRecord::Kind;
    // Switching the object off adds no record of its own, since the emitter was already stopped.
    // Clearing an emitter that holds no particles is still recorded.
    EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Stop, K::Play, K::Clear}));
    EXPECT_EQ(recorder.records()[1].emitterName, "Pot");
}

TEST_F(ParticleEmitterTest, RecorderKeepsTheBurstPointInBothSpaces) {
    ParticleEmitter& e = Burst();
    e.transform().SetPosition({2, 3, 0});
    e.transform().SetLocalScale({2, 2, 1});
    ParticleEmitRecorder recorder;
    EmitAt(e, 5, {4, 5, 0});
    e.Emit(0);  // asked for, nothing made
    const auto emits = recorder.Emits();
    ASSERT_EQ(emits.size(), 2u);
    const ParticleEmitRecord& r = emits[0];
    EXPECT_EQ(r.count, 5);
    EXPECT_TRUE(r.hasPosition);
    EXPECT_TRUE(r.applyShapeToPosition);
    // The emitter stands at (2, 3) with scale 2, so the world point (4, 5) is ((4 - 2) / 2, (5 -
    // 3) / 2) = (1, 1) in its own space.
    EXPECT_EQ(r.localPoint, Vec3(1, 1, 0));
    EXPECT_EQ(r.worldPoint, Vec3(4, 5, 0));
    EXPECT_EQ(e.particleCount(), 5);
    // An emit of 0 leaves a record too, so a test can tell it from a call that was never made.
    EXPECT_EQ(emits[1].count, 0);
}
