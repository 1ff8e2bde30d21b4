// What the primary button does on the farm: the click on what lies under the pointer by tag and
// mode, the sickle's hold-to-harvest, the courier's egg, carried animals and coops, the hive
// overlay under the pointer, a building's poke, and the placement handler's gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/core/LogCapture.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/farm/BuildingRef.h"
#include "game/interface/InteractHolder.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"
#include "tests/game/farm/CropFarm.h"
#include "tests/game/farm/PointerFarm.h"

using engine::InputScript;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Drives the farm's pointer code with scripted mouse input and checks the outcome through the
// calls the spies note in m.calls and through the manager's own fields. The click tests lay out a
// scene with ClickFarm and call SelectNGrab directly by way of Press. The sickle, egg and carry
// tests mostly run whole frames with PointAt and Step, so hovering, clicking and placing follow
// one another as in play. The placement tests set hoveredData by hand and call
// Update_BuildingSeedPlaceHandler alone. Tests that compare the log clear it after their setup,
// and scripted input counts once ApplyInput or Step has taken it in.
constexpr float kDt = 1.0f / 60.0f;

// Replaces the worker's real Squish with a note in the log, so a click on a worker shows up as
// "Squish" and none of LittleGuy's own reaction runs.
class NotingGuy : public LittleGuy, public Noting {
public:
    void Squish() override { Note("Squish"); }
};

// Normal stands for both edit flags being off; the table test turns the other two into buildMode
// and destructionMode, so a row never has both on.
enum class Mode { Normal, Build, Destruction };
// Plain is a building with no further component, while Nothing is a bare tagged object that is not
// even a building.
enum class Kind { Egg, Guy, Animal, Plain, Market, Creator, Holder, Home, Keg, Pot, Nothing };

// The manager keeps a pointer to market, and the Holder listener captures this, so a ClickFarm has
// to stay where it was built: a copy or a move would leave both pointing at the old one. The order
// of the members matters too, since m is bound from p and p must exist first.
struct ClickFarm {
    PointerFarm p;
    PointerManager& m = p.m();
    // One record serves as marketRef and as the dataRef of a Kind::Market building, so the two
    // agree by address as well as by name.
    const BuildingData market = [] {
        BuildingData d;
        d.name = "Storage";
        return d;
    }();
    ClickFarm() { m.marketRef = &market; }

    // A thing of that kind at (4, 3) with its tag, with (or without) its component.
    SceneObject& Make(Kind kind, const char* tag, bool withComponent) {
        SceneObject& ob = p.Thing(tag, {4, 3}, kind == Kind::Guy || kind == Kind::Animal || kind == Kind::Egg ? 7 : 6);
        // Decided by kind alone and not by withComponent. A keg made without its component is
        // therefore still a building, which is why its row expects "Interact" but no "EnableUI".
        const bool building = kind != Kind::Egg && kind != Kind::Guy && kind != Kind::Animal && kind != Kind::Nothing;
        if (building) {
            // Apart from the market, buildings get a null dataRef, so the click must also get
            // through a building that has no record.
            p.Noted<NotingBuilding>(ob).dataRef = kind == Kind::Market ? &market : nullptr;
            m.allBuildings.emplace_back(ob);
        }
        // Leaves an object whose tag promises a component it does not have. Rows with component
        // set to false use this to check that the click goes by what it finds and not by the tag
        // alone.
        if (!withComponent) return ob;
        switch (kind) {
            // The egg is made a child of a courier, because taking it is expected to send that
            // courier away and later to leave the egg without a parent.
            case Kind::Egg: {
                SceneObject& courier = p.scene().CreateObject("Courier");
                p.Noted<NotingCourier>(courier);
                ob.transform().SetParent(&courier.transform(), true);
                p.Noted<NotingEgg>(ob);
                break;
            }
            case Kind::Guy: p.Noted<NotingGuy>(ob); break;
            case Kind::Animal: p.Noted<NotingAnimal>(ob).spriteRenderer = engine::Ref<engine::SpriteRenderer>(ob.AddComponent<engine::SpriteRenderer>()); break;
            case Kind::Creator: p.Noted<NotingCreator>(ob); break;
            case Kind::Holder: {
                auto& holder = ob.AddComponent<InteractHolder>();
                // InteractHolder offers an event rather than a method to override, so the listener
                // writes "Event" into the same log by hand and its order against "Interact" can be
                // compared.
                holder.interactEvent.AddListener([this] { m.calls.emplace_back("Event"); });
                break;
            }
            case Kind::Home: p.Noted<NotingHome>(ob); break;
            case Kind::Keg: p.Noted<NotingKeg>(ob); break;
            case Kind::Pot: p.Noted<NotingPot>(ob); break;
            default: break;
        }
        return ob;
    }
    // Calls SelectNGrab with a fresh press and returns its answer. The cell passed is fixed at (4,
    // 3), so another position should stay inside that cell. The release is scripted after the call
    // but not applied here: a test that wants to see the button up has to call ApplyInput itself,
    // as the hive test does.
    bool Press(Vec2 at = {4.5f, 3.5f}) {
        InputScript::PressMouse(0);
        p.ApplyInput();
        const bool result = m.SelectNGrab(Vec3(at.x, at.y, 0.0f), {4, 3, 0}, kDt);
        InputScript::ReleaseMouse(0);
        return result;
    }
};

}  // namespace

