#pragma once
// Whether a looped clip joins its end to its start without a step: the jump from the last
// sample to the first, and the bend of the curve across the join (its change of slope), are
// no bigger than the largest the clip makes anywhere inside (plus the rounding of a step).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace sfxtest {

struct LoopSeam {
    int joinStep = 0;     // |first - last|
    int largestStep = 0;  // the largest |x[i+1] - x[i]| inside
    int joinBend = 0;     // the bend of the curve at the two samples either side of the join
    int largestBend = 0;  // the largest |x[i+1] - 2 x[i] + x[i-1]| inside
    bool Seamless() const { return joinStep <= largestStep + 1 && joinBend <= largestBend + 2; }
};

template <class Sample>
LoopSeam MeasureLoopSeam(const std::vector<Sample>& x) {
    LoopSeam s;
    const std::size_t n = x.size();
    if (n < 3) return s;
    for (std::size_t i = 1; i < n; ++i)
        s.largestStep = std::max(s.largestStep, std::abs(int(x[i]) - int(x[i - 1])));
    for (std::size_t i = 1; i + 1 < n; ++i)
        s.largestBend = std::max(s.largestBend, std::abs(int(x[i + 1]) - 2 * int(x[i]) + int(x[i - 1])));
    s.joinStep = std::abs(int(x[0]) - int(x[n - 1]));
    s.joinBend = std::max(std::abs(int(x[0]) - 2 * int(x[n - 1]) + int(x[n - 2])),
                          std::abs(int(x[1]) - 2 * int(x[0]) + int(x[n - 1])));
    return s;
}

}  // namespace sfxtest
