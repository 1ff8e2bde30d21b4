// Manager: the class-wide state, construction, creation, scene start and the small lifecycle
// operations.
#include "game/farm/Manager.h"

#include <exception>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/interface/BuildControlManager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/CursorHandler.h"
#include "game/production/AutoSeeder.h"
#include "game/production/CookingPot.h"
#include "game/production/JuiceBarrel.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/world/AudioManager.h"

using engine::Ref;

engine::Ref<Manager> Manager::instance;
// OnFocusChanged writes this, but only once the manager has started; until then it keeps the value
// true.
bool Manager::applicationFocused = true;
engine::Ref<AudioManager> Manager::audioManager;
// RefreshAudioManager sets this together with audioManager. buildings::PlayFrom tests it before
// following the reference, so a change to one of the pair needs the same change to the other.
bool Manager::audioManagerSet = false;
Manager::WeatherType Manager::currentWeather = Manager::WeatherType::Sunny;
bool Manager::ignoreBorderChange = false;
bool Manager::steamForcedQuit = false;
bool Manager::macForcedTopFullscreen = false;
engine::Rect Manager::safeArea;

// Statics outlive any single Manager, so without this a new world would begin with the weather,
// flags and references of the last one. The values repeat the initialisers above; a static added
// there needs its line here too.
void Manager::ResetStatics() {
    instance.Reset();
    applicationFocused = true;
    audioManager.Reset();
    audioManagerSet = false;
    currentWeather = WeatherType::Sunny;
    ignoreBorderChange = false;
    steamForcedQuit = false;
    macForcedTopFullscreen = false;
    safeArea = engine::Rect();
    // The production machines' class-wide lists.
    CookingPot::ResetStatics();
    JuiceBarrel::ResetStatics();
    AutoSeeder::ResetStatics();
}

// Tries the stored instance first and searches the scene only when that reference is empty. A hit
// is stored for the next call. A miss is not, so a call made before the manager exists does not
// spoil later ones. Gives nullptr without a current world or without a manager in its scene, which
// callers have to test, as BuildingRef::OnPhysicsStep does by way of its own Ref.
Manager* Manager::Find() {
    if (Manager* m = instance.Get()) return m;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    Manager* m = w->scene().FindFirst<Manager>();
    if (m) instance = Ref<Manager>(m);
    return m;
}

Manager::Manager() {
    // The lists that keep many short-lived entries get their room once.
    cooroutines.reserve(50);
    scaleBounceRoutines.reserve(50);
}

// Asks the sound service for its own instance, then searches the current scene. When both fail the
// reference is emptied and the flag becomes false, so an earlier service does not linger after it
// is gone.
void Manager::RefreshAudioManager() {
    AudioManager* a = AudioManager::instance();
    if (!a) {
        if (engine::World* w = engine::World::CurrentOrNull()) a = w->scene().FindFirst<AudioManager>();
    }
    audioManager = Ref<AudioManager>(a);
    audioManagerSet = a != nullptr;
}

