/*
 * Converts worker kinds to names and back through one array indexed by the enum value, so its
 * order must follow GuyType.
 */
#include "game/shared/GuyType.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kGuyTypeCount> kNames{
    "Undefined", "Starter", "Wheat",   "Wood",    "Birch",     "Barley",
    "Oats",      "Romaine", "Kale",    "Cabbage", "Radicchio", "Organics",
};

}  // namespace

std::string_view GuyTypeName(GuyType type) {
    const int v = static_cast<int>(type);
    // Tested before indexing: -1 or 12 gives "Undefined" instead of reading outside the array.
    return v >= 0 && v < kGuyTypeCount ? kNames[static_cast<std::size_t>(v)] : kNames[0];
}

std::optional<GuyType> GuyTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<GuyType>(i);
    return std::nullopt;
}
