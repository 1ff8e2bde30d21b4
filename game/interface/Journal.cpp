/*
 * Runs the player's journal: its tabs, a crop page, a worker page and a grid of achievement cards
 * that grow when clicked. StartStuff prepares the achievement and worker pages and then lets the
 * physics step run; CheckPlants builds the crop tiles when there are none. Each physics step
 * restores the shown page after an opening, keeps the selection shadow on its tile, slides the
 * achievement cards and advances the timers. A click starts a resizing coroutine, and the
 * coroutine and the sliding report through shared flags when the grid has settled.
 */
#include "game/interface/Journal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/shared/Achievement.h"
#include "game/shared/Item.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/shared/PlantData.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

engine::Ref<Journal> Journal::instance;
bool Journal::journalOpen = false;
bool Journal::achievementsOpen = false;

namespace {
constexpr float kCountedSecond = 1.0f;
constexpr float kCheckSeconds = 2.0f;
// Shortest gap between two refreshes of the stat page, which also need statWasAdjusted to be set.
constexpr float kStatPageSeconds = 0.2f;

// The crop grid: three columns 240 apart, rows 163 apart from the top.
constexpr int kPlantColumns = 3;
constexpr float kPlantColumnWidth = 240.0f;
constexpr float kPlantRowHeight = 163.0f;
constexpr int kPlantRowsShown = 3;
// The worker grid.
constexpr float kGuyColumnWidth = 250.5f;
constexpr float kGuyRowGap = 46.15f;
const Vec2 kGuyDefaultOrigin(-245.0f, 171.0f);
// The achievement grid: five columns 240 apart, rows 173.5 apart from y 231.
constexpr int kAchievementColumns = 5;
constexpr float kAchievementColumnWidth = 240.0f;
constexpr float kAchievementRowHeight = 173.5f;
constexpr float kAchievementTop = 231.0f;
// Taken off the height of the achievement rows to get how far that page scrolls.
constexpr float kAchievementVisible = 211.0f;
// An expanded card in an outer column moves inward so it stays on the page.
constexpr float kExpandedShift = 80.0f;
constexpr float kTileSpeed = 800.0f;
// A squared distance: a tile less than 0.00001 units from its place counts as standing there.
constexpr float kStillSquared = 1e-10f;
// The card's growth: 5000 units a second in 0.02 s steps.
constexpr float kSizeStep = 0.02f;
constexpr float kSizeSpeed = 5000.0f;
constexpr float kAlphaStep = 0.2f;
// Larger than the whole 0 to 1 alpha range, so the highlight gets its target alpha in a single
// pass.
constexpr float kHighlightAlphaStep = 100.0f;
const Vec2 kExpandedSize(300.0f, 313.5f);
const Vec2 kShrunkSize(140.0f, 140.0f);
constexpr float kHighlightGrow = 1.03f;
constexpr float kHighlightShrink = 0.95f;
constexpr float kHighlightDrop = 0.15f;
// The selection shadow sits a little below and larger than its tile.
constexpr float kShadowDrop = 0.2f;
constexpr float kShadowScale = 1.07f;
// A locked crop tile.
const engine::Color kLockedIcon(0.4f, 0.4f, 0.4f, 0.4f);
constexpr float kLockedIconScale = 0.85f;

// The translated text is a format string that receives two numbers, the crops the shop lists and
// the total of crop tiles.
constexpr const char* kProgressKey = "ui.journal.progress";

// Without a LanguageHandler the key itself serves as the text, so callers need no check of their
// own.
std::string Tr(std::string_view key) {
    const LanguageHandler* language = LanguageHandler::Instance();
    return language ? language->GetTranslation(key) : std::string(key);
}

engine::Image* ImageOf(engine::Transform* t) { return t ? t->object().GetComponent<engine::Image>() : nullptr; }

engine::Image* FirstChildImage(engine::Transform* t) {
    SceneObject* child = t ? t->object().FirstChild() : nullptr;
    return child ? child->GetComponent<engine::Image>() : nullptr;
}

// The static ref is tried first; when it is empty the current world's scene is searched. The
// result is null when there is no world either.
SaveManager* FindSave() {
    if (SaveManager* s = SaveManager::instance.Get()) return s;
    engine::World* w = engine::World::CurrentOrNull();
    return w ? w->scene().FindFirst<SaveManager>(true) : nullptr;
}

// Seeds are compared with Equals, not by address, and a null seed counts as not listed.
bool ShopLists(const Manager& m, const Item* seed) {
    return seed && std::any_of(m.availableItemsForShop.begin(), m.availableItemsForShop.end(),
                               [seed](const Item* i) { return seed->Equals(i); });
}

// The crop's picture: its own, else its main produce's, else none.
engine::SpritePtr CropPicture(const PlantData* crop) {
    if (!crop) return nullptr;
    if (crop->displaySprite) return crop->displaySprite;
    if (const Item* produce = crop->output_Main.get()) return produce->displaySprite;
    return nullptr;
}

// Throws where a seed has no crop, so callers never see null; both of them run it inside
// engine::Guard.
const PlantData& CropOf(const Item* seed) {
    const PlantData* crop = seed ? seed->FirstLinkedPlant() : nullptr;
    if (!crop) throw std::runtime_error("no crop for seed " + (seed ? seed->itemName : std::string("(none)")));
    return *crop;
}

// The Translator bound to a detail text: the scene's, else one added to the text on first use.
Translator* NameTranslator(engine::Ref<Translator>& display, const std::vector<engine::Ref<engine::RichText>>& details) {
    if (Translator* t = display.Get()) return t;
    engine::RichText* text = details.empty() ? nullptr : details[0].Get();
    if (!text) return nullptr;
    Translator* t = text->object().GetComponent<Translator>();
    if (!t) t = &text->object().AddComponent<Translator>();
    // Kept in the caller's ref, so later calls return at the first line without searching the text
    // object again.
    display = engine::Ref<Translator>(t);
    return t;
}

// Clearing ignore undoes the mark SelectPlant sets for a locked crop; without that the name would
// stay ignored after a move to an unlocked one. ReloadKey comes last, when both keys are in place.
// Callers pass an empty second key for a name of one part.
void Bind(Translator* t, std::string base, std::string second) {
    if (!t) return;
    t->ignore = false;
    t->storeBaseKey = std::move(base);
    t->partTwoKey = std::move(second);
    t->ReloadKey();
}

// Null text hides the line and leaves its old wording untouched. An index past the end or an empty
// ref is skipped, so a scene may provide fewer detail lines than the pages fill.
void ShowLine(const std::vector<engine::Ref<engine::RichText>>& details, std::size_t index, const std::string* text) {
    engine::RichText* line = index < details.size() ? details[index].Get() : nullptr;
    if (!line) return;
    if (text) line->SetText(*text);
    line->object().SetActive(text != nullptr);
}

}  // namespace

