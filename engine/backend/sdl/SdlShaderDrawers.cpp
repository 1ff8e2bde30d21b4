/*
 * Draws quads whose material names a special shader out of ordinary textured and solid quads.
 * TryDraw asks Find for the function listed under the shader's name and calls it with the quad,
 * the material and the time; a false result leaves the drawing to the caller. The liquid drawer
 * lays out its shapes in fractions of the quad and has them turned into pixels at the end, so they
 * follow a rotated or stretched quad. It keeps no animation state between calls: waves and bubbles
 * are computed afresh from the time passed in.
 */
#include "engine/backend/sdl/SdlShaderDrawers.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

constexpr float kTau = 6.2831853f;
constexpr int kLiquidColumns = 12;

SDL_FPoint Lerp(SDL_FPoint a, SDL_FPoint b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A point of the quad at fractions (fx from the left, fy from the bottom).
SDL_FPoint At(const SdlShadedQuad& q, float fx, float fy) {
    // Goes along the bottom edge and the top edge by fx, then from the first point to the second
    // by fy; this relies on the corner order of SdlShadedQuad.
    return Lerp(Lerp(q.pos[0], q.pos[3], fx), Lerp(q.pos[1], q.pos[2], fx), fy);
}

// Built once, when DrawLiquid first runs, so later calls read the material by integer id instead
// of by name.
struct LiquidIds {
    int fill = Shader::PropertyId("_FillLevel");
    int color = Shader::PropertyId("_LiquidColor");
    int liquidAlpha = Shader::PropertyId("_LiquidAlpha");
    int spriteAlpha = Shader::PropertyId("_SpriteAlpha");
    int amplitude = Shader::PropertyId("_WaveAmplitude");
    int frequency = Shader::PropertyId("_WaveFrequency");
    int speed = Shader::PropertyId("_WaveSpeed");
    int movement = Shader::PropertyId("_MovementMultiplier");
    int bubbles = Shader::PropertyId("_BubbleCount");
    int bubbleSize = Shader::PropertyId("_BubbleSize");
    int bubbleSpeed = Shader::PropertyId("_BubbleSpeed");
    int bubbleAlpha = Shader::PropertyId("_BubbleAlpha");
    int velocity = Shader::PropertyId("_Velocity");
};

// The sprite, then the liquid up to its level: a waving surface that tips against the sideways
// slosh, and bubbles rising inside.
void DrawLiquid(SdlDrawContext& ctx, const SdlShadedQuad& q, const Material& mat, float time) {
    static const LiquidIds id;
    Color tint = q.tint;
    tint.a *= std::clamp(mat.HasProperty(id.spriteAlpha) ? mat.GetFloat(id.spriteAlpha) : 1.0f, 0.0f, 1.0f);
    if (q.texture) {
        ctx.DrawTextureQuad(q.texture, q.pos, q.uv, SdlDrawContext::ToSdl(tint));
    } else {
        ctx.DrawSolidQuad(q.pos, SdlDrawContext::ToSdl(tint));
    }
    const float fill = std::clamp(mat.GetFloat(id.fill), 0.0f, 1.0f);
    // Without this exit the wave term alone would lift some liquid above the bottom of an empty
    // quad.
    if (fill <= 0.0f) return;
    Color liquid = mat.GetColor(id.color);
    liquid.a *= std::clamp(mat.GetFloat(id.liquidAlpha), 0.0f, 1.0f) * q.tint.a;
    if (liquid.a <= 0.0f) return;
    const SDL_Color col = SdlDrawContext::ToSdl(liquid);
    const float amp = mat.GetFloat(id.amplitude), freq = mat.GetFloat(id.frequency), speed = mat.GetFloat(id.speed);
    const float tip = mat.GetVector(id.velocity).x * mat.GetFloat(id.movement) * 0.05f;
    // Height of the liquid at fx, kept inside the quad. With a level of 0.5, no wave and a tip of
    // 0.2, the left edge stands at 0.6 and the right edge at 0.4.
    const auto surface = [&](float fx) {
        const float wave = amp * std::sin(kTau * (freq * fx + speed * time));
        return std::clamp(fill + wave - tip * (fx - 0.5f), 0.0f, 1.0f);
    };
    // Neighbouring columns compute their shared edge from the same fraction, so their slanted tops
    // meet without a step.
    for (int i = 0; i < kLiquidColumns; ++i) {
        const float a = static_cast<float>(i) / kLiquidColumns, b = static_cast<float>(i + 1) / kLiquidColumns;
        const SDL_FPoint pos[4] = {At(q, a, 0.0f), At(q, a, surface(a)), At(q, b, surface(b)), At(q, b, 0.0f)};
        ctx.DrawSolidQuad(pos, col);
    }
    const int bubbles = std::clamp(static_cast<int>(mat.GetFloat(id.bubbles)), 0, 32);
    Color bubble = Color::white();
    bubble.a = std::clamp(mat.GetFloat(id.bubbleAlpha), 0.0f, 1.0f) * q.tint.a;
    const float size = std::max(mat.GetFloat(id.bubbleSize), 0.0f);
    for (int i = 0; i < bubbles && bubble.a > 0.0f && size > 0.0f; ++i) {
        // Spreads the bubbles over 0.15 to 0.85 of the width without random numbers, so each keeps
        // its column from frame to frame: bubble 0 sits at 0.227, bubble 1 at 0.486, and bubble 3
        // wraps round to 0.304.
        const float fx = 0.15f + 0.7f * std::fmod(0.37f * static_cast<float>(i) + 0.11f, 1.0f);
        const float rise = std::fmod(mat.GetFloat(id.bubbleSpeed) * time + 0.29f * static_cast<float>(i), 1.0f);
        // Scaling by the local surface keeps the bubble's centre from rising out of the liquid,
        // even under a wave trough.
        const float fy = rise * surface(fx);
        // The size is half a side, as a fraction of the quad: 0.02 gives a bubble 4% of the width
        // and 4% of the height.
        const SDL_FPoint pos[4] = {At(q, fx - size, fy - size), At(q, fx - size, fy + size), At(q, fx + size, fy + size),
                                   At(q, fx + size, fy - size)};
        ctx.DrawSolidQuad(pos, SdlDrawContext::ToSdl(bubble));
    }
}

struct Entry {
    std::string_view shader;
    SdlShaderDrawers::Draw draw;
};

// One row per shader the back end draws by name.
constexpr Entry kDrawers[] = {
    {Shader::kLiquid, &DrawLiquid},
};

}  // namespace

SdlShaderDrawers::Draw SdlShaderDrawers::Find(const Material* material) {
    if (!material || material->IsDestroyed() || !material->shader()) return nullptr;
    const std::string& name = material->shader()->name();
    for (const Entry& e : kDrawers)
        if (e.shader == name) return e.draw;
    return nullptr;
}

bool SdlShaderDrawers::TryDraw(SdlDrawContext& ctx, const SdlShadedQuad& quad, const Material* material, float time) {
    const Draw draw = Find(material);
    if (!draw) return false;
    // A null material has already ended in the return above, because Find gives nullptr for it.
    draw(ctx, quad, *material, time);
    return true;
}

}  // namespace engine
