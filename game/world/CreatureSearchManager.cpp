/*
 * Indexes creature records by the crops they can be found on. OnCreated publishes the instance,
 * loads the records and passes them to FillCatalogue, which builds a map for lookup and a list
 * with the same contents in a stable order.
 */
#include "game/world/CreatureSearchManager.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/shared/FoundCreatureData.h"

engine::Ref<CreatureSearchManager> CreatureSearchManager::instance;

namespace {
constexpr const char* kCreatures = "Creatures";
}  // namespace

void CreatureSearchManager::OnCreated() {
    instance = engine::Ref<CreatureSearchManager>(this);
    try {
        // A ContentError from LoadAll comes before FillCatalogue is entered, so a failed load
        // leaves the catalogue untouched.
        FillCatalogue(engine::Content::Shared().LoadAll<FoundCreatureData>(kCreatures));
    } catch (const engine::ContentError& e) {
        engine::Log::Error("CreatureSearchManager : Error, {0}", e.what());
    }
}

void CreatureSearchManager::FillCatalogue(std::span<const FoundCreatureData* const> creatures) {
    allFindableCreatures.assign(creatures.begin(), creatures.end());
    creatureDictionary.clear();
    filledOutCreatureList.clear();
    std::vector<const PlantData*> order;
    for (const FoundCreatureData* creature : allFindableCreatures) {
        for (const auto& crop : creature->allCropsCreatureCanBeFoundOn) {
            const PlantData* plant = crop.get();
            if (!plant) continue;
            auto [it, added] = creatureDictionary.try_emplace(plant);
            // The hash map keeps no order of its own, so first sightings are noted here.
            if (added) order.push_back(plant);
            std::vector<const FoundCreatureData*>& list = it->second;
            if (std::find(list.begin(), list.end(), creature) == list.end()) list.push_back(creature);
        }
    }
    filledOutCreatureList.reserve(order.size());
    // Copied only now, when each crop's list is complete: with A on wheat and corn and B on corn,
    // the entries are wheat {A}, corn {A, B}.
    for (const PlantData* plant : order) filledOutCreatureList.push_back({plant, creatureDictionary[plant]});
}

void CreatureSearchManager::SpawnFindableCreature(const PlantData* /*plant*/, engine::Vec3 /*pos*/) {}
