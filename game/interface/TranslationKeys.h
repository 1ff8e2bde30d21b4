#pragma once
// The translation-key grammar of items, buildings, hats and crops, on the record names alone.
// The Manager's key builders hand their records' names to these, so every screen that shows
// a record builds the same key, and the translation table holds exactly these keys.
#include <string>
#include <string_view>

class TranslationKeys {
public:
    // "item." + the name in lower case without "seed", "sapling", spaces and "leaf" (removed in
    // that order, plain text).
    static std::string ItemBaseName(std::string_view itemName);

    // The two-key form: base "item." + the lower-case name with every "seed", "sapling", "leaf",
    // space, "jelly", "jam" and "juice" removed (any case), and the label key that names the
    // kind ("label.seed", "label.sapling", "label.juice", "label.jelly", "label.jam" or none).
    static void ItemKeys(std::string_view itemName, bool forPlanting, bool forCrafting, std::string& baseStr,
                         std::string& part2Str);

    // "building." + the lower-case name without spaces, digits and underscores.
    static std::string BuildingName(std::string_view buildingName);
    // "building.decoration" for a decoration (description exactly "A Decoration."), else
    // first + ".description".
    static std::string BuildingDescription(std::string_view description, std::string_view first);

    // "cosmetic." + the lower-case hat name.
    static std::string Cosmetic(std::string_view cosmeticName);

    // The item key of a crop from its plant record's name: the part after the first underscore,
    // cut at the next one, lower case, without "tree" and spaces; coffee crops are beans.
    static std::string CropName(std::string_view plantRecordName);

    // The pattern that strips an item name down to its base (also used on a translator's
    // second key to find its product label).
    static constexpr std::string_view kBasePattern = "seed|sapling|leaf| |jelly|jam|juice";
};
