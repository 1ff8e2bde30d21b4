// A save process killed in the middle of writing leaves a slot that still loads: the previous
// file or the new one, never a torn mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "SaveTestFolder.h"
#include "engine/platform/Files.h"
#include "game/save/SaveFileFormat.h"

using R = SaveRecords;

namespace {

std::vector<std::uint8_t> TestKey() { return std::vector<std::uint8_t>(32, 0x5a); }

// A record large enough that one write takes a while: random names do not compress.
R::SaveObject LargeRecord(int gold, unsigned seed) {
    std::mt19937 rng(seed);
    R::SaveObject r;
    r.saveGoldAmount = gold;
    auto& items = r.saveAvailableItemsInShop.emplace();
    for (int i = 0; i < 40000; ++i) {
        std::string name(24, ' ');
        for (char& c : name) c = static_cast<char>('a' + rng() % 26);
        items.push_back(std::move(name));
    }
    return r;
}

TEST(SaveKill, AKillMidSaveLeavesALoadableSlot) {
    savetest::TempFolder folder;
    const auto path = folder / "farmsaveEn.dat";
    const auto key = TestKey();
    const std::vector<std::uint8_t> files[2] = {SaveFileFormat::Encode(LargeRecord(1, 1), key),
                                                SaveFileFormat::Encode(LargeRecord(2, 2), key)};
    ASSERT_GT(files[0].size(), 500000u);
    engine::Files::ReplaceAtomically(path, files[0]);

    std::mt19937 rng(3);
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves over and over, as fast as it can, until it is killed.
            ::close(ready[0]);
            for (int i = 0;; ++i) {
                engine::Files::ReplaceAtomically(path, files[i % 2]);
                if (i == 0) {
                    const char c = 1;
                    (void)!::write(ready[1], &c, 1);
                }
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto bytes = engine::Files::ReadAllBytes(path);
        ASSERT_TRUE(bytes) << round;
        const auto record = SaveFileFormat::Decode(*bytes, key);
        ASSERT_TRUE(record) << round;
        EXPECT_TRUE(record->saveGoldAmount == 1 || record->saveGoldAmount == 2) << round;
    }
}

}  // namespace
