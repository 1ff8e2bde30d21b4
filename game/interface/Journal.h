#pragma once
// The journal window's component: the statistic counter, the achievement tiles with their
// checks, the pop-up queue the farm's frame loop offers one a second, the statistics page's
// value texts and the upkeep that counts play seconds and checks every 2 s; and the window
// itself: its four tabs and pages, the crop and worker tiles with their details, and the
// achievement grid whose tiles grow into cards when clicked.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"
#include "game/interface/MenuScrollbar.h"
#include "game/shared/AchievementStat.h"
#include "game/shared/GuyType.h"

namespace engine {
class RectTransform;
class RichText;
class SceneObject;
class Slider;
class Transform;
}  // namespace engine
class ButtonHover;
class Translator;
struct Achievement;
struct Item;
struct LittleGuyRequirements;
namespace engine {
class Image;
}

class Journal : public engine::Component {
public:
    // ---- journal window: pages and tiles ----
    enum class tabNames { None = 0, Plant = 1, Achievement = 2, Info = 3, Stats = 4 };
    // One page and the tab button that shows it.
    struct JournalTab {
        tabNames tabName = tabNames::None;
        engine::Ref<engine::SceneObject> tabObj;
        engine::Ref<engine::SceneObject> mainObj;
        engine::Ref<engine::Transform> scrollableRect;
        MenuScrollbar scrollBar;
    };
    // One crop tile.
    struct PlantInfo {
        const Item* plant = nullptr;
        bool unlocked = false;
        engine::Ref<engine::Transform> tab;
        engine::Ref<Translator> translate;
    };
    // One worker tile.
    struct GuyInfo {
        const LittleGuyRequirements* requirementRef = nullptr;
        GuyType type = GuyType::Undefined;
        engine::Ref<engine::Transform> tab;
    };
    // A running grow or shrink of one achievement tile.
    struct AchievementScale {
        engine::Ref<engine::RectTransform> transform;
        engine::RoutineHandle routine;
    };
    // ---- end journal window ----

    // One achievement tile. Copies travel through the pop-up queue; a copy is known by its tile.
    struct AchieveHold {
        const Achievement* achieveRef = nullptr;
        AchievementStat a_StatToUse = AchievementStat::forceUnlockOnly;
        int targetInt = 0;
        bool achievementFinished = false;
        // The reward was granted and the pop-up started (saved as "unlocked").
        bool completedUnlock = false;
        bool differentMaxSize = false;
        engine::Vec2 expandedMaxSize{-1.0f, -1.0f};
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Slider> slideRef;
        engine::Ref<ButtonHover> hoverRef;
    };
    // One value text of the statistics page.
    struct StatInfoHolder {
        engine::Ref<engine::RichText> textRef;
        AchievementStat statToUse = AchievementStat::totalHarvests;
    };

    // Set at creation; readers that need it found fall back to a scene search themselves.
    static engine::Ref<Journal> instance;
    static bool journalOpen;
    static bool achievementsOpen;

