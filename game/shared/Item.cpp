/*
 * Reads item records from JSON and compares items by Id. FromJson refuses unknown fields, then
 * fills an Item whose member initialisers double as the fallbacks for absent fields. Recipes and
 * links to other records come after the plain values, and each link is stored as a reference with
 * a key. The rules that join two fields, such as forPlanting with linkedPlant, are tested on those
 * keys once the link has been read.
 */
#include "game/shared/Item.h"

#include <cmath>

#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/PlantData.h"
#include "game/shared/RecordFields.h"

using engine::RecordReader;

namespace {

constexpr std::string_view kItems = "Items";
constexpr std::string_view kPlants = "Plants";
constexpr std::string_view kBuildings = "Buildings";
constexpr std::string_view kCosmetics = "Cosmetics";

// Zero is accepted and -1 throws. The fallback goes through the same test as a value from the
// file.
int Gold(RecordReader& r, std::string_view field, int fallback) {
    const int v = r.Get<int>(field, fallback);
    if (v < 0) throw r.Error(field, "a gold amount must not be negative");
    return v;
}

}  // namespace

// FromJson leaves at least one entry in the list, but an Item filled by other code may have none,
// and front() on an empty vector is undefined.
const PlantData* Item::FirstLinkedPlant() const { return linkedPlant.empty() ? nullptr : linkedPlant.front().get(); }

bool Item::Equals(const Item* other) const {
    if (!other) return false;
    if (other == this) return true;
    // Only the Id counts, so two records with different prices still compare equal.
    // std::hash<Item> hashes the Id alone as well; the two must change together or hashed
    // containers break.
    return Id == other->Id;
}

// The pointer test comes first so that two nulls count as equal. After the second test neither
// pointer is null, which makes the call through a valid.
bool Item::Same(const Item* a, const Item* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->Equals(b);
}

Item Item::FromJson(RecordReader& r) {
    RecordFields::OnlyKnownFields(
        r, {"itemType", "fertilizerType", "value", "setValueViaItem", "itemValueMultiplier", "itemToSetValueFrom",
            "itemSetValue", "itemName", "itemDescription", "displaySprite", "usableColor", "Id", "purchasable",
            "cost", "usable", "created", "forCrafting", "recipes", "forPlanting", "forBuilding", "linkedPlant",
            "linkedBuilding", "linkedCosmetic"});
    Item item;
    item.name = r.name();
    item.Id = r.Id("Id");
    item.itemType = RecordFields::Enum(r, "itemType", item.itemType, &InventorySlotsFromName);
    item.fertilizerType = RecordFields::Enum(r, "fertilizerType", item.fertilizerType, &FertilizerTypeFromName);
    item.value = Gold(r, "value", item.value);
    item.setValueViaItem = r.Get<bool>("setValueViaItem", item.setValueViaItem);
    item.itemValueMultiplier = r.Get<float>("itemValueMultiplier", item.itemValueMultiplier);
    item.itemToSetValueFrom = r.RefById<Item>("itemToSetValueFrom", kItems);
    item.itemSetValue = Gold(r, "itemSetValue", item.itemSetValue);
    // Falls back to the record name, so item.name has to be set before this line.
    item.itemName = r.Get<std::string>("itemName", item.name);
    item.itemDescription = r.Get<std::string>("itemDescription", std::string());
    item.displaySprite = RecordFields::Sprite(r, "displaySprite");
    item.usableColor = RecordFields::Color(r, "usableColor", item.usableColor);
    item.purchasable = r.Get<bool>("purchasable", item.purchasable);
    item.cost = Gold(r, "cost", item.cost);
    item.usable = r.Get<bool>("usable", item.usable);
    item.created = r.Get<bool>("created", item.created);
    item.forCrafting = r.Get<bool>("forCrafting", item.forCrafting);
    item.forPlanting = r.Get<bool>("forPlanting", item.forPlanting);
    item.forBuilding = r.Get<bool>("forBuilding", item.forBuilding);

    // Recipes are nested objects, so their fields are checked by hand here; the list of known
    // fields above covers the top level only. Each error carries a path such as
    // "recipes[1].productionTime" to point at the exact entry.
    if (r.Has("recipes")) {
        const nlohmann::json& list = r.json().at("recipes");
        if (!list.is_array()) throw r.Error("recipes", "expected an array of recipes");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = "recipes[" + std::to_string(i) + "]";
            const nlohmann::json& entry = list[i];
            if (!entry.is_object()) throw r.Error(path, "expected a recipe object");
            for (const auto& [key, v] : entry.items()) {
                if (key != "requiredItem" && key != "productionTime" && key != "buildingUsedToCraft")
                    throw r.Error(path + "." + key, "unknown field");
            }
            CraftingRecipe recipe;
            const auto required = entry.find("requiredItem");
            // An explicit null counts as missing, since a recipe cannot do without its ingredient.
            if (required == entry.end() || required->is_null())
                throw r.Error(path + ".requiredItem", "missing required field");
            recipe.requiredItem = r.RefFromValue<Item>(*required, path + ".requiredItem", kItems, engine::RefKind::ById);
            // Absent or null keeps the recipe's default of 15 seconds.
            if (const auto t = entry.find("productionTime"); t != entry.end() && !t->is_null()) {
                recipe.productionTime = r.Convert<float>(*t, path + ".productionTime");
                // NaN compares false with everything, so the test against 0 alone would let it
                // through.
                if (!std::isfinite(recipe.productionTime) || recipe.productionTime <= 0.0f)
                    throw r.Error(path + ".productionTime", "must be a number of seconds above 0");
            }
            if (const auto b = entry.find("buildingUsedToCraft"); b != entry.end() && !b->is_null())
                recipe.buildingUsedToCraft = r.RefFromValue<BuildingData>(*b, path + ".buildingUsedToCraft", kBuildings,
                                                                           engine::RefKind::ByName);
            item.recipes.push_back(std::move(recipe));
        }
    }

    // One plant name, or a list of them.
    if (r.Has("linkedPlant")) {
        const nlohmann::json& v = r.json().at("linkedPlant");
        // Drops the default empty entry first; otherwise a single name would land at index 1 and
        // front() would still be the empty one.
        item.linkedPlant.clear();
        if (v.is_array()) {
            item.linkedPlant = r.RefList<PlantData>("linkedPlant", kPlants, engine::RefKind::ByName);
        } else {
            item.linkedPlant.push_back(r.RefByName<PlantData>("linkedPlant", kPlants));
        }
        // An empty array in the file leaves no entries, so one empty reference is put back. The
        // front() call in the next check relies on it.
        if (item.linkedPlant.empty()) item.linkedPlant.emplace_back();
    }
    // Looks at the key, not the plant itself, so the check does not depend on the plant's record
    // being loaded already.
    if (item.forPlanting && item.linkedPlant.front().key().empty())
        throw r.Error("linkedPlant", "an item for planting must name its plant");
    item.linkedBuilding = r.RefByName<BuildingData>("linkedBuilding", kBuildings);
    if (item.forBuilding && item.linkedBuilding.key().empty())
        throw r.Error("linkedBuilding", "an item for building must name its building");
    item.linkedCosmetic = r.RefByName<CosmeticData>("linkedCosmetic", kCosmetics);
    return item;
}
