#pragma once
// A rare creature that can be found on crops: the files of content/Creatures. Its three texts
// are plain English while nothing shows them.
#include <string>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

struct PlantData;

struct FoundCreatureData {
    int ID = 0;
    engine::SpritePtr cameraPopupImage;
    std::string creatureBaseName;
    std::string creatureScientificName;
    std::string creatureShortDescription;
    engine::Template creaturePrefab;
    // The crops it hides on, in the file's order (resolved once the load is done).
    std::vector<engine::ContentRef<PlantData>> allCropsCreatureCanBeFoundOn;

    // Reads one file. Required: "ID" (unique), "creaturePrefab" (a creature template's name) and
    // "allCropsCreatureCanBeFoundOn" (names of content/Plants records).
    static FoundCreatureData FromJson(engine::RecordReader& r);
};
