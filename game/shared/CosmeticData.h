#pragma once
// A hat record, one file each in the content folder "Cosmetics". A hat is unlocked into the shop
// through its item, and worn by workers once bought.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/render/Sprite.h"

struct Item;

// The slot a cosmetic is worn in. Its number is written into saves.
enum class CosmeticType : int { Hat = 0 };
std::optional<CosmeticType> CosmeticTypeFromName(std::string_view name);
std::string_view CosmeticTypeName(CosmeticType type);

struct CosmeticData {
    // One ingredient of a craftable hat.
    struct RecipeItem {
        engine::ContentRef<Item> itemRef;
        int amountInStack = 0;
    };

    // The record name (its file name).
    std::string name;
    // Its number within its type: type and number name the hat in saves and unlocks.
    int idNum = 0;
    CosmeticType cosmeticType = CosmeticType::Hat;
    // The hat's name, the base of its translation key.
    std::string cosmeticName;
    std::string cosmeticDescription;
    // Drawn on the worker and on its tile.
    engine::SpritePtr mainSprite;
    // The inventory item that stands for the hat; every hat has one.
    engine::ContentRef<Item> linkedItem;
    bool craftable = false;
    std::vector<RecipeItem> recipeItems;

    // Reads one file. Required: "linkedItem" (an item Id); the number is not negative.
    static CosmeticData FromJson(engine::RecordReader& r);
};
