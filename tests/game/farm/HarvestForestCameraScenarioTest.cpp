// The axe, the sickle and the camera played headless on the tiny farm, with input as the player
// gives it: the axe key and the pointer buy forest land (the hover's record and the click's call
// stand in for those features), the tree's wood waits to be carried and the frontier widens; the
// price rises at the sixteenth cell. Wheat grown on the dirt is cut with the sickle key. The pan
// key moves the view at its speed up to the clamp, and the wheel and a pinch zoom inside the
// size and view limits.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3i.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/production/ItemRef.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/CropFarm.h"

using engine::InputScript;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using engine::Vec3i;
using Tile = Manager::FarmTileData;

namespace {

struct ScenarioFarm {
    TinyFarm farm;
    Manager& m = farm.manager();
    engine::Camera& camera() { return *engine::Camera::Main(); }

    // Puts the pointer on the centre of a cell, as the mouse would, and returns the cell the
    // pointer step then finds under it.
    Vec3i PointAt(int x, int y) {
        const Vec3 screen = camera().WorldToScreenPoint(Vec3(x + 0.5f, y + 0.5f, 0.0f));
        InputScript::MovePointer(Vec2(screen.x, screen.y));
        farm.Step();
        return m.farmTilemap->WorldToCell(m.mousePos);
    }
    // The hover's judgement of the pointer's cell.
    std::shared_ptr<Tile> HoverPointerCell() {
        const Vec3i c = m.farmTilemap->WorldToCell(m.mousePos);
        m.hoveredData = m.GetFarmTileAt(c.x, c.y);
        m.overPurchasable = m.hoveredData && m.hoveredData->purchasable;
        return m.hoveredData;
    }
    // Items waiting to be carried, by item id.
    std::map<std::string, int> ToCarry() {
        std::map<std::string, int> out;
        for (const auto& ref : m.itemsToCarry) {
            const engine::SceneObject* ob = ref.Get();
            if (!ob || !ob->activeSelf()) continue;
            const ItemRef* item = ob->GetComponent<ItemRef>();
            if (item && item->itemRef) ++out[item->itemRef->Id];
        }
        return out;
    }
    int ToCarryTotal() {
        int n = 0;
        for (const auto& [id, count] : ToCarry()) n += count;
        return n;
    }
    // The view lies inside the clamps and its size is not below the smallest.
    void ExpectViewInside(const char* when) {
        const float size = camera().orthographicSize();
        const Vec3 p = camera().transform().position();
        const float w = size * camera().aspect();
        constexpr float eps = 1e-4f;
        EXPECT_GE(size, m.min - eps) << when;
        EXPECT_GE(p.x - w, m.cameraClampX.x - eps) << when;
        EXPECT_LE(p.x + w, m.cameraClampX.y + eps) << when;
        EXPECT_GE(p.y - size, m.cameraClampY.x - static_cast<float>(m.riverHeight) - eps) << when;
        EXPECT_LE(p.y + size, m.cameraClampY.y + eps) << when;
    }
};

}  // namespace

