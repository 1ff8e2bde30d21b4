#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/text/BuiltinFont.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSpriteSheet.h"

using namespace engine;

namespace {

// The settings hold a bare pointer to the font, so a test that swaps in its own font has to keep
// that font alive for as long as it calls Lay.
struct TextLayoutTest : ::testing::Test {
    BuiltinFont font{"Test"};
    TextLayoutSettings settings;
    TextInfo info;

    TextLayoutTest() {
        settings.font = &font;
        settings.fontSize = 10.0f;
        settings.rect = Rect(0, 0, 100, 100);
    }
    // Returns the fixture's own info, so the reference from one call shows the results of the next
    // call once that has run.
    const TextInfo& Lay(const char* text, bool rich = true) {
        TextLayout::Layout(RichTextParser::Parse(text, rich), settings, info);
        return info;
    }
};

}  // namespace

TEST_F(TextLayoutTest, HeadlessMetricsAreFixed) {
    settings.fontSize = 20.0f;
    Lay("abc");
    EXPECT_FLOAT_EQ(info.preferredWidth, 36.0f);
    EXPECT_FLOAT_EQ(info.preferredHeight, 24.0f);
    ASSERT_EQ(info.glyphCount(), 3);
    EXPECT_FLOAT_EQ(info.glyphs[0].advance, 12.0f);
    EXPECT_FLOAT_EQ(info.glyphs[0].aspectRatio(), 0.6f);
    EXPECT_FLOAT_EQ(info.glyphs[0].bounds.height, 20.0f);

    // Bold changes nothing; a sprite is as wide as the size; a surrogate pair counts twice.
    EXPECT_FLOAT_EQ(Lay("<b>abc</b>").preferredWidth, 36.0f);
    Lay("<sprite=0>");
    EXPECT_FLOAT_EQ(info.preferredWidth, 20.0f);
    EXPECT_FLOAT_EQ(info.glyphs[0].aspectRatio(), 1.0f);
    EXPECT_FLOAT_EQ(Lay("😀").preferredWidth, 24.0f);
    // PreferredSize measures without filling a TextInfo. The widest line counts, 4 * 12 = 48, and
    // two lines of 24 happen to give 48 for the height too.
    EXPECT_FLOAT_EQ(TextLayout::PreferredSize(RichTextParser::Parse("ab\nabcd", true), settings).x, 48.0f);
    EXPECT_FLOAT_EQ(TextLayout::PreferredSize(RichTextParser::Parse("ab\nabcd", true), settings).y, 48.0f);
}

TEST_F(TextLayoutTest, SizeTagsMixOnOneLine) {
    Lay("a<size=20>b</size>c");
    EXPECT_FLOAT_EQ(info.preferredWidth, 6.0f + 12.0f + 6.0f);
    EXPECT_FLOAT_EQ(info.preferredHeight, 24.0f);  // the tallest element sets the line
    // Glyphs of different sizes stand on one baseline; the larger one reaches higher instead of
    // being centred on the line.
    EXPECT_FLOAT_EQ(info.glyphs[0].baseline, info.glyphs[1].baseline);
}

TEST_F(TextLayoutTest, WordWrappingBreaksAtSpacesAndInsideLongWords) {
    settings.rect = Rect(0, 0, 60, 100);  // ten characters a line
    // "hello world" and "world again" are 11 characters each, one more than fits, so every word
    // ends up on its own line.
    Lay("hello world again");
    ASSERT_EQ(info.lineCount(), 3);
    EXPECT_EQ(info.lines[0].glyphCount, 6);       // "hello " keeps its trailing space...
    EXPECT_FLOAT_EQ(info.lines[0].width, 30.0f);  // ...which takes no width
    EXPECT_EQ(info.glyphs[6].lineNumber, 1);
    // Sixteen characters without a space are cut after the tenth. The preferred height counts the
    // two wrapped lines, while the preferred width is that of the unbroken text, 16 * 6 = 96.
    Lay("abcdefghijklmnop");
    ASSERT_EQ(info.lineCount(), 2);
    EXPECT_EQ(info.lines[0].glyphCount, 10);
    EXPECT_FLOAT_EQ(info.preferredHeight, 24.0f);
    EXPECT_FLOAT_EQ(info.preferredWidth, 96.0f);  // preferred width ignores the rect

    settings.wordWrapping = false;
    EXPECT_EQ(Lay("hello world again").lineCount(), 1);
}

