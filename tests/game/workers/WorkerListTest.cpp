// The worker list: rows, tabs, the focus boxes and master toggles, the name field and icon, the
// floating label and the side buttons' slide.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/workers/LittleGuySlotHandler.h"
#include "tests/game/workers/ListFarm.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {


// The result is dereferenced without a check, so this is meant for interface objects, which have a
// rect.
RectTransform& RectOf(SceneObject& ob) { return *RectTransform::AsRectTransform(ob.transform()); }
// Rows hang from the top of the list, so a lower row has a more negative y.
float RowY(Manager& m, std::size_t i) { return RectOf(Row(m, i)).anchoredPosition().y; }

SceneObject& Tab(Manager& m, GuyType type) {
    for (const Manager::LittleGuyTab& t : m.lgh_guyTabs)
        if (t.type == type) return *t.tabRef;
    // A missing tab throws, which fails the test at that point rather than letting it go on with a
    // wrong object.
    throw std::runtime_error("no tab");
}
// Invokes the click event directly, with no pointer or hit test involved. The button may sit on
// the object itself or on a child.
void Click(SceneObject& ob) { ob.GetComponentInChildren<engine::Button>(true)->onClick.Invoke(); }
void Click(engine::Component& c) { Click(c.object()); }

// The shown focus boxes of a row: (label picture, ticked).
std::vector<std::pair<engine::SpritePtr, bool>> Boxes(Manager& m, std::size_t i) {
    std::vector<std::pair<engine::SpritePtr, bool>> shown;
    // The slots are read in the handler's order, which is the order a player sees in the row.
    for (const auto& ref : Row(m, i).GetComponent<LittleGuySlotHandler>()->focusButtons) {
        // The button's parent holds both the box and its label picture, and it is this parent that
        // gets hidden when a slot is not used.
        SceneObject& group = ref->object().transform().parent()->object();
        if (!group.activeSelf()) continue;
        const auto* box = ref->object().GetComponent<engine::Image>();
        // The label picture tells which ability the slot stands for. The tick is read from the
        // box's sprite: entry 1 is the ticked one, entry 0 the empty one.
        shown.emplace_back(group.FindChild("Image")->GetComponent<engine::Image>()->sprite(),
                           box->sprite() == m.focusButtonCheckBoxes[1]);
    }
    return shown;
}

std::string HoverOf(const engine::Ref<engine::Image>& toggle) { return toggle->object().GetComponent<ButtonHover>()->hoverText; }

}  // namespace

TEST(WorkerList, RowsStandAtTheirPlaceAndTheScrollRangeFollowsTheLastRowPlaced) {
    BrainFarm b;
    Manager& m = b.m();
    struct Case {
        int index;
        float y;
        float top;
    };
    // Rows are 200 apart starting at -317, so place 3 is at -317 - 600 = -917. The first four
    // places fit without more scrolling; each place after that adds 200 to the top of the range,
    // so place 9 gives 317 + 6 * 200 = 1517.
    const Case cases[] = {{0, -317.0f, 317.0f}, {3, -917.0f, 317.0f}, {4, -1117.0f, 517.0f}, {9, -2117.0f, 1517.0f}};
    RectTransform& row = RectOf(Row(m, 0));
    // The same row is moved each time, which shows that the range depends on the place passed in
    // and not on how many rows exist.
    for (const Case& c : cases) {
        m.SortLittleGuySlots(&row, c.index);
        EXPECT_EQ(row.anchoredPosition(), Vec2(531.0f, c.y)) << c.index;
        EXPECT_EQ(m.littleGuyMenuScrollbar.minHeight, 0.0f) << c.index;
        EXPECT_EQ(m.littleGuyMenuScrollbar.maxHeight, c.top) << c.index;
    }
    EXPECT_EQ(m.littleGuyMenuScrollbar.scrollbar, m.littleGuyMenuScrollSet);
}

