/*
 * Builds a controller out of parameters, clips, states and transitions, either through chained
 * calls or from JSON, and refuses bad data as it is added. Things refer to each other by name on
 * input, and transitions store state indices, so whatever is referred to must be added first:
 * parameters before the states and conditions that use them, states before transitions. The
 * builder methods throw std::invalid_argument; the JSON and file loaders turn that into
 * ContentError with the source.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/RecordReader.h"

namespace engine {

namespace {

[[noreturn]] void Bad(const std::string& controller, const std::string& what) {
    throw std::invalid_argument("Animator controller '" + controller + "': " + what);
}

}  // namespace

void AnimatorController::AddParameter(AnimatorParameter p) {
    if (p.name.empty()) Bad(name, "a parameter needs a name");
    // Names have to be unique because lookup returns the first match, so a second parameter of the
    // same name could not be reached.
    if (FindParameter(p.name) >= 0) Bad(name, "the parameter '" + p.name + "' is declared twice");
    parameters_.push_back(std::move(p));
}

AnimatorController& AnimatorController::AddBool(std::string n, bool initial) {
    // Only the slot matching the type carries the initial value; the other slots are zeroed.
    AddParameter({std::move(n), AnimatorParameterType::Bool, initial, 0, 0.0f});
    return *this;
}
AnimatorController& AnimatorController::AddInt(std::string n, int initial) {
    AddParameter({std::move(n), AnimatorParameterType::Int, false, initial, 0.0f});
    return *this;
}
AnimatorController& AnimatorController::AddFloat(std::string n, float initial) {
    if (!std::isfinite(initial)) Bad(name, "the parameter '" + n + "' needs a finite default");
    AddParameter({std::move(n), AnimatorParameterType::Float, false, 0, initial});
    return *this;
}
AnimatorController& AnimatorController::AddTrigger(std::string n) {
    AddParameter({std::move(n), AnimatorParameterType::Trigger, false, 0, 0.0f});
    return *this;
}

// All checks come before the push, so a refused state leaves the controller as it was. A speed
// parameter must already be declared, and as a float. The returned index is the state's position
// in the list.
int AnimatorController::AddState(AnimatorState state) {
    if (state.name.empty()) Bad(name, "a state needs a name");
    if (FindState(state.name) >= 0) Bad(name, "the state '" + state.name + "' is declared twice");
    if (!std::isfinite(state.speed)) Bad(name, "the state '" + state.name + "' needs a finite speed");
    if (!state.speedParameter.empty()) {
        const int p = FindParameter(state.speedParameter);
        if (p < 0 || parameters_[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float)
            Bad(name, "the state '" + state.name + "' multiplies its speed by '" + state.speedParameter +
                          "', which is not a float parameter");
    }
    states_.push_back(std::move(state));
    // The first state added becomes the default, which SetDefaultState can change later.
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::AddState(std::string n, std::shared_ptr<const AnimationClip> clip, float speed) {
    AnimatorState s;
    s.name = std::move(n);
    s.clip = std::move(clip);
    s.speed = speed;
    return AddState(std::move(s));
}

void AnimatorController::SetDefaultState(std::string_view stateName) {
    const int s = FindState(stateName);
    if (s < 0) Bad(name, "the default state '" + std::string(stateName) + "' does not exist");
    // Stored as an index, so the named state has to exist at the time of the call.
    defaultState_ = s;
}

// Catches a test that makes no sense for its parameter while the controller is being built, not
// while it plays.
void AnimatorController::CheckCondition(const AnimatorCondition& c) const {
    const int p = FindParameter(c.parameter);
    if (p < 0) Bad(name, "a transition tests the unknown parameter '" + c.parameter + "'");
    const auto type = parameters_[static_cast<std::size_t>(p)].type;
    using M = AnimatorConditionMode;
    bool ok = false;
    // Bools take if and ifNot, triggers only if, and ints the four comparisons. Floats take only
    // greater and less, since exact equality seldom holds for computed values. A mode outside its
    // row leaves ok false.
    switch (type) {
        case AnimatorParameterType::Bool: ok = c.mode == M::If || c.mode == M::IfNot; break;
        case AnimatorParameterType::Trigger: ok = c.mode == M::If; break;
        case AnimatorParameterType::Int: ok = c.mode != M::If && c.mode != M::IfNot; break;
        case AnimatorParameterType::Float: ok = c.mode == M::Greater || c.mode == M::Less; break;
    }
    if (!ok) Bad(name, "the test on '" + c.parameter + "' does not fit the parameter's type");
    if (!std::isfinite(c.threshold)) Bad(name, "the test on '" + c.parameter + "' needs a finite threshold");
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::vector<AnimatorCondition> conditions, std::optional<float> exitTime) {
    AnimatorTransition t;
    // An empty name is stored as -1 without a lookup, and the check on the next line keeps it
    // apart from a name that was not found, which also gives -1.
    t.from = from.empty() ? -1 : FindState(from);
    if (!from.empty() && t.from < 0) Bad(name, "a transition starts at the unknown state '" + std::string(from) + "'");
    t.to = FindState(to);
    if (t.to < 0) Bad(name, "a transition leads to the unknown state '" + std::string(to) + "'");
    for (const auto& c : conditions) CheckCondition(c);
    // Without either it would fire on every update.
    if (conditions.empty() && !exitTime) Bad(name, "a transition needs a condition or an exit time");
    // Times are normalised, so 0.5 is halfway through the state and 1 its end. Values above 1 are
    // accepted.
    if (exitTime && (!std::isfinite(*exitTime) || *exitTime < 0.0f))
        Bad(name, "a transition's exit time must be a finite normalised time, at least 0");
    t.conditions = std::move(conditions);
    t.exitTime = exitTime;
    transitions_.push_back(std::move(t));
}

std::shared_ptr<const AnimationClip> AnimatorController::AddClip(AnimationClip clip) {
    // Validation sorts the keys and events, so it has to happen while the clip is still mutable;
    // below it is moved into a shared const object.
    clip.Validate();
    // The search also covers clips held by states, so a name taken by a clip given directly to
    // AddState is refused too.
    if (FindClip(clip.name)) Bad(name, "the clip '" + clip.name + "' is declared twice");
    auto c = std::make_shared<const AnimationClip>(std::move(clip));
    clips_.push_back(c);
    return c;
}

// Lists clips used by states first, in state order, then the added ones. Duplicates are found by
// pointer, not by name: two states playing the same walk clip, with walk and run added, give walk
// and run once each.
std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::clips() const {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    auto add = [&out](const std::shared_ptr<const AnimationClip>& c) {
        if (!c) return;
        for (const auto& o : out)
            if (o == c) return;
        out.push_back(c);
    };
    for (const auto& s : states_) add(s.clip);
    for (const auto& c : clips_) add(c);
    return out;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view n) const {
    // Added clips win over those known only through a state. The second loop is needed because
    // AddState does not put its clip into this list.
    for (const auto& c : clips_)
        if (c->name == n) return c;
    for (const auto& s : states_)
        if (s.clip && s.clip->name == n) return s.clip;
    return nullptr;
}

namespace {

AnimatorConditionMode ModeFromText(const std::string& m) {
    using M = AnimatorConditionMode;
    if (m == "if") return M::If;
    if (m == "ifNot") return M::IfNot;
    if (m == "greater") return M::Greater;
    if (m == "less") return M::Less;
    if (m == "equals") return M::Equals;
    if (m == "notEqual") return M::NotEqual;
    throw std::invalid_argument("unknown condition mode '" + m + "'");
}

}  // namespace

// The sections are read in dependency order, whatever their order in the JSON: parameters, clips,
// states, default state, transitions. Each step goes through the same builder methods as code
// does, so loaded controllers meet the same checks.
AnimatorController AnimatorController::FromJson(const nlohmann::json& j, std::string_view source) {
    AnimatorController c;
    try {
        if (!j.is_object()) throw std::invalid_argument("a controller must be a JSON object");
        // The source stands in for a missing name, so that error messages from the builder methods
        // still identify the controller.
        c.name = j.value("name", std::string(source));
        if (j.contains("parameters")) {
            for (const auto& p : j.at("parameters")) {
                const std::string n = p.at("name").get<std::string>();
                const std::string type = p.at("type").get<std::string>();
                if (type == "bool")
                    c.AddBool(n, p.value("default", false));
                else if (type == "int")
                    c.AddInt(n, p.value("default", 0));
                else if (type == "float")
                    c.AddFloat(n, p.value("default", 0.0f));
                else if (type == "trigger")
                    c.AddTrigger(n);
                else
                    throw std::invalid_argument("the parameter '" + n + "' has the unknown type '" + type + "'");
            }
        }
        if (j.contains("clips"))
            for (const auto& clip : j.at("clips")) c.AddClip(AnimationClip::FromJson(clip));
        // A missing list throws here, while an empty one passes and is caught by the check after
        // the transitions.
        for (const auto& s : j.at("states")) {
            AnimatorState st;
            st.name = s.at("name").get<std::string>();
            // A null clip counts as absent and gives a state without a clip; a name that is not
            // found is an error.
            if (s.contains("clip") && !s.at("clip").is_null()) {
                const std::string clipName = s.at("clip").get<std::string>();
                st.clip = c.FindClip(clipName);
                if (!st.clip) throw std::invalid_argument("the state '" + st.name + "' plays the unknown clip '" + clipName + "'");
            }
            st.speed = s.value("speed", 1.0f);
            st.speedParameter = s.value("speedParameter", std::string());
            // Set only when the key is present, so otherwise the state keeps its member's default.
            if (s.contains("loop")) st.loop = s.at("loop").get<bool>();
            c.AddState(std::move(st));
        }
        if (j.contains("defaultState")) c.SetDefaultState(j.at("defaultState").get<std::string>());
        if (j.contains("transitions")) {
            for (const auto& t : j.at("transitions")) {
                std::vector<AnimatorCondition> conds;
                if (t.contains("conditions"))
                    for (const auto& cj : t.at("conditions"))
                        conds.push_back({cj.at("parameter").get<std::string>(),
                                         ModeFromText(cj.value("mode", std::string("if"))), cj.value("threshold", 0.0f)});
                std::optional<float> exitTime;
                if (t.contains("exitTime") && !t.at("exitTime").is_null()) exitTime = t.at("exitTime").get<float>();
                // A missing or null start becomes the empty name, which AddTransition stores as
                // -1.
                const std::string from = t.contains("from") && !t.at("from").is_null() ? t.at("from").get<std::string>() : "";
                c.AddTransition(from, t.at("to").get<std::string>(), std::move(conds), exitTime);
            }
        }
        if (c.states_.empty()) throw std::invalid_argument("a controller needs at least one state");
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(std::string(source), "", e.what());
    } catch (const std::invalid_argument& e) {
        // Clip errors and builder errors both arrive here as std::invalid_argument, so callers
        // have one exception type to handle for bad content.
        throw ContentError(std::string(source), "", e.what());
    }
    return c;
}

AnimatorController AnimatorController::FromJson(RecordReader& reader) {
    AnimatorController c = FromJson(reader.json(), reader.file().string());
    // The call above used the file path as the fallback name; the record's own name replaces it
    // unless the JSON gave one.
    if (!reader.json().contains("name")) c.name = reader.name();
    return c;
}

AnimatorController AnimatorController::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "the file cannot be read");
    nlohmann::json j;
    // Only parsing is wrapped, because FromJson below already reports its errors as ContentError
    // with this path.
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(path, "", e.what());
    }
    return FromJson(j, path);
}

}  // namespace engine
