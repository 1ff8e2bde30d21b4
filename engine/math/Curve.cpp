/*
 * Evaluates a curve through keyframes by cubic Hermite interpolation and reads such curves from
 * JSON. The constructor and AddKey both keep the keys sorted by finite time, which Evaluate needs
 * for its binary search. FromJson checks each field, then hands the keys to the constructor, so
 * they may be listed in any order.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
// A NaN time would break the ordering the sort and the search rely on.
void CheckTime(const Keyframe& k) {
    if (!std::isfinite(k.time)) throw std::invalid_argument("Curve: a key time is not finite");
}

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float NumberField(const nlohmann::json& key, std::size_t index, const char* name, bool required) {
    const auto it = key.find(name);
    if (it == key.end()) {
        if (required)
            throw std::invalid_argument("Curve: key " + std::to_string(index) + " lacks the field '" + name + "'");
        return 0.0f;
    }
    if (!it->is_number())
        throw std::invalid_argument("Curve: key " + std::to_string(index) + " field '" + name +
                                    "' is not a number");
    const double d = it->get<double>();
    // Checked as a double before narrowing, since converting an out-of-range value to float is
    // undefined; the negated comparison also rejects NaN.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw std::invalid_argument("Curve: key " + std::to_string(index) + " field '" + name +
                                    "' is out of the float range");
    return static_cast<float>(d);
}
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    for (const Keyframe& k : keys_) CheckTime(k);
    std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

void Curve::AddKey(Keyframe k) {
    CheckTime(k);
    // upper_bound places the new key after those with an equal time, the same order the stable
    // sort gives keys passed to the constructor.
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), k, EarlierTime), k);
}

Curve Curve::FromJson(const nlohmann::json& j) {
    // Accepts either a bare array of keys or an object holding that array under 'keys'.
    const nlohmann::json* list = &j;
    if (j.is_object()) {
        const auto it = j.find("keys");
        if (it == j.end()) throw std::invalid_argument("Curve: the object lacks the field 'keys'");
        list = &*it;
    }
    if (!list->is_array()) throw std::invalid_argument("Curve: 'keys' is not an array of keys");
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& key = (*list)[i];
        if (!key.is_object()) throw std::invalid_argument("Curve: key " + std::to_string(i) + " is not an object");
        keys.push_back({NumberField(key, i, "time", true), NumberField(key, i, "value", true),
                        NumberField(key, i, "inTangent", false), NumberField(key, i, "outTangent", false)});
    }
    return Curve(std::move(keys));
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (!(t > keys_.front().time)) return keys_.front().value;  // before the first key, or NaN
    if (t >= keys_.back().time) return keys_.back().value;
    // keys_[i - 1].time <= t < keys_[i].time
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    // Greater than zero even when keys share a time, because the search leaves k0.time <= t <
    // k1.time. At a time shared by inner keys, the last of them becomes k0, so the curve jumps
    // there.
    const float dt = k1.time - k0.time;
    // A non-finite tangent on either side makes the segment a step that holds k0.value until k1 is
    // reached.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s. For keys (0,
    // 0) and (2, 10) with zero tangents, t = 0.5 gives s = 0.25, h01 = 0.15625 and the result
    // 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
