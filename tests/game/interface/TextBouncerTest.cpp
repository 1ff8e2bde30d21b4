// The text effects: the alignment of a converted plain text, the hop along "ab c", the shadow,
// and nothing at all off screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/TextBouncer.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Each expected value is a horizontal part (1, 2 or 4) plus a vertical part (256, 512 or 1024).
// Anchors run row by row, three to a row: anchor 5 is the second row's third column, so 512 + 4 =
// 516.
TEST(TextBouncer, AlignmentOfAPlainTextsAnchor) {
    const int expected[] = {257, 258, 260, 513, 514, 516, 1025, 1026, 1028};
    for (int anchor = 0; anchor < 9; ++anchor) {
        EXPECT_EQ(static_cast<int>(TextBouncer::GetAlignment(anchor)), expected[anchor]) << anchor;
    }
    // Numbers outside 0 to 8 fall back to 514, the same value as the middle anchor, 4.
    for (int other : {9, -1, 100}) {
        EXPECT_EQ(static_cast<int>(TextBouncer::GetAlignment(other)), 514) << other;
    }
}

// Two identical texts on screen: one with the effect, one as the layout gives it.
struct TextWorld {
    // Each frame lasts 0.01 s, which the timing checks rely on when they turn frame counts into
    // seconds. The world is declared before the parent because the parent is created in its scene.
    engine::TestWorld world{0.01};
    SceneObject& parent = world.scene().CreateObject<RectTransform>("Parent");
    engine::RichText* moving = nullptr;
    engine::RichText* still = nullptr;
    TextBouncer* fx = nullptr;

    engine::RichText& Make(const char* name, const char* text, Vec3 at) {
        SceneObject& ob = parent.CreateChild<RectTransform>(name);
        auto& rect = static_cast<RectTransform&>(ob.transform());
        rect.SetSizeDelta(Vec2(400, 60));
        ob.transform().SetPosition(at);
        auto& t = ob.AddComponent<engine::RichText>();
        t.SetText(text);
        t.SetFontSize(20);
        return t;
    }
    TextWorld(const char* text, Vec3 at = Vec3(200, 200, 0)) {
        moving = &Make("Moving", text, at);
        still = &Make("Still", text, at);
        fx = &moving->object().AddComponent<TextBouncer>();
        fx->maxHeight = 0.5f;
    }
    // The characters raised this frame, by index.
    std::vector<int> Raised() const {
        // Compares what the moving text draws with the layout of the still one, one vertex per
        // glyph. This works only while both hold the same text, size and position, so that a glyph
        // has the same vertex index in each.
        std::vector<int> out;
        const auto& a = moving->drawnSubMeshes();
        const auto& b = still->textInfo();
        for (const engine::TextGlyph& g : b.glyphs) {
            // An invisible glyph, such as the space, has no drawn vertices to compare.
            if (!g.visible) continue;
            const float dy = a[g.subMeshIndex].vertices[g.vertexIndex].y - b.subMeshes[g.subMeshIndex].vertices[g.vertexIndex].y;
            // The index is the glyph's place in the whole list, invisible ones included, so it can
            // be compared directly with currentIndex.
            if (dy != 0.0f) out.push_back(static_cast<int>(&g - b.glyphs.data()));
        }
        return out;
    }
};

TEST(TextBouncer, TheHopRunsAlongTheLettersSkipsTheSpaceAndPausesAtTheEnd) {
    TextWorld w("ab c");
    w.fx->bounce = true;
    w.fx->shadow = false;
    engine::Time::SetTimeScale(0.0f);  // unscaled time: the hop goes on while paused
    std::vector<int> order;
    std::vector<int> frames;
    // 200 frames are 2 s. Three hops of about 0.383 s and the pause take about 1.53 s, which
    // leaves room to see the start of the second round.
    for (int frame = 0; frame < 200; ++frame) {
        w.world.StepFrame();
        const std::vector<int> raised = w.Raised();
        ASSERT_LE(raised.size(), 1u) << "one character at a time";
        // Records each change of currentIndex with the frame it was seen on, so the difference of
        // two neighbouring frames is the time spent at one index.
        if (order.empty() || order.back() != w.fx->currentIndex) {
            order.push_back(w.fx->currentIndex);
            frames.push_back(frame);
        }
        if (!raised.empty()) {
            EXPECT_EQ(raised[0], w.fx->currentIndex);
        }
    }
    engine::Time::SetTimeScale(1.0f);
    ASSERT_GE(order.size(), 5u);
    // Index 2 is the space and is skipped. Index 4 lies one past the last letter and stands for
    // the pause before the hop returns to 0.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{0, 1, 3, 4, 0}));
    // A hop takes rise, hold, fall and settle: about 0.383 s; the pause at the end 0.3833 s.
    EXPECT_NEAR((frames[1] - frames[0]) * 0.01, 0.383, 0.03);
    EXPECT_NEAR((frames[4] - frames[3]) * 0.01, TextBouncer::kRestart, 0.02);
}

