/*
 * Walks a courier along one straight line twice, both times driven by a single timer.
 * SetupDeliveryMan fixes the two ends and starts the countdown; until it has run, frames do
 * nothing. OnFrame turns the timer into progress, Place turns progress into a position, and
 * CommitArrival ends the inbound walk. SendAwayDeliveryMan restarts the timer for the way back, at
 * whose end the object is destroyed. The Manager and the delivery slot are held as refs and tested
 * at each use, so the walk goes on without them.
 */
#include "game/production/DeliveryMan.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "game/farm/Manager.h"
#include "game/production/DeliverUI.h"
#include "game/production/DeliveryHolder.h"
#include "game/world/AudioManager.h"

namespace {
constexpr float kEggHintAbove = 1.0f;
constexpr float kDustAbove = 0.1f;
}  // namespace

// References that are already set stay as they are; only empty ones are looked up on the courier's
// own object.
void DeliveryMan::OnCreated() {
    if (!anim) anim = engine::Ref<engine::Animator>(object().GetComponent<engine::Animator>());
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    RegisterOperation("FootStepPlay", &DeliveryMan::FootStepPlay);
    RegisterOperation("FootDust", &DeliveryMan::FootDust);
    RegisterOperation("DoWobble", &DeliveryMan::DoWobble);
}

// The holder is found by position, not by name: it must stay the first child. Without children the
// result is null, and callers then go on without an egg.
engine::Transform* DeliveryMan::EggHolder() const {
    const engine::Transform& t = transform();
    return t.childCount() > 0 ? &t.GetChild(0) : nullptr;
}

DeliveryMan::PassbackSpawnNParent DeliveryMan::SetupDeliveryMan(float deliverTime, engine::Vec2 deliverPos,
                                                                bool carryingHatchable,
                                                                const AnimalPurchaseData* purchasedata,
                                                                DeliverUI* deliverUIRef) {
    if (Manager* m = Manager::Find()) manager = engine::Ref<Manager>(m);
    uiRef = engine::Ref<DeliverUI>(deliverUIRef);
    if (deliverUIRef) {
        deliverUIRef->purchaseDataSave = purchasedata;
        // The slot holds its time from the purchase on: a save before the courier's first frame
        // keeps the delivery.
        deliverUIRef->holdProgressForSave = deliverTime;
        if (engine::RichText* t = deliverUIRef->text.Get()) t->SetText(DeliverUI::Countdown(deliverTime));
        deliverUIRef->object().SetActive(true);
    }
    enableShineOnArrive = carryingHatchable;
    TimeToArrival = deliverTime;
    timer = deliverTime;
    targetPos = deliverPos;
    // The parent stays null when nothing hatchable is carried or the courier has no child.
    // Otherwise the place is the local position of the holder's own first child, which serves as a
    // marker for the egg.
    PassbackSpawnNParent result;
    if (carryingHatchable) {
        if (engine::Transform* holder = EggHolder()) {
            result.parentOb = holder;
            if (holder->childCount() > 0) result.localPlacePos = holder->GetChild(0).localPosition();
        }
    }
    // The start is wherever the object stands at this call, so it must be positioned beforehand.
    // The flag goes up after both ends and the timer are set, because OnFrame uses them as soon as
    // it is true.
    startPos = transform().position();
    started = true;
    if (engine::Animator* a = anim.Get()) a->SetBool("move", true);
    return result;
}

// Blends from the target (0) to the start (1). With target x 10 and start x 30, 0.25 gives 10 + 20
// * 0.25 = 15. Depth is scaled the same way, so z reaches 0 at the target whatever it was at the
// start.
void DeliveryMan::Place(float along) {
    const float p = std::clamp(along, 0.0f, 1.0f);
    transform().SetPosition(engine::Vec3(targetPos.x + (startPos.x - targetPos.x) * p,
                                         targetPos.y + (startPos.y - targetPos.y) * p, p * startPos.z));
}

