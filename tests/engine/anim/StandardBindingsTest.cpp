#include "engine/anim/StandardBindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/effects/Light2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Two walk frames in an atlas bound by name, as content clips find them.
std::shared_ptr<SpriteAtlas> WalkAtlas() {
    static const std::shared_ptr<SpriteAtlas> atlas = [] {
        auto texture = std::make_shared<Texture2D>(32, 16);
        auto a = std::make_shared<SpriteAtlas>("StandardBindingsTestGuy");
        a->Add(Sprite::Create("sbt_walk_0", texture, Rect(0, 0, 16, 16), Vec2(8, 0), 16));
        a->Add(Sprite::Create("sbt_walk_1", texture, Rect(16, 0, 16, 16), Vec2(8, 0), 16));
        return a;
    }();
    SpriteRegistry::Global().AddAtlas(atlas);
    return atlas;
}

TEST(StandardBindings, ClipAnimatesSpriteAlphaAndLightIntensity) {
    const auto atlas = WalkAtlas();
    TestWorld world{0.125};
    SceneObject& guy = world.scene().CreateObject("Guy");
    SpriteRenderer& body = guy.AddComponent<SpriteRenderer>();
    Light2D& lamp = guy.CreateChild("Lamp").AddComponent<Light2D>();
    int spriteChanges = 0;
    body.AddSpriteChangedCallback([&](SpriteRenderer&) { ++spriteChanges; });
    Animator& anim = guy.AddComponent<Animator>();

    // Frames by name at 4 fps (0.25 s each), fading out over the clip while the lamp brightens.
    AnimationClip clip = AnimationClip::SpriteFrames("Walk", 4.0f, {"sbt_walk_0", "sbt_walk_1"}, true);
    clip.floatCurves.push_back({{"", "SpriteRenderer", "color.a"}, CurveInterpolation::Linear, {{0.0f, 1.0f}, {0.5f, 0.0f}}});
    clip.floatCurves.push_back({{"Lamp", "Light2D", "intensity"}, CurveInterpolation::Linear, {{0.0f, 0.0f}, {0.5f, 2.0f}}});
    auto controller = std::make_shared<AnimatorController>("Guy");
    controller->AddState("Walk", controller->AddClip(clip));
    anim.SetController(controller);

    world.StepFrame();  // t = 0.125
    EXPECT_EQ(body.sprite(), atlas->Find("sbt_walk_0"));
    EXPECT_FLOAT_EQ(body.color().a, 0.75f);
    EXPECT_FLOAT_EQ(body.color().r, 1.0f);  // the other channels are left alone
    EXPECT_FLOAT_EQ(lamp.intensity, 0.5f);
    world.StepFrame();  // t = 0.25: the second frame
    EXPECT_EQ(body.sprite(), atlas->Find("sbt_walk_1"));
    EXPECT_FLOAT_EQ(body.color().a, 0.5f);
    EXPECT_FLOAT_EQ(lamp.intensity, 1.0f);
    world.StepFrame();  // t = 0.375: same frame, so no change is reported
    EXPECT_EQ(spriteChanges, 2);
}

TEST(StandardBindings, ImageSpriteAndColourAndKeysOfMissingOrCodeSetSprites) {
    // A missing name warns once per registry lifetime; start from a fresh registry so the
    // warning is this test's to see, whatever ran before.
    SpriteRegistry::Global().Clear();
    TestWorld world{0.125};
    SceneObject& icon = world.scene().CreateObject("Icon");
    Image& image = icon.AddComponent<Image>();
    Animator& anim = icon.AddComponent<Animator>();
    const SpritePtr own = Sprite::Placeholder("sbt_code_set");

    // The first key is resolved by a name no atlas has, the second carries its sprite already.
    AnimationClip clip = AnimationClip::SpriteFrames("Blink", 4.0f, {"sbt_no_such_sprite", "sbt_unused_name"}, true, "Image");
    clip.objectCurves[0].keys[1].value = own;
    clip.floatCurves.push_back({{"", "Image", "color.g"}, CurveInterpolation::Constant, {{0.0f, 0.25f}}});
    auto controller = std::make_shared<AnimatorController>("Icon");
    controller->AddState("Blink", controller->AddClip(clip));

    LogCapture capture;
    anim.SetController(controller);
    world.StepFrame();
    ASSERT_NE(image.sprite(), nullptr);
    EXPECT_TRUE(image.sprite()->isPlaceholder());
    EXPECT_EQ(image.sprite()->name(), "sbt_no_such_sprite");
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "sbt_no_such_sprite"));
    EXPECT_FLOAT_EQ(image.color().g, 0.25f);
    world.StepFrame();
    EXPECT_EQ(image.sprite(), own);
}

}  // namespace
}  // namespace engine
