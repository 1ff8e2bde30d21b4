// The worker creator: the rising cost, picking a kind, lock-in and its requests, ejecting what
// arrived, the missing-item text, production with the claw's release, the panel's placement
// and hints; and the mends: nothing is made from nothing, no delivery is destroyed, a removed
// creator lets its worker go, an idle creator names nothing missing.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "tests/game/workers/CreatorFarm.h"

using engine::LogLevel;
using engine::Vec3;

namespace {

// The cost stays at the kind's own amount for no worker and for one, then jumps from 5 to 10 at
// two workers. From there it climbs by one per worker up to 14 at six, and by two for the seventh
// and eighth.
TEST(CreatorCost, TheResourceAmountRisesWithTheWorkers) {
    const int expected[] = {5, 5, 10, 11, 12, 13, 14, 16, 18};
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(PersonCreator::GetPersonCost(n, 5), expected[n]) << n;
    // With one worker a larger base is also passed through unchanged.
    EXPECT_EQ(PersonCreator::GetPersonCost(1, 12), 12);
}

// SelectNextGuy moves through the kinds on offer, which depend on the items the player has
// unlocked, and does nothing while the creator is locked in or the offer is empty.
TEST(CreatorKinds, NextAndPreviousWrapAndAKindNoLongerOfferedGoesToTheSecond) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    EXPECT_EQ(p.currentGuyIndex, 0);
    EXPECT_EQ(p.availableRecipes, (std::vector<int>{0, 1, 2}));
    // Stepping back from the first of three kinds wraps to index 2, and stepping forward from
    // there returns to 0.
    p.SelectNextGuy(-1);
    EXPECT_EQ(p.currentGuyIndex, 2);
    p.SelectNextGuy(1);
    EXPECT_EQ(p.currentGuyIndex, 0);
    p.SelectNextGuy(1);
    EXPECT_EQ(p.currentGuyIndex, 1);
    EXPECT_EQ(p.currentGuyType, &c.kinds[1]);
    // The panel shows ten times the walk speed: 1.5 becomes 15.
    EXPECT_EQ(p.speedTranslate->appendedString, " 15");
    EXPECT_EQ(p.speedText->text(), "Speed 15");

    // The wood kind leaves the offer: next from it shows the second kind on offer.
    auto& unlocked = c.f.m().allUnlockedItems;
    // With wood gone the offer is {0, 2} while the index still says 1. The step cannot start from
    // a kind that is not offered, so it lands on the second place of the offer, index 2.
    std::erase_if(unlocked, [](const Item* i) { return i->Id == "wood"; });
    p.SelectNextGuy(1);
    EXPECT_EQ(p.currentGuyIndex, 2);
    std::erase_if(unlocked, [](const Item* i) { return i->Id == "barley"; });
    // Only wheat is left, and the index is put by hand on the missing wood. There is no second
    // place now, so the choice wraps to the first.
    p.currentGuyIndex = 1;
    p.SelectNextGuy(1);
    EXPECT_EQ(p.currentGuyIndex, 0);

    // Locked in, or with nothing on offer, the kind stays.
    p.LockIn();
    p.SelectNextGuy(1);
    EXPECT_EQ(p.currentGuyIndex, 0);
    // LockIn is a toggle: this second call unlocks, so the next step is held back by the empty
    // offer and not by the lock.
    p.LockIn();
    unlocked.clear();
    p.SelectNextGuy(1);
    EXPECT_EQ(p.currentGuyIndex, 0);
}

// Without a current kind there is nothing to request, so LockIn must give up before it sets
// lockedIn or files anything.
TEST(CreatorKinds, ACreatorOfferingNoKindsOnlyLogsOnLockIn) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    p.currentGuyType = nullptr;
    engine::LogCapture log;
    p.LockIn();
    EXPECT_FALSE(p.lockedIn);
    EXPECT_TRUE(c.Requests().empty());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "LockIn()"));
}

// The farm starts with one worker, so the wheat request is for the plain amount of 5. The resource
// is filed ahead of the gear, and the order on the Manager's list shows it.
TEST(CreatorLockIn, FilesTheResourceThenTheGearAndSavesTheSettingsOnlyTheFirstTime) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    engine::LogCapture log;
    p.LockIn();
    EXPECT_TRUE(p.lockedIn);
    const auto requests = c.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]->itemRef->Id, "wheat");
    EXPECT_EQ(requests[0]->amountRequested, 5);
    EXPECT_EQ(requests[1]->itemRef->Id, "gear");
    EXPECT_EQ(requests[1]->amountRequested, 1);
    EXPECT_EQ(p.lockInHover->hoverText, "Eject Materials");
    EXPECT_EQ(p.lockInButtonImage->sprite(), c.f.m().focusButtonCheckBoxes[1]);
    EXPECT_TRUE(c.f.m().startedProductionOfFellaCreator);
    EXPECT_TRUE(c.f.m().dp_forceBottom);
    EXPECT_EQ(c.f.m().dp_currentDescription, "Eject Materials");
    // Counts the log lines that begin with the save's text; rfind with position 0 matches only at
    // the start of the line.
    const auto saves = [&] {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries()) n += e.text.rfind("DoSave(Menu)", 0) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(saves(), 1);
    // Unlock, two frames for the old requests to leave the list, then lock in again: the second
    // lock-in must not save.
    p.LockIn();
    c.f.Step(2);
    p.LockIn();
    EXPECT_EQ(saves(), 1);
}

