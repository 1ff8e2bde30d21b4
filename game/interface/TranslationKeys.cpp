/*
 * Builds lookup keys from record names by plain text work: lower the case, take out words and
 * characters that do not belong to the key, and put a category prefix in front. The methods keep
 * no state, and the same name gives the same key each time.
 */
#include "game/interface/TranslationKeys.h"

#include "engine/core/Strings.h"

namespace {

// Every occurrence removed, left to right (ordinal).
std::string RemoveAll(std::string_view text, std::string_view what) { return engine::Replace(text, what, ""); }

bool Has(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

}  // namespace

// "Tea Leaf Seed" becomes "item.tea". Spaces go before "leaf", so a "leaf" formed by closing a gap
// is removed too.
std::string TranslationKeys::ItemBaseName(std::string_view itemName) {
    std::string n = engine::ToLowerInvariant(itemName);
    n = RemoveAll(n, "seed");
    n = RemoveAll(n, "sapling");
    n = RemoveAll(n, " ");
    n = RemoveAll(n, "leaf");
    return "item." + n;
}

void TranslationKeys::ItemKeys(std::string_view itemName, bool forPlanting, bool forCrafting, std::string& baseStr,
                               std::string& part2Str) {
    const std::string n = engine::ToLowerInvariant(itemName);
    // The pattern removes everything in a single pass, so words that come together only through a
    // removal stay.
    baseStr = "item." + engine::RegexReplaceIgnoreCase(n, kBasePattern, "");
    // Planting wins if both flags are set, and a name without "sapling" is labelled as a seed. For
    // crafting, "Grape Jelly" gives "item.grape" and "label.jelly".
    if (forPlanting) {
        part2Str = Has(n, "sapling") ? "label.sapling" : "label.seed";
    } else if (forCrafting) {
        if (Has(n, "juice")) part2Str = "label.juice";
        else if (Has(n, "jelly")) part2Str = "label.jelly";
        else if (Has(n, "jam")) part2Str = "label.jam";
        else part2Str.clear();
    } else {
        part2Str.clear();
    }
}

// "Barn_Level 2" becomes "building.barnlevel", so numbered variants of a building share one key.
std::string TranslationKeys::BuildingName(std::string_view buildingName) {
    std::string out = "building.";
    for (char c : engine::ToLowerInvariant(buildingName)) {
        if (c == ' ' || c == '_' || (c >= '0' && c <= '9')) continue;
        out += c;
    }
    return out;
}

std::string TranslationKeys::BuildingDescription(std::string_view description, std::string_view first) {
    if (description == "A Decoration.") return "building.decoration";
    return std::string(first) + ".description";
}

std::string TranslationKeys::Cosmetic(std::string_view cosmeticName) {
    return "cosmetic." + engine::ToLowerInvariant(cosmeticName);
}

std::string TranslationKeys::CropName(std::string_view plantRecordName) {
    std::string_view s = plantRecordName;
    // "Plant_Apple Tree_3" is cut to "Apple Tree" and ends as "item.apple"; a name without an
    // underscore is used whole.
    if (const auto u = s.find('_'); u != std::string_view::npos) s = s.substr(u + 1);
    if (const auto u = s.find('_'); u != std::string_view::npos) s = s.substr(0, u);
    std::string n = engine::ToLowerInvariant(s);
    n = RemoveAll(n, "tree");
    n = RemoveAll(n, " ");
    if (Has(n, "coffee")) return "item." + n + "bean";
    return "item." + n;
}
