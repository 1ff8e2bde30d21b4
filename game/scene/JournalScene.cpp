/*
 * Builds the journal window's tabs and pages and hands their parts to the Journal, which keeps
 * them as Refs. BuildJournalWindow makes four tab buttons, then a page for each through MakePage;
 * the page functions fill these with tiles, pictures and detail lines. TabFor then joins each
 * button to its page, scrolled content and scroll bar as one entry of journal->tabs. The
 * achievement page is the exception: its tiles already exist in an older holder, so they are moved
 * into the new page, and the emptied holder is destroyed last.
 */
#include "game/scene/JournalScene.h"

#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Journal.h"
#include "game/interface/JournalPageClip.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/AchievementStat.h"
#include "game/shared/Item.h"
#include "game/shared/LittleGuyRequirements.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kInk(0.118f, 0.086f, 0.149f, 1.0f);
const Color kShadow(0.118f, 0.086f, 0.149f, 0.45f);
const Color kMuchDarker(0.45f, 0.42f, 0.40f, 1.0f);
const Vec2 kPageSize(1240.0f, 700.0f);
const Vec2 kPlantTileSize(200.0f, 150.0f);
const Vec2 kWorkerTileSize(220.0f, 140.0f);
// The grids stand in the left part of a page, the details in the right.
const Vec2 kGridCentre(-230.0f, -20.0f);
constexpr float kDetailsX = 400.0f;

// A null sprite leaves the image without a picture, for places whose art depends on what is shown
// later.
engine::Image& Picture(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite) {
    auto& image = UiRect(parent, name, at, size).object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

// A label with a key gets a Translator that supplies its text. With a null key it has none, so
// other code must write the text or add a Translator itself.
engine::RichText& Label(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, float fontSize, const char* key,
                        engine::TextAlignment alignment = engine::TextAlignment::Center) {
    engine::RichText& text = UiText(parent, name, at, size, fontSize, kInk, alignment);
    if (key) text.object().AddComponent<Translator>().storeBaseKey = key;
    return text;
}

RectTransform& RectOf(engine::Component& c) { return static_cast<RectTransform&>(c.transform()); }

// A page: its holder, the scrolled content at the holder's origin (the wheel moves it from
// there), and the bar beside it.
struct Page {
    SceneObject* page = nullptr;
    SceneObject* viewport = nullptr;
    engine::Transform* content = nullptr;
    engine::Scrollbar* bar = nullptr;
};

// Viewport and content have zero size: they are only origins that children are placed from, and
// nothing here limits what shows. Pages that need a limit get it from Clip. The track's centre
// lies at 1240 / 2 - 16 = 604, just inside the page's right edge at 620, and its height is 700 -
// 40 = 660.
Page MakePage(SceneObject& window, const char* name, Vec2 viewportAt, Manager& m) {
    Page p;
    p.page = &UiRect(window, name, Vec2(0.0f, -50.0f), kPageSize).object();
    p.viewport = &UiRect(*p.page, "Viewport", viewportAt, Vec2(0.0f, 0.0f)).object();
    p.content = &UiRect(*p.viewport, "Content", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f));
    engine::Image& track = Picture(*p.page, "Scrollbar", Vec2(kPageSize.x * 0.5f - 16.0f, 0.0f), Vec2(20.0f, kPageSize.y - 40.0f),
                                   "journal_scrollTrack");
    auto& bar = track.object().AddComponent<engine::Scrollbar>();
    bar.SetDirection(engine::ScrollbarDirection::TopToBottom);
    bar.SetSize(0.25f);
    engine::Image& handle = Picture(track.object(), "Handle", Vec2(0.0f, 0.0f), Vec2(20.0f, 110.0f), "journal_scrollHandle");
    bar.SetHandleRect(&RectOf(handle));
    // Bound by name, so the string must match the Manager's handler.
    bar.onValueChanged.AddPersistentListener(m, "ScrollMenu");
    p.bar = &bar;
    return p;
}

// The band of tile middles a page shows, in its viewport's units: clear of the tabs above and
// of the window's lower edge.
void Clip(SceneObject& viewport, engine::Transform& content, float top, float bottom) {
    // Top and bottom are measured from the viewport's origin, not the page's. A viewport at y =
    // -20 with limits 300 and -280 therefore shows the band from 280 to -300 on the page.
    auto& clip = viewport.AddComponent<JournalPageClip>();
    clip.content = Ref<engine::Transform>(content);
    clip.top = top;
    clip.bottom = bottom;
}

