#pragma once
// Amounts as short texts: whole numbers below 1000, then the amount in thousands with one
// decimal and "K", and in millions, billions, ... with two decimals and " M", " B", " T",
// " Quad", " Quin", " Sext", " Sept", " Oct", " Non". Halves round to even. The suffix is set
// smaller with <size=35>; the marked-up form colours the number in the cost colour and the
// suffix in the highlight colour.
#include <string>

#include "engine/math/Color.h"

class NumberText {
public:
    // The number and its suffix (empty below 1000), without markup.
    static void Split(double input, std::string& number, std::string& suffix);
    // markedUpText: "<color=#cost>" + number [+ "<color=#highlight><size=35>" + suffix + "</size></color>"]
    // (without a suffix the colour tag stays open); baseStr: number [+ "<size=35>" + suffix + "</size>"].
    static void Format(double input, const engine::Color& costColor, const engine::Color& highlightedColor,
                       std::string& markedUpText, std::string& baseStr);
};
