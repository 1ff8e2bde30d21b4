/*
 * Runs saves and loads against a temporary folder and a small test world, then checks the files,
 * the task's outcome and the log. MakeSaveSystem puts the key holder and the saver on one object,
 * SaveAsync returns a task, and StepUntilDone runs frames until that task ends. Replacing
 * `encodeFile` lets a test hold, fail or watch the encoding. SaveAsync is given a `.txt` name, but
 * the file it writes, and the one Load must be given, ends in `En.dat`. The key is reached through
 * a static instance, so a test that needs a second holder destroys the first and steps a frame
 * before making it.
 */
#include "game/save/SaveSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "SaveTestFolder.h"
#include "SaveTestRecords.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/jobs/ThreadPool.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "game/save/HolderOfAllThingsGlorious.h"
#include "game/save/SaveFileFormat.h"

using engine::LogLevel;
using R = SaveRecords;

namespace {

// Gives 32 consecutive values: TestKey(5) holds 5, 6 and so on up to 36. Keys with different
// starts differ in every byte.
std::vector<std::uint8_t> TestKey(std::uint8_t first = 0) {
    std::vector<std::uint8_t> key(32);
    for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(first + i);
    return key;
}

// Success gives a text of its own, so an expected failure that does not happen shows up as a
// readable mismatch. Exceptions not derived from std::exception pass through.
std::string FailureOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

// Works because Result() throws the exception the task ended with; a task that succeeded gives
// "(no failure)".
template <class T>
std::string FailureOf(const engine::Task<T>& task) {
    return FailureOf([&] { task.Result(); });
}

// Keeps TILLFOLK_SAVE_KEY as the test wants it and puts it back afterwards.
class KeyVariable {
public:
    // Null means that the variable is to be absent. The old value is copied before anything is
    // set, because the pointer from getenv may not survive a setenv or unsetenv.
    explicit KeyVariable(const char* value) {
        if (const char* old = ::getenv("TILLFOLK_SAVE_KEY")) old_ = old;
        if (value) ::setenv("TILLFOLK_SAVE_KEY", value, 1);
        else ::unsetenv("TILLFOLK_SAVE_KEY");
    }
    // A variable that was absent before is removed again, not left behind as an empty string.
    ~KeyVariable() {
        if (old_) ::setenv("TILLFOLK_SAVE_KEY", old_->c_str(), 1);
        else ::unsetenv("TILLFOLK_SAVE_KEY");
    }

private:
    // Empty when the variable was not set at all, which is different from being set to an empty
    // text.
    std::optional<std::string> old_;
};

class SaveSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The key file is created in the data folder, so each test gets its own and cannot pick up
        // a key from another test or a real game.
        engine::App::SetDataDir(folder.path().string());
        // The pool is shared by the whole process. Tests that hold the encoder need real workers,
        // since a job run on the calling thread would block the test before it could let the job
        // go.
        engine::ThreadPool::Shared().SetSynchronous(false);
    }

    // The scene's save object: a key holder (with `key`, empty to take it from the settings)
    // and the save system.
    SaveSystem& MakeSaveSystem(std::vector<std::uint8_t> key = TestKey()) {
        // The given key is in place before the SaveSystem is added. When this returns, an empty
        // key has already been replaced from the settings if they offer a usable one.
        auto& obj = world.scene().CreateObject("SaveSystem");
        obj.AddComponent<HolderOfAllThingsGlorious>().key = std::move(key);
        return obj.AddComponent<SaveSystem>();
    }

    template <class T>
    void StepUntilDone(const engine::Task<T>& task, int maxFrames = 2000) {
        // The short sleep gives workers real time between frames, so the default limit allows at
        // least about two seconds before the test fails.
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            world.StepFrame();
            if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // ASSERT leaves only this helper, not the test that called it, and a task that ended in
        // failure passes here; callers check success themselves.
        ASSERT_TRUE(task.IsCompleted());
    }

    std::string SlotPath(const std::string& name = "farmsave.txt") const { return (folder / name).string(); }

    // Declared before `world` and so destroyed after it: the folder is still there while the scene
    // is taken down.
    savetest::TempFolder folder;
    engine::TestWorld world;
};

