/*
 * Samples keyframed curves by time and builds clips, either from a list of sprite names or from
 * JSON. Sampling relies on keys in ascending time, which Validate establishes by sorting; the JSON
 * path calls it last, after all curves and events are read. A caller maps its running time through
 * ClipTime first, then passes the result to the curves' Evaluate. Bad input ends in
 * std::invalid_argument with the clip's name in the text.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/math/Mathf.h"

namespace engine {

// Finds the two keys around the time by binary search and blends between them. With keys (1, 10)
// and (3, 20), time 1.5 gives u = 0.25 and the value 12.5, or 10 for a constant curve. A curve
// without keys gives 0.
float FloatCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // The negated test also catches a NaN time, which would otherwise pass both range checks and
    // reach the search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the one before it starts the segment.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const FloatKey& k) { return t < k.time; });
    const FloatKey& b = *it;
    const FloatKey& a = *(it - 1);
    // In sorted keys b is later than a, so the second test matters only when the keys are out of
    // order; it keeps the division below from a zero or negative span. Where two keys share a
    // time, the search lands after both, so the later one takes over from that moment.
    if (interpolation == CurveInterpolation::Constant || b.time <= a.time) return a.value;
    const float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

const ObjectKey* ObjectCurve::Evaluate(float time) const {
    if (keys.empty()) return nullptr;
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const ObjectKey& k) { return t < k.time; });
    // A time before the first key still yields the first key, so a curve with keys has a value at
    // every time. The pointer refers into the key vector and lasts only until that vector changes.
    return it == keys.begin() ? &keys.front() : &*(it - 1);
}

AnimationClip AnimationClip::SpriteFrames(std::string name, float frameRate, const std::vector<std::string>& sprites,
                                          bool loop, std::string componentType) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(frameRate > 0.0f) || !std::isfinite(frameRate))
        throw std::invalid_argument("Animation clip '" + name + "': the frame rate must be positive");
    // The length runs one frame past the last key, so the last sprite is shown as long as the
    // others. Four sprites at 8 frames per second get keys at 0, 0.125, 0.25 and 0.375 and a
    // length of 0.5.
    AnimationClip clip(std::move(name), static_cast<float>(sprites.size()) / frameRate, loop);
    clip.frameRate = frameRate;
    ObjectCurve curve;
    curve.binding = {"", std::move(componentType), "sprite"};
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        ObjectKey k;
        k.time = static_cast<float>(i) / frameRate;
        k.name = sprites[i];
        curve.keys.push_back(std::move(k));
    }
    clip.objectCurves.push_back(std::move(curve));
    return clip;
}

float AnimationClip::ClipTime(float stateTime) const {
    // A clip of length 0 stays at time 0, so the wrap below never divides by an empty range. For a
    // length of 2, a state time of 5 becomes 1 when looping and 2 otherwise.
    if (!(length > 0.0f)) return 0.0f;
    if (loop) return Mathf::Repeat(stateTime, length);
    return Mathf::Clamp(stateTime, 0.0f, length);
}

// Checks and sorts in one pass, so it changes the clip and has to run before the clip is shared as
// const. A throw can leave some curves sorted and others not.
void AnimationClip::Validate() {
    auto bad = [this](const std::string& what) {
        throw std::invalid_argument("Animation clip '" + name + "': " + what);
    };
    auto finiteTime = [](float t) { return std::isfinite(t) && t >= 0.0f; };
    if (!finiteTime(length)) bad("the length must be a finite number of seconds, at least 0");
    if (!(frameRate > 0.0f) || !std::isfinite(frameRate)) bad("the frame rate must be positive");
    for (auto& c : floatCurves) {
        for (const auto& k : c.keys)
            if (!finiteTime(k.time) || !std::isfinite(k.value))
                bad("a key of " + c.binding.componentType + "." + c.binding.property + " is not a finite time and value");
        // A stable sort keeps keys of equal time in their written order, which decides which of
        // them Evaluate uses at that time.
        std::stable_sort(c.keys.begin(), c.keys.end(), [](const FloatKey& a, const FloatKey& b) { return a.time < b.time; });
    }
    for (auto& c : objectCurves) {
        for (const auto& k : c.keys)
            if (!finiteTime(k.time)) bad("a key of " + c.binding.componentType + "." + c.binding.property + " has a bad time");
        std::stable_sort(c.keys.begin(), c.keys.end(), [](const ObjectKey& a, const ObjectKey& b) { return a.time < b.time; });
    }
    for (const auto& e : events) {
        if (!finiteTime(e.time)) bad("the event '" + e.operation + "' has a bad time");
        if (e.operation.empty()) bad("an event has no operation name");
    }
    // Events with the same time keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

namespace {

AnimationBinding BindingFromJson(const nlohmann::json& c) {
    AnimationBinding b;
    b.path = c.value("path", std::string());
    b.componentType = c.at("component").get<std::string>();
    // The default suits sprite curves; the float curve reader checks for the property itself,
    // since a float curve has no sensible default.
    b.property = c.value("property", std::string("sprite"));
    return b;
}

}  // namespace

AnimationClip AnimationClip::FromJson(const nlohmann::json& j) {
    AnimationClip clip;
    // Read ahead of the try block so that both handlers can put the name in their messages.
    clip.name = j.is_object() ? j.value("name", std::string()) : std::string();
    try {
        if (!j.is_object()) throw std::invalid_argument("a clip must be a JSON object");
        if (clip.name.empty()) throw std::invalid_argument("a clip needs a name");
        clip.frameRate = j.value("frameRate", 60.0f);
        clip.loop = j.value("loop", false);
        // Without an explicit length the clip grows to its longest curve. Float keys ending at 1.5
        // and eight frames at 10 per second, which end at 0.8, give 1.5. Event times do not extend
        // it. An explicit length is kept even when keys lie beyond it.
        bool lengthFromFrames = !j.contains("length");
        clip.length = j.value("length", 0.0f);

        if (j.contains("curves")) {
            for (const auto& c : j.at("curves")) {
                FloatCurve curve;
                curve.binding = BindingFromJson(c);
                if (!c.contains("property")) throw std::invalid_argument("a curve needs a property");
                const std::string interp = c.value("interpolation", std::string("linear"));
                if (interp == "linear")
                    curve.interpolation = CurveInterpolation::Linear;
                else if (interp == "constant")
                    curve.interpolation = CurveInterpolation::Constant;
                else
                    throw std::invalid_argument("unknown interpolation '" + interp + "'");
                for (const auto& k : c.at("keys")) curve.keys.push_back({k.at(0).get<float>(), k.at(1).get<float>()});
                for (const auto& k : curve.keys) clip.length = lengthFromFrames ? std::max(clip.length, k.time) : clip.length;
                clip.floatCurves.push_back(std::move(curve));
            }
        }
        if (j.contains("spriteCurves")) {
            for (const auto& c : j.at("spriteCurves")) {
                ObjectCurve curve;
                curve.binding = BindingFromJson(c);
                if (c.contains("frames")) {
                    float t = 0.0f;
                    int i = 0;
                    for (const auto& f : c.at("frames")) {
                        ObjectKey k;
                        // The increment makes this frame start at the old i while t below takes
                        // the new one, the frame's end. The rate has not been checked yet; a zero
                        // rate gives non-finite numbers here, and the Validate call at the end
                        // rejects the clip.
                        k.time = static_cast<float>(i++) / clip.frameRate;
                        k.name = f.get<std::string>();
                        curve.keys.push_back(std::move(k));
                        t = static_cast<float>(i) / clip.frameRate;
                    }
                    if (lengthFromFrames) clip.length = std::max(clip.length, t);
                } else {
                    for (const auto& kj : c.at("keys")) {
                        ObjectKey k;
                        k.time = kj.at(0).get<float>();
                        k.name = kj.at(1).get<std::string>();
                        if (lengthFromFrames) clip.length = std::max(clip.length, k.time);
                        curve.keys.push_back(std::move(k));
                    }
                }
                clip.objectCurves.push_back(std::move(curve));
            }
        }
        if (j.contains("events")) {
            for (const auto& e : j.at("events")) {
                AnimationEvent ev;
                ev.time = e.at("time").get<float>();
                ev.operation = e.at("operation").get<std::string>();
                // Counting the argument fields lets a second one be reported instead of silently
                // replacing the first. An event with none of them keeps the default argument.
                int kinds = 0;
                if (e.contains("int")) ev.argument = e.at("int").get<int>(), ++kinds;
                if (e.contains("float")) ev.argument = e.at("float").get<float>(), ++kinds;
                if (e.contains("string")) ev.argument = e.at("string").get<std::string>(), ++kinds;
                if (kinds > 1) throw std::invalid_argument("the event '" + ev.operation + "' has more than one argument");
                clip.events.push_back(std::move(ev));
            }
        }
        clip.Validate();
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument("Animation clip '" + clip.name + "': " + e.what());
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        // Messages from Validate already start with this prefix and pass through unchanged; the
        // others get it added below, so the clip is named once.
        if (what.rfind("Animation clip '", 0) == 0) throw;
        throw std::invalid_argument("Animation clip '" + clip.name + "': " + what);
    }
    return clip;
}

}  // namespace engine