    // ---- achievements (scene data, then built) ----
    std::vector<const Achievement*> achievementsToDisplay;
    std::vector<AchieveHold> allAchievementButtons;
    // The tile: its own image; children "Background", "ItemDisplay" (the icon),
    // "ProgressBackground" (a hover control, a slider as its first child), "TextBacking" (title
    // and description texts in its first two children), and the "unlocked" mark last. Tiles are
    // made under achievementParent.
    engine::Template achievementObject;
    engine::Ref<engine::Transform> achievementParent;
    engine::SpritePtr NonUnlockedIcon;
    engine::Color unlockedAchievementColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color lockedAchievementColor{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Color lockedAchievementIconColor{0.2f, 0.2f, 0.2f, 0.8f};
    engine::Color unlockedBackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color lockedBackgroundColor{0.5f, 0.5f, 0.5f, 1.0f};
    // The crop seeds of the plant pages.
    std::vector<const Item*> allPlantSeeds;
    // The overall progress: a hover control, with a slider as its first child.
    engine::Ref<engine::SceneObject> achievementProgressMain;
    // The pop-up: child 1 holds the texts (child 0: title, child 1: description), the icon
    // (child 1's child 0) and the flash image (child 2).
    engine::Ref<engine::RectTransform> achievementPopup;
    bool achievementUnlockInProgress = false;
    engine::RoutineHandle achievementUnlockRoutine;
    // Tiles waiting for their pop-up.
    std::vector<AchieveHold> achievementsQueueToUnlock;

    // ---- statistics page ----
    std::vector<StatInfoHolder> allStatPanels;
    bool statWasAdjusted = false;
    bool justGeneratedAchievements = false;
    bool achievementsGenerated = false;

    // ---- journal window ----
    // Plant at 0 and Info at 2; the Achievement and Stats pages take 1 and 3.
    std::vector<JournalTab> tabs;
    int selectedTab = -1;
    bool checkedScroll = false;

    // Crop page: tiles go under the scroll area's first child.
    engine::Ref<engine::Transform> scrollableRect;
    // A button with an image, its first child the icon image, and a Translator.
    engine::Template plantButton;
    std::vector<PlantInfo> plantSelectorObs;
    engine::Ref<engine::Transform> currentPlantSelected;
    engine::Ref<engine::Image> plantSprite;
    // 0 name, 1 growth time, 2 regrowths.
    std::vector<engine::Ref<engine::RichText>> sideDetails;
    engine::Ref<Translator> plantNameDisplay;
    engine::Ref<engine::Slider> progressSlider;
    engine::SpritePtr blankPlant;
    engine::Ref<engine::Transform> plantShadowRect;

    // Worker page: the first entry and its tile come from the scene.
    std::vector<GuyInfo> guySelectorObs;
    engine::Ref<engine::Transform> currentGuySelected;
    engine::Ref<engine::Image> guySprite;
    // 0 name, 1 carry amount, 2 speed.
    std::vector<engine::Ref<engine::RichText>> guySideDetails;
    engine::Ref<Translator> guyNameDisplay;
    engine::Ref<engine::Transform> guyShadowRect;

    // Achievement page: the tiles keep being laid out while achievementHovered.
    bool achievementHovered = false;
    bool achievementMoved = false;
    bool achievementSized = false;
    // The expanded tile, -1 for none.
    int achievementHoveredIndex = -1;
    std::vector<AchievementScale> currentlyScalingAchievements;
    // The highlight behind an expanded tile.
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::Image> backgroundImag;
    float backgroundTargetAlpha = 1.0f;
    bool calledByClick = false;
    engine::Ref<engine::RectTransform> achievementClicked;
    bool finishStart = false;

    virtual void SelectTab(engine::SceneObject* tab);
    void SelectPlant(const PlantInfo& info);
    void SelectInfo(const LittleGuyRequirements* type);
    void ClickAchievement(engine::RectTransform* tile);
    void EnableAchievementHover() { achievementHovered = true; }
    void ExpandAchievementButton(engine::RectTransform* tile);
    void DespandAchievementButton(engine::RectTransform* tile);
    engine::Routine ExpandAchievement(engine::Ref<engine::RectTransform> tile, bool shrink);
    void GenerateFellasSection();
    void GeneratePlantTabs();
    void SortPlantSelectors();
    void SetupPlantSelects(PlantInfo& info);
    // Puts a page's selection shadow under its selected tile.
    void MoveShadow(int tabPosition);
    // The tab of that page, or nullptr.
    JournalTab* FindTab(tabNames name);
    // ---- end journal window ----

    // ---- upkeep ----
    float lifetime = 0.0f;
    float checkAchievementTime = 0.0f;
    float statCheckTimer = 0.0f;
    bool started = false;

    void OnCreated() override;
    void OnPhysicsStep() override;
    // Prepares the journal once at start-up: the achievements from content and their tiles.
    virtual void StartStuff();
    // Refreshes the plant pages after a new item entered the shop; counts the unlocked crops.
    virtual void CheckPlants();

    // The only way a statistic changes: adds amount (at least 1), or with set stores it (at
    // least 1); sums stop at the largest int. It reaches the journal instance (else the first in
    // the scene) through StatAdjusted; without a journal the statistic is still counted.
    static void UpAchievementStat(AchievementStat stat, int amount, bool set);
    // Counts the change, then marks the statistics page for a refresh and checks an open
    // achievements page.
    virtual void StatAdjusted(AchievementStat stat, int amount, bool set);
    // Counts the change into the save manager's tracked record; false without a save manager.
    static bool CountStat(AchievementStat stat, int amount, bool set);

    // Builds the tiles once from achievementsToDisplay and the saved states.
    void GenerateAchievements();
    // Compares every tile with its statistic, shows finished ones as done and asks for the
    // pop-ups of those not granted yet.
    void CheckAchievements();
    // Writes the statistics page's values.
    void CheckAllStatPanels();
    // Lays the tiles out (the journal window).
    virtual void MoveAllAchievements();
    // "0S", "59S", "1H 1M", "1D 1H": the two largest parts above zero.
    static std::string FormatTime(int totalSeconds);
    // The tile with that rectangle, or nullptr.
    AchieveHold* FindTile(const engine::Ref<engine::RectTransform>& rect);
};
