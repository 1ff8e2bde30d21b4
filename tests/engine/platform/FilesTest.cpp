#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/jobs/ThreadPool.h"
#include "engine/platform/Files.h"
#include "engine/platform/TestTempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FolderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(FilesTest, AMissingFileIsAbsentEverywhere) {
    test::TestTempDir tmp;
    for (const fs::path& p : {tmp / "nope.dat", tmp / "no-folder" / "nope.dat"}) {
        SCOPED_TRACE(p.string());
        EXPECT_FALSE(Files::Exists(p));
        EXPECT_FALSE(Files::Size(p).has_value());
        EXPECT_FALSE(Files::CreationTime(p).has_value());
        EXPECT_FALSE(Files::ReadAllBytes(p).has_value());
        EXPECT_FALSE(Files::ReadAllText(p).has_value());
        EXPECT_FALSE(Files::Delete(p));
        auto task = Files::ReadAllBytesAsync(p);
        task.Wait();
        EXPECT_FALSE(task.Result().has_value());
    }
}

TEST(FilesTest, AFolderIsNotAFile) {
    test::TestTempDir tmp;
    EXPECT_FALSE(Files::Exists(tmp.path()));
    EXPECT_FALSE(Files::Size(tmp.path()).has_value());
    EXPECT_THROW(Files::ReadAllBytes(tmp.path()), FileError);
}

TEST(FilesTest, WriteReadSizeAndDelete) {
    test::TestTempDir tmp;
    const fs::path p = tmp / "slot.dat";
    {
        std::ofstream out = Files::OpenWrite(p);
        out << "a longer first text";
    }
    {
        std::ofstream out = Files::OpenWrite(p);  // truncates
        out << std::string("ab\0c", 4);
    }
    EXPECT_TRUE(Files::Exists(p));
    EXPECT_EQ(Files::Size(p), 4u);
    EXPECT_EQ(Files::ReadAllBytes(p), (std::vector<std::uint8_t>{'a', 'b', 0, 'c'}));
    EXPECT_EQ(Files::ReadAllText(p), std::string("ab\0c", 4));
    EXPECT_TRUE(Files::Delete(p));
    EXPECT_FALSE(Files::Exists(p));
    EXPECT_THROW(Files::OpenWrite(tmp / "no-folder" / "x"), FileError);
}

TEST(FilesTest, ReadAllBytesAsyncRunsOnThePoolAndInSynchronousMode) {
    test::TestTempDir tmp;
    Files::ReplaceAtomically(tmp / "a", std::string_view("hello"));
    auto task = Files::ReadAllBytesAsync(tmp / "a");
    task.Wait();
    EXPECT_EQ(task.Result(), Bytes("hello"));

    ThreadPool::Shared().SetSynchronous(true);
    auto now = Files::ReadAllBytesAsync(tmp / "a");
    ThreadPool::Shared().SetSynchronous(false);
    ASSERT_TRUE(now.IsCompleted());
    EXPECT_EQ(now.Result(), Bytes("hello"));
}

TEST(FilesTest, ReplaceAtomicallyCreatesAndReplacesAndLeavesNoTemporaryFile) {
    test::TestTempDir tmp;
    const fs::path p = tmp / "settings.dat";
    Files::ReplaceAtomically(p, std::string_view("first"));
    EXPECT_EQ(Files::ReadAllText(p), "first");
    ::chmod(p.c_str(), 0640);
    Files::ReplaceAtomically(p, Bytes("second, longer"));
    EXPECT_EQ(Files::ReadAllText(p), "second, longer");
    Files::ReplaceAtomically(p, std::string_view(""));
    EXPECT_EQ(Files::Size(p), 0u);
    EXPECT_EQ(FolderListing(tmp.path()), std::vector<std::string>{"settings.dat"});
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
}

TEST(FilesTest, ReplaceAtomicallyThatCannotWriteThrowsAndKeepsTheOldFile) {
    test::TestTempDir tmp;
    EXPECT_THROW(Files::ReplaceAtomically(tmp / "no-folder" / "x", std::string_view("y")), FileError);
    fs::create_directories(tmp / "busy");  // a folder where the file should go
    EXPECT_THROW(Files::ReplaceAtomically(tmp / "busy", std::string_view("y")), FileError);
    EXPECT_TRUE(fs::is_directory(tmp / "busy"));
    EXPECT_EQ(FolderListing(tmp.path()), std::vector<std::string>{"busy"});
}

