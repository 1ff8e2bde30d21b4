#pragma once
// An animal species: the files of content/Animals ("a_<Species>"). Its growth stages are
// animator controllers of content/Animators (the first for the hatchling, the last the adult),
// what it produces and how often, the meals it takes to grow up, and the template an animal of
// it is made from (the save re-creates saved animals from it; the goal banner shows its sprite).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/core/Template.h"

struct Item;

struct AnimalData {
    AnimalData() = default;
    // A species made in code (tests): its name and template.
    explicit AnimalData(std::string recordName, engine::Template animal = {})
        : name(std::move(recordName)), prefabAnimal(std::move(animal)) {}

    // The record name ("a_Chicken").
    std::string name;
    engine::Template prefabAnimal;
    int ID = 0;
    std::vector<engine::ContentRef<engine::AnimatorController>> growthStages_0;
    // Workers harvest it instead of it producing by itself.
    bool produceOnHarvest = false;
    std::vector<engine::ContentRef<Item>> itemsOnHarvest;
    std::vector<engine::ContentRef<Item>> itemToProduce;
    float produceTime = 10.0f;
    int foodChunksToFullGrown = 2;

    // The name in translation keys: the record name without "a_", lower-cased ("chicken").
    std::string Species() const;
    static std::string SpeciesOf(const std::string& recordName);

    // The species of content/Animals whose animals are made from that template, or nullptr.
    static const AnimalData* ForTemplate(std::string_view templateName);

    // Reads one file. Required: "ID", "animalTemplate", "growthStages_0" (two or more),
    // "itemToProduce" (one or more); "produceTime" above 0, "foodChunksToFullGrown" at least 1.
    static AnimalData FromJson(engine::RecordReader& r);
};
