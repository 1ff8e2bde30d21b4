/*
 * Sets up the farm's ambient life: the leaf and butterfly templates go to the manager, the crow's
 * to a new CrowHandler, and three frogs are placed straight into the scene. Each animated kind
 * shares one controller, built on first use and const from then on. The dust emitters must already
 * be on the manager when BuildCreatures runs, or they get no wind. CheckCreatureScene comes last
 * and only reports, so a fault doesn't stop the scene from being built.
 */
#include "game/scene/CreatureScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Curve.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/Item.h"
#include "game/world/Butterfly.h"
#include "game/world/Crow.h"
#include "game/world/CrowHandler.h"
#include "game/world/Frog.h"
#include "game/world/WindAffectedParticles.h"
#include "game/world/WindSystem.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::SceneObject;
using engine::Vec3;

constexpr const char* kAloftLayer = "Hovering";
constexpr const char* kGroundLayer = "Default";
constexpr float kButterflyRest = 2.0f;
const engine::Color kLeafShadow(0.12f, 0.09f, 0.15f, 0.35f);
constexpr float kCrowSpawnRate = 90.0f;
constexpr float kCrowRadius = 0.3f;
constexpr const char* kStarterSeeds[] = {"wheat_seed", "barley_seed", "oats_seed"};

engine::SpriteRenderer& Sprite(SceneObject& ob, const std::string& sprite, const char* layer, int order = 0) {
    auto& r = ob.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(engine::SpriteRegistry::Global().GetSprite(sprite));
    r.SetSortingLayerName(layer);
    r.SetSortingOrder(order);
    return r;
}

// Numbers the frames from 0, so Frames("Crow_Sit", 2) gives Crow_Sit_0 and Crow_Sit_1. A count of
// 0 gives an empty list.
std::vector<std::string> Frames(const std::string& sheet, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(sheet + "_" + std::to_string(i));
    return names;
}

// Takes the clip by value so that it can be checked and then moved into the controller. AddClip
// comes before AddState because the state holds what AddClip returns. Events have to be on the
// clip before this call, as with the butterfly's flap.
void AddState(AnimatorController& c, const std::string& name, AnimationClip clip) {
    clip.Validate();
    engine::AnimatorState state;
    state.name = name;
    state.clip = c.AddClip(std::move(clip));
    c.AddState(std::move(state));
}

// ---- the falling leaf: the plant's bit, tinted, with its dark copy on the ground as first
// child. Without a sprite of its own, the pool's warm-up leaves show nothing.
engine::Template ParticleTemplate() {
    return engine::Template("SpriteParticle", [](SceneObject& root) {
        auto& leaf = root.AddComponent<engine::SpriteRenderer>();
        leaf.SetSortingLayerName(kAloftLayer);
        leaf.SetSortingOrder(5);
        SceneObject& shadow = root.CreateChild("Shadow");
        auto& dark = shadow.AddComponent<engine::SpriteRenderer>();
        dark.SetSortingLayerName(kGroundLayer);
        // Under the frogs and their shadows, which use orders 1 and 0 on this same layer.
        dark.SetSortingOrder(-1);
        dark.SetColor(kLeafShadow);
    });
}

// ---- the butterfly: white wings the spawn tints, flapping with a soft blip.
std::shared_ptr<const AnimatorController> ButterflyController() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        auto controller = std::make_shared<AnimatorController>("Butterfly");
        // Two frames at 8 a second make a loop of 0.25 s, so the event at time 0 comes round four
        // times a second at normal speed.
        AnimationClip flap = AnimationClip::SpriteFrames("Flap", 8.0f, Frames("Butterfly_Wings", 2), true);
        flap.events.push_back({0.0f, "WingFlapSound", {}});
        AddState(*controller, "Flap", std::move(flap));
        controller->SetDefaultState("Flap");
        return controller;
    }();
    return c;
}

engine::Template ButterflyTemplate() {
    return engine::Template("Butterfly", [](SceneObject& root) {
        // The flap's own first frame, so the wings have a picture before the Animator has run.
        Sprite(root, "Butterfly_Wings_0", kAloftLayer, 6);
        root.AddComponent<engine::Animator>().SetController(ButterflyController());
        root.AddComponent<Butterfly>().animTime = kButterflyRest;
    });
}

