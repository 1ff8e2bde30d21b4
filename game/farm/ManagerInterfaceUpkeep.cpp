// Manager: Interface upkeep inside the frame loop: interface scale, worker tab slide, pointer bob,
// middle-menu fade and slide, multi-buy panel, edit-layer pop-up, early notice.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/ShopSlotRefHolder.h"

using engine::Mathf;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

namespace {

// The interface's scale: the slider's value plus this, windowed or not.
constexpr float kWindowedScaleBase = 1.0f;
constexpr float kFullScreenScaleBase = 0.6f;
// Once the game has started, the vertical scale is this share of the horizontal one.
constexpr float kPlayingHeightShare = 0.99f;
// The rectangle's local height: the windowed value wins over the playing one, and full screen
// before the start uses 0.
constexpr float kWindowedY = -11.2f;
constexpr float kPlayingY = 14.0f;
// The window's border, taken off the scaled rectangle's size while windowed.
const Vec2 kWindowedPad(-22.4f, -48.4f);
// Float noise in the sizes must not re-lay the interface every frame.
constexpr float kSizeChangeSq = 1e-10f;

// The pointer swings this far above and below its base position.
constexpr float kPointerBobHeight = 0.33f;

// The middle menu counts as over the side bar from this far left of it.
constexpr float kSideBarOverlap = 92.0f;
// Alpha per second, so a full fade out takes about 0.14 seconds and a full fade in 0.25.
constexpr float kFadeOutPerSecond = 7.0f;
constexpr float kFadeInPerSecond = 4.0f;

// The multi-buy springs step a fixed time each frame, whatever the frame time.
constexpr float kSpringStep = 0.02f;
// The building branch of the multi-buy panel counts multi_buildingDelay up to this, and
// multi_HoverTimer up to one of the two dock delays below.
constexpr float kBuildingButtonsDelay = 0.3f;
constexpr float kBuildingDockDelay = 0.1f;
constexpr float kLeaveDockDelay = 0.2f;
// Height the buy buttons slide to while a building is hovered; their normal place is height 0.
constexpr float kButtonsAwayHeight = -130.0f;
constexpr const char* kCostLabelKey = "ui.multibuycost";
constexpr const char* kCostLabelFallback = "Total cost: ";

const Vec2 kMiddleMenuRest(0.0f, 103.0f);
// From 103 units away the menu needs a tenth of a second to reach its rest position.
constexpr float kMiddleMenuSlidePerSecond = 1030.0f;
constexpr float kSeedGroupFadePerSecond = 5.0f;

// The edit layers' names, as the translation table's English column holds them.
constexpr std::array<const char*, 3> kLayerNames = {"Dirt Layer", "Path Layer", "Building/Walls Layer"};

// The horizontal position is set to 0 each time, so this suits only rectangles centred on their
// anchor.
void PlaceAtHeight(const engine::Ref<RectTransform>& rect, float y) {
    if (RectTransform* r = rect.Get()) r->SetAnchoredPosition(Vec2(0.0f, y));
}

void StepSpring(Manager::SpringValue& spring, float target) { Manager::SpringCalculation(spring, target, kSpringStep); }

// Tests the object's own active flag, not its parents', and leaves it untouched when it already
// matches.
void SetShown(const engine::Ref<RectTransform>& rect, bool shown) {
    if (RectTransform* r = rect.Get(); r && r->object().activeSelf() != shown) r->object().SetActive(shown);
}

}  // namespace

// Scales the interface rectangle by s, then gives it the canvas size divided by s, so that it
// still spans the canvas after scaling. With a slider value of 0.65 in full screen s is 1.25, and
// a canvas 1920 wide gives a rectangle 1536 wide, which is drawn 1920 wide again.
void Manager::Update_InterfaceScale() {
    RectTransform* rect = scalableRect.Get();
    const engine::Slider* slider = Settings_UiScale.Get();
    if (!rect || !slider) return;
    const float s = slider->value() + (engine::Screen::IsWindowed() ? kWindowedScaleBase : kFullScreenScaleBase);
    rect->SetLocalScale(started ? Vec3(s, kPlayingHeightShare * s, 0.0f) : Vec3(s, s, s));
    const float y = windowed ? kWindowedY : (started ? kPlayingY : 0.0f);
    rect->SetLocalPosition(Vec3(0.0f, y, 0.0f));

    const RectTransform* canvas = mainCanvasRect.Get();
    if (!canvas) return;
    const engine::Rect area = canvas->rect();
    const Vec2 pad = windowed ? kWindowedPad : Vec2(0.0f, 0.0f);
    const Vec2 wanted((area.width + pad.x) / s, (area.height + pad.y) / s);
    // The limit is a squared length, so a change of less than 0.00001 units is ignored.
    // AdjustUISizing runs only after the new size is in place.
    if ((wanted - rect->sizeDelta()).sqrMagnitude() >= kSizeChangeSq) {
        rect->SetSizeDelta(wanted);
        AdjustUISizing();
    }
}

