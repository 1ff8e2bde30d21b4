/*
 * Sets up the world's light, weather and wind. One table of sky keys becomes the looping day clip,
 * which an animator plays onto the global light and whose two events mark nightfall and dawn for
 * the lamps. The check functions throw while the scene is being built, so a clip or object that
 * lacks what the lights need is reported at once. Lamps are added to buildings separately, and the
 * rain, fog and plant shaking are handed to their own components.
 */
#include "game/scene/WorldScene.h"

#include <stdexcept>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/effects/Light2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/world/CloudLight.h"
#include "game/world/DayNightHandler.h"
#include "game/world/LightController.h"
#include "game/world/PlantShakeManager.h"
#include "game/world/RainShower.h"
#include "game/world/WeatherFogController.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kCycleSeconds = 720.0f;
constexpr float kDusk = 456.0f;  // night runs from here to dawn: a third of the cycle
// Night lasts 696 - 456 = 240 of the 720 seconds. Both moments fall inside a colour change: dusk
// between the keys at 430 and 470, dawn between those at 660 and 700.
constexpr float kDawn = 696.0f;

// The global light through the day: time, colour and intensity.
struct SkyKey {
    float time;
    Color color;
    float intensity;
};
// Keys must stay in rising time. The last one, at the cycle's end, repeats the first, so the light
// does not jump when the day starts over.
constexpr SkyKey kSky[] = {
    {0.0f, Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f},         // morning
    {360.0f, Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f},       // noon into the afternoon
    {430.0f, Color(1.0f, 0.74f, 0.52f, 1.0f), 0.86f},    // dusk
    {470.0f, Color(0.46f, 0.52f, 0.82f, 1.0f), 0.52f},   // night
    {660.0f, Color(0.4f, 0.46f, 0.78f, 1.0f), 0.46f},
    {700.0f, Color(1.0f, 0.78f, 0.74f, 1.0f), 0.8f},     // dawn
    {kCycleSeconds, Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f},
};

// Makes one curve from the table, with the function picking the number to animate. The binding
// finds its target by name, so "GlobalLight" must match the child made in BuildDayNight.
engine::FloatCurve SkyCurve(const char* property, float (*value)(const SkyKey&)) {
    engine::FloatCurve curve;
    curve.binding = engine::AnimationBinding{"GlobalLight", "Light2D", property};
    for (const SkyKey& k : kSky) curve.keys.push_back(engine::FloatKey{k.time, value(k)});
    return curve;
}

engine::Template FireflyTemplate() {
    return engine::Template("Firefly", [](SceneObject& root) {
        auto& body = root.AddComponent<engine::SpriteRenderer>();
        body.SetSprite(SpriteNamed("Firefly"));
        body.SetSortingLayerName("Hovering");
        body.SetSortingOrder(150);
        auto& glow = root.CreateChild("Glow").AddComponent<engine::Light2D>();
        glow.color = Color(0.8f, 1.0f, 0.45f, 1.0f);
        // The glow starts almost dark and very small, leaving the firefly's sprite as the visible
        // part until something raises it.
        glow.intensity = 0.01f;
        glow.pointLightInnerRadius = 0.05f;
        glow.pointLightOuterRadius = 0.1f;
    });
}

}  // namespace

// The clip is built on the first call and shared from then on. It is const because all holders see
// the same object.
std::shared_ptr<const engine::AnimationClip> DayNightClip() {
    static const std::shared_ptr<const engine::AnimationClip> clip = [] {
        auto c = std::make_shared<engine::AnimationClip>("dayNightClip", kCycleSeconds, true);
        c->frameRate = 12.0f;
        // Each colour channel is a curve of its own; alpha has none, since it is 1 in all the
        // keys.
        c->floatCurves.push_back(SkyCurve("color.r", [](const SkyKey& k) { return k.color.r; }));
        c->floatCurves.push_back(SkyCurve("color.g", [](const SkyKey& k) { return k.color.g; }));
        c->floatCurves.push_back(SkyCurve("color.b", [](const SkyKey& k) { return k.color.b; }));
        c->floatCurves.push_back(SkyCurve("intensity", [](const SkyKey& k) { return k.intensity; }));
        // CheckDayNightClip looks for these two operation names, so a rename has to be made in
        // both places.
        c->events.push_back(engine::AnimationEvent{kDusk, "StartLights", {}});
        c->events.push_back(engine::AnimationEvent{kDawn, "StopLights", {}});
        c->Validate();
        return c;
    }();
    return clip;
}

// Throws with the object's name in the message when the clip could not run the lamps. It takes any
// clip, not just the one built above.
void CheckDayNightClip(const engine::AnimationClip& clip, std::string_view object) {
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error("BuildDayNight() : " + std::string(object) + ": " + why);
    };
    // Written as a negated comparison so that a NaN rate fails as well as zero and negative ones.
    if (!(clip.frameRate > 0.0f)) fail("the cycle clip's frame rate must be above 0 (the lamps' delays divide by it)");
    bool dusk = false, dawn = false;
    // The flags only ever turn on, so the order of the events and repeated ones do not matter.
    for (const engine::AnimationEvent& e : clip.events) {
        dusk = dusk || e.operation == "StartLights";
        dawn = dawn || e.operation == "StopLights";
    }
    if (!dusk || !dawn) fail("the cycle clip needs both its StartLights and StopLights events");
}

// With firstChild set, the light must be on the first child itself; one on a second child or a
// grandchild does not count. Otherwise a light anywhere in the object's tree will do.
void CheckHasLight(const SceneObject& ob, bool firstChild) {
    const engine::Light2D* light = nullptr;
    if (firstChild) {
        if (ob.transform().childCount() > 0) light = ob.transform().GetChild(0).object().GetComponent<engine::Light2D>();
    } else {
        light = ob.GetComponentInChildren<engine::Light2D>(true);
    }
    if (!light)
        throw std::runtime_error(ob.name() + (firstChild ? ": its first child carries no 2D light" : ": it carries no 2D light"));
}

