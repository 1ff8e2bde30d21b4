/*
 * Turns goal files into the plain goals the farm's chain uses, in two steps. FromJson checks the
 * shape of one file and keeps its items, buildings, cosmetics and animals as references; ToGoal
 * later swaps those for bare pointers, which needs the references to be resolved. LoadAll runs the
 * whole path for the folder and adds the one check a single file cannot make, that its lines fit
 * the panel's slots. A violation throws, so one bad goal stops the load of all of them.
 */
#include "game/shared/ProgressGoalRecord.h"

#include "engine/content/ContentError.h"
#include "game/shared/AnimalData.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

namespace {

// An absent field and an empty array both give no lines. Errors carry the full path of the
// culprit, so a bad amount in the second reward is reported at rewards[1].quantityNeeded.
std::vector<ProgressGoalRecord::Line> ReadLines(engine::RecordReader& r, const char* field) {
    std::vector<ProgressGoalRecord::Line> lines;
    if (!r.Has(field)) return lines;
    const nlohmann::json& list = r.json().at(field);
    if (!list.is_array()) throw r.Error(field, "expected an array of {item, quantityNeeded}");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = std::string(field) + "[" + std::to_string(i) + "]";
        const nlohmann::json& entry = list[i];
        // An empty line would hide its slot and still count toward the goal.
        if (!entry.is_object() || !entry.contains("item") || entry.at("item").is_null())
            throw r.Error(path, "an empty line: expected {\"item\": Id, \"quantityNeeded\": n}");
        // OnlyKnownFields looks only at the top level of the file, so the keys inside a line are
        // checked here. A misspelt quantityNeeded is then reported under the name that was typed,
        // before the check for the missing field.
        for (const auto& [key, v] : entry.items()) {
            if (key != "item" && key != "quantityNeeded") throw r.Error(path + "." + key, "unknown field");
        }
        ProgressGoalRecord::Line line;
        // Takes the reference from a value inside the array, as the item is not a top-level field
        // that the reader could look up by name.
        line.item = r.RefFromValue<Item>(entry.at("item"), path + ".item", "Items", engine::RefKind::ById);
        if (!entry.contains("quantityNeeded")) throw r.Error(path + ".quantityNeeded", "missing required field");
        line.quantityNeeded = r.Convert<int>(entry.at("quantityNeeded"), path + ".quantityNeeded");
        // Zero is refused as well as negatives: a line must ask for or give at least one item.
        if (line.quantityNeeded < 1) throw r.Error(path + ".quantityNeeded", "must be 1 or more");
        lines.push_back(std::move(line));
    }
    return lines;
}

// A blank entry makes its list non-empty, so without this check one blank item would satisfy the
// rule that a goal unlocks something.
template <class T>
void NoEmptyEntry(engine::RecordReader& r, const char* field, const std::vector<engine::ContentRef<T>>& refs) {
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (refs[i].key().empty()) throw r.Error(std::string(field) + "[" + std::to_string(i) + "]", "an empty entry");
    }
}

// Keeps the order of the lines. The results point at the items without owning them.
std::vector<ProgressLevelItem> ToItems(const std::vector<ProgressGoalRecord::Line>& lines) {
    std::vector<ProgressLevelItem> items;
    items.reserve(lines.size());
    for (const ProgressGoalRecord::Line& l : lines) items.push_back({l.item.get(), l.quantityNeeded});
    return items;
}

template <class T>
std::vector<const T*> ToPointers(const std::vector<engine::ContentRef<T>>& refs) {
    std::vector<const T*> out;
    out.reserve(refs.size());
    for (const auto& ref : refs) out.push_back(ref.get());
    return out;
}

}  // namespace

ProgressGoalRecord ProgressGoalRecord::FromJson(engine::RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"progressOrderID", "requiredItemsToUnlock", "rewards", "itemsToUnlock",
                                      "buildingsToUnlock", "cosmeticsToUnlock", "animalsToUnlock"});
    ProgressGoalRecord d;
    d.name = r.name();
    // Read without a fallback, unlike an optional field. Whether the numbers run on without gaps
    // concerns all goals together and is not checked here.
    d.progressOrderID = r.Get<int>("progressOrderID");
    d.requiredItemsToUnlock = ReadLines(r, "requiredItemsToUnlock");
    d.rewards = ReadLines(r, "rewards");
    d.itemsToUnlock = r.RefListById<Item>("itemsToUnlock", "Items");
    d.buildingsToUnlock = r.RefListByName<BuildingData>("buildingsToUnlock", "Buildings");
    d.cosmeticsToUnlock = r.RefListByName<CosmeticData>("cosmeticsToUnlock", "Cosmetics");
    d.animalsToUnlock = r.RefListByName<AnimalData>("animalsToUnlock", "Animals");
    NoEmptyEntry(r, "itemsToUnlock", d.itemsToUnlock);
    NoEmptyEntry(r, "buildingsToUnlock", d.buildingsToUnlock);
    NoEmptyEntry(r, "cosmeticsToUnlock", d.cosmeticsToUnlock);
    NoEmptyEntry(r, "animalsToUnlock", d.animalsToUnlock);
    // Completing a goal needs something for the shop; without it the goal blocks the chain.
    if (d.itemsToUnlock.empty() && d.buildingsToUnlock.empty())
        throw r.Error("itemsToUnlock", "a goal must unlock at least one item or building");
    return d;
}

// Copies the name and order and converts the lists one by one, leaving the record unchanged.
ProgressLevelData ProgressGoalRecord::ToGoal() const {
    ProgressLevelData g;
    g.name = name;
    g.progressOrderID = progressOrderID;
    g.requiredItemsToUnlock = ToItems(requiredItemsToUnlock);
    g.rewards = ToItems(rewards);
    g.itemsToUnlock = ToPointers(itemsToUnlock);
    g.buildingsToUnlock = ToPointers(buildingsToUnlock);
    g.cosmeticsToUnlock = ToPointers(cosmeticsToUnlock);
    g.animalsToUnlock = ToPointers(animalsToUnlock);
    return g;
}

// The slot counts come from the caller because the record knows nothing of the panel. With 3
// requirement slots a goal of 3 lines passes and one of 4 throws.
std::vector<ProgressLevelData> ProgressGoalRecord::LoadAll(engine::Content& content, int requirementSlots,
                                                           int rewardSlots) {
    std::vector<ProgressLevelData> goals;
    const auto records = content.LoadAll<ProgressGoalRecord>(kFolder);
    const std::filesystem::path dir = content.Root() / kFolder;
    for (const ProgressGoalRecord* record : records) {
        // No reader is at hand at this stage, so the file name for the error is rebuilt from the
        // folder and the record's name.
        const std::string file = (dir / (record->name + ".json")).string();
        if (static_cast<int>(record->requiredItemsToUnlock.size()) > requirementSlots)
            throw engine::ContentError(file, "requiredItemsToUnlock",
                                       "more lines than the goal panel's " + std::to_string(requirementSlots) + " slots");
        if (static_cast<int>(record->rewards.size()) > rewardSlots)
            throw engine::ContentError(file, "rewards",
                                       "more lines than the goal panel's " + std::to_string(rewardSlots) + " slots");
        goals.push_back(record->ToGoal());
    }
    return goals;
}
