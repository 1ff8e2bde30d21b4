/*
 * Takes art sources through parsing, resolution and packing to files on disk. Compile and
 * CompileTexts fill one ArtBook from their sources before Pack resolves it, so sprites can refer
 * across files. Pack groups the sprites by atlas, Encode turns the packed atlases into PNG and
 * JSON bytes in memory, and Write stores those and then clears out files of earlier runs.
 */
#include "tools/artc/ArtCompiler.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <system_error>

#include "tools/artc/ArtParser.h"
#include "tools/artc/ContactSheet.h"
#include "tools/artc/PngWriter.h"

namespace artc {

namespace fs = std::filesystem;

namespace {

// The map sorts atlases by name, so their order does not depend on which sprite comes first;
// within an atlas the sprites reach the packer in source order.
CompiledArt Pack(const ArtBook& book) {
    std::map<std::string, std::vector<ArtSprite>> byAtlas;
    for (ArtSprite& s : book.Resolve()) {
        // A copy, so the key does not depend on the sprite that is moved away next.
        std::string atlas = s.atlas;
        byAtlas[atlas].push_back(std::move(s));
    }
    CompiledArt art;
    for (auto& [name, sprites] : byAtlas) art.atlases.push_back(AtlasPacker::Pack(name, std::move(sprites)));
    return art;
}

// Binary mode hands the bytes to the parser unchanged, line endings included.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes beside the target and renames over it, so a failed write leaves the old file in place.
// The temporary name is in the same folder, which keeps the rename within one file system.
void WriteWhole(const fs::path& file, const void* data, std::size_t size) {
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closed before the check because buffered data may fail only when flushed. The same check
        // catches a file that could not be opened.
        out.close();
        if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) throw std::runtime_error(file.string() + ": cannot be written: " + ec.message());
}

// Removes what an earlier run made that this one did not.
void RemoveStale(const fs::path& dir, const std::set<fs::path>& keep, bool (*ours)(const fs::path&)) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_regular_file(ec) && ours(p) && !keep.contains(p.filename())) fs::remove(p, ec);
    }
}

// Any PNG or JSON counts as generated, so the atlas folder must hold no others worth keeping, and
// contact sheets need a different folder.
bool IsAtlasFile(const fs::path& p) { return p.extension() == ".png" || p.extension() == ".json"; }
bool IsContactSheet(const fs::path& p) {
    const std::string n = p.filename().string();
    // The suffix has 12 characters, so a name must have something before it to match.
    return n.size() > 12 && n.ends_with(".contact.png");
}

}  // namespace

// Frames count separately: a sprite of four frames adds 4.
int CompiledArt::spriteCount() const {
    int n = 0;
    for (const PackedAtlas& a : atlases) n += static_cast<int>(a.sprites.size());
    return n;
}

CompiledArt ArtCompiler::Compile(std::vector<fs::path> files) {
    // Sorted so that the result does not depend on how the caller listed the files; the order
    // decides sprite order and which of two equal names is called the first.
    std::sort(files.begin(), files.end());
    ArtBook book;
    for (const fs::path& f : files) ArtParser::Parse(ReadFile(f), f.string(), book);
    return Pack(book);
}

CompiledArt ArtCompiler::CompileTexts(const std::vector<std::pair<std::string, std::string>>& sources) {
    ArtBook book;
    for (const auto& [name, text] : sources) ArtParser::Parse(text, name, book);
    return Pack(book);
}

// The 16 in the header is the default for its sprites and must change together with the comparison
// below, which writes a sprite's own scale only where it differs.
std::string ArtCompiler::AtlasJson(const PackedAtlas& atlas) {
    // One sprite a line, so the file reads well.
    std::string out = "{\"pixelsPerUnit\": 16, \"filter\": \"Point\", \"sprites\": [";
    for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
        const PlacedSprite& p = atlas.sprites[i];
        const ArtImage& img = p.sprite.image;
        nlohmann::ordered_json e;
        e["name"] = p.sprite.name;
        // The engine counts rows from the bottom.
        e["rect"] = {p.x, atlas.image.height() - p.y - img.height(), img.width(), img.height()};
        e["pivot"] = {p.sprite.pivot.x, p.sprite.pivot.y};
        if (p.sprite.pixelsPerUnit != 16.0f) e["pixelsPerUnit"] = p.sprite.pixelsPerUnit;
        out += (i == 0 ? "\n  " : ",\n  ") + e.dump();
    }
    return out + "\n]}\n";
}

std::vector<EncodedAtlas> ArtCompiler::Encode(const CompiledArt& art) {
    std::vector<EncodedAtlas> out;
    for (const PackedAtlas& a : art.atlases)
        out.push_back({a.name, PngWriter::Encode(a.image), AtlasJson(a), PngWriter::Encode(ContactSheet::Draw(a))});
    return out;
}

void ArtCompiler::Write(const CompiledArt& art, const fs::path& atlasDir, const fs::path& reviewDir) {
    for (const fs::path& dir : {atlasDir, reviewDir}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) throw std::runtime_error(dir.string() + ": cannot be made: " + ec.message());
    }
    std::set<fs::path> atlasFiles, sheets;
    // Encode finishes the whole set before the first write, so an encoding error leaves the
    // folders' files untouched.
    for (const EncodedAtlas& e : Encode(art)) {
        const fs::path png = e.name + ".png", json = e.name + ".json", sheet = e.name + ".contact.png";
        WriteWhole(atlasDir / png, e.png.data(), e.png.size());
        WriteWhole(atlasDir / json, e.json.data(), e.json.size());
        WriteWhole(reviewDir / sheet, e.contactSheet.data(), e.contactSheet.size());
        atlasFiles.insert(png);
        atlasFiles.insert(json);
        sheets.insert(sheet);
    }
    // Comes last, so that a failed write throws before old files are removed.
    RemoveStale(atlasDir, atlasFiles, IsAtlasFile);
    RemoveStale(reviewDir, sheets, IsContactSheet);
}

}  // namespace artc
