#pragma once
// A crop, tree or weed: its growth pictures and time, water need, yields, regrowth, producing,
// pollen and sway. Crops and trees are the files of content/Plants, weeds those of
// content/Weeds; a record's name is its file name, and the save finds a cell's plant by it.
//
// The drops of a plant (main, secondary, produce and sap) name the item that falls; the
// dropped object shows that item's picture.
#include <string>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/shared/FarmTypes.h"

struct Item;

struct PlantData {
    std::string name;

    PollenType pollenType = PollenType::Base;
    RustleType rustleType = RustleType::Grass;
    float shakeAmount = 1.0f;
    std::vector<engine::SpritePtr> particleSpritesToUse;
    std::vector<engine::Color> particleColorsToUse{engine::Color(1.0f, 1.0f, 1.0f, 1.0f)};
    bool infiniteRegrow = false;
    int regrowthStages = 0;
    // One picture per growth stage: entry 0 when placed, the last at full growth.
    std::vector<engine::SpritePtr> growthSprites;
    engine::ContentRef<Item> output_Main;
    engine::ContentRef<Item> output_Secondary;
    // What a tree tap on this tree produces.
    engine::ContentRef<Item> output_Sap;
    // How often the growing crop dries out and must be watered again.
    int waterAmount = 1;
    int yield_Main_Min = 1;
    int yield_Main_Max = 1;
    int yield_Secondary_Min = 0;
    int yield_Secondary_Max = 0;
    float growthTimeInSeconds = 5.0f;
    bool producer = false;
    int produceAmount = 0;
    engine::ContentRef<Item> output_Produce;
    float produceTimeInSeconds = 5.0f;
    // Lowest picture while a producer recharges; from this picture on a tree has trunk and shadow.
    int growthIndexToHopBackToOnProduce = 0;
    engine::SpritePtr displaySprite;
    engine::SpritePtr treeTrunkSprite;
    engine::SpritePtr treeShadowSprite;

    bool IsTree() const { return pollenType == PollenType::Tree; }

    // Reads and checks one file: times above 0, at least one picture, yield ranges in order,
    // counts not negative. Drops name items by Id (folder "Items").
    static PlantData FromJson(engine::RecordReader& r);
};
