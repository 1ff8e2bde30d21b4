#pragma once
// One progress goal of the farm's chain: what it asks to have in stock, what it drops onto the
// farm and what it unlocks. Plain data; the scene makes the chain from the goal files in
// content/ProgressGoals (ProgressGoalRecord), tests make goals by hand.
#include <string>
#include <vector>

struct AnimalData;
struct BuildingData;
struct CosmeticData;
struct Item;

// One line of a goal: an item and how many (needed in stock, or given as a reward).
struct ProgressLevelItem {
    const Item* item = nullptr;
    int quantityNeeded = 0;
};

struct ProgressLevelData {
    std::string name;
    // The goal's place in the chain; the chain is 0, 1, 2, ... without gaps.
    int progressOrderID = 0;
    // Taken from the inventory when the goal completes.
    std::vector<ProgressLevelItem> requiredItemsToUnlock;
    // Dropped onto the farm when the goal completes.
    std::vector<ProgressLevelItem> rewards;
    // Added to the shop, in this order: items, then buildings.
    std::vector<const Item*> itemsToUnlock;
    std::vector<const BuildingData*> buildingsToUnlock;
    // Hats unlocked (their items go to the shop).
    std::vector<const CosmeticData*> cosmeticsToUnlock;
    // Animals the player may then buy.
    std::vector<const AnimalData*> animalsToUnlock;
};
