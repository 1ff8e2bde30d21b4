#pragma once
// The building farm with the production buildings at hand: a building placed on a cell as the
// player places it, items unlocked, stock added, play run for whole seconds in frames of 0.1 s,
// and the items lying on the farm counted by Id. The farm's worker is kept out of the way.
//
//   MachineFarm f;
//   JuiceBarrel& keg = f.Put<JuiceBarrel>("Keg", 2, 3);
//   f.Unlock("kale"); keg.SwapRecipe(0);
//   f.Run(60.0f);  f.Dropped("kale_juice")
#include <string>

#include "engine/core/Scene.h"
#include "game/production/ItemRef.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/farm/BuildingFarm.h"

class MachineFarm {
public:
    static constexpr double kFrame = 0.1;

    explicit MachineFarm(int gold = 5000) : b(gold) {
        b.farm().world().SetFrameSeconds(kFrame);
        // The machines alone: no worker delivers, collects, plants or harvests here.
        for (const auto& g : m().littleGuys)
            if (g) g->object().SetActive(false);
    }

    BuildingFarm b;
    Manager& m() { return b.m(); }
    engine::Scene& scene() { return b.scene(); }

    template <class T>
    T& Put(const std::string& building, int x, int y) {
        engine::SceneObject& ob = b.Place(building, x, y);
        b.Step();
        return engine::Deref(ob.GetComponent<T>(), building.c_str());
    }
    void Unlock(const std::string& id) { m().CheckItemForUnlocked(BuildingFarm::ItemOf(id)); }
    void Run(float seconds) { b.Step(static_cast<int>(seconds / kFrame + 0.5)); }
    // Items of that Id lying on the farm or carried.
    int Dropped(const std::string& id) {
        int n = 0;
        for (const ItemRef* r : scene().FindAll<ItemRef>())
            if (r->itemRef && r->itemRef->Id == id) ++n;
        return n;
    }
    // Lying on the farm, carried or stored.
    int Made(const std::string& id) {
        const auto stack = m().FindStack(BuildingFarm::ItemOf(id));
        return Dropped(id) + (stack ? stack->amountInStack : 0);
    }
    static std::vector<ItemHeld> Held(const std::string& id, int count = 1) {
        ItemHeld one;
        one.item = BuildingFarm::ItemOf(id);
        return std::vector<ItemHeld>(static_cast<std::size_t>(count), one);
    }
};
