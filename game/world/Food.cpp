/*
 * Turns bugs steadily on the spot and removes food whose foodValue has run out, taking it off the
 * Manager's spawnedBugs list before destroying it.
 */
#include "game/world/Food.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/farm/Manager.h"

namespace {
constexpr float kPhaseMin = -5.0f;
constexpr float kPhaseMax = 15.0f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void Food::OnSceneStart() { startTime = engine::Time::time() + engine::Random::Range(kPhaseMin, kPhaseMax); }

void Food::OnFrame() {
    if (bugs) {
        const float theta = engine::Time::time() - startTime;
        // atan2(cos, sin) equals 90 degrees minus theta, so the angle falls by one radian a
        // second, a full turn in about 6.28 s.
        transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, std::atan2(std::cos(theta), std::sin(theta)) * kRadToDeg));
    }
    if (foodValue > 0) return;
    Manager* m = Manager::Find();
    if (!m) return;
    auto& list = m->spawnedBugs;
    const auto it = std::find_if(list.begin(), list.end(), [this](const engine::Ref<Food>& f) { return f.Get() == this; });
    // Food that is not in the list is not destroyed here.
    if (it == list.end()) return;
    list.erase(it);
    scene().Destroy(object());
}
