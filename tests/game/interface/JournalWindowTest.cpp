// The journal window on the tiny farm: its tabs, the crop tiles and their details, the worker
// tiles, the achievement grid whose tiles grow into cards, and the keys its texts use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Journal.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/scene/JournalScene.h"
#include "game/shared/Item.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/shared/PlantData.h"
#include "tests/game/ClickControl.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using Tab = Journal::tabNames;

// Dereferences the result unchecked, so the scene must contain a journal.
Journal& JournalOf(TinyFarm& farm) { return *farm.scene().FindFirst<Journal>(true); }

// Returns -1 for a stat that is not tracked. No real count equals that, so a missing record fails
// the comparison instead of passing as zero.
int TrackedStat(AchievementStat stat) {
    for (const auto& record : SaveManager::instance->achievementStatsToTrack) {
        if (record.statToTrack == static_cast<int>(stat)) return record.currentStat;
    }
    return -1;
}

// The scene's seeds repeated up to n.
std::vector<const Item*> Seeds(const std::vector<const Item*>& scene, int n) {
    // With 5 seeds and n = 14, the last index 13 wraps to 13 % 5 = 3. For n up to the scene's own
    // number this is simply its first n seeds. The scene list must not be empty when n is above
    // zero, since the index is taken modulo its size.
    std::vector<const Item*> seeds;
    for (int i = 0; i < n; ++i) seeds.push_back(scene[static_cast<std::size_t>(i) % scene.size()]);
    return seeds;
}

// The hover text sits on the slider's parent, not on the slider itself.
std::string Hover(const Journal& j) { return j.progressSlider->object().parent()->GetComponent<ButtonHover>()->hoverText; }

Vec2 SizeOf(const engine::Ref<RectTransform>& r) { return r->sizeDelta(); }

// n plain achievement tiles under the page, laid out from the middle.
void AchievementTiles(Journal& j, int n) {
    // Drops the entries of the list; the tile objects they pointed to are not destroyed here.
    j.allAchievementButtons.clear();
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& ob = j.scene().Instantiate(j.achievementObject, &j.achievementParent->object());
        Journal::AchieveHold hold;
        hold.rect = engine::Ref<RectTransform>(static_cast<RectTransform&>(ob.transform()));
        j.allAchievementButtons.push_back(hold);
    }
    j.finishStart = false;
    j.EnableAchievementHover();
}

// Steps until the tiles stop moving and sizing (the upkeep clears the flag).
void Settle(TinyFarm& farm) {
    // The limit of 600 frames turns tiles that never come to rest into a failure instead of an
    // endless loop. A failed ASSERT leaves this helper only; the calling test runs on.
    for (int i = 0; i < 600 && JournalOf(farm).achievementHovered; ++i) farm.Step();
    ASSERT_FALSE(JournalOf(farm).achievementHovered);
}

// The window's open flags are the game's statics; no test leaves them set for the next.
class JournalWindow : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, which a reset at the end of the test body would not.
    void TearDown() override {
        Journal::journalOpen = false;
        Journal::achievementsOpen = false;
    }
};

TEST_F(JournalWindow, CropTilesFillThreeColumnsAndThePageScrollsOnlyPastThreeRows) {
    // Three rows of 163 fit the page and the rest is scrolled. 14 crops make 5 rows, so 2 x 163 =
    // 326; 30 make 10 rows, so 7 x 163 = 1141; 4 make 2 rows and need no scrolling.
    const struct {
        int crops;
        float maxHeight;
        float steps;
    } cases[] = {{14, 326.0f, 10.0f}, {30, 1141.0f, 15.0f}, {4, 0.0f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crops);
        // The seed list is replaced while the farm is being built, before the journal makes a tile
        // for each seed; changing it afterwards would leave the tiles as they are.
        TinyFarm farm({.adjust = [&c](engine::Scene& scene, Manager&) {
            Journal& j = *scene.FindFirst<Journal>(true);
            j.allPlantSeeds = Seeds(j.allPlantSeeds, c.crops);
        }});
        Journal& j = JournalOf(farm);
        ASSERT_EQ(j.plantSelectorObs.size(), static_cast<std::size_t>(c.crops));
        for (int i = 0; i < c.crops; ++i) {
            const Vec3 at = j.plantSelectorObs[static_cast<std::size_t>(i)].tab->localPosition();
            // The columns stand at -240, 0 and 240, and the integer division gives the row. Crop
            // 13 is in column 1 of row 4, so x = 0 and y = 163 - 4 x 163 = -489.
            EXPECT_FLOAT_EQ(at.x, -240.0f + 240.0f * static_cast<float>(i % 3)) << i;
            EXPECT_FLOAT_EQ(at.y, 163.0f - 163.0f * static_cast<float>(i / 3)) << i;
        }
        EXPECT_FLOAT_EQ(j.FindTab(Tab::Plant)->scrollBar.maxHeight, c.maxHeight);
        EXPECT_FLOAT_EQ(j.FindTab(Tab::Plant)->scrollBar.amountOfSteps, c.steps);
    }
}