void Journal::OnCreated() { instance = engine::Ref<Journal>(this); }

void Journal::StartStuff() {
    if (RectTransform* highlight = background.Get()) {
        if (!backgroundImag) backgroundImag = engine::Ref<engine::Image>(highlight->object().GetComponent<engine::Image>());
        // The alpha set in the scene is remembered as the highlight's full strength. It has to be
        // read before the image is made transparent further down, because ExpandAchievement fades
        // the highlight in to this value.
        if (engine::Image* image = backgroundImag.Get()) backgroundTargetAlpha = image->color().a;
    }
    const auto records = engine::Content::Shared().LoadAll<Achievement>(Achievement::kFolder);
    achievementsToDisplay.assign(records.begin(), records.end());
    GenerateAchievements();
    GenerateFellasSection();
    // Asks for a first layout run with no card open: index -1 matches no tile, so each one heads
    // for its plain grid cell.
    achievementHovered = true;
    achievementHoveredIndex = -1;
    if (engine::Image* image = backgroundImag.Get()) {
        engine::Color c = image->color();
        c.a = 0.0f;
        image->SetColor(c);
    }
    // No tab is chosen yet; a physics step that finds the journal open then selects the first one.
    selectedTab = -1;
    // Set last, since the physics step does nothing until it is true.
    started = true;
}

// Only restoring the page depends on journalOpen. The shadow, the sliding cards and the timers go
// on while the journal is closed, but nothing runs and no time is counted before StartStuff or
// without a Manager.
void Journal::OnPhysicsStep() {
    if (!started) return;
    Manager* m = Manager::Find();
    if (!m) return;
    if (!journalOpen) {
        // Arms the restore below for the next opening.
        checkedScroll = false;
    } else if (selectedTab < 0) {
        if (!tabs.empty()) SelectTab(tabs.front().tabObj.Get());
    } else if (!checkedScroll && selectedTab < static_cast<int>(tabs.size())) {
        // Once per opening the page shown last comes back and takes the wheel.
        JournalTab& tab = tabs[static_cast<std::size_t>(selectedTab)];
        if (SceneObject* page = tab.mainObj.Get()) page->SetActive(true);
        // This is the address of an element inside tabs, so the vector must not grow or be
        // reordered while the Manager may still use it.
        m->activeScroll = &tab.scrollBar;
        m->activeMenu = tab.scrollableRect;
        checkedScroll = true;
    }
    // These numbers are positions in tabs, not tab names: the crop page has to stand first and the
    // worker page third for their shadows to follow.
    if (selectedTab == 0 || selectedTab == 2) MoveShadow(selectedTab);
    if (!achievementsGenerated) GenerateAchievements();
    if (achievementHovered) MoveAllAchievements();
    // Sliding stops only once both halves have reported: MoveAllAchievements that the tiles are
    // home and ExpandAchievement that the card has its size. Until then the tiles are moved on
    // every step.
    if (achievementMoved && achievementSized) {
        achievementHovered = false;
        achievementMoved = false;
        achievementSized = false;
    }

    // Timers add the physics step in single precision: a counted second is the 51st step.
    const float dt = engine::Time::delta();
    lifetime += dt;
    if (lifetime >= kCountedSecond) {
        // Starting again from zero drops whatever ran past the second. Subtracting the second
        // instead would carry the excess over and change which step gets counted.
        lifetime = 0.0f;
        UpAchievementStat(AchievementStat::lifetime, 1, false);
    }
    checkAchievementTime += dt;
    if (checkAchievementTime >= kCheckSeconds) {
        checkAchievementTime = 0.0f;
        CheckAchievements();
    }
    statCheckTimer += dt;
    if (statCheckTimer >= kStatPageSeconds) {
        // The interval restarts even when no stat has changed, so a later change waits at most
        // about one interval for the refresh.
        statCheckTimer = 0.0f;
        if (statWasAdjusted) CheckAllStatPanels();
    }
}