TEST(ClickDispatch, AClickActsOnWhatItHitByTagAndMode) {
    // result is what SelectNGrab returns and effects is what remains of the log after Effects. The
    // two are independent: a plain building in normal mode gets its "Interact" and still answers
    // false.
    struct Case {
        Mode mode;
        Kind kind;
        const char* tag;
        bool component;
        bool result;
        CallLog effects;
    };
    // The same object answers differently by mode. A market in normal mode interacts, opens the
    // inventory and returns true; in build mode it is chosen for moving, so the result is true
    // with no effects; in destruction mode it gets just "Interact" and returns false. Workers and
    // animals cannot be picked up in destruction mode, yet the egg can. Rows without the component
    // return false, and there only the keg, being a building, leaves an effect.
    const Case cases[] = {
        {Mode::Normal, Kind::Egg, "AnimalSpawner", true, true, {"SendAwayDeliveryMan"}},
        {Mode::Normal, Kind::Egg, "AnimalSpawner", false, false, {}},
        {Mode::Normal, Kind::Guy, "Guy", true, true, {"Squish"}},
        {Mode::Normal, Kind::Guy, "Guy", false, false, {}},
        {Mode::Normal, Kind::Animal, "Animal", true, true, {"Pickup"}},
        {Mode::Normal, Kind::Animal, "Animal", false, false, {}},
        {Mode::Normal, Kind::Plain, "Building", true, false, {"Interact"}},
        {Mode::Normal, Kind::Market, "Building", true, true, {"Interact", "InventoryOpenInternal"}},
        {Mode::Normal, Kind::Creator, "Building", true, true, {"HoverCheck", "Interact"}},
        {Mode::Normal, Kind::Holder, "Building", true, true, {"Event", "Interact"}},
        {Mode::Normal, Kind::Home, "Building", true, false, {"HomeHovered:on", "Interact"}},
        {Mode::Normal, Kind::Keg, "Keg", true, true, {"EnableUI", "Interact"}},
        {Mode::Normal, Kind::Keg, "Keg", false, false, {"Interact"}},
        {Mode::Normal, Kind::Pot, "CookingPot", true, true, {"EnableUI", "Interact"}},
        {Mode::Normal, Kind::Nothing, "Carry", true, false, {}},
        {Mode::Build, Kind::Plain, "Building", true, true, {}},
        {Mode::Build, Kind::Market, "Building", true, true, {}},
        {Mode::Build, Kind::Creator, "Building", true, true, {"HoverCheck"}},
        {Mode::Build, Kind::Guy, "Guy", true, true, {"Squish"}},
        {Mode::Destruction, Kind::Guy, "Guy", true, false, {}},
        {Mode::Destruction, Kind::Animal, "Animal", true, false, {}},
        {Mode::Destruction, Kind::Plain, "Building", true, false, {"Interact"}},
        {Mode::Destruction, Kind::Market, "Building", true, false, {"Interact"}},
        {Mode::Destruction, Kind::Creator, "Building", true, false, {"Interact"}},
        {Mode::Destruction, Kind::Keg, "Keg", true, false, {"Interact"}},
        {Mode::Destruction, Kind::Egg, "AnimalSpawner", true, true, {"SendAwayDeliveryMan"}},
    };
    for (const Case& c : cases) {
        // A new farm for each row keeps a held worker, an open inventory or a chosen building from
        // one row out of the next.
        ClickFarm f;
        f.m.buildMode = c.mode == Mode::Build;
        f.m.destructionMode = c.mode == Mode::Destruction;
        SceneObject& hit = f.Make(c.kind, c.tag, c.component);
        // Another building chosen for moving before.
        SceneObject& other = f.p.Thing("Building", {1, 1}, 6);
        // Marked as chosen before the click so that losing the mark can be seen. Only a build-mode
        // click on something tagged "Building" may clear it; a build-mode click on a worker must
        // leave it set.
        other.AddComponent<BuildingRef>().isSelectedForMove = true;
        f.m.allBuildings.emplace_back(other);
        f.m.calls.clear();
        // Has to exist before the press, because the egg row without its component is checked by
        // the message logged during the click.
        engine::LogCapture log;
        const std::string what = std::string(c.tag) + (c.component ? "" : " without its component") + " in mode " +
                                 std::to_string(static_cast<int>(c.mode));

        EXPECT_EQ(f.Press(), c.result) << what;
        EXPECT_EQ(Effects(f.m.calls), c.effects) << what;
        // The tag is compared as a std::string, since comparing two const char pointers would test
        // addresses and not text.
        const bool selects = c.mode == Mode::Build && c.tag == std::string("Building");
        // Eggs, workers and animals carry no BuildingRef, so for them there is no mark to check.
        if (BuildingRef* b = hit.GetComponent<BuildingRef>()) { EXPECT_EQ(b->isSelectedForMove, selects) << what; }
        EXPECT_EQ(other.GetComponent<BuildingRef>()->isSelectedForMove, !selects) << what;
        EXPECT_EQ(f.m.openInventory, c.kind == Kind::Market && c.mode == Mode::Normal) << what;
        // Built on the expected result, so the same line covers the refusals: a worker in
        // destruction mode or one without its component has result false, and then neither the
        // mouse flag nor currentGuy may be set.
        const bool grabbed = c.result && (c.kind == Kind::Guy || c.kind == Kind::Animal);
        EXPECT_EQ(f.m.holdingMouse, grabbed) << what;
        EXPECT_EQ(f.m.guySelected, grabbed && c.kind == Kind::Guy) << what;
        EXPECT_EQ(f.m.currentGuy.Get() != nullptr, grabbed && c.kind == Kind::Guy) << what;
        EXPECT_EQ(f.m.heldAnimal.Get() != nullptr, grabbed && c.kind == Kind::Animal) << what;
        EXPECT_EQ(f.m.currentlyHeldHatchable.Get() != nullptr, c.result && c.kind == Kind::Egg) << what;
        // Goes together with "HoverCheck" in the table: the creator rows in normal and build mode
        // expect both, the destruction row neither.
        EXPECT_EQ(f.m.interactedWithFellaCreator, c.kind == Kind::Creator && c.mode != Mode::Destruction) << what;
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Not a hatchable animal"), c.kind == Kind::Egg && !c.component)
            << what;
        // Over a worker the pointer reads as over something only outside the two edit modes.
        EXPECT_EQ(f.p.cursor->hoveringInteractible, !(c.kind == Kind::Guy && c.mode != Mode::Normal)) << what;
    }
}

