// Achievements and statistics: the counter's rules, the play-second count, the tiles' checks
// (the crops tier, hidden tiles), the pop-up queue with its reward and the banner's hold, the
// petal event, the play-time text, and the two rotation motions the pop-up uses.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/interface/ButtonHover.h"
#include "game/save/SaveManager.h"
#include "game/shared/Achievement.h"
#include "tests/game/production/ProgressFarm.h"

namespace {

// Gives -1 when the save tracks no record for the statistic, so a test can tell an untracked
// statistic from one that stands at 0.
int Stat(AchievementStat stat) {
    for (const auto& r : SaveManager::instance->achievementStatsToTrack)
        if (r.statToTrack == static_cast<int>(stat)) return r.currentStat;
    return -1;
}
// Writes straight into the save record and so goes round UpAchievementStat: the journal is not
// told of the change. A test that wants the tiles to follow must call CheckAchievements afterwards
// or let the timed check run. An untracked statistic is left alone, without an error.
void SetStat(AchievementStat stat, int value) {
    for (auto& r : SaveManager::instance->achievementStatsToTrack)
        if (r.statToTrack == static_cast<int>(stat)) r.currentStat = value;
}

// The texts are built from the id, so "SECRET" gives "SECRET name" and "SECRET text", which the
// hidden tile's test compares against. The record starts visible, without an icon or reward; tests
// add those themselves.
Achievement Make(const std::string& id, AchievementStat stat, int target) {
    Achievement a;
    a.name = id;
    a.a_ID = id;
    a.a_Name = id + " name";
    a.a_Description = id + " text";
    a.a_StatToUse = stat;
    a.a_StatTarget = target;
    return a;
}

// The journal's tiles made anew from these records.
void UseAchievements(ProgressFarm& f, std::vector<const Achievement*> list) {
    Journal& j = f.journal();
    // The old tiles and the queue go first, so nothing from the farm's own achievements can start
    // a pop-up or shift the indexes the tests use. The list holds plain pointers: the records must
    // stay alive for as long as the test drives the journal.
    j.allAchievementButtons.clear();
    j.achievementsQueueToUnlock.clear();
    j.achievementsToDisplay = std::move(list);
    j.GenerateAchievements();
}

// Index 0 is the tile's title and index 1 its description, counted as children of "TextBacking".
// Reordering those children would break the callers.
engine::RichText* TileText(const Journal::AchieveHold& tile, int index) {
    return tile.rect->object().FindChild("TextBacking")->GetChild(index).GetComponent<engine::RichText>();
}

}  // namespace

TEST(Achievements, TheCounterAddsAtLeastOneSetsAtLeastOneAndStopsAtTheLargestInt) {
    ProgressFarm f;
    Journal& j = f.journal();
    struct Case {
        AchievementStat stat;
        int before;
        int amount;
        bool set;
        int after;
    };
    // An amount of 0 counts as 1 both ways: adding takes 4 to 5, setting takes 9 to 1. In the last
    // row, INT_MAX - 2 plus 10 would overflow an int, so the count has to stop at INT_MAX.
    const Case cases[] = {
        {AchievementStat::itemsSold, 4, 0, false, 5},
        {AchievementStat::itemsSold, 4, 3, false, 7},
        {AchievementStat::fellas, 9, 0, true, 1},
        {AchievementStat::fellas, 9, 3, true, 3},
        {AchievementStat::moneyMade, INT_MAX - 2, 10, false, INT_MAX},
    };
    for (const Case& c : cases) {
        SetStat(c.stat, c.before);
        // Lowered before the call, so that a flag left up by the previous row cannot pass for this
        // one.
        j.statWasAdjusted = false;
        Journal::UpAchievementStat(c.stat, c.amount, c.set);
        EXPECT_EQ(Stat(c.stat), c.after) << static_cast<int>(c.stat) << " " << c.amount;
        EXPECT_TRUE(j.statWasAdjusted);
    }
    // An untracked statistic is not counted, but the page still refreshes.
    auto& tracked = SaveManager::instance->achievementStatsToTrack;
    // Taking the record out of the save is what makes the statistic untracked. Stat then has to
    // stay at -1, which shows that the call did not add a record of its own.
    std::erase_if(tracked, [](const auto& r) { return r.statToTrack == static_cast<int>(AchievementStat::squeaks); });
    j.statWasAdjusted = false;
    Journal::UpAchievementStat(AchievementStat::squeaks, 1, false);
    EXPECT_EQ(Stat(AchievementStat::squeaks), -1);
    EXPECT_TRUE(j.statWasAdjusted);
}

