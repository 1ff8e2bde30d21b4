// The interface pieces played through the pointer and keys on the tiny farm: the wishlist
// button's hover, its waving label and its store page, and the HUD hidden and brought back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/TextBouncer.h"
#include "game/world/AudioManager.h"
#include "tests/game/ClickControl.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::SceneObject;
using engine::Vec2;

Vec2 Centre(SceneObject& control) { return ScreenCentre(control); }

// Counts the one-shots from index from onward whose clip name is among the manager's blips.
// Passing an earlier count as from leaves older sounds out. The match is by name, so two blips
// with the same name would count one shot twice; empty slots are skipped.
int Blips(const engine::RecordingAudioBackend& audio, int from) {
    const AudioManager* sounds = AudioManager::instance();
    int n = 0;
    const auto shots = audio.Of(engine::AudioEventKind::PlayOneShot);
    for (std::size_t i = static_cast<std::size_t>(from); i < shots.size(); ++i) {
        for (const auto& clip : sounds->blips)
            if (clip && clip->name() == shots[i].clip) ++n;
    }
    return n;
}

// Frames last 0.02 s, so hiding takes 20 of them (0.4 s) and showing 10 (0.2 s). Each fade is
// checked one frame before its end and again at its end, which pins the duration to the frame.
TEST(InterfaceScenario, TheHudHidesOnItsKeyAndComesBack) {
    TinyFarm farm;
    farm.world().SetFrameSeconds(0.02);
    farm.Step(3);
    Manager& m = farm.manager();
    engine::CanvasGroup& hud = *m.fadeOutGroup;
    SceneObject& axe = *farm.scene().FindRoot("Canvas")->FindChild("HUD/ToolBar/AllToolHolder/AxeButton");
    ASSERT_TRUE(m.pauseMenuMain && !m.pauseMenuMain->object().activeSelf());

    // The key is read in the frame after the tap; the fade runs from the next.
    InputScript::Tap(KeyCode::F1);
    farm.Step();
    EXPECT_TRUE(m.isFading);
    farm.Step(19);
    EXPECT_GT(hud.alpha(), 0.0f);
    farm.Step();
    EXPECT_EQ(hud.alpha(), 0.0f) << "0.4 s";
    InputScript::MovePointer(Centre(axe));
    farm.Step(2);
    EXPECT_FALSE(axe.GetComponent<ButtonHover>()->hovered) << "a hidden HUD takes no pointer";

    // Takes the pointer off the button before the HUD returns, so the hover at the end comes from
    // a new move onto it.
    InputScript::MovePointer(Vec2(5, 5));
    farm.Step();
    InputScript::Tap(KeyCode::F1);
    farm.Step();
    // isFading tells that the HUD is hidden or on its way there, not that a fade is running: it is
    // already false here, while alpha still needs ten frames to reach 1.
    EXPECT_FALSE(m.isFading);
    farm.Step(9);
    EXPECT_LT(hud.alpha(), 1.0f);
    farm.Step();
    EXPECT_EQ(hud.alpha(), 1.0f) << "0.2 s";
    InputScript::MovePointer(Centre(axe));
    farm.Step(2);
    EXPECT_TRUE(axe.GetComponent<ButtonHover>()->hovered);
}

