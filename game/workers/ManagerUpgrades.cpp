// Manager: The worker list's side panels: upgrades bought with unspent levels, and hats.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/workers/LittleGuy.h"

using engine::Mathf;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The panels stand beside the list when there is room for them, else over its right side.
constexpr float kPanelRightX = 995.0f;
constexpr float kPanelLeftX = -55.0f;
// UpgradeMenuXPos compares this with the main holder's width less the tab holder's: 339 puts the
// panel at 995, while 340 puts it at -55 unless the strip is vertical.
constexpr float kUpgradeRoom = 340.0f;
// Added to the hat list's current width, so a list 440 wide needs 705 of free width before the hat
// panel can stand at -55.
constexpr float kHatListRoom = 265.0f;
// Least distance of the panel's y from either end of the list; PlaceBesideRow turns it into its
// clamp limits.
constexpr float kUpgradeEdge = 215.0f;
constexpr float kHatEdge = 200.0f;
// The hat list beside its panel, and its slide with the row's place in the list.
constexpr float kHatListFollowX = -265.0f;
const Vec2 kHatListOpenAt(-240.0f, 0.0f);
// At exactly this height both ends of SlideHatList's slide come to -57.13, so the list keeps one
// offset wherever its row is.
constexpr float kHatListOneRow = 220.0f;
constexpr float kHatListSlide = 57.13f;
// Twice kHatListSlide, which makes the two end offsets of a taller list equal with opposite signs.
constexpr float kHatListSlideTall = 114.26f;
// The hat grid.
constexpr float kTilePad = 35.0f;
// Decides where tiles wrap to a new row and also the widest the list's box gets. kTileRows limits
// only the height of the box, not the number of tiles placed.
constexpr int kTileColumns = 3;
constexpr int kTileRows = 3;
constexpr float kUpgradeRefresh = 0.02f;
constexpr float kFollowRefresh = 0.01f;

// The upgrade panel's pieces, found by their places under its body (its second child).
struct UpgradeParts {
    // A piece the hierarchy lacks stays null. Show, SetText, the slider update and the button
    // binding all skip null, so the other pieces still work.
    engine::RichText* levelsLeft = nullptr;
    engine::RichText* carryText = nullptr;
    engine::Button* carryButton = nullptr;
    engine::Image* carryIcon = nullptr;
    engine::RichText* speedText = nullptr;
    engine::Button* speedButton = nullptr;
    engine::Image* speedIcon = nullptr;
    // Filled from levelup_ExpValue, while slow follows levelup_ExpSlowValue; both are measured
    // against the same target.
    engine::Slider* fast = nullptr;
    engine::Slider* slow = nullptr;
    engine::RichText* levelLeft = nullptr;
    engine::RichText* levelRight = nullptr;
    engine::Image* levelIcon = nullptr;
};

// Null both for a child that is not there and for one without such a component. Only the upper end
// is tested, so the index must not be negative.
template <class T>
T* At(const SceneObject& parent, int index) {
    return index < parent.childCount() ? parent.GetChild(index).GetComponent<T>() : nullptr;
}

const SceneObject* ChildAt(const SceneObject& parent, int index) {
    return index < parent.childCount() ? &parent.GetChild(index) : nullptr;
}

// The child order is a contract with the panel's hierarchy: under the body, 0 is the levels text,
// 1 the carry group, 2 the speed group, 3 the experience bars and 4 the holder of the level icon.
// Moving a child there without changing the indices here binds another piece or none.
UpgradeParts FindUpgradeParts(const RectTransform& panel) {
    UpgradeParts p;
    const SceneObject* body = ChildAt(panel.object(), 1);
    if (!body) return p;
    p.levelsLeft = At<engine::RichText>(*body, 0);
    if (const SceneObject* carry = ChildAt(*body, 1)) {
        p.carryText = At<engine::RichText>(*carry, 0);
        p.carryButton = At<engine::Button>(*carry, 1);
        p.carryIcon = At<engine::Image>(*carry, 2);
    }
    if (const SceneObject* speed = ChildAt(*body, 2)) {
        p.speedText = At<engine::RichText>(*speed, 0);
        p.speedButton = At<engine::Button>(*speed, 1);
        p.speedIcon = At<engine::Image>(*speed, 2);
    }
    if (const SceneObject* exp = ChildAt(*body, 3)) {
        p.fast = At<engine::Slider>(*exp, 0);
        p.slow = At<engine::Slider>(*exp, 1);
        p.levelLeft = At<engine::RichText>(*exp, 2);
        p.levelRight = At<engine::RichText>(*exp, 3);
    }
    if (const SceneObject* level = ChildAt(*body, 4)) p.levelIcon = At<engine::Image>(*level, 0);
    return p;
}

