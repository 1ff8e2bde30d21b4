#include "game/scene/FarmScene.h"
#include "game/scene/FarmCamera.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/scene/AreaToolsScene.h"
#include "game/scene/AnimalScene.h"
#include "game/scene/CreatureScene.h"
#include "game/scene/BuildingScene.h"
#include "game/scene/FarmContent.h"
#include "game/scene/FarmPointer.h"
#include "game/scene/CursorScene.h"
#include "game/scene/ShopScene.h"
#include "game/scene/ProgressScene.h"
#include "game/scene/SaveScene.h"
#include "game/scene/SettingsScene.h"
#include "game/scene/TutorialScene.h"
#include "game/scene/MainMenuScene.h"
#include "game/scene/InterfaceScene.h"
#include "game/scene/LayoutScene.h"
#include "game/scene/ReflectionScene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/content/Content.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/text/RichText.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/farm/Sign.h"
#include "game/interface/KeyBoardRebind.h"
#include "game/interface/BuildControlManager.h"
#include "game/interface/CursorHandler.h"
#include "game/interface/FontManager.h"
#include "game/interface/Journal.h"
#include "game/scene/JournalScene.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/OverFlag.h"
#include "game/interface/Translator.h"
#include "game/interface/PopupController.h"
#include "game/interface/TutorialHandler.h"
#include "game/save/HolderOfAllThingsGlorious.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveSystem.h"
#include "game/scene/WorkerLifeScene.h"
#include "game/scene/WorkerListScene.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/BuildingData.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/shared/Item.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"
#include "game/world/DayNightHandler.h"
#include "game/scene/WorldScene.h"
#include "game/world/PondDetailManager.h"
#include "game/world/RuleTileRecord.h"
#include "game/scene/PondScene.h"
#include "game/world/RiverDetailManager.h"
#include "game/scene/RiverScene.h"
#include "game/world/CreatureSearchManager.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

FarmLayout FarmLayout::Authored() {
    FarmLayout l;
    l.farm = {-20, -14, 40, 30};
    l.owned = {-6, -4, 12, 10};
    l.dirt = {-4, -2, 5, 4};
    l.watered = {-4, -2, 2, 2};
    l.pond = {2, 1, 3, 3};
    l.pondStartCell = {3, 2};
    l.riverRows = 3;
    l.menuForest = {-60, -6, 12, 12};
    l.storageCell = {3, -3};
    l.workerCells = {{-1, 3}, {1, 3}};
    l.cameraSize = 8.0f;
    // The grid's own edges, with the river rows below.
    l.cameraClampX = {-20.0f, 20.0f};
    l.cameraClampY = {-14.0f, 16.0f};
    l.riverHeight = 3;
    l.cameraMoveSpeed = 10.0f;
    return l;
}

FarmLayout FarmLayout::Tiny() {
    FarmLayout l;
    l.farm = {0, 0, 8, 6};
    l.owned = {1, 1, 6, 4};
    l.dirt = {2, 2, 2, 1};
    l.watered = {2, 2, 1, 1};
    l.pond = {5, 3, 1, 1};
    l.pondStartCell = {5, 3};
    l.riverRows = 1;
    l.menuForest = {-10, 0, 2, 2};
    l.storageCell = {5, 1};
    l.workerCells = {{3, 3}};
    l.cameraSize = 4.0f;
    // Wider than the few cells, so the starting view has room to pan every way.
    l.cameraClampX = {-6.0f, 14.0f};
    l.cameraClampY = {-2.0f, 9.0f};
    l.riverHeight = 1;
    l.cameraMoveSpeed = 2.0f;
    return l;
}

// The art when an atlas has it, else the registry's placeholder of that name (with its warning).
engine::SpritePtr SpriteNamed(const std::string& name) { return engine::SpriteRegistry::Global().GetSprite(name); }

RectTransform& UiRect(SceneObject& parent, const std::string& name, Vec2 anchored, Vec2 size) {
    SceneObject& ob = parent.CreateChild<RectTransform>(name);
    auto& rect = static_cast<RectTransform&>(ob.transform());
    rect.SetAnchoredPosition(anchored);
    rect.SetSizeDelta(size);
    return rect;
}

