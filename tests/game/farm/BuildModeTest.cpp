// Build mode: lifting, following, setting down and putting back a building; the two modes
// excluding each other; the edit-layer view with its buttons and fading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/platform/InputScript.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/production/Sprinkler.h"
#include "game/save/SaveManager.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/BuildingFarm.h"
#include "tests/game/farm/PointerFarm.h"

namespace {

using engine::InputScript;
using engine::Vec3;

// A sprinkler on (1, 1) chosen and lifted in build mode, with the marker the pointer's cell
// glides to.
struct Lifted {
    // The scene inside this farm owns the building, the marker and the BuildingRef. The raw
    // pointers below only borrow them, so they are good for as long as this member lives.
    BuildingFarm b;
    engine::SceneObject* building = nullptr;
    BuildingRef* ref = nullptr;
    engine::SceneObject* marker = nullptr;

    // Goes through the steps a player takes: place the sprinkler, enter build mode, select it,
    // then lift it. With lift false it stops one step earlier, with the move button on offer and
    // MoveBuilding not yet called.
    explicit Lifted(bool lift = true) {
        building = &b.Place("Sprinkler", 1, 1);
        ref = building->GetComponent<BuildingRef>();
        // Place leaves the sprinkler set as the chosen building, so the choice is cleared before
        // build mode is entered.
        b.m().buildingToPlace = nullptr;
        marker = &b.scene().CreateObject("Highlighter");
        b.m().highlighterObject = engine::Ref<engine::SceneObject>(*marker);
        b.m().BuildModeButton();
        // Stands in for the click that selects a building. The frames that follow turn this flag
        // into buildMoveUI_Target, which has to be set before MoveBuilding is called.
        ref->isSelectedForMove = true;
        b.Step(3);
        if (lift) b.m().MoveBuilding();
    }
    // The pointer resting on the cell, the marker at `markerAt`, this frame's button presses.
    bool Step(int x, int y, Vec3 markerAt, int button = -1) {
        // The press is scripted ahead of the frame so that the frame takes it in, and the release
        // comes straight after, so one call amounts to one click.
        if (button >= 0) InputScript::PressMouse(button);
        b.Step();
        if (button >= 0) InputScript::ReleaseMouse(button);
        // The marker, the hovered cell and the mouse delta are set after the frame, so that
        // nothing the frame does can replace them before BuildMoveStep reads them.
        marker->transform().SetPosition(markerAt);
        b.m().hoveredData = b.Cell(x, y);
        // A zero delta counts as a slow pointer, so the building snaps to the cell instead of
        // trailing the pointer.
        b.m().mouseDelta = Vec3();
        // The result is true while the building is carried and also on the click that sets it
        // down. It is false when the second button cancels the lift.
        return b.m().BuildMoveStep(markerAt, engine::Vec3i(x, y, 0));
    }
};

TEST(BuildMode, ASelectedBuildingShowsTheMoveButtonAndLiftsWithIt) {
    // Not lifted yet, so the target and the button can be checked before MoveBuilding hides the
    // button again.
    Lifted l(false);
    EXPECT_EQ(l.b.m().buildMoveUI_Target, l.ref);
    ASSERT_TRUE(l.b.m().buildMoveUI_Ob);
    EXPECT_TRUE(l.b.m().buildMoveUI_Ob->activeSelf());
    EXPECT_EQ(l.b.m().buildMoveUI_Transform->position(), l.building->transform().position());
    l.b.EnableSound();
    l.b.m().MoveBuilding();
    EXPECT_TRUE(l.b.m().buildMove_IsMoving);
    EXPECT_FALSE(l.ref->isPlaced);
    EXPECT_FALSE(l.b.m().buildMoveUI_Ob->activeSelf());
    // The original cell and the snapback position are recorded at the moment of lifting. Setting
    // down frees that cell, and a cancelled lift returns to that position.
    EXPECT_EQ(l.b.m().buildMove_OriginalData, l.b.Cell(1, 1));
    EXPECT_EQ(l.b.m().buildMove_SnapbackPos, BuildingFarm::Centre(1, 1));
    EXPECT_EQ(l.b.SoundedCount("buildingPickup"), 1);
}

TEST(BuildMode, SettingDownMovesTheCellsStateAndFreesTheOldCell) {
    Lifted l;
    auto& sprinkler = *l.building->GetComponent<Sprinkler>();
    // Set by hand so that finding it false at the end can only come from the move.
    sprinkler.scanned = true;
    const auto from = l.b.Cell(1, 1);
    const auto to = l.b.Cell(2, 1);
    // Kept before the move, because the old cell's buildingData is emptied and the new cell must
    // end up with this very value.
    const auto layer = from->buildingData;

    // Its own cell is still occupied: a click there sets nothing down, and no other click acts.
    EXPECT_TRUE(l.Step(1, 1, Vec3(1.5f, 1.5f, 0.0f), 0));
    EXPECT_TRUE(l.b.m().buildMove_IsMoving);

    // Drops the rescans noted while the sprinkler was placed and lifted, so the exact list
    // compared below holds only those of setting down.
    l.b.m().rescans.clear();
    EXPECT_TRUE(l.Step(2, 1, Vec3(2.5f, 1.5f, 0.0f), 0));
    EXPECT_FALSE(l.b.m().buildMove_IsMoving);
    EXPECT_TRUE(to->isOccupied);
    EXPECT_EQ(to->buildRef, &l.building->transform());
    EXPECT_EQ(to->buildingData, layer);
    // All three fields must be emptied together: a cell left occupied, or still pointing at the
    // building, would block later placing there.
    EXPECT_FALSE(from->isOccupied);
    EXPECT_FALSE(from->buildRef);
    EXPECT_FALSE(from->buildingData);
    EXPECT_EQ(l.building->transform().position(), BuildingFarm::Centre(2, 1));
    EXPECT_EQ(l.ref->currentPos, BuildingFarm::Centre(2, 1));
    EXPECT_TRUE(l.ref->isPlaced);
    EXPECT_FALSE(l.ref->isSelectedForMove);
    EXPECT_FALSE(l.b.m().buildMoveUI_Target);
    EXPECT_FALSE(l.b.m().buildMove_OriginalData);
    EXPECT_FALSE(sprinkler.scanned) << "it finds its cells again";
    // The order counts: the new cell is rescanned first, then the one left behind.
    EXPECT_EQ(l.b.m().rescans, (std::vector<Vec3>{BuildingFarm::Centre(2, 1), BuildingFarm::Centre(1, 1)}));
    ASSERT_FALSE(l.b.m().hiveOverlays.empty());
    EXPECT_EQ(l.b.m().hiveOverlays.back(), nullptr) << "the hive overlay is hidden";
}

// The marker's x of 2.9 still lies in cell 2, while the hovered cell is 3. Setting down by the
// marker would put the building on (2, 1); going by the hovered cell gives the centre (3.5, 1.5).
TEST(BuildMode, AClickMidGlideSetsDownOnTheHoveredCell) {
    Lifted l;
    // The marker has not reached the new cell's centre yet.
    l.Step(3, 1, Vec3(2.9f, 1.5f, 0.0f), 0);
    EXPECT_EQ(l.building->transform().position(), BuildingFarm::Centre(3, 1));
    EXPECT_TRUE(l.b.Cell(3, 1)->isOccupied);
    // The next lift starts from the cell it stands on.
    l.ref->isSelectedForMove = true;
    // Setting down cleared both the selection and the target, so frames have to run again before a
    // second lift can find its building.
    l.b.Step(3);
    l.b.m().MoveBuilding();
    EXPECT_EQ(l.b.m().buildMove_OriginalData, l.b.Cell(3, 1));
    l.Step(4, 1, Vec3(4.5f, 1.5f, 0.0f), 0);
    EXPECT_FALSE(l.b.Cell(3, 1)->isOccupied);
    EXPECT_FALSE(l.b.Cell(3, 1)->buildingData);
    EXPECT_TRUE(l.b.Cell(4, 1)->isOccupied);
    // The cell the marker was over during the first click must never have been taken.
    EXPECT_FALSE(l.b.Cell(2, 1)->isOccupied);
}

TEST(BuildMode, ALiftedBuildingFollowsAFastPointerAndSnapsWithASoundWhenSlow) {
    Lifted l;
    // The pointer comes to rest on (2, 1) and the marker glides there, so the frames' own move
    // steps find the snap where this test leaves it.
    PointerFarm::PointAt({2.6f, 1.6f});
    // Thirty frames give the marker time to finish its glide. The assertion after it makes sure of
    // that, since the snap below depends on where the marker rests.
    l.b.Step(30);
    ASSERT_EQ(l.marker->transform().position(), Vec3(2.5f, 1.5f, 0.0f));
    l.b.EnableSound();
    l.marker->transform().SetPosition(Vec3(2.5f, 1.5f, 0.0f));
    l.b.m().hoveredData = l.b.Cell(2, 1);
    // A delta of 0.2 counts as fast. The building then takes the pointer's position raised by one
    // unit, so (4.2, 3.1) becomes (4.2, 4.1), with no snap and no sound.
    l.b.m().mouseDelta = Vec3(0.2f, 0.0f, 0.0f);
    l.b.m().BuildMoveStep(Vec3(4.2f, 3.1f, 0.0f), engine::Vec3i(4, 3, 0));
    EXPECT_EQ(l.building->transform().position(), Vec3(4.2f, 4.1f, 0.0f));
    EXPECT_EQ(l.b.SoundedCount("buildingMove"), 0);
    // At 0.1 the pointer counts as slow. The building ignores the exact (2.6, 1.6) and goes to the
    // cell's centre (2.5, 1.5), raised by one: (2.5, 2.5).
    l.b.m().mouseDelta = Vec3(0.1f, 0.0f, 0.0f);
    l.b.m().BuildMoveStep(Vec3(2.6f, 1.6f, 0.0f), engine::Vec3i(2, 1, 0));
    EXPECT_EQ(l.building->transform().position(), Vec3(2.5f, 2.5f, 0.0f));
    EXPECT_EQ(l.b.SoundedCount("buildingMove"), 1);
    l.b.Step(3);
    l.b.m().BuildMoveStep(Vec3(2.6f, 1.6f, 0.0f), engine::Vec3i(2, 1, 0));
    EXPECT_EQ(l.b.SoundedCount("buildingMove"), 1) << "no sound while the snap stays put";
}

// The three ways out of a lift: each puts the building back where it stood, with dust and a poke.
TEST(BuildMode, ALiftIsCancelledByTheSecondButtonEscapeAndTheDestructionKey) {
    struct Case {
        const char* how;
        std::function<void(Lifted&)> cancel;
        // Cancelling with the second button or Escape stays in build mode, while the destruction
        // key switches to the other mode and so leaves it.
        bool buildModeAfter;
    };
    const std::vector<Case> cases = {
        {"second button", [](Lifted& l) { EXPECT_FALSE(l.Step(3, 1, Vec3(3.5f, 1.5f, 0.0f), 1)); }, true},
        {"Escape", [](Lifted& l) { l.b.m().EscapePressed(); }, true},
        {"destruction key", [](Lifted& l) { l.b.m().DestructionModeButton(); }, false},
    };
    for (const Case& c : cases) {
        Lifted l;
        // Carries the building off its cell first. Without this, finding it at (1, 1) afterwards
        // would prove nothing.
        l.Step(3, 1, Vec3(3.5f, 1.5f, 0.0f));
        ASSERT_NE(l.building->transform().position(), BuildingFarm::Centre(1, 1));
        // Counted just before the cancel, as earlier steps may have poked buildings too; only the
        // difference of one matters.
        const int pokes = l.b.m().pokes;
        c.cancel(l);
        EXPECT_FALSE(l.b.m().buildMove_IsMoving) << c.how;
        EXPECT_EQ(l.building->transform().position(), BuildingFarm::Centre(1, 1)) << c.how;
        EXPECT_TRUE(l.ref->isPlaced) << c.how;
        EXPECT_FALSE(l.b.m().buildMoveUI_Target) << c.how;
        EXPECT_EQ(l.b.m().pokes, pokes + 1) << c.how;
        EXPECT_EQ(l.b.m().buildMode, c.buildModeAfter) << c.how;
        EXPECT_TRUE(l.b.Cell(1, 1)->isOccupied) << c.how;
        EXPECT_FALSE(l.b.Cell(3, 1)->isOccupied) << c.how;
    }
    // A second Escape leaves build mode.
    Lifted l;
    // The first Escape is used up by the lift, so build mode is still on after it.
    l.b.m().EscapePressed();
    EXPECT_TRUE(l.b.m().buildMode);
    l.b.m().EscapePressed();
    EXPECT_FALSE(l.b.m().buildMode);
}

TEST(BuildMode, TreeTapsStayOnTheirTrees) {
    BuildingFarm b;
    const auto cell = b.Cell(4, 2);
    b.m().CreateSeedObject(cell, engine::Content::Shared().Find<PlantData>("Plants", "Tree_Maple"), BuildingFarm::Centre(4, 2),
                           true, 0.0f, false, nullptr);
    b.m().PlantSeed(cell->tilePos, cell);
    engine::SceneObject* tap = b.m().CreateBuilding(cell, BuildingFarm::Rec("Tree Tap"));
    // The mode and the target are set directly, skipping the selection, so the refusal has to come
    // from MoveBuilding itself.
    b.m().buildMode = true;
    b.m().buildMoveUI_Target = engine::Ref<BuildingRef>(tap->GetComponent<BuildingRef>());
    b.m().MoveBuilding();
    EXPECT_FALSE(b.m().buildMove_IsMoving);
}

// ---------------------------------------------------------------- the two modes

struct ModeCase {
    const char* what;
    // Brings the farm into the starting mode; null means starting with neither mode on.
    std::function<void(Manager&)> before;
    std::function<void(Manager&)> act;
    bool build, destruction;
};

TEST(BuildMode, TheBuildAndDestructionModesExcludeEachOther) {
    const std::vector<ModeCase> cases = {
        {"build key", nullptr, [](Manager& m) { m.BuildModeButton(); }, true, false},
        {"build key in destruction mode", [](Manager& m) { m.DestructionModeButton(); }, [](Manager& m) { m.BuildModeButton(); },
         true, false},
        {"destruction key", nullptr, [](Manager& m) { m.DestructionModeButton(); }, false, true},
        {"destruction key in build mode", [](Manager& m) { m.BuildModeButton(); },
         [](Manager& m) { m.DestructionModeButton(); }, false, true},
        {"build key twice", [](Manager& m) { m.BuildModeButton(); }, [](Manager& m) { m.BuildModeButton(); }, false, false},
        {"leave both", [](Manager& m) { m.BuildModeButton(); }, [](Manager& m) { m.DisableBuildingMoveOrDestruct(); },
         false, false},
    };
    for (const ModeCase& c : cases) {
        BuildingFarm b;
        Manager& m = b.m();
        if (c.before) c.before(m);
        // Switched on after the starting mode is entered, so that it is the tested action that has
        // to switch them off.
        m.axeTool = m.sickleTool = true;
        c.act(m);
        b.Step(2);
        EXPECT_EQ(m.buildMode, c.build) << c.what;
        EXPECT_EQ(m.destructionMode, c.destruction) << c.what;
        EXPECT_EQ(m.destructionListUI->object().activeSelf(), c.destruction) << c.what;
        // The header and the grid are shared by both modes, while each outline belongs to one mode
        // alone.
        EXPECT_EQ(m.shadowBehindDestructNName->object().activeSelf(), c.build || c.destruction) << c.what;
        EXPECT_EQ(m.buildModeOverlayOutline->activeSelf(), c.build) << c.what;
        EXPECT_EQ(m.destructionOutline->activeSelf(), c.destruction) << c.what;
        EXPECT_EQ(m.buildModeGrid->activeSelf(), c.build || c.destruction) << c.what;
        if (c.build || c.destruction) { EXPECT_FALSE(m.axeTool || m.sickleTool) << c.what << ": the tools are off"; }
    }
}

TEST(BuildMode, TheBuildKeyTogglesAndTheHeaderFitsTheTitle) {
    BuildingFarm b;
    b.m().buildingToPlace = BuildingFarm::Rec("Bench");
    // The key is read from the saved bindings, so the test holds whatever key is bound.
    InputScript::Tap(SaveManager::instance->key_buildingMode.keycode);
    b.Step(2);
    EXPECT_TRUE(b.m().buildMode);
    EXPECT_EQ(b.m().buildingToPlace, nullptr) << "entering drops the chosen building";
    // BuildSpy counts only the calls that switch the hint on, so entering must ask for it exactly
    // once.
    EXPECT_EQ(b.m().buildMoveHints, 1);
    engine::RichText& title = *b.m().buildModeText;
    title.SetText("Build Mode");
    b.m().buildModeOverlayOutline->SetActive(false);
    b.Step();
    title.ForceLayout();
    // Guards the next check: with an empty layout the width would be 0, and a header of a bare 50
    // would pass. A title 200 wide needs a header of 250.
    ASSERT_GT(title.renderedWidth(), 0.0f);
    EXPECT_FLOAT_EQ(b.m().shadowBehindDestructNName->sizeDelta().x, title.renderedWidth() + 50.0f);
    InputScript::Tap(SaveManager::instance->key_buildingMode.keycode);
    b.Step();
    EXPECT_FALSE(b.m().buildMode);
}

// ---------------------------------------------------------------- edit layers

TEST(BuildMode, TheLayerButtonsFollowTheLayerAndRefuseLayersThatDoNotExist) {
    BuildingFarm b;
    Manager& m = b.m();
    // Read as (up, down): whether a higher and a lower layer can still be reached from the current
    // one.
    const auto buttons = [&] { return std::pair(m.sortingButtonUp->interactable(), m.sortingButtonDown->interactable()); };
    EXPECT_EQ(m.sortingGroup, 2);
    EXPECT_EQ(buttons(), std::pair(false, true)) << "after start-up, at the top layer";
    m.SortingChangeLayer(-1);
    EXPECT_EQ(m.sortingGroup, 1);
    EXPECT_EQ(buttons(), std::pair(true, true));
    EXPECT_EQ(m.sortingLayerText->text(), "1");
    m.SetSortingLayerTo(0);
    EXPECT_EQ(buttons(), std::pair(true, false));
    // The nearest values on either side of the valid layers 0 to 2. Each must leave layer 0 in
    // place and log exactly one line; the capture is made anew on each pass, so the counts do not
    // add up.
    for (int layer : {-1, 3}) {
        engine::LogCapture log;
        m.SetSortingLayerTo(layer);
        EXPECT_EQ(m.sortingGroup, 0);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text,
                  "SetSortingLayerTo(" + std::to_string(layer) + ") : ERROR || Trying To Set To A Non-Existent Layer");
    }
    // The quick keys show a layer and bring its buttons along.
    InputScript::Tap(SaveManager::instance->key_quickSort2.keycode);
    // Until this key is tapped only the layer number was changed; the key also switches the view
    // itself on.
    b.Step();
    EXPECT_TRUE(m.sorting);
    EXPECT_EQ(m.sortingGroup, 2);
    EXPECT_EQ(buttons(), std::pair(false, true));
    EXPECT_TRUE(m.sortingChangeButtons->activeSelf());
    EXPECT_EQ(m.sortingButtonRef->sprite(), m.sortingVisibility[1]);
}

