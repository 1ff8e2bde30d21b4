// The farm scene's area tools: the outlines and the pasture outline's template, the harvest mark
// and the marker tiles in real art, the confirmation pop-up's pieces and controls, the mode
// button, and the sub-area button with its drawers and their hover texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/AreaPlantRefHolder.h"
#include "game/interface/ButtonHover.h"
#include "tests/game/TinyFarm.h"

namespace {

// The null test has to come first, since the placeholder question is asked through the pointer. A
// missing sprite and a placeholder both count as not real.
bool RealArt(const engine::SpritePtr& s) { return s && !s->isPlaceholder(); }

// Looks a child up by name or by a slash-separated path such as "HUD/SubAreaButton". A miss throws
// with the name in the message, so a renamed object fails the test readably instead of through a
// null pointer. The returned object still belongs to the scene.
engine::SceneObject& Child(engine::SceneObject& root, const char* name) {
    engine::Transform* t = root.transform().Find(name);
    if (!t) throw std::runtime_error(std::string("no child ") + name);
    return t->object();
}

}  // namespace

TEST(AreaToolsScene, TheOutlinesMarksAndMarkerTilesAreSetUpInRealArt) {
    TinyFarm farm;
    farm.Step();
    Manager& m = farm.manager();
    // Both outlines must meet the same terms. The assertion on null ends the whole test, because
    // the lines after it read through the pointer.
    for (engine::LineRenderer* line : {m.ap_markedArea.Get(), m.subAreaDragMarkingRenderer.Get()}) {
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->loop());
        EXPECT_FALSE(line->enabled()) << "hidden until a drag";
        EXPECT_EQ(line->sortingLayerName(), "Hovering");
        EXPECT_EQ(line->sharedMaterial(), m.unlitSprite);
    }
    // This one is a template, so its component is read straight from it and nothing is
    // instantiated.
    ASSERT_TRUE(m.baseLineRenderer.IsValid());
    const auto* pastureLine = m.baseLineRenderer.GetComponent<engine::LineRenderer>();
    ASSERT_NE(pastureLine, nullptr);
    EXPECT_TRUE(pastureLine->loop());
    EXPECT_EQ(pastureLine->startColor().a, 1.0f);

    ASSERT_TRUE(m.harvestMarkerTemplate.IsValid());
    EXPECT_TRUE(RealArt(m.harvestMarkerTemplate.GetComponent<engine::SpriteRenderer>()->sprite()));
    for (const auto& tile : {m.pastureMarkerTile, m.decorationMarkerTile}) {
        // The manager holds these tiles through a more general type, while sprite and colliderType
        // are read from engine::Tile. The cast gives null both for an empty pointer and for
        // another kind of tile, so the one assertion covers both.
        const auto* t = dynamic_cast<const engine::Tile*>(tile.get());
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(RealArt(t->sprite)) << t->name();
        EXPECT_EQ(t->colliderType, engine::TileColliderType::None) << "markers stand in no one's way";
    }
    for (const auto& s : m.ap_ButtonSprites) EXPECT_TRUE(RealArt(s));
    EXPECT_EQ(m.ap_areaPlantIcon->sprite(), m.ap_ButtonSprites[0]) << "individual planting at the start";
}