engine::RichText& UiText(SceneObject& parent, const std::string& name, Vec2 anchored, Vec2 size, float fontSize, Color colour,
                         engine::TextAlignment alignment) {
    auto& text = UiRect(parent, name, anchored, size).object().AddComponent<engine::RichText>();
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetAlignment(alignment);
    text.SetWordWrapping(false);
    text.SetSpriteSheet(engine::TextSpriteSheet::Default());
    return text;
}

void StretchyPicture(SceneObject& parent, const std::string& sprite, float cap, float pad) {
    SceneObject& ob = parent.CreateChild<RectTransform>(sprite);
    auto& whole = static_cast<RectTransform&>(ob.transform());
    whole.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    whole.SetSizeDelta(Vec2(2.0f * pad, 0.0f));
    whole.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    ob.SetAsFirstSibling();
    const auto piece = [&](const char* suffix) -> RectTransform& {
        RectTransform& r = UiRect(ob, suffix, Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f));
        r.object().AddComponent<engine::Image>().SetSprite(SpriteNamed(sprite + suffix));
        return r;
    };
    const std::pair<const char*, float> ends[] = {{"_L", 0.0f}, {"_R", 1.0f}};
    for (const auto& [suffix, side] : ends) {
        RectTransform& r = piece(suffix);
        r.SetAnchors(Vec2(side, 0.0f), Vec2(side, 1.0f));
        r.SetPivot(Vec2(side, 0.5f));
        r.SetSizeDelta(Vec2(cap, 0.0f));
        r.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    }
    RectTransform& r = piece("_M");
    r.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    r.SetOffsetMin(Vec2(cap, 0.0f));
    r.SetOffsetMax(Vec2(-cap, 0.0f));
}

engine::SceneObject& MiddleMenuParent(SceneObject& canvas, const Manager& m) {
    RectTransform* group = m.mm_FullGroupToMove.Get();
    return group ? group->object() : canvas;
}

Vec2 InMiddleMenu(const Manager& m, Vec2 canvasPosition) {
    return m.mm_FullGroupToMove ? canvasPosition - kMiddleMenuRest : canvasPosition;
}

namespace {

constexpr int kBuildingsLayer = 6;

// The farm's tiles: one object per name for the whole run (building records hold the same ones).
struct Tiles {
    std::shared_ptr<engine::TileBase> empty = BuildingCatalogue::Tile("farm_Empty");
    std::shared_ptr<engine::TileBase> unwatered = BuildingCatalogue::Tile("farm_Unwatered");
    std::shared_ptr<engine::TileBase> watered = BuildingCatalogue::Tile("farm_Watered");
    std::shared_ptr<engine::TileBase> forest = BuildingCatalogue::Tile("forest");
    std::shared_ptr<engine::TileBase> pond = BuildingCatalogue::Tile("pond");
    // ---- water: the pond's water picks its banks from its neighbours
    std::shared_ptr<engine::TileBase> pondWater = RuleTileRecord::Named("PondWater", "The farm scene's Water tilemap");
    // Marks the farm area for random points; never drawn, so it has no picture.
    std::shared_ptr<engine::TileBase> debug = BuildingCatalogue::Tile("debug");
};

engine::Tilemap& AddTilemap(SceneObject& grid, const char* name, int order) {
    SceneObject& ob = grid.CreateChild(name);
    auto& map = ob.AddComponent<engine::Tilemap>();
    auto& renderer = ob.AddComponent<engine::TilemapRenderer>();
    // Under everything that stands on the farm (plants, trees, buildings sort by height on Default).
    renderer.SetSortingLayerName("Ground");
    renderer.SetSortingOrder(order);
    return map;
}

void Fill(engine::Tilemap& map, const CellRect& r, const std::shared_ptr<engine::TileBase>& tile) {
    for (int x = r.x; x < r.x + r.width; ++x)
        for (int y = r.y; y < r.y + r.height; ++y) map.SetTile(engine::Vec3i(x, y, 0), tile);
}

void PaintFarm(const FarmLayout& l, const Tiles& tiles, Manager& m) {
    engine::Tilemap& farm = *m.farmTilemap;
    for (int x = l.farm.x; x < l.farm.x + l.farm.width; ++x) {
        for (int y = l.farm.y; y < l.farm.y + l.farm.height; ++y) {
            std::shared_ptr<engine::TileBase> tile = tiles.forest;
            if (l.owned.Contains(x, y)) {
                tile = tiles.empty;
                if (l.watered.Contains(x, y)) {
                    tile = tiles.watered;
                } else if (l.dirt.Contains(x, y)) {
                    tile = tiles.unwatered;
                } else if (l.pond.Contains(x, y)) {
                    tile = tiles.pond;
                }
            }
            farm.SetTile(engine::Vec3i(x, y, 0), tile);
        }
    }
    // The pond's water lies under its cells, as placed water's does.
    Fill(*m.waterTilemap, l.pond, tiles.pondWater);
    // ---- river: the flowing band runs along the bottom, under the grid, its bank on top.
    Fill(*m.riverTilemap, {l.farm.x, l.farm.y - l.riverRows, l.farm.width, l.riverRows}, RiverWaterTile());
    // ---- end river
    Fill(*m.mainMenuTilemap, l.menuForest, tiles.forest);
    // The farm area for random points; never drawn.
    Fill(*m.debugTilemap, l.farm, tiles.debug);
}

RectTransform& Ui(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size) { return UiRect(parent, name, anchored, size); }

engine::RichText& Label(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* text) {
    RectTransform& rect = Ui(parent, name, anchored, size);
    auto& label = rect.object().AddComponent<engine::RichText>();
    label.SetText(text);
    return label;
}

engine::Button& ButtonAt(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size) {
    RectTransform& rect = Ui(parent, name, anchored, size);
    auto& image = rect.object().AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(std::string("ui_") + name));
    return rect.object().AddComponent<engine::Button>();
}