// With a building in hand and placable set, SelectNGrab must return before it looks at what lies
// under the pointer: no call, no stored hover object, no cursor change. The second half clears
// placable alone and repeats the press, which shows that this flag makes the difference and not
// the building in hand.
TEST(ClickDispatch, APlacableBuildingOwnsThePointerAndNothingUnderItIsTouched) {
    ClickFarm f;
    SceneObject& hive = f.p.Thing("Building", {4, 3}, 6);
    f.p.Noted<NotingHive>(hive);
    f.p.Noted<NotingBuilding>(hive);
    BuildingData keg;
    keg.name = "Keg";
    f.m.buildingToPlace = &keg;
    f.m.placable = true;
    f.m.calls.clear();
    EXPECT_FALSE(f.Press());
    EXPECT_TRUE(f.m.calls.empty());
    EXPECT_FALSE(f.m.storedHoverOb);
    EXPECT_FALSE(f.p.cursor->hoveringInteractible);

    // Not placable here: the hive under the pointer shows its range, and hides once left.
    f.m.placable = false;
    EXPECT_FALSE(f.Press());
    EXPECT_EQ(Effects(f.m.calls), (CallLog{"HiveOverlay:on", "Interact"}));
    f.m.calls.clear();
    // Takes in the release left over from Press, so the next two calls run without a new press and
    // show hovering alone. Staying on the hive notes nothing, because it is already the stored
    // object; moving to cell (2, 2) hides the overlay and empties storedHoverOb.
    f.p.ApplyInput();
    f.m.SelectNGrab(Vec3(4.5f, 3.5f, 0.0f), {4, 3, 0}, kDt);
    EXPECT_TRUE(f.m.calls.empty()) << "the same collider";
    f.m.SelectNGrab(Vec3(2.5f, 2.5f, 0.0f), {2, 2, 0}, kDt);
    EXPECT_EQ(f.m.calls, (CallLog{"HiveOverlay:off"}));
    EXPECT_FALSE(f.m.storedHoverOb);
}

