// Manager: the full panels' slides, the side bar and the four side menus, the wheel's routing.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Scrollbar.h"
#include "engine/text/RichText.h"
#include "game/farm/Manager.h"

using engine::Mathf;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

namespace {

// The mover's anchored flag picks the coordinate space for reading here and for writing in
// SetPanelPosition. Both must follow the same flag, or a slide's start, current and target
// positions could not be compared.
Vec2 PanelPosition(const Manager::MenuMover& m, const RectTransform& rect) {
    if (m.anchored) return rect.anchoredPosition();
    const Vec3 p = rect.localPosition();
    return Vec2(p.x, p.y);
}

void SetPanelPosition(const Manager::MenuMover& m, RectTransform& rect, Vec2 p) {
    if (m.anchored) {
        rect.SetAnchoredPosition(p);
    } else {
        // Depth is written as zero, so a panel moved in local space does not keep a z of its own.
        rect.SetLocalPosition(Vec3(p.x, p.y, 0.0f));
    }
}

// Value and target start equal, so the spring has nothing to chase until SpringCalculation is
// given another target.
Manager::SpringValue PanelSpring(float start) {
    Manager::SpringValue s;
    s.stiffness = 1200.0f;
    s.damping = 18.0f;
    s.currentValue = start;
    s.targetValue = start;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------- full panels

void Manager::MoveMenuPolish(MenuMover& mover, float delta) {
    RectTransform* rect = mover.transform.Get();
    if (!rect) throw std::runtime_error("MoveMenuPolish() : the panel is missing");
    // The first call for a mover only sets it up and queues a copy. Later calls come from
    // Update_MenuMoveHandler and step that queued copy.
    if (!mover.setStats) {
        const RectTransform* canvas = mainCanvasTransform.Get();
        if (!canvas) canvas = mainCanvasRect.Get();
        const float canvasHeight = canvas ? canvas->sizeDelta().y : 0.0f;
        // Far enough down to hide the panel: a canvas 1080 high and a panel 600 high give -(1080 +
        // 300) = -1380. Without a canvas only the half panel height counts.
        const float off = -(canvasHeight + mover.sizeDelta.y * 0.5f);
        // An explicit target overrides the on-screen and off-screen pair, and the slide then
        // starts from wherever the panel is now.
        const Vec2 end = mover.targetSet ? mover.targetPos : (mover.moveOntoScreen ? Vec2(0.0f, 0.0f) : Vec2(0.0f, off));
        const Vec2 start = mover.targetSet ? PanelPosition(mover, *rect) : (mover.moveOntoScreen ? Vec2(0.0f, off) : Vec2(0.0f, 0.0f));
        SetPanelPosition(mover, *rect, start);
        // The direction of travel, not moveOntoScreen, decides whether this counts as opening. A
        // slide that ends level with or below its start is treated as closing and hides the panel
        // at its end.
        mover.setUp = end.y > start.y;
        if (mover.setUp) rect->object().SetActive(true);
        const Vec3 scale = rect->localScale();
        // A stretchy panel opens narrow and tall, at 0.75 by 1.35, and settles to 1 by 1.
        // Otherwise the springs start from the present scale, so nothing jumps.
        mover.setWidth = PanelSpring(mover.stretchy && mover.setUp ? 0.75f : scale.x);
        mover.setHeight = PanelSpring(mover.stretchy && mover.setUp ? 1.35f : scale.y);
        if (mover.stretchy) rect->SetLocalScale(Vec3(mover.setWidth.currentValue, mover.setHeight.currentValue, 1.0f));
        mover.setCurrent = start;
        mover.setTarget = end;
        mover.setTimer = 0.0f;
        // Must be set before the push: the list stores a copy, and a copy without the flag would
        // set itself up and queue another one on its next step.
        mover.setStats = true;
        currentlyMoving.push_back(mover);
        return;
    }
    mover.setTimer += delta;
    const float t = mover.setTimer;
    for (const engine::Ref<engine::CanvasGroup>& ref : mover.groupsToFade) {
        engine::CanvasGroup* group = ref.Get();
        if (!group) continue;
        // The groups behind fade out over 0.1 s as a panel rises and return over 0.2 s as it
        // falls: at t = 0.05 alpha is 0.5 rising and 0.25 falling. Their input switches at once,
        // ahead of the alpha.
        group->SetAlpha(mover.setUp ? 1.0f - Mathf::Clamp01(t / 0.1f) : Mathf::Clamp01(t / 0.2f));
        group->SetBlocksRaycasts(!mover.setUp);
        group->SetInteractable(!mover.setUp);
    }
    const Vec2 p = PanelPosition(mover, *rect);
    // The curves run at double time, so u reaches 1 after half a second.
    const float u = 2.0f * t;
    Vec2 next = p;
    if (mover.setUp) {
        // Each step covers a share of the distance still left, not of the whole path, so the
        // shares compound from frame to frame. Horizontal and vertical use different curves, which
        // bends the path when both change.
        next.x += (mover.setTarget.x - p.x) * Mathf::Clamp01(EaseOutQuart(u));
        next.y += (mover.setTarget.y - p.y) * Mathf::Clamp01(EaseOutCubic(u));
    } else {
        // At t = 0.25, u is 0.5 and the share 0.125 of what remains. From t = 0.5 the share is 1
        // and the panel lands exactly on its target.
        const float share = Mathf::Clamp01(u * u * u);
        next += (mover.setTarget - p) * share;
    }
    mover.setCurrent = next;
    SetPanelPosition(mover, *rect, next);
    if (mover.stretchy) {
        // The stretch runs ahead of the slide: e reaches 1 at about 0.31 s and w at about 0.36 s,
        // against 0.5 s for u. The curves only feed the springs their targets; the scale applied
        // is the springs' own value.
        const float e = 1.6f * u;
        const float w = 1.4f * u;
        if (mover.setUp) {
            SpringCalculation(mover.setHeight, 1.35f - 0.35f * std::min(e * e, 1.0f), 0.02f);
            SpringCalculation(mover.setWidth, 0.75f + 0.25f * Mathf::Clamp01(w * w * w), 0.02f);
        } else {
            SpringCalculation(mover.setHeight, 1.0f + 0.35f * Mathf::Clamp01(EaseOutQuart(e)), 0.02f);
            SpringCalculation(mover.setWidth, 1.0f - 0.25f * Mathf::Clamp01(EaseOutQuart(w)), 0.02f);
        }
        rect->SetLocalScale(Vec3(mover.setWidth.currentValue, mover.setHeight.currentValue, 1.0f));
    }
    // The comparison is on the squared distance, so 1e-10 means within 0.00001 units of the
    // target.
    if ((mover.setCurrent - mover.setTarget).sqrMagnitude() >= 1e-10f) return;
    // An opening panel that has arrived stays queued until both springs report exactly zero
    // velocity, otherwise its scale would freeze in mid-bounce. A closing one need not wait, since
    // it is hidden next.
    if (mover.stretchy && mover.setUp && (mover.setWidth.currentVelocity != 0.0f || mover.setHeight.currentVelocity != 0.0f)) {
        return;
    }
    if (!mover.setUp) rect->object().SetActive(false);
    engine::Log::Warning("Finished with: " + rect->object().name());
    // Only marks the mover. The handler removes it after its loop, so the list does not shift
    // under the index.
    mover.moverDone = true;
}

void Manager::Update_MenuMoveHandler(float delta) {
    engine::Guard("Update_MenuMoveHandler() : Error, ", [&] {
        // Only the movers present now step; one set up meanwhile waits for the next frame.
        const std::size_t n = currentlyMoving.size();
        // The second bound covers a list that has become shorter while a step ran.
        for (std::size_t i = 0; i < n && i < currentlyMoving.size(); ++i) {
            MenuMover& mover = currentlyMoving[i];
            if (mover.moverDone) continue;
            if (!mover.transform.Get()) {
                engine::Log::Warning("Update_MenuMoveHandler() : a sliding panel is gone, its slide is dropped");
                mover.moverDone = true;
                continue;
            }
            MoveMenuPolish(mover, delta);
        }
        // Finished and dropped movers leave together here; until then PanelMoving still counts
        // them as moving.
        std::erase_if(currentlyMoving, [](const MenuMover& m) { return m.moverDone; });
    });
}

bool Manager::PanelMoving(const RectTransform* panel) const {
    // Without this test a null panel would match any mover whose own panel is gone, because both
    // sides would be null.
    if (!panel) return false;
    return std::any_of(currentlyMoving.begin(), currentlyMoving.end(),
                       [panel](const MenuMover& m) { return m.transform.Get() == panel; });
}

// Returns false only when the panel is already sliding and replace is not set; a null panel throws
// instead.
bool Manager::StartPanelSlide(RectTransform* panel, bool open, const std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                              bool stretchy, bool background, bool replace) {
    if (!panel) throw std::runtime_error("the panel is missing");
    if (PanelMoving(panel)) {
        if (!replace) return false;
        // The replaced slide is dropped without its finishing step, so it neither hides its panel
        // nor reports itself done.
        std::erase_if(currentlyMoving, [panel](const MenuMover& m) { return m.transform.Get() == panel; });
    }
    MenuMover mover;
    mover.transform = engine::Ref<RectTransform>(panel);
    mover.moveOntoScreen = open;
    mover.groupsToFade = groups;
    mover.stretchy = stretchy;
    mover.background = background;
    mover.sizeDelta = panel->sizeDelta();
    // When both size values are zero, the size is measured from the corners: the top edge gives
    // the width and the left edge the height. Corners at (-200, -150), (-200, 150) and (200, 150)
    // give 400 by 300.
    if (mover.sizeDelta.x == 0.0f && mover.sizeDelta.y == 0.0f) {
        // Corners: bottom-left, top-left, top-right, bottom-right.
        const std::array<Vec3, 4> c = panel->GetLocalCorners();
        mover.sizeDelta = Vec2(Vec3::Distance(c[1], c[2]), Vec3::Distance(c[0], c[1]));
    }
    // The set-up step: the frame's own step follows in the mover handler.
    MoveMenuPolish(mover, engine::Time::delta());
    return true;
}

// ---------------------------------------------------------------------------- the side bar

void Manager::SlideInMenu() {
    // The opposite repeat is cancelled first, since both move the same edge of the bar. If this
    // slide already runs, returning early keeps its built-up speed and cached target.
    CancelInvoke("MenuSlideOut");
    if (IsInvoking("MenuSlideIn")) return;
    // The bar counts as open from the first moment of the slide in until the slide out has fully
    // arrived, where MenuSlideOut clears both flags.
    mm_ForceSlideSidebar = true;
    sideBarOpen = true;
    sideBarSliding = true;
    slideSpeed = baseSlideSpeed;
    // A fresh target: the one cached by an interrupted slide-out is the closed position.
    cacheSlide = false;
    InvokeRepeating("MenuSlideIn", 0.0f, engine::Time::fixedDelta());
}

void Manager::SlideOutMenu() {
    CancelInvoke("MenuSlideIn");
    if (IsInvoking("MenuSlideOut")) return;
    // The speed is not reset here: the slide out starts with what the slide in built up, and
    // MenuSlideOut wears it down.
    sideBarSliding = true;
    cacheSlide = false;
    InvokeRepeating("MenuSlideOut", 0.0f, engine::Time::fixedDelta());
}

namespace {

// A missing holder counts as height zero, which makes the vertical open target 838 and the closed
// target 0.
float BarHolderHeight(const engine::Ref<RectTransform>& holder) {
    const RectTransform* h = holder.Get();
    return h ? h->rect().height : 0.0f;
}

}  // namespace

void Manager::MenuSlideIn() {
    const float dt = engine::Time::fixedDelta();
    if (!cacheSlide) {
        // Worked out once per slide and then held, so a change of strip or holder size during the
        // slide does not move the goal. A holder 600 high gives 838 - 540 = 298 in the vertical
        // strip.
        cacheSlidePos = currentStripType == StripType::Vertical ? 838.0f - 0.9f * BarHolderHeight(resizeUIMainHolder) : -242.0f;
        cacheSlide = true;
    }
    ClosePopup();
    // The slide accelerates by twice the base speed per second: with base 100 and a tick of 0.02
    // s, each tick adds 4. After a full second it would run at three times the base.
    slideSpeed += dt * baseSlideSpeed * 2.0f;
    RectTransform* bar = tabHolderObject.Get();
    if (!bar) {
        // Logged once: the repeat ends with it.
        engine::Log::Error("Error : MenuSlideIn(), buttonListObject.rect == null");
        CancelInvoke("MenuSlideIn");
        sideBarSliding = false;
        return;
    }
    if (RectTransform* progress = progressHolderToMove.Get()) {
        const bool vertical = currentStripType == StripType::Vertical;
        // The anchors go first because the anchored position is measured from them.
        progress->SetAnchors(vertical ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 0.0f), vertical ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 0.0f));
        progress->SetAnchoredPosition(vertical ? Vec2(0.0f, 0.0f) : Vec2(8.0f, -781.0f));
    }
    const Vec2 top = bar->offsetMax();
    bar->SetOffsetMax(Vec2(top.x, Mathf::MoveTowards(top.y, cacheSlidePos, slideSpeed * dt)));
    // Arrival within half a unit is enough. Dropping the cache makes the next slide work out its
    // own target.
    if (std::fabs(bar->offsetMax().y - cacheSlidePos) <= 0.5f) {
        sideBarSliding = false;
        cacheSlide = false;
        CancelInvoke("MenuSlideIn");
    }
}

