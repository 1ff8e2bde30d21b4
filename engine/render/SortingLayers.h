#pragma once
// The sorting layer table: names in draw order, back to front. "Default" always exists with
// id 0; the other ids are 1, 2, ... in table order. The game's scene configures the table once;
// until then it is Ground, Default, Hovering. Main thread only.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SortingLayer {
    std::string name;
    int id = 0;
    int value = 0;  // position in draw order: lower draws first
};

class SortingLayers {
public:
    static constexpr int kDefaultId = 0;

    // Replaces the table with these names, back to front. "Default" is put first when it is
    // missing; empty and repeated names throw std::invalid_argument (the table is then unchanged).
    static void Configure(const std::vector<std::string>& namesBackToFront);
    // Ground, Default, Hovering.
    static void Reset();

    static std::span<const SortingLayer> layers();
    static std::optional<int> FindId(std::string_view name);
    // The name of a layer id, or "" for an id not in the table.
    static std::string IdToName(int id);
    // The draw-order value of a layer id; an id not in the table sorts as Default.
    static int GetLayerValueFromId(int id);
    static bool IsValid(int id);
    // Moves `layerId` to the named (or numbered) layer. An unknown one logs a warning naming
    // `owner` and keeps `layerId` as it is.
    static void AssignByName(int& layerId, std::string_view name, std::string_view owner);
    static void AssignById(int& layerId, int id, std::string_view owner);
};

}  // namespace engine
