/*
 * Checks the key table from two sides: a fixed list pins chosen codes to their numbers and names,
 * and a walk over AllKeyCodes checks that the conversions undo each other for each listed code.
 * The remaining tests cover order, values outside the table and the mapping from mouse buttons.
 * The functions are called without any set-up, so the tests need no fixture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/KeyCode.h"

namespace engine {
namespace {

// These numbers are written into settings and slot files: they must never move.
TEST(KeyCodeTest, TableHoldsTheSavedNumbersAndNames) {
    struct Case {
        KeyCode code;
        int number;
        const char* name;
    };
    // The literal numbers matter: if the whole table shifted by one, the round-trip test below
    // would still pass, and only these rows would fail.
    const Case cases[] = {
        {KeyCode::None, 0, "None"},
        {KeyCode::Backspace, 8, "Backspace"},
        {KeyCode::Tab, 9, "Tab"},
        {KeyCode::Return, 13, "Return"},
        {KeyCode::Escape, 27, "Escape"},
        {KeyCode::Space, 32, "Space"},
        {KeyCode::Alpha0, 48, "Alpha0"},
        {KeyCode::Alpha1, 49, "Alpha1"},
        {KeyCode::Alpha9, 57, "Alpha9"},
        {KeyCode::A, 97, "A"},
        {KeyCode::S, 115, "S"},
        {KeyCode::Z, 122, "Z"},
        {KeyCode::Delete, 127, "Delete"},
        {KeyCode::Keypad0, 256, "Keypad0"},
        {KeyCode::Keypad1, 257, "Keypad1"},
        {KeyCode::KeypadEnter, 271, "KeypadEnter"},
        {KeyCode::UpArrow, 273, "UpArrow"},
        {KeyCode::DownArrow, 274, "DownArrow"},
        {KeyCode::RightArrow, 275, "RightArrow"},
        {KeyCode::LeftArrow, 276, "LeftArrow"},
        {KeyCode::F1, 282, "F1"},
        {KeyCode::F15, 296, "F15"},
        {KeyCode::RightShift, 303, "RightShift"},
        {KeyCode::LeftShift, 304, "LeftShift"},
        {KeyCode::LeftControl, 306, "LeftControl"},
        {KeyCode::Menu, 319, "Menu"},
        {KeyCode::Mouse0, 323, "Mouse0"},
        {KeyCode::Mouse1, 324, "Mouse1"},
        {KeyCode::Mouse6, 329, "Mouse6"},
    };
    for (const Case& c : cases) {
        // Adds the key name to any failure inside this pass of the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.code), c.number);
        EXPECT_EQ(KeyCodeName(c.code), c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.code);
        EXPECT_EQ(KeyCodeFromInt(c.number), c.code);
    }
}

TEST(KeyCodeTest, EveryCodeRoundTripsThroughItsNameAndNumber) {
    std::set<std::string> names;
    for (KeyCode code : AllKeyCodes()) {
        const std::string_view name = KeyCodeName(code);
        ASSERT_FALSE(name.empty()) << static_cast<int>(code);
        // insert reports false in second when the name is already present. Two codes with one name
        // could not both come back from KeyCodeFromName.
        EXPECT_TRUE(names.insert(std::string(name)).second) << "duplicate name " << name;
        EXPECT_EQ(KeyCodeFromName(name), code);
        EXPECT_EQ(KeyCodeFromInt(static_cast<int>(code)), code);
    }
}

TEST(KeyCodeTest, IterationIsAscendingFromTheFirstKeyToMouse6) {
    const auto codes = AllKeyCodes();
    ASSERT_FALSE(codes.empty());
    // None is not part of the iteration, although number 0 and the name "None" do convert to it.
    EXPECT_EQ(codes.front(), KeyCode::Backspace);
    EXPECT_EQ(codes.back(), KeyCode::Mouse6);
    // Starts at 1 because each code is compared with the one before it. The strict comparison also
    // rules out duplicates.
    for (std::size_t i = 1; i < codes.size(); ++i)
        EXPECT_LT(static_cast<int>(codes[i - 1]), static_cast<int>(codes[i]));
}

TEST(KeyCodeTest, NumbersAndNamesOutsideTheTableAreNone) {
    // The lookups return an empty optional for unknown input, which differs from a result holding
    // KeyCode::None.
    EXPECT_FALSE(KeyCodeFromInt(-1).has_value());
    EXPECT_FALSE(KeyCodeFromInt(65).has_value());  // upper-case letters are not keys of their own
    EXPECT_FALSE(KeyCodeFromInt(330).has_value());
    // Names are case-sensitive: "S" is in the table, "s" is not.
    EXPECT_FALSE(KeyCodeFromName("s").has_value());
    EXPECT_FALSE(KeyCodeFromName("").has_value());
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
    // 200 lies in the gap between Delete (127) and Keypad0 (256). It has no name, so ToText falls
    // back to the number.
    EXPECT_EQ(ToText(static_cast<KeyCode>(200)), "200");
    EXPECT_EQ(ToText(KeyCode::LeftShift), "LeftShift");
}

TEST(KeyCodeTest, MouseButtonsMapToTheMouseCodes) {
    EXPECT_EQ(MouseButtonKey(0), KeyCode::Mouse0);
    // Buttons count up from Mouse0: 323 + 6 = 329. Button 7 would give 330, which is outside the
    // table, so it throws.
    EXPECT_EQ(MouseButtonKey(6), KeyCode::Mouse6);
    EXPECT_THROW(MouseButtonKey(7), std::out_of_range);
    EXPECT_THROW(MouseButtonKey(-1), std::out_of_range);
}

}  // namespace
}  // namespace engine