void Manager::MenuSlideOut() {
    const float dt = engine::Time::fixedDelta();
    if (!cacheSlide) {
        cacheSlidePos = -BarHolderHeight(resizeUIMainHolder);
        cacheSlide = true;
    }
    // Speed left over from sliding in falls by 2.5 times the base per second and stops at the
    // base: from three times the base that takes 0.8 s.
    if (slideSpeed > baseSlideSpeed) slideSpeed = std::max(baseSlideSpeed, slideSpeed - dt * baseSlideSpeed * 2.5f);
    ClosePopup();
    RectTransform* bar = tabHolderObject.Get();
    if (!bar) {
        engine::Log::Error("Error : MenuSlideOut(), buttonListObject.rect == null");
        CancelInvoke("MenuSlideOut");
        sideBarSliding = false;
        return;
    }
    if (RectTransform* progress = progressHolderToMove.Get()) {
        const bool vertical = currentStripType == StripType::Vertical;
        progress->SetAnchors(vertical ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 0.0f), vertical ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 0.0f));
        progress->SetAnchoredPosition(vertical ? Vec2(0.0f, 0.0f) : Vec2(0.0f, 100.0f));
    }
    const Vec2 top = bar->offsetMax();
    // Closing covers one and a half times the distance per tick that the same speed gives when
    // opening.
    bar->SetOffsetMax(Vec2(top.x, Mathf::MoveTowards(top.y, cacheSlidePos, slideSpeed * 1.5f * dt)));
    if (std::fabs(bar->offsetMax().y - cacheSlidePos) <= 0.5f) {
        mm_ForceSlideSidebar = false;
        sideBarOpen = false;
        sideBarSliding = false;
        cacheSlide = false;
        CancelInvoke("MenuSlideOut");
    }
}