// Switches the whole object that owns the component, so whatever hangs under a button goes with
// it.
void Show(engine::Component* c, bool on) {
    if (c) c->object().SetActive(on);
}

// The refresh loop comes here every 0.02 s, so a text that has not changed is not set again.
void SetText(engine::RichText* text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}

// The levels still to spend, or nothing when none are left.
std::string LevelsLeftText(const LittleGuy& guy) {
    // With 5 levels reached and 3 used the text is "2"; a difference of 0 or below gives the empty
    // string.
    const int left = guy.levelup_CurrentLevel - guy.levelup_UsedLevels;
    return left > 0 ? std::to_string(left) : std::string();
}

std::string LevelText(int level) { return "LVL " + std::to_string(level); }

// A missing object, or one whose transform is no RectTransform, counts as height 0.
float RectHeight(const engine::Ref<engine::SceneObject>& ob) {
    const RectTransform* r = ob ? RectTransform::AsRectTransform(ob->transform()) : nullptr;
    return r ? r->rect().height : 0.0f;
}

float RectWidth(const RectTransform* r) { return r ? r->rect().width : 0.0f; }

// The row's place in the list as it scrolls: its own height plus its parent's.
float RowY(float rowY, const RectTransform& row) {
    // The parent's offset is read at every call; that is how scrolling reaches a panel whose
    // caller took rowY only once.
    const engine::Transform* parent = row.parent();
    return rowY + (parent ? parent->localPosition().y : 0.0f);
}

// Puts a side panel beside its row, kept inside the list (edge from either end); the row's
// height in the list as it scrolls comes back.
float PlaceBesideRow(const Manager& m, RectTransform& panel, float x, float rowY, const RectTransform& row, float edge) {
    // y itself stays unclamped for the return. With a list 1000 high and an edge of 215 the panel
    // is held between -785 and -215, so a row at -900 puts it at -785 while -900 comes back.
    const float y = RowY(rowY, row);
    const float inset = RectHeight(m.littleGuyMenuMain) - edge;
    panel.SetAnchoredPosition(Vec2(x, Mathf::Clamp(y, -inset, -edge)));
    return y;
}

// The hat list slides with its row's place in the list: at the list's top end it stands a little
// higher, at its bottom end a little lower (by more for more than one row of tiles).
void SlideHatList(const Manager& m, RectTransform& list, float y) {
    // Worked through for a menu 1000 high and a hat list 420 high: a = 800, c = 100, d = 42.87 and
    // e = -42.87. A row at y = -200 gives t = 1 and the offset -42.87, one at -800 gives t = 0 and
    // 42.87, and one at -500 gives t = 0.5 and 0.
    const float a = RectHeight(m.littleGuyMenuMain) - kHatEdge;
    const float c = (list.rect().height - kHatListOneRow) / 2.0f;
    const float d = c - kHatListSlide;
    const float e = -kHatListSlide - c + (c > 0.0f ? kHatListSlideTall : 0.0f);
    const float span = a - kHatEdge;
    // The clamp holds rows scrolled past either end at that end's offset. A menu exactly 400 high
    // makes span 0 and takes t = 0 instead of dividing.
    const float t = span != 0.0f ? Mathf::Clamp01((a + y) / span) : 0.0f;
    list.SetAnchoredPosition(Vec2(kHatListFollowX, d + t * (e - d)));
}