RectTransform& RectOf(engine::Component& c) { return static_cast<RectTransform&>(c.transform()); }

// A notification card: its picture, title and count.
engine::Template PopupCardTemplate(const char* name) {
    return engine::Template::WithTransform<RectTransform>(name, [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(Vec2(340, 100));
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_popup"));
        Ui(root, "ItemSprite", Vec2(-120, 0), Vec2(80, 80)).object().AddComponent<engine::Image>();
        Label(root, "Title", Vec2(40, 15), Vec2(220, 40), "");
        Label(root, "Quantity", Vec2(40, -25), Vec2(220, 40), "");
    });
}

// The early notice: a greeting over the farm's top until the first click.
void BuildEarlyNotice(SceneObject& canvas, Manager& m) {
    RectTransform& notice = Ui(canvas, "EarlyPopup", Vec2(0, 330), Vec2(760, 180));
    StretchyPicture(notice.object(), "ui_earlyNotice", 40.0f, 0.0f);
    struct Line {
        const char* name;
        const char* key;
        float y;
        float size;
    };
    const Line lines[] = {{"Title", "ui.earlynotice.title", 34.0f, 40.0f}, {"Text", "ui.earlynotice.text", -30.0f, 30.0f}};
    for (const auto& [name, key, y, size] : lines) {
        engine::RichText& text = Label(notice.object(), name, Vec2(0, y), Vec2(680, 56), "");
        text.SetFontSize(size);
        text.SetColor(Color(0.118f, 0.086f, 0.149f, 1.0f));
        text.SetAlignment(engine::TextAlignment::Center);
        text.object().AddComponent<Translator>().storeBaseKey = key;
    }
    m.earlyPopupRect = Ref<RectTransform>(notice);
}