TEST(InterfaceScenario, TheWishlistButtonGrowsWithABlipShowsItsTextWavesAndOpensItsPage) {
    auto audio = std::make_shared<engine::RecordingAudioBackend>();
    TinyFarm farm;
    engine::AudioSystem::Current().SetBackend(audio);
    farm.world().SetFrameSeconds(0.02);
    farm.Step(3);
    Manager& m = farm.manager();

    // Pause, then the other things, where the store buttons are.
    InputScript::Tap(KeyCode::Escape);
    // Gives the panel 0.8 s to come in before the pointer aims at one of its buttons.
    farm.Step(40);
    SceneObject* other = m.pauseMenuMain->object().FindChild("Card/ButtonColumn/OtherButton");
    ASSERT_NE(other, nullptr);
    ClickControl(farm, *other);
    farm.Step(40);
    SceneObject& wish = m.wishlistButton->object();
    ASSERT_TRUE(wish.activeInHierarchy());
    ButtonHover& hover = *wish.GetComponent<ButtonHover>();
    ASSERT_FALSE(hover.hoverText.empty());
    EXPECT_EQ(hover.hoverText, LanguageHandler::Instance()->GetTranslation("ui.store.wishlist.hover"));

    // Opening the menus may have played sounds of its own, so counting starts from here and the
    // single blip belongs to this hover.
    const int shots = audio->Count(engine::AudioEventKind::PlayOneShot);
    InputScript::MovePointer(Centre(wish));
    farm.Step();
    ASSERT_TRUE(hover.hovered);
    EXPECT_EQ(Blips(*audio, shots), 1);
    // The flag and the text are set in the frame of the hover; the box itself is looked at ten
    // frames later, when it has had time to appear.
    EXPECT_TRUE(m.dp_descriptionPopupActive);
    EXPECT_EQ(m.dp_currentDescription, hover.hoverText);
    farm.Step(2);
    EXPECT_EQ(wish.transform().localScale().x, 1.15f) << "within two scale steps";
    farm.Step(10);
    EXPECT_TRUE(m.dp_positionBox->object().activeSelf());
    EXPECT_EQ(m.dp_TextBox->text(), hover.hoverText);
    // The pop-up stands over everything, where the panel's button shows on the screen.
    const engine::Vec3 at = m.dp_positionBox->position();
    EXPECT_NEAR(at.x, Centre(wish).x, 2.0f);
    EXPECT_NEAR(at.y, Centre(wish).y, 2.0f);

    // The wave: every visible character at its laid-out place, raised by its offset; the layout
    // itself untouched. It runs on at time scale 0.
    engine::Time::SetTimeScale(0.0f);
    farm.Step(3);
    engine::RichText& label = *wish.FindChild("Label")->GetComponent<engine::RichText>();
    const TextBouncer& fx = *label.object().GetComponent<TextBouncer>();
    // The twin is a copy of the label at the same place and size but without a TextBouncer, so its
    // vertices show where the characters stand without the wave.
    SceneObject& twinOb = UiRect(wish, "Twin", static_cast<engine::RectTransform&>(label.transform()).anchoredPosition(),
                                 static_cast<engine::RectTransform&>(label.transform()).sizeDelta())
                              .object();
    auto& twin = twinOb.AddComponent<engine::RichText>(label);
    twin.ForceLayout();
    // No frame is stepped between the wave's last update and this reading, so both work from the
    // same unscaled time.
    const float t = engine::Time::unscaledTime();
    const engine::TextInfo& laid = twin.textInfo();
    const auto& drawn = label.drawnSubMeshes();
    int checked = 0;
    for (const engine::TextGlyph& g : laid.glyphs) {
        if (!g.visible) continue;
        // The index counts invisible characters too, such as spaces, because the wave's phase
        // follows the place in the full glyph list.
        const int i = static_cast<int>(&g - laid.glyphs.data());
        // Neighbours are 1.5 radians apart and the wave turns 6 radians a second, so one round
        // takes about 1.05 s. At t = 0 character 1 would stand at sin(1.5), about 0.997 of the
        // full height, which is font size times maxHeight.
        const float lift = std::sin(1.5f * i + 6.0f * t) * label.fontSize() * fx.maxHeight;
        // The four corners of a character share one lift, so it moves without being stretched.
        for (int j = 0; j < 4; ++j) {
            const auto& a = drawn[g.subMeshIndex].vertices[g.vertexIndex + j];
            const auto& b = laid.subMeshes[g.subMeshIndex].vertices[g.vertexIndex + j];
            EXPECT_FLOAT_EQ(a.x, b.x);
            EXPECT_NEAR(a.y, b.y + lift, 1e-3f) << "character " << i;
        }
        EXPECT_EQ(label.textInfo().glyphs[i].bounds.y, g.bounds.y);
        ++checked;
    }
    // Without this, a label with no visible characters would pass the loop unchecked.
    EXPECT_GT(checked, 3);
    EXPECT_EQ(label.textInfo().lineCount(), laid.lineCount());
    EXPECT_EQ(label.renderedWidth(), twin.renderedWidth());
    const auto before = label.drawnSubMeshes()[0].vertices[0].y;
    farm.Step();
    EXPECT_NE(label.drawnSubMeshes()[0].vertices[0].y, before) << "still moving while paused";
    // The time scale is global; it goes back to 1 here because the shrinking below and later tests
    // expect running time.
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(twinOb);

    // The pointer leaves: after the 0.08 s pause it shrinks back, and the pop-up goes.
    InputScript::MovePointer(Vec2(5, 5));
    farm.Step();
    EXPECT_FALSE(hover.hovered);
    EXPECT_FALSE(m.dp_descriptionPopupActive);
    // Three frames since the pointer moved make 0.06 s, still inside the 0.08 s pause. Six more
    // bring it to 0.18 s, enough for the pause and the way back to 1.
    farm.Step(2);
    EXPECT_EQ(wish.transform().localScale().x, 1.15f) << "still in the pause";
    farm.Step(6);
    EXPECT_EQ(wish.transform().localScale().x, 1.0f);

    ClickControl(farm, wish);
    ASSERT_FALSE(engine::App::OpenedUrls().empty());
    EXPECT_EQ(engine::App::OpenedUrls().back(), "https://store.steampowered.com/?utm_source=demo");
    // Takes the recorder out of the audio system again, so sounds of later tests do not land in
    // it.
    engine::AudioSystem::Current().SetBackend(nullptr);
}

}  // namespace
