// The selected-item box of the middle menu: its picture and title for what the hand holds, the
// count or price under it, its growth on a change and the settling back, the holders' bob, the
// title pop-up and the step buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Sprite.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "tests/game/farm/CropFarm.h"
#include "tests/game/farm/PointerFarm.h"

using engine::Color;
using engine::InputScript;
using engine::KeyCode;

namespace {

// One frame at sixty a second. The frame counts expected below, such as five frames of growth or
// 120 frames for two seconds, hold only for this value.
constexpr float kDt = 1.0f / 60.0f;

// Builds a stack with its last two members left at their defaults. The item may be null, as the
// linked stacks below use it. The stack keeps only a pointer to the item, so the item has to
// outlive it.
std::shared_ptr<Manager::InventoryItem> Stack(const Item* item, int amount) {
    return std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{item, amount, {}, {}});
}

// Sets just the fields these tests vary. The caller keeps the result in a local variable, because
// the manager is given its address and not a copy.
BuildingData Building(const std::string& name, SpecialBuildingType special, int cost, bool notPurchasable = false) {
    BuildingData d;
    // Both names get the same text, so a test cannot tell which of the two the title was taken
    // from.
    d.name = d.buildingName = name;
    d.specialBuildingType = special;
    d.cost = cost;
    d.notPurchasable = notPurchasable;
    d.sprite = engine::Sprite::Placeholder("Icon_" + name);
    return d;
}

// A seed outside the farm's own item list, with its display name used as its Id too. The cost is
// what the box shows once the stack is at zero.
Item Seed(const std::string& name, int cost) {
    Item item;
    item.Id = name;
    item.itemName = name;
    item.forPlanting = true;
    item.cost = cost;
    item.displaySprite = engine::Sprite::Placeholder("Icon_" + name);
    return item;
}

// Members are initialised in the order they are declared, and each reference is bound through the
// one before it: the farm, then its manager, then the two boxes. Reordering them would bind a
// reference to something not yet built.
struct BoxFarm {
    PointerFarm p;
    PointerManager& m = p.m();
    engine::Image& box = *m.cs_displayBox;
    engine::Image& twin = *m.cs_displayBoxDuplicate;
    // The empty hand shown and settled: the boxes at rest, the title pop-up over.
    BoxFarm() {
        // 200 frames are about 3.3 seconds, longer than the two seconds a title stays, so a test
        // starts with no timer or growth left over from the first display.
        for (int i = 0; i < 200; ++i) m.Update_ManageUISeedDisplay(kDt);
    }
    // Needs a Translator on the box's object, since the result is dereferenced without a check.
    Translator& Keys(engine::Image& b) { return *b.object().GetComponent<Translator>(); }
    float Scale(engine::Image& b) { return b.transform().localScale().x; }
    float Height(engine::Image& b) { return b.transform().localPosition().y; }
};

}  // namespace

// Every row gets a farm of its own, so the box always changes from the empty hand and no row
// depends on the one before.
TEST(SelectedItemBox, TheCountOrThePriceOfWhatTheHandHolds) {
    const BuildingData hive = Building("Beehive", SpecialBuildingType::Upgraded, 120);
    const BuildingData tap = Building("Tree Tap", SpecialBuildingType::TreeTap, 40, true);
    const BuildingData fence = Building("Wooden Fence", SpecialBuildingType::None, 3);
    const Item seed = Seed("Wheat Seed", 2);
    struct Case {
        const char* what;
        const BuildingData* building;
        int linkedStock;  // -1: no linked stack
        int seedAmount;   // -1: no seed held
        const char* text;
        bool costColour;  // else the highlight colour; "" keeps the colour
    };
    // A count is a bare number and a price carries the coin sprite tag. The purchasable special
    // building shows its price, 120, although five are in stock. The one that cannot be purchased
    // shows its count of 3 and turns to its price of 40 at none left. A seed turns to its price
    // only at exactly zero: -2 is still shown as a count. As -1 stands for no seed, the case below
    // zero has to use -2.
    const Case cases[] = {
        {"a purchasable special building", &hive, 5, -1, "120 <sprite=0>", true},
        {"a special building from the inventory", &tap, 3, -1, "3", true},
        {"a special building from the inventory, none left", &tap, 0, -1, "40 <sprite=0>", true},
        {"a plain building with its item in stock", &fence, 4, -1, "4", true},
        {"a plain building, no item", &fence, -1, -1, "3 <sprite=0>", true},
        {"a seed stack", nullptr, -1, 7, "7", false},
        {"a seed stack run below zero", nullptr, -1, -2, "-2", false},
        {"a seed stack at zero", nullptr, -1, 0, "2 <sprite=0>", true},
    };
    for (const Case& c : cases) {
        BoxFarm f;
        f.m.buildingToPlace = c.building;
        // A stock of 0 still makes a stack, while -1 gives none at all; the two are different
        // inputs. The stack has no item, so the expected price can only come from the building.
        f.m.buildingLinkedToInventorySlot = c.linkedStock >= 0 ? Stack(nullptr, c.linkedStock) : nullptr;
        f.m.plantToPlant = c.seedAmount != -1 || !c.building ? Stack(&seed, c.seedAmount) : nullptr;
        if (c.building) f.m.plantToPlant = nullptr;
        // One frame is enough: the text and its colour follow the hand at once, without waiting
        // for the box to grow.
        f.m.Update_ManageUISeedDisplay(kDt);
        for (const auto& t : {f.m.mm_countOrCostText, f.m.mm_countOrCostTextShadow, f.m.mm_countOrCostTextDuplicate})
            EXPECT_EQ(t->text(), c.text) << c.what;
        EXPECT_EQ(f.m.mm_countOrCostText->color(), c.costColour ? f.m.ui_costColor : f.m.ui_highlightedColor) << c.what;
    }
    // An empty hand: no text, the colour left as it was.
    BoxFarm f;
    // A colour chosen only to be recognised, so that any write by the update would show.
    f.m.mm_countOrCostText->SetColor(Color(0.2f, 0.3f, 0.4f, 1.0f));
    f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_EQ(f.m.mm_countOrCostText->text(), "");
    EXPECT_EQ(f.m.mm_countOrCostText->color(), Color(0.2f, 0.3f, 0.4f, 1.0f));
}

