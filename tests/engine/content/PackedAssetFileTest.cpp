/*
 * Round-trips named byte blobs through a pack file and checks how loading reports absent and
 * damaged files. Tests write a pack, start an asynchronous load, wait for it and only then look at
 * the result. A missing file is an ordinary outcome with a null result, while a damaged one faults
 * the task.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentError.h"
#include "engine/content/PackedAssetFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/TestTempDir.h"

namespace engine {
namespace {

// Copies the characters without a terminating zero, so "B" becomes exactly one byte.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(PackedAssetFileTest, AssetsComeBackByName) {
    test::TestTempDir tmp;
    PackedAssetFile::Write(tmp / "atlas.pack",
                           {{"GameAtlas", Bytes("atlas bytes")}, {"empty", {}}, {"b", Bytes("B")}});
    auto task = PackedAssetFile::LoadPackedAsync(tmp / "atlas.pack");
    task.Wait();
    const auto pack = task.Result();
    ASSERT_NE(pack, nullptr);
    const auto atlas = pack->LoadAsset("GameAtlas");
    ASSERT_TRUE(atlas.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(atlas->begin(), atlas->end()), Bytes("atlas bytes"));
    // An asset of zero bytes is still present: the optional has a value and the value is empty. A
    // missing asset has no value.
    ASSERT_TRUE(pack->LoadAsset("empty").has_value());
    EXPECT_TRUE(pack->LoadAsset("empty")->empty());
    // Names are matched with case, so this spelling is a different asset.
    EXPECT_FALSE(pack->LoadAsset("gameatlas").has_value());
}

TEST(PackedAssetFileTest, AMissingFileGivesNone) {
    test::TestTempDir tmp;
    auto task = PackedAssetFile::LoadPackedAsync(tmp / "absent.pack");
    task.Wait();
    // Absence is not a fault. Callers tell it from a loaded pack by the null result.
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), nullptr);
}

TEST(PackedAssetFileTest, ADamagedFileFailsWithItsName) {
    test::TestTempDir tmp;
    PackedAssetFile::Write(tmp / "good.pack", {{"a", Bytes("0123456789")}});
    // A valid pack serves as the base, so two of the damaged versions differ from it only at the
    // end.
    const auto good = *Files::ReadAllBytes(tmp / "good.pack");
    const std::vector<std::vector<std::uint8_t>> damaged = {
        Bytes("not a pack at all"),
        std::vector<std::uint8_t>(good.begin(), good.end() - 3),  // cut short
        [&] {
            auto b = good;
            b.push_back(0);
            return b;
        }(),  // trailing bytes
        {},
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        // Reuses one path for all cases, replacing the previous content each time. The last case
        // is a file with no bytes.
        Files::ReplaceAtomically(tmp / "bad.pack", damaged[i]);
        auto task = PackedAssetFile::LoadPackedAsync(tmp / "bad.pack");
        task.Wait();
        // Asserts first, so that Result is only called on a task known to have failed. The index
        // in the message tells which damage got through.
        ASSERT_TRUE(task.IsFaulted()) << i;
        try {
            task.Result();
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), (tmp / "bad.pack").string()) << i;
        }
    }
}

}  // namespace
}  // namespace engine
