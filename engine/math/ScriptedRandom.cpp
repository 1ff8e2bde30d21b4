/*
 * Replays queued values in place of random draws and checks each against the range the caller
 * asked for. The float Range and value() share one queue, and the two circle draws share another,
 * so values must be pushed in the order those calls will happen. A value leaves its queue before
 * it is checked, so a rejected one is not offered again.
 */
#include "engine/math/ScriptedRandom.h"

#include <stdexcept>
#include <string>

#include "engine/core/Format.h"

namespace engine {

namespace {
// The queue must not be empty; callers test that first and use the fallback generator instead.
template <class T>
T Pop(std::deque<T>& q) {
    T v = q.front();
    q.pop_front();
    return v;
}

[[noreturn]] void Outside(const std::string& value, const std::string& draw) {
    throw std::out_of_range("scripted random value " + value + " is outside " + draw);
}
}  // namespace

ScriptedRandom& ScriptedRandom::PushInt(int v) {
    ints_.push_back(v);
    return *this;
}

ScriptedRandom& ScriptedRandom::PushFloat(float v) {
    floats_.push_back(v);
    return *this;
}

ScriptedRandom& ScriptedRandom::PushVector(Vec2 v) {
    vectors_.push_back(v);
    return *this;
}

int ScriptedRandom::Range(int a, int b) {
    if (ints_.empty()) return fallback_.Range(a, b);
    const int v = Pop(ints_);
    // An empty range accepts only a, matching the generator: Range(3, 3) takes 3, while Range(0,
    // 3) takes 0, 1 or 2.
    const bool ok = b <= a ? v == a : (v >= a && v < b);
    if (!ok) Outside(std::to_string(v), Format("Range({0}, {1})", a, b));
    return v;
}

float ScriptedRandom::Range(float a, float b) {
    if (floats_.empty()) return fallback_.Range(a, b);
    const float v = Pop(floats_);
    const float lo = a <= b ? a : b, hi = a <= b ? b : a;
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(v >= lo && v <= hi)) Outside(FormatG7(v), Format("Range({0}, {1})", a, b));
    return v;
}

float ScriptedRandom::value() {
    if (floats_.empty()) return fallback_.value();
    const float v = Pop(floats_);
    if (!(v >= 0.0f && v <= 1.0f)) Outside(FormatG7(v), "value [0, 1]");
    return v;
}

Vec2 ScriptedRandom::insideUnitCircle() {
    if (vectors_.empty()) return fallback_.insideUnitCircle();
    const Vec2 v = Pop(vectors_);
    // The small tolerance admits unit vectors whose squared length rounds to slightly more than 1.
    if (!(v.sqrMagnitude() <= 1.0f + 1e-6f)) Outside(ToText(v), "insideUnitCircle");
    return v;
}

Vec2 ScriptedRandom::onUnitCircle() {
    if (vectors_.empty()) return fallback_.onUnitCircle();
    const Vec2 v = Pop(vectors_).normalized();
    // normalized() gives zero for a vector too short to have a usable direction, so such a
    // scripted value ends up here.
    if (v == Vec2::zero()) Outside("(0, 0)", "onUnitCircle");
    return v;
}

}  // namespace engine
