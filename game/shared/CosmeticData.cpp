/*
 * Reads hat records, including an optional recipe, and converts the cosmetic type to and from its
 * text. The main fields are read and checked in turn, then each recipe entry is validated and
 * appended, so an error in a late entry still refuses the whole record.
 */
#include "game/shared/CosmeticData.h"

#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

// Matching is exact and case-sensitive, so "hat" gives no value. A new type needs a line here and
// a case in CosmeticTypeName, or its name will not convert both ways.
std::optional<CosmeticType> CosmeticTypeFromName(std::string_view name) {
    if (name == "Hat") return CosmeticType::Hat;
    return std::nullopt;
}

std::string_view CosmeticTypeName(CosmeticType type) {
    switch (type) {
        case CosmeticType::Hat:
            return "Hat";
    }
    // Reached only by a number that is no enumerator, for example one cast from stored data.
    return "Unknown";
}

CosmeticData CosmeticData::FromJson(engine::RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"idNum", "cosmeticType", "cosmeticName", "cosmeticDescription", "mainSprite",
                                      "linkedItem", "craftable", "recipeItems"});
    CosmeticData d;
    d.name = r.name();
    d.idNum = r.Get<int>("idNum", d.idNum);
    if (d.idNum < 0) throw r.Error("idNum", "the number must not be negative");
    d.cosmeticType = RecordFields::Enum(r, "cosmeticType", d.cosmeticType, &CosmeticTypeFromName);
    d.cosmeticName = r.Get<std::string>("cosmeticName", d.name);
    d.cosmeticDescription = r.Get<std::string>("cosmeticDescription", std::string());
    d.mainSprite = RecordFields::Sprite(r, "mainSprite");
    // A hat reaches the shop only through its item, so one without is refused here rather than
    // stopping the shop's start-up later.
    d.linkedItem = r.RefById<Item>("linkedItem", "Items", engine::Presence::Required);
    d.craftable = r.Get<bool>("craftable", d.craftable);
    if (r.Has("recipeItems")) {
        const nlohmann::json& list = r.json().at("recipeItems");
        if (!list.is_array()) throw r.Error("recipeItems", "expected an array of {item, amount}");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The index goes into the error path, so a bad amount in the second entry is reported
            // as recipeItems[1].amount.
            const std::string path = "recipeItems[" + std::to_string(i) + "]";
            const nlohmann::json& entry = list[i];
            if (!entry.is_object() || !entry.contains("item")) throw r.Error(path, "expected {\"item\": Id, \"amount\": n}");
            // Nested keys are outside the known-field list above; without this loop a misspelt
            // "amount" would silently count as 1.
            for (const auto& [key, v] : entry.items()) {
                if (key != "item" && key != "amount") throw r.Error(path + "." + key, "unknown field");
            }
            RecipeItem ingredient;
            // The struct's own default is 0, so the amount for an entry that gives none is set to
            // 1 here.
            ingredient.amountInStack = 1;
            ingredient.itemRef = r.RefFromValue<Item>(entry.at("item"), path + ".item", "Items", engine::RefKind::ById);
            if (const auto a = entry.find("amount"); a != entry.end()) {
                ingredient.amountInStack = r.Convert<int>(*a, path + ".amount");
                // Only a written amount needs the check, since the value set above already passes
                // it.
                if (ingredient.amountInStack < 1) throw r.Error(path + ".amount", "must be 1 or more");
            }
            d.recipeItems.push_back(std::move(ingredient));
        }
    }
    return d;
}