TEST(SelectedItemBox, TitleKeysComeFromTheSharedBuilders) {
    struct Case {
        const char* name;
        bool building;
        const char* base;
        const char* second;
    };
    // Buildings lose spaces, underscores and digits: "Tree_Tap 2" becomes treetap. Items keep
    // theirs, so "Rose_2 Seed" gives item.rose_2. The kind of plant moves to a second key,
    // label.seed or label.sapling. A plural keeps its s on the first part, which is why "Wheat
    // Seeds" gives item.wheats.
    const Case cases[] = {
        {"Tree_Tap 2", true, "building.treetap.title", ""},
        {"Big Sprinkler", true, "building.bigsprinkler.title", ""},
        {"Oak Sapling", false, "item.oak", "label.sapling"},
        {"Wheat Seeds", false, "item.wheats", "label.seed"},
        {"Rose_2 Seed", false, "item.rose_2", "label.seed"},
    };
    for (const Case& c : cases) {
        BoxFarm f;
        const BuildingData building = Building(c.name, SpecialBuildingType::None, 1);
        const Item seed = Seed(c.name, 1);
        if (c.building) {
            f.m.buildingToPlace = &building;
        } else {
            f.m.plantToPlant = Stack(&seed, 1);
        }
        f.m.Update_ManageUISeedDisplay(kDt);
        // The box and its duplicate are written separately, so both are checked for the keys and
        // the picture.
        for (engine::Image* b : {&f.box, &f.twin}) {
            EXPECT_EQ(f.Keys(*b).storeBaseKey, c.base) << c.name;
            EXPECT_EQ(f.Keys(*b).partTwoKey, c.second) << c.name;
            EXPECT_EQ(b->sprite(), c.building ? building.sprite : seed.displaySprite) << c.name;
        }
        EXPECT_FALSE(f.m.cs_Empty) << c.name;
    }
}

TEST(SelectedItemBox, AChangeShowsTheTitleGrowsTheBoxesAndTheTitleGoesAfterTwoSeconds) {
    BoxFarm f;
    // An item of the farm itself, because this test also checks the finished title and not only
    // its keys.
    f.m.plantToPlant = Stack(&CropFarm::ItemById("wheat_seed"), 3);
    f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_EQ(f.m.cs_stringText, "Wheat Seed");
    EXPECT_EQ(f.m.cs_DisplayHover->hoverText, "Wheat Seed");
    EXPECT_EQ(f.m.cs_DisplayHoverDuplicate->hoverText, "Wheat Seed");
    EXPECT_EQ(f.m.dp_currentDescription, "Wheat Seed");
    EXPECT_TRUE(f.m.dp_descriptionPopupActive);
    EXPECT_FALSE(f.m.dp_set);
    EXPECT_EQ(f.m.dp_InWorldPos, f.m.cs_HolderOb->position());

    // Growing: 1/0.35 a second to 1.2 and 75/0.35 units a second to height 15, then settled.
    int frames = 1;
    // The count starts at one because the update that noticed the change already grew the boxes.
    // The limit of 20 makes a box that never settles fail the test instead of hanging it.
    while (f.m.cs_spriteChanged && frames < 20) {
        f.m.Update_ManageUISeedDisplay(kDt);
        ++frames;
    }
    // Scale decides the length: 0.2 at about 0.048 a frame takes 4.2 frames, so five. The height,
    // from 2 to 15 at about 3.57 a frame, is there after four. Both stop exactly on their targets,
    // hence the exact comparisons below.
    EXPECT_EQ(frames, 5);
    for (engine::Image* b : {&f.box, &f.twin}) {
        EXPECT_EQ(f.Scale(*b), 1.2f);
        EXPECT_EQ(f.Height(*b), 15.0f);
    }
    // 0.15 s later it shrinks at 5 a second and sinks by (dt * 50)^4 a frame.
    for (int i = 0; i < 9; ++i) f.m.Update_ManageUISeedDisplay(kDt);
    // Nine frames are 0.15 seconds and the wait still holds; the tenth is the first to shrink.
    EXPECT_EQ(f.Scale(f.box), 1.2f) << "still waiting";
    f.m.Update_ManageUISeedDisplay(kDt);
    // One frame takes off 5/60, about 0.083, leaving about 1.117. The height loses (50/60) to the
    // fourth power, about 0.48, so it sinks over many more frames than the scale needs.
    EXPECT_FLOAT_EQ(f.Scale(f.box), 1.2f - 5.0f * kDt);
    EXPECT_FLOAT_EQ(f.Height(f.box), 15.0f - std::pow(kDt * 50.0f, 4.0f));
    // With the 15 frames already run this makes 135, or 2.25 seconds since the change: past the
    // title's time and long enough for both boxes to come to rest.
    for (int i = 0; i < 120; ++i) f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_EQ(f.Scale(f.twin), 1.0f);
    EXPECT_EQ(f.Height(f.twin), 2.0f);
    EXPECT_FALSE(f.m.dp_descriptionPopupActive) << "two seconds are over";
    EXPECT_FALSE(f.m.cs_StartPopupTime);

    // A description another control showed meanwhile stays.
    f.m.plantToPlant = Stack(&CropFarm::ItemById("barley_seed"), 3);
    f.m.Update_ManageUISeedDisplay(kDt);
    // Set after the change has shown its own title. When the time runs out the text no longer
    // matches, so the pop-up must stay open while the timer still ends.
    f.m.dp_currentDescription = "Something else";
    for (int i = 0; i < 121; ++i) f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_TRUE(f.m.dp_descriptionPopupActive);
    EXPECT_FALSE(f.m.cs_StartPopupTime);
}

