// The goal panel's motion and the goal-complete banner: the banner runs to its okay button even
// right after the scene starts, its tile row and hover spread, its texts and pop-in budget, the
// okay button's last step, and the slide away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/shared/BuildingData.h"
#include "game/interface/TextBouncer.h"
#include "tests/game/production/ProgressFarm.h"

namespace {

const BuildingData& Building(const char* name) { return *engine::Content::Shared().Find<BuildingData>("Buildings", name); }

// A goal with no requirements (it completes at the first poll) and these unlocks.
ProgressLevelData Unlocking(int id, int items, int buildings) {
    const char* itemIds[] = {"romaine_seed", "kale_seed", "cabbage_seed", "radicchio_seed"};
    const char* buildingNames[] = {"Hedge", "Scarecrow", "Bench", "Pond"};
    ProgressLevelData g;
    g.progressOrderID = id;
    for (int i = 0; i < items; ++i) g.itemsToUnlock.push_back(&ProgressFarm::ItemById(itemIds[i]));
    for (int i = 0; i < buildings; ++i) g.buildingsToUnlock.push_back(&Building(buildingNames[i]));
    return g;
}

std::string TextOf(const engine::Ref<engine::RectTransform>& holder) {
    return holder->object().GetComponentInChildren<engine::RichText>(true)->text();
}

// Steps 0.02 s frames until the banner's handler has ended; the frames it took.
int RunBannerToOkay(ProgressFarm& f, int maxFrames = 1000) {
    int frames = 0;
    while (frames < maxFrames && !f.banner().handlerRoutine) {
        f.Step();
        ++frames;
    }
    while (frames < maxFrames && f.banner().handlerRoutine) {
        f.Step();
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(ProgressBanner, AGoalCompletedRightAfterTheStartRunsToOkayAndOkayClearsTheFlag) {
    const ProgressLevelData g0 = Unlocking(0, 2, 1);
    ProgressFarm f({.goals = {&g0}});
    f.farm().world().SetFrameSeconds(0.02);
    ProgressUnlockManager& banner = f.banner();
    EXPECT_EQ(banner.bannerGroup->alpha(), 0.0f);
    // The springs exist from creation, so a banner in the first 3 s finds them.
    EXPECT_TRUE(banner.mainMiddleRot && banner.mainMiddleScale && banner.bannerRot);
    RunBannerToOkay(f);
    ASSERT_FALSE(banner.handlerRoutine);
    EXPECT_TRUE(ProgressUnlockManager::progressUnlockActive);
    EXPECT_EQ(banner.okayButton->localScale().x, 1.0f);
    EXPECT_TRUE(banner.bannerGroup->interactable());
    EXPECT_EQ(TextOf(banner.text0Rect), "Goal 0 Completed!");
    // The title hops over its shadow; the goal's text is written into the title itself.
    const engine::SceneObject& title = *banner.text0Rect->object().FindChild("Text");
    EXPECT_EQ(title.GetComponent<engine::RichText>()->text(), "Goal 0 Completed!");
    EXPECT_NE(title.GetComponent<TextBouncer>(), nullptr);
    EXPECT_EQ(banner.text0Rect->object().childCount(), 2) << "the title and its shadow";
    EXPECT_EQ(TextOf(banner.text1Rect), "Unlocked 3 Items");
    EXPECT_EQ(TextOf(banner.okayButton), "Okay");

    // Three tiles spread over the row; hovering the middle one makes room around it.
    f.StepSeconds(1.0);
    ASSERT_EQ(banner.unlockedItemDisplays.size(), 3u);
    const float homes[] = {-200.0f, 0.0f, 200.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(banner.unlockedItemDisplays[static_cast<std::size_t>(i)]->anchoredPosition().x, homes[i], 1e-3f);
        EXPECT_NEAR(banner.unlockedItemDisplays[static_cast<std::size_t>(i)]->anchoredPosition().y, -93.0f, 1e-3f);
    }
    banner.unlockedItemDisplays[1]->object().GetComponent<ButtonHover>()->hovered = true;
    f.StepSeconds(1.0);
    EXPECT_NEAR(banner.unlockedItemDisplays[0]->anchoredPosition().x, -228.75f, 1e-3f);
    EXPECT_NEAR(banner.unlockedItemDisplays[2]->anchoredPosition().x, 228.75f, 1e-3f);

    banner.StopProgressGoal();
    EXPECT_FALSE(ProgressUnlockManager::progressUnlockActive);
    EXPECT_FALSE(banner.bannerGroup->interactable());
    f.StepSeconds(1.0);
    EXPECT_FALSE(banner.slideAwayRoutine);
    EXPECT_EQ(banner.bannerGroup->alpha(), 0.0f);
    EXPECT_FALSE(banner.okayButton->object().activeSelf());
    EXPECT_EQ(banner.mainGroup->alpha(), 1.0f) << "the interface is back";
    EXPECT_FALSE(banner.slideDisplaysRoutine);
}

TEST(ProgressBanner, TheOkayButtonGrowsToExactlyOneOnItsTenthStep) {
    const ProgressLevelData g0 = Unlocking(0, 1, 0);
    ProgressFarm f({.goals = {&g0}});
    f.farm().world().SetFrameSeconds(0.02);
    std::vector<float> scales;
    for (int i = 0; i < 1000 && (scales.empty() || scales.back() != 1.0f); ++i) {
        f.Step();
        if (f.banner().okayButton->object().activeSelf()) {
            const float s = f.banner().okayButton->localScale().x;
            if (s > 0.0f) scales.push_back(s);
        }
    }
    ASSERT_FALSE(scales.empty());
    EXPECT_EQ(scales.size(), 10u);
    EXPECT_LT(scales[8], 1.0f);
    EXPECT_EQ(scales.back(), 1.0f);
}

TEST(ProgressBanner, TheRowLayoutPopInBudgetAndFallbackTexts) {
    EXPECT_FLOAT_EQ(ProgressUnlockManager::LayoutX(0, 3), -200.0f);
    EXPECT_FLOAT_EQ(ProgressUnlockManager::LayoutX(1, 3), 0.0f);
    EXPECT_FLOAT_EQ(ProgressUnlockManager::LayoutX(2, 3), 200.0f);
    EXPECT_FLOAT_EQ(ProgressUnlockManager::HoveredX(0, 1, 0.0f, 3), -228.75f);
    EXPECT_FLOAT_EQ(ProgressUnlockManager::HoveredX(2, 1, 0.0f, 3), 228.75f);
    EXPECT_FLOAT_EQ(ProgressUnlockManager::HoveredX(1, 1, 0.0f, 3), 0.0f);

    // The fifth goal, six unlocks, no translation service.
    std::vector<ProgressLevelData> goals;
    for (int i = 0; i < 4; ++i) goals.push_back(Unlocking(i, 1, 0));
    goals.push_back(Unlocking(4, 4, 2));
    std::vector<const ProgressLevelData*> list;
    for (const ProgressLevelData& g : goals) list.push_back(&g);
    ProgressFarm f({.goals = list, .level = 4, .startFarm = false});
    for (LanguageHandler* l : f.scene().FindAll<LanguageHandler>(true)) engine::Destroy(l->object());
    f.Step();
    ASSERT_EQ(LanguageHandler::Instance(), nullptr);
    f.farm().Start();
    f.StepSeconds(0.05);
    ASSERT_EQ(f.m().currentProgressLevel, 5);
    EXPECT_EQ(TextOf(f.banner().text0Rect), "Goal 4 Completed!");
    EXPECT_EQ(TextOf(f.banner().text1Rect), "Unlocked 6 Items");
    EXPECT_EQ(f.banner().popinBudget, 4);
}

TEST(ProgressBanner, TwoQuickTogglesKeepOneSlideThatLandsOnTheLatestPlace) {
    // A goal that stays open, so the panel shows.
    ProgressLevelData open = Unlocking(0, 1, 0);
    open.requiredItemsToUnlock = {{&ProgressFarm::ItemById("wheat"), 1000}};
    ProgressFarm f({.goals = {&open}});
    f.farm().world().SetFrameSeconds(0.02);
    ProgressRefHolder& panel = f.panel();
    panel.OpenProgress();
    f.Step();
    panel.OpenProgress();
    EXPECT_TRUE(panel.IsInvoking("MoveMenu"));
    EXPECT_FALSE(panel.open);
    for (int i = 0; i < 100 && panel.IsInvoking("MoveMenu"); ++i) f.Step();
    EXPECT_FALSE(panel.IsInvoking("MoveMenu"));
    EXPECT_EQ(panel.transform().localPosition(), panel.targetIn);

    panel.OpenProgress();
    for (int i = 0; i < 100 && panel.IsInvoking("MoveMenu"); ++i) f.Step();
    EXPECT_EQ(panel.transform().localPosition(), panel.targetOut);

    // Resting on the progress button nudges the open panel 20 units back; leaving ends it 0.15 s on.
    ButtonHover* button = nullptr;
    for (ButtonHover* h : f.scene().FindAll<ButtonHover>(true)) {
        if (h->progressButton) button = h;
    }
    ASSERT_NE(button, nullptr);
    button->Hover();
    EXPECT_TRUE(panel.sliding);
    f.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, panel.targetOut.x + 20.0f);
    button->UnHover();
    f.StepSeconds(0.1);
    EXPECT_TRUE(panel.sliding);
    f.StepSeconds(0.1);
    EXPECT_FALSE(panel.sliding);
    f.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, panel.targetOut.x);
}