TEST(ClickDispatch, AFailureIsLoggedLetsGoOfTheCursorAndReturnsFalse) {
    // Throws from inside the click, at the point where the worker would react, to reach the error
    // path of SelectNGrab.
    struct ThrowingGuy : LittleGuy {
        void Squish() override { throw std::runtime_error("squash failed"); }
    };
    ClickFarm f;
    f.p.Thing("Guy", {4, 3}).AddComponent<ThrowingGuy>();
    // Set beforehand, as otherwise the final check would pass even if the error path never touched
    // the cursor.
    f.p.cursor->holdingInteractible = true;
    engine::LogCapture log;
    EXPECT_FALSE(f.Press());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SelectNGrab() : Error, (source:0) squash failed"));
    EXPECT_FALSE(f.p.cursor->holdingInteractible);
}

// A building lies under the pointer on purpose: if the click went past the move step, "Interact"
// would appear in the log.
TEST(ClickDispatch, ALiftedBuildingRunsTheMoveStepAndNothingElse) {
    ClickFarm f;
    f.Make(Kind::Plain, "Building", true);
    f.m.buildMove_IsMoving = true;
    // Both answers are tried, since SelectNGrab has to hand back the move step's own result and
    // not a fixed value.
    for (const bool answer : {false, true}) {
        f.m.moveStepResult = answer;
        f.m.calls.clear();
        EXPECT_EQ(f.Press(), answer);
        EXPECT_EQ(Effects(f.m.calls), (CallLog{"BuildMoveStep"}));
    }
}

