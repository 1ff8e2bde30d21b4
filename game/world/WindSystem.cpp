#include "game/world/WindSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Perlin.h"
#include "engine/math/Random.h"
#include "game/farm/Manager.h"

engine::Ref<WindSystem> WindSystem::instance;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kSlowTurn = 210.0f;
constexpr float kMinDirection = 1e-5f;

template <class F>
auto Read(F field) -> decltype(field(std::declval<WindSystem&>())) {
    WindSystem* w = WindSystem::instance.Get();
    return w ? field(*w) : decltype(field(*w)){};
}
}  // namespace

float WindSystem::WindStrength() { return Read([](WindSystem& w) { return w.windStrength; }); }
float WindSystem::NoiseScale() { return Read([](WindSystem& w) { return w.noiseScale; }); }
float WindSystem::WindAngle() { return Read([](WindSystem& w) { return w.windAngle; }); }
float WindSystem::BaseWindStrength() { return Read([](WindSystem& w) { return w.baseWindStrength; }); }
float WindSystem::NoiseMovementSpeed() { return Read([](WindSystem& w) { return w.noiseMovementSpeed; }); }
float WindSystem::GustMinRot() { return Read([](WindSystem& w) { return w.gustMinRot; }); }
float WindSystem::GustMaxRot() { return Read([](WindSystem& w) { return w.gustMaxRot; }); }
float WindSystem::CloudWindAngle() { return Read([](WindSystem& w) { return w.cloudWindAngle; }); }
float WindSystem::GustScale() { return Read([](WindSystem& w) { return w.gustStrength; }); }
bool WindSystem::DebugPerFrame() { return Read([](WindSystem& w) { return w.debugPerFrame; }); }
void WindSystem::SetDebugPerFrame(bool value) {
    if (WindSystem* w = instance.Get()) w->debugPerFrame = value;
}

void WindSystem::OnSceneStart() {
    windAngle = engine::Random::Range(0.0f, 360.0f);
    instance = engine::Ref<WindSystem>(*this);
}

void WindSystem::OnFrame() {
    windAngle += 2.0f * engine::Perlin::Noise(engine::Time::time() * timeScale * directionChangeSpeed, 2.5f) - 1.0f;
    cloudWindAngle += directionChangeSpeed * engine::Time::delta();
    if (cloudWindAngle > 180.0f) cloudWindAngle -= 360.0f;
}

void WindSystem::OnLateFrame() { debugPerFrame = false; }

engine::Vec3 WindSystem::GetWindMoveAtPosition(engine::Vec3 p, float t, float scale, bool slowRot) const {
    const float angle = (slowRot ? cloudWindAngle - kSlowTurn : windAngle) * kDegToRad;
    const float m = noiseMovementSpeed * t;
    const float n = engine::Perlin::Noise(m + p.x * noiseScale, m + p.y * noiseScale);
    const float g = engine::Perlin::Noise(0.5f * m + p.x * gustStrength, p.y * gustStrength - 0.5f * m);
    const float gust = Manager::FastLerp(gustMinRot, gustMaxRot, g);
    float dx = std::cos(angle), dy = std::sin(angle);
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > kMinDirection) {
        dx /= len;
        dy /= len;
    } else {
        dx = dy = 0.0f;
    }
    const float s = (baseWindStrength + gust * n * windStrength) * std::clamp(1.0f / scale, 0.2f, 1.0f) * scale * kDegToRad;
    return engine::Vec3(dx * s, dy * s, 0.0f);
}

engine::Vec3 WindSystem::GrabWindForMovement(engine::Vec3 p, float t, float scale, bool slowRot) {
    const WindSystem* w = instance.Get();
    return w ? w->GetWindMoveAtPosition(p, t, scale, slowRot) : engine::Vec3();
}
