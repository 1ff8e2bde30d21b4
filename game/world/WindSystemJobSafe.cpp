/*
 * Turns two noise samples into a lean angle: one sets the gust's size, the other its sway, and the
 * plant's size scales the result.
 */
#include "game/world/WindSystemJobSafe.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "game/world/PerlinNoiseJobSafe.h"

namespace {
// Eases 0..1 with flat ends: 0.25 gives about 0.156.
float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }
}  // namespace

void WindSystemJobSafe::SizeScales(float size, float& k, float& f) {
    k = 1.0f / size;
    // Size 0 gives infinity and ends at 1; a negative size ends at 0.2. Size 0.5 gives k = 1 and f
    // = 1.25.
    if (std::isnan(k) || k > 1.0f) k = 1.0f;
    if (k < 0.2f) k = 0.2f;
    f = Smooth(engine::Mathf::Clamp01(size)) * 1.5f + 0.5f;
}

float WindSystemJobSafe::ThreadSafeGetWindRotationAtPosition(engine::Vec3 p, float time, float size) {
    const float m = noiseMovementSpeed * time;
    const float n = PerlinNoiseJobSafe::Perlin(engine::Vec2(m + p.x * noiseScale, m + p.y * noiseScale));
    const float g = engine::Mathf::Clamp01(
        PerlinNoiseJobSafe::Perlin(engine::Vec2(0.5f * m + p.x * gustScale, p.y * gustScale - 0.5f * m)));
    const float gust = gustMinRot + (gustMaxRot - gustMinRot) * Smooth(g);
    // With gust 1.8 and n 1: (0.04 + 0.27) * 15 = 4.65 degrees.
    const float w = (baseWindStrength + gust * n * windStrength) * std::cos(windAngle * Deg2Rad) * 15.0f;
    float k = 1.0f, f = 1.0f;
    SizeScales(size, k, f);
    return k * w * f;
}

float WindSystemJobSafe::ThreadSafeGrabWindAtPos(engine::Vec3 p, float time, float plantSize, float /*deltaTime*/) {
    return ThreadSafeGetWindRotationAtPosition(p, time, plantSize);
}
