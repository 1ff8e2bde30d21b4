/*
 * Runs a loop of flight and rest. OnFrame flies to targetPos and, on arrival, starts a repeating
 * call that counts animTime down. When the countdown runs out, AnimationTime pollinates, picks the
 * next target and cancels the repeating call, which lets OnFrame start the next rest.
 */
#include "game/world/Butterfly.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"

namespace {
constexpr const char* kRest = "AnimationTime";
constexpr float kMinSpeed = 0.45f;
constexpr float kMaxSpeed = 0.7f;

engine::Vec3 CellCentre(engine::Vec3i c) {
    return engine::Vec3(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, 0.0f);
}

// Floor, not a plain cast, keeps negative cells right: the centre of cell (-3, 2) is (-2.5, 2.5),
// which floors back to (-3, 2), while a cast would give -2.
engine::Vec3i CellUnder(engine::Vec3 p) {
    return engine::Vec3i(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 0);
}
}  // namespace

void Butterfly::OnCreated() {
    RegisterOperation(kRest, &Butterfly::AnimationTime);
    RegisterOperation("WingFlapSound", &Butterfly::WingFlapSound);
}

void Butterfly::OnSceneStart() {
    // Must be saved before the first rest, since AnimationTime runs animTime down to zero or
    // below.
    restLength_ = animTime;
    moveSpeed = engine::Random::Range(kMinSpeed, kMaxSpeed);
    ChooseTarget();
}

void Butterfly::ChooseTarget() {
    Manager* m = Manager::Find();
    if (!m) return;
    const engine::Vec3i here = CellUnder(transform().position());
    targetPos = m->GetRandomPointInPlotArea(true, here);
    const auto& tile = m->GetFarmTileAt(targetPos.x, targetPos.y);
    if (tile && tile->isPlanted && tile->cropData) return;
    targetPos = m->GetRandomPointInPlotArea(false, here);
}

void Butterfly::OnFrame() {
    engine::Transform& t = transform();
    const engine::Vec3 aim = CellCentre(targetPos);
    const engine::Vec3 now = engine::Vec3::MoveTowards(t.position(), aim, moveSpeed * engine::Time::delta());
    t.SetPosition(now);
    // MoveTowards ends exactly on aim, so the equality holds on arrival. IsInvoking keeps the
    // later frames of a rest from refilling the countdown.
    if (now == aim && !IsInvoking(kRest)) {
        animTime = restLength_;
        InvokeRepeating(kRest, 0.0f, engine::Time::fixedDelta());
    }
}

void Butterfly::AnimationTime() {
    animTime -= engine::Time::fixedDelta();
    if (animTime > 0.0f) return;
    if (Manager* m = Manager::Find()) {
        const engine::Vec3i cell = CellUnder(transform().position());
        m->PollinatePlant(engine::Vec2i(cell.x, cell.y));
    }
    ChooseTarget();
    CancelInvoke(kRest);
}

void Butterfly::WingFlapSound() {
    if (!Manager::audioManagerSet) return;
    AudioManager* audio = Manager::audioManager.Get();
    if (audio) audio->PlaySoundKind(audio->blips, AudioManager::kButterflyFlap, &object());
}