TEST(HarvestForestCameraScenario, AxeBuysLandSickleCutsWheatAndTheCameraStaysInItsLimits) {
    engine::LogCapture log;
    ScenarioFarm f;
    Manager& m = f.m;
    f.farm.Step();
    ASSERT_TRUE(m.Started());
    m.SetGoldCurrency(100);
    m.tutorial_axeExpandDone = m.tutorial_sickleHarvestDone = true;

    // ---- The axe buys the frontier cell below the owned land's left column.
    InputScript::Tap(KeyCode::X);
    f.farm.Step();
    ASSERT_TRUE(m.axeTool);
    ASSERT_FALSE(m.sickleTool);
    ASSERT_EQ(f.PointAt(1, 0), Vec3i(1, 0, 0));
    const auto bought = f.HoverPointerCell();
    ASSERT_TRUE(bought->locked && bought->purchasable && m.overPurchasable);
    ASSERT_FALSE(m.GetFarmTileAt(0, 0)->purchasable) << "the corner touches only forest and the grid's edge";
    const PlantData* tree = bought->cropData;
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->IsTree());
    const engine::Ref<engine::SceneObject> treeObject(bought->objectRef->object());
    std::set<std::string> treeItems{tree->output_Main->Id};
    if (tree->output_Secondary) treeItems.insert(tree->output_Secondary->Id);

    m.PurchaseLand(true);
    EXPECT_EQ(m.GoldCurrency(), 95);
    EXPECT_EQ(m.purchasedTileAmount, 1);
    EXPECT_FALSE(bought->locked || bought->purchasable);
    EXPECT_EQ(bought->cropData, nullptr);
    EXPECT_EQ(m.farmTilemap->GetTile(Vec3i(1, 0, 0)), m.farm_Empty.get());
    EXPECT_TRUE(m.GetFarmTileAt(0, 0)->purchasable) << "the corner touches bought land now";

    // The tree falls (or, without its parts, drops where it stands) and its wood comes to rest,
    // waiting to be carried.
    f.farm.Step(180);
    EXPECT_FALSE(treeObject) << "the tree is gone";
    const auto wood = f.ToCarry();
    ASSERT_FALSE(wood.empty());
    for (const auto& [id, count] : wood) EXPECT_TRUE(treeItems.count(id)) << id;
    EXPECT_GE(wood.at(tree->output_Main->Id), tree->yield_Main_Min);

    // Fourteen more cells at 5 gold, the corner first, each found on the frontier by the pointer;
    // the sixteenth costs 6.
    for (int purchase = 2; purchase <= 16; ++purchase) {
        std::shared_ptr<Tile> next = purchase == 2 ? m.GetFarmTileAt(0, 0) : nullptr;
        for (int x = 0; x < 8 && !next; ++x)
            for (int y = 0; y < 6 && !next; ++y)
                if (m.GetFarmTileAt(x, y)->purchasable) next = m.GetFarmTileAt(x, y);
        ASSERT_NE(next, nullptr) << "purchase " << purchase;
        ASSERT_EQ(f.PointAt(next->tilePos.x, next->tilePos.y), Vec3i(next->tilePos.x, next->tilePos.y, 0));
        ASSERT_EQ(f.HoverPointerCell(), next);
        const int gold = m.GoldCurrency();
        const int price = m.GetLandPurchasePrice();
        m.PurchaseLand(true);
        EXPECT_EQ(gold - m.GoldCurrency(), purchase <= 15 ? 5 : 6) << "purchase " << purchase;
        EXPECT_EQ(price, gold - m.GoldCurrency());
        EXPECT_FALSE(next->locked) << "purchase " << purchase;
        EXPECT_EQ(m.farmTilemap->GetTile(Vec3i(next->tilePos.x, next->tilePos.y, 0)), m.farm_Empty.get());
    }
    EXPECT_EQ(m.purchasedTileAmount, 16);
    EXPECT_EQ(m.GoldCurrency(), 100 - 15 * 5 - 6);
    f.farm.Step(180);

    // ---- Wheat grown ripe on the dirt, watered whenever it dries as a worker would.
    const Item& seed = CropFarm::ItemById("wheat_seed");
    const PlantData& wheat = *seed.FirstLinkedPlant();
    const auto field = m.GetFarmTileAt(3, 2);
    ASSERT_TRUE(m.IsPlantable(field.get()));
    m.CreateSeedObject(field, &wheat, Vec3(3.5f, 2.5f, 0.0f), true, 0.02f, false, nullptr);
    ASSERT_TRUE(m.PlantSeed(field->tilePos, field));
    int frames = 0;
    while (!field->isHarvestable && frames < 20000) {
        if (!field->isWatered) m.WaterTile(field->tilePos);
        f.farm.world().StepFrames(1, 0.1);
        ++frames;
    }
    ASSERT_TRUE(field->isHarvestable);

    // The sickle key turns the axe off; the hold on the ripe cell harvests it.
    InputScript::Tap(KeyCode::C);
    f.farm.Step();
    EXPECT_TRUE(m.sickleTool);
    EXPECT_FALSE(m.axeTool);
    ASSERT_EQ(f.PointAt(3, 2), Vec3i(3, 2, 0));
    ASSERT_EQ(f.HoverPointerCell(), field);
    ASSERT_TRUE(m.SickleHarvestable(field.get()));
    const std::string& grain = wheat.output_Main->Id;
    const int before = f.ToCarry()[grain];
    ASSERT_TRUE(m.HarvestPlant(field->tilePos, nullptr, m.hoveredData, false));
    EXPECT_EQ(field->cropData, nullptr) << "wheat has no regrowths";
    f.farm.Step(120);
    const int cut = f.ToCarry()[grain] - before;
    EXPECT_GE(cut, wheat.yield_Main_Min);
    EXPECT_LE(cut, wheat.yield_Main_Max);

    // ---- Holding D pans at cameraMoveSpeed a second, up to the clamp.
    const Vec3 start = f.camera().transform().position();
    const float rightLimit = m.cameraClampX.y - f.camera().orthographicSize() * f.camera().aspect();
    ASSERT_GT(rightLimit - start.x, m.cameraMoveSpeed) << "room for a second of panning";
    InputScript::Press(KeyCode::D);
    f.farm.Step(60);
    EXPECT_NEAR(f.camera().transform().position().x - start.x, m.cameraMoveSpeed, 1e-3f);
    EXPECT_EQ(f.camera().transform().position().y, start.y);
    f.farm.Step(120);
    EXPECT_FLOAT_EQ(f.camera().transform().position().x, rightLimit);
    InputScript::Release(KeyCode::D);
    f.farm.Step();
    f.ExpectViewInside("after the pan");

    // ---- A wheel notch zooms in by a tenth; many notches stop at the smallest size, and
    // zooming out stops where the view fills the clamps.
    const float size = f.camera().orthographicSize();
    InputScript::Scroll(1.0f);
    f.farm.Step();
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), size - 0.1f);
    for (int notch = 0; notch < 60; ++notch) {
        InputScript::Scroll(1.0f);
        f.farm.Step();
        f.ExpectViewInside("zooming in");
    }
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), m.min);
    for (int notch = 0; notch < 60; ++notch) {
        InputScript::Scroll(-1.0f);
        f.farm.Step();
        f.ExpectViewInside("zooming out");
    }
    const float widest = f.camera().orthographicSize();
    EXPECT_GT(widest, size);

    // ---- A pinch: fingers apart zoom in, together zoom out, inside the same limits.
    float apart = 100.0f;
    InputScript::Touch(0, TouchPhase::Began, Vec2(960.0f - apart / 2, 540.0f));
    InputScript::Touch(1, TouchPhase::Began, Vec2(960.0f + apart / 2, 540.0f));
    f.farm.Step();
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), widest) << "the first frame only measures";
    apart = 150.0f;
    InputScript::Touch(0, TouchPhase::Moved, Vec2(960.0f - apart / 2, 540.0f));
    InputScript::Touch(1, TouchPhase::Moved, Vec2(960.0f + apart / 2, 540.0f));
    f.farm.Step();
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), widest - 0.5f);
    for (int frame = 0; frame < 20; ++frame) {
        apart += 80.0f;
        InputScript::Touch(0, TouchPhase::Moved, Vec2(960.0f - apart / 2, 540.0f));
        InputScript::Touch(1, TouchPhase::Moved, Vec2(960.0f + apart / 2, 540.0f));
        f.farm.Step();
        f.ExpectViewInside("pinching in");
    }
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), m.min);
    for (int frame = 0; frame < 20; ++frame) {
        apart -= 80.0f;
        InputScript::Touch(0, TouchPhase::Moved, Vec2(960.0f - apart / 2, 540.0f));
        InputScript::Touch(1, TouchPhase::Moved, Vec2(960.0f + apart / 2, 540.0f));
        f.farm.Step();
        f.ExpectViewInside("pinching out");
    }
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), widest);
    InputScript::Touch(0, TouchPhase::Ended, Vec2(960.0f - apart / 2, 540.0f));
    InputScript::Touch(1, TouchPhase::Ended, Vec2(960.0f + apart / 2, 540.0f));
    f.farm.Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
