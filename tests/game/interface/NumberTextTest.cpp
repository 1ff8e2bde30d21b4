#include "game/interface/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Shown {
    std::string number;
    std::string suffix;
};

Shown Show(double input) {
    Shown s;
    NumberText::Split(input, s.number, s.suffix);
    return s;
}

}  // namespace

TEST(NumberText, BandsAndTheirRounding) {
    struct Case {
        double input;
        const char* number;
        const char* suffix;
    };
    const Case cases[] = {
        {0, "0", ""},
        {1, "1", ""},
        {999, "999", ""},
        {2.5, "2", ""},        // halves to even
        {3.5, "4", ""},
        {999.5, "1000", ""},   // still below the first band
        {1000, "1", "K"},
        {1500, "1.5", "K"},
        {2250, "2.2", "K"},    // exact halves in double, to even
        {2750, "2.8", "K"},
        {999950, "1000", "K"},
        {1000000, "1", " M"},
        {1234567, "1.23", " M"},
        {1005000, "1", " M"},   // 100.5 to even: 1.00
        {1125000, "1.12", " M"},  // 112.5 to even
        {1375000, "1.38", " M"},  // 137.5 to even
        {2147483647, "2.15", " B"},
        {1e12, "1", " T"},
        {1e15, "1", " Quad"},
        {1e18, "1", " Quin"},
        {1e21, "1", " Sext"},
        {1e24, "1", " Sept"},
        {1e27, "1", " Oct"},
        {1e30, "1", " Non"},
        {1.5e31, "15", " Non"},
    };
    for (const Case& c : cases) {
        const Shown s = Show(c.input);
        EXPECT_EQ(s.number, c.number) << c.input;
        EXPECT_EQ(s.suffix, c.suffix) << c.input;
    }
}

TEST(NumberText, TheBigBandsDivideByTheSinglePrecisionPower) {
    // 10^12 in single precision is 999999995904, a little below 10^12: the band still starts
    // at 10^12, and 2.5 x 10^12 divides to 2.50000001024, which rounds to 2.5.
    EXPECT_EQ(static_cast<double>(1e12f), 999999995904.0);
    EXPECT_EQ(Show(999999995904.0).number, "1000");
    EXPECT_EQ(Show(999999995904.0).suffix, " B");
    EXPECT_EQ(Show(1e12).number, "1");
    EXPECT_EQ(Show(2.5e12).number, "2.5");
    EXPECT_EQ(Show(1.005e15).number, "1.01");  // 100.5000... over the float power: not a half any more
    EXPECT_EQ(Show(1e12 - 1).suffix, " B");
    EXPECT_EQ(Show(1e12 - 1).number, "1000");
}

TEST(NumberText, BandEdgesAreExactPowersOfTen) {
    EXPECT_EQ(std::log10(1000.0), 3.0);  // the bands follow log10 on this libm too
    EXPECT_EQ(Show(999.9).suffix, "");
    EXPECT_EQ(Show(1000).suffix, "K");
    EXPECT_EQ(Show(999999).suffix, "K");
    EXPECT_EQ(Show(999999).number, "1000");
    EXPECT_EQ(Show(1e9).suffix, " B");
}

TEST(NumberText, NegativeAndNonNumbersAreGuarded) {
    EXPECT_EQ(Show(-5).number, "-5");
    EXPECT_EQ(Show(-1500).number, "-1.5");
    EXPECT_EQ(Show(-1500).suffix, "K");
    EXPECT_EQ(Show(-0.2).number, "0");
    EXPECT_EQ(Show(std::nan("")).number, "0");
    EXPECT_EQ(Show(0.4).number, "0");  // below one whole, not the last band
    EXPECT_EQ(Show(0.4).suffix, "");
}

TEST(NumberText, SinglePrecisionNoiseIsNotShown) {
    EXPECT_EQ(Show(static_cast<double>(60.000004f)).number, "60");
    EXPECT_EQ(Show(1100).number, "1.1");
}

TEST(NumberText, MarkupColoursTheNumberAndTheSuffix) {
    const engine::Color cost(1.0f, 0.5f, 0.0f, 1.0f);
    const engine::Color highlight(0.0f, 0.0f, 1.0f, 0.5f);
    std::string marked;
    std::string plain;
    NumberText::Format(0, cost, highlight, marked, plain);
    EXPECT_EQ(plain, "0");
    EXPECT_EQ(marked, "<color=#FF7F00FF>0");  // the colour stays open without a suffix
    NumberText::Format(1500, cost, highlight, marked, plain);
    EXPECT_EQ(plain, "1.5<size=35>K</size>");
    EXPECT_EQ(marked, "<color=#FF7F00FF>1.5<color=#0000FF7F><size=35>K</size></color>");
    NumberText::Format(1000000, cost, highlight, marked, plain);
    EXPECT_EQ(plain, "1<size=35> M</size>");
}

TEST(NumberText, NoMoreThanSevenSignificantDigitsAreShown) {
    // The last band has no upper end: 1.23456789e36 is about 1234567.87 Non, shown with the
    // seven digits every number text keeps.
    EXPECT_EQ(Show(1.23456789e36).number, "1234568");
    EXPECT_EQ(Show(1.23456789e36).suffix, " Non");
}