// Both panels' follow routine: the row's height taken once, the panel placed again every 0.01 s.
engine::Routine FollowRow(Ref<Manager> self, Ref<RectTransform> targetSlot, bool hats) {
    const RectTransform* first = targetSlot.Get();
    if (!first) co_return;
    const float rowY = first->anchoredPosition().y;
    while (true) {
        co_await engine::Wait(kFollowRefresh);
        // The references are resolved again after each wait, because the manager, row or panel may
        // have been destroyed meanwhile; any of them gone ends the routine. Hiding the panel does
        // not end it: the loop runs on until the next opening for a row stops it.
        Manager* m = self.Get();
        const RectTransform* row = targetSlot.Get();
        RectTransform* panel = m ? (hats ? m->littleGuyCosmetic_MainMenu.Get() : m->littleGuyUpgradeMenu.Get()) : nullptr;
        if (!row || !panel) co_return;
        if (!hats) {
            PlaceBesideRow(*m, *panel, m->UpgradeMenuXPos(), rowY, *row, kUpgradeEdge);
            continue;
        }
        // The side is chosen anew on each pass, since the hat list's width, which the check reads,
        // changes with the number of columns listed. The slide needs the unclamped height returned
        // here, not the panel's own y.
        const float y = PlaceBesideRow(*m, *panel, m->CosmeticMenuXPos(m->CosmeticMenuVerticalCheck()), rowY, *row, kHatEdge);
        if (RectTransform* list = m->littleGuyCosmetic_PopulatedMenu.Get()) SlideHatList(*m, *list, y);
    }
}

}  // namespace

// The step is a fraction per level: 0.25 at level 3 shows 75% in the large size, followed by a
// small (3).
std::string Manager::UpgradeText(float step, int level) {
    const float percent = step * static_cast<float>(level) * 100.0f;
    return "<size=35>" + engine::FormatG7(percent) + "%</size><size=15>(" + std::to_string(level) + ")</size>";
}

float Manager::UpgradeMenuXPos() const {
    // A missing holder counts as width 0, so without the main holder the room is never positive
    // and the panel goes to kPanelRightX.
    const float room = RectWidth(resizeUIMainHolder.Get()) - RectWidth(tabHolderObject.Get());
    return room < kUpgradeRoom || currentStripType == StripType::Vertical ? kPanelRightX : kPanelLeftX;
}

// True not only for a vertical strip but also when the free width is too small, so the result
// really says which x the hat panel takes.
bool Manager::CosmeticMenuVerticalCheck() const {
    const float room = RectWidth(resizeUIMainHolder.Get()) - RectWidth(tabHolderObject.Get());
    return currentStripType == StripType::Vertical || room < RectWidth(littleGuyCosmetic_PopulatedMenu.Get()) + kHatListRoom;
}

float Manager::CosmeticMenuXPos(bool vertical) const { return vertical ? kPanelRightX : kPanelLeftX; }