TEST(WorkerList, TabsShareTheBarAndStayBetweenTheirNarrowestAndWidest) {
    struct Case {
        int tabs;
        float width;
        float first;
        float step;
    };
    // The bar of 1000 is split evenly and each tab sits in the middle of its share. Four tabs get
    // 250 each: the first centre is -500 + 125 = -375 and the width is 250 less a gap of 20. One
    // tab would be 980 wide and is held at 300. Twenty tabs would be 30 wide and are held at 60,
    // so they overlap.
    const Case cases[] = {{1, 300.0f, 0.0f, 0.0f}, {4, 230.0f, -375.0f, 250.0f}, {20, 60.0f, -475.0f, 50.0f}};
    for (const Case& c : cases) {
        BrainFarm b;
        Manager& m = b.m();
        // The expected widths and positions hold only for a bar of this width.
        ASSERT_EQ(m.lgh_tabBar->rect().width, 1000.0f);
        while (static_cast<int>(m.lgh_guyTabs.size()) < c.tabs) {
            SceneObject& extra = b.scene().Instantiate(m.lgh_tabWithin, &m.lgh_tabBar->object());
            // The kind repeats on purpose: the layout goes by the number of entries in the list,
            // not by what they stand for.
            m.lgh_guyTabs.push_back({engine::Ref<SceneObject>(extra), GuyType::Wheat});
        }
        m.LGH_SortTab();
        for (int i = 0; i < c.tabs; ++i) {
            RectTransform& tab = RectOf(*m.lgh_guyTabs[static_cast<std::size_t>(i)].tabRef);
            EXPECT_FLOAT_EQ(tab.rect().width, c.width) << c.tabs << " tabs, tab " << i;
            EXPECT_FLOAT_EQ(tab.rect().height, 72.0f) << c.tabs << " tabs, tab " << i;
            EXPECT_FLOAT_EQ(tab.anchoredPosition().x, c.first + c.step * static_cast<float>(i)) << c.tabs << " tabs, tab " << i;
        }
    }
}