// Copies the page's pointers into Refs and dereferences them unchecked, so the page must come from
// MakePage, which sets them all.
Journal::JournalTab TabFor(Journal::tabNames name, SceneObject& tab, const Page& page) {
    Journal::JournalTab t;
    t.tabName = name;
    t.tabObj = Ref<SceneObject>(tab);
    t.mainObj = Ref<SceneObject>(*page.page);
    t.scrollableRect = Ref<engine::Transform>(*page.content);
    t.scrollBar.scrollbar = Ref<engine::Scrollbar>(*page.bar);
    return t;
}

// The crop tile: a button with its background image, the crop's icon as first child, and the
// crop's name as its hover text.
engine::Template PlantTileTemplate() {
    // Sizes and sprites are fixed here, but the icon's picture and the hover text's key stay unset
    // because they differ from crop to crop.
    return engine::Template::WithTransform<RectTransform>("PlantTile", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(kPlantTileSize);
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("journal_tile"));
        Picture(root, "Icon", Vec2(0.0f, 0.0f), Vec2(110.0f, 110.0f), nullptr).SetPreserveAspect(true);
        root.AddComponent<engine::Button>();
        auto& hover = root.AddComponent<ButtonHover>();
        auto& name = root.AddComponent<Translator>();
        name.onlyHover = true;
        name.ignore = true;
        name.hover = Ref<ButtonHover>(hover);
    });
}

// Three detail lines under a large picture.
std::vector<Ref<engine::RichText>> Details(SceneObject& page, const char* prefix) {
    // The lines stand 60 apart, at y = -10, -70 and -130, and the first is larger. Callers rely on
    // index 0 existing, since they put the name's Translator on it.
    std::vector<Ref<engine::RichText>> lines;
    const float sizes[] = {40.0f, 30.0f, 30.0f};
    for (int i = 0; i < 3; ++i) {
        engine::RichText& line = Label(page, std::string(prefix) + std::to_string(i), Vec2(kDetailsX, -10.0f - 60.0f * i),
                                       Vec2(420.0f, 50.0f), sizes[i], nullptr);
        lines.emplace_back(line);
    }
    return lines;
}

// The click passes the tab's own object to SelectTab, the same object TabFor stores as tabObj.
// Both are captured as Refs, so a click after the Journal is gone does nothing.
SceneObject& Tab(SceneObject& list, const char* name, float x, const char* key, Journal& journal) {
    engine::Image& image = Picture(list, name, Vec2(x, 0.0f), Vec2(270.0f, 66.0f), "journal_tab");
    SceneObject& tab = image.object();
    Label(tab, "Label", Vec2(0.0f, 0.0f), Vec2(250.0f, 56.0f), 30.0f, key);
    tab.AddComponent<engine::Button>().onClick.AddListener([j = Ref<Journal>(journal), t = Ref<SceneObject>(tab)] {
        if (Journal* self = j.Get()) self->SelectTab(t.Get());
    });
    return tab;
}

void PlantPage(Journal& journal, const Page& page) {
    journal.scrollableRect = Ref<engine::Transform>(page.viewport->transform());
    journal.plantButton = PlantTileTemplate();
    // The shadow draws under the tiles, which are made after it.
    engine::Image& shadow = Picture(page.content->object(), "PlantShadow", Vec2(0.0f, 0.0f),
                                    kPlantTileSize, "journal_tileShadow");
    shadow.SetColor(kShadow);
    shadow.SetRaycastTarget(false);
    journal.plantShadowRect = Ref<engine::Transform>(shadow.transform());
    engine::Image& picture = Picture(*page.page, "PlantPicture", Vec2(kDetailsX, 170.0f), Vec2(200.0f, 200.0f), nullptr);
    picture.SetPreserveAspect(true);
    journal.plantSprite = Ref<engine::Image>(picture);
    journal.sideDetails = Details(*page.page, "PlantDetail");
    // The detail lines are made with a null key and so carry no Translator yet; the name line gets
    // its only one here.
    journal.plantNameDisplay = Ref<Translator>(journal.sideDetails[0]->object().AddComponent<Translator>());
    journal.plantNameDisplay->ignore = true;

    RectTransform& holder = UiRect(*page.page, "PlantProgress", Vec2(kDetailsX, -280.0f), Vec2(400.0f, 32.0f));
    holder.object().AddComponent<ButtonHover>();
    holder.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_achievementBarBack"));
    auto& slider = holder.object().CreateChild<RectTransform>("Slider").AddComponent<engine::Slider>();
    RectOf(slider).SetSizeDelta(Vec2(400.0f, 32.0f));
    // The bar only displays progress, so the player must not be able to drag it.
    slider.SetInteractable(false);
    engine::Image& fill = Picture(slider.object(), "Fill", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), "ui_achievementBarFill");
    RectTransform& fillRect = RectOf(fill);
    // The anchors stretch the fill over the slider, and the offsets then pull each side in by 4,
    // so a 400 × 32 slider leaves 392 × 24 for it. Anchors come first because offsets are measured
    // from them.
    fillRect.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    fillRect.SetOffsetMin(Vec2(4.0f, 4.0f));
    fillRect.SetOffsetMax(Vec2(-4.0f, -4.0f));
    slider.SetFillRect(&fillRect);
    journal.progressSlider = Ref<engine::Slider>(slider);
    journal.blankPlant = SpriteNamed("journal_blankPlant");
    Clip(*page.viewport, *page.content, 300.0f, -280.0f);
}