// A click toggles: the selected row's open panel closes, any other case opens, and active is
// ignored. Without a click active alone decides and the selected row stays as it was. Opening for
// a row and a worker places the panel, restarts its two routines and binds its buttons to that
// worker.
void Manager::LittleGuy_OpenUpgradeMenu(RectTransform* targetSlot, LittleGuy* guy, bool clicked, bool active) {
    RectTransform* panel = littleGuyUpgradeMenu.Get();
    if (!panel) return;
    bool open = active;
    if (clicked) {
        open = !(targetSlot && targetSlot == littleGuySelectedSlot.Get() && panel->object().activeSelf());
        if (open) littleGuySelectedSlot = Ref<RectTransform>(targetSlot);
    }
    if (!open) {
        // The refresh loop ends only when its worker is gone, so closing has to stop it or it
        // would go on writing to the hidden panel.
        if (littleGuyButtonChecking) littleGuyButtonCheckRoutine.Stop();
        panel->object().SetActive(false);
        return;
    }
    // The two panels exclude each other. With active false this call does not come back to close
    // the upgrade panel, and with clicked false it leaves the row just stored as selected.
    LittleGuy_OpenCosmeticsMenu(nullptr, nullptr, false, false);
    if (targetSlot && guy) {
        PlaceBesideRow(*this, *panel, UpgradeMenuXPos(), targetSlot->anchoredPosition().y, *targetSlot, kUpgradeEdge);
        // Stopped before a new one starts, else the loop of the earlier row would keep pulling the
        // panel back to that row.
        littleGuyCheckForMoveUpgradeRoutine.Stop();
        littleGuyCheckForMoveUpgradeRoutine = StartRoutine(LittleGuy_CheckMoveUpgrade(Ref<RectTransform>(targetSlot)));

        const UpgradeParts p = FindUpgradeParts(*panel);
        const bool levelsLeft = guy->levelup_CurrentLevel - guy->levelup_UsedLevels > 0;
        Show(p.carryButton, levelsLeft);
        Show(p.speedButton, levelsLeft);
        LittleGuy_UpgradeEXPSliderCheck(*guy, p.fast, p.slow, p.levelLeft, p.levelRight);

        // A loop left from an earlier opening may hold another worker, and two loops would write
        // different values into the same bars and labels.
        if (littleGuyButtonChecking) littleGuyButtonCheckRoutine.Stop();
        littleGuyButtonCheckRoutine = StartRoutine(LittleGuy_UpgradeButtonCheck(
            Ref<LittleGuy>(guy), Ref<engine::Button>(p.speedButton), Ref<engine::Button>(p.carryButton),
            Ref<engine::RichText>(p.levelsLeft), Ref<engine::Slider>(p.fast), Ref<engine::Slider>(p.slow),
            Ref<engine::RichText>(p.levelLeft), Ref<engine::RichText>(p.levelRight)));

        // Each button spends for this worker only.
        const auto bind = [this, &p, guy](engine::Button* button, engine::RichText* text, bool carry) {
            if (!button) return;
            // The panel is shared by all rows; without this, one click would also spend a level of
            // each worker it was opened for before.
            button->onClick.RemoveAllListeners();
            // The listener runs long after this method has returned, so it holds references of its
            // own and nothing from the local p. Each is resolved at the click and may come back
            // null, which SpendLevel accepts.
            button->onClick.AddListener([self = Ref<Manager>(this), text = Ref<engine::RichText>(text), g = Ref<LittleGuy>(guy),
                                         speed = Ref<engine::Button>(p.speedButton),
                                         carryB = Ref<engine::Button>(p.carryButton),
                                         left = Ref<engine::RichText>(p.levelsLeft), carry] {
                Manager* mm = self.Get();
                if (!mm) return;
                if (carry) {
                    mm->LittleGuy_UpgradeCarry(text.Get(), g.Get(), speed.Get(), carryB.Get(), left.Get());
                } else {
                    mm->LittleGuy_UpgradeSpeed(text.Get(), g.Get(), speed.Get(), carryB.Get(), left.Get());
                }
            });
        };
        bind(p.carryButton, p.carryText, true);
        bind(p.speedButton, p.speedText, false);

        // The refresh loop keeps only the levels text current; the carry and speed texts change
        // next in SpendLevel, at a click.
        SetText(p.levelsLeft, LevelsLeftText(*guy));
        SetText(p.carryText, UpgradeText(guy->levelup_CarryAdd, guy->levelup_CarryUpgradeLevel));
        SetText(p.speedText, UpgradeText(guy->levelup_SpeedAdd, guy->levelup_SpeedUpgradeLevel));
        const engine::SpriteRenderer* r = guy->spriteRenderer.Get();
        // The icons take the worker's own sprite colour, or white when the worker has no renderer.
        const engine::Color colour = r ? r->color() : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        for (engine::Image* icon : {p.carryIcon, p.speedIcon, p.levelIcon}) {
            if (icon) icon->SetColor(colour);
        }
    }
    // Reached without a row or worker too; the panel then appears with whatever it last held.
    panel->object().SetActive(true);
}

// Carry and speed differ only in the two member pointers given to SpendLevel: the level count to
// raise and the step its text is worked out from.
void Manager::LittleGuy_UpgradeCarry(engine::RichText* carryText, LittleGuy* guy, engine::Button* speedButton,
                                     engine::Button* carryButton, engine::RichText* levelsLeftText) {
    SpendLevel(guy, &LittleGuy::levelup_CarryUpgradeLevel, &LittleGuy::levelup_CarryAdd, carryText, speedButton, carryButton,
               levelsLeftText);
}

void Manager::LittleGuy_UpgradeSpeed(engine::RichText* speedText, LittleGuy* guy, engine::Button* speedButton,
                                     engine::Button* carryButton, engine::RichText* levelsLeftText) {
    SpendLevel(guy, &LittleGuy::levelup_SpeedUpgradeLevel, &LittleGuy::levelup_SpeedAdd, speedText, speedButton, carryButton,
               levelsLeftText);
}

