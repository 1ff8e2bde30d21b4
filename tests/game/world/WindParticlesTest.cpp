// The main-thread wind and what it pushes: the push at a point for both directions, the drift
// of the cloud direction, an emitter's particles pushed every frame; and the liquid in a sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Perlin.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/world/LiquidFillController.h"
#include "game/world/WindAffectedParticles.h"
#include "game/world/WindSystem.h"

using engine::Vec3;

namespace {

// Checks the wind against a formula worked out separately, then its effect on an emitter's
// particles, and after that the liquid held in a sprite. Each small world steps one frame in its
// constructor, so the components have started before a test touches them. The wind's settings are
// fixed only after that frame, because its start draws a direction of its own. From there the
// tests either call the components directly, with time standing still, or step frames and read
// what was written to fields and materials.
struct WindWorld {
    engine::TestWorld world;
    WindSystem& wind = world.scene().CreateObject("Wind").AddComponent<WindSystem>();
    WindWorld() {
        world.StepFrame();
        wind.baseWindStrength = 0.3f;
        wind.windStrength = 1.2f;
        wind.noiseScale = 0.17f;
        wind.gustStrength = 0.9f;
        wind.gustMinRot = 1.0f;
        wind.gustMaxRot = 6.0f;
        wind.noiseMovementSpeed = 0.5f;
        wind.windAngle = 40.0f;
        wind.cloudWindAngle = 100.0f;
    }
};

// The push worked out by hand from the noise field.
Vec3 HandPush(const WindSystem& w, Vec3 p, float t, float scale, float angleDeg) {
    // Both noise samples travel with time. The first moves the same way on both axes; the gust
    // sample moves at half speed, forward in x and backward in y, so the two patterns slide across
    // each other.
    const float m = w.noiseMovementSpeed * t;
    const float n = engine::Perlin::Noise(m + p.x * w.noiseScale, m + p.y * w.noiseScale);
    const float g = engine::Perlin::Noise(0.5f * m + p.x * w.gustStrength, p.y * w.gustStrength - 0.5f * m);
    const float s01 = std::clamp(g, 0.0f, 1.0f);
    // Smoothstep between the two gust limits: noise 0 gives 1, noise 0.5 gives 3.5 and noise 1
    // gives 6 with the settings above. The curve is flat at both ends, so gusts ease in and out.
    const float gust = w.gustMinRot + (w.gustMaxRot - w.gustMinRot) * s01 * s01 * (3.0f - 2.0f * s01);
    // The two scale factors cancel between 1 and 5, so the push is the same there. Outside that
    // range they do not: scale 20 gives 0.2 * 20 = 4 times the push, and scale 0.5 gives half. The
    // result is then turned from degrees to radians.
    const float s = (w.baseWindStrength + gust * n * w.windStrength) * std::clamp(1.0f / scale, 0.2f, 1.0f) * scale *
                    3.14159265f / 180.0f;
    const float a = angleDeg * 3.14159265f / 180.0f;
    return Vec3(std::cos(a) * s, std::sin(a) * s, 0.0f);
}

}  // namespace

TEST(Wind, ThePushAtAPointFollowsTheWindOrTheCloudDirection) {
    WindWorld w;
    struct Case {
        Vec3 at;
        float t, scale;
        bool slow;
        float angle;
    };
    // The slow rows follow the cloud direction turned back by 210 degrees, here 100 - 210 = -110,
    // and the others the wind's own 40. Scales 20, 1 and 0.5 cover the lower clamp, the unclamped
    // value and the upper clamp.
    const Case cases[] = {
        {Vec3(3.2f, -1.7f, 0.0f), 12.5f, 20.0f, false, 40.0f},
        {Vec3(-8.0f, 4.4f, 0.0f), 3.0f, 1.0f, false, 40.0f},
        {Vec3(3.2f, -1.7f, 0.0f), 12.5f, 20.0f, true, 100.0f - 210.0f},
        {Vec3(0.5f, 0.25f, 0.0f), 0.0f, 0.5f, true, 100.0f - 210.0f},
    };
    for (const Case& c : cases) {
        const Vec3 got = w.wind.GetWindMoveAtPosition(c.at, c.t, c.scale, c.slow);
        const Vec3 want = HandPush(w.wind, c.at, c.t, c.scale, c.angle);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << c.t << " " << c.slow;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << c.t << " " << c.slow;
        EXPECT_EQ(got.z, 0.0f);
        // The static call must give exactly the same vector as the component, which shows that it
        // goes through the current instance with the same arguments.
        EXPECT_EQ(WindSystem::GrabWindForMovement(c.at, c.t, c.scale, c.slow), got);
    }
}

