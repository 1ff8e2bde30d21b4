// Manager: dropped items. A drop takes an object from the world-item pool, pops up, falls to a
// spot beside where it appeared and waits there, tagged "Carry", in itemsToCarry.
#include <algorithm>
#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vec2.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "game/shared/Item.h"
#include "game/world/AudioManager.h"

namespace {

// The bounce's fixed time step.
constexpr float kStep = 0.02f;
constexpr float kMinHalfHeight = 0.75f;
constexpr float kRiseMin = 1.5f;
constexpr float kRiseMax = 2.0f;
constexpr float kStartSpeed = 2.3f;
constexpr float kAcceleration = 15.0f;
constexpr float kTopSpeed = 7.0f;
// Smaller than 1 in size, so the target point sinks more slowly than the object can chase it and
// the gap can close.
constexpr float kSinkFactor = -0.7f;
constexpr float kSideDivisor = 1.5f;
constexpr float kLandedSqrDistance = 1e-10f;

}  // namespace

// obRef wins over item: when a template is given, item is ignored, and a template lacking an item
// or a renderer counts as nothing to drop. The result is null on failure, so callers must test it.
engine::SceneObject* Manager::SpawnItem(engine::Vec3 spawnPos, const engine::SceneObject* obRef, const Item* item) {
    // Declared outside the try block so that the handler can switch the object off if a later step
    // throws.
    engine::SceneObject* taken = nullptr;
    try {
        ItemTracker& pool = engine::Deref(ItemTracker::Instance(), "ItemTracker");
        const ItemTracker::ItemTracked tracked = pool.GetItemForUse();
        taken = tracked.ob.Get();
        tracked.transform->SetPosition(spawnPos);
        const Item* dropped = nullptr;
        engine::SpritePtr sprite;
        if (!obRef) {
            dropped = item;
            if (item) sprite = item->displaySprite;
        } else {
            const ItemRef* ref = obRef->GetComponent<ItemRef>();
            const engine::SpriteRenderer* renderer = obRef->GetComponent<engine::SpriteRenderer>();
            if (ref && ref->itemRef && renderer) {
                dropped = ref->itemRef;
                // A template drop shows the template's own picture.
                sprite = renderer->sprite();
            }
        }
        if (!dropped) {
            // Nothing to drop: the object goes straight back to the pool.
            taken->SetActive(false);
            return nullptr;
        }
        tracked.itemRef->itemRef = dropped;
        tracked.renderer->SetSprite(sprite);
        CheckItemForUnlocked(dropped);
        taken->SetTag(tag_Untagged);
        return taken;
    } catch (const std::exception& e) {
        engine::Log::Error("SpawnItem() : Error, {0}", e.what());
        // A failed spawn leaves no object behind.
        if (taken) taken->SetActive(false);
        return nullptr;
    }
}

void Manager::SpawnItemWithBounce(float spawnDelay, engine::Vec3 spawnPos, float heightToDrop,
                                  const engine::SceneObject* obRef, const Item* item) {
    try {
        engine::SceneObject* ob = SpawnItem(spawnPos, obRef, item);
        if (!ob) return;
        ob->SetTag(tag_Untagged);
        // The routine runs on after this call, so it gets a Ref that it can look up again after a
        // wait instead of the raw pointer.
        StartRoutine(BounceItem(spawnDelay, heightToDrop, engine::Ref<engine::SceneObject>(ob)));
    } catch (const std::exception& e) {
        engine::Log::Error("ERROR when spawning item| {0}", e.what());
    }
}

engine::Routine Manager::BounceItem(float bounceDelay, float height, engine::Ref<engine::SceneObject> obRef) {
    engine::SceneObject* ob = obRef.Get();
    if (!ob) co_return;
    const engine::Vec3 start = ob->transform().position();
    // A height of 4 gives h = 2, so the target begins 3 to 4 units above the start and lies up to
    // 2.67 units to either side. A height of 1 falls back to 0.75, and the target begins only
    // about 0.42 to 0.56 above.
    const float h = std::max(kMinHalfHeight, height * 0.5f);
    const float rise = engine::Random::Range(kRiseMin, kRiseMax);
    // The target first stands above the start (higher for larger drops), then sinks.
    float targetOffset = rise * h * h * 0.5f;
    float speed = kStartSpeed;
    const float side = engine::Random::Range(-1.0f, 1.0f) * (targetOffset / kSideDivisor);
    co_await engine::Wait(kStep);

    float delay = bounceDelay;
    // The sound plays on the step that uses up the delay: 0.05 goes to 0.03, 0.01, then -0.01, so
    // the third pass plays it. A delay of zero skips the loop and its sound.
    while (delay > 0.0f) {
        delay -= kStep;
        if (delay <= 0.0f && audioManagerSet) {
            AudioManager* audio = audioManager.Get();
            engine::SceneObject* o = obRef.Get();
            if (audio && o)
                audio->PlayAudio_SoundEffect(audio->pickupItemsSound, AudioManager::kItemBounce.volume,
                                             AudioManager::kItemBounce.type, o);
        }
        co_await engine::Wait(kStep);
    }

    const float landing = -height;
    for (;;) {
        ob = obRef.Get();
        if (!ob) co_return;
        engine::Transform& t = ob->transform();
        // From 2.3 the speed gains 0.3 per step and reaches 7 on the sixteenth, after which the
        // object moves at most 0.14 per step.
        speed = std::min(speed + kStep * kAcceleration, kTopSpeed);
        if (targetOffset != landing) {
            targetOffset += kStep * (speed * kSinkFactor);
            // Clamping to the exact landing value is what lets the equality tests on these floats
            // succeed.
            if (targetOffset <= landing) targetOffset = landing;
        }
        const engine::Vec3 point(start.x + side, start.y + targetOffset, 0.0f);
        const engine::Vec3 now = engine::Vec3::MoveTowards(t.position(), point, speed * kStep);
        t.SetPosition(now);
        const engine::Vec2 gap(now.x - point.x, now.y - point.y);
        // Being close is not enough: the object can meet the target while it is still sinking, so
        // the target must also have reached its lowest point. Until then the object is neither
        // tagged nor listed.
        if (gap.sqrMagnitude() < kLandedSqrDistance && targetOffset == landing) {
            ob->SetTag(tag_Carry);
            itemsToCarry.emplace_back(*ob);
            co_return;
        }
        co_await engine::Wait(kStep);
    }
}
