#pragma once
// Manager: the one scene component that holds the farm's shared state (grid, world lists,
// inventory and gold, play modes, the worker brain's tables, pointer state and most interface
// references) and drives the farm from its frame loop. Declared once, here; its operations live
// in the source files of the subsystem they serve:
//   farm/Manager.cpp            lifecycle (creation, scene start, focus, speed, menu teardown)
//   farm/ManagerFrameLoop.cpp   OnFrame, OnLateFrame, OnPhysicsStep, progress polling
//   farm/ManagerStartup.cpp     AllStartStuff, StartCurrentFarmName
//   shared/Motion.cpp           springs and easing curves (aliased below)
//   farm/, workers/, production/, world/, interface/ Manager*.cpp   the rest, by feature
//
// The per-frame handlers and start-up steps of other features are virtual, so tests can
// replace them with recording fakes and check the order in which the loop calls them.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileBase.h"
#include "game/interface/Journal.h"
#include "game/interface/MenuScrollbar.h"
#include "game/shared/FarmTypes.h"
#include "game/shared/GuyType.h"
#include "game/shared/Motion.h"
#include "game/shared/ProgressLevelData.h"
#include "game/shared/SideGrabbed.h"
#include "game/shared/StripType.h"

namespace engine {
class AudioClip;
class Button;
class CanvasGroup;
class CanvasScaler;
class Collider;
class Image;
class InputField;
class LineRenderer;
class Material;
class ParticleEmitter;
class PathFinder;
class RectTransform;
class PlainText;
class RichText;
class SceneObject;
class Scrollbar;
class Slider;
class SpriteRenderer;
class Tilemap;
class Transform;
}  // namespace engine

class AreaPlantRefHolder;
class AudioManager;
class WindSystem;
class BuildingRef;
class CursorHandler;
class LittleGuy;
class Pasture;
class PlantDataHolder;
class ProgressRefHolder;
class ShopSlotRefHolder;
class Animal;
class Food;
struct AnimalPurchaseData;
class AnimalHome;
class ButtonHover;
class DeliveryMan;
class HoneyPercentDisplayer;
class Translator;
class InventorySlotRefHolder;
struct Item;
struct ItemHeld;
struct PlantData;
struct AnimalData;
struct BuildingData;
struct CosmeticData;
enum class CosmeticType : int;

class Manager : public engine::Component {
public:
    // ------------------------------------------------------------------ types

    // Weather kinds; None (7) is the construction value of currentWeatherType.
    enum class WeatherType { Sunny = 0, Cloudy, LightFog, DenseFog, Rain, WetThunder, DryThunder, None };
    // Inventory item category and tab.
    using InventorySlots = ::InventorySlots;
    // Shop tabs.
    enum class ShopSlots { all = 0, seeds = 1, buildings = 2, items = 3 };

    // The damped spring and the menu slide state of the motion functions.
    using SpringValue = motion::SpringValue;
    struct MenuMover {
        bool moverDone = false;
        bool setStats = false;
        bool anchored = false;
        bool stretchy = false;
        bool moveOntoScreen = false;
        bool targetSet = false;
        bool background = false;
        engine::Vec2 sizeDelta;
        engine::Vec2 targetPos;
        engine::Ref<engine::RectTransform> transform;
        std::vector<engine::Ref<engine::CanvasGroup>> groupsToFade;
        engine::Vec2 setCurrent;
        engine::Vec2 setTarget;
        bool setUp = false;
        SpringValue setWidth;
        SpringValue setHeight;
        float setTimer = 0.0f;
    };

    // One row of the animal menu.
    struct AnimalSlots {
        engine::Ref<engine::InputField> nameField;
        engine::Ref<engine::SceneObject> slotRef;
        engine::Ref<Animal> animalRef;
    };
    // The scroll range of one menu list (its own header: the journal's pages hold them too).
    using MenuScrollbar = ::MenuScrollbar;
    // One falling leaf or petal.
    struct Particle {
        engine::Ref<engine::Transform> trans;
        engine::Ref<engine::Transform> shadowTrans;
        engine::Ref<engine::SpriteRenderer> rend;
        // Made on the particle's first move.
        std::optional<SpringValue> leafRotate;
        float extraSpeedAddX = 0.0f;
        float extraSpeedAddY = 0.0f;
        bool swapLayer = false;
        bool stopDrop = false;
        bool active = true;
        float height = 0.0f;
        float baseRot = 0.0f;
        float velocity = 0.0f;
    };
    // An interface element moved clear of the bottom tab bar.
    struct AdjustableUIPiece {
        bool adjusted = false;
        engine::Ref<engine::RectTransform> rectTransformRef;
    };
    // One worker row, tab and floating label of the worker list.
    struct LittleGuySlots {
        engine::Ref<engine::SceneObject> slotRef;
        engine::Ref<LittleGuy> guyRef;
    };
    struct LittleGuyTab {
        engine::Ref<engine::SceneObject> tabRef;
        GuyType type = GuyType::Undefined;
    };
    struct HighlightObject {
        engine::Ref<engine::SceneObject> obj;
        engine::Ref<LittleGuy> guyRef;
        engine::Ref<engine::RichText> nameText;
        engine::Ref<engine::RichText> taskText;
    };
    // ---- worker road: requests and harvestable buildings (filled by the worker brain) ----
    // A building's open request for an item. Shared: a supplying worker keeps it after it
    // leaves the list.
    struct RequestedItem {
        const Item* itemRef = nullptr;
        // Items still to be sent.
        int amountRequested = 0;
        // Items promised to workers on their way to storage, not yet taken out.
        int currentItemsWaitingToBeRetrieved = 0;
        engine::Ref<BuildingRef> buildingWhoRequested;
    };
    // A production building or animal the brain knows about, matched by its object.
    struct HarvestableObject {
        // The component a worker empties on it (CookingPot, Beehive, TreeTapController,
        // JuiceBarrel, FishTrap or Animal).
        const engine::ComponentType* scriptToAccess = nullptr;
        engine::Ref<engine::SceneObject> objectRef;
        bool availableForHarvest = false;
        bool currentlyTargeted = false;
    };
    // ---- worker brain: the task table and the carry trip's ordering ----
    enum class PossibleTasks {
        Supply = 0,
        HarvestMark = 1,
        Carry = 2,
        Water = 3,
        Plant = 4,
        Harvest = 5,
        Weed = 6,
        Pluck = 7,
        Wander = 8,
        Fishing = 9,
        Interact = 10,
    };
    // A task action: looks for work of its kind, claims it and gives the worker the task; false
    // when it found nothing or the worker's focus refuses it.
    using TaskAction = bool (Manager::*)(LittleGuy& littleGuy, bool focused);
    // One row of the task table, bound to its action.
    struct TaskHolder {
        PossibleTasks task = PossibleTasks::Supply;
        // Used for sorting; 0 until the first decision.
        int bias_current = 0;
        // Rotated every 15 seconds by the idle assigner.
        int bias_base = 0;
        TaskAction action = nullptr;
    };
    // A dropped item and its distance from a carry trip's first item.
    struct ItemCarryDistHolder {
        float dist = 0.0f;
        engine::Ref<engine::SceneObject> objRef;
    };
    // One grid cell (defined in farm/FarmTileData.h, included at the end of this file).
    struct FarmTileData;
    using PollenType = ::PollenType;
    using FertilizerType = ::FertilizerType;
    using SideOfShore = ::SideOfShore;
    // What occupies one layer of a cell.
    struct BuildingRefInTile {
        const BuildingData* data = nullptr;
        std::string titleKey;
        std::string destructionKey;
    };
    // A water cell with land beside it (workers fill their cans there).
    struct ShorlineWaterTile {
        std::shared_ptr<FarmTileData> dataRef;
        SideOfShore shoreSide = SideOfShore::NotSet;
        // Land below the cell and none above.
        bool bottomShore = false;
    };
    // One inventory stack. Shared: the held seed, the seed list and the drones refer to the
    // stack itself. A stack may fall to 0 and stay listed.
    struct InventoryItem {
        const Item* itemRef = nullptr;
        int amountInStack = 0;
        // The stack's inventory row; none until it is made.
        engine::Ref<engine::SceneObject> slotRef;
        engine::Ref<InventorySlotRefHolder> hold;
    };
    // One entry of the quick-pick bars: a building or a seed.
    struct MiddleSlotHolders {
        const BuildingData* data = nullptr;
        const Item* item = nullptr;
        engine::Ref<engine::Transform> slotRef;
    };
    // ---- shop and middle menu records ----
    using CosmeticType = ::CosmeticType;
    // One shop entry, parallel by index to its object in shopSlots: a building or an item, and
    // the price of one unit when the entry was made.
    struct SlotCheck {
        const BuildingData* buildRef = nullptr;
        const Item* itemRef = nullptr;
        const CosmeticData* cosmeticRef = nullptr;
        int cost = 0;
    };
    // The badge of one shop tab (index = tab): the count of its dots, reset after each showing.
    struct ShopTabNotifs {
        int amount = 0;
        engine::Ref<engine::RectTransform> notifRef;
        engine::Ref<engine::RichText> notifTextAmount;
    };
    // An unlocked hat.
    struct CosmeticUnlock {
        const CosmeticData* dataRef = nullptr;
        bool unlocked = true;
    };
    // The two texts of one seed entry of the quick-pick bar.
    struct SeedSlotClickHolder {
        const Item* item = nullptr;
        engine::Ref<engine::RichText> mainText;
        engine::Ref<engine::RichText> shadowText;
    };
    // The purchase tile of one animal in the animal menu.
    struct UnlockAnimal {
        const AnimalData* animalToCheck = nullptr;
        engine::Ref<engine::SceneObject> animalPurchaseTileToEnable;
    };

    // ------------------------------------------------------------------ class-wide state

    // The single instance, set first thing at creation.
    static engine::Ref<Manager> instance;
    // The instance, else the first Manager in the scene (then kept); nullptr when none.
    static Manager* Find();
    static bool applicationFocused;
    static engine::Ref<AudioManager> audioManager;
    static bool audioManagerSet;
    static inline const std::string tag_Untagged = "Untagged";
    static inline const std::string tag_Carry = "Carry";
    static inline const std::string tag_Wiggler = "Wiggler";
    static WeatherType currentWeather;
    static bool ignoreBorderChange;
    static bool steamForcedQuit;
    static bool macForcedTopFullscreen;
    static engine::Rect safeArea;
    // Puts every class-wide field back to its initial value (a fresh process; tests).
    static void ResetStatics();

    Manager();
    // One per scene; not copied.
    Manager(const Manager&) = delete;

    // ------------------------------------------------------------------ lifecycle

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void OnFocusChanged(bool focus) override;

    bool Started() const { return started; }
    // Any write clears started, whatever the value written.
    void ResetStart(bool /*value*/) { started = false; }
    int callbackOrder() const { return 0; }

    // The speed control: time scale 1, 2, ..., 8, then back to 1.
    void SpeedChange();
    // The main menu closed: its tilemap and tree objects go.
    void RemoveAllMenuObjects();
    // The scene was reloaded: no splash.
    void DisableSplashScreenOnMenuReEnter();

    // ------------------------------------------------------------------ frame loop

    // The progress-polling routine that scene start runs.
    engine::Routine PostFixedUpdate();
    // Named delayed calls scheduled by the start-up wiring.
    void TotalGraphScan();
    void StartJournalNLanguage();

    // ------------------------------------------------------------------ start-up wiring

    // Turns a restored (loaded) or fresh scene into a running farm.
    void AllStartStuff(bool loaded, float delta);
    void StartCurrentFarmName(const std::string& nameToSet);

    // ------------------------------------------------------------------ motion functions

    static void SpringCalculation(SpringValue& spring, float targetValue, float delta) {
        motion::SpringCalculation(spring, targetValue, delta);
    }
    static float EaseInSine(float x) { return motion::EaseInSine(x); }
    static float EaseInSquared(float x) { return motion::EaseInSquared(x); }
    static float EaseInCubic(float x) { return motion::EaseInCubic(x); }
    static float EaseInQuart(float x) { return motion::EaseInQuart(x); }
    static float EaseInQuint(float x) { return motion::EaseInQuint(x); }
    static float EaseInExpo(float x) { return motion::EaseInExpo(x); }
    static float EaseOutQuart(float x) { return motion::EaseOutQuart(x); }
    static float EaseOutCubic(float x) { return motion::EaseOutCubic(x); }
    static float EaseOutSine(float x) { return motion::EaseOutSine(x); }
    static float EaseInOutBack(float x) { return motion::EaseInOutBack(x); }
    static float ParabolaWithEase(float t, bool easeIn, bool easeOut) {
        return motion::ParabolaWithEase(t, easeIn, easeOut);
    }
    static float ParabolicPlateau(float t, float plateauStart, float plateauEnd) {
        return motion::ParabolicPlateau(t, plateauStart, plateauEnd);
    }
    static float FastLerp(float a, float b, float t) { return motion::FastLerp(a, b, t); }
    static std::string TimeFromSeconds(float current) { return motion::TimeFromSeconds(current); }

    // ------------------------------------------------------------------ pointer and keys (farm/ManagerInput.cpp)

    // Key queries that report nothing while a text field or an animal dialog owns the keyboard.
    bool GetKey(engine::KeyCode keyCode) const;
    bool GetKeyDown(engine::KeyCode keyCode) const;
    bool GetKeyUp(engine::KeyCode keyCode) const;
    bool InputDisabled() const { return disableInput || animalInputDisable || animalSideInputDisable; }

    virtual void Update_OrientationCheck();
    virtual void Update_TouchGestures(float delta);
    virtual void Update_MouseSetterPart1();
    virtual void Update_MouseDetailSetter();
    virtual void Update_SecondaryButtonExits();
    virtual void Update_HideInterfaceKey();
    virtual void Update_Hotkeys();
    virtual void Update_AnimalNameField();

    // ------------------------------------------------------------------ menus, modes and tools the pointer and keys call
    // Their features fill them (interface/ManagerMenus.cpp, interface/ManagerLayout.cpp,
    // farm/ManagerBuildMode.cpp, farm/ManagerDestruction.cpp, farm/ManagerAreaPlanting.cpp).

    virtual void OpenInventory();
    virtual void OpenLittleGuyMenu();
    virtual void OpenShopMenu();
    virtual void OpenAnimalMenu();
    // Toggles the journal.
    virtual void Settings_CloseJournal();
    // Closes the side menus (empty text: every menu) and slides the side bar.
    virtual void CloseOtherMenus(const std::string& menuToOpen);
    virtual void CheckMenu();
    virtual void ScrollViaMouse(float scrollDelta);
    virtual void OnOrientationChanged(engine::ScreenOrientation newOrientation);
    // Hides (true) or shows (false) the main interface.
    virtual void StartFadeCanvas(bool check);
    // Apply buildMode and destructionMode.
    virtual void CheckBuildMode();
    virtual void CheckDestructionMode();
    virtual void DestructionModeButton();
    virtual void SortingVisible();
    virtual void AreaPlantButton_Internal();

    // ------------------------------------------------------------------ axe and sickle switches (farm/ManagerForest.cpp, farm/ManagerHarvest.cpp)

    virtual void Enable_AxeTool();
    virtual void Enable_SickleTool();

    // ------------------------------------------------------------------ interface upkeep in the loop (farm/ManagerInterfaceUpkeep.cpp)

