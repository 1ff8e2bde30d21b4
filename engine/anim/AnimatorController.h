#pragma once
// An animator controller: typed parameters, the states of layer 0 with their clips, and the
// transitions between them. Plain data, shared by every animator that uses it; built in code
// or read from a content JSON file.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {
class RecordReader;
}

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;  // also a trigger's initial state
    int defaultInt = 0;
    float defaultFloat = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state then runs 1 s long, showing nothing
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplied into the speed ("" for none)
    std::optional<bool> loop;    // overrides the clip's own loop flag when set
};

// If/IfNot test a bool (If also a trigger); Greater/Less an int or float; Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// Switches at once (no blending) when every condition holds and, with an exit time, once the
// source state's normalised time has reached it.
struct AnimatorTransition {
    int from = -1;  // state index, -1 for "any state"
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalised time of the source state
};

class AnimatorController {
public:
    std::string name;

    AnimatorController() = default;
    explicit AnimatorController(std::string name_) : name(std::move(name_)) {}

    // Builders. Each throws std::invalid_argument on a duplicate name or an unknown reference.
    AnimatorController& AddBool(std::string name, bool initial = false);
    AnimatorController& AddInt(std::string name, int initial = 0);
    AnimatorController& AddFloat(std::string name, float initial = 0.0f);
    AnimatorController& AddTrigger(std::string name);
    // Returns the state's index. The first state added is the default until SetDefaultState.
    int AddState(AnimatorState state);
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    void SetDefaultState(std::string_view stateName);
    // from = "" adds an any-state transition. A transition needs a condition or an exit time.
    void AddTransition(std::string_view from, std::string_view to,
                       std::vector<AnimatorCondition> conditions,
                       std::optional<float> exitTime = std::nullopt);
    // Adds a clip to the controller's own list (states may also hold clips not listed here).
    std::shared_ptr<const AnimationClip> AddClip(AnimationClip clip);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    // Every distinct clip of the states and the clip list, in first-use order.
    std::vector<std::shared_ptr<const AnimationClip>> clips() const;
    int defaultState() const { return defaultState_; }

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;

    // {"name", "parameters": [{"name", "type": "bool"|"int"|"float"|"trigger", "default"}],
    //  "clips": [clip, ...] (see AnimationClip::FromJson), "states": [{"name", "clip", "speed",
    //  "speedParameter", "loop"}], "defaultState", "transitions": [{"from" ("" or absent = any
    //  state), "to", "exitTime", "conditions": [{"parameter", "mode": "if"|"ifNot"|"greater"|
    //  "less"|"equals"|"notEqual", "threshold"}]}]}
    // Throws ContentError naming `source` and what is wrong. The name defaults to `source`.
    static AnimatorController FromJson(const nlohmann::json& j, std::string_view source);
    // As a content record (Content::LoadAll<AnimatorController>(folder)); named after its file.
    static AnimatorController FromJson(RecordReader& reader);
    // Reads and parses a file; errors (ContentError) name the file.
    static AnimatorController LoadFile(const std::string& path);

private:
    void AddParameter(AnimatorParameter p);
    void CheckCondition(const AnimatorCondition& c) const;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    int defaultState_ = -1;
};

}  // namespace engine
