// The early game played on the game's own farm, from a new farm, only through the pointer and the
// keys: seeds bought in the shop, planted by a click and over an area, watered, harvested and
// carried by the workers; the first goal met with its banner; the harvest sold from the inventory;
// a forest cell bought with the axe; a building bought and placed; the farm saved with its key and
// opened again from the main menu as it was left, and played on, with no error logged but the ones
// the game logs by design. Each step names itself when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/LogCapture.h"
#include "game/save/SaveManager.h"
#include "tests/game/play/PlayerFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::Vec2i;

// A step of the play: what the player does, then what must have come of it (empty: it did).
struct PlayStep {
    // Appears in the failure message, so it reads as a statement of what should have happened.
    std::string name;
    std::function<void()> act;
    // Returns the reason for the failure as text, not a yes or no; the functions below build that
    // text.
    std::function<std::string()> check;
};

// Plays the steps in order; the first one whose effect is missing fails the run, by name.
void Play(const std::vector<PlayStep>& steps) {
    for (const PlayStep& s : steps) {
        s.act();
        const std::string why = s.check();
        if (!why.empty()) {
            // Each step builds on the ones before it, so playing on would just add misleading
            // failures. The failure is recorded without ending the test, so the clean-up after the
            // run still happens.
            ADD_FAILURE() << "step \"" << s.name << "\" did not happen: " << why;
            return;
        }
    }
}

// Note the sense: an empty string is success, and the text is returned when the condition is
// false.
std::string Expect(bool ok, const std::string& what) { return ok ? std::string() : what; }
// Compares the present gold with the expected amount; the earlier amount serves the message alone.
std::string Gold(int was, int expected, int is) {
    return is == expected ? std::string()
                          : "gold " + engine::ToText(was) + " should be " + engine::ToText(expected) + ", is " +
                                engine::ToText(is);
}

// Runs frames until the condition holds or that much game time went by; whether it held.
bool RunUntil(PlayerFarm& p, float seconds, const std::function<bool()>& done) {
    // Turns game time into a whole number of frames, rounding down. The condition is asked before
    // each frame, so one that already holds costs no time, and once more after the last frame.
    for (int frames = static_cast<int>(seconds / PlayerFarm::kDt); frames > 0; --frames) {
        if (done()) return true;
        p.Step();
    }
    return done();
}

// The shop's tabs of seeds and of buildings.
constexpr std::size_t kSeedsTab = 1;
// These numbers are also compared with the manager's shopTabSelected, so they must follow the
// order of the tabs.
constexpr std::size_t kBuildingsTab = 2;

// The soil rectangle of the game's farm, x -4..0, y -2..1.
constexpr Vec2i kSoilLow{-4, -2};
// Both corners belong to the rectangle: 5 columns by 4 rows, which is where the 20 in the steps
// below comes from.
constexpr Vec2i kSoilHigh{0, 1};

int PlantedSoil(PlayerFarm& p) {
    int n = 0;
    for (int x = kSoilLow.x; x <= kSoilHigh.x; ++x)
        for (int y = kSoilLow.y; y <= kSoilHigh.y; ++y)
            if (p.Cell(x, y)->cropData) ++n;
    return n;
}

// The first soil cell with nothing growing on it.
std::optional<Vec2i> FreeSoil(PlayerFarm& p) {
    // Goes up each column in turn, starting at (-4, -2). With no free cell the result is empty,
    // and the caller has to check for that.
    for (int x = kSoilLow.x; x <= kSoilHigh.x; ++x)
        for (int y = kSoilLow.y; y <= kSoilHigh.y; ++y)
            if (!p.Cell(x, y)->cropData) return Vec2i{x, y};
    return std::nullopt;
}

}  // namespace

