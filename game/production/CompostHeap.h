#pragma once
// The compost heap: the player locks in a recipe, workers bring its ingredients, the heap grows
// with each delivery and, once everything is in, composts for the recipe's time and drops the
// recipe's output around itself. A batch is not saved: the load puts the delivered ingredients
// back in storage.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"
#include "game/workers/ItemHeld.h"

namespace engine {
class Image;
class RectTransform;
class RichText;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine
class BuildingRef;

class CompostHeap : public engine::Component {
public:
    // One recipe.
    struct NeededItems {
        float produceTime = 5.0f;
        int amountToCreate = 10;
        const Item* outputCompost = nullptr;
        // Each ingredient and its amount.
        std::vector<Manager::InventoryItem> items;
    };
    // One ingredient display of the panel.
    struct Requirements {
        engine::Ref<engine::Image> RequirementImagRef;
        engine::Ref<engine::RichText> RequirementTextRef;
    };

    static constexpr float kWaitFill = 1.0f;
    static constexpr float kWaitHold = 1.4f;
    static constexpr float kWaitRestart = -0.2f;

    std::vector<NeededItems> neededItemsPerCompostBag;
    int highestAvailableRecipe = 0;
    int currentIndex = 0;
    int compostType = 0;
    int typeStarted = 0;
    bool waitingForItems = false;
    int totalItemNumberNeeded = 0;
    std::vector<Manager::InventoryItem> itemsAdded;
    float produceTimer = 0.0f;
    float progressMax = 0.0f;
    std::shared_ptr<Manager::RequestedItem> requestRef;
    engine::Ref<BuildingRef> myRef;
    bool addedAnItem = false;
    float waitTimer = 0.0f;
    bool setfill = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::SpritePtr> compostHeapSprites;
    engine::Ref<engine::RectTransform> canvasToEnable;
    std::vector<Requirements> requirements;
    engine::Ref<engine::Image> OutputSprite;
    engine::Ref<engine::RichText> OutputText;
    engine::Ref<engine::SceneObject> lockinButton, recipeSwapButtons, normalUI, progressHolder;
    engine::Ref<engine::Image> progressImageDisplay;
    engine::SpritePtr progressingSprite, waitingSprite;
    engine::Ref<engine::Transform> antiScaleTransform;

    CompostHeap() = default;
    CompostHeap(const CompostHeap&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void CheckRecipesAvailable();
    // The recipe arrows; 0 at start. Wraps both ways within the available recipes.
    void SelectNextOutput(int indexAdd);
    void LockIn();
    void EnableUI();
    // A worker delivers the requested ingredients.
    virtual void AddMaterial(const std::vector<ItemHeld>& itemList);
    // Drops what it holds back on the farm (the heap is being removed).
    virtual void EjectMaterials();
    int GetTotalItemsWithin() const;

private:
    void SetPicture(std::size_t index);
    void DisableAllOtherSameUIs();
    engine::Ref<Manager> manager_;
};
