#pragma once
// The beehive. So far its level, whether it has scanned the cells around it, the stored-pollen
// record the save holds, the base range of the placing preview, and what a collecting worker, the
// pointer's hover and a removal call; the beehive fills in the rest.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

struct Item;

class Beehive : public engine::Component {
public:
    // One kind of pollen stored in a hive, with how much of it the hive holds.
    struct Pollen {
        std::int32_t type = 0;  // Manager::PollenType value (Base 0)
        std::int32_t pollenCount = 0;

        friend bool operator==(const Pollen&, const Pollen&) = default;
    };

    // The base range of a hive being placed (the range overlay's preview).
    static inline std::int32_t baseRangeEA = 3;

    // 0 to 2: the hive, the large hive, the grand hive.
    int lvl = 0;
    // The cells around it have been scanned; a hive that moves scans again.
    bool scanned = false;
    // Honey waits to be collected (the worker brain lists the hive by it).
    bool filled = false;
    // Finished honey waiting to be collected, in order of completion.
    std::vector<const Item*> honeyItemsReadyForHarvest;

    Beehive() = default;
    Beehive(const Beehive&) = default;

    // A worker takes the hive's honey.
    virtual void Harvest();
    // The pointer rests on the hive (true) or left it (false): its range overlay shows or hides.
    virtual void CheckBeehiveUIStuff(bool enable);
    // Takes every bee of the hive out of the world (the hive is being removed).
    virtual void DestroyAllBees();
    // A goal completed: the hive refreshes what depends on the farm's level. Built with the hive.
    virtual void CheckHiveStuff();
};