// ---- the crow: one state per "fly" stage, a ground shadow and a trigger that wakes on landing.
std::shared_ptr<const AnimatorController> CrowController() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        auto controller = std::make_shared<AnimatorController>("Crow");
        // Starts at 1 to agree with the default state, Glide. A start of 0 would match the Sit
        // transition and pull a new crow out of its glide.
        controller->AddInt("fly", 1);
        // Each row ties a value of "fly" to a state. There is no row for 4, so that value matches
        // no condition and the crow keeps the state it was in.
        const struct {
            int fly;
            const char* state;
            std::vector<std::string> frames;
            float fps;
        } stages[] = {
            {0, "Sit", Frames("Crow_Sit", 2), 1.5f},
            {1, "Glide", {"Crow_Glide"}, 1.0f},
            {2, "Flap", Frames("Crow_Fly", 2), 5.0f},
            {3, "Land", Frames("Crow_Land", 2), 6.0f},
            {5, "TakeOff", Frames("Crow_Fly", 2), 10.0f},
        };
        for (const auto& s : stages) {
            // TakeOff reuses Flap's two pictures at 10 frames a second instead of 5, so a wing
            // beat takes 0.2 s rather than 0.4 s.
            AddState(*controller, s.state, AnimationClip::SpriteFrames(s.state, s.fps, s.frames, true));
            // The source state is left empty so that a stage is chosen by its number and not by
            // the stage before it. The condition takes a float even for an int parameter; whole
            // numbers this small convert exactly, so Equals still matches.
            controller->AddTransition("", s.state, {AnimatorCondition{"fly", AnimatorConditionMode::Equals, static_cast<float>(s.fly)}});
        }
        controller->SetDefaultState("Glide");
        return controller;
    }();
    return c;
}

engine::Template CrowTemplate() {
    return engine::Template("Crow", [](SceneObject& root) {
        auto& crow = root.AddComponent<Crow>();
        // The Crow is given its parts as references while they are made, so a part that is
        // replaced or moved here must be wired up again.
        crow.rend = engine::Ref<engine::SpriteRenderer>(Sprite(root, "Crow_Glide", kAloftLayer, 6));
        auto& anim = root.AddComponent<engine::Animator>();
        anim.SetController(CrowController());
        crow.anim = engine::Ref<engine::Animator>(anim);
        SceneObject& shadow = root.CreateChild("Shadow");
        shadow.transform().SetLocalPosition(Vec3(0.0f, 0.02f, 0.0f));
        crow.shadowTransform = engine::Ref<engine::Transform>(shadow.transform());
        crow.shadowRend = engine::Ref<engine::SpriteRenderer>(Sprite(shadow, "Crow_Shadow", kGroundLayer, -1));
        auto& circle = root.AddComponent<engine::CircleCollider>();
        circle.SetRadius(kCrowRadius);
        // Raised by its own radius, the circle spans 0 to 0.6 above the crow's position and
        // touches the ground point with its lower edge.
        circle.SetOffset(engine::Vec2(0.0f, kCrowRadius));
        circle.SetIsTrigger(true);
        circle.SetEnabled(false);
        crow.col = engine::Ref<engine::CircleCollider>(circle);
    });
}

// ---- the frogs: sit, then a jump whose clip the body's rise follows.
std::shared_ptr<const AnimatorController> FrogController() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        auto controller = std::make_shared<AnimatorController>("Frog");
        controller->AddBool("jump", false);
        AddState(*controller, "Idle", AnimationClip::SpriteFrames("Idle", 1.5f, Frames("Frog_Idle", 2), true));
        // Three frames over the hop's 0.92 s: the rise ends (82 % of the clip) as the frog lands.
        AddState(*controller, "Jump", AnimationClip::SpriteFrames("Jump", 3.0f / 0.9167f, Frames("Frog_Jump", 3), false));
        controller->SetDefaultState("Idle");
        controller->AddTransition("Idle", "Jump", {AnimatorCondition{"jump", AnimatorConditionMode::If, 0.0f}});
        // Jump is left only when "jump" goes false; the end of the clip triggers nothing by
        // itself. Whatever sets the flag must therefore clear it too, or the frog never gets back
        // to Idle.
        controller->AddTransition("Jump", "Idle", {AnimatorCondition{"jump", AnimatorConditionMode::IfNot, 0.0f}});
        return controller;
    }();
    return c;
}

engine::Curve JumpCurve() {
    // Each key is time, value, slope in and slope out: up from 0 to 1 at half time, level at the
    // top, and down again with the mirrored slope. Both ends are 0, so a hop starts and ends on
    // the ground. The peak is 1 because the real height is kept apart, in jumpHeight.
    return engine::Curve({{0.0f, 0.0f, 0.0f, 3.2f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -3.2f, 0.0f}});
}

