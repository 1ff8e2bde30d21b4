/*
 * Builds the in-game menus and HUD extras as scene objects and leaves references to them in
 * Manager, whose operations the buttons then call by name. BuildMenuPanels drives the work: the
 * HUD goes onto the existing "Canvas" root first, the full panels go onto a second root canvas
 * made here, and the pop-up and hint cards go back onto the first. The small helpers at the top
 * make one picture, text, button, panel or hint each, and the larger builders place them. Store
 * buttons, side menus, slot panels and the settings panel are adopted when present, so they must
 * exist beforehand.
 */
#include "game/scene/MenuPanelsScene.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/Manager.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The size of backdrops and of the side bar's holder, and the reference resolution of the panels'
// scaler. The positions below are therefore in these units, not device pixels.
const Vec2 kScreen(1920.0f, 1080.0f);
const engine::Color kInk(0.12f, 0.09f, 0.15f, 1.0f);

// The cast is unchecked, so the component must sit on an object with a RectTransform. Here it is
// used on objects made through UiRect and on the store buttons.
RectTransform& Rect(engine::Component& c) { return static_cast<RectTransform&>(c.transform()); }

engine::Image& Picture(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite) {
    auto& image = UiRect(parent, name, at, size).object().AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    return image;
}

// A null key adds no Translator, which leaves the text to whoever holds the label. The description
// box uses this; the other texts here pass a key.
engine::RichText& Text(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* key, float fontSize) {
    SceneObject& ob = UiRect(parent, name, at, size).object();
    auto& label = ob.AddComponent<engine::RichText>();
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAlignment::Center);
    label.SetColor(kInk);
    if (key) ob.AddComponent<Translator>().storeBaseKey = key;
    return label;
}

// A labelled button calling one Manager operation.
engine::Button& Choice(SceneObject& parent, const std::string& name, Vec2 at, const char* key, Manager& m, const char* op,
                       const char* sprite = "ui_menuButton") {
    engine::Image& image = Picture(parent, name, at, Vec2(420, 84), sprite);
    auto& button = image.object().AddComponent<engine::Button>();
    // The label is a child of the button's picture and a little smaller: 400 by 70 inside 420 by
    // 84 leaves 10 units at each side and 7 above and below.
    Text(image.object(), "Label", Vec2(0, 0), Vec2(400, 70), key, 32);
    // The operation is bound by its name as a string, so renaming it in Manager means changing the
    // name here too. With a null op the button gets no listener and the caller attaches its own,
    // as the reset question does.
    if (op) button.onClick.AddPersistentListener(m, op);
    return button;
}

// A full panel: a whole-screen backdrop with its card as first child; or, without a backdrop,
// the card alone. Hidden at the start.
SceneObject& Panel(SceneObject& canvas, const char* name, Vec2 cardSize, bool backdrop, engine::Ref<RectTransform>& out) {
    // With a backdrop, out refers to the backdrop while the card is returned: showing or hiding
    // out takes both along, and the caller's content lands on the card. Without one, both are the
    // same object.
    if (backdrop) {
        engine::Image& back = Picture(canvas, name, Vec2(0, 0), kScreen, "ui_menuBackdrop");
        back.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.55f));
        Picture(back.object(), "Card", Vec2(0, 0), cardSize, "ui_menuCard");
        out = Ref<RectTransform>(Rect(back));
        back.object().SetActive(false);
        // The card is the only child at this point, so nothing may be added to the backdrop before
        // it.
        return *back.object().FirstChild();
    }
    engine::Image& card = Picture(canvas, name, Vec2(0, 0), cardSize, "ui_menuCard");
    out = Ref<RectTransform>(Rect(card));
    card.object().SetActive(false);
    return card.object();
}

// A hint card with its text and a close control.
SceneObject& Hint(SceneObject& canvas, const char* name, Vec2 at, const char* key, Manager& m, const char* closeOp,
                  bool closesWithFalse = false) {
    // The holder is what gets shown and hidden, and the card must stay its first child, because
    // the seed hint reaches its card through FirstChild.
    SceneObject& holder = UiRect(canvas, name, at, Vec2(460, 150)).object();
    engine::Image& card = Picture(holder, "Card", Vec2(0, 0), Vec2(460, 150), "ui_hintCard");
    // Only the close control takes the pointer: the farm under the hint stays playable.
    card.SetRaycastTarget(false);
    // Shifted left to clear the close control: the text spans x from -210 to 170, and the control,
    // 40 wide at 205, starts at 185.
    engine::RichText& text = Text(card.object(), "Text", Vec2(-20, 0), Vec2(380, 130), key, 24);
    text.SetWordWrapping(true);
    text.SetRaycastTarget(false);
    engine::Image& close = Picture(card.object(), "Close", Vec2(205, 50), Vec2(40, 40), "ui_menuClose");
    auto& button = close.object().AddComponent<engine::Button>();
    // Some closing operations take an argument. For those a 0 is bound to the click, so the
    // operation receives false; the others are called without one.
    if (closesWithFalse) {
        button.onClick.AddPersistentListener(m, closeOp, engine::OperationArg(0));
    } else {
        button.onClick.AddPersistentListener(m, closeOp);
    }
    holder.SetActive(false);
    return holder;
}

