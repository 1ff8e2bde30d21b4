/*
 * Finishes an interface that already stands: it finds pieces by name or through the Manager's
 * references, adds components to them, and stores several of the new objects back in the Manager.
 * BuildInterfacePieces runs the steps in a set order: pop-up, decorations, HUD group, store, tool
 * highlight, side bar, pause menu. The order matters because the HUD step moves pieces by name, so
 * a piece must exist before it and is found under HUD afterwards. A step whose piece is missing
 * leaves that piece out and goes on.
 */
#include "game/scene/InterfaceScene.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/BatteryTracker.h"
#include "game/interface/BuildControlManager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/SteamManager.h"
#include "game/interface/StoreSettings.h"
#include "game/interface/TextBouncer.h"
#include "game/interface/Translator.h"
#include "game/interface/layout/ContentFitter.h"
#include "game/interface/layout/UIEnhancements.h"
#include "game/interface/layout/UIEnhancer.h"
#include "game/interface/layout/UIHeightAdjustedElements.h"
#include "game/production/ProgressUnlockManager.h"
#include "game/scene/FarmScene.h"

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

RectTransform& Rect(engine::Component& c) { return static_cast<RectTransform&>(c.transform()); }

// What F1 hides: the tool and mode buttons, the gold, the side bar and the middle menu. Menus,
// pop-ups, hints and the full panels stay outside.
constexpr const char* kHudPieces[] = {
    "ScalableUI",       "GoldText",          "GoldIcon",         "MiddleMenu",
    "VisibilityButton", "LockButton",        "SideBarHolder",    "SideMenuButtons",
    "AxeButton",        "SickleButton",      "ToolsOffButton",   "AreaPlantButton",
    "AnimalButton",     "BuildModeButton",   "DestructionModeButton", "ModeHeader",
    "BuildModeFrame",   "DestructionModeFrame", "SortingButton", "SortingChangeButtons",
    "SubAreaButton",    "SubDragModeChildMenu", "SelectedSeedGroupDuplicate", "NotificationParent",
    "ShopButton",       "ProgressButton",    "FarmNameField",
};

// Moves the listed pieces into one HUD object so that a single CanvasGroup, kept as fadeOutGroup,
// covers them together. A name not found on the canvas is skipped without a message, so a renamed
// piece silently stays outside the group.
void BuildHudGroup(SceneObject& canvas, Manager& m) {
    SceneObject& hud = canvas.CreateChild<RectTransform>("HUD");
    RectTransform& rect = static_cast<RectTransform&>(hud.transform());
    // Anchors at opposite corners and a zero size difference make the group cover the canvas at
    // whatever size it has, so a piece anchored to a canvas edge still meets that edge inside.
    rect.SetAnchors(Vec2(0, 0), Vec2(1, 1));
    rect.SetSizeDelta(Vec2(0, 0));
    rect.SetAnchoredPosition(Vec2(0, 0));
    // Under the menus and pop-ups.
    hud.SetAsFirstSibling();
    for (const char* name : kHudPieces) {
        SceneObject* piece = canvas.FindChild(name);
        if (piece && piece != &hud) piece->SetParent(&hud, false);
    }
    m.fadeOutGroup = Ref<engine::CanvasGroup>(hud.AddComponent<engine::CanvasGroup>());
}

// A label in the current language on a control, with the control's hover text.
engine::RichText& StoreLabel(engine::Button& button, const char* key, const char* hoverKey) {
    // Two Translators are needed because each holds a single storeBaseKey: one on the label's
    // object for the visible text, one on the button for the hover text alone.
    SceneObject& ob = button.object();
    SceneObject& labelOb = UiRect(ob, "Label", Vec2(40, 0), Vec2(300, 70)).object();
    auto& label = labelOb.AddComponent<engine::RichText>();
    label.SetFontSize(32);
    label.SetAlignment(engine::TextAlignment::Center);
    label.SetColor(engine::Color(0.96f, 0.95f, 0.89f, 1.0f));
    label.SetRaycastTarget(false);
    labelOb.AddComponent<Translator>().storeBaseKey = key;
    // A ButtonHover already on the button is reused, so the hover text goes to that one and not to
    // a second.
    auto* hover = ob.GetComponent<ButtonHover>();
    if (!hover) hover = &ob.AddComponent<ButtonHover>();
    auto& hoverTranslator = ob.AddComponent<Translator>();
    hoverTranslator.onlyHover = true;
    hoverTranslator.hover = Ref<ButtonHover>(*hover);
    hoverTranslator.storeBaseKey = hoverKey;
    return label;
}

