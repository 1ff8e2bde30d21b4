// Manager: the falling leaf and petal particles, and bursts of the scene's emitters.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/shared/PlantData.h"
#include "game/world/WindSystem.h"

namespace {

// Runs the falling leaves and petals as a pool in particlesToMove, and sends bursts through scene
// emitters. MassSpawnParticles scatters calls to CreateParticle, which takes an object from
// GetParticle and stores its record; Update_ParticleHandler then moves, lands and fades it until
// its slot is inactive and can be taken again. A leaf's height is kept apart from its y position,
// and the two change by the same amount, so y minus height stays the ground line under it.
constexpr const char* kAloftLayer = "Hovering";
constexpr const char* kGroundLayer = "Default";
constexpr float kSpringStiffness = 60.0f;
constexpr float kSpringDamping = 0.75f;
constexpr float kSpringStep = 0.02f;
// Seconds to lose one unit of launch speed: a velocity of 0.9 is gone after about 0.4 seconds.
constexpr float kVelocityDecay = 0.45f;
constexpr float kWindScale = 20.0f;
constexpr float kWindPull = 0.55f;
constexpr float kDriftX = 0.18f;
constexpr float kFall = 0.1f;
constexpr float kTilt = -15.0f;
constexpr float kFadeSeconds = 3.0f;
constexpr float kHeightJitter = 0.2f;

// The first child of a leaf is taken to be its shadow; a leaf without children gives null and goes
// without one.
engine::Transform* FirstChild(engine::Transform& t) { return t.childCount() > 0 ? &t.GetChild(0) : nullptr; }

}  // namespace

// Looks for an inactive slot whose object still lives before making a new object. The index is
// that slot, or the current size, where the caller's push_back will put the new record. The caller
// must store an active record, or the same slot is handed out again.
engine::SceneObject* Manager::GetParticle(engine::Vec3 pos, bool& usedOld, int& index) {
    for (std::size_t i = 0; i < particlesToMove.size(); ++i) {
        Particle& p = particlesToMove[i];
        if (p.active) continue;
        engine::Transform* t = p.trans.Get();
        if (!t) continue;
        if (engine::SpriteRenderer* r = p.rend.Get()) {
            engine::Color c = r->color();
            // The landing fade left the alpha at zero or below, so a reused leaf would otherwise
            // stay unseen.
            c.a = 1.0f;
            r->SetColor(c);
            // A leaf that landed was put on the ground layer; its new fall starts aloft.
            r->SetSortingLayerName(kAloftLayer);
        }
        t->SetPosition(pos);
        t->object().SetActive(true);
        usedOld = true;
        index = static_cast<int>(i);
        return &t->object();
    }
    usedOld = false;
    index = static_cast<int>(particlesToMove.size());
    if (!particleTemplate.IsValid()) {
        // Logged once, since without a template this path could be reached for leaf after leaf.
        if (!particleTemplateMissingLogged) engine::Log::Error("GetParticle() : Error, the sprite particle template is missing");
        particleTemplateMissingLogged = true;
        return nullptr;
    }
    return &scene().Instantiate(particleTemplate, pos, engine::Quaternion::identity());
}

