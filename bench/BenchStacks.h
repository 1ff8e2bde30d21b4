#pragma once
// Distinct items over the three item tabs, put in the inventory as stacks of three. The records
// are returned: the inventory points at them, so they live as long as the farm's stacks.
#include <string>
#include <vector>

#include "game/farm/Manager.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"

inline std::vector<Item> AddBenchStacks(Manager& m, int count) {
    std::vector<Item> items(static_cast<std::size_t>(count));
    std::vector<ItemHeld> stock;
    for (int i = 0; i < count; ++i) {
        Item& item = items[static_cast<std::size_t>(i)];
        item.Id = "bench_" + std::to_string(i);
        item.itemName = "Bench " + std::to_string(i);
        item.itemType = static_cast<InventorySlots>(1 + i % 3);
        stock.push_back(ItemHeld{&item, {}});
    }
    m.AddItems(stock, true, 3);
    return items;
}
