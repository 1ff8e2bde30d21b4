/*
 * Turns the names used in content files into enum values by scanning small constant tables of name
 * and value pairs, one table per enumeration. The public functions only hand their own table to
 * one shared template, so an enumerator can be read by name only when it has a row here.
 * InventorySlots also has the reverse direction, which walks the same table.
 */
#include "game/shared/FarmTypes.h"

#include <array>
#include <utility>

namespace {

// The match is exact and case-sensitive: "Tree" finds PollenType::Tree, "tree" finds nothing. An
// unknown name gives nullopt, which callers can tell apart from a found Null or None.
template <class E, std::size_t N>
std::optional<E> Lookup(const std::array<std::pair<std::string_view, E>, N>& table, std::string_view name) {
    for (const auto& [n, v] : table) {
        if (n == name) return v;
    }
    return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, PollenType>, 4> kPollen{{
    {"Null", PollenType::Null},
    {"Base", PollenType::Base},
    {"Wildflower", PollenType::Wildflower},
    {"Tree", PollenType::Tree},
}};
// The row count must match the rows. A count one too high would leave a spare row with an empty
// name and value 0, and Lookup would then accept an empty name.
constexpr std::array<std::pair<std::string_view, FertilizerType>, 4> kFertilizer{{
    {"none", FertilizerType::none},
    {"lowQuality", FertilizerType::lowQuality},
    {"mediumQuality", FertilizerType::mediumQuality},
    {"highQuality", FertilizerType::highQuality},
}};
constexpr std::array<std::pair<std::string_view, InventorySlots>, 4> kSlots{{
    {"all", InventorySlots::all},
    {"seeds", InventorySlots::seeds},
    {"products", InventorySlots::products},
    {"items", InventorySlots::items},
}};
constexpr std::array<std::pair<std::string_view, RustleType>, 2> kRustle{{
    {"Grass", RustleType::Grass},
    {"Bush", RustleType::Bush},
}};

constexpr std::array<std::pair<std::string_view, SpecialBuildingType>, 6> kSpecial{{
    {"None", SpecialBuildingType::None},
    {"TreeTap", SpecialBuildingType::TreeTap},
    {"FishTrap", SpecialBuildingType::FishTrap},
    {"Upgraded", SpecialBuildingType::Upgraded},
    {"Keg", SpecialBuildingType::Keg},
    {"CookingPot", SpecialBuildingType::CookingPot},
}};

}  // namespace

std::optional<PollenType> PollenTypeFromName(std::string_view name) { return Lookup(kPollen, name); }
std::optional<FertilizerType> FertilizerTypeFromName(std::string_view name) { return Lookup(kFertilizer, name); }
std::optional<InventorySlots> InventorySlotsFromName(std::string_view name) { return Lookup(kSlots, name); }
std::optional<RustleType> RustleTypeFromName(std::string_view name) { return Lookup(kRustle, name); }
std::optional<SpecialBuildingType> SpecialBuildingTypeFromName(std::string_view name) {
    return Lookup(kSpecial, name);
}

// A value with no row in kSlots gives an empty view. The views point at string literals, so they
// never expire.
std::string_view InventorySlotsName(InventorySlots slot) {
    for (const auto& [n, v] : kSlots) {
        if (v == slot) return n;
    }
    return {};
}