TEST(Wind, TheSceneStartDrawsADirectionAndTheCloudDirectionWrapsPast180) {
    WindWorld w;
    EXPECT_EQ(WindSystem::instance.Get(), &w.wind);
    EXPECT_EQ(WindSystem::GustScale(), w.wind.gustStrength);
    w.wind.directionChangeSpeed = 60.0f;
    // Half a degree below the limit, so one frame carries it over: with a frame of 1/60 s it moves
    // by 1 degree to 180.5 and wraps to -179.5.
    w.wind.cloudWindAngle = 179.5f;
    const float angle = w.wind.windAngle;
    w.world.StepFrame();
    EXPECT_NEAR(w.wind.cloudWindAngle, 179.5f + 60.0f * engine::Time::delta() - 360.0f, 1e-3f);
    // The wind's own direction drifts by at most a degree a frame, unwrapped.
    EXPECT_LE(std::fabs(w.wind.windAngle - angle), 1.0f);
    w.wind.debugPerFrame = true;
    w.world.StepFrame();
    EXPECT_FALSE(WindSystem::DebugPerFrame());
}

TEST(Wind, AnEmittersParticlesArePushedEveryFrame) {
    WindWorld w;
    engine::SceneObject& ob = w.world.scene().CreateObject("Dust");
    auto& emitter = ob.AddComponent<engine::ParticleEmitter>();
    // The emitter must not start by itself, or its own particles would mix with the two placed by
    // hand.
    emitter.main.playOnAwake = false;
    // Set before the first frame, because the component sizes its particle buffer from this limit
    // when it starts.
    emitter.main.maxParticles = 8;
    auto& push = ob.AddComponent<WindAffectedParticles>();
    w.world.StepFrame();
    ASSERT_EQ(push.particleSys.Get(), &emitter);
    EXPECT_EQ(push.particles.size(), 8u);
    std::vector<engine::Particle> start(2);
    start[0].position = Vec3(1.0f, 2.0f, 0.0f);
    // The particles need lifetime left to count as alive; the second one gets the same by being
    // copied from the first.
    start[0].remainingLifetime = start[0].startLifetime = 5.0f;
    start[1] = start[0];
    start[1].position = Vec3(-3.0f, 0.5f, 0.0f);
    // A starting velocity on one particle shows that the push is added to what is there and does
    // not replace it.
    start[1].velocity = Vec3(0.2f, 0.1f, 0.0f);
    emitter.SetParticles(start);
    // Called directly, with no frame between, so neither the time nor the positions change and
    // both calls add the same push. That is why the result below is exactly twice one push.
    push.OnFrame();
    push.OnFrame();
    std::vector<engine::Particle> now(2);
    ASSERT_EQ(emitter.GetParticles(now), 2);
    for (int i = 0; i < 2; ++i) {
        const Vec3 wind = w.wind.GetWindMoveAtPosition(start[i].position, engine::Time::time(), 1.0f, false);
        // The wind's x is turned round and strengthened, its y cut to 0.15: a wind of (0.01, 0.01)
        // adds (-0.016, 0.0015) to the velocity on each call.
        const Vec3 once(wind.x * -1.6f, wind.y * 0.15f, 0.0f);
        EXPECT_NEAR(now[i].velocity.x, start[i].velocity.x + 2.0f * once.x, 1e-6f);
        EXPECT_NEAR(now[i].velocity.y, start[i].velocity.y + 2.0f * once.y, 1e-6f);
    }
}

namespace {

// The renderer is added before the controller, and the frame in the constructor lets the
// controller start and put its own material on that renderer.
struct LiquidWorld {
    engine::TestWorld world;
    engine::SceneObject& ob = world.scene().CreateObject("Jar");
    engine::SpriteRenderer& rend = ob.AddComponent<engine::SpriteRenderer>();
    LiquidFillController& liquid = ob.AddComponent<LiquidFillController>();
    LiquidWorld() { world.StepFrame(); }
};

}  // namespace