// No check here: the buttons show only while levels are left.
void Manager::SpendLevel(LittleGuy* guy, int LittleGuy::*level, float LittleGuy::*step, engine::RichText* text,
                         engine::Button* speedButton, engine::Button* carryButton, engine::RichText* levelsLeftText) {
    if (!guy) return;
    // The upgrade's own count and the shared count of used levels must rise together, as the
    // levels left come from the second. With 5 reached and 4 used, this click makes it 5 of 5, and
    // the check below hides both buttons and blanks the levels text.
    ++(guy->*level);
    ++guy->levelup_UsedLevels;
    SetText(text, UpgradeText(guy->*step, guy->*level));
    LittleGuy_InternalCheckUpgradeButtons(*guy, speedButton, carryButton, levelsLeftText);
}

// Runs after each purchase and on every pass of the refresh loop, so a level gained while the
// panel is open brings the buttons back without reopening it.
void Manager::LittleGuy_InternalCheckUpgradeButtons(const LittleGuy& guy, engine::Button* speedButton,
                                                    engine::Button* carryButton, engine::RichText* levelsLeftText) {
    const bool left = guy.levelup_UsedLevels < guy.levelup_CurrentLevel;
    Show(speedButton, left);
    Show(carryButton, left);
    SetText(levelsLeftText, LevelsLeftText(guy));
}

void Manager::LittleGuy_UpgradeEXPSliderCheck(const LittleGuy& guy, engine::Slider* slider1, engine::Slider* slider2,
                                              engine::RichText* levelUpTextLeft, engine::RichText* levelUpTextRight) {
    // A target of 0 (no level reached yet) shows an empty bar rather than dividing by it.
    const float target = static_cast<float>(guy.levelup_TargetExpMax);
    // Both bars get a fraction of the target: 30 of 120 gives 0.25. The labels below name the
    // current level and the next, LVL 4 and LVL 5 at level 4.
    const float fast = target > 0.0f ? static_cast<float>(guy.levelup_ExpValue) / target : 0.0f;
    const float slow = target > 0.0f ? guy.levelup_ExpSlowValue / target : 0.0f;
    if (slider1) slider1->SetValue(fast);
    if (slider2) slider2->SetValue(slow);
    SetText(levelUpTextLeft, LevelText(guy.levelup_CurrentLevel));
    SetText(levelUpTextRight, LevelText(guy.levelup_CurrentLevel + 1));
}

engine::Routine Manager::LittleGuy_UpgradeButtonCheck(Ref<LittleGuy> guy, Ref<engine::Button> speedButton,
                                                      Ref<engine::Button> carryButton, Ref<engine::RichText> levelsLeftText,
                                                      Ref<engine::Slider> slider1, Ref<engine::Slider> slider2,
                                                      Ref<engine::RichText> levelUpTextLeft,
                                                      Ref<engine::RichText> levelUpTextRight) {
    // Tells LittleGuy_OpenUpgradeMenu that there is a loop to stop before it closes the panel or
    // starts another.
    littleGuyButtonChecking = true;
    while (true) {
        co_await engine::Wait(kUpgradeRefresh);
        // The worker can vanish between two passes, and that ends the loop. A missing button,
        // slider or text does not, since the two calls below skip null pieces.
        const LittleGuy* g = guy.Get();
        if (!g) co_return;
        LittleGuy_UpgradeEXPSliderCheck(*g, slider1.Get(), slider2.Get(), levelUpTextLeft.Get(), levelUpTextRight.Get());
        LittleGuy_InternalCheckUpgradeButtons(*g, speedButton.Get(), carryButton.Get(), levelsLeftText.Get());
    }
}

// Hands the shared loop a reference to the manager instead of this, so the loop can notice when
// the manager is gone.
engine::Routine Manager::LittleGuy_CheckMoveUpgrade(Ref<RectTransform> targetSlot) {
    return FollowRow(Ref<Manager>(this), std::move(targetSlot), false);
}

