#pragma once
// A packed asset file shipped in the read-only content folder: several named assets (an atlas
// and its pictures, for example) in one file. Layout, little-endian:
//   "TFPACK01", u32 count, then per asset: u32 name length, name (UTF-8), u64 size, bytes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/jobs/Task.h"

namespace engine {

class PackedAssetFile {
public:
    // Reads and indexes the file on the shared thread pool. The task gives nullptr when the file
    // does not exist (the caller logs it); a damaged file fails the task with a ContentError.
    static Task<std::shared_ptr<const PackedAssetFile>> LoadPackedAsync(std::filesystem::path path);
    // The same, on the calling thread.
    static std::shared_ptr<const PackedAssetFile> Load(const std::filesystem::path& path);

    // The bytes of the asset with that name; none when the file holds no such asset. Valid as
    // long as this object lives.
    std::optional<std::span<const std::uint8_t>> LoadAsset(std::string_view name) const;
    const std::filesystem::path& path() const { return path_; }

    // Writes a packed file (the packing tool and tests); replaced atomically.
    static void Write(const std::filesystem::path& path,
                      const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& assets);

private:
    struct Entry {
        std::size_t offset;
        std::size_t size;
    };
    std::filesystem::path path_;
    std::vector<std::uint8_t> bytes_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
