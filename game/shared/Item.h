#pragma once
// Anything that can be held, stocked, sold, bought, carried or produced: one file each in
// content/Items. Items are identified by their text Id everywhere (stacks, shop, unlocks,
// recipes, requests, saves): two records with the same Id are the same item. Records are
// read-only content.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/shared/FarmTypes.h"

struct BuildingData;
struct CosmeticData;
struct PlantData;

struct Item {
    // One way of producing the item that owns it: one unit of requiredItem makes one unit.
    struct CraftingRecipe {
        engine::ContentRef<Item> requiredItem;
        float productionTime = 15.0f;
        // The building that runs this recipe.
        engine::ContentRef<BuildingData> buildingUsedToCraft;
    };

    // The record name (its file name).
    std::string name;

    InventorySlots itemType = InventorySlots::all;
    FertilizerType fertilizerType = FertilizerType::none;
    // Gold paid for selling one unit.
    int value = 1;
    bool setValueViaItem = false;
    // Authoring fields kept with the record; the game does not read them.
    float itemValueMultiplier = 1.0f;
    engine::ContentRef<Item> itemToSetValueFrom;
    // The sale value while setValueViaItem is set.
    int itemSetValue = 0;
    // The base name the item's translation keys come from.
    std::string itemName;
    std::string itemDescription;
    engine::SpritePtr displaySprite;
    engine::Color usableColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string Id;
    bool purchasable = false;
    // Gold asked for buying one unit.
    int cost = 0;
    // A seed whose inventory row takes it in hand when clicked.
    bool usable = false;
    bool created = false;
    bool forCrafting = false;
    std::vector<CraftingRecipe> recipes;
    bool forPlanting = false;
    bool forBuilding = false;
    // The plant a seed grows into is the first entry; one empty entry when the item plants nothing.
    std::vector<engine::ContentRef<PlantData>> linkedPlant{engine::ContentRef<PlantData>()};
    engine::ContentRef<BuildingData> linkedBuilding;
    engine::ContentRef<CosmeticData> linkedCosmetic;

    // The first linked plant, or nullptr.
    const PlantData* FirstLinkedPlant() const;
    // The gold one unit sells for.
    int SaleValue() const { return setValueViaItem ? itemSetValue : value; }

    // False for none; true for this very record; otherwise the Ids compared (ordinal).
    bool Equals(const Item* other) const;
    // Both none, or equal as above; one none and not the other is unequal.
    static bool Same(const Item* a, const Item* b);
    friend bool operator==(const Item& a, const Item& b) { return a.Equals(&b); }

    // Reads one file. Required: "Id". A seed (forPlanting) must name its plant, an item for
    // building its building; gold amounts are not negative.
    static Item FromJson(engine::RecordReader& r);
};

template <>
struct std::hash<Item> {
    std::size_t operator()(const Item& item) const noexcept { return std::hash<std::string>()(item.Id); }
};