    virtual void Update_InterfaceScale();
    virtual void Update_WorkerTabSlide();
    virtual void Update_DestructionPointerBob(float timeSinceStart);
    virtual void Update_MiddleMenuSideBarFade(float delta);
    virtual void Update_MultiBuyPanel(float delta);
    virtual void Update_MiddleMenuSlide(float delta);
    virtual void Update_EditLayerPopup();
    virtual void Update_EarlyPopupDismissal(float delta);
    // The total label's text for amount units at cost each (built again only when they change).
    void SetMultiBuyCostText(engine::RichText& label, int amount, int cost);

    // ------------------------------------------------------------------ area drag, harvest marks (farm/ManagerAreaDrag.cpp)

    virtual void Update_AreaDragHandler(float delta);
    virtual void Update_HarvestMarks();

    // ------------------------------------------------------------------ grid (farm/ManagerGrid.cpp)

    // The record of cell (x, y); nullptr outside the grid. Never makes a record.
    const std::shared_ptr<FarmTileData>& GetFarmTileAt(int x, int y) const;
    // Outside the grid: logs "didn't find a tile to set" and stores nothing.
    void SetFarmTileAt(int x, int y, std::shared_ptr<FarmTileData> dataRef);
    // The first river record of that cell, or nullptr.
    std::shared_ptr<FarmTileData> GetRiverTileAt(int x, int y) const;
    // A new grid of empty cells (the load builds a saved farm's grid with it).
    void MakeGrid(int firstX, int firstY, int width, int height);
    // Builds the grid from the farm tilemap and fills every cell not yet set.
    virtual void SetTiles();
    virtual void CheckBuildingTiles();
    // The building record that lays that tile (content folder "Buildings"), or nullptr.
    static const BuildingData* BuildingOfTile(const engine::TileBase* tile);
    virtual void CheckForAllWaterTiles();
    virtual void CheckForShorelineTiles();

    // ------------------------------------------------------------------ growth (farm/ManagerGrowth.cpp)

    virtual void Update_PlantGrowthHandler(float delta);
    virtual void Update_MenuGrowthHandler(float delta);
    // The growth picture of the cell's crop (or weed); differentSprite is set when its index
    // differs from the one last chosen for that plant. Throws for a plant without pictures or
    // with a growth or produce time of 0.
    engine::SpritePtr SetGrowthSprite(FarmTileData& tile, bool weed, bool producer, bool& differentSprite);
    // Dries the cell (not a forest cell, not while it rains).
    void ResetTileWater(FarmTileData& tile);
    bool WaterTile(engine::Vec2i tilePos);
    // A random unwatered soil cell (claimed for the caller), or nullptr.
    std::shared_ptr<FarmTileData> GetAnyUnwateredTile();
    // Boosts a planted, watered crop by 3.5 s; the crop's pollen (Null: no cell, Base: no crop).
    PollenType PollinatePlant(engine::Vec2i tilePos);
    // Boosts a planted, watered crop by 0.25 s.
    void BoostPlant(engine::Vec2i tilePos);
    // One use of the cell's fertiliser; it wears out after the uses of its quality.
    void AddAndCheckFertilizedCount(FarmTileData& tile);

    // ------------------------------------------------------------------ planting (farm/ManagerPlanting.cpp)

    virtual void GrabPlant(int selectDir);
    // Makes the object of a crop (isPlant), weed (not isPlant) or forest tree (isForest) on the cell.
    void CreateSeedObject(const std::shared_ptr<FarmTileData>& tile, const PlantData* data, engine::Vec3 placementPos,
                          bool isPlant, float delta, bool isForest, engine::Transform* parentTransform);
    // Plants the placed seed; the cell's claim is released whatever the result.
    bool PlantSeed(engine::Vec2i tilePos, std::shared_ptr<FarmTileData> tile);
    // A seed may be placed on the cell, judged with the held seed.
    bool IsPlantable(const FarmTileData* tile) const;
    // The same rule for the seed being planted (none: an empty hand).
    static bool IsSeedable(const FarmTileData* tile, const Item* seed);
    static bool IsAPlant(const FarmTileData* tile);
    engine::Routine DelayedSeedCreate(std::shared_ptr<FarmTileData> tile, const PlantData* data,
                                      engine::Vec3 placementPos, bool isPlant, float delay,
                                      std::shared_ptr<InventoryItem> plantUsedForPlanting, float delta, bool isForest);
    engine::Routine ScalePlantBounce(engine::Ref<engine::Transform> plant, float target);
    void SetSeed(int seedNum);
    void SelectPlant(const std::shared_ptr<InventoryItem>& typeToPlant);
    // No seed held; the highlighter hidden.
    void EmptyHand();
    // Puts the highlighter onto the quick-pick entry of the item; false when there is none.
    bool MoveHighlighterToSeed(const Item* item);
    const std::vector<std::shared_ptr<InventoryItem>>& AvailableSeeds() const { return availableSeeds; }
    int SetSeedIndex() const { return saveSeedIndex; }
    void SetSeedIndex(int value) { saveSeedIndex = value; }
    void CS_EButtonPress();
    void CS_QButtonPress();
    void CS_EPress();
    void CS_QPress();

    // ------------------------------------------------------------------ harvesting (farm/ManagerHarvest.cpp)

    // Harvests the cell's crop: a producer gives one produce and recharges, a crop with
    // regrowths left regrows, a spent crop goes (a tree falls). True when something was harvested
    // or cleared. tile none: the record at tilePos. guy none: the sickle or a land purchase.
    virtual bool HarvestPlant(engine::Vec2i tilePos, LittleGuy* guy, std::shared_ptr<FarmTileData> tile,
                              bool wasPurchasedTile);
    // Drops one harvest's yield, or starts the fall of a tree on its final harvest. forceFinal:
    // judged as the final harvest whatever the crop's regrowths (a purchase clears the cell).
    void Harvest(const std::shared_ptr<FarmTileData>& tile, LittleGuy* guy, bool forceFinal = false);
    void Produce(FarmTileData& data);
    // The crop stays after this harvest.
    static bool IsNotFinalHarvest(const FarmTileData& tile);
    void RemoveTreeTapFromTree(FarmTileData& tile);
    // The fall of a felled tree, away from the worker; its items drop where it lands.
    engine::Routine HarvestTree(std::shared_ptr<FarmTileData> tile, engine::Vec2 pos, engine::Ref<engine::Transform> obj,
                                const PlantData* data, engine::Ref<LittleGuy> guy,
                                engine::Ref<engine::SpriteRenderer> render);
    void TreeHarvestItemSpawnInternals(const PlantData& data, engine::Vec2 pos, int pushDir, int length,
                                       bool wasHarvestableAtStart);
    virtual bool HarvestWeed(engine::Vec2i tilePos);
    // Ripe for the sickle: a producer with produce ready, any other crop fully grown.
    static bool SickleHarvestable(const FarmTileData* tile);
    void HitPlant(engine::Transform* plantToShake, const engine::Transform* objColliding, bool particlesEnabled,
                  bool quickShake, bool forceShakeByHand);

    // ------------------------------------------------------------------ forest and land (farm/ManagerForest.cpp)

    virtual void SetupForest(float delta);
    virtual void SetupMenuForest(float delta);
    virtual void CheckPurchasableLand();
    // Makes, plants and part-grows a plant (the forest's trees).
    void CreateGrownPlant(const std::shared_ptr<FarmTileData>& tile, const PlantData* data, engine::Vec3 placementPos,
                          bool isPlant, float delta, bool isForest, engine::Transform* parentTransform);
    // The forest kind of a column at that distance from column 0.
    const PlantData* HandleForestTreeType(float distance);
    int GetLandPurchasePrice() const;
    // The farm tilemap holds a tile at currentPos that is not the forest tile.
    bool CheckSideTilePurchaseable(engine::Vec3i currentPos, const engine::TileBase* forestTile) const;
    void PurchaseLand(bool mouseDown);
    void DisableAxeNSickle();
    void Popup_CantPlaceTree();
    void Popup_CantPlaceSeed();
    // A random cell near currentPos inside the debug tilemap's bounds (wandering, crows).
    engine::Vec3i GetRandomPointInFarmArea(bool close, engine::Vec3i currentPos);

    // ------------------------------------------------------------------ random points on the farm (world/ManagerRandomPoints.cpp)

    // Anywhere on the farm's grid (the debug tilemap's bounds).
    engine::Vec3i GetRandomPointInPlotmereArea();
    // A cell inside the pasture, its upper corner's row and column excluded.
    engine::Vec3i GetRandomPointInPastureArea(const Pasture& pasture);
    // Around the dirt area, one cell beyond it each way; the whole grid while there is no dirt.
    // The arguments do not change the result.
    engine::Vec3i GetRandomPointInPlotArea(bool close, engine::Vec3i currentPos);
    // Stores the dirt cells' bounding box as (min, max + 1) per axis; the no-dirt sentinel
    // kFarmAreaNone on every end when there is none.
    void CalculateFarmArea();
    // A world point in a band 0.1 of the view wide just outside one of the main camera's edges.
    engine::Vec3 GetOffScreenPosition();
    static constexpr int kFarmAreaNone = 999999999;
    engine::Vec2 farmAreaXBounds;
    engine::Vec2 farmAreaYBounds;
    // The last CalculateFarmArea met a dirt cell.
    bool farmAreaFound = false;
    // Set where soil is made or taken away: the dirt area is found anew at the next draw.
    bool farmAreaStale = true;

    // ------------------------------------------------------------------ called by harvesting and the forest, built later

    // Leaves build and destruction mode, applying both.
    void DisableBuildingMoveOrDestruct();
    // Takes the object building off the cell (farm/ManagerDestruction.cpp).
    virtual void RemoveBuildingObj(FarmTileData& data, const BuildingData* build, BuildingRef* reff, bool scan);
    // The two tool hints (interface/ManagerTutorials.cpp).
    virtual void Enable_Tutorial_SickleHarvest(bool enable);
    virtual void Enable_Tutorial_AxeExpand(bool enable);
    // Sways a plant object once (world/ManagerWind.cpp); ends by taking it off cooroutines.
    virtual engine::Routine ShakePlant(engine::Ref<engine::Transform> plantToShake, int dirOverride,
                                       bool particlesEnabled, bool quickShake);

    // ------------------------------------------------------------------ camera (farm/ManagerCamera.cpp)

    // Zooms by a wheel or pinch amount (positive zooms in) while the pointer is inside the window.
    virtual void CameraZoom(float zoom);
    virtual void CameraMovement(float delta);
    // Zoom by a wheel amount (set false) or to a size (set true), then re-clamp.
    virtual void OrthoAdjust(float zoom, bool set);
    virtual void OrthoAdjustMenu(float zoom, bool set);
    // The view limits: the size cut to the clamp area (or raised to min), the position kept inside
    // the clamps. passInSize -1 keeps the camera's size. adjusted: a limit was applied or touched.
    // Moves the camera there unless the main menu is up.
    engine::Vec3 ClampCamera(engine::Vec3 input, bool& adjusted, float& orthographicSizeReturn, float passInSize);
    // The same with the fixed size limits of the main menu.
    engine::Vec3 ClampCameraMenu(engine::Vec3 input, bool& adjusted, float& orthographicSizeReturn,
                                 float passInSize);
    // Closes the menus and has the camera follow ob.
    void FollowObject(engine::Transform* ob);
    // The point (passedIn) or the mouse is on the game window's surface.
    static bool IsMouseOverGameWindow(engine::Vec3 mp, bool passedIn);
    // The short eased glide to a building hovered in a list (with its label), or back home.
    engine::Routine MoveCameraOverTime(std::string buildingName, engine::Vec3 target, bool reseting);

    // ------------------------------------------------------------------ area planting (farm/ManagerAreaPlanting.cpp)

    // The mode button's hover key and icon for areaPlant.
    virtual void AreaPlantCheckSprite();
    // The buy-seeds check box of the pop-up shows ap_buySeeds.
    virtual void AP_CheckSeeds();
    // The rectangle drag of area planting and harvest marking, fed each frame by the click
    // dispatch with the pointer cell and both buttons' pressed, held and released states.
    virtual void AreaPlantingNMarkingHandler(engine::Vec3i cellPos, engine::Vec3 target, bool mouseDown, bool mouseHeld,
                                             bool mouseUp, bool rightDown, bool rightHeld, bool rightUp);
    // Redraws the rectangle's outline for ap_startPos and ap_endPos.
    virtual void AP_SetMarkedArea();
    // The named delayed call "AP_MarkedAreaEnableLate": the outline shows, at its new place.
    void AP_MarkedAreaEnableLate();
    // The plantable cells of the rectangle, corners included.
    int AP_CheckForEmpty() const;
    // Plants the rectangle, buying missing seeds when ap_buySeeds is on (the pop-up's confirm,
    // Return, a single-cell click).
    virtual void AP_ConfirmPlant();
    // Cancels a waiting rectangle (the pop-up's deny, Escape, switching area planting off).
    virtual void AP_DenyPlant();
    // The pop-up's buy-seeds check box.
    void AP_SetSeeds();
    // Toggles the harvest marks of the rectangle's crops and takes its placed seeds back.
    virtual void AP_MarkPlantsForHarvest();
    // The mode button: the switch, then its hover text at the button.
    void AreaPlantButton();
    void AreaPlantButtonClickPopupStuff();
    // The drag's three moves, shared with the pergola drag of the click dispatch: both corners on
    // the cell (right: a secondary-button drag); the far corner onto a new cell; the release.
    void StartAreaDrag(engine::Vec3i cellPos, bool right);
    void ExtendAreaDrag(engine::Vec3i cellPos);
    void EndAreaDrag(engine::Vec3i cellPos);
    // The delay step before the n-th seed of a confirmed rectangle (n from 1).
    static float AreaSeedDelayStep(int seedNumber);
    // The rectangle's lower and upper corner cells.
    engine::Vec3i AreaLow() const;
    engine::Vec3i AreaHigh() const;

    // ------------------------------------------------------------------ pastures and sub-area drawing (farm/ManagerPastures.cpp)

    // The sub-area mode button: the tools off, the mode toggled with its sub-menu.
    void EnableSubAreaDrag();
    // Leaves the sub-area mode (Escape).
    virtual void DisableSubAreaDrag();
    // The two drawer buttons: each toggles its own drawer and clears the other.
    void EnablePastureDrawer();
    void EnableDecorationDrawer();
    // Redraws the sub-area drag's outline for subDragStart and subDragEnd.
    void MarkDraggedArea();
    // A pasture over the rectangle of the two corner cells, or the refusal when it meets another.
    virtual void CreatePasture(engine::Vec3 startPos, engine::Vec3 endPos);
    // The box spanned by the four points, at depth 0.
    static engine::Bounds CreateBoundsFromCorners(engine::Vec2 bottomLeft, engine::Vec2 bottomRight, engine::Vec2 topLeft,
                                                  engine::Vec2 topRight);
    void Popup_CantCreatePastureInAnother();

    // ------------------------------------------------------------------ click dispatch (farm/ManagerClickDispatch.cpp)

    // The primary button on the farm: what SelectNGrab leaves, on a farm cell, goes to land
    // purchase, the pergola drag, placing and area planting. target is the cell's centre.
    virtual void Update_BuildingSeedPlaceHandler(engine::Vec3i cellPos, engine::Vec3 target, float delta);
    // Touching, grabbing and carrying what the pointer is on (workers, animals, eggs, buildings,
    // kegs, pots, the sickle's hold). True: the pointer was used this frame.
    virtual bool SelectNGrab(engine::Vec3 mousePos, engine::Vec3i cellPos, float timeDelta);
    // Lifts the pressed worker: it ends an idle activity, shows its remaining path and wobbles.
    void LiftGuy(LittleGuy& guy);
    // Makes guyHolder with its path line when it is missing.
    void CheckGuyHolderNull();
    // A building's poke: its sound (clip none: a building-place clip) and its bounce.
    virtual void InteractWithBuilding(BuildingRef* building, const std::shared_ptr<engine::AudioClip>& clip,
                                      float volume);
    // The hover detail panel shown again for hoveredData.
    void ReCheckHoverDetails();