// Works through the numbered steps in order, beginning with the instance, so that code run by the
// later steps can already reach this manager through Find without a scene search. Labels, buttons
// and panels are tested before use: a scene that lacks one skips that piece and the remaining
// steps still run.
void Manager::OnCreated() {
    // 1. The single instance.
    instance = Ref<Manager>(this);
    // The string is the name the operation is called by, and it is separate from the method's own
    // name. Renaming a method is harmless as long as its string stays; changing a string breaks
    // every caller that uses it.
    RegisterOperation("TotalGraphScan", &Manager::TotalGraphScan);
    RegisterOperation("StartJournalNLanguage", &Manager::StartJournalNLanguage);
    RegisterOperation("SpeedChange", &Manager::SpeedChange);
    RegisterOperation("RemoveAllMenuObjects", &Manager::RemoveAllMenuObjects);
    RegisterOperation("DisableSplashScreenOnMenuReEnter", &Manager::DisableSplashScreenOnMenuReEnter);
    RegisterOperation("QuitToMainMenu", &Manager::QuitToMainMenu);
    RegisterOperation("Settings_ClosePause", &Manager::Settings_ClosePause);
    RegisterOperation("Settings_CloseSaveSlots", &Manager::Settings_CloseSaveSlots);
    RegisterOperation("Settings_CloseDeleteSaves", &Manager::Settings_CloseDeleteSaves);
    // The panels' toggles and the menus' own calls.
    RegisterOperation("Settings_CloseSettings", &Manager::Settings_CloseSettings);
    RegisterOperation("Settings_CloseControls", &Manager::Settings_CloseControls);
    RegisterOperation("Settings_CloseExit", &Manager::Settings_CloseExit);
    RegisterOperation("Settings_CloseOther", &Manager::Settings_CloseOther);
    RegisterOperation("Settings_CloseSaveResetConfirmation", &Manager::Settings_CloseSaveResetConfirmation);
    RegisterOperation("Settings_CloseCredits", &Manager::Settings_CloseCredits);
    RegisterOperation("Settings_CloseJournal", &Manager::Settings_CloseJournal);
    RegisterOperation("Settings_FULLYCLOSETHEGAME", &Manager::Settings_FULLYCLOSETHEGAME);
    RegisterOperation("DP_SizeExpansionBox", &Manager::DP_SizeExpansionBox);
    RegisterOperation("MenuSlideIn", &Manager::MenuSlideIn);
    RegisterOperation("MenuSlideOut", &Manager::MenuSlideOut);
    RegisterOperation("OpenInventory", &Manager::OpenInventory);
    RegisterOperation("OpenLittleGuyMenu", &Manager::OpenLittleGuyMenu);
    RegisterOperation("OpenShopMenu", &Manager::OpenShopMenu);
    RegisterOperation("OpenAnimalMenu", &Manager::OpenAnimalMenu);
    RegisterOperation("ScrollMenu", &Manager::ScrollMenu);
    RegisterOperation("ScrollControls", &Manager::ScrollControls);
    RegisterOperation("CloseSeedPopup", &Manager::CloseSeedPopup);
    RegisterOperation("RightClickTutorialClose", &Manager::RightClickTutorialClose);
    RegisterOperation("ShowListTutorialClose", &Manager::ShowListTutorialClose);
    // The hints' close controls pass 0 (false).
    RegisterOperation("Enable_Tutorial_BuildMove", [this](int on) { Enable_Tutorial_BuildMove(on != 0); });
    // The lambdas turn the number a control passes into the bool the method takes: 0 gives false,
    // any other number true.
    RegisterOperation("Enable_Tutorial_BuildDestruction", [this](int on) { Enable_Tutorial_BuildDestruction(on != 0); });
    RegisterOperation("Enable_Tutorial_AxeExpand", [this](int on) { Enable_Tutorial_AxeExpand(on != 0); });
    RegisterOperation("Enable_Tutorial_SickleHarvest", [this](int on) { Enable_Tutorial_SickleHarvest(on != 0); });
    RegisterOperation("Enable_Tutorial_MarkForHarvest", [this](int on) { Enable_Tutorial_MarkForHarvest(on != 0); });
    // The name and the method differ here: callers ask for SortInventoryItems and get the version
    // for the selected tab.
    RegisterOperation("SortInventoryItems", &Manager::SortInventoryItemsSelectedTab);
    RegisterOperation("CheckPersonCreatorsMissingItems", &Manager::CheckPersonCreatorsMissingItems);
    RegisterOperation("SeedPopupTutorial", &Manager::SeedPopupTutorial);
    RegisterOperation("Enable_AxeTool", &Manager::Enable_AxeTool);
    RegisterOperation("Enable_SickleTool", &Manager::Enable_SickleTool);
    RegisterOperation("DisableAxeNSickle", &Manager::DisableAxeNSickle);
    // The build, move, edit-layer and destruction controls.
    RegisterOperation("BuildModeButton", &Manager::BuildModeButton);
    RegisterOperation("MoveBuilding", &Manager::MoveBuilding);
    RegisterOperation("DisableBuildingMoveOrDestruct", &Manager::DisableBuildingMoveOrDestruct);
    RegisterOperation("SortingVisible", &Manager::SortingVisible);
    RegisterOperation("SortingChangeLayer", &Manager::SortingChangeLayer);
    RegisterOperation("LockButtonPress", &Manager::LockButtonPress);
    // ---- layout: the scale slider, the layout and anchor buttons, the delayed strip call
    RegisterOperation("UIAdjust", &Manager::UIAdjust);
    RegisterOperation("CallStrip", &Manager::CallStrip);
    RegisterOperation("Settings_SetStripType", &Manager::Settings_SetStripType);
    RegisterOperation("Settings_ChangeAnchorPos", &Manager::Settings_ChangeAnchorPos);
    // ---- end of layout
    RegisterOperation("DestructionModeButton", &Manager::DestructionModeButton);
    RegisterOperation("SetDestructionLayerCheck", &Manager::SetDestructionLayerCheck);
    RegisterOperation("DestroyAllBuildingsInDestructionList", &Manager::DestroyAllBuildingsInDestructionList);
    // The area tools' controls and their delayed calls.
    RegisterOperation("AreaPlantButton", &Manager::AreaPlantButton);
    RegisterOperation("AP_ConfirmPlant", &Manager::AP_ConfirmPlant);
    RegisterOperation("AP_DenyPlant", &Manager::AP_DenyPlant);
    RegisterOperation("AP_SetSeeds", &Manager::AP_SetSeeds);
    RegisterOperation("AP_MarkedAreaEnableLate", &Manager::AP_MarkedAreaEnableLate);
    RegisterOperation("EnableSubAreaDrag", &Manager::EnableSubAreaDrag);
    RegisterOperation("EnablePastureDrawer", &Manager::EnablePastureDrawer);
    RegisterOperation("EnableDecorationDrawer", &Manager::EnableDecorationDrawer);
    // Also registered under another name: MarkDraggedArea runs MarkDraggedAreaLate.
    RegisterOperation("MarkDraggedArea", &Manager::MarkDraggedAreaLate);
    RegisterOperation("SelectAnimalName", &Manager::SelectAnimalName);
    RegisterOperation("DeselectAnimalName", &Manager::DeselectAnimalName);
    RegisterOperation("ChangeAnimalName", &Manager::ChangeAnimalName);
    RegisterOperation("SubmitAnimalName", &Manager::SubmitAnimalName);
    RegisterOperation("SelectAnimalSidebar", &Manager::SelectAnimalSidebar);
    RegisterOperation("DeselectAnimalSidebar", &Manager::DeselectAnimalSidebar);
    RegisterOperation("Animal_CloseNamePopup", &Manager::Animal_CloseNamePopup);
    RegisterSettingsOperations();

    // 2. The game's own pointer stays on: the system pointer is the one hidden.
    if (!cursor.Get()) cursor = Ref<CursorHandler>(scene().FindFirst<CursorHandler>());

    // 3. Phone layout; a failure here does not stop creation.
    engine::Guard("Error with Mobile Adjustments in OnCreated(), ", [this] { MobileAdjustments(); });

    // 4. Gold starts at 1; a loaded game replaces it later.
    SetGoldCurrency(1);
    SetGoldText();

    // 5. The path finder.
    aStarController = Ref<engine::PathFinder>(scene().FindFirst<engine::PathFinder>());

    // 6. Version labels.
    const std::string version = "v " + std::string(engine::App::Version());
    if (engine::RichText* t = versionText.Get()) t->SetText(version);
    if (engine::RichText* t = versionTextMainMenu.Get()) t->SetText(version);

    // 7. The scene's own workers.
    baseGuys = littleGuys;

    // 8. Where the middle menu's two buttons sit.
    if (engine::RectTransform* r = visibilityButton.Get()) visibilityButtonOrigin = r->anchoredPosition();
    if (engine::RectTransform* r = lockButton.Get()) lockButtonOrigin = r->anchoredPosition();

    // 9. Hover feedback on every button, inactive ones included.
    for (engine::Button* b : scene().FindAll<engine::Button>(true)) {
        // The test keeps a button that already carries a ButtonHover from getting a second one.
        if (!b->object().GetComponent<ButtonHover>()) b->object().AddComponent<ButtonHover>();
    }

    // 10. Resolution and layout strip.
    const engine::Resolution res = engine::Screen::currentResolution();
    currentRes = engine::Vec2i(res.width, res.height);
    // Called directly here, besides being registered above for calls by name.
    CallStrip();

    // 11. Highlighter and cursor.
    currentHighScale = 0.8f;
    currentHighFade = 0.0f;
    baseCursorSize = 0.75f;

    // 12. The multi-buy panel's springs start docked.
    if (engine::RectTransform* r = multiBuyMenu.Get()) multiBuyDockedPos = r->anchoredPosition().y;
    // Loops over pointers so that the members themselves are changed, not copies. Both springs
    // start from the same height, the multi-buy panel's; without that panel it is whatever
    // multiBuyDockedPos already held.
    for (SpringValue* s : {&multiBuySpring, &multiButtonsSpring}) {
        *s = SpringValue{};
        // The fresh value assigned just before puts every field not set here back to its default,
        // so this must stay after it.
        s->stiffness = 1200.0f;
        s->damping = 18.0f;
        s->currentValue = multiBuyDockedPos;
    }

    // 13. The move panel.
    if (engine::SceneObject* ob = buildMoveUI_Ob.Get()) {
        // BuildingRef::OnPhysicsStep moves the panel through this reference and then switches the
        // object on. Left empty, the panel would still appear but would not follow the chosen
        // building.
        buildMoveUI_Transform = Ref<engine::Transform>(ob->transform());
        buildMoveUI_Button = Ref<engine::Button>(ob->GetComponent<engine::Button>());
    }

    // 14. The store page of the wishlist button, by build variant. Without the variant service
    // there is nothing to choose, and creation goes on.
    BuildControlManager* variant = BuildControlManager::instance.Get();
    // The variant service may not have set its instance yet when this manager is created, so the
    // scene is searched as well.
    if (!variant) variant = scene().FindFirst<BuildControlManager>();
    if (variant) {
        const bool epic = variant->EPICGAMES_BUILD;
        // Entry 0 is the address for a build with the epic flag, entry 1 the one for all others;
        // the order of storePageAddresses has to match.
        const std::string url = storePageAddresses[epic ? 0 : 1];
        // A refused address is empty: the button then opens nothing.
        engine::Button* wish = wishlistButton.Get();
        if (wish && !url.empty()) {
            // The listener outlives this block, so it holds its own copy of the address and
            // reaches the manager through a Ref. A click after the manager is gone then does
            // nothing.
            wish->onClick.AddListener([self = Ref<Manager>(this), url] {
                if (Manager* m = self.Get()) m->OpenURL(url);
            });
        }
        // Only the build with the epic flag hides the review button; elsewhere it keeps the state
        // the scene gave it.
        if (epic) {
            if (engine::Button* review = reviewButton.Get()) review->object().SetActive(false);
        }
    }

    // 15. Every hat record.
    allCosmeticDatas.clear();
    // The list is emptied first, so filling it again gives no duplicates. It holds pointers to the
    // records, not copies.
    for (const CosmeticData* c : engine::Content::Shared().LoadAll<CosmeticData>("Cosmetics")) allCosmeticDatas.push_back(c);

    // 16. The pointer ray's layers.
    mask = engine::LayerMask::FromNames({"Interactibles", "Buildings"});
}

