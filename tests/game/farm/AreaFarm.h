#pragma once
// The farm the area tools are tried on: the tiny farm's services on a larger clearing, with a
// 4 x 3 field of soil in owned grass, the storage and two workers, everything in view, and the
// building farm's helpers (records, the message card by key, the clips that sounded).
//
//   AreaFarm a;                                   // started, no gold
//   a.HoldSeeds("wheat_seed", 2);                 // a stack in hand
//   a.PointAt(2, 2); InputScript::PressMouse(0); a.Step();
//
// Layout: the grid x 0..9, y 0..13; owned land x 1..8, y 1..12 (grass); soil x 2..5, y 2..4;
// the pond (7, 10); the market on (7, 2); workers on (2, 7) and (4, 7); forest round it all.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/farm/BuildingFarm.h"

inline FarmLayout AreaLayout() {
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {0, 0, 10, 14};
    l.owned = {1, 1, 8, 12};
    l.dirt = {2, 2, 4, 3};
    l.watered = {0, 0, 0, 0};
    l.pond = {7, 10, 1, 1};
    l.storageCell = {7, 2};
    l.workerCells = {{2, 7}, {4, 7}};
    l.cameraSize = 8.0f;
    l.cameraClampX = {-12.0f, 22.0f};
    l.cameraClampY = {-4.0f, 18.0f};
    return l;
}

class AreaFarm : public BuildingFarm {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit AreaFarm(int gold = 0, TinyFarmOptions options = {}) : BuildingFarm(gold, WithLayout(std::move(options))) {}

    // A stack of the seed in the inventory, held.
    std::shared_ptr<Manager::InventoryItem> HoldSeeds(const std::string& id, int amount) {
        std::shared_ptr<Manager::InventoryItem> stack = Stock(id, amount);
        m().plantToPlant = stack;
        m().cs_Empty = false;
        return stack;
    }
    // The same with an item of the test's own (a cost of its own, say).
    std::shared_ptr<Manager::InventoryItem> HoldSeeds(const Item* item, int amount) {
        auto stack = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{item, amount, {}, {}});
        m().inventory.push_back(stack);
        m().plantToPlant = stack;
        m().cs_Empty = false;
        return stack;
    }
    // The confirmed rectangle's corners, as a finished drag leaves them.
    void Rectangle(int x0, int y0, int x1, int y1) {
        m().ap_startPos = engine::Vec3i(x0, y0, 0);
        m().ap_endPos = engine::Vec3i(x1, y1, 0);
    }
    // Tills a cell of owned grass, as a bag of dirt would.
    void Till(int x, int y) {
        Choose("Bag of Dirt");
        Hover(x, y);
        m().PlaceBuilding(*Cell(x, y), m().buildingToPlace, m().placable, true);
        m().buildingToPlace = nullptr;
    }

    // The pointer over a cell's centre (or any world point), from the next frame on.
    static void PointAt(int x, int y) { PointAtWorld(engine::Vec2(x + 0.5f, y + 0.5f)); }
    static void PointAtWorld(engine::Vec2 world) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(engine::Vec3(world.x, world.y, 0.0f));
        engine::InputScript::MovePointer(engine::Vec2(s.x, s.y));
    }
    // Runs the frames of that much game time.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / kDt) + 1); }

    // The player's input, a frame each: the pointer onto a cell (the button going down there),
    // held on the way, the button up; a whole drag; a key tapped; a click on an interface control
    // at the middle of its rectangle (three frames).
    void HoverAt(int x, int y) {
        PointAt(x, y);
        Step();
    }
    void PressAt(int x, int y, int button = 0) {
        PointAt(x, y);
        engine::InputScript::PressMouse(button);
        Step();
    }
    void DragTo(int x, int y) { HoverAt(x, y); }
    void ReleaseButton(int button = 0) {
        engine::InputScript::ReleaseMouse(button);
        Step();
    }
    void DragOver(engine::Vec2i from, engine::Vec2i to, int button = 0) {
        PressAt(from.x, from.y, button);
        DragTo(to.x, to.y);
        ReleaseButton(button);
    }
    void TapKey(engine::KeyCode key) {
        engine::InputScript::Tap(key);
        Step();
    }
    void ClickControl(engine::SceneObject& control) {
        engine::InputScript::MovePointer(ScreenCentre(control));
        Step();
        engine::InputScript::PressMouse(0);
        Step();
        engine::InputScript::ReleaseMouse(0);
        Step();
    }

    // A ripe, planted crop of wheat on the cell.
    void GrowRipeWheat(int x, int y) {
        const auto cell = Cell(x, y);
        m().CreateSeedObject(cell, &PlantNamed("Plant_Wheat"), engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, kDt, false,
                             nullptr);
        m().PlantSeed(cell->tilePos, cell);
        cell->isHarvestable = true;
    }
    static const PlantData& PlantNamed(const std::string& name) {
        return engine::Deref(engine::Content::Shared().Find<PlantData>("Plants", name), name.c_str());
    }

    // The grid's cells where the map has a tile (and keep agrees), column by column.
    static std::vector<engine::Vec2i> TiledCells(const engine::Tilemap& map,
                                                 const std::function<bool(engine::Vec3i)>& keep = {}) {
        std::vector<engine::Vec2i> out;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 14; ++y)
                if (map.HasTile(engine::Vec3i(x, y, 0)) && (!keep || keep(engine::Vec3i(x, y, 0)))) out.emplace_back(x, y);
        return out;
    }
    // The cells of the rectangle x0..x1, y0..y1 holding a seed or a crop.
    std::vector<engine::Vec2i> CellsWithPlants(int x0, int y0, int x1, int y1) {
        std::vector<engine::Vec2i> out;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (Cell(x, y) && Cell(x, y)->objectRef) out.emplace_back(x, y);
        return out;
    }

private:
    static TinyFarmOptions WithLayout(TinyFarmOptions o) {
        if (!o.layout) o.layout = AreaLayout();
        return o;
    }
};
