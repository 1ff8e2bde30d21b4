/*
 * Describes how a worker is put together, as a template whose builder adds the components and
 * child objects to an empty root. The builder also fills the LittleGuy's references to its
 * renderers, voice, loudness keeper and animator, so the worker need not search for them. Children
 * that show just at times start inactive.
 */
#include "game/scene/WorkerTemplate.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/WorkerAnimator.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioFadeKeeper.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

// A null sprite leaves the renderer empty, as for the hat and the bubble, whose pictures depend on
// the worker's state. The orders used below stack the parts: shadow 0, body 1, can 2, hat 3,
// bubble 4.
engine::SpriteRenderer& Renderer(SceneObject& ob, const char* sprite, int order) {
    auto& r = ob.AddComponent<engine::SpriteRenderer>();
    if (sprite) r.SetSprite(engine::SpriteRegistry::Global().GetSprite(sprite));
    r.SetSortingOrder(order);
    return r;
}

}  // namespace

engine::Template WorkerTemplate() {
    return engine::Template("LittleGuy", [](SceneObject& root) {
        root.SetTag("Guy");
        root.SetLayer(kWorkerLayer);
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.SetSize(engine::Vec2(0.6f, 0.9f));
        // Lifting the box by half its height puts its bottom on the worker's origin, 0.45 - 0.9 /
        // 2 = 0, and its top at 0.9, where the hat sits.
        box.SetOffset(engine::Vec2(0.0f, 0.45f));
        root.AddComponent<engine::Body>();
        auto& guy = root.AddComponent<LittleGuy>();
        root.AddComponent<engine::Seeker>();
        guy.spriteRenderer = Ref<engine::SpriteRenderer>(Renderer(root, "Worker_Idle0_0", 1));
        root.AddComponent<engine::SortingGroup>().SetSortingLayerName("Default");

        SceneObject& shadow = root.CreateChild("Shadow");
        shadow.transform().SetLocalPosition(Vec3(0.0f, 0.02f, 0.0f));
        Renderer(shadow, "Worker_Shadow", 0);

        SceneObject& can = root.CreateChild("Bucket");
        can.transform().SetLocalPosition(Vec3(0.3f, 0.3f, 0.0f));
        guy.bucketRenderer = Ref<engine::SpriteRenderer>(Renderer(can, "Worker_Can", 2));
        // Hiding the object leaves bucketRenderer usable; showing the can means activating its
        // object.
        can.SetActive(false);

        // Held items hang from it, unmirrored when the worker faces left.
        guy.antiFlipper = Ref<engine::Transform>(root.CreateChild("AntiFlipper").transform());

        SceneObject& hat = root.CreateChild("Hat");
        hat.transform().SetLocalPosition(Vec3(0.0f, 0.9f, 0.0f));
        guy.hatRender = Ref<engine::SpriteRenderer>(Renderer(hat, nullptr, 3));
        hat.SetActive(false);

        SceneObject& bubble = root.CreateChild("Emotion");
        bubble.transform().SetLocalPosition(Vec3(0.0f, 1.35f, 0.0f));
        guy.emotionRender = Ref<engine::SpriteRenderer>(Renderer(bubble, nullptr, 4));
        bubble.SetActive(false);

        auto& voice = root.AddComponent<engine::AudioSource>();
        // Looks up the mixer while the builder runs, so the audio system must be up by then.
        voice.SetOutputGroup(engine::AudioSystem::Current().mixer().FindGroup("SFX"));
        guy.voiceBox = Ref<engine::AudioSource>(voice);
        guy.audioKeeper = Ref<AudioFadeKeeper>(root.AddComponent<AudioFadeKeeper>());

        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(WorkerAnimatorController());
        guy.anim = Ref<engine::Animator>(animator);
    });
}