// ---------------------------------------------------------------------------- the side menus

void Manager::MenuOpen() { menuOpen = openInventory || openLittleGuyMenu || openShopMenu || openAnimalMenu; }

// Reads the four open flags afresh, so callers must have toggled their own menu and cleared the
// others first; otherwise the bar could slide the wrong way.
void Manager::CheckMenu() {
    middleMousePosCheck = false;
    MenuOpen();
    if (menuOpen) {
        SlideInMenu();
    } else {
        SlideOutMenu();
    }
}

namespace {

void ShowMenu(engine::SceneObject* panel, engine::Image* button, bool open, const engine::Color& on, const engine::Color& off) {
    if (panel) panel->SetActive(open);
    if (button) button->SetColor(open ? on : off);
}

}  // namespace

// An empty name closes all four menus, while a name that matches none closes nothing. With "shop",
// the inventory, littleGuy and animal flags are cleared and their panels hidden.
void Manager::CloseOtherMenus(const std::string& menuToOpen) {
    struct Menu {
        const char* key;
        bool* open;
        engine::SceneObject* panel;
        engine::Image* button;
    };
    const std::array<Menu, 4> menus = {{
        {"inventory", &openInventory, inventoryMain.Get(), inventoryButton.Get()},
        {"littleGuy", &openLittleGuyMenu, littleGuyMenuMain.Get(), littleGuyButton.Get()},
        {"shop", &openShopMenu, shopMenuMain.Get(), shopButton.Get()},
        {"animal", &openAnimalMenu, animalMenuMain.Get(), animalButton.Get()},
    }};
    const bool known = menuToOpen.empty() ||
                       std::any_of(menus.begin(), menus.end(), [&](const Menu& m) { return menuToOpen == m.key; });
    if (known) {
        for (const Menu& m : menus) {
            // The named menu keeps the state its caller has just toggled, which may be closed.
            if (menuToOpen == m.key) continue;
            *m.open = false;
            ShowMenu(m.panel, m.button, false, ui_highlightedColor, ui_baseColor);
        }
        // The little guy's two sub-panels go with any other menu; OpenLittleGuyMenu closes them
        // itself.
        if (menuToOpen != "littleGuy") {
            LittleGuy_OpenUpgradeMenu(nullptr, nullptr, false, false);
            LittleGuy_OpenCosmeticsMenu(nullptr, nullptr, false, false);
        }
    }
    engine::Log::Info("Check other menus");
}

