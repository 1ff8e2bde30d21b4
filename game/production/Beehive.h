#pragma once
// The beehive: its bees bring pollen home by kind; at 20 of a kind a bought frame fills with
// honey, which waits in the hive (its bubble shows) until a worker collects it. Every 30 s it
// boosts the crops on the cells right around it. The player raises its level and buys frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Sprite.h"
#include "game/shared/FarmTypes.h"

namespace engine {
class AudioClip;
class Image;
class SceneObject;
class SpriteRenderer;
class RectTransform;
class CanvasGroup;
class Transform;
}  // namespace engine
struct BuildingData;
struct Item;
class Bee;
class BeeUIWiggle;
class BuildingRef;
class Honey;
class HoneyPercentDisplayer;
class Translator;

class Beehive : public engine::Component {
public:
    // One kind of pollen stored in a hive, with how much of it the hive holds.
    struct Pollen {
        std::int32_t type = 0;  // Manager::PollenType value (Base 0)
        std::int32_t pollenCount = 0;

        friend bool operator==(const Pollen&, const Pollen&) = default;
    };

    // One honey kind the hive makes.
    struct HoneyTemplate {
        PollenType type = PollenType::Base;
        // The honey item's template; its ItemRef names the item.
        engine::Template templateHoney;
        // Filled from templateHoney at start-up.
        const Item* honeyItem = nullptr;
        engine::SpritePtr honeyFrameSprite;
        engine::Color honeyColorMin = engine::Color::white();
        engine::Color honeyColorMax = engine::Color::white();
    };

    struct HoneyFrame {
        engine::Ref<engine::SceneObject> frameObj;
        engine::Ref<engine::Image> honeyImage;
        float honeyProgress = 0.0f;
        // Index into honeyTemplates; -1 for none.
        int honeyToProduce = -1;
        bool currentlyInUse = false;
    };

    // The frames of one level.
    struct AllHoneyFrames {
        engine::Ref<engine::SceneObject> frameAddButton;
        std::vector<HoneyFrame> frames;
    };

    static constexpr int kPollenPerHoney = 20;
    static constexpr float kStep = 0.02f;
    static constexpr float kBoostEvery = 30.0f;
    static constexpr float kBoostTick = 0.2f;
    static constexpr int kUnset = -999;

    // The 0.02 s steps of a routine that are due since it began: a frame longer than a step
    // runs the missed steps, so filling takes its time at any frame rate.
    struct Steps {
        double begin;
        long done = 0;
        Steps();
        int Due();
    };

    // The base range of a hive being placed (the range overlay's preview).
    static inline std::int32_t baseRangeEA = 3;

    // 0 to 2: the hive, the large hive, the grand hive.
    int lvl = 0;
    int baseRange = 3;
    engine::Vec3i homePos{kUnset, kUnset, kUnset};
    std::vector<Pollen> pollenTypes;
    int heldPollenCount = 0;
    std::vector<HoneyTemplate> honeyTemplates;
    std::vector<const Item*> honeyItems;
    std::vector<AllHoneyFrames> honeyFrames;
    int honeyFramesActive = 1;
    float honeyCreationTime = 120.0f;
    std::vector<engine::Ref<Honey>> allHoneyProducers;
    // Finished honey waiting to be collected, in order of completion.
    std::vector<const Item*> honeyItemsReadyForHarvest;
    // Honey waits to be collected (the worker brain lists the hive by it).
    bool filled = false;
    bool currentFill = false;
    std::vector<engine::Ref<Bee>> bees;
    float boostNearbyPlants = 0.0f;
    std::vector<engine::Vec2i> indexPos;
    // The cells around it have been scanned; a hive that moves scans again.
    bool scanned = false;
    // Per level: the building that must be for sale before the hive may rise from it.
    std::vector<const BuildingData*> unlocksRequired;
    int levelUpCost = 0;
    int frameAddCost = 0;
    std::vector<engine::Ref<Translator>> upgradeCostTexts, addFrameTexts;
    std::vector<engine::Ref<engine::SceneObject>> slideOutButtons;
    engine::Ref<engine::SceneObject> popupMain;
    engine::Ref<engine::Image> popupDisplay;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::SpritePtr> hiveSprites;
    engine::Template beeTemplateObject;
    std::shared_ptr<engine::AudioClip> beeGoInside, beeLeave;
    engine::Ref<HoneyPercentDisplayer> honeyPercentDisplayer;
    engine::Ref<BuildingRef> myRef;
    bool started = false;

