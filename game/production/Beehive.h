#pragma once
// The beehive. Only the stored-pollen record exists so far; the save records hold it.
#include <cstdint>

class Beehive {
public:
    // The base range of a hive being placed (the range overlay's preview).
    static inline std::int32_t baseRangeEA = 3;

    // One kind of pollen stored in a hive, with how much of it the hive holds.
    struct Pollen {
        std::int32_t type = 0;  // Manager::PollenType value (Base 0)
        std::int32_t pollenCount = 0;

        friend bool operator==(const Pollen&, const Pollen&) = default;
    };
};