namespace {

Manager::MenuScrollbar& ActivateScroll(Manager::MenuScrollbar& record, const engine::Ref<engine::Scrollbar>& control, std::size_t n) {
    // At least ten steps, so short lists do not jump too far per notch and ScrollViaMouse never
    // divides by zero: 4 entries give 10, 37 give 37.
    record.amountOfSteps = std::max(10.0f, static_cast<float>(n));
    // The control is filled in only while the record has none, so one already set is kept.
    if (!record.scrollbar.Get()) record.scrollbar = control;
    return record;
}

}  // namespace

void Manager::OpenLittleGuyMenu() {
    engine::Guard("OpenLittleGuyMenu() : Error, ", [&] {
        // One handler both opens and closes. The flag flips first, then the panel, the other menus
        // and finally the bar follow from it.
        openLittleGuyMenu = !openLittleGuyMenu;
        ShowMenu(littleGuyMenuMain.Get(), littleGuyButton.Get(), openLittleGuyMenu, ui_highlightedColor, ui_baseColor);
        // Hidden whether this menu opens or closes, unlike in the other three menus, where the
        // header follows the open flag.
        if (engine::SceneObject* gold = goldHeader_Obj.Get()) gold->SetActive(false);
        activeScroll = &ActivateScroll(littleGuyMenuScrollbar, littleGuyMenuScrollSet, littleGuySlots.size());
        activeMenu = littleGuyMenuScrollable;
        CloseOtherMenus("littleGuy");
        LittleGuy_OpenUpgradeMenu(nullptr, nullptr, false, false);
        LittleGuy_OpenCosmeticsMenu(nullptr, nullptr, false, false);
        CheckMenu();
        ClosePopup();
    });
}

