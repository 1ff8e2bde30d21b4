/*
 * Drives the popup cards through RecieveItem and a clock stepped by hand, then reads the outcome
 * from the slot array, from the texts of each card's children and from the child count of their
 * parent. Slot 0 takes the newest or last refreshed card, and a card in slot i rests 110 * i units
 * up. A null item stands for a message, whose text key comes as the third argument. Destroyed
 * cards and closed gaps show up after a stepped frame, so StepFrame calls between a change and its
 * check are part of the test.
 */
#include "game/interface/PopupController.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/Translator.h"
#include "game/shared/Item.h"

namespace {

// The children are looked up by these names, so a renamed child makes the lookups in the tests
// fail. Quantity starts as "template", which means a check for "1" passes once the controller has
// written the count itself.
engine::Template Card(const char* name) {
    return engine::Template::WithTransform<engine::RectTransform>(name, [](engine::SceneObject& root) {
        root.CreateChild<engine::RectTransform>("ItemSprite").AddComponent<engine::Image>();
        root.CreateChild<engine::RectTransform>("Title").AddComponent<engine::RichText>();
        root.CreateChild<engine::RectTransform>("Quantity").AddComponent<engine::RichText>().SetText("template");
    });
}

struct PopupFixture : ::testing::Test {
    engine::TestWorld world{0.125};  // exact in binary: 120 frames make exactly 15 s
    PopupController* popups = nullptr;
    engine::SceneObject* area = nullptr;
    // A card refers to its item by address through itemRef, so the tests compare pointers into
    // this array, whose elements never move.
    std::array<Item, 6> items;