    // ------------------------------------------------------------------ hover and highlighter (farm/ManagerHover.cpp)

    virtual void Update_HovererTileChangeHandler();
    // Re-reads the hovered cell and judges it, the highlighter popping.
    void CheckTileChange_Inner();
    // The hover judgement of hoveredData: placable, owned, purchasable, tints, highlighter
    // targets and the detail panel.
    virtual void CheckTile();
    virtual void Update_DeselectHeldBuilding();
    // The frame's held sprite: the seed keys, then the display.
    virtual void CursorShowHeldItem(float delta);
    // The held sprite at the cursor without the seed keys (planting refreshes it).
    virtual void RefreshHeldItem(float delta);
    virtual void Update_ManageUISeedDisplay(float delta);
    virtual void HighlighterPolish(engine::Vec3 target, float delta);
    // The hive range overlay for a hive record (any level) around the cell; hidden otherwise.
    virtual void CheckBeehiveUIStuff(const BuildingData* buildToCompare, engine::Vec3i cellPos);

    // ------------------------------------------------------------------ building placement (farm/ManagerPlacement.cpp)

    // The one placement rule set of a building record on a cell (hover, placing, setting down a
    // moved building). False for a missing or locked cell.
    virtual bool CanPlaceBuilding(const FarmTileData* tile, const BuildingData* building);
    // Places the chosen building, or the held seed, on the hovered cell; once per cell.
    virtual void PlacePlantOrBuilding(engine::Vec3i cellPos, engine::Vec3 target, bool mouseDown, bool mouseHeld,
                                      float delta);
    // Places a building and pays for it: an object on a press (or a load), a tile while held (or a
    // load). A load pays nothing.
    void FullBuildingPlacement(const std::shared_ptr<FarmTileData>& tile, const BuildingData* buildToPlace,
                               bool placeable, bool mouseDown, bool mouseHeld, bool fromSave);
    // Makes the record's object on the cell (a tree tap on its tree); nullptr without a template.
    engine::SceneObject* CreateBuilding(const std::shared_ptr<FarmTileData>& tile, const BuildingData* buildingData);
    // Paints a tile building on its layer; true when a tile was painted.
    bool PlaceBuilding(FarmTileData& tile, const BuildingData* buildToPlace, bool placable, bool fromSave);
    // map already holds tile at the cell.
    static bool isSameBuilding(const FarmTileData& data, const engine::Tilemap* map, const engine::TileBase* tile);
    // Starts the tile's hop.
    void ScaleTile(engine::Tilemap* mapToUse, engine::Vec3i tilePos);
    engine::Routine ScaleTileRoutine(engine::Ref<engine::Tilemap> mapToUse, engine::Vec3i tilePos);
    void Popup_CantPlaceOverUnowned();
    void Popup_CantPlaceOverTree();
    void Popup_CantPlaceNoMoney();
    // A layer slot for the record, with its title and description keys.
    static std::shared_ptr<BuildingRefInTile> MakeBuildingRefInTile(const BuildingData* data);

    // ------------------------------------------------------------------ build mode and edit layers (farm/ManagerBuildMode.cpp)

    virtual void Update_SortingLayerHandler();
    virtual void Update_BuildModeChangeHandler();
    virtual void Update_DestructionMode();
    virtual void SetSortingLayerText();
    virtual void SetSortingVisibility();
    virtual void SetSortingLayerTo(int layer);
    // The edit-layer up and down buttons for that layer: at the top layer only "down" works, at
    // layer 0 only "up", in between both.
    virtual void SetSortingLayerButtons(int layer);
    // The build-mode control and key.
    void BuildModeButton();
    // The move button: lifts the selected building.
    void MoveBuilding();
    // The move step of a lifted building; true keeps every other click action off.
    virtual bool BuildMoveStep(engine::Vec3 mousePos, engine::Vec3i cellPos);
    // Puts a lifted building back where it stood.
    void ResetBuildingMove();
    // The edit-layer buttons: the current layer plus change.
    void SortingChangeLayer(int change);

    // ------------------------------------------------------------------ destruction (farm/ManagerDestruction.cpp)

    // Which layer of a cell a destruction row removes.
    enum class LayerToDestroy { empty = 0, farm = 1, floor = 2, building = 3 };
    // One row of the destruction list.
    struct DestructionListItem {
        engine::Ref<engine::RectTransform> slotRef;
        // The record's cost, paid back when the row is destroyed.
        int refundAmount = 0;
        std::shared_ptr<FarmTileData> data;
        LayerToDestroy layerOfTarget = LayerToDestroy::empty;
        // The layer's toggle index (layer - 1); -1 until set.
        int checkedAmount = -1;
    };

    virtual void CheckDestructionLayers();
    void ResetDestructionMode();
    void ClearDestructionList();
    // Flips one of the three layer toggles (0 ground, 1 floor, 2 building).
    void SetDestructionLayerCheck(int checkNum);
    // Lists what the confirmed area drag (ap_startPos to ap_endPos) covers on the allowed layers.
    void AddAllBuildingsInMarkedArea();
    bool AddBuildingToDestructionList(const std::shared_ptr<FarmTileData>& data, bool sortNow, bool checkFarm,
                                      bool checkFloor, bool checkBuilding);
    void AddBuildingToDestruction_Internal(const BuildingRefInTile* buildRefToUse, const std::shared_ptr<FarmTileData>& data,
                                           LayerToDestroy layerOfDestruction);
    void DestroyBuildingInDestructionList(const std::shared_ptr<FarmTileData>& data,
                                          const std::shared_ptr<DestructionListItem>& destruct,
                                          LayerToDestroy layerOfDestruction, bool clicked, bool avoidRemove);
    void RemoveBuildingFromDestructionList(const std::shared_ptr<DestructionListItem>& destructRef, bool clicked,
                                           bool avoidRemove);
    void DestroyAllBuildingsInDestructionList();
    // The rows' places, the refund total, the scroll range and the panel's size.
    void SortDestructionList();
    void DestructionListCheck();
    void ScrollDestructionList(float scroll);
    // The removals: each pays back the record's cost and, with scan, rescans around the cell.
    void RemoveFarmTile(FarmTileData& data, const BuildingData* build, bool scan);
    void RemoveFloorBuilding(FarmTileData& data, const BuildingData* build, bool scan);
    void RemoveTileBuilding(FarmTileData& data, const BuildingData* build, bool scan);
    // Asks the path finder to update the 2 x 2 box around the position after 0.02 s (not during
    // a full scan).
    virtual void ReScan(engine::Vec3 mousePos);
    void UnSelectDestructionObj();
    void Popup_NoLayersSelected();
    void Popup_NoBuildingsInSelectedArea();
    void Popup_CantDestroyBecausePlant();
    void Popup_CantDestroyThisBuilding();

    // ------------------------------------------------------------------ workers (workers/ManagerTaskAssigner.cpp, workers/ManagerWorkerList.cpp)

    virtual void Update_LittleGuyTaskAssigner();
    virtual void AddLittleGuySlot(LittleGuy& guy, int index);
    virtual void LGH_SortLittleGuys(int type);
    virtual void LGH_SetupTab(GuyType type, LittleGuy& guy);
    // Carry, harvest, plant, water.
    virtual std::array<bool, 4> LGH_CheckButtonStuff(GuyType type);
    virtual void LGH_SetGuyAmountText();

    // ------------------------------------------------------------------ worker road (workers/ManagerRefill.cpp)

    // The refill spot of a worker's watering can: the shoreline water cell nearest the cell
    // (the first of equal ones; (0, 0, 0) when there is none). With a worker, the shore's sides
    // raise its refill facing.
    engine::Vec3i GetClosestShoreWaterTile(engine::Vec3i personTilePos, LittleGuy* guy);

    // ------------------------------------------------------------------ worker brain (workers/ManagerBrain.cpp)

    // Builds the task table once; later calls do nothing.
    virtual void Brain_Create();
    // One decision: the grid and the buildings scanned into the candidate lists, the biases
    // raised by their sizes, the table sorted. Always true.
    virtual bool Brain_Decide();
    // Tries the supply action, then the table in order, for one worker; true when it got a task.
    virtual bool Checks(LittleGuy& littleGuy);
    // Any of the worker's four focus flags is set.
    static bool isFocused(const LittleGuy& littleGuy);
    // The tile tests of the decision's grid scan.
    static bool IsMarkedCheck(const FarmTileData& tile);
    static bool IsWaterableCheck(const FarmTileData& tile);
    static bool IsSowwableCheck(const FarmTileData& tile);
    static bool IsHarvestableCheck(const FarmTileData& tile);
    static bool IsWeedableCheck(const FarmTileData& tile);
    static bool IsPluckableCheck(const FarmTileData& tile);
    const std::vector<HarvestableObject>& Brain_HO() const { return brain_HarvestableObjects; }
    // The row of that task in taskList, or nullptr.
    TaskHolder* FindTaskRow(PossibleTasks task);

    // ------------------------------------------------------------------ task actions and finders (workers/ManagerTaskActions.cpp)

    virtual bool Water(LittleGuy& littleGuy, bool focused);
    virtual bool HarvestMark(LittleGuy& littleGuy, bool focused);
    virtual bool Carry(LittleGuy& littleGuy, bool focused);
    virtual bool Plant(LittleGuy& littleGuy, bool focused);
    virtual bool Harvest(LittleGuy& littleGuy, bool focused);
    virtual bool Weed(LittleGuy& littleGuy, bool focused);
    virtual bool Pluck(LittleGuy& littleGuy, bool focused);
    virtual bool Interact(LittleGuy& littleGuy, bool focused);
    // The finders: the claimed target (currentlyTargeted set), or none. A candidate nearer than
    // 2 to the worker is drawn at random among the near ones, else the first is taken.
    std::shared_ptr<FarmTileData> GetWaterTile(LittleGuy& littleGuy);
    std::shared_ptr<FarmTileData> GetRandomUnwateredTile(bool close, engine::Vec2 pos);
    std::shared_ptr<FarmTileData> GetMarkedObject(LittleGuy& littleGuy);
    std::shared_ptr<FarmTileData> GetSeedObject(LittleGuy& littleGuy);
    std::shared_ptr<FarmTileData> GetHarvestObject(LittleGuy& littleGuy);
    std::shared_ptr<FarmTileData> GetPluckObject(LittleGuy& littleGuy);
    std::shared_ptr<FarmTileData> GetWeedObject(LittleGuy& littleGuy);
    engine::SceneObject* GetInteractObject(LittleGuy& littleGuy);
    // With no market listed, the first storage building (inactive ones included) is activated
    // and listed. False when there is still none.
    bool EnsureMarket();
    // The listed market nearest the point (the first of equal ones), or nullptr.
    BuildingRef* NearestMarket(engine::Vec3 from) const;

    // ------------------------------------------------------------------ idle assigner (workers/ManagerTaskAssigner.cpp)

    // Sends idle workers A (the earlier) and B to meet: the centre cell, the kind, the sides.
    void SetMeetup(LittleGuy& a, LittleGuy& b);

    // ------------------------------------------------------------------ supply requests (workers/ManagerSupply.cpp)

    // Files a request, or adds to the building's first open request when that is for the same
    // item (request is then none). No item or an amount below 1 files nothing.
    void RequestItemAtBuilding(const Item* itemRequested, BuildingRef* buildingWhoRequested,
                               std::shared_ptr<RequestedItem>& request, int amountRequested);
    // The first request whose item is in stock and not all promised to its own trips.
    std::shared_ptr<RequestedItem> GetRequestedItem(int& amountOwned);
    virtual bool Supply(LittleGuy& littleGuy, bool focused);
    // Puts the request back on the list when it has left it.
    void RelistRequest(const std::shared_ptr<RequestedItem>& request);

    // ------------------------------------------------------------------ inventory and gold (production/ManagerInventory.cpp)

    int GoldCurrency() const { return _gold; }
    virtual void SetGoldCurrency(int value);
    virtual void SetGoldText();
    // The late-frame upkeep of the stacks and their rows.
    virtual void UpdateInventoryRows();
    // Shows the rows of one tab in order; -1 is the selected tab.
    virtual void SortInventoryItems(int tabNum);
    void SortInventoryItemsSelectedTab() { SortInventoryItems(-1); }
    // The stack of this item (by Id), or nullptr.
    std::shared_ptr<InventoryItem> FindStack(const Item* item) const;
    void AddItems(const std::vector<ItemHeld>& itemList, bool multipleItems, int multiAmount);
    // One unit per entry; a stack never goes below 0.
    void RemoveItems(const std::vector<ItemHeld>& itemList);
    // True when units remain.
    bool RemoveItemFromInventory(const Item* itemToRemove, int amountToRemove, bool buildingRemove);
    // True when a stack of the item exists (its amount, possibly 0, in amountOwned).
    bool CheckInventory(const Item* itemToCheckFor, int& amountOwned) const;
    void UpdateItemDisplayInInventory(const std::shared_ptr<InventoryItem>& item);
    void AddItemDisplayToInventory(const std::shared_ptr<InventoryItem>& item);
    // The amount's coloured short form; its plain form in baseString.
    std::string RoundItemAmount(int amount, std::string& baseString) const;
    // The refusal for too little gold: once per press.
    void CurrencyLow(std::string_view functionName);
    void Popup_NotEnoughMoney();
    void Popup_OutOfMoney();
    void OpenInventoryThroughBuilding();

    // ------------------------------------------------------------------ dropped items (production/ManagerItems.cpp)

    // Drops an item (or the item of a template object) at spawnPos with a bounce; on landing it
    // waits in itemsToCarry.
    virtual void SpawnItemWithBounce(float spawnDelay, engine::Vec3 spawnPos, float heightToDrop,
                                     const engine::SceneObject* obRef, const Item* item);
    // Places a pooled item object at spawnPos; nullptr (and nothing left behind) when nothing drops.
    engine::SceneObject* SpawnItem(engine::Vec3 spawnPos, const engine::SceneObject* obRef, const Item* item);
    engine::Routine BounceItem(float bounceDelay, float height, engine::Ref<engine::SceneObject> obRef);

    // ------------------------------------------------------------------ shop (production/ManagerShop.cpp)