// ---------------------------------------------------------------- tabs

Journal::JournalTab* Journal::FindTab(tabNames name) {
    // Goes by tabName and returns the first match, or null when the scene has no such tab, which
    // callers check. The pointer leads into tabs and is valid only as long as that vector keeps
    // its elements in place.
    for (JournalTab& tab : tabs) {
        if (tab.tabName == name) return &tab;
    }
    return nullptr;
}

namespace {
void ColourTab(const Journal::JournalTab& tab, engine::Color button, engine::Color label) {
    SceneObject* ob = tab.tabObj.Get();
    if (!ob) return;
    if (engine::Image* image = ob->GetComponent<engine::Image>()) image->SetColor(button);
    // The label is looked for beneath the tab's first child only; a text placed under another
    // child keeps its colour.
    if (SceneObject* first = ob->FirstChild()) {
        if (auto* text = first->GetComponentInChildren<engine::RichText>(true)) text->SetColor(label);
    }
}
}  // namespace

void Journal::SelectTab(SceneObject* tab) {
    Manager* m = Manager::Find();
    if (!m) {
        engine::Log::Error("Manager Null on Journal Tab Select");
        return;
    }
    // A null argument is refused explicitly, because a tab whose own tabObj is empty would
    // otherwise compare equal to it. An object that is not a tab changes nothing.
    const auto chosen = std::find_if(tabs.begin(), tabs.end(), [tab](const JournalTab& t) { return tab && t.tabObj.Get() == tab; });
    if (chosen == tabs.end()) return;
    const int position = static_cast<int>(chosen - tabs.begin());
    ColourTab(*chosen, m->ui_baseColor, m->ui_shadowColor);
    if (SceneObject* page = chosen->mainObj.Get()) page->SetActive(true);
    m->activeScroll = &chosen->scrollBar;
    m->activeMenu = chosen->scrollableRect;
    achievementsOpen = chosen->tabName == tabNames::Achievement;
    selectedTab = position;
    // Position 2 is treated as the worker page, and showing it puts the selection back on the
    // first worker.
    if (position == 2 && !guySelectorObs.empty()) SelectInfo(guySelectorObs.front().requirementRef);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (static_cast<int>(i) == position) continue;
        // Reached when another tab than the achievement one is chosen: one extra pass over the
        // cards, which also recalculates the scroll limits of that page.
        if (tabs[i].tabName == tabNames::Achievement) MoveAllAchievements();
        ColourTab(tabs[i], m->ui_baseColor_Dark, engine::Color::white());
        if (SceneObject* page = tabs[i].mainObj.Get()) page->SetActive(false);
    }
}

// Takes over the tile's position, scale and rotation. The selection methods call it for an
// immediate move and the physics step repeats it, so the shadow keeps up with a tile that scrolls
// or changes scale. A tabPosition other than 0 means the worker page.
void Journal::MoveShadow(int tabPosition) {
    engine::Transform* tile = (tabPosition == 0 ? currentPlantSelected : currentGuySelected).Get();
    engine::Transform* shadow = (tabPosition == 0 ? plantShadowRect : guyShadowRect).Get();
    if (!tile || !shadow) return;
    shadow->SetPosition(tile->position() - Vec3(0.0f, kShadowDrop, 0.0f));
    shadow->SetLocalScale(tile->localScale() * kShadowScale);
    shadow->SetRotation(tile->rotation());
}

// ---------------------------------------------------------------- worker page

