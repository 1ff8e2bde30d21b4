#pragma once
// The farm's plant lists change in step (a holder, its transform and its position at one index):
// taking a plant off them, for harvesting and for taking a placed seed back.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/core/Log.h"

class PlantDataHolder;

// Takes a holder off three lists that change in step, at its index in the first. A holder the
// lists do not hold is left alone with a warning naming the caller and the lists.
template <class Holders, class Transforms, class Positions>
void RemoveFromPlantLists(const PlantDataHolder* holder, Holders& holders, Transforms& transforms, Positions& positions,
                          std::string_view caller, const char* which) {
    const auto it = std::find_if(holders.begin(), holders.end(), [holder](const auto& r) { return r == holder; });
    const std::size_t index = static_cast<std::size_t>(it - holders.begin());
    if (it == holders.end() || index >= transforms.size() || index >= positions.size()) {
        engine::Log::Warning("{0}() : the plant is not in the {1} lists", caller, which);
        return;
    }
    holders.erase(it);
    transforms.erase(transforms.begin() + static_cast<std::ptrdiff_t>(index));
    positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(index));
}
