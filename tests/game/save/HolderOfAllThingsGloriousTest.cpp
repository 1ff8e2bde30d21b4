/*
 * Checks where the save key comes from and how it is stored. Key text is parsed into 32 bytes; a
 * configured value takes precedence, and without one the key is read from save.key in the given
 * folder, which is created on first use. Bad input must surface as an exception, whose message the
 * tests compare, and not as a silently replaced key. The tests that touch the disk work in
 * temporary folders of their own, so they share only the constant test key.
 */
#include "game/save/HolderOfAllThingsGlorious.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "SaveTestFolder.h"
#include "engine/platform/Files.h"

namespace {

using Holder = HolderOfAllThingsGlorious;

// The bytes 0 to 31 written as two hex digits each, 64 in all. It includes the letters a to f,
// which gives the upper-case check something to change.
const std::string kTestKeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

std::vector<std::uint8_t> TestKeyBytes() {
    std::vector<std::uint8_t> key(32);
    for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(i);
    return key;
}

// Turns a thrown exception into its message. When nothing is thrown the fixed text comes back, so
// a missing error shows up as a failed comparison.
std::string FailureOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST(HolderOfAllThingsGlorious, ParsesExactly64HexDigits) {
    EXPECT_EQ(Holder::ParseKey(kTestKeyHex), TestKeyBytes());
    EXPECT_EQ(Holder::ParseKey("  " + kTestKeyHex + "\r\n"), TestKeyBytes());
    std::string upper = kTestKeyHex;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    EXPECT_EQ(Holder::ParseKey(upper), TestKeyBytes());

    // Most of these differ from a good key in one respect. The ones with g, with the inner blank
    // and with 0x are still 64 characters long, so a length check alone would let them through.
    for (const std::string& bad : {std::string(), kTestKeyHex.substr(1), kTestKeyHex + "0",
                                   kTestKeyHex.substr(0, 63) + "g", kTestKeyHex.substr(0, 32) + " " + kTestKeyHex.substr(33),
                                   std::string(64, ' '), std::string("0x") + kTestKeyHex.substr(2)})
        EXPECT_EQ(Holder::ParseKey(bad), std::nullopt) << bad;
}

TEST(HolderOfAllThingsGlorious, TheEnvironmentKeyWinsAndMakesNoFile) {
    savetest::TempFolder folder;
    EXPECT_EQ(Holder::LoadConfiguredKey(kTestKeyHex, folder.path()), TestKeyBytes());
    EXPECT_FALSE(std::filesystem::exists(folder / "save.key"));
}

TEST(HolderOfAllThingsGlorious, AMalformedEnvironmentKeyIsAClearErrorThatNeverShowsTheValue) {
    savetest::TempFolder folder;
    // 62 digits make 31 bytes, one short of a key, though each digit is valid.
    const std::string secretish = kTestKeyHex.substr(0, 62);
    const std::string failure = FailureOf([&] { Holder::LoadConfiguredKey(secretish, folder.path()); });
    EXPECT_EQ(failure, "TILLFOLK_SAVE_KEY is set but does not hold 64 hexadecimal digits (32 bytes)");
    EXPECT_EQ(failure.find(secretish.substr(0, 8)), std::string::npos);
    // No quiet fall-back to a key file, which would save under a key the player did not choose.
    EXPECT_FALSE(std::filesystem::exists(folder / "save.key"));
}

TEST(HolderOfAllThingsGlorious, TheKeyFileIsMadeOnceOwnerOnlyAndThenReused) {
    savetest::TempFolder folder;
    const auto first = Holder::LoadConfiguredKey(std::nullopt, folder.path());
    ASSERT_EQ(first.size(), 32u);

    const auto path = folder / "save.key";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto text = engine::Files::ReadAllText(path);
    ASSERT_TRUE(text);
    // The 64 digits and one character more, which ParseKey has to accept as surrounding white
    // space.
    EXPECT_EQ(text->size(), 65u);
    EXPECT_EQ(Holder::ParseKey(*text), first);

    // A later start reads the same key; the folder holds nothing else.
    EXPECT_EQ(Holder::LoadConfiguredKey(std::nullopt, folder.path()), first);
    // Counting the entries catches a temporary file left behind by creating the key.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    // Another folder gets another key.
    savetest::TempFolder other;
    EXPECT_NE(Holder::LoadConfiguredKey(std::nullopt, other.path()), first);
}

TEST(HolderOfAllThingsGlorious, StartsRacingForTheKeyFileAgreeOnOneKey) {
    savetest::TempFolder folder;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<std::vector<std::uint8_t>> keys(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < keys.size(); ++i)
        threads.emplace_back([&, i] { keys[i] = Holder::LoadConfiguredKey(std::nullopt, folder.path()); });
    // The keys may be read only after every join.
    for (auto& t : threads) t.join();
    for (const auto& k : keys) EXPECT_EQ(k, keys[0]);
    // The threads must agree with the file too, or the next start would load a different key.
    EXPECT_EQ(Holder::ParseKey(*engine::Files::ReadAllText(folder / "save.key")), keys[0]);
}

TEST(HolderOfAllThingsGlorious, AMalformedKeyFileIsAnErrorAndIsLeftAlone) {
    savetest::TempFolder folder;
    const auto path = folder / "save.key";
    {
        std::ofstream out(path);
        out << "not a key\n";
    }
    const std::string failure = FailureOf([&] { Holder::LoadConfiguredKey(std::nullopt, folder.path()); });
    EXPECT_NE(failure.find("does not hold 64 hexadecimal digits"), std::string::npos) << failure;
    // Also fails if the file has been removed, since an empty optional does not equal the text.
    EXPECT_EQ(engine::Files::ReadAllText(path), "not a key\n");
}

TEST(HolderOfAllThingsGlorious, AFolderThatCannotHoldTheKeyIsAnError) {
    savetest::TempFolder folder;
    {
        // Opening the stream is enough to create the file, which then stands where a folder is
        // expected.
        std::ofstream out(folder / "plainfile");
    }
    EXPECT_NE(FailureOf([&] { Holder::LoadConfiguredKey(std::nullopt, folder / "plainfile"); })
                  .find("cannot create the save key file"),
              std::string::npos);
    // Here the folder is usable but the name save.key is taken by a directory, so a different
    // error is expected.
    std::filesystem::create_directory(folder / "save.key");
    EXPECT_NE(FailureOf([&] { Holder::LoadConfiguredKey(std::nullopt, folder.path()); }).find("is not a regular file"),
              std::string::npos);
}

}  // namespace