namespace {

// A ripe crop of the game's wheat planted on a cell.
std::shared_ptr<Manager::FarmTileData> RipeWheat(PointerFarm& p, int x, int y) {
    const PlantData& wheat = CropFarm::PlantNamed("Plant_Wheat");
    auto cell = p.Cell(x, y);
    cell->isDirt = true;
    // The seed object is made before PlantSeed is called on the cell. Growing is then skipped by
    // setting growthAmount to the plant's full growth time and raising isHarvestable by hand, so
    // the crop is ripe without running any frames.
    p.m().CreateSeedObject(cell, &wheat, Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
    p.m().PlantSeed(cell->tilePos, cell);
    cell->growthAmount = wheat.growthTimeInSeconds;
    cell->isHarvestable = true;
    return cell;
}

}  // namespace

// Each held frame adds 1/60 of a second, so after frame 60 the hold stands at about 1.0 with the
// ring still showing, and the harvest comes on the frame after.
TEST(SickleHold, AHeldPressHarvestsARipeCropOnTheSixtyFirstFrame) {
    PointerFarm p;
    PointerManager& m = p.m();
    auto cell = RipeWheat(p, 3, 2);
    m.sickleTool = true;
    p.PointAt({3.5f, 2.5f});
    p.Step();
    m.calls.clear();
    InputScript::PressMouse(0);
    int frame = 0;
    // The limit of 100 frames ends the loop if no harvest ever comes, and the check on the frame
    // number then fails instead of the test hanging.
    while (m.Count("HarvestPlant") == 0 && frame < 100) {
        p.Step();
        ++frame;
        // Asked again after the step, because the harvesting frame already hides the ring and
        // resets the time, so the checks inside hold only for the frames before it.
        if (m.Count("HarvestPlant") == 0) {
            EXPECT_TRUE(m.clickHarvestHoldOb->activeSelf()) << frame;
            EXPECT_FLOAT_EQ(m.clickHarvestHoldImage->fillAmount(), std::min(1.0f, m.clickHoldHarvest)) << frame;
        }
    }
    EXPECT_EQ(frame, 61);
    // Harvested, judged again, the ring hidden; the press was used, so nothing went on to planting.
    const auto harvest = std::find(m.calls.begin(), m.calls.end(), "HarvestPlant:(3, 2)");
    ASSERT_NE(harvest, m.calls.end());
    EXPECT_EQ(*(harvest + 1), "CheckTile");
    EXPECT_FALSE(m.clickHarvestHoldOb->activeSelf());
    EXPECT_EQ(m.clickHoldHarvest, 0.0f);
    EXPECT_EQ(std::count(harvest, m.calls.end(), "AreaPlanting:(3, 2, 0)"), 0);
    EXPECT_FALSE(cell->isHarvestable);
    InputScript::ReleaseMouse(0);
    p.Step();
}

// Thirty held frames give 0.5 seconds. Five frames over another cell add nothing and hide the
// ring, and one frame back on the crop gives about 0.517. Only letting go of the button brings the
// time to zero.
TEST(SickleHold, MovingOffKeepsTheTimeAndAReleaseResetsIt) {
    PointerFarm p;
    PointerManager& m = p.m();
    RipeWheat(p, 3, 2);
    m.sickleTool = true;
    p.PointAt({3.5f, 2.5f});
    p.Step();
    InputScript::PressMouse(0);
    p.Step(30);
    const float held = m.clickHoldHarvest;
    EXPECT_NEAR(held, 30 * kDt, 1e-5f);
    p.PointAt({4.5f, 3.5f});
    p.Step(5);
    // Compared exactly and not with a tolerance: frames off the crop must leave the value
    // untouched.
    EXPECT_EQ(m.clickHoldHarvest, held);
    EXPECT_FALSE(m.clickHarvestHoldOb->activeSelf());
    p.PointAt({3.5f, 2.5f});
    p.Step();
    EXPECT_NEAR(m.clickHoldHarvest, held + kDt, 1e-6f) << "the way back goes on from there";
    InputScript::ReleaseMouse(0);
    p.Step();
    EXPECT_EQ(m.clickHoldHarvest, 0.0f);
    EXPECT_FALSE(m.clickHarvestHoldOb->activeSelf());
}

TEST(CourierEgg, TakingItSendsTheCourierAwayAndUsesThePressTheNextPressPutsItDownEvenOverTheInterface) {
    PointerFarm p;
    PointerManager& m = p.m();
    m.SetGoldCurrency(100);
    // With the axe in hand, a press on cell (1, 0) would normally buy it for 5 gold, as the
    // placement table shows. Gold staying at 100 therefore proves that the egg used up the press.
    m.axeTool = true;
    SceneObject& courier = p.scene().CreateObject("Courier");
    p.Noted<NotingCourier>(courier);
    SceneObject& egg = p.Thing("AnimalSpawner", {1, 0});
    egg.transform().SetParent(&courier.transform(), true);
    p.Noted<NotingEgg>(egg);
    m.eggPopup->SetActive(true);
    p.PointAt({1.5f, 0.5f});
    p.Step();
    ASSERT_TRUE(m.overPurchasable) << "a buyable cell under the egg";
    m.calls.clear();

    InputScript::PressMouse(0);
    p.Step();
    EXPECT_EQ(Effects(m.calls), (CallLog{"SendAwayDeliveryMan"}));
    EXPECT_EQ(m.GoldCurrency(), 100) << "the press took the egg and bought nothing";
    EXPECT_EQ(egg.transform().parent(), nullptr);
    EXPECT_TRUE(m.alreadyInteractedWithEgg);
    EXPECT_FALSE(m.eggPopup->activeSelf());
    EXPECT_TRUE(m.holdingAnimalOrGuy);
    // Letting go does not put the egg down: it follows the pointer on the next step and waits for
    // a new press. A carried animal differs, as it is dropped on the release.
    InputScript::ReleaseMouse(0);
    p.PointAt({3.2f, 2.8f});
    p.Step();
    // While carried, the egg sits 0.5 below the pointer, so a mousePos.y of 2.8 puts it at 2.3.
    // Placing it later drops this offset and uses mousePos itself.
    EXPECT_EQ(egg.transform().position(), Vec3(m.mousePos.x, m.mousePos.y - 0.5f, m.mousePos.z));

    m.mouseOverUI = true;  // kept: the pointer step does not run in this direct call
    InputScript::PressMouse(0);
    p.ApplyInput();
    m.calls.clear();
    EXPECT_TRUE(m.SelectNGrab(m.mousePos, {3, 2, 0}, kDt));
    EXPECT_EQ(Effects(m.calls), (CallLog{"PlaceEgg"}));
    EXPECT_EQ(egg.transform().position(), m.mousePos);
    EXPECT_EQ(egg.layer(), engine::Layers::NameToLayer("Default"));
    EXPECT_FALSE(m.currentlyHeldHatchable);
    EXPECT_FALSE(m.holdingAnimalOrGuy);
    InputScript::ReleaseMouse(0);
}

TEST(CarriedAnimal, HangsUnderThePointerSwingsAndGoesIntoTheCoopItIsDroppedOn) {
    PointerFarm p;
    PointerManager& m = p.m();
    SceneObject& hen = p.Thing("Animal", {4, 3});
    // The name matters here: it is looked for in "InteractWithHome:Hen" and in the warning logged
    // on the drop.
    hen.SetName("Hen");
    auto& animal = p.Noted<NotingAnimal>(hen);
    animal.spriteRenderer = engine::Ref<engine::SpriteRenderer>(hen.AddComponent<engine::SpriteRenderer>());
    SceneObject& coopOb = p.Thing("Building", {2, 3}, 6);
    auto& coop = p.Noted<NotingHome>(coopOb);
    p.PointAt({4.5f, 3.5f});
    p.Step();
    // The button stays down from here until the drop, and the frames in between are the carry.
    InputScript::PressMouse(0);
    p.Step();
    ASSERT_EQ(m.heldAnimal, &animal);
    EXPECT_EQ(animal.spriteRenderer->sortingLayerName(), "Hovering");

    // The first carried frame makes the spring; then the animal swings with the pointer's travel.
    p.PointAt({3.5f, 3.5f});
    p.Step();
    // The carried animal's position is set 1.25 above the pointer, so a pointer at y 3.5 puts it
    // at 4.75, with z fixed at 0.
    EXPECT_EQ(hen.transform().position(), Vec3(m.mousePos.x, m.mousePos.y + 1.25f, 0.0f));
    ASSERT_TRUE(m.mouseSpring);
    EXPECT_EQ(m.mouseSpring->stiffness, 90.0f);
    EXPECT_EQ(m.mouseSpring->damping, 5.25f);
    p.PointAt({2.5f, 3.5f});
    p.Step();
    EXPECT_GT(m.mouseSpring->currentValue, 0.0f) << "moving left swings it";
    // The spring's value is used directly as the animal's z angle, which is why the drop has to
    // set the rotation back to identity.
    EXPECT_NEAR(hen.transform().eulerAngles().z, m.mouseSpring->currentValue, 1e-3f);
    EXPECT_TRUE(p.cursor->holdingInteractible);
    EXPECT_TRUE(coop.hovered) << "the coop under the held animal shows open";
    EXPECT_EQ(m.hoveredHome, &coop);

    m.calls.clear();
    engine::LogCapture log;
    InputScript::ReleaseMouse(0);
    p.Step();
    // The order is part of the check: the coop's hover ends, the animal goes in, the pasture is
    // checked, and "Pickup" is noted a second time, now for the drop. Last comes the area drag at
    // the pointer's cell (2, 3).
    EXPECT_EQ(Effects(m.calls), (CallLog{"HomeHovered:off", "InteractWithHome:Hen",
                                         "CheckIfInPasture:" + engine::ToText(Vec2(m.mousePos.x, m.mousePos.y)),
                                         "Pickup", "AreaPlanting:(2, 3, 0)"}))
        << "dropped, the release goes on to the area drag";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "I dropped an animal, name: Hen"));
    EXPECT_EQ(animal.spriteRenderer->sortingLayerName(), "Default");
    EXPECT_EQ(hen.transform().rotation(), engine::Quaternion::identity());
    EXPECT_FALSE(m.heldAnimal);
    EXPECT_FALSE(m.hoveredHome);
    EXPECT_FALSE(m.holdingMouse);
    EXPECT_FALSE(m.holdingAnimalOrGuy);
    EXPECT_FALSE(p.cursor->holdingInteractible);
}