TEST(Achievements, APlaySecondIsCountedOnTheFiftyFirstPhysicsStep) {
    ProgressFarm f;
    f.farm().world().SetFrameSeconds(0.02);
    f.Step();  // the journal starts counting from here
    // Both the count and the running time are cleared after the first step, so the steps below are
    // counted from a known zero.
    SetStat(AchievementStat::lifetime, 0);
    f.journal().lifetime = 0.0f;
    // Fifty steps of 0.02 s come to one second, and that is not yet enough: the count moves on the
    // step that goes past it, the 51st.
    f.Step(50);
    EXPECT_EQ(Stat(AchievementStat::lifetime), 0);
    f.Step(1);
    EXPECT_EQ(Stat(AchievementStat::lifetime), 1);
    f.Step(51);
    EXPECT_EQ(Stat(AchievementStat::lifetime), 2);
}

TEST(Achievements, TheCropsTierReadsOneLessUnlessItAsksForEveryCrop) {
    ProgressFarm f;
    Journal& j = f.journal();
    // Twelve entries make 12 the number of all crops, so the target of 12 is the tier that asks
    // for every crop and the target of 5 is not. The same seed repeated will do, as the test needs
    // the length of the list.
    j.allPlantSeeds.assign(12, &ProgressFarm::ItemById("wheat_seed"));
    const Achievement five = Make("CROPS5", AchievementStat::cropsUnlocked, 5);
    const Achievement all = Make("CROPS12", AchievementStat::cropsUnlocked, 12);
    SetStat(AchievementStat::cropsUnlocked, 5);
    f.m().isFading = true;  // no pop-ups here
    UseAchievements(f, {&five, &all});
    // With 5 crops unlocked the five tier's slider stands at 5 - 1 = 4, so the tile is unfinished,
    // although its hover text shows the plain count, 5 / 5.
    EXPECT_EQ(j.allAchievementButtons[0].slideRef->value(), 4.0f);
    EXPECT_FALSE(j.allAchievementButtons[0].achievementFinished);
    EXPECT_EQ(j.allAchievementButtons[0].hoverRef->hoverText, "Progress: 5 / 5");
    SetStat(AchievementStat::cropsUnlocked, 12);
    // SetStat changed just the record, so the check is run by hand. At 12 the five tier has enough
    // even with one taken off, while the every-crop tier reads the full 12; with one taken off it
    // could not be reached.
    j.CheckAchievements();
    EXPECT_TRUE(j.allAchievementButtons[0].achievementFinished);
    EXPECT_EQ(j.allAchievementButtons[1].slideRef->value(), 12.0f);
    EXPECT_TRUE(j.allAchievementButtons[1].achievementFinished);
    EXPECT_EQ(j.achievementProgressMain->GetComponent<ButtonHover>()->hoverText, "Progress: 2 / 2");
}

TEST(Achievements, AHiddenTileShowsItsHintUntilUnlockedThenItsOwnTextsAndIcon) {
    ProgressFarm f({.goals = {}, .startFarm = true});
    f.farm().world().SetFrameSeconds(0.02);
    Journal& j = f.journal();
    Achievement secret = Make("SECRET", AchievementStat::squeaks, 3);
    secret.hidden = true;
    secret.hiddenDescriptionHint = "Poke someone.";
    // The record needs an icon of its own, so that the swap away from NonUnlockedIcon can be seen.
    secret.a_Icon = engine::SpriteRegistry::Global().GetSprite("ach_Squeak");
    UseAchievements(f, {&secret});
    const Journal::AchieveHold& tile = j.allAchievementButtons[0];
    engine::Image* icon = tile.rect->object().FindChild("ItemDisplay")->GetComponent<engine::Image>();
    EXPECT_EQ(TileText(tile, 0)->text(), "???");
    EXPECT_EQ(TileText(tile, 1)->text(), "Poke someone.");
    EXPECT_EQ(icon->sprite(), j.NonUnlockedIcon);
    SetStat(AchievementStat::squeaks, 3);
    j.CheckAchievements();
    // The texts and the icon change inside the check itself, before a frame passes. The unlocked
    // mark and completedUnlock are looked at after the next step.
    EXPECT_EQ(TileText(tile, 0)->text(), "SECRET name");
    EXPECT_EQ(TileText(tile, 1)->text(), "SECRET text");
    EXPECT_EQ(icon->sprite(), secret.a_Icon);
    f.Step();
    EXPECT_TRUE(j.allAchievementButtons[0].completedUnlock);
    // The mark is found as the tile's last child, so a child added after it would break this
    // lookup.
    EXPECT_TRUE(tile.rect->object().GetChild(tile.rect->childCount() - 1).activeSelf()) << "the unlocked mark";
}

