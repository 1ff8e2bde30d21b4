// The farm's first goal played on the tiny farm: stocked wheat completes it within one poll, its
// unlocks reach the shop and the bars, its rewards land over about four seconds, the banner runs
// to okay, and an achievement reached meanwhile pops up only after okay, its reward first. A farm
// restarted at level 1 gets the unlocks back without items, rewards or banner.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "tests/game/production/ProgressFarm.h"

namespace {

bool InShop(Manager& m, const std::string& id) {
    return std::any_of(m.availableItemsForShop.begin(), m.availableItemsForShop.end(),
                       [&id](const Item* i) { return i->Id == id; });
}
bool BuildingInShop(Manager& m, const std::string& name) {
    return std::any_of(m.availableBuildingsForShop.begin(), m.availableBuildingsForShop.end(),
                       [&name](const BuildingData* b) { return b->name == name; });
}
void SetStat(AchievementStat stat, int value) {
    for (auto& r : SaveManager::instance->achievementStatsToTrack)
        if (r.statToTrack == static_cast<int>(stat)) r.currentStat = value;
}

}  // namespace

TEST(ProgressScenario, TheFirstGoalCompletesDropsItsRewardsAndHoldsAPopupUntilOkay) {
    ProgressFarm f({.goals = {}, .useContentGoals = true});
    DropNotingManager& m = f.m();
    ASSERT_GE(m.allProgressDatas.size(), 2u);
    const ProgressLevelData& goal0 = *m.allProgressDatas[0];
    ASSERT_FALSE(InShop(m, "romaine_seed"));
    f.StepSeconds(0.5);
    EXPECT_EQ(m.currentProgressLevel, 0);

    for (const ProgressLevelItem& line : goal0.requiredItemsToUnlock) f.Stock(*line.item, line.quantityNeeded);
    f.StepSeconds(0.021);
    ASSERT_EQ(m.currentProgressLevel, 1);
    for (const ProgressLevelItem& line : goal0.requiredItemsToUnlock) EXPECT_EQ(f.Owned(*line.item), 0);
    EXPECT_TRUE(InShop(m, "romaine_seed"));
    EXPECT_TRUE(BuildingInShop(m, "Hedge"));
    EXPECT_NE(std::find_if(m.seedsWithinPopup.begin(), m.seedsWithinPopup.end(),
                           [](const Item* i) { return i->Id == "romaine_seed"; }),
              m.seedsWithinPopup.end());
    EXPECT_NE(std::find_if(m.buildingsWithinPopup.begin(), m.buildingsWithinPopup.end(),
                           [](const BuildingData* b) { return b->name == "Hedge"; }),
              m.buildingsWithinPopup.end());
    ASSERT_TRUE(ProgressUnlockManager::progressUnlockActive);

    // Reached under the banner: held back. It gives the lamp post to the shop.
    SetStat(AchievementStat::decorationsPlaced, 30);
    f.StepSeconds(0.2);
    int rewardTotal = 0;
    for (const ProgressLevelItem& line : goal0.rewards) rewardTotal += line.quantityNeeded;
    ASSERT_EQ(static_cast<int>(m.drops.size()), rewardTotal);
    float lastDelay = 0.0f;
    for (const auto& d : m.drops) lastDelay = std::max(lastDelay, d.delay);
    EXPECT_FLOAT_EQ(lastDelay, 4.0f * static_cast<float>(rewardTotal - 1) / static_cast<float>(rewardTotal));
    f.StepSeconds(6.0);
    EXPECT_FALSE(f.banner().handlerRoutine) << "the banner reached okay";
    EXPECT_FALSE(f.journal().achievementUnlockInProgress);
    EXPECT_FALSE(BuildingInShop(m, "Lamp Post"));

    f.banner().StopProgressGoal();
    f.StepSeconds(2.1);
    EXPECT_TRUE(f.journal().achievementUnlockInProgress);
    EXPECT_TRUE(BuildingInShop(m, "Lamp Post")) << "the reward comes with the pop-up's first step";
}

TEST(ProgressScenario, ARestartAtLevelOneReplaysTheUnlocksOnly) {
    ProgressFarm f({.goals = {}, .useContentGoals = true, .level = 1});
    DropNotingManager& m = f.m();
    EXPECT_TRUE(InShop(m, "romaine_seed"));
    EXPECT_TRUE(BuildingInShop(m, "Hedge"));
    f.StepSeconds(1.0);
    EXPECT_EQ(m.currentProgressLevel, 1);
    EXPECT_TRUE(m.drops.empty());
    EXPECT_FALSE(ProgressUnlockManager::progressUnlockActive);
    EXPECT_TRUE(m.itemsToCarry.empty());
}