void BuildPauseFamily(SceneObject& canvas, Manager& m) {
    SceneObject& pause = Panel(canvas, "PauseMenu", Vec2(560, 760), true, m.pauseMenuMain);
    // The group sits on the card, whereas pauseMenuMain refers to the backdrop. Fading through
    // this group leaves the backdrop as it is, and hiding the whole menu goes through
    // pauseMenuMain.
    m.canvas_PauseMenu = Ref<engine::CanvasGroup>(pause.AddComponent<engine::CanvasGroup>());
    Text(pause, "PauseTitle", Vec2(0, 310), Vec2(500, 70), "ui.pause.title", 44);
    // The same operation can serve both directions: Settings_CloseOther, Settings_CloseControls
    // and Settings_CloseExit are bound here to the buttons that lead to a panel and again to that
    // panel's own Back or Cancel button.
    const struct {
        const char* name;
        const char* key;
        const char* op;
    } rows[] = {
        {"ResumeButton", "ui.pause.resume", "Settings_ClosePause"},
        {"SettingsButton", "ui.pause.settings", "Settings_CloseSettings"},
        {"ControlsButton", "ui.pause.controls", "Settings_CloseControls"},
        {"OtherButton", "ui.pause.other", "Settings_CloseOther"},
        {"MainMenuButton", "ui.pause.mainmenu", "QuitToMainMenu"},
        {"ExitButton", "ui.pause.exit", "Settings_CloseExit"},
    };
    // Six rows at a pitch of 100 run from 200 down to -300. Buttons are 84 high, so 16 units stay
    // between them, and the last one ends at -342, inside the card's lower edge at -380.
    float y = 200.0f;
    for (const auto& row : rows) {
        Choice(pause, row.name, Vec2(0, y), row.key, m, row.op);
        y -= 100.0f;
    }

    SceneObject& exit = Panel(canvas, "ExitMenu", Vec2(760, 420), false, m.exitMenuMain);
    Text(exit, "ExitQuestion", Vec2(0, 90), Vec2(680, 140), "ui.exit.question", 34).SetWordWrapping(true);
    Choice(exit, "QuitButton", Vec2(0, -40), "ui.exit.quit", m, "Settings_FULLYCLOSETHEGAME");
    Choice(exit, "CancelButton", Vec2(0, -140), "ui.exit.cancel", m, "Settings_CloseExit", "ui_menuButtonDark");

    SceneObject& other = Panel(canvas, "OtherMenu", Vec2(560, 600), false, m.otherMenuMain);
    m.canvas_OtherMenu = Ref<engine::CanvasGroup>(other.AddComponent<engine::CanvasGroup>());
    Text(other, "OtherTitle", Vec2(0, 230), Vec2(500, 70), "ui.other.title", 44);
    Choice(other, "ResetButton", Vec2(0, 120), "ui.other.reset", m, "Settings_CloseSaveResetConfirmation");
    // The store's wishlist and review buttons live here.
    float y2 = 20.0f;
    // These buttons are made elsewhere and only moved here. A missing one is skipped without
    // leaving a gap, since y2 advances only after a placement: with both they stand at 20 and -80,
    // with the review button alone it takes 20.
    for (engine::Button* store : {m.wishlistButton.Get(), m.reviewButton.Get()}) {
        if (!store) continue;
        RectTransform& rect = Rect(*store);
        rect.SetParent(&other.transform(), false);
        // Position and size are set after the change of parent, so they count within the Other
        // card and replace what the button had before.
        rect.SetAnchoredPosition(Vec2(0, y2));
        rect.SetSizeDelta(Vec2(420, 84));
        y2 -= 100.0f;
    }
    Choice(other, "BackButton", Vec2(0, -220), "ui.back", m, "Settings_CloseOther", "ui_menuButtonDark");

    SceneObject& reset = Panel(canvas, "SaveResetConfirmMenu", Vec2(760, 420), false, m.saveResetConfirmMenuMain);
    Text(reset, "ResetQuestion", Vec2(0, 90), Vec2(680, 140), "ui.reset.question", 34).SetWordWrapping(true);
    // No Manager operation is given because this answer goes to the save service instead.
    engine::Button& yes = Choice(reset, "YesButton", Vec2(0, -40), "ui.reset.yes", m, nullptr);
    // The save service must already exist when the panels are built; without an instance the
    // button is still made but gets no listener here.
    if (SaveManager* save = SaveManager::instance.Get()) yes.onClick.AddPersistentListener(*save, "ResetSaveNReload");
    Choice(reset, "NoButton", Vec2(0, -140), "ui.reset.no", m, "Settings_CloseSaveResetConfirmation", "ui_menuButtonDark");

    // Shells the controls list and the journal fill.
    SceneObject& controls = Panel(canvas, "ControlsMenu", Vec2(900, 800), false, m.controlsMenuMain);
    Text(controls, "ControlsTitle", Vec2(0, 340), Vec2(800, 70), "ui.pause.controls", 44);
    // The list is 760 wide and ends at x = 380, and the scrollbar's track begins at 408, so the
    // rows and the track do not overlap.
    RectTransform& list = UiRect(controls, "ControlsRect", Vec2(0, 0), Vec2(760, 600));
    m.controlsRect = Ref<RectTransform>(list);
    engine::Image& track = Picture(controls, "ControlScroll", Vec2(420, 0), Vec2(24, 600), "ui_menuScrollbar");
    auto& scroll = track.object().AddComponent<engine::Scrollbar>();
    // Nothing here links the scrollbar to the list directly. Its changes go to Manager's
    // ScrollControls, which has the list through controlsRect.
    scroll.onValueChanged.AddPersistentListener(m, "ScrollControls");
    m.controlScroll = Ref<engine::Scrollbar>(scroll);
    Choice(controls, "BackButton", Vec2(0, -340), "ui.back", m, "Settings_CloseControls", "ui_menuButtonDark");

    SceneObject& journal = Panel(canvas, "JournalMenu", Vec2(1300, 860), false, m.journalMenuMain);
    // The 56-unit button centred at (620, 400) reaches to (648, 428), two units inside the corner
    // of the 1300 by 860 card.
    Picture(journal, "Close", Vec2(620, 400), Vec2(56, 56), "ui_menuClose").object().AddComponent<engine::Button>().onClick.AddPersistentListener(
        m, "Settings_CloseJournal");

    SceneObject& credits = Panel(canvas, "CreditsMenu", Vec2(1100, 760), false, m.creditsMenuMain);
    Text(credits, "CreditsTitle", Vec2(0, 310), Vec2(900, 70), "ui.credits.title", 44);
    // The three text blocks are stacked by hand: 250 to 170, 155 to -15, and -20 to -240, with the
    // Back button starting at -268. Enlarging one means moving its neighbours.
    Text(credits, "CreditsProject", Vec2(0, 210), Vec2(980, 80), "ui.credits.project", 30).SetWordWrapping(true);
    Text(credits, "CreditsFonts", Vec2(0, 70), Vec2(980, 170), "ui.credits.fonts", 26).SetWordWrapping(true);
    Text(credits, "CreditsLibraries", Vec2(0, -130), Vec2(980, 220), "ui.credits.libraries", 26).SetWordWrapping(true);
    Choice(credits, "BackButton", Vec2(0, -310), "ui.back", m, "Settings_CloseCredits", "ui_menuButtonDark");
}