TEST(WorkerList, KindsGetOneTabEachAndATabShowsOnlyItsRowsAndFocusesOnlyItsWorkers) {
    BrainFarm b;
    Manager& m = b.m();
    m.Brain_Create();
    LittleGuy& starter = b.guy();
    LittleGuy& second = Hire(b, GuyType::Starter, "Sam");
    LittleGuy& wheatA = Hire(b, GuyType::Wheat, "Wil", 2, 3);
    LittleGuy& wheatB = Hire(b, GuyType::Wheat, "Wes", 4, 3);
    LittleGuy& kale = Hire(b, GuyType::Kale, "Kit");
    const std::vector<LittleGuy*> all = {&starter, &second, &wheatA, &wheatB, &kale};

    // Rows in creation order; no tab for Starter; the count.
    ASSERT_EQ(m.littleGuySlots.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(m.littleGuySlots[i].guyRef.Get(), all[i]) << i;
        EXPECT_EQ(RowY(m, i), -317.0f - 200.0f * static_cast<float>(i)) << i;
    }
    std::vector<GuyType> kinds;
    for (const auto& t : m.lgh_guyTabs) kinds.push_back(t.type);
    // Undefined is the tab for all workers and comes first. The others follow in the order their
    // kinds were first hired, and the second Wheat worker adds none.
    EXPECT_EQ(kinds, (std::vector<GuyType>{GuyType::Undefined, GuyType::Wheat, GuyType::Kale}));
    m.LGH_SetupTab(GuyType::Wheat, wheatB);
    EXPECT_EQ(m.lgh_guyTabs.size(), 3u) << "a second tab for the same kind";
    EXPECT_EQ(m.lgh_guyAmountText->text(), "5");

    // The Wheat tab: its two rows at places 0 and 1, in its colours.
    Click(Tab(m, GuyType::Wheat));
    EXPECT_EQ(m.lgh_currentSortGuyType, GuyType::Wheat);
    // Rows are hidden, not removed, so a row keeps its index in littleGuySlots whichever tab is
    // open.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(Row(m, i).activeSelf(), all[i]->type == GuyType::Wheat) << i;
    // Indexes 2 and 3 are the Wheat rows. They move up to places 0 and 1, leaving no gaps for the
    // hidden rows above them.
    EXPECT_EQ(RowY(m, 2), -317.0f);
    EXPECT_EQ(RowY(m, 3), -517.0f);
    // The range follows the two visible rows, which fit, and not the five that exist.
    EXPECT_EQ(m.littleGuyMenuScrollbar.maxHeight, 317.0f);
    for (const auto& t : m.lgh_guyTabs) {
        const bool selected = t.type == GuyType::Wheat;
        EXPECT_EQ(t.tabRef->GetComponent<engine::Image>()->color(), selected ? m.selectedTabColor : m.unselectedTabColor);
        EXPECT_EQ(t.tabRef->FindChild("LabelText")->GetComponent<engine::RichText>()->color(),
                  selected ? m.ui_shadowColor : engine::Color(1, 1, 1, 1));
    }
    // The hover text names the kind of the open tab, so a player can see whom the toggle will
    // change.
    EXPECT_EQ(HoverOf(m.lgh_guyfocusCarry), "Set Wheat Focus Carry");

    // Its carry toggle: both Wheat workers and no other; their rows' carry boxes ticked.
    Click(*m.lgh_guyfocusCarry);
    for (const LittleGuy* g : all) EXPECT_EQ(g->focus_Carry, g->type == GuyType::Wheat) << g->playerSetName;
    // Carrying is the first box of a row, so the front entry is the one to read.
    EXPECT_TRUE(Boxes(m, 2).front().second);
    EXPECT_FALSE(Boxes(m, 0).front().second);
    // All workers: carry reads unticked; a worker made now shows under it.
    Click(Tab(m, GuyType::Undefined));
    // The flag is worked out again for the new tab: three of the five workers do not have carry
    // on, so it reads off even though it was just switched on under Wheat.
    EXPECT_FALSE(m.lgh_focusCarry);
    EXPECT_EQ(m.lgh_guyfocusCarry->sprite(), m.focusButtonCheckBoxes[0]);
    EXPECT_EQ(HoverOf(m.lgh_guyfocusWater), "Set All Focus Water");
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(Row(m, i).activeSelf()) << i;

    // A dry crop and a dropped item waiting: the carry-focused Wheat worker carries.
    b.Blank();
    b.DryCrop(3, 2);
    b.Drop("wheat", 2.5f, 2.5f);
    // Both jobs are open to the worker, watering the crop and carrying the item, so the choice
    // shows that the focus set through the list reaches the brain.
    m.Brain_Decide();
    ASSERT_TRUE(m.Checks(wheatA));
    EXPECT_EQ(wheatA.GetTask(), TasksToAccomplish::Carry);
}

TEST(WorkerList, AWorkerMadeLaterShowsOnlyUnderAllWorkersOrItsOwnTab) {
    struct Case {
        GuyType shown;
        bool visible;
    };
    const Case cases[] = {{GuyType::Undefined, true}, {GuyType::Kale, true}, {GuyType::Wheat, false}};
    for (const Case& c : cases) {
        BrainFarm b;
        Manager& m = b.m();
        Hire(b, GuyType::Wheat, "Wil");
        // The Kale tab is made before any Kale worker exists, so it can be opened while empty. The
        // worker passed along is the Starter, as no Kale one is there yet.
        m.LGH_SetupTab(GuyType::Kale, b.guy());
        m.LGH_SortLittleGuys(static_cast<int>(c.shown));
        Hire(b, GuyType::Kale, "Kit");
        EXPECT_EQ(m.littleGuySlots.back().slotRef->activeSelf(), c.visible) << GuyTypeName(c.shown);
        // Hiring must not switch the list to another tab, whatever the new worker's kind.
        EXPECT_EQ(m.lgh_currentSortGuyType, c.shown);
    }
}

