#pragma once
// A building, floor, decoration or fertiliser record. So far only what the farm's start-up
// reads: its name and the tile it lays. Building placement adds the rest.
#include <memory>
#include <string>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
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

    static BuildingData FromJson(engine::RecordReader& r) {
        BuildingData d;
        d.name = r.name();
        d.description = r.Get<std::string>("description", std::string());
        return d;
    }
};