TEST(BuildMode, TheEditLayerViewFadesAllButOneLayerAndTurningItOffRestores) {
    BuildingFarm b;
    Manager& m = b.m();
    const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
    const auto planted = b.Cell(3, 2);
    // Two wheat seeds, one planted and one only placed, because their normal alphas differ: 1.0
    // for the crop and 0.5 for the seed.
    m.CreateSeedObject(planted, wheat, BuildingFarm::Centre(3, 2), true, 0.0f, false, nullptr);
    m.PlantSeed(planted->tilePos, planted);
    const auto seed = b.Cell(2, 2);
    m.CreateSeedObject(seed, wheat, BuildingFarm::Centre(2, 2), true, 0.0f, false, nullptr);
    engine::SpriteRenderer& crop = *planted->objectRef;
    engine::SpriteRenderer& unplanted = *seed->objectRef;
    engine::SpriteRenderer& market = *m.markets.front()->GetComponent<engine::SpriteRenderer>();

    // The alpha expected of each kind of thing while the given layer is the one being edited.
    struct Row {
        int layer;
        float plants, buildings, floors, buildingTiles;
    };
    m.sorting = true;
    // Layer 2 keeps buildings and building tiles solid, layer 1 the floors, and layer 0 none of
    // these four, so all of them drop to 0.1.
    for (const Row& r : {Row{2, 0.1f, 1.0f, 0.1f, 1.0f}, Row{1, 0.1f, 0.1f, 1.0f, 0.1f}, Row{0, 0.1f, 0.1f, 0.1f, 0.1f}}) {
        // Written straight to the field, without SetSortingLayerTo, so the fading has to come from
        // the frame reading sortingGroup.
        m.sortingGroup = r.layer;
        b.Step();
        EXPECT_FLOAT_EQ(crop.color().a, r.plants) << r.layer;
        EXPECT_FLOAT_EQ(unplanted.color().a, r.plants) << r.layer;
        EXPECT_FLOAT_EQ(market.color().a, r.buildings) << r.layer;
        EXPECT_FLOAT_EQ(m.flooringTilemap->color().a, r.floors) << r.layer;
        EXPECT_FLOAT_EQ(m.buildingTilemap->color().a, r.buildingTiles) << r.layer;
        EXPECT_EQ(market.color().r, 1.0f) << "only the alpha changes";
    }
    // Turning the view off must give each thing back its own alpha, not simply 1.0, which is what
    // the seed's 0.5 shows.
    m.sorting = false;
    b.Step();
    EXPECT_FLOAT_EQ(crop.color().a, 1.0f);
    EXPECT_FLOAT_EQ(unplanted.color().a, 0.5f) << "an unplanted seed shows half clear";
    EXPECT_FLOAT_EQ(market.color().a, 1.0f);
    EXPECT_FLOAT_EQ(m.flooringTilemap->color().a, 1.0f);
    EXPECT_FLOAT_EQ(m.buildingTilemap->color().a, 1.0f);
}

}  // namespace