// Passes the store settings to the BuildControlManager and the Manager, then labels whichever
// store buttons the Manager refers to. The platform services object is made even when neither
// button exists.
void BuildStore(engine::Scene& scene, Manager& m) {
    const StoreSettings store = StoreSettings::Load(engine::Content::Shared());
    if (BuildControlManager* build = scene.FindFirst<BuildControlManager>(true)) {
        build->STEAM_BUILD = store.STEAM_BUILD;
        build->EPICGAMES_BUILD = store.EPICGAMES_BUILD;
    }
    m.storePageAddresses = {store.firstStorePage, store.secondStorePage};
    if (engine::Button* wish = m.wishlistButton.Get()) {
        // The wishlist's label waves over its shadow.
        auto& bouncer = StoreLabel(*wish, "ui.store.wishlist", "ui.store.wishlist.hover").object().AddComponent<TextBouncer>();
        bouncer.wave = true;
        bouncer.maxHeight = 0.08f;
        bouncer.shadowMoveDownMult = 0.4f;
    }
    if (engine::Button* review = m.reviewButton.Get()) StoreLabel(*review, "ui.store.review", "ui.store.review.hover");
    SceneObject& services = scene.CreateObject("PlatformServices");
    services.AddComponent<BatteryTracker>();
    services.AddComponent<SteamManager>();
}

// The tool buttons light up while their tool is chosen.
void BindToolHighlight(SceneObject& canvas, Manager& m) {
    // BuildHudGroup has run by now, so a button no longer directly on the canvas is looked up
    // under HUD. One without both a Button and an Image is passed over, since the click hands its
    // Image to SelectTool.
    for (const char* name : {"AxeButton", "SickleButton", "BuildModeButton", "DestructionModeButton"}) {
        SceneObject* ob = canvas.FindChild(name);
        if (!ob) ob = canvas.FindChild(std::string("HUD/") + name);
        engine::Button* button = ob ? ob->GetComponent<engine::Button>() : nullptr;
        engine::Image* image = ob ? ob->GetComponent<engine::Image>() : nullptr;
        if (!button || !image) continue;
        // The listener holds Refs and resolves them at click time, so a click after the Manager is
        // gone does nothing.
        button->onClick.AddListener([self = Ref<Manager>(m), img = Ref<engine::Image>(*image)] {
            if (Manager* mm = self.Get()) mm->SelectTool(img.Get());
        });
    }
    if (engine::Button* area = m.ap_areaPlantButton.Get()) {
        if (engine::Image* image = area->object().GetComponent<engine::Image>()) {
            area->onClick.AddListener([self = Ref<Manager>(m), img = Ref<engine::Image>(*image)] {
                if (Manager* mm = self.Get()) mm->SelectTool(img.Get());
            });
        }
    }
}

// Hangs the lock button from the middle of the side bar's top edge, 60 units down. Without a side
// bar nothing is made and the Manager's lock fields stay untouched.
void BuildSideBarLock(Manager& m) {
    RectTransform* bar = m.tabHolderObject.Get();
    if (!bar) return;
    RectTransform& rect = UiRect(bar->object(), "SideBarLock", Vec2(0, -60), Vec2(72, 72));
    rect.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    // The order counts: index 0 is the unlocked picture and index 1 the locked one. The next step
    // picks by sb_locked, so true gives index 1, ui_sideBarLocked.
    m.sb_lockButtonSprites = {SpriteNamed("ui_sideBarUnlocked"), SpriteNamed("ui_sideBarLocked")};
    auto& image = rect.object().AddComponent<engine::Image>();
    image.SetSprite(m.sb_lockButtonSprites[m.sb_locked ? 1 : 0]);
    m.sb_lockButton = Ref<engine::Image>(image);
    // The handler is bound by name, so this string has to change together with the handler it
    // names.
    rect.object().AddComponent<engine::Button>().onClick.AddPersistentListener(m, "LockButtonPress");
    auto& hover = rect.object().AddComponent<ButtonHover>();
    auto& translator = rect.object().AddComponent<Translator>();
    translator.onlyHover = true;
    translator.hover = Ref<ButtonHover>(hover);
    translator.storeBaseKey = "ui.sidebar.lock.hover";
}

