// The worker list's side panels: upgrades bought with unspent levels, their texts and effects,
// the panels' side and place, and the hat panel with its hat list.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/shared/CosmeticData.h"
#include "tests/game/workers/ListFarm.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Drives the worker list's upgrade and hat panels the way a player would, by invoking the buttons'
// click events, and reads the results from texts, positions and the worker's fields. Widgets are
// found by their place among their parent's children, so rearranging a row or a panel means
// changing the helpers here. The farm builds a manager with one worker; a test raises that
// worker's level or adds hats, opens a panel from a row and steps the farm when the open panel has
// to refresh itself.
RectTransform& RectOf(SceneObject& ob) { return *RectTransform::AsRectTransform(ob.transform()); }
// The row's second child holds both panel buttons, the hat button first and the upgrade button
// second.
engine::Button& HatButton(Manager& m, std::size_t i) { return *Row(m, i).GetChild(1).GetChild(0).GetComponent<engine::Button>(); }
engine::Button& UpgradeButton(Manager& m, std::size_t i) {
    return *Row(m, i).GetChild(1).GetChild(1).GetComponent<engine::Button>();
}

// The upgrade panel's pieces by their places under its body.
struct Panel {
    // The body is the menu's second child. It is held by reference, so a Panel sees later changes
    // but must not outlive the menu.
    SceneObject& body;
    explicit Panel(Manager& m) : body(m.littleGuyUpgradeMenu->object().GetChild(1)) {}
    std::string LevelsLeft() const { return body.GetChild(0).GetComponent<engine::RichText>()->text(); }
    // Groups 1 and 2 are the upgrades and share one layout: the gain text first, the buy button
    // second.
    std::string Text(int group) const { return body.GetChild(group).GetChild(0).GetComponent<engine::RichText>()->text(); }
    engine::Button& Buy(int group) const { return *body.GetChild(group).GetChild(1).GetComponent<engine::Button>(); }
    bool Shown(int group) const { return body.GetChild(group).GetChild(1).activeSelf(); }
    // Body child 3 shows the level: its children 0 and 1 are bars, and the texts follow at 2 and
    // 3, hence the offset. Lvl(0) is the current level and Lvl(1) the next.
    std::string Lvl(int i) const { return body.GetChild(3).GetChild(2 + i).GetComponent<engine::RichText>()->text(); }
    float Bar(int i) const { return body.GetChild(3).GetChild(i).GetComponent<engine::Slider>()->value(); }
};
constexpr int kCarry = 1;
constexpr int kSpeed = 2;


// Hats of the test's own, each with an item that names it back; unlocked, and stocked unless
// told otherwise.
struct Hats {
    // Hat and item point at each other, and the manager keeps pointers to both. A deque leaves its
    // elements in place when it grows at the end; a vector could move them and leave those
    // pointers dangling.
    std::deque<CosmeticData> records;
    std::deque<Item> items;
    void Add(Manager& m, int amount) {
        CosmeticData& hat = records.emplace_back();
        Item& item = items.emplace_back();
        // The record is already in the deque, so the first hat gets number 0.
        hat.idNum = static_cast<int>(records.size()) - 1;
        hat.cosmeticName = "Hat " + std::to_string(hat.idNum);
        hat.mainSprite = engine::Sprite::Placeholder("Hat_Test" + std::to_string(hat.idNum));
        item.Id = "hat_test" + std::to_string(hat.idNum);
        item.linkedCosmetic = engine::ContentRef<CosmeticData>::To(&hat);
        hat.linkedItem = engine::ContentRef<Item>::To(&item);
        m.unlockedCosmeticDatas.push_back({&hat, true});
        // A negative amount unlocks the hat without any stack, while 0 would add an empty one.
        if (amount >= 0) m.inventory.push_back(std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&item, amount, {}, {}}));
    }
};