TEST_F(SaveSystemTest, AnAsynchronousSaveWritesTheEncryptedFileThatLoadsBack) {
    engine::LogCapture log;
    SaveSystem& save = MakeSaveSystem();
    const R::SaveObject record = savetest::FullSaveObject();

    auto task = save.SaveAsync(R::SaveType::Main, record, SlotPath(), false);
    EXPECT_FALSE(task.IsCompleted());  // the routine waits a frame before encoding
    StepUntilDone(task);
    ASSERT_TRUE(task.IsSucceeded()) << FailureOf(task);

    // The name passed in is only the base for the real one; no file may appear under the `.txt`
    // name.
    EXPECT_FALSE(engine::Files::Exists(SlotPath()));
    // This load must come before the log checks, because the last of them looks for the line that
    // loading writes.
    EXPECT_EQ(SaveSystem::Load(SlotPath("farmsaveEn.dat")), record);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SaveAsync: saving Main"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveInChunks started."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Encrypted task started."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "FileStream Write started."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save completed"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Brotli-compressed + encrypted load complete"));
}

TEST_F(SaveSystemTest, TheEncodingRunsOnAWorkerWhileTheMainThreadOnlyPolls) {
    SaveSystem& save = MakeSaveSystem();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started{false};
    std::thread::id encoderThread;
    // `encoderThread` is a plain variable: the worker writes it before raising `started`, and the
    // test reads it only once the task is done. The future is copied into the lambda, so the
    // encoder has its own handle to wait on.
    save.encodeFile = [&, released](const R::SaveObject& r, const std::vector<std::uint8_t>& key) {
        encoderThread = std::this_thread::get_id();
        started = true;
        released.wait();
        return SaveFileFormat::Encode(r, key);
    };

    auto task = save.SaveAsync(R::SaveType::Menu, R::SaveObject{}, SlotPath("main_farmsave.txt"), false);
    // The worker starts at a time of its own choosing, so the test steps until it reports in, for
    // at most 200 frames.
    for (int i = 0; i < 200 && !started; ++i) {
        world.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(started);
    // Frames go on while the worker is held; nothing is written yet.
    const int framesBefore = world.frameCount();
    // If the routine waited for the worker instead of polling, this call would hang, because the
    // worker is let go only further down.
    world.StepFrames(10);
    EXPECT_EQ(world.frameCount(), framesBefore + 10);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(engine::Files::Exists(SlotPath("main_farmsaveEn.dat")));

    release.set_value();
    StepUntilDone(task);
    ASSERT_TRUE(task.IsSucceeded()) << FailureOf(task);
    EXPECT_NE(encoderThread, std::this_thread::get_id());
    EXPECT_EQ(SaveSystem::Load(SlotPath("main_farmsaveEn.dat")), R::SaveObject{});
}

TEST_F(SaveSystemTest, ASynchronousSaveEncodesOnTheMainThreadInItsSecondStep) {
    engine::LogCapture log;
    SaveSystem& save = MakeSaveSystem();
    std::thread::id encoderThread;
    save.encodeFile = [&](const R::SaveObject& r, const std::vector<std::uint8_t>& key) {
        encoderThread = std::this_thread::get_id();
        return SaveFileFormat::Encode(r, key);
    };
    auto task = save.SaveAsync(R::SaveType::Main, R::SaveObject{}, SlotPath(), true);
    EXPECT_FALSE(task.IsCompleted());
    // A single frame is stepped on purpose, without StepUntilDone: the save must encode, write and
    // finish within it.
    world.StepFrame();
    EXPECT_TRUE(task.IsSucceeded()) << FailureOf(task);
    EXPECT_EQ(encoderThread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save completed (sync)"));
}

TEST_F(SaveSystemTest, AFailingWorkerEndsTheSaveAndKeepsThePreviousFile) {
    SaveSystem& save = MakeSaveSystem();
    R::SaveObject first;
    // The gold amount makes this record differ from the one in the failing save, so the load at
    // the end tells which of the two is on disk.
    first.saveGoldAmount = 10;
    auto ok = save.SaveAsync(R::SaveType::Main, first, SlotPath(), false);
    StepUntilDone(ok);
    ASSERT_TRUE(ok.IsSucceeded());

    save.encodeFile = [](const R::SaveObject&, const std::vector<std::uint8_t>&) -> std::vector<std::uint8_t> {
        throw std::runtime_error("worker gave up");
    };
    auto failed = save.SaveAsync(R::SaveType::Main, savetest::FullSaveObject(), SlotPath(), false);
    StepUntilDone(failed);
    EXPECT_EQ(FailureOf(failed), "worker gave up");
    // Loading does not go through `encodeFile`, so the throwing encoder has no part in this check.
    EXPECT_EQ(SaveSystem::Load(SlotPath("farmsaveEn.dat")), first);
}

TEST_F(SaveSystemTest, AWriteThatCannotHappenEndsTheSaveWithItsError) {
    SaveSystem& save = MakeSaveSystem();
    // The parent folder does not exist, so the encoding can succeed but the file cannot be
    // created.
    const std::string path = (folder / "no-such-folder" / "farmsave.txt").string();
    auto task = save.SaveAsync(R::SaveType::Main, R::SaveObject{}, path, true);
    StepUntilDone(task);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), engine::FileError);
    // The save reports the error and does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
}