void WorkerPage(engine::Scene& scene, Journal& journal, const Page& page) {
    SceneObject& content = page.content->object();
    engine::Image& shadow = Picture(content, "WorkerShadow", Vec2(0.0f, 0.0f), kWorkerTileSize, "journal_tileShadow");
    shadow.SetColor(kShadow);
    shadow.SetRaycastTarget(false);
    journal.guyShadowRect = Ref<engine::Transform>(shadow.transform());
    // The first tile stands for the first worker kind; the others are copies of it.
    engine::Image& tile = Picture(content, "WorkerTile", Vec2(-245.0f, 171.0f), kWorkerTileSize, "journal_tile");
    tile.object().AddComponent<engine::Button>();
    engine::Image& worker = Picture(tile.object(), "Worker", Vec2(0.0f, 0.0f), Vec2(96.0f, 96.0f), "Worker_Idle0_0");
    worker.SetPreserveAspect(true);
    const SaveManager* save = scene.FindFirst<SaveManager>(true);
    // No save manager, an empty list and a null first entry all end as null here. The tile is
    // still made then, with its colour unchanged and its kind set to GuyType::Undefined.
    const LittleGuyRequirements* first = save && !save->allLittleGuyTypes.empty() ? save->allLittleGuyTypes.front() : nullptr;
    if (first) worker.SetColor(first->littleGuyColor);
    journal.guySelectorObs.push_back({first, first ? first->littleGuyType : GuyType::Undefined, Ref<engine::Transform>(tile.transform())});

    engine::Image& picture = Picture(*page.page, "WorkerPicture", Vec2(kDetailsX, 170.0f), Vec2(200.0f, 200.0f), nullptr);
    picture.SetPreserveAspect(true);
    journal.guySprite = Ref<engine::Image>(picture);
    journal.guySideDetails = Details(*page.page, "WorkerDetail");
    journal.guyNameDisplay = Ref<Translator>(journal.guySideDetails[0]->object().AddComponent<Translator>());
    journal.guyNameDisplay->ignore = true;
    Clip(*page.viewport, *page.content, 300.0f, -280.0f);
}

// Adopts the existing tiles in place of the content MakePage made, which stays empty. With no
// tiles the page gets no highlight or clip, and the overall progress bar is moved only if the old
// window has one.
void AchievementPage(Journal& journal, const Page& page, SceneObject* oldWindow) {
    // The tiles' parent built with the goals becomes this page's content.
    if (engine::Transform* tiles = journal.achievementParent.Get()) {
        SceneObject& holder = tiles->object();
        holder.SetParent(page.viewport, false);
        // Content rests at the viewport's origin, so the position the tiles had in their old
        // holder is dropped.
        holder.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
        // The highlight is the tiles' sibling: an expanded card and it go last to draw on top.
        engine::Image& highlight = Picture(holder, "Highlight", Vec2(0.0f, 0.0f), Vec2(140.0f, 140.0f), "journal_highlight");
        highlight.SetRaycastTarget(false);
        journal.background = Ref<RectTransform>(RectOf(highlight));
        Clip(*page.viewport, holder.transform(), 260.0f, -260.0f);
    }
    if (oldWindow) {
        if (SceneObject* overall = oldWindow->FindChild("AchievementProgress")) {
            overall->SetParent(page.page, false);
            static_cast<RectTransform&>(overall->transform()).SetAnchoredPosition(Vec2(0.0f, 320.0f));
        }
    }
}