// The left side holds the gear and the right side the resource. With one gear and four of five
// wheat delivered, unlocking has to give back exactly five items.
TEST(CreatorLockIn, UnlockingDropsWhatArrivedOnceAndForgetsBothRequests) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    p.LockIn();
    c.Deliver("gear", 1);
    c.Deliver("wheat", 4);
    c.f.Step();
    EXPECT_EQ(p.rightProgressText->text(), "4/5");
    EXPECT_TRUE(p.leftCheckMark->activeSelf());
    EXPECT_FALSE(p.rightCheckMark->activeSelf());
    engine::LogCapture log;
    p.LockIn();
    EXPECT_EQ(c.f.Dropped("gear") + c.f.Dropped("wheat"), 5);
    // Comparing the whole text and counting the matches shows that the eject ran once, not once
    // for each side.
    int warnings = 0;
    for (const engine::LogEntry& e : log.Entries()) warnings += e.text == "EjectAllMaterials() : Ejected Materials";
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(p.leftRequest);
    EXPECT_FALSE(p.rightRequest);
    EXPECT_FALSE(p.ErrorObj->activeSelf());
    // The creator lets go of its requests at once, but the Manager's list is looked at only after
    // two more frames.
    c.f.Step(2);
    EXPECT_TRUE(c.Requests().empty());
    EXPECT_EQ(p.lockInHover->hoverText, "Lock In");
}