// Fills a fresh record and replaces the old one whole on reuse, so nothing of the previous fall,
// such as its landed state, carries over. A null sprite leaves the one the renderer already shows.
void Manager::CreateParticle(engine::Vec3 pos, float height, float velocity, engine::Color passedInColor,
                             engine::SpritePtr passedInSprite) {
    if (disableParticles) return;
    bool usedOld = false;
    int index = 0;
    engine::SceneObject* taken = GetParticle(pos, usedOld, index);
    if (!taken) return;
    engine::SceneObject& ob = *taken;
    Particle p;
    p.trans = engine::Ref<engine::Transform>(ob.transform());
    engine::SpriteRenderer* rend = ob.GetComponent<engine::SpriteRenderer>();
    p.rend = engine::Ref<engine::SpriteRenderer>(rend);
    p.active = true;
    p.height = height;
    p.velocity = velocity;
    // Both extra speeds are zero or negative, so they vary how fast leaves go left and down
    // without turning them back.
    p.extraSpeedAddX = engine::Random::Range(-0.09f, -0.02f);
    p.extraSpeedAddY = engine::Random::Range(-0.05f, 0.0f);
    p.baseRot = engine::Random::Range(-30.0f, 30.0f);
    const bool flipX = engine::Random::value() < 0.3f;
    const bool flipY = engine::Random::value() < 0.2f;
    if (rend) {
        rend->SetColor(passedInColor);
        rend->SetFlipX(flipX);
        rend->SetFlipY(flipY);
        if (passedInSprite) rend->SetSprite(passedInSprite);
    }
    if (engine::Transform* shadow = FirstChild(ob.transform())) {
        p.shadowTrans = engine::Ref<engine::Transform>(shadow);
        // Landing switched the shadow off, so a reused leaf has to switch it on again; it takes
        // the leaf's flips and sprite to keep the same outline.
        shadow->object().SetActive(true);
        if (auto* s = shadow->object().GetComponent<engine::SpriteRenderer>()) {
            s->SetFlipX(flipX);
            s->SetFlipY(flipY);
            if (passedInSprite) s->SetSprite(passedInSprite);
        }
    }
    if (usedOld) {
        particlesToMove[static_cast<std::size_t>(index)] = std::move(p);
    } else {
        particlesToMove.push_back(std::move(p));
    }
}

// The height doesn't raise pos, so the caller passes a point already lifted by it, as ShakePlant
// does. With pos.y 5 and height 0.5, the ground line lies at 4.5, give or take the 0.2 of jitter.
void Manager::MassSpawnParticles(int particleAmount, engine::Vec3 pos, float height, float radius, float velocity,
                                 const PlantData* dataRef) {
    if (particleAmount <= 0 || disableParticles) return;
    for (int i = 0; i < particleAmount; ++i) {
        const engine::Vec2 offset = engine::Random::insideUnitCircle() * radius;
        engine::Color color = engine::Color::white();
        engine::SpritePtr sprite;
        if (dataRef) {
            if (!dataRef->particleColorsToUse.empty()) color = engine::Random::RandomElement(dataRef->particleColorsToUse);
            if (!dataRef->particleSpritesToUse.empty()) sprite = engine::Random::RandomElement(dataRef->particleSpritesToUse);
        }
        CreateParticle(engine::Vec3(pos.x + offset.x, pos.y + offset.y, 0.0f),
                       height + engine::Random::Range(-kHeightJitter, kHeightJitter), velocity, color, sprite);
    }
}

