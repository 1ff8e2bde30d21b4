// Journal: the statistic counter, the achievement tiles and their checks, the statistics page's
// values and the play-time text.
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Journal.h"
#include "game/save/SaveManager.h"
#include "game/shared/Achievement.h"

using engine::SceneObject;

namespace {

constexpr float kEventTileHeight = 270.0f;
constexpr float kEventTextBottom = 7.45f;

// Falls back to searching the scene while the static reference is empty. The result is not stored,
// so each such call searches again.
SaveManager* FindSave() {
    if (SaveManager* s = SaveManager::instance.Get()) return s;
    engine::World* w = engine::World::CurrentOrNull();
    return w ? w->scene().FindFirst<SaveManager>(true) : nullptr;
}

// Returns a pointer into the save's own list, so writing through it changes the saved count. Null
// means the save does not track this stat, and callers must test for it.
SaveRecords::AchieveStat* Tracked(SaveManager& save, AchievementStat stat) {
    for (SaveRecords::AchieveStat& record : save.achievementStatsToTrack) {
        if (record.statToTrack == static_cast<std::int32_t>(stat)) return &record;
    }
    return nullptr;
}

// The parts of a tile the checks write.
struct TileParts {
    engine::Image* tile = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;
    SceneObject* progressBackground = nullptr;
    engine::RectTransform* textBacking = nullptr;
    engine::RichText* title = nullptr;
    engine::RichText* description = nullptr;
    SceneObject* unlockedMark = nullptr;
};

engine::Image* ImageOf(SceneObject* ob) { return ob ? ob->GetComponent<engine::Image>() : nullptr; }

engine::RichText* TextIn(SceneObject& parent, int index) {
    if (parent.childCount() <= index) return nullptr;
    return parent.GetChild(index).GetComponentInChildren<engine::RichText>(true);
}

// Parts are found by child name or by position, and a missing one simply stays null, so each user
// tests before writing. The title and description are the first two children of the text backing.
// The unlocked mark is whatever child comes last, so anything added behind it in the tile would be
// taken for the mark.
TileParts PartsOf(engine::RectTransform* rect) {
    TileParts p;
    if (!rect) return p;
    SceneObject& root = rect->object();
    p.tile = root.GetComponent<engine::Image>();
    p.background = ImageOf(root.FindChild("Background"));
    p.icon = ImageOf(root.FindChild("ItemDisplay"));
    p.progressBackground = root.FindChild("ProgressBackground");
    if (SceneObject* backing = root.FindChild("TextBacking")) {
        p.textBacking = engine::RectTransform::AsRectTransform(backing->transform());
        p.title = TextIn(*backing, 0);
        p.description = TextIn(*backing, 1);
    }
    if (root.childCount() > 0) p.unlockedMark = &root.GetChild(root.childCount() - 1);
    return p;
}

std::string ProgressText(long long value, long long target) {
    return "Progress: " + std::to_string(value) + " / " + std::to_string(target);
}

// Shows the tile as done: its colours, its own icon and, for a hidden one, its own texts.
void ShowDone(const Journal& journal, const Journal::AchieveHold& tile, const TileParts& p) {
    if (p.tile) p.tile->SetColor(journal.unlockedAchievementColor);
    if (p.background) {
        // Only red, green and blue are replaced; the background keeps its own alpha.
        engine::Color c = p.background->color();
        c.r = journal.unlockedBackgroundColor.r;
        c.g = journal.unlockedBackgroundColor.g;
        c.b = journal.unlockedBackgroundColor.b;
        p.background->SetColor(c);
    }
    const Achievement& a = *tile.achieveRef;
    if (p.icon) {
        // Needed even for a tile created as unlocked, because a hidden achievement is generated
        // with the placeholder icon whatever its state. White removes the tint of the locked icon.
        p.icon->SetSprite(a.a_Icon);
        p.icon->SetColor(engine::Color::white());
    }
    // Other tiles received their real texts when they were generated.
    if (a.hidden) {
        if (p.title) p.title->SetText(a.a_Name);
        if (p.description) p.description->SetText(a.a_Description);
    }
}

}  // namespace

