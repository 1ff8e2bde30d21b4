/*
 * Checks the path from pixels to named sprites: textures, sprites cut from them, atlases read from
 * a JSON file with a PNG beside it, and the registry that finds sprites by name. File tests write
 * their input into a temporary folder and load it back. The registry is one global object, so its
 * tests clear it before and after. A lookup that fails there gives a placeholder and a warning,
 * while malformed input throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/platform/App.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// A PNG of width x height whose top row is red and the rest blue (PNG rows run top-down).
void WritePng(const std::filesystem::path& file, int width, int height) {
    // Four bytes per pixel in rows without padding, so pixel (x, y) starts at (y * width + x) * 4.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            p[0] = y == 0 ? 255 : 0;
            p[1] = 0;
            p[2] = y == 0 ? 0 : 255;
            p[3] = 255;
        }
    png_image image;
    // The libpng simplified interface expects a zeroed structure with the version set before it is
    // used.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zero stride tells libpng that the rows are tightly packed. A failed ASSERT returns from
    // this helper only, so the calling test goes on and fails again when it loads the file.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) << image.message;
}

// Gives a test an empty folder and deletes it with its contents at the end of the scope. The
// folder name uses the running test's name, so an object of this type can only be made while a
// test is running.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("tillfolk-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, so old files cannot
        // mix with the new ones.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line reads it.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

// Clears the shared registry on both sides of a test, so atlases, placeholders and listeners do
// not carry over. App is reset as well because a test here changes the generated content path.
struct RegistryFixture : ::testing::Test {
    SpriteRegistry& registry = SpriteRegistry::Global();
    RegistryFixture() { registry.Clear(); }
    ~RegistryFixture() override {
        registry.Clear();
        App::Reset();
    }
};

}  // namespace

TEST(Sprite, BoundsAndPivotOfA16x32SpriteAt16PixelsPerUnit) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    // The pivot is counted in pixels from the corner of the rect, not of the texture: x 8 is the
    // middle of the sprite although the rect starts at 16. The bounds centre is ((8 - 8) / 16, (16
    // - 0) / 16), which is (0, 1).
    const SpritePtr s = Sprite::Create("tree", texture, Rect(16, 0, 16, 32), Vec2(8, 0), 16);
    EXPECT_EQ(s->rect(), Rect(16, 0, 16, 32));
    EXPECT_EQ(s->pivot(), Vec2(8, 0));
    EXPECT_EQ(s->pixelsPerUnit(), 16.0f);
    EXPECT_EQ(s->bounds().size(), Vec3(1, 2, 0));
    EXPECT_EQ(s->bounds().extents, Vec3(0.5f, 1, 0)) << "half height 1";
    EXPECT_EQ(s->bounds().center, Vec3(0, 1, 0)) << "pivot at the bottom middle";
    EXPECT_EQ(s->bounds().min(), Vec3(-0.5f, 0, 0));
    EXPECT_EQ(s->bounds().max(), Vec3(0.5f, 2, 0));
    EXPECT_EQ(s->pivot().y / 16.0f, 0.0f);

    const SpritePtr corner = Sprite::Create("corner", texture, Rect(0, 0, 16, 32), Vec2(0, 32), 16);
    // With the pivot at (0, 32) the centre is ((8 - 0) / 16, (16 - 32) / 16), which is (0.5, -1).
    EXPECT_EQ(corner->bounds().center, Vec3(0.5f, -1, 0)) << "pivot at the top-left";
}

TEST(Sprite, SpritesAreComparedByIdentity) {
    auto texture = std::make_shared<Texture2D>(16, 16);
    const SpritePtr a = Sprite::Create("same", texture, Rect(0, 0, 16, 16), Vec2(8, 8), 16);
    const SpritePtr b = Sprite::Create("same", texture, Rect(0, 0, 16, 16), Vec2(8, 8), 16);
    // Equal arguments still make two sprites, so code that wants the same sprite has to keep the
    // pointer.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, SpritePtr(a));
}

TEST(Sprite, BadRectsAndScalesAreRefusedByName) {
    auto texture = std::make_shared<Texture2D>(32, 32);
    // In order: a rect that reaches x 48 in a 32 pixel texture, a negative start, a zero width,
    // and scales of zero and below.
    struct Case {
        Rect rect;
        float ppu;
    } cases[] = {{{16, 16, 32, 8}, 16}, {{-1, 0, 8, 8}, 16}, {{0, 0, 0, 8}, 16}, {{0, 0, 8, 8}, 0}, {{0, 0, 8, 8}, -4}};
    for (const auto& c : cases) {
        try {
            Sprite::Create("broken", texture, c.rect, Vec2(0, 0), c.ppu);
            ADD_FAILURE() << ToText(c.rect) << " at " << c.ppu << " was accepted";
        } catch (const std::invalid_argument& e) {
            // The message has to quote the sprite's name, so that a bad entry can be found among
            // many.
            EXPECT_NE(std::string(e.what()).find("'broken'"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Sprite::Create("none", nullptr, Rect(0, 0, 1, 1), Vec2(0, 0)), std::invalid_argument);
}

TEST(Texture2D, R8StoresRedRoundedToAByteAndStaysReadable) {
    Texture2D mask(256, 144, TextureFormat::R8);
    mask.SetFilterMode(FilterMode::Point);
    EXPECT_EQ(mask.bytesPerPixel(), 1);
    EXPECT_EQ(mask.data().size(), 256u * 144u);
    mask.SetPixel(3, 4, Color(0.5f, 0.9f, 0.9f, 0.1f));
    // Values outside 0 to 1 are clamped before they are stored: 2 becomes byte 255 and -1 becomes
    // 0, rather than wrapping round.
    mask.SetPixel(255, 143, Color(2.0f, 0, 0, 1));
    mask.SetPixel(0, 0, Color(-1.0f, 0, 0, 1));
    EXPECT_EQ(mask.data()[4 * 256 + 3], 128) << "0.5 * 255 = 127.5 rounds to 128";
    // One channel is kept, so green and blue read back as 0 and alpha as 1, whatever was passed
    // in.
    EXPECT_EQ(mask.GetPixel(3, 4), Color(128 / 255.0f, 0, 0, 1));
    EXPECT_EQ(mask.GetPixel(255, 143).r, 1.0f);
    EXPECT_EQ(mask.GetPixel(0, 0).r, 0.0f);

    const auto before = mask.version();
    mask.Apply();
    // The version is only required to grow with Apply, not to go up by one.
    EXPECT_GT(mask.version(), before);
    EXPECT_EQ(mask.GetPixel(3, 4).r, 128 / 255.0f) << "pixels stay readable after Apply";

    // Valid x runs from 0 to 255, so 256 is the first value outside. Both access methods throw
    // instead of clamping the coordinate.
    EXPECT_THROW(mask.SetPixel(256, 0, Color::white()), std::out_of_range);
    EXPECT_THROW(mask.GetPixel(0, -1), std::out_of_range);
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
}

TEST(Texture2D, SetPixelsTakesRowsFromTheBottomAndChecksTheCount) {
    Texture2D t(2, 2);
    const std::vector<Color> colors{Color::red(), Color::green(), Color::blue(), Color::white()};
    t.SetPixels(colors);
    // Pixel (x, y) is entry y * width + x, so (1, 0) is entry 1 and (0, 1) is entry 2, the start
    // of the second row from the bottom.
    EXPECT_EQ(t.GetPixel(1, 0), Color::green());
    EXPECT_EQ(t.GetPixel(0, 1), Color::blue());
    EXPECT_EQ(t.GetPixels(), colors);
    EXPECT_THROW(t.SetPixels(std::vector<Color>(3)), std::invalid_argument);
}

TEST(Texture2D, SetPixelDataTakesTheRawBytesAndChecksTheirCount) {
    Texture2D t(3, 2, TextureFormat::R8);
    // Six bytes for 3 x 2 pixels at one byte each. Pixel (0, 1) reads byte 3, which is 128, and
    // pixel (2, 1) reads byte 5.
    const std::vector<std::uint8_t> bytes{0, 255, 0, 128, 0, 0};
    t.SetPixelData(bytes);
    EXPECT_EQ(t.GetPixel(1, 0).r, 1.0f);
    EXPECT_EQ(t.GetPixel(0, 1).r, 128 / 255.0f);
    EXPECT_EQ(t.GetPixel(2, 1).r, 0.0f);
    EXPECT_THROW(t.SetPixelData(std::vector<std::uint8_t>(5)), std::invalid_argument);
    Texture2D rgba(1, 1);
    // The required length depends on the format: one RGBA8 pixel takes four bytes, so a single
    // byte is refused.
    EXPECT_THROW(rgba.SetPixelData(std::vector<std::uint8_t>(1)), std::invalid_argument);
    rgba.SetPixelData(std::vector<std::uint8_t>{10, 20, 30, 255});
    EXPECT_EQ(rgba.GetPixel(0, 0).a, 1.0f);
}

TEST(Texture2D, PngLoadsWithRowZeroAtTheBottom) {
    TempFolder dir;
    WritePng(dir.path / "strip.png", 3, 4);
    const auto t = Texture2D::LoadPNG(dir.path / "strip.png");
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 4);
    EXPECT_EQ(t->name(), "strip");
    EXPECT_EQ(t->format(), TextureFormat::RGBA8);
    // PNG rows run downwards and texture rows upwards, so image row 0 lands at y = 4 - 1 - 0 = 3.
    // Without the flip the red row would be at y 0.
    EXPECT_EQ(t->GetPixel(1, 3), Color::red()) << "the image's top row is the texture's last";
    EXPECT_EQ(t->GetPixel(1, 0), Color::blue());

    dir.Write("fake.png", "not a png at all");
    EXPECT_THROW(Texture2D::LoadPNG(dir.path / "fake.png"), std::runtime_error);
    // A missing file and an unreadable one give the same exception type, and the message must name
    // the file.
    try {
        Texture2D::LoadPNG(dir.path / "missing.png");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos) << e.what();
    }
}

TEST_F(RegistryFixture, AtlasFileGivesSpritesByNameWithDefaults) {
    TempFolder dir;
    WritePng(dir.path / "farm.png", 32, 32);
    // Soil leaves out the pivot and the scale, tree gives its own pivot, and big overrides the
    // file's 16 pixels per unit with 32. No image is named: farm.png is found by the name it
    // shares with the JSON file.
    dir.Write("farm.json", R"({"pixelsPerUnit": 16, "sprites": [
        {"name": "soil", "rect": [0, 0, 16, 16]},
        {"name": "tree", "rect": [16, 0, 16, 32], "pivot": [8, 0]},
        {"name": "big", "rect": [0, 16, 16, 16], "pixelsPerUnit": 32}]})");
    const auto atlas = SpriteAtlas::LoadFromFile(dir.path / "farm.json");
    EXPECT_EQ(atlas->name(), "farm");
    ASSERT_EQ(atlas->spriteCount(), 3);
    EXPECT_EQ(atlas->sprites()[1]->name(), "tree");
    EXPECT_EQ(atlas->Find("soil")->pivot(), Vec2(8, 8)) << "default pivot: the rect centre";
    EXPECT_EQ(atlas->Find("tree")->bounds().center, Vec3(0, 1, 0));
    EXPECT_EQ(atlas->Find("big")->pixelsPerUnit(), 32.0f);
    // The file sets no filter, so Point is the default.
    EXPECT_EQ(atlas->Find("soil")->texture()->filterMode(), FilterMode::Point);
    EXPECT_EQ(atlas->Find("nothing"), nullptr);
}

TEST_F(RegistryFixture, BadAtlasFilesNameTheFileAndTheField) {
    TempFolder dir;
    // The image is valid, so the failures below come from the JSON alone. The rect in the
    // "outside" case ends at 8 + 16 = 24 in a 16 pixel image.
    WritePng(dir.path / "bad.png", 16, 16);
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {R"({"sprites": 3})", "sprites"},
        {R"({"sprites": [{"rect": [0, 0, 8, 8]}]})", "sprites[0].name"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8]}]})", "sprites[0].rect"},
        {R"({"sprites": [{"name": "a", "rect": [8, 8, 16, 16]}]})", "outside"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "a", "rect": [0, 0, 8, 8]}]})", "already has"},
        {R"({"filter": "Fuzzy", "sprites": []})", "filter"},
    };
    for (const auto& c : cases) {
        dir.Write("bad.json", c.json);
        try {
            SpriteAtlas::LoadFromFile(dir.path / "bad.json");
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
}

TEST_F(RegistryFixture, MissingSpriteNameGivesOneNamedPlaceholderAndOneWarning) {
    LogCapture log;
    const SpritePtr first = registry.GetSprite("Carrot_Stage3");
    const SpritePtr again = registry.GetSprite("Carrot_Stage3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again) << "one placeholder per name";
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first->name(), "Carrot_Stage3");
    EXPECT_EQ(first->pixelsPerUnit(), 16.0f);
    EXPECT_EQ(first->bounds().size(), Vec3(1, 1, 0)) << "a plain one-unit quad";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Carrot_Stage3"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    SpriteAtlas atlas("loose");
    // This atlas is empty and was not added to the registry. Its GetSprite still falls back to the
    // shared placeholder without a second warning, whereas Find would return null.
    EXPECT_EQ(atlas.GetSprite("Carrot_Stage3"), first) << "atlases share the registry's placeholders";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RegistryFixture, LoadsAtlasesFromTheGeneratedContentFolderByName) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path / "Atlases");
    WritePng(dir.path / "Atlases" / "items.png", 16, 16);
    std::ofstream(dir.path / "Atlases" / "items.json") << R"({"sprites": [{"name": "Apple", "rect": [0, 0, 16, 16]}]})";
    WritePng(dir.path / "Atlases" / "broken.png", 16, 16);
    std::ofstream(dir.path / "Atlases" / "broken.json") << "[";
    // LoadAtlas looks in the Atlases folder below this path, so the path must be set before the
    // first load by name.
    App::SetGeneratedContentPath(dir.path.string());

    const auto items = registry.LoadAtlas("items");
    EXPECT_EQ(registry.LoadAtlas("items"), items) << "loaded once";
    EXPECT_EQ(registry.GetSprite("Apple"), items->Find("Apple"));
    try {
        registry.LoadAtlas("nowhere");
        ADD_FAILURE() << "a missing atlas was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'nowhere'"), std::string::npos) << "the error names the atlas: " << e.what();
    }
    // A name with a path separator, an empty one or ".." is rejected as a bad argument. That is a
    // different exception from the one for a well-formed name with no atlas behind it.
    for (const char* name : {"../items", "a/b", "", ".."})
        EXPECT_THROW(registry.LoadAtlas(name), std::invalid_argument) << name;

    // Empties the registry so that the next call has to read the folder again. Of the two atlases
    // there, items counts and broken is logged and passed over, which makes 1.
    registry.Clear();
    LogCapture log;
    EXPECT_EQ(registry.LoadAllAtlases(), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "broken.json"));
    EXPECT_FALSE(registry.FindSprite("Apple")->isPlaceholder());
}

TEST_F(RegistryFixture, AnAtlasWithAnUnreadableImageIsAnErrorNamingItAndItsSpritesShowPlaceholders) {
    TempFolder dir;
    std::ofstream(dir.path / "Crops.json") << R"({"sprites": [{"name": "Turnip", "rect": [0, 0, 16, 16]}]})";
    std::ofstream(dir.path / "Crops.png") << "not a picture";
    WritePng(dir.path / "Tools.png", 16, 16);
    std::ofstream(dir.path / "Tools.json") << R"({"sprites": [{"name": "Hoe", "rect": [0, 0, 16, 16]}]})";

    LogCapture log;
    // A folder passed in is searched directly, without the Atlases subfolder. A failed image drops
    // the whole Crops atlas, so Turnip becomes an unknown name.
    EXPECT_EQ(registry.LoadAllAtlases(dir.path), 1) << "the game goes on with the atlases that load";
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, (dir.path / "Crops.png").string()));
    EXPECT_FALSE(registry.GetSprite("Hoe")->isPlaceholder());
    EXPECT_TRUE(registry.GetSprite("Turnip")->isPlaceholder());
    // The repeated lookup is there for the count below: the second one must not warn again.
    EXPECT_TRUE(registry.GetSprite("Turnip")->isPlaceholder());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one warning for the missing sprite";
}

TEST_F(RegistryFixture, LateBoundAtlasIsRequestedOncePerTagWhenFirstNeeded) {
    auto texture = std::make_shared<Texture2D>(16, 16);
    auto late = std::make_shared<SpriteAtlas>("MainAtlas");
    late->Add(Sprite::Create("Chicken", texture, Rect(0, 0, 16, 16), Vec2(8, 8), 16));
    // Declares only the tag. A lookup that finds no sprite then raises the request and, once the
    // listener has handed over the atlas, looks again.
    registry.AddLateBoundAtlas("MainAtlas");

    std::vector<std::string> requests;
    const auto id = registry.SubscribeAtlasRequested([&](const std::string& tag, const SpriteRegistry::AtlasCallback& cb) {
        requests.push_back(tag);
        // Answers before the handler returns, so the GetSprite call that raised the request can
        // already return the real sprite.
        cb(late);
    });
    EXPECT_TRUE(requests.empty()) << "nothing asked before a sprite is needed";
    EXPECT_EQ(registry.GetSprite("Chicken"), late->Find("Chicken"));
    EXPECT_EQ(requests, std::vector<std::string>{"MainAtlas"});
    EXPECT_TRUE(registry.WasAtlasRequested("MainAtlas"));

    LogCapture log;
    EXPECT_TRUE(registry.GetSprite("Cow")->isPlaceholder());
    EXPECT_EQ(requests.size(), 1u) << "a tag is requested once";

    registry.UnsubscribeAtlasRequested(id);
    EXPECT_FALSE(registry.RaiseAtlasRequested("Other")) << "nobody listens any more";
    // A request that reached no listener is not marked as made.
    EXPECT_FALSE(registry.WasAtlasRequested("Other"));
}

TEST_F(RegistryFixture, AtlasHandedOverLaterResolvesLaterLookups) {
    auto texture = std::make_shared<Texture2D>(16, 16);
    auto late = std::make_shared<SpriteAtlas>("Bundle");
    late->Add(Sprite::Create("Duck", texture, Rect(0, 0, 16, 16), Vec2(8, 8), 16));
    registry.AddLateBoundAtlas("Bundle");
    SpriteRegistry::AtlasCallback pending;
    registry.SubscribeAtlasRequested(
        [&](const std::string&, const SpriteRegistry::AtlasCallback& cb) { pending = cb; });

    LogCapture log;
    EXPECT_TRUE(registry.GetSprite("Duck")->isPlaceholder()) << "still loading: the placeholder shows";
    ASSERT_TRUE(pending);
    pending(late);
    // The name already has a placeholder from the earlier lookup. The real sprite must win over it
    // once the atlas has arrived.
    EXPECT_EQ(registry.GetSprite("Duck"), late->Find("Duck"));
}
