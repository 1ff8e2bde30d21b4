// The pointer played headless over each kind of cell with each tool and mode, all input given as
// the player gives it: the look it takes, whether that look animates, and which lines of the
// hover panel show (or that the panel is away).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/CursorHandler.h"
#include "game/interface/LanguageHandler.h"
#include "game/shared/PlantData.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/CropFarm.h"

using engine::InputScript;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

namespace {

// Idle workers stay idle, so the cells keep the state the test gives them.
class QuietManager : public Manager {
public:
    void Update_LittleGuyTaskAssigner() override {}
};

FarmLayout SoilRow() {
    FarmLayout l = FarmLayout::Tiny();
    // The dirt is a single row at y = 2 from x = 1 on. The cases use its cells 1 to 5, and cell 1
    // is the one that starts out watered.
    l.dirt = {1, 2, 6, 1};
    l.watered = {1, 2, 1, 1};
    return l;
}

struct PointerOverCells {
    TinyFarm farm{{.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<QuietManager>(); },
                   .layout = SoilRow(),
                   .emptyShop = true}};
    Manager& m = farm.manager();
    CursorHandler& c = *CursorHandler::instance;
    // The crop comes from the loaded content, so its growth time is not fixed here; the cells are
    // set as shares of it.
    const PlantData& wheat = CropFarm::PlantNamed("Plant_Wheat");

