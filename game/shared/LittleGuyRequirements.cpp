/*
 * Reads worker kind records and gathers them into a list indexed by kind. FromJson checks each
 * record on its own, while LoadAll checks the set as a whole: no kind twice and none left out. The
 * list holds pointers to the records handed out by Content, not copies, so it must not be used
 * after they are gone.
 */
#include "game/shared/LittleGuyRequirements.h"

#include <array>
#include <cmath>

#include "engine/content/Content.h"
#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

using engine::RecordReader;

namespace {

constexpr std::string_view kItems = "Items";

// The fallback is tested too, so a default below 1 would make every file that omits the field
// fail.
int AtLeastOne(RecordReader& r, std::string_view field, int fallback) {
    const int v = r.Get<int>(field, fallback);
    if (v < 1) throw r.Error(field, "must be at least 1");
    return v;
}

}  // namespace

LittleGuyRequirements LittleGuyRequirements::FromJson(RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"littleGuyType", "littleGuyColor", "itemTypeRequired", "timeToProduce",
                                      "resourceQuantityRequired", "gearAmountRequired", "walkSpeed", "carryAmount"});
    LittleGuyRequirements d;
    d.name = r.name();
    // Presence is tested separately because the enum read is given Undefined as its fallback, and
    // a file without a kind could pass as the Undefined record.
    if (!r.Has("littleGuyType")) throw r.Error("littleGuyType", "missing required field");
    d.littleGuyType = RecordFields::Enum(r, "littleGuyType", d.littleGuyType, &GuyTypeFromName);
    d.littleGuyColor = RecordFields::Color(r, "littleGuyColor", d.littleGuyColor);
    d.itemTypeRequired = r.RefById<Item>("itemTypeRequired", kItems);
    d.timeToProduce = r.Get<float>("timeToProduce", d.timeToProduce);
    if (!std::isfinite(d.timeToProduce) || d.timeToProduce < 1.0f)
        throw r.Error("timeToProduce", "must be at least 1 second");
    // No range check yet, because the lower bound depends on the kind: Starter may have 0, Wheat
    // needs at least 1. A made kind that omits the field keeps the default 0 and is refused below.
    d.resourceQuantityRequired = r.Get<int>("resourceQuantityRequired", d.resourceQuantityRequired);
    d.gearAmountRequired = AtLeastOne(r, "gearAmountRequired", d.gearAmountRequired);
    d.walkSpeed = r.Get<float>("walkSpeed", d.walkSpeed);
    if (!std::isfinite(d.walkSpeed) || d.walkSpeed <= 0.0f) throw r.Error("walkSpeed", "must be above 0");
    d.carryAmount = AtLeastOne(r, "carryAmount", d.carryAmount);
    if (IsMadeKind(d.littleGuyType)) {
        if (d.itemTypeRequired.key().empty())
            throw r.Error("itemTypeRequired", "a kind the worker creator makes must name its resource item");
        if (d.resourceQuantityRequired < 1) throw r.Error("resourceQuantityRequired", "must be at least 1");
    } else if (d.resourceQuantityRequired < 0) {
        throw r.Error("resourceQuantityRequired", "must not be negative");
    }
    return d;
}

std::vector<const LittleGuyRequirements*> LittleGuyRequirements::LoadAll(engine::Content& content) {
    const auto records = content.LoadAll<LittleGuyRequirements>(kFolder);
    const std::filesystem::path dir = content.Root() / std::string(kFolder);
    // The braces set every slot to null, and null then means that no record has claimed the kind.
    std::array<const LittleGuyRequirements*, kGuyTypeCount> byKind{};
    for (const LittleGuyRequirements* record : records) {
        const int kind = static_cast<int>(record->littleGuyType);
        // A reference to the array element, so the assignment at the end of the loop fills the
        // table. The index stays in range because GuyTypeFromName yields only 0 to 11.
        const LittleGuyRequirements*& slot = byKind[static_cast<std::size_t>(kind)];
        // The error is placed on the later record's file and its text names the earlier one, so
        // both are known.
        if (slot) {
            throw engine::ContentError((dir / (record->name + ".json")).string(), "littleGuyType",
                                       "kind " + std::string(GuyTypeName(record->littleGuyType)) +
                                           " is already described by " + slot->name + ".json");
        }
        slot = record;
    }
    std::vector<const LittleGuyRequirements*> sorted;
    sorted.reserve(byKind.size());
    // Any gap throws, so position and kind always agree in the result: sorted[2] is Wheat.
    for (std::size_t i = 0; i < byKind.size(); ++i) {
        if (!byKind[i]) {
            throw engine::ContentError(dir.string(), "littleGuyType",
                                       "no record describes kind " +
                                           std::string(GuyTypeName(static_cast<GuyType>(i))));
        }
        sorted.push_back(byKind[i]);
    }
    return sorted;
}
