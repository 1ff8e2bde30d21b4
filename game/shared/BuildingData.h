#pragma once
// A building, floor, decoration or fertiliser record. So far only what the farm's start-up
// reads: its name and the tile it lays. Building placement adds the rest.
#include <memory>
#include <string>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileBase.h"
#include "game/shared/FarmTypes.h"

struct Item;

struct BuildingData {
    std::string name;
    // The tile the record lays on its tilemap (none for an object building).
    std::shared_ptr<engine::TileBase> buildingTile;
    // A building with behaviour of its own (a tree tap, a keg, ...).
    SpecialBuildingType specialBuildingType = SpecialBuildingType::None;
    // The item the record stands for; a fertiliser's quality is that item's fertilizerType.
    engine::ContentRef<Item> linkedItem;
    // The shop text; exactly "A Decoration." marks a decoration (one shared description key).
    std::string description;

    // ---- read by the pointer and the selected-item box; building placement loads them
    // The icon in the shop, at the cursor and in the selected-item box.
    engine::SpritePtr sprite;
    // Comes from an inventory item instead of being bought with gold.
    bool notPurchasable = false;
    // The gold paid at placement.
    int cost = 0;
    // The level of an Upgraded building (the hive levels).
    int lvlOfUpgrade = 0;

    static BuildingData FromJson(engine::RecordReader& r) {
        BuildingData d;
        d.name = r.name();
        d.description = r.Get<std::string>("description", std::string());
        return d;
    }
};
