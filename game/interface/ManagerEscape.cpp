// Manager: the full panels' toggles, the Escape cascade and the full quit.
#include <stdexcept>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/interface/TutorialHandler.h"
#include "game/save/SaveManager.h"

using engine::RectTransform;

namespace {

using Groups = std::vector<engine::Ref<engine::CanvasGroup>>;

// One panel toggle: its panel, its open flag, whether it slides its backdrop and card apart
// (the panel and its first child), and whether a running slide is replaced or refuses the toggle.
struct PanelToggle {
    // Pointers to members let one RunToggle serve every panel and flag pair of the Manager it is
    // handed.
    engine::Ref<RectTransform> Manager::*panel;
    bool Manager::*open;
    bool withCard;
    bool replace;
    // Applies on opening only: the description pop-up is told to hide as the panel comes in.
    bool closesPopup;
};

// Either sign is enough, so Escape still reaches a panel whose flag and object disagree. Without a
// panel the flag alone decides.
bool IsOpen(const engine::Ref<RectTransform>& panel, bool flag) {
    const RectTransform* rect = panel.Get();
    return flag || (rect && rect->object().activeSelf());
}

}  // namespace

// Flips the panel by its object's state (a drifted flag follows the object) and slides it.
// Returns the new open state.
static bool RunToggle(Manager& m, const PanelToggle& t, const Groups& groups) {
    RectTransform* panel = (m.*t.panel).Get();
    if (!panel) throw std::runtime_error("the panel is missing");
    // The new state is the opposite of what the object shows, not of the flag. With the object
    // active and the flag false, the toggle closes the panel and the flag stays false.
    const bool open = !panel->object().activeSelf();
    m.*t.open = open;
    if (open && t.closesPopup) m.dp_descriptionPopupActive = false;
    // A panel that moves in one piece takes the same slide arguments the card gets below.
    if (!t.withCard) {
        m.StartPanelSlide(panel, open, groups, true, false, t.replace);
        return open;
    }
    // The card is the panel's first child, so the order of the children matters. A panel with no
    // child slides alone.
    RectTransform* card = nullptr;
    if (engine::SceneObject* first = panel->object().FirstChild()) card = engine::RectTransform::AsRectTransform(first->transform());
    // Both are checked before either starts, so a slide still running on one cannot leave the
    // panel and its card split.
    if (!t.replace && (m.PanelMoving(panel) || m.PanelMoving(card))) return open;
    m.StartPanelSlide(panel, open, groups, false, true, t.replace);
    if (card) m.StartPanelSlide(card, open, groups, true, false, t.replace);
    return open;
}

namespace {

Groups One(const engine::Ref<engine::CanvasGroup>& g) { return Groups{g}; }

}  // namespace

// The initializer is positional: panel, flag, withCard, replace, closesPopup. The last three are
// all bool, so reordering the struct's fields would change each toggle without a compile error.
void Manager::Settings_ClosePause() {
    RunToggle(*this, {&Manager::pauseMenuMain, &Manager::pauseMenuActive, true, false, true}, One(canvas_MainScreenMenu));
}

// The settings open from two places, so the canvas group handed to the slide is the main menu's
// while that object is active and the pause menu's otherwise. The record is saved on closing only,
// once the choices are made.
void Manager::Settings_CloseSettings() {
    const bool open = RunToggle(*this, {&Manager::settingsMenuMain, &Manager::settingsMenuActive, false, true, false},
                                One(mainMenu && mainMenu->activeSelf() ? canvas_MainMenu : canvas_PauseMenu));
    if (!open) SaveSettingsRecord();
}

void Manager::Settings_CloseControls() {
    RunToggle(*this, {&Manager::controlsMenuMain, &Manager::controlsMenuActive, false, true, false}, One(canvas_PauseMenu));
}

// Picks its canvas group the same way as the settings, since both screens offer the exit panel.
void Manager::Settings_CloseExit() {
    RunToggle(*this, {&Manager::exitMenuMain, &Manager::exitMenuActive, false, true, false},
              One(mainMenu && mainMenu->activeSelf() ? canvas_MainMenu : canvas_PauseMenu));
}

void Manager::Settings_CloseOther() {
    RunToggle(*this, {&Manager::otherMenuMain, &Manager::otherMenuActive, false, true, false}, One(canvas_PauseMenu));
}

void Manager::Settings_CloseSaveResetConfirmation() {
    RunToggle(*this, {&Manager::saveResetConfirmMenuMain, &Manager::saveResetConfirmMenuActive, false, true, false},
              One(canvas_OtherMenu));
}

void Manager::Settings_CloseCredits() {
    RunToggle(*this, {&Manager::creditsMenuMain, &Manager::creditsMenuActive, false, true, false}, One(canvas_MainMenu));
}

