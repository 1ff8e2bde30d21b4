#pragma once
// A material: a shader and a bag of named properties (float, int, vector, colour, texture). The
// back end uses the properties its shader knows and ignores the rest; headless the bag is just
// data. Copying makes an independent instance (textures stay shared, as assets are).
// Renderers hold materials through std::shared_ptr<Material>.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec4.h"

namespace engine {

class Shader;
class Texture2D;

class Material {
public:
    using Value = std::variant<float, int, Vec4, Color, std::shared_ptr<Texture2D>>;
    struct Property {
        int id;  // Shader::PropertyId
        Value value;
    };

    // No shader: the back end draws it as an unlit sprite.
    Material() = default;
    explicit Material(const Shader* shader) : shader_(shader) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);

    // Setters replace whatever the property held, whatever its kind.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetInt(std::string_view name, int value);
    void SetInt(int id, int value);
    void SetVector(std::string_view name, Vec4 value);
    void SetVector(int id, Vec4 value);
    void SetColor(std::string_view name, Color value);
    void SetColor(int id, Color value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    void SetTexture(int id, std::shared_ptr<Texture2D> texture);

    // Getters of an unset property give zero (nullptr for a texture). Numbers read across float
    // and int (a float is truncated toward zero and saturated; NaN reads 0), and vectors across
    // Vec4 and Color; any other kind reads as unset.
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const;
    int GetInt(int id) const;
    Vec4 GetVector(std::string_view name) const;
    Vec4 GetVector(int id) const;
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    std::shared_ptr<Texture2D> GetTexture(int id) const;

    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    // Every property set, in the order first set (for the back end).
    std::span<const Property> properties() const;

    // Ends this material: later reads and writes throw MissingReference, and renderers holding
    // it draw as if they had none.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

private:
    void Set(int id, Value value);
    const Value* Find(int id) const;
    void CheckAlive() const;

    std::string name_;
    const Shader* shader_ = nullptr;
    std::vector<Property> properties_;
    bool destroyed_ = false;
};

}  // namespace engine