    // Builds the shop at start: the starting (or, overridden, the full) lists, then what every
    // completed goal unlocked.
    virtual void GenerateShopItems();
    bool OverrideUnlockShop() const { return overrideUnlockShop; }
    void SetOverrideUnlockShop(bool value) { overrideUnlockShop = value; }
    // One entry for a building (data) or an item (data2, data none); nothing when either is
    // listed already or both are none.
    virtual void AddBuildingToShop(const BuildingData* data, const Item* data2);
    // Adds the item to allUnlockedItems (by Id) when it is not there.
    virtual void CheckItemForUnlocked(const Item* item);
    // Unlocks the hat of that type and number once and puts its item in the shop.
    void UnlockCosmetic(CosmeticType type, int id);
    // Shows the entries of one tab in order.
    virtual void SortShopItems(int tabNum);
    // The list's scroll control (0 the top, 1 the bottom of its range).
    void ScrollShopMenu(float value);
    // An item entry's button: amountOfItemsToBuy of the item, paid in gold.
    void PurchaseItem(const Item* itemRef, engine::Transform* slot);
    // An inventory row's sell button: amountOfItemsToSell of the stack (or all of it) for gold.
    virtual void SellItem(const std::shared_ptr<InventoryItem>& item);
    // A building entry of the shop or the bar (middlebar), or a building item's row (no slot).
    virtual void SelectBuilding(const BuildingData* buildingData, engine::Transform* slot, bool middlebar);
    // Clears an entry's dot and remembers the record as seen; always true.
    bool ShopNotificationRemove(engine::Transform* slot, bool building, const Item* itemRef,
                                const BuildingData* buildingData);
    // The step buttons and the wheel: the amount plus change, at least 1 and at most the
    // largest int.
    virtual void ChangeAmountToSell(int change);
    virtual void ChangeAmountToBuy(int change);
    // The four step-down buttons (100, 10, 5, 1) work while the amount is above their step.
    void CheckSellValueButtons();
    void CheckBuyValueButtons();
    // The per-tab dot counts and badges.
    virtual void CheckShopSlotNotifications();
    void EnableNShowShopTabNotifs();
    // Hands a new entry's identity to its hover component once it has one.
    engine::Routine AddHoverReferences(engine::Ref<engine::SceneObject> entry, const BuildingData* data,
                                       const Item* data2);
    // The price of n units of an item, in 64 bits (the plain cost below 2).
    static std::int64_t PriceOf(const Item& item, int amount);

    // ------------------------------------------------------------------ quick-pick middle menu (production/ManagerMiddleMenu.cpp)

    // The bar entry of a building (data) or a seed (item, data none), made once.
    void AddToPopup(const BuildingData* data, const Item* item);
    // A seed entry's text: its stock, or its price with the coin without stock. False when no
    // stack of the item exists (the text is left).
    bool CheckSeed(const SeedSlotClickHolder& seed);
    // The page arrows: add pages, kept within the bar's pages.
    void ScrollSeedMM(int add);
    void ScrollBuildingMM(int add);
    // Shows the arrows of a bar whose first shown entry is currentIndex.
    virtual void CheckSeedMMMoveable(int currentIndex);
    virtual void CheckBuildingMMMoveable(int currentIndex);
    // Puts the highlighter onto highlighterSlotTarget when one is set.
    void SelectorHightlightCheck();
    // An entry's width and the margin between entries.
    void SizeOfMiddleDisplays(float& size, float& margin) const;
    // A seed entry's click: the seed in hand, or an empty stack of it without stock.
    void SelectItem(const Item* itemRef, engine::Transform* slot);
    // Empty stacks for the items not in stock (the held seed stays).
    void GrabItem(const std::vector<ItemHeld>& itemList);
    // Shows or hides both bars together.
    void EnableSeedNBuildSelector();
    // CheckSeed for every seed entry.
    virtual void CheckSeedsInMiddleMenu();

    // ------------------------------------------------------------------ progress goals (production/ManagerProgress.cpp)

    // Orders the chain by progressOrderID; a missing number ends it there.
    virtual void SortProgressDatas();
    // Fills the goal panel for the current goal (hidden after the last goal).
    virtual void SetupProgressData();
    // The poll: refreshes the panel's counts and completes the goal once all is in stock.
    virtual void CheckProgressDataProgress();
    // Takes the items, grants the unlocks, starts the reward drop and the banner, moves on.
    void CompleteProgressReward();
    // Drops the goal's rewards spread over 4 s; clears progressRoutine when done.
    engine::Routine SpawnProgressItems(const ProgressLevelData* goal);
    int GetProgressLevel() const { return currentProgressLevel; }
    // Only raises the level (the load restores the saved level through it).
    void SetProgressLevel(int value);
    // The animal purchase tiles of the unlocked animals, and the animal button once any exists.
    void RefreshAnimalTiles();

    // ------------------------------------------------------------------ achievements (production/ManagerAchievements.cpp)

    // Asks for a finished tile's reward and pop-up; held back while the screen fades or a goal
    // banner is up, queued while a pop-up runs.
    virtual void UnlockAchievement(const Journal::AchieveHold& achieve);
    // The pop-up: the reward first, then about 6.5 s of motion.
    engine::Routine ShowAchievement(Journal::AchieveHold achieve);
    // Finishes an event achievement by its identifier; unknown keys are ignored.
    void TryForceUnlockAchievement(const std::string& achievmentKey);
    // Wildflower time from a worker stepping onto a wildflower cell; every 480 s drops petals.
    void AddFlowerPetalTime(float delta, engine::Vec3 callPos);
    // Store hooks: they only log.
    void CheckThirdPartyAchievement(const std::string& achievementID);
    void CheckForAchievementUnlockInLinkedStore(const std::string& achievementID);

    // ------------------------------------------------------------------ small interface motions (shared/ManagerMotions.cpp)

    // Swings the element's rotation about the view axis between two shrinking targets in
    // 0.005 s steps, then settles at 0 (at once once endVibration is set).
    engine::Routine Vibrate(float target1, float target2, SpringValue& spring,
                            engine::Ref<engine::RectTransform> transform);
    // Swings it to target1, target2, then back to 0, in 0.02 s steps of at most 0.1 s a phase.
    // The spring must outlive the routine.
    static engine::Routine CommitShake(float target1, float target2, SpringValue& spring,
                                       engine::Ref<engine::RectTransform> transform);

    // ------------------------------------------------------------------ living world (world/Manager*.cpp)

    virtual void CreateParticle(engine::Vec3 pos, float height, float velocity, engine::Color passedInColor,
                                engine::SpritePtr passedInSprite);
    virtual void Update_ParticleHandler(float timeCurrentTime, float delta);
    virtual void Update_AnimalBugFoodSpawning(float delta);
    virtual void Update_ButterflySpawnHandler(float delta);
    virtual void Update_WeatherHandler(float delta);
    // Applies a weather: its flags, the rain effect and the rain loop (nothing when value is false).
    virtual void SetWeather(WeatherType type, bool value);
    virtual void CalculateTileShakes(PlantDataHolder* plantToShake);
    // Emits at a world position: with both colours a random range between them, with the first
    // only that colour, else the emitter's own. A missing emitter logs a warning.
    virtual void EmitParticles(engine::ParticleEmitter* systemToUse, int particleCount, engine::Vec3 position,
                               std::optional<engine::Color> passColMin, std::optional<engine::Color> passColMax);
    // The cell's sway strength from the plant's growth fraction.
    virtual void SetTileShake(FarmTileData& tile, const PlantData* crop, const PlantData* weedD, bool weed,
                              float growTime01);
    virtual void SortAnimalSlots(engine::RectTransform* rect, int index);
    // Confirms the name typed for a new animal.
    virtual void internalNameConfirm();
    // Puts the animal into the first pasture holding (x, y), or takes it out of its pasture.
    virtual void CheckIfInPasture(Animal* animal, engine::Vec2 animalPos);

    // ------------------------------------------------------------------ sprite particles (world/ManagerParticles.cpp)

    // The first inactive particle of the pool, made visible at pos (usedOld, its index), or a new
    // object from particleTemplate (usedOld false). Without a template the pool cannot grow:
    // nullptr, logged once.
    engine::SceneObject* GetParticle(engine::Vec3 pos, bool& usedOld, int& index);
    // particleAmount leaves around pos within radius, in the plant's colours and sprites (white,
    // none, without a plant).
    virtual void MassSpawnParticles(int particleAmount, engine::Vec3 pos, float height, float radius, float velocity,
                                    const PlantData* dataRef);
    // A falling leaf: a sprite with its shadow as first child, drawn on "Hovering" while aloft.
    engine::Template particleTemplate;
    bool particleTemplateMissingLogged = false;

    // ------------------------------------------------------------------ ambient creatures (world/ManagerCreatures.cpp)

    float butterflyTimer = 0.0f;
    engine::Template prefabButterfly;
    // Never emptied: a butterfly stays for the rest of the scene.
    std::vector<engine::Ref<engine::SceneObject>> spawnedButterflies;

    // ------------------------------------------------------------------ animals at run time (world/ManagerAnimals.cpp)

    // Bug food for an animal without a pasture: true with a live entry of spawnedBugs; otherwise
    // false, and the request for bug food is raised.
    virtual bool RequestAnimalFood(bool hasPasture, Food*& food);
    // An animal looked for food and found none.
    bool animalRequestingFood = false;
    engine::Ref<engine::ParticleEmitter> particle_AnimalGrowUp;
    // Bug food on the farm, and what places it.
    std::vector<engine::Ref<Food>> spawnedBugs;
    engine::Template prefabBugFood;
    float bugTimer = 0.0f;

    // ------------------------------------------------------------------ buying and hatching animals (world/ManagerAnimalPurchase.cpp)

    // Charges the price and sends a courier with the egg, when a delivery slot is free.
    virtual void PurchaseAnimal(const AnimalPurchaseData* data);
    // A pending delivery of a restored save: the same courier and egg, with the saved time left
    // and no charge.
    virtual void LoadAnimal(const AnimalPurchaseData* data, float passInExternalTime, bool loadInDeliveries);
    // ------------------------------------------------------------------ naming animals and their menu rows (world/ManagerAnimalNaming.cpp)

    // A hatched animal asks the player for its name: the pop-up opens for it, or it waits its
    // turn while another animal is being named.
    virtual void RequestAnimalNamePopup(Animal* data);
    // Shows the name pop-up when it is hidden and hides it when it is shown.
    virtual void Animal_CloseNamePopup();
    // Gives the field the keyboard.
    static void FocusInputField(engine::InputField* field);
    // Focus and edit events of the pop-up's field and of the rows' name fields.
    void SelectAnimalName(const std::string& name);
    void DeselectAnimalName(const std::string& name);
    void SelectAnimalSidebar();
    void DeselectAnimalSidebar();
    void ChangeAnimalName(const std::string& name);
    // The animal's row in the animal menu, named passInName (or what was typed when empty);
    // false when it already has one.
    virtual bool AddAnimalSlot(Animal* animal, const std::string& passInName);
    // The pop-up's title names the species of the animal being named.
    void SetAnimalNameTitle(const Animal& animal);
    // The animal being named (its record), what has been typed, and who waits for a name.
    engine::Ref<Animal> currentAnimal;
    const AnimalData* currentAnimalData = nullptr;
    std::string animalName;
    bool resetAnimalName = false;
    std::vector<engine::Ref<Animal>> animalNameQueue;
    // The row template, the name pop-up's panel (its field is animalNameMenuField).
    engine::Template prefabAnimalSlotObject;
    engine::Ref<engine::SceneObject> animalNameMenuMain;
    bool animalNameMenuActive = false;
    static constexpr float kAnimalRowX = 539.5f;
    static constexpr float kAnimalRowTop = -490.89f;
    static constexpr float kAnimalRowStep = 210.0f;

    engine::Template prefabDeliveryMan;
    static constexpr float kDeliverySeconds = 300.0f;
    static constexpr float kCourierStartDistance = 46.0f;
    static constexpr float kCourierStopDistance = 2.0f;

    // ------------------------------------------------------------------ interface and settings (interface/Manager*.cpp)

    virtual void Update_MenuMoveHandler(float delta);
    // Sets a new panel slide up (registering it in currentlyMoving), or steps a running one.
    virtual void MoveMenuPolish(MenuMover& mover, float delta);
    virtual void Update_DisplayDescriptionPopup(float delta);
    virtual void AudioFocusVolumeCheck(float delta);
    // The four mixer groups at a linear level (0..1), written as 20 log10(value) dB.
    void ChangeMasterVol(float value);
    void ChangeMusicVol(float value);
    void ChangeSFXVol(float value);
    void ChangeWeatherVol(float value);
    virtual void Update_ResolutionHandler();
    virtual void EscapePressed();
    virtual void Update_FarmNameChangerUI(float delta);
    virtual void Update_ScrollHandler();
    virtual void Update_CanvasFadeHandler(float delta);
    virtual int GetWidthOfMessage(const std::string& message, engine::RichText* tmptext);
    virtual void AdjustPopupMenuMain(float adjustNumber);
    virtual void CallStrip();
    virtual void OpenURL(const std::string& url);
    virtual void Settings_EnableFullScreen();
    virtual void ResetActiveScrollbar();
    virtual void CheckEdgeScroll();
    virtual void CheckFullScreen();
    virtual void CheckWindowed();
    virtual void CheckTopMost();
    virtual void AdjustUISizing();
    virtual void CheckSorting_OnUIScaleChange();
    virtual void SelectTool(engine::Image* image);
    virtual void Enable_Tutorial_MarkForHarvest(bool enable);
    // The build-move and destruction hints.
    virtual void Enable_Tutorial_BuildMove(bool enable);
    virtual void Enable_Tutorial_BuildDestruction(bool enable);
    // The named delayed call "SeedPopupTutorial".
    virtual void SeedPopupTutorial();
    // Places an inventory row at that index of the menu's grid.
    virtual void SortInventorySlot(engine::RectTransform* row, int index);
    // Places a shop entry at that index of the shop's grid and extends its scroll range.
    virtual void SortShopSlot(engine::RectTransform* row, int index);
    // The list tutorial is done and hidden.
    virtual void ShowListTutorialClose();
    virtual void InventoryOpenInternal();
    // Lets every worker creator re-check its missing materials (named call
    // "CheckPersonCreatorsMissingItems").
    virtual void CheckPersonCreatorsMissingItems();

    // Translation-key builders, number texts and the name fields (interface/, services).
    static std::string ReturnItemBaseName(const Item* itemRef);
    static void ReturnBaseNSecondaryTranslateKeys(const Item* itemRef, std::string& baseStr, std::string& part2Str);
    static std::string BuildingNameToTranslatorString(std::string_view name);
    static std::string BuildingDescriptionKeyFromFirstKey(const BuildingData* data, std::string_view first);
    static void ReturnCosmeticTranslateKeys(const CosmeticData* cosmeticRef, std::string& baseStr,
                                            std::string& part2Str);
    static std::string ReturnKeyTranslation(const std::string& key, engine::RichText* textRef,
                                            Translator*& translator);
    static std::string ReturnItem(const Item* itemRef, engine::RichText* textRef, Translator*& translator);
    void TextChecker(double input, std::string& markedUpText, std::string& baseStr) const;
    void SetCurrentFarmName(const std::string& nameToSet);
    void SelectCurrentFarmUI();
    void EndCurrentFarmUI();
    void SelectLittleGuyNameInput();
    void EndLittleGuyNameInput();
    void SubmitAnimalName(const std::string& name);

    // ------------------------------------------------------------------ main menu and the way back to it (interface/ManagerMainMenu.cpp)

    // The pause menu's return to the main menu: saves both records and reloads under the clouds.
    void QuitToMainMenu();
    // Panel toggles: each slides its panel on when it is hidden and off when shown.
    virtual void Settings_ClosePause();
    virtual void Settings_CloseSaveSlots();
    virtual void Settings_CloseDeleteSaves();
    // The interface's fade group (made non-interactive while a transition runs) and the clouds'
    // canvas. The in-game button bar is the object two levels above buttonListObject.
    engine::Ref<engine::CanvasGroup> fadeOutGroup;
    engine::Ref<engine::SceneObject> overlayCanvas;
    engine::Ref<engine::RectTransform> pauseMenuMain;
    engine::Ref<engine::RectTransform> saveSlotsMenuMain;
    engine::Ref<engine::RectTransform> deleteSavesMenuMain;
    // The in-game button bar's holder, or nullptr.
    engine::SceneObject* ButtonBar() const;

    // ------------------------------------------------------------------ menu panels, side menus, Escape and the description pop-up (interface/ManagerMenus.cpp, ManagerEscape.cpp, ManagerDescriptionPopup.cpp)