    PointerOverCells() {
        farm.Step();
        // Cells 2, 3 and 4 get wheat, with the seed object at the middle of its cell, such as 2.5,
        // 2.5 for cell 2.
        for (int x : {2, 3, 4}) {
            const auto cell = m.GetFarmTileAt(x, 2);
            m.CreateSeedObject(cell, &wheat, Vec3(x + 0.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);
            m.PlantSeed(cell->tilePos, cell);
        }
        Settle();
    }
    // Growing and watered, growing and dry, ripe; the soil at 5 fertilised, the soil at 1 bare.
    void Settle() {
        const auto set = [&](int x, bool watered, float grown, bool ripe) {
            const auto cell = m.GetFarmTileAt(x, 2);
            cell->isWatered = watered;
            cell->growthAmount = grown;
            cell->isHarvestable = ripe;
        };
        set(2, true, 0.3f * wheat.growthTimeInSeconds, false);
        set(3, false, 0.3f * wheat.growthTimeInSeconds, false);
        set(4, true, wheat.growthTimeInSeconds, true);
        m.GetFarmTileAt(5, 2)->isFertilized = true;
    }
    void Step(int frames = 1) { farm.Step(frames); }
    void PointAtScreen(Vec2 s) { InputScript::MovePointer(s); }
    // The point is converted through the main camera at the moment of the call, so it holds for
    // the view as it is then.
    void PointAt(Vec2 world) {
        const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(Vec3(world.x, world.y, 0.0f));
        PointAtScreen(Vec2(s.x, s.y));
    }
    engine::SceneObject& ShopButton() {
        for (ButtonHover* h : farm.scene().FindAll<ButtonHover>()) {
            if (h->object().name() == "ShopButton") return h->object();
        }
        // Throwing names the missing button at once, where returning nothing would fail later in a
        // less clear way.
        throw std::runtime_error("no shop button");
    }
    // The panel's shown lines as their numbers ("" while the panel is away).
    std::string ShownLines() const {
        const engine::SceneObject* canvas = m.mainCursorCanvas.Get();
        if (!canvas || !canvas->activeInHierarchy()) return "";
        std::string shown;
        // With seven lines each index is a single digit, so a string such as 012 reads without
        // separators. Hidden and missing lines add nothing.
        for (std::size_t i = 0; i < c.details.size(); ++i) {
            if (c.details[i] && c.details[i]->object().activeSelf()) shown += std::to_string(i);
        }
        return shown;
    }
};

std::string Tr(const char* key) { return LanguageHandler::Instance()->GetTranslation(key); }

// Each mode is switched on once and kept while the pointer visits all the cells, then switched off
// by the same key. The pointer is moved and never clicked, so no land is bought, nothing is cut,
// and the price read at the start holds to the end.
TEST(CursorScenario, ThePointerOverEachKindOfCellWithEachToolAndMode) {
    PointerOverCells p;
    ASSERT_TRUE(p.m.mainCursorCanvas);
    ASSERT_EQ(p.c.details.size(), 7u) << "the scene's panel has seven lines";

    struct Cell {
        const char* what;
        Vec2 at;  // world point; the button is found on the screen
        // Shown lines without the axe and with it, and line 1's key ("" for the price).
        const char* lines;
        const char* axeLines;
        const char* stage;
        bool sickleActs, axeActs;
    };
    const Cell cells[] = {
        {"owned dirt", {1.5f, 2.5f}, "", "", nullptr, false, false},
        {"a growing crop", {2.5f, 2.5f}, "012", "012", "ui.inworld.growing", false, false},
        {"a dry crop", {3.5f, 2.5f}, "012", "012", "ui.inworld.water", false, false},
        {"a ripe crop", {4.5f, 2.5f}, "01", "01", "ui.inworld.harvest", true, false},
        {"fertilised soil", {5.5f, 2.5f}, "1", "1", "ui.inworld.waitingplant", false, false},
        {"forest", {0.5f, 0.5f}, "", "", nullptr, false, false},
        {"a buyable frontier cell", {1.5f, 0.5f}, "", "01", "", false, true},
        {"a button", {-1, -1}, "", "", nullptr, false, false},
    };
    struct Mode {
        const char* what;
        KeyCode key;  // toggles it on and off
        CursorType look;
    };
    const Mode modes[] = {
        {"no tool", KeyCode::None, CursorType::Base},
        {"the sickle", KeyCode::C, CursorType::SickleHarvest},
        {"the axe", KeyCode::X, CursorType::AxeExpand},
        {"build mode", KeyCode::M, CursorType::BuildMove},
        {"destruction mode", KeyCode::K, CursorType::Destruction},
    };
    const int price = p.m.GetLandPurchasePrice();
    for (const Mode& mode : modes) {
        // The tap is queued input, so the frames stepped after it are what let the mode take
        // effect before a cell is visited.
        if (mode.key != KeyCode::None) InputScript::Tap(mode.key);
        p.Step(2);
        for (const Cell& cell : cells) {
            const std::string where = std::string(cell.what) + " with " + mode.what;
            const bool button = cell.at.x < 0;
            p.Settle();
            if (button) {
                p.PointAtScreen(ScreenCentre(p.ShopButton()));
            } else {
                p.PointAt(cell.at);
            }
            // A few frames let the handler notice the new cell, choose the look and fill or close
            // the panel.
            p.Step(4);
            EXPECT_EQ(p.c.alreadySetType, button ? CursorType::Hovering : mode.look) << where;
            // Animation is expected just from the sickle over the ripe crop and the axe over the
            // buyable cell; the remaining looks hold their first sprite.
            const bool acts = (mode.look == CursorType::SickleHarvest && cell.sickleActs) ||
                              (mode.look == CursorType::AxeExpand && cell.axeActs);
            EXPECT_EQ(!p.c.paused, acts && !button) << where << ": animates";
            const bool axe = mode.look == CursorType::AxeExpand;
            const std::string lines = axe ? cell.axeLines : cell.lines;
            EXPECT_EQ(p.ShownLines(), lines) << where;
            // A closed panel may still hold old text, so the stage is compared just where lines
            // are shown.
            if (lines.empty() || !cell.stage) continue;
            const std::string stage = *cell.stage ? Tr(cell.stage) : std::to_string(price) + " <sprite name=Money>";
            EXPECT_EQ(p.c.details[1]->text(), stage) << where;
        }
        // The same key switches the mode off again. Left on, it would mix with the next one, since
        // the sickle wins over the axe and the axe over build mode.
        if (mode.key != KeyCode::None) InputScript::Tap(mode.key);
        p.Step(2);
    }
}

}  // namespace