// The worker list's tabs slide with the worker list.
void Manager::Update_WorkerTabSlide() {}

// The sine takes the time in radians, so one full bob lasts about 6.3 seconds. The offset is added
// to the fixed hov_basePos each frame and not to the last position, which keeps the pointer from
// drifting.
void Manager::Update_DestructionPointerBob(float timeSinceStart) {
    if (!destroyHovering) return;
    hov_sinWaveAdd = kPointerBobHeight * std::sin(timeSinceStart);
    engine::Transform* pointer = hov_highlightPointer.Get();
    if (!pointer) return;
    pointer->SetPosition(Vec3(hov_basePos.x, hov_basePos.y + hov_sinWaveAdd, 0.0f));
    // Read back after the pointer has moved, so the text box bobs with it in the same frame.
    if (RectTransform* box = hov_highlightTextBox.Get()) box->SetPosition(pointer->position());
}

// Fades the middle menu out while another menu is open and it lies over the side bar, and back in
// otherwise. The overlap is remembered in mm_isOverSideBar and measured again only while the side
// bar slides or until a first measurement has succeeded.
void Manager::Update_MiddleMenuSideBarFade(float delta) {
    engine::CanvasGroup* fade = middleMenuFade.Get();
    if (!middleMousePosCheck || sideBarSliding) {
        const engine::Transform* bar = buttonListObject.Get();
        if (bar && fade) {
            // With the bar at x 500 the menu counts as over it from x 408 onwards.
            mm_isOverSideBar = fade->transform().position().x >= bar->position().x - kSideBarOverlap;
            middleMousePosCheck = true;
        }
    }
    if (!fade) return;
    // The parent of the moving group is what gets switched off once the fade reaches zero; without
    // a parent only the alpha changes.
    engine::SceneObject* holder = nullptr;
    if (RectTransform* group = mm_FullGroupToMove.Get(); group && group->parent()) holder = &group->parent()->object();

    if (menuOpen && mm_isOverSideBar) {
        if (fade->alpha() == 0.0f) return;
        fade->SetAlpha(Mathf::MoveTowards(fade->alpha(), 0.0f, kFadeOutPerSecond * delta));
        // The exact comparison works because MoveTowards stops on its target instead of passing
        // it.
        if (fade->alpha() == 0.0f && holder) holder->SetActive(false);
    } else if (fade->alpha() != 1.0f) {
        fade->SetAlpha(Mathf::MoveTowards(fade->alpha(), 1.0f, kFadeInPerSecond * delta));
        // Switched on again with the first step above zero, so the fade in is visible from its
        // start.
        if (fade->alpha() > 0.0f && holder && !holder->activeSelf()) holder->SetActive(true);
    }
}

// Writes the label only when something it depends on has changed, so it can be called every frame.
// An amount of 3 at a cost of 50 shows 150 under the translated title.
void Manager::SetMultiBuyCostText(engine::RichText& label, int amount, int cost) {
    const LanguageHandler* language = LanguageHandler::Instance();
    const int languageNumber = language ? static_cast<int>(language->CurrentLanguageType()) : 0;
    // The label's present text is compared as well, so a text that other code has put there is
    // replaced even when amount, cost and language are the same.
    if (amount == multi_costAmount_ && cost == multi_costUnit_ && languageNumber == multi_costLanguage_ &&
        label.text() == multi_costText_)
        return;
    std::string title = language ? language->GetTranslation(kCostLabelKey) : std::string();
    // An empty translation is treated like a missing language handler: the English title stands
    // in.
    if (title.empty()) title = kCostLabelFallback;
    // In 64 bits, as the shop prices it: a large amount never shows a wrapped total.
    const std::int64_t total = static_cast<std::int64_t>(amount) * static_cast<std::int64_t>(cost);
    multi_costText_.clear();
    multi_costText_.append("<size=40>").append(title).append("</size> <br><color=#EDDF62>").append(std::to_string(total));
    multi_costAmount_ = amount;
    multi_costUnit_ = cost;
    multi_costLanguage_ = languageNumber;
    label.SetText(multi_costText_);
}

