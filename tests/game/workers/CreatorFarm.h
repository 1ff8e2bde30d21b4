#pragma once
// A worker creator placed on the life farm, with worker kinds made in code whose resources the
// player has met.
//
//   CreatorFarm c;                       // kinds on wheat, wood and barley; the first picked
//   c.creator().LockIn();
//   c.Deliver("wheat", 5);
#include <memory>
#include <string>
#include <vector>

#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/PersonCreator.h"
#include "tests/game/workers/LifeFarm.h"

// A kind needing `resource` (b of it), made in `seconds`: walks 1.5 and carries 3.
inline LittleGuyRequirements CreatorKind(GuyType type, const char* resource, int b = 5, float seconds = 0.5f) {
    LittleGuyRequirements k;
    k.name = std::string("Kind_") + resource;
    k.littleGuyType = type;
    k.littleGuyColor = engine::Color(0.4f, 0.8f, 0.4f, 1.0f);
    k.itemTypeRequired = engine::ContentRef<Item>::To(LifeFarm::ItemOf(resource));
    k.timeToProduce = seconds;
    k.resourceQuantityRequired = b;
    k.gearAmountRequired = 1;
    k.walkSpeed = 1.5f;
    k.carryAmount = 3;
    return k;
}

class CreatorFarm {
public:
    explicit CreatorFarm(int x = 4, int y = 4) {
        kinds = {CreatorKind(GuyType::Wheat, "wheat"), CreatorKind(GuyType::Wood, "wood"),
                 CreatorKind(GuyType::Barley, "barley")};
        for (const LittleGuyRequirements& k : kinds) f.m().CheckItemForUnlocked(k.itemTypeRequired.get());
        engine::SceneObject* ob = f.m().CreateBuilding(f.Cell(x, y), f.m().personCreator);
        creator_ = ob->GetComponent<PersonCreator>();
        creator_->allTypesOfGuys.clear();
        for (const LittleGuyRequirements& k : kinds) creator_->allTypesOfGuys.push_back(&k);
        f.Step();
    }

    LifeFarm f;
    // Kept in place: the creator points at them.
    std::vector<LittleGuyRequirements> kinds;

    PersonCreator& creator() { return *creator_; }
    // A worker hands over n units of the item.
    void Deliver(const char* id, int n) {
        std::vector<ItemHeld> items(static_cast<std::size_t>(n), ItemHeld{LifeFarm::ItemOf(id), {}});
        creator_->AddMaterial(items);
    }
    // The creator's requests on the Manager's list, in filing order.
    std::vector<std::shared_ptr<Manager::RequestedItem>> Requests() {
        std::vector<std::shared_ptr<Manager::RequestedItem>> out;
        for (const auto& r : f.m().itemsRequested)
            if (r && r->buildingWhoRequested.Get() == creator_->myRef.Get()) out.push_back(r);
        return out;
    }
    // Locked in and both sides filled by hand: production starts at the next frame.
    void Fill() {
        if (!creator_->lockedIn) creator_->LockIn();
        Deliver("gear", creator_->SelectedGuyType->gearAmountRequired);
        Deliver(creator_->resourceItemRef->Id.c_str(), creator_->requiredResourceAmount);
    }

private:
    PersonCreator* creator_ = nullptr;
};
