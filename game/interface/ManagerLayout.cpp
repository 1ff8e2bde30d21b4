// Manager: Interface scale, orientation, the layout strip and the safe area.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/text/RichText.h"
#include "engine/ui/Slider.h"
#include "game/interface/PopupController.h"
#include "game/interface/ScaledSafeArea.h"
#include "game/interface/Translator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/Manager.h"
#include "game/interface/SlotGrid.h"

namespace {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

// StripKeyName supplies the rest of the key, as in ui.settings.layouttype.vertical.
constexpr const char* kStripKeyBase = "ui.settings.layouttype.";
constexpr Vec2 kLandscapeReference(1920.0f, 1080.0f);
constexpr Vec2 kPortraitReference(1080.0f, 1920.0f);
// The slider's value must stay below 1 / 1.8, about 0.55, for the reference resolution to remain
// positive.
constexpr float kReferenceShrinkPerScale = 1.8f;
constexpr float kProgressParentScale = 1.3f;
constexpr float kPopupParentWidth = 360.0f;
constexpr float kEarlyNoticeWideScale = 1.7f;
constexpr float kButtonOffsets = 50.0f;
constexpr float kLeftSideOffsets = 55.0f;
constexpr Vec2 kLanguageLandscape(-657.0f, 0.0f);
constexpr Vec2 kLanguagePortrait(0.0f, -755.0f);
constexpr float kHintResetScale = 1.05f;
constexpr float kHintMargin = 50.0f;
// The room is added to mainInventoryButtonOffsets, so with that at 50 the tools change sides at a
// bar width of 1109.
constexpr float kToolGroupRoom = 1059.0f;
constexpr float kBottomLift = 150.0f;
// Compared with a squared length, so it stands for a shift of 0.00001 units.
constexpr float kMinShift = 1e-10f;
// Where the scaled rectangle stands: 0.99 of the height while playing, from 11.2 below (windowed)
// to 14 above the middle.
constexpr float kPlayingHeightShare = 0.99f;
constexpr float kHighestY = 14.0f;
constexpr float kLowestY = -11.2f;
// What the middle menu keeps clear of the screen's sides.
constexpr float kMiddleMenuMargin = 10.0f;

// Anything that is not one of the two landscape values, an unknown one included, is laid out as
// portrait.
bool Landscape(engine::ScreenOrientation o) {
    return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

const char* OrientationName(engine::ScreenOrientation o) {
    switch (o) {
        case engine::ScreenOrientation::Portrait: return "Portrait";
        case engine::ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case engine::ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case engine::ScreenOrientation::LandscapeRight: return "LandscapeRight";
        default: return "Unknown";
    }
}

// The strip's key part: its name in lower case without spaces.
const char* StripKeyName(StripType strip) {
    // Any value without a case of its own shares the horizontal name, so a new strip type needs
    // its own case here.
    switch (strip) {
        case StripType::FullScreen: return "fullscreen";
        case StripType::Vertical: return "vertical";
        default: return "horizontal";
    }
}

// A null goes in and comes out as null, so results can be handed straight to Nudge, which ignores
// it.
RectTransform* RectOf(engine::Transform* t) { return t ? RectTransform::AsRectTransform(*t) : nullptr; }
template <class C>
RectTransform* RectOf(const engine::Ref<C>& ref) {
    C* c = ref.Get();
    return c ? RectOf(&c->transform()) : nullptr;
}

// The move is relative and adds up over calls, so callers keep a flag that tells whether it has
// been made.
void Nudge(RectTransform* rect, Vec2 by) {
    if (rect) rect->SetAnchoredPosition(rect->anchoredPosition() + by);
}

// Each axis is treated by itself: (0, -1) becomes (1, -1).
Vec2 NoZero(Vec2 v) { return Vec2(v.x == 0.0f ? 1.0f : v.x, v.y == 0.0f ? 1.0f : v.y); }

// The scaled rectangle covers the whole canvas (and stands up to 14 units higher while playing):
// its pieces' holder is brought in to the HUD's safe rectangle, for the highest and lowest the
// rectangle stands.
void KeepScaledPiecesInSafeArea(const Manager& m, const RectTransform& hud) {
    RectTransform* scaled = m.scalableRect.Get();
    const RectTransform* canvas = m.mainCanvasRect.Get();
    // The holder is found by name among the children; without it nothing is brought in.
    engine::SceneObject* holder = scaled ? scaled->object().FindChild(kScaledSafeArea) : nullptr;
    RectTransform* safe = holder ? RectOf(&holder->transform()) : nullptr;
    if (!safe || !canvas) return;
    const Vec3 scale = scaled->localScale();
    // The insets are divided by this scale below, so a zero or negative one ends the work here.
    if (scale.x <= 0.0f || scale.y <= 0.0f) return;
    const engine::Rect c = canvas->rect();
    const engine::Rect h = hud.rect();
    const float halfW = 0.5f * c.width, halfH = kPlayingHeightShare * 0.5f * c.height;
    // Each side is how far the rectangle reaches past the HUD, never negative. With a canvas 1920
    // wide and a HUD starting at -900, the left inset is 60.
    const float left = std::max(0.0f, h.xMin() + halfW), right = std::max(0.0f, halfW - h.xMax());
    // Each edge uses its own worst case. For a canvas 1080 high, half the playing height is 534.6;
    // with a HUD from -540 to 540, the top inset is 8.6 and the bottom one 5.8.
    const float top = std::max(0.0f, kHighestY + halfH - h.yMax()), bottom = std::max(0.0f, h.yMin() - (kLowestY - halfH));
    // The offsets are in the scaled rectangle's own units, so an inset of 60 at a scale of 1.2 is
    // written as 50.
    safe->SetOffsetMin(Vec2(left / scale.x, bottom / scale.y));
    safe->SetOffsetMax(Vec2(-right / scale.x, -top / scale.y));
}

// The in-game interface keeps inside the safe area, and the middle menu narrows to a screen
// narrower than itself (a phone held upright).
void KeepHudOnScreen(Manager& m) {
    RectTransform* hud = RectOf(m.fadeOutGroup);
    const RectTransform* canvasRect = m.mainCanvasRect.Get();
    const engine::Canvas* canvas = canvasRect ? canvasRect->object().GetComponent<engine::Canvas>() : nullptr;
    // When the HUD is the canvas rectangle itself there is nothing to inset it within, so it is
    // left alone.
    if (!hud || !canvas || hud == canvasRect) return;
    // Turns screen pixels into canvas units. A scale factor that is not positive counts as 1.
    const float k = canvas->scaleFactor() > 0.0f ? 1.0f / canvas->scaleFactor() : 1.0f;
    const engine::Rect safe = engine::Screen::safeArea();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // A safe area starting 88 pixels in, at a scale factor of 2, gives an inset of 44. Negative
    // insets are raised to zero, so the HUD never grows past the canvas.
    hud->SetOffsetMin(Vec2(std::max(0.0f, safe.xMin()) * k, std::max(0.0f, safe.yMin()) * k));
    hud->SetOffsetMax(Vec2(-std::max(0.0f, w - safe.xMax()) * k, -std::max(0.0f, h - safe.yMax()) * k));
    // Must follow the two offsets above, because it measures the HUD's new rectangle.
    KeepScaledPiecesInSafeArea(m, *hud);
    RectTransform* middle = m.mm_FullGroupToMove ? RectOf(m.mm_FullGroupToMove->parent()) : nullptr;
    if (!middle) return;
    // Its pieces' span across, at full size, in the HUD's units.
    middle->SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
    // The inverted start marks an empty span: with no visible piece, right stays below left and
    // the scaling is skipped.
    float left = INFINITY, right = -INFINITY;
    // The lambda is handed itself so that it can recurse. An inactive object drops its whole
    // subtree, while a piece without width adds nothing itself but its children still count.
    const auto span = [&](const auto& self, const engine::SceneObject& ob) -> void {
        if (!ob.activeSelf()) return;
        if (const RectTransform* r = RectTransform::AsRectTransform(ob.transform()); r && r->rect().width > 0.0f) {
            for (const Vec3& corner : r->GetWorldCorners()) {
                const float x = hud->InverseTransformPoint(corner).x;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        for (int i = 0; i < ob.childCount(); ++i) self(self, ob.GetChild(i));
    };
    span(span, middle->object());
    const engine::Rect area = hud->rect();
    // Written as a negation so that a NaN also ends here, with the menu left at full size.
    if (!(right > left)) return;
    const float room = area.width - 2.0f * kMiddleMenuMargin;
    // An area 800 wide leaves 780 of room, so a span of 1000 is scaled by 0.78. The scale never
    // exceeds 1, and the floor of 1 unit keeps it above zero on a tiny area.
    const float f = std::min(1.0f, std::max(room, 1.0f) / (right - left));
    middle->SetLocalScale(Vec3(f, f, 1.0f));
    // Scaled about the menu's own point; what still overhangs a side moves in.
    const float origin = hud->InverseTransformPoint(middle->position()).x;
    // Gives the edges after scaling without measuring again: with the origin at 0, edges at -500
    // and 500 and a factor of 0.78 come to -390 and 390.
    const float lo = origin + (left - origin) * f, hi = origin + (right - origin) * f;
    float shift = 0.0f;
    if (lo < area.xMin() + kMiddleMenuMargin) shift = area.xMin() + kMiddleMenuMargin - lo;
    if (hi > area.xMax() - kMiddleMenuMargin) shift -= hi - (area.xMax() - kMiddleMenuMargin);
    if (shift != 0.0f) middle->SetAnchoredPosition(Vec2(shift, middle->anchoredPosition().y));
    else middle->SetAnchoredPosition(Vec2(0.0f, middle->anchoredPosition().y));
}

}  // namespace

void Manager::CallStrip() {
    // The label is looked up once and the reference kept; a button without a text is tried again
    // on the next call.
    if (!stripButtonText) {
        if (engine::Button* button = stripButton.Get()) {
            if (engine::RichText* text = button->object().GetComponentInChildren<engine::RichText>(true))
                stripButtonText = engine::Ref<engine::RichText>(*text);
        }
    }
    if (engine::RichText* text = stripButtonText.Get()) {
        if (Translator* translator = text->object().GetComponent<Translator>()) {
            // The key is replaced and then reloaded, so the label shows the new strip through the
            // translator and not as fixed text.
            translator->storeBaseKey = std::string(kStripKeyBase) + StripKeyName(currentStripType);
            translator->ReloadKey();
        }
    }
    // The sizing already reaches CheckSorting_OnUIScaleChange through AdjustPopupMenuMain when the
    // bar and its holder exist. The call after it covers the case where they do not, so the
    // sorting must bear being run twice.
    AdjustUISizing();
    CheckSorting_OnUIScaleChange();
}

// The same two steps as CallStrip without touching the strip's label, for when the strip type has
// not changed.
void Manager::UIAdjust() {
    AdjustUISizing();
    CheckSorting_OnUIScaleChange();
}

// The scales set here are absolute, so calling this again with the same layout does not add up.
void Manager::AdjustUISizing() {
    if (engine::Transform* panel = progressDataMenu.Get()) {
        if (engine::Transform* parent = panel->parent())
            parent->SetLocalScale(Vec3(kProgressParentScale, kProgressParentScale, kProgressParentScale));
    }
    if (PopupController* popups = PopupController::instance()) {
        if (RectTransform* area = popups->popupUIParent.Get()) {
            const float width = area->rect().width;
            // A width of zero would divide to infinity, so such an area keeps its present scale.
            if (width > 0.0f) {
                // Brings the area to 360 of its parent's units: a width of 300 gets a scale of
                // 1.2, a width of 720 one of 0.5.
                const float k = kPopupParentWidth / width;
                area->SetLocalScale(Vec3(k, k, k));
            }
        }
    }
    if (RectTransform* notice = earlyPopupRect.Get()) {
        const float k = currentStripType == StripType::Horizontal ? kEarlyNoticeWideScale : 1.0f;
        notice->SetLocalScale(Vec3(k, k, k));
    }
    CheckUIStuffUponChange();
}

void Manager::CheckUIStuffUponChange() {
    engine::Log::Info("Called New UI Stuff.");
    // One open side menu is enough for this branch. With no menu open and no bar out or sliding,
    // neither slide is started and only the width is worked out again.
    if (openInventory || openLittleGuyMenu || openShopMenu || openAnimalMenu) {
        SlideInMenu();
    } else if (sideBarOpen || sideBarSliding) {
        // A bar already out stays put: sliding it out again would move the goal panel's holder.
        SlideOutMenu();
    }
    // An adjustment of zero asks for the present width, which is then held to the limits of the
    // current strip.
    AdjustPopupMenuMain(0.0f);
}

// Goes round in a fixed order: full screen, horizontal, vertical and back to full screen. The
// anchor position and index are not touched.
void Manager::Settings_SetStripType() {
    switch (currentStripType) {
        case StripType::FullScreen: currentStripType = StripType::Horizontal; break;
        case StripType::Horizontal: currentStripType = StripType::Vertical; break;
        default: currentStripType = StripType::FullScreen; break;
    }
    CallStrip();
}

// Gives the same strip and anchor as choices 0 and 1 of Settings_ChangeAnchorPos. The resizing
// under CallStrip reads _lastOrientation and not this argument, so that field must already hold
// the new orientation.
void Manager::OnOrientationChanged(engine::ScreenOrientation newOrientation) {
    engine::Log::Info("Orientation changed to: {0}", OrientationName(newOrientation));
    if (Landscape(newOrientation)) {
        currentStripType = StripType::Horizontal;
        anchorIndex = 0;
        anchorPos = NoZero(Vec2(anchorPos.x, -1.0f));
    } else {
        currentStripType = StripType::Vertical;
        anchorIndex = 1;
        anchorPos = NoZero(Vec2(1.0f, anchorPos.y));
    }
    CallStrip();
}

// Choices 0 and 2 are horizontal with y at -1 or 1, and 1 and 3 are vertical with x at 1 or -1.
// Any other number keeps the strip and sets both axes to 1, yet is still stored as the index.
void Manager::Settings_ChangeAnchorPos(int anchor) {
    switch (anchor) {
        case 0: currentStripType = StripType::Horizontal; anchorPos = Vec2(anchorPos.x, -1.0f); break;
        case 1: currentStripType = StripType::Vertical; anchorPos = Vec2(1.0f, anchorPos.y); break;
        case 2: currentStripType = StripType::Horizontal; anchorPos = Vec2(anchorPos.x, 1.0f); break;
        case 3: currentStripType = StripType::Vertical; anchorPos = Vec2(-1.0f, anchorPos.y); break;
        default: anchorPos = Vec2(1.0f, 1.0f); break;
    }
    anchorIndex = anchor;
    // Only one axis is set above, so the one carried over may still be zero: choice 2 on (0, 0)
    // gives (0, 1) and then (1, 1).
    anchorPos = NoZero(anchorPos);
    CallStrip();
}

// Besides answering, this refreshes safeArea, which the farm-name offset reads right after the
// call.
bool Manager::HasSafeAreaInset() {
    safeArea = engine::Screen::safeArea();
    return safeArea.x > 0.0f || safeArea.y > 0.0f || safeArea.width < static_cast<float>(engine::Screen::width()) ||
           safeArea.height < static_cast<float>(engine::Screen::height());
}

bool Manager::HasDisplayCutout() { return !engine::Screen::cutouts().empty(); }

void Manager::CheckSorting_OnUIScaleChange() {
    const bool landscape = Landscape(_lastOrientation);
    // 1-3. The lists laid out anew for the new sizes.
    if (!inventory.empty() && inventory.back() && inventory.back()->slotRef) {
        SortInventoryItems(-1);
        ResetActiveScrollbar();
    }
    if (!shopSlots.empty() && shopSlots.back()) SortShopItems(shopTabSelected);
    if (!littleGuySlots.empty()) {
        const LittleGuySlots& last = littleGuySlots.back();
        if (RectTransform* rect = RectOf(last.slotRef ? &last.slotRef->transform() : nullptr))
            SortLittleGuySlots(rect, static_cast<int>(littleGuySlots.size()) - 1);
        LGH_SortTab();
    }
    // 4. A larger scale gives a smaller reference resolution, so everything draws larger.
    const float v = Settings_UiScale ? Settings_UiScale->value() : 0.0f;
    // In landscape a slider value of 0.1 gives a factor of 0.82 and so a reference of 1574.4 by
    // 885.6.
    const Vec2 reference = (landscape ? kLandscapeReference : kPortraitReference) * (1.0f - kReferenceShrinkPerScale * v);
    for (const engine::Ref<engine::CanvasScaler>& ref : canvasesToScale) {
        if (engine::CanvasScaler* scaler = ref.Get()) scaler->SetReferenceResolution(reference);
    }
    // 5. The farm name clears a top cut-out in portrait.
    farmNameOffset = 0.0f;
    // HasSafeAreaInset has to run before safeArea is read below. On a screen 2400 high whose safe
    // area starts at 0 and is 2300 high, the offset is 100.
    if (!landscape && HasDisplayCutout() && HasSafeAreaInset())
        farmNameOffset = static_cast<float>(engine::Screen::height()) - (safeArea.yMin() + safeArea.height);
    // 6.
    mainInventoryButtonOffsets = kButtonOffsets;
    leftSideOffsets = kLeftSideOffsets;
    // 7. The one-time nudges.
    if (!adjustedButtons) {
        // These moves are relative and this method runs on every layout change, so without the
        // flag the buttons would drift further each time.
        adjustedButtons = true;
        for (const engine::Ref<engine::Image>* button : {&littleGuyButton, &inventoryButton, &animalButton, &shopButton})
            Nudge(RectOf(*button), Vec2(-kButtonOffsets, 0.0f));
        // With leftSideOffsets at 55 this is 5.5 across and 13.75 up, which is why the offsets are
        // set before the nudges.
        Nudge(journalMenuButton.Get(), Vec2(0.1f * leftSideOffsets, 0.25f * leftSideOffsets));
        Nudge(pauseMenuButton.Get(), Vec2(0.1f * leftSideOffsets, 0.85f * leftSideOffsets));
        Nudge(popupsMainHolder.Get(), Vec2(0.0f, leftSideOffsets));
        Nudge(journalCloseButton.Get(), Vec2(-35.0f, -25.0f));
    }
    // 8. The hints and the language selector; portrait fitting always starts from the undone scale.
    if (adjustedTutorials) {
        if (RectTransform* language = languageSelectRect.Get()) language->SetAnchoredPosition(kLanguageLandscape);
        // Fitting only ever shrinks, so a second portrait pass without this undo would start from
        // shrunken hints and could not grow them back. A change to landscape runs the undo alone.
        adjustedTutorials = false;
        AdjustTutorialSizes(true);
    }
    if (!landscape) {
        adjustedTutorials = true;
        if (RectTransform* language = languageSelectRect.Get()) language->SetAnchoredPosition(kLanguagePortrait);
        AdjustTutorialSizes(false);
    }
    // Kept last because the HUD is measured through the canvas's scale factor, which depends on
    // the reference resolution set above.
    KeepHudOnScreen(*this);
}


// It is the hint's first child that is scaled, not the hint itself; hints that are missing or have
// no child are passed over.
void Manager::AdjustTutorialSizes(bool reset) {
    for (const engine::Ref<engine::SceneObject>* hint :
         {&tut_AxeExpandOb, &tut_SickleHarvestOb, &tut_BuildMoveOb, &tut_BuildDestructionOb, &tut_MarkForHarvestOb}) {
        engine::SceneObject* ob = hint->Get();
        if (!ob || ob->childCount() == 0) continue;
        RectTransform* rect = RectOf(&ob->GetChild(0).transform());
        if (!rect) continue;
        if (reset) {
            rect->SetLocalScale(Vec3(kHintResetScale, kHintResetScale, kHintResetScale));
        } else {
            FitRectTransformToCanvas(rect, mainCanvasTransform.Get(), kHintMargin, true);
        }
    }
}

// Shrinks the rectangle until it fits inside the canvas less the margin, then, if asked, moves it
// back inside. It never enlarges, and a missing rectangle or canvas is ignored.
void Manager::FitRectTransformToCanvas(RectTransform* rt, RectTransform* canvas, float marginPx, bool clampPosition) {
    if (!rt || !canvas) return;
    float m = marginPx;
    if (const engine::Canvas* c = canvas->object().GetComponent<engine::Canvas>()) {
        // The margin comes in pixels and is compared in canvas units: 50 at a scale factor of 2
        // becomes 25.
        if (c->isRootCanvas() && c->scaleFactor() > 0.0f) m /= c->scaleFactor();
    }
    struct Bounds {
        float xmin, xmax, ymin, ymax;
    };
    // Taking the extremes of all the corners in canvas space also covers a rotated rectangle.
    const auto bounds = [&] {
        Bounds b{INFINITY, -INFINITY, INFINITY, -INFINITY};
        for (const Vec3& corner : rt->GetWorldCorners()) {
            const Vec3 p = canvas->InverseTransformPoint(corner);
            b.xmin = std::min(b.xmin, p.x);
            b.xmax = std::max(b.xmax, p.x);
            b.ymin = std::min(b.ymin, p.y);
            b.ymax = std::max(b.ymax, p.y);
        }
        return b;
    };
    const engine::Rect area = canvas->rect();
    Bounds b = bounds();
    // A zero-size side divides to infinity, which the minimum absorbs.
    const float f = std::min({1.0f, std::max(area.width - 2.0f * m, 1.0f) / (b.xmax - b.xmin),
                              std::max(area.height - 2.0f * m, 1.0f) / (b.ymax - b.ymin)});
    // An area 1080 wide with a margin of 25 leaves 1030, so a rectangle 2060 wide is halved. Both
    // axes share the smaller factor, which keeps the proportions.
    if (f < 1.0f) {
        const Vec3 scale = rt->localScale();
        rt->SetLocalScale(Vec3(scale.x * f, scale.y * f, scale.z));
        // The old bounds no longer hold after scaling, and the position check below must see the
        // new ones.
        b = bounds();
    }
    if (!clampPosition) return;
    const float left = area.xMin() + m, right = area.xMax() - m, bottom = area.yMin() + m, top = area.yMax() - m;
    Vec2 shift(0.0f, 0.0f);
    if (b.xmin < left) shift.x = left - b.xmin;
    if (b.xmax > right) shift.x -= b.xmax - right;
    if (b.ymin < bottom) shift.y = bottom - b.ymin;
    if (b.ymax > top) shift.y -= b.ymax - top;
    if (shift.sqrMagnitude() < kMinShift) return;
    // The shift is in canvas units while the local position is in the parent's, so it goes through
    // world space. It is converted as a vector, so that neither object's position gets mixed in.
    const Vec3 world = canvas->TransformVector(Vec3(shift.x, shift.y, 0.0f));
    const engine::Transform* parent = rt->parent();
    const Vec3 local = parent ? parent->InverseTransformVector(world) : world;
    rt->SetLocalPosition(rt->localPosition() + local);
}

// The bar's width is read back from its left offset, which is negative, so a positive adjustNumber
// asks for a narrower bar.
void Manager::AdjustPopupMenuMain(float adjustNumber) {
    RectTransform* bar = tabHolderObject.Get();
    const RectTransform* holder = resizeUIMainHolder.Get();
    if (!bar || !holder) return;
    const float W = holder->rect().width;
    const float L = leftSideOffsets;
    // These limits stand as they are for the full-screen strip: 640 to 1145 with L at 55.
    float lo = 640.0f;
    float hi = 1200.0f - L;
    if (currentStripType == StripType::Vertical) {
        // Equal limits pin the width whatever was asked for: a holder 1080 wide with L at 55 gives
        // 765.
        lo = hi = W - 260.0f - L;
    } else if (currentStripType == StripType::Horizontal) {
        // A holder 1920 wide with L at 55 allows up to 1325.
        hi = W - 540.0f - L;
    }
    // Below lo wins over above hi: a screen too narrow for the menu still gets its least width.
    const float wanted = -bar->offsetMin().x - adjustNumber;
    const float w = wanted < lo ? lo : std::min(wanted, hi);
    if (RectTransform* tools = allToolHolder.Get()) {
        // A vertical strip or a wide bar sends the tools to the left edge; otherwise they hang
        // from the right one. Anchors are set before the position, since the position is measured
        // from them.
        if (currentStripType == StripType::Vertical || w > mainInventoryButtonOffsets + kToolGroupRoom) {
            tools->SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
            tools->SetAnchoredPosition(Vec2(65.4f, 0.0f));
        } else {
            tools->SetAnchors(Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f));
            tools->SetAnchoredPosition(Vec2(-472.0f, 109.0f));
        }
    }
    // Only the left edge moves; the vertical offset is written back unchanged.
    bar->SetOffsetMin(Vec2(-w, bar->offsetMin().y));
    // The new width must be in place first, as the sorting lays things out for it and the step
    // after it compares pieces with the bar's left edge.
    CheckSorting_OnUIScaleChange();
    AdjustBottomAlignedUIElements();
}

void Manager::AdjustBottomAlignedUIElements() {
    // The working list is copied once, so a rectangle added to the source list afterwards is not
    // watched.
    if (!createdInternalList) {
        for (const engine::Ref<RectTransform>& rect : allUiElementsToCheckForBottomBarOverlap)
            allAdjustablePieces.push_back(AdjustableUIPiece{false, rect});
        createdInternalList = true;
    }
    const RectTransform* bar = tabHolderObject.Get();
    if (!bar) return;
    // The test needs corner 0 to be on the bar's left side and corner 3 on the piece's right side.
    const float a = bar->GetWorldCorners()[0].x;
    for (AdjustableUIPiece& piece : allAdjustablePieces) {
        RectTransform* rect = piece.rectTransformRef.Get();
        if (!rect) continue;
        const float b = rect->GetWorldCorners()[3].x;
        // With the bar's edge at 700, a piece reaching 720 is lifted by 150 once; when the edge
        // moves to 800 it is lowered again. The lift is vertical and the test horizontal, so
        // lifting a piece does not undo its own condition.
        if (!piece.adjusted && b >= a) {
            Nudge(rect, Vec2(0.0f, kBottomLift));
            piece.adjusted = true;
        } else if (piece.adjusted && b < a) {
            Nudge(rect, Vec2(0.0f, -kBottomLift));
            piece.adjusted = false;
        }
    }
}

void Manager::AdjustInternalUIOfAllMenus(MenuToAdjust /*menusToAdjust*/) {}

// ---------------------------------------------------------------------------- the slot grids
namespace {

// Puts a slot at its grid place in the panel and gives the menu's scroll record the range the
// slot asks for (the last slot placed sets it).
void PlaceSlot(const SlotGrid& grid, engine::RectTransform* slot, int index, const engine::Ref<engine::SceneObject>& panelOb,
               Manager::MenuScrollbar& record, const engine::Ref<engine::Scrollbar>& control) {
    // A missing slot or panel, or a negative index, leaves both the slot and the scroll record
    // untouched.
    const engine::RectTransform* panel = panelOb ? engine::RectTransform::AsRectTransform(panelOb->transform()) : nullptr;
    if (!slot || !panel || index < 0) return;
    const engine::Rect area = panel->rect();
    const SlotGrid::Place place = grid.At(engine::Vec2(area.width, area.height), index);
    // The grid's position counts from the panel's top left corner, so the anchors are moved there
    // before it is applied.
    slot->SetAnchors(engine::Vec2(0.0f, 1.0f), engine::Vec2(0.0f, 1.0f));
    slot->SetAnchoredPosition(place.position);
    record.minHeight = 0.0f;
    // Each call overwrites the range, so a caller placing several slots must end with the one
    // whose range should stand.
    record.maxHeight = place.maxHeight;
    // The scrollbar is filled in only when the record has none, so one already set is kept.
    if (!record.scrollbar) record.scrollbar = control;
}

}  // namespace

// Shop and inventory slots go through the same placement and differ only in the grid, the panel
// and the scroll record they pass.
void Manager::SortShopSlot(engine::RectTransform* slot, int index) {
    PlaceSlot(SlotGrid::kShop, slot, index, shopMenuMain, shopMenuScrollbar, shopMenuScrollSet);
}

void Manager::SortInventorySlot(engine::RectTransform* slot, int index) {
    PlaceSlot(SlotGrid::kInventory, slot, index, inventoryMain, inventoryScrollbar, inventoryScrollSet);
}
