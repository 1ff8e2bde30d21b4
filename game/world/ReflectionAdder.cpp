#include "game/world/ReflectionAdder.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "game/farm/Manager.h"
#include "game/world/SpriteOverseer.h"

// A copy is not yet started: it has no child and no callback of its own.
ReflectionAdder::ReflectionAdder(const ReflectionAdder& other) : engine::Component(other), flipX(other.flipX) {}

void ReflectionAdder::OnCreated() { RegisterOperation("SelfStart", &ReflectionAdder::SelfStart); }

void ReflectionAdder::OnDestroyed() {
    // The renderer may outlive this component; its callback must not call into a gone one.
    if (engine::SpriteRenderer* p = parentRend.Get(); p && spriteCallback_ != 0) p->RemoveSpriteChangedCallback(spriteCallback_);
    spriteCallback_ = 0;
}

void ReflectionAdder::SelfStart() {
    engine::SceneObject& child = object().CreateChild("reflection");
    // The reserved layer, so the overseer never mirrors this reflection back upright.
    if (const int layer = SpriteOverseer::AvoidLayer(); layer >= 0) child.SetLayer(layer);
    // The child's own scale only: it multiplies with the object's own already.
    child.transform().SetLocalScale(engine::Vec3(1.0f, -0.9f, 1.0f));

    engine::SpriteRenderer* parent = object().GetComponent<engine::SpriteRenderer>();
    parentRend = engine::Ref<engine::SpriteRenderer>(parent);
    if (parent) {
        if (spriteCallback_ != 0) parent->RemoveSpriteChangedCallback(spriteCallback_);
        spriteCallback_ = parent->AddSpriteChangedCallback([this](engine::SpriteRenderer& r) { ChangeSprite(r); });
        flipX = parent->flipX();
    }

    auto& r = child.AddComponent<engine::SpriteRenderer>();
    r.SetSortingLayerName("Ground");
    const engine::SpritePtr sprite = parent ? parent->sprite() : nullptr;
    r.SetSprite(sprite);
    r.SetColor(engine::Color(0.9f, 0.9f, 1.0f, (parent ? parent->color().a : 1.0f) * 0.5f));
    r.SetFlipX(flipX);
    if (const Manager* m = Manager::Find(); m && m->reflectionMat)
        r.SetMaterial(std::make_shared<engine::Material>(*m->reflectionMat));
    rend = engine::Ref<engine::SpriteRenderer>(r);

    obj = engine::Ref<engine::SceneObject>(child);
    const float pivotY = sprite ? sprite->pivot().y : 0.0f;
    child.transform().SetLocalPosition(engine::Vec3(0.0f, -(pivotY / 16.0f) / 2.5f, 0.0f));
    r.SetEnabled(false);
    StartRoutine(Handler());
}

engine::Routine ReflectionAdder::Handler() {
    co_await engine::Wait(0.02f);
    while (true) {
        // Nothing left to follow.
        if (!obj) co_return;
        if (engine::SpriteRenderer* r = rend.Get(); r && r->enabled()) {
            const float z = transform().eulerAngles().z;
            obj->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, -z));
            FlipX();
        }
        co_await engine::Wait(0.02f);
    }
}

void ReflectionAdder::FlipX() {
    const engine::SpriteRenderer* parent = parentRend.Get();
    engine::SpriteRenderer* r = rend.Get();
    if (!parent || !r || parent->flipX() == flipX) return;
    flipX = parent->flipX();
    r->SetFlipX(flipX);
}

void ReflectionAdder::ChangeSprite(engine::SpriteRenderer& changed) {
    if (engine::SpriteRenderer* r = rend.Get()) r->SetSprite(changed.sprite());
}