// An item that neither side asks for lands on the farm instead of vanishing, and the warning names
// both the item and what the two sides expect.
TEST(CreatorMaterials, AWrongDeliveryIsDroppedWithAWarning) {
    CreatorFarm c;
    c.creator().LockIn();
    engine::LogCapture log;
    c.Deliver("oats", 1);
    EXPECT_EQ(c.f.Dropped("oats"), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[ATTEMPTING TO ADD: Oats || left = Gear, right = Wheat] "));
}

// The flags say which side is still short. partTwo is the translation key of the first missing
// item, and secondLine tells whether a second item follows as appended text.
struct MissingCase {
    const char* name;
    bool gear, resource;
    const char* partTwo;
    bool secondLine;
};

TEST(CreatorMaterials, TheMissingTextNamesWhatStorageLacks) {
    const MissingCase cases[] = {
        {"nothing", false, false, "", false},
        {"the resource", false, true, "item.wheat", false},
        {"the gear", true, false, "item.gear", false},
        {"both", true, true, "item.gear", true},
    };
    for (const MissingCase& m : cases) {
        SCOPED_TRACE(m.name);
        CreatorFarm c;
        PersonCreator& p = c.creator();
        // LockIn creates the two requests, so it has to come before their amounts are changed.
        p.LockIn();
        // An amount still requested counts as missing and zero counts as covered. Setting the
        // amounts by hand reaches all four combinations without moving any stock.
        p.leftRequest->amountRequested = m.gear ? 1 : 0;
        p.rightRequest->amountRequested = m.resource ? 3 : 0;
        p.CheckForMissing(nullptr, nullptr);
        Translator& t = *p.errorTranslator;
        EXPECT_EQ(p.ErrorObj->activeSelf(), m.gear || m.resource);
        EXPECT_EQ(t.storeBaseKey, m.gear || m.resource ? "ui.personcreator.missingitem" : "");
        EXPECT_EQ(t.partTwoKey, m.partTwo);
        if (m.secondLine) {
            // When both are missing, the gear takes the translated key and the wheat goes on a
            // line of its own, opened by the break tag.
            EXPECT_EQ(t.appendedString.rfind("<br>", 0), 0u);
            EXPECT_NE(t.appendedString.find("Wheat"), std::string::npos);
            EXPECT_NE(t.appendedString.find("Missing:"), std::string::npos);
        } else {
            EXPECT_EQ(t.appendedString, "");
        }
    }
}

// Follows one worker through the whole cycle: sides filled, production for 0.5 s, the claw's
// travel, the hold, and the release that resets the creator for the next order.
TEST(CreatorProduction, TheClawTakesAbout142SecondsThenHoldsTheWorkerTwo) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    // Set before production because the new worker takes its focus from these toggles, in the
    // order carry, harvest, plant, water.
    c.f.m().focusForAll = {true, false, false, true};
    c.Fill();
    c.f.Step();
    ASSERT_TRUE(p.producingLittleGuy);
    EXPECT_EQ(p.spriteRenderer->sprite()->name(), "WorkerCreator_Filled");
    EXPECT_EQ(p.leftSideRequirement.amountInStack + p.rightSideRequirement.amountInStack, 0);
    // RunUntil returns -1 when the condition never comes true, so a result above 0 also rules out
    // a timeout.
    ASSERT_GT(c.f.RunUntil([&] { return p.guyCreated; }, 100), 0);
    ASSERT_EQ(c.f.m().littleGuys.size(), 2u);
    LittleGuy& made = *c.f.m().littleGuys.back();
    EXPECT_TRUE(made.pauseAbilityToThink);
    EXPECT_EQ(made.sortingGroup->sortingLayerName(), "Hovering");
    EXPECT_EQ(made.spriteRenderer->maskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_TRUE(made.focus_Carry && !made.focus_Harvest && !made.focus_Plant && made.focus_Water);
    EXPECT_FALSE(made.playerSetName.empty());
    EXPECT_EQ(made.type, GuyType::Wheat);
    EXPECT_FLOAT_EQ(made.walkSpeed, 1.5f);
    EXPECT_EQ(made.carryCapacity, 3);
    EXPECT_EQ(c.f.m().slotsAdded.back(), 1);
    ASSERT_FALSE(c.f.journal->changes.empty());
    EXPECT_EQ(c.f.journal->changes.back().stat, AchievementStat::fellas);
    // The statistic is set to the total number of workers, 2, rather than raised by one.
    EXPECT_EQ(c.f.journal->changes.back().amount, 2);
    EXPECT_TRUE(c.f.journal->changes.back().set);
    EXPECT_TRUE(p.steamParticles->activeSelf());

    const int reached = c.f.RunUntil([&] { return p.guyClaw->localPosition() == PersonCreator::kClawEnd; }, 200);
    // 71 frames of 0.02 s are the 1.42 s of the claw's travel.
    EXPECT_EQ(reached, 71);
    const int released = c.f.RunUntil([&] { return !p.guyCreated; }, 200);
    // The two-second hold is 100 frames; one frame either way leaves room for rounding in the
    // summed frame times.
    EXPECT_GE(released, 99);
    EXPECT_LE(released, 101);
    EXPECT_FALSE(made.pauseAbilityToThink);
    EXPECT_EQ(made.transform().parent(), nullptr);
    EXPECT_EQ(made.sortingGroup->sortingLayerName(), "Default");
    EXPECT_EQ(made.spriteRenderer->maskInteraction(), engine::SpriteMaskInteraction::None);
    EXPECT_FALSE(p.lockedIn || p.producingLittleGuy || p.SelectedGuyType);
    EXPECT_EQ(p.guyClaw->localPosition(), PersonCreator::kClawRest);
    EXPECT_FALSE(p.steamParticles->activeSelf());
    EXPECT_EQ(p.lockInHover->hoverText, "Lock In");

    // Two workers now: the same kind costs 10.
    p.LockIn();
    EXPECT_EQ(p.requiredResourceAmount, 10);
}

// The wheat and gear used up by the first worker must not count as leftovers when another kind is
// locked in, or items would be dropped that nobody delivered.
TEST(CreatorMends, AFinishedWorkerThenAnotherKindDropsNothingAndTheEjectStops) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    c.Fill();
    // RunUntil steps before it checks, so production has already begun at the first look and the
    // wait ends when it finishes.
    ASSERT_GT(c.f.RunUntil([&] { return !p.producingLittleGuy; }, 400), 0);
    p.SelectNextGuy(1);
    p.LockIn();
    c.f.Step(10);
    EXPECT_EQ(c.f.Dropped("wheat") + c.f.Dropped("wood") + c.f.Dropped("gear"), 0);
    EXPECT_FALSE(p.IsInvoking("EjectMaterials"));
    EXPECT_FALSE(p.ejecting);
}

TEST(CreatorMends, SurplusFromTripsInFlightGoesBackToTheFarm) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    p.LockIn();
    c.Deliver("wheat", 3);
    p.LockIn();
    // Trips still under way arrive after the unlock: the idle creator drops them.
    c.Deliver("wheat", 2);
    c.f.Step();
    EXPECT_EQ(c.f.Dropped("wheat"), 5);
    p.LockIn();
    c.Deliver("gear", 2);
    // The need is one gear and five wheat, so one gear and two wheat are too many. With the five
    // already lying on the farm, seven wheat are expected.
    c.Deliver("wheat", 7);
    c.f.Step();
    ASSERT_TRUE(p.producingLittleGuy);
    // One gear and two wheat beyond the need are back on the farm.
    EXPECT_EQ(c.f.Dropped("wheat"), 7);
    EXPECT_EQ(c.f.Dropped("gear"), 1);
}