Page StatsPage(Journal& journal, SceneObject& window, Manager& m) {
    Page p = MakePage(window, "StatsPage", Vec2(0.0f, 0.0f), m);
    // A label and a value text per statistic line; the values are the ones the statistics fill.
    journal.allStatPanels.clear();
    // Each number from 0 up to the count is cast to a statistic, so the enum's values must run
    // without gaps from 0.
    for (int s = 0; s < kAchievementStatCount; ++s) {
        const auto stat = static_cast<AchievementStat>(s);
        const std::string key = "ui.journal.stat." + engine::ToLowerInvariant(AchievementStatName(stat));
        // Rows go down in steps of 45: y is 300 for the first, 255 for the second, 210 for the
        // third. Labels end at x = 160 and values start at 220, which leaves a gutter of 60.
        const float y = 300.0f - 45.0f * static_cast<float>(s);
        Label(p.content->object(), "StatLabel" + std::to_string(s), Vec2(-120.0f, y), Vec2(560.0f, 40.0f), 28.0f, key.c_str(),
              engine::TextAlignment::Right);
        engine::RichText& value = Label(p.content->object(), "Stat" + std::to_string(s), Vec2(400.0f, y), Vec2(360.0f, 40.0f),
                                        28.0f, nullptr, engine::TextAlignment::Left);
        journal.allStatPanels.push_back({Ref<engine::RichText>(value), stat});
    }
    return p;
}

}  // namespace

// Does nothing when the Journal or its panel is missing. The seeds are checked before the first
// object is made, so a seed without a crop throws while the scene is still unchanged.
void BuildJournalWindow(engine::Scene& scene, Manager& m) {
    Journal* journal = scene.FindFirst<Journal>(true);
    RectTransform* panel = m.journalMenuMain.Get();
    if (!journal || !panel) return;
    for (const Item* seed : journal->allPlantSeeds) {
        if (!seed || !seed->FirstLinkedPlant())
            throw std::runtime_error("BuildJournalWindow() : the journal's seed " + (seed ? seed->itemName : std::string("(none)")) +
                                     " has no crop");
    }
    m.ui_baseColor_MuchDarker = kMuchDarker;
    SceneObject& window = panel->object();
    // The pages built with the goals, in their own holder until now.
    SceneObject* oldWindow = nullptr;
    // The old holder has to be noted now: AchievementPage gives the tiles a new parent, and after
    // that it could no longer be found through them.
    if (engine::Transform* tiles = journal->achievementParent.Get()) oldWindow = tiles->object().parent();

    SceneObject& list = UiRect(window, "TabList", Vec2(-40.0f, 360.0f), Vec2(1140.0f, 70.0f)).object();
    SceneObject& plantTab = Tab(list, "PlantTab", -420.0f, "ui.journal.tab.plants", *journal);
    SceneObject& achievementTab = Tab(list, "AchievementTab", -140.0f, "ui.journal.tab.achievements", *journal);
    SceneObject& infoTab = Tab(list, "InfoTab", 140.0f, "ui.journal.tab.workers", *journal);
    SceneObject& statsTab = Tab(list, "StatsTab", 420.0f, "ui.journal.tab.stats", *journal);

    const Page plants = MakePage(window, "PlantPage", kGridCentre, m);
    PlantPage(*journal, plants);
    const Page achievements = MakePage(window, "AchievementPage", Vec2(0.0f, -40.0f), m);
    AchievementPage(*journal, achievements, oldWindow);
    const Page workers = MakePage(window, "InfoPage", kGridCentre, m);
    WorkerPage(scene, *journal, workers);
    const Page stats = StatsPage(*journal, window, m);

    journal->tabs.clear();
    journal->tabs.push_back(TabFor(Journal::tabNames::Plant, plantTab, plants));
    Journal::JournalTab achievementEntry = TabFor(Journal::tabNames::Achievement, achievementTab, achievements);
    // TabFor pointed this entry at the empty content from MakePage, so it is redirected to the
    // adopted tiles. Otherwise scrolling would move an empty object.
    if (journal->achievementParent) achievementEntry.scrollableRect = journal->achievementParent;
    journal->tabs.push_back(achievementEntry);
    journal->tabs.push_back(TabFor(Journal::tabNames::Info, infoTab, workers));
    journal->tabs.push_back(TabFor(Journal::tabNames::Stats, statsTab, stats));
    // Pages start inactive, so none shows until a tab's page is switched on.
    for (const Journal::JournalTab& tab : journal->tabs) tab.mainObj->SetActive(false);

    // This comes last because the tiles and the progress bar must have moved out first; whatever
    // is still inside goes with the holder.
    if (oldWindow) scene.Destroy(*oldWindow);
}
