// Manager: The worker list menu: rows, floating labels, tabs and the focus toggles.
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/workers/LittleGuy.h"
#include "game/workers/LittleGuySlotHandler.h"

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Row places in the list and the list's scroll range.
constexpr float kRowX = 531.0f;
constexpr float kRowTop = -317.0f;
constexpr float kRowStep = 200.0f;
// Compared with a row's index, not with a count: index 3, the fourth row, still gets the short
// range, and index 4 is the first to use the formula.
constexpr int kRowsInView = 3;
// The two ranges meet: at index 3 the formula would give 200 * 3 - 283 = 317, which is
// kScrollShortList, so the range does not jump between them. Change the step and these two values
// together.
constexpr float kScrollPastLastRow = 283.0f;
constexpr float kScrollShortList = 317.0f;
// Tab widths on the bar.
constexpr float kTabGap = 20.0f;
constexpr float kTabMinWidth = 60.0f;
constexpr float kTabMaxWidth = 300.0f;
// Hover scale targets of the follow icon and of a row.
constexpr float kIconHoverScale = 0.07f;
constexpr float kRowHoverScale = 0.02f;

constexpr const char* kGuyLabelKey = "ui.guylabel.";
constexpr const char* kGuySortKey = "ui.guylabel.sort.";

// Keys are the prefix plus the kind's name in lower case, so a new kind needs its translation
// entries spelled in lower case.
std::string TypeKey(const char* prefix, GuyType type) {
    return prefix + engine::ToLowerInvariant(GuyTypeName(type));
}

// One focus ability: the worker's flags, the label picture, the focus word and the hover text.
struct Ability {
    // Pointers to members let one loop read each ability's flags from whichever worker it is
    // given. label is an index into Manager::focusButtonLabels, whose order differs from the row
    // order, and word is what a click hands to SetFocus.
    bool LittleGuy::*able;
    bool LittleGuy::*focus;
    int label;
    const char* word;
    const char* hover;
};
// In the order the row shows them.
constexpr std::array<Ability, 4> kAbilities = {{
    {&LittleGuy::able_Carry, &LittleGuy::focus_Carry, 2, "carry", "Focus Carrying"},
    {&LittleGuy::able_Harvest, &LittleGuy::focus_Harvest, 3, "harvest", "Focus Harvesting"},
    {&LittleGuy::able_Plant, &LittleGuy::focus_Plant, 1, "plant", "Focus Planting"},
    {&LittleGuy::able_Water, &LittleGuy::focus_Water, 0, "water", "Focus Watering"},
}};

ButtonHover& HoverOf(SceneObject& ob) {
    if (ButtonHover* h = ob.GetComponent<ButtonHover>()) return *h;
    return ob.AddComponent<ButtonHover>();
}

engine::Color SpriteColour(const LittleGuy& guy) {
    const engine::SpriteRenderer* r = guy.spriteRenderer.Get();
    return r ? r->color() : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// Undefined stands for the tab with all workers, so it matches each kind; other values match their
// own kind alone.
bool Shows(GuyType tab, const LittleGuy& guy) { return tab == GuyType::Undefined || guy.type == tab; }

// A row's focus boxes for its worker: as many shown as it has abilities, each with its label,
// ticked by its flag. With bind, each box also gets its click and hover text.
void ShowFocusButtons(Manager& m, LittleGuySlotHandler& row, LittleGuy& guy, bool bind) {
    // Counts boxes handed out, not abilities looked at, so boxes fill from the front without gaps:
    // a worker who can only carry and water gets box 0 for carry and box 1 for water.
    std::size_t shown = 0;
    for (const Ability& a : kAbilities) {
        if (!(guy.*a.able)) continue;
        if (shown >= row.focusButtons.size()) break;
        engine::Button* button = row.focusButtons[shown++].Get();
        if (!button) continue;
        SceneObject& ob = button->object();
        if (engine::Transform* parent = ob.transform().parent()) {
            parent->object().SetActive(true);
            if (SceneObject* label = parent->object().FindChild("Image")) {
                if (auto* picture = label->GetComponent<engine::Image>()) picture->SetSprite(m.focusButtonLabels[a.label]);
            }
        }
        ob.SetActive(true);
        engine::Image* box = ob.GetComponent<engine::Image>();
        if (box) box->SetSprite(m.focusButtonCheckBoxes[(guy.*a.focus) ? 1 : 0]);
        // A refresh without bind stops here and leaves the click and hover text from the first
        // binding in place.
        if (!bind) continue;
        button->onClick.RemoveAllListeners();
        // The worker and the box are captured as Refs and looked up at the click, so a click after
        // the worker is gone does nothing.
        button->onClick.AddListener([g = Ref<LittleGuy>(guy), img = Ref<engine::Image>(box), word = a.word] {
            if (LittleGuy* worker = g.Get()) worker->SetFocus(word, img.Get());
        });
        HoverOf(ob).hoverText = a.hover;
    }
    // Boxes left over are hidden through their parent, which takes the label along; hiding the box
    // alone would leave its picture on show.
    for (std::size_t i = shown; i < row.focusButtons.size(); ++i) {
        engine::Button* button = row.focusButtons[i].Get();
        if (!button) continue;
        engine::Transform* parent = button->object().transform().parent();
        (parent ? parent->object() : button->object()).SetActive(false);
    }
}

}  // namespace