void Journal::GenerateFellasSection() {
    // The scene must supply the first entry: it stands for the first type and is also the template
    // for the copies.
    if (guySelectorObs.empty()) return;
    engine::Transform* first = guySelectorObs.front().tab.Get();
    if (!first) return;
    const SaveManager* save = FindSave();
    // Without a save manager the list is empty: no copies are made, but the template's own button
    // is still wired at the end.
    const std::vector<const LittleGuyRequirements*> types = save ? save->allLittleGuyTypes : std::vector<const LittleGuyRequirements*>{};
    const auto* firstRect = RectTransform::AsRectTransform(*first);
    const Vec2 origin = firstRect ? firstRect->anchoredPosition() : kGuyDefaultOrigin;
    const float templateHeight = firstRect ? firstRect->sizeDelta().y : 0.0f;
    SceneObject* parent = first->object().parent();
    for (std::size_t i = 1; i < types.size(); ++i) {
        const LittleGuyRequirements* type = types[i];
        // A null type gets no tile, yet its index is used up, so its cell in the grid stays empty.
        if (!type) continue;
        SceneObject& copy = scene().Instantiate(first->object(), parent);
        if (engine::Image* tint = FirstChildImage(&copy.transform())) tint->SetColor(type->littleGuyColor);
        const int n = static_cast<int>(i);
        if (auto* rect = RectTransform::AsRectTransform(copy.transform())) {
            const float h = rect->sizeDelta().y;
            // Three tiles to a row, counted from the template. Index 4 is column 1 of row 1: 250.5
            // to the right of the template, and one tile height plus 46.15 below it.
            rect->SetAnchoredPosition(Vec2(origin.x + static_cast<float>(n % 3) * kGuyColumnWidth,
                                           origin.y - (h + kGuyRowGap) * std::floor(static_cast<float>(n / 3))));
        }
        guySelectorObs.push_back({type, type->littleGuyType, engine::Ref<engine::Transform>(copy.transform())});
        if (auto* button = copy.GetComponent<engine::Button>()) {
            button->onClick.RemoveAllListeners();
            // The listener holds the raw record pointer, so the record has to live at least as
            // long as the button.
            button->onClick.AddListener([this, type] { SelectInfo(type); });
        }
    }
    const float n = static_cast<float>(std::max<std::size_t>(1, types.size()));
    if (JournalTab* info = FindTab(tabNames::Info)) {
        // The floor of 10 holds up to 20 types; 30 types give 15 steps.
        info->scrollBar.amountOfSteps = std::max(10.0f, n == 1.0f ? 2.0f : n * 0.5f);
        info->scrollBar.maxHeight = std::max(0.0f, std::ceil(origin.y + n * kGuyRowGap / 3.0f + templateHeight));
    }
    if (auto* button = first->object().GetComponent<engine::Button>()) {
        // Copied out of the entry so that the listener does not depend on the vector, whose
        // elements may move when it grows.
        const LittleGuyRequirements* type = guySelectorObs.front().requirementRef;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, type] { SelectInfo(type); });
    }
}

void Journal::SelectInfo(const LittleGuyRequirements* type) {
    Manager* m = Manager::Find();
    if (!type || !m) return;
    engine::Transform* chosen = nullptr;
    // The loop does not stop at a match, because the remaining tiles must lose their highlight. If
    // several tiles share the type they are all highlighted, but the first one becomes the
    // selection.
    for (const GuyInfo& guy : guySelectorObs) {
        engine::Image* image = ImageOf(guy.tab.Get());
        const bool match = guy.type == type->littleGuyType;
        if (match && !chosen) chosen = guy.tab.Get();
        if (image) image->SetColor(match ? m->ui_highlightedColor : m->ui_baseColor);
    }
    // With no tile for this type, the previous shadow, picture and details stay as they were.
    if (!chosen) return;
    currentGuySelected = engine::Ref<engine::Transform>(*chosen);
    MoveShadow(2);
    if (engine::Image* picture = guySprite.Get()) {
        if (const engine::Image* icon = FirstChildImage(chosen)) picture->SetSprite(icon->sprite());
        picture->SetColor(type->littleGuyColor);
    }
    // The type's name in lower case completes the key, so a new worker type needs its own
    // translation under ui.guylabel.
    Bind(NameTranslator(guyNameDisplay, guySideDetails),
         "ui.guylabel." + engine::ToLowerInvariant(GuyTypeName(type->littleGuyType)), std::string());
    const std::string carry = Tr("ui.journal.carryamount") + " " + std::to_string(type->carryAmount);
    ShowLine(guySideDetails, 1, &carry);
    // Shown at ten times the stored value: a walkSpeed of 0.25 reads as 2.5.
    const std::string speed = Tr("ui.journal.speed") + " " + engine::ShortestRoundTrip(type->walkSpeed * 10.0f);
    ShowLine(guySideDetails, 2, &speed);
}

// ---------------------------------------------------------------- crop page

