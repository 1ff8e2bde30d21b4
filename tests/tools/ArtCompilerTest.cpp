// The art compiler on small sources: compiled sprites hold exactly the pixels of their grids
// (through palettes, recolours and frames), land in the engine's atlas format without bleeding,
// and every fault in a source stops it with its file and line.
#include "tools/artc/ArtCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "tests/tools/AtlasFacts.h"
#include "tools/artc/ArtError.h"

namespace {

namespace fs = std::filesystem;
using artc::ArtCompiler;
using Sources = std::vector<std::pair<std::string, std::string>>;

// Autumn restates only g and takes the other colours from Field, so a recolour into it shows
// whether inheritance works. The half see-through y checks that alpha reaches the atlas unchanged.
const char* const kPalettes = R"(; the colours of the fixtures
palette Field
  .  transparent
  k  #1b1423        ; outline
  g  #3f8a3a
  G  #6cbf4a
  o  #c08030
  y  #f2d45c80      ; half see-through
end

palette Autumn extends Field
  g  #a03020
end
)";

// Sorted after Tools.art would be, but recolours resolve once every file is read.
const char* const kCrops = R"(atlas Crops
use Field

sprite Sprout pivot 2 0.5
  .g..
  gGg.
  kkkk
end
recolor Ripe from Sprout map g>o
recolor Fall from Sprout palette Autumn pivot 0 3
recolor Dry from Fall map G>o

sprite Wave frames 2
    gk
    ---
    kg
end
recolor Ember from Wave frames 2 palette Autumn
recolor Spark from Wave_1 map k>y

ppu 32
sprite Seed
y
end
)";

// The two mappings overlap on purpose. Each pixel is mapped once from its original letter, so the
// row gGg. becomes GyG.; applying them one after the other in the order g>G, G>y would turn the
// new G into y as well. The base sprite also lives in another atlas.
const char* const kTools = R"(atlas Tools
recolor Stub from Sprout map G>y g>G
)";

// Tools.art is handed over before Crops.art, so its recolour names a sprite that has not been read
// yet and must be resolved after the last file.
Sources Fixture() { return {{"Palette.art", kPalettes}, {"Tools.art", kTools}, {"Crops.art", kCrops}}; }

// These values are written out by hand from the palette text rather than read through the
// compiler, so a parsing fault cannot hide in both sides of the comparison.
std::map<char, artc::Rgba> Colours(bool autumn) {
    std::map<char, artc::Rgba> c = {{'.', {0, 0, 0, 0}},       {'k', {0x1b, 0x14, 0x23, 255}}, {'g', {0x3f, 0x8a, 0x3a, 255}},
                                    {'G', {0x6c, 0xbf, 0x4a, 255}}, {'o', {0xc0, 0x80, 0x30, 255}}, {'y', {0xf2, 0xd4, 0x5c, 0x80}}};
    if (autumn) c['g'] = {0xa0, 0x30, 0x20, 255};
    return c;
}

// One sprite as it should come out of the atlas, with its mappings already applied to the letters.
// The palette stays a separate flag, because the same letters stand for different colours in Field
// and Autumn.
struct Expected {
    std::string atlas;
    std::string name;
    std::vector<std::string> rows;  // as drawn, top row first
    bool autumn;
    // Measured in pixels, not as a fraction of the size. A sprite with no pivot in its source gets
    // its centre: (1, 0.5) for a frame two wide and one high.
    engine::Vec2 pivot;
    float ppu;
};

// The table lists every sprite the fixture yields, and its length serves as the expected count, so
// a new sprite in the sources needs a row here. Frames get the suffixes _0 and _1, while a
// recolour of a single frame, such as Spark from Wave_1, keeps its plain name.
const Expected kExpected[] = {
    {"Crops", "Sprout", {".g..", "gGg.", "kkkk"}, false, {2, 0.5f}, 16},
    {"Crops", "Ripe", {".o..", "oGo.", "kkkk"}, false, {2, 0.5f}, 16},
    {"Crops", "Fall", {".g..", "gGg.", "kkkk"}, true, {0, 3}, 16},
    {"Crops", "Dry", {".g..", "gog.", "kkkk"}, true, {0, 3}, 16},  // a recolour of a recolour keeps its palette and pivot
    {"Crops", "Wave_0", {"gk"}, false, {1, 0.5f}, 16},
    {"Crops", "Wave_1", {"kg"}, false, {1, 0.5f}, 16},
    {"Crops", "Ember_0", {"gk"}, true, {1, 0.5f}, 16},
    {"Crops", "Ember_1", {"kg"}, true, {1, 0.5f}, 16},
    {"Crops", "Spark", {"yg"}, false, {1, 0.5f}, 16},
    {"Crops", "Seed", {"y"}, false, {0.5f, 0.5f}, 32},
    {"Tools", "Stub", {".G..", "GyG.", "kkkk"}, false, {2, 0.5f}, 16},
};