TEST(WorkerList, MasterTogglesReadTheAndOfTheShownWorkers) {
    struct Case {
        const char* what;
        GuyType tab;
        std::vector<std::array<bool, 4>> focus;  // per hired worker: carry, harvest, plant, water
        std::array<bool, 4> expected;
    };
    const Case cases[] = {
        {"all on", GuyType::Wheat, {{true, true, true, true}, {true, true, true, true}}, {true, true, true, true}},
        {"one off", GuyType::Wheat, {{true, true, true, true}, {true, false, true, true}}, {true, false, true, true}},
        {"no workers of the tab", GuyType::Kale, {{false, false, false, false}}, {true, true, true, true}},
        {"all workers across kinds", GuyType::Undefined, {{true, true, false, true}, {true, false, true, true}},
         {true, false, false, true}},
    };
    for (const Case& c : cases) {
        BrainFarm b;
        Manager& m = b.m();
        // The scene's Starter counts under all workers: carry, harvest and water on.
        b.guy().focus_Carry = b.guy().focus_Harvest = b.guy().focus_Water = true;
        for (const auto& f : c.focus) {
            // Only Wheat workers are hired. That leaves the Kale case with nobody to look at, and
            // an AND over nobody is true for all four.
            LittleGuy& g = Hire(b, GuyType::Wheat, "W");
            g.focus_Carry = f[0];
            g.focus_Harvest = f[1];
            g.focus_Plant = f[2];
            g.focus_Water = f[3];
        }
        // The order is carry, harvest, plant, water. In the last case harvest is on for the
        // Starter and the first hire but off for the second, so the result is off.
        EXPECT_EQ(m.LGH_CheckButtonStuff(c.tab), c.expected) << c.what;
        // The call does more than return the values: it also stores the flags and changes the
        // pictures of the toggles, which the next two checks sample.
        EXPECT_EQ(m.lgh_focusHarvest, c.expected[1]) << c.what;
        EXPECT_EQ(m.lgh_guyfocusPlant->sprite(), m.focusButtonCheckBoxes[c.expected[2] ? 1 : 0]) << c.what;
    }
}

TEST(WorkerList, ATickedMasterToggleClearsTheTabAndOnAnEmptyTabFlipsOnlyItsFlag) {
    BrainFarm b;
    Manager& m = b.m();
    LittleGuy& a = Hire(b, GuyType::Wheat, "A");
    LittleGuy& c = Hire(b, GuyType::Wheat, "C");
    a.focus_Water = c.focus_Water = true;
    // The Starter's water is off, yet the Wheat tab must still read ticked, since it looks at its
    // own workers alone.
    b.guy().focus_Water = false;
    m.LGH_SortLittleGuys(static_cast<int>(GuyType::Wheat));
    ASSERT_TRUE(m.lgh_focusWater);
    // Ticked means that everyone shown has the focus, so this click takes it away from both.
    m.LGH_FocusWater();
    EXPECT_FALSE(a.focus_Water);
    EXPECT_FALSE(c.focus_Water);
    EXPECT_FALSE(m.lgh_focusWater);
    // Under all workers, with one worker off, it turns water on for everyone.
    m.LGH_SortLittleGuys(0);
    a.focus_Water = true;
    // The focus was written straight to the worker, so the flags are brought up to date before the
    // click that depends on them. Two workers are off, so the toggle reads unticked.
    m.LGH_CheckButtonStuff(GuyType::Undefined);
    m.LGH_FocusWater();
    for (const auto& g : m.littleGuys) EXPECT_TRUE(g->focus_Water) << g->playerSetName;

    // Kale gets a tab but no worker, which is the case where an unticked click has nobody to act
    // on.
    m.LGH_SetupTab(GuyType::Kale, a);
    m.LGH_SortLittleGuys(static_cast<int>(GuyType::Kale));
    ASSERT_TRUE(m.lgh_focusPlant) << "an empty tab reads ticked";
    m.LGH_FocusPlant();
    EXPECT_FALSE(m.lgh_focusPlant);
    // The flag changed without touching the workers of the other tabs.
    for (const auto& g : m.littleGuys) EXPECT_FALSE(g->focus_Plant) << g->playerSetName;
}

