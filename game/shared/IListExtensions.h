#pragma once
// Extension operations on any indexable list (std::vector, std::array, std::deque, spans).
#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/math/Random.h"

class IListExtensions {
public:
    // Unbiased Fisher–Yates shuffle in place, drawing from the engine's random generator: for
    // each i but the last, swap with a j drawn from [i, n).
    template <class List>
    static void Shuffle(List& list) {
        const auto n = static_cast<int>(std::size(list));
        for (int i = 0; i < n - 1; ++i) {
            const int j = engine::Random::Range(i, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
};
