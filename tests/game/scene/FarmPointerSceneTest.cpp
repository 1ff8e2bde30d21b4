// The farm scene's pointer pieces: the highlighter and its tinted part, the sickle's ring, the
// selected-item box with its step buttons, the colours and materials, the market record, the
// colliders the pointer's ray finds, the wobble's source, and the held sprite at the pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/text/RichText.h"
#include "game/farm/BuildingRef.h"
#include "engine/text/TextSpriteSheet.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/CursorHandler.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"

TEST(FarmPointerScene, WiresTheHighlighterRingBoxAndColours) {
    // Only the shop option is set, and the other options keep their defaults. The item box is
    // expected to show its empty picture further down.
    TinyFarm farm({.emptyShop = true});
    farm.Step();
    Manager& m = farm.manager();

    ASSERT_TRUE(m.highlighterObject);
    // The count is asserted because the tinted part is found by position, as the second child.
    // Adding or reordering children would make the next line pick another one.
    ASSERT_EQ(m.highlighterObject->childCount(), 2);
    auto* tinted = m.highlighterObject->GetChild(1).GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->sortingLayerName(), "Default");
    EXPECT_EQ(CursorHandler::instance->heldSpr->sortingLayerName(), "Hovering") << "over the highlighter";

    // Both references are asserted together before either is used. The ring has to exist but stay
    // hidden at the start, as do the egg pop-up and the honey display.
    ASSERT_TRUE(m.clickHarvestHoldOb && m.clickHarvestHoldImage);
    EXPECT_FALSE(m.clickHarvestHoldOb->activeSelf());
    EXPECT_EQ(m.clickHarvestHoldImage->type(), engine::ImageType::Filled);
    ASSERT_TRUE(m.eggPopup);
    EXPECT_FALSE(m.eggPopup->activeSelf());
    ASSERT_TRUE(m.honeyDisplayerRef);
    EXPECT_FALSE(m.honeyDisplayerRef->object().activeSelf());

    for (const auto* image : {m.cs_displayBox.Get(), m.cs_displayBoxDuplicate.Get(), m.cs_EButton.Get(), m.cs_QButton.Get()})
        EXPECT_NE(image, nullptr);
    EXPECT_TRUE(m.cs_DisplayHover && m.cs_DisplayHoverDuplicate && m.cs_EHover && m.cs_QHover && m.cs_HolderOb);
    EXPECT_TRUE(m.mm_countOrCostText && m.mm_countOrCostTextShadow && m.mm_countOrCostTextDuplicate);
    EXPECT_TRUE(m.mm_SelectedSeedGroup);
    // "<sprite=0>" in every text is the gold coin (the engine's own default sheet is empty).
    ASSERT_NE(engine::TextSpriteSheet::Default(), nullptr);
    // The position matters as well as the name: the tag in the texts asks for picture 0, so
    // another picture placed ahead of "Money" would take the coin's place in them.
    EXPECT_EQ(engine::TextSpriteSheet::Default()->IndexOf("Money"), 0);
    EXPECT_EQ(m.mm_countOrCostText->spriteSheet(), engine::TextSpriteSheet::Default());
    EXPECT_EQ(m.cs_displayBox->sprite(), m.cs_EmptyDisplaySprite) << "the empty hand is shown";
    EXPECT_TRUE(m.ui_circleBase);
    ASSERT_TRUE(m.unlitSprite);
    // Compares shader pointers, so the material must use the very object that the lookup by name
    // returns.
    EXPECT_EQ(m.unlitSprite->shader(), engine::Shader::Find(engine::Shader::kSpriteUnlit));
    EXPECT_NE(m.ui_baseColor, m.ui_costColor);
    EXPECT_TRUE(m.earlyPopupClosed) << "no early pop-up holds the pointer back yet";

    // The next button steps the seed and stays pressed while the pointer holds it.
    m.cs_EButton->object().GetComponent<engine::Button>()->onClick.Invoke();
    // No frame is stepped between the press and this check, so the click itself has to set the
    // flag.
    EXPECT_TRUE(m.cs_EPressed);
}

TEST(FarmPointerScene, ThePointersRayFindsTheMarketAndTheWorkers) {
    TinyFarm farm;
    farm.Step();
    Manager& m = farm.manager();
    ASSERT_FALSE(m.markets.empty());
    engine::SceneObject& storage = *m.markets.front();
    // The market record the manager keeps must be the same object that the first storage refers
    // to, not an equal copy.
    EXPECT_EQ(m.marketRef, storage.GetComponent<BuildingRef>()->dataRef);
    const auto& workers = m.littleGuys;
    ASSERT_FALSE(workers.empty());
    for (engine::SceneObject* ob : {&storage, &workers.front()->object()}) {
        const engine::Vec3 p = ob->transform().position();
        // With a zero direction the ray has nowhere to travel, so it tests the single point it
        // starts from and the length of 10 makes no difference. That point lies 0.3 above the
        // object's position: something standing at (4, 2) is probed at (4, 2.3). The manager's own
        // mask is used, so an object on a layer outside it would be missed.
        const engine::RaycastHit hit = engine::Physics::Raycast({p.x, p.y + 0.3f}, engine::Vec2::zero(), 10.0f, m.mask, -0.1f, 0.1f);
        ASSERT_TRUE(hit) << ob->name();
        // The collider must sit on the object itself; one on a child would give a different object
        // here.
        EXPECT_EQ(&hit.collider->object(), ob);
    }
}

TEST(FarmPointerScene, TheHeldSpriteRidesOnThePointerAndTheWobbleHasItsSource) {
    TinyFarm farm;
    farm.Step();
    Manager& m = farm.manager();
    // Works back from a chosen world point to the screen, so the pointer lands inside the farm
    // whatever the camera's position and zoom.
    const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint({3.25f, 2.75f, 0.0f});
    engine::InputScript::MovePointer({s.x, s.y});
    // The pointer is moved first and the frame stepped afterwards, because the cursor and mousePos
    // follow the new position during the step.
    farm.Step();
    const CursorHandler& cursor = *CursorHandler::instance;
    EXPECT_EQ(cursor.cursorSpr->transform().position(), m.mousePos);
    // The held sprite rides on the pointer, bobbing one unit above it.
    const engine::Vec3 held = cursor.heldSpr->transform().localPosition();
    EXPECT_EQ(held.x, 0.0f);
    // The bob depends on the moment, so heights from 0.86 to 1.14 pass, while the sideways offset
    // above must be exactly 0.
    EXPECT_NEAR(held.y, 1.0f, 0.14f);

    const AudioManager& audio = *farm.scene().FindFirst<AudioManager>();
    ASSERT_TRUE(audio.sfxWobbleSource);
    EXPECT_TRUE(audio.sfxWobbleSource->loop());
    // Asserted before the comparison below, where a missing sound and an empty clip would
    // otherwise be equal.
    ASSERT_TRUE(audio.wobbleSound) << "rendered from its sound definition";
    EXPECT_EQ(audio.sfxWobbleSource->clip(), audio.wobbleSound);
}