void BuildInterface(engine::Scene& scene, Manager& m) {
    SceneObject& canvasOb = scene.CreateObject<RectTransform>("Canvas");
    // In front of the main camera: a control's world point and a building's share one space, so
    // the description pop-up sides itself the same way for both.
    canvasOb.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::CameraSpace);
    auto& scaler = canvasOb.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Vec2(1920.0f, 1080.0f));
    scaler.SetMatchWidthOrHeight(0.5f);
    m.allMajorCanvasScalers.emplace_back(scaler);

    // The settings menu; the desktop-only window controls go on a touch build.
    RectTransform& settings = Ui(canvasOb, "SettingsMenu", Vec2(0, 0), Vec2(1300, 800));
    settings.object().SetActive(false);
    RectTransform& internal = Ui(settings.object(), "InternalSettings", Vec2(0, 0), Vec2(900, 600));
    m.internalSettingsMenuRect = Ref<RectTransform>(internal);
    for (const char* name : {"WindowedToggle", "FullScreenToggle", "TopMostToggle", "ResolutionDrag"}) {
        m.settingsThingsToDisable.emplace_back(Ui(internal.object(), name, Vec2(0, 0), Vec2(200, 40)).object());
    }
    m.eTextToReplace = Ref<engine::RichText>(Label(internal.object(), "SeedNextKeyText", Vec2(120, -200), Vec2(40, 40), "E"));
    m.qTextToReplace = Ref<engine::RichText>(Label(internal.object(), "SeedPreviousKeyText", Vec2(60, -200), Vec2(40, 40), "Q"));
    m.menuLanguageSelect = Ref<RectTransform>(Ui(canvasOb, "LanguageSelect", Vec2(800, 450), Vec2(120, 60)));
    // The language selector takes the pointer, so a press on it does not dismiss the early notice.
    m.menuLanguageSelect->object().AddComponent<engine::Image>().SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    m.menuLanguageSelect->object().AddComponent<OverFlag>();

    m.versionText = Ref<engine::RichText>(Label(settings.object(), "VersionText", Vec2(0, -380), Vec2(300, 30), ""));
    m.versionTextMainMenu = Ref<engine::RichText>(Label(canvasOb, "VersionTextMainMenu", Vec2(-850, -520), Vec2(300, 30), ""));

    // The interface's scale: the root canvas and the rectangle scaled in it.
    m.mainCanvasRect = Ref<RectTransform>(static_cast<RectTransform&>(canvasOb.transform()));
    m.scalableRect = Ref<RectTransform>(Ui(canvasOb, "ScalableUI", Vec2(0, 0), Vec2(1920, 1080)));

    // Middle menu: its holder and the group that slides and fades, at rest at (0, 103) (its
    // pieces are placed 103 lower, so they stand where the canvas would put them).
    RectTransform& middleHolder = Ui(canvasOb, "MiddleMenu", Vec2(0, 0), Vec2(0, 0));
    RectTransform& middleGroup = Ui(middleHolder.object(), "MiddleMenuGroup", kMiddleMenuRest, Vec2(0, 0));
    m.mm_FullGroupToMove = Ref<RectTransform>(middleGroup);
    m.middleMenuFade = Ref<engine::CanvasGroup>(middleGroup.object().AddComponent<engine::CanvasGroup>());
    m.visibilityButton = Ref<RectTransform>(RectOf(ButtonAt(canvasOb, "VisibilityButton", Vec2(-90, 103), Vec2(60, 60))));
    m.lockButton = Ref<RectTransform>(RectOf(ButtonAt(canvasOb, "LockButton", Vec2(90, 103), Vec2(60, 60))));
    // The side bar's edge: the side menus open from here (the shop window's left side), and
    // the middle menu counts as under them from 92 to its left.
    RectTransform& sideBar = Ui(canvasOb, "SideBarHolder", Vec2(-370, 0), Vec2(0, 0));
    RectTransform& buttonList = Ui(sideBar.object(), "ButtonList", Vec2(0, 0), Vec2(0, 0));
    m.buttonListObject = Ref<engine::Transform>(Ui(buttonList.object(), "ButtonListObject", Vec2(0, 0), Vec2(0, 0)));

    // Store controls.
    m.wishlistButton = Ref<engine::Button>(ButtonAt(canvasOb, "WishlistButton", Vec2(850, 480), Vec2(160, 50)));
    m.reviewButton = Ref<engine::Button>(ButtonAt(canvasOb, "ReviewButton", Vec2(850, 420), Vec2(160, 50)));

    // Splash, shop notification badge, interface scale, farm name.
    m.splashScreenHolder = Ref<SceneObject>(Ui(canvasOb, "SplashScreen", Vec2(0, 0), Vec2(1920, 1080)).object());
    m.splashScreenHolder->SetActive(false);
    RectTransform& badge = Ui(canvasOb, "NotificationParent", Vec2(880, -400), Vec2(40, 40));
    m.notificationParent = Ref<RectTransform>(badge);
    m.notificationText = Ref<engine::RichText>(Label(badge.object(), "NotificationText", Vec2(0, 0), Vec2(40, 40), "0"));
    m.notificationText->object().SetTag("NotificationText");
    badge.object().SetActive(false);

    RectTransform& sliderRect = Ui(internal.object(), "UiScaleSlider", Vec2(0, 100), Vec2(400, 30));
    m.Settings_UiScale = Ref<engine::Slider>(sliderRect.object().AddComponent<engine::Slider>());
    m.Settings_UiScale->SetMinValue(-0.03f);
    m.Settings_UiScale->SetMaxValue(0.095f);

    RectTransform& nameRect = Ui(canvasOb, "FarmNameField", Vec2(0, 500), Vec2(500, 60));
    auto& field = nameRect.object().AddComponent<engine::InputField>();
    field.SetTextComponent(&Label(nameRect.object(), "Text", Vec2(0, 0), Vec2(480, 50), ""));
    m.farmNameChanger = Ref<engine::InputField>(field);

    // Tool and menu buttons.
    engine::Button& animal = ButtonAt(canvasOb, "AnimalButton", Vec2(-880, -200), Vec2(80, 80));
    m.animalButton = Ref<engine::Image>(animal.object().GetComponent<engine::Image>());
    animal.object().SetActive(false);
    m.ap_areaPlantButton = Ref<engine::Button>(ButtonAt(canvasOb, "AreaPlantButton", Vec2(-880, -300), Vec2(80, 80)));

    // Notification cards: the area in the lower right and the two card templates.
    if (PopupController* popups = scene.FindFirst<PopupController>()) {
        RectTransform& area = Ui(canvasOb, "PopupArea", Vec2(760, -420), Vec2(360, 440));
        popups->popupUIParent = Ref<RectTransform>(area);
        popups->itemPopupTemplate = PopupCardTemplate("ItemPopup");
        popups->messagePopupTemplate = PopupCardTemplate("MessagePopup");
    }

    BuildEarlyNotice(canvasOb, m);
}

