/*
 * Moves a fixed pool of streak sprites down the view. Creation spawns the children and scatters
 * them; after that each frame either lowers a drop towards its own landing height or runs down its
 * splash, and a finished splash sends the same drop back above the view through Restart. No
 * objects are created after the start.
 */
#include "game/world/RainShower.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

void RainShower::OnCreated() {
    for (int i = 0; i < dropCount; ++i) {
        engine::SceneObject& ob = object().CreateChild("Drop");
        auto& r = ob.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(streak);
        r.SetSortingLayerName("Hovering");
        r.SetSortingOrder(200);
        Drop d;
        d.renderer = engine::Ref<engine::SpriteRenderer>(r);
        drops.push_back(d);
        // Scattered through the height above its landing line, so the first frame already shows
        // rain all over the view.
        Restart(drops.back(), true);
    }
}

void RainShower::ViewHalfSize(float& halfW, float& halfH) const {
    halfH = 5.0f;
    halfW = 9.0f;
    if (const engine::Transform* parent = transform().parent())
        if (const auto* camera = parent->object().GetComponent<engine::Camera>()) {
            halfH = camera->orthographicSize();
            halfW = halfH * camera->aspect();
        }
}

void RainShower::Restart(Drop& d, bool anywhere) {
    float halfW = 0.0f, halfH = 0.0f;
    ViewHalfSize(halfW, halfH);
    engine::SpriteRenderer* r = d.renderer.Get();
    if (!r) return;
    d.splashLeft = 0.0f;
    // Chosen before the start height, whose scattered range begins here. Otherwise, with a half
    // height of 5, a drop starts between 5.2 and 7, out of sight.
    d.landY = engine::Random::Range(-halfH, halfH);
    const float y = anywhere ? engine::Random::Range(d.landY, halfH + 1.0f) : halfH + engine::Random::Range(0.2f, 2.0f);
    r->SetSprite(streak);
    // The parent is the camera: its children stand 10 units in front of it, on the world's plane.
    r->transform().SetLocalPosition(engine::Vec3(engine::Random::Range(-halfW - 1.0f, halfW), y, 10.0f));
}

void RainShower::OnFrame() {
    const float dt = engine::Time::delta();
    for (Drop& d : drops) {
        engine::SpriteRenderer* r = d.renderer.Get();
        if (!r) continue;
        engine::Transform& t = r->transform();
        // A positive value marks the splash phase, in which the drop stays put.
        if (d.splashLeft > 0.0f) {
            d.splashLeft -= dt;
            // With 0.16 seconds in all, the wide sprite takes over once 0.08 or less remain.
            if (d.splashLeft <= splashTime * 0.5f) r->SetSprite(splashWide);
            if (d.splashLeft <= 0.0f) Restart(d, false);
            continue;
        }
        engine::Vec3 p = t.localPosition();
        p.y -= fallSpeed * dt;
        p.x += drift * dt;
        t.SetLocalPosition(p);
        if (p.y <= d.landY) {
            d.splashLeft = splashTime;
            r->SetSprite(splashOpen);
        }
    }
}
