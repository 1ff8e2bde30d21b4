/*
 * Reads the shop's stock record: two lists of references and a flag, with unknown fields refused
 * first. Both lists may be absent or empty, but an entry without a key throws.
 */
#include "game/shared/ShopStockData.h"

#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

ShopStockData ShopStockData::FromJson(engine::RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"availableItemsForShop", "availableBuildingsForShop", "overrideUnlockShop"});
    ShopStockData d;
    d.name = r.name();
    d.availableItemsForShop = r.RefListById<Item>("availableItemsForShop", "Items");
    d.availableBuildingsForShop = r.RefListByName<BuildingData>("availableBuildingsForShop", "Buildings");
    // Looks at the key alone, which tells whether the entry names anything; it does not ask
    // whether that name reaches a record.
    for (std::size_t i = 0; i < d.availableItemsForShop.size(); ++i) {
        if (d.availableItemsForShop[i].key().empty())
            throw r.Error("availableItemsForShop[" + std::to_string(i) + "]", "an entry names no item");
    }
    for (std::size_t i = 0; i < d.availableBuildingsForShop.size(); ++i) {
        if (d.availableBuildingsForShop[i].key().empty())
            throw r.Error("availableBuildingsForShop[" + std::to_string(i) + "]", "an entry names no building");
    }
    d.overrideUnlockShop = r.Get<bool>("overrideUnlockShop", d.overrideUnlockShop);
    return d;
}
