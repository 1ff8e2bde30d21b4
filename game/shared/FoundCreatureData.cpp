/*
 * Builds one creature record from a JSON reader, refusing unknown fields before any value is read.
 * The prefab name is turned into a template at once, while the crops stay references by name.
 */
#include "game/shared/FoundCreatureData.h"

#include "game/scene/CreatureCatalogue.h"
#include "game/shared/PlantData.h"
#include "game/shared/RecordFields.h"

FoundCreatureData FoundCreatureData::FromJson(engine::RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"ID", "cameraPopupImage", "creatureBaseName", "creatureScientificName",
                                      "creatureShortDescription", "creaturePrefab", "allCropsCreatureCanBeFoundOn"});
    FoundCreatureData d;
    // The result is dropped because the Id call yields text; the number itself is read as an int
    // just below.
    r.Id("ID");
    d.ID = r.Get<int>("ID");
    d.cameraPopupImage = RecordFields::Sprite(r, "cameraPopupImage");
    d.creatureBaseName = r.Get<std::string>("creatureBaseName", "");
    d.creatureScientificName = r.Get<std::string>("creatureScientificName", "");
    d.creatureShortDescription = r.Get<std::string>("creatureShortDescription", "");
    const std::string prefab = r.Get<std::string>("creaturePrefab");
    const engine::Template* t = CreatureCatalogue::FindTemplate(prefab);
    // Failing here ties a misspelled template name to its field during the load, before the
    // pointer is dereferenced below.
    if (!t) throw r.Error("creaturePrefab", "no creature template is named '" + prefab + "'");
    d.creaturePrefab = *t;
    d.allCropsCreatureCanBeFoundOn = r.RefList<PlantData>("allCropsCreatureCanBeFoundOn", "Plants", engine::RefKind::ByName,
                                                         engine::Presence::Required);
    return d;
}
