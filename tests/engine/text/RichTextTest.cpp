/*
 * Exercises the text components on top of a small test world: measuring, relayout, editable
 * meshes, missing glyphs, alignment, copying and placement in the world or in a RectTransform.
 * Setters are followed at once by reads such as textInfo(), meshVersion() or fontSize(), and these
 * have to show the new state without an explicit update step. The expected numbers come from the
 * headless font, 0.6 of the font size per character and 1.2 per line. FontRegistry is not reset
 * here, so tests that set no font rely on its default being the built-in chain.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Material.h"
#include "engine/text/BuiltinFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct RichTextTest : ::testing::Test {
    // label refers to a component inside world's scene, so world must stay declared before it:
    // members are initialised in this order.
    TestWorld world;
    RichText& label;
    RichTextTest() : label(world.scene().CreateObject("Label").AddComponent<RichText>()) {
        label.SetFontSize(20.0f);
    }
};

}  // namespace

TEST_F(RichTextTest, MeasuresWithTheHeadlessFont) {
    label.SetText("abc");
    EXPECT_FLOAT_EQ(label.preferredWidth(), 36.0f);
    EXPECT_FLOAT_EQ(label.preferredHeight(), 24.0f);
    ASSERT_EQ(label.textInfo().glyphCount(), 3);
    EXPECT_FLOAT_EQ(label.textInfo().glyphs[0].aspectRatio(), 0.6f);
    EXPECT_EQ(label.font()->name(), "DejaVuSans");
    // The longest line has four characters, 4 * 12 = 48 wide, and two lines of 24 make it 48 high
    // as well.
    EXPECT_FLOAT_EQ(label.PreferredSize("abcd<br>x").x, 48.0f);
    EXPECT_FLOAT_EQ(label.PreferredSize("abcd<br>x").y, 48.0f);
}

TEST_F(RichTextTest, RichTextOffKeepsTypedTagsVisible) {
    label.SetRichText(false);
    label.SetText("<b>Farm</b>");
    const TextInfo& info = label.textInfo();
    // 3 + 4 + 4 characters with the tags counted; switching rich text on parses the same stored
    // string again and leaves the 4 of Farm.
    ASSERT_EQ(info.glyphCount(), 11);
    EXPECT_EQ(info.glyphs[0].character, U'<');
    EXPECT_EQ(info.glyphs[1].character, U'b');
    EXPECT_FALSE(info.glyphs[3].bold);
    label.SetRichText(true);
    EXPECT_EQ(label.textInfo().glyphCount(), 4);
    EXPECT_TRUE(label.textInfo().glyphs[0].bold);
}

TEST_F(RichTextTest, LaysOutOnlyWhenSomethingChanged) {
    label.SetText("abc");
    const auto v0 = label.meshVersion();
    label.preferredWidth();
    label.SetText("abc");
    EXPECT_EQ(label.meshVersion(), v0);

    // A live change of font, weight or material lays it out again.
    label.SetFont(std::make_shared<BuiltinFont>("Other"));
    const auto v1 = label.meshVersion();
    EXPECT_GT(v1, v0);
    label.SetFontWeight(FontWeight::Bold);
    const auto v2 = label.meshVersion();
    EXPECT_GT(v2, v1);
    EXPECT_TRUE(label.textInfo().glyphs[0].bold);
    label.SetSharedMaterial(std::make_shared<Material>());
    EXPECT_GT(label.meshVersion(), v2);
    const auto v3 = label.meshVersion();
    label.SetLayoutSize({50, 10});  // a new rect
    EXPECT_GT(label.meshVersion(), v3);
}

TEST_F(RichTextTest, EditedVerticesAreDrawnAfterUploadUntilTheNextLayout) {
    label.SetText("ab");
    TextInfo& info = label.textInfo();
    const Vec3 original = info.subMeshes[0].vertices[0];
    for (Vec3& v : info.subMeshes[0].vertices) v.y += 5.0f;
    info.subMeshes[0].colors[0] = Color32{1, 2, 3, 4};
    // textInfo() is a working copy: edits stay out of the drawn mesh until UploadVertices(), and a
    // layout overwrites both.
    EXPECT_EQ(label.drawnSubMeshes()[0].vertices[0], original);
    label.UploadVertices();
    EXPECT_EQ(label.drawnSubMeshes()[0].vertices[0], original + Vec3(0, 5, 0));
    EXPECT_EQ(label.drawnSubMeshes()[0].colors[0], (Color32{1, 2, 3, 4}));
    label.ForceLayout();
    EXPECT_EQ(label.drawnSubMeshes()[0].vertices[0], original);
    EXPECT_EQ(label.textInfo().subMeshes[0].vertices[0], original);
}

TEST_F(RichTextTest, ReportsMissingCharactersOncePerText) {
    auto ascii = std::make_shared<BuiltinFont>("Ascii", std::vector<CharRange>{{0x20, 0x7E}});
    LogCapture log;
    label.SetFont(ascii);
    label.SetText("Ğüzel Ğ");
    EXPECT_EQ(label.missingCharacters(), (std::vector<char32_t>{U'Ğ', U'ü'}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "U+011E"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "'Ascii'"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "'Label'"));
    label.SetText("Ğ again");
    // Ğ was already reported for this label and font, so a new text with it adds no warning. The
    // list, by contrast, follows the current text and empties with the next one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    label.SetText("fine");
    EXPECT_TRUE(label.missingCharacters().empty());
    // The default chain has the CJK fallback.
    label.SetFont(nullptr);
    label.SetText("漢字");
    EXPECT_TRUE(label.missingCharacters().empty());
}

TEST_F(RichTextTest, AutoSizeReportsTheSizeInUse) {
    label.SetLayoutSize({60, 100});
    label.SetWordWrapping(false);
    label.SetEnableAutoSizing(true);
    label.SetFontSizeMin(5);
    label.SetFontSizeMax(40);
    label.SetText("abcdefghij");
    // Ten characters take 10 * 0.6 * size, which fills the width of 60 at size 10, within the
    // limits of 5 and 40. The size of 20 set by the fixture is kept aside and comes back when auto
    // sizing ends.
    EXPECT_FLOAT_EQ(label.fontSize(), 10.0f);
    label.SetEnableAutoSizing(false);
    EXPECT_FLOAT_EQ(label.fontSize(), 20.0f);
}

TEST_F(RichTextTest, AlignmentPartsAndBadValues) {
    label.SetAlignment(TextAlignment::Center);
    label.SetVerticalAlignment(VerticalAlignment::Geometry);
    EXPECT_EQ(label.horizontalAlignment(), HorizontalAlignment::Center);
    EXPECT_EQ(static_cast<int>(label.alignment()), 0x1002);
    LogCapture log;
    label.SetAlignment(static_cast<TextAlignment>(3));
    // A value that is no valid alignment is refused with a warning and the previous one stays.
    EXPECT_EQ(static_cast<int>(label.alignment()), 0x1002);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(AlignmentFromAnchor(4), TextAlignment::Center);
    // Anchors run row by row from 0 to 8, and 9, just past that range, falls back to Center.
    EXPECT_EQ(AlignmentFromAnchor(9), TextAlignment::Center);
    EXPECT_EQ(AlignmentFromAnchor(0), TextAlignment::TopLeft);
    EXPECT_EQ(AlignmentFromAnchor(8), TextAlignment::BottomRight);
}

TEST_F(RichTextTest, AWorldTextLaysOutAroundItsPivotAndSortsWithSprites) {
    label.SetText("ab");
    label.SetAlignment(TextAlignment::Center);
    label.SetLayoutSize({100, 20});
    EXPECT_EQ(label.layoutRect(), Rect(-50, -10, 100, 20));
    EXPECT_FALSE(label.isInCanvas());
    label.transform().SetPosition({10, 5, 0});
    const Bounds b = label.bounds();
    // The bounds hug the glyphs, not the 100 wide rect: two characters are 24 wide, so they reach
    // 12 to each side of x = 10.
    EXPECT_FLOAT_EQ(b.min().x, 10.0f - 12.0f);
    EXPECT_FLOAT_EQ(b.max().x, 10.0f + 12.0f);
    std::vector<DrawOrder::Entry> order;
    DrawOrder::Of(world).Build(order);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].renderer, &label);
    label.SetSortingOrder(7);
    EXPECT_EQ(label.sortingOrder(), 7);
}

TEST_F(RichTextTest, InactiveTextsAreFoundToo) {
    auto& hidden = world.scene().CreateObject("Hidden");
    hidden.AddComponent<RichText>();
    hidden.SetActive(false);
    // The fixture's label counts as well, hence 2 with inactive objects and 1 without.
    EXPECT_EQ(world.scene().FindAll<RichText>(true).size(), 2u);
    EXPECT_EQ(world.scene().FindAll<RichText>(false).size(), 1u);
}

TEST_F(RichTextTest, ACopyKeepsTheTextAndStyle) {
    label.SetText("<b>hi</b>");
    label.SetColor(Color::red());
    SceneObject& copy = world.scene().Instantiate(label.object());
    RichText* c = copy.GetComponent<RichText>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text(), "<b>hi</b>");
    EXPECT_EQ(c->textInfo().glyphCount(), 2);
    EXPECT_EQ(c->textInfo().glyphs[0].color, (Color32{255, 0, 0, 255}));
}

TEST(PlainText, AnchorWrapAndTruncateMapOntoTheLayout) {
    TestWorld world;
    auto& text = world.scene().CreateObject("Plain").AddComponent<PlainText>();
    text.SetFontSize(10);
    text.SetLayoutSize({60, 12});
    text.SetPivot({0, 0});
    text.SetText("<b>hello world</b>");
    EXPECT_EQ(text.textInfo().glyphCount(), 18);  // no tags in a plain text
    // Each half has 9 characters, 54 wide at size 10, which fits in 60, while all 18 would need
    // 108. The rect is one line of 12 high, so the second line is laid out but hidden until
    // vertical overflow is allowed.
    EXPECT_EQ(text.textInfo().lineCount(), 2);    // "<b>hello " and "world</b>"
    EXPECT_TRUE(text.textInfo().lines[0].visible);
    EXPECT_FALSE(text.textInfo().lines[1].visible);  // truncated below the rect
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_TRUE(text.textInfo().lines[1].visible);
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text.textInfo().lineCount(), 1);
    text.SetAlignment(TextAnchor::LowerRight);
    text.SetText("ab");
    // Right aligned in 0 to 60, 12 of text starts at 48; the single line fills the height, so its
    // top is at 12.
    EXPECT_FLOAT_EQ(text.textInfo().glyphs[0].origin, 48.0f);
    EXPECT_FLOAT_EQ(text.textInfo().lines[0].top, 12.0f);
    EXPECT_FLOAT_EQ(text.font()->Advance(U'a', 10.0f, text.fontStyle()), 6.0f);
}

TEST(RichTextInCanvas, LaysOutInItsRectTransformAndFollowsItsChanges) {
    TestWorld world;
    SceneObject& panel = world.scene().CreateObject<RectTransform>("Label");
    auto& rt = static_cast<RectTransform&>(panel.transform());
    rt.SetSizeDelta({100, 40});
    rt.SetPivot({0, 1});
    auto& label = panel.AddComponent<RichText>();
    label.SetFontSize(10);
    label.SetAlignment(TextAlignment::TopRight);
    label.SetText("ab");
    EXPECT_TRUE(label.isInCanvas());
    // With the pivot at the top left corner the rect runs from -40 up to 0, so the first line's
    // top is 0.
    EXPECT_EQ(label.layoutRect(), Rect(0, -40, 100, 40));
    EXPECT_FLOAT_EQ(label.textInfo().glyphs[0].origin, 88.0f);
    EXPECT_FLOAT_EQ(label.textInfo().lines[0].top, 0.0f);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(label.textInfo().glyphs[0].origin, 38.0f);  // the new rect is seen at once
    // Canvas texts are drawn by their canvas, not in the world's sorting order.
    std::vector<DrawOrder::Entry> order;
    DrawOrder::Of(world).Build(order);
    EXPECT_TRUE(order.empty());
}
