/*
 * Gives each distinct name a small id by keeping a map from name to id and a list from id back to
 * name, which Intern extends together.
 */
#include "engine/core/Operation.h"

#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
// Looked up by string_view without making a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
struct NameTable {
    std::unordered_map<std::string, OperationId, NameHash, std::equal_to<>> ids;
    // Points at the map's own keys, which stay in place when an unordered_map rehashes; erasing an
    // entry would leave its pointer dangling.
    std::vector<const std::string*> names;
};
NameTable& Table() {
    static auto* t = new NameTable();
    return *t;
}
}  // namespace

OperationId OperationNames::Intern(std::string_view name) {
    NameTable& t = Table();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    // The id is the name's index in names: the first name gets 0, the next 1.
    const auto id = static_cast<OperationId>(t.names.size());
    auto [it, _] = t.ids.emplace(std::string(name), id);
    t.names.push_back(&it->first);
    return id;
}

OperationId OperationNames::Find(std::string_view name) {
    NameTable& t = Table();
    auto it = t.ids.find(name);
    return it == t.ids.end() ? -1 : it->second;
}

const std::string& OperationNames::Name(OperationId id) {
    NameTable& t = Table();
    if (id < 0 || static_cast<std::size_t>(id) >= t.names.size())
        throw std::out_of_range("unknown operation id " + std::to_string(id));
    return *t.names[static_cast<std::size_t>(id)];
}

}  // namespace engine