// Turns the holder into a lamp: a light child, dark at first, and the controller that works it.
// The position is local to the holder.
void AddLamp(SceneObject& holder, float intensity, float outerRadius, Vec3 at) {
    // The light comes first among the children: the controller takes its first child's light.
    SceneObject& lightOb = holder.CreateChild("Light");
    lightOb.transform().SetLocalPosition(at);
    // A count above 1 means the holder already had children, so the new light is moved ahead of
    // them.
    if (holder.transform().childCount() > 1) lightOb.transform().SetSiblingIndex(0);
    auto& light = lightOb.AddComponent<engine::Light2D>();
    light.color = Color(1.0f, 0.82f, 0.5f, 1.0f);
    light.intensity = intensity;
    // The full-strength core is 15 percent of the reach: the lantern's 2.6 gives 0.39.
    light.pointLightInnerRadius = outerRadius * 0.15f;
    light.pointLightOuterRadius = outerRadius;
    // Dark until a nightfall (or a placing at night) fades it on.
    light.SetEnabled(false);
    // Added once the light is in first place, so the controller can find it from the start.
    holder.AddComponent<LightController>();
    CheckHasLight(holder, true);
}

// Hangs a lantern on the building, with the lamp on the lantern's own object, so the building's
// other children do not affect which child comes first.
void AddLantern(SceneObject& building) {
    SceneObject& lantern = building.CreateChild("Lantern");
    lantern.transform().SetLocalPosition(Vec3(0.38f, 0.05f, 0.0f));
    auto& picture = lantern.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(SpriteNamed("Lantern"));
    picture.SetSortingOrder(2);
    AddLamp(lantern, 1.0f, 2.6f, Vec3(0.0f, -0.2f, 0.0f));
}

void BuildDayNight(engine::Scene& scene) {
    SceneObject& ob = scene.CreateObject("DayNightHandler");
    const std::shared_ptr<const engine::AnimationClip> clip = DayNightClip();
    // The clip is checked before the animator or handler receives it, so a bad one stops the build
    // here.
    CheckDayNightClip(*clip, ob.name());
    auto controller = std::make_shared<engine::AnimatorController>("DayNight");
    controller->AddFloat("cloudIntensity", 0.0f);
    controller->AddState("DayNight", clip);
    // The light is a child because the clip's curves are bound to the name "GlobalLight" below the
    // animator's object.
    auto& light = ob.CreateChild("GlobalLight").AddComponent<engine::Light2D>();
    light.lightType = engine::Light2DKind::Global;
    auto& animator = ob.AddComponent<engine::Animator>();
    animator.SetController(controller);
    auto& handler = ob.AddComponent<DayNightHandler>();
    // The handler gets the very clip the animator plays, so times it reads from it agree with the
    // light on screen.
    handler.dayNightClip = clip;
    handler.fireflyTemplate = FireflyTemplate();
    // Checks the template's prototype, so a firefly without a light is reported now and not when
    // the first one is made.
    CheckHasLight(handler.fireflyTemplate.prototype(), false);
    auto& clouds = ob.AddComponent<CloudLight>();
    clouds.anim = engine::Ref<engine::Animator>(animator);
    clouds.globalLight = engine::Ref<engine::Light2D>(light);
}

void BuildWeatherAndWind(engine::Scene& scene, Manager& m) {
    // The rain rides on the camera, hidden until it rains.
    if (engine::Transform* cameraT = m.cameraTransform.Get()) {
        // This part is skipped when the Manager has no camera transform; RainParticles is then
        // left as it was. As a child of the camera, the rain follows the view without code of its
        // own.
        SceneObject& rain = cameraT->object().CreateChild("RainParticles");
        auto& shower = rain.AddComponent<RainShower>();
        shower.streak = SpriteNamed("Rain_Streak");
        shower.splashOpen = SpriteNamed("Rain_Splash_0");
        shower.splashWide = SpriteNamed("Rain_Splash_1");
        rain.SetActive(false);
        m.RainParticles = engine::Ref<SceneObject>(rain);
    }

    // The fog veil over the world, under the interface.
    SceneObject& fogCanvas = scene.CreateObject<engine::RectTransform>("FogOverlay");
    fogCanvas.AddComponent<engine::Canvas>().SetSortingOrder(-1);
    auto& scaler = fogCanvas.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Vec2(1920.0f, 1080.0f));
    engine::RectTransform& veilRect = UiRect(fogCanvas, "Fog", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f));
    // Anchors on the corners with no extra size make the veil exactly as large as the canvas at
    // any resolution.
    veilRect.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    veilRect.SetSizeDelta(Vec2(0.0f, 0.0f));
    auto& veil = veilRect.object().AddComponent<engine::RawImage>();
    // The veil covers the whole screen, so it must let the pointer through or it would take clicks
    // meant for the world.
    veil.SetRaycastTarget(false);
    auto& fog = fogCanvas.AddComponent<WeatherFogController>();
    // The material is made fresh for this controller, so changing its values does not touch
    // another user of the fog shader.
    fog.fogMaterialRef = std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kFog));
    fog.rawImag = engine::Ref<engine::RawImage>(veil);
    // Both strengths start at zero, so the scene opens without fog.
    fog.fogStrength = 0.0f;
    fog.baseOverlayStrength = 0.0f;

    scene.CreateObject("PlantShakeManager").AddComponent<PlantShakeManager>();
}
