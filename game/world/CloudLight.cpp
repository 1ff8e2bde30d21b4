/*
 * Blends the light's colour toward its own average and dims it, in proportion to the clamped cloud
 * value.
 */
#include "game/world/CloudLight.h"

#include "engine/anim/Animator.h"
#include "engine/effects/Light2D.h"
#include "engine/math/Mathf.h"

void CloudLight::OnLateFrame() {
    engine::Animator* a = anim.Get();
    engine::Light2D* light = globalLight.Get();
    if (!a || !light) return;
    const float c = engine::Mathf::Clamp01(a->GetFloat("cloudIntensity"));
    if (c <= 0.0f) return;
    engine::Color col = light->color;
    const float grey = (col.r + col.g + col.b) / 3.0f;
    const float k = greyAtFull * c;
    col.r += (grey - col.r) * k;
    col.g += (grey - col.g) * k;
    col.b += (grey - col.b) * k;
    light->color = col;
    // Multiplies in place: unless the light is posed anew each frame, full cloud compounds to 0.7,
    // 0.49 and so on.
    light->intensity *= 1.0f - darkAtFull * c;
}
