/*
 * Stores shader properties as a flat list of id and value pairs. Name overloads turn the name into
 * an id through Shader::PropertyId and forward to the id overloads, which go through Set for
 * writes and Find for reads. Both check first that the material is not destroyed, and the getters
 * then convert between related kinds.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Casting a float outside the int range is undefined behaviour, so the limits are tested first.
// 2147483648.0f is 2^31, one above the largest int, which a float cannot hold exactly. So 3e9
// gives the largest int and -2.7 gives -2.
int SaturatingTrunc(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}
}  // namespace

void Material::CheckAlive() const {
    if (destroyed_) throw MissingReference("Material");
}

void Material::SetShader(const Shader* shader) {
    CheckAlive();
    shader_ = shader;
}

// Replaces the value in place, so a property keeps its position, or appends a new one. The linear
// search keeps ids unique in the list. An append may reallocate, which invalidates pointers from
// Find and spans from properties().
void Material::Set(int id, Value value) {
    CheckAlive();
    Shader::PropertyName(id);  // an id PropertyId never gave throws here
    for (Property& p : properties_) {
        if (p.id == id) {
            p.value = std::move(value);
            return;
        }
    }
    properties_.push_back({id, std::move(value)});
}

// Returns nullptr for an unset property, which the getters turn into their zero value. The pointer
// is good only until the list next changes.
const Material::Value* Material::Find(int id) const {
    CheckAlive();
    for (const Property& p : properties_)
        if (p.id == id) return &p.value;
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) { Set(Shader::PropertyId(name), value); }
void Material::SetFloat(int id, float value) { Set(id, value); }
void Material::SetInt(std::string_view name, int value) { Set(Shader::PropertyId(name), value); }
void Material::SetInt(int id, int value) { Set(id, value); }
void Material::SetVector(std::string_view name, Vec4 value) { Set(Shader::PropertyId(name), value); }
void Material::SetVector(int id, Vec4 value) { Set(id, value); }
void Material::SetColor(std::string_view name, Color value) { Set(Shader::PropertyId(name), value); }
void Material::SetColor(int id, Color value) { Set(id, value); }
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    Set(Shader::PropertyId(name), std::move(texture));
}
void Material::SetTexture(int id, std::shared_ptr<Texture2D> texture) { Set(id, std::move(texture)); }

float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyId(name)); }
float Material::GetFloat(int id) const {
    const Value* v = Find(id);
    if (!v) return 0.0f;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return 0.0f;
}

int Material::GetInt(std::string_view name) const { return GetInt(Shader::PropertyId(name)); }
int Material::GetInt(int id) const {
    const Value* v = Find(id);
    if (!v) return 0;
    if (const int* i = std::get_if<int>(v)) return *i;
    // A stored 7.9 reads as 7; the stored value itself stays a float.
    if (const float* f = std::get_if<float>(v)) return SaturatingTrunc(*f);
    return 0;
}

Vec4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyId(name)); }
Vec4 Material::GetVector(int id) const {
    const Value* v = Find(id);
    if (!v) return {};
    if (const Vec4* x = std::get_if<Vec4>(v)) return *x;
    if (const Color* c = std::get_if<Color>(v)) return static_cast<Vec4>(*c);
    return {};
}

Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyId(name)); }
Color Material::GetColor(int id) const {
    const Value* v = Find(id);
    if (!v) return {};
    if (const Color* c = std::get_if<Color>(v)) return *c;
    if (const Vec4* x = std::get_if<Vec4>(v)) return Color(*x);
    return {};
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyId(name));
}
std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
    const Value* v = Find(id);
    if (!v) return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture2D>>(v)) return *t;
    return nullptr;
}

// Asking by name gives the name an id if it had none, so even a failed lookup adds to the shader
// property table.
bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyId(name)); }
bool Material::HasProperty(int id) const { return Find(id) != nullptr; }

std::span<const Material::Property> Material::properties() const {
    CheckAlive();
    return properties_;
}

// Drops the property list and its memory, which also releases this material's hold on its
// textures. The flag is never reset here, and copying a destroyed material copies the flag too.
void Material::Destroy() {
    destroyed_ = true;
    properties_.clear();
    properties_.shrink_to_fit();
}

}  // namespace engine
