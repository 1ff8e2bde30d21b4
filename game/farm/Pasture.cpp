#include "game/farm/Pasture.h"

#include <algorithm>

#include "engine/effects/LineRenderer.h"

namespace {

// An outline fades in over 0.2 s and out over 0.4 s.
constexpr float kFadeInSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.4f;
constexpr const char* kLineFader = "LineFader";

// Moves both ends' alpha by delta, each kept within 0..1 (an end already there stays).
void StepAlpha(engine::LineRenderer& line, float delta) {
    const auto step = [delta](engine::Color c) {
        c.a = delta > 0.0f ? (c.a < 1.0f ? std::min(1.0f, c.a + delta) : c.a) : (c.a > 0.0f ? std::max(0.0f, c.a + delta) : c.a);
        return c;
    };
    line.SetStartColor(step(line.startColor()));
    line.SetEndColor(step(line.endColor()));
}

}  // namespace

void Pasture::OnCreated() { RegisterOperation(kLineFader, &Pasture::LineFader); }

void Pasture::StartFaderRoutine() {
    if (startedFader) return;
    startedFader = true;
    delayTime = baseDelayTime;
    LineFader();
    InvokeRepeating(kLineFader, repeatRate, repeatRate);
}

void Pasture::LineFader() {
    engine::LineRenderer* line = pastureOutline.Get();
    if (hovered) {
        delayTime = baseDelayTime;
        if (line) StepAlpha(*line, repeatRate / kFadeInSeconds);
        return;
    }
    if (delayTime > 0.0f) {
        delayTime -= repeatRate;
        return;
    }
    if (line) StepAlpha(*line, -repeatRate / kFadeOutSeconds);
}
