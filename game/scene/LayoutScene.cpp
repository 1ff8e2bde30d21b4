#include "game/scene/LayoutScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/PopupController.h"
#include "game/interface/ResizeTabHover.h"
#include "game/interface/ScaledSafeArea.h"
#include "game/interface/Translator.h"
#include "game/scene/FarmScene.h"

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The side menu's width at the start: room for the widest panel in every strip and size.
constexpr float kMenuWidth = 1140.0f;
constexpr float kPanelMargin = 20.0f;
const Vec2 kResizeTabSize(30.0f, 150.0f);
const Vec2 kToolBarAt(0.0f, 60.0f);
// The screen size the interface's pieces were placed for.
const Vec2 kDrawnFor(1920.0f, 1080.0f);
const Vec2 kVersionAt(20.0f, 10.0f);

RectTransform* RectOf(SceneObject* ob) { return ob ? RectTransform::AsRectTransform(ob->transform()) : nullptr; }

engine::Button& IconButton(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite) {
    RectTransform& rect = UiRect(parent, name, at, size);
    rect.object().AddComponent<engine::Image>().SetSprite(SpriteNamed(sprite));
    return rect.object().AddComponent<engine::Button>();
}

engine::RichText& KeyLabel(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* key) {
    engine::RichText& text = UiText(parent, name, at, size, 28.0f, engine::Color(0.118f, 0.086f, 0.149f, 1.0f),
                                    engine::TextAlignment::Left);
    text.object().AddComponent<Translator>().storeBaseKey = key;
    return text;
}

// The bar holds its width itself, from the screen's right edge; the side panels hang from it and
// widen with it.
void BuildSideMenuWidth(Manager& m) {
    RectTransform* holder = m.resizeUIMainHolder.Get();
    RectTransform* bar = m.tabHolderObject.Get();
    if (!holder || !bar) return;
    holder->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    holder->SetSizeDelta(Vec2(0, 0));
    holder->SetAnchoredPosition(Vec2(0, 0));
    const float top = bar->offsetMax().y;
    bar->SetAnchors(Vec2(1, 0), Vec2(1, 1));
    bar->SetOffsetMin(Vec2(-kMenuWidth, 0));
    bar->SetOffsetMax(Vec2(0, top));
    for (SceneObject* panel : {m.inventoryMain.Get(), m.littleGuyMenuMain.Get(), m.shopMenuMain.Get(), m.animalMenuMain.Get()}) {
        RectTransform* rect = RectOf(panel);
        if (!rect || rect->parent() != bar) continue;
        const engine::Rect r = rect->rect();
        const float width = std::min(r.width, kMenuWidth - 2.0f * kPanelMargin);
        rect->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
        rect->SetSizeDelta(Vec2(width - kMenuWidth, r.height));
        rect->SetAnchoredPosition(Vec2(0.0f, rect->anchoredPosition().y));
    }
    RectTransform& tab = UiRect(bar->object(), "ResizeTab", Vec2(0, -40), kResizeTabSize);
    tab.SetAnchors(Vec2(0, 1), Vec2(0, 1));
    tab.SetPivot(Vec2(1, 1));
    tab.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_resizeTab"));
    tab.object().AddComponent<ResizeTabHover>();
    m.resizeTab = Ref<RectTransform>(tab);
}

// The world tools stand in one group on a strip along the bottom; the side menu's width moves the
// group between the strip's two ends.
void BuildToolGroup(SceneObject& canvas, Manager& m) {
    SceneObject* hud = canvas.FindChild("HUD");
    SceneObject& parent = hud ? *hud : canvas;
    RectTransform& strip = UiRect(parent, "ToolBar", kToolBarAt, Vec2(0, 100));
    strip.SetAnchors(Vec2(0, 0), Vec2(1, 0));
    strip.SetPivot(Vec2(0.5f, 0.0f));
    strip.SetSizeDelta(Vec2(0, 100));
    strip.SetAnchoredPosition(kToolBarAt);
    RectTransform& group = UiRect(strip.object(), "AllToolHolder", Vec2(65.4f, 0), Vec2(300, 80));
    group.SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    group.SetPivot(Vec2(0, 0.5f));
    float x = 40.0f;
    for (const char* name : {"AxeButton", "SickleButton", "ToolsOffButton"}) {
        SceneObject* button = parent.FindChild(name);
        if (RectTransform* rect = RectOf(button)) {
            rect->SetParent(&group, false);
            rect->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
            rect->SetAnchoredPosition(Vec2(x, 0));
        }
        x += 100.0f;
    }
    m.allToolHolder = Ref<RectTransform>(group);
}

// The UI scale's label, the layout button with its strip's name, the four anchor buttons.
void BuildLayoutControls(Manager& m) {
    RectTransform* internal = m.internalSettingsMenuRect.Get();
    if (!internal) return;
    SceneObject& panel = internal->object();
    KeyLabel(panel, "UiScaleLabel", Vec2(-320, 100), Vec2(220, 40), "ui.settings.uiscale");
    if (engine::Slider* slider = m.Settings_UiScale.Get()) slider->onValueChanged.AddPersistentListener(m, "UIAdjust");
    KeyLabel(panel, "LayoutLabel", Vec2(-320, 30), Vec2(220, 40), "ui.settings.layout");
    engine::Button& strip = IconButton(panel, "LayoutButton", Vec2(-150, 30), Vec2(64, 60), "ui_layoutButton");
    strip.onClick.AddPersistentListener(m, "Settings_SetStripType");
    KeyLabel(strip.object(), "LayoutName", Vec2(200, 0), Vec2(300, 40), "ui.settings.layouttype.horizontal");
    m.stripButton = Ref<engine::Button>(strip);
    KeyLabel(panel, "AnchorLabel", Vec2(-320, -40), Vec2(220, 40), "ui.settings.anchor");
    const char* sprites[] = {"ui_anchorBottom", "ui_anchorRight", "ui_anchorTop", "ui_anchorLeft"};
    for (int k = 0; k < 4; ++k) {
        engine::Button& b = IconButton(panel, "AnchorButton" + std::to_string(k), Vec2(-150.0f + 70.0f * k, -40), Vec2(56, 56), sprites[k]);
        b.onClick.AddPersistentListener(m, "Settings_ChangeAnchorPos", k);
    }
}

