#pragma once
// The small shared motion functions behind every wobble, bounce, slide and fade: a damped
// spring stepped with a capped time step, easing curves, a smooth interpolation and a duration
// formatter. Pure functions; the spring step changes only the record it is given. Manager
// exposes them under its own name (Manager::SpringValue, Manager::EaseInSine, ...).
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace motion {

// One animated quantity. Owners usually replace stiffness and damping right after making it.
struct SpringValue {
    float currentValue = 0.0f;
    float currentVelocity = 0.0f;
    float targetValue = 0.0f;
    float stiffness = 1.0f;
    float damping = 0.1f;
    float valueThreshold = 0.01f;
    float velocityThreshold = 0.01f;
};

// One spring step toward targetValue: the step is capped at 0.02 s, velocity then value
// (semi-implicit Euler), and a snap onto the target once both value and speed are strictly
// inside their thresholds.
void SpringCalculation(SpringValue& spring, float targetValue, float delta);
// A spring of that stiffness and damping resting at value.
inline SpringValue MakeSpring(float stiffness, float damping, float value = 0.0f) {
    SpringValue s;
    s.stiffness = stiffness;
    s.damping = damping;
    s.currentValue = value;
    return s;
}

float EaseInSine(float x);  // evaluated in double precision
float EaseInSquared(float x);
float EaseInCubic(float x);
float EaseInQuart(float x);
float EaseInQuint(float x);
float EaseInExpo(float x);
float EaseOutQuart(float x);
float EaseOutCubic(float x);
float EaseOutSine(float x);  // evaluated in double precision
float EaseInOutBack(float x);
// An arch over t clamped to 0..1: 0 at both ends, 1 in the middle; the flags ease its start
// and end.
float ParabolaWithEase(float t, bool easeIn, bool easeOut);
// Rises as a square to 1 by plateauStart, holds 1 until plateauEnd, then falls as a square to 0.
float ParabolicPlateau(float t, float plateauStart, float plateauEnd);
// Smooth-step interpolation from a to b, t clamped to 0..1.
float FastLerp(float a, float b, float t);

// "1h 2m 5s": hours (whole days dropped), minutes and seconds, each only when above 0.
std::string TimeFromSeconds(float current);

}  // namespace motion