TEST_F(SaveSystemTest, ASaveReplacesThePreviousFileInsteadOfWritingIntoIt) {
    // A second name for the previous file's data shows whether the save wrote into that data (an
    // in-place write, which a crash leaves torn) or put a complete new file in its place.
    SaveSystem& save = MakeSaveSystem();
    R::SaveObject first;
    first.saveGoldAmount = 10;
    auto initial = save.SaveAsync(R::SaveType::Main, first, SlotPath(), false);
    StepUntilDone(initial);
    ASSERT_TRUE(initial.IsSucceeded()) << FailureOf(initial);
    const auto path = folder / "farmsaveEn.dat";
    const auto previous = *engine::Files::ReadAllBytes(path);
    // Made once and used for both passes: whichever way the file is replaced, this name must go on
    // showing the first save's bytes.
    std::filesystem::create_hard_link(path, folder / "previous");

    // The synchronous and the worker route are both tried, since each must replace the file as a
    // whole.
    for (bool synchronously : {false, true}) {
        auto next = save.SaveAsync(R::SaveType::Main, savetest::FullSaveObject(), SlotPath(), synchronously);
        StepUntilDone(next);
        ASSERT_TRUE(next.IsSucceeded()) << FailureOf(next);
        EXPECT_EQ(*engine::Files::ReadAllBytes(folder / "previous"), previous) << synchronously;
        EXPECT_EQ(SaveSystem::Load(path.string()), savetest::FullSaveObject()) << synchronously;
    }
    // No temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // The key was handed over in memory, so no key file belongs in this list either.
    EXPECT_EQ(names, (std::vector<std::string>{"farmsaveEn.dat", "previous"}));
}

TEST_F(SaveSystemTest, ASaveWhoseObjectIsDestroyedMidWayFailsAndWritesNothing) {
    SaveSystem& save = MakeSaveSystem();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started{false}, finished{false};
    // The worker uses `started` and `finished` by reference, so the test must not return before
    // the encoder is through with them.
    save.encodeFile = [&started, &finished, released](const R::SaveObject& r, const std::vector<std::uint8_t>& key) {
        started = true;
        released.wait();
        auto file = SaveFileFormat::Encode(r, key);
        finished = true;
        return file;
    };
    auto task = save.SaveAsync(R::SaveType::Main, R::SaveObject{}, SlotPath(), false);
    for (int i = 0; i < 200 && !started; ++i) {
        world.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(started);

    // The object goes away while its encoder is still held, so the save can neither have finished
    // nor have written anything by then.
    world.scene().Destroy(save.object());
    world.StepFrames(2);
    // The task ends (so whoever waits for it is not left waiting), as a failure.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());

    release.set_value();
    // Waits up to about five seconds for the released encoder. Its finished bytes now belong to a
    // save that has already failed.
    for (int i = 0; i < 5000 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(finished);
    // A few more frames give a late write the chance to happen before the file is looked for.
    world.StepFrames(3);
    EXPECT_FALSE(engine::Files::Exists(SlotPath("farmsaveEn.dat")));
}

TEST_F(SaveSystemTest, ASaveOfBothFilesInOneCallIsRefusedAndWritesNothing) {
    SaveSystem& save = MakeSaveSystem();
    auto task = save.SaveAsync(R::SaveType::Both, R::SaveObject{}, SlotPath(), false);
    // The refusal is already in the task when SaveAsync returns, with no frame stepped.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(FailureOf(task), "SaveAsync writes one file; a Both save is one call per file.");
    world.StepFrames(3);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SaveSystemTest, OnlyTheFileNameLosesItsTxt) {
    // Each `.txt` after the last slash becomes `En.dat`, which is why `old.txt.txt` turns into
    // `oldEn.datEn.dat`. Folder names stay as they are, even `my.txt.saves`. A name without `.txt`
    // comes back unchanged, so converting an ordinary path twice does no harm.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/data/farmsave.txt", "/data/farmsaveEn.dat"},
        {"/data/main_farmsave.txt", "/data/main_farmsaveEn.dat"},
        {"/my.txt.saves/1_farmsave.txt", "/my.txt.saves/1_farmsaveEn.dat"},
        {"/my.txt.saves/settings", "/my.txt.saves/settings"},
        {"/data/farmsaveEn.dat", "/data/farmsaveEn.dat"},
        {"farmsave.txt", "farmsaveEn.dat"},
        {"/data/old.txt.txt", "/data/oldEn.datEn.dat"},
        {"/data/", "/data/"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveSystem::EncryptedPath(c.in), c.out) << c.in;
}

TEST_F(SaveSystemTest, MissingFilesLoadAsNothing) {
    MakeSaveSystem();
    // A missing file is an empty result and not an exception, which keeps "nothing saved yet"
    // apart from a file that cannot be read.
    EXPECT_EQ(SaveSystem::Load(SlotPath("nothingEn.dat")), std::nullopt);
    auto task = SaveSystem::LoadAsync(SlotPath("nothingEn.dat"));
    StepUntilDone(task);
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), std::nullopt);
}