TEST(Liquid, ItsMaterialIsTheLiquidShadersOwnAndTheSettersClamp) {
    LiquidWorld w;
    ASSERT_TRUE(w.liquid.liquidMaterial);
    EXPECT_EQ(w.rend.sharedMaterial(), w.liquid.liquidMaterial);
    EXPECT_EQ(w.liquid.liquidMaterial->shader()->name(), "Custom/JigglyBlobbySprite");
    EXPECT_FLOAT_EQ(w.liquid.liquidMaterial->GetFloat("_PixelsPerUnit"), 16.0f);
    struct Case {
        void (LiquidFillController::*set)(float);
        float LiquidFillController::*field;
        float in, want;
    };
    // Each row pairs a setter with the field it writes, so one loop covers them all: 1.5 is cut to
    // 1, -0.2 is raised to 0, and 0.4 passes unchanged.
    const Case cases[] = {
        {&LiquidFillController::SetFillLevel, &LiquidFillController::fillLevel, 1.5f, 1.0f},
        {&LiquidFillController::SetFillLevel, &LiquidFillController::fillLevel, -0.2f, 0.0f},
        {&LiquidFillController::SetTransparency, &LiquidFillController::liquidTransparency, 2.0f, 1.0f},
        {&LiquidFillController::SetSpriteAlpha, &LiquidFillController::spriteAlpha, -1.0f, 0.0f},
        {&LiquidFillController::SetSpriteAlpha, &LiquidFillController::spriteAlpha, 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        (w.liquid.*c.set)(c.in);
        EXPECT_FLOAT_EQ(w.liquid.*c.field, c.want) << c.in;
    }
    w.liquid.SetFillLevel(0.3f);
    // The setter's value is looked for in the material only after a frame has run, since that is
    // when the controller hands its fields to the shader.
    w.world.StepFrame();
    EXPECT_FLOAT_EQ(w.liquid.liquidMaterial->GetFloat("_FillLevel"), 0.3f);
    EXPECT_FLOAT_EQ(w.liquid.liquidMaterial->GetFloat("_BubbleCount"), 5.0f);
    // This extra owner keeps the material's memory alive after its object is gone, so it can still
    // be asked whether it was destroyed.
    std::shared_ptr<engine::Material> mat = w.liquid.liquidMaterial;
    w.world.scene().Destroy(w.ob);
    w.world.StepFrame();
    EXPECT_TRUE(mat->IsDestroyed());
}

TEST(Liquid, AnimatingWithNoDurationReachesTheTargetAtOnceAndTwoAnimationsBothWrite) {
    LiquidWorld w;
    w.liquid.fillLevel = 0.2f;
    // No frame is stepped before the check, so the routine must write its target in the part that
    // runs as soon as it is started.
    w.liquid.StartRoutine(w.liquid.AnimateFillTo(0.9f, 0.0f));
    EXPECT_FLOAT_EQ(w.liquid.fillLevel, 0.9f);

    // A long one to 0 and, started after it, a short one to 1: once the short one has ended,
    // the long one still writes its own level every frame.
    w.liquid.fillLevel = 0.5f;
    w.liquid.StartRoutine(w.liquid.AnimateFillTo(0.0f, 2.0f));
    w.liquid.StartRoutine(w.liquid.AnimateFillTo(1.0f, 0.2f));
    // While both run, the one started later writes last in each frame, so the level rises towards
    // 1. With frames of 1/60 s these five take about 0.08 s, well inside the short one's 0.2.
    w.world.StepFrames(5);
    EXPECT_GT(w.liquid.fillLevel, 0.5f);
    // After 35 frames, about 0.58 s, only the long one still writes. It works from its own start
    // and elapsed time, so the level drops from 1 back to its falling course instead of going on
    // from where the short one ended.
    w.world.StepFrames(30);
    EXPECT_LT(w.liquid.fillLevel, 0.5f);
    w.world.StepFrames(120);
    EXPECT_FLOAT_EQ(w.liquid.fillLevel, 0.0f);
}

TEST(Liquid, APausedFrameLeavesTheSloshANumber) {
    LiquidWorld w;
    w.world.StepFrame();
    // Moved just before the pause, so the next frame sees a distance covered in no time; dividing
    // 1 by a delta of 0 would give infinity and spoil every smoothed value after it.
    w.ob.transform().SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    engine::Time::SetTimeScale(0.0f);
    w.world.StepFrames(2);
    // The time scale is shared by everything that reads the clock, so it goes back to 1 both for
    // the frame below and for later tests.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(std::isfinite(w.liquid.smoothedVelocity.x));
    w.world.StepFrame();
    EXPECT_TRUE(std::isfinite(w.liquid.smoothedVelocity.x));
    // The move made around the pause still shows up as a slosh to the right once time runs again,
    // so the guard against a zero delta does not lose it.
    EXPECT_GT(w.liquid.smoothedVelocity.x, 0.0f);
    const engine::Vec4 v = w.liquid.liquidMaterial->GetVector("_Velocity");
    EXPECT_FLOAT_EQ(v.x, w.liquid.smoothedVelocity.x * w.liquid.curveIntensity);
}
