/*
 * Drives the switch between the pixel and the readable text style and checks what it rewrites in a
 * scene's texts: face, weight, material, size limit and alignment. The fixture tests put a manager
 * with two known fonts into a test world, hang texts beside it and call SetFontStyle, then read
 * the texts back. A text takes part if its font is one of the manager's, so a third font serves as
 * the outsider. The later tests leave the fixture and use the global font registry, which they
 * reset before and after, because what one test registers would otherwise reach the next.
 */
#include "game/interface/FontManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/render/Material.h"
#include "engine/text/BuiltinFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/RichText.h"
#include "game/interface/FontWatcher.h"
#include "game/interface/GameFonts.h"

namespace {

// The fonts and materials are held here as shared pointers, so the tests can compare by identity,
// not by name. The manager pointer is a plain one: the scene object owns the component, and it
// dangles once that object is destroyed.
struct FontFixture : ::testing::Test {
    engine::TestWorld world;
    std::shared_ptr<engine::Font> pixel = std::make_shared<engine::BuiltinFont>("Pixel");
    std::shared_ptr<engine::Font> readable = std::make_shared<engine::BuiltinFont>("Readable");
    std::shared_ptr<engine::Font> other = std::make_shared<engine::BuiltinFont>("Other");
    std::shared_ptr<engine::Material> pixelMat = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> normalMat = std::make_shared<engine::Material>();
    FontManager* fonts = nullptr;

    // The object is inactive while the component is added and filled. A manager that comes up on
    // an active object with an empty font list takes the game's own styles instead, so the list
    // has to be in place before SetActive(true).
    void SetUp() override {
        auto& o = world.scene().CreateObject("Fonts");
        o.SetActive(false);
        fonts = &o.AddComponent<FontManager>();
        fonts->availableFonts = {pixel, readable};
        fonts->pixelTextMaterial = pixelMat;
        fonts->normalTextMaterial = normalMat;
        o.SetActive(true);
    }

    // Gives the text a font and nothing more: the material stays null and the weight Regular,
    // which later checks rely on to tell a touched text from an untouched one. Without a parent
    // the text becomes a root object.
    engine::RichText& Text(std::shared_ptr<engine::Font> font, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = parent ? parent->CreateChild("Text") : world.scene().CreateObject("Text");
        auto& t = o.AddComponent<engine::RichText>();
        t.SetFont(std::move(font));
        return t;
    }
};

}  // namespace

// The limit goes 36 to 72 and back to 36 in each of three rounds. The first switch doubles it
// although the text already has the pixel font, and the repeats would show a doubling that piles
// up, such as 72 and then 144.
TEST_F(FontFixture, TheAutoSizeLimitDoublesInThePixelStyleHoweverOftenItIsSwitched) {
    auto& t = Text(pixel);
    t.SetEnableAutoSizing(true);
    t.SetFontSizeMax(36.0f);
    for (int i = 0; i < 3; ++i) {
        fonts->SetFontStyle(FontStyleQel::PixelFont, true);
        EXPECT_EQ(t.fontSizeMax(), 72.0f);
        EXPECT_EQ(t.font(), pixel);
        EXPECT_EQ(t.fontWeight(), engine::FontWeight::Regular);
        EXPECT_EQ(t.sharedMaterial(), pixelMat);
        fonts->SetFontStyle(FontStyleQel::ReadableFont, true);
        EXPECT_EQ(t.fontSizeMax(), 36.0f);
        EXPECT_EQ(t.font(), readable);
        EXPECT_EQ(t.fontWeight(), engine::FontWeight::Bold);
        EXPECT_EQ(t.sharedMaterial(), normalMat);
    }
}

// The readable style has its own pair of alignments: Geometry turns into Center across and Middle
// down. The way back has to restore Geometry on both axes, so the two mappings must stay each
// other's inverse.
TEST_F(FontFixture, AlignmentOnTheGlyphsBecomesCentredInTheReadableStyleAndBack) {
    auto& t = Text(pixel);
    t.SetHorizontalAlignment(engine::HorizontalAlignment::Geometry);
    t.SetVerticalAlignment(engine::VerticalAlignment::Geometry);
    fonts->SetFontStyle(FontStyleQel::ReadableFont, true);
    EXPECT_EQ(t.horizontalAlignment(), engine::HorizontalAlignment::Center);
    EXPECT_EQ(t.verticalAlignment(), engine::VerticalAlignment::Middle);
    fonts->SetFontStyle(FontStyleQel::PixelFont, true);
    EXPECT_EQ(t.horizontalAlignment(), engine::HorizontalAlignment::Geometry);
    EXPECT_EQ(t.verticalAlignment(), engine::VerticalAlignment::Geometry);
    // A text that does not size itself keeps its size limit.
    EXPECT_EQ(t.fontSizeMax(), engine::TextAutoSize{}.max);
}

// This font is not in availableFonts, and that alone keeps the text out. Bold and a material of
// its own are set first, so that a switch in either direction would leave a visible trace.
TEST_F(FontFixture, ATextInAForeignFontIsNeverTouched) {
    auto& t = Text(other);
    auto foreignMat = std::make_shared<engine::Material>();
    t.SetSharedMaterial(foreignMat);
    t.SetFontWeight(engine::FontWeight::Bold);
    fonts->SetFontStyle(FontStyleQel::PixelFont, true);
    fonts->SetFontStyle(FontStyleQel::ReadableFont, true);
    EXPECT_EQ(t.font(), other);
    EXPECT_EQ(t.fontWeight(), engine::FontWeight::Bold);
    EXPECT_EQ(t.sharedMaterial(), foreignMat);
}

