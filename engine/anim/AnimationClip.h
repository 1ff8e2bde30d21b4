#pragma once
// An animation clip: keyframed curves on named component properties plus timed events that
// call operations by name. Plain data, shared by every animator that plays it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Operation.h"

namespace engine {

// Which property a curve drives: a component of the object at `path` (relative to the
// animator's object, "" for the object itself, "A/B" for a grandchild).
struct AnimationBinding {
    std::string path;
    std::string componentType;  // a name registered with AnimationBindings ("Transform", "SpriteRenderer", ...)
    std::string property;       // "localPosition.x", "sprite", "color.a", ...
};

enum class CurveInterpolation { Linear, Constant };

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
};

// A float property over time. Before the first key it holds the first value, after the last
// the last one.
struct FloatCurve {
    AnimationBinding binding;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<FloatKey> keys;  // ascending time

    float Evaluate(float time) const;
};

// One key of an object-valued property (a sprite). `value` is what the property's setter gets;
// a key made from content carries only the name and is resolved on first use through the
// property's resolver (see AnimationBindings).
struct ObjectKey {
    float time = 0.0f;
    std::string name;
    mutable std::shared_ptr<const void> value;
    mutable bool resolved = false;
};

// Steps from key to key (no blending of objects).
struct ObjectCurve {
    AnimationBinding binding;
    std::vector<ObjectKey> keys;  // ascending time

    // The key in force at `time`; nullptr for a curve without keys.
    const ObjectKey* Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    OperationArg argument;  // none, int, float or string
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;      // seconds
    float frameRate = 60.0f;  // frames per second, for frame-based authoring
    bool loop = false;
    std::vector<FloatCurve> floatCurves;
    std::vector<ObjectCurve> objectCurves;
    std::vector<AnimationEvent> events;  // kept sorted by time (Validate sorts)

    AnimationClip() = default;
    AnimationClip(std::string name_, float length_, bool loop_ = false)
        : name(std::move(name_)), length(length_), loop(loop_) {}

    // A sprite flip-book: one key per name at i / frameRate on `componentType`.sprite of the
    // animator's own object; the length is frames / frameRate.
    static AnimationClip SpriteFrames(std::string name, float frameRate, const std::vector<std::string>& sprites,
                                      bool loop = true, std::string componentType = "SpriteRenderer");

    // The time inside the clip for a state time: wrapped for a looping clip, clamped otherwise.
    float ClipTime(float stateTime) const;

    // Sorts keys and events by time and checks the numbers; throws std::invalid_argument with
    // the clip name on a negative or non-finite length, frame rate, key or event time.
    void Validate();

    // {"name", "length", "frameRate", "loop", "curves": [{"path", "component", "property",
    //  "interpolation": "linear"|"constant", "keys": [[t, v], ...]}], "spriteCurves": [{"path",
    //  "component", "property", "keys": [[t, "name"], ...]} | {"component", "frames": ["a", ...]}],
    //  "events": [{"time", "operation", "int"|"float"|"string": value}]}
    // Throws std::invalid_argument naming the clip and the bad field.
    static AnimationClip FromJson(const nlohmann::json& j);
};

}  // namespace engine
