// Manager: supply requests. A production building asks for an item; the supply action sends an
// idle worker to the nearest storage for a trip's worth, which it takes out of the inventory and
// carries to the building. The worker creators re-check what they lack when the stock changes.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/shared/Item.h"
#include "game/workers/LittleGuy.h"
#include "game/workers/PersonCreator.h"

namespace {

constexpr float kStallSupply = 0.62f;
constexpr const char* kAddedRequest = "Added item to requested items";

}  // namespace

void Manager::RequestItemAtBuilding(const Item* itemRequested, BuildingRef* buildingWhoRequested,
                                    std::shared_ptr<RequestedItem>& request, int amountRequested) {
    request = nullptr;
    // A request for nothing would stand at the head of the list and be served by no trip.
    if (!itemRequested || amountRequested <= 0 || !buildingWhoRequested) {
        engine::Log::Warning("RequestItemAtBuilding() : nothing to request ({0} of {1})", amountRequested,
                             itemRequested ? itemRequested->Id : std::string("no item"));
        return;
    }
    for (const std::shared_ptr<RequestedItem>& open : itemsRequested) {
        if (!open || open->buildingWhoRequested.Get() != buildingWhoRequested) continue;
        // Only the building's first open request takes more of the same item.
        if (open->itemRef && open->itemRef->Equals(itemRequested)) {
            open->amountRequested += amountRequested;
            engine::Log::Warning(kAddedRequest);
            return;
        }
        break;
    }
    request = std::make_shared<RequestedItem>(
        RequestedItem{itemRequested, amountRequested, 0, engine::Ref<BuildingRef>(buildingWhoRequested)});
    itemsRequested.push_back(request);
    engine::Log::Warning(kAddedRequest);
}

std::shared_ptr<Manager::RequestedItem> Manager::GetRequestedItem(int& amountOwned) {
    amountOwned = 0;
    try {
        for (const std::shared_ptr<RequestedItem>& r : itemsRequested) {
            if (!r) continue;
            int owned = 0;
            const bool stocked = CheckInventory(r->itemRef, owned);
            amountOwned = owned;
            if (stocked && owned - r->currentItemsWaitingToBeRetrieved > 0) return r;
        }
    } catch (const std::exception& e) {
        engine::Log::Write(engine::LogLevel::Error, std::string("GetRequestedItem()  :  Error, ") + e.what());
    }
    return nullptr;
}

void Manager::RelistRequest(const std::shared_ptr<RequestedItem>& request) {
    if (!request) return;
    if (std::find(itemsRequested.begin(), itemsRequested.end(), request) == itemsRequested.end())
        itemsRequested.push_back(request);
}

bool Manager::Supply(LittleGuy& littleGuy, bool focused) {
    if (focused && !littleGuy.focus_Carry) return false;
    int owned = 0;
    const std::shared_ptr<RequestedItem> r = GetRequestedItem(owned);
    if (!r) return false;
    const int waiting = r->currentItemsWaitingToBeRetrieved;
    bool given = false;
    try {
        BuildingRef* building = r->buildingWhoRequested.Get();
        // A stale request is dropped itself, so it cannot hold up the requests after it.
        if (!building || building->object().IsPendingDestroy() || !r->itemRef || r->amountRequested <= 0) {
            std::erase(itemsRequested, r);
            return false;
        }
        if (!EnsureMarket()) return false;
        BuildingRef* market = NearestMarket(littleGuy.transform().position());
        if (!market) return false;

        const engine::Vec3 at = building->transform().position();
        engine::Vec2 cell(std::floor(at.x), std::floor(at.y));
        if (const engine::Tilemap* map = farmTilemap.Get()) {
            const engine::Vec3i c = map->WorldToCell(at);
            cell = engine::Vec2(static_cast<float>(c.x), static_cast<float>(c.y));
        }
        littleGuy.SetTask(cell, TasksToAccomplish::Supply, kStallSupply, nullptr, building, r->itemRef, market);
        littleGuy.requestRef = r;

        // The trip's size is fixed now and kept for the withdrawal, whatever the worker's
        // capacity becomes on the way.
        const int n = std::min(owned - waiting, r->amountRequested);
        int c = littleGuy.EffectiveCarryCapacity();
        littleGuy.carryLimit = n < c;
        if (n < c) c = n;
        littleGuy.carryRequested = c;
        r->amountRequested -= c;
        r->currentItemsWaitingToBeRetrieved += c;
        if (r->amountRequested <= 0) std::erase(itemsRequested, r);
        given = true;
    } catch (const std::exception& e) {
        engine::Log::Write(engine::LogLevel::Error, std::string("Supply()  :  Error, ") + e.what());
        return false;
    }
    return given;
}

void Manager::CheckPersonCreatorsMissingItems() {
    // Creators stand on the farm only as buildings.
    std::shared_ptr<InventoryItem> gear;
    bool first = true;
    for (const engine::Ref<engine::SceneObject>& ref : allBuildings) {
        engine::SceneObject* ob = ref.Get();
        if (!ob || ob->IsPendingDestroy() || !ob->activeInHierarchy()) continue;
        PersonCreator* creator = ob->GetComponent<PersonCreator>();
        if (!creator) continue;
        // The first creator's gear stack serves them all.
        if (first) {
            gear = FindStack(creator->gearItemRef);
            first = false;
        }
        if (creator->lockedIn) creator->CheckForMissing(gear, nullptr);
    }
}