void BuildServices(engine::Scene& scene, const FarmSceneOptions& options, const std::shared_ptr<engine::TileBase>& forest,
                   const std::shared_ptr<engine::TileBase>& pond) {
    if (options.withSaveService) {
        // The key holder goes before the save system, which takes its key at creation.
        SceneObject& saveOb = scene.CreateObject("SaveManager");
        saveOb.AddComponent<HolderOfAllThingsGlorious>();
        saveOb.AddComponent<SaveSystem>();
        auto& save = saveOb.AddComponent<SaveManager>();
        save.forestTile = forest;
        save.pondTile = pond;
        using engine::KeyCode;
        const std::pair<SaveManager::HotKey*, KeyCode> keys[] = {
            {&save.key_journal, KeyCode::J},          {&save.key_inventory, KeyCode::I},
            {&save.key_littleGuy, KeyCode::G},        {&save.key_shop, KeyCode::B},
            {&save.key_animal, KeyCode::N},           {&save.key_axeTool, KeyCode::X},
            {&save.key_sickleTool, KeyCode::C},       {&save.key_plantingMethod, KeyCode::P},
            {&save.key_destructionMode, KeyCode::K},  {&save.key_buildingMode, KeyCode::M},
            {&save.key_quickSort0, KeyCode::Alpha1},  {&save.key_quickSort1, KeyCode::Alpha2},
            {&save.key_quickSort2, KeyCode::Alpha3},  {&save.key_sortVisibilityToggle, KeyCode::V},
            {&save.key_progressGoal, KeyCode::O},     {&save.key_adjustMode, KeyCode::LeftShift},
            {&save.key_hideHud, KeyCode::F1},         {&save.key_highlightGuys, KeyCode::H},
            {&save.key_seedPrevious, KeyCode::Q},     {&save.key_seedNext, KeyCode::E},
        };
        for (const auto& [key, code] : keys) {
            key->keycode = code;
            key->KeyName = KeyBoardRebind::ShortKeyName(code);
        }
        saveOb.AddComponent<KeyBoardRebind>();
    }
    {
        // Sound effects play through one source on the mixer's SFX group.
        SceneObject& audioOb = scene.CreateObject("AudioManager");
        auto& sfx = audioOb.AddComponent<engine::AudioSource>();
        sfx.SetOutputGroup(engine::AudioSystem::Current().mixer().FindGroup("SFX"));
        AudioManager& audio = audioOb.AddComponent<AudioManager>();
        audio.sfxSource = Ref<engine::AudioSource>(sfx);
        // The long sounds: songs play once each; the ambience and the rain loop.
        const auto longSource = [&](const char* name, const char* group, bool loop) {
            auto& source = audioOb.CreateChild(name).AddComponent<engine::AudioSource>();
            source.SetOutputGroup(engine::AudioSystem::Current().mixer().FindGroup(group));
            source.SetLoop(loop);
            return Ref<engine::AudioSource>(source);
        };
        audio.musicSource = longSource("MusicSource", "Music", false);
        audio.sfxAmbientTimeSource = longSource("AmbientSource", "SFX", true);
        audio.weatherSource = longSource("WeatherSource", "Weather", true);
    }
    scene.CreateObject("FontManager").AddComponent<FontManager>();
    scene.CreateObject("LanguageHandler").AddComponent<LanguageHandler>();
    // The journal's crop seeds (also the seed-planting drone's default choice) are filled with
    // its pages.
    scene.CreateObject("Journal").AddComponent<Journal>();
    scene.CreateObject("PopupController").AddComponent<PopupController>();
    SceneObject& cursorOb = scene.CreateObject("CursorHandler");
    auto& cursor = cursorOb.AddComponent<CursorHandler>();
    SceneObject& cursorSprite = cursorOb.CreateChild("Cursor");
    cursor.cursorSpr = Ref<engine::SpriteRenderer>(cursorSprite.AddComponent<engine::SpriteRenderer>());
    cursor.baseCursor = SpriteNamed("cursor");
    cursor.cursorSpr->SetSprite(cursor.baseCursor);
    // The held icon rides on the pointer, so it shrinks and grows with it.
    SceneObject& heldSprite = cursorSprite.CreateChild("HeldItem");
    cursor.heldSpr = Ref<engine::SpriteRenderer>(heldSprite.AddComponent<engine::SpriteRenderer>());
    scene.CreateObject("TutorialHandler").AddComponent<TutorialHandler>();
    scene.CreateObject("PondDetailManager").AddComponent<PondDetailManager>();
    BuildDayNight(scene);
    scene.CreateObject("BuildControlManager").AddComponent<BuildControlManager>();
}