// Builds the whole menu row for a worker and ties both together. The worker should already be in
// littleGuys, with its name, kind and colour set, because the row copies these and step 10 counts
// that list. index gives a first place; the sort at the end packs the rows of the current tab
// again and hides this one if its kind is not shown.
void Manager::AddLittleGuySlot(LittleGuy& guy, int index) {
    // 1. The row, placed at its list position.
    SceneObject* parent = littleGuyMenuScrollable ? &littleGuyMenuScrollable->object() : nullptr;
    SceneObject& row = scene().Instantiate(littleGuySlotTemplate, parent);
    littleGuySlots.push_back(LittleGuySlots{Ref<SceneObject>(row), Ref<LittleGuy>(guy)});
    RectTransform* rowRect = RectTransform::AsRectTransform(row.transform());
    SortLittleGuySlots(rowRect, index);

    // 2. The hat and upgrade buttons, which also slide with the list.
    if (row.childCount() > 1) {
        // Child 1 of the row carries the side buttons by position: its child 0 opens the hats,
        // child 1 the upgrades, and further children are left alone. Reordering the template would
        // swap the menus.
        SceneObject& side = row.GetChild(1);
        const Ref<RectTransform> slot(rowRect);
        const Ref<LittleGuy> worker(guy);
        for (int i = 0; i < side.childCount() && i < 2; ++i) {
            SceneObject& ob = side.GetChild(i);
            if (RectTransform* r = RectTransform::AsRectTransform(ob.transform())) littleGuyTabButtonsList.emplace_back(r);
            auto* button = ob.GetComponent<engine::Button>();
            if (!button) continue;
            button->onClick.RemoveAllListeners();
            const bool hats = i == 0;
            button->onClick.AddListener([self = Ref<Manager>(this), slot, worker, hats] {
                Manager* mm = self.Get();
                if (!mm) return;
                if (hats) {
                    mm->LittleGuy_OpenCosmeticsMenu(slot.Get(), worker.Get(), true, true);
                } else {
                    mm->LittleGuy_OpenUpgradeMenu(slot.Get(), worker.Get(), true, true);
                }
            });
        }
    }

    // 3. The worker's references and its action text.
    auto* handler = row.GetComponent<LittleGuySlotHandler>();
    if (handler) handler->littleGuyRef = Ref<LittleGuy>(guy);
    if (SceneObject* action = row.FindChild("Background/ActionText"))
        guy.actionTextRef = Ref<engine::RichText>(action->GetComponent<engine::RichText>());
    guy.SetCurrentTask();
    SceneObject* nameOb = row.FindChild("Background/NameField");
    engine::InputField* field = nameOb ? nameOb->GetComponent<engine::InputField>() : nullptr;
    // Filled without raising onValueChanged, so showing the stored name does not count as a
    // rename.
    if (field) field->SetTextWithoutNotify(guy.playerSetName);

    // 4. The kind.
    if (SceneObject* typeOb = row.FindChild("Background/TypeText")) {
        Translator* translator = typeOb->GetComponent<Translator>();
        if (!translator) translator = &typeOb->AddComponent<Translator>();
        translator->partTwoKey = TypeKey(kGuyLabelKey, guy.type);
        translator->tmpText = Ref<engine::RichText>(typeOb->GetComponent<engine::RichText>());
        translator->ReloadKey();
    }

    // 5. The icon: the worker's picture; a click has the camera follow it.
    if (SceneObject* iconOb = row.FindChild("Background/Image")) {
        if (auto* icon = iconOb->GetComponent<engine::Image>()) {
            if (const engine::SpriteRenderer* r = guy.spriteRenderer.Get()) icon->SetSprite(r->sprite());
            icon->SetColor(SpriteColour(guy));
        }
        iconOb->AddComponent<engine::Button>().onClick.AddListener(
            [self = Ref<Manager>(this), target = Ref<engine::Transform>(guy.transform())] {
                if (Manager* mm = self.Get()) mm->FollowObject(target.Get());
            });
        ButtonHover& hover = HoverOf(*iconOb);
        hover.scaleTarget = kIconHoverScale;
        // A typed name is shown as typed.
        hover.hoverText = "Follow " + guy.playerSetName;
        hover.plainText = true;
        guy.buthover = Ref<ButtonHover>(hover);
    }

    // 6. The name field renames the worker and holds the game's keys while typing.
    if (field) {
        guy.nameTextRef = Ref<engine::InputField>(*field);
        if (engine::RichText* text = field->textComponent()) text->SetRichText(false);
        field->onValueChanged.AddListener([g = Ref<LittleGuy>(guy)](const std::string&) {
            if (LittleGuy* worker = g.Get()) worker->SetName();
        });
        field->onSelect.AddListener([self = Ref<Manager>(this)](const std::string&) {
            if (Manager* mm = self.Get()) mm->SelectLittleGuyNameInput();
        });
        field->onEndEdit.AddListener([self = Ref<Manager>(this)](const std::string&) {
            if (Manager* mm = self.Get()) mm->EndLittleGuyNameInput();
        });
    }

    // 7. The row's own hover.
    if (!row.GetComponent<ButtonHover>()) row.AddComponent<ButtonHover>().scaleTarget = kRowHoverScale;

    // 8. The floating label.
    MakeLittleGuyLabel(guy);

    // 9. The focus boxes.
    if (handler) ShowFocusButtons(*this, *handler, guy, true);

    // 10. The count, the kind's tab and the shown tab again.
    LGH_SetGuyAmountText();
    // The tab has to exist before the sort, which gives tabs their selected or unselected colour;
    // in the other order a new kind's tab would keep the template's colour until the next sort.
    LGH_SetupTab(guy.type, guy);
    LGH_SortLittleGuys(static_cast<int>(lgh_currentSortGuyType));
}

