#pragma once
// The worker creator building: the player picks a worker kind among those whose resource is
// unlocked and locks it in; workers then supply a gear side and a resource side (the resource
// amount grows with the farm's workers). Full sides start production; when it ends a claw swings
// the new worker out and sets it down, named, with its kind's stats. The panel shows what is
// still missing from storage.
//
//   idle        not locked in              LockIn -> collecting
//   collecting  lockedIn                   LockIn -> idle (materials dropped); both full -> producing
//   producing   producingLittleGuy         production time reached -> releasing
//   releasing   producingLittleGuy, guyCreated   claw at its end for 2 s -> idle
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"
#include "game/workers/ItemHeld.h"

namespace engine {
class Image;
class RichText;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine
class BuildingRef;
class ButtonHover;
class Translator;
struct Item;
struct LittleGuyRequirements;

class PersonCreator : public engine::Component {
public:
    // ---- tuning ----
    static constexpr engine::Vec3 kClawRest{0.0f, 1.1875f, 0.0f};
    static constexpr engine::Vec3 kClawEnd{-1.0625f, 1.1875f, 0.0f};
    static constexpr float kClawSpeed = 0.75f;
    static constexpr float kDangleSeconds = 2.0f;
    static constexpr engine::Vec3 kSpawnOffset{0.0f, 0.15f, 0.0f};
    // Panels go below a creator standing this high on the farm.
    static constexpr float kInvertAboveY = 12.0f;
    static constexpr float kMousePopupSeconds = 5.0f;
    static constexpr float kStartProductionPopupSeconds = 1.5f;
    static constexpr float kEjectRate = 0.05f;
    static constexpr const char* kLockInText = "Lock In";
    static constexpr const char* kEjectText = "Eject Materials";
    static constexpr const char* kMissingKey = "ui.personcreator.missingitem";

    // ================================================================== record and state
    // The worker kinds on offer, in offer order (scene value).
    std::vector<const LittleGuyRequirements*> allTypesOfGuys;
    // Indexes into allTypesOfGuys of the kinds whose resource item is unlocked.
    std::vector<int> availableRecipes;
    int currentGuyIndex = 0;
    const LittleGuyRequirements* currentGuyType = nullptr;
    // The kind locked in, or none.
    const LittleGuyRequirements* SelectedGuyType = nullptr;
    // The gear item every kind needs (scene value).
    const Item* gearItemRef = nullptr;
    const Item* resourceItemRef = nullptr;
    // The gear side and the resource side: the item and the amount held.
    Manager::InventoryItem leftSideRequirement;
    Manager::InventoryItem rightSideRequirement;
    int leftSideNeeded = 0;
    int rightSideNeeded = 0;
    std::shared_ptr<Manager::RequestedItem> leftRequest;
    std::shared_ptr<Manager::RequestedItem> rightRequest;
    int requiredResourceAmount = 5;
    bool lockedIn = false;
    bool producingLittleGuy = false;
    bool guyCreated = false;
    bool ejecting = false;
    // Its panel is open.
    bool hovered = false;
    float productionTime = 0.0f;
    float produceTimer = 0.0f;
    float dangleTimer = 0.0f;
    // The new worker while the claw holds it.
    engine::Ref<engine::Transform> currentGuyRef;
    std::optional<Manager::SpringValue> headSpring;
    // Materials being dropped one by one by "EjectMaterials".
    Manager::InventoryItem eject_LeftSideRequirement;
    Manager::InventoryItem eject_RightSideRequirement;
    float sinHoverOffset = 0.0f;
    float mousePopupTimer = 0.0f;
    float popupStartProductionTimer = 0.0f;
    // Its panels open below the building.
    bool invertUI = false;
    engine::Ref<BuildingRef> myRef;
    engine::Ref<Manager> manager;

    // ================================================================== scene references
    engine::Template newGuyTemplate;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::SpritePtr baseSprite, filledSprite, outputSprite;
    engine::Ref<engine::SceneObject> showUIParent;
    engine::Ref<engine::SceneObject> requirementParent;
    engine::Ref<engine::SceneObject> nonLockedParent;
    engine::Ref<engine::SceneObject> ejectButton;
    engine::Ref<engine::SceneObject> ErrorObj;
    engine::Ref<Translator> errorTranslator;
    engine::Ref<engine::Transform> requirementSinHolder;
    // Each side's picture in the panel and its progress image (filled with what has arrived).
    engine::Ref<engine::Image> leftSideDisplay, leftSideProgress;
    engine::Ref<engine::Image> rightSideDisplay, rightSideProgress;
    engine::Ref<engine::SceneObject> leftCheckMark, rightCheckMark;
    engine::Ref<engine::RichText> leftProgressText;
    engine::Ref<engine::RichText> rightProgressText, rightProgressTextShadow;
    engine::Ref<engine::Image> lockInButtonImage;
    engine::Ref<ButtonHover> lockInHover;
    engine::Ref<engine::SceneObject> lockInButtonBackground;
    engine::Ref<engine::Image> personDisplay;
    engine::Ref<engine::RichText> carryText, speedText;
    engine::Ref<Translator> carryTranslate, speedTranslate;
    engine::Ref<engine::Transform> guyClaw;
    engine::Ref<engine::Transform> clawHead;
    engine::Ref<engine::SceneObject> steamParticles;
    engine::Ref<engine::SceneObject> mousePopupTutorial;
    engine::Ref<engine::SceneObject> popupStartProductionTutorial;
    engine::Vec3 ui_mousePos, ui_mousePointPos, ui_mousePointScal{1.0f, 1.0f, 1.0f};

    PersonCreator() = default;
    PersonCreator(const PersonCreator&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;

    // ================================================================== the panel's controls
    // The previous (-1) or next (+1) kind on offer; nothing while locked in.
    void SelectNextGuy(int addAmount);
    // Toggles lock-in: asks for the materials, or drops what arrived.
    void LockIn();
    // Drops the resource side's materials, one every 0.05 s.
    void Eject();

    // ================================================================== called by other parts
    // The player clicked the creator.
    virtual void HoverCheck();
    // Places the panels below the building when it stands high on the farm; true then.
    virtual bool CheckUIPositioning();
    // Drops the delivered materials back on the farm (also before the creator is removed: a new
    // worker still in the claw is released first).
    virtual void EjectAllMaterials();
    // A worker delivers materials.
    virtual void AddMaterial(const std::vector<ItemHeld>& itemList);
    // The kinds whose resource item is unlocked.
    virtual void CheckAvailableRecipes();
    // Refreshes the text of what is still missing from storage (the stacks are not read).
    virtual void CheckForMissing(std::shared_ptr<Manager::InventoryItem> gear,
                                 std::shared_ptr<Manager::InventoryItem> rightItem);
    void DisplayGuyInfo();

    // The resource amount for a kind needing baseCost when the farm has count workers.
    static int GetPersonCost(int count, int baseCost);
    // The named repeating call "EjectMaterials": one unit dropped.
    void EjectMaterials();

private:
    Manager* TheManager();
    void ProductionHandler(float delta);
    void NonProductionHandler();
    void CheckLockedIn();
    void EnableUINoNotif();
    void DisableAllOtherSameUIs();
    void StartProduction();
    void MakeWorker();
    // The new worker leaves the claw: detached, thinking, drawn on "Default" again.
    void ReleaseWorker();
    void DropItem(const Item* item);
    void ShowLockInHover(const char* text);
    void UpdateHints(Manager& m, float delta);
    bool IsUnlocked(const Item* item) const;
};
