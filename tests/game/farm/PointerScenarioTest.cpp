// The pointer played headless on the tiny farm, all input given as the player gives it: the axe
// key and a click buy a frontier cell whose tree was tinted while hovered; the sickle key and a
// held press cut ripe wheat, whose yield waits to be carried; a worker is pressed, lifted and
// dropped where the pointer lets go; the seed key takes a seed in hand and the box names it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"
#include "game/production/ItemRef.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/CropFarm.h"

using engine::InputScript;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Scenario {
    // The scenario stocks its own seeds; the hand starts empty.
    TinyFarm farm{{.emptyShop = true}};
    Manager& m = farm.manager();

    void PointAt(Vec2 world) {
        const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(Vec3(world.x, world.y, 0.0f));
        InputScript::MovePointer(Vec2(s.x, s.y));
    }
    void Step(int frames = 1) { farm.Step(frames); }
    int ItemsToCarry(const std::string& id) {
        int n = 0;
        for (const auto& ref : m.itemsToCarry) {
            const engine::SceneObject* ob = ref.Get();
            const ItemRef* item = ob && ob->activeSelf() ? ob->GetComponent<ItemRef>() : nullptr;
            n += item && item->itemRef && item->itemRef->Id == id ? 1 : 0;
        }
        return n;
    }
};

}  // namespace

TEST(PointerScenario, BuyLandWithTheAxeCutWheatWithTheSickleAndTakeASeedInHand) {
    Scenario s;
    Manager& m = s.m;
    m.SetGoldCurrency(100);
    // The farm's first frame passes before the player acts (it sets the edit-layer view's
    // alphas once, the trees' tint included).
    s.Step();

    // The axe, and the pointer onto the frontier cell (1, 0): its tree tints, the highlighter shows.
    InputScript::Tap(KeyCode::X);
    s.PointAt({1.5f, 0.5f});
    s.Step();
    ASSERT_TRUE(m.axeTool);
    const auto frontier = m.GetFarmTileAt(1, 0);
    ASSERT_EQ(m.hoveredData, frontier);
    engine::SpriteRenderer* tree = frontier->objectRef.Get();
    ASSERT_NE(tree, nullptr);
    const PlantData& kind = *frontier->cropData;
    EXPECT_EQ(tree->color(), engine::Color(0.3f, 0.1f, 0.75f, 0.7f));
    EXPECT_EQ(m.targetHighFade, 1.0f);
    EXPECT_EQ(m.targetHighScale, 1.0f);
    EXPECT_FALSE(m.GetFarmTileAt(0, 0)->purchasable);

    InputScript::ClickMouse(0);
    s.Step();
    EXPECT_EQ(m.GoldCurrency(), 95);
    EXPECT_FALSE(frontier->locked);
    EXPECT_FALSE(frontier->objectRef) << "the tree falls or drops where it stood";
    EXPECT_TRUE(m.GetFarmTileAt(0, 0)->purchasable) << "the frontier widened";
    s.Step(180);
    EXPECT_GT(s.ItemsToCarry(kind.output_Main->Id), 0) << "its wood lies there to be carried";

    // The sickle, and a held press on ripe wheat at (3, 2).
    const PlantData& wheat = CropFarm::PlantNamed("Plant_Wheat");
    const auto soil = m.GetFarmTileAt(3, 2);
    m.CreateSeedObject(soil, &wheat, Vec3(3.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);
    m.PlantSeed(soil->tilePos, soil);
    soil->growthAmount = wheat.growthTimeInSeconds;
    soil->isHarvestable = true;
    InputScript::Tap(KeyCode::C);
    s.PointAt({3.5f, 2.5f});
    s.Step();
    ASSERT_TRUE(m.sickleTool);
    ASSERT_FALSE(m.axeTool);
    InputScript::PressMouse(0);
    s.Step(60);
    EXPECT_TRUE(soil->isHarvestable) << "not yet at the sixtieth frame";
    s.Step();
    EXPECT_FALSE(soil->isHarvestable) << "cut on the sixty-first";
    InputScript::ReleaseMouse(0);
    s.Step(120);
    EXPECT_GT(s.ItemsToCarry("wheat"), 0);

    // The scene's worker, the sickle put away: pressed, lifted on the tenth held frame, dropped
    // where the pointer lets go. The worker is at work meanwhile: the pointer stays on it.
    InputScript::Tap(KeyCode::C);
    ASSERT_FALSE(m.littleGuys.empty());
    LittleGuy& guy = *m.littleGuys.front();
    const auto onTheWorker = [&] {
        const Vec3 stands = guy.transform().position();
        s.PointAt({stands.x + 0.25f, stands.y + 0.1f});
    };
    onTheWorker();
    s.Step();
    InputScript::PressMouse(0);
    onTheWorker();
    s.Step();
    ASSERT_TRUE(m.guySelected);
    for (int frame = 0; frame < 9; ++frame) {
        onTheWorker();
        s.Step();
    }
    EXPECT_FALSE(m.guyIsHeld);
    onTheWorker();
    s.Step();
    ASSERT_TRUE(m.guyIsHeld);
    EXPECT_TRUE(guy.currentlyHeld);
    s.PointAt({4.5f, 1.5f});
    s.Step(30);
    InputScript::ReleaseMouse(0);
    s.Step();
    EXPECT_FALSE(m.guyIsHeld);
    EXPECT_FALSE(guy.currentlyHeld);
    EXPECT_EQ(guy.transform().parent(), nullptr);
    const Vec3 dropped = guy.transform().position();
    EXPECT_NEAR(engine::Vec2::Distance(Vec2(dropped.x, dropped.y), Vec2(m.mousePos.x, m.mousePos.y)), 1.0f, 1e-3f)
        << "hung a unit under the pointer that let go";

    // Two seed kinds in stock; the seed key takes the first in hand, and the box names it.
    const Item& wheatSeed = CropFarm::ItemById("wheat_seed");
    const Item& barleySeed = CropFarm::ItemById("barley_seed");
    m.availableItemsForShop = {&wheatSeed, &barleySeed};
    m.AddItems({ItemHeld{&wheatSeed, {}}}, true, 5);
    m.AddItems({ItemHeld{&barleySeed, {}}}, true, 3);
    s.Step();
    ASSERT_EQ(m.plantToPlant, nullptr);
    InputScript::Tap(KeyCode::E);
    s.Step();
    ASSERT_NE(m.plantToPlant, nullptr);
    EXPECT_EQ(m.plantToPlant->itemRef, &wheatSeed);
    EXPECT_EQ(m.SetSeedIndex(), 0) << "one step from the empty hand";
    EXPECT_EQ(m.cs_displayBox->sprite(), wheatSeed.displaySprite);
    EXPECT_EQ(m.cs_stringText, "Wheat Seed");
    EXPECT_EQ(m.mm_countOrCostText->text(), "5");
}