// Applies the phone layout step by step. OnCreated runs it inside a Guard; if a step fails, the
// changes before it stay and the ones after it are skipped. It is meant to run once per scene: a
// second run would swap the canvas sizes back.
void Manager::MobileAdjustments() {
    for (const Ref<engine::CanvasScaler>& ref : allMajorCanvasScalers) {
        engine::CanvasScaler& scaler = *ref;
        // The reference resolution matters only in this scale mode, so canvases in other modes are
        // left alone.
        if (scaler.uiScaleMode() != engine::ScaleMode::ScaleWithScreenSize) continue;
        const engine::Vec2 r = scaler.referenceResolution();
        // Swaps width and height: a reference of 1920 by 1080 becomes 1080 by 1920.
        scaler.SetReferenceResolution(engine::Vec2(r.y, r.x));
    }
    for (const Ref<engine::SceneObject>& ob : settingsThingsToDisable) ob->SetActive(false);
    if (engine::RectTransform* rect = internalSettingsMenuRect.Get()) {
        rect->SetAnchoredPosition(engine::Vec2(274.33f, -169.3f));
        rect->SetLocalScale(engine::Vec3(1.2f, 1.2f, 1.2f));
        // The cast gives null when the parent is missing or is not a rectangle. Deref is given a
        // description of the pointer so that a failure can be traced to this one.
        auto* parentRect = dynamic_cast<engine::RectTransform*>(rect->parent());
        engine::Deref(parentRect, "internalSettingsMenuRect's parent rectangle")
            .SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 1170.0f);
    }
    if (engine::RichText* t = eTextToReplace.Get()) t->SetText(">");
    if (engine::RichText* t = qTextToReplace.Get()) t->SetText("<");
    if (engine::RectTransform* rect = menuLanguageSelect.Get()) {
        rect->SetAnchoredPosition(engine::Vec2(380.0f, 227.0f));
        rect->SetLocalScale(engine::Vec3(1.3f, 1.3f, 1.3f));
    }
}