void BuildMainMenuButtons(SceneObject& menu, Manager& m) {
    // The buttons fade as one while a panel they opened is up. Their group holds them alone: the
    // slot panels stand on the same menu and must stay shown and take clicks when Play opens them.
    const Vec2 menuSize = static_cast<const RectTransform&>(menu.transform()).sizeDelta();
    // The holder takes the menu's own size and centre, so the rows below are placed as if they
    // stood directly on the menu.
    SceneObject& buttons = UiRect(menu, "MainMenuButtons", Vec2(0, 0), menuSize).object();
    m.canvas_MainMenu = Ref<engine::CanvasGroup>(buttons.AddComponent<engine::CanvasGroup>());
    // Play is bound to the save-slot operation, so it leads to the slot panels and does not start
    // a game by itself.
    const struct {
        const char* name;
        const char* key;
        const char* op;
    } rows[] = {
        {"PlayButton", "ui.mainmenu.play", "Settings_CloseSaveSlots"},
        {"SettingsButton", "ui.mainmenu.settings", "Settings_CloseSettings"},
        {"ControlsButton", "ui.mainmenu.controls", "Settings_CloseControls"},
        {"CreditsButton", "ui.mainmenu.credits", "Settings_CloseCredits"},
        {"ExitButton", "ui.mainmenu.exit", "Settings_CloseExit"},
    };
    float y = 160.0f;
    for (const auto& row : rows) {
        Choice(buttons, row.name, Vec2(0, y), row.key, m, row.op);
        y -= 100.0f;
    }
    // The slot panels open from the play button.
    if (RectTransform* slots = m.saveSlotsMenuMain.Get()) slots->object().SetActive(false);
}

