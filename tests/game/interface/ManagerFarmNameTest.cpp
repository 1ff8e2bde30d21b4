// The farm-name panel's slide and the name fields that hold the game's keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"

namespace {

// Sets up a world with a Manager, a panel to slide and a stand-alone save service. The tests call
// the panel's update directly with their own time steps, so a position can be worked out by hand.
struct FarmNameFixture : ::testing::Test {
    engine::TestWorld world;
    Manager* manager = nullptr;
    engine::RectTransform* panel = nullptr;
    SaveManager* saves = nullptr;

    void SetUp() override {
        // Statics outlive a test's world, so they are cleared before the new Manager is made.
        Manager::ResetStatics();
        manager = &world.scene().CreateObject("Manager").AddComponent<Manager>();
        panel = dynamic_cast<engine::RectTransform*>(&world.scene().CreateObject<engine::RectTransform>("FarmName").transform());
        manager->farmNameUIMenu = engine::Ref<engine::RectTransform>(panel);
        // A save service that stays out of the way (its object never starts).
        auto& holder = world.scene().CreateObject("Saves");
        // The object has to be inactive before the component is added, or the service could start
        // at that moment.
        holder.SetActive(false);
        saves = &holder.AddComponent<SaveManager>();
        // The panel's rules look at the first tutorial, so that entry must exist.
        saves->tutorials.resize(1);
        SaveManager::instance = engine::Ref<SaveManager>(saves);
    }
    // The fixture's world, which owns the service, is destroyed after this, and the static
    // reference must not go on pointing to it.
    void TearDown() override { SaveManager::instance = nullptr; }

    float Y() const { return panel->anchoredPosition().y; }
    void Place(float y) { panel->SetAnchoredPosition({0.0f, y}); }
};

}  // namespace

TEST_F(FarmNameFixture, AfterInteractionThePanelEasesToItsPeekingPoint) {
    manager->hasInteractedWithFarmNameUI = true;
    Place(300.0f);
    manager->Update_FarmNameChangerUI(0.25f);
    // The timer runs at twice the time step: 0.25 seconds make 0.5. Cubed that is 0.125, so the
    // panel covers an eighth of the 41 units down to 259 and stands at 294.875.
    EXPECT_FLOAT_EQ(manager->farmNameTimer, 0.5f);
    EXPECT_NEAR(Y(), 300.0f + (259.0f - 300.0f) * 0.125f, 1e-4f);  // timer cubed of what is left
    // The first of these calls brings the timer to 1, where the whole distance is covered. The
    // others must leave the panel there and not carry it past.
    for (int i = 0; i < 4; ++i) manager->Update_FarmNameChangerUI(0.25f);
    EXPECT_FLOAT_EQ(Y(), 259.0f);
    // Hovering or typing hands the panel back to the tutorial rules.
    manager->hoveringFarmNameUI = true;
    manager->Update_FarmNameChangerUI(0.25f);
    EXPECT_EQ(manager->farmNameTimer, 0.0f);
}

TEST_F(FarmNameFixture, TheFirstTutorialAndTheEarlyNoticeDecideOtherwise) {
    struct Case {
        bool tutorialDone;
        bool noticeClosed;
        float expectedY;
        float expectedTimer;
    };
    const float start = 200.0f;
    const float dt = 0.1f;
    // With neither condition met the panel stands still. With just one it creeps up by 5 * 0.1 =
    // 0.5 to 200.5. With both it eases toward 67 along a sine: the timer is 0.2, sin(18 degrees)
    // is about 0.309, and 200 - 133 * 0.309 gives about 158.9.
    const Case cases[] = {
        {false, false, start, 0.0f},
        {false, true, start + 5.0f * dt, 0.0f},  // toward hidden (300) at 5 units a second
        {true, false, start + 5.0f * dt, 0.0f},
        {true, true, start + (67.0f - start) * std::sin(0.2f * 3.14159265f / 2.0f), 0.2f},
    };
    for (const Case& c : cases) {
        // The latch and the saved flag are set to agree, because the update clears the latch by
        // itself when it finds the tutorial finished.
        manager->notDoneWithFirstTut = !c.tutorialDone;
        saves->tutorials[0].finished = c.tutorialDone;
        manager->earlyPopupClosed = c.noticeClosed;
        // A leftover timer lets the first three rows prove that it is put back to 0. The last row
        // starts at 0 instead, so that one step gives exactly 0.2.
        manager->farmNameTimer = 0.7f;
        if (c.tutorialDone && c.noticeClosed) manager->farmNameTimer = 0.0f;
        Place(start);
        manager->Update_FarmNameChangerUI(dt);
        EXPECT_NEAR(Y(), c.expectedY, 1e-3f) << c.tutorialDone << c.noticeClosed;
        EXPECT_NEAR(manager->farmNameTimer, c.expectedTimer, 1e-6f) << c.tutorialDone << c.noticeClosed;
    }
}

