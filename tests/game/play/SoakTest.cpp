// A seeded random player hammers the game's own farm with its workers busy: whatever the input,
// no exception escapes a frame, no error is logged but the ones the game logs by design, gold and
// every stack stay at or above nothing, no cell or building entry stays claimed by no worker on
// its way to it, the object count and the live heap stop growing after warm-up, and every save
// (the autosave, the key's, the quit's) writes a slot that reads back; after a stray quit and at
// the end the slot opens again as it was saved. Three seeds of two game minutes run with the
// tests; a longer run takes its seed and length from TILLFOLK_SOAK_SEED and TILLFOLK_SOAK_SECONDS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <unistd.h>

#include "engine/core/Format.h"
#include "engine/core/LogCapture.h"
#include "game/save/SaveSystem.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/play/ProcessMemory.h"
#include "tests/game/play/RandomPlayer.h"

namespace {

// What the live heap may gain over half as much again as its warm size: bought land, buildings,
// their paths and grown crops (a farm of a few hundred cells holds under 10 MB).
constexpr std::size_t kHeapSlack = 16u << 20;

std::string Megabytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

struct SoakReport {
    int frames = 0;
    int errors = 0;
    std::size_t heapWarm = 0;  // the live heap after the warm-up, and at the last check
    std::size_t heapEnd = 0;
    int saves = 0;  // the saves that ended during the run
    int quits = 0;  // the times a stray click quit the game
    std::vector<std::string> broken;  // the invariants broken, with the game second
    std::string farm;                 // how the farm stood at the end
};

// The claims no worker is on its way to: cells ("cell x,y") and the entries of production
// buildings and animals ("entry of <name>").
std::set<std::string> OrphanClaims(PlayerFarm& p) {
    std::set<std::pair<int, int>> cells;
    std::set<const engine::SceneObject*> entries;
    for (const auto& guy : p.m().littleGuys) {
        const LittleGuy* g = guy.Get();
        if (!g) continue;
        if (g->currentData) cells.emplace(g->currentData->tilePos.x, g->currentData->tilePos.y);
        if (g->taskToAccomplish != TasksToAccomplish::NoTask)
            cells.emplace(static_cast<int>(std::floor(g->targetPos.x)), static_cast<int>(std::floor(g->targetPos.y)));
        if (g->taskToAccomplish == TasksToAccomplish::Interact) entries.insert(g->objectRef.Get());
    }
    std::set<std::string> orphans;
    const CellRect farm = FarmLayout::Authored().farm;
    for (int x = farm.x; x < farm.x + farm.width; ++x)
        for (int y = farm.y; y < farm.y + farm.height; ++y)
            if (const auto cell = p.Cell(x, y); cell && cell->currentlyTargeted && !cells.count({x, y}))
                orphans.insert("cell " + engine::ToText(x) + "," + engine::ToText(y));
    // An entry whose building is gone is never offered again.
    for (const Manager::HarvestableObject& entry : p.m().brain_HarvestableObjects)
        if (const engine::SceneObject* ob = entry.objectRef.Get(); ob && entry.currentlyTargeted && !entries.count(ob))
            orphans.insert("entry of " + ob->name());
    return orphans;
}

// The game started again on the soak's folder, the slot chosen on its menu: what is wrong with
// the farm it opens (empty: it came up from its file, with the gold it was saved with when the
// save was made on the farm).
std::string Reopen(std::optional<PlayerFarm>& farm, const std::filesystem::path& data, std::uint32_t seed, int slot,
                   std::optional<int> gold) {
    farm.reset();
    farm.emplace(TinyFarmOptions{.seed = seed, .dataDir = data, .openSlot = slot});
    farm->RunFor(1.0f);
    const SaveManager* save = SaveManager::instance.Get();
    if (!save || !save->loaded || !save->unreadableSlotFile.empty() || !farm->m().started) return "the saved slot does not load";
    if (gold && farm->m().GoldCurrency() != *gold)
        return "the saved slot loads " + engine::ToText(farm->m().GoldCurrency()) + " gold, not " + engine::ToText(*gold);
    return {};
}

// The slot the farm plays in (the first when none is chosen yet).
int PlayedSlot() {
    const SaveManager* save = SaveManager::instance.Get();
    return save && save->CurrentSaveSlot() != SaveManager::kNoSlot ? save->CurrentSaveSlot() : 0;
}

// The slot a save (the autosave, or one with the key) has just written, read back from its file:
// what is wrong with it (empty: it reads as a farm record).
std::string SavedSlotReads() {
    const SaveManager* save = SaveManager::instance.Get();
    if (!save || save->CurrentSaveSlot() == SaveManager::kNoSlot) return {};
    // A save of the settings alone, before the farm's first: no slot file yet.
    if (!std::filesystem::exists(save->SlotFilePath(save->CurrentSaveSlot()))) return {};
    try {
        if (!SaveSystem::Load(save->SlotFilePath(save->CurrentSaveSlot()))) return "the saved slot holds no farm";
    } catch (const std::exception& e) {
        return std::string("the saved slot does not read: ") + e.what();
    }
    return {};
}

void RunUntilSaved(PlayerFarm& p) {
    for (int i = 0; i < 600 && SaveManager::saving; ++i) p.Step();
}

SoakReport Soak(std::uint32_t seed, int seconds) {
    engine::LogCapture log;
    SoakReport report;
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("tillfolk-soak-" + engine::ToText(static_cast<int>(::getpid())) + "-" +
                                        engine::ToText(static_cast<int>(seed)));
    std::filesystem::remove_all(data);
    std::optional<PlayerFarm> farm;
    farm.emplace(TinyFarmOptions{.seed = seed, .dataDir = data});
    PlayerFarm* p = &*farm;
    p->m().SetGoldCurrency(200);
    RandomPlayer player(seed, FarmLayout::Authored().owned);
    std::set<std::string> lastOrphans;
    int warmObjects = 0;
    const int framesPerSecond = static_cast<int>(1.0f / PlayerFarm::kDt + 0.5f);
    for (int second = 1; second <= seconds; ++second) {
        const std::string at = " at second " + engine::ToText(second);
        for (int f = 0; f < framesPerSecond; ++f) {
            player.Act(*p);
            const bool wasSaving = SaveManager::saving;
            try {
                p->Step();
            } catch (const std::exception& e) {
                report.broken.push_back(std::string("an exception escaped the frame: ") + e.what() + at);
                return report;
            }
            ++report.frames;
            if (wasSaving && !SaveManager::saving) {
                ++report.saves;
                if (const std::string why = SavedSlotReads(); !why.empty()) report.broken.push_back(why + at);
            }
            // A stray click on the exit panel's quit ends the game (its quit saves first): the
            // player starts it again, chooses the slot and plays on.
            if (p->farm.world().IsStopped()) {
                ++report.quits;
                const std::optional<int> gold = p->m().started ? std::optional<int>(p->m().GoldCurrency()) : std::nullopt;
                if (const std::string why = Reopen(farm, data, seed, PlayedSlot(), gold); !why.empty())
                    report.broken.push_back(why + " after the quit" + at);
                p = &*farm;
                player.Settle();
                lastOrphans.clear();
            }
        }
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == engine::LogLevel::Error && !PlayerFarm::DesignedError(e.text)) {
                ++report.errors;
                report.broken.push_back("error logged: " + e.text + at);
            }
        log.Clear();
        Manager& m = p->m();
        if (m.GoldCurrency() < 0) report.broken.push_back("gold " + engine::ToText(m.GoldCurrency()) + at);
        for (const auto& stack : m.inventory)
            if (stack && stack->amountInStack < 0)
                report.broken.push_back("stack of " + (stack->itemRef ? stack->itemRef->Id : std::string("?")) + " at " +
                                        engine::ToText(stack->amountInStack) + at);
        // A claim may be between workers for a frame; one that outlasts a second is lost.
        const auto orphans = OrphanClaims(*p);
        for (const std::string& claim : orphans)
            if (lastOrphans.count(claim)) report.broken.push_back(claim + " claimed by no worker" + at);
        lastOrphans = orphans;
        const int objects = p->scene().objectCount();
        const std::size_t heap = LiveHeapBytes();
        if (second == std::min(10, seconds)) {
            warmObjects = objects;
            report.heapWarm = heap;
        }
        if (warmObjects > 0 && objects > warmObjects * 2 + 200)
            report.broken.push_back("objects grew from " + engine::ToText(warmObjects) + " to " + engine::ToText(objects) + at);
        if (report.heapWarm > 0 && heap > report.heapWarm + report.heapWarm / 2 + kHeapSlack)
            report.broken.push_back("the heap grew from " + Megabytes(report.heapWarm) + " to " + Megabytes(heap) + at);
        report.heapEnd = heap;
        if (report.broken.size() > 20) break;
    }
    player.Settle();
    Manager& m = p->m();
    int crops = 0;
    for (const auto& cell : m.tileData)
        if (cell && cell->cropData) ++crops;
    report.farm = std::string(m.started ? "on the farm" : "on the menu") + ", gold " + engine::ToText(m.GoldCurrency()) +
                  ", " + engine::ToText(crops) + " cells with crops or trees, " + engine::ToText(p->scene().objectCount()) +
                  " objects";
    // The farm saved with its key once the input has settled: the slot loads as it was.
    if (m.started) {
        p->RunFor(1.0f);
        RunUntilSaved(*p);
        p->TapKey(engine::KeyCode::S);
        RunUntilSaved(*p);
        if (const std::string why = Reopen(farm, data, seed, PlayedSlot(), m.GoldCurrency()); !why.empty())
            report.broken.push_back(why);
    }
    farm.reset();
    std::filesystem::remove_all(data);
    return report;
}