// ---------------------------------------------------------------- the counter

void Journal::UpAchievementStat(AchievementStat stat, int amount, bool set) {
    // Can be called from anywhere without a Journal at hand. If none is found, the count still
    // reaches the save through CountStat, and only the journal's own reaction is skipped. A
    // journal found by the search is kept for the next call.
    Journal* journal = instance.Get();
    if (!journal) {
        engine::World* w = engine::World::CurrentOrNull();
        journal = w ? w->scene().FindFirst<Journal>(true) : nullptr;
        instance = engine::Ref<Journal>(journal);
    }
    if (journal) {
        journal->StatAdjusted(stat, amount, set);
    } else {
        CountStat(stat, amount, set);
    }
}

bool Journal::CountStat(AchievementStat stat, int amount, bool set) {
    SaveManager* save = FindSave();
    if (!save) return false;
    // Amounts below 1 count as 1, in set mode as well, so a stat cannot be set to 0 or lowered by
    // a negative amount.
    const std::int32_t v = amount < 1 ? 1 : amount;
    // A stat without a record is ignored, yet the result is still true; false means only that
    // there was no save.
    if (SaveRecords::AchieveStat* record = Tracked(*save, stat)) {
        if (set) {
            record->currentStat = v;
        } else {
            // A lifetime's count stops at the largest int rather than wrapping below zero.
            const std::int64_t sum = static_cast<std::int64_t>(record->currentStat) + v;
            // The sum is made in 64 bits, so it can pass the limit before being cut: 2147483647
            // plus 5 stays 2147483647.
            record->currentStat = static_cast<std::int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
        }
    }
    return true;
}

void Journal::StatAdjusted(AchievementStat stat, int amount, bool set) {
    if (!CountStat(stat, amount, set)) return;
    // The tiles are checked at once only while the achievements are open. Otherwise the flag
    // records that a count has changed.
    statWasAdjusted = true;
    if (achievementsOpen) CheckAchievements();
}

// ---------------------------------------------------------------- tiles

Journal::AchieveHold* Journal::FindTile(const engine::Ref<engine::RectTransform>& rect) {
    // The result points into the tile list, so it must not be kept across an addition to that
    // list.
    for (AchieveHold& tile : allAchievementButtons) {
        if (tile.rect == rect) return &tile;
    }
    return nullptr;
}