    // The panel: one per level, the side panels that slide out (entry lvl - 1 at levels 1 and
    // 2; level 0 grows its own panel), its fade, and the bee pictures on its frames.
    struct BeeInHive {
        engine::Ref<engine::SceneObject> beeOb;
        engine::Ref<BeeUIWiggle> wiggleScriptScr;
    };
    static constexpr float kSlideTime = 0.16f;
    static constexpr float kFadeRate = 10.0f;
    std::vector<engine::Ref<engine::SceneObject>> beeHiveUIs;
    std::vector<engine::Ref<engine::RectTransform>> slideUIs;
    bool slidOutUI = false;
    engine::RoutineHandle slideUIRoutine;
    bool uIEnabled = false;
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::SceneObject> hoverUI;
    std::vector<BeeInHive> beeInHive;
    // Per level: where a bee picture may crawl, relative to its frame.
    std::vector<engine::Rect> beeOnFrameMovementMask;
    engine::Template beeInsideHiveTemplate;
    engine::Ref<engine::Transform> antiScaleTransform;
    // The honey whose colours the hive's particle burst takes.
    engine::Template honeyTemplateObject;

    Beehive() = default;
    Beehive(const Beehive&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    bool Filled() const { return filled; }
    int Lvl() const { return lvl; }
    void SetLvl(int value);

    void BaseStartStuff();
    // The refresh after a level change, a bought frame or a goal.
    virtual void CheckHiveStuff();
    void SpawnABee();
    void AddPollen(int pollenToAdd, PollenType type);
    // The template chosen for the next honey, or -1 (also records which pollen pays for it).
    int ChooseHoney(std::size_t& pollenRecord) const;
    void StartHoneyIfReady();
    void CreateAHoney(int templateIndex, int frameIndex);
    void CreateAHoneyFromLoadData(int frameIndex);
    void CheckProducingStill();
    // templateIndex -1 keeps item.
    void SpawnAHoney(int templateIndex, const Item* item);
    void CheckFilled();
    // A worker takes the hive's honey.
    virtual void Harvest();
    bool NextLevelUnlocked() const;
    void GetLevelUpCost();
    void GetFrameAddCost();
    void LevelUP();
    void AddFrame();
    void CheckLevelDetails();
    void CheckHoneyFrameUpgrade();
    void ScanForTiles();
    // The pointer rests on the hive (true) or left it (false): its range overlay shows or hides.
    virtual void CheckBeehiveUIStuff(bool enable);
    // Takes every bee of the hive out of the world (the hive is being removed).
    virtual void DestroyAllBees();
    // The hive is removed: its waiting honey drops beside it.
    void DropWaitingHoney();
    void ExternalStart();
    void SlideOutUI();
    // The panel: opens or closes it and closes every other hive's.
    void EnableUI();
    void EnableUINoNotif();
    void DisableAllOtherSameUIs();
    // The hive's sound and, while it makes honey, a burst in its honey's colours.
    void ShowHoneyType();
    void SetBeeOnFrame(BeeInHive& entry, bool useActive);

    // The frames of the current level (empty when the scene gave none).
    std::vector<HoneyFrame>& CurrentFrames();
    HoneyFrame* Frame(int level, int index);

private:
    engine::Routine BoostPlants();
    engine::Routine StartBeeLater(engine::Ref<Bee> bee);
    void MoveFramesUp();
    engine::Routine SlideUIMovement();
    engine::RectTransform* SlidePanel(int level) const;
    void KeepBeePictures();
    void MakeBeePictures();
    BeeUIWiggle& AddWiggle(engine::SceneObject& picture);
    void Fade();

    engine::RoutineHandle boostRoutine_;
};
