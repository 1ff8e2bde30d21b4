/*
 * Saves and loads the game's save record as an encrypted file. A save gets the key, waits a frame,
 * encodes the record on a pool thread or in place, and then replaces the file; a load reads the
 * bytes and decodes them with the same key, at once or through a routine that completes a task.
 * The key lives in HolderOfAllThingsGlorious and is set up in OnCreated, which therefore has to
 * run before the first save or load.
 */
#include "game/save/SaveSystem.h"

#include <openssl/crypto.h>

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/World.h"
#include "engine/jobs/ThreadPool.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "game/save/HolderOfAllThingsGlorious.h"
#include "game/save/MessagePackInitializer.h"
#include "game/save/SaveEncryption.h"
#include "game/save/SaveFileFormat.h"

using engine::Log;

// Registered here so that the hook is linked in wherever the save system is.
static const bool messagePackHookRegistered = engine::World::RegisterStartupHook(&MessagePackInitializer::Initialize);

namespace {

const char* SaveTypeName(SaveRecords::SaveType type) {
    switch (type) {
        case SaveRecords::SaveType::Main: return "Main";
        case SaveRecords::SaveType::Menu: return "Menu";
        case SaveRecords::SaveType::Both: return "Both";
    }
    // Reached only by a value outside the three enumerators, such as one cast from a number.
    return "Unknown";
}

// Fails the task unless it was completed, also when the routine holding it is stopped.
template <class T>
struct CompleteOnExit {
    engine::TaskSource<T> source;
    ~CompleteOnExit() { source.SetException(std::make_exception_ptr(engine::TaskCancelled())); }
};

// The parameters are taken by value because the coroutine outlives the LoadAsync call that starts
// it; references to that call's locals would dangle after the first suspension.
engine::Routine FinishLoad(engine::Task<std::optional<std::vector<std::uint8_t>>> read,
                           std::vector<std::uint8_t> key,
                           engine::TaskSource<std::optional<SaveRecords::SaveObject>> source) {
    // Lives in the coroutine frame, so if the routine is stopped while waiting for the file,
    // destroying the frame cancels the task and its waiter is not left hanging.
    CompleteOnExit<std::optional<SaveRecords::SaveObject>> guard{source};
    try {
        std::optional<std::vector<std::uint8_t>> bytes = co_await read;
        // No bytes gives the same empty result as a file that does not exist, not an error.
        if (!bytes) {
            source.SetResult(std::nullopt);
            co_return;
        }
        auto record = SaveFileFormat::Decode(*bytes, key);
        Log::Info("Brotli-compressed + encrypted load complete");
        source.SetResult(std::move(record));
    } catch (...) {
        // Passes a failed read or decode on to whoever awaits the task.
        source.SetException(std::current_exception());
    }
}

}  // namespace

SaveSystem* SaveSystem::instance() { return engine::Service<SaveSystem>::Get(true); }

void SaveSystem::OnCreated() {
    (void)messagePackHookRegistered;
    engine::Service<SaveSystem>::Set(this);
    InitializeEncryptionKey();
}

// Failures are logged and not thrown, so the scene still starts without a key. Later saves and
// loads then fail in GetEncryptionKey.
void SaveSystem::InitializeEncryptionKey() {
    HolderOfAllThingsGlorious* holder = HolderOfAllThingsGlorious::instance();
    if (!holder) {
        Log::Error("Set Locker Key: there is no key holder in the scene; nothing can be saved or loaded.");
        return;
    }
    if (!holder->key.empty()) return;  // supplied with the scene
    try {
        holder->SetLocker(HolderOfAllThingsGlorious::LoadConfiguredKey(
            engine::App::GetEnv(HolderOfAllThingsGlorious::KeyEnvironmentVariable), engine::App::PersistentDataPath()));
    } catch (const std::exception& e) {
        Log::Error("Set Locker Key: {0}. Nothing will be saved or loaded.", e.what());
    }
}

// Each save or load checks the key here, including its length, which is not checked for a key that
// came with the scene. The result is a copy, so a worker can keep it whatever happens to the
// holder.
std::vector<std::uint8_t> SaveSystem::GetEncryptionKey() {
    HolderOfAllThingsGlorious* holder = HolderOfAllThingsGlorious::instance();
    if (!holder || holder->key.empty()) throw std::runtime_error("Encryption key is missing. Cannot continue.");
    if (holder->key.size() != KeySize) throw std::runtime_error("Encryption key has invalid length.");
    return holder->key;
}

std::vector<std::uint8_t> SaveSystem::Compress(std::span<const std::uint8_t> input) {
    return SaveEncryption::Compress(input);
}

std::vector<std::uint8_t> SaveSystem::Decompress(std::span<const std::uint8_t> input) {
    return SaveEncryption::Decompress(input);
}

