/*
 * Holds one process-wide registry of shaders, property names and global values, guarded by a
 * single mutex. Names become ids through PropertyId, and the ids index the vectors of global
 * values. The mutex is not recursive, so name overloads let PropertyId lock and unlock before the
 * id overload locks again. Code that already holds the lock must use the Registry methods, not the
 * public statics.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
struct NameHash {
    using is_transparent = void;
    // With is_transparent here and std::equal_to<> in the map, a string_view can be looked up
    // without building a std::string.
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

// Grows the vector just far enough to hold the index: writing id 7 into an empty vector makes
// eight entries, the first seven empty. The reference is good until the next growth.
template <class V>
V& Slot(std::vector<V>& values, std::size_t index) {
    if (values.size() <= index) values.resize(index + 1);
    return values[index];
}
}  // namespace

struct Shader::Registry {
    std::mutex mutex;
    // Shaders and names stay at their addresses while more are added.
    std::vector<std::unique_ptr<Shader>> shaders;
    // Points into shaders, whose unique_ptr elements keep each Shader in place when the vector
    // reallocates.
    NameMap<const Shader*> byName;
    // A deque does not move its elements when it grows at the end, so PropertyName can return a
    // reference that outlives the lock.
    std::deque<std::string> propertyNames;
    NameMap<int> propertyIds;
    // Globals, indexed by property id.
    std::vector<std::shared_ptr<Texture2D>> globalTextures;
    std::vector<std::optional<Vec4>> globalVectors;
    std::vector<std::optional<float>> globalFloats;

    static Registry& Get() {
        // Never freed: static property ids may still be asked for during static destruction.
        static Registry* r = [] {
            // The language runs this initialiser once even if several threads arrive together, so
            // these Add calls need no lock.
            auto* reg = new Registry();
            for (std::string_view n : {kSpriteUnlit, kSpriteLit, kFog, kLiquid, kReflection, kText}) reg->Add(n);
            return reg;
        }();
        return *r;
    }

    // The caller holds the mutex, except during the registry's own setup. A known name gives back
    // the existing shader, so pointers can be compared for identity.
    const Shader* Add(std::string_view name) {
        if (auto it = byName.find(name); it != byName.end()) return it->second;
        shaders.push_back(std::unique_ptr<Shader>(new Shader(std::string(name))));
        byName.emplace(std::string(name), shaders.back().get());
        return shaders.back().get();
    }

    // The id is the name's position in propertyNames, so ids run 0, 1, 2 and so on; names must
    // never be removed or reordered. The caller holds the mutex.
    int Id(std::string_view name) {
        if (auto it = propertyIds.find(name); it != propertyIds.end()) return it->second;
        const int id = static_cast<int>(propertyNames.size());
        propertyNames.emplace_back(name);
        propertyIds.emplace(std::string(name), id);
        return id;
    }

    // Checks an id before it is used as an index. Setters call this before Slot, so a bad id
    // throws without growing a vector.
    std::size_t Index(int id) const {
        if (id < 0 || static_cast<std::size_t>(id) >= propertyNames.size())
            throw std::out_of_range("Unknown shader property id " + std::to_string(id));
        return static_cast<std::size_t>(id);
    }
};

const Shader* Shader::Find(std::string_view name) {
    const Shader* found = nullptr;
    {
        Registry& r = Registry::Get();
        std::lock_guard lock(r.mutex);
        if (auto it = r.byName.find(name); it != r.byName.end()) found = it->second;
    }
    // Logs after the lock is released, so the logger does not run while the registry is held.
    if (!found) Log::Warning("Shader not found: {0}", name);
    return found;
}

const Shader* Shader::Register(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("A shader needs a name");
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    return r.Add(name);
}

int Shader::PropertyId(std::string_view name) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    return r.Id(name);
}

const std::string& Shader::PropertyName(int id) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    return r.propertyNames[r.Index(id)];
}

void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    SetGlobalTexture(PropertyId(name), std::move(texture));
}
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture2D> texture) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    Slot(r.globalTextures, r.Index(id)) = std::move(texture);
}
std::shared_ptr<Texture2D> Shader::GetGlobalTexture(std::string_view name) {
    return GetGlobalTexture(PropertyId(name));
}
std::shared_ptr<Texture2D> Shader::GetGlobalTexture(int id) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    const std::size_t i = r.Index(id);
    // The vector reaches only as far as the highest id set so far, so a valid id can lie past its
    // end and reads as unset.
    return i < r.globalTextures.size() ? r.globalTextures[i] : nullptr;
}

void Shader::SetGlobalVector(std::string_view name, Vec4 value) { SetGlobalVector(PropertyId(name), value); }
void Shader::SetGlobalVector(int id, Vec4 value) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    Slot(r.globalVectors, r.Index(id)) = value;
}
Vec4 Shader::GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyId(name)); }
Vec4 Shader::GetGlobalVector(int id) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    const std::size_t i = r.Index(id);
    // Unset takes two forms: an id past the end, or an empty optional left when a higher id was
    // set. Both read as zero.
    return i < r.globalVectors.size() ? r.globalVectors[i].value_or(Vec4{}) : Vec4{};
}

void Shader::SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyId(name), value); }
void Shader::SetGlobalFloat(int id, float value) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    Slot(r.globalFloats, r.Index(id)) = value;
}
float Shader::GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyId(name)); }
float Shader::GetGlobalFloat(int id) {
    Registry& r = Registry::Get();
    std::lock_guard lock(r.mutex);
    const std::size_t i = r.Index(id);
    return i < r.globalFloats.size() ? r.globalFloats[i].value_or(0.0f) : 0.0f;
}

}  // namespace engine
