// Manager: The shop: stock, amounts, sorting and notification dots.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"
#include "game/shared/Item.h"

void Manager::GenerateShopItems() {}
void Manager::ChangeAmountToSell(int /*change*/) {}
void Manager::ChangeAmountToBuy(int /*change*/) {}
void Manager::SortShopItems(int /*tabNum*/) {}
void Manager::CheckShopSlotNotifications() {}
void Manager::AddBuildingToShop(const BuildingData* /*data*/, const Item* /*data2*/) {}
void Manager::SellItem(const std::shared_ptr<InventoryItem>& /*item*/) {}
void Manager::SelectBuilding(const BuildingData* /*buildingData*/, engine::Transform* /*slot*/, bool /*middlebar*/) {}

// Built with the dropped items, which mark every spawned item as met.
void Manager::CheckItemForUnlocked(const Item* item) {
    if (!item) return;
    for (const Item* known : allUnlockedItems) {
        if (item->Equals(known)) return;
    }
    allUnlockedItems.push_back(item);
}