// Makes the worker's label on the world canvas, hidden to begin with. Without a template the
// worker gets none, and AddLittleGuySlot carries on with the rest of the row.
void Manager::MakeLittleGuyLabel(LittleGuy& guy) {
    if (!littleGuyLabelTemplate.IsValid()) return;
    SceneObject& ob = scene().Instantiate(littleGuyLabelTemplate, worldSpaceCanvas.Get());
    HighlightObject label;
    label.obj = Ref<SceneObject>(ob);
    label.guyRef = Ref<LittleGuy>(guy);
    if (SceneObject* name = ob.FindChild("NameText")) label.nameText = Ref<engine::RichText>(name->GetComponent<engine::RichText>());
    if (SceneObject* task = ob.FindChild("TaskText")) label.taskText = Ref<engine::RichText>(task->GetComponent<engine::RichText>());
    // A typed name is never read as markup.
    if (engine::RichText* name = label.nameText.Get()) name->SetRichText(false);
    // The worker and the list each get a copy of the struct. Both copies point to the same scene
    // objects, but a field changed in one later does not show in the other.
    guy.highlightObject = label;
    highlightObjects.push_back(label);
    ob.SetActive(false);
}

// Places a row and sets the scroll range as if it were the last one, so callers laying out several
// rows must go in rising order. Index 4 gives y = -317 - 800 = -1117 and a range of 800 - 283 =
// 517. A null rect still updates the range.
void Manager::SortLittleGuySlots(RectTransform* rect, int index) {
    if (rect) rect->SetAnchoredPosition(Vec2(kRowX, kRowTop - kRowStep * static_cast<float>(index)));
    if (!littleGuyMenuScrollbar.scrollbar) littleGuyMenuScrollbar.scrollbar = littleGuyMenuScrollSet;
    littleGuyMenuScrollbar.minHeight = 0.0f;
    littleGuyMenuScrollbar.maxHeight =
        index > kRowsInView ? kRowStep * static_cast<float>(index) - kScrollPastLastRow : kScrollShortList;
}