TEST(WorkerList, ARowShowsOneBoxPerAbilityInItsOrderAndABoxTogglesItsFocus) {
    BrainFarm b;
    Manager& m = b.m();
    // The labels are stored as water, plant, carry, harvest (0 to 3), while a row shows carry,
    // harvest, plant, water. The expected lists therefore read 2, 3, 1, 0.
    const auto& label = m.focusButtonLabels;
    b.guy().focus_Plant = true;
    // Writing a focus field does not redraw the row, so the boxes are refreshed by hand after each
    // change made here.
    m.CheckLittleGuySlotButtons();
    EXPECT_EQ(Boxes(m, 0), (std::vector<std::pair<engine::SpritePtr, bool>>{
                               {label[2], false}, {label[3], false}, {label[1], true}, {label[0], false}}));
    // A worker without planting shows three boxes, the last one hidden.
    LittleGuy& g = Hire(b, GuyType::Wheat, "Wil");
    g.able_Plant = false;
    g.focus_Water = true;
    m.CheckLittleGuySlotButtons();
    // Without planting, water moves up into the third slot. A slot's position therefore does not
    // tell its ability, and the handler has to know which one it currently holds.
    EXPECT_EQ(Boxes(m, 1), (std::vector<std::pair<engine::SpritePtr, bool>>{{label[2], false}, {label[3], false}, {label[0], true}}));

    // A click on the carry box: the focus flips, its box and the master toggle follow.
    auto& handler = *Row(m, 1).GetComponent<LittleGuySlotHandler>();
    EXPECT_EQ(handler.focusButtons[0]->object().GetComponent<ButtonHover>()->hoverText, "Focus Carrying");
    EXPECT_EQ(handler.littleGuyRef.Get(), &g);
    // Carry is on for the other worker first, so this click makes it on for everybody and the
    // master toggle has to turn ticked.
    b.guy().focus_Carry = true;
    handler.focusButtons[0]->onClick.Invoke();
    EXPECT_TRUE(g.focus_Carry);
    EXPECT_TRUE(Boxes(m, 1).front().second);
    EXPECT_TRUE(m.lgh_focusCarry);
}

TEST(WorkerList, TheRowRenamesTheWorkerFollowsItAndShowsItsAction) {
    BrainFarm b;
    Manager& m = b.m();
    LittleGuy& g = Hire(b, GuyType::Wheat, "Wil");
    SceneObject& row = Row(m, 1);
    auto& field = *row.FindChild("Background/NameField")->GetComponent<engine::InputField>();
    EXPECT_EQ(field.text(), "Wil");
    // Selecting the field holds the game's keys until the edit ends.
    field.onSelect.Invoke(field.text());
    EXPECT_TRUE(m.InputDisabled());
    // The name is taken over while typing, before the edit ends. The text holds a size tag to show
    // that it is stored as typed.
    field.SetText("Bo<size=90>");
    EXPECT_EQ(g.playerSetName, "Bo<size=90>");
    EXPECT_EQ(g.buthover->hoverText, "Follow Bo<size=90>");
    // Plain text keeps a tag in a name from changing how the hover text is drawn.
    EXPECT_TRUE(g.buthover->plainText);
    field.onEndEdit.Invoke(field.text());
    EXPECT_FALSE(m.InputDisabled());
    // The label shows the name as typed.
    ASSERT_TRUE(g.highlightObject.obj);
    EXPECT_FALSE(g.highlightObject.obj->activeSelf());
    // The label hangs on the world-space canvas, not under the worker, so it does not go along
    // with the worker by parenting.
    EXPECT_EQ(g.highlightObject.obj->transform().parent(), &m.worldSpaceCanvas->transform());
    // With rich text off the tag appears as characters instead of resizing the label.
    EXPECT_FALSE(g.highlightObject.nameText->richText());

    // The icon: the worker's picture in its colour; a click has the camera follow it.
    SceneObject& icon = *row.FindChild("Background/Image");
    EXPECT_EQ(icon.GetComponent<engine::Image>()->color(), g.spriteRenderer->color());
    // The row's icon and the worker share one hover object, which is how a rename reaches the text
    // of the icon.
    EXPECT_EQ(icon.GetComponent<ButtonHover>(), g.buthover.Get());
    Click(icon);
    EXPECT_EQ(m.cameraFollowOb.Get(), &g.transform());

    // The kind and the action, translated.
    b.Step(3);
    EXPECT_EQ(row.FindChild("Background/TypeText")->GetComponent<engine::RichText>()->text(), "Kind: Wheat");
    g.taskToAccomplish = TasksToAccomplish::Water;
    // The task was set directly, so the row's action text is refreshed by this call.
    g.SetCurrentTask();
    EXPECT_EQ(g.actionTextRef->text(), "Task: Watering");
    // The worker holds a reference to the text in its own row and writes there itself.
    EXPECT_EQ(g.actionTextRef.Get(), row.FindChild("Background/ActionText")->GetComponent<engine::RichText>());
}

