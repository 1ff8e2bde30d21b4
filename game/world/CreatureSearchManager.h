#pragma once
// The catalogue of findable creatures: which rare creatures each crop can hold, loaded from
// content/Creatures. The hook a hand shake rolls for spawns nothing yet.
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

struct FoundCreatureData;
struct PlantData;

class CreatureSearchManager : public engine::Component {
public:
    struct CreatureEntry {
        const PlantData* key = nullptr;
        std::vector<const FoundCreatureData*> value;
    };

    static engine::Ref<CreatureSearchManager> instance;

    std::vector<const FoundCreatureData*> allFindableCreatures;
    std::unordered_map<const PlantData*, std::vector<const FoundCreatureData*>> creatureDictionary;
    // One entry per crop, in the order the crops first appear in the records.
    std::vector<CreatureEntry> filledOutCreatureList;

    CreatureSearchManager() = default;
    CreatureSearchManager(const CreatureSearchManager&) = default;

    void OnCreated() override;
    // Builds the catalogue from these records (a creature listed twice for a crop counts once).
    void FillCatalogue(std::span<const FoundCreatureData* const> creatures);
    // A creature may hide in the shaken crop at pos. Nothing spawns yet.
    virtual void SpawnFindableCreature(const PlantData* plant, engine::Vec3 pos);
};
