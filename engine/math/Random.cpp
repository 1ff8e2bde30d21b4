/*
 * Routes random draws to an installed source when there is one, and otherwise to a single engine
 * generator created on first use.
 */
#include "engine/math/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {
std::uint32_t EntropySeed() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception&) {  // no entropy source: the clock still varies per run
        return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

// Not owned: an installed source must stay alive until SetSource replaces it.
RandomSource* installed = nullptr;
}  // namespace

RandomGenerator& Random::generator() {
    static RandomGenerator engineGenerator(EntropySeed());
    return engineGenerator;
}

RandomSource& Random::source() { return installed ? *installed : generator(); }

// Reseeds only the engine generator, so an installed source keeps its own sequence.
void Random::InitState(std::uint32_t seed) { generator().Seed(seed); }

RandomSource* Random::SetSource(RandomSource* s) {
    RandomSource* previous = installed;
    installed = s;
    return previous;
}

}  // namespace engine
