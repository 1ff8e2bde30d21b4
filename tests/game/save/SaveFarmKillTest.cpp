// A farm killed at any moment while it saves its slot over and over, its encoding on a worker
// and on the main thread by turns, leaves a slot that loads: the save before, or the one being
// written. Each save carries its number in the gold.
//
// The farm runs in a fresh process of this program (the test below starts it), which forks the
// saving farm again and again and kills it: a fresh process has no worker threads yet, so every
// forked farm starts its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "SaveFarm.h"

namespace {

using namespace savetest;

constexpr const char* kFolderVariable = "TILLFOLK_SAVE_KILL_FOLDER";
constexpr int kRounds = 250;

// One message of the saving farm: a save's number, and whether it starts or ended (and how).
struct Message {
    std::int32_t number;
    std::int32_t kind;  // 0 starts, 1 written on the main thread, 2 written by a worker
};

void Send(int fd, Message m) { (void)!::write(fd, &m, sizeof m); }

[[noreturn]] void SaveForever(TinyFarm& farm, int fd, int first) {
    for (int n = first;; ++n) {
        farm.manager().SetGoldCurrency(n);
        const bool mainThread = n % 2 == 0;
        Send(fd, {n, 0});
        engine::Task<void> task = SaveManager::DoSave(SaveManager::SaveType::Main, mainThread);
        while (!task.IsCompleted()) farm.Step();
        Send(fd, {n, mainThread ? 1 : 2});
    }
}

int GoldOfSlot(const std::filesystem::path& folder) {
    const auto bytes = engine::Files::ReadAllBytes(SlotFile(folder));
    if (!bytes) throw std::runtime_error("the slot file is gone");
    const auto record = SaveFileFormat::Decode(*bytes, KeyOf(folder));
    if (!record) throw std::runtime_error("the slot file holds no farm");
    return record->saveGoldAmount;
}

TEST(SaveKill, AFarmKilledWhileItSavesAlwaysLeavesASlotThatLoads) {
    TempFolder folder;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv(kFolderVariable, folder.path().c_str(), 1);
        ::execl(self.c_str(), self.c_str(), "--gtest_filter=SaveKill.DISABLED_KillTheSavingFarm",
                "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the killing run failed; its output says why";
}

// The run the test above starts, in its own process.
TEST(SaveKill, DISABLED_KillTheSavingFarm) {
    const char* dir = std::getenv(kFolderVariable);
    if (!dir) GTEST_SKIP() << "started by AFarmKilledWhileItSavesAlwaysLeavesASlotThatLoads";
    const std::filesystem::path folder = dir;
    TinyFarm farm({.dataDir = folder});
    FillFarm(farm);
    farm.manager().SetGoldCurrency(0);
    // On the main thread: this process starts no worker thread before it forks.
    engine::Task<void> first = SaveManager::DoSave(SaveManager::SaveType::Main, true);
    while (!first.IsCompleted()) farm.Step();
    ASSERT_EQ(GoldOfSlot(folder), 0);

    std::mt19937 rng(11);
    // Saves begun on the main thread and on a worker (a killed save was begun, not always ended).
    int begunOn[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const int before = GoldOfSlot(folder);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            ::close(fds[0]);
            // Rounds start with either encoding by turns, so a slow machine still kills both.
            SaveForever(farm, fds[1], (round + 1) * 100000 + round % 2);
        }
        ::close(fds[1]);
        Message m{};
        ASSERT_EQ(::read(fds[0], &m, sizeof m), static_cast<ssize_t>(sizeof m));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        // The last save begun, and the last one known written.
        int begun = m.number, done = before;
        do {
            if (m.kind == 0) {
                begun = m.number;
                ++begunOn[m.number % 2];
            } else {
                done = m.number;
            }
        } while (::read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m));
        ::close(fds[0]);
        int gold = -1;
        ASSERT_NO_THROW(gold = GoldOfSlot(folder));
        EXPECT_TRUE(gold == done || gold == begun) << "slot holds " << gold << "; written " << done << ", begun " << begun;
    }
    EXPECT_GT(begunOn[0], 0);
    EXPECT_GT(begunOn[1], 0);
}

}  // namespace
