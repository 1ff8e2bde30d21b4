// The progress goals: the chain's order, the goal panel's counts, completing a goal within one
// poll and in its order, the reward drop, the level and the animal tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/shared/AnimalData.h"
#include "game/shared/BuildingData.h"
#include "tests/game/production/ProgressFarm.h"

namespace {

// These return the shared content's own records, so tests can compare them with the Manager's
// lists by address.
const Item& Wheat() { return ProgressFarm::ItemById("wheat"); }
const Item& Barley() { return ProgressFarm::ItemById("barley"); }
const Item& RomaineSeed() { return ProgressFarm::ItemById("romaine_seed"); }
const BuildingData& Hedge() { return *engine::Content::Shared().Find<BuildingData>("Buildings", "Hedge"); }

// Every goal made here unlocks the romaine seed, which the banner and shop checks below count on.
// The farm keeps pointers to goals, so a goal must be declared before its farm and outlive it.
ProgressLevelData Goal(int id, std::vector<ProgressLevelItem> needs, std::vector<ProgressLevelItem> rewards = {}) {
    ProgressLevelData g;
    g.name = "Goal " + std::to_string(id);
    g.progressOrderID = id;
    g.requiredItemsToUnlock = std::move(needs);
    g.rewards = std::move(rewards);
    g.itemsToUnlock = {&RomaineSeed()};
    return g;
}

std::string SlotText(ProgressFarm& f, int i) { return f.panel().requirements[static_cast<std::size_t>(i)].progressText->text(); }
// Looks at the parent of the text, since the whole slot is switched off and not the text alone.
// Only the parent's own flag is read, not whether something above it is hidden.
bool SlotShown(const ProgressRefHolder::Slot& slot) {
    return slot.progressText->transform().parent()->object().activeSelf();
}

}  // namespace

TEST(ProgressGoals, TheChainKeepsTheFirstOfEachNumberAndEndsAtAGap) {
    struct Case {
        std::vector<int> ids;
        std::vector<int> chain;
        std::string missing;
    };
    // In the first row 2 is absent, so 3 is cut off as well. In the second the repeated 0 is
    // dropped, leaving 0 and 1 from a list of three, and 2 is reported missing. The third only
    // needs sorting.
    const Case cases[] = {
        {{0, 1, 3}, {0, 1}, "SortProgressDatas() : We missing ID: 2 in the progress datas list"},
        {{0, 0, 1}, {0, 1}, "SortProgressDatas() : We missing ID: 2 in the progress datas list"},
        {{2, 0, 1}, {0, 1, 2}, ""},
    };
    for (const Case& c : cases) {
        std::vector<ProgressLevelData> goals;
        for (int id : c.ids) goals.push_back(Goal(id, {{&Wheat(), 1}}));
        // Pointers are taken in a second loop, once the vector has stopped growing; a later
        // push_back could move the goals and leave them dangling.
        std::vector<const ProgressLevelData*> list;
        for (const ProgressLevelData& g : goals) list.push_back(&g);
        // Capturing begins before the farm exists, so messages logged while it is built and
        // started are included.
        engine::LogCapture log;
        ProgressFarm f({.goals = list, .startFarm = false});
        f.farm().Start();
        std::vector<int> chain;
        for (const ProgressLevelData* g : f.m().allProgressDatas) chain.push_back(g->progressOrderID);
        EXPECT_EQ(chain, c.chain);
        if (!c.missing.empty()) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.missing));
        } else {
            EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, "We missing ID"));
        }
        // Of two goals with one number only the first counts.
        if (c.ids == std::vector<int>{0, 0, 1}) {
            // Both goals have the number 0, so only the address tells which one was kept.
            EXPECT_EQ(f.m().allProgressDatas[0], &goals[0]);
        }
    }
}

TEST(ProgressGoals, ThePanelCountsCapAtTheNeedAndHideWhatTheGoalDoesNotUse) {
    const ProgressLevelData g0 = Goal(0, {{&Wheat(), 10}, {&Barley(), 10}}, {{&RomaineSeed(), 5}});
    ProgressFarm f({.goals = {&g0}});
    EXPECT_EQ(SlotText(f, 0), "0 / 10") << "the start-up fill";
    // Twelve of ten shows the cap, while the barley still missing keeps the goal open; a completed
    // goal would replace the numbers on the panel.
    f.Stock(Wheat(), 12);
    f.StepSeconds(0.05);
    EXPECT_EQ(SlotText(f, 0), "10 / 10");
    EXPECT_EQ(SlotText(f, 1), "0 / 10");
    EXPECT_EQ(f.m().currentProgressLevel, 0);
    ProgressRefHolder& panel = f.panel();
    EXPECT_TRUE(SlotShown(panel.requirements[1]));
    // The goal has two requirements, so every slot from index 2 on must be hidden.
    for (std::size_t i = 2; i < panel.requirements.size(); ++i) EXPECT_FALSE(SlotShown(panel.requirements[i]));
    EXPECT_EQ(panel.rewards[0].progressText->text(), "x5");
    EXPECT_EQ(panel.rewards[0].displayImage->sprite(), RomaineSeed().displaySprite);
    EXPECT_FALSE(SlotShown(panel.rewards[1]));
    // The slot's hover names the item.
    Translator* name = panel.requirements[0].progressText->transform().parent()->object().GetComponent<Translator>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->storeBaseKey, "ui.progress.needs");
    EXPECT_EQ(name->partTwoKey, "item.wheat");
}

