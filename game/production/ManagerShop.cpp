// Manager: The shop: stock, amounts, sorting and notification dots.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/farm/Manager.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"

void Manager::GenerateShopItems() {}
void Manager::ChangeAmountToSell(int /*change*/) {}
void Manager::ChangeAmountToBuy(int /*change*/) {}
void Manager::SortShopItems(int /*tabNum*/) {}
void Manager::CheckShopSlotNotifications() {}
void Manager::AddBuildingToShop(const BuildingData* /*data*/, const Item* /*data2*/) {}
void Manager::SellItem(const std::shared_ptr<InventoryItem>& /*item*/) {}

// Choosing a building: the other modes end, the held seed goes, the building is chosen, and an
// inventory row finds the stack that pays for it. The selection highlighter comes with the shop.
void Manager::SelectBuilding(const BuildingData* buildingData, engine::Transform* slot, bool /*middlebar*/) {
    if (destructionSelectUI && destructionSelectUI->activeSelf()) ResetDestructionMode();
    destructionMode = false;
    CheckDestructionMode();
    ResetBuildingMove();
    buildMode = false;
    CheckBuildMode();
    plantToPlant = nullptr;

    buildingToPlace = buildingData;
    placingPergola = buildingData && buildingData->isTile && pergolaTile && buildingData->buildingTile == pergolaTile;

    if (slot) return;
    const auto it = std::find_if(inventory.begin(), inventory.end(), [buildingData](const auto& stack) {
        const Item* item = stack ? stack->itemRef : nullptr;
        return item && item->forBuilding && item->linkedBuilding == buildingData;
    });
    if (it != inventory.end()) {
        buildingLinkedToInventorySlot = *it;
    } else {
        engine::Log::Error("Cant Find Building Linked Items' slot in inventory.");
    }
}

// Built with the dropped items, which mark every spawned item as met.
void Manager::CheckItemForUnlocked(const Item* item) {
    if (!item) return;
    for (const Item* known : allUnlockedItems) {
        if (item->Equals(known)) return;
    }
    allUnlockedItems.push_back(item);
}