// ---- harvesting and the forest: the main menu, the forest's holder, the crop sign and the
// world tool buttons.
void BuildForestAndTools(engine::Scene& scene, const FarmLayout& l, Manager& m) {
    SceneObject* canvas = scene.FindRoot("Canvas");
    // The main menu's panel: shown while the menu is up (the save service hides it to start a farm).
    m.mainMenu = Ref<SceneObject>(Ui(*canvas, "MainMenu", Vec2(0, 0), Vec2(1920, 1080)).object());
    m.mainGameTreeHolder = Ref<engine::Transform>(scene.CreateObject("ForestTrees").transform());
    scene.CreateObject("CreatureSearchManager").AddComponent<CreatureSearchManager>();

    // The sign below the starting dirt's first column, with the picture of the crop above it.
    SceneObject& signOb = scene.CreateObject("Sign");
    // Standing at the foot of its cell; its board rises toward the dirt.
    signOb.transform().SetPosition(Vec3(l.dirt.x + 0.5f, l.dirt.y - 0.9f, 0.0f));
    signOb.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteNamed("sign"));
    // Board and picture sort as one, at the sign's foot: the picture never shows through what
    // stands in front of the sign.
    signOb.AddComponent<engine::SortingGroup>();
    Sign& sign = signOb.AddComponent<Sign>();
    SceneObject& signPlant = signOb.CreateChild("SignPlant");
    signPlant.transform().SetLocalPosition(Vec3(0.0f, 0.6f, 0.0f));
    signPlant.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1.0f));
    auto& plantRenderer = signPlant.AddComponent<engine::SpriteRenderer>();
    plantRenderer.SetSortingOrder(1);
    sign.displayPlantRender = Ref<engine::SpriteRenderer>(plantRenderer);

    // The axe, the sickle and the tools-off switch.
    const std::pair<const char*, const char*> tools[] = {
        {"AxeButton", "Enable_AxeTool"}, {"SickleButton", "Enable_SickleTool"}, {"ToolsOffButton", "DisableAxeNSickle"}};
    float x = -880.0f;
    for (const auto& [name, operation] : tools) {
        ButtonAt(*canvas, name, Vec2(x, -400), Vec2(80, 80)).onClick.AddPersistentListener(m, operation);
        x += 100.0f;
    }
}