void BuildHud(SceneObject& canvas, Manager& m) {
    // The HUD buttons go under the scalable rectangle when Manager has one, and straight onto the
    // canvas otherwise.
    SceneObject* hud = m.scalableRect ? &m.scalableRect->object() : &canvas;
    // The whole in-game interface fades while a full panel is up (the panels have their own
    // canvas above it).
    m.canvas_MainScreenMenu = m.fadeOutGroup;
    // At 72 units wide, this button starts at x = 794 and the journal button beside it ends at
    // 781, which leaves 13 units between them.
    Picture(*hud, "PauseMenuButton", Vec2(830, 430), Vec2(72, 72), "ui_pauseIcon")
        .object()
        .AddComponent<engine::Button>()
        .onClick.AddPersistentListener(m, "Settings_ClosePause");
    Picture(*hud, "JournalMenuButton", Vec2(745, 430), Vec2(72, 72), "ui_journalIcon")
        .object()
        .AddComponent<engine::Button>()
        .onClick.AddPersistentListener(m, "Settings_CloseJournal");

    // The side bar the four side menus share: it rises from below the screen as a whole when a
    // menu opens, the menus' panels hanging from its top edge. It takes no pointer itself.
    RectTransform& holder = UiRect(canvas, "ResizeUIMainHolder", Vec2(0, 0), kScreen);
    m.resizeUIMainHolder = Ref<RectTransform>(holder);
    RectTransform& bar = UiRect(holder.object(), "TabHolder", Vec2(0, 0), kScreen);
    // The anchors stretch the bar over its holder, then the offsets pull its top edge down by the
    // full 1080. At rest it has no height and lies on the holder's bottom edge, so whatever hangs
    // from its top is below the screen. The offsets are measured from the anchors, so the anchors
    // come first.
    bar.SetAnchors(Vec2(0, 0), Vec2(1, 1));
    bar.SetOffsetMin(Vec2(0, 0));
    bar.SetOffsetMax(Vec2(0, -kScreen.y));
    m.tabHolderObject = Ref<RectTransform>(bar);
    // These two references must be filled before the loop below reads them. If a menu is not
    // found, the reference keeps its earlier value.
    if (SceneObject* inventory = canvas.FindChild("InventoryMenu")) m.inventoryMain = Ref<SceneObject>(*inventory);
    if (SceneObject* workers = canvas.FindChild("LittleGuyMenu")) m.littleGuyMenuMain = Ref<SceneObject>(*workers);
    for (SceneObject* panel : {m.inventoryMain.Get(), m.littleGuyMenuMain.Get(), m.shopMenuMain.Get(), m.animalMenuMain.Get()}) {
        // A reference that is empty, or a panel without a RectTransform, is passed over and the
        // remaining panels are still moved.
        RectTransform* rect = panel ? RectTransform::AsRectTransform(panel->transform()) : nullptr;
        if (!rect) continue;
        // Read before the parent and anchors change, so the panel keeps its horizontal place. Only
        // the vertical place is replaced.
        const float x = rect->anchoredPosition().x;
        rect->SetParent(&bar, false);
        // Anchor and pivot are both at the top centre, so the -20 below puts the panel's top edge
        // 20 units under the bar's top edge, whatever the panel's height.
        rect->SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
        rect->SetPivot(Vec2(0.5f, 1.0f));
        rect->SetAnchoredPosition(Vec2(x, -20.0f));
    }
    // The side menus' buttons stand in a column at the left edge, on a strip of their own; the
    // shop's own button is the shop window's.
    engine::Image& strip = Picture(canvas, "SideMenuButtons", Vec2(-890, 0), Vec2(120, 0), "ui_sideBar");
    SceneObject& column = strip.object();
    const struct {
        const char* name;
        const char* sprite;
        const char* op;
        // Points to the Manager field for the tab's icon, so one table can both test whether a
        // button exists already and store the new one.
        engine::Ref<engine::Image> Manager::*button;
    } tabs[] = {
        {"InventoryTab", "ui_sideInventory", "OpenInventory", &Manager::inventoryButton},
        {"WorkersTab", "ui_sideWorkers", "OpenLittleGuyMenu", &Manager::littleGuyButton},
        {"ShopTab", "ui_sideShop", "OpenShopMenu", &Manager::shopButton},
        {"AnimalsTab", "ui_sideAnimals", "OpenAnimalMenu", &Manager::animalButton},
    };
    constexpr float kTop = 350.0f, kPitch = 110.0f;
    // First pass: counts the tabs whose Manager field is still empty. A tab that already has a
    // button gets no second one.
    int made = 0;
    for (const auto& tab : tabs) {
        if (m.*tab.button) continue;
        made++;
    }
    // Keeps the strip's top edge at 350 for any count. Three tabs give a height of 344 and a
    // centre at 178; four give 454 and 123. The extra 14 is a 7-unit margin at each end.
    const float height = kPitch * static_cast<float>(made) + 14.0f;
    RectTransform& stripRect = Rect(strip);
    stripRect.SetSizeDelta(Vec2(120, height));
    stripRect.SetAnchoredPosition(Vec2(-890, kTop - height * 0.5f));
    // The column's children are placed from the strip's centre. With three tabs the first icon is
    // at 172 - 7 - 55 = 110, then 0 and -110.
    float y = height * 0.5f - 7.0f - kPitch * 0.5f;
    // The test must match the counting pass, or the icons would not fit the strip. Filling a field
    // inside the loop is harmless, as each row has a field of its own.
    for (const auto& tab : tabs) {
        if (m.*tab.button) continue;
        engine::Image& icon = Picture(column, tab.name, Vec2(0, y), Vec2(96, 96), tab.sprite);
        icon.object().AddComponent<engine::Button>().onClick.AddPersistentListener(m, tab.op);
        m.*tab.button = Ref<engine::Image>(icon);
        y -= kPitch;
    }
    // With no buttons made, an empty strip 14 units high would remain, so it is hidden.
    if (made == 0) column.SetActive(false);
}

