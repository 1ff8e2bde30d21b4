#pragma once
// One progress goal of the farm's chain. So far what the shop's start-up fill replays of a
// completed goal: what it unlocks. The goals add their requirements, rewards and order.
#include <string>
#include <vector>

struct AnimalData;
struct BuildingData;
struct CosmeticData;
struct Item;

struct ProgressLevelData {
    std::string name;
    // Added to the shop, in this order: items, then buildings.
    std::vector<const Item*> itemsToUnlock;
    std::vector<const BuildingData*> buildingsToUnlock;
    // Hats unlocked (their items go to the shop).
    std::vector<const CosmeticData*> cosmeticsToUnlock;
    // Animals the player may then buy.
    std::vector<const AnimalData*> animalsToUnlock;
};