void Manager::OpenShopMenu() {
    engine::Guard("OpenShopMenu() : Error, ", [&] {
        engine::Log::Warning("Open Shop Menu");
        openShopMenu = !openShopMenu;
        ShowMenu(shopMenuMain.Get(), shopButton.Get(), openShopMenu, ui_highlightedColor, ui_baseColor);
        if (engine::SceneObject* gold = goldHeader_Obj.Get()) gold->SetActive(openShopMenu);
        // Half the slot count, rounded down: 25 slots give 12 steps.
        activeScroll = &ActivateScroll(shopMenuScrollbar, shopMenuScrollSet, shopSlots.size() / 2);
        activeMenu = shopMenuScrollable;
        CloseOtherMenus("shop");
        CheckMenu();
        ClosePopup();
    });
}

void Manager::OpenAnimalMenu() {
    engine::Guard("OpenAnimalMenu() : Error, ", [&] {
        openAnimalMenu = !openAnimalMenu;
        ShowMenu(animalMenuMain.Get(), animalButton.Get(), openAnimalMenu, ui_highlightedColor, ui_baseColor);
        if (engine::SceneObject* gold = goldHeader_Obj.Get()) gold->SetActive(openAnimalMenu);
        activeScroll = &ActivateScroll(animalMenuScrollbar, animalMenuScrollSet, animalSlots.size() / 2);
        activeMenu = animalMenuScrollable;
        // Must come before CheckMenu, which would otherwise still count a menu that is being
        // replaced.
        CloseOtherMenus("animal");
        CheckMenu();
        ClosePopup();
    });
}

