/*
 * Checks how RichTextParser::Parse turns marked-up UTF-8 into a flat list of elements, one for
 * each character, sprite or line break, with the style in force stored on the element itself.
 * Shown() flattens that list back into a string, so a test can first settle which elements came
 * out and then use At() to look at their colour, size or weight. The second argument of Parse
 * switches tag handling on or off.
 */
#include <gtest/gtest.h>

#include "engine/core/Strings.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// The characters of the parsed text as UTF-8, with sprites as "[S]" and breaks as "|".
std::string Shown(const ParsedText& p) {
    std::string s;
    for (const TextElement& e : p.elements) {
        if (e.kind == TextElementKind::Sprite)
            s += "[S]";
        else if (e.kind == TextElementKind::LineBreak)
            s += "|";
        else
            AppendUtf8(s, e.character);
    }
    return s;
}

// at() throws on a bad index, so a parse that yields too few elements fails the test instead of
// reading past the end.
const TextElement& At(const ParsedText& p, std::size_t i) { return p.elements.at(i); }

}  // namespace

// A tag that is unknown or has a bad value stays in the text as typed, while a valid style tag
// vanishes. In "<<b>x" the first < is plain text and parsing picks up again at the second, which
// leaves "<x". A closer with nothing open is still swallowed, as after the refused nocolour.
TEST(RichTextParser, TagTable) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Cost: <color=red><s>10</s></color> 5(3)<sprite=0>", "Cost: 10 5(3)[S]"},
        {"<sprite name=Money>12", "[S]12"},
        {"<sprite name=\"Money\">", "[S]"},
        {"<size=40>Total</size> <br><color=#EDDF62>7", "Total |7"},
        {"<b>bold</b><B>too</B>", "boldtoo"},
        {"a<br>b", "a|b"},
        {"line\nnext", "line|next"},
        {"<unknown>x", "<unknown>x"},
        {"<color=nocolour>x</color>", "<color=nocolour>x"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<size=big>x", "<size=big>x"},
        {"<sprite=-1>", "<sprite=-1>"},
        {"<sprite name=>", "<sprite name=>"},
        {"a < b and c > d", "a < b and c > d"},
        {"<<b>x", "<x"},
        {"<b", "<b"},
        {"</color>stray closer", "stray closer"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(RichTextParser::Parse(c.text, true)), c.shown) << c.text;
}

TEST(RichTextParser, SpritesByIndexAndByName) {
    const ParsedText p = RichTextParser::Parse("<sprite=2>x<sprite name=Money>", true);
    ASSERT_EQ(p.sprites.size(), 2u);
    EXPECT_EQ(p.sprites[0].index, 2);
    EXPECT_TRUE(p.sprites[0].name.empty());
    EXPECT_EQ(p.sprites[1].index, -1);
    EXPECT_EQ(p.sprites[1].name, "Money");
    // An element's sprite is a position in p.sprites, not the number in the tag: <sprite=2> comes
    // first and so gets 0.
    EXPECT_EQ(At(p, 0).sprite, 0);
    EXPECT_EQ(At(p, 0).character, RichTextParser::kSpriteCharacter);
    EXPECT_EQ(At(p, 2).sprite, 1);
}

TEST(RichTextParser, ColoursByNameAndHexWithAlpha) {
    const ParsedText p = RichTextParser::Parse(
        "<color=green>g<color=#EDDF62>h<color=#11223344>a</color>h</color>g</color>n", true);
    ASSERT_EQ(Shown(p), "ghahgn");
    EXPECT_TRUE(At(p, 0).hasColor);
    EXPECT_EQ(At(p, 0).color, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(p, 1).color, (Color32{0xED, 0xDF, 0x62, 255}));
    EXPECT_EQ(At(p, 2).color, (Color32{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(At(p, 3).color, (Color32{0xED, 0xDF, 0x62, 255}));  // closers pop one level
    EXPECT_EQ(At(p, 4).color, (Color32{0, 255, 0, 255}));
    EXPECT_FALSE(At(p, 5).hasColor);

    for (const char* name : {"red", "yellow", "white", "black", "GREEN"}) {
        Color32 c;
        EXPECT_TRUE(RichTextParser::NamedColor(name, c)) << name;
    }
}

TEST(RichTextParser, UnclosedTagsRunToTheEnd) {
    // The number text leaves its colour open.
    const ParsedText p = RichTextParser::Parse("<color=#FF0000FF>12<size=35>K</size> left", true);
    for (const TextElement& e : p.elements) {
        EXPECT_TRUE(e.hasColor);
        EXPECT_EQ(e.color, (Color32{255, 0, 0, 255}));
    }
    EXPECT_FLOAT_EQ(At(p, 2).size, 35.0f);
    EXPECT_LT(At(p, 3).size, 0.0f);  // back to the text's own size
}

TEST(RichTextParser, SizeBoldAndStrikeNest) {
    const ParsedText p = RichTextParser::Parse("<b><s>a</s>b</b>c<size=50><size=20>d</size>e", true);
    ASSERT_EQ(Shown(p), "abcde");
    EXPECT_TRUE(At(p, 0).bold && At(p, 0).strikethrough);
    EXPECT_TRUE(At(p, 1).bold && !At(p, 1).strikethrough);
    EXPECT_FALSE(At(p, 2).bold);
    EXPECT_FLOAT_EQ(At(p, 3).size, 20.0f);
    EXPECT_FLOAT_EQ(At(p, 4).size, 50.0f);
}

TEST(RichTextParser, RichTextOffShowsTagsAsTyped) {
    const char* typed = "<b>Farm</b><br><sprite=0>";
    EXPECT_EQ(Shown(RichTextParser::Parse(typed, false)), typed);
    const ParsedText p = RichTextParser::Parse(typed, false);
    for (const TextElement& e : p.elements) EXPECT_FALSE(e.bold);
}

TEST(RichTextParser, ReadsUtf8AndKeepsSourceOffsets) {
    const ParsedText p = RichTextParser::Parse("<b>é漢</b>😀", true);
    ASSERT_EQ(p.elements.size(), 3u);
    EXPECT_EQ(At(p, 0).character, U'é');
    // The offset counts the tag too, so é starts at 3, after "<b>".
    EXPECT_EQ(At(p, 0).sourceIndex, 3);
    EXPECT_EQ(At(p, 1).character, U'漢');
    EXPECT_EQ(At(p, 2).character, U'😀');
    // 1 + 1 + 2 units: the emoji is one element for the parser but a pair in UTF-16.
    EXPECT_EQ(Utf16Length("é漢😀"), 4);
}

TEST(RichTextParser, MalformedUtf8ReadsAsReplacementCharacters) {
    // 0xC3 opens a two-byte sequence that 0xFF cannot continue, so each of the two yields its own
    // U+FFFD and b survives. The literals are split because a hex escape would otherwise take in
    // the b as another digit.
    const ParsedText p = RichTextParser::Parse(std::string("a\xC3", 2) + "\xFF" + "b", true);
    EXPECT_EQ(Shown(p),
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
}
