#pragma once
// A curve through keyframes, cubic Hermite between neighbours. Outside its keys it holds the
// first and last values. Evaluate allocates nothing.
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// One key: the curve passes through (time, value); the tangents are the slopes (value per
// unit of time) arriving at and leaving the key. An infinite tangent makes the segment a step
// that holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
public:
    Curve() = default;
    // Keys are sorted by time (keys of equal time keep their order). A non-finite time throws
    // std::invalid_argument (as does AddKey).
    explicit Curve(std::vector<Keyframe> keys);

    // Reads either an array of keys or an object {"keys": [...]}. Each key is an object with
    // "time" and "value" (required numbers) and "inTangent" / "outTangent" (numbers, default 0).
    // Bad input throws std::invalid_argument naming the key and the field.
    static Curve FromJson(const nlohmann::json& j);

    // The curve's value at t: an empty curve gives 0; before the first key its value, after the
    // last key its value (a NaN t reads the first key).
    float Evaluate(float t) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void AddKey(Keyframe k);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