void Journal::GenerateAchievements() {
    // Marks the next check as the first one for these tiles, which makes it report achievements
    // already unlocked in the save. CheckAchievements clears the mark at its end, so without a
    // save, where it returns early, the mark stays up.
    justGeneratedAchievements = true;
    SaveManager* save = FindSave();
    SceneObject* parent = achievementParent ? &achievementParent->object() : nullptr;
    for (const Achievement* a : achievementsToDisplay) {
        if (!a) continue;
        SceneObject& ob = scene().Instantiate(achievementObject, parent);
        ob.transform().SetLocalPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
        auto* rect = engine::RectTransform::AsRectTransform(ob.transform());

        // Achievements of this kind have no counter to compare. Whether one is finished comes from
        // the save alone, while for the others it is worked out from the count.
        const bool isEvent = a->a_StatToUse == AchievementStat::forceUnlockOnly;
        int value = 0;
        bool savedUnlocked = false;
        bool savedFinished = false;
        if (save) {
            if (const SaveRecords::AchieveStat* record = Tracked(*save, a->a_StatToUse)) value = record->currentStat;
            for (const SaveRecords::SaveAchievementsInfo& info : save->achievementInfosLoaded) {
                // Entries without an ID are passed over, and the first match decides. An
                // achievement absent from the save stays locked.
                if (info.ID && *info.ID == a->a_ID) {
                    savedUnlocked = info.unlocked;
                    savedFinished = info.finished;
                    break;
                }
            }
        }

        const TileParts p = PartsOf(rect);
        AchieveHold tile;
        tile.rect = engine::Ref<engine::RectTransform>(rect);
        tile.achieveRef = a;
        tile.a_StatToUse = a->a_StatToUse;
        tile.targetInt = a->a_StatTarget;
        tile.completedUnlock = savedUnlocked;
        // Reaching the target is enough: a count of 50 finishes a target of 50. This is kept apart
        // from completedUnlock, which says that the unlock has already been carried out.
        tile.achievementFinished = isEvent ? savedFinished : value >= a->a_StatTarget;
        if (p.progressBackground) {
            tile.hoverRef = engine::Ref<ButtonHover>(p.progressBackground->GetComponent<ButtonHover>());
            if (p.progressBackground->childCount() > 0)
                tile.slideRef = engine::Ref<engine::Slider>(p.progressBackground->GetChild(0).GetComponent<engine::Slider>());
        }

        const bool unlocked = tile.completedUnlock;
        if (p.tile) p.tile->SetColor(unlocked ? unlockedAchievementColor : lockedAchievementColor);
        if (p.background) p.background->SetColor(unlocked ? unlockedBackgroundColor : lockedBackgroundColor);
        if (p.icon) {
            p.icon->SetSprite(a->hidden ? NonUnlockedIcon : a->a_Icon);
            if (!unlocked) p.icon->SetColor(lockedAchievementIconColor);
        }
        // An event tile hides its progress bar, having no count to show, and gets its own expanded
        // height and a lower text edge instead.
        if (isEvent) {
            tile.differentMaxSize = true;
            tile.expandedMaxSize.y = kEventTileHeight;
            if (p.textBacking) {
                const engine::Vec2 min = p.textBacking->offsetMin();
                p.textBacking->SetOffsetMin(engine::Vec2(min.x, kEventTextBottom));
            }
            if (p.progressBackground) p.progressBackground->SetActive(false);
        }
        const bool masked = a->hidden && !unlocked;
        if (p.title) p.title->SetText(masked ? a->hiddenTitle : a->a_Name);
        if (p.description) p.description->SetText(masked ? a->hiddenDescriptionHint : a->a_Description);
        if (ButtonHover* hover = tile.hoverRef.Get()) hover->hoverText = ProgressText(value, a->a_StatTarget);
        if (engine::Slider* slider = tile.slideRef.Get()) {
            slider->SetMaxValue(static_cast<float>(a->a_StatTarget));
            slider->SetValueWithoutNotify(static_cast<float>(value));
        }
        ob.SetActive(true);
        if (p.unlockedMark) p.unlockedMark->SetActive(unlocked);
        allAchievementButtons.push_back(tile);
    }
    // Runs after the loop because it needs the full list for its total, and it repaints the
    // finished tiles that were just built as locked.
    CheckAchievements();
    achievementsGenerated = true;
    MoveAllAchievements();
}