TEST(Achievements, PopupsTakeTurnsGrantTheRewardFirstAndWaitForTheBanner) {
    ProgressFarm f;
    f.farm().world().SetFrameSeconds(0.02);
    Journal& j = f.journal();
    Achievement first = Make("FIRST", AchievementStat::weedsPulled, 2);
    first.a_UnlockItem = Achievement::ItemUnlock{engine::ContentRef<Item>::To(&ProgressFarm::ItemById("kale_seed")), 3};
    const Achievement second = Make("SECOND", AchievementStat::weedsPulled, 2);
    // Both records ask for the same statistic and target, so one check finishes the two together
    // and they have to take turns.
    UseAchievements(f, {&first, &second});

    // Under a banner nothing starts; the next 2 s check asks again.
    ProgressUnlockManager::progressUnlockActive = true;
    // The count is already high enough here, yet the check under the banner must leave the queue
    // empty too, not just hold back the pop-up.
    SetStat(AchievementStat::weedsPulled, 2);
    j.CheckAchievements();
    EXPECT_FALSE(j.achievementUnlockInProgress);
    EXPECT_TRUE(j.achievementsQueueToUnlock.empty());
    ProgressUnlockManager::progressUnlockActive = false;
    // Restarting the check's timer makes the step count exact: 100 steps of 0.02 s reach 2 s
    // without passing it, and step 101 runs the check.
    j.checkAchievementTime = 0.0f;
    f.Step(100);
    EXPECT_FALSE(j.achievementUnlockInProgress) << "not before the next check";
    f.Step(1);
    ASSERT_TRUE(j.achievementUnlockInProgress);
    // On the very step the pop-up begins, the 3 seeds are already owned while the pop-up still
    // rests at y = 180. The reward therefore does not depend on the animation running to its end.
    EXPECT_EQ(f.Owned(ProgressFarm::ItemById("kale_seed")), 3) << "the reward comes first";
    EXPECT_EQ(j.achievementPopup->anchoredPosition().y, 180.0f) << "before the pop-up shows";
    ASSERT_EQ(j.achievementsQueueToUnlock.size(), 1u);
    EXPECT_EQ(j.achievementsQueueToUnlock[0].achieveRef, &second);

    // Later checks and drives add no duplicate; the second waits its turn.
    f.StepSeconds(2.5);
    EXPECT_EQ(j.achievementsQueueToUnlock.size(), 1u);
    EXPECT_TRUE(j.allAchievementButtons[0].completedUnlock);
    EXPECT_FALSE(j.allAchievementButtons[1].completedUnlock);
    // Counted from the first pop-up's start, this is 8.5 s and the second is running. At 12.5 s
    // its tile has left the queue, and at 16.5 s nothing runs and the pop-up is back at its
    // resting height of 180.
    f.StepSeconds(6.0);
    EXPECT_TRUE(j.allAchievementButtons[1].completedUnlock) << "the next pop-up started after the first";
    EXPECT_TRUE(j.achievementUnlockInProgress);
    f.StepSeconds(4.0);
    EXPECT_TRUE(j.achievementsQueueToUnlock.empty()) << "the tile left the queue at its sound";
    f.StepSeconds(4.0);
    EXPECT_FALSE(j.achievementUnlockInProgress);
    EXPECT_EQ(j.achievementPopup->anchoredPosition().y, 180.0f);
}

TEST(Achievements, PetalsDropOnceEarlyAndOneOrTwoLaterWhileTheEventFinishesOnce) {
    ProgressFarm f;
    Journal& j = f.journal();
    f.m().isFading = true;  // keep the pop-up out of the counts
    const engine::Vec3 at(2.0f, 2.0f, 0.0f);
    ASSERT_NE(f.m().flowerPetalItem, nullptr);
    // The petal tile is looked up by its id among the farm's own achievements, so this test must
    // not replace the tile list.
    Journal::AchieveHold* petal = nullptr;
    for (auto& tile : j.allAchievementButtons)
        if (tile.achieveRef->a_ID == "FLOWERPETAL") petal = &tile;
    ASSERT_NE(petal, nullptr);

    // The time adds up over calls: 479 drops nothing, and 1 more makes 480, which drops the first
    // petal and finishes the event.
    f.m().AddFlowerPetalTime(479.0f, at);
    EXPECT_TRUE(f.m().drops.empty());
    f.m().AddFlowerPetalTime(1.0f, at);
    EXPECT_EQ(f.m().drops.size(), 1u);
    EXPECT_EQ(f.m().drops[0].id, "flower_petal");
    EXPECT_TRUE(petal->achievementFinished);
    // Taken after the first petal has finished the event, so the later rounds can show that they
    // add no further request.
    const int requests = f.m().unlockRequests;

    f.m().timeSinceLastPetal = 200.0f;
    int ones = 0;
    int twos = 0;
    for (int i = 0; i < 40; ++i) {
        // The drops pile up in one list, so a round's petals are the growth of its size. Forty
        // rounds are run because the number varies between one and two, and both must turn up.
        const std::size_t before = f.m().drops.size();
        f.m().AddFlowerPetalTime(480.0f, at);
        const std::size_t n = f.m().drops.size() - before;
        EXPECT_TRUE(n == 1 || n == 2) << n;
        (n == 1 ? ones : twos) += 1;
    }
    EXPECT_GT(ones, 0);
    EXPECT_GT(twos, 0);
    EXPECT_EQ(f.m().unlockRequests, requests) << "an event already finished is not asked for again";
    // An id that matches no achievement must simply be let through; the test passes if the call
    // returns.
    f.m().TryForceUnlockAchievement("NO_SUCH_EVENT");
}