// With no tiles the progress would be zero divided by zero. The bar has to read a plain 0, since a
// NaN would fail the comparison.
TEST_F(JournalWindow, WithoutCropTilesTheBarReadsNoneOfNoneAndNothingIsSelected) {
    TinyFarm farm({.adjust = [](engine::Scene& scene, Manager&) { scene.FindFirst<Journal>(true)->allPlantSeeds.clear(); }});
    Journal& j = JournalOf(farm);
    Journal::journalOpen = true;
    j.CheckPlants();
    Journal::journalOpen = false;
    EXPECT_TRUE(j.plantSelectorObs.empty());
    EXPECT_FALSE(j.currentPlantSelected);
    EXPECT_FLOAT_EQ(j.progressSlider->value(), 0.0f);
    EXPECT_EQ(Hover(j), "Progress: 0/0");
    EXPECT_FLOAT_EQ(j.FindTab(Tab::Plant)->scrollBar.maxHeight, 0.0f);
}

TEST_F(JournalWindow, ListedCropsUnlockAndStayUnlockedOnceTheShopDropsThem) {
    TinyFarm farm;
    Manager& m = farm.manager();
    Journal& j = JournalOf(farm);
    // Compares with Equals and not by address, so a shop entry counts even if it is a different
    // object for the same item.
    const auto listed = [&m](const Item* seed) {
        return std::any_of(m.availableItemsForShop.begin(), m.availableItemsForShop.end(),
                           [seed](const Item* i) { return seed->Equals(i); });
    };
    j.CheckPlants();
    const int total = static_cast<int>(j.plantSelectorObs.size());
    ASSERT_GT(total, 1);
    int count = 0;
    const Journal::PlantInfo* sold = nullptr;
    const Journal::PlantInfo* unknown = nullptr;
    // The two pointers kept here lead into plantSelectorObs and are read again after the second
    // CheckPlants. That holds as long as CheckPlants updates the entries in place and does not
    // rebuild the list.
    for (const Journal::PlantInfo& p : j.plantSelectorObs) {
        EXPECT_EQ(p.unlocked, listed(p.plant)) << p.plant->itemName;
        count += p.unlocked ? 1 : 0;
        if (p.unlocked && !sold) sold = &p;
        if (!p.unlocked && !unknown) unknown = &p;
    }
    // The rest needs one crop of both kinds, so a tiny farm whose shop lists all crops or none of
    // them stops here.
    ASSERT_TRUE(sold && unknown);
    EXPECT_EQ(TrackedStat(AchievementStat::cropsUnlocked), count);
    EXPECT_FLOAT_EQ(j.progressSlider->value(), static_cast<float>(count) / static_cast<float>(total));
    EXPECT_EQ(Hover(j), "Progress: " + std::to_string(count) + "/" + std::to_string(total));

    // A locked tile is a greyed blank that names no crop.
    const engine::Image* lockedIcon = unknown->tab->object().FirstChild()->GetComponent<engine::Image>();
    EXPECT_EQ(lockedIcon->sprite(), j.blankPlant);
    EXPECT_EQ(lockedIcon->color(), engine::Color(0.4f, 0.4f, 0.4f, 0.4f));
    EXPECT_FLOAT_EQ(lockedIcon->transform().localScale().x, 0.85f);
    EXPECT_EQ(unknown->translate->storeBaseKey, "ui.journal.unknown.base");
    EXPECT_EQ(unknown->translate->partTwoKey, "ui.journal.unknown.secondary");
    EXPECT_EQ(unknown->tab->object().GetComponent<engine::Image>()->color(), m.ui_baseColor_Dark * m.ui_shadowColor);

    // The shop stops selling one: it keeps its face, and the count falls.
    const Item* delisted = sold->plant;
    // Removes all entries equal to the seed, because one left over would still list the crop.
    m.availableItemsForShop.erase(std::remove_if(m.availableItemsForShop.begin(), m.availableItemsForShop.end(),
                                                 [delisted](const Item* i) { return delisted->Equals(i); }),
                                  m.availableItemsForShop.end());
    j.CheckPlants();
    EXPECT_TRUE(sold->unlocked);
    EXPECT_EQ(sold->tab->object().FirstChild()->GetComponent<engine::Image>()->color(), engine::Color::white());
    EXPECT_EQ(sold->translate->storeBaseKey, LanguageHandler::GetCropNameID(delisted->FirstLinkedPlant()->name));
    // The tile's unlocked flag stays, but the count follows what the shop lists now, with 1 as its
    // floor: 4 becomes 3, while 1 stays 1.
    EXPECT_EQ(TrackedStat(AchievementStat::cropsUnlocked), std::max(1, count - 1));
}

