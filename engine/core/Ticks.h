#pragma once
// The engine's clocks count whole nanoseconds in int64, so due tests never suffer float drift:
// 0.02f and the fixed physics step are both exactly 20 000 000 ticks.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerSecond = 1'000'000'000;

// Seconds to the nearest tick. NaN reads as 0; values beyond the range saturate.
inline Ticks SecondsToTicks(double seconds) {
    if (std::isnan(seconds)) return 0;
    const double t = std::nearbyint(seconds * static_cast<double>(kTicksPerSecond));
    if (t >= 9.2e18) return std::numeric_limits<Ticks>::max() / 4;
    if (t <= -9.2e18) return std::numeric_limits<Ticks>::min() / 4;
    return static_cast<Ticks>(t);
}
// A float duration: the roundest tick count (whole milliseconds, else microseconds, else the
// nearest nanosecond) that reads back as the same float. So 0.02f is 20 000 000 and 0.2f is
// 200 000 000 (not 200 000 003): the decimal durations the game writes line up with the step.
inline Ticks SecondsToTicks(float seconds) {
    const Ticks nearest = SecondsToTicks(static_cast<double>(seconds));
    if (!std::isfinite(seconds)) return nearest;
    for (const double grain : {1e6, 1e3}) {
        const double r = std::nearbyint(static_cast<double>(nearest) / grain) * grain;
        if (static_cast<float>(r / static_cast<double>(kTicksPerSecond)) == seconds) return static_cast<Ticks>(r);
    }
    return nearest;
}

inline double TicksToSeconds(Ticks t) { return static_cast<double>(t) / static_cast<double>(kTicksPerSecond); }

}  // namespace engine