// The hen is destroyed while the button is still down, so no release arrives to end the carry; the
// following frames have to notice the lost object and clear the flags themselves.
TEST(CarriedAnimal, OneThatVanishesEndsTheCarryWithoutErrors) {
    PointerFarm p;
    PointerManager& m = p.m();
    SceneObject& hen = p.Thing("Animal", {4, 3});
    p.Noted<NotingAnimal>(hen);
    p.PointAt({4.5f, 3.5f});
    p.Step();
    InputScript::PressMouse(0);
    p.Step(3);
    ASSERT_TRUE(m.heldAnimal);
    engine::LogCapture log;
    engine::Destroy(hen);
    p.Step(3);
    EXPECT_FALSE(m.holdingMouse);
    EXPECT_FALSE(m.holdingAnimalOrGuy);
    EXPECT_FALSE(p.cursor->holdingInteractible);
    // Only entries of level Error fail the test; warnings or information logged on the way are
    // allowed.
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    InputScript::ReleaseMouse(0);
    p.Step();
}

TEST(BuildingPoke, SoundsFromTheBuildingBouncesItAndPlacesACreatorsPanels) {
    PointerFarm p;
    PointerManager& m = p.m();
    AudioManager& audio = *p.scene().FindFirst<AudioManager>();
    auto& source = audio.object().AddComponent<engine::AudioSource>();
    audio.sfxSource = engine::Ref<engine::AudioSource>(source);
    audio.buildingPlace = {engine::AudioClip::Create("place", 1.0f)};
    // The reference and its flag are static members of Manager and are set as a pair, after the
    // source and the clip are in place.
    Manager::audioManager = engine::Ref<AudioManager>(audio);
    Manager::audioManagerSet = true;

    m.InteractWithBuilding(nullptr, nullptr, 1.0f);
    EXPECT_EQ(source.oneShotCount(), 0) << "no building, no sound";

    SceneObject& ob = p.Thing("Building", {4, 3}, 6);
    auto& building = p.Noted<NotingBuilding>(ob);
    auto& creator = p.Noted<NotingCreator>(ob);
    m.calls.clear();
    // A null clip still gives a sound, and the next call shows that a given clip plays as well.
    // Each call adds exactly one shot, so the count goes from 0 to 1 to 2.
    m.InteractWithBuilding(&building, nullptr, 1.0f);
    EXPECT_EQ(source.oneShotCount(), 1);
    EXPECT_EQ(m.calls, (CallLog{"Interact"}));
    EXPECT_TRUE(creator.invertUI);
    m.InteractWithBuilding(&building, engine::AudioClip::Create("store", 1.0f), 0.5f);
    EXPECT_EQ(source.oneShotCount(), 2);
}