// Not guarded by the loop: every reference is tested, and nothing here throws.
void Manager::Update_MultiBuyPanel(float delta) {
    // Once the panel has docked, dock() clears multi_HoveredShopObject, and a slot that is still
    // referenced then costs nothing more until the flag is set again. Without a slot the method
    // goes on, as the buttons and the panel may still have to return.
    const ShopSlotRefHolder* slot = multi_HoverRef.Get();
    if (slot && !multi_HoveredShopObject) return;

    // Takes one spring step per frame towards the docked position. The flag is cleared on the
    // first frame that finds the panel already there, not on the one that moves it there.
    const auto dock = [&] {
        if (multiBuySpring.currentValue != multiBuyDockedPos) {
            StepSpring(multiBuySpring, multiBuyDockedPos);
            PlaceAtHeight(multiBuyMenu, multiBuySpring.currentValue);
        } else {
            multi_HoveredShopObject = false;
        }
    };

    // A building entry, or none under the pointer (handled as a building left).
    if (!slot || slot->isBuilding) {
        const bool on = slot && multi_HoveringShop;
        SetShown(multiBuyCrossout, on);
        if (on) {
            // The counter is not reset on leaving the building. Once it has run full, the buttons
            // come back without a second wait; if the pointer left early, the rest of the 0.3
            // seconds is waited out first.
            if (multi_buildingDelay < kBuildingButtonsDelay) {
                multi_buildingDelay += delta;
            } else if (multiButtonsSpring.currentValue != kButtonsAwayHeight) {
                StepSpring(multiButtonsSpring, kButtonsAwayHeight);
                PlaceAtHeight(multi_buyButtonsMenu, multiButtonsSpring.currentValue);
            }
            // This timer is shared with the leaving case below, which counts on from here: after a
            // long hover about 0.1 of its 0.2 seconds remain.
            if (multi_HoverTimer < kBuildingDockDelay) {
                multi_HoverTimer += delta;
            } else if (multiBuySpring.currentValue != multiBuyDockedPos) {
                StepSpring(multiBuySpring, multiBuyDockedPos);
                PlaceAtHeight(multiBuyMenu, multiBuySpring.currentValue);
            }
            return;
        }
        if (multi_buildingDelay < kBuildingButtonsDelay) {
            multi_bottomAlreadySliding = false;
            multi_buildingDelay += delta;
        } else if (multiButtonsSpring.currentValue != 0.0f) {
            // True only on frames in which the buttons are actually sliding back up.
            multi_bottomAlreadySliding = true;
            StepSpring(multiButtonsSpring, 0.0f);
            PlaceAtHeight(multi_buyButtonsMenu, multiButtonsSpring.currentValue);
        } else {
            multi_bottomAlreadySliding = false;
        }
        if (multi_HoverTimer < kLeaveDockDelay) {
            multi_HoverTimer += delta;
        } else {
            dock();
        }
        return;
    }

    // An item entry: the panel rises with the total while more than one is bought.
    if (multi_HoveringShop && amountOfItemsToBuy > 1) {
        if (engine::RichText* label = multi_totalCostText.Get()) SetMultiBuyCostText(*label, amountOfItemsToBuy, slot->cost);
        // Height 0 is the raised position. The timer is zeroed on every rising step, so a panel
        // that has just come up stays for the full 0.2 seconds after the pointer leaves or the
        // amount drops to one.
        if (multiBuySpring.currentValue != 0.0f) {
            multi_HoverTimer = 0.0f;
            StepSpring(multiBuySpring, 0.0f);
            PlaceAtHeight(multiBuyMenu, multiBuySpring.currentValue);
        }
    } else if (multi_HoverTimer < kLeaveDockDelay) {
        multi_HoverTimer += delta;
    } else {
        dock();
    }
    SetShown(multiBuyCrossout, false);
    // Coming from a building entry, the buttons return at once, with no delay on this path.
    if (multiButtonsSpring.currentValue != 0.0f) {
        StepSpring(multiButtonsSpring, 0.0f);
        PlaceAtHeight(multi_buyButtonsMenu, multiButtonsSpring.currentValue);
    }
    // The next building entry has to wait its full 0.3 seconds again.
    multi_buildingDelay = 0.0f;
}

