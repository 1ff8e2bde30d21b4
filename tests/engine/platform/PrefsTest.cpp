/*
 * Exercises integer preferences held in static memory and stored in prefs.json under the App data
 * directory. Set and delete change memory only; Save writes the file, and the first access after
 * Reset reads it back, so Reset stands in for a restart. Each test gets its own temporary data
 * directory, and those that need the file turn headless mode off first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/TestTempDir.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Reset();
        App::SetDataDir(tmp.path().string());
        Prefs::Reset();
    }
    void TearDown() override {
        Prefs::Reset();
        App::Reset();
    }
    // As a member, the folder exists before SetUp and is removed only after TearDown has reset
    // Prefs and App.
    test::TestTempDir tmp;
};

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile) {
    App::SetHeadless(false);
    EXPECT_FALSE(Prefs::HasKey("CurLanguageKey"));
    EXPECT_EQ(Prefs::GetInt("CurLanguageKey", 7), 7);
    Prefs::SetInt("CurLanguageKey", 5);
    Prefs::SetInt("Other", -3);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(Files::Exists(tmp / "prefs.json"));

    Prefs::Reset();  // as at the next start
    EXPECT_TRUE(Prefs::HasKey("CurLanguageKey"));
    EXPECT_EQ(Prefs::GetInt("CurLanguageKey", 0), 5);
    EXPECT_EQ(Prefs::GetInt("Other"), -3);

    // A deletion also needs a Save, or the old entry would return from the file after Reset.
    Prefs::DeleteKey("Other");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("Other"));
    EXPECT_EQ(Prefs::GetInt("CurLanguageKey"), 5);
}

TEST_F(PrefsTest, UnsavedChangesAreNotInTheFile) {
    App::SetHeadless(false);
    Prefs::SetInt("k", 1);
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_F(PrefsTest, HeadlessKeepsValuesInMemoryOnly) {
    Prefs::SetInt("CurLanguageKey", 2);
    // Save reports success in headless mode although it writes nothing, so callers need no special
    // case.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("CurLanguageKey"), 2);
    EXPECT_FALSE(Files::Exists(tmp / "prefs.json"));
}

TEST_F(PrefsTest, ADamagedFileStartsFromDefaultsWithAWarning) {
    App::SetHeadless(false);
    Files::ReplaceAtomically(tmp / "prefs.json", std::string_view("{ not json"));
    // The file is read at the first access, not in Reset, so the capture must exist before GetInt
    // to see the warning.
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("CurLanguageKey", 4), 4);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Prefs could not be read"));
}

TEST_F(PrefsTest, NonIntegerEntriesAreSkipped) {
    App::SetHeadless(false);
    Files::ReplaceAtomically(tmp / "prefs.json",
                             std::string_view(R"({"a": 1, "b": "x", "c": 2.5, "d": 99999999999})"));
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_FALSE(Prefs::HasKey("d"));
    // One warning each for the string, the fraction and 99999999999, which exceeds the 32-bit
    // maximum of 2147483647. The count also shows that the repeated lookups do not read the file
    // and warn again.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(PrefsTest, ASaveThatCannotWriteIsLoggedAndKeepsTheValues) {
    App::SetHeadless(false);
    App::SetDataDir((tmp / "folder-is-a-file").string());
    std::filesystem::create_directories(tmp / "folder-is-a-file");
    // A directory at the target path makes the write fail without depending on file permissions.
    std::filesystem::create_directories(tmp / "folder-is-a-file" / "prefs.json");  // a folder in the way
    Prefs::Reset();
    Prefs::SetInt("k", 3);
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Prefs could not be saved"));
    EXPECT_EQ(Prefs::GetInt("k"), 3);
}

}  // namespace
}  // namespace engine