TEST(PlacementHandler, TheGatesBeforePurchasePlacingAndTheAreaDrag) {
    enum class Button { Press, Hold, Release };
    // The rows fill these fields by position, so a new field belongs at the end; put in the
    // middle, it would shift the values of every row.
    struct Case {
        const char* what;
        engine::Vec2i cell;
        Button button;
        bool axe = false;
        bool overUi = false;
        bool transparentUi = false;
        bool destruction = false;
        bool build = false;
        bool pergola = false;
        bool dragging = false;
        bool subArea = false;
        int goldAfter = 100;
        CallLog calls;
    };
    // A purchase shows as gold falling from 100 to 95 with "HarvestPlant" and "CheckTile", and the
    // rows after it change one condition at a time to close that gate. On soil, "down held" marks
    // a fresh press and "held" a button already down. Grass at (4, 3) places nothing but still
    // reaches the area drag, while sub-area drawing or a solid interface stops both.
    const Case cases[] = {
        {"the axe over a buyable cell buys it", {1, 0}, Button::Press, true, false, false, false, false, false, false,
         false, 95, {"HarvestPlant:(1, 0)", "CheckTile"}},
        {"held, too", {1, 0}, Button::Hold, true, false, false, false, false, false, false, false, 95,
         {"HarvestPlant:(1, 0)", "CheckTile"}},
        {"over a see-through interface too", {1, 0}, Button::Press, true, true, true, false, false, false, false,
         false, 95, {"HarvestPlant:(1, 0)", "CheckTile"}},
        {"not without the axe", {1, 0}, Button::Press, false, false, false, false, false, false, false, false, 100, {}},
        {"not over the interface", {1, 0}, Button::Press, true, true, false, false, false, false, false, false, 100, {}},
        {"not in destruction mode", {1, 0}, Button::Press, true, false, false, true, false, false, false, false, 100, {}},
        {"not while placing a pergola", {1, 0}, Button::Press, true, false, false, false, false, true, false, false, 100,
         {}},
        {"not during a drag", {1, 0}, Button::Press, true, false, false, false, false, false, true, false, 100, {}},
        {"soil takes a seed", {3, 2}, Button::Press, false, false, false, false, false, false, false, false, 100,
         {"PlacePlantOrBuilding:(3, 2, 0) down held", "AreaPlanting:(3, 2, 0)"}},
        {"nothing is placed in destruction mode", {3, 2}, Button::Press, false, false, false, true, false, false, false,
         false, 100, {"AreaPlanting:(3, 2, 0)"}},
        {"no area drag in build mode", {3, 2}, Button::Hold, false, false, false, false, true, false, false, false, 100,
         {"PlacePlantOrBuilding:(3, 2, 0) held"}},
        {"grass takes nothing", {4, 3}, Button::Press, false, false, false, false, false, false, false, false, 100,
         {"AreaPlanting:(4, 3, 0)"}},
        {"sub-area drawing stops everything", {3, 2}, Button::Press, false, false, false, false, false, false, false,
         true, 100, {}},
        {"over the interface nothing is placed", {3, 2}, Button::Press, false, true, false, false, false, false, false,
         false, 100, {}},
        {"a pergola press on owned land starts its drag", {4, 3}, Button::Press, false, false, false, false, false, true,
         false, false, 100, {"AP_SetMarkedArea"}},
    };
    for (const Case& c : cases) {
        PointerFarm p;
        PointerManager& m = p.m();
        m.SetGoldCurrency(100);
        m.axeTool = c.axe;
        m.destructionMode = c.destruction;
        m.buildMode = c.build;
        m.placingPergola = c.pergola;
        m.ap_startedDrag = c.dragging;
        m.hoveredData = p.Cell(c.cell.x, c.cell.y);
        // Judges the hovered cell, so hoveredData and the tool and mode flags must be set first;
        // otherwise the handler would work from the state of another cell or mode.
        m.CheckTile();
        m.subAreaDragMode = c.subArea;
        m.mouseOverUI = c.overUi;
        m.mouseOverTransparentUI = c.transparentUi;
        // Starts as true so that a fresh press can be seen to clear it. It stays true when the
        // button is merely held or when sub-area drawing stops the handler, but a press over the
        // interface clears it too.
        m.plantNullChecked = true;
        // For Hold, the press is taken in here and the second ApplyInput below brings nothing new,
        // so the button is down without counting as just pressed. For Press, the one ApplyInput
        // below makes it fresh.
        if (c.button != Button::Press) {
            InputScript::PressMouse(0);
            p.ApplyInput();
        }
        if (c.button == Button::Release) {
            InputScript::ReleaseMouse(0);
        } else if (c.button == Button::Press) {
            InputScript::PressMouse(0);
        }
        p.ApplyInput();
        m.calls.clear();
        const engine::Vec3i cell(c.cell.x, c.cell.y, 0);
        m.Update_BuildingSeedPlaceHandler(cell, Vec3(c.cell.x + 0.5f, c.cell.y + 0.5f, 0.0f), kDt);
        CallLog calls;
        // The land check is left out of the comparison so that the table lists only what the
        // handler went on to do.
        for (const auto& call : Effects(m.calls))
            if (call != "CheckPurchasableLand") calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(m.GoldCurrency(), c.goldAfter) << c.what;
        EXPECT_EQ(m.plantNullChecked, c.button != Button::Press || c.subArea) << c.what;
        // Picks out the row on owned land. The other pergola row has the axe in hand and is there
        // to show that nothing is bought.
        if (c.pergola && !c.axe) {
            EXPECT_TRUE(m.ap_startedDrag) << c.what;
            EXPECT_EQ(m.ap_startPos, cell) << c.what;
            EXPECT_EQ(m.ap_endPos, cell) << c.what;
        }
        if (c.dragging) {
            EXPECT_FALSE(m.ap_startedDrag) << c.what << ": the drag ends at the cell";
            EXPECT_TRUE(m.ap_waitingForConfirm) << c.what;
            EXPECT_EQ(m.ap_endPos, cell) << c.what;
        }
        // The next row gets a new farm, but the scripted mouse is not part of it, so the button is
        // let go here to start that row from an unpressed state.
        InputScript::ReleaseMouse(0);
        p.ApplyInput();
    }
}