void BuildPopupAndHints(SceneObject& canvas, Manager& m) {
    // A point without size that marks where the pop-up stands. The box hangs below it, from 15 to
    // 75 units down, so moving the anchor moves the whole pop-up.
    RectTransform& anchor = UiRect(canvas, "DP_PositionBox", Vec2(0, 0), Vec2(0, 0));
    engine::Image& box = Picture(anchor.object(), "DP_ExpansionBox", Vec2(0, -45), Vec2(200, 60), "ui_descriptionBox");
    engine::RichText& text = Text(box.object(), "DP_TextBox", Vec2(0, 0), Vec2(360, 60), nullptr, 24);
    text.SetColor(engine::Color(0.96f, 0.95f, 0.89f, 1.0f));
    RectTransform& textRect = Rect(text);
    // The text stretches with the box, less 10 units on each side, so resizing dp_expansionBox is
    // enough. This replaces the size given above: in the 200 by 60 box the text has 180 by 40.
    textRect.SetAnchors(Vec2(0, 0), Vec2(1, 1));
    textRect.SetOffsetMin(Vec2(10, 10));
    textRect.SetOffsetMax(Vec2(-10, -10));
    // The pop-up only shows: what lies under it takes the pointer.
    box.SetRaycastTarget(false);
    text.SetRaycastTarget(false);
    // The pop-up is both scaled to zero and inactive, so showing it takes activating it and
    // raising its scale.
    anchor.SetLocalScale(engine::Vec3(0, 0, 0));
    anchor.object().SetActive(false);
    m.dp_positionBox = Ref<RectTransform>(anchor);
    m.dp_expansionBox = Ref<RectTransform>(Rect(box));
    m.dp_TextBox = Ref<engine::RichText>(text);

    SceneObject& seed = Hint(canvas, "SeedTutorial_Popup", Vec2(0, -300), "tutorial.seed.part1", m, "CloseSeedPopup");
    SceneObject& seedCard = *seed.FirstChild();
    // The Translator is kept so that the hint's key can be changed later. The shadow has its own
    // Translator, so both need the same key for the texts to match.
    if (SceneObject* main = seedCard.FindChild("Text")) m.SeedTutorial_MainText = Ref<Translator>(main->GetComponent<Translator>());
    // The same key, size, font size and wrapping as the main text make the lines break alike. It
    // sits 2 units to the right and 2 down, which forms the shadow.
    engine::RichText& shadow = Text(seedCard, "ShadowText", Vec2(-18, -2), Vec2(380, 130), "tutorial.seed.part1", 24);
    shadow.SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.25f));
    shadow.SetWordWrapping(true);
    shadow.SetRaycastTarget(false);
    // Moved to the front of the sibling order so that it is drawn behind the main text, although
    // it was made later.
    shadow.object().SetSiblingIndex(0);
    m.SeedTutorial_ShadowText = Ref<Translator>(shadow.object().GetComponent<Translator>());
    m.SeedTutorial_Popup = Ref<SceneObject>(seed);
    // This card, the show-list card and the seed card share one position, so they would cover each
    // other if shown together.
    m.rightClickTutorialOb = Ref<SceneObject>(Hint(canvas, "RightClickTutorial", Vec2(0, -300), "tutorial.rightclick", m, "RightClickTutorialClose"));
    m.showListTutorialOb = Ref<SceneObject>(Hint(canvas, "ShowListTutorial", Vec2(0, -300), "tutorial.showlist", m, "ShowListTutorialClose"));
    // Passed as closesWithFalse: the close control of the five cards below sends 0 to an Enable_
    // operation, whereas the three cards above call a closing operation without an argument.
    const bool off = true;
    m.tut_BuildMoveOb = Ref<SceneObject>(Hint(canvas, "Tut_BuildMove", Vec2(0, 360), "tutorial.buildmove", m, "Enable_Tutorial_BuildMove", off));
    m.tut_BuildDestructionOb =
        Ref<SceneObject>(Hint(canvas, "Tut_BuildDestruction", Vec2(0, 360), "tutorial.builddestruction", m, "Enable_Tutorial_BuildDestruction", off));
    m.tut_AxeExpandOb = Ref<SceneObject>(Hint(canvas, "Tut_AxeExpand", Vec2(0, 360), "tutorial.axeexpand", m, "Enable_Tutorial_AxeExpand", off));
    m.tut_SickleHarvestOb =
        Ref<SceneObject>(Hint(canvas, "Tut_SickleHarvest", Vec2(0, 360), "tutorial.sickleharvest", m, "Enable_Tutorial_SickleHarvest", off));
    m.tut_MarkForHarvestOb =
        Ref<SceneObject>(Hint(canvas, "Tut_MarkForHarvest", Vec2(0, 360), "tutorial.markforharvest", m, "Enable_Tutorial_MarkForHarvest", off));
}

}  // namespace