// The creator is destroyed while its claw still holds the worker: 20 frames after the worker
// appears, well short of the 71 the claw needs.
TEST(CreatorMends, ARemovedCreatorLetsItsWorkerGoListedAndThinking) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    c.Fill();
    ASSERT_GT(c.f.RunUntil([&] { return p.guyCreated; }, 100), 0);
    c.f.Step(20);
    engine::Ref<LittleGuy> made = c.f.m().littleGuys.back();
    p.EjectAllMaterials();
    c.f.scene().Destroy(p.object());
    c.f.Step(3);
    // The reference is checked first because the lines below read through it; a worker destroyed
    // along with the creator would stop the test here.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform().parent(), nullptr);
    EXPECT_FALSE(made->pauseAbilityToThink);
    EXPECT_EQ(made->sortingGroup->sortingLayerName(), "Default");
    EXPECT_EQ(c.f.m().littleGuys.size(), 2u);
}

// The limit itself counts as high: 12 puts the panels below and 11.99 leaves them above. The mouse
// hint keeps its distance from the creator and only changes sign.
TEST(CreatorPanel, PanelsGoBelowACreatorAtHeightTwelve) {
    for (const float y : {12.0f, 11.99f}) {
        CreatorFarm c;
        PersonCreator& p = c.creator();
        p.transform().SetPosition(Vec3(4.5f, y, 0.0f));
        const bool below = p.CheckUIPositioning();
        EXPECT_EQ(below, y >= 12.0f);
        EXPECT_FLOAT_EQ(p.ErrorObj->transform().localPosition().y, below ? -23.0f : 17.5f);
        EXPECT_FLOAT_EQ(p.showUIParent->transform().localPosition().y, below ? -72.5f : 0.0f);
        EXPECT_FLOAT_EQ(p.mousePopupTutorial->transform().localPosition().y, below ? -p.ui_mousePos.y : p.ui_mousePos.y);
    }
}

TEST(CreatorPanel, ClickingOpensOnePanelAtATimeAndTheHintsComeAfterTheirWaits) {
    CreatorFarm c;
    PersonCreator& p = c.creator();
    EXPECT_FALSE(p.mousePopupTutorial->activeSelf());
    // The farm's set-up has already run one frame, so this reaches frame 75, or 1.5 s, with the
    // hint still hidden; two frames later it shows. The mouse hint follows at about frame 250, or
    // 5 s.
    c.f.Step(74);
    EXPECT_FALSE(p.popupStartProductionTutorial->activeSelf());
    c.f.Step(2);
    EXPECT_TRUE(p.popupStartProductionTutorial->activeSelf());
    const int shown = c.f.RunUntil([&] { return p.mousePopupTutorial->activeSelf(); }, 400);
    EXPECT_GE(shown, 170);
    EXPECT_LE(shown, 175);

    c.f.m().interactedWithFellaCreator = true;
    p.HoverCheck();
    EXPECT_TRUE(p.hovered);
    EXPECT_TRUE(p.showUIParent->activeSelf());
    EXPECT_FALSE(p.mousePopupTutorial->activeSelf());
    c.f.Step();
    EXPECT_TRUE(p.nonLockedParent->activeSelf());

    engine::SceneObject* second = c.f.m().CreateBuilding(c.f.Cell(2, 4), c.f.m().personCreator);
    c.f.Step();
    PersonCreator& q = *second->GetComponent<PersonCreator>();
    // Opening the second panel must close the first, though nothing is called on the first
    // creator.
    q.HoverCheck();
    EXPECT_TRUE(q.hovered);
    EXPECT_FALSE(p.hovered);
    EXPECT_FALSE(p.showUIParent->activeSelf());

    // Locking in from the open panel closes it; a shown lock-in hint goes on every creator.
    q.LockIn();
    EXPECT_FALSE(q.hovered);
    // The second creator is too young to show its own hint, so this lock-in leaves the first one's
    // alone. Unlocking, showing the hint by hand and locking in again then clears it on both.
    EXPECT_TRUE(p.popupStartProductionTutorial->activeSelf());
    q.LockIn();
    q.popupStartProductionTutorial->SetActive(true);
    q.LockIn();
    EXPECT_FALSE(p.popupStartProductionTutorial->activeSelf());
    EXPECT_FALSE(q.popupStartProductionTutorial->activeSelf());
}

}  // namespace
