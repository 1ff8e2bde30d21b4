#pragma once
// Shaders by name, property ids and the global shader values. A Shader here is only an identity
// the back end knows how to draw with; headless nothing is compiled. Registry entries live for
// the whole run, so a `const Shader*` from Find never dangles. Thread-safe.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vec4.h"

namespace engine {

class Texture2D;

class Shader {
public:
    // The shaders every back end offers.
    static constexpr std::string_view kSpriteUnlit = "Sprite/Unlit";
    static constexpr std::string_view kSpriteLit = "Sprite/Lit";
    static constexpr std::string_view kFog = "Custom/Fog";
    static constexpr std::string_view kLiquid = "Custom/JigglyBlobbySprite";
    static constexpr std::string_view kReflection = "Custom/Reflection";
    static constexpr std::string_view kText = "Text/Default";

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& name() const { return name_; }

    // The registered shader of that name; nullptr and a warning when there is none.
    static const Shader* Find(std::string_view name);
    // Adds a shader the back end can draw; an existing name returns the shader it already has.
    static const Shader* Register(std::string_view name);

    // A stable id for a property name, the same for the whole run (never negative).
    static int PropertyId(std::string_view name);
    // The name behind an id; an id PropertyId never gave throws std::out_of_range.
    static const std::string& PropertyName(int id);

    // ---- values every shader can read, by name or id ----
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    static void SetGlobalTexture(int id, std::shared_ptr<Texture2D> texture);
    // nullptr when never set.
    static std::shared_ptr<Texture2D> GetGlobalTexture(std::string_view name);
    static std::shared_ptr<Texture2D> GetGlobalTexture(int id);

    static void SetGlobalVector(std::string_view name, Vec4 value);
    static void SetGlobalVector(int id, Vec4 value);
    // Zero when never set.
    static Vec4 GetGlobalVector(std::string_view name);
    static Vec4 GetGlobalVector(int id);

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(int id, float value);
    // Zero when never set.
    static float GetGlobalFloat(std::string_view name);
    static float GetGlobalFloat(int id);

private:
    struct Registry;  // the process-wide table behind the statics
    explicit Shader(std::string name) : name_(std::move(name)) {}

    std::string name_;
};

}  // namespace engine
