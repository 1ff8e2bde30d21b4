#pragma once
// The one engine random generator, seedable, shared by the whole game (main thread only).
// Integer ranges exclude the top, float ranges include both ends. Tests swap in a scripted
// source with ScopedRandomSource, or seed with InitState for a repeatable sequence.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/math/RandomGenerator.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vec2.h"

namespace engine {

class Random {
public:
    // Restarts the engine generator's sequence for this seed. Until the first call, the
    // generator is seeded from the system's entropy (a new sequence every run).
    static void InitState(std::uint32_t seed);

    // [a, b); a when b <= a.
    static int Range(int a, int b) { return source().Range(a, b); }
    // [min(a, b), max(a, b)], both ends reachable; reversed bounds allowed.
    static float Range(float a, float b) { return source().Range(a, b); }
    // [0, 1], both ends reachable.
    static float value() { return source().value(); }
    static Vec2 insideUnitCircle() { return source().insideUnitCircle(); }
    static Vec2 onUnitCircle() { return source().onUnitCircle(); }

    // A uniformly chosen element (by reference); an empty container throws std::out_of_range.
    template <class C>
        requires(std::is_lvalue_reference_v<C> || std::ranges::borrowed_range<C>)
    static decltype(auto) RandomElement(C&& items) {
        const std::size_t n = std::size(items);
        if (n == 0) throw std::out_of_range("RandomElement: the list is empty");
        if (n > static_cast<std::size_t>(INT_MAX)) throw std::out_of_range("RandomElement: the list is too long");
        return items[static_cast<std::size_t>(Range(0, static_cast<int>(n)))];
    }

    // The source every draw uses: an installed one, else the engine generator.
    static RandomSource& source();
    static RandomGenerator& generator();
    // Installs a source (nullptr = the engine generator) and returns the previous one.
    static RandomSource* SetSource(RandomSource* s);
};

// Installs a source for the life of a scope (a test), then puts the previous one back.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(RandomSource& s) : previous_(Random::SetSource(&s)) {}
    ~ScopedRandomSource() { Random::SetSource(previous_); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    RandomSource* previous_;
};

}  // namespace engine
