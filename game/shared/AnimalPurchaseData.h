#pragma once
// An animal for sale: the files of content/AnimalPurchases. Its shop tile's picture and title key
// ("animal.<species>"), its price, the egg the courier brings (a HatchingScript on it) and the
// animal that hatches after hatchTimeInSeconds. The save refers to it by its place in the list,
// so records are only ever appended.
#include <string>

#include "engine/content/RecordReader.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

struct AnimalPurchaseData {
    std::string name;
    engine::SpritePtr shopDisplaySprite;
    std::string shopTitleId = "animal.";
    int basePurchasePrice = 1000;
    engine::Template prefabToSpawn;
    engine::Template prefabAnimal;
    bool hatchable = true;
    float hatchTimeInSeconds = 1.0f;

    // Reads one file. Required: "eggTemplate" (with a HatchingScript), "animalTemplate" (with an
    // Animal); the price and hatch time not negative; every purchase hatches.
    static AnimalPurchaseData FromJson(engine::RecordReader& r);
};