// The pause menu's buttons share a column; the one under the pointer grows.
void BuildPauseColumn(Manager& m) {
    RectTransform* pause = m.pauseMenuMain.Get();
    SceneObject* card = pause ? pause->object().FindChild("Card") : nullptr;
    if (!card) return;
    constexpr float kRow = 84.0f;
    constexpr int kRows = 6;
    constexpr float kSpacing = 16.0f;
    // Six rows of 84 and five gaps of 16 make 504 + 80 = 584. Half of that is 292, so the centre
    // goes to 242 - 292 = -50 and the top edge lands on 242. The height counts six rows even when
    // a button is missing, so kRows must follow the name list below.
    const float height = kRow * kRows + kSpacing * (kRows - 1);
    // The first row's top stays where the card had it.
    RectTransform& column = UiRect(*card, "ButtonColumn", Vec2(0, 242.0f - height / 2.0f), Vec2(420, height));
    for (const char* name : {"ResumeButton", "SettingsButton", "ControlsButton", "OtherButton", "MainMenuButton", "ExitButton"}) {
        SceneObject* row = card->FindChild(name);
        if (!row) continue;
        row->SetParent(&column.object(), false);
        auto& r = static_cast<RectTransform&>(row->transform());
        // Each row hangs by its own top middle from the column's top middle, so a row that gets
        // taller grows downwards and leaves its top edge in place.
        r.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
        r.SetPivot(Vec2(0.5f, 1.0f));
        row->AddComponent<ContentFitter>().sizeMultOnHover = 1.3f;
    }
    column.object().AddComponent<UIHeightAdjustedElements>().spacing = kSpacing;
}

void BuildDecorations(engine::Scene& scene, SceneObject& canvas, Manager& m) {
    // The shop's new-items badge rocks back and forth.
    if (RectTransform* badge = m.notificationParent.Get()) {
        auto& rock = badge->object().AddComponent<UIEnhancements>();
        rock.rotateBackNForth = true;
        rock.speedRot = 6.0f;
        rock.scaleRot = 12.0f;
    }
    // A coin beside the gold turns slowly.
    if (engine::RichText* gold = m.goldText.Get()) {
        SceneObject& parent = gold->object().parent() ? *gold->object().parent() : canvas;
        // The coin shares the gold text's parent and height and stands 120 units to its left: a
        // text at x = 100 puts it at x = -20.
        const Vec2 at = Rect(*gold).anchoredPosition();
        engine::Image& coin = UiRect(parent, "GoldIcon", Vec2(at.x - 120.0f, at.y), Vec2(40, 40)).object().AddComponent<engine::Image>();
        coin.SetSprite(SpriteNamed("Money"));
        coin.SetPreserveAspect(true);
        coin.SetRaycastTarget(false);
        auto& spin = coin.object().AddComponent<UIEnhancer>();
        spin.spin = true;
        spin.spinSpeed = 90.0f;
    }
    // The goal banner's title hops letter by letter.
    if (ProgressUnlockManager* banner = scene.FindFirst<ProgressUnlockManager>(true)) {
        RectTransform* title = banner->text0Rect.Get();
        SceneObject* text = title ? title->object().FindChild("Text") : nullptr;
        if (text && text->GetComponent<engine::RichText>()) {
            auto& hop = text->AddComponent<TextBouncer>();
            hop.bounce = true;
            hop.maxHeight = 0.25f;
            hop.shadowMoveDownMult = 0.12f;
        }
    }
}

}  // namespace

// The description pop-up on a canvas of its own over everything, the full panels included: the
// hover texts of the panels' controls show too, and it never fades with the interface.
void BuildPopupCanvas(engine::Scene& scene, SceneObject& canvas, Manager& m) {
    SceneObject* popup = canvas.FindChild("DP_PositionBox");
    if (!popup) return;
    SceneObject& ob = scene.CreateObject<RectTransform>("PopupCanvas");
    ob.AddComponent<engine::Canvas>().SetSortingOrder(60);
    auto& scaler = ob.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Vec2(1920.0f, 1080.0f));
    scaler.SetMatchWidthOrHeight(0.5f);
    // Listed with the other scalers, this canvas is reached by code that goes through
    // allMajorCanvasScalers.
    m.allMajorCanvasScalers.emplace_back(scaler);
    popup->SetParent(&ob, false);
}

// Without a root object named Canvas it returns at once, and the store settings and platform
// services are left out too.
void BuildInterfacePieces(engine::Scene& scene, Manager& m) {
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) return;
    BuildPopupCanvas(scene, *canvas, m);
    BuildDecorations(scene, *canvas, m);
    // BuildDecorations makes GoldIcon, one of the pieces moved here, so this call has to stay
    // after it.
    BuildHudGroup(*canvas, m);
    BuildStore(scene, m);
    BindToolHighlight(*canvas, m);
    BuildSideBarLock(m);
    BuildPauseColumn(m);
}
