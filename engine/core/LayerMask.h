/*
 * Builds a layer set from numbers or names and tests membership, with bit n standing for layer n.
 */
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/Layers.h"

namespace engine {

// A set of layers as 32 bits.
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    // Layer 5 gives 1 << 5 = 32. The range test avoids an undefined shift and turns the -1 that
    // NameToLayer returns for an unknown name into an empty mask.
    static LayerMask FromLayer(int layer) {
        return {layer >= 0 && layer < Layers::kCount ? (1u << layer) : 0u};
    }
    // Names no layer has add nothing.
    static LayerMask FromNames(std::initializer_list<std::string_view> names) {
        LayerMask m;
        for (std::string_view n : names) m.value |= FromLayer(Layers::NameToLayer(n)).value;
        return m;
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