// Moves the active leaves by one frame. A landed leaf takes the fade branch and skips the rest, so
// it lies still while it disappears.
void Manager::Update_ParticleHandler(float timeCurrentTime, float delta) {
    if (disableParticles) return;
    const float d = delta;
    for (Particle& p : particlesToMove) {
        if (!p.active) continue;
        engine::Transform* t = p.trans.Get();
        if (!t) continue;
        engine::SpriteRenderer* rend = p.rend.Get();
        // 1. The rocking spring is made on the first move.
        if (!p.leafRotate) {
            p.leafRotate.emplace();
            p.leafRotate->stiffness = kSpringStiffness;
            p.leafRotate->damping = kSpringDamping;
            p.leafRotate->targetValue = t->localPosition().x;
        }
        if (!p.shadowTrans) p.shadowTrans = engine::Ref<engine::Transform>(FirstChild(*t));
        // 2. Landed: fade over three seconds, then back to the pool.
        if (p.stopDrop) {
            if (rend) {
                engine::Color c = rend->color();
                c.a -= d / kFadeSeconds;
                rend->SetColor(c);
                // Still visible, so the slot stays taken. A leaf without a renderer has nothing to
                // fade and is released at once.
                if (c.a > 0.0f) continue;
            }
            p.active = false;
            t->object().SetActive(false);
            continue;
        }
        const engine::Vec3 pos = t->localPosition();
        // a. Upward speed dies away.
        if (p.velocity > 0.0f) {
            // Stopping at zero keeps a long frame from turning the rise into a fall; the other
            // branch does the same for a downward launch.
            p.velocity = std::max(0.0f, p.velocity - d / kVelocityDecay);
        } else if (p.velocity < 0.0f) {
            p.velocity = std::min(0.0f, p.velocity + d / kVelocityDecay);
        }
        // b.–d. Drift with the wind, tilting against the sideways drift.
        const engine::Vec3 wind = WindSystem::GrabWindForMovement(pos, timeCurrentTime, kWindScale, false);
        // This is the lean left by the previous frame's spring step; the step for this frame comes
        // further down, once the drift is known.
        const float rot = p.leafRotate->currentValue + p.baseRot;
        if (!std::isnan(rot)) t->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, rot));
        // Wind is subtracted, so a positive wind.x pushes left. In still air the drift is -0.27 to
        // -0.20 units a second, which makes a tilt target of about 3 to 4 degrees.
        const float driftX = p.extraSpeedAddX - kWindPull * wind.x - kDriftX;
        const float dx = driftX * d;
        // The tilt follows the drift speed itself: dividing dx by a paused frame's 0 would leave
        // the spring NaN for good.
        SpringCalculation(*p.leafRotate, kTilt * driftX, kSpringStep);
        // e. Fall.
        const float dy = (p.extraSpeedAddY + p.velocity - kWindPull * wind.y - kFall) * d;
        // In still air, with no launch speed left, a leaf sinks 0.10 to 0.15 a second, so from
        // height 0.6 it lands in 4 to 6 seconds.
        p.height += dy;
        // g. Near the ground the leaf draws among the things on it; on it, it lands.
        if (p.height <= 1.0f) {
            // swapLayer remembers the side of height 1 the leaf is on, so the layer is set on a
            // crossing and not on each frame; a gust that lifts it back over 1 undoes the swap.
            if (!p.swapLayer) {
                if (rend) rend->SetSortingLayerName(kGroundLayer);
                p.swapLayer = true;
            }
            if (p.height <= 0.0f) {
                // The move below still happens in this frame; the fade starts with the next
                // update.
                p.stopDrop = true;
                if (engine::Transform* shadow = p.shadowTrans.Get()) shadow->object().SetActive(false);
            }
        } else if (p.swapLayer) {
            if (rend) rend->SetSortingLayerName(kAloftLayer);
            p.swapLayer = false;
        }
        // h.
        t->SetLocalPosition(engine::Vec3(pos.x + dx, pos.y + dy, pos.z));
        // f. The shadow stays on the ground under the leaf (placed after the leaf, its parent,
        // has moved, so it lands exactly there).
        if (engine::Transform* shadow = p.shadowTrans.Get())
            shadow->SetPosition(engine::Vec3(pos.x + dx, pos.y + dy - p.height, 0.0f));
    }
}

// Built with the growth tick, whose boosts emit through it.
void Manager::EmitParticles(engine::ParticleEmitter* systemToUse, int particleCount, engine::Vec3 position,
                            std::optional<engine::Color> passColMin, std::optional<engine::Color> passColMax) {
    if (!systemToUse) {
        engine::Log::Warning("Using a null particle system.");
        return;
    }
    engine::EmitParams params;
    // The caller gives a world position, while the emit parameters get it in the emitter's own
    // space.
    params.position = systemToUse->transform().InverseTransformPoint(position);
    params.applyShapeToPosition = true;
    if (passColMin && passColMax) {
        // A pair of colours is set on the emitter itself and so outlasts this burst, while a
        // single minimum colour goes with this emission alone. A maximum without a minimum changes
        // nothing.
        systemToUse->main.startColor = engine::ParticleColor(*passColMin, *passColMax);
    } else if (passColMin) {
        params.startColor = *passColMin;
    }
    systemToUse->Emit(params, particleCount);
}
