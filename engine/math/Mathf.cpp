/*
 * Holds the out-of-line helpers that throw, each putting the rejected value in its message.
 */
#include "engine/math/Mathf.h"

#include <stdexcept>
#include <string>

#include "engine/core/Format.h"

namespace engine {

int Mathf::Abs(int v) {
    // Negating -2147483648 would overflow, as int ends at 2147483647.
    if (v == std::numeric_limits<int>::min())
        throw std::overflow_error("Abs: " + std::to_string(v) + " has no positive int counterpart");
    return v < 0 ? -v : v;
}

void Mathf::ThrowNotRepresentable(double value, const char* what) {
    throw std::out_of_range(std::string(what) + ": " + ShortestRoundTrip(value) +
                            " is not representable as an int");
}

}  // namespace engine