void Journal::CheckPlants() {
    Manager* m = Manager::Find();
    if (!m) return;
    // As long as the list is empty each call tries again, so a build that found no scroll area or
    // no button template is made up for later.
    if (plantSelectorObs.empty()) GeneratePlantTabs();
    int count = 0;
    for (PlantInfo& info : plantSelectorObs) {
        if (ShopLists(*m, info.plant)) {
            // Counts what the shop lists now, not what was ever seen, so the progress can be lower
            // than the number of unlocked tiles.
            ++count;
            if (!info.unlocked) {
                info.unlocked = true;
                SetupPlantSelects(info);
            }
        } else if (info.unlocked) {
            // Once seen, a crop stays in the journal even when the shop no longer sells it.
            SetupPlantSelects(info);
        }
    }
    // The count is a total and goes in with true, unlike the lifetime second, which is passed as a
    // step of 1 with false.
    UpAchievementStat(AchievementStat::cropsUnlocked, count, true);
    const int total = static_cast<int>(plantSelectorObs.size());
    // Without tiles there is nothing to divide by and nothing to select.
    if (engine::Slider* slider = progressSlider.Get()) {
        slider->SetValueWithoutNotify(total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f);
        SceneObject* holder = slider->object().parent();
        if (ButtonHover* hover = holder ? holder->GetComponent<ButtonHover>() : nullptr)
            hover->hoverText = engine::Format(Tr(kProgressKey), count, total);
    }
    // While the journal is open, each call puts the selection back on the first tile.
    if (journalOpen && total > 0) SelectPlant(plantSelectorObs.front());
}

void Journal::GeneratePlantTabs() {
    engine::Transform* area = scrollableRect.Get();
    if (!area || !plantButton.IsValid()) return;
    Manager* m = Manager::Find();
    SceneObject* parent = area->object().FirstChild();
    if (!parent) parent = &area->object();
    int unlocked = 0;
    for (const Item* seed : allPlantSeeds) {
        SceneObject& tile = scene().Instantiate(plantButton, area->position(), engine::Quaternion::identity(), parent);
        auto* button = tile.GetComponent<engine::Button>();
        if (!button) {
            engine::Log::Error("GeneratePlantTabs() : the plant tile has no button");
            scene().Destroy(tile);
            // Ends the whole build and not just this tile: the tiles all come from the same
            // plantButton, so the next one would fail in the same way.
            return;
        }
        PlantInfo info;
        info.plant = seed;
        info.unlocked = m && ShopLists(*m, seed);
        info.tab = engine::Ref<engine::Transform>(tile.transform());
        if (info.unlocked) ++unlocked;
        // Runs before the entry is stored, so the Translator it caches in info is part of the copy
        // that goes into the list.
        SetupPlantSelects(info);
        // Read before push_back, so it is the position this entry is about to take. The listener
        // keeps the index and not a reference, because push_back may move the entries to new
        // memory.
        const std::size_t index = plantSelectorObs.size();
        button->onClick.AddListener([this, index] {
            if (index < plantSelectorObs.size()) SelectPlant(plantSelectorObs[index]);
        });
        plantSelectorObs.push_back(info);
    }
    UpAchievementStat(AchievementStat::cropsUnlocked, unlocked, true);
    SortPlantSelectors();
}

// Lays the tiles out in list order and never reorders the list itself. The click listeners depend
// on that, since each of them looks its crop up by index.
void Journal::SortPlantSelectors() {
    engine::Guard("SortPlantSelectors() : Error, ", [&] {
        const int n = static_cast<int>(plantSelectorObs.size());
        for (int i = 0; i < n; ++i) {
            engine::Transform& tab = engine::Deref(plantSelectorObs[static_cast<std::size_t>(i)].tab.Get(), "plant tile");
            // Tile 7 falls in column 1 of row 2: x is 240 - 240 = 0 and y is -326 + 163 = -163.
            tab.SetLocalPosition(Vec3(static_cast<float>(i % kPlantColumns) * kPlantColumnWidth - kPlantColumnWidth,
                                      static_cast<float>(i / kPlantColumns) * -kPlantRowHeight + kPlantRowHeight, 0.0f));
            tab.object().SetActive(true);
        }
        if (JournalTab* page = FindTab(tabNames::Plant)) {
            page->scrollBar.amountOfSteps = std::max(10.0f, static_cast<float>(n) * 0.5f);
            // Rounds up so that a partly filled row counts: 10 tiles make (10 + 2) / 3 = 4 rows,
            // one more than is shown, and the page scrolls by 163.
            const int rows = (n + kPlantColumns - 1) / kPlantColumns;
            // A page that fits on screen stays still.
            page->scrollBar.maxHeight = std::max(0.0f, static_cast<float>(rows - kPlantRowsShown) * kPlantRowHeight);
        }
    });
}

namespace {
// Used both when a tile is set up and when it loses the selection, so it returns to the colour it
// had before.
engine::Color TileColour(const Manager& m, bool unlocked) {
    return unlocked ? m.ui_baseColor : m.ui_baseColor_Dark * m.ui_shadowColor;
}
}  // namespace

