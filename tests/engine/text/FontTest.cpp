/*
 * Pins down the font layer that text layout measures with: the fixed metrics of BuiltinFont, the
 * search through fallback fonts, and the name lookup of FontRegistry. The font tests build their
 * own fonts, while the registry tests work on state shared by the whole process, so each starts
 * from ResetToBuiltins() and the one that changes the registry restores it at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/text/BuiltinFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/Utf8.h"

using namespace engine;

TEST(Font, BuiltinAdvanceIsPerSixteenBitUnitAndBoldIsUnchanged) {
    BuiltinFont font("Test");
    EXPECT_FLOAT_EQ(font.Advance(U'a', 20.0f), 12.0f);
    EXPECT_FLOAT_EQ(font.Advance(U'a', 20.0f, FontStyle::Bold), 12.0f);
    // The emoji lies outside the 16-bit range and takes two UTF-16 units, so at size 10 it
    // advances 2 * 0.6 * 10 = 12.
    EXPECT_FLOAT_EQ(font.Advance(U'😀', 10.0f), 12.0f);
    EXPECT_FLOAT_EQ(font.LineHeight(20.0f), 24.0f);
    EXPECT_TRUE(font.HasCharacter(U'漢'));
}

TEST(Font, GlyphsAreLoadedOnFirstUse) {
    BuiltinFont font("Test");
    EXPECT_EQ(font.loadedGlyphCount(), 0u);
    font.Advance(U'a', 10.0f);
    font.Advance(U'a', 12.0f);
    // The same character at two sizes counts as one glyph; the request for "abc" then adds just b
    // and c.
    EXPECT_EQ(font.loadedGlyphCount(), 1u);
    font.RequestCharacters("abc");
    EXPECT_EQ(font.loadedGlyphCount(), 3u);
}

TEST(Font, FallbackChainIsSearchedDepthFirstAndSurvivesCycles) {
    auto a = std::make_shared<BuiltinFont>("A", std::vector<CharRange>{{'a', 'a'}});
    auto b = std::make_shared<BuiltinFont>("B", std::vector<CharRange>{{'b', 'b'}});
    auto c = std::make_shared<BuiltinFont>("C", std::vector<CharRange>{{'b', 'c'}});
    a->AddFallback(b);
    a->AddFallback(c);
    b->AddFallback(a);  // a cycle
    EXPECT_EQ(a->FontFor('a'), a.get());
    // Both b and c cover 'b'; b was added first, so it wins. Reaching 'c' means going through b
    // and its link back to a before c is tried.
    EXPECT_EQ(a->FontFor('b'), b.get());
    EXPECT_EQ(a->FontFor('c'), c.get());
    EXPECT_EQ(a->FontFor('z'), nullptr);
    // A character no font has advances like the missing-glyph box.
    EXPECT_GT(a->Advance('z', 10.0f), 0.0f);
    b->SetFallbacks({});  // break the cycle so the fonts are freed
}

TEST(FontRegistry, DefaultsToTheHeadlessStandInsWithCjkFallback) {
    FontRegistry::ResetToBuiltins();
    auto latin = FontRegistry::Default();
    ASSERT_NE(latin, nullptr);
    EXPECT_EQ(latin->name(), "DejaVuSans");
    EXPECT_FALSE(latin->HasCharacter(U'漢'));
    const Font* cjk = latin->FontFor(U'漢');
    ASSERT_NE(cjk, nullptr);
    EXPECT_EQ(cjk->name(), "NotoSansCJK");
    EXPECT_EQ(latin->FontFor(U'Ğ'), latin.get());  // Turkish, Hungarian, Cyrillic stay in the first font
    EXPECT_EQ(latin->FontFor(U'Ж'), latin.get());
}

TEST(FontRegistry, RegisterReplacesByNameAndUnknownNamesWarnOnce) {
    FontRegistry::ResetToBuiltins();
    LogCapture log;
    auto pixel = std::make_shared<BuiltinFont>("Unifont");
    FontRegistry::Register(pixel);
    EXPECT_EQ(FontRegistry::Find("Unifont"), pixel);
    EXPECT_EQ(FontRegistry::Find("Nope"), nullptr);
    EXPECT_EQ(FontRegistry::Get("Nope"), FontRegistry::Default());
    FontRegistry::Get("Nope");
    // Find and both Get calls with the unknown name add up to one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(FontRegistry::SetDefault("Unifont"));
    EXPECT_EQ(FontRegistry::Default(), pixel);
    EXPECT_FALSE(FontRegistry::SetDefault("Nope"));
    // Replacing the default font replaces it as the default too.
    auto pixel2 = std::make_shared<BuiltinFont>("Unifont");
    FontRegistry::Register(pixel2);
    EXPECT_EQ(FontRegistry::Default(), pixel2);
    FontRegistry::ResetToBuiltins();
}
