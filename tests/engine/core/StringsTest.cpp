/*
 * Pins down the string helpers: regex replacement, UTF-16 length, colour formatting, ASCII case
 * changes, splitting, replacing and trimming. Text is held as UTF-8 bytes, and case handling must
 * leave bytes outside ASCII alone. Many of the cases are edge inputs such as empty text, malformed
 * sequences and out-of-range channels.
 */
#include "engine/core/Strings.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <stdexcept>

using namespace engine;

TEST(Strings, RegexReplaceIgnoresAsciiCaseOnly) {
    const char* pattern = "seed|sapling|leaf| |jelly|jam|juice";
    EXPECT_EQ(RegexReplaceIgnoreCase("Blueberry Seed", pattern, ""), "Blueberry");
    EXPECT_EQ(RegexReplaceIgnoreCase("Apple SAPLING", pattern, ""), "Apple");
    EXPECT_EQ(RegexReplaceIgnoreCase("Strawberry JaM", pattern, ""), "Strawberry");
    // In the replacement, $& stands for the matched text, which keeps the case of the input and
    // not that of the pattern.
    EXPECT_EQ(RegexReplaceIgnoreCase("ab", "B", "[$&]"), "a[b]");
    // Letters beyond ASCII are not folded, whatever the machine's locale.
    EXPECT_EQ(RegexReplaceIgnoreCase("Caf\xC3\xA9", "\xC3\x89", "x"), "Caf\xC3\xA9");
    EXPECT_THROW(RegexReplaceIgnoreCase("x", "(", ""), std::regex_error);
}

TEST(Strings, Utf16LengthCountsCodeUnits) {
    struct Case {
        const char* text;
        int units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9", 1},                  // é
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2},  // two CJK characters
        {"\xF0\x9F\x98\x80", 2},          // an emoji needs a surrogate pair
        {"a\xF0\x9F\x98\x80" "b", 4},
        {"\xFF", 1},                      // not UTF-8: one replacement each
        {"\xE6\x97", 2},                  // truncated sequence
        {"\xC0\x80", 2},                  // overlong form
        {"\xED\xA0\x80", 3},              // an encoded surrogate
    };
    // Valid characters count 1 unit, or 2 when they need a surrogate pair, so "a", an emoji and
    // "b" give 1 + 2 + 1 = 4. In the malformed cases each byte counts as one unit.
    for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(Strings, ColorToHexTruncatesEachChannel) {
    // 0.5 * 255 is 127.5, which is cut to 127, or 7F; rounding would give 80.
    EXPECT_EQ(ColorToHex(Color(0.5f, 0.5f, 0.5f, 0.5f)), "7F7F7F7F");
    EXPECT_EQ(ColorToHex(Color(1.0f, 1.0f, 0.0f, 0.25f)), "FFFF003F");  // 63.75 -> 63
    EXPECT_EQ(ColorToHex(Color::clear()), "00000000");
    // Values above 1 are held at FF, while negative values and NaN become 00. The last channel is
    // 0.999 * 255 = 254.7, cut to FE.
    EXPECT_EQ(ColorToHex(Color(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.999f)), "FF0000FE");
}

TEST(Strings, CaseChangesTouchAsciiLettersOnly) {
    // The literals are split because a hex escape takes in every hex digit that follows, so "\x80"
    // joined to "BC" would be read as one escape.
    EXPECT_EQ(ToLowerInvariant("\xC3\x80" "BC Stra\xC3\x9F" "E INDIGO"), "\xC3\x80" "bc stra\xC3\x9F" "e indigo");
    EXPECT_EQ(FirstCharToUpperInvariant("leftShift"), "LeftShift");
    EXPECT_EQ(FirstCharToUpperInvariant("alpha1"), "Alpha1");
    EXPECT_EQ(FirstCharToUpperInvariant(""), "");
    EXPECT_EQ(FirstCharToUpperInvariant("1abc"), "1abc");
    EXPECT_EQ(FirstCharToUpperInvariant("\xC3\xA9lan"), "\xC3\xA9lan");
}

TEST(Strings, SplitKeepsEmptyParts) {
    EXPECT_EQ(Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    // Splitting gives one more part than there are separators found, so empty text yields one
    // empty part and not an empty list.
    EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("a,", ','), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(Split("key\tone\ttwo", '\t'), (std::vector<std::string>{"key", "one", "two"}));
    EXPECT_EQ(Split("a::b:c", "::"), (std::vector<std::string>{"a", "b:c"}));
    // An empty separator never matches, so the whole text comes back as a single part.
    EXPECT_EQ(Split("abc", ""), (std::vector<std::string>{"abc"}));
}

TEST(Strings, ReplaceAndTrim) {
    EXPECT_EQ(Replace("seedseed", "seed", ""), "");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // remaining "a" has no partner.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("Path.txt", ".txt", "En.dat"), "PathEn.dat");
    EXPECT_EQ(Replace("none", "x", "y"), "none");
    EXPECT_THROW(Replace("abc", "", "x"), std::invalid_argument);
    EXPECT_EQ(Trim("  \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("x"), "x");
}
