/*
 * Counts time up to crowSpawnRate, then instantiates a crow and fills in its flight: landing
 * point, tilts, distance and length of stay. The crow keeps a reference back here and calls
 * LeaveASeed as it departs, which may put a seed into the Manager's itemsToCarry.
 */
#include "game/world/CrowHandler.h"

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3i.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/world/Crow.h"

namespace {
constexpr float kSideOffset = 4.0f;
constexpr float kStartHeight = 10.0f;
constexpr float kSteepTilt = 20.0f;
constexpr float kFlatTilt = 10.0f;
constexpr float kMinStay = 10.0f;
constexpr float kMaxStay = 20.0f;
constexpr float kSeedChance = 0.6f;
}  // namespace

void CrowHandler::OnFrame() {
    timer += engine::Time::delta();
    if (timer <= crowSpawnRate) return;
    // Reset before the spawn, which can throw; a failed spawn is then retried after a full
    // interval, not on the next frame.
    timer = 0.0f;
    SpawnCrow();
}

Crow* CrowHandler::SpawnCrow() {
    Manager& m = engine::Deref(Manager::Find(), "Manager");
    const engine::Vec3i cell = m.GetRandomPointInFarmArea(false, engine::Vec3i(0, 0, 0));
    const engine::Vec3 land(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f);
    const bool right = engine::Random::Range(0, 2) == 1;
    const engine::Vec3 start = land + engine::Vec3(right ? kSideOffset : -kSideOffset, kStartHeight, 0.0f);
    engine::SceneObject& ob = scene().Instantiate(prefabCrow, start, engine::Quaternion::identity());
    Crow* crow = ob.GetComponent<Crow>();
    if (!crow) throw engine::MissingReference("Crow on " + ob.name());
    if (engine::SpriteRenderer* r = crow->rend.Get()) r->SetFlipX(!right);
    crow->targetPos = land;
    crow->targetSet = true;
    // The signs mirror with the side. From the right, landing at (3, -2), the crow starts at (7,
    // 8) with tilt 20 easing toward -10, and maxDist is sqrt(16 + 100), about 10.77.
    crow->maxRot = right ? kSteepTilt : -kSteepTilt;
    crow->minRot = right ? -kFlatTilt : kFlatTilt;
    // EaseAt divides by this, so the ease is 0 at the start point and 1 on landing.
    crow->maxDist = (start - land).magnitude();
    crow->timeToLeave = engine::Random::Range(kMinStay, kMaxStay);
    crow->handler = engine::Ref<CrowHandler>(*this);
    ob.transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, crow->maxRot));
    return crow;
}

void CrowHandler::LeaveASeed(engine::Vec3 positionToLeave) {
    Manager* m = Manager::Find();
    if (!m || !m->started || seedObjectsPossibleToLeave.empty()) return;
    const float draw = seedDraw ? seedDraw->value() : engine::Random::value();
    // A draw of 0.59 leaves a seed, 0.6 does not.
    if (!(draw < kSeedChance)) return;
    const Item* seed = engine::Random::RandomElement(seedObjectsPossibleToLeave);
    engine::SceneObject* ob = m->SpawnItem(positionToLeave, nullptr, seed);
    if (!ob) return;
    ob->SetTag(Manager::tag_Carry);
    m->itemsToCarry.emplace_back(*ob);
}