    // The pop-up's forced side; at most one is set.
    enum class DPForceSide { NoForce = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };
    virtual void DP_ForceSide(DPForceSide side);
    // The named call "DP_SizeExpansionBox": the box follows the text's preferred size.
    virtual void DP_SizeExpansionBox();
    // The plain-text form: the message's advances in the text's font, size and style.
    virtual int GetWidthOfMessage(const std::string& message, engine::RichText* tmptext, engine::PlainText* text);
    // Clears the pop-up's request (slides and toggles close it).
    void ClosePopup() {
        dp_set = false;
        dp_descriptionPopupActive = false;
    }
    // The anchor, the visible box (its child) and the text inside.
    engine::Ref<engine::RectTransform> dp_positionBox;
    engine::Ref<engine::RectTransform> dp_expansionBox;
    engine::Ref<engine::RichText> dp_TextBox;

    // The side bar's slide (repeating named calls "MenuSlideIn" and "MenuSlideOut").
    virtual void SlideInMenu();
    virtual void SlideOutMenu();
    virtual void MenuSlideIn();
    virtual void MenuSlideOut();
    virtual void MenuOpen();
    virtual void ScrollControlWithMouse(float scrollDelta);
    virtual void ScrollMenu();
    virtual void ScrollControls(float value);
    engine::Ref<engine::RectTransform> mainCanvasTransform;
    engine::Ref<engine::RectTransform> tabHolderObject;
    engine::Ref<engine::RectTransform> resizeUIMainHolder;
    engine::Ref<engine::SceneObject> goldHeader_Obj;
    engine::Ref<engine::Image> inventoryButton;
    engine::Ref<engine::Image> littleGuyButton;
    engine::Ref<engine::SceneObject> inventoryMain;
    engine::Ref<engine::SceneObject> littleGuyMenuMain;
    engine::Ref<engine::SceneObject> animalMenuMain;
    engine::Ref<engine::Transform> littleGuyMenuScrollable;
    engine::Ref<engine::Transform> animalMenuScrollable;
    engine::Ref<engine::Scrollbar> inventoryScrollSet;
    engine::Ref<engine::Scrollbar> littleGuyMenuScrollSet;
    engine::Ref<engine::Scrollbar> shopMenuScrollSet;
    engine::Ref<engine::Scrollbar> animalMenuScrollSet;
    MenuScrollbar inventoryScrollbar;
    MenuScrollbar littleGuyMenuScrollbar;
    MenuScrollbar animalMenuScrollbar;
    bool cacheSlide = false;
    float cacheSlidePos = 0.0f;
    // The list the wheel drives and the content it moves; none when null.
    MenuScrollbar* activeScroll = nullptr;
    engine::Ref<engine::Transform> activeMenu;
    engine::Ref<engine::Scrollbar> controlScroll;
    engine::Ref<engine::RectTransform> controlsRect;
    // The pointer is over the destruction list (the wheel scrolls it).
    bool hov_hoveringList = false;
    // Starts a panel's slide on or off the screen; false when refused (a mover of the panel runs
    // and replace is off).
    bool StartPanelSlide(engine::RectTransform* panel, bool open, const std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                         bool stretchy, bool background, bool replace);
    bool PanelMoving(const engine::RectTransform* panel) const;
    // The settings record's save after the settings panel closes and a hint is dismissed.
    virtual void SaveSettingsRecord();

    // The panel toggles: each opens its panel when it is hidden and closes it when shown.
    virtual void Settings_CloseSettings();
    virtual void Settings_CloseControls();
    virtual void Settings_CloseExit();
    virtual void Settings_CloseOther();
    virtual void Settings_CloseSaveResetConfirmation();
    virtual void Settings_CloseCredits();
    void JournalMenuClose(engine::SceneObject* ob);
    // Logs, then asks the application to quit (the save's quit filter saves first).
    virtual void Settings_FULLYCLOSETHEGAME();
    engine::Ref<engine::RectTransform> otherMenuMain;
    engine::Ref<engine::RectTransform> saveResetConfirmMenuMain;
    engine::Ref<engine::RectTransform> settingsMenuMain;
    engine::Ref<engine::RectTransform> controlsMenuMain;
    engine::Ref<engine::RectTransform> exitMenuMain;
    engine::Ref<engine::RectTransform> journalMenuMain;
    engine::Ref<engine::RectTransform> creditsMenuMain;
    engine::Ref<engine::CanvasGroup> canvas_MainScreenMenu;
    engine::Ref<engine::CanvasGroup> canvas_PauseMenu;
    engine::Ref<engine::CanvasGroup> canvas_OtherMenu;
    engine::Ref<engine::CanvasGroup> canvas_MainMenu;
    bool otherMenuActive = false;
    bool saveResetConfirmMenuActive = false;
    bool settingsMenuActive = false;
    bool controlsMenuActive = false;
    bool exitMenuActive = false;
    bool saveSlotsMenuActive = false;
    bool deleteSavesMenuActive = false;
    bool creditsMenuActive = false;

    // The hints.
    virtual void CloseSeedPopup();
    virtual void RightClickTutorialClose();
    engine::Ref<engine::SceneObject> SeedTutorial_Popup;
    engine::Ref<Translator> SeedTutorial_MainText;
    engine::Ref<Translator> SeedTutorial_ShadowText;
    engine::Ref<engine::SceneObject> rightClickTutorialOb;
    engine::Ref<engine::SceneObject> showListTutorialOb;
    engine::Ref<engine::SceneObject> tut_BuildMoveOb;
    engine::Ref<engine::SceneObject> tut_BuildDestructionOb;
    engine::Ref<engine::SceneObject> tut_AxeExpandOb;
    engine::Ref<engine::SceneObject> tut_SickleHarvestOb;
    engine::Ref<engine::SceneObject> tut_MarkForHarvestOb;


    // ---- the display refreshers the settings record calls (interface/ManagerSettings.cpp) ----
    virtual void CheckVsync();
    virtual void CheckFPS();
    virtual void RefreshDisplays();
    virtual void CheckMainDisplayName();
    virtual void Settings_CheckWindowWidthNHeight();
    virtual void CheckAllMutesAtStart();

    // ---- key rebinding (interface/ManagerSettings.cpp) ----
    // After a rebind: every hover text that names a shortcut is composed again, so it shows the
    // new key at once.
    void CheckKeyInHoverString();

    // ==================================================================== settings panel (interface/ManagerSettings.cpp)
    // The settings controls' operations by name; OnCreated calls it.
    void RegisterSettingsOperations();
    // Volume sliders: the bus's volume is stored, and reaches the mixer only while no fade runs
    // on the bus (a running fade heads for the stored volume itself).
    void Settings_ChangeMasterVol(float vol);
    void Settings_ChangeMusicVol(float vol);
    void Settings_ChangeSFXVol(float vol);
    void Settings_ChangeWeatherVol(float vol);
    // Quiet in the background, per bus: 0 master, 1 music, 2 sound effects, 3 weather.
    void Settings_MuteAudioOnUnfocus(int check);
    void CheckMute(int check, bool forceAll);
    void CheckIndividualMutes(int check);
    // The frame-rate list, stepped with wrap-around.
    void ChangeFPS(int add);
    int GetFPS();
    void CheckFPSList();
    void Enable_VSync();
    void Settings_EnableEdgeScroll();
    virtual void Settings_EnableWindowed();
    virtual void Settings_EnableTopMost();
    void Settings_FullScreenWindowed();
    // The window-size sliders; the layout follows once the mouse button is up.
    void Settings_ChangeWidth(float value);
    void Settings_ChangeHeight(float value);
    void Settings_CheckResolution();
    void Settings_SetCurrentMonitor(const engine::DisplayInfo& monitor);
    // Handheld checks; on this build they decide nothing.
    static bool IsRunningOnSteamDeck();
    static bool IsLikelySteamDeck();
    static bool IsASteamDeck();
    static bool CheckSteamDeckNForceFullscreenIfSo();
    void DealWithSteamDeckNMobileFirstLoad();
    // The window itself is never moved, resized or re-moded: these do nothing.
    void Settings_ChangeMainDisplay(int display);
    void MoveToDifferentDisplay(int display, engine::Vec2i placement);
    void CheckAnchorHide();
    void MoveWindowPos();
    engine::Resolution ChangeResolution(engine::Resolution resolution);

    // Built on first use: 30, 60, 90, 120, 240.
    std::vector<int> fpsAvailable;
    engine::Ref<engine::RichText> fpsText;
    // The frame-rate row, hidden while vertical sync is on.
    engine::Ref<engine::SceneObject> fpsSetting;
    engine::Ref<engine::Image> vsyncImage;
    engine::Ref<engine::Image> panCameraImage;
    // The mute check boxes in bus order: master, music, sound effects, weather.
    std::array<engine::Ref<engine::Image>, 4> audioMuteButtons;
    // Where the focus factor lerpTime heads: 1 focused, 0 in the background.
    float lerpTimeTarget = 1.0f;
    bool windowedMode = false;
    bool currentlyAlteringResolution = false;
    // Display descriptions; never filled on this build.
    std::vector<engine::DisplayInfo> m_Displays;
    engine::Ref<engine::Image> fullscreenCheckBox;
    engine::Ref<engine::Image> windowedCheckBox;
    engine::Ref<engine::Image> topMostCheckBox;
    // The window-size group, shown exactly while windowed.
    engine::Ref<engine::SceneObject> windowedHolder;
    engine::Ref<engine::RichText> fullscreenWindowedButton;
    engine::Ref<engine::Slider> windowWidthSlider;
    engine::Ref<engine::Slider> windowHeightSlider;
    // ==================================================================== end of settings panel

    // ================================================================== fields

    // ---- lifecycle and creation ----
    bool started = false;
    bool mainLoaded = false;
    engine::Ref<engine::PathFinder> aStarController;
    bool initialGraphScanStarted = false;
    bool graphScannedAtStart = false;
    std::vector<engine::Ref<LittleGuy>> baseGuys;
    engine::Ref<engine::RichText> versionText;
    engine::Ref<engine::RichText> versionTextMainMenu;
    engine::Vec2 visibilityButtonOrigin;
    engine::Vec2 lockButtonOrigin;
    float multiBuyDockedPos = 0.0f;
    SpringValue multiBuySpring;
    SpringValue multiButtonsSpring;
    engine::Ref<engine::Transform> buildMoveUI_Transform;
    engine::Ref<engine::Button> buildMoveUI_Button;
    std::vector<const CosmeticData*> allCosmeticDatas;
    std::vector<CosmeticUnlock> unlockedCosmeticDatas;
    engine::LayerMask mask;
    engine::Vec2i currentRes;
    float currentHighScale = 0.0f;
    float currentHighFade = 0.0f;
    float baseCursorSize = 0.0f;
    int playCount = 3;
    int buildCount = 24;
    bool autoSave = true;  // not read anywhere

    // Scene references read at creation.
    engine::Ref<CursorHandler> cursor;
    // ---- the pointer's hover panel ----
    // The world canvas of the hover detail panel; its first child is the panel.
    engine::Ref<engine::SceneObject> mainCursorCanvas;
    // ---- end of the pointer's hover panel ----
    std::vector<engine::Ref<engine::CanvasScaler>> allMajorCanvasScalers;
    std::vector<engine::Ref<engine::SceneObject>> settingsThingsToDisable;
    engine::Ref<engine::RectTransform> internalSettingsMenuRect;
    engine::Ref<engine::RichText> eTextToReplace;
    engine::Ref<engine::RichText> qTextToReplace;
    engine::Ref<engine::RectTransform> menuLanguageSelect;
    engine::Ref<engine::RectTransform> visibilityButton;
    engine::Ref<engine::RectTransform> lockButton;
    engine::Ref<engine::RectTransform> multiBuyMenu;
    engine::Ref<engine::SceneObject> buildMoveUI_Ob;
    engine::Ref<engine::Button> wishlistButton;
    engine::Ref<engine::Button> reviewButton;
    engine::Ref<engine::SceneObject> splashScreenHolder;
    // The two store pages of the wishlist button: [0] when the build flag EPICGAMES_BUILD is
    // set, [1] otherwise. Configuration.
    std::array<std::string, 2> storePageAddresses;

    // ---- frame loop ----
    float autoSaveFrequency = 60.0f;
    float autoSaveTimer = 0.0f;
    float achievementCheckTimer = 0.0f;
    int plantGrowthWaitCounter = 0;
    bool menuOpen = false;
    float timeSinceLastPetal = 0.0f;
    bool guysHighlighted = false;
    std::vector<engine::Ref<engine::Transform>> cooroutines;
    std::vector<engine::Ref<engine::Transform>> scaleBounceRoutines;
    std::vector<HighlightObject> highlightObjects;
    bool notificationChange = false;

    // ---- pointer, touch and keys ----
    engine::Vec3 mousePos;
    engine::Vec3 previousMousePos;
    engine::Vec3 mouse_SCRPos;
    engine::Vec3 mouse_PrevSCRPos;
    engine::Vec3 mouseDelta;
    bool mouseMoved = false;
    bool mouseOverUI = false;
    bool mouseOverTransparentUI = false;
    engine::Ref<engine::SceneObject> inWorldHoveredUI;
    engine::Vec2 lastMousePosMobile;
    float touchZoomDistance = 0.0f;
    bool touchMoveCamera = false;
    float heldMoveTime = 0.0f;
    engine::ScreenOrientation _lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    bool disableInput = false;
    bool animalInputDisable = false;
    bool animalSideInputDisable = false;
    bool adjustingSellNBuyValues = false;
    // The mouse has moved since the last touch, so it is the pointer; and where it was last frame.
    bool mouseIsPointer = false;
    engine::Vec2 lastRawMousePos;
    // The grid overlay and the fade around the pointer draw with the pointer's position.
    std::shared_ptr<engine::Material> gridMaterial;
    std::shared_ptr<engine::Material> fadeAroundMouseMaterial;
    // The animal name field and its dialog's state.
    engine::Ref<engine::InputField> animalNameMenuField;
    bool animalDeselected = false;
    bool animalSelected = false;
    bool animalNeeded = false;
    // The goal panel the progress key toggles.
    engine::Ref<ProgressRefHolder> progressRefHolder;

    // ---- interface upkeep in the loop ----
    // The early notice: gone; a press began its slide (its release closes it); seen on this farm
    // (saved). The pointer over the language selector keeps a press from dismissing it.
    bool earlyPopupClosed = false;
    bool popupReleaseClickCheck = false;
    bool hasShownEarlyDemoPopup = false;
    engine::Ref<engine::RectTransform> earlyPopupRect;
    bool mouseOverLanguageUI = false;
    bool popup_sortChanged = false;
    bool popup_forceSortingDisplay = false;
    bool wasAbovePersonCreatorUI = false;
    // The edit layers' names turned into translation keys once.
    std::string layerKey0;
    std::string layerKey1;
    std::string layerKey2;
    // The interface's scale: the root canvas and the rectangle the in-game interface is scaled
    // in (the windowed setting is with the saved settings).
    engine::Ref<engine::RectTransform> mainCanvasRect;
    engine::Ref<engine::RectTransform> scalableRect;
    // The destruction list's pointer bob.
    float hov_sinWaveAdd = 0.0f;
    // The middle menu over the side bar: an object of the button bar, the middle menu's canvas
    // group, whether the two overlap and whether that was measured; the side bar sliding and
    // held slid in.
    engine::Ref<engine::Transform> buttonListObject;
    engine::Ref<engine::CanvasGroup> middleMenuFade;
    bool mm_isOverSideBar = false;
    bool middleMousePosCheck = false;
    bool sideBarSliding = false;
    bool mm_ForceSlideSidebar = false;
    float mm_slideTimer = 0.0f;
    bool mm_ForceSlideWaitingForConfirm = false;
    // The shop's multi-buy panel: the entry under the pointer, its hover state and timers, the
    // panel's total label, buttons row and cross-out mark.
    engine::Ref<ShopSlotRefHolder> multi_HoverRef;
    bool multi_HoveredShopObject = false;
    bool multi_HoveringShop = false;
    float multi_HoverTimer = 0.0f;
    float multi_buildingDelay = 0.0f;
    bool multi_bottomAlreadySliding = false;
    engine::Ref<engine::RichText> multi_totalCostText;
    engine::Ref<engine::RectTransform> multi_buyButtonsMenu;
    engine::Ref<engine::RectTransform> multiBuyCrossout;
    // The description pop-up's forced sides.
    bool dp_forceRight = false;
    bool dp_forceLeft = false;
    bool dp_forceTop = false;
    bool dp_forceBottom = false;

