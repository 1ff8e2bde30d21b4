#pragma once
// The beehive. So far the stored-pollen record the save records hold, the base range of the
// placing preview, what a collecting worker calls and what the pointer's hover calls; the
// beehive fills in the rest.
#include <cstdint>

#include "engine/core/Component.h"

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

    // A worker takes the hive's honey.
    virtual void Harvest();
    // The pointer rests on the hive (true) or left it (false): its range overlay shows or hides.
    virtual void CheckBeehiveUIStuff(bool enable);
};