TEST(WorkerTabSlide, ARowsSideButtonsPeekInsideTheBandAndHideOutsideItOnlyWhileTheListIsOpen) {
    struct Case {
        float scroll;    // the rows' local height
        bool open;
        float expected;  // the first side button's x after one frame, from 96
    };
    // The button's height is the scroll value minus 277. At -277 and -1014 it is inside the band
    // and moves 7.692308 to the left in one frame; at -275 and -1015 it is outside and stays at
    // 96. In the last case it is inside, but the closed list keeps it still.
    const Case cases[] = {
        // The hat button stands 40 over its row's middle: at -277 for the first row.
        {0.0f, true, 96.0f - 7.692308f},
        {2.0f, true, 96.0f},     // at -275: outside
        {-738.0f, true, 96.0f},  // at -1015: outside
        {-737.0f, true, 96.0f - 7.692308f},
        {0.0f, false, 96.0f},
    };
    for (const Case& c : cases) {
        // A new farm for each case, so no slide carries over from the one before.
        BrainFarm b;
        Manager& m = b.m();
        m.openLittleGuyMenu = c.open;
        m.littleGuyMenuScrollable->SetLocalPosition(engine::Vec3(0.0f, c.scroll, 0.0f));
        RectTransform& side = *m.littleGuyTabButtonsList.front();
        side.SetAnchoredPosition(Vec2(96.0f, side.anchoredPosition().y));
        // Called directly instead of stepping the farm, so exactly one frame of sliding is
        // measured.
        m.Update_WorkerTabSlide();
        EXPECT_FLOAT_EQ(side.anchoredPosition().x, c.expected) << c.scroll << (c.open ? " open" : " closed");
    }
    // Out of the band it slides 25 a frame and lands on 96.
    BrainFarm b;
    Manager& m = b.m();
    m.openLittleGuyMenu = true;
    // 42 - 277 puts the button at -235, above the band, so it has to go back to its resting place.
    m.littleGuyMenuScrollable->SetLocalPosition(engine::Vec3(0.0f, 42.0f, 0.0f));
    RectTransform& side = *m.littleGuyTabButtonsList.front();
    side.SetAnchoredPosition(Vec2(34.99719f, 40.0f));
    // Two full moves of 25 reach 84.99719. A third would give 109.99719, past the resting place,
    // so it stops at exactly 96.
    for (const float x : {59.99719f, 84.99719f, 96.0f}) {
        m.Update_WorkerTabSlide();
        EXPECT_FLOAT_EQ(side.anchoredPosition().x, x);
    }
    // The slide changes x alone; the height set at the start must survive all three frames.
    EXPECT_FLOAT_EQ(side.anchoredPosition().y, 40.0f);
}