// Tiles are kept and hidden when a shorter list needs fewer of them, so the length of
// allCosmeticTiles does not tell how many hats are listed.
std::vector<RectTransform*> ShownTiles(Manager& m) {
    std::vector<RectTransform*> shown;
    for (const auto& t : m.allCosmeticTiles)
        if (t && t->object().activeSelf()) shown.push_back(t.Get());
    return shown;
}
std::string Count(RectTransform& tile) { return tile.object().GetChild(1).GetComponent<engine::RichText>()->text(); }
// Takes two clicks: the row's button opens the hat panel, then the type button in its overlay
// opens the list. Both are toggles, so calling this with that row's panel already open would close
// it.
void OpenHats(Manager& m, std::size_t row) {
    HatButton(m, row).onClick.Invoke();
    m.littleGuyCosmetic_MainMenu->object().FindChild("overlay")->GetChild(0).GetComponent<engine::Button>()->onClick.Invoke();
}

}  // namespace

TEST(WorkerUpgrades, TheGainTextShowsItsPercentToSevenDigitsAndTheLevelSmaller) {
    struct Case {
        float step;
        int level;
        const char* text;
    };
    // The float product carries a small error that seven digits round away: 60.000004 becomes
    // 60.00000 and is shown as 60, and 29.999998 becomes 30.
    const Case cases[] = {
        {0.2f, 2, "<size=35>40%</size><size=15>(2)</size>"},
        {0.2f, 3, "<size=35>60%</size><size=15>(3)</size>"},  // 60.000004 in float
        {0.06f, 5, "<size=35>30%</size><size=15>(5)</size>"},  // 29.999998 in float
        {0.06f, 0, "<size=35>0%</size><size=15>(0)</size>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Manager::UpgradeText(c.step, c.level), c.text) << c.step << " x " << c.level;
}

TEST(WorkerUpgrades, LevelsSpentFromTheRowRaiseCarryingAndSpeed) {
    BrainFarm b;
    Manager& m = b.m();
    LittleGuy& g = b.guy();
    ASSERT_EQ(g.EffectiveCarryCapacity(), 2);
    // Levels are set on the worker directly. What can be spent is the current level less the used
    // ones, here 4 - 0.
    g.levelup_CurrentLevel = 4;
    UpgradeButton(m, 0).onClick.Invoke();
    ASSERT_TRUE(m.littleGuyUpgradeMenu->object().activeSelf());
    const Panel p(m);
    EXPECT_EQ(p.LevelsLeft(), "4");
    EXPECT_EQ(p.Text(kCarry), "<size=35>0%</size><size=15>(0)</size>");
    // Two carry levels: 2 + floor(0.8); three: 2 + floor(1.2).
    const int capacities[] = {2, 2, 3};
    // The first level adds floor(0.4) = 0, so a purchase can succeed without a visible gain in
    // capacity.
    for (const int capacity : capacities) {
        ASSERT_TRUE(p.Shown(kCarry));
        p.Buy(kCarry).onClick.Invoke();
        EXPECT_EQ(g.EffectiveCarryCapacity(), capacity);
    }
    EXPECT_EQ(p.Text(kCarry), "<size=35>60%</size><size=15>(3)</size>");
    EXPECT_EQ(p.LevelsLeft(), "1");
    p.Buy(kSpeed).onClick.Invoke();
    EXPECT_EQ(g.levelup_SpeedUpgradeLevel, 1);
    EXPECT_EQ(g.levelup_UsedLevels, 4);
    EXPECT_EQ(p.Text(kSpeed), "<size=35>6%</size><size=15>(1)</size>");
    // The upgrade multiplies the whole speed, the worker's own speedAdd included; one level makes
    // it 1.06 times as fast.
    EXPECT_FLOAT_EQ(g.WalkingSpeed(), (1.0f + g.speedAdd) * (1.0f + 1.0f * (0.06f * 1.0f)));
    // With all four levels spent the buy buttons go, and the count turns into an empty text
    // instead of "0".
    EXPECT_FALSE(p.Shown(kCarry));
    EXPECT_FALSE(p.Shown(kSpeed));
    EXPECT_EQ(p.LevelsLeft(), "");

    // The next carry trip takes three of four items.
    m.Brain_Create();
    // Four items lie within reach of a worker that can now hold three, so the limit and not the
    // supply decides the trip.
    for (const float x : {2.5f, 2.6f, 2.7f, 2.8f}) b.Drop("wheat", x, 3.5f);
    ASSERT_TRUE(m.Carry(g, false));
    EXPECT_EQ(g.carryList.size(), 3u);
}

TEST(WorkerUpgrades, TheButtonsShowWhileLevelsAreLeftAndALevelReachedWhileOpenShowsThem) {
    BrainFarm b;
    Manager& m = b.m();
    LittleGuy& g = b.guy();
    // Three levels with two used leave one to spend, and 20 of 80 experience fills the bar to a
    // quarter.
    g.levelup_CurrentLevel = 3;
    g.levelup_UsedLevels = 2;
    g.levelup_SpeedUpgradeLevel = 1;
    g.levelup_CarryUpgradeLevel = 1;
    g.levelup_TargetExpMax = 80;
    g.levelup_ExpValue = 20;
    UpgradeButton(m, 0).onClick.Invoke();
    const Panel p(m);
    EXPECT_EQ(p.LevelsLeft(), "1");
    EXPECT_TRUE(p.Shown(kCarry));
    EXPECT_TRUE(p.Shown(kSpeed));
    EXPECT_EQ(p.Lvl(0), "LVL 3");
    EXPECT_EQ(p.Lvl(1), "LVL 4");
    EXPECT_FLOAT_EQ(p.Bar(0), 0.25f);
    EXPECT_TRUE(m.littleGuyButtonChecking) << "the live refresh starts at once";
    p.Buy(kSpeed).onClick.Invoke();
    EXPECT_EQ(p.LevelsLeft(), "");
    EXPECT_FALSE(p.Shown(kCarry));
    EXPECT_FALSE(p.Shown(kSpeed));

    // A level reached with the panel open: its buttons and level come back.
    g.levelup_CurrentLevel = 4;
    // Nothing is clicked here: the panel's running routine has to pick up the new level.
    b.Step(3);
    EXPECT_EQ(p.LevelsLeft(), "1");
    EXPECT_TRUE(p.Shown(kCarry));
    EXPECT_EQ(p.Lvl(1), "LVL 5");
    EXPECT_FLOAT_EQ(p.Bar(0), 20.0f / static_cast<float>(g.levelup_TargetExpMax));
    // Closed, the refresh stops.
    m.LittleGuy_OpenUpgradeMenu(nullptr, nullptr, false, false);
    EXPECT_FALSE(m.littleGuyButtonCheckRoutine.IsRunning());
    // Had the refresh kept running, the text would now read 3, as three of the six levels are
    // used; the old 1 shows that it stopped.
    g.levelup_CurrentLevel = 6;
    b.Step(3);
    EXPECT_EQ(p.LevelsLeft(), "1");
}

TEST(WorkerUpgrades, OneRowsButtonTogglesItsPanelAnotherMovesItAndOnePanelClosesTheOther) {
    BrainFarm b;
    Manager& m = b.m();
    Hire(b, GuyType::Wheat, "Wil");
    SceneObject& upgrades = m.littleGuyUpgradeMenu->object();
    SceneObject& hats = m.littleGuyCosmetic_MainMenu->object();
    UpgradeButton(m, 0).onClick.Invoke();
    EXPECT_TRUE(upgrades.activeSelf());
    // Rows are 200 apart, so the panel stands at -317 for the first row and at -517 for the
    // second.
    EXPECT_EQ(m.littleGuyUpgradeMenu->anchoredPosition().y, -317.0f);
    UpgradeButton(m, 0).onClick.Invoke();
    EXPECT_FALSE(upgrades.activeSelf()) << "the same row's button closes it";
    UpgradeButton(m, 0).onClick.Invoke();
    UpgradeButton(m, 1).onClick.Invoke();
    EXPECT_TRUE(upgrades.activeSelf()) << "another row's button moves it";
    EXPECT_EQ(m.littleGuyUpgradeMenu->anchoredPosition().y, -517.0f);

    // The two panels share the space beside the list, so opening one has to close the other; both
    // directions are tried.
    HatButton(m, 1).onClick.Invoke();
    EXPECT_TRUE(hats.activeSelf());
    EXPECT_FALSE(upgrades.activeSelf());
    EXPECT_EQ(m.littleGuyCosmetic_MainMenu->anchoredPosition().y, -517.0f);
    HatButton(m, 1).onClick.Invoke();
    EXPECT_FALSE(hats.activeSelf()) << "the same row's hat button closes it";
    HatButton(m, 0).onClick.Invoke();
    UpgradeButton(m, 0).onClick.Invoke();
    EXPECT_TRUE(upgrades.activeSelf());
    EXPECT_FALSE(hats.activeSelf());
    // The list's own button closes both.
    m.OpenLittleGuyMenu();
    // The list itself stays open while its panels go.
    EXPECT_TRUE(m.littleGuyMenuMain->activeSelf());
    EXPECT_FALSE(upgrades.activeSelf());
    EXPECT_FALSE(hats.activeSelf());
}

TEST(WorkerUpgrades, ThePanelsStandBesideTheListWhenThereIsRoomElseOverIt) {
    struct Case {
        float room;
        StripType strip;
        float upgradeX;
        float hatX;
    };
    // The hat list is 220 wide until filled: it needs 485 of room.
    const Case cases[] = {
        {339.0f, StripType::Horizontal, 995.0f, 995.0f}, {340.0f, StripType::Horizontal, -55.0f, 995.0f},
        {484.0f, StripType::Horizontal, -55.0f, 995.0f}, {485.0f, StripType::Horizontal, -55.0f, -55.0f},
        {600.0f, StripType::Vertical, 995.0f, 995.0f},
    };
    // Each limit is tried from both sides: 339 and 340 of room for the upgrade panel, 484 and 485
    // for the hat panel. An x of -55 is the place beside the list and 995 the one over it. A
    // vertical strip puts both over the list even with 600 of room.
    for (const Case& c : cases) {
        BrainFarm b;
        Manager& m = b.m();
        // The tabs take 140 of the holder's width, so adding 140 leaves exactly the room the case
        // asks for.
        RectTransform& holder = UiRect(*b.scene().FindRoot("Canvas"), "Holder", Vec2(0, 0), Vec2(c.room + 140.0f, 100.0f));
        m.resizeUIMainHolder = engine::Ref<RectTransform>(holder);
        m.tabHolderObject = engine::Ref<RectTransform>(UiRect(holder.object(), "Tabs", Vec2(0, 0), Vec2(140.0f, 100.0f)));
        m.currentStripType = c.strip;
        EXPECT_EQ(m.UpgradeMenuXPos(), c.upgradeX) << c.room;
        EXPECT_EQ(m.CosmeticMenuXPos(m.CosmeticMenuVerticalCheck()), c.hatX) << c.room;
        UpgradeButton(m, 0).onClick.Invoke();
        // The computed place has to be the one that the opened panel really takes.
        EXPECT_EQ(m.littleGuyUpgradeMenu->anchoredPosition().x, c.upgradeX) << c.room;
    }
}

TEST(WorkerUpgrades, ThePanelsStayInsideTheListAndFollowTheirRowAsItScrolls) {
    BrainFarm b;
    Manager& m = b.m();
    // The limits expected below follow from this height: the upgrade panel stays 215 from either
    // end (-215 and -825), the hat panel 200 (-200 and -840).
    ASSERT_EQ(RectOf(*m.littleGuyMenuMain).rect().height, 1040.0f);
    RectTransform& row = RectOf(Row(m, 0));
    struct Case {
        int place;
        float scroll;
        float upgradeY;
        float hatY;
    };
    // Unlimited, y is -317 - 200 x place + scroll. Place 2 gives -717, which fits. Place 0
    // scrolled by 150 gives -167 and is held at the upper limit; places 3 and 4 give -917 and
    // -1117 and are held at the lower one.
    const Case cases[] = {
        {0, 0.0f, -317.0f, -317.0f},     {0, 150.0f, -215.0f, -200.0f}, {4, 0.0f, -825.0f, -840.0f},
        {3, 0.0f, -825.0f, -840.0f},     {2, 0.0f, -717.0f, -717.0f},
    };
    for (const Case& c : cases) {
        m.SortLittleGuySlots(&row, c.place);
        m.littleGuyMenuScrollable->SetLocalPosition(engine::Vec3(0.0f, c.scroll, 0.0f));
        m.LittleGuy_OpenUpgradeMenu(&row, &b.guy(), false, true);
        EXPECT_EQ(m.littleGuyUpgradeMenu->anchoredPosition().y, c.upgradeY) << c.place << " " << c.scroll;
        m.LittleGuy_OpenCosmeticsMenu(&row, &b.guy(), false, true);
        EXPECT_EQ(m.littleGuyCosmetic_MainMenu->anchoredPosition().y, c.hatY) << c.place << " " << c.scroll;
    }
    // Scrolled while open: both follow; the hat list slides with the row's place.
    m.SortLittleGuySlots(&row, 1);
    m.littleGuyMenuScrollable->SetLocalPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
    m.LittleGuy_OpenUpgradeMenu(&row, &b.guy(), true, true);
    m.littleGuyMenuScrollable->SetLocalPosition(engine::Vec3(0.0f, 100.0f, 0.0f));
    // The panel is not opened again: stepping alone has to move it from -517 to -517 + 100.
    b.Step(2);
    EXPECT_EQ(m.littleGuyUpgradeMenu->anchoredPosition().y, -417.0f);
    m.LittleGuy_OpenCosmeticsMenu(&row, &b.guy(), false, true);
    m.littleGuyMenuScrollable->SetLocalPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
    b.Step(2);
    // Scrolled back to 0, the hat panel returns to the place of the second row, -317 - 200.
    EXPECT_EQ(m.littleGuyCosmetic_MainMenu->anchoredPosition().y, -517.0f);
    // One row of tiles (220 high): c = 0, so the list stands at -57.13 wherever the row is.
    EXPECT_FLOAT_EQ(m.littleGuyCosmetic_PopulatedMenu->anchoredPosition().x, -265.0f);
    EXPECT_FLOAT_EQ(m.littleGuyCosmetic_PopulatedMenu->anchoredPosition().y, -57.13f);
}

TEST(WorkerHats, AnUnlockedHatInStockIsPutOnFromTheRowAndTakenOffAgain) {
    BrainFarm b;
    Manager& m = b.m();
    // Unlocking alone is not enough for a hat to be listed; it needs a stack as well, which is
    // stocked below.
    m.UnlockCosmetic(CosmeticType::Hat, 0);
    const CosmeticData* straw = m.unlockedCosmeticDatas.at(0).dataRef;
    b.Stock(straw->linkedItem->Id.c_str(), 1);
    LittleGuy& g = b.guy();
    OpenHats(m, 0);
    ASSERT_TRUE(m.littleGuyCosmetic_PopulatedMenu->object().activeSelf());
    const auto tiles = ShownTiles(m);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(Count(*tiles[0]), "1x");
    EXPECT_EQ(tiles[0]->object().GetChild(0).GetComponent<engine::Image>()->sprite(), straw->mainSprite);
    engine::Button& tile = *tiles[0]->object().GetComponent<engine::Button>();
    tile.onClick.Invoke();
    EXPECT_EQ(g.CosmeticHat(), straw);
    EXPECT_TRUE(g.hatRender->object().activeSelf());
    // The same tile takes the hat off again, so a click on the hat being worn means removal.
    tile.onClick.Invoke();
    EXPECT_EQ(g.CosmeticHat(), nullptr);
    EXPECT_EQ(m.FindStack(straw->linkedItem.get())->amountInStack, 1) << "wearing uses nothing up";
    // The type button again hides the list.
    m.littleGuyCosmetic_MainMenu->object().FindChild("overlay")->GetChild(0).GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(m.littleGuyCosmetic_PopulatedMenu->object().activeSelf());
}

TEST(WorkerHats, TheListHoldsTheStockedHatsThreeARowWithoutGaps) {
    struct Case {
        int hats;
        int columns;
        int rows;
    };
    // The cases cover a part-filled row, a full one, the first hat of a second row and three full
    // rows.
    const Case cases[] = {{1, 1, 1}, {3, 3, 1}, {4, 3, 2}, {9, 3, 3}};
    for (const Case& c : cases) {
        BrainFarm b;
        Manager& m = b.m();
        Hats hats;
        // Each hat gets a different amount, so the count on a tile tells which hat it shows.
        for (int i = 0; i < c.hats; ++i) hats.Add(m, i + 1);
        OpenHats(m, 0);
        const RectTransform& list = *m.littleGuyCosmetic_PopulatedMenu;
        // Tiles are 150 wide with 35 between them and along the edges. One hat gives 150 + 2 x 35
        // = 220 each way; four give 3 x 150 + 4 x 35 = 590 by 2 x 150 + 3 x 35 = 405.
        EXPECT_EQ(list.sizeDelta(), Vec2(150.0f * c.columns + 35.0f * (c.columns + 1), 150.0f * c.rows + 35.0f * (c.rows + 1)))
            << c.hats;
        EXPECT_EQ(list.anchoredPosition(), Vec2(-240.0f, 0.0f));
        ASSERT_EQ(ShownTiles(m).size(), static_cast<std::size_t>(c.hats));
        // The fourth hat starts a new row at (-115, -300): the first column's x, and 185 below the
        // first row's -115, one tile and one gap.
        if (c.hats >= 4) {
            // The fourth: column 0 of row 1.
            EXPECT_EQ(m.allCosmeticTiles[3]->anchoredPosition(), Vec2(-(35.0f * -1 + 150.0f), -(35.0f * 0 + 150.0f * 2)));
            EXPECT_EQ(Count(*m.allCosmeticTiles[3]), "4x");
        }
    }
}

TEST(WorkerHats, AHatOutOfStockLeavesNoGapAndASoldHatsTileEquipsNothing) {
    BrainFarm b;
    Manager& m = b.m();
    Hats hats;
    hats.Add(m, 2);
    hats.Add(m, -1);  // unlocked, not in stock
    hats.Add(m, 1);
    OpenHats(m, 0);
    auto tiles = ShownTiles(m);
    ASSERT_EQ(tiles.size(), 2u);
    // Places count the listed hats and not their numbers: hat 1 is skipped, so hat 2 takes the
    // second tile, one tile and gap further along at -300.
    EXPECT_EQ(m.allCosmeticTiles[0]->anchoredPosition(), Vec2(-115.0f, -115.0f));
    EXPECT_EQ(m.allCosmeticTiles[1]->anchoredPosition(), Vec2(-300.0f, -115.0f));
    EXPECT_EQ(Count(*m.allCosmeticTiles[1]), "1x");
    EXPECT_EQ(m.littleGuyCosmetic_PopulatedMenu->sizeDelta().x, 2 * 150.0f + 3 * 35.0f);

    // One hat on two workers.
    LittleGuy& other = Hire(b, GuyType::Wheat, "Wil");
    m.allCosmeticTiles[1]->object().GetComponent<engine::Button>()->onClick.Invoke();
    // There is a single copy in stock, yet both workers can wear it, as putting a hat on takes
    // nothing from the stack.
    EXPECT_EQ(b.guy().CosmeticHat(), &hats.records[2]);
    OpenHats(m, 1);
    m.allCosmeticTiles[1]->object().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(other.CosmeticHat(), &hats.records[2]);
    EXPECT_EQ(b.guy().CosmeticHat(), &hats.records[2]);
    // Another hat replaces it.
    m.allCosmeticTiles[0]->object().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(other.CosmeticHat(), &hats.records[0]);

    // The last hat's stack sold: the next opening lists one tile; the old one is hidden and idle.
    std::erase_if(m.inventory, [&](const auto& s) { return s->itemRef == &hats.items[2]; });
    // Opening the list again is what rebuilds the tiles; the worker is passed in directly, without
    // going through the row's buttons.
    m.LittleGuy_OpenCosmeticsSelectionMenu(0, &other);
    tiles = ShownTiles(m);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_FALSE(m.allCosmeticTiles[1]->object().activeSelf());
    // The hidden tile is clicked through its event, which still works on an inactive object. It
    // must have lost its old hat, or the worker would change to one that is no longer in stock.
    m.allCosmeticTiles[1]->object().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(other.CosmeticHat(), &hats.records[0]);
}
