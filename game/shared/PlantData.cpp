/*
 * Builds a plant from one content record and refuses values that would give a plant no picture, a
 * time that is not a positive number, or a yield range out of order. Unknown fields are rejected
 * first, then each field is read with the struct's own default as its fallback, so the defaults
 * live in one place. Checks that compare two fields come after both are read, and the first
 * failure throws, so no half-filled plant is returned.
 */
#include "game/shared/PlantData.h"

#include <cmath>

#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

using engine::RecordReader;

namespace {

constexpr std::string_view kItems = "Items";

// Tests for finite first because NaN compares false with everything and would pass the t <= 0
// check alone. The fallback goes through the same test as a written value.
float PositiveTime(RecordReader& r, std::string_view field, float fallback) {
    const float t = r.Get<float>(field, fallback);
    if (!std::isfinite(t) || t <= 0.0f) throw r.Error(field, "must be a number of seconds above 0");
    return t;
}

int NotNegative(RecordReader& r, std::string_view field, int fallback) {
    const int v = r.Get<int>(field, fallback);
    if (v < 0) throw r.Error(field, "must not be negative");
    return v;
}

}  // namespace

PlantData PlantData::FromJson(RecordReader& r) {
    RecordFields::OnlyKnownFields(
        r, {"pollenType", "rustleType", "shakeAmount", "particleSpritesToUse", "particleColorsToUse",
            "infiniteRegrow", "regrowthStages", "growthSprites", "output_Main", "output_Secondary", "output_Sap",
            "waterAmount", "yield_Main_Min", "yield_Main_Max", "yield_Secondary_Min", "yield_Secondary_Max",
            "growthTimeInSeconds", "producer", "produceAmount", "output_Produce", "produceTimeInSeconds",
            "growthIndexToHopBackToOnProduce", "displaySprite", "treeTrunkSprite", "treeShadowSprite"});
    PlantData d;
    d.name = r.name();
    d.pollenType = RecordFields::Enum(r, "pollenType", d.pollenType, &PollenTypeFromName);
    d.rustleType = RecordFields::Enum(r, "rustleType", d.rustleType, &RustleTypeFromName);
    d.shakeAmount = r.Get<float>("shakeAmount", d.shakeAmount);
    d.particleSpritesToUse = RecordFields::SpriteList(r, "particleSpritesToUse");
    d.particleColorsToUse = RecordFields::ColorList(r, "particleColorsToUse", d.particleColorsToUse);
    d.infiniteRegrow = r.Get<bool>("infiniteRegrow", d.infiniteRegrow);
    d.regrowthStages = NotNegative(r, "regrowthStages", d.regrowthStages);
    d.growthSprites = RecordFields::SpriteList(r, "growthSprites");
    // An absent list and an empty array both end here, since SpriteList returns an empty vector
    // for either.
    if (d.growthSprites.empty()) throw r.Error("growthSprites", "a plant needs at least one growth picture");
    d.output_Main = r.RefById<Item>("output_Main", kItems);
    d.output_Secondary = r.RefById<Item>("output_Secondary", kItems);
    d.output_Sap = r.RefById<Item>("output_Sap", kItems);
    d.waterAmount = NotNegative(r, "waterAmount", d.waterAmount);
    d.yield_Main_Min = NotNegative(r, "yield_Main_Min", d.yield_Main_Min);
    d.yield_Main_Max = NotNegative(r, "yield_Main_Max", d.yield_Main_Max);
    // Defaults take part in the comparison: a file that sets only yield_Main_Min to 3 fails,
    // because the maximum stays at 1. Equal values are allowed and give a fixed yield.
    if (d.yield_Main_Max < d.yield_Main_Min) throw r.Error("yield_Main_Max", "is below yield_Main_Min");
    d.yield_Secondary_Min = NotNegative(r, "yield_Secondary_Min", d.yield_Secondary_Min);
    d.yield_Secondary_Max = NotNegative(r, "yield_Secondary_Max", d.yield_Secondary_Max);
    if (d.yield_Secondary_Max < d.yield_Secondary_Min)
        throw r.Error("yield_Secondary_Max", "is below yield_Secondary_Min");
    d.growthTimeInSeconds = PositiveTime(r, "growthTimeInSeconds", d.growthTimeInSeconds);
    d.producer = r.Get<bool>("producer", d.producer);
    d.produceAmount = NotNegative(r, "produceAmount", d.produceAmount);
    d.output_Produce = r.RefById<Item>("output_Produce", kItems);
    d.produceTimeInSeconds = PositiveTime(r, "produceTimeInSeconds", d.produceTimeInSeconds);
    d.growthIndexToHopBackToOnProduce = NotNegative(r, "growthIndexToHopBackToOnProduce", d.growthIndexToHopBackToOnProduce);
    // Must follow the reading of growthSprites, whose size is the limit. With 4 pictures the
    // indices 0 to 3 pass and 4 is refused. The default 0 fits whenever there is a picture, which
    // was made sure of above.
    if (d.growthIndexToHopBackToOnProduce >= static_cast<int>(d.growthSprites.size()))
        throw r.Error("growthIndexToHopBackToOnProduce", "is past the last growth picture");
    d.displaySprite = RecordFields::Sprite(r, "displaySprite");
    d.treeTrunkSprite = RecordFields::Sprite(r, "treeTrunkSprite");
    d.treeShadowSprite = RecordFields::Sprite(r, "treeShadowSprite");
    return d;
}