std::string SaveSystem::EncryptedPath(std::string_view savePath) {
    // Every ".txt" of the name, as a text replace would do, but never one in a folder name.
    const std::size_t nameStart = savePath.find_last_of('/');
    // Everything up to and including the last slash is copied unchanged: "a.txt/b.txt" gives from
    // = 6 and becomes "a.txt/bEn.dat". A name without ".txt" comes back as it was.
    const std::size_t from = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::string path(savePath.substr(0, from));
    std::string_view name = savePath.substr(from);
    for (std::size_t at = name.find(".txt"); at != std::string_view::npos; at = name.find(".txt")) {
        path += name.substr(0, at);
        path += "En.dat";
        // Drops the part already handled, 4 being the length of ".txt", so the search goes on
        // after it and "a.txt.txt" becomes "aEn.datEn.dat".
        name.remove_prefix(at + 4);
    }
    path += name;
    return path;
}

engine::Task<void> SaveSystem::SaveAsync(SaveType typeSaving, SaveObject data, std::string savePath,
                                         bool runSynchronously) {
    if (typeSaving != SaveType::Main && typeSaving != SaveType::Menu) {
        // A Both save is two calls, one per file; reporting success here would write nothing.
        engine::TaskSource<void> failed;
        failed.SetException(std::make_exception_ptr(
            std::invalid_argument(engine::Format("SaveAsync writes one file; a {0} save is one call per file.",
                                                 SaveTypeName(typeSaving)))));
        return failed.GetTask();
    }
    Log::Warning("SaveAsync: saving {0}", SaveTypeName(typeSaving));
    return engine::RunRoutineAsTask(*this, SaveInChunks(std::move(data), EncryptedPath(savePath), runSynchronously));
}

// Record and path are taken by value, since the coroutine goes on after SaveAsync has returned.
engine::Routine SaveSystem::SaveInChunks(SaveObject data, std::string savePath, bool runSynchronously) {
    Log::Info("SaveInChunks started.");
    // Fetched before the first wait, so a missing or wrong-sized key ends the save before anything
    // is encoded.
    std::vector<std::uint8_t> key = GetEncryptionKey();
    co_await engine::NextFrame();

    Log::Info("Encrypted task started.");
    // A set encodeFile takes the place of the normal encoder, in both the direct and the pooled
    // branch.
    FileEncoder encode = encodeFile ? encodeFile : FileEncoder(&SaveFileFormat::Encode);
    std::vector<std::uint8_t> file;
    // Only the encoding is affected: a synchronous save still waits for the next frame above.
    if (runSynchronously) {
        file = encode(data, key);
    } else {
        // The worker owns its copies: the record (built new for each save) and the key. The
        // job and its task are named locals, not temporaries of the co_await expression.
        auto job = [encode = std::move(encode), data = std::move(data), key]() {
            // Pool threads outlive OpenSSL's clean-up at exit, so the state it keeps per
            // thread (the random generator behind the IV) is released when the job ends.
            struct ReleaseOpenSslThreadState {
                ~ReleaseOpenSslThreadState() { OPENSSL_thread_stop(); }
            } release;
            // The result is computed before release is destroyed, so OpenSSL's thread state is
            // freed only after its last use in this job.
            return encode(data, key);
        };
        engine::Task<std::vector<std::uint8_t>> encoded = engine::ThreadPool::Shared().Run(std::move(job));
        file = co_await encoded;
    }

    Log::Warning("FileStream Write started.");
    // Comes after the encoding has finished, so an encoder that throws leaves the existing file
    // untouched.
    engine::Files::ReplaceAtomically(savePath, file);
    Log::Info(runSynchronously ? "Save completed (sync)" : "Save completed");
}

// The path is used as given; unlike SaveAsync, this does not apply EncryptedPath, so the caller
// passes the name of the encrypted file.
std::optional<SaveRecords::SaveObject> SaveSystem::Load(const std::string& savePath) {
    // Checked before the key, so a missing save gives an empty result even when no key is set.
    if (!engine::Files::Exists(savePath)) return std::nullopt;
    const std::vector<std::uint8_t> key = GetEncryptionKey();
    const auto bytes = engine::Files::ReadAllBytes(savePath);
    if (!bytes) return std::nullopt;
    auto record = SaveFileFormat::Decode(*bytes, key);
    Log::Info("Brotli-compressed + encrypted load complete");
    return record;
}

engine::Task<std::optional<SaveRecords::SaveObject>> SaveSystem::LoadAsync(const std::string& savePath) {
    engine::TaskSource<std::optional<SaveObject>> source;
    auto task = source.GetTask();
    try {
        if (!engine::Files::Exists(savePath)) {
            source.SetResult(std::nullopt);
            return task;
        }
        std::vector<std::uint8_t> key = GetEncryptionKey();
        engine::Scene::Active().StartRoutine(FinishLoad(engine::Files::ReadAllBytesAsync(savePath), std::move(key), source));
    } catch (...) {
        // Errors raised before the routine starts, such as a missing key, also arrive through the
        // task, so callers handle failures in one place.
        source.SetException(std::current_exception());
    }
    return task;
}
