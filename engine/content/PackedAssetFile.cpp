/*
 * Reads and writes a single file that packs named blocks of bytes. The layout is an 8-byte mark, a
 * 4-byte asset count, then for each asset a 4-byte name length, the name, an 8-byte size and the
 * data, with integers little-endian. Load reads the whole file into memory and walks it with
 * Cursor, recording where each asset's data lies; LoadAsset then returns views into that memory
 * without copying. Write has to keep the field order and widths that Load reads.
 */
#include "engine/content/PackedAssetFile.h"

#include <cstring>

#include "engine/content/ContentError.h"
#include "engine/jobs/ThreadPool.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'T', 'F', 'P', 'A', 'C', 'K', '0', '1'};

// Bounds-checked reading of the file's bytes.
class Cursor {
public:
    Cursor(const std::vector<std::uint8_t>& bytes, const std::string& file) : bytes_(bytes), file_(file) {}

    // Builds the value from the lowest byte up, whatever the machine's byte order: 2C 01 00 00
    // gives 0x2C + 1 * 256 = 300. width must be at most 8.
    std::uint64_t Read(int width) {
        Need(static_cast<std::size_t>(width));
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += static_cast<std::size_t>(width);
        return v;
    }
    std::size_t Skip(std::uint64_t count) {
        // pos_ never passes the end, so the subtraction cannot wrap; testing pos_ + count instead
        // could overflow on a huge count from the file.
        if (count > bytes_.size() - pos_) Fail("the file is cut short");
        const std::size_t start = pos_;
        pos_ += static_cast<std::size_t>(count);
        return start;
    }
    std::size_t position() const { return pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    [[noreturn]] void Fail(const std::string& why) const {
        throw ContentError(file_, "", "damaged packed asset file: " + why);
    }

private:
    void Need(std::size_t n) const {
        if (n > bytes_.size() - pos_) Fail("the file is cut short");
    }
    const std::vector<std::uint8_t>& bytes_;
    const std::string& file_;
    std::size_t pos_ = 0;
};

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

Task<std::shared_ptr<const PackedAssetFile>> PackedAssetFile::LoadPackedAsync(std::filesystem::path path) {
    return ThreadPool::Shared().Run([path = std::move(path)] { return Load(path); });
}

std::shared_ptr<const PackedAssetFile> PackedAssetFile::Load(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = Files::ReadAllBytes(path);
    } catch (const std::exception& e) {
        throw ContentError(file, "", e.what());
    }
    // No bytes means a nullptr result rather than an error; a failed read has already thrown
    // above.
    if (!bytes) return nullptr;

    auto pack = std::shared_ptr<PackedAssetFile>(new PackedAssetFile());
    pack->path_ = path;
    pack->bytes_ = std::move(*bytes);
    // Created after the move because Cursor keeps references to pack->bytes_ and file, which must
    // outlive it.
    Cursor c(pack->bytes_, file);
    const std::size_t magicAt = c.Skip(sizeof kMagic);
    if (std::memcmp(pack->bytes_.data() + magicAt, kMagic, sizeof kMagic) != 0)
        c.Fail("not a packed asset file");
    const std::uint64_t count = c.Read(4);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t nameLength = c.Read(4);
        const std::size_t nameAt = c.Skip(nameLength);
        std::string name(reinterpret_cast<const char*>(pack->bytes_.data() + nameAt),
                         static_cast<std::size_t>(nameLength));
        const std::uint64_t size = c.Read(8);
        const std::size_t dataAt = c.Skip(size);
        // With one asset named "a" holding 3 bytes, dataAt is 8 + 4 + 4 + 1 + 8 = 25 and the file
        // ends at 28.
        if (!pack->entries_.emplace(std::move(name), Entry{dataAt, static_cast<std::size_t>(size)}).second)
            c.Fail("an asset name appears twice");
    }
    if (!c.AtEnd()) c.Fail("extra bytes after the last asset");
    return pack;
}

std::optional<std::span<const std::uint8_t>> PackedAssetFile::LoadAsset(std::string_view name) const {
    const auto it = entries_.find(std::string(name));
    if (it == entries_.end()) return std::nullopt;
    // The view points into bytes_, so it is valid only while the pack lives. An asset of size 0
    // gives an empty span, unlike the nullopt for an unknown name.
    return std::span<const std::uint8_t>(bytes_.data() + it->second.offset, it->second.size);
}

// Asset names must be unique, because Load refuses a file that repeats one.
void PackedAssetFile::Write(const std::filesystem::path& path,
                            const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& assets) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutLittleEndian(out, assets.size(), 4);
    for (const auto& [name, data] : assets) {
        PutLittleEndian(out, name.size(), 4);
        out.insert(out.end(), name.begin(), name.end());
        PutLittleEndian(out, data.size(), 8);
        out.insert(out.end(), data.begin(), data.end());
    }
    Files::ReplaceAtomically(path, std::span<const std::uint8_t>(out));
}

}  // namespace engine
