#pragma once
// An achievement, one file each in content/Achievements: a statistic and a target (or an event
// that finishes it, forceUnlockOnly), its texts and icon, and what it grants. The texts are the
// record's own and show as they stand. The identifier a_ID is unique; the statistic must be one
// of AchievementStat's names and every reward must name an existing record.
#include <optional>
#include <string>

#include "engine/content/ContentRef.h"
#include "engine/content/RecordReader.h"
#include "engine/render/Sprite.h"
#include "game/shared/AchievementStat.h"

struct BuildingData;
struct CosmeticData;
struct Item;

struct Achievement {
    // Items given by an achievement.
    struct ItemUnlock {
        engine::ContentRef<Item> itemRef;
        int itemAmountToGive = 1;
    };

    static constexpr const char* kFolder = "Achievements";

    std::string name;
    std::string a_ID;
    std::string a_Name;
    std::string a_Description;
    engine::SpritePtr a_Icon;
    AchievementStat a_StatToUse = AchievementStat::forceUnlockOnly;
    int a_StatTarget = 0;
    bool hidden = false;
    std::string hiddenTitle = "???";
    std::string hiddenDescriptionHint;
    engine::ContentRef<CosmeticData> a_UnlockCosmetic;
    engine::ContentRef<BuildingData> a_UnlockBuilding;
    std::optional<ItemUnlock> a_UnlockItem;

    static Achievement FromJson(engine::RecordReader& r);
};
