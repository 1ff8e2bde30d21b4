/*
 * Reads animal species records and answers two lookups on them: the lower-case species name and
 * the species belonging to a template. Reading resolves the template through AnimalCatalogue at
 * once, while growth stages and items are held as content references. ForTemplate later compares
 * the name of that resolved template, so it depends on the records having been read this way.
 */
#include "game/shared/AnimalData.h"

#include <cctype>

#include "engine/content/Content.h"

#include "game/scene/AnimalCatalogue.h"
#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

using engine::RecordReader;

std::string AnimalData::SpeciesOf(const std::string& recordName) {
    std::string out;
    out.reserve(recordName.size());
    for (std::size_t i = 0; i < recordName.size(); ++i) {
        // The extra increment and the loop's own pass over both characters of the marker: for
        // "a_Chicken" copying starts at index 2 and gives "chicken". At the last character compare
        // sees a shorter piece, which cannot match.
        if (recordName.compare(i, 2, "a_") == 0) {
            ++i;
            continue;
        }
        // The cast to unsigned char is required, since tolower is undefined for negative char
        // values.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(recordName[i]))));
    }
    return out;
}

const AnimalData* AnimalData::ForTemplate(std::string_view templateName) {
    // Searches in list order, so if two species shared a template the first would be returned.
    // Records without a valid template are passed over.
    for (const AnimalData* d : engine::Content::Shared().LoadAll<AnimalData>("Animals")) {
        if (d->prefabAnimal.IsValid() && d->prefabAnimal.name() == templateName) return d;
    }
    return nullptr;
}

std::string AnimalData::Species() const { return SpeciesOf(name); }

AnimalData AnimalData::FromJson(RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"ID", "animalTemplate", "growthStages_0", "produceOnHarvest", "itemsOnHarvest",
                                      "itemToProduce", "produceTime", "foodChunksToFullGrown"});
    AnimalData d;
    d.name = r.name();
    r.Id("ID");
    d.ID = r.Get<int>("ID");
    const std::string templateName = r.Get<std::string>("animalTemplate");
    const engine::Template* t = AnimalCatalogue::FindTemplate(templateName);
    if (!t) throw r.Error("animalTemplate", "no animal template is named '" + templateName + "'");
    d.prefabAnimal = *t;
    d.growthStages_0 = r.RefList<engine::AnimatorController>("growthStages_0", "Animators", engine::RefKind::ByName,
                                                             engine::Presence::Required);
    // The first stage is the hatchling and the last the adult, so one entry would make them the
    // same.
    if (d.growthStages_0.size() < 2) throw r.Error("growthStages_0", "an animal needs two growth stages or more");
    d.produceOnHarvest = r.Get<bool>("produceOnHarvest", false);
    d.itemsOnHarvest = r.RefList<Item>("itemsOnHarvest", "Items", engine::RefKind::ById);
    d.itemToProduce = r.RefList<Item>("itemToProduce", "Items", engine::RefKind::ById, engine::Presence::Required);
    if (d.itemToProduce.empty()) throw r.Error("itemToProduce", "an animal produces at least one item");
    // A list that is not empty can still hold a reference with an empty key, so each entry is
    // checked too.
    for (const auto& item : d.itemToProduce) {
        if (item.key().empty()) throw r.Error("itemToProduce", "an entry names no item");
    }
    if (d.produceOnHarvest && d.itemsOnHarvest.empty())
        throw r.Error("itemsOnHarvest", "a harvested animal gives at least one item");
    d.produceTime = r.Get<float>("produceTime", 10.0f);
    // The negated comparison refuses NaN as well as 0 and negative values.
    if (!(d.produceTime > 0.0f)) throw r.Error("produceTime", "the production time must be above 0");
    d.foodChunksToFullGrown = r.Get<int>("foodChunksToFullGrown", 2);
    if (d.foodChunksToFullGrown < 1) throw r.Error("foodChunksToFullGrown", "an animal needs at least one meal");
    return d;
}
