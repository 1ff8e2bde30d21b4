/*
 * Builds one Achievement from a record's JSON, stopping with an error that names the field as soon
 * as a value breaks a rule. Values go into a local object that is returned only after every check
 * has passed, so a caller gets a complete achievement or an exception. Cosmetic and building
 * rewards are referred to by record name, the item reward by Id.
 */
#include "game/shared/Achievement.h"

#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/RecordFields.h"

Achievement Achievement::FromJson(engine::RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"a_ID", "a_Name", "a_Description", "a_Icon", "a_StatToUse", "a_StatTarget", "hidden",
                                      "hiddenTitle", "hiddenDescriptionHint", "a_UnlockCosmetic", "a_UnlockBuilding",
                                      "a_UnlockItem"});
    Achievement a;
    a.name = r.name();
    a.a_ID = r.Id("a_ID");
    a.a_Name = r.Get<std::string>("a_Name");
    a.a_Description = r.Get<std::string>("a_Description", std::string());
    a.a_Icon = RecordFields::Sprite(r, "a_Icon");
    // The read below gets forceUnlockOnly as its starting value, so a forgotten field is refused
    // here instead of passing for an achievement that no statistic finishes.
    if (!r.Has("a_StatToUse")) throw r.Error("a_StatToUse", "missing required field");
    a.a_StatToUse = RecordFields::Enum(r, "a_StatToUse", a.a_StatToUse, &AchievementStatFromName);
    a.a_StatTarget = r.Get<int>("a_StatTarget", a.a_StatTarget);
    // A target left out stays 0, so this also catches a counted statistic without one;
    // forceUnlockOnly may keep 0.
    if (a.a_StatToUse != AchievementStat::forceUnlockOnly && a.a_StatTarget < 1)
        throw r.Error("a_StatTarget", "a statistic's target must be 1 or more");
    a.hidden = r.Get<bool>("hidden", a.hidden);
    a.hiddenTitle = r.Get<std::string>("hiddenTitle", a.hiddenTitle);
    a.hiddenDescriptionHint = r.Get<std::string>("hiddenDescriptionHint", a.hiddenDescriptionHint);
    a.a_UnlockCosmetic = r.RefByName<CosmeticData>("a_UnlockCosmetic", "Cosmetics");
    a.a_UnlockBuilding = r.RefByName<BuildingData>("a_UnlockBuilding", "Buildings");
    if (r.Has("a_UnlockItem")) {
        const nlohmann::json& entry = r.json().at("a_UnlockItem");
        if (!entry.is_object() || !entry.contains("itemRef"))
            throw r.Error("a_UnlockItem", "expected {\"itemRef\": Id, \"itemAmountToGive\": n}");
        // The known-field list above covers top-level names only, so the nested keys are checked
        // by hand.
        for (const auto& [key, v] : entry.items()) {
            if (key != "itemRef" && key != "itemAmountToGive") throw r.Error("a_UnlockItem." + key, "unknown field");
        }
        ItemUnlock unlock;
        unlock.itemRef = r.RefFromValue<Item>(entry.at("itemRef"), "a_UnlockItem.itemRef", "Items", engine::RefKind::ById);
        // Without an amount the reward keeps the struct's default of 1.
        if (const auto n = entry.find("itemAmountToGive"); n != entry.end()) {
            unlock.itemAmountToGive = r.Convert<int>(*n, "a_UnlockItem.itemAmountToGive");
            if (unlock.itemAmountToGive < 1) throw r.Error("a_UnlockItem.itemAmountToGive", "must be 1 or more");
        }
        a.a_UnlockItem = std::move(unlock);
    }
    return a;
}