    // ---- harvest-mark refresh ----
    bool ap_wasMarked = false;

    // ---- grid and tilemaps ----
    std::shared_ptr<FarmTileData> hoveredData;
    engine::Vec2i outsideTheMapBase{-999, -999};
    engine::Ref<engine::Tilemap> farmTilemap;
    engine::Ref<engine::Tilemap> flooringTilemap;
    engine::Ref<engine::Tilemap> buildingTilemap;
    engine::Ref<engine::Tilemap> fertilizerTilemap;
    engine::Ref<engine::Tilemap> overlayTilemap;
    engine::Ref<engine::Tilemap> pergolaTilemap;
    engine::Ref<engine::Tilemap> waterTilemap;
    engine::Ref<engine::Tilemap> riverTilemap;
    engine::Ref<engine::Tilemap> underwaterTilemap;
    engine::Ref<engine::Tilemap> deepwaterTilemap;
    engine::Ref<engine::Tilemap> mainMenuTilemap;
    engine::Ref<engine::Tilemap> debugTilemap;
    engine::Ref<engine::Tilemap> pastureMarkerTilemap;
    engine::Ref<engine::Tilemap> decorationMarkerTilemap;
    // ---- reflections: the material every single reflection copies (scene value) ----
    std::shared_ptr<engine::Material> reflectionMat;
    // ---- end of reflections ----
    std::shared_ptr<engine::TileBase> farm_Empty;
    std::shared_ptr<engine::TileBase> farm_Unwatered;
    std::shared_ptr<engine::TileBase> farm_Watered;
    std::shared_ptr<engine::TileBase> forestTile;
    std::vector<engine::Ref<PlantDataHolder>> allPlants;
    std::vector<engine::Ref<engine::Transform>> tran_allPlants;
    std::vector<engine::Vec3> pos_allPlants;
    // The grid: records by column, tileData[(x - minX) * gridHeight + (y - minY)]; empty until made.
    std::vector<std::shared_ptr<FarmTileData>> tileData;
    int minX = 0;
    int minY = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    // River records (outside the grid); every water cell (pond cells of the grid, then river
    // cells); the water cells with land beside them.
    std::vector<std::shared_ptr<FarmTileData>> riverData;
    std::vector<std::shared_ptr<FarmTileData>> waterTiles;
    std::vector<ShorlineWaterTile> allShorelineWaterTiles;
    // The weeds a weed roll chooses from.
    std::vector<const PlantData*> allPossibleWeeds;

    // ---- growth, water and fertiliser ----
    std::shared_ptr<engine::Material> litSprite;
    engine::Ref<engine::ParticleEmitter> particle_PlantBoost;

    // ---- forest and land ----
    // The forest tree kinds: entries 0 to 2 and 3 to 5 form the two near groups.
    std::vector<const PlantData*> forestPlants;
    std::vector<engine::Ref<PlantDataHolder>> plantsInForest;
    std::vector<engine::Ref<engine::Transform>> tran_plantsInForest;
    std::vector<engine::Vec3> pos_plantsInForest;
    std::vector<std::shared_ptr<FarmTileData>> menuTreeData;
    engine::Ref<engine::Transform> menuTreeHolder;
    engine::Vec3 treeMenuCenter;
    bool menuForestSetup = false;
    // Parent of the farm's forest trees.
    engine::Ref<engine::Transform> mainGameTreeHolder;
    // Forest cells bought so far (saved); a negative count reads as 0.
    std::int32_t purchasedTileAmount = 0;
    bool checkedPurchasable = false;
    // The pointer is over a purchasable cell (set by the hover judgement).
    bool overPurchasable = false;

    // ---- harvesting ----
    // The organics drop: an ItemRef with the item and its sprite.
    engine::Template organicsItem;

    // ---- side bar and tool hints (read by harvesting and the forest, kept by the interface) ----
    bool sideBarOpen = false;
    bool sb_locked = false;
    bool tutorial_sickleHarvestDone = false;
    bool tutorial_axeExpandDone = false;

    // ---- held seed and tools ----
    bool cs_Empty = true;
    std::string cs_stringText = "Empty";
    // The held seed stack; none when the hand is empty.
    std::shared_ptr<InventoryItem> plantToPlant;
    // Seeds of the held stack promised to pending area plantings.
    int plantToPlant_CurrentInUseAmount = 0;
    // The stacks the held seed steps through: owned stacks and zero stacks of seeds on sale.
    std::vector<std::shared_ptr<InventoryItem>> availableSeeds;
    int saveSeedIndex = 0;
    bool checkAvailable = false;
    bool seedRanOut = false;
    bool noExcess = false;
    bool cs_EPressed = false;
    bool cs_QPressed = false;
    engine::Ref<engine::Image> cs_EButton;
    engine::Ref<engine::Image> cs_QButton;
    engine::Color ui_baseColor_Dark{0.5f, 0.5f, 0.5f, 1.0f};
    // ---- journal window ----
    // A locked crop tile while it is the selected one.
    engine::Color ui_baseColor_MuchDarker{0.3f, 0.3f, 0.3f, 1.0f};
    // ---- end journal window ----
    engine::Ref<engine::ParticleEmitter> particle_HarvestDust;
    engine::Ref<engine::SceneObject> mainMenu;
    bool sickleTool = false;
    bool axeTool = false;

    // ---- camera ----
    engine::Ref<engine::Transform> cameraTransform;
    // Scene values: the left and right, bottom and top world limits of the view, the river's
    // room below the bottom limit, and the pan speed in world units a second.
    engine::Vec2 cameraClampX;
    engine::Vec2 cameraClampY;
    int riverHeight = 0;
    float cameraMoveSpeed = 0.0f;
    float currentZoom = 0.0f;
    float min = 2.0f;
    float max = 10.0f;
    float scrollSpeed = 1.0f;
    float zoomSpeed = 1.0f;
    float lerpTime = 1.0f;
    engine::Ref<engine::Transform> cameraFollowOb;
    engine::Ref<engine::Transform> previousCameraFollowOb;
    bool panCameraWithEdge = false;
    bool usePercentInstead = false;
    int audioCurrentFrame = 0;
    bool movingCam = false;
    // Set while seeds are placed by holding the button; the camera stays put meanwhile.
    bool holdingDownSeedPlace = false;
    // The glide's label over the building: pointer, cell highlight, text box and its text.
    engine::Ref<engine::Transform> hov_highlightPointer;
    engine::Ref<engine::SpriteRenderer> hov_highlightRend;
    engine::Ref<engine::RectTransform> hov_highlightTextBox;
    engine::Ref<engine::RichText> hov_highlightTextRef;
    engine::Vec3 hov_basePos;

    // ---- area planting ----
    bool areaPlant = false;
    engine::Ref<engine::Button> ap_areaPlantButton;
    engine::Ref<engine::Image> ap_areaPlantButtonImage;
    // The rectangle drag: running, waiting for confirmation, and its two corner cells.
    bool ap_startedDrag = false;
    bool ap_waitingForConfirm = false;
    engine::Vec3i ap_startPos;
    engine::Vec3i ap_endPos;
    engine::Ref<engine::SceneObject> ap_confirmationPopup;
    // Buy missing seeds with gold on confirming; the player (or the first pop-up) set that.
    bool ap_buySeeds = false;
    bool ap_buySeedsAltered = false;
    // The rectangle is a secondary-button one: it marks crops for harvest.
    bool ap_markForHarvest = false;
    // The last outline update found no usable seed.
    bool ap_exitedArea = false;
    // The outline's delayed enabling is pending.
    bool lateMarkCall = false;
    // The rectangle's outline (a closed line of four points).
    engine::Ref<engine::LineRenderer> ap_markedArea;
    // The pop-up's title, cost line and check box; its arrow and the arrow's shadow.
    engine::Ref<AreaPlantRefHolder> ap_PopupRef;
    engine::Ref<engine::RectTransform> ap_pointer;
    engine::Ref<engine::RectTransform> ap_shadowPointer;
    // The mode button's icon, its two pictures ([0] individual, [1] area) and its hover.
    engine::Ref<engine::Image> ap_areaPlantIcon;
    std::array<engine::SpritePtr, 2> ap_ButtonSprites;
    engine::Ref<ButtonHover> ap_butHover;
    // The marker floating over a crop marked for harvest.
    engine::Template harvestMarkerTemplate;

    // ---- pastures and sub-area drawing ----
    bool subAreaDragMode = false;
    // Every pasture, in creation order.
    std::vector<engine::Ref<Pasture>> pastures;
    // The chosen drawer (at most one).
    bool pastureDrawer = false;
    bool decorationDrawer = false;
    // The dragged rectangle's corner cells; it has its first corner; it ended and waits to be
    // applied next frame; it is being applied.
    engine::Vec3i subDragStart;
    engine::Vec3i subDragEnd;
    bool subDragInitialSet = false;
    bool subDragWait = false;
    bool subDragConfirm = false;
    // The drag outline's own delayed redraw is pending (apart from lateMarkCall, so a drawer
    // drag never holds up the area outline).
    bool subDragLateMarkCall = false;
    engine::Ref<engine::LineRenderer> subAreaDragMarkingRenderer;
    engine::Ref<engine::SceneObject> subDragModeChildMenu;
    // The pasture outline's template (a LineRenderer); the corner and decoration marker tiles.
    engine::Template baseLineRenderer;
    std::shared_ptr<engine::TileBase> pastureMarkerTile;
    std::shared_ptr<engine::TileBase> decorationMarkerTile;

    // ---- click dispatch, grabbing and carrying ----
    // The collider under the pointer last frame (the hive overlay follows it).
    engine::Ref<engine::Collider> storedHoverOb;
    // A worker or an animal was grabbed by the current press.
    bool holdingMouse = false;
    // An animal, a lifted worker or an egg is carried.
    bool holdingAnimalOrGuy = false;
    engine::Ref<Animal> heldAnimal;
    // The coop under the pointer while the button is held; shown open.
    engine::Ref<AnimalHome> hoveredHome;
    // A worker was pressed and may be lifted; the pressed or lifted worker; how long the
    // button has stayed on it; lifted and carried.
    bool guySelected = false;
    engine::Ref<LittleGuy> currentGuy;
    float guyHoldTime = 0.0f;
    bool guyIsHeld = false;
    // The pivot the lifted worker hangs from, with the line of its remaining path.
    engine::Ref<engine::SceneObject> guyHolder;
    engine::Ref<engine::LineRenderer> guyRend;
    // Holds the lifted worker's shadow at the pointer.
    engine::Ref<engine::SceneObject> shadowHolder;
    // Marks the end of the lifted worker's path.
    engine::Ref<engine::SceneObject> circleTip;
    // The swing of a carried worker or animal, in degrees; none until the first carried frame.
    std::optional<SpringValue> mouseSpring;
    engine::Ref<engine::Transform> currentlyHeldHatchable;
    engine::Ref<DeliveryMan> currentDeliveryMan;
    // The player has taken an egg once; has clicked a worker creator once (both saved).
    bool alreadyInteractedWithEgg = false;
    bool interactedWithFellaCreator = false;
    // The sickle's hold-to-harvest, in seconds (1 harvests), with its indicator and fill.
    float clickHoldHarvest = 0.0f;
    engine::Ref<engine::SceneObject> clickHarvestHoldOb;
    engine::Ref<engine::Image> clickHarvestHoldImage;
    // The hint shown until an egg is taken.
    engine::Ref<engine::SceneObject> eggPopup;
    // The path end marker's sprite; the path line's colour (also the step buttons' rest
    // colour) and material.
    engine::SpritePtr ui_circleBase;
    engine::Color ui_baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<engine::Material> unlitSprite;

    // ---- hover and highlighter ----
    float highScaleWaitTime = 0.1f;
    engine::Color ui_costColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ui_highlightedColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The cell under the pointer this frame and the cell last judged. The last judged cell
    // starts outside every map, so the first frame judges whatever cell the pointer is on.
    engine::Vec2i currentHover;
    engine::Vec2i lastHoveredTile{-999, -999};
    // The judgement of the last judged cell: a building is chosen; the building (or, without
    // one, a seed) can go there; the land is owned.
    bool building = false;
    bool placable = false;
    bool overOwnedLand = false;
    // The forest plant tinted because its cell can be bought.
    engine::Ref<engine::SpriteRenderer> alteredPlant;
    // The square marker over the hovered cell: its tinted part (child 1) and every sprite under it.
    engine::Ref<engine::SceneObject> highlighterObject;
    engine::Ref<engine::SpriteRenderer> highlightRender;
    std::vector<engine::Ref<engine::SpriteRenderer>> highlightPieces;
    engine::Vec2 currentHighlightPos;
    engine::Vec2 targetHighlightPos;
    float targetHighScale = 0.0f;
    float highScaleTimer = 0.0f;
    float targetHighFade = 0.0f;
    // The held sprite at the cursor.
    float currentHeldPlacableScale = 0.0f;
    float targetHeldPlacableScale = 0.0f;
    bool cursorHeldSprWasHidden = false;
    // The hovered cell changed (the sub-area drag reads it).
    bool subDragAbleToCheck = false;
    // The selected-item box of the middle menu and its twin: images, their holders, hover
    // areas, the empty-hand picture, the title pop-up and the step buttons' hover areas.
    engine::Ref<engine::Image> cs_displayBox;
    engine::Ref<engine::Image> cs_displayBoxDuplicate;
    engine::Ref<engine::RectTransform> cs_displayHolder;
    engine::Ref<engine::RectTransform> cs_displayHolderDuplicate;
    engine::Ref<ButtonHover> cs_DisplayHover;
    engine::Ref<ButtonHover> cs_DisplayHoverDuplicate;
    engine::Ref<engine::Transform> cs_HolderOb;
    engine::SpritePtr cs_EmptyDisplaySprite;
    bool cs_spriteChanged = false;
    float cs_Timer = 0.0f;
    float cs_SineTime = 0.0f;
    bool cs_StartPopupTime = false;
    float cs_popupWaitTimer = 0.0f;
    engine::Ref<ButtonHover> cs_EHover;
    engine::Ref<ButtonHover> cs_QHover;
    // The box's count or price, its shadow and the twin's.
    engine::Ref<engine::RichText> mm_countOrCostText;
    engine::Ref<engine::RichText> mm_countOrCostTextShadow;
    engine::Ref<engine::RichText> mm_countOrCostTextDuplicate;
    bool mm_SlideIn = false;
    // The hive range overlay and the three hive records (levels 0 to 2).
    engine::Ref<HoneyPercentDisplayer> honeyDisplayerRef;
    const BuildingData* beehive_0 = nullptr;
    const BuildingData* beehive_1 = nullptr;
    const BuildingData* beehive_2 = nullptr;