std::string Describe(const SoakReport& r) {
    std::string out = engine::ToText(r.frames) + " frames, " + engine::ToText(r.errors) + " errors, " +
                      engine::ToText(r.saves) + " saves, heap " + Megabytes(r.heapWarm) + " warm and " +
                      Megabytes(r.heapEnd) + " at the end; " + r.farm;
    if (r.quits > 0) out += "; quit and started again " + engine::ToText(r.quits) + " times";
    for (const std::string& b : r.broken) out += "\n  " + b;
    return out;
}

}  // namespace

// Two minutes of game time a seed; each seed is a test of its own, so they run side by side.
class SoakSeed : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SoakSeed, RandomInputLeavesTheFarmRunningAndConsistent) {
    const SoakReport r = Soak(GetParam(), 120);
    EXPECT_TRUE(r.broken.empty()) << "seed " << GetParam() << ": " << Describe(r);
}
INSTANTIATE_TEST_SUITE_P(Soak, SoakSeed, ::testing::Values(1u, 2u, 3u));

// The long run: TILLFOLK_SOAK_SEED=7 TILLFOLK_SOAK_SECONDS=600 game_tests --gtest_filter=Soak.LongRun
TEST(Soak, LongRun) {
    const char* seconds = std::getenv("TILLFOLK_SOAK_SECONDS");
    if (!seconds) GTEST_SKIP() << "set TILLFOLK_SOAK_SECONDS (and TILLFOLK_SOAK_SEED) for the long run";
    const char* seed = std::getenv("TILLFOLK_SOAK_SEED");
    const SoakReport r = Soak(seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 1u, std::atoi(seconds));
    std::printf("soak: %s\n", Describe(r).c_str());
    EXPECT_TRUE(r.broken.empty()) << Describe(r);
}