TEST_F(TextLayoutTest, WrapsScriptsWithoutSpacesBetweenCharacters) {
    settings.rect = Rect(0, 0, 30, 100);  // five characters a line
    // These characters are 6 wide like Latin ones, so seven of them split into five and two
    // although there is no space to break at.
    Lay("漢字漢字漢字漢");
    ASSERT_EQ(info.lineCount(), 2);
    EXPECT_EQ(info.lines[0].glyphCount, 5);
}

// In the 100 x 100 rect, centring leaves (100 - 12) / 2 = 44 on the left. The line's top is at
// 100, 56 or 12 for top, middle and bottom, and taking off 9 gives baselines 91, 47 and 3.
// Baseline alignment puts the baseline itself on the middle, 50, and Capline puts it 3.5 lower.
TEST_F(TextLayoutTest, AlignmentTable) {
    // "ab" at size 10 is 12 wide and 12 high; its baseline sits 9 below the line's top.
    struct Case {
        TextAlignment alignment;
        float x;
        float baseline;
    } cases[] = {
        {TextAlignment::TopLeft, 0, 91},
        {TextAlignment::Top, 44, 91},
        {TextAlignment::TopRight, 88, 91},
        {TextAlignment::Left, 0, 47},
        {TextAlignment::Center, 44, 47},
        {TextAlignment::Right, 88, 47},
        {TextAlignment::BottomLeft, 0, 3},
        {TextAlignment::Bottom, 44, 3},
        {TextAlignment::BottomRight, 88, 3},
        {CombineAlignment(HorizontalAlignment::Geometry, VerticalAlignment::Baseline), 44, 50},
        {CombineAlignment(HorizontalAlignment::Left, VerticalAlignment::Capline), 0, 46.5f},
        {CombineAlignment(HorizontalAlignment::Left, VerticalAlignment::Geometry), 0, 47},
    };
    for (const Case& c : cases) {
        settings.alignment = c.alignment;
        Lay("ab");
        EXPECT_FLOAT_EQ(info.glyphs[0].origin, c.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(info.glyphs[0].baseline, c.baseline) << static_cast<int>(c.alignment);
    }
    // The numbers are part of the contract, not just the names: 257 is 0x101, 514 is 0x202 and
    // 1028 is 0x404, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(TextAlignment::TopLeft), 257);
    EXPECT_EQ(static_cast<int>(TextAlignment::Center), 514);
    EXPECT_EQ(static_cast<int>(TextAlignment::BottomRight), 1028);
}

TEST_F(TextLayoutTest, AlignmentWorksInARectAroundItsPivot) {
    // The rect runs from -50 to 50 and from -10 to 10, so its middle is the origin. The 12 x 12
    // line then starts at x -6 with its top at 6; code that ignored the rect's x and y would miss
    // both.
    settings.rect = Rect(-50, -10, 100, 20);
    settings.alignment = TextAlignment::Center;
    Lay("ab");
    EXPECT_FLOAT_EQ(info.glyphs[0].origin, -6.0f);
    EXPECT_FLOAT_EQ(info.lines[0].top, 6.0f);
}

TEST_F(TextLayoutTest, JustifiedStretchesSpacesExceptOnTheLastLine) {
    settings.rect = Rect(0, 0, 60, 100);
    settings.alignment = CombineAlignment(HorizontalAlignment::Justified, VerticalAlignment::Top);
    // "aa bb cc" is 48 wide without the trailing space, which leaves 12 to share between two inner
    // spaces. Each grows from 6 to 12, so the two c's end at 54 and 60, flush with the right edge.
    Lay("aa bb cc dd");  // "aa bb cc " then "dd"
    ASSERT_EQ(info.lineCount(), 2);
    EXPECT_FLOAT_EQ(info.glyphs[6].origin + info.glyphs[6].advance, 54.0f);  // 'c'
    EXPECT_FLOAT_EQ(info.glyphs[7].origin + info.glyphs[7].advance, 60.0f);
    EXPECT_FLOAT_EQ(info.glyphs[9].origin, 0.0f);
    EXPECT_FLOAT_EQ(info.glyphs[10].origin, 6.0f);  // last line left as is

    // Flush differs from Justified in stretching the last line as well, here the only one: 'b' is
    // pushed to 60 - 6 = 54.
    settings.alignment = CombineAlignment(HorizontalAlignment::Flush, VerticalAlignment::Top);
    Lay("a b");
    EXPECT_FLOAT_EQ(info.glyphs[2].origin, 54.0f);
}

TEST_F(TextLayoutTest, TruncateHidesLinesBelowTheRect) {
    settings.rect = Rect(0, 0, 100, 30);  // two 12-high lines fit
    settings.overflow = TextOverflow::Truncate;
    // The third line would reach from 6 down to -6, past the bottom of the rect. It stays in the
    // line and glyph lists and in the preferred height, 36, but gets no vertices: only the six
    // letters of the first two lines have quads, four vertices each.
    Lay("one\ntwo\nthree");
    ASSERT_EQ(info.lineCount(), 3);
    EXPECT_TRUE(info.lines[1].visible);
    EXPECT_FALSE(info.lines[2].visible);
    EXPECT_FALSE(info.glyphs[8].visible);
    EXPECT_EQ(info.glyphs[8].vertexIndex, -1);
    EXPECT_FLOAT_EQ(info.renderedHeight, 24.0f);
    EXPECT_FLOAT_EQ(info.preferredHeight, 36.0f);
    EXPECT_EQ(info.subMeshes[0].vertices.size(), 6u * 4u);

    settings.overflow = TextOverflow::Overflow;
    // Now the third line counts as rendered, and "three" is the widest at 5 * 6 = 30.
    Lay("one\ntwo\nthree");
    EXPECT_FLOAT_EQ(info.renderedHeight, 36.0f);
    EXPECT_FLOAT_EQ(info.renderedWidth, 30.0f);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    // The flag is followed by the smallest and largest size allowed. The chosen size is reported
    // in info.fontSize, and the fixture's size of 10 does not cap it: "ab" below reaches 40, being
    // 48 wide and 48 high there.
    settings.autoSize = {true, 5.0f, 40.0f};
    settings.rect = Rect(0, 0, 60, 100);
    settings.wordWrapping = false;
    Lay("abcdefghij");  // ten characters: 60 / (10 * 0.6) = 10
    EXPECT_FLOAT_EQ(info.fontSize, 10.0f);
    EXPECT_FLOAT_EQ(info.glyphs[0].pointSize, 10.0f);
    Lay("ab");  // fits at the maximum
    EXPECT_FLOAT_EQ(info.fontSize, 40.0f);
    // Even at size 5 the text is 30 wide in a rect of 1, so the result stops at the minimum and
    // the text sticks out.
    settings.rect = Rect(0, 0, 1, 1);
    Lay("abcdefghij");  // nothing fits: the minimum
    EXPECT_FLOAT_EQ(info.fontSize, 5.0f);
}

TEST_F(TextLayoutTest, AutoSizeScalesSizeTagsAlong) {
    settings.autoSize = {true, 1.0f, 20.0f};
    settings.rect = Rect(0, 0, 24, 100);
    settings.wordWrapping = false;
    Lay("a<size=40>b</size>");  // 12 + 24 wide at the maximum: scaled by 2/3
    // 20 * 2/3 is 13.333 and 40 * 2/3 is 26.667. The tolerances accept a size just short of the
    // exact one, while the width check below refuses one that is too large.
    EXPECT_NEAR(info.fontSize, 13.33f, 0.006f);
    EXPECT_NEAR(info.glyphs[1].pointSize, 26.66f, 0.02f);
    EXPECT_LE(info.preferredWidth, 24.0f);
}

TEST_F(TextLayoutTest, VerticesColoursAndSubMeshes) {
    settings.color = Color32{10, 20, 30, 128};
    // Tags make no glyphs of their own, so the four are 'a', 'b', the space and the sprite.
    Lay("a<color=#FF0000>b</color> <sprite=1>");
    ASSERT_EQ(info.glyphCount(), 4);
    const TextGlyph& a = info.glyphs[0];
    const TextGlyph& b = info.glyphs[1];
    const TextGlyph& space = info.glyphs[2];
    const TextGlyph& sprite = info.glyphs[3];
    EXPECT_TRUE(a.visible);
    EXPECT_FALSE(space.visible);
    EXPECT_EQ(space.vertexIndex, -1);
    EXPECT_EQ(a.subMeshIndex, 0);
    // Vertex indices count the quads drawn in a sub-mesh, not glyphs. 'a' takes vertices 0 to 3
    // and 'b' starts at 4; the space takes none, and the sprite starts again at 0 in its own
    // sub-mesh.
    EXPECT_EQ(b.vertexIndex, 4);
    EXPECT_EQ(sprite.subMeshIndex, 1);
    EXPECT_TRUE(info.subMeshes[1].sprites);
    EXPECT_EQ(sprite.vertexIndex, 0);

    // The baseline of this first line is at 91, so the quad of 'a' reaches from 2 below it to 8
    // above it: 10 high, the font size, and 6 wide.
    const auto& v = info.subMeshes[0].vertices;
    // bottom-left, top-left, top-right, bottom-right
    EXPECT_EQ(v[0], Vec3(0, 89, 0));
    EXPECT_EQ(v[1], Vec3(0, 99, 0));
    EXPECT_EQ(v[2], Vec3(6, 99, 0));
    EXPECT_EQ(v[3], Vec3(6, 89, 0));
    EXPECT_EQ(info.subMeshes[0].colors[0], (Color32{10, 20, 30, 128}));
    EXPECT_EQ(info.subMeshes[0].colors[4], (Color32{255, 0, 0, 128}));  // tag colour, text alpha
    // A sprite keeps its own colours: the text colour does not tint it, only the text's alpha
    // fades it.
    EXPECT_EQ(info.subMeshes[1].colors[0], (Color32{255, 255, 255, 128}));
    // Maps each quad back to its glyph; the space is absent because it has no quad.
    EXPECT_EQ(info.subMeshes[0].glyphs, (std::vector<int>{0, 1}));
}

TEST_F(TextLayoutTest, SpritesResolveThroughTheSheet) {
    TextSpriteSheet sheet("Icons", {"Coin", "Money", "Seed"});
    settings.sprites = &sheet;
    // The sheet numbers its names from 0, so index 2 finds "Seed" and "Money" finds index 1. Index
    // 9 lies past the end and gives -1, and an unknown name is kept as written.
    Lay("<sprite=2><sprite name=Money><sprite=9><sprite name=Nothing>");
    ASSERT_EQ(info.glyphCount(), 4);
    EXPECT_EQ(info.glyphs[0].spriteIndex, 2);
    // spriteName is a position in info.spriteNames, not in the sheet, so it has to be looked up
    // there.
    EXPECT_EQ(info.spriteNames[static_cast<std::size_t>(info.glyphs[0].spriteName)], "Seed");
    EXPECT_EQ(info.glyphs[1].spriteIndex, 1);
    EXPECT_EQ(info.glyphs[2].spriteIndex, -1);
    EXPECT_EQ(info.spriteNames[static_cast<std::size_t>(info.glyphs[3].spriteName)], "Nothing");
    // Unknown sprites still take their room and are drawn (as placeholders).
    EXPECT_TRUE(info.glyphs[3].visible);
    EXPECT_FLOAT_EQ(info.preferredWidth, 40.0f);
}

TEST_F(TextLayoutTest, StrikeThroughBarsSpanTheStruckGlyphs) {
    // Neighbouring struck glyphs share one bar, from the left of 'b' at 6 to the right of 'c' at
    // 18.
    Lay("a<s>bc</s>d");
    ASSERT_EQ(info.strikethroughs.size(), 1u);
    EXPECT_FLOAT_EQ(info.strikethroughs[0].from.x, 6.0f);
    EXPECT_FLOAT_EQ(info.strikethroughs[0].to.x, 18.0f);
    EXPECT_FLOAT_EQ(info.strikethroughs[0].from.y, info.glyphs[1].baseline + 3.5f);
}

TEST_F(TextLayoutTest, FallbackFontsGetTheirOwnSubMeshAndMissingCharactersAreReported) {
    auto cjk = std::make_shared<BuiltinFont>("CJK", BuiltinFont::CjkRanges());
    BuiltinFont latin("Latin", {{0x20, 0x7E}});
    latin.AddFallback(cjk);
    settings.font = &latin;
    // The Cyrillic letter U+0416 is in neither font. It occurs twice but is reported once.
    Lay("a漢\u0416b\u0416");
    ASSERT_EQ(info.glyphCount(), 5);
    EXPECT_EQ(info.glyphs[1].font, cjk.get());
    EXPECT_EQ(info.glyphs[1].subMeshIndex, 1);
    EXPECT_TRUE(info.glyphs[2].missing);
    EXPECT_TRUE(info.glyphs[2].visible);  // drawn as the missing-glyph box
    EXPECT_EQ(info.missingCharacters, (std::vector<char32_t>{0x416}));
    // HasCharacter answers for the font alone, while FontFor also searches the fallbacks and gives
    // null when none has the character.
    EXPECT_FALSE(latin.HasCharacter(U'漢'));
    EXPECT_EQ(latin.FontFor(U'漢'), cjk.get());
    EXPECT_EQ(latin.FontFor(0x416), nullptr);
}

TEST_F(TextLayoutTest, EmptyTextAndNoFontGiveNothing) {
    // No text gives no line at all, so the height is 0 and not the 12 of an empty line; compare
    // the trailing break in the next test.
    Lay("");
    EXPECT_EQ(info.glyphCount(), 0);
    EXPECT_FLOAT_EQ(info.preferredHeight, 0.0f);
    settings.font = nullptr;
    Lay("abc");
    EXPECT_EQ(info.glyphCount(), 0);
    EXPECT_TRUE(info.subMeshes.empty());
}

TEST_F(TextLayoutTest, ATrailingBreakAddsAnEmptyLine) {
    Lay("ab<br>");
    EXPECT_EQ(info.lineCount(), 2);
    EXPECT_FLOAT_EQ(info.preferredHeight, 24.0f);
}

TEST_F(TextLayoutTest, ANonFiniteRectNeverGivesNaNPositions) {
    // Wrapping, centring and auto-sizing all depend on the rect's size, so all three are switched
    // on to give NaN or infinity a way into the positions.
    settings.rect =
        Rect(0, 0, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    settings.alignment = TextAlignment::Center;
    settings.autoSize = {true, 5.0f, 20.0f};
    Lay("hello world");
    for (const TextGlyph& g : info.glyphs) {
        EXPECT_TRUE(std::isfinite(g.origin));
        EXPECT_TRUE(std::isfinite(g.baseline));
    }
    for (const Vec3& v : info.subMeshes[0].vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}