void Journal::SetupPlantSelects(PlantInfo& info) {
    engine::Transform* tab = info.tab.Get();
    Manager* m = Manager::Find();
    if (!tab || !m) return;
    engine::Guard("SetupPlantSelects() : Error, ", [&] {
        // Looked up for a locked tile too, so a seed without a crop leaves by exception here,
        // before anything on the tile has been changed.
        const PlantData& crop = CropOf(info.plant);
        if (engine::Image* icon = FirstChildImage(tab)) {
            const engine::SpritePtr picture = CropPicture(&crop);
            // An unlocked crop that has no picture also shows the blank one, but in full colour
            // and at full size, which sets it apart from a locked crop.
            icon->SetSprite(info.unlocked ? (picture ? picture : blankPlant) : blankPlant);
            icon->SetColor(info.unlocked ? engine::Color::white() : kLockedIcon);
            const float scale = info.unlocked ? 1.0f : kLockedIconScale;
            icon->transform().SetLocalScale(Vec3(scale, scale, scale));
        }
        if (engine::Image* back = ImageOf(tab)) back->SetColor(TileColour(*m, info.unlocked));
        if (!info.translate) info.translate = engine::Ref<Translator>(tab->object().GetComponent<Translator>());
        if (Translator* t = info.translate.Get()) {
            t->twoPartPopup = true;
            if (info.unlocked) {
                Bind(t, LanguageHandler::GetCropNameID(crop.name), std::string());
            } else {
                Bind(t, "ui.journal.unknown.base", "ui.journal.unknown.secondary");
            }
        }
    });
}

// Finds the entry again by its tile ref and reads everything else from the stored entry, so the
// caller's info only has to name the right tile. If no tile matches, the tiles are recoloured as
// unselected and the details stay as they were.
void Journal::SelectPlant(const PlantInfo& info) {
    Manager* m = Manager::Find();
    if (!m) return;
    const PlantInfo* chosen = nullptr;
    for (const PlantInfo& p : plantSelectorObs) {
        engine::Image* image = ImageOf(p.tab.Get());
        const bool match = !chosen && p.tab == info.tab;
        if (match) chosen = &p;
        if (!image) continue;
        // A selected crop that is still locked gets the much darker colour in place of the
        // highlight.
        image->SetColor(match ? (p.unlocked ? m->ui_highlightedColor : m->ui_baseColor_MuchDarker) : TileColour(*m, p.unlocked));
    }
    if (!chosen) return;
    if (engine::Transform* tab = chosen->tab.Get()) currentPlantSelected = engine::Ref<engine::Transform>(*tab);
    MoveShadow(0);

    Translator* name = NameTranslator(plantNameDisplay, sideDetails);
    if (!chosen->unlocked) {
        if (engine::Image* picture = plantSprite.Get()) picture->SetSprite(NonUnlockedIcon);
        // The mark stays through a language change.
        if (name) name->ignore = true;
        const std::string unknown = "?";
        ShowLine(sideDetails, 0, &unknown);
        ShowLine(sideDetails, 1, nullptr);
        ShowLine(sideDetails, 2, nullptr);
        return;
    }
    engine::Guard("SelectPlant() : Error, ", [&] {
        const PlantData& crop = CropOf(chosen->plant);
        if (engine::Image* picture = plantSprite.Get()) {
            const engine::SpritePtr sprite = CropPicture(&crop);
            picture->SetSprite(sprite ? sprite : NonUnlockedIcon);
        }
        const std::string lowerName = engine::ToLowerInvariant(chosen->plant->itemName);
        // The name is tested in lower case, so an item called "Apple Sapling" qualifies if it is
        // also forPlanting, and its name gets "label.sapling" as a second part.
        const bool sapling = chosen->plant->forPlanting && lowerName.find("sapling") != std::string::npos;
        Bind(name, Manager::ReturnItemBaseName(chosen->plant), sapling ? "label.sapling" : std::string());
        // The wording of this line comes from its Translator, so here it only has to be made
        // visible.
        if (engine::RichText* first = sideDetails.empty() ? nullptr : sideDetails[0].Get()) first->object().SetActive(true);
        const std::string growth = Tr("ui.journal.growth") + Manager::TimeFromSeconds(crop.growthTimeInSeconds);
        ShowLine(sideDetails, 1, &growth);
        std::string regrowths = Tr("ui.journal.regrowths");
        // Endless regrowth takes precedence over a stage count. With neither, the label alone is
        // left in the string and the line is hidden below.
        if (crop.infiniteRegrow) {
            regrowths += Tr("ui.journal.infinite");
        } else if (crop.regrowthStages > 0) {
            regrowths += std::to_string(crop.regrowthStages);
        }
        ShowLine(sideDetails, 2, crop.regrowthStages > 0 || crop.infiniteRegrow ? &regrowths : nullptr);
    });
}

