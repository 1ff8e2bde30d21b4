#pragma once
// Files in the data folder (saves, settings, prefs). A missing file is "absent" (none), never a
// failure; a file that exists but cannot be read or written throws FileError. Whole-file writes
// that replace something go through ReplaceAtomically, so a crash or a kill during the write
// leaves either the old file or the new one in place, never a half-written one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jobs/Task.h"

namespace engine {

class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, const std::string& what)
        : std::runtime_error("'" + path.string() + "': " + what), path_(path) {}
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using FileTime = std::chrono::system_clock::time_point;

class Files {
public:
    // A regular file (or a link to one) exists at path.
    static bool Exists(const std::filesystem::path& path);
    // Removes the file; false when there was none. FileError when it exists but cannot go.
    static bool Delete(const std::filesystem::path& path);
    // When the file was made (its birth time where the file system records one, else the time
    // of its last change); none when absent.
    static std::optional<FileTime> CreationTime(const std::filesystem::path& path);
    static std::optional<std::uint64_t> Size(const std::filesystem::path& path);

    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    // ReadAllBytes on the shared thread pool.
    static Task<std::optional<std::vector<std::uint8_t>>> ReadAllBytesAsync(std::filesystem::path path);

    // A binary stream that creates the file or truncates it. FileError when it cannot be opened.
    static std::ofstream OpenWrite(const std::filesystem::path& path);

    // Writes the bytes to a new temporary file in the same folder, flushes it to the disk,
    // renames it over path and flushes the folder. On failure the temporary file is removed,
    // the old file is untouched and FileError is thrown.
    static void ReplaceAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static void ReplaceAtomically(const std::filesystem::path& path, std::string_view text);

    // "yyyy-MM-dd" in local time, whatever the locale.
    static std::string ShortDate(FileTime time);
};

}  // namespace engine
