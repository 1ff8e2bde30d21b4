/*
 * Reads a building record and enforces that it is either an object or a tile. All plain fields and
 * both tiles are read first, whichever kind the record is; the checks at the end then compare the
 * finished values with the chosen kind. Templates and tiles are looked up by name in
 * BuildingCatalogue, and an unknown name is an error.
 */
#include "game/shared/BuildingData.h"

#include "game/scene/BuildingCatalogue.h"
#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

using engine::RecordReader;

namespace {

// A missing field gives null and is no error here, because only the caller knows whether the
// record's kind needs the tile. A name that is present must resolve.
std::shared_ptr<engine::TileBase> TileField(RecordReader& r, std::string_view field) {
    if (!r.Has(field)) return nullptr;
    const std::string name = r.Get<std::string>(field);
    std::shared_ptr<engine::TileBase> tile = BuildingCatalogue::FindTile(name);
    if (!tile) throw r.Error(field, "no tile is named '" + name + "', nor does a file in RuleTiles/ define it");
    return tile;
}

}  // namespace

BuildingData BuildingData::FromJson(RecordReader& r) {
    RecordFields::OnlyKnownFields(
        r, {"buildingName", "description", "sprite", "notPurchasable", "cost", "specialBuildingType", "lvlOfUpgrade",
            "isObject", "isTile", "tile_Ground", "tile_Fertilizer", "tile_Flooring", "tile_Building",
            "tile_OverheadBuilding", "templateBuildingObject", "buildingTile", "waterLayerTile", "linkedItem"});
    BuildingData d;
    d.name = r.name();
    // The fallback covers only a missing field; a name written as an empty string is refused by
    // the next check.
    d.buildingName = r.Get<std::string>("buildingName", d.name);
    if (d.buildingName.empty()) throw r.Error("buildingName", "the name is empty");
    d.description = r.Get<std::string>("description", std::string());
    d.sprite = RecordFields::Sprite(r, "sprite");
    d.notPurchasable = r.Get<bool>("notPurchasable", false);
    d.cost = r.Get<int>("cost", 0);
    if (d.cost < 0) throw r.Error("cost", "a gold amount must not be negative");
    d.specialBuildingType =
        RecordFields::Enum(r, "specialBuildingType", SpecialBuildingType::None, &SpecialBuildingTypeFromName);
    d.lvlOfUpgrade = r.Get<int>("lvlOfUpgrade", 0);
    if (d.lvlOfUpgrade < 0) throw r.Error("lvlOfUpgrade", "a level must not be negative");
    d.isObject = r.Get<bool>("isObject", false);
    d.isTile = r.Get<bool>("isTile", false);
    d.tile_Ground = r.Get<bool>("tile_Ground", false);
    d.tile_Fertilizer = r.Get<bool>("tile_Fertilizer", false);
    d.tile_Flooring = r.Get<bool>("tile_Flooring", false);
    d.tile_Building = r.Get<bool>("tile_Building", false);
    d.tile_OverheadBuilding = r.Get<bool>("tile_OverheadBuilding", false);
    d.buildingTile = TileField(r, "buildingTile");
    d.waterLayerTile = TileField(r, "waterLayerTile");
    d.linkedItem = r.RefById<Item>("linkedItem", "Items");

    // Equality catches both bad cases at once: both flags true, or both false, which is also what
    // a record that gives neither flag ends up with.
    if (d.isObject == d.isTile) throw r.Error("isObject", "a building is either an object or a tile");
    if (d.isObject) {
        // The template field is read only for objects, so its presence is tested first to give a
        // message that explains the rule.
        if (!r.Has("templateBuildingObject"))
            throw r.Error("templateBuildingObject", "an object building names its template");
        const std::string name = r.Get<std::string>("templateBuildingObject");
        const engine::Template* t = BuildingCatalogue::FindTemplate(name);
        if (!t) throw r.Error("templateBuildingObject", "no building template is named '" + name + "'");
        d.templateBuildingObject = *t;
        if (d.buildingTile) throw r.Error("buildingTile", "an object building lays no tile");
    } else {
        // A field that does not fit the kind is refused instead of ignored, so a record cannot
        // carry a template that would have no effect.
        if (r.Has("templateBuildingObject")) throw r.Error("templateBuildingObject", "a tile building has no template");
        if (!d.buildingTile) throw r.Error("buildingTile", "a tile building names its tile");
        // At least one layer flag is needed, or the tile would have nowhere to go. Several flags
        // are accepted; the order given in the header then decides, so ground wins over flooring.
        if (!d.tile_Ground && !d.tile_Fertilizer && !d.tile_Flooring && !d.tile_Building && !d.tile_OverheadBuilding)
            throw r.Error("isTile", "a tile building names the layer it goes to");
    }
    return d;
}