// A scratch folder that lives as long as the object. Cleaning up in the destructor means it is
// also removed when a failed ASSERT leaves the test early. It must be created inside a running
// test, because the folder takes that test's name and there is no current test outside one.
class TempDir {
public:
    // The process id together with the test name keeps tests running in parallel processes out of
    // each other's folders.
    TempDir() : path_(fs::temp_directory_path() / ("tillfolk-artc-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // A run that was killed may have left a folder under the same name, and stale atlases in
        // it would spoil the checks.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The path under test is the whole one: text is compiled, written to disk, loaded back by the
// engine's own loader and compared pixel by pixel with the hand-made table.
TEST(ArtCompiler, CompiledSpritesHoldThePixelsOfTheirGridsInTheEnginesAtlasFormat) {
    TempDir dir;
    const artc::CompiledArt art = ArtCompiler::CompileTexts(Fixture());
    // The loop below looks up known names, so it would not notice an extra sprite; this count
    // does.
    EXPECT_EQ(art.spriteCount(), static_cast<int>(std::size(kExpected)));
    ArtCompiler::Write(art, dir.path() / "Atlases", dir.path() / "review");

    std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> atlases;
    for (const char* name : {"Crops", "Tools"}) {
        atlases[name] = engine::SpriteAtlas::LoadFromFile(dir.path() / "Atlases" / (std::string(name) + ".json"));
        EXPECT_EQ(atlases[name]->sprites().front()->texture()->filterMode(), engine::FilterMode::Point);
        EXPECT_EQ(AtlasFaults(*atlases[name]), std::vector<std::string>{}) << name;
    }
    // Equal totals show that no sprite was lost or doubled between the compiled art and the files
    // loaded back.
    EXPECT_EQ(atlases["Crops"]->spriteCount() + atlases["Tools"]->spriteCount(), art.spriteCount());
    EXPECT_EQ(atlases["Crops"]->Find("Wave"), nullptr) << "a framed sprite is only its frames";
    EXPECT_EQ(atlases["Crops"]->Find("Ember"), nullptr);

    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const engine::SpritePtr s = atlases[e.atlas]->Find(e.name);
        ASSERT_NE(s, nullptr);
        const int h = static_cast<int>(e.rows.size()), w = static_cast<int>(e.rows[0].size());
        // A wrong size stops the test here, before the loops use the expected width and height to
        // index the texture.
        ASSERT_EQ(s->rect().width, w);
        ASSERT_EQ(s->rect().height, h);
        EXPECT_EQ(s->pivot(), e.pivot);
        EXPECT_EQ(s->pixelsPerUnit(), e.ppu);
        const auto colours = Colours(e.autumn);
        const engine::Texture2D& t = *s->texture();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Texture rows count from the bottom, grid rows from the top.
                const int tx = static_cast<int>(s->rect().x) + x, ty = static_cast<int>(s->rect().y) + (h - 1 - y);
                // Four bytes per pixel, rows laid end to end. For Sprout, three rows high, the top
                // grid row 0 is read from texture row rect.y + 2 and the bottom row 2 from rect.y.
                const std::uint8_t* p = &t.data()[(static_cast<std::size_t>(ty) * t.width() + tx) * 4];
                const artc::Rgba want = colours.at(e.rows[y][x]);
                EXPECT_EQ((artc::Rgba{p[0], p[1], p[2], p[3]}), want) << "row " << y << " column " << x;
            }
    }
}

// Counting one colour checks the scale without knowing where the sheet places its sprites.
TEST(ArtCompiler, TheContactSheetShowsEverySpriteEnlargedFourTimes) {
    TempDir dir;
    ArtCompiler::Write(ArtCompiler::CompileTexts(Fixture()), dir.path() / "Atlases", dir.path() / "review");
    const auto sheet = engine::Texture2D::LoadPNG(dir.path() / "review" / "Crops.contact.png");
    // The outline colour is used by no part of the sheet but the sprites: each of its pixels
    // in the Crops sprites shows as a 4 x 4 block.
    int outlinePixels = 0;
    for (const Expected& e : kExpected)
        if (e.atlas == "Crops")
            for (const std::string& row : e.rows) outlinePixels += static_cast<int>(std::count(row.begin(), row.end(), 'k'));
    int shown = 0;
    const auto bytes = sheet->data();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
        shown += bytes[i] == 0x1b && bytes[i + 1] == 0x14 && bytes[i + 2] == 0x23 && bytes[i + 3] == 255;
    // The Crops rows hold 20 outline letters: four in each of the four Sprout shapes and one in
    // each of the four Wave and Ember frames. At 16 pixels apiece the sheet must show 320.
    EXPECT_EQ(shown, outlinePixels * 16);
}

TEST(ArtCompiler, ARunReplacesTheAtlasesOfTheRunBefore) {
    TempDir dir;
    const fs::path atlases = dir.path() / "Atlases", review = dir.path() / "review";
    ArtCompiler::Write(ArtCompiler::CompileTexts(Fixture()), atlases, review);
    // A foreign file in the output folder shows that the next run removes its own old output and
    // not whatever it finds there.
    std::ofstream(atlases / "README.txt") << "not ours";
    // Without this check, the later absence of the file could merely mean that it was never
    // written.
    ASSERT_TRUE(fs::exists(atlases / "Tools.png"));

    // The Tools atlas is gone from the sources: its files go too.
    ArtCompiler::Write(ArtCompiler::CompileTexts({{"Palette.art", kPalettes}, {"Crops.art", kCrops}}), atlases, review);
    for (const fs::path& gone : {atlases / "Tools.png", atlases / "Tools.json", review / "Tools.contact.png"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    for (const fs::path& kept : {atlases / "Crops.png", atlases / "Crops.json", review / "Crops.contact.png", atlases / "README.txt"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
}

// Each case is a small source with one fault, and the error must name the file, the line and the
// reason. A fault in a row is reported at that row; one that concerns the block as a whole, such
// as a missing end or a wrong frame count, at the line that opens it.
TEST(ArtCompiler, EverySourceFaultStopsTheBuildWithItsFileAndLine) {
    const std::string pal = "palette P\n  .  transparent\n  k  #000000\nend\n";
    const std::string head = "atlas A\nuse P\n";
    struct Case {
        std::string source;  // case.art, read after P.art
        int line;
        // A part of the message is enough; the check searches for it within the reason.
        std::string reason;
        // Used for names that clash across files: being read first, this file holds the first use,
        // and the fault falls on case.art.
        std::string other = "";  // a third file, other.art, read before case.art
    };
    const Case cases[] = {
        {head + "sprite S\n  ..\n  .z\nend\n", 5, "unknown palette character 'z' at column 4"},
        {head + "sprite S\n  ..\n  ...\nend\n", 5, "rows of unequal length"},
        {head + "sprite S\n  ..\nend\n", 3, "repeated sprite name 'S' (first at other.art:3)", head + "sprite S\n  k\nend\n"},
        {head + "sprite W_1\n  ..\nend\n", 3, "repeated sprite name 'W_1' (first at other.art:3)",
         head + "sprite W frames 2\n  k\n  ---\n  k\nend\n"},
        {head + "sprite S pivot 3 0\n  ..\nend\n", 3, "pivot 3 0 lies outside sprite 'S' (2 x 1)"},
        {head + "sprite S pivot 1 -0.5\n  ..\nend\n", 3, "lies outside sprite 'S'"},
        {head + "colour S\n", 3, "unknown keyword 'colour'"},
        {head + "sprite S glow\n  ..\nend\n", 3, "unknown keyword 'glow'"},
        {head + "sprite S\n  ..\n", 3, "sprite 'S' has no 'end'"},
        {head + "sprite S\n  ..\nsprite T\n  ..\nend\n", 3, "sprite 'S' has no 'end' before line 5"},
        {"palette Q\n  k #000000\n", 1, "palette 'Q' has no 'end'"},
        {"atlas A\nuse Nowhere\nsprite S\n  ..\nend\n", 2, "unknown palette 'Nowhere'"},
        {"palette Q extends Nowhere\nend\n", 1, "unknown palette 'Nowhere'"},
        {"palette Q extends R\nend\npalette R extends Q\nend\n", 1, "palette 'Q' extends itself"},
        {head + "sprite S frames 2\n  ..\n  ---\n  ..\n  ..\nend\n", 6, "frames of unequal size"},
        {head + "sprite S frames 2\n  ..\n  ---\n  ...\nend\n", 6, "frames of unequal size"},
        {head + "sprite S frames 3\n  ..\n  ---\n  ..\nend\n", 3, "wrong frame count: sprite 'S' says frames 3 but has 2"},
        {"palette P\nend\n", 1, "repeated palette name 'P' (first at P.art:1)"},
        {"palette Q\n  k #000000\n  k #ffffff\nend\n", 3, "repeated palette character 'k'"},
        {"palette Q\n  k #00000\nend\n", 2, "malformed colour '#00000'"},
        {"palette Q\n  k red\nend\n", 2, "malformed colour 'red'"},
        {"palette Q\n  k #0000zz\nend\n", 2, "malformed colour '#0000zz'"},
        {head + "recolor T from Nothing\n", 3, "unknown base sprite 'Nothing'"},
        {head + "sprite S\n  k.\nend\nrecolor T from S map k>q\n", 6, "character 'q' (mapped from 'k') at row 1, column 1 of 'S' is not in palette 'P'"},
        {head + "recolor T from U\nrecolor U from T\n", 3, "recolour cycle: 'T' is built from itself"},
        {head + "sprite S frames 2\n  k\n  ---\n  k\nend\nrecolor T from S frames 3\n", 8, "says frames 3 but base 'S' has 2 frames"},
        {head + "sprite S\n    ..\n   ..\nend\n", 5, "row is indented less than the first row"},
        {head + "sprite S\n  ..\n\n  ..\nend\n", 5, "blank line inside sprite 'S'"},
        {"atlas A\nsprite S\n  ..\nend\n", 2, "a sprite needs 'use' before it"},
        {"use P\nsprite S\n  ..\nend\n", 2, "a sprite needs 'atlas' before it"},
        {"atlas ../A\n", 1, "atlas name '../A' must be letters"},
        {head + "ppu 0\n", 3, "ppu must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Sources sources = {{"P.art", pal}};
        if (!c.other.empty()) sources.emplace_back("other.art", c.other);
        sources.emplace_back("case.art", c.source);
        try {
            ArtCompiler::CompileTexts(sources);
            // This records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "was accepted";
        } catch (const artc::ArtError& e) {
            EXPECT_EQ(e.file(), "case.art") << e.what();
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the file and line.
            EXPECT_EQ(std::string(e.what()).rfind("case.art:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

// The source mixes these forms in one text. The palette uses # as a drawing letter, so a comment
// can start only with a semicolon, and the note between the rows must not count as a row.
TEST(ArtCompiler, AcceptsTheFormsTheFormatAllows) {
    // Comments in grids and after rows, a byte order mark, Windows line ends, tabs, '#' as a
    // palette character and a last line with no line end.
    const std::string source =
        "\xEF\xBB\xBF; colours\r\npalette Q   ; trailing\r\n  # #ff0000\r\n  - transparent\r\nend\r\n"
        "atlas A\r\nuse Q\r\nsprite S pivot 0 0\r\n\t#-\t\r\n  ; a note inside the grid\r\n\t-#  ; and after a row\r\nend";
    const artc::CompiledArt art = ArtCompiler::CompileTexts({{"a.art", source}});
    ASSERT_EQ(art.atlases.size(), 1u);
    ASSERT_EQ(art.atlases[0].sprites.size(), 1u);
    const artc::ArtImage& img = art.atlases[0].sprites[0].sprite.image;
    // The size is settled first because the pixel reads below rely on it. A height of 2 also
    // proves that the note was skipped.
    ASSERT_EQ(img.width(), 2);
    ASSERT_EQ(img.height(), 2);
    EXPECT_EQ(img.at(0, 0), (artc::Rgba{255, 0, 0, 255}));
    // A default colour equals a transparent pixel. The grid is #- over -#, so this being clear and
    // (0, 0) red shows that image rows count from the top.
    EXPECT_EQ(img.at(1, 0), (artc::Rgba{}));
    EXPECT_EQ(img.at(1, 1), (artc::Rgba{255, 0, 0, 255}));
}

}  // namespace
