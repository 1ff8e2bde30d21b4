/*
 * Keeps one process-wide table that turns layer names into ids and ids into draw positions. Build
 * makes a whole table from a name list, Current holds the one in use, and Configure and Reset swap
 * it; the lookups read it afresh on each call. The Assign functions change the caller's id only
 * after the requested layer is found.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

struct Table {
    std::vector<SortingLayer> layers;  // in draw order
    std::vector<int> valueById;        // id -> value
};

// Ids count up in list order but skip Default, which keeps 0 wherever it stands. Ground, Default,
// Hovering gets ids 1, 0, 2 and values 0, 1, 2, so valueById becomes {1, 0, 2}.
Table Build(const std::vector<std::string>& names) {
    std::vector<std::string> ordered;
    for (const std::string& n : names) {
        if (n.empty()) throw std::invalid_argument("A sorting layer needs a name");
        if (std::find(ordered.begin(), ordered.end(), n) != ordered.end())
            throw std::invalid_argument("Sorting layer '" + n + "' is listed twice");
        ordered.push_back(n);
    }
    if (std::find(ordered.begin(), ordered.end(), "Default") == ordered.end()) ordered.insert(ordered.begin(), "Default");
    Table t;
    t.valueById.resize(ordered.size());
    int nextId = 1;
    for (int value = 0; value < static_cast<int>(ordered.size()); ++value) {
        const int id = ordered[value] == "Default" ? SortingLayers::kDefaultId : nextId++;
        t.layers.push_back({ordered[value], id, value});
        t.valueById[id] = value;
    }
    return t;
}

Table& Current() {
    static Table table = Build({"Ground", "Default", "Hovering"});
    return table;
}

}  // namespace

void SortingLayers::Configure(const std::vector<std::string>& namesBackToFront) { Current() = Build(namesBackToFront); }

void SortingLayers::Reset() { Current() = Build({"Ground", "Default", "Hovering"}); }

// The span views the table's own vector, so it must not be kept across Configure or Reset.
std::span<const SortingLayer> SortingLayers::layers() { return Current().layers; }

std::optional<int> SortingLayers::FindId(std::string_view name) {
    for (const SortingLayer& l : Current().layers)
        if (l.name == name) return l.id;
    return std::nullopt;
}

std::string SortingLayers::IdToName(int id) {
    if (!IsValid(id)) return {};
    const Table& t = Current();
    return t.layers[t.valueById[id]].name;
}

int SortingLayers::GetLayerValueFromId(int id) {
    const Table& t = Current();
    return IsValid(id) ? t.valueById[id] : t.valueById[kDefaultId];
}

// Ids fill 0 to size - 1 without gaps, so this range test is enough before indexing valueById.
bool SortingLayers::IsValid(int id) { return id >= 0 && id < static_cast<int>(Current().valueById.size()); }

void SortingLayers::AssignByName(int& layerId, std::string_view name, std::string_view owner) {
    if (const auto id = FindId(name)) {
        layerId = *id;
        return;
    }
    Log::Warning("Sorting layer '{0}' does not exist; '{1}' stays on '{2}'", name, owner, IdToName(layerId));
}

void SortingLayers::AssignById(int& layerId, int id, std::string_view owner) {
    if (IsValid(id)) {
        layerId = id;
        return;
    }
    Log::Warning("Sorting layer id {0} does not exist; '{1}' stays on '{2}'", id, owner, IdToName(layerId));
}

}  // namespace engine