TEST(ProgressGoals, AGoalCompletesWithinOnePollAndNeverBeforeTheFarmStarts) {
    const ProgressLevelData g0 = Goal(0, {{&Wheat(), 5}});
    const ProgressLevelData g1 = Goal(1, {{&Barley(), 3}});
    ProgressFarm f({.goals = {&g0, &g1}, .startFarm = false});
    // The need is fully met before the farm starts, so the level can stay at 0 only because no
    // check runs yet.
    f.Stock(Wheat(), 5);
    f.StepSeconds(0.2);
    EXPECT_EQ(f.m().currentProgressLevel, 0) << "no check before the farm runs";
    f.farm().Start();
    // Steps are whole frames of 1/60 s, so 0.021 s takes two of them, about 0.033 s.
    f.StepSeconds(0.021);
    EXPECT_EQ(f.m().currentProgressLevel, 1);
    EXPECT_EQ(f.Owned(Wheat()), 0) << "the goal takes its items";
    EXPECT_EQ(SlotText(f, 0), "0 / 3") << "the panel already shows the next goal";
    // This flag is static and would carry over from one test to the next; the ProgressFarm
    // constructor clears it.
    EXPECT_TRUE(ProgressUnlockManager::progressUnlockActive);
    // The banner has the completed goal: number 0 in its title, one unlock.
    EXPECT_EQ(f.banner().text0Rect->object().GetComponentInChildren<engine::RichText>(true)->text(), "Goal 0 Completed!");
    EXPECT_EQ(f.banner().unlockedItemDisplays.size(), 1u);
    bool listed = false;
    for (const Item* i : f.m().availableItemsForShop) listed = listed || i == &RomaineSeed();
    EXPECT_TRUE(listed) << "its unlock reaches the shop";
}

TEST(ProgressGoals, RewardsSpreadOverFourSecondsAndTheNextGoalWaitsForTheDrop) {
    // Four units over four seconds gives one second between drops. The first pass drops a romaine
    // seed and a barley, the next two the remaining seeds, hence the delays 0, 1, 2 and 3.
    ProgressLevelData g0 = Goal(0, {}, {{&RomaineSeed(), 3}, {&Barley(), 1}});
    ProgressLevelData g1 = Goal(1, {});
    g1.buildingsToUnlock = {&Hedge()};
    ProgressFarm f({.goals = {&g0, &g1}});
    // A fixed frame of 0.02 s lets the test count polls and routine steps frame by frame.
    f.farm().world().SetFrameSeconds(0.02);
    // A goal without requirements completes at the first check.
    f.Step();
    ASSERT_EQ(f.m().currentProgressLevel, 1);
    ASSERT_TRUE(f.m().progressRoutine);
    const double started = engine::Time::timeAsDouble();
    auto& drops = f.m().drops;
    f.Step();
    ASSERT_EQ(drops.size(), 2u) << "the first pass drops one of each line";
    EXPECT_EQ(drops[0].id, "romaine_seed");
    EXPECT_EQ(drops[1].id, "barley");
    double ended = 0.0;
    // The limit of 20 frames turns a routine that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 20 && f.m().progressRoutine; ++i) {
        f.Step();
        ended = engine::Time::timeAsDouble();
        EXPECT_EQ(f.m().currentProgressLevel, 1) << "the poll waits while the rewards drop";
    }
    ASSERT_EQ(drops.size(), 4u);
    std::vector<float> delays;
    for (const auto& d : drops) delays.push_back(d.delay);
    EXPECT_EQ(delays, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    // 0.08 s is four frames after the completing one: the step before the loop and three inside
    // it.
    EXPECT_NEAR(ended - started, 0.08, 1e-4) << "the routine ends at its fifth step";
    // The second goal, already met, completes at the next poll.
    f.Step();
    EXPECT_EQ(f.m().currentProgressLevel, 2);
}

TEST(ProgressGoals, TheLevelOnlyRisesAndTheLastGoalHidesThePanel) {
    // With no goals given and useContentGoals left false, the Manager's chain is replaced by an
    // empty one.
    ProgressFarm f({.goals = {}});
    Manager& m = f.m();
    m.currentProgressLevel = 2;
    m.SetProgressLevel(5);
    EXPECT_EQ(m.GetProgressLevel(), 5);
    // A lower level is ignored, so the level stays at 5.
    m.SetProgressLevel(1);
    EXPECT_EQ(m.GetProgressLevel(), 5);
    // An empty chain hides the panel's parent at start-up and completes nothing.
    EXPECT_FALSE(f.panel().transform().parent()->object().activeSelf());
    f.StepSeconds(0.1);
    EXPECT_FALSE(ProgressUnlockManager::progressUnlockActive);
}

TEST(ProgressGoals, AGoalThatUnlocksAnAnimalShowsItsTileAndTheButton) {
    AnimalData hen{"Hen", {}};
    ProgressLevelData g0 = Goal(0, {});
    g0.animalsToUnlock = {&hen};
    ProgressFarm f({.goals = {&g0}});
    engine::SceneObject& tile = f.scene().CreateObject("HenTile");
    tile.SetActive(false);
    // The tile is registered after the farm is built but before its first frame, in time for the
    // goal, which has no requirements and completes at the first check.
    f.m().animalPurchaseTiles.push_back({&hen, engine::Ref<engine::SceneObject>(tile)});
    ASSERT_FALSE(f.m().animalButton->object().activeSelf());
    f.StepSeconds(0.021);
    EXPECT_TRUE(tile.activeSelf());
    EXPECT_TRUE(f.m().animalButton->object().activeSelf());
    EXPECT_EQ(f.m().unlockedAnimals, (std::vector<const AnimalData*>{&hen}));
    // An animal without a template shows no sprite on its banner tile.
    ASSERT_EQ(f.banner().unlockedItemDisplays.size(), 2u);
    engine::SceneObject& animalTile = f.banner().unlockedItemDisplays[1]->object();
    EXPECT_EQ(animalTile.GetChild(0).GetComponent<engine::Image>()->sprite(), nullptr);
}