void PlaceFrog(engine::Scene& scene, const std::string& name, Vec3 at, float direction, float height) {
    SceneObject& ob = scene.CreateObject(name);
    ob.transform().SetPosition(at);
    // The picture and its Animator sit on this child, whose transform becomes obToHeightAdjust.
    // The shadow is its sibling, so raising the body leaves the shadow on the ground and the
    // frog's own position unchanged.
    SceneObject& body = ob.CreateChild("Body");
    auto& frog = ob.AddComponent<Frog>();
    frog.frogRenderer = engine::Ref<engine::SpriteRenderer>(Sprite(body, "Frog_Idle_0", kGroundLayer, 1));
    auto& anim = body.AddComponent<engine::Animator>();
    anim.SetController(FrogController());
    frog.anim = engine::Ref<engine::Animator>(anim);
    frog.obToHeightAdjust = engine::Ref<engine::Transform>(body.transform());
    SceneObject& shadow = ob.CreateChild("Shadow");
    Sprite(shadow, "Frog_Shadow", kGroundLayer, 0);
    frog.jumpCurve = JumpCurve();
    frog.jumpHeight = height;
    frog.direction = direction;
}

std::vector<const Item*> StarterSeeds() {
    std::vector<const Item*> seeds;
    // An id with no record is left out, so the list can be shorter than kStarterSeeds.
    // CheckCreatureScene reports it only when it is completely empty.
    for (const char* id : kStarterSeeds)
        if (const Item* item = engine::Content::Shared().FindById<Item>("Items", id)) seeds.push_back(item);
    return seeds;
}

}  // namespace

void BuildCreatures(engine::Scene& scene, Manager& m, const FarmLayout& l) {
    m.particleTemplate = ParticleTemplate();
    scene.CreateObject("WindSystem").AddComponent<WindSystem>();
    // Either emitter may be unset on the manager; a null one is passed over.
    for (engine::ParticleEmitter* dust : {m.particle_HarvestDust.Get(), m.particle_FootDust.Get()})
        if (dust) dust->object().AddComponent<WindAffectedParticles>().particleSys = engine::Ref<engine::ParticleEmitter>(dust);

    m.prefabButterfly = ButterflyTemplate();

    auto& crows = scene.CreateObject("CrowHandler").AddComponent<CrowHandler>();
    crows.crowSpawnRate = kCrowSpawnRate;
    crows.prefabCrow = CrowTemplate();
    crows.seedObjectsPossibleToLeave = StarterSeeds();

    // Two frogs on the pond's lower bank, hopping towards each other first, and one on its
    // right bank that hops higher.
    const float px = static_cast<float>(l.pond.x), py = static_cast<float>(l.pond.y);
    const float pw = static_cast<float>(l.pond.width), ph = static_cast<float>(l.pond.height);
    // For a pond at (10, 5) that is 6 wide and 4 high, the frogs stand at (15.6, 4.7), (10.4,
    // 4.65) and (16.4, 7). The lower pair get opposite directions, 1 for the right-hand frog and
    // -1 for the left-hand one.
    PlaceFrog(scene, "Frog 0", Vec3(px + pw - 0.4f, py - 0.3f, 0.0f), 1.0f, 0.45f);
    PlaceFrog(scene, "Frog 1", Vec3(px + 0.4f, py - 0.35f, 0.0f), -1.0f, 0.45f);
    PlaceFrog(scene, "Frog 2", Vec3(px + pw + 0.4f, py + 0.5f * ph, 0.0f), 1.0f, 1.0f);
    // Has to come last, because it searches the scene for the handler and frogs made above. The
    // returned count is dropped here; the log lines are the result.
    CheckCreatureScene(scene, m);
}

int CheckCreatureScene(engine::Scene& scene, const Manager& m) {
    int faults = 0;
    const auto name = [](const engine::Template& t) { return t.IsValid() ? t.name() : std::string("(none)"); };
    const auto fault = [&faults](const std::string& what) {
        engine::Log::Error("BuildCreatures() : Error, {0}", what);
        ++faults;
    };
    // IsValid is tested first, so GetComponent is never asked of an unset template; the name
    // helper prints such a template as "(none)".
    if (!m.prefabButterfly.IsValid() || !m.prefabButterfly.GetComponent<Butterfly>())
        fault("prefabButterfly '" + name(m.prefabButterfly) + "' has no Butterfly");
    for (CrowHandler* h : scene.FindAll<CrowHandler>(true)) {
        if (!h->prefabCrow.IsValid() || !h->prefabCrow.GetComponent<Crow>())
            fault("prefabCrow '" + name(h->prefabCrow) + "' of " + h->object().name() + " has no Crow");
        // Separate from the crow check, so one handler can add two faults to the count.
        if (h->seedObjectsPossibleToLeave.empty()) fault(h->object().name() + " has no seedObjectsPossibleToLeave");
    }
    for (Frog* f : scene.FindAll<Frog>(true))
        if (!f->anim) fault(f->object().name() + " has no Animator");
    return faults;
}
