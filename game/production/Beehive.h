#pragma once
// The beehive. So far the stored-pollen record the save records hold, and what a collecting
// worker calls; the beehive fills in the rest.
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

    // A worker takes the hive's honey.
    virtual void Harvest();
};