void Manager::OnSceneStart() {
    // 1. The orientation the frame loop compares with.
    _lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    // 2. Interface-scale range.
    if (engine::Slider* s = Settings_UiScale.Get()) {
        // The range is uneven around zero: the slider goes down by 0.03 at most but up by 0.095.
        s->SetMinValue(-0.03f);
        s->SetMaxValue(0.095f);
    }
    // 3. Falling leaves around the origin.
    for (int i = 0; i < 100; ++i) {
        // The random point lies within a circle of radius 1, so the leaves land within 15 units of
        // the origin: (0.6, -0.2) becomes (9, -3). The height is drawn separately and passed
        // beside the position, whose z stays 0.
        const engine::Vec2 p = engine::Random::insideUnitCircle() * 15.0f;
        const float height = engine::Random::Range(0.5f, 3.0f);
        CreateParticle(engine::Vec3(p.x, p.y, 0.0f), height, 0.0f, engine::Color::white(), nullptr);
    }
    // 4. Progress polling.
    StartRoutine(PostFixedUpdate());
    // 5. The pergola's tile.
    if (!pergolaTile && pergolaData) pergolaTile = pergolaData->buildingTile;
}

// Focus changes that come before the manager has started are ignored, flag included. Losing focus
// only records the fact; gaining it also refreshes the mouse details and the hovered tile, since
// the pointer may have moved elsewhere in the meantime.
void Manager::OnFocusChanged(bool focus) {
    if (!started) return;
    applicationFocused = focus;
    if (focus) {
        Update_MouseDetailSetter();
        Update_HovererTileChangeHandler();
    }
}

// Steps the game speed up by one and wraps round: 1, 2 and so on up to 8, then back to 1, because
// 8 + 1 reaches the limit of 9. From a stopped clock, scale 0, one call gives normal speed.
void Manager::SpeedChange() {
    float scale = engine::Time::timeScale() + 1.0f;
    if (scale >= 9.0f) scale = 1.0f;
    engine::Time::SetTimeScale(scale);
}

// Destroys the objects that own the menu's tilemap and tree holder, not just those components,
// then drops the tree records along with them. The tests let it run when either is already gone.
void Manager::RemoveAllMenuObjects() {
    if (engine::Tilemap* map = mainMenuTilemap.Get()) engine::Destroy(map->object());
    if (engine::Transform* holder = menuTreeHolder.Get()) engine::Destroy(holder->object());
    menuTreeData.clear();
}

void Manager::DisableSplashScreenOnMenuReEnter() {
    // Written on every call, before the holder is tested, so the line in the log does not show
    // that a splash screen was there to hide.
    engine::Log::Error("Call Splash Screen Disable");
    if (engine::SceneObject* splash = splashScreenHolder.Get()) splash->SetActive(false);
}