TEST(EarlyGameScenario, ANewFarmIsPlayedThroughItsFirstGoalSavedAndOpenedAgain) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tillfolk-early-game-" + engine::ToText(static_cast<int>(::getpid())));
    // Clears a folder that an earlier run with the same process id may have left, which would
    // otherwise count as an existing save.
    std::filesystem::remove_all(data);
    // Made before the farm, so messages from its start are captured too, and kept until the last
    // step reads them across the restart.
    engine::LogCapture log;
    // A new farm's purse (1 gold) buys one seed; the play is given a little more to try each tool.
    std::optional<PlayerFarm> farm;
    farm.emplace(TinyFarmOptions{.dataDir = data});
    // The restart step replaces the farm and sets p and m again. The lambdas below capture them by
    // reference and so follow the change; a copy would point at the destroyed farm.
    PlayerFarm* p = &*farm;
    Manager* m = &p->m();
    m->SetGoldCurrency(60);
    // These variables carry values from a step's action to its check: the action notes the state
    // beforehand and the check compares against it.
    int gold = 0;
    int seeds = 0;
    int price = 0;
    std::optional<Vec2i> free;
    bool banner = false;
    const Item& wheatSeed = PlayerFarm::ItemById("wheat_seed");
    const Item& wheat = PlayerFarm::ItemById("wheat");
    const Vec2i forest{6, 0};
    const Vec2i site{-5, 4};
    const std::string buildingName = "Wooden Fence";
    const int buildingCost = PlayerFarm::BuildingNamed(buildingName).cost;
    // A ripe cell counts as done even when dry, since some crops may ripen before the last ones
    // have been watered.
    const auto allWatered = [&] {
        for (int x = kSoilLow.x; x <= kSoilHigh.x; ++x)
            for (int y = kSoilLow.y; y <= kSoilHigh.y; ++y)
                if (!p->Cell(x, y)->isWatered && !p->Cell(x, y)->isHarvestable) return false;
        return true;
    };
    // Takes the change since the action noted the gold: positive for a sale, negative for a
    // purchase.
    const auto gains = [&](int expected) { return Gold(gold, gold + expected, m->GoldCurrency()); };

    // The whole play in order. Actions that look up a button skip the click when it is missing, so
    // the step's check reports the problem instead of a null pointer ending the run.
    Play({
        {"the early notice goes at the first click", [&] { p->ClickCell(3, 4); },
         [&] { return Expect(m->earlyPopupClosed, "the notice is still up"); }},
        {"the shop opens with its key", [&] { p->TapMenuKey(KeyCode::B); }, [&] { return Expect(m->openShopMenu, "no shop"); }},
        {"its seeds tab is chosen",
         [&] {
             if (engine::SceneObject* tab = p->ShopTabButton(kSeedsTab)) p->ClickControl(*tab);
         },
         [&] { return Expect(m->shopTabSelected == static_cast<int>(kSeedsTab), "the tab shown is " + engine::ToText(m->shopTabSelected)); }},
        {"twenty seeds are bought with the amount raised on the wheel",
         [&] {
             // Noted before the purchase, so that the check can ask for exactly twenty times the
             // seed's cost.
             gold = m->GoldCurrency();
             InputScript::Press(KeyCode::LeftShift);
             // Each input gets a frame: Shift must be seen as held before the wheel turns, and the
             // wheel must be read before Shift is released.
             p->Step();
             InputScript::Scroll(19.0f);
             p->Step();
             InputScript::Release(KeyCode::LeftShift);
             p->Step();
             if (engine::SceneObject* entry = p->ShopEntryButton("wheat_seed")) p->ClickControl(*entry);
         },
         [&] {
             // The seed count is checked first, because with a wrong count the gold would be wrong
             // as well and hide the cause.
             const std::string why = Expect(p->Owned("wheat_seed") == 20, "owns " + engine::ToText(p->Owned("wheat_seed")) + " wheat seeds");
             return why.empty() ? gains(-20 * wheatSeed.cost) : why;
         }},
        {"the shop closes with its key", [&] { p->TapMenuKey(KeyCode::B); }, [&] { return Expect(!m->openShopMenu, "the shop is open"); }},
        {"a seed is planted with a click on the soil",
         [&] {
             seeds = p->Owned("wheat_seed");
             p->ClickCell(kSoilHigh.x, kSoilHigh.y);
             p->RunFor(0.5f);
         },
         [&] {
             // Both sides must hold: a crop on the cell and exactly one seed fewer in the store.
             return Expect(p->Cell(kSoilHigh.x, kSoilHigh.y)->cropData && p->Owned("wheat_seed") == seeds - 1,
                           "no crop on the clicked cell");
         }},
        {"the rest of the soil is planted over an area drag",
         [&] {
             // P switches the area tool on here and off again at the end. Return confirms the
             // dragged area, and the five seconds leave time for the planting.
             p->TapKey(KeyCode::P);
             p->DragCells(kSoilLow, kSoilHigh);
             p->TapKey(KeyCode::Return);
             p->RunFor(5.0f);
             p->TapKey(KeyCode::P);
         },
         [&] {
             const int planted = PlantedSoil(*p);
             // One cell was planted by the click before, so the drag has 19 cells left to fill,
             // and 19 of the twenty bought seeds remain for them.
             return Expect(planted == 20, engine::ToText(planted) + " of the 20 soil cells planted");
         }},
        {"the workers water the seeds",
         [&] { RunUntil(*p, 120.0f, allWatered); }, [&] { return Expect(allWatered(), "dry seeds are left"); }},
        {"the workers harvest and carry the wheat, and the first goal takes five",
         [&] { RunUntil(*p, 240.0f, [&] { return m->currentProgressLevel >= 1; }); },
         [&] { return Expect(m->currentProgressLevel == 1, "the first goal is not met"); }},
        {"the goal's banner shows and closes at okay", [&] { banner = p->CloseGoalBanner(); },
         [&] {
             // Whether a banner showed is known just at the moment of closing it, so the action
             // keeps the answer for this check.
             const std::string why = Expect(banner, "no banner showed");
             return why.empty() ? Expect(!ProgressUnlockManager::progressUnlockActive, "the banner is still up") : why;
         }},
        {"the inventory opens with its key and a harvest is sold at its row",
         [&] {
             // The goal has just taken its five, so there may be no wheat in store yet; wait until
             // the workers bring some.
             RunUntil(*p, 120.0f, [&] { return p->Owned("wheat") > 0; });
             p->TapMenuKey(KeyCode::I);
             // Noted after the wait and right before the sale, so that nothing earned meanwhile is
             // counted. The gain expected is the value of a single wheat.
             gold = m->GoldCurrency();
             if (engine::SceneObject* sell = p->SellButton("wheat")) p->ClickControl(*sell);
         },
         [&] {
             const std::string why = Expect(m->openInventory, "no inventory");
             return why.empty() ? gains(wheat.SaleValue()) : why;
         }},
        {"the inventory closes with its key", [&] { p->TapMenuKey(KeyCode::I); },
         [&] { return Expect(!m->openInventory, "the inventory is open"); }},
        {"a forest cell is bought with the axe",
         [&] {
             p->TapKey(KeyCode::X);
             gold = m->GoldCurrency();
             // The price is read before the click, as it stands when the cell is bought; asking
             // afterwards could give the price of the next one.
             price = m->GetLandPurchasePrice();
             p->ClickCell(forest.x, forest.y);
             p->RunFor(1.0f);
             p->TapKey(KeyCode::X);
         },
         [&] {
             const auto cell = p->Cell(forest.x, forest.y);
             // Owned land is neither for sale nor locked, so both flags must be clear.
             const std::string why = Expect(!cell->purchasable && !cell->locked, "the forest cell is not owned");
             return why.empty() ? gains(-price) : why;
         }},
        {"a building is bought in the shop and placed",
         [&] {
             p->OpenShopAt(kBuildingsTab);
             gold = m->GoldCurrency();
             // Looked up by name with an empty id, unlike the seeds, which are found by their id.
             if (engine::SceneObject* entry = p->ShopEntryButton("", buildingName)) p->ClickControl(*entry);
             // The shop is closed before the click, so that the click reaches the site on the
             // farm.
             p->TapMenuKey(KeyCode::B);
             p->ClickCell(site.x, site.y);
             p->RunFor(0.5f);
         },
         [&] {
             const auto cell = p->Cell(site.x, site.y);
             const std::string why = Expect(cell->isOccupied, "nothing stands on the site");
             return why.empty() ? gains(-buildingCost) : why;
         }},
        {"the farm is saved with its key",
         [&] {
             // Kept past this step: the check after the restart compares the opened farm's gold
             // with it.
             gold = m->GoldCurrency();
             p->TapKey(KeyCode::S);
             // Saving may go on over several frames, so the farm runs until the flag clears, for
             // ten seconds of game time at most.
             RunUntil(*p, 10.0f, [] { return !SaveManager::saving; });
         },
         [&] { return Expect(!SaveManager::saving && !std::filesystem::is_empty(data), "no save written"); }},
        {"the game starts again on its main menu and the slot is chosen after play",
         [&] {
             // The first farm is destroyed completely before the second is built on the same data
             // folder. Until p and m are set again below, they point at nothing valid.
             farm.reset();
             farm.emplace(TinyFarmOptions{.dataDir = data, .openSlot = -1});
             p = &*farm;
             m = &p->m();
             SaveManager* save = SaveManager::instance.Get();
             // Without a slot to click there is nothing to do; the check then reports that the
             // farm did not open.
             if (!save || save->saveSlotsRef.empty() || !save->saveSlotsRef[0]) return;
             // The opening splash goes first.
             RunUntil(*p, 10.0f, [&] { return !m->splashScreenHolder || !m->splashScreenHolder->activeInHierarchy(); });
             if (engine::SceneObject* play = m->mainMenu ? m->mainMenu->FindChild("MainMenuButtons/PlayButton") : nullptr) {
                 p->ClickControl(*play);
                 p->RunFor(1.0f);  // the slots slide in
             }
             p->ClickControl(*save->saveSlotsRef[0]);
             // Opening the slot takes some frames, so the play waits for the manager to report
             // that it has started.
             RunUntil(*p, 20.0f, [&] { return m->started; });
             p->RunFor(1.0f);
         },
         [&] {
             // Each question is asked just when the ones before it passed, so the message names
             // the first thing that was lost.
             std::string why = Expect(m->started, "the farm did not open");
             if (why.empty()) why = Expect(m->currentProgressLevel == 1, "the goal met is forgotten");
             if (why.empty()) why = Expect(!p->Cell(forest.x, forest.y)->locked, "the bought land is forgotten");
             if (why.empty()) why = Expect(p->Cell(site.x, site.y)->isOccupied, "the building is gone");
             // Nothing was bought or sold since the save, so the gold must be what it was then.
             return why.empty() ? Gold(gold, gold, m->GoldCurrency()) : why;
         }},
        {"the opened farm plays on: seeds are bought again",
         [&] {
             p->OpenShopAt(kSeedsTab);
             gold = m->GoldCurrency();
             seeds = p->Owned("wheat_seed");
             if (engine::SceneObject* entry = p->ShopEntryButton("wheat_seed")) p->ClickControl(*entry);
             p->TapMenuKey(KeyCode::B);
         },
         [&] {
             // The amount is taken from what arrived and not fixed in advance, and the gold must
             // match it: three seeds must cost three times the price.
             const int bought = p->Owned("wheat_seed") - seeds;
             const std::string why = Expect(bought > 0 && !m->openShopMenu, "no seed bought");
             return why.empty() ? gains(-bought * wheatSeed.cost) : why;
         }},
        {"and one is planted with a click",
         [&] {
             seeds = p->Owned("wheat_seed");
             free = FreeSoil(*p);
             if (free) p->ClickCell(free->x, free->y);
             p->RunFor(0.5f);
         },
         [&] {
             // Comes first for a reason: with no free cell, the check ends here and the empty
             // value is not read below.
             const std::string why = Expect(free.has_value(), "no free soil");
             return why.empty() ? Expect(p->Cell(free->x, free->y)->cropData && p->Owned("wheat_seed") == seeds - 1,
                                         "no crop on the clicked cell")
                                : why;
         }},
        {"no error was logged on the way", [] {},
         [&] {
             // Reached when all steps before it passed, as the play stops at the first failure. It
             // covers both farms, since the one log spans the restart.
             for (const engine::LogEntry& e : log.Entries())
                 if (e.level == engine::LogLevel::Error && !PlayerFarm::DesignedError(e.text)) return "logged: " + e.text;
             return std::string();
         }},
    });
    // The farm goes first, so that nothing is still using the folder when it is removed.
    farm.reset();
    std::filesystem::remove_all(data);
}