// ---------------------------------------------------------------- achievement grid

void Journal::MoveAllAchievements() {
    const int n = static_cast<int>(allAchievementButtons.size());
    // The longest way a tile may go in this pass. With a step of 0.02 s that is 16 units, so the
    // 80 unit shift of an outer card takes five passes.
    const float maxStep = kTileSpeed * engine::Time::delta();
    bool moved = false;
    for (int i = 0; i < n; ++i) {
        RectTransform* rect = allAchievementButtons[static_cast<std::size_t>(i)].rect.Get();
        if (!rect) continue;
        const int column = i % kAchievementColumns;
        // Columns are centred on x 0. Tile 7 is column 2 of row 1: x is 480 - 480 = 0 and y is 231
        // - 173.5 = 57.5.
        Vec3 home(static_cast<float>(column) * kAchievementColumnWidth - 2.0f * kAchievementColumnWidth,
                  static_cast<float>(i / kAchievementColumns) * -kAchievementRowHeight + kAchievementTop, 0.0f);
        const bool expanded = i == achievementHoveredIndex;
        if (expanded && column == 0) home.x += kExpandedShift;
        // Tile 4, for example, rests at x 480 and moves to 400 while it is open.
        if (expanded && column == kAchievementColumns - 1) home.x -= kExpandedShift;
        const Vec3 from = rect->localPosition();
        const Vec3 to = Vec3::MoveTowards(from, home, maxStep);
        rect->SetLocalPosition(to);
        // A pass in which no time went by moves nothing; a tile away from home is still on its
        // way, so such a pass never counts as the layout's end.
        if ((to - from).sqrMagnitude() >= kStillSquared || (home - to).sqrMagnitude() >= kStillSquared) moved = true;
        // Placed after the tile has moved, so the highlight uses the position of this pass and
        // does not trail one step behind.
        if (expanded) {
            if (RectTransform* highlight = background.Get())
                highlight->SetPosition(rect->position() - Vec3(0.0f, kHighlightDrop, 0.0f));
        }
    }
    if (JournalTab* page = FindTab(tabNames::Achievement)) {
        // Rows below the last one's: the grid's own reckoning, kept so the page scrolls as far.
        const int f = n == 0 ? 0 : static_cast<int>(std::ceil(static_cast<float>(n - 1) / kAchievementColumns));
        // With 12 tiles f is ceil(11 / 5) = 3 and the page scrolls 173.5 * 3 - 211 = 309.5. With
        // few tiles the result would be negative and is held at zero.
        page->scrollBar.maxHeight = std::max(0.0f, kAchievementRowHeight * static_cast<float>(f) - kAchievementVisible);
        page->scrollBar.amountOfSteps = n == 0 ? 10.0f : static_cast<float>(f);
    }
    if (!moved) {
        achievementMoved = true;
        // The first settled layout has no card being resized, so no coroutine would report a size.
        // Setting the flag here lets the physics step end that first run.
        if (!finishStart) {
            achievementSized = true;
            finishStart = true;
        }
    }
}

void Journal::ClickAchievement(RectTransform* tile) {
    if (!tile) return;
    // At most one card is open at a time, and achievementClicked refers to it; clicking it again
    // closes it.
    RectTransform* open = achievementClicked.Get();
    calledByClick = true;
    if (!open) {
        ExpandAchievementButton(tile);
        achievementClicked = engine::Ref<RectTransform>(*tile);
    } else if (open == tile) {
        DespandAchievementButton(tile);
        achievementClicked = {};
    } else {
        // The open card shrinks first, because starting a shrink sets achievementHoveredIndex to
        // -1. In the other order the new card's index would be wiped and it would lose the
        // highlight.
        DespandAchievementButton(open);
        // The call above has used up the flag; without setting it again StartSizing would return
        // at once and the new card would not grow.
        calledByClick = true;
        ExpandAchievementButton(tile);
        achievementClicked = engine::Ref<RectTransform>(*tile);
    }
}

namespace {
void StartSizing(Journal& journal, RectTransform* tile, bool shrink) {
    // calledByClick is a permit for one call: a call without it changes nothing, and it is cleared
    // as soon as it is used.
    if (!journal.calledByClick || !tile) return;
    journal.calledByClick = false;
    journal.achievementHovered = true;
    if (!shrink) {
        // The highlight goes to the end first and the tile after it, so that the tile and not the
        // highlight finishes as the last sibling. A shrinking tile keeps its place in the order.
        if (RectTransform* highlight = journal.background.Get()) highlight->object().SetAsLastSibling();
        tile->object().SetAsLastSibling();
    }
    const engine::Ref<RectTransform> ref(*tile);
    auto& running = journal.currentlyScalingAchievements;
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [&ref](Journal::AchievementScale& s) {
                                     // Entries of other tiles stay while they run. An earlier
                                     // routine of this same tile is stopped, since growing and
                                     // shrinking at once would pull its size both ways, and
                                     // finished entries are cleared out on the way.
                                     if (s.transform != ref && s.routine.IsRunning()) return false;
                                     s.routine.Stop();
                                     return true;
                                 }),
                  running.end());
    engine::RoutineHandle routine = journal.StartRoutine(journal.ExpandAchievement(ref, shrink));
    // A routine that is already over when StartRoutine returns is not recorded.
    if (routine.IsRunning()) running.push_back({ref, routine});
}
}  // namespace

