#pragma once
// Small enumerations shared by the farm grid, the content records and the save. Their numbers
// are written into save files, so they never change. Manager names them as its own
// (Manager::PollenType, ...).
#include <optional>
#include <string_view>

// The pollen bees take from a plant; Tree also marks a tree (felled, tappable, never covered).
enum class PollenType : int { Null = -1, Base = 0, Wildflower = 1, Tree = 2 };

// The quality of a fertiliser.
enum class FertilizerType : int { none = 0, lowQuality = 1, mediumQuality = 2, highQuality = 3 };

// Which side of a water cell the land lies on.
enum class SideOfShore : int { NotSet = 0, Right = 1, Left = 2 };

// An item's category: the inventory and shop tab it belongs to.
enum class InventorySlots : int { all = 0, seeds = 1, products = 2, items = 3 };

// How a plant sounds and sways when shaken.
enum class RustleType : int { Grass = 0, Bush = 1 };

// Buildings with behaviour of their own.
enum class SpecialBuildingType : int { None = 0, TreeTap, FishTrap, Upgraded, Keg, CookingPot };

// The names content files use for these values (the enumerators' own names).
std::optional<PollenType> PollenTypeFromName(std::string_view name);
std::optional<FertilizerType> FertilizerTypeFromName(std::string_view name);
std::optional<InventorySlots> InventorySlotsFromName(std::string_view name);
std::optional<RustleType> RustleTypeFromName(std::string_view name);
std::optional<SpecialBuildingType> SpecialBuildingTypeFromName(std::string_view name);
std::string_view InventorySlotsName(InventorySlots slot);