TEST_F(JournalWindow, SelectingACropShowsItsGrowthAndRegrowthsOrOnlyAQuestionMarkWhenLocked) {
    TinyFarm farm;
    Manager& m = farm.manager();
    Journal& j = JournalOf(farm);
    j.CheckPlants();
    for (const Journal::PlantInfo& p : j.plantSelectorObs) {
        SCOPED_TRACE(p.plant->itemName);
        // Selecting works for locked crops as well; the tile's tint tells the two apart,
        // highlighted for an unlocked crop and much darker for a locked one.
        j.SelectPlant(p);
        EXPECT_EQ(j.currentPlantSelected, p.tab);
        EXPECT_EQ(p.tab->object().GetComponent<engine::Image>()->color(),
                  p.unlocked ? m.ui_highlightedColor : m.ui_baseColor_MuchDarker);
        const PlantData& crop = *p.plant->FirstLinkedPlant();
        // A locked crop must give nothing away: the icon is the locked one, the first line is a
        // question mark and the other two are switched off, whatever the last selected crop had
        // left in them.
        if (!p.unlocked) {
            EXPECT_EQ(j.plantSprite->sprite(), j.NonUnlockedIcon);
            EXPECT_EQ(j.sideDetails[0]->text(), "?");
            EXPECT_FALSE(j.sideDetails[1]->object().activeSelf());
            EXPECT_FALSE(j.sideDetails[2]->object().activeSelf());
            continue;
        }
        EXPECT_EQ(j.plantNameDisplay->storeBaseKey, Manager::ReturnItemBaseName(p.plant));
        EXPECT_EQ(j.sideDetails[1]->text(), "Growth time: " + Manager::TimeFromSeconds(crop.growthTimeInSeconds));
        // Either field alone makes a crop regrow. With infiniteRegrow the text says Forever and
        // the number of stages is ignored; with neither, the line is hidden.
        const bool regrows = crop.infiniteRegrow || crop.regrowthStages > 0;
        EXPECT_EQ(j.sideDetails[2]->object().activeSelf(), regrows);
        if (regrows) {
            EXPECT_EQ(j.sideDetails[2]->text(),
                      "Regrowths: " + (crop.infiniteRegrow ? std::string("Forever") : std::to_string(crop.regrowthStages)));
        }
    }
}

