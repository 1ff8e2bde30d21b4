#include "game/interface/layout/UIEnhancer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void UIEnhancer::OnSceneStart() { startPos = transform().localPosition(); }

void UIEnhancer::OnPhysicsStep() {
    const float dt = engine::Time::delta();
    if (spin) {
        const engine::Vec3 e = transform().localEulerAngles();
        transform().SetLocalEulerAngles(engine::Vec3(e.x, e.y + dt * spinSpeed, e.z));
    }
    if (wave) {
        // The step's length times the clock: with the defaults one rise and fall takes about 314 s.
        const float y = startPos.y + waveHeight * std::sin(dt * engine::Time::time() * waveSpeed);
        transform().SetLocalPosition(engine::Vec3(startPos.x, y, startPos.z));
    }
}