TEST(TextBouncer, OffScreenNeitherAnimatesNorMakesItsShadow) {
    // The text is 400 wide and centred or anchored around -500, so no part of it reaches the
    // screen.
    TextWorld w("wave", Vec3(-500, -500, 0));
    w.fx->wave = true;
    w.world.StepFrames(5);
    EXPECT_FALSE(w.fx->shadowText);
    // The two children are the moving and the still text; a shadow would be a third, since it is
    // made beside its text.
    EXPECT_EQ(w.parent.childCount(), 2);
}

TEST(TextBouncer, ShadowAloneKeepsTheTextStillUnderItsCopy) {
    TextWorld w("still");
    w.fx->shadow = true;
    w.fx->wave = true;
    w.fx->shadowMoveDownMult = 0.5f;
    w.world.StepFrames(3);
    ASSERT_TRUE(w.fx->shadowText);
    engine::RichText& copy = *w.fx->shadowText;
    // The copy must not carry the effect, or it could go on to make a shadow of its own.
    EXPECT_EQ(copy.object().GetComponent<TextBouncer>(), nullptr);
    EXPECT_EQ(copy.object().parent(), &w.parent);
    EXPECT_LT(copy.object().GetSiblingIndex(), w.moving->object().GetSiblingIndex()) << "drawn behind";
    EXPECT_EQ(copy.color(), w.fx->shadowColor);
    EXPECT_FLOAT_EQ(copy.transform().localPosition().y, w.moving->transform().localPosition().y - 25.0f);
    // Checked before the text changes below, because Raised needs both texts to be the same.
    EXPECT_TRUE(w.Raised().empty());
    w.moving->SetText("changed");
    w.world.StepFrames(1);
    EXPECT_EQ(copy.text(), "changed");
}

TEST(TextBouncer, APlainTextBecomesARichTextWithItsLayout) {
    engine::TestWorld world;
    SceneObject& ob = world.scene().CreateObject<RectTransform>("Label");
    ob.transform().SetPosition(Vec3(100, 100, 0));
    auto& plain = ob.AddComponent<engine::PlainText>();
    plain.SetText("Hello");
    plain.SetFontSize(30);
    plain.SetAlignment(engine::TextAnchor::LowerRight);
    plain.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    plain.SetVerticalOverflow(engine::VerticalWrapMode::Truncate);
    plain.SetColor(engine::Color(1, 0, 0, 1));
    ob.AddComponent<TextBouncer>().wave = true;
    world.StepFrames(2);
    // The conversion removes the plain component, so the reference to it above must not be used
    // after these frames.
    EXPECT_EQ(ob.GetComponent<engine::PlainText>(), nullptr);
    auto* rich = ob.GetComponent<engine::RichText>();
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->text(), "Hello");
    EXPECT_EQ(rich->fontSize(), 30.0f);
    // LowerRight is the last anchor, 1024 + 4 = 1028.
    EXPECT_EQ(static_cast<int>(rich->alignment()), 1028);
    // Horizontal overflow turns into no word wrapping, while the vertical setting decides the
    // overflow mode.
    EXPECT_FALSE(rich->wordWrapping());
    EXPECT_EQ(rich->overflowMode(), engine::TextOverflow::Truncate);
    EXPECT_EQ(rich->color(), engine::Color(1, 0, 0, 1));
}

TEST(TextBouncer, ATextWithoutCharactersAnimatesNothing) {
    TextWorld w("");
    w.fx->wave = true;
    // With no glyphs there is no vertex to move, and the frames have to pass without looking one
    // up.
    w.world.StepFrames(3);
    EXPECT_TRUE(w.Raised().empty());
}

}  // namespace