// The worker kinds, the focus boxes' pictures and the scene's workers: Starters made from the
// template (walk 1, carry 2, as a loaded Starter gets).
void BuildWorkers(engine::Scene& scene, Manager& m, const FarmLayout& l) {
    if (SaveManager* save = scene.FindFirst<SaveManager>(true))
        save->allLittleGuyTypes = LittleGuyRequirements::LoadAll(engine::Content::Shared());
    m.focusButtonCheckBoxes = {SpriteNamed("ui_focusBox_0"), SpriteNamed("ui_focusBox_1")};
    const engine::Template worker = WorkerTemplate();
    for (std::size_t i = 0; i < l.workerCells.size(); ++i) {
        const Vec3 at(l.workerCells[i].x + 0.5f, l.workerCells[i].y + 0.5f, 0.0f);
        SceneObject& guyOb = scene.Instantiate(worker, at, engine::Quaternion::identity());
        guyOb.SetName("LittleGuy " + std::to_string(i));
        guyOb.GetComponent<LittleGuy>()->SetLittleGuyType(GuyType::Starter, nullptr);
    }
}

}  // namespace

void BuildFarmScene(engine::Scene& scene, const FarmSceneOptions& options) {
    const FarmLayout& l = options.layout;
    engine::Layers::SetName(kBuildingsLayer, "Buildings");
    engine::Layers::SetName(kWorkerLayer, "Interactibles");

    // Camera over the owned land.
    SceneObject& cameraOb = scene.CreateObject("Main Camera");
    cameraOb.SetTag("MainCamera");
    auto& camera = cameraOb.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(l.cameraSize);
    cameraOb.transform().SetPosition(Vec3(static_cast<float>(l.owned.x) + l.owned.width * 0.5f,
                                          static_cast<float>(l.owned.y) + l.owned.height * 0.5f, -10.0f));

    // The Manager comes before the services, so its scene start runs before the menu start.
    SceneObject& managerOb = scene.CreateObject("Manager");
    Manager& m = options.addManager ? options.addManager(managerOb) : managerOb.AddComponent<Manager>();
    m.cameraTransform = Ref<engine::Transform>(cameraOb.transform());
    BuildFarmCamera(scene, l, m);

    // The fourteen tilemaps on one grid, in drawing order.
    SceneObject& gridOb = scene.CreateObject("Grid");
    gridOb.AddComponent<engine::Grid>();
    m.deepwaterTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "DeepWater", -4));
    m.underwaterTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Underwater", -3));
    m.riverTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "River", -2));
    m.waterTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Water", -1));
    m.farmTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Farm", 0));
    m.mainMenuTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "MainMenu", 0));
    m.flooringTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Flooring", 1));
    m.fertilizerTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Fertilizer", 2));
    m.buildingTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Building", 3));
    m.overlayTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Overlay", 10));
    m.pergolaTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Pergola", 11));
    m.pastureMarkerTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "PastureMarker", 12));
    m.decorationMarkerTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "DecorationMarker", 13));
    m.debugTilemap = Ref<engine::Tilemap>(AddTilemap(gridOb, "Debug", 20));
    m.debugTilemap->object().GetComponent<engine::TilemapRenderer>()->SetEnabled(false);

    // Tiles made before the atlases were bound show their art from now on.
    BuildingCatalogue::RefreshTileSprites();
    const Tiles tiles;
    m.farm_Empty = tiles.empty;
    m.farm_Unwatered = tiles.unwatered;
    m.farm_Watered = tiles.watered;
    m.forestTile = tiles.forest;
    PaintFarm(l, tiles, m);
    m.menuTreeHolder = Ref<engine::Transform>(scene.CreateObject("MenuTrees").transform());

    // The path finder over the grid and down over the river rows (their shore cells are where
    // workers refill). Only buildings block: building tiles with a collider kind, and building
    // objects' colliders on "Buildings".
    auto& finder = scene.CreateObject("AStar").AddComponent<engine::PathFinder>();
    finder.SetGrid(Vec3(static_cast<float>(l.farm.x), static_cast<float>(l.farm.y - l.riverRows), 0.0f), l.farm.width,
                   l.farm.height + l.riverRows);
    finder.obstacleMask = engine::LayerMask::FromLayer(kBuildingsLayer);
    finder.obstacleTilemaps.emplace_back(m.buildingTilemap->object());

    BuildServices(scene, options, tiles.forest, tiles.pond);
    // ---- water: the ponds' decorations and starting cell
    BuildPonds(scene, l);
    // ---- reflections: the overseer over the painted water and river, the reflection material ----
    BuildReflections(scene, m);
    // ---- end of reflections ----
    BuildInterface(scene, m);
    BuildFarmContent(scene, m);
    BuildForestAndTools(scene, l, m);
    CheckForestContent(m);
    BuildWeatherAndWind(scene, m);

    // ---- buildings: the records, the starting market, build and destruction mode, edit layers
    BuildBuildings(scene, l, m);

    BuildWorkers(scene, m, l);
    BuildWorkerLife(scene, m);
    // ---- the worker list, its tabs and toggles, the upgrade and hat panels.
    BuildWorkerList(scene, m);

    // ---- the pointer's own pieces (the market's record and every building's collider come with
    // the buildings).
    BuildFarmPointer(scene, m);
    // ---- cursor looks and hover panel (journal branch): after the pointer pieces, which set the
    // text sprite sheet the price line's coin comes from.
    BuildCursorDetails(scene, m);
    // ---- end cursor looks and hover panel

    // ---- the area tools: outlines, marks, marker tiles, the planting pop-up, the mode button and
    // the sub-area drawers.
    BuildAreaTools(scene, m);

    // ---- the shop window, its button and lists, the quick-pick bars and the hats.
    BuildShop(scene, m);

    // ---- the goals with their panel and banner, the achievements and statistics.
    BuildProgress(scene, m);

    // ---- the animal species, bug food and the growing-up burst.
    BuildAnimals(scene, m);

    // ---- the falling leaves, the wind, butterflies, crows and frogs.
    BuildCreatures(scene, m, l);

    // ---- saving: the tile index table, the fertiliser kinds, the saving icon and the quit saver.
    BuildSaveScene(scene);

    // ---- the main menu, its save slots, the pause panel, the splash and the cloud transition.
    BuildMainMenuScene(scene, m);

    // ---- settings: the settings panel's controls and the controls list's rows.
    BuildSettingsScene(scene, m);
    // ---- end of settings

    // ---- journal window: its tabs and pages inside the journal panel.
    BuildJournalWindow(scene, m);
    // ---- end journal window

    // ---- the HUD's fade group, the store, the tools' highlight, the side bar's pin, the
    // battery logger, the text effects and the layout pieces.
    BuildInterfacePieces(scene, m);

    // ---- tutorials: the hints' world and full-screen forms and their finished flags (after the
    // interface, so the full-screen form covers it).
    BuildTutorials(scene, m);
    // ---- end of tutorials

    // ---- river: the manager finds the shore from the river tilemap; its bank details, in-water
    // objects and the creek. Late, so its draws at the start come after everyone else's.
    BuildRiver(scene, l, m);
    // ---- end river

    // ---- layout (last: it places what the others built): the side menu's width and resize tab, the tool group, the layout controls.
    BuildLayout(scene, m);
}

engine::SceneDefinition FarmSceneDefinition() {
    return engine::SceneDefinition{"Main", 0, [](engine::Scene& scene) { BuildFarmScene(scene); }};
}