void Journal::CheckAchievements() {
    SaveManager* save = FindSave();
    if (!save) return;
    Manager* m = Manager::Find();
    // Collects the fresh text of whatever the pointer rests on, so a description already on
    // display can follow the new count. It stays empty when nothing is hovered.
    std::string hoveredText;
    int done = 0;
    const int seedCount = static_cast<int>(allPlantSeeds.size());
    // By index: a pop-up started from here changes tiles, never the list.
    for (std::size_t i = 0; i < allAchievementButtons.size(); ++i) {
        AchieveHold& tile = allAchievementButtons[i];
        if (!tile.achieveRef) continue;
        if (tile.a_StatToUse != AchievementStat::forceUnlockOnly) {
            const SaveRecords::AchieveStat* record = Tracked(*save, tile.a_StatToUse);
            // A tile whose stat has no record is passed over whole: it is neither repainted nor
            // counted as done.
            if (!record) continue;
            // With a cropsUnlocked target of 5, a raw count of 5 shows as 4 and is not finished,
            // while 6 shows as 5 and is. If there are 40 seeds and the target is 40, the raw count
            // is compared directly and 40 finishes it.
            const int raw = record->currentStat;
            // The plant pages count from one; the tier that asks for every crop reads the count.
            const int shown = tile.a_StatToUse == AchievementStat::cropsUnlocked && tile.targetInt != seedCount ? raw - 1 : raw;
            if (engine::Slider* slider = tile.slideRef.Get()) slider->SetValueWithoutNotify(static_cast<float>(shown));
            tile.achievementFinished = shown >= tile.targetInt;
            if (ButtonHover* hover = tile.hoverRef.Get()) {
                hover->hoverText = ProgressText(raw, tile.targetInt);
                if (hover->hovered) hoveredText = hover->hoverText;
            }
        }
        // An unlock stored in the save holds even if the count is now below the target. Event
        // tiles arrive here with the finished state they already had.
        if (!tile.completedUnlock && !tile.achievementFinished) continue;
        ShowDone(*this, tile, PartsOf(tile.rect.Get()));
        ++done;
        // Without a Manager the tile still looks done and is counted, but the unlock waits for a
        // later check.
        if (!m) continue;
        // Nothing in this loop raises completedUnlock, so a finished tile is handed to
        // UnlockAchievement at each check until that flag is set.
        if (!tile.completedUnlock) {
            m->UnlockAchievement(tile);
        } else if (justGeneratedAchievements) {
            // Only in the first check after generation, so achievements from earlier sessions are
            // passed on once and not at each refresh.
            m->CheckThirdPartyAchievement(tile.achieveRef->a_ID);
        }
    }

    // The overall bar measures tiles done against all tiles: 12 of 40 reads "Progress: 12 / 40".
    // Its hover text is tested last and so replaces one taken from a tile.
    if (SceneObject* main = achievementProgressMain.Get()) {
        const int total = static_cast<int>(allAchievementButtons.size());
        if (ButtonHover* hover = main->GetComponent<ButtonHover>()) {
            hover->hoverText = ProgressText(done, total);
            if (hover->hovered) hoveredText = hover->hoverText;
        }
        if (main->childCount() > 0) {
            if (engine::Slider* slider = main->GetChild(0).GetComponent<engine::Slider>()) {
                slider->SetMaxValue(static_cast<float>(total));
                slider->SetValueWithoutNotify(static_cast<float>(done));
            }
        }
    }
    // Written only while the journal is open, so a count made during play leaves the shown
    // description alone. With nothing hovered this empties the description.
    if (journalOpen && m) {
        m->dp_currentDescription = hoveredText;
        m->dp_set = false;
    }
    justGeneratedAchievements = false;
}

// ---------------------------------------------------------------- statistics page

void Journal::CheckAllStatPanels() {
    SaveManager* save = FindSave();
    if (!save || allStatPanels.empty()) return;
    for (const StatInfoHolder& panel : allStatPanels) {
        engine::RichText* text = panel.textRef.Get();
        if (!text) continue;
        // Play time has no counter record; it is read from the save's running seconds. For other
        // stats, a missing record leaves the panel's text as it was.
        if (panel.statToUse == AchievementStat::lifetime) {
            // Halves go to the even neighbour (the default rounding mode).
            text->SetText(FormatTime(static_cast<int>(std::nearbyint(save->playTimeSeconds))));
        } else if (const SaveRecords::AchieveStat* record = Tracked(*save, panel.statToUse)) {
            text->SetText(std::to_string(record->currentStat));
        }
    }
}

// Shows at most the two largest units that are not zero. 93784 seconds is 1 day, 2 hours, 3
// minutes and 4 seconds and gives "1D 2H"; the rest is cut, not rounded. Units at zero are
// skipped, not printed, so 86405 gives "1D 5S".
std::string Journal::FormatTime(int totalSeconds) {
    const int days = totalSeconds / 86400;
    const int hours = totalSeconds % 86400 / 3600;
    const int minutes = totalSeconds % 3600 / 60;
    const int seconds = totalSeconds % 60;
    const std::pair<int, const char*> parts[] = {{days, "D"}, {hours, "H"}, {minutes, "M"}, {seconds, "S"}};
    std::string text;
    int pieces = 0;
    for (const auto& [n, unit] : parts) {
        if (n <= 0 || pieces == 2) continue;
        if (pieces == 1) text += ' ';
        text += std::to_string(n) + unit;
        ++pieces;
    }
    // Reached without pieces for zero, and for negative input too, since none of its parts is
    // above zero.
    return pieces == 0 ? "0S" : text;
}