// Checks how the pop-up is put together, then presses its controls through their onClick events,
// so the wiring from button to manager is tested as well as the handlers.
TEST(AreaToolsScene, ThePopupIsAWorldPanelWithItsTextsCheckBoxArrowAndControls) {
    TinyFarm farm;
    farm.Step();
    Manager& m = farm.manager();
    ASSERT_TRUE(m.ap_confirmationPopup);
    engine::SceneObject& popup = *m.ap_confirmationPopup;
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_EQ(popup.GetComponent<engine::Canvas>()->renderMode(), engine::RenderMode::WorldSpace);
    AreaPlantRefHolder* holder = popup.GetComponent<AreaPlantRefHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(m.ap_PopupRef.Get(), holder);
    ASSERT_TRUE(holder->title && holder->cost && holder->purchaseSeedsButtonSprite);
    EXPECT_NE(holder->cost->spriteSheet(), nullptr) << "the cost line's <sprite=0> is the coin";
    EXPECT_EQ(holder->purchaseSeedsButtonSprite->sprite(), m.focusButtonCheckBoxes[0]);
    ASSERT_TRUE(m.ap_pointer && m.ap_shadowPointer);
    // The arrow has to be a direct child of the pop-up, as only its immediate parent is compared.
    EXPECT_EQ(&m.ap_pointer->parent()->object(), &popup);

    // Gives the manager a plant to work with before any control is pressed.
    m.plantToPlant = std::make_shared<Manager::InventoryItem>();
    // One control of the pop-up: before puts the manager in the state opposite to the one
    // expected, and done tells whether the press changed it. Without before, a flag left over from
    // the previous control could pass for a result.
    struct Control {
        const char* name;
        std::function<void()> before;
        std::function<bool()> done;
    };
    // Confirm and deny are both judged by the wait ending. The check box must also record that the
    // choice was altered, not just switch it on.
    const Control controls[] = {
        {"ConfirmButton", [&] { m.ap_waitingForConfirm = true; }, [&] { return !m.ap_waitingForConfirm; }},
        {"DenyButton", [&] { m.ap_waitingForConfirm = true; }, [&] { return !m.ap_waitingForConfirm; }},
        {"BuySeedsCheckBox", [&] { m.ap_buySeeds = false; }, [&] { return m.ap_buySeeds && m.ap_buySeedsAltered; }},
    };
    for (const Control& c : controls) {
        c.before();
        Child(popup, c.name).GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_TRUE(c.done()) << c.name;
    }
}

TEST(AreaToolsScene, TheSubAreaButtonOpensItsDrawersAndEveryAreaControlHasItsHoverText) {
    TinyFarm farm;
    farm.Step(5);  // the language is applied
    Manager& m = farm.manager();
    engine::SceneObject& canvas = *farm.scene().FindRoot("Canvas");
    engine::SceneObject& mode = Child(canvas, "HUD/SubAreaButton");
    ASSERT_TRUE(m.subDragModeChildMenu);
    EXPECT_FALSE(m.subDragModeChildMenu->activeSelf());
    // Switched on by hand so that the press below has a tool to turn off.
    m.axeTool = true;
    mode.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(m.subAreaDragMode);
    EXPECT_FALSE(m.axeTool) << "the tools go off";
    EXPECT_TRUE(m.subDragModeChildMenu->activeSelf());

    engine::SceneObject& menu = *m.subDragModeChildMenu;
    // The pasture drawer is pressed first and left on, so that finding it off after the decoration
    // press shows that one replaces the other.
    Child(menu, "PastureDrawerButton").GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(m.pastureDrawer);
    Child(menu, "DecorationDrawerButton").GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(m.decorationDrawer);
    EXPECT_FALSE(m.pastureDrawer) << "one drawer at a time";

    // The last entry names the planting mode the farm starts in, so it has to be read before
    // anything switches that mode.
    const std::pair<engine::SceneObject*, const char*> hovers[] = {
        {&mode, "Draw areas"},
        {&Child(menu, "PastureDrawerButton"), "Draw a pasture"},
        {&Child(menu, "DecorationDrawerButton"), "Mark as decoration (workers leave it alone)"},
        {&m.ap_areaPlantButton->object(), "(P) Individual planting"},
    };
    for (const auto& [ob, text] : hovers) EXPECT_EQ(ob->GetComponent<ButtonHover>()->hoverText, text) << ob->name();

    // The same button closes what it opened: a second press ends the mode and hides the menu with
    // it.
    mode.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(m.subAreaDragMode);
    EXPECT_FALSE(m.subDragModeChildMenu->activeSelf());
}