// Makes at most one tab per kind, so AddLittleGuySlot can call it for each new worker. Undefined
// and Starter get no tab. The icon takes its colour from the first worker of the kind, since later
// ones return early.
void Manager::LGH_SetupTab(GuyType type, LittleGuy& guy) {
    if (type == GuyType::Undefined || type == GuyType::Starter) return;
    if (std::any_of(lgh_guyTabs.begin(), lgh_guyTabs.end(), [type](const LittleGuyTab& t) { return t.type == type; }))
        return;
    if (!lgh_tabWithin.IsValid()) return;
    SceneObject& tab = scene().Instantiate(lgh_tabWithin, lgh_tabBar ? &lgh_tabBar->object() : nullptr);
    if (SceneObject* label = tab.FindChild("LabelText")) {
        if (auto* translator = label->GetComponent<Translator>()) {
            translator->storeBaseKey = TypeKey(kGuyLabelKey, type);
            translator->ReloadKey();
        }
    }
    if (SceneObject* iconOb = tab.FindChild("GuyIcon")) {
        if (auto* icon = iconOb->GetComponent<engine::Image>()) icon->SetColor(SpriteColour(guy));
    }
    if (auto* button = tab.GetComponentInChildren<engine::Button>(true)) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = Ref<Manager>(this), type] {
            if (Manager* mm = self.Get()) mm->LGH_SortLittleGuys(static_cast<int>(type));
        });
        if (auto* hover = button->object().GetComponent<ButtonHover>()) {
            if (auto* translator = hover->object().GetComponent<Translator>()) {
                translator->storeBaseKey = TypeKey(kGuySortKey, type);
                translator->ReloadKey();
            }
        }
    }
    lgh_guyTabs.push_back(LittleGuyTab{Ref<SceneObject>(tab), type});
    LGH_SortTab();
}

// Gives each tab an equal share of the bar and centres it there, with positions counted from the
// bar's middle. Four tabs on a bar 1000 wide have a share of 250 and a width of 230, with centres
// at -375, -125, 125 and 375.
void Manager::LGH_SortTab() {
    const RectTransform* bar = lgh_tabBar.Get();
    if (!bar || lgh_guyTabs.empty()) return;
    const float w = bar->rect().width;
    const float share = w / static_cast<float>(lgh_guyTabs.size());
    const float width = engine::Mathf::Clamp(share - kTabGap, kTabMinWidth, kTabMaxWidth);
    for (std::size_t i = 0; i < lgh_guyTabs.size(); ++i) {
        SceneObject* tab = lgh_guyTabs[i].tabRef.Get();
        RectTransform* r = tab ? RectTransform::AsRectTransform(tab->transform()) : nullptr;
        if (!r) continue;
        r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
        r->SetAnchoredPosition(Vec2(share / 2.0f + share * static_cast<float>(i) - w / 2.0f, 0.0f));
    }
}

// Switches the list to one kind. It stores the kind for FocusAll and for the next
// AddLittleGuySlot, recolours the tabs, then shows the matching rows and hides the rest.
void Manager::LGH_SortLittleGuys(int type) {
    const GuyType t = static_cast<GuyType>(type);
    lgh_currentSortGuyType = t;
    const engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    for (const LittleGuyTab& tab : lgh_guyTabs) {
        SceneObject* ob = tab.tabRef.Get();
        if (!ob) continue;
        const bool selected = tab.type == t;
        if (auto* image = ob->GetComponent<engine::Image>()) image->SetColor(selected ? selectedTabColor : unselectedTabColor);
        if (SceneObject* label = ob->FindChild("LabelText")) {
            if (auto* text = label->GetComponent<engine::RichText>()) text->SetColor(selected ? ui_shadowColor : white);
        }
    }
    // Counts shown rows alone, so hidden ones leave no gap: with kinds A, B, A and tab A the rows
    // land at 0 and 1. Rising order also leaves the scroll range set for the last shown row.
    int next = 0;
    for (const LittleGuySlots& slot : littleGuySlots) {
        SceneObject* row = slot.slotRef.Get();
        const LittleGuy* guy = slot.guyRef.Get();
        if (!row || !guy) continue;
        const bool shown = Shows(t, *guy);
        row->SetActive(shown);
        if (shown) SortLittleGuySlots(RectTransform::AsRectTransform(row->transform()), next++);
    }
    LGH_CheckButtonStuff(t);
    ResetActiveScrollbar();
}

