/*
 * Moves a bee back and forth between its hive and random cells in range, alternating two drivers.
 * OnFrame flies it until it arrives, sets atPos and starts the repeating AnimationTime, which
 * hovers until animTime runs out, settles the pollen, picks the next leg and hands control back by
 * clearing atPos. StartPath begins each round and must be called once from outside to set the
 * first one going. actualPos holds the path without the bobbing, which is added for display.
 */
#include "game/production/Bee.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/production/Beehive.h"
#include "game/world/AudioManager.h"

namespace {
constexpr float kStiffness = 1200.0f;
constexpr float kDamping = 18.0f;
constexpr float kArrived = 1e-10f;
constexpr float kHoverSlow = 0.9f;
constexpr float kHoverMove = 0.25f;
constexpr float kReversedChance = 0.4f;

// Raises the missing tilemap through Deref instead of returning a cell, so callers need no check.
engine::Vec2i CellUnder(const Manager& m, engine::Vec3 pos) {
    const engine::Vec3i c = engine::Deref(m.farmTilemap.Get(), "the farm tilemap").WorldToCell(pos);
    return engine::Vec2i(c.x, c.y);
}
}  // namespace

void Bee::OnCreated() {
    RegisterOperation("AnimationTime", &Bee::AnimationTime);
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
}

// Both springs get the same settings, and startTime becomes the zero point of the bobbing wave.
void Bee::OnSceneStart() {
    for (motion::SpringValue* s : {&beeSpringX, &beeSpringY}) {
        *s = motion::SpringValue{};
        s->stiffness = kStiffness;
        s->damping = kDamping;
    }
    Appear();
    actualPos = transform().position();
    startTime = engine::Time::time();
    if (engine::AudioSource* buzz = beeBuzz.Get()) buzz->SetPitch(engine::Random::Range(0.88f, 1.08f));
}

void Bee::Bounce() {
    if (Beehive* h = hive.Get())
        if (BuildingRef* ref = h->myRef.Get()) ref->Interact();
}

// Sets up the outward leg. goingHome may still be true from the last round; that does no harm,
// because OnFrame and AnimationTime test goingToPlant first.
void Bee::StartPath(engine::Vec3 home) {
    engine::GuardSrc("Error in loading Beehive Bee.StartPath(): Error, (source:{0}) {1}", [&] {
        homePos = home;
        // An unplanted cell earns one more draw. If that is unplanted too, the bee flies there
        // anyway with wander set and collects nothing.
        if (!GrabPlantNCheck(false)) GrabPlantNCheck(false);
        animTime = kHover;
        goingToPlant = true;
        moveSpeed = engine::Random::Range(1.3f, 2.2f);
        Bounce();
        // Must precede Appear, which reads insideHive to decide whether to show the bee.
        insideHive = false;
        Appear();
    });
}

bool Bee::GrabPlantNCheck(bool /*close*/) {
    bool planted = false;
    engine::GuardSrc("Error in loading Beehive Bee.StartPath.GrabPlantNCheck(): Error, (source:{0}) {1}", [&] {
        const Beehive& h = engine::Deref(hive.Get(), "the bee's hive");
        Manager& m = engine::Deref(Manager::Find(), "the Manager");
        engine::Vec3i center = h.homePos;
        // A hive whose cell is not set yet is replaced by the cell under the bee as the centre of
        // the search.
        if (center.z == Beehive::kUnset) {
            const engine::Vec2i under = CellUnder(m, transform().position());
            center = engine::Vec3i(under.x, under.y, 0);
        }
        const engine::Vec3i target = m.GetRandomPointInBeehiveRadius(center, h.lvl + h.baseRange);
        targetPlant = engine::Vec2i(target.x, target.y);
        const auto& tile = m.GetFarmTileAt(target.x, target.y);
        planted = tile && tile->valuesSet && tile->isPlanted;
        wander = !planted;
    });
    return planted;
}

void Bee::OnFrame() {
    // While atPos is set, AnimationTime owns the position.
    if (atPos || (!goingToPlant && !goingHome)) return;
    const float dt = engine::Time::delta();
    if (engine::AudioSource* buzz = beeBuzz.Get(); buzz && !buzz->isPlaying()) buzz->Play();
    engine::Vec3 target = homePos;
    // The factors multiply: a bee drawn at speed 2 that carries pollen has 2 * 0.7 = 1.4, and
    // flies home at 1.4 * 0.85 = 1.19.
    float speed = moveSpeed * kHomeSpeed;
    if (goingToPlant) {
        target = engine::Vec3(static_cast<float>(targetPlant.x) + 0.5f, static_cast<float>(targetPlant.y) + 0.5f, 0.0f);
        speed = moveSpeed;
    }
    actualPos = engine::Vec3::MoveTowards(actualPos, target, speed * dt);
    currentSinAdd = engine::Vec2(0.0f, sinStrength * std::sin((engine::Time::time() - startTime) * sinSpeed));
    // Follows the wave at no more than 1 unit per second, so the bobbing grows from zero after a
    // hover instead of jumping in.
    actualSinAdd = engine::Vec2::MoveTowards(actualSinAdd, currentSinAdd, dt);
    const engine::Vec3 shown = actualPos + engine::Vec3(actualSinAdd.x, actualSinAdd.y, 0.0f);
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetFlipX(shown.x > target.x);
    transform().SetPosition(shown);
    PollinateStuff(dt, shown);
    // Tests the path without the bobbing, which would otherwise keep the bee from ever being close
    // enough for long.
    if ((actualPos - target).sqrMagnitude() >= kArrived || IsInvoking("AnimationTime")) return;
    beeSpringX.currentValue = 0.0f;
    beeSpringY.currentValue = 0.0f;
    // Folds the bobbing offset into the path, so the hover starts where the bee was last drawn.
    actualPos.x += actualSinAdd.x;
    actualPos.y += actualSinAdd.y;
    startPosSpring = engine::Vec2(actualPos.x, actualPos.y);
    startTimeForSpring = engine::Time::time();
    reversedSpin = engine::Random::value() < kReversedChance;
    atPos = true;
    if (!goingToPlant) {
        pollenated = false;
        SetSprite(beeSprites[0]);
        insideHive = true;
        Bounce();
        Appear();
    }
    InvokeRepeating("AnimationTime", 0.0f, kStep);
}