// Closes the upgrade panel when active, follows the given row, ties the slot buttons to the worker
// and then settles whether the panel shows. A null row skips the placing and the following, which
// is how the upgrade panel uses this call merely to hide it.
void Manager::LittleGuy_OpenCosmeticsMenu(RectTransform* targetSlot, LittleGuy* guyRef, bool clicked, bool active) {
    // Comes back at once: with active and clicked both false the other method hides its panel and
    // returns before it would call this one.
    if (active) LittleGuy_OpenUpgradeMenu(nullptr, nullptr, false, false);
    RectTransform* panel = littleGuyCosmetic_MainMenu.Get();
    if (!panel) return;
    if (targetSlot) {
        PlaceBesideRow(*this, *panel, CosmeticMenuXPos(CosmeticMenuVerticalCheck()), targetSlot->anchoredPosition().y,
                       *targetSlot, kHatEdge);
        littleGuyCheckForMoveCosmeticRoutine.Stop();
        littleGuyCheckForMoveCosmeticRoutine = StartRoutine(LittleGuy_CheckMoveCosmetic(Ref<RectTransform>(targetSlot)));
    }
    if (SceneObject* overlay = panel->object().FindChild("overlay")) {
        // The child's position under the overlay is the cosmetic type its button opens, so the
        // order of these children must match the values of CosmeticType. A child without a button
        // still takes up its number.
        for (int i = 0; i < overlay->childCount(); ++i) {
            auto* button = overlay->GetChild(i).GetComponent<engine::Button>();
            if (!button) continue;
            button->onClick.RemoveAllListeners();
            // i is copied into the listener; by the time of a click the loop variable no longer
            // exists.
            button->onClick.AddListener([self = Ref<Manager>(this), i, g = Ref<LittleGuy>(guyRef)] {
                if (Manager* mm = self.Get()) mm->LittleGuy_OpenCosmeticsSelectionMenu(i, g.Get());
            });
        }
    }
    bool shown = active;
    if (clicked) {
        const bool sameRow = targetSlot && targetSlot == littleGuySelectedSlot.Get();
        // On a click active has no say: the selected row's panel toggles, and another row always
        // shows it. The earlier selection is read before the next line replaces it.
        shown = sameRow ? !panel->object().activeSelf() : true;
        littleGuySelectedSlot = Ref<RectTransform>(targetSlot);
    }
    panel->object().SetActive(shown);
    // Hidden at every call, so the list never stays open with hats bound to the worker of an
    // earlier row; a slot button has to open it again.
    if (RectTransform* list = littleGuyCosmetic_PopulatedMenu.Get()) list->object().SetActive(false);
}

engine::Routine Manager::LittleGuy_CheckMoveCosmetic(Ref<RectTransform> targetSlot) {
    return FollowRow(Ref<Manager>(this), std::move(targetSlot), true);
}

