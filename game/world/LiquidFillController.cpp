/*
 * Keeps the liquid's look in plain fields and copies them to the material every frame. The setters
 * and AnimateFillTo change only fields, so their effect shows at the next PushProperties.
 * OnSceneStart makes the material that the later calls write to. OnFrame derives the slosh from
 * the object's movement, and OnLateFrame passes a changed sprite of guyRenderer on to the mask.
 */
#include "game/world/LiquidFillController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec4.h"
#include "engine/render/Shader.h"

namespace {

constexpr float kPixelsPerUnit = 16.0f;

// The shader's property ids, looked up once.
struct LiquidIds {
    int fillLevel = engine::Shader::PropertyId("_FillLevel");
    int liquidColor = engine::Shader::PropertyId("_LiquidColor");
    int liquidAlpha = engine::Shader::PropertyId("_LiquidAlpha");
    int spriteAlpha = engine::Shader::PropertyId("_SpriteAlpha");
    int waveAmplitude = engine::Shader::PropertyId("_WaveAmplitude");
    int waveFrequency = engine::Shader::PropertyId("_WaveFrequency");
    int waveSpeed = engine::Shader::PropertyId("_WaveSpeed");
    int movementMultiplier = engine::Shader::PropertyId("_MovementMultiplier");
    int bubbleCount = engine::Shader::PropertyId("_BubbleCount");
    int bubbleSize = engine::Shader::PropertyId("_BubbleSize");
    int bubbleSpeed = engine::Shader::PropertyId("_BubbleSpeed");
    int bubbleAlpha = engine::Shader::PropertyId("_BubbleAlpha");
    int velocity = engine::Shader::PropertyId("_Velocity");
    int pixelsPerUnit = engine::Shader::PropertyId("_PixelsPerUnit");
};

const LiquidIds& Ids() {
    // Built on the first call, not at program start, so the lookups wait until a controller needs
    // them.
    static const LiquidIds ids;
    return ids;
}

}  // namespace

void LiquidFillController::SetFillLevel(float level) { fillLevel = engine::Mathf::Clamp01(level); }
void LiquidFillController::SetTransparency(float alpha) { liquidTransparency = engine::Mathf::Clamp01(alpha); }
void LiquidFillController::SetSpriteAlpha(float alpha) { spriteAlpha = engine::Mathf::Clamp01(alpha); }
void LiquidFillController::SetLiquidColor(engine::Color color) { liquidColor = color; }

// Smoothstep easing from the level found when the routine starts: going from 0.2 to 0.8, a quarter
// of the way through the time x is 0.25, the weight 0.15625 and the level about 0.294.
engine::Routine LiquidFillController::AnimateFillTo(float targetLevel, float duration) {
    const float start = fillLevel;
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::delta();
        // Tested before the division, so a duration of 0 goes straight to the target without
        // dividing by it.
        if (elapsed >= duration) break;
        const float x = elapsed / duration;
        fillLevel = start + (targetLevel - start) * engine::Mathf::Clamp01(x * x * (3.0f - 2.0f * x));
        co_await engine::NextFrame();
    }
    // The caller keeps targetLevel within 0..1: unlike SetFillLevel, this path stores it as given.
    fillLevel = targetLevel;
}

void LiquidFillController::OnSceneStart() {
    if (engine::SpriteRenderer* guy = guyRenderer.Get()) {
        lastSprite = guy->sprite();
        if (engine::SpriteMask* m = mask.Get()) m->SetSprite(lastSprite);
    }
    spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    liquidMaterial = std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kLiquid));
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetMaterial(liquidMaterial);
    liquidMaterial->SetFloat(Ids().pixelsPerUnit, kPixelsPerUnit);
    // Without this the first frame would read the distance from an old lastPosition as a sudden
    // speed.
    lastPosition = transform().position();
    PushProperties();
}

void LiquidFillController::OnFrame() {
    const float dt = engine::Time::delta();
    // A paused frame has no speed to read; dividing by it would leave the slosh NaN for good.
    if (trackMovement && dt > 0.0f) {
        const engine::Vec3 position = transform().position();
        velocity = (position - lastPosition) / dt;
        lastPosition = position;
        // Closes a fixed share of the gap each frame: at 0.2 and a steady 5 units a second it
        // gives 1, then 1.8. The clamp keeps it from overshooting.
        smoothedVelocity += (velocity - smoothedVelocity) * engine::Mathf::Clamp01(velocitySmoothing);
    }
    PushProperties();
}

void LiquidFillController::OnLateFrame() {
    engine::SpriteRenderer* guy = guyRenderer.Get();
    if (!guy || guy->sprite() == lastSprite) return;
    lastSprite = guy->sprite();
    if (engine::SpriteMask* m = mask.Get()) m->SetSprite(lastSprite);
}

void LiquidFillController::OnDestroyed() {
    if (liquidMaterial) liquidMaterial->Destroy();
    liquidMaterial.reset();
}

void LiquidFillController::PushProperties() {
    engine::Material* mat = liquidMaterial.get();
    // A copied component holds the same pointer until its own scene start, so the material can
    // have been destroyed through the other holder.
    if (!mat || mat->IsDestroyed()) return;
    const LiquidIds& id = Ids();
    mat->SetFloat(id.fillLevel, fillLevel);
    mat->SetColor(id.liquidColor, liquidColor);
    mat->SetFloat(id.liquidAlpha, liquidTransparency);
    mat->SetFloat(id.spriteAlpha, spriteAlpha);
    mat->SetFloat(id.waveAmplitude, waveAmplitude);
    mat->SetFloat(id.waveFrequency, waveFrequency);
    mat->SetFloat(id.waveSpeed, waveSpeed);
    mat->SetFloat(id.movementMultiplier, movementResponse);
    mat->SetFloat(id.bubbleCount, static_cast<float>(bubbleCount));
    mat->SetFloat(id.bubbleSize, bubbleSize);
    mat->SetFloat(id.bubbleSpeed, bubbleSpeed);
    mat->SetFloat(id.bubbleAlpha, bubbleAlpha);
    // Each axis has its own gain, so sideways and vertical slosh can be tuned apart.
    mat->SetVector(id.velocity, engine::Vec4(smoothedVelocity.x * curveIntensity,
                                              smoothedVelocity.y * verticalFillSensitivity, 0.0f, 0.0f));
}
