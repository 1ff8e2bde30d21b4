#pragma once
// Writes and reads save files (see SaveFileFormat for the bytes). A save is a routine on this
// object: it takes the key, waits a frame, encodes on a worker thread that the main thread
// polls once a frame (or on the main thread for the return-to-menu and quit saves), then
// replaces the file atomically, so a crash or kill mid-save leaves the previous file intact.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/jobs/Task.h"
#include "game/save/SaveRecords.h"

class SaveSystem : public engine::Component {
public:
    static constexpr std::size_t KeySize = 32;

    using SaveObject = SaveRecords::SaveObject;
    using SaveType = SaveRecords::SaveType;
    // Record and key to the bytes of a file. Runs on a worker thread for asynchronous saves.
    using FileEncoder = std::function<std::vector<std::uint8_t>(const SaveObject&, const std::vector<std::uint8_t>&)>;

    // The object set at creation, else the first one in the scene.
    static SaveSystem* instance();

    void OnCreated() override;

    // Gives the key holder its key from the settings when it has none (see
    // HolderOfAllThingsGlorious). A missing holder or a bad setting is logged as an error, and
    // every save and load then fails on the missing key.
    static void InitializeEncryptionKey();
    // The holder's key; throws "Encryption key is missing. Cannot continue." or "Encryption key
    // has invalid length.".
    static std::vector<std::uint8_t> GetEncryptionKey();

    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> input);
    static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> input);

    // ".txt" in the file name becomes "En.dat"; folder names are left alone.
    static std::string EncryptedPath(std::string_view savePath);

    // Writes `data` to the encrypted form of `savePath`; the task completes when the file is in
    // place, or fails with the routine's failure. One file per call: Both is refused.
    engine::Task<void> SaveAsync(SaveType typeSaving, SaveObject data, std::string savePath,
                                 bool runSynchronously);
    // The routine behind SaveAsync, writing exactly `savePath`.
    engine::Routine SaveInChunks(SaveObject data, std::string savePath, bool runSynchronously);

    // Reads a file at once; absent when there is no file or its payload is a nil. Throws for a
    // missing key and for a file that fails its check, decompression or decoding.
    static std::optional<SaveObject> Load(const std::string& savePath);
    // The same with the file read on the thread pool; the rest runs on the main thread. Failures
    // come back as the task's failure. Needs a running world.
    static engine::Task<std::optional<SaveObject>> LoadAsync(const std::string& savePath);

    // The encoding step; replaceable so tests can watch or fail the worker.
    FileEncoder encodeFile;
};
