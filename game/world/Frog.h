#pragma once
// A frog by the pond: waits jumpFrequency seconds, then hops jumpDistance along x away from the
// way it faces, its body raised along jumpCurve while the jump animation plays; after each hop
// it turns round.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"

namespace engine {
class Animator;
class SpriteRenderer;
class Transform;
}  // namespace engine

class Frog : public engine::Component {
public:
    // Holds the frog still.
    bool moveOverride = false;
    engine::Ref<engine::Animator> anim;
    // Raised during a jump.
    engine::Ref<engine::Transform> obToHeightAdjust;
    engine::Ref<engine::SpriteRenderer> frogRenderer;
    float jumpDistance = 1.0f;
    float jumpHeight = 0.5f;
    float jumpFrequency = 2.0f;
    engine::Curve jumpCurve;
    float speed = 0.0f;
    float curvePosition = 0.0f;
    float currTime = 0.0f;
    bool jumping = false;
    engine::Vec3 targetPos;
    float timer = 0.0f;
    bool layerSwapped = false;
    // The facing (the sign of the x scale); the hop goes against its sign.
    float direction = 1.0f;

    Frog() = default;
    Frog(const Frog&) = default;

    void OnSceneStart() override;
    void OnFrame() override;
};