TEST_F(FontFixture, AStyleOutsideTheListDoesNothing) {
    auto& t = Text(pixel);
    // The list has two entries, so 5 has no font behind it. No style was set before, hence
    // CurrentFont stays null, and the text keeps its null material as a sign that no part of the
    // switch ran.
    fonts->SetFontStyle(static_cast<FontStyleQel>(5), true);
    EXPECT_EQ(fonts->CurrentFont(), nullptr);
    EXPECT_EQ(t.font(), pixel);
    EXPECT_EQ(t.sharedMaterial(), nullptr);
}

TEST_F(FontFixture, InactiveTextsAreSwitchedToo) {
    auto& t = Text(pixel);
    t.object().SetActive(false);
    fonts->SetFontStyle(FontStyleQel::ReadableFont, true);
    EXPECT_EQ(t.font(), readable);
}

// Contrasts the watcher with a full switch: in the readable style SetFontStyle would also give
// Bold and the normal material, while the watcher changes the face alone. The foreign font is left
// as it is here too.
TEST_F(FontFixture, AWatchedBranchGivesNewTextsTheFontOnly) {
    fonts->SetFontStyle(FontStyleQel::ReadableFont, true);
    auto& branch = world.scene().CreateObject("List");
    branch.AddComponent<FontWatcher>();
    // This frame passes while the branch is still empty, so both texts below are additions that
    // the watcher meets later.
    world.StepFrame();
    auto& added = Text(pixel, &branch);
    auto& foreign = Text(other, &branch);
    world.StepFrame();
    EXPECT_EQ(added.font(), readable);
    EXPECT_EQ(added.fontWeight(), engine::FontWeight::Regular);  // weight waits for the next full application
    EXPECT_EQ(added.sharedMaterial(), nullptr);
    EXPECT_EQ(foreign.font(), other);
}

TEST_F(FontFixture, TheManagerIsTheInstanceUntilDestroyed) {
    EXPECT_EQ(FontManager::Instance(), fonts);
    engine::Destroy(fonts->object());
    // The instance is read after a whole frame, so the check does not depend on Destroy acting at
    // once.
    world.StepFrame();
    EXPECT_EQ(FontManager::Instance(), nullptr);
}

TEST(GameFonts, RegistersThePixelAndReadableFacesWithTheirFallback) {
    engine::FontRegistry::ResetToBuiltins();
    GameFonts::Register();
    // The order matters: index 0 is the pixel face and index 1 the readable one, matching the
    // manager's list, and the readable one is also the registry's default.
    auto styles = GameFonts::StyleFonts();
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0]->name(), "Unifont");
    EXPECT_EQ(styles[1]->name(), "DejaVuSans");
    EXPECT_EQ(engine::FontRegistry::Default(), styles[1]);
    // The readable face leaves Chinese, Japanese and Korean to Noto; Unifont has them itself.
    EXPECT_EQ(styles[1]->FontFor(U'字')->name(), "NotoSansCJK");
    EXPECT_EQ(styles[1]->FontFor(U'é')->name(), "DejaVuSans");
    EXPECT_EQ(styles[0]->FontFor(U'字')->name(), "Unifont");
    EXPECT_EQ(styles[0]->FontFor(U'ж')->name(), "Unifont");
    engine::FontRegistry::ResetToBuiltins();
}

TEST(GameFonts, TheLoaderGetsTheDebianFiles) {
    engine::FontRegistry::ResetToBuiltins();
    std::vector<std::string> asked;
    // The loader is asked once per font file, in the order checked below. Returning null refuses a
    // file; the face must then still be found in the registry under its name.
    GameFonts::Register([&](const GameFonts::FontFile& f) -> std::shared_ptr<engine::Font> {
        asked.push_back(f.regular.string());
        if (f.name == GameFonts::kCjkFont) return nullptr;  // falls back to the stand-in
        return std::make_shared<engine::BuiltinFont>(std::string(f.name));
    });
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "/usr/share/fonts/opentype/unifont/unifont.otf");
    EXPECT_EQ(asked[1], "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(asked[2], "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    EXPECT_NE(engine::FontRegistry::Find("NotoSansCJK"), nullptr);
    // Looks at the real file system, so this passes only where these font packages are installed.
    for (const auto& f : GameFonts::Files()) EXPECT_TRUE(std::filesystem::exists(f.regular)) << f.regular;
    engine::FontRegistry::ResetToBuiltins();
}

TEST(FontManagerDefaults, AManagerWithoutFontsTakesTheGameStylesKeepingRegisteredFaces) {
    engine::FontRegistry::ResetToBuiltins();
    // Fetched before any manager exists, so that the comparison below is by pointer: a manager
    // that registered a new face under the same name would fail it.
    const std::shared_ptr<engine::Font> readable = engine::FontRegistry::Find("DejaVuSans");
    {
        engine::TestWorld world;
        auto& fonts = world.scene().CreateObject("Fonts").AddComponent<FontManager>();
        ASSERT_EQ(fonts.availableFonts.size(), 2u);
        EXPECT_EQ(fonts.availableFonts[0]->name(), "Unifont");
        EXPECT_EQ(fonts.availableFonts[1], readable);  // the one already registered
        // Texts with no font of their own read the default face, which the manager owns.
        auto& text = world.scene().CreateObject("Text").AddComponent<engine::RichText>();
        fonts.SetFontStyle(FontStyleQel::PixelFont, true);
        EXPECT_EQ(text.font()->name(), "Unifont");
    }
    engine::FontRegistry::ResetToBuiltins();
}