    // ---- the beehive (production/Beehive.cpp, world/ManagerRandomPoints.cpp) ----
    // Pollen falling from a bee carrying it, and the burst over a hive's panel.
    engine::Ref<engine::ParticleEmitter> particle_PollenDrop;
    engine::Ref<engine::ParticleEmitter> particle_Beehive;
    // A cell up to range around center on either axis (the far side one short), kept in the
    // debug tilemap's cell bounds.
    engine::Vec3i GetRandomPointInBeehiveRadius(engine::Vec3i center, int range);

    // ---- building placement ----
    // Every object building, in creation order; the markets among them.
    std::vector<engine::Ref<engine::SceneObject>> allBuildings;
    std::vector<engine::Ref<engine::SceneObject>> markets;
    std::shared_ptr<engine::TileBase> pergolaTile;
    const BuildingData* pergolaData = nullptr;
    const BuildingData* buildingToPlace = nullptr;
    // The cell last acted on by a press or drag.
    engine::Vec3i lastCheckedPos;
    bool placingPergola = false;
    // Cleared by a press of the primary button and by placing; the held-seed check sets it.
    bool plantNullChecked = false;
    // The records the game tells building kinds apart by (scene values): besides storage, the
    // market (marketRef, a click on it opens the inventory), the worker creator, the compost
    // heap, the feeding spot, the keg, the cooking pot and the water tile (the three hive levels
    // are with the hive overlay).
    const BuildingData* marketRef = nullptr;
    const BuildingData* personCreator = nullptr;
    const BuildingData* compostHeap = nullptr;
    const BuildingData* feedingSpot = nullptr;
    const BuildingData* juiceBarrel = nullptr;
    const BuildingData* cookingPot = nullptr;
    const BuildingData* watertileRef = nullptr;
    // The inventory stack of the building item being placed.
    std::shared_ptr<InventoryItem> buildingLinkedToInventorySlot;

    // ---- build mode and edit layers ----
    bool buildMode = false;
    bool buildMove_IsMoving = false;
    // The building selected for moving, then the one being moved.
    engine::Ref<BuildingRef> buildMoveUI_Target;
    // The cell a lifted building came from, and where it stood.
    std::shared_ptr<FarmTileData> buildMove_OriginalData;
    engine::Vec3 buildMove_SnapbackPos;
    engine::Ref<engine::SceneObject> buildModeGrid;
    engine::Ref<engine::SceneObject> buildModeOverlayOutline;
    engine::Ref<engine::RichText> buildModeText;
    // The mode header shown in place of the farm-name panel; its width follows the title.
    engine::Ref<engine::RectTransform> shadowBehindDestructNName;
    // The middle menu's group that slides (its parent holds it on screen).
    engine::Ref<engine::RectTransform> mm_FullGroupToMove;
    bool tutorial_buildMoveDone = false;
    // The edit-layer view: on, its layer (0 ground, 1 floors, 2 buildings), the top layer, and
    // the change tracking of its upkeep.
    bool sorting = false;
    int sortingGroup = 4;
    int maxSortGroup = 2;
    int prevSortGroup = -1;
    bool sorted = false;
    bool wasSorting = false;
    engine::Ref<engine::RichText> sortingLayerText;
    engine::Ref<engine::Button> sortingButtonUp;
    engine::Ref<engine::Button> sortingButtonDown;
    engine::Ref<engine::SceneObject> sortingChangeButtons;
    // The view toggle and its pictures: [0] off, [1] on.
    engine::Ref<engine::Image> sortingButtonRef;
    std::array<engine::SpritePtr, 2> sortingVisibility;

    // ---- destruction mode ----
    bool destructionMode = false;
    bool previousDestructionMode = false;
    bool destroyHovering = false;
    // Which layers (0 ground, 1 floor, 2 building) the area marking takes, and their toggles.
    std::array<bool, 3> destructionLayers{true, true, true};
    // Their pictures are focusButtonCheckBoxes.
    std::vector<engine::Ref<engine::Image>> destructionLayerButtons;
    // The rows in the order added; a stripe for every second row.
    std::vector<std::shared_ptr<DestructionListItem>> destructionList;
    std::vector<engine::Ref<engine::SceneObject>> destructionBacksList;
    // A row (child 0/0/0 its title, child 1 destroy, child 2 remove) and a stripe.
    engine::Template destructionListTemplate;
    engine::Template destructionListBackgroundTemplate;
    engine::Ref<engine::RectTransform> destructionListUI;
    engine::Ref<engine::RectTransform> destructionListScrollableUI;
    engine::Ref<engine::Scrollbar> destructionListScrollbar;
    engine::Ref<engine::SceneObject> destructionListScrollbarOb;
    MenuScrollbar hov_destructScrollbar;
    float maxDestructionScrollHeight = 0.0f;
    engine::Ref<engine::SceneObject> destructionListRefundSection;
    engine::Ref<engine::SceneObject> destructionListDestroyAllButton;
    engine::Ref<engine::SceneObject> destructionListNoSelectText;
    engine::Ref<engine::RectTransform> destructionListLayerSelect;
    engine::Ref<engine::SceneObject> destructionOutline;
    engine::Ref<engine::RichText> destructionModeText;
    // Destruction mode turned the edit-layer view on, and turns it off again.
    bool destructionEnabledSorting = false;
    bool tutorial_buildDestructionDone = false;
    // The single-cell selection marker that removals and mode resets hide and clear.
    engine::Ref<engine::SceneObject> destructionSelectUI;
    engine::Ref<BuildingRef> selectedBuilding;
    std::shared_ptr<engine::TileBase> selectedTile;
    engine::Vec3i selectedTilePos;
    // The camera glide of a hovered destruction row: home, the snap-back point, the glide.
    bool dl_atHomePos = true;
    engine::Vec3 dl_snapbackCameraPos;
    engine::RoutineHandle moveCamRoutine;

    // ---- workers ----
    std::vector<engine::Ref<LittleGuy>> littleGuys;
    std::vector<engine::Ref<engine::SceneObject>> itemsToCarry;
    std::vector<LittleGuySlots> littleGuySlots;
    std::vector<LittleGuyTab> lgh_guyTabs;
    GuyType lgh_currentSortGuyType = GuyType::Undefined;
    std::vector<engine::Ref<engine::RectTransform>> littleGuyTabButtonsList;

    // ---- worker road ----
    // The storage building's record: deliveries of this kind go into the inventory.
    const BuildingData* storage = nullptr;
    // The focus boxes' two pictures: [0] unticked, [1] ticked.
    std::array<engine::SpritePtr, 2> focusButtonCheckBoxes;
    std::vector<HarvestableObject> brain_HarvestableObjects;

    // ---- worker brain, idle assigner and supply ----
    // The eight rows tried after supply, sorted by each decision; the supply row apart.
    std::vector<TaskHolder> taskList;
    std::optional<TaskHolder> supplyTask;
    bool brainDictCreated = false;
    // The candidate cells of the last decision (room for the whole grid once made).
    std::vector<std::shared_ptr<FarmTileData>> brain_MarkedTiles;
    std::vector<std::shared_ptr<FarmTileData>> brain_WaterableTiles;
    std::vector<std::shared_ptr<FarmTileData>> brain_PlantableTiles;
    std::vector<std::shared_ptr<FarmTileData>> brain_HarvestableTiles;
    std::vector<std::shared_ptr<FarmTileData>> brain_WeedableTiles;
    std::vector<std::shared_ptr<FarmTileData>> brain_PluckableTiles;
    bool unNulledLists = false;
    // Seconds since the last rotation of the base biases.
    float brain_Timer = 0.0f;
    // Workers that found no task in this frame's pass.
    std::vector<engine::Ref<LittleGuy>> joblessGuys;
    // The open requests, oldest first. Shared: a supplying worker keeps its request.
    std::vector<std::shared_ptr<RequestedItem>> itemsRequested;

    // ---- inventory and gold ----
    int _gold = 0;
    bool goldSpend = false;
    int inventoryTabSelected = 0;
    int amountOfItemsToSell = 1;
    int amountOfItemsToBuy = 1;
    bool currencyTooLowCheck = false;
    // Stacks in order of first arrival.
    std::vector<std::shared_ptr<InventoryItem>> inventory;
    std::vector<engine::Ref<engine::Transform>> inventoryTabs;
    // The selected tab shows no row, so the empty text stays up.
    bool forcedEmptyText = false;
    // Set while a drone pays for a planted seed: stock changes do not wake the drones then.
    bool dontCheckSeeders = false;
    engine::Ref<engine::RichText> inventoryEmptyText;
    engine::Ref<engine::SceneObject> inventoryHeader_Obj;
    engine::Ref<engine::Transform> inventoryScrollable;
    // The row template; it carries an InventorySlotRefHolder.
    engine::Template templateItemSlotDisplay;
    engine::Color unselectedTabColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::RichText> goldText;
    engine::Ref<engine::RichText> goldHeader_Text;
    engine::Ref<engine::ParticleEmitter> particle_GoldSpend;

    // ---- production machines: the keg's bursts ----
    engine::Ref<engine::ParticleEmitter> particle_kegSplatter;
    engine::Ref<engine::ParticleEmitter> particle_kegBubbles;

    // ---- shop ----
    // The entry objects and their records, grown together, never shrunk.
    std::vector<engine::Ref<engine::SceneObject>> shopSlots;
    std::vector<SlotCheck> shopItems;
    // What the shop offers (a new farm's from the scene, a loaded farm's restored); every entry
    // made joins them.
    std::vector<const BuildingData*> availableBuildingsForShop;
    std::vector<const Item*> availableItemsForShop;
    // The full lists, offered instead while overrideUnlockShop is set.
    std::vector<const BuildingData*> allBuildingsForShop;
    std::vector<const Item*> allItemsForShop;
    bool overrideUnlockShop = false;
    // Every item the player has met, by Id.
    std::vector<const Item*> allUnlockedItems;
    // Hovered, bought or chosen: their entries show no dot (saved).
    std::vector<const BuildingData*> shopBuildingsInteractedWith;
    std::vector<const Item*> shopItemsInteractedWith;
    std::vector<const CosmeticData*> shopCosmeticsInteractedWith;
    std::vector<engine::Ref<engine::SceneObject>> shopObsWithNotification;
    std::vector<ShopTabNotifs> shopTabNotifs;
    // The total badge and its text.
    engine::Ref<engine::RectTransform> notificationParent;
    engine::Ref<engine::RichText> notificationText;
    int shopTabSelected = 0;
    // Rebuilt from the children of shopHeader_Obj (child k = tab k) at each sort.
    std::vector<engine::Ref<engine::Transform>> shopTabs;
    engine::Ref<engine::RichText> amountToSellText;
    engine::Ref<engine::RichText> amountToBuyText;
    // Four each, the buttons that lower the amount by 100, 10, 5 and 1.
    std::vector<engine::Ref<engine::Button>> sellValueButtons;
    std::vector<engine::Ref<engine::Button>> buyValueButtons;
    // An entry: a ShopSlotRefHolder and a button; made under shopMenuScrollable.
    engine::Template templateShopSlotObject;
    engine::Ref<engine::Transform> shopMenuScrollable;
    engine::Ref<engine::SceneObject> shopHeader_Obj;
    // The shop window and its HUD button (the menus arrange them with the others).
    engine::Ref<engine::SceneObject> shopMenuMain;
    engine::Ref<engine::Image> shopButton;
    // The scroll range of the entries, and the visible height of the list.
    MenuScrollbar shopMenuScrollbar;
    float shopMenuViewHeight = 0.0f;

    // ---- progress goals ----
    // The chain: the goals in order once start-up has sorted them.
    std::vector<const ProgressLevelData*> allProgressDatas;
    // The goals the scene made from content (allProgressDatas points into it).
    std::vector<ProgressLevelData> progressDatasFromContent;
    // The index of the current goal: the number of completed goals (saved).
    int currentProgressLevel = 0;
    std::vector<UnlockAnimal> animalPurchaseTiles;
    // Set while a completed goal's rewards drop; the poll waits meanwhile.
    engine::RoutineHandle progressRoutine;
    // Where rewards drop.
    engine::Ref<engine::Transform> progressRewardSpawnOb;
    // The goal panel's menu (the sizing scales its parent) and its holder (the slides re-anchor it).
    engine::Ref<engine::Transform> progressDataMenu;
    engine::Ref<engine::RectTransform> progressHolderToMove;

    // ---- quick-pick middle menu ----
    int saveSeedScroll = 0;
    int saveBuildingScroll = 0;
    // The seeds and buildings with an entry, and every entry of both bars, in order of arrival.
    std::vector<const Item*> seedsWithinPopup;
    std::vector<const BuildingData*> buildingsWithinPopup;
    std::vector<SeedSlotClickHolder> seedHolders;
    std::vector<MiddleSlotHolders> middleSlotHolders;
    // The two bars, the sections that hold their entries and slide, and their arrows
    // ([0] back, [1] forward).
    engine::Ref<engine::RectTransform> seedDisplayParent;
    engine::Ref<engine::RectTransform> buildingDisplayParent;
    engine::Ref<engine::Transform> seedScrollSection;
    engine::Ref<engine::Transform> buildingScrollSection;
    std::vector<engine::Ref<engine::SceneObject>> seedScrollButtons;
    std::vector<engine::Ref<engine::SceneObject>> buildingScrollButtons;
    // An entry: a first child with an image, texts, a button and a translator.
    engine::Template template_displayWithinSeedPopup;
    engine::Ref<engine::RectTransform> selectedHighlighter;
    engine::Ref<engine::Transform> highlighterSlotTarget;
    engine::Ref<engine::CanvasGroup> mm_SelectedSeedGroup;
    float mm_fadeTimer = 0.0f;

    // ---- progress goals and achievements ----
    std::vector<const AnimalData*> unlockedAnimals;
    engine::Ref<engine::Image> animalButton;
    float flowerPetalSpawnRate = 480.0f;
    float flowerPetalTime = 0.0f;
    const Item* flowerPetalItem = nullptr;
    // The pop-up's body and icon springs, made on first use.
    std::optional<SpringValue> mainRot;
    std::optional<SpringValue> iconRot;
    // Makes every running vibration settle.
    bool endVibration = false;
    // The pop-up's vibration and its two shakes.
    engine::RoutineHandle achievementVibrateRoutine;
    engine::RoutineHandle achievementShakeRoutine;
    engine::RoutineHandle achievementIconShakeRoutine;

    // ---- animals and creature food ----
    std::vector<AnimalSlots> animalSlots;
    float baseSpaceBetweenBugTiles = 50.0f;
    float bugRate = 0.002f;

    // ---- weather, particles, butterflies ----
    // The current weather's flags (SetWeather writes them). While rainy, soil does not dry.
    bool sunny = false;
    bool rainy = false;
    bool cloudy = false;
    bool foggy = false;
    bool thunder = false;
    bool lightFog = false;
    bool denseFog = false;
    float weatherChangeCheckTimeInSeconds = 225.0f;
    float weatherChangeTimer = 0.0f;
    // The rain effect, shown in rain and wet thunder.
    engine::Ref<engine::SceneObject> RainParticles;
    WeatherType currentWeatherType = WeatherType::None;
    float thunderSoundTime = 0.0f;
    float thunderTimer = 0.0f;
    // The weather's watering interval and the time since it last watered (rain and fog share it).
    float rainWaterTime = 0.0f;
    float rainWetTimer = 0.0f;
    // The sky's cloud cover (mirrored into the day and night animator's "cloudIntensity").
    float currentRainIntensity = 0.0f;
    float targetRainIntensity = 0.0f;
    float rainIntensityTimer = 0.0f;
    float currentFogIntensity = 0.0f;
    float targetFogIntensity = 0.0f;
    float butterflySpawnRate = 0.5f;
    bool disableParticles = false;
    std::vector<Particle> particlesToMove;
    int audioUpdateFrameRate = 3;

