#pragma once
// A liquid inside a sprite: pushes the fill level, colour, waves, bubbles and the slosh of
// its movement to the liquid shader of its own material, and keeps the mask on the shape of
// the sprite it follows.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

class LiquidFillController : public engine::Component {
public:
    float fillLevel = 0.5f;
    float liquidTransparency = 0.8f;
    float spriteAlpha = 1.0f;
    engine::Color liquidColor{0.2f, 0.6f, 1.0f, 0.8f};
    float waveAmplitude = 0.01f;
    float waveFrequency = 2.0f;
    float waveSpeed = 1.0f;
    float movementResponse = 1.0f;
    int bubbleCount = 5;
    float bubbleSize = 0.02f;
    float bubbleSpeed = 0.5f;
    float bubbleAlpha = 0.3f;
    bool trackMovement = true;
    float velocitySmoothing = 0.2f;
    float curveIntensity = 1.0f;
    float verticalFillSensitivity = 1.0f;

    std::shared_ptr<engine::Material> liquidMaterial;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Vec3 lastPosition;
    engine::Vec3 velocity;
    engine::Vec3 smoothedVelocity;
    engine::Ref<engine::SpriteMask> mask;
    // The renderer whose sprite the mask follows.
    engine::Ref<engine::SpriteRenderer> guyRenderer;
    engine::SpritePtr lastSprite;

    LiquidFillController() = default;
    // A copy makes its own material at its scene start.
    LiquidFillController(const LiquidFillController&) = default;

    // Each clamped to 0..1.
    void SetFillLevel(float level);
    void SetTransparency(float alpha);
    void SetSpriteAlpha(float alpha);
    void SetLiquidColor(engine::Color color);
    // Eases the level to target over duration seconds (at once for 0); several may run together.
    engine::Routine AnimateFillTo(float targetLevel, float duration);

    void OnSceneStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void PushProperties();
};
