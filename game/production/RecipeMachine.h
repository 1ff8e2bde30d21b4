#pragma once
// The cooking pot and the keg: a machine that turns one unit of an ingredient into one unit of
// a product, a chosen number of times. The recipes come from the item records; the player picks
// one and a count on the machine's panel and locks in; workers bring one ingredient per unit
// and collect each finished unit. The two machines differ only in what MachinePolicy says.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"
#include "game/production/StoredRecipe.h"
#include "game/save/SaveRecords.h"
#include "game/workers/ItemHeld.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class RichText;
class SceneObject;
class Transform;
}  // namespace engine
class BuildingRef;

class RecipeMachine : public engine::Component {
public:
    // What sets the two machines apart.
    struct MachinePolicy {
        // Work shows with the pot's emitters, steam and animator (else the keg's random bursts).
        bool steamEffects = false;
        // Refused delivery items are tagged for carrying.
        bool tagRefusedForCarry = false;
        // Restoring with no product found clears supplied and wasProducing too.
        bool restoreClearsAll = false;
        // At harvest the keg refreshes its panel when the next unit cannot start, and clears
        // producing when the run is over.
        bool kegHarvest = false;
        std::string_view missingProductLog;
    };

    static constexpr float kSteamOffDelay = 8.0f;
    static constexpr float kBurstMin = 5.0f;
    static constexpr float kBurstMax = 30.0f;

    bool producing = false;
    bool wasProducing = false;
    bool supplied = false;
    bool currentFill = false;
    // A finished unit waits for harvest (the worker brain lists the machine by it).
    bool filled = false;
    std::vector<StoredRecipe> availableRecipes;
    int currentlySelectedRecipe = 0;
    int currentlyLockedRecipe = 0;
    // The recipe shown on the panel; none while no recipe is available.
    StoredRecipe recipe;
    StoredRecipe lockedRecipe;
    const Item* producedItemRef = nullptr;
    const Item* requiredItemRef = nullptr;
    const Item* internalProduce = nullptr;
    engine::SpritePtr iconOfItemToProduce;
    float particleTimer = 0.0f;
    float targetParticleTime = 0.0f;
    float timer = 0.0f;
    float juiceTime = 0.0f;
    int amountOfItemsToProduce = 1;
    int playerSetItemProductionCount = 1;
    float currentProductionTimer = 0.0f;
    std::shared_ptr<Manager::RequestedItem> request;
    bool started = false;

    // ---- scene references ----
    engine::Ref<engine::SceneObject> recipeSelectUI;
    engine::Ref<engine::Image> requirementSlot, outputSlot, lockInButton, arrowUI;
    engine::Ref<engine::SceneObject> minusButton, plusButton, minus5Button, plus5Button;
    engine::Ref<engine::RectTransform> producesAmountBackground;
    engine::Ref<engine::Button> nextButtonComp, prevButtonComp;
    engine::Ref<engine::SceneObject> nextButton, prevButton, processingRotation;
    engine::Color arrowColorNorm = engine::Color::white();
    engine::Color arrowColorDark{0.45f, 0.45f, 0.45f, 1.0f};
    engine::Ref<engine::RichText> produceText, produceOverlayText;
    engine::Ref<engine::SceneObject> popupMain;
    engine::Ref<engine::Image> popupIcon;
    engine::Ref<BuildingRef> myRef;
    engine::Ref<engine::Transform> antiScaleTransform;

    bool Filled() const { return filled; }
    void SetFilled(bool value) { filled = value; }
    float remainingTimeOnProduction() const { return currentProductionTimer; }

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    // The player clicked the building (also at lock-in): a sound, and the panel toggles.
    virtual void EnableUI();
    // The lock-in button.
    void StartProductionOfItemViaButton();
    // The recipe arrows (+1, -1); 0 re-reads.
    void SwapRecipe(int direction);
    // The count buttons: 1 to 99, wrapping both ways.
    void changeProduceAmount(int direction);
    // A worker delivers.
    virtual void AddedTheItemToTheBuilding(const std::vector<ItemHeld>& itemList);
    // A worker collects the finished unit.
    virtual void Harvest();
    // The load: builds the recipes, then (after the saved fields are set) resumes.
    void CheckAllRecipes();
    void ExternalStart();
    // The saved products of the locked and shown recipes, by Id: the records of the shared list
    // and their places in availableRecipes (the load calls it between the two above).
    void RestoreRecipes(std::string_view lockedId, std::string_view selectedId);
    // The saved state: written into the save record, and a fresh machine resumed from one.
    void SaveInto(SaveRecords::SaveBuildingInfo& info) const;
    void RestoreFrom(const SaveRecords::SaveBuildingInfo& info);
    // Drops what the machine holds (the building is being removed): the finished unit when
    // filled, else the delivered ingredient.
    void EjectContents();

    // Every recipe made in this kind of machine, built once per process.
    virtual std::vector<StoredRecipe>& SharedRecipes() = 0;
    virtual bool& SharedRecipesBuilt() = 0;
    virtual const MachinePolicy& Policy() const = 0;

protected:
    RecipeMachine() = default;
    RecipeMachine(const RecipeMachine&) = default;

    void BaseStart();
    void CheckRecipes();
    void CreateLockedRecipe();
    void SetProduceItem(const StoredRecipe& r);
    void StartProduce();
    void StartProductionOfItemAtStart();
    void CheckFilled();
    void ForceUIStuff(bool locked);
    virtual void DisableAllOtherSameUIs() = 0;
    // The pot's effects; nothing on the keg.
    virtual void StartEffects() {}
    virtual void StopEffects() {}
    virtual void StopSteam() {}
    virtual void SetProducingAnim(bool /*on*/) {}
    void KegSplatter(engine::Vec3 pos, engine::Color color);
    void KegBubbles(engine::Vec3 pos, engine::Color color);
    void Bursts(float dt);
    void ShowCount(engine::RichText* text, int count);
    Manager* TheManager();

private:
    engine::Ref<Manager> manager_;
};
