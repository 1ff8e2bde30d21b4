/*
 * Checks how canvas groups on ancestors decide whether an element can be used, how strongly it is
 * drawn and whether the pointer hits it. The fixture stacks three equal boxes, one inside the
 * other, at one point of the screen. The tests put groups on them and read the outcome in three
 * ways: the combined state of the innermost box, the object a raycast or click reaches, and the
 * alpha in the draw list.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiWorld.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// Grand > Parent > Child, each a 100 x 100 box at the centre of the screen.
struct GroupFixture : UiFixture {
    // The order matters: each box needs its parent's reference, which must be initialised before
    // it.
    SceneObject& grand = Box("Grand", {0, 0}, {100, 100});
    SceneObject& parent = Box("Parent", {0, 0}, {100, 100}, &grand);
    SceneObject& child = Box("Child", {0, 0}, {100, 100}, &parent);
    const Vec2 centre{960, 540};
};

TEST_F(GroupFixture, EffectiveValuesCombineUpTheChainUntilAGroupIgnoresItsParents) {
    struct Case {
        const char* name;
        float grandAlpha, parentAlpha;
        bool grandInteractable, parentBlocks, parentIgnores;
        float alpha;
        bool interactable, blocks;
    };
    // Alpha multiplies up the chain, 0.5 * 0.5 = 0.25, and one false flag anywhere makes the
    // result false. In the last row the parent cuts off the grandparent, so alpha is 0.8 and not
    // 0.4, and the grandparent's ban on interaction is not felt.
    const Case cases[] = {
        {"NoneSet", 1, 1, true, true, false, 1, true, true},
        {"AlphaMultiplies", 0.5f, 0.5f, true, true, false, 0.25f, true, true},
        {"GrandBlocksInteraction", 1, 1, false, true, false, 1, false, true},
        {"ParentLetsHitsThrough", 1, 1, true, false, false, 1, true, false},
        {"ParentIgnoresGrand", 0.5f, 0.8f, false, true, true, 0.8f, true, true},
    };
    auto& g = grand.AddComponent<CanvasGroup>();
    auto& p = parent.AddComponent<CanvasGroup>();
    // The same two groups serve every row, so each row sets all the values that the table varies;
    // nothing carries over from the row before.
    for (const Case& c : cases) {
        g.SetAlpha(c.grandAlpha);
        g.SetInteractable(c.grandInteractable);
        p.SetAlpha(c.parentAlpha);
        p.SetBlocksRaycasts(c.parentBlocks);
        p.SetIgnoreParentGroups(c.parentIgnores);
        const CanvasGroup::State s = CanvasGroup::EffectiveFor(child);
        EXPECT_FLOAT_EQ(s.alpha, c.alpha) << c.name;
        EXPECT_EQ(s.interactable, c.interactable) << c.name;
        EXPECT_EQ(s.blocksRaycasts, c.blocks) << c.name;
    }
    g.SetEnabled(false);  // a disabled group counts for nothing
    p.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveFor(child).alpha, 1.0f);
}

TEST_F(GroupFixture, AGroupThatLetsHitsThroughPassesThePointerToWhatIsBehind) {
    SceneObject& behind = Box("Behind", {0, 0}, {300, 300});
    // Without this the box, created last, would lie over the Grand tree and take the first click
    // itself.
    behind.SetAsFirstSibling();  // under the whole Grand tree
    auto& button = behind.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    ui.Click(centre);
    EXPECT_EQ(clicks, 0);  // the child covers it

    grand.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_EQ(world.Extension<UiWorld>().Raycast(centre).object, &behind);
    ui.Click(centre);
    EXPECT_EQ(clicks, 1);

    // A group below that ignores its parents takes hits again.
    auto& own = child.AddComponent<CanvasGroup>();
    own.SetIgnoreParentGroups(true);
    EXPECT_EQ(world.Extension<UiWorld>().Raycast(centre).object, &child);
}

TEST_F(GroupFixture, NestedGroupsFadeTheDrawList) {
    grand.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // The child has no group of its own, so it is drawn with the same 0.5 * 0.5 = 0.25 as its
    // parent.
    parent.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    std::vector<UiDrawItem> items;
    world.Extension<UiWorld>().BuildDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(&items[0].graphic->object(), &grand);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[2].alpha, 0.25f);
    // NaN is refused with an exception, as it would otherwise spread through every product further
    // down.
    EXPECT_THROW(grand.GetComponent<CanvasGroup>()->SetAlpha(std::nanf("")), std::invalid_argument);
}

}  // namespace