// Tells for carry, harvest, plant and water, in that order, whether all workers of the kind have
// the focus on. One worker without it makes the answer false; with no workers all four stay true.
// It is more than a query: it also overwrites the master flags, pictures and hover texts.
std::array<bool, 4> Manager::LGH_CheckButtonStuff(GuyType type) {
    std::array<bool, 4> all{true, true, true, true};
    for (const Ref<LittleGuy>& ref : littleGuys) {
        const LittleGuy* guy = ref.Get();
        if (!guy || !Shows(type, *guy)) continue;
        all[0] = all[0] && guy->focus_Carry;
        all[1] = all[1] && guy->focus_Harvest;
        all[2] = all[2] && guy->focus_Plant;
        all[3] = all[3] && guy->focus_Water;
    }
    const std::string name =
        type == GuyType::Undefined || type == GuyType::Starter ? std::string("All") : std::string(GuyTypeName(type));
    const std::array<std::pair<engine::Image*, const char*>, 4> toggles = {{
        {lgh_guyfocusCarry.Get(), " Focus Carry"},
        {lgh_guyfocusHarvest.Get(), " Focus Harvest"},
        {lgh_guyfocusPlant.Get(), " Focus Plant"},
        {lgh_guyfocusWater.Get(), " Focus Water"},
    }};
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        engine::Image* image = toggles[i].first;
        if (!image) continue;
        image->SetSprite(focusButtonCheckBoxes[all[i] ? 1 : 0]);
        if (auto* hover = image->object().GetComponent<ButtonHover>()) hover->hoverText = "Set " + name + toggles[i].second;
    }
    lgh_focusCarry = all[0];
    lgh_focusHarvest = all[1];
    lgh_focusPlant = all[2];
    lgh_focusWater = all[3];
    dp_set = false;
    return all;
}

namespace {

// One master toggle: the flag flipped and given to every worker of the shown tab.
void FocusAll(Manager& m, bool& master, bool LittleGuy::*focus, engine::Image* picture, const char* log) {
    // Flips the value last left by LGH_CheckButtonStuff or an earlier click. If two of three
    // workers carry, the flag is false, so the first click turns all three on and the next turns
    // all three off.
    master = !master;
    for (const Ref<LittleGuy>& ref : m.littleGuys) {
        LittleGuy* guy = ref.Get();
        // The flag is written directly, not through SetFocus, so the row boxes do not change with
        // it; the call at the end redraws them.
        if (guy && Shows(m.lgh_currentSortGuyType, *guy)) guy->*focus = master;
    }
    if (picture) picture->SetSprite(m.focusButtonCheckBoxes[master ? 1 : 0]);
    engine::Log::Warning(log);
    m.CheckLittleGuySlotButtons();
}

}  // namespace

void Manager::LGH_FocusCarry() {
    FocusAll(*this, lgh_focusCarry, &LittleGuy::focus_Carry, lgh_guyfocusCarry.Get(), "Focus Carry, toggled");
}
void Manager::LGH_FocusHarvest() {
    FocusAll(*this, lgh_focusHarvest, &LittleGuy::focus_Harvest, lgh_guyfocusHarvest.Get(), "Focus Harvest, toggled");
}
void Manager::LGH_FocusPlant() {
    FocusAll(*this, lgh_focusPlant, &LittleGuy::focus_Plant, lgh_guyfocusPlant.Get(), "Focus Plant, toggled");
}
void Manager::LGH_FocusWater() {
    FocusAll(*this, lgh_focusWater, &LittleGuy::focus_Water, lgh_guyfocusWater.Get(), "Focus Water, toggled");
}

// Redraws the boxes of hidden rows as well, because switching tabs shows rows without redrawing
// them. bind is false, which keeps the listeners made in AddLittleGuySlot.
void Manager::CheckLittleGuySlotButtons() {
    for (const LittleGuySlots& slot : littleGuySlots) {
        SceneObject* row = slot.slotRef.Get();
        LittleGuy* guy = slot.guyRef.Get();
        if (!row || !guy) continue;
        if (auto* handler = row->GetComponent<LittleGuySlotHandler>()) ShowFocusButtons(*this, *handler, *guy, false);
    }
}

// Counts the Refs that still lead to a worker, so entries of workers that are gone do not raise
// the number.
void Manager::LGH_SetGuyAmountText() {
    engine::RichText* text = lgh_guyAmountText.Get();
    if (!text) return;
    const auto n = std::count_if(littleGuys.begin(), littleGuys.end(), [](const Ref<LittleGuy>& g) { return g.Get() != nullptr; });
    text->SetText(std::to_string(n));
}
