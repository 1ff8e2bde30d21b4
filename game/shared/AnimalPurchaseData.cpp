/*
 * Reads the record of an animal for sale and resolves its egg and animal templates by name through
 * AnimalCatalogue. Both templates are then inspected for the components that hatching relies on,
 * so a wrong pairing fails while content is read and not during play.
 */
#include "game/shared/AnimalPurchaseData.h"

#include "game/scene/AnimalCatalogue.h"
#include "game/shared/RecordFields.h"
#include "game/world/Animal.h"
#include "game/world/HatchingScript.h"

using engine::RecordReader;

namespace {

// Shared by the egg and animal fields, so an unknown name is reported against the field that holds
// it. The returned reference points at the catalogue's own template, and the caller assigns it to
// its record.
const engine::Template& TemplateField(RecordReader& r, std::string_view field) {
    const std::string name = r.Get<std::string>(field);
    const engine::Template* t = AnimalCatalogue::FindTemplate(name);
    if (!t) throw r.Error(field, "no animal template is named '" + name + "'");
    return *t;
}

}  // namespace

AnimalPurchaseData AnimalPurchaseData::FromJson(RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"shopDisplaySprite", "shopTitleId", "basePurchasePrice", "eggTemplate",
                                      "animalTemplate", "hatchable", "hatchTimeInSeconds"});
    AnimalPurchaseData d;
    d.name = r.name();
    d.shopDisplaySprite = RecordFields::Sprite(r, "shopDisplaySprite");
    d.shopTitleId = r.Get<std::string>("shopTitleId", d.shopTitleId);
    d.basePurchasePrice = r.Get<int>("basePurchasePrice", d.basePurchasePrice);
    if (d.basePurchasePrice < 0) throw r.Error("basePurchasePrice", "a price must not be negative");
    d.hatchable = r.Get<bool>("hatchable", true);
    // Nothing empties the delivery slot of a purchase that brings no egg.
    if (!d.hatchable) throw r.Error("hatchable", "every animal for sale comes as an egg");
    d.hatchTimeInSeconds = r.Get<float>("hatchTimeInSeconds", d.hatchTimeInSeconds);
    // Zero is allowed; the negated form also refuses NaN, which a plain test for below 0 would let
    // through.
    if (!(d.hatchTimeInSeconds >= 0.0f)) throw r.Error("hatchTimeInSeconds", "a hatch time must not be negative");
    d.prefabToSpawn = TemplateField(r, "eggTemplate");
    // The component is looked up on the template itself, before an egg is made from it. It must be
    // found before its particle counts can be read.
    const HatchingScript* egg = d.prefabToSpawn.GetComponent<HatchingScript>();
    if (!egg) throw r.Error("eggTemplate", "the egg has no HatchingScript");
    if (egg->particleNumbers.empty()) throw r.Error("eggTemplate", "the egg's hatching burst has no particle counts");
    d.prefabAnimal = TemplateField(r, "animalTemplate");
    // Catches a name that exists in the catalogue but belongs to something other than an animal,
    // such as an egg template.
    if (!d.prefabAnimal.GetComponent<Animal>()) throw r.Error("animalTemplate", "the animal has no Animal");
    return d;
}
