/*
 * Answers each clock query from the world that is current at the moment of the call and keeps no
 * state of its own. With no current world the getters return neutral values (0 for times and
 * counts, 1 for the scale, 0.02 for the step), and a new time scale is dropped.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::delta() {
    const World* w = World::CurrentOrNull();
    if (!w) return 0.0f;
    if (w->inPhysicsStep()) return w->fixedDelta();
    return static_cast<float>(TicksToSeconds(w->deltaTicks()));
}

float Time::fixedDelta() {
    const World* w = World::CurrentOrNull();
    return w ? w->fixedDelta() : 0.02f;
}

double Time::timeAsDouble() {
    const World* w = World::CurrentOrNull();
    return w ? TicksToSeconds(w->nowTicks()) : 0.0;
}

// Narrowing costs precision as the clock grows: at 131072 s, about 36 hours, neighbouring floats
// are 1/64 s apart.
float Time::time() { return static_cast<float>(timeAsDouble()); }

float Time::timeScale() {
    const World* w = World::CurrentOrNull();
    return w ? w->timeScale() : 1.0f;
}

void Time::SetTimeScale(float scale) {
    if (World* w = World::CurrentOrNull()) w->SetTimeScale(scale);
}

float Time::unscaledDelta() {
    const World* w = World::CurrentOrNull();
    return w ? static_cast<float>(TicksToSeconds(w->unscaledDeltaTicks())) : 0.0f;
}

float Time::unscaledTime() {
    const World* w = World::CurrentOrNull();
    return w ? static_cast<float>(TicksToSeconds(w->unscaledTicks())) : 0.0f;
}

float Time::realtimeSinceStartup() {
    const World* w = World::CurrentOrNull();
    return w ? static_cast<float>(w->realtimeSinceStartup()) : 0.0f;
}

int Time::frameCount() {
    const World* w = World::CurrentOrNull();
    return w ? w->frameCount() : 0;
}

}  // namespace engine