void BuildMenuPanels(engine::Scene& scene, Manager& m) {
    SceneObject* canvas = scene.FindRoot("Canvas");
    // Without a root named "Canvas" nothing is built, and Manager's references stay as they were.
    if (!canvas) return;
    m.mainCanvasTransform = Ref<RectTransform>(static_cast<RectTransform&>(canvas->transform()));
    BuildHud(*canvas, m);
    SceneObject& panels = scene.CreateObject<RectTransform>("MenuCanvas");
    // A separate root with its own sorting order keeps these panels out of the fade of the in-game
    // interface. Another canvas has to sort above 50 to cover them.
    panels.AddComponent<engine::Canvas>().SetSortingOrder(50);
    auto& scaler = panels.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kScreen);
    // Width and height weigh equally in the scale, so a screen of another shape is fitted by a
    // compromise between the two. At 1920 by 1080 the scale is 1.
    scaler.SetMatchWidthOrHeight(0.5f);
    // Registered with Manager so that code going through its list of scalers reaches this canvas
    // too.
    m.allMajorCanvasScalers.emplace_back(scaler);
    // The settings panel is the landed one; it moves over to the panels' canvas.
    if (SceneObject* settings = canvas->FindChild("SettingsMenu")) {
        // Unlike the panels made here, this one is not hidden by the move and keeps the active
        // state it came with.
        settings->SetParent(&panels, false);
        m.settingsMenuMain = Ref<RectTransform>(static_cast<RectTransform&>(settings->transform()));
    }
    BuildPauseFamily(panels, m);
    if (SceneObject* menu = m.mainMenu.Get()) BuildMainMenuButtons(*menu, m);
    BuildPopupAndHints(*canvas, m);
}
