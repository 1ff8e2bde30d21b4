#pragma once
// The worker kinds. Values are saved in files.
#include <optional>
#include <string_view>

enum class GuyType {
    Undefined = 0,
    Starter = 1,
    Wheat = 2,
    Wood = 3,
    Birch = 4,
    Barley = 5,
    Oats = 6,
    Romaine = 7,
    Kale = 8,
    Cabbage = 9,
    Radicchio = 10,
    Organics = 11,
};
inline constexpr int kGuyTypeCount = 12;

// The enumerator's own name ("Starter"); "Undefined" for a value outside the list.
std::string_view GuyTypeName(GuyType type);
std::optional<GuyType> GuyTypeFromName(std::string_view name);