void Journal::ExpandAchievementButton(RectTransform* tile) { StartSizing(*this, tile, false); }

void Journal::DespandAchievementButton(RectTransform* tile) { StartSizing(*this, tile, true); }

// The ref is passed by value because the coroutine outlives the call. It is resolved again after
// every wait, so the loop ends by itself when the tile is gone.
engine::Routine Journal::ExpandAchievement(engine::Ref<RectTransform> tile, bool shrink) {
    if (!tile) co_return;
    int index = -1;
    for (std::size_t i = 0; i < allAchievementButtons.size(); ++i) {
        if (allAchievementButtons[i].rect == tile) index = static_cast<int>(i);
    }
    achievementHoveredIndex = shrink ? -1 : index;
    // Keeps the physics step sliding the tiles until this routine, or a later one, reports its
    // size as reached.
    achievementSized = false;
    // 100 units a pass, measured along the change in both width and height together. From 140 by
    // 140 to 300 by 313.5 is about 236 units, so a card needs three passes.
    const float step = kSizeSpeed * kSizeStep;
    Vec2 target = shrink ? kShrunkSize : kExpandedSize;
    if (!shrink && index >= 0) {
        const AchieveHold& hold = allAchievementButtons[static_cast<std::size_t>(index)];
        if (hold.differentMaxSize) {
            // A value of -1 keeps the usual size for that axis alone: an expandedMaxSize of (-1,
            // 400) gives a card of 300 by 400.
            if (hold.expandedMaxSize.x != -1.0f) target.x = hold.expandedMaxSize.x;
            if (hold.expandedMaxSize.y != -1.0f) target.y = hold.expandedMaxSize.y;
        }
    }
    const float alphaTarget = shrink ? 0.0f : 1.0f;
    const float highlightAlpha = shrink ? 0.0f : backgroundTargetAlpha;
    // Around a full card of 300 the highlight is 309 wide and shows as a rim; at a shrunk tile of
    // 140 it is 133 and no longer reaches past the edge.
    const float highlightFactor = shrink ? kHighlightShrink : kHighlightGrow;
    const Vec2 highlightTarget = target * highlightFactor;
    while (RectTransform* rect = tile.Get()) {
        // The highlight is the expanded card's: a tile shrinking while another grows leaves it
        // alone, or the two would pull it to and fro for ever.
        const bool ownsHighlight = shrink ? achievementHoveredIndex == -1 : achievementHoveredIndex == index;
        RectTransform* highlight = ownsHighlight ? background.Get() : nullptr;
        const bool tileDone = rect->sizeDelta() == target;
        // Exact comparison works because MoveTowards ends on the target itself, and the
        // highlight's size is that same size times the same factor as in highlightTarget.
        const bool highlightDone = highlight && highlight->sizeDelta() == highlightTarget && highlight->localScale() == rect->localScale();
        if (tileDone && highlightDone) {
            achievementSized = true;
            co_return;
        }
        const Vec2 size = Vec2::MoveTowards(rect->sizeDelta(), target, step);
        rect->SetSizeDelta(size);
        if (engine::Image* child = FirstChildImage(rect)) {
            engine::Color c = child->color();
            c.a = engine::Mathf::MoveTowards(c.a, alphaTarget, kAlphaStep);
            child->SetColor(c);
        }
        if (!backgroundImag && highlight) backgroundImag = engine::Ref<engine::Image>(highlight->object().GetComponent<engine::Image>());
        if (engine::Image* image = highlight ? backgroundImag.Get() : nullptr) {
            engine::Color c = image->color();
            c.a = engine::Mathf::MoveTowards(c.a, highlightAlpha, kHighlightAlphaStep);
            image->SetColor(c);
        }
        if (highlight) {
            highlight->SetSizeDelta(size * highlightFactor);
            highlight->SetRotation(rect->rotation());
            // highlightDone compares this scale with the tile's, so without the copy a tile with a
            // different scale would keep the routine running.
            highlight->SetLocalScale(rect->localScale());
        } else if (tileDone) {
            // Without a highlight of its own the tile is done once it stands at its size.
            achievementSized = true;
            co_return;
        }
        co_await engine::Wait(kSizeStep);
    }
}