TEST_F(SaveSystemTest, LoadAsyncReadsOffThreadAndDecodesOnTheMainThread) {
    SaveSystem& save = MakeSaveSystem();
    const auto record = savetest::FullSaveObject();
    auto saved = save.SaveAsync(R::SaveType::Main, record, SlotPath(), true);
    StepUntilDone(saved);

    auto task = SaveSystem::LoadAsync(SlotPath("farmsaveEn.dat"));
    StepUntilDone(task);
    ASSERT_TRUE(task.IsSucceeded()) << FailureOf(task);
    // The asynchronous route must give back the whole record, just as the direct Load does.
    EXPECT_EQ(task.Result(), record);
}

TEST_F(SaveSystemTest, ADamagedFileFailsToLoadAndStaysAsItWas) {
    SaveSystem& save = MakeSaveSystem();
    auto saved = save.SaveAsync(R::SaveType::Main, savetest::FullSaveObject(), SlotPath(), true);
    StepUntilDone(saved);
    const auto path = SlotPath("farmsaveEn.dat");
    auto bytes = *engine::Files::ReadAllBytes(path);
    // XOR flips one bit, so the byte changes whatever it was, while the length stays the same. The
    // failure therefore comes from the HMAC check and not from the length check.
    bytes[60] ^= 0x20;
    engine::Files::ReplaceAtomically(path, bytes);

    EXPECT_EQ(FailureOf([&] { SaveSystem::Load(path); }), "HMAC verification failed");
    auto task = SaveSystem::LoadAsync(path);
    StepUntilDone(task);
    EXPECT_EQ(FailureOf(task), "HMAC verification failed");
    // A failed load neither deletes nor rewrites the file, so the player's data is still there
    // afterwards.
    EXPECT_EQ(*engine::Files::ReadAllBytes(path), bytes);

    // Cut to 47 bytes the file is refused for its length, with a message of its own instead of the
    // HMAC one.
    engine::Files::ReplaceAtomically(path, std::span(bytes).first(47));
    EXPECT_EQ(FailureOf([&] { SaveSystem::Load(path); }), "Save file is too short (47 bytes)");
}

TEST_F(SaveSystemTest, AFileSavedUnderOneKeyFailsUnderAnother) {
    SaveSystem& save = MakeSaveSystem(TestKey(0));
    auto saved = save.SaveAsync(R::SaveType::Main, R::SaveObject{}, SlotPath(), true);
    StepUntilDone(saved);
    // The key is replaced on the living holder, and the next load uses the new one without a new
    // scene.
    HolderOfAllThingsGlorious::instance()->SetLocker(TestKey(1));
    EXPECT_EQ(FailureOf([&] { SaveSystem::Load(SlotPath("farmsaveEn.dat")); }), "HMAC verification failed");
}