// Lists the unlocked cosmetics of one type that also have a stack in the inventory, one tile each,
// then hides the unused tiles and sizes the box to the count. Tiles are kept in allCosmeticTiles
// and reused from one listing to the next.
void Manager::LittleGuy_OpenCosmeticsSelectionMenu(int cosmeticType, LittleGuy* guyRef) {
    engine::Log::Info("Open Cosmetic filled Menu of type: {0}", cosmeticType);
    engine::Log::Info("Unlocked Cosmetic amount = {0}", unlockedCosmeticDatas.size());
    RectTransform* tileTemplate = littleGuyCosmeticTileTemplate.Get();
    RectTransform* list = littleGuyCosmetic_PopulatedMenu.Get();
    if (!tileTemplate || !list) return;
    // The template serves only as the source of copies and is never shown itself, so each copy has
    // to be switched on after it is made.
    tileTemplate->object().SetActive(false);
    const Vec2 tileSize(tileTemplate->rect().width, tileTemplate->rect().height);
    SceneObject* tileParent = tileTemplate->parent() ? &tileTemplate->parent()->object() : nullptr;

    // The k-th hat listed goes into tile k - 1, so a hat left out leaves no gap.
    int k = 0;
    for (const CosmeticUnlock& unlock : unlockedCosmeticDatas) {
        const CosmeticData* hat = unlock.dataRef;
        if (!hat || static_cast<int>(hat->cosmeticType) != cosmeticType) continue;
        // The link runs from the item to the cosmetic, so the stack is found by comparing each
        // item's linked cosmetic with this one by address.
        const auto stack = std::find_if(inventory.begin(), inventory.end(), [hat](const std::shared_ptr<InventoryItem>& s) {
            return s && s->itemRef && s->itemRef->linkedCosmetic.get() == hat;
        });
        if (stack == inventory.end()) {
            engine::Log::Warning("CantFindAccessoryInInventory: findInventory == null");
            continue;
        }
        // Counted only once the type and the stack are known to fit; raising k earlier would leave
        // holes in the grid and make the box too large.
        const int index = k++;
        // Grows the pool only as far as this index, so a listing no longer than an earlier one
        // creates nothing.
        while (static_cast<int>(allCosmeticTiles.size()) <= index) {
            SceneObject& made = scene().Instantiate(tileTemplate->object(), tileParent);
            made.SetActive(true);
            made.SetAsFirstSibling();
            allCosmeticTiles.emplace_back(RectTransform::AsRectTransform(made.transform()));
        }
        RectTransform* tile = allCosmeticTiles[static_cast<std::size_t>(index)].Get();
        if (!tile) continue;
        const int col = index % kTileColumns;
        const int row = index / kTileColumns;
        // Columns run to the left and rows downward, each a tile plus 35 further. With tiles 100
        // by 100, index 0 stands at (-65, -65), index 1 at (-200, -65), and index 4, which is
        // column 1 of row 1, at (-200, -200).
        tile->SetAnchoredPosition(Vec2(-(kTilePad * static_cast<float>(col - 1) + tileSize.x * static_cast<float>(col + 1)),
                                       -(kTilePad * static_cast<float>(row - 1) + tileSize.y * static_cast<float>(row + 1))));
        tile->object().SetActive(true);
        if (auto* button = tile->object().GetComponent<engine::Button>()) {
            // A reused tile still carries the listener of its earlier hat and worker, which would
            // fire along with the new one.
            button->onClick.RemoveAllListeners();
            // The shared pointer copied into s keeps the stack alive for as long as the listener
            // exists, even if the inventory drops it; the worker is held by reference and may be
            // gone at the click.
            button->onClick.AddListener([self = Ref<Manager>(this), hat, g = Ref<LittleGuy>(guyRef), s = *stack] {
                if (Manager* mm = self.Get()) mm->LittleGuy_EquipCosmetic(hat, g.Get(), s);
            });
        }
        if (auto* picture = At<engine::Image>(tile->object(), 0)) picture->SetSprite(hat->mainSprite);
        // The count is read once here, so a stack that changes while the list is open shows its
        // new amount only at the next listing.
        SetText(At<engine::RichText>(tile->object(), 1), std::to_string((*stack)->amountInStack) + "x");
    }
    // Tiles of an earlier, longer listing hold nothing now: hidden, and their click gone.
    for (std::size_t i = static_cast<std::size_t>(k); i < allCosmeticTiles.size(); ++i) {
        RectTransform* tile = allCosmeticTiles[i].Get();
        if (!tile) continue;
        tile->object().SetActive(false);
        if (auto* button = tile->object().GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
    }
    // An empty listing still gets a box of one tile. Four hats give 3 columns and 2 rows, 4 / 3
    // being rounded up, and from ten on the box stays at three rows.
    const int columns = Mathf::Clamp(k, 1, kTileColumns);
    const int rows = Mathf::Clamp(static_cast<int>(std::ceil(static_cast<float>(k) / kTileColumns)), 1, kTileRows);
    // One pad more than there are tiles in each direction, to cover both outer margins: 3 by 2
    // tiles of 100 make 3 * 100 + 4 * 35 = 440 wide and 2 * 100 + 3 * 35 = 305 high.
    list->SetSizeDelta(Vec2(static_cast<float>(columns) * tileSize.x + static_cast<float>(columns + 1) * kTilePad,
                            static_cast<float>(rows) * tileSize.y + static_cast<float>(rows + 1) * kTilePad));
    // A starting place only: while the hat panel's follow routine runs, its next pass moves the
    // list to the offset for its row.
    list->SetAnchoredPosition(kHatListOpenAt);
    const bool wasShown = list->object().activeSelf();
    list->object().SetActive(!(wasShown && cosmeticType == static_cast<int>(currentType)));
}

// Reached from a tile's click, by which time the worker may be gone; a null worker or cosmetic
// changes nothing.
void Manager::LittleGuy_EquipCosmetic(const CosmeticData* data, LittleGuy* guy, const std::shared_ptr<InventoryItem>& /*item*/) {
    if (!data || !guy) return;
    engine::Log::Info("Equip: {0} onto {1}", data->cosmeticName, guy->playerSetName);
    // Choosing the hat already worn takes it off, any other hat replaces it, and a cosmetic of
    // another type is only logged.
    if (data->cosmeticType == CosmeticType::Hat) guy->SetCosmeticHat(guy->CosmeticHat() == data ? nullptr : data);
}