void Manager::Settings_CloseSaveSlots() {
    RunToggle(*this, {&Manager::saveSlotsMenuMain, &Manager::saveSlotsMenuActive, false, true, false}, One(canvas_MainMenu));
}

// The only toggle here that passes no canvas group. It slides its card apart and replaces a
// running slide.
void Manager::Settings_CloseDeleteSaves() {
    RunToggle(*this, {&Manager::deleteSavesMenuMain, &Manager::deleteSavesMenuActive, true, true, false}, Groups{});
}

void Manager::Settings_CloseJournal() {
    const bool open =
        RunToggle(*this, {&Manager::journalMenuMain, &Manager::journalMenuActive, false, true, true}, One(canvas_MainScreenMenu));
    // Opening clears the other menus first, whereas closing only lets go of the active scroll.
    if (open) {
        CloseOtherMenus("");
        CheckMenu();
    } else {
        activeScroll = nullptr;
    }
    // The shared flag is set before CheckPlants runs, so code reached from there meets the new
    // state.
    Journal::journalOpen = open;
    if (Journal* journal = Journal::instance.Get()) journal->CheckPlants();
}

// Flips the object directly, without a slide or an open flag; a null object is ignored.
void Manager::JournalMenuClose(engine::SceneObject* ob) {
    if (ob) ob->SetActive(!ob->activeSelf());
}

void Manager::SaveSettingsRecord() { SaveManager::DoSave(SaveManager::SaveType::Menu, false); }

void Manager::Settings_FULLYCLOSETHEGAME() {
    engine::Log::Error("Game Should Be Closed");
    engine::App::Quit();
}

// One thing undone per press, innermost first; a waiting area planting is denied and the press
// goes on.
void Manager::EscapePressed() {
    const auto open = [this](const engine::Ref<RectTransform>& panel, bool flag) { return IsOpen(panel, flag); };
    // The fade and the panels both screens share, innermost first; true when one was closed.
    const auto closeShared = [&]() {
        // The first match wins and ends the press. With both the controls and the settings open,
        // this press closes the controls and the next one the settings.
        if (isFading) StartFadeCanvas(false);
        else if (open(controlsMenuMain, controlsMenuActive)) Settings_CloseControls();
        else if (open(settingsMenuMain, settingsMenuActive)) Settings_CloseSettings();
        else if (open(exitMenuMain, exitMenuActive)) Settings_CloseExit();
        else if (open(saveResetConfirmMenuMain, saveResetConfirmMenuActive)) Settings_CloseSaveResetConfirmation();
        else if (open(otherMenuMain, otherMenuActive)) Settings_CloseOther();
        else return false;
        return true;
    };
    // Before the game has started, Escape only closes things. It never opens the pause menu, and
    // with nothing open the press does nothing.
    if (!started) {
        if (closeShared()) return;
        // Deleting saves is tested ahead of the save slots, so with both open the slots stay up
        // for the next press.
        if (open(deleteSavesMenuMain, deleteSavesMenuActive)) {
            Settings_CloseDeleteSaves();
        } else if (open(saveSlotsMenuMain, saveSlotsMenuActive)) {
            Settings_CloseSaveSlots();
        } else if (open(creditsMenuMain, creditsMenuActive)) {
            Settings_CloseCredits();
        }
        return;
    }
    TutorialHandler* tutorial = TutorialHandler::instance.Get();
    // While the tutorial's background is up it takes the whole press, ahead of any tool, mode or
    // menu.
    if (tutorial && tutorial->scr_TransparentBackground && tutorial->scr_TransparentBackground->activeSelf()) {
        tutorial->CancelTutorial(nullptr);
        return;
    }
    // Tested before destructionMode, because the selection has its own reset; with both on, the
    // plain mode switch below is not reached.
    if (destructionSelectUI && destructionSelectUI->activeSelf()) {
        ResetDestructionMode();
        return;
    }
    if (destructionMode) {
        // The flag drops before the check, so the check works from the new state. Build mode below
        // keeps the same order.
        destructionMode = false;
        CheckDestructionMode();
        return;
    }
    if (buildMove_IsMoving) {
        ResetBuildingMove();
        return;
    }
    if (buildMode) {
        buildMode = false;
        CheckBuildMode();
        return;
    }
    if (areaPlant && ap_waitingForConfirm) AP_DenyPlant();
    const RectTransform* pause = pauseMenuMain.Get();
    // Any one of the three is enough, and all three are dropped in the same press.
    if (sickleTool || axeTool || subAreaDragMode) {
        DisableSubAreaDrag();
        sickleTool = false;
        axeTool = false;
    } else if (menuOpen) {
        CloseOtherMenus("");
        CheckMenu();
    } else if (journalMenuActive) {
        Settings_CloseJournal();
    } else if (!pauseMenuActive && !(pause && pause->object().activeSelf()) && !isFading) {
        Settings_ClosePause();
    } else if (!closeShared()) {
        Settings_ClosePause();
    }
}
