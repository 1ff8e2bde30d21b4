// Real font metrics from SDL2_ttf, as the text layout sees them.
#include "engine/backend/sdl/SdlFont.h"

#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlFontLibrary.h"
#include "engine/text/FontRegistry.h"

namespace engine {
namespace {

class SdlFontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SdlFontLibrary::Install()) << "fonts-dejavu-core should be installed"; }
    void TearDown() override { SdlFontLibrary::Uninstall(); }
};

TEST_F(SdlFontTest, TheDefaultFontIsDejaVuWithMetricsInEms) {
    auto font = FontRegistry::Default();
    ASSERT_NE(dynamic_cast<SdlFont*>(font.get()), nullptr);
    EXPECT_EQ(static_cast<SdlFont*>(font.get())->familyName(), "DejaVu Sans");
    const FaceMetrics& m = font->Face();
    EXPECT_NEAR(m.ascent, 0.93f, 0.03f);
    EXPECT_NEAR(m.descent, 0.24f, 0.03f);
    EXPECT_NEAR(m.capHeight, 0.73f, 0.03f);
    EXPECT_GE(m.lineHeight, m.ascent + m.descent - 0.01f);
    // Proportional: a W is far wider than an i; the stand-in made both 0.6 em.
    EXPECT_GT(font->Advance('W', 10.0f), 2.0f * font->Advance('i', 10.0f));
    const GlyphMetrics* g = font->Glyph('g');
    ASSERT_NE(g, nullptr);
    EXPECT_LT(g->yMin, 0.0f);  // below the baseline
    EXPECT_GT(g->yMax, 0.4f);
}

TEST_F(SdlFontTest, ChineseJapaneseAndKoreanFallBackToNotoCjk) {
    auto font = FontRegistry::Default();
    EXPECT_FALSE(font->HasCharacter(U'你'));
    const Font* cjk = font->FontFor(U'你');
    ASSERT_NE(cjk, nullptr);
    EXPECT_EQ(cjk->name(), FontRegistry::kCjkFont);
    EXPECT_NE(font->FontFor(U'ひ'), nullptr);
    EXPECT_NE(font->FontFor(U'한'), nullptr);
    // Greek and Cyrillic stay in DejaVu.
    EXPECT_EQ(font->FontFor(U'Ω'), font.get());
    EXPECT_EQ(font->FontFor(U'Ж'), font.get());
    // A full-width ideograph is about one em wide.
    EXPECT_NEAR(font->Advance(U'你', 1.0f), 1.0f, 0.05f);
}

TEST_F(SdlFontTest, GlyphsRenderAtTheAskedPixelSize) {
    auto font = std::dynamic_pointer_cast<SdlFont>(FontRegistry::Default());
    ASSERT_NE(font, nullptr);
    SDL_Surface* s = font->RenderGlyph('H', FontStyle::Normal, 40);
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->h, 40);
    EXPECT_LE(s->h, 60);
    SDL_FreeSurface(s);
    EXPECT_EQ(font->RenderGlyph(U'你', FontStyle::Normal, 40), nullptr);  // not in this face
}

}  // namespace
}  // namespace engine
