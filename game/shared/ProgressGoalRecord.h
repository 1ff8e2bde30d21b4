#pragma once
// A progress goal as written in content/ProgressGoals, one file a goal:
//
//   { "progressOrderID": 0,
//     "requiredItemsToUnlock": [{"item": "wheat", "quantityNeeded": 5}],
//     "rewards": [{"item": "romaine_seed", "quantityNeeded": 4}],
//     "itemsToUnlock": ["romaine_seed"], "buildingsToUnlock": ["Hedge"],
//     "cosmeticsToUnlock": ["Straw Hat"], "animalsToUnlock": ["a_Chicken"] }
//
// Items are named by Id, buildings, hats and animals by record name. A goal that could never complete or
// would stop the farm's start is refused at load, naming the file: an empty line, a quantity
// below 1, nothing to unlock in the shop, or more lines than the goal panel has slots.
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "game/shared/ProgressLevelData.h"

struct AnimalData;
struct BuildingData;
struct CosmeticData;
struct Item;

struct ProgressGoalRecord {
    struct Line {
        engine::ContentRef<Item> item;
        int quantityNeeded = 0;
    };

    static constexpr const char* kFolder = "ProgressGoals";

    std::string name;
    int progressOrderID = 0;
    std::vector<Line> requiredItemsToUnlock;
    std::vector<Line> rewards;
    std::vector<engine::ContentRef<Item>> itemsToUnlock;
    std::vector<engine::ContentRef<BuildingData>> buildingsToUnlock;
    std::vector<engine::ContentRef<CosmeticData>> cosmeticsToUnlock;
    std::vector<engine::ContentRef<AnimalData>> animalsToUnlock;

    static ProgressGoalRecord FromJson(engine::RecordReader& r);
    // The goal itself (its references resolved).
    ProgressLevelData ToGoal() const;

    // Every goal of the folder, in file order (the chain is ordered at start-up). Throws a
    // ContentError naming the file of a goal with more lines than the panel's slots.
    static std::vector<ProgressLevelData> LoadAll(engine::Content& content, int requirementSlots, int rewardSlots);
};