void Manager::OpenInventory() {
    engine::Guard("OpenInventory() : Error, ", [&] {
        openInventory = !openInventory;
        InventoryOpenInternal();
    });
}

// Applies openInventory as it stands without toggling it, so the flag has to be right before the
// call.
void Manager::InventoryOpenInternal() {
    ShowMenu(inventoryMain.Get(), inventoryButton.Get(), openInventory, ui_highlightedColor, ui_baseColor);
    if (engine::SceneObject* gold = goldHeader_Obj.Get()) gold->SetActive(openInventory);
    if (engine::RichText* empty = inventoryEmptyText.Get()) {
        if (inventory.empty()) {
            empty->object().SetActive(true);
        } else if (!forcedEmptyText) {
            empty->object().SetActive(false);
        }
    }
    activeScroll = &ActivateScroll(inventoryScrollbar, inventoryScrollSet, inventory.size() / 2);
    activeMenu = inventoryScrollable;
    CloseOtherMenus("inventory");
    CheckMenu();
    SortInventoryItemsSelectedTab();
    ClosePopup();
}

// ---------------------------------------------------------------------------- the wheel

void Manager::Update_ScrollHandler() {
    // One wheel movement goes to one taker, tried in order: journal, destruction list, pause menu,
    // side menu, camera. Nothing scrolls while buy or sell values are being adjusted.
    if (adjustingSellNBuyValues) return;
    const float d = engine::Input::mouseScrollDelta().y;
    if (d == 0.0f) return;
    if (activeScroll && journalMenuActive) {
        ScrollViaMouse(d);
    } else if (activeScroll && destructionListUI && destructionListUI->object().activeSelf() && hov_hoveringList) {
        ScrollViaMouse(d);
    } else if (pauseMenuActive) {
        // The pause menu swallows the wheel even when its controls page is closed, so the camera
        // does not zoom behind it.
        if (controlsMenuActive) ScrollControlWithMouse(d);
    } else if (menuOpen && tabHolderObject &&
               engine::RectUtility::ContainsScreenPoint(*tabHolderObject, engine::Input::mousePosition(), engine::Camera::Main())) {
        if (activeScroll) ScrollViaMouse(d);
    } else {
        CameraZoom(d);
    }
}

void Manager::ScrollViaMouse(float scrollDelta) {
    if (!activeScroll) return;
    engine::Scrollbar* bar = activeScroll->scrollbar.Get();
    if (!bar) return;
    // A positive wheel movement lowers the value. With scrollSpeed 1, 20 steps and a movement of
    // 1, 0.5 becomes 0.45.
    bar->SetValue(Mathf::Clamp01(bar->value() - scrollSpeed / activeScroll->amountOfSteps * scrollDelta));
}

void Manager::ScrollControlWithMouse(float scrollDelta) {
    engine::Scrollbar* bar = controlScroll.Get();
    if (!bar) return;
    bar->SetValue(Mathf::Clamp01(bar->value() - scrollSpeed / 10.0f * scrollDelta));
}

void Manager::ScrollMenu() {
    engine::Transform* menu = activeMenu.Get();
    if (!menu) {
        engine::Log::Error("ScrollMenu() : missing activeMenu ref, exit early");
        return;
    }
    if (!activeScroll) return;
    const engine::Scrollbar* bar = activeScroll->scrollbar.Get();
    // A missing scrollbar reads as 0, which puts the menu at minHeight.
    const float value = bar ? bar->value() : 0.0f;
    // A straight blend between the two heights: 100 and 500 with a value of 0.25 give 200.
    menu->SetLocalPosition(
        Vec3(0.0f, activeScroll->minHeight + (activeScroll->maxHeight - activeScroll->minHeight) * Mathf::Clamp01(value), 0.0f));
}

void Manager::ScrollControls(float value) {
    if (RectTransform* rect = controlsRect.Get()) rect->SetLocalPosition(Vec3(0.0f, Mathf::Clamp01(value) * controlsScrollMax, 0.0f));
}

void Manager::ResetActiveScrollbar() {
    if (!activeScroll) return;
    // Zero is the minHeight end of the range ScrollMenu uses.
    if (engine::Scrollbar* bar = activeScroll->scrollbar.Get()) bar->SetValue(0.0f);
}