void DeliveryMan::OnFrame() {
    if (!started) return;
    const float delta = engine::Time::delta();
    // Read before Place moves the object, so the facing below follows from where this frame began.
    // When x equals the goal, the sprite keeps its last facing.
    const float x = transform().position().x;
    if (!goAway) {
        // After arrival the courier stands still, without countdown or ground checks, until
        // SendAwayDeliveryMan sets goAway.
        if (arrived) return;
        timer -= delta;
        if (DeliverUI* ui = uiRef.Get()) ui->holdProgressForSave = timer;
        // Above moveStartTime progress keeps its initial 1 and the courier waits at the start.
        // With 60 seconds, a 300-second delivery waits for 240, and a timer of 45 gives progress
        // 0.75. A delivery shorter than moveStartTime begins part of the way along: 30 seconds
        // starts near the middle.
        if (timer <= moveStartTime) progress = std::clamp(timer / moveStartTime, 0.0f, 1.0f);
        // The slot gets the share already walked: 0 during the whole wait, 1 on arrival.
        if (DeliverUI* ui = uiRef.Get()) ui->UpdateProgress(1.0f - progress);
        Place(progress);
        if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
            if (x > targetPos.x) r->SetFlipX(true);
            else if (x < targetPos.x) r->SetFlipX(false);
        }
        if (progress <= 0.0f) {
            timer = 0.0f;
            CommitArrival();
        }
    } else {
        // The same timer now counts up from 0, so the way back takes moveStartTime seconds however
        // long the delivery was, and progress rises from 0 to 1.
        timer += delta;
        progress = std::clamp(timer / moveStartTime, 0.0f, 1.0f);
        Place(progress);
        if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
            if (x > startPos.x) r->SetFlipX(true);
            else if (x < startPos.x) r->SetFlipX(false);
        }
        if (progress >= 1.0f) {
            // Leaves at once, so no ground check follows for an object that has just been
            // destroyed.
            scene().Destroy(object());
            return;
        }
    }
    CheckGround();
}

// The tilemap is asked only when the courier enters another whole-number cell. Flooring keeps
// cells apart below zero, where a plain cast would turn both -0.5 and 0.5 into 0. The extreme
// starting value of lastTile makes the first check go through.
void DeliveryMan::CheckGround() {
    const engine::Vec3 p = transform().position();
    const engine::Vec3i floored(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 0);
    if (floored == lastTile) return;
    lastTile = floored;
    Manager* m = manager.Get();
    if (!m || !m->farmTilemap) return;
    const engine::TileBase* tile = m->farmTilemap->GetTile(m->farmTilemap->WorldToCell(p));
    // Tiles are compared by identity with three known ones. A cell without a tile counts as not
    // dirt.
    onDirt = tile && (tile == m->farm_Unwatered.get() || tile == m->farm_Watered.get() || tile == m->forestTile.get());
}

void DeliveryMan::CommitArrival() {
    Manager* m = manager.Get();
    engine::Transform* holder = EggHolder();
    // The hint appears only while the player has not yet dealt with an egg. If it is already
    // showing, it stays where it is, so a second courier does not pull it away from the first.
    if (m && !m->alreadyInteractedWithEgg) {
        engine::SceneObject* hint = m->eggPopup.Get();
        if (hint && !hint->activeSelf()) {
            const engine::Vec3 at = holder ? holder->position() : transform().position();
            hint->transform().SetPosition(engine::Vec3(at.x, at.y + kEggHintAbove, at.z));
            hint->SetActive(true);
        }
    }
    arrived = true;
    if (enableShineOnArrive && holder) holder->object().SetActive(true);
    if (engine::Animator* a = anim.Get()) {
        a->SetBool("move", false);
        a->SetBool("carry", true);
    }
}

void DeliveryMan::SendAwayDeliveryMan() {
    // The way back starts from progress 0, which is the target point, so the timer must be zero
    // when goAway takes effect.
    timer = 0.0f;
    goAway = true;
    if (enableShineOnArrive) {
        if (engine::Transform* holder = EggHolder()) holder->object().SetActive(false);
    }
    if (engine::Animator* a = anim.Get()) {
        a->SetBool("move", true);
        a->SetBool("carry", false);
    }
    if (DeliverUI* ui = uiRef.Get()) ui->ItemWasRecieved();
    if (DeliveryHolder* holder = DeliveryHolder::instance.Get()) {
        holder->NotificationCheck();
        holder->SortSlots();
    }
}

void DeliveryMan::FootStepPlay() {
    if (!Manager::audioManagerSet) return;
    AudioManager* audio = Manager::audioManager.Get();
    if (!audio) return;
    // The sound follows onDirt as CheckGround last left it, so a step costs no tile lookup.
    audio->PlaySoundKind(onDirt ? audio->footstep_Dirt : audio->footstep_Concrete, AudioManager::kGuyStep, &object());
}

void DeliveryMan::FootDust(float xPos) {
    Manager* m = manager.Get();
    if (!m) return;
    const engine::SpriteRenderer* r = spriteRenderer.Get();
    // The offset is mirrored with the sprite: 0.2 becomes -0.2 while it is flipped, which keeps
    // the dust on the same side of the drawn figure.
    const float x = r && r->flipX() ? -xPos : xPos;
    const engine::Vec3 p = transform().position();
    m->EmitParticles(m->particle_FootDust.Get(), engine::Random::Range(1, 3),
                     engine::Vec3(p.x + x, p.y + kDustAbove, 0.0f), std::nullopt, std::nullopt);
}

void DeliveryMan::DoWobble() {}