// A widget placed from the middle of the 1920 x 1080 screen it was drawn for keeps to its nearest
// edges instead (a sixth of the width or a quarter of the height out from the middle), so a
// narrower, wider or taller screen never cuts it; at 1920 x 1080 it stands where it did.
void PinToEdges(RectTransform& rect) {
    if (rect.anchorMin() != Vec2(0.5f, 0.5f) || rect.anchorMax() != Vec2(0.5f, 0.5f)) return;
    const Vec2 at = rect.anchoredPosition();
    const auto side = [](float v, float reach) { return v < -reach ? 0.0f : (v > reach ? 1.0f : 0.5f); };
    const Vec2 anchor(side(at.x, kDrawnFor.x / 6.0f), side(at.y, kDrawnFor.y / 4.0f));
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(at - (anchor - Vec2(0.5f, 0.5f)) * kDrawnFor);
}

void PinHud(SceneObject& canvas, Manager& m) {
    SceneObject* hud = canvas.FindChild("HUD");
    if (!hud) return;
    for (int i = 0; i < hud->childCount(); ++i) {
        SceneObject& child = hud->GetChild(i);
        RectTransform* rect = RectOf(&child);
        if (!rect || child.name() == "ScalableUI" || child.name() == "ToolBar") continue;
        // The middle menu is placed from the screen's foot.
        if (child.name() == "MiddleMenu") {
            rect->SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
            rect->SetAnchoredPosition(rect->anchoredPosition() + Vec2(0.0f, 0.5f * kDrawnFor.y));
            continue;
        }
        PinToEdges(*rect);
    }
    if (SceneObject* scalable = m.scalableRect ? &m.scalableRect->object() : nullptr) {
        // Its pieces stand in a holder the layout keeps inside the safe area.
        RectTransform& safe = UiRect(*scalable, kScaledSafeArea, Vec2(0, 0), Vec2(0, 0));
        safe.SetAnchors(Vec2(0, 0), Vec2(1, 1));
        safe.SetSizeDelta(Vec2(0, 0));
        std::vector<RectTransform*> pieces;
        for (int i = 0; i < scalable->childCount(); ++i)
            if (RectTransform* rect = RectOf(&scalable->GetChild(i)); rect && rect != &safe) pieces.push_back(rect);
        for (RectTransform* rect : pieces) {
            rect->SetParent(&safe, false);
            PinToEdges(*rect);
        }
    }
    if (RectTransform* rect = RectOf(canvas.FindChild("PopupArea"))) PinToEdges(*rect);
    // The version stands in the lower left corner.
    if (RectTransform* version = RectOf(canvas.FindChild("VersionTextMainMenu"))) {
        version->SetAnchors(Vec2(0, 0), Vec2(0, 0));
        version->SetPivot(Vec2(0, 0));
        version->SetAnchoredPosition(kVersionAt);
    }
}

void ListScaledPieces(engine::Scene& scene, Manager& m) {
    // The full panels and the pop-up's canvas follow the UI scale by their reference size; the
    // in-game interface follows it through its scaled rectangle.
    for (const char* name : {"MenuCanvas", "PopupCanvas"}) {
        SceneObject* root = scene.FindRoot(name);
        if (engine::CanvasScaler* scaler = root ? root->GetComponent<engine::CanvasScaler>() : nullptr)
            m.canvasesToScale.emplace_back(*scaler);
    }
    SceneObject* scalable = m.scalableRect ? m.scalableRect->object().FindChild(kScaledSafeArea) : nullptr;
    if (SceneObject* b = scalable ? scalable->FindChild("JournalMenuButton") : nullptr) m.journalMenuButton = Ref<RectTransform>(*RectOf(b));
    if (SceneObject* b = scalable ? scalable->FindChild("PauseMenuButton") : nullptr) m.pauseMenuButton = Ref<RectTransform>(*RectOf(b));
    if (PopupController* popups = scene.FindFirst<PopupController>()) m.popupsMainHolder = popups->popupUIParent;
    m.languageSelectRect = m.menuLanguageSelect;
    if (RectTransform* badge = m.notificationParent.Get()) m.allUiElementsToCheckForBottomBarOverlap.emplace_back(*badge);
    // The side buttons stand 50 further right: the layout's one-time nudge puts them in place.
    for (const engine::Ref<engine::Image>* button : {&m.littleGuyButton, &m.inventoryButton, &m.animalButton, &m.shopButton}) {
        engine::Image* image = button->Get();
        if (RectTransform* rect = image ? RectOf(&image->object()) : nullptr)
            rect->SetAnchoredPosition(rect->anchoredPosition() + Vec2(50.0f, 0.0f));
    }
}

}  // namespace

void BuildLayout(engine::Scene& scene, Manager& m) {
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) return;
    BuildSideMenuWidth(m);
    BuildToolGroup(*canvas, m);
    BuildLayoutControls(m);
    PinHud(*canvas, m);
    ListScaledPieces(scene, m);
}