TEST(SelectedItemBox, AnEmptyHandShowsTheEmptyPictureAndTheHoldersRestInsteadOfBobbing) {
    BoxFarm f;
    f.m.plantToPlant = Stack(&CropFarm::ItemById("wheat_seed"), 3);
    f.m.Update_ManageUISeedDisplay(kDt);
    // Computed from the time as the update left it, so it matches the height set in that same
    // frame. The bob moves at most one unit up or down.
    const float bob = std::sin(f.m.cs_SineTime * 2.2f);
    EXPECT_FLOAT_EQ(f.m.cs_displayHolder->localPosition().y, bob);
    EXPECT_EQ(f.m.cs_displayHolder.Get(), f.box.transform().parent()) << "looked up as the box's parent";

    f.m.plantToPlant = nullptr;
    // A height set by hand gives a known start, whatever point the bob had reached.
    f.m.cs_displayHolder->SetLocalPosition({0.0f, 0.5f, 0.0f});
    f.m.Update_ManageUISeedDisplay(0.01f);
    EXPECT_EQ(f.box.sprite(), f.m.cs_EmptyDisplaySprite);
    EXPECT_TRUE(f.m.cs_Empty);
    EXPECT_EQ(f.Keys(f.box).storeBaseKey, "item.empty");
    EXPECT_EQ(f.m.cs_stringText, "Empty hand");
    // The holder goes from 0.5 to 0.39 in a frame of 0.01 seconds: it returns to rest gradually
    // and does not jump there.
    EXPECT_FLOAT_EQ(f.m.cs_displayHolder->localPosition().y, 0.5f - 0.11f);
}

TEST(SelectedItemBox, AHeldKeyKeepsItsButtonPressedAndAPointerPressLetsGoOffTheButton) {
    BoxFarm f;
    engine::Image& next = *f.m.cs_EButton;
    InputScript::Press(KeyCode::E);
    // The scripted key has to be applied before the display update, which reads the input state of
    // the current frame.
    f.p.ApplyInput();
    f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_TRUE(f.m.cs_EPressed);
    EXPECT_EQ(next.color(), f.m.ui_baseColor_Dark);
    // Pressed, the button sits at -3 in the dark colour; let go, it returns to 1 in the base
    // colour.
    EXPECT_EQ(next.transform().localPosition().y, -3.0f);
    InputScript::Release(KeyCode::E);
    f.p.ApplyInput();
    f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_FALSE(f.m.cs_EPressed);
    EXPECT_EQ(next.color(), f.m.ui_baseColor);
    EXPECT_EQ(next.transform().localPosition().y, 1.0f);

    // Pressed by the pointer: it stays down while hovered with the button held.
    f.m.CS_QPress();
    f.m.cs_QHover->hovered = true;
    InputScript::PressMouse(0);
    f.p.ApplyInput();
    f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_TRUE(f.m.cs_QPressed);
    // The mouse button is still held here, so leaving the button is by itself enough to let it go.
    f.m.cs_QHover->hovered = false;
    f.m.Update_ManageUISeedDisplay(kDt);
    EXPECT_FALSE(f.m.cs_QPressed);
    InputScript::ReleaseMouse(0);
    f.p.ApplyInput();
}