    void SetUp() override {
        // A fixed seed gives the same random draws on each run.
        engine::Random::InitState(3);
        world.scene().CreateObject("Language").AddComponent<LanguageHandler>();
        area = &world.scene().CreateObject<engine::RectTransform>("PopupArea");
        popups = &world.scene().CreateObject("Popups").AddComponent<PopupController>();
        // The area was created with a RectTransform as its transform, so this cast from the base
        // type succeeds.
        popups->popupUIParent = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&area->transform()));
        popups->itemPopupTemplate = Card("ItemCard");
        popups->messagePopupTemplate = Card("MessageCard");
        const char* names[] = {"Apple", "Carrot", "Wheat", "Pumpkin", "Beet", "Honey"};
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Ids start at "1", one above the array index: items[0] is "1" and items[5] is "6".
            items[i].Id = std::to_string(i + 1);
            items[i].itemName = names[i];
            items[i].displaySprite = engine::Sprite::Placeholder(names[i]);
        }
    }

    // Null when the slot holds no card.
    const PopupController::Popup* SlotCard(int i) const { return popups->spawnedPopups[static_cast<std::size_t>(i)].Get(); }
    // Null has two meanings here: an empty slot or a message card, which has no item. Where the
    // difference matters, a test checks SlotCard as well.
    const Item* SlotItem(int i) const {
        const auto* p = SlotCard(i);
        return p ? p->itemRef : nullptr;
    }
    // There is no null check, so the name must be a child that Card creates with a RichText.
    static std::string Child(const PopupController::Popup& p, const char* name) {
        return p.popupOb->FindChild(name)->GetComponent<engine::RichText>()->text();
    }
    // A slot counts when it holds a Popup whose scene object is still alive, so a card destroyed
    // at the end of a frame drops out of the number.
    int LiveCards() const {
        int n = 0;
        for (int i = 0; i < PopupController::kSlots; ++i) {
            if (SlotCard(i) && SlotCard(i)->popupOb.IsAlive()) ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(PopupFixture, TheFirstCardTakesSlotZeroAlone) {
    popups->RecieveItem(&items[0], 1, "");
    EXPECT_EQ(SlotItem(0), &items[0]);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(SlotCard(i), nullptr);
    EXPECT_EQ(area->childCount(), 1);
    const auto& card = *SlotCard(0);
    EXPECT_EQ(card.popupOb->FindChild("ItemSprite")->GetComponent<engine::Image>()->sprite(), items[0].displaySprite);
    // The title's Translator needs a frame to run before its text can be read.
    world.StepFrame();
    EXPECT_EQ(Child(card, "Title"), "");  // "item.apple" is not in the table yet
    // The key is derived from the item's name in lower case: "Apple" gives "item.apple".
    EXPECT_EQ(card.popupOb->FindChild("Title")->GetComponent<Translator>()->storeBaseKey, "item.apple");
}

// Five different items meet four slots. Each arrival shifts the others up by one, so after items 0
// to 4 the slots read 4, 3, 2, 1 and item 0 has fallen off the end.
TEST_F(PopupFixture, AFifthItemPushesTheOldestCardOut) {
    for (int i = 0; i < 5; ++i) popups->RecieveItem(&items[static_cast<std::size_t>(i)], 1, "");
    EXPECT_EQ(SlotItem(0), &items[4]);
    EXPECT_EQ(SlotItem(1), &items[3]);
    EXPECT_EQ(SlotItem(2), &items[2]);
    EXPECT_EQ(SlotItem(3), &items[1]);
    // The pushed-out card's object still has to leave the parent; after this frame the area is
    // back to four children.
    world.StepFrame();
    EXPECT_EQ(area->childCount(), 4);
    EXPECT_EQ(LiveCards(), 4);
    for (int i = 0; i < 4; ++i) {
        // The expected heights are 0, 110, 220 and 330, whole numbers that a float holds exactly,
        // so plain equality works.
        EXPECT_EQ(SlotCard(i)->popupOb->transform().localPosition().y, 110.0f * static_cast<float>(i)) << i;
    }
}

// Receiving an item that already has a card reuses that card. Apple sits in slot 1 behind Carrot,
// moves to slot 0 on its second receipt and pushes Carrot to slot 1. The pointer stays the same,
// which shows that no second card was built.
TEST_F(PopupFixture, TheSameItemCountsUpOnOneCardAtTheFront) {
    popups->RecieveItem(&items[0], 1, "");
    popups->RecieveItem(&items[1], 1, "");
    const PopupController::Popup* apple = SlotCard(1);
    EXPECT_EQ(Child(*apple, "Quantity"), "1");
    popups->RecieveItem(&items[0], 1, "");
    EXPECT_EQ(SlotCard(0), apple);
    EXPECT_EQ(SlotItem(1), &items[1]);
    EXPECT_EQ(Child(*apple, "Quantity"), "2");
    // A third receipt finds the card already at the front, so the count rises and no slot changes.
    popups->RecieveItem(&items[0], 1, "");
    EXPECT_EQ(Child(*apple, "Quantity"), "3");
    EXPECT_EQ(SlotCard(0), apple);
    world.StepFrame();
    EXPECT_EQ(area->childCount(), 2);
    // Repeated refreshes keep one binding on the title.
    EXPECT_EQ(apple->popupOb->FindChild("Title")->GetComponents<Translator>().size(), 1u);
}

// The amounts are summed, not the calls: 5 and then 3 show as 8.
TEST_F(PopupFixture, ACardCountsTheQuantityReceived) {
    popups->RecieveItem(&items[0], 5, "");
    EXPECT_EQ(Child(*SlotCard(0), "Quantity"), "5");
    EXPECT_EQ(SlotCard(0)->quantity, 5);
    popups->RecieveItem(&items[0], 3, "");
    EXPECT_EQ(Child(*SlotCard(0), "Quantity"), "8");
}

// Messages share one card whatever their key. They arrive with quantity 0, yet the card shows 1
// and then 2, so for messages it is the calls that count.
TEST_F(PopupFixture, AnyMessageMergesIntoTheMessageCardAndTakesItsText) {
    popups->RecieveItem(nullptr, 0, "error.cantplaceseed");
    world.StepFrames(2);  // the binding writes its text 0.03 s after its start
    const PopupController::Popup* card = SlotCard(0);
    EXPECT_EQ(Child(*card, "Title"), "Seeds can't be planted here.");
    EXPECT_EQ(Child(*card, "Quantity"), "1");
    popups->RecieveItem(nullptr, 0, "error.nomoney");
    world.StepFrames(2);
    EXPECT_EQ(SlotCard(0), card);
    EXPECT_EQ(SlotCard(1), nullptr);
    EXPECT_EQ(Child(*card, "Title"), "Not enough gold.");
    EXPECT_EQ(Child(*card, "Quantity"), "2");
}

// Item cards and message cards never merge with each other here. The message takes slot 0 and
// moves Apple to slot 1; the next Apple brings its own card back to the front and the message card
// drops to slot 1, seen as a card without an item.
TEST_F(PopupFixture, AMessageBesideItemCardsGetsACardOfItsOwn) {
    popups->RecieveItem(&items[0], 1, "");
    popups->RecieveItem(nullptr, 0, "error.nomoney");
    EXPECT_EQ(SlotItem(0), nullptr);
    ASSERT_NE(SlotCard(0), nullptr);
    EXPECT_EQ(SlotItem(1), &items[0]);
    popups->RecieveItem(&items[0], 1, "");
    EXPECT_EQ(SlotItem(0), &items[0]);
    EXPECT_EQ(SlotItem(1), nullptr);
    EXPECT_NE(SlotCard(1), nullptr);
}

TEST_F(PopupFixture, CardsGoFifteenSecondsAfterTheirLastRefresh) {
    popups->RecieveItem(&items[0], 1, "");
    world.StepFrames(119);  // 14.875 s
    EXPECT_EQ(LiveCards(), 1);
    // The refresh restarts the card's age, so it lives 14.875 s plus another 15 s in total.
    popups->RecieveItem(&items[0], 1, "");  // refreshed: 15 s more
    world.StepFrames(119);
    EXPECT_EQ(LiveCards(), 1);
    // Reaching exactly 15 s is enough to expire; the age doesn't have to pass it.
    world.StepFrame();  // 15 s since the refresh
    EXPECT_EQ(LiveCards(), 0);
    EXPECT_EQ(area->childCount(), 0);
}

// One gap closes per frame. With the second and fourth cards called B and D, the slots go from (-,
// B, -, D) to (B, -, D, -) and then to (B, D, -, -). An age of 14.9 s plus one frame of 0.125 s is
// 15.025 s, just past the limit.
TEST_F(PopupFixture, TwoExpiriesInOneFrameCloseOverTwoFrames) {
    for (int i = 0; i < 4; ++i) popups->RecieveItem(&items[static_cast<std::size_t>(i)], 1, "");
    // Slots: items 3, 2, 1, 0. The cards in slots 0 and 2 are about to expire.
    popups->spawnedPopups[0]->aliveTime = 14.9f;
    popups->spawnedPopups[2]->aliveTime = 14.9f;
    const PopupController::Popup* second = SlotCard(1);
    const PopupController::Popup* fourth = SlotCard(3);
    world.StepFrame();  // both expire; gone at the end of the frame
    EXPECT_EQ(LiveCards(), 2);
    EXPECT_EQ(SlotCard(1), second);
    world.StepFrame();  // the first gap closes
    EXPECT_EQ(SlotCard(0), second);
    // The whole row behind the first gap moved down by one slot, so the fourth card is in slot 2
    // at 220 while slot 1 is still empty.
    EXPECT_EQ(SlotCard(2), fourth);
    EXPECT_EQ(second->popupOb->transform().localPosition().y, 0.0f);
    EXPECT_EQ(fourth->popupOb->transform().localPosition().y, 220.0f);
    world.StepFrame();  // and then the second
    EXPECT_EQ(SlotCard(0), second);
    EXPECT_EQ(SlotCard(1), fourth);
    EXPECT_EQ(fourth->popupOb->transform().localPosition().y, 110.0f);
}

// The shift stops at the first gap. Slots hold items 3, 2, -, 0 when item 4 arrives; items 3 and 2
// move up by one into the gap and item 0 keeps slot 3.
TEST_F(PopupFixture, ANewCardFillsAGapInsteadOfPushingTheOldestOut) {
    for (int i = 0; i < 4; ++i) popups->RecieveItem(&items[static_cast<std::size_t>(i)], 1, "");
    popups->spawnedPopups[2]->aliveTime = 14.9f;  // slot 2 empties, slot 0 stays full
    world.StepFrame();
    // The gap is not closed yet; a new card takes it without pushing slot 3 out.
    popups->RecieveItem(&items[4], 1, "");
    world.StepFrame();
    EXPECT_EQ(LiveCards(), 4);
    EXPECT_EQ(SlotItem(0), &items[4]);
    EXPECT_EQ(SlotItem(1), &items[3]);
    EXPECT_EQ(SlotItem(2), &items[2]);
    EXPECT_EQ(SlotItem(3), &items[0]);
}

TEST_F(PopupFixture, AFrozenClockFreezesTheCards) {
    popups->RecieveItem(&items[0], 1, "");
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(100);
    EXPECT_EQ(LiveCards(), 1);
    // A hundred frames are 12.5 s, less than a card's lifetime, so this zero is what shows that
    // the age follows the scaled clock.
    EXPECT_EQ(SlotCard(0)->aliveTime, 0.0f);
    engine::Time::SetTimeScale(1.0f);
    // The full 15 s are still needed after the clock runs again.
    world.StepFrames(120);
    EXPECT_EQ(LiveCards(), 0);
}

TEST_F(PopupFixture, TheCardBouncesAndItsIconPulsesBackToRest) {
    // Short frames are needed to catch the animation halfway: three of them are 0.06 s.
    world.SetFrameSeconds(0.02);
    popups->RecieveItem(&items[0], 1, "");
    const PopupController::Popup& card = *SlotCard(0);
    world.StepFrames(3);
    EXPECT_GT(card.popupOb->transform().localScale().x, 1.0f);
    EXPECT_GT(card.itemSpriteRef->localScale().x, 1.0f);
    world.StepFrames(60);
    // Both scales must land exactly on 1, not near it, or each refresh could leave a card slightly
    // larger or smaller.
    EXPECT_EQ(card.popupOb->transform().localScale(), engine::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(card.itemSpriteRef->localScale(), engine::Vec3(1.0f, 1.0f, 1.0f));
    // The repeating call that drives the pulse has to be cancelled once the icon is at rest.
    EXPECT_FALSE(card.IsInvoking("PingPong"));
    EXPECT_TRUE(card.grow);
    // The tilt kick settles level.
    EXPECT_NEAR(card.spring.currentValue, 0.0f, 0.05f);
}