TEST(PlacementHandler, ACellThatTakesNothingForgetsTheLastPlacedCellAndAReleaseEndsTheSeedHold) {
    PointerFarm p;
    PointerManager& m = p.m();
    m.hoveredData = p.Cell(4, 3);
    m.CheckTile();
    // Cell (3, 2) is remembered while the pointer is over (4, 3), and the flags are raised, so
    // that each reset below is a visible change.
    m.lastCheckedPos = {3, 2, 0};
    m.noExcess = true;
    m.seedRanOut = true;
    m.holdingDownSeedPlace = true;
    InputScript::PressMouse(0);
    p.ApplyInput();
    // With the button down, seedRanOut must survive the call; the next call sees the release and
    // clears it together with holdingDownSeedPlace.
    m.Update_BuildingSeedPlaceHandler({4, 3, 0}, {4.5f, 3.5f, 0.0f}, kDt);
    EXPECT_TRUE(m.seedRanOut) << "held on";
    InputScript::ReleaseMouse(0);
    p.ApplyInput();
    m.Update_BuildingSeedPlaceHandler({4, 3, 0}, {4.5f, 3.5f, 0.0f}, kDt);
    EXPECT_FALSE(m.seedRanOut);
    EXPECT_FALSE(m.holdingDownSeedPlace);
    m.Update_BuildingSeedPlaceHandler({4, 3, 0}, {4.5f, 3.5f, 0.0f}, kDt);
    EXPECT_EQ(m.lastCheckedPos, engine::Vec3i(-999, -999, 0));
    EXPECT_FALSE(m.noExcess);

    // A seed on soil: the stack's excess flag follows its amount.
    m.plantToPlant = std::make_shared<Manager::InventoryItem>(
        Manager::InventoryItem{&CropFarm::ItemById("wheat_seed"), 0, {}, {}});
    m.hoveredData = p.Cell(3, 2);
    m.CheckTile();
    // The stack in hand holds 0 seeds, so noExcess turns true again right after it was seen to be
    // false.
    m.Update_BuildingSeedPlaceHandler({3, 2, 0}, {3.5f, 2.5f, 0.0f}, kDt);
    EXPECT_TRUE(m.noExcess);
    // Off the farm tilemap nothing runs after the grab step.
    m.calls.clear();
    m.Update_BuildingSeedPlaceHandler({-4, 2, 0}, {-3.5f, 2.5f, 0.0f}, kDt);
    EXPECT_TRUE(Effects(m.calls).empty());
}