// The writer: a replacement far larger than its file size limit. When the write crosses the
// limit the kernel signals it; the handler tells the parent and waits, and the parent then kills
// it with SIGKILL, so the process dies in the middle of writing the new file. It runs only in the
// fresh process the test below spawns: a fork of this many-threaded program could inherit a lock
// (the allocator's, say) that another thread held at that moment, and hang.
constexpr const char* kKillTargetVar = "TILLFOLK_KILL_TEST_TARGET";
constexpr const char* kKillReadyVar = "TILLFOLK_KILL_TEST_READY_FD";

TEST(FilesTest, DISABLED_KilledWriterProcess) {
    const char* target = std::getenv(kKillTargetVar);
    const char* ready = std::getenv(kKillReadyVar);
    if (!target || !ready) GTEST_SKIP() << "run by AProcessKilledDuringReplaceAtomicallyLeavesTheOldFileIntact";
    static int readyFd = -1;
    readyFd = std::atoi(ready);
    struct sigaction sa {};
    sa.sa_handler = [](int) {
        const char c = 'w';
        [[maybe_unused]] auto n = ::write(readyFd, &c, 1);
        for (;;) ::pause();
    };
    ::sigaction(SIGXFSZ, &sa, nullptr);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<std::uint8_t> big(4 * 1024 * 1024, 'N');
    try {
        Files::ReplaceAtomically(target, big);
    } catch (...) {
    }
    ::_exit(3);  // not reached when the kill lands in the write
}

TEST(FilesTest, AProcessKilledDuringReplaceAtomicallyLeavesTheOldFileIntact) {
    test::TestTempDir tmp;
    const fs::path p = tmp / "slot0.dat";
    const std::string old = "the good old save";
    Files::ReplaceAtomically(p, std::string_view(old));

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to the writer

    // This test program again, running only the writer above.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--gtest_filter=FilesTest.DISABLED_KilledWriterProcess",
                                     "--gtest_also_run_disabled_tests"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kKillTargetVar) + "=" + p.string());
    env.push_back(std::string(kKillReadyVar) + "=" + std::to_string(pipeFds[1]));
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> out;
        for (auto& s : v) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);  // its test report
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, self.c_str(), &quiet, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    ::close(pipeFds[1]);
    char c = 0;
    const ssize_t got = ::read(pipeFds[0], &c, 1);  // end of file if the writer ended on its own
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the writer never reached the write";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(Files::ReadAllText(p), old);
    // The partial write is in a hidden temporary file beside it, never under the real name.
    const auto names = FolderListing(tmp.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "slot0.dat");
    EXPECT_EQ(names[0].rfind(".slot0.dat.tmp-", 0), 0u) << names[0];
    EXPECT_EQ(Files::Size(tmp / names[0]), 64u * 1024u);

    // The next save goes through as usual.
    Files::ReplaceAtomically(p, std::string_view("newer save"));
    EXPECT_EQ(Files::ReadAllText(p), "newer save");
}

TEST(FilesTest, CreationTimeIsWhenTheFileWasMade) {
    test::TestTempDir tmp;
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    Files::ReplaceAtomically(tmp / "a", std::string_view("x"));
    const auto after = std::chrono::system_clock::now() + std::chrono::seconds(2);
    const auto made = Files::CreationTime(tmp / "a");
    ASSERT_TRUE(made.has_value());
    EXPECT_GT(*made, before);
    EXPECT_LT(*made, after);
}

class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(FilesTest, ShortDateIsYearMonthDayInLocalTimeWhateverTheLocale) {
    using namespace std::chrono;
    const FileTime t = sys_days{year{2024} / March / 7} + hours(23) + minutes(30);
    {
        TimeZone utc("UTC0");
        EXPECT_EQ(Files::ShortDate(t), "2024-03-07");
    }
    {
        TimeZone ahead("XYZ-2");  // two hours east of UTC: already the next day
        EXPECT_EQ(Files::ShortDate(t), "2024-03-08");
    }
    {
        TimeZone utc("UTC0");
        EXPECT_EQ(Files::ShortDate(sys_days{year{1999} / January / 2}), "1999-01-02");
    }
}

}  // namespace
}  // namespace engine