// Looks at the cell once every 0.65 s and boosts it only if it differs from the one at the last
// look. At speed 2 the bee covers about 1.3 units in between, so a cell crossed quickly can be
// missed.
void Bee::PollinateStuff(float delta, engine::Vec3 pos) {
    timer += delta;
    if (timer <= kCheckEvery) return;
    timer = 0.0f;
    Manager* m = Manager::Find();
    if (!m) return;
    const engine::Vec2i cell = CellUnder(*m, pos);
    if (pollenated) m->EmitParticles(m->particle_PollenDrop.Get(), engine::Random::Range(1, 3), pos, std::nullopt, std::nullopt);
    if (cell != currentTile) {
        currentTile = cell;
        m->BoostPlant(cell);
    }
}

// Hovers along a looping curve around startPosSpring until animTime is used up, then ends the
// stop. The bee chases the curve at 0.25 units per second, which smooths it. This also runs while
// the bee is hidden in the hive, where it serves as the waiting time.
void Bee::AnimationTime() {
    const float s = engine::Time::fixedDelta();
    animTime -= s;
    if (animTime > 0.0f) {
        const float t = (engine::Time::time() - startTimeForSpring) * kHoverSlow;
        Manager::SpringCalculation(beeSpringX, 0.3f * std::cos(t), s);
        Manager::SpringCalculation(beeSpringY, 0.3f * std::sin(t) + 0.2f * std::sin(2.5f * t), s);
        engine::Vec2 offset(beeSpringX.currentValue, beeSpringY.currentValue);
        if (reversedSpin) offset = engine::Vec2(-offset.x, -offset.y);
        const engine::Vec3 wanted(startPosSpring.x + offset.x, startPosSpring.y + offset.y, 0.0f);
        actualPos = engine::Vec3::MoveTowards(actualPos, wanted, kHoverMove * s);
        transform().SetPosition(actualPos);
        return;
    }
    if (goingToPlant) {
        if (!wander) {
            Manager& m = engine::Deref(Manager::Find(), "the Manager");
            // Uses the point of arrival, not the drifted hover position, which may lie over a
            // neighbouring cell. The bobbing adds at most 0.2 to the centre at 0.5, so this point
            // is still in the target cell.
            pollenTypeHeld = m.PollinatePlant(CellUnder(m, engine::Vec3(startPosSpring.x, startPosSpring.y, 0.0f)));
            if (pollenTypeHeld != PollenType::Null) {
                pollenHeld += 1;
                // Lasts until StartPath draws a new speed.
                moveSpeed *= kLoadedSpeed;
                pollenated = true;
                SetSprite(beeSprites[1]);
            }
        }
        wander = false;
        goingHome = true;
        goingToPlant = false;
        // Set now for the stay in the hive; it does not count down during the flight home.
        animTime = engine::Random::Range(5.0f, 8.0f);
    } else if (goingHome) {
        Beehive* h = hive.Get();
        if (h) h->AddPollen(pollenHeld, pollenTypeHeld);
        pollenHeld = 0;
        const BuildingRef* ref = h ? h->myRef.Get() : nullptr;
        // Takes the building's current position, so a hive that was moved is found again; without
        // one the old home is kept.
        StartPath(ref ? ref->currentPos : homePos);
    }
    atPos = false;
    actualSinAdd = engine::Vec2(0.0f, 0.0f);
    // Needed for the next stop: OnFrame does not accept an arrival while this call is still
    // repeating.
    CancelInvoke("AnimationTime");
}

// Acts only when the renderer disagrees with insideHive, so repeated calls play no second sound.
// Past the early return exactly one of hide and show is true, which is why show alone can set both
// renderers.
void Bee::Appear() {
    engine::SpriteRenderer* body = spriteRenderer.Get();
    if (!body) return;
    const bool hide = insideHive && body->enabled();
    const bool show = !insideHive && !body->enabled();
    if (!hide && !show) return;
    if (Manager::audioManagerSet)
        if (AudioManager* audio = AudioManager::instance()) {
            const Beehive* h = hive.Get();
            const AudioManager::SoundKind& kind = hide ? AudioManager::kBeeEnterHive : AudioManager::kBeeExitHive;
            if (h) audio->PlayAudio_SoundEffect(hide ? h->beeGoInside : h->beeLeave, kind.volume, kind.type, &object());
        }
    body->SetEnabled(show);
    if (engine::SpriteRenderer* shadow = shadowRenderer.Get()) shadow->SetEnabled(show);
}

void Bee::SetSprite(const engine::SpritePtr& beeSprite) {
    // A missing picture is logged and the bee keeps the one it has.
    if (!beeSprite) {
        engine::Log::Error("Bee sprite is null, on bee: " + object().name());
        return;
    }
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSprite(beeSprite);
}
