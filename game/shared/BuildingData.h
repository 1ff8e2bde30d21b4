#pragma once
// Everything the player builds: a building, decoration, floor, ground tile (tilled dirt, water),
// fertiliser or overhead tile. One file each in content/Buildings; the record name is the file
// name. A record is either an object (made from its template, one grid cell, a BuildingRef on
// it) or a tile (painted into one tilemap layer and kept in the cell's layer slot). Templates and
// tiles are named in the file and are the game's own (BuildingCatalogue): one tile object per
// name, so tiles compare by identity. Records are read-only content.
#include <memory>
#include <string>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileBase.h"
#include "game/shared/FarmTypes.h"

struct Item;

struct BuildingData {
    // The record name (its file name).
    std::string name;
    // The name the translation keys come from; the record name unless the file gives one.
    std::string buildingName;
    // The shop text; exactly "A Decoration." marks a decoration (one shared description key).
    std::string description;
    // The icon in the shop, at the cursor and in the selected-item box.
    engine::SpritePtr sprite;
    // Comes from an inventory item instead of being bought with gold.
    bool notPurchasable = false;
    // Gold paid at placement and refunded at removal.
    int cost = 0;
    SpecialBuildingType specialBuildingType = SpecialBuildingType::None;
    // The level of an Upgraded building (the beehive levels).
    int lvlOfUpgrade = 0;
    bool isObject = false;
    bool isTile = false;
    // The layer a tile goes to: the first set in the order ground, flooring, building,
    // fertiliser, overhead.
    bool tile_Ground = false;
    bool tile_Fertilizer = false;
    bool tile_Flooring = false;
    bool tile_Building = false;
    bool tile_OverheadBuilding = false;
    // What an object building is made from.
    engine::Template templateBuildingObject;
    // What a tile building paints.
    std::shared_ptr<engine::TileBase> buildingTile;
    // Also painted on the water tilemap at placement when set.
    std::shared_ptr<engine::TileBase> waterLayerTile;
    // The item tied to the building: its fertiliser kind, its tree tap's produce, its shop entry.
    engine::ContentRef<Item> linkedItem;

    // Reads one file. An object names its template, a tile its tile and one layer flag; a record
    // that is both or neither, names a template or tile the game does not have, or costs less
    // than 0 is an error naming the file.
    static BuildingData FromJson(engine::RecordReader& r);
};