TEST_F(SaveSystemTest, AMissingOrWrongLengthKeyStopsSavesAndLoads) {
    // Sixteen bytes are a key of the wrong length, which is reported differently from having no
    // key.
    SaveSystem& save = MakeSaveSystem(std::vector<std::uint8_t>(16, 1));
    EXPECT_EQ(FailureOf([] { SaveSystem::GetEncryptionKey(); }), "Encryption key has invalid length.");
    auto task = save.SaveAsync(R::SaveType::Main, R::SaveObject{}, SlotPath(), false);
    ASSERT_TRUE(task.IsFaulted());  // the key is taken before the first wait
    EXPECT_EQ(FailureOf(task), "Encryption key has invalid length.");

    HolderOfAllThingsGlorious::instance()->key.clear();
    EXPECT_EQ(FailureOf([] { SaveSystem::GetEncryptionKey(); }), "Encryption key is missing. Cannot continue.");
    {
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // Load runs. The file has to exist, since a missing one loads as nothing and would hide
        // the key error.
        std::ofstream(SlotPath("farmsaveEn.dat")) << std::string(64, 'x');
    }
    EXPECT_EQ(FailureOf([&] { SaveSystem::Load(SlotPath("farmsaveEn.dat")); }),
              "Encryption key is missing. Cannot continue.");
    auto load = SaveSystem::LoadAsync(SlotPath("farmsaveEn.dat"));
    // No frame is stepped: the missing key has already ended the load when LoadAsync returns.
    EXPECT_EQ(FailureOf(load), "Encryption key is missing. Cannot continue.");
}

TEST_F(SaveSystemTest, WithoutAConfiguredKeyTheKeyFileCarriesSavesAcrossRuns) {
    // Comes first, so that a key set in the environment of whoever runs the tests cannot take the
    // place of the key file.
    KeyVariable unset(nullptr);
    engine::LogCapture log;
    SaveSystem& save = MakeSaveSystem({});
    // Copied, because the holder it comes from is destroyed further down.
    const auto key = HolderOfAllThingsGlorious::instance()->key;
    ASSERT_EQ(key.size(), 32u);
    EXPECT_TRUE(engine::Files::Exists(folder / "save.key"));
    auto saved = save.SaveAsync(R::SaveType::Main, savetest::FullSaveObject(), SlotPath(), true);
    StepUntilDone(saved);

    // The next run: a new scene whose holder takes the key from the same file.
    world.scene().Destroy(save.object());
    // The frame lets the old holder go before a new one takes its place as the instance.
    world.StepFrame();
    MakeSaveSystem({});
    EXPECT_EQ(HolderOfAllThingsGlorious::instance()->key, key);
    EXPECT_EQ(SaveSystem::Load(SlotPath("farmsaveEn.dat")), savetest::FullSaveObject());

    // The key never reaches the log, in any form.
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Two digits per byte, high half first: 0x5a adds "5a".
    for (auto b : key) hex += {digits[b >> 4], digits[b & 15]};
    // Sixteen digits stand for the first 8 key bytes, so a line that shows only the start of the
    // key is caught as well.
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find(hex.substr(0, 16)), std::string::npos) << e.text;
}

TEST_F(SaveSystemTest, TheEnvironmentKeyIsUsedAndABadOneIsAnErrorThatSavesNothing) {
    {
        // The 64 hex digits make 32 bytes, the first of them 0xff. The inner block puts the
        // variable back before the unusable value is set.
        KeyVariable good("ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100");
        MakeSaveSystem({});
        ASSERT_EQ(HolderOfAllThingsGlorious::instance()->key.size(), 32u);
        EXPECT_EQ(HolderOfAllThingsGlorious::instance()->key[0], 0xff);
        // With a key from the environment, no key file is created.
        EXPECT_FALSE(engine::Files::Exists(folder / "save.key"));
        world.scene().Destroy(SaveSystem::instance()->object());
        world.StepFrame();
    }
    KeyVariable bad("not-hex-at-all");
    engine::LogCapture log;
    SaveSystem& save = MakeSaveSystem({});
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Set Locker Key: TILLFOLK_SAVE_KEY is set but does not hold"));
    // The error may name the variable but must not repeat its value, which could be a mistyped
    // key.
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("not-hex-at-all"), std::string::npos);
    auto task = save.SaveAsync(R::SaveType::Main, R::SaveObject{}, SlotPath(), false);
    world.StepFrames(3);
    // An unusable value does not fall back to a generated key. The holder stays without one, so
    // the save fails instead of writing a file under a key nobody chose.
    EXPECT_EQ(FailureOf(task), "Encryption key is missing. Cannot continue.");
    EXPECT_FALSE(engine::Files::Exists(SlotPath("farmsaveEn.dat")));
}

TEST_F(SaveSystemTest, AKeySuppliedWithTheSceneIsKept) {
    // The environment offers a different key, so if it took precedence the first byte would be
    // 0xff and not 5.
    KeyVariable good("ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100");
    MakeSaveSystem(TestKey(5));
    EXPECT_EQ(HolderOfAllThingsGlorious::instance()->key, TestKey(5));
}

}  // namespace