    // ---- interface and settings ----
    bool openInventory = false;
    bool openLittleGuyMenu = false;
    bool openShopMenu = false;
    bool openAnimalMenu = false;
    bool pauseMenuActive = false;
    bool journalMenuActive = false;
    bool resizingTabHovered = false;
    bool startedResizeAfterHovered = false;
    bool fullScreen = false;
    bool forcedTopMost = true;
    bool isFading = false;
    bool dp_descriptionPopupActive = false;
    // The description pop-up's request: its text and world position; cleared to lay it out anew.
    std::string dp_currentDescription;
    engine::Vec3 dp_InWorldPos;
    bool dp_set = false;
    // The pointer is over the worker creator's panel.
    bool mouseOverPersonCreateUI = false;
    float currentFade = 1.0f;
    float desiredFade = 1.0f;
    float fadeOutSpeed = 5.0f;
    float baseSlideSpeed = 4000.0f;
    float slideSpeed = 4000.0f;
    float windowHeightPercent = 0.5f;
    float windowWidthPercent = 0.45f;
    engine::Vec2 anchorPos{1.0f, 1.0f};
    engine::Vec2i windowPos;
    int anchorIndex = 2;
    StripType currentStripType = StripType::Horizontal;
    float controlsScrollMax = 1390.0f;
    int gutterPixels = 24;
    float gutterPercent = 0.015f;
    bool notDoneWithFirstTut = true;
    bool seedTutorialPart1 = false;
    bool seedTutorialPart2 = false;
    bool saveShowListTut = false;
    bool saveRightClickTut = false;
    bool tutorial_markForHarvestDone = false;
    int emptyNum = -9;
    int saveFPSIndex = 1;
    std::string currentSetFarmName;
    engine::Ref<engine::RectTransform> farmNameUIMenu;
    float farmNameTimer = 0.0f;
    bool hasInteractedWithFarmNameUI = false;
    bool hoveringFarmNameUI = false;
    bool isCurrentlyTypingFarmName = false;
    float farmNameOffset = 0.0f;
    engine::Ref<engine::Slider> Settings_UiScale;
    engine::Ref<engine::InputField> farmNameChanger;
    std::vector<MenuMover> currentlyMoving;
    std::vector<AdjustableUIPiece> allAdjustablePieces;

    // ---- save flags ----
    bool noLoadNSave = false;
    bool noSave = false;

    // ---- saved settings and progress (the save keeps them; their features read and set them) ----
    // Display, frame rate and window choices of the settings.
    bool vsyncEnable = false;
    bool savedFPS = false;
    bool windowed = false;
    StripType previousStripType = StripType::FullScreen;
    int currentMonitor = 0;
    // Which sounds go quiet while the game is not focused.
    bool muteMasterOnUnfocus = false;
    bool muteMusicOnUnfocus = false;
    bool muteSFXOnUnfocus = false;
    bool muteWeatherOnUnfocus = false;
    // The worker creator has started producing once.
    bool startedProductionOfFellaCreator = false;

    // ================================================================== interface motions and pointer feedback (interface/ManagerMotions.cpp, interface/ButtonHover.cpp)
    // The interface fade: the rate in use (hiding runs at half of fadeOutSpeed).
    float fadeSpeed = 5.0f;
    // The highlighted tool buttons; the area-planting button stays lit beside another tool.
    std::vector<engine::Ref<engine::Image>> selectedTools;
    // The side bar's pin and its two looks: [0] unpinned, [1] pinned.
    engine::Ref<engine::Image> sb_lockButton;
    std::array<engine::SpritePtr, 2> sb_lockButtonSprites;
    // The pop-up shows its next text as written, never as markup (a player-typed name); the
    // pop-up clears it once it has laid the text out.
    bool dp_plainDescription = false;
    // The pointer is over a window border that moves or resizes the window, and which side.
    bool mouseOverWindowBorder_Move = false;
    bool mouseOverWindowBorder_Resize = false;
    SideGrabbed resizeSideGrabbed = SideGrabbed::None;
    void LockButtonPress();

    // ================================================================== layout: interface scale, strips, safe area (interface/ManagerLayout.cpp)
    // The side menus a reflow may name; laying them out anew needs nothing more today.
    enum class MenuToAdjust { All = 0, Inventory = 1, LittleGuys = 2, Shop = 3, Animals = 4 };
    // The UI-scale slider's handler: sizes, then the lists and canvases.
    virtual void UIAdjust();
    // The layout button: the next strip, wrapping past Vertical to FullScreen.
    virtual void Settings_SetStripType();
    // The four anchor buttons (0-3); any other value keeps the strip and centres the anchor.
    virtual void Settings_ChangeAnchorPos(int anchor);
    virtual void CheckUIStuffUponChange();
    // Lifts the bottom pieces the side menu would cover, and lowers them once it no longer does.
    virtual void AdjustBottomAlignedUIElements();
    // The tool hints: back to their own scale, or fitted inside the canvas (portrait).
    virtual void AdjustTutorialSizes(bool reset);
    void AdjustInternalUIOfAllMenus(MenuToAdjust menusToAdjust);
    // The resize tab's pointer enter and exit.
    void MouseHoverResizeTab_Enable() { resizingTabHovered = true; }
    void MouseHoverResizeTab_Disable() { resizingTabHovered = false; }
    static bool HasDisplayCutout();
    // Also keeps the safe area read in Manager::safeArea.
    static bool HasSafeAreaInset();
    // Shrinks rt to fit inside canvas less the margin, and with clampPosition moves it inside.
    static void FitRectTransformToCanvas(engine::RectTransform* rt, engine::RectTransform* canvas, float marginPx, bool clampPosition);
    // The layout button and its label (found under the button when unset).
    engine::Ref<engine::Button> stripButton;
    engine::Ref<engine::RichText> stripButtonText;
    // Canvas scalers whose reference resolution follows the UI scale and orientation.
    std::vector<engine::Ref<engine::CanvasScaler>> canvasesToScale;
    // Bottom-aligned pieces checked against the side menu's left edge, and their wrapped state.
    std::vector<engine::Ref<engine::RectTransform>> allUiElementsToCheckForBottomBarOverlap;
    bool createdInternalList = false;
    float mainInventoryButtonOffsets = 50.0f;
    float leftSideOffsets = 55.0f;
    // The one-time nudge is done (once per scene); the portrait fitting of the hints is applied.
    bool adjustedButtons = false;
    bool adjustedTutorials = false;
    // The tool button group, placed by the side menu's width.
    engine::Ref<engine::RectTransform> allToolHolder;
    // The side menu's resize tab.
    engine::Ref<engine::RectTransform> resizeTab;
    // Nudged once beside the side buttons.
    engine::Ref<engine::RectTransform> journalMenuButton;
    engine::Ref<engine::RectTransform> pauseMenuButton;
    engine::Ref<engine::RectTransform> popupsMainHolder;
    engine::Ref<engine::RectTransform> journalCloseButton;
    engine::Ref<engine::RectTransform> languageSelectRect;

    // ================================================================== worker life (workers/ManagerWorkerLife.cpp)
    // The small dust puffs of a walking worker's feet.
    engine::Ref<engine::ParticleEmitter> particle_FootDust;
    // ---- wind: the wind model the menu forest's turn caches (world/ManagerWind.cpp) ----
    engine::Ref<WindSystem> windSystem;
    bool windSystemSet = false;

    // ================================================================== worker list (workers/ManagerWorkerList.cpp)
    // Places a row at that list place and extends the list's scroll range to it.
    void SortLittleGuySlots(engine::RectTransform* rect, int index);
    // Shares the tab bar's width among the tabs.
    void LGH_SortTab();
    // The four master toggles: the shown tab's workers all get the flipped focus.
    void LGH_FocusCarry();
    void LGH_FocusHarvest();
    void LGH_FocusPlant();
    void LGH_FocusWater();
    // Shows each row's focus boxes for its worker's abilities, ticked by its flags.
    void CheckLittleGuySlotButtons();
    // The worker's floating name-and-task label, made from the label template.
    void MakeLittleGuyLabel(LittleGuy& guy);
    bool lgh_focusCarry = false;
    bool lgh_focusHarvest = false;
    bool lgh_focusPlant = false;
    bool lgh_focusWater = false;
    // The row, label and tab templates; the labels' world-space canvas and the tab bar.
    engine::Template littleGuySlotTemplate;
    engine::Template littleGuyLabelTemplate;
    engine::Template lgh_tabWithin;
    engine::Ref<engine::SceneObject> worldSpaceCanvas;
    engine::Ref<engine::RectTransform> lgh_tabBar;
    // The master toggles' pictures (their hover areas are on the same objects) and the count.
    engine::Ref<engine::Image> lgh_guyfocusCarry;
    engine::Ref<engine::Image> lgh_guyfocusHarvest;
    engine::Ref<engine::Image> lgh_guyfocusPlant;
    engine::Ref<engine::Image> lgh_guyfocusWater;
    engine::Ref<engine::RichText> lgh_guyAmountText;
    engine::Color selectedTabColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ui_shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The focus labels: water 0, plant 1, carry 2, harvest 3.
    std::array<engine::SpritePtr, 4> focusButtonLabels;

    // ================================================================== upgrades and hats (workers/ManagerUpgrades.cpp)
    // A row's buttons open a panel with (row, worker, true, true); (none, none, false, false)
    // closes it.
    virtual void LittleGuy_OpenUpgradeMenu(engine::RectTransform* targetSlot, LittleGuy* guy, bool clicked, bool active);
    virtual void LittleGuy_OpenCosmeticsMenu(engine::RectTransform* targetSlot, LittleGuy* guyRef, bool clicked,
                                             bool active);
    // A type button of the hat panel: lists the unlocked hats of that type in stock.
    void LittleGuy_OpenCosmeticsSelectionMenu(int cosmeticType, LittleGuy* guyRef);
    // A hat tile: the worker wears the hat, or takes it off when it already does. Nothing is used up.
    void LittleGuy_EquipCosmetic(const CosmeticData* data, LittleGuy* guy, const std::shared_ptr<InventoryItem>& item);
    // The two upgrade buttons: each spends one level.
    void LittleGuy_UpgradeCarry(engine::RichText* carryText, LittleGuy* guy, engine::Button* speedButton,
                                engine::Button* carryButton, engine::RichText* levelsLeftText);
    void LittleGuy_UpgradeSpeed(engine::RichText* speedText, LittleGuy* guy, engine::Button* speedButton,
                                engine::Button* carryButton, engine::RichText* levelsLeftText);
    // One level spent on the upgrade of that level and step, its text rewritten.
    void SpendLevel(LittleGuy* guy, int LittleGuy::*level, float LittleGuy::*step, engine::RichText* text,
                    engine::Button* speedButton, engine::Button* carryButton, engine::RichText* levelsLeftText);
    void LittleGuy_InternalCheckUpgradeButtons(const LittleGuy& guy, engine::Button* speedButton,
                                               engine::Button* carryButton, engine::RichText* levelsLeftText);
    void LittleGuy_UpgradeEXPSliderCheck(const LittleGuy& guy, engine::Slider* slider1, engine::Slider* slider2,
                                         engine::RichText* levelUpTextLeft, engine::RichText* levelUpTextRight);
    float UpgradeMenuXPos() const;
    float CosmeticMenuXPos(bool vertical) const;
    bool CosmeticMenuVerticalCheck() const;
    // The panels follow their row as the list scrolls; the upgrade panel refreshes live.
    engine::Routine LittleGuy_CheckMoveUpgrade(engine::Ref<engine::RectTransform> targetSlot);
    engine::Routine LittleGuy_CheckMoveCosmetic(engine::Ref<engine::RectTransform> targetSlot);
    engine::Routine LittleGuy_UpgradeButtonCheck(engine::Ref<LittleGuy> guy, engine::Ref<engine::Button> speedButton,
                                                 engine::Ref<engine::Button> carryButton,
                                                 engine::Ref<engine::RichText> levelsLeftText,
                                                 engine::Ref<engine::Slider> slider1, engine::Ref<engine::Slider> slider2,
                                                 engine::Ref<engine::RichText> levelUpTextLeft,
                                                 engine::Ref<engine::RichText> levelUpTextRight);
    // "<size=35>{0}%</size><size=15>({1})</size>" for an upgrade of that step and level.
    static std::string UpgradeText(float step, int level);
    engine::Ref<engine::RectTransform> littleGuySelectedSlot;
    engine::RoutineHandle littleGuyCheckForMoveCosmeticRoutine;
    engine::RoutineHandle littleGuyCheckForMoveUpgradeRoutine;
    engine::RoutineHandle littleGuyButtonCheckRoutine;
    bool littleGuyButtonChecking = false;
    std::vector<engine::Ref<engine::RectTransform>> allCosmeticTiles;
    CosmeticType currentType{};
    // The upgrade panel, the hat panel (with its "overlay" of type buttons), the hat list and
    // its hidden tile template.
    engine::Ref<engine::RectTransform> littleGuyUpgradeMenu;
    engine::Ref<engine::RectTransform> littleGuyCosmetic_MainMenu;
    engine::Ref<engine::RectTransform> littleGuyCosmetic_PopulatedMenu;
    engine::Ref<engine::RectTransform> littleGuyCosmeticTileTemplate;

    // The sound service cache: the service's instance, else the first one in the scene.
    static void RefreshAudioManager();

private:
    // The selected-item box's count text, built in place each frame (its room is kept).
    std::string cs_countText_;
    // The area tools' own bookkeeping: the drag was started by the secondary button; the
    // pergola preview has tiles on the overlay; the cost line's text, built in place.
    bool areaDragRight_ = false;
    bool pergolaPreviewShown_ = false;
    std::string ap_costText_;
    // The area drag's steps of the frame loop.
    void EndMissedAreaReleases();
    bool SubAreaDrawingStep(bool primaryDown, bool primary, bool primaryUp, bool secondary, bool secondaryUp);
    void AreaPlantConfirmationPopup();
    void PergolaPreview();
    void PergolaPlacement(bool primaryUp);
    void ClearPergolaPreview();
    void ToggleDecorationMarks();
    // A single-cell release: plants the cell at once, or lists its buildings in destruction mode.
    void AreaSingleCellRelease();
    // The named delayed call "MarkDraggedArea".
    void MarkDraggedAreaLate();
    // The worker brain's reused buffers: the decision's building scan, the carry trip, the
    // assigner's pass.
    std::vector<engine::SceneObject*> brain_foundObjects_;
    std::vector<ItemCarryDistHolder> brain_carryDists_;
    std::vector<engine::Ref<engine::SceneObject>> brain_carryTrip_;
    std::vector<engine::Ref<LittleGuy>> brain_joblessCopy_;
    std::vector<LittleGuy*> brain_paired_;
    // The multi-buy total label as last built: its amount, cost and language.
    std::string multi_costText_;
    int multi_costAmount_ = -1;
    int multi_costUnit_ = -1;
    int multi_costLanguage_ = -1;
    // Creation step 3: layout adjustments for the phone layout (one guard around all of it).
    void MobileAdjustments();
};

#include "game/farm/FarmTileData.h"
