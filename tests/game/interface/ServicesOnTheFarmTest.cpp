// The shared services as the farm scene wires them: a refusal card in the player's language.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/PopupController.h"
#include "tests/game/TinyFarm.h"

// RecieveItem only gets a key; the title's binding turns it into text and writes it again when the
// language changes, on a card already on screen.
TEST(ServicesOnTheFarm, ARefusalShowsATranslatedCardThatFollowsTheLanguage) {
    TinyFarm farm;
    farm.Step(2);
    PopupController* popups = PopupController::instance();
    LanguageHandler* language = LanguageHandler::Instance();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(language, nullptr);
    popups->RecieveItem(nullptr, 0, "error.nomoney");
    // Three frames of 1/60 s are 0.05 s, enough for the binding's 0.03 s delay.
    farm.Step(3);
    const PopupController::Popup* card = popups->spawnedPopups[0].Get();
    ASSERT_NE(card, nullptr);
    auto title = [&] { return card->popupOb->FindChild("Title")->GetComponent<engine::RichText>()->text(); };
    EXPECT_EQ(title(), "Not enough gold.");
    language->ChangeLanguage(static_cast<int>(LanguageType::Hungarian));
    // The new text is there before a frame has passed.
    EXPECT_EQ(title(), "Nincs elég arany.");
    farm.Step(1);
    // A later frame must not bring the old one back.
    EXPECT_EQ(title(), "Nincs elég arany.");
}