// On this touch layout the middle menu always stays slid in, its selected seed shown.
void Manager::Update_MiddleMenuSlide(float delta) {
    // Set again each frame, as are the two timers below, so a value written elsewhere does not
    // last past this step.
    mm_ForceSlideSidebar = true;
    if (RectTransform* group = mm_FullGroupToMove.Get()) {
        const Vec2 at = group->anchoredPosition();
        if (at != kMiddleMenuRest)
            group->SetAnchoredPosition(Vec2::MoveTowards(at, kMiddleMenuRest, kMiddleMenuSlidePerSecond * delta));
    }
    mm_slideTimer = 0.0f;
    if (engine::CanvasGroup* seeds = mm_SelectedSeedGroup.Get(); seeds && seeds->alpha() != 1.0f)
        seeds->SetAlpha(Mathf::MoveTowards(seeds->alpha(), 1.0f, kSeedGroupFadePerSecond * delta));
    mm_fadeTimer = 0.0f;
    if (mm_ForceSlideWaitingForConfirm && !ap_waitingForConfirm) mm_ForceSlideWaitingForConfirm = false;
}

// The loop skips this (and its wrap-up) while the pointer is over the interface.
void Manager::Update_EditLayerPopup() {
    if (sorting) {
        // The pop-up is already up and the layer is the same, so there is nothing to fill in. If
        // it was closed meanwhile, it is built again.
        if (!popup_sortChanged && dp_descriptionPopupActive) return;
        dp_forceRight = true;
        dp_forceLeft = false;
        dp_forceTop = false;
        dp_forceBottom = false;
        // A group outside 0 to 2 shows no new text, yet the change still counts as handled.
        if (sortingGroup >= 0 && sortingGroup < static_cast<int>(kLayerNames.size())) {
            // Same order as kLayerNames, since one index serves both.
            std::string* keys[] = {&layerKey0, &layerKey1, &layerKey2};
            std::string& key = *keys[sortingGroup];
            const LanguageHandler* language = LanguageHandler::Instance();
            if (language) {
                // The key is looked up by the English name once and kept; the translation is
                // fetched on each refresh, so it follows the current language.
                if (key.empty()) key = language->GetKey(kLayerNames[static_cast<std::size_t>(sortingGroup)]);
                dp_currentDescription = language->GetTranslation(key);
                dp_descriptionPopupActive = true;
                if (const engine::SceneObject* buttons = sortingChangeButtons.Get()) dp_InWorldPos = buttons->transform().position();
                dp_set = false;
            }
        }
        popup_sortChanged = false;
        popup_forceSortingDisplay = true;
    } else if (popup_forceSortingDisplay) {
        // The flag tells that the sorting display set the pop-up fields. They are cleared once
        // when sorting ends, and descriptions shown by others are left alone afterwards.
        popup_forceSortingDisplay = false;
        dp_descriptionPopupActive = false;
        dp_forceRight = false;
        dp_forceLeft = false;
        dp_forceTop = false;
        dp_forceBottom = false;
    }
}

// The notice closes in two stages: a press outside the language controls starts the slide, and the
// release on a later frame marks it as closed and shown.
void Manager::Update_EarlyPopupDismissal(float /*delta*/) {
    if (earlyPopupClosed) return;
    RectTransform* notice = earlyPopupRect.Get();
    // A scene without a notice has nothing to wait for.
    if (!notice) {
        earlyPopupClosed = true;
        return;
    }
    // Already shown before: the notice is switched off without a slide.
    if (hasShownEarlyDemoPopup) {
        earlyPopupClosed = true;
        notice->object().SetActive(false);
        return;
    }
    using engine::Input;
    if (popupReleaseClickCheck) {
        if (!Input::GetMouseButtonUp(0) && !Input::GetMouseButtonUp(1)) return;
        earlyPopupClosed = true;
        // Set on release and not on the press, because the test above would otherwise switch the
        // notice off on the next frame, in the middle of its slide.
        hasShownEarlyDemoPopup = true;
        return;
    }
    if ((!Input::GetMouseButtonDown(0) && !Input::GetMouseButtonDown(1)) || mouseOverLanguageUI) return;
    popupReleaseClickCheck = true;
    StartPanelSlide(notice, false, {}, true, false, false);
}