TEST_F(JournalWindow, WorkerTilesOnePerKindTintedInTheirGridAndTheirDetails) {
    TinyFarm farm;
    Journal& j = JournalOf(farm);
    const auto& types = SaveManager::instance->allLittleGuyTypes;
    ASSERT_EQ(j.guySelectorObs.size(), types.size());
    // Tile 0 supplies the origin and the height for the whole grid. Tile 4, for example, is in
    // column 1 of row 1: 250.5 to the right and one height plus 46.15 down.
    const auto& first = static_cast<const RectTransform&>(*j.guySelectorObs[0].tab);
    const Vec2 origin = first.anchoredPosition();
    const float h = first.sizeDelta().y;
    for (std::size_t i = 1; i < types.size(); ++i) {
        const auto& tile = static_cast<const RectTransform&>(*j.guySelectorObs[i].tab);
        EXPECT_FLOAT_EQ(tile.anchoredPosition().x, origin.x + static_cast<float>(i % 3) * 250.5f) << i;
        EXPECT_FLOAT_EQ(tile.anchoredPosition().y, origin.y - (h + 46.15f) * std::floor(static_cast<float>(i / 3))) << i;
        EXPECT_EQ(tile.object().FirstChild()->GetComponent<engine::Image>()->color(), types[i]->littleGuyColor) << i;
    }

    // The speed shown is the walk speed times ten, without a trailing zero: 1.75 reads 17.5 and
    // 2.5 reads 25.
    const struct {
        float walkSpeed;
        int carry;
        const char* speed;
    } cases[] = {{1.75f, 3, "Speed: 17.5"}, {2.5f, 1, "Speed: 25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // A copy, so the changed speed and load do not reach the save manager's own record. Tile 1
        // must be selected all the same, which means that the tile cannot be looked up by the
        // record's address.
        LittleGuyRequirements kind = *types[1];
        kind.walkSpeed = c.walkSpeed;
        kind.carryAmount = c.carry;
        j.SelectInfo(&kind);
        EXPECT_EQ(j.currentGuySelected, j.guySelectorObs[1].tab);
        EXPECT_EQ(j.guySideDetails[1]->text(), "Carries: " + std::to_string(c.carry));
        EXPECT_EQ(j.guySideDetails[2]->text(), c.speed);
        EXPECT_EQ(j.guyNameDisplay->storeBaseKey, "ui.guylabel.starter");
        EXPECT_EQ(j.guySprite->color(), kind.littleGuyColor);
    }
}

// Five tiles go in a row, so the last index 22 is row 22 / 5 = 4 and column 22 % 5 = 2, the middle
// one at x = 0. Its height is 231 - 4 x 173.5 = -463.
TEST_F(JournalWindow, TwentyThreeAchievementsEndInRowFourColumnTwo) {
    TinyFarm farm;
    Journal& j = JournalOf(farm);
    AchievementTiles(j, 23);
    Settle(farm);
    const Vec3 last = j.allAchievementButtons.back().rect->localPosition();
    EXPECT_FLOAT_EQ(last.x, 0.0f);
    EXPECT_FLOAT_EQ(last.y, 231.0f - 4.0f * 173.5f);
    EXPECT_FLOAT_EQ(j.FindTab(Tab::Achievement)->scrollBar.maxHeight, 656.5f);
    EXPECT_FLOAT_EQ(j.FindTab(Tab::Achievement)->scrollBar.amountOfSteps, 5.0f);

    // None at all: the page stays still.
    AchievementTiles(j, 0);
    Settle(farm);
    EXPECT_FLOAT_EQ(j.FindTab(Tab::Achievement)->scrollBar.maxHeight, 0.0f);
}

TEST_F(JournalWindow, AClickedTileGrowsIntoItsCardInsideThePageAndAClickShrinksItHome) {
    // Index 4 is at the right edge and 5 at the left. Their cards move 80 inward: half a card at
    // 400 + 150 ends at 550, just where half a tile at 480 + 70 ended. Index 2 is in the middle
    // and need not move.
    const struct {
        int index;
        bool oneOff;
        Vec2 grown;
        float cardX;
        float homeX;
    } cases[] = {
        {4, false, Vec2(300.0f, 313.5f), 400.0f, 480.0f},
        {5, false, Vec2(300.0f, 313.5f), -400.0f, -480.0f},
        {2, true, Vec2(300.0f, 270.0f), 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TinyFarm farm;
        Journal& j = JournalOf(farm);
        AchievementTiles(j, 10);
        Journal::AchieveHold& hold = j.allAchievementButtons[static_cast<std::size_t>(c.index)];
        if (c.oneOff) {
            hold.differentMaxSize = true;
            // The -1 leaves the width at the usual 300, and the 270 replaces the usual height of
            // 313.5. It has to be set before the click, which already steps toward this size.
            hold.expandedMaxSize = Vec2(-1.0f, 270.0f);
        }
        Settle(farm);
        const engine::Ref<RectTransform> tile = hold.rect;

        // The click itself takes the first step, 100 straight toward the card's size; the next
        // steps follow every 0.02 s.
        j.ClickAchievement(tile.Get());
        EXPECT_NEAR(Vec2::Distance(SizeOf(tile), Vec2(140.0f, 140.0f)), 100.0f, 1e-3f);
        // The distance covered and the distance left add up to the whole way only if the step went
        // straight toward the target. From 140 x 140 to 300 x 313.5 it is about 236, so steps of
        // 100, 100 and a shortened 36 finish it.
        EXPECT_NEAR(Vec2::Distance(SizeOf(tile), c.grown) + 100.0f, Vec2::Distance(Vec2(140.0f, 140.0f), c.grown), 1e-3f);
        EXPECT_EQ(j.achievementHoveredIndex, c.index);
        // The grown tile moves to the end of its parent's children. From then on its sibling index
        // differs from its place in allAchievementButtons, and achievementHoveredIndex means the
        // latter.
        EXPECT_EQ(tile->object().GetSiblingIndex(), tile->object().parent()->childCount() - 1);
        Settle(farm);
        EXPECT_EQ(SizeOf(tile), c.grown);
        EXPECT_FLOAT_EQ(tile->localPosition().x, c.cardX);
        EXPECT_EQ(SizeOf(j.background), c.grown * 1.03f);
        EXPECT_GT(tile->object().FirstChild()->GetComponent<engine::Image>()->color().a, 0.0f);

        // A click on the open tile closes it. The index is -1 at once, but size, place and
        // highlight need further steps to get home.
        j.ClickAchievement(tile.Get());
        EXPECT_EQ(j.achievementHoveredIndex, -1);
        Settle(farm);
        EXPECT_EQ(SizeOf(tile), Vec2(140.0f, 140.0f));
        // At rest the highlight is smaller than the tile, 0.95 x 140 = 133, so it lies hidden
        // behind it; on an open card it is 1.03 times the size and shows as a rim.
        EXPECT_EQ(SizeOf(j.background), Vec2(133.0f, 133.0f));
        EXPECT_FLOAT_EQ(tile->localPosition().x, c.homeX);
        EXPECT_FALSE(j.achievementClicked);
        EXPECT_NEAR(tile->object().FirstChild()->GetComponent<engine::Image>()->color().a, 0.0f, 1e-6f);
    }
}

TEST_F(JournalWindow, ClickingAnotherTileShrinksTheOpenOneAndGrowsTheNewInOneClick) {
    TinyFarm farm;
    Journal& j = JournalOf(farm);
    AchievementTiles(j, 10);
    Settle(farm);
    const engine::Ref<RectTransform> a = j.allAchievementButtons[0].rect;
    const engine::Ref<RectTransform> b = j.allAchievementButtons[7].rect;
    j.ClickAchievement(a.Get());
    Settle(farm);
    j.ClickAchievement(b.Get());
    // One click moves both tiles by a first step: the open one is 100 away from its full size and
    // the new one 100 away from its small size. Neither waits for the other.
    EXPECT_NEAR(Vec2::Distance(SizeOf(a), Vec2(300.0f, 313.5f)), 100.0f, 1e-3f);
    EXPECT_NEAR(Vec2::Distance(SizeOf(b), Vec2(140.0f, 140.0f)), 100.0f, 1e-3f);
    EXPECT_EQ(j.achievementHoveredIndex, 7);
    EXPECT_EQ(j.achievementClicked, b);
    Settle(farm);
    EXPECT_EQ(SizeOf(a), Vec2(140.0f, 140.0f));
    EXPECT_EQ(SizeOf(b), Vec2(300.0f, 313.5f));
    // The highlight is the open card's alone.
    EXPECT_EQ(SizeOf(j.background), Vec2(300.0f, 313.5f) * 1.03f);
    // Calls without a click change nothing.
    j.DespandAchievementButton(b.Get());
    farm.Step(10);
    EXPECT_EQ(SizeOf(b), Vec2(300.0f, 313.5f));
}

TEST_F(JournalWindow, TheTabsShowOnePageAndGiveItTheWheel) {
    TinyFarm farm;
    Manager& m = farm.manager();
    Journal& j = JournalOf(farm);
    ASSERT_EQ(j.tabs.size(), 4u);
    EXPECT_EQ(j.tabs[0].tabName, Tab::Plant);
    EXPECT_EQ(j.tabs[2].tabName, Tab::Info);
    // The four positions are visited out of order and end on 0, so each choice also has to switch
    // off a page that was open before.
    const struct {
        int position;
        bool achievements;
    } cases[] = {{2, false}, {1, true}, {3, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        j.SelectTab(j.tabs[static_cast<std::size_t>(c.position)].tabObj.Get());
        EXPECT_EQ(j.selectedTab, c.position);
        EXPECT_EQ(Journal::achievementsOpen, c.achievements);
        // The manager keeps the address of the scroll bar inside the tabs list, so that list must
        // not grow or be rebuilt while a page is open.
        EXPECT_EQ(m.activeScroll, &j.tabs[static_cast<std::size_t>(c.position)].scrollBar);
        for (int t = 0; t < 4; ++t) {
            const Journal::JournalTab& tab = j.tabs[static_cast<std::size_t>(t)];
            EXPECT_EQ(tab.mainObj->activeSelf(), t == c.position) << t;
            EXPECT_EQ(tab.tabObj->GetComponent<engine::Image>()->color(), t == c.position ? m.ui_baseColor : m.ui_baseColor_Dark)
                << t;
        }
    }
    // Opening the worker page selects the first worker by itself, with no click on a tile.
    j.SelectTab(j.tabs[2].tabObj.Get());
    EXPECT_EQ(j.currentGuySelected, j.guySelectorObs[0].tab);
}

// Collects the keys in the way the journal puts them together, from item names, crop names and
// worker types, and looks them up in the language table. A new crop or worker type without a row
// is caught here.
TEST_F(JournalWindow, EveryKeyTheJournalBuildsHasARow) {
    TinyFarm farm;
    Journal& j = JournalOf(farm);
    const std::vector<std::string>& rows = LanguageHandler::Instance()->keys();
    const std::set<std::string> table(rows.begin(), rows.end());
    std::vector<std::string> keys = {"ui.journal.carryamount", "ui.journal.speed",  "ui.journal.growth",
                                     "ui.journal.regrowths",   "ui.journal.infinite", "ui.journal.unknown.base",
                                     "ui.journal.unknown.secondary", "ui.journal.progress", "label.sapling"};
    ASSERT_FALSE(j.allPlantSeeds.empty());
    for (const Item* seed : j.allPlantSeeds) {
        keys.push_back(Manager::ReturnItemBaseName(seed));
        keys.push_back(LanguageHandler::GetCropNameID(seed->FirstLinkedPlant()->name));
    }
    // The type's name is put in lower case before it joins the key, so the table's rows must be in
    // lower case too.
    for (const LittleGuyRequirements* type : SaveManager::instance->allLittleGuyTypes)
        keys.push_back("ui.guylabel." + engine::ToLowerInvariant(GuyTypeName(type->littleGuyType)));
    for (const Journal::JournalTab& tab : j.tabs) {
        keys.push_back(tab.tabObj->FirstChild()->GetComponent<Translator>()->storeBaseKey);
    }
    for (Translator* t : j.FindTab(Tab::Stats)->mainObj->GetComponentsInChildren<Translator>(true)) keys.push_back(t->storeBaseKey);
    // EXPECT and not ASSERT, so one run names all the missing keys.
    for (const std::string& key : keys) EXPECT_TRUE(table.contains(key)) << key;
    // The two places are filled with the unlocked count and the total, as in Progress: 3/14.
    EXPECT_EQ(LanguageHandler::Instance()->GetTranslation("ui.journal.progress"), "Progress: {0}/{1}");
}

TEST_F(JournalWindow, ASeedWithoutACropStopsTheSceneNamingIt) {
    TinyFarm farm;
    Journal& j = JournalOf(farm);
    // An item marked for planting but with no linked plant. The builder has to stop with an error
    // that carries the item's name, so that whoever adds the seed can find it.
    Item stray;
    stray.itemName = "Stray Seed";
    stray.forPlanting = true;
    j.allPlantSeeds.push_back(&stray);
    try {
        BuildJournalWindow(farm.scene(), farm.manager());
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Stray Seed"), std::string::npos) << e.what();
    }
    // The stray item is a local declared after the farm and so goes first. Its pointer has to
    // leave the journal's list before that.
    j.allPlantSeeds.pop_back();
}

// The player's way in: J opens the journal on the crop page, the tabs lead to the workers and the
// achievements, and a harvest shows on the statistics page.
TEST_F(JournalWindow, ScenarioTheJournalOpensOnItsCropsAndItsPagesFollowPlay) {
    // This farm is built with its achievements, so the clicks below meet the game's own tiles and
    // not the ones from AchievementTiles.
    TinyFarm farm({.achievements = true});
    farm.Step();
    Manager& m = farm.manager();
    Journal& j = JournalOf(farm);
    ASSERT_TRUE(m.Started());

    engine::InputScript::Tap(engine::KeyCode::J);
    // The panel slides in before its tabs take the pointer.
    farm.Step(60);
    ASSERT_TRUE(Journal::journalOpen);
    EXPECT_EQ(j.selectedTab, 0);
    EXPECT_TRUE(j.tabs[0].mainObj->activeInHierarchy());
    ASSERT_FALSE(j.plantSelectorObs.empty());
    // Opening the journal selects the first crop without a click, locked or not.
    EXPECT_EQ(j.currentPlantSelected, j.plantSelectorObs[0].tab);
    int unlocked = 0;
    for (const Journal::PlantInfo& p : j.plantSelectorObs) {
        const engine::Image* icon = p.tab->object().FirstChild()->GetComponent<engine::Image>();
        if (p.unlocked) {
            ++unlocked;
            EXPECT_NE(icon->sprite(), j.blankPlant) << p.plant->itemName;
        } else {
            EXPECT_EQ(icon->color(), engine::Color(0.4f, 0.4f, 0.4f, 0.4f)) << p.plant->itemName;
        }
    }
    EXPECT_GT(unlocked, 0);
    EXPECT_EQ(Hover(j), "Progress: " + std::to_string(unlocked) + "/" + std::to_string(j.plantSelectorObs.size()));
    // A locked first crop would show a question mark and no growth line, so the details are read
    // only when it is unlocked.
    if (j.plantSelectorObs[0].unlocked) {
        EXPECT_NE(j.sideDetails[1]->text().find("Growth time: "), std::string::npos);
        EXPECT_FALSE(j.sideDetails[0]->text().empty());
    }

    // The worker page by its tab.
    const auto click = [&farm](engine::SceneObject& control) { ClickControl(farm, control); };
    click(*j.tabs[2].tabObj);
    EXPECT_EQ(j.selectedTab, 2);
    EXPECT_EQ(j.guySelectorObs.size(), SaveManager::instance->allLittleGuyTypes.size());
    EXPECT_EQ(j.currentGuySelected, j.guySelectorObs[0].tab);

    // The achievements in five columns; a click grows one.
    click(*j.tabs[1].tabObj);
    EXPECT_TRUE(Journal::achievementsOpen);
    Settle(farm);
    ASSERT_GT(j.allAchievementButtons.size(), 6u);
    const float top = j.allAchievementButtons[0].rect->localPosition().y;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(j.allAchievementButtons[i].rect->localPosition().y, top) << i;
    // The sixth tile is the first of the second row, and y falls from row to row.
    EXPECT_LT(j.allAchievementButtons[5].rect->localPosition().y, top);
    const engine::Ref<RectTransform> tile = j.allAchievementButtons[1].rect;
    click(tile->object());
    Settle(farm);
    EXPECT_EQ(SizeOf(tile), Vec2(300.0f, 313.5f));

    // A harvest reaches the statistics page at its next refresh.
    click(*j.tabs[3].tabObj);
    engine::RichText* harvests = nullptr;
    for (const Journal::StatInfoHolder& line : j.allStatPanels) {
        if (line.statToUse == AchievementStat::totalHarvests) harvests = line.textRef.Get();
    }
    ASSERT_NE(harvests, nullptr);
    const PlantData* crop = j.allPlantSeeds[0]->FirstLinkedPlant();
    const auto& owned = FarmLayout::Tiny().owned;
    auto ripe = m.GetFarmTileAt(owned.x + 1, owned.y + 1);
    // The crop is set up by hand and in order: soil first, then the seed object at the tile's
    // middle, then planting. Growth is raised to the full time and the tile marked harvestable
    // afterwards, which spares the test the real growing time.
    ripe->isDirt = true;
    m.CreateSeedObject(ripe, crop, Vec3(owned.x + 1.5f, owned.y + 1.5f, 0.0f), true, 0.02f, false, nullptr);
    m.PlantSeed(ripe->tilePos, ripe);
    ripe->growthAmount = crop->growthTimeInSeconds;
    ripe->isHarvestable = true;
    ASSERT_TRUE(m.HarvestPlant(ripe->tilePos, nullptr, ripe, false));
    // Eleven physics steps at most (0.22 s of frames).
    farm.Step(14);
    // Exactly 1, so the farm must start with no harvests and this one must be counted a single
    // time.
    EXPECT_EQ(harvests->text(), "1");
}

}  // namespace