TEST(Achievements, PlayTimeReadsAsItsTwoLargestParts) {
    // Parts below the two largest are cut off: 3661 s is 1 h 1 min 1 s and reads "1H 1M", and
    // 90061 s loses its minute and second. A part that is zero is left out, so 3600 reads "1H".
    const std::pair<int, const char*> cases[] = {{0, "0S"}, {59, "59S"}, {3600, "1H"}, {3661, "1H 1M"}, {90061, "1D 1H"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Journal::FormatTime(seconds), text) << seconds;
    ProgressFarm f;
    // The lifetime panel follows the save's play time and drops the fraction, so 2.5 s reads "2S";
    // the other panel checked shows its plain count.
    SaveManager::instance->playTimeSeconds = 2.5;
    SetStat(AchievementStat::totalHarvests, 42);
    f.journal().CheckAllStatPanels();
    for (const Journal::StatInfoHolder& panel : f.journal().allStatPanels) {
        if (panel.statToUse == AchievementStat::lifetime) {
            EXPECT_EQ(panel.textRef->text(), "2S");
        }
        if (panel.statToUse == AchievementStat::totalHarvests) {
            EXPECT_EQ(panel.textRef->text(), "42");
        }
    }
}

TEST(Achievements, TheVibrationShrinksEachHalfSwingAndSettlesAfterTheSeventh) {
    ProgressFarm f;
    // The loop below sees the target just once a frame, so the frames are short enough to catch
    // each half-swing's target.
    f.farm().world().SetFrameSeconds(0.005);
    engine::SceneObject& ob = f.scene().CreateObject<engine::RectTransform>("Shaken");
    const engine::Ref<engine::RectTransform> rect(static_cast<engine::RectTransform&>(ob.transform()));
    Manager::SpringValue spring;
    spring.stiffness = 1200.0f;
    spring.damping = 18.0f;
    f.m().endVibration = false;
    // The routine works on the caller's spring, which is how the test can watch targetValue
    // change. The spring must therefore outlive the routine. The handle turns false once the
    // routine has ended.
    engine::RoutineHandle h = f.m().StartRoutine(f.m().Vibrate(-5.5f, 5.5f, spring, rect));
    std::vector<float> targets;
    int steps = 0;
    for (; steps < 2000 && h; ++steps) {
        f.Step();
        // Repeats are skipped, so the list holds the order of aims and not one entry per frame.
        if (targets.empty() || targets.back() != spring.targetValue) targets.push_back(spring.targetValue);
    }
    EXPECT_FALSE(h);
    ASSERT_GE(targets.size(), 8u);
    // The aim changes sides and comes 0.35 nearer to 0 at a time: 5.5, then 5.15, then 4.8.
    EXPECT_FLOAT_EQ(targets[0], -5.5f);
    EXPECT_FLOAT_EQ(targets[1], 5.15f);
    EXPECT_FLOAT_EQ(targets[2], -4.8f);
    EXPECT_EQ(targets.size(), 8u) << "seven half-swings, then the settle toward 0";
    EXPECT_EQ(targets.back(), 0.0f);
    EXPECT_EQ(rect->localEulerAngles().z, 0.0f);

    // Started with endVibration set it only settles: at rest already, it ends at its first step.
    f.m().endVibration = true;
    // A copy of the spring that has just settled, so it starts at rest.
    Manager::SpringValue still = spring;
    h = f.m().StartRoutine(f.m().Vibrate(-5.5f, 5.5f, still, rect));
    f.Step(2);
    EXPECT_FALSE(h);
    EXPECT_EQ(still.targetValue, 0.0f);

    // The shake aims at its two targets in turn, then rests at 0.
    f.farm().world().SetFrameSeconds(0.02);
    Manager::SpringValue shake = spring;
    h = f.m().StartRoutine(Manager::CommitShake(-4.0f, 4.0f, shake, rect));
    targets.clear();
    for (int i = 0; i < 500 && h; ++i) {
        f.Step();
        if (targets.empty() || targets.back() != shake.targetValue) targets.push_back(shake.targetValue);
    }
    EXPECT_FALSE(h);
    EXPECT_EQ(targets, (std::vector<float>{-4.0f, 4.0f, 0.0f}));
    EXPECT_EQ(rect->localEulerAngles().z, 0.0f);
}
