// The menus played through the pointer and the keyboard on the tiny farm: a side menu, build
// mode, the pause menu and its settings, the way back to the main menu, its credits and its
// slots.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/CloudTransitions.h"
#include "game/save/SaveManager.h"
#include "tests/game/save/SaveTestFolder.h"
#include "tests/game/ClickControl.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::SceneObject;
using engine::Vec2;

void Escape(TinyFarm& farm) {
    InputScript::Tap(KeyCode::Escape);
    farm.Step();
}

SceneObject& Child(engine::Ref<engine::RectTransform>& panel, const char* path) {
    SceneObject* ob = panel->object().FindChild(path);
    if (!ob) throw std::runtime_error(std::string("no ") + path);
    return *ob;
}

TEST(MenuScenario, EscapeWalksOutOfModesMenusAndPanelsAndThePauseLeadsToTheMainMenu) {
    savetest::TempFolder folder;
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1});
    farm.Step();
    Manager& m = farm.manager();
    ASSERT_TRUE(m.Started());

    // The inventory by its button, then build mode.
    ClickControl(farm, m.inventoryButton->object());
    EXPECT_TRUE(m.openInventory);
    EXPECT_TRUE(m.inventoryMain->activeSelf());
    farm.Step(30);
    EXPECT_FLOAT_EQ(m.tabHolderObject->offsetMax().y, -242.0f);
    m.buildMode = true;
    m.CheckBuildMode();

    Escape(farm);
    EXPECT_FALSE(m.buildMode);
    EXPECT_TRUE(m.openInventory);
    Escape(farm);
    EXPECT_FALSE(m.openInventory);
    farm.Step(30);
    EXPECT_FLOAT_EQ(m.tabHolderObject->offsetMax().y, -m.resizeUIMainHolder->rect().height);

    // The pop-up shows a control's text next to it, as the hover feedback asks for it.
    m.dp_currentDescription = "Shop";
    m.dp_InWorldPos = m.shopButton->transform().position();
    m.dp_descriptionPopupActive = true;
    m.dp_set = false;
    farm.Step(10);
    EXPECT_TRUE(m.dp_positionBox->object().activeSelf());
    EXPECT_EQ(m.dp_TextBox->text(), "Shop");
    EXPECT_GE(m.dp_expansionBox->sizeDelta().x, 50.0f);
    m.dp_descriptionPopupActive = false;
    farm.Step(10);
    EXPECT_FALSE(m.dp_positionBox->object().activeSelf());

    // The pause: the in-game interface fades away in a tenth of a second.
    Escape(farm);
    EXPECT_TRUE(m.pauseMenuActive);
    farm.Step(7);
    EXPECT_FLOAT_EQ(m.canvas_MainScreenMenu->alpha(), 0.0f);
    farm.Step(40);

    ClickControl(farm, Child(m.pauseMenuMain, "Card/ButtonColumn/SettingsButton"));
    EXPECT_TRUE(m.settingsMenuActive);
    farm.Step(40);
    Escape(farm);
    EXPECT_FALSE(m.settingsMenuActive);
    farm.Step(40);
    Escape(farm);
    EXPECT_FALSE(m.pauseMenuActive);
    farm.Step(60);
    EXPECT_FALSE(m.pauseMenuMain->object().activeSelf());
    Escape(farm);
    EXPECT_TRUE(m.pauseMenuActive);
    farm.Step(60);

    // Main menu: the clouds, then the menu, where Escape only closes what is open.
    ClickControl(farm, Child(m.pauseMenuMain, "Card/ButtonColumn/MainMenuButton"));
    EXPECT_FALSE(m.Started());
    ASSERT_TRUE(CloudTransitions::instance);
    for (int i = 0; i < 900 && !(farm.manager().mainMenu && farm.manager().mainMenu->activeSelf() && !SaveManager::saving); ++i) {
        farm.Step();
    }
    Manager& menu = farm.manager();
    ASSERT_TRUE(menu.mainMenu->activeSelf());
    farm.Step(60);
    Escape(farm);
    EXPECT_TRUE(menu.currentlyMoving.empty());
    menu.Settings_CloseCredits();
    farm.Step(60);
    EXPECT_TRUE(menu.creditsMenuActive);
    Escape(farm);
    EXPECT_FALSE(menu.creditsMenuActive);
    farm.Step(60);

    // Play: the menu's buttons fade, the slot panels it opens stay shown and take the click.
    SceneObject* play = menu.mainMenu->FindChild("MainMenuButtons/PlayButton");
    ASSERT_NE(play, nullptr);
    ClickControl(farm, *play);
    farm.Step(60);
    EXPECT_TRUE(menu.saveSlotsMenuActive);
    EXPECT_FLOAT_EQ(menu.canvas_MainMenu->alpha(), 0.0f);
    SaveManager& save = *SaveManager::instance;
    SceneObject& slot = *save.saveSlotsRef[0];
    const engine::CanvasGroup::State shown = engine::CanvasGroup::EffectiveFor(slot);
    EXPECT_TRUE(shown.alpha == 1.0f && shown.interactable && shown.blocksRaycasts) << "the slots fade with the buttons";
    ClickControl(farm, slot);
    EXPECT_EQ(save.currentSaveSlotSelected, 0);
}

}  // namespace