TEST_F(FarmNameFixture, TheRestPointsAreLoweredByTheTopInset) {
    manager->farmNameOffset = 40.0f;
    manager->notDoneWithFirstTut = false;
    saves->tutorials[0].finished = true;
    manager->earlyPopupClosed = true;
    Place(0.0f);
    // Two seconds take the timer well past 1. The easing must hold at its end, since a sine
    // followed further would swing the panel back from 27.
    for (int i = 0; i < 20; ++i) manager->Update_FarmNameChangerUI(0.1f);
    EXPECT_FLOAT_EQ(Y(), 67.0f - 40.0f);
    manager->earlyPopupClosed = false;  // hiding creeps up toward 300 - 40
    Place(259.0f);
    // One second at 5 units would reach 264, so the step has to stop at the lowered hiding point,
    // 300 - 40 = 260.
    manager->Update_FarmNameChangerUI(1.0f);
    EXPECT_FLOAT_EQ(Y(), 260.0f);
    Place(260.0f);
    manager->Update_FarmNameChangerUI(10.0f);
    EXPECT_FLOAT_EQ(Y(), 260.0f);  // already there
}

TEST_F(FarmNameFixture, TheFirstTutorialLatchOnlyGoesOneWay) {
    EXPECT_TRUE(manager->notDoneWithFirstTut);
    manager->Update_FarmNameChangerUI(0.1f);
    EXPECT_TRUE(manager->notDoneWithFirstTut);  // not finished yet
    saves->tutorials[0].finished = true;
    manager->Update_FarmNameChangerUI(0.1f);
    EXPECT_FALSE(manager->notDoneWithFirstTut);
    // Once cleared, the latch is no longer tied to the saved flag: a tutorial that reads as
    // unfinished again does not set it back.
    saves->tutorials[0].finished = false;
    manager->Update_FarmNameChangerUI(0.1f);
    EXPECT_FALSE(manager->notDoneWithFirstTut);
}

TEST_F(FarmNameFixture, WithoutAPanelOrASaveServiceNothingFails) {
    SaveManager::instance = nullptr;
    manager->farmNameUIMenu = nullptr;
    // Capturing starts after both references are cleared, so the count covers just the update with
    // neither of them there.
    engine::LogCapture log;
    manager->Update_FarmNameChangerUI(0.1f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(FarmNameFixture, TypingANameBlocksTheHotkeysUntilTheFieldLosesFocus) {
    engine::InputScript::Press(engine::KeyCode::I);
    // The key is pressed once and not released in this test, so every change in what GetKey
    // returns below comes from the typing state.
    world.StepFrame();
    EXPECT_TRUE(manager->GetKey(engine::KeyCode::I));
    manager->SelectCurrentFarmUI();
    EXPECT_TRUE(manager->isCurrentlyTypingFarmName);
    EXPECT_FALSE(manager->GetKey(engine::KeyCode::I));
    manager->SetCurrentFarmName("Sunny <b>Acres</b>");
    // The name is stored as typed, markup included. Keeping tags from taking effect is left to the
    // way the text is shown.
    EXPECT_EQ(manager->currentSetFarmName, "Sunny <b>Acres</b>");
    // Setting the name does not end the typing: the keys stay blocked until the field's end
    // handler runs.
    EXPECT_FALSE(manager->GetKey(engine::KeyCode::I));
    // A value other than 0 makes the reset in the end handler visible.
    manager->farmNameTimer = 3.0f;
    manager->EndCurrentFarmUI();
    EXPECT_FALSE(manager->isCurrentlyTypingFarmName);
    EXPECT_EQ(manager->farmNameTimer, 0.0f);
    EXPECT_TRUE(manager->GetKey(engine::KeyCode::I));

    // The animal name field has its own pair of handlers and must block and free the same keys.
    manager->SelectLittleGuyNameInput();
    EXPECT_FALSE(manager->GetKey(engine::KeyCode::I));
    manager->EndLittleGuyNameInput();
    EXPECT_TRUE(manager->GetKey(engine::KeyCode::I));
}

TEST_F(FarmNameFixture, TheTypedFarmNameIsShownWithoutMarkup) {
    auto& fieldObject = world.scene().CreateObject<engine::RectTransform>("Field");
    auto& field = fieldObject.AddComponent<engine::InputField>();
    auto& text = fieldObject.CreateChild<engine::RectTransform>("Text").AddComponent<engine::RichText>();
    field.SetTextComponent(&text);
    text.SetRichText(true);  // as a scene might leave it
    manager->farmNameChanger = engine::Ref<engine::InputField>(&field);
    // Rich text has to be off on the field's text component, or the size tag would be carried out
    // instead of shown. The manager reaches that component through the field it was given above.
    manager->SetCurrentFarmName("<size=200>Big</size>");
    EXPECT_FALSE(text.richText());
}

TEST_F(FarmNameFixture, ALoadedFarmNameIsShownWithoutMarkup) {
    auto& fieldObject = world.scene().CreateObject<engine::RectTransform>("Field");
    auto& field = fieldObject.AddComponent<engine::InputField>();
    auto& text = fieldObject.CreateChild<engine::RectTransform>("Text").AddComponent<engine::RichText>();
    field.SetTextComponent(&text);
    text.SetRichText(true);
    manager->farmNameChanger = engine::Ref<engine::InputField>(&field);
    // Loading takes a different path from typing, so it must switch rich text off as well, while
    // the field keeps the name with its tags unchanged.
    manager->StartCurrentFarmName("<b>Loaded</b>");
    EXPECT_FALSE(text.richText());
    EXPECT_EQ(field.text(), "<b>Loaded</b>");
}

TEST_F(FarmNameFixture, SubmittingAnAnimalNameConfirmsIt) {
    engine::LogCapture log;
    // The warning in the log is the one effect checked here.
    manager->SubmitAnimalName("Daisy");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SUBMIT for animal name."));
}
