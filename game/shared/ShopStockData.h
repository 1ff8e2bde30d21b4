#pragma once
// What the shop offers a new farm, and its full lists: one record in content/Shop. The items are
// named by Id, the buildings by record name; a name that reaches no record is an error naming the
// file.
#include <string>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"

struct BuildingData;
struct Item;

struct ShopStockData {
    std::string name;
    std::vector<engine::ContentRef<Item>> availableItemsForShop;
    std::vector<engine::ContentRef<BuildingData>> availableBuildingsForShop;
    // The shop offers every purchasable item and building instead (for trying content out).
    bool overrideUnlockShop = false;

    static ShopStockData FromJson(engine::RecordReader& r);
};
