#include "game/interface/NumberText.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Strings.h"

namespace {

struct Band {
    double from;     // the band starts at this amount
    double divisor;  // from 10^12 on, the single-precision value of the power
    double scale;    // 10^decimals
    const char* suffix;
};

constexpr Band kBands[] = {
    {1e30, static_cast<double>(1e30f), 100.0, " Non"},   {1e27, static_cast<double>(1e27f), 100.0, " Oct"},
    {1e24, static_cast<double>(1e24f), 100.0, " Sept"},  {1e21, static_cast<double>(1e21f), 100.0, " Sext"},
    {1e18, static_cast<double>(1e18f), 100.0, " Quin"},  {1e15, static_cast<double>(1e15f), 100.0, " Quad"},
    {1e12, static_cast<double>(1e12f), 100.0, " T"},     {1e9, 1e9, 100.0, " B"},
    {1e6, 1e6, 100.0, " M"},                             {1e3, 1e3, 10.0, "K"},
};

// The one formatter of every number text: at most 7 significant digits, so a single-precision
// value such as 60.000004 reads "60".
std::string Number(double value) { return engine::FormatG7(static_cast<float>(value)); }

}  // namespace

void NumberText::Split(double input, std::string& number, std::string& suffix) {
    suffix.clear();
    // Amounts are counts; a value that is no number shows as 0.
    if (!std::isfinite(input) || input == 0.0) {
        number.assign(1, '0');  // not = "0": GCC 12 warns falsely (-Wrestrict) at -O2
        return;
    }
    // A negative amount reads as its size with a sign, not as the "anything else" band.
    const bool negative = input < 0.0;
    const double a = std::fabs(input);
    const std::string sign = negative ? "-" : "";
    for (const Band& band : kBands) {
        if (a < band.from) continue;
        const double shown = std::nearbyint(a / band.divisor * band.scale) / band.scale;
        number = sign + Number(shown);
        suffix = band.suffix;
        return;
    }
    const double whole = std::nearbyint(a);
    number = whole == 0.0 ? "0" : sign + Number(whole);
}

void NumberText::Format(double input, const engine::Color& costColor, const engine::Color& highlightedColor,
                        std::string& markedUpText, std::string& baseStr) {
    std::string number;
    std::string suffix;
    Split(input, number, suffix);
    const std::string c = "<color=#" + engine::ColorToHex(costColor) + ">";
    if (suffix.empty()) {
        baseStr = number;
        markedUpText = c + number;
        return;
    }
    const std::string h = "<color=#" + engine::ColorToHex(highlightedColor) + ">";
    const std::string sized = "<size=35>" + suffix + "</size>";
    baseStr = number + sized;
    markedUpText = c + number + h + sized + "</color>";
}
