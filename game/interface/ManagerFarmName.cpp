// Manager: the farm-name panel at the top of the screen and the name fields (farm, worker,
// animal), which keep the game's keys from firing while the player types.
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"
#include "engine/text/RichText.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"

namespace {

// Moves the panel by a fraction of what is left; one already there stays put.
void MoveFraction(engine::RectTransform& panel, engine::Vec2 target, float fraction) {
    // A fraction of 0.5 takes a panel at 300 with a target of 259 to 279.5. A fraction of 1 lands
    // on the target.
    const engine::Vec2 current = panel.anchoredPosition();
    if ((target - current).sqrMagnitude() < 1e-10f) return;
    panel.SetAnchoredPosition(current + (target - current) * fraction);
}

// Unlike MoveFraction this goes at an even pace, as the distance per call is capped whatever is
// left.
void MoveBy(engine::RectTransform& panel, engine::Vec2 target, float maxDistance) {
    const engine::Vec2 current = panel.anchoredPosition();
    if ((target - current).sqrMagnitude() < 1e-10f) return;
    panel.SetAnchoredPosition(engine::Vec2::MoveTowards(current, target, maxDistance));
}

}  // namespace

// Chooses one of three resting heights and moves the panel a little toward it on each call. An
// exception is logged and not passed on, so the next call simply tries again.
void Manager::Update_FarmNameChangerUI(float delta) {
    try {
        // The save is looked up only until the first tutorial counts as finished; after that the
        // flag is false and the search stops. An empty tutorial list leaves the flag as it was.
        if (notDoneWithFirstTut) {
            SaveManager* saves = SaveManager::instance.Get();
            if (!saves) saves = scene().FindFirst<SaveManager>();
            if (saves && !saves->tutorials.empty()) notDoneWithFirstTut = !saves->tutorials.front().finished;
        }
        engine::RectTransform* panel = farmNameUIMenu.Get();
        if (!panel) return;
        // The offset lowers all three heights alike: 40 turns 300, 259 and 67 into 260, 219 and
        // 27.
        const engine::Vec2 hidden(0.0f, 300.0f - farmNameOffset);
        const engine::Vec2 peeking(0.0f, 259.0f - farmNameOffset);
        const engine::Vec2 shown(0.0f, 67.0f - farmNameOffset);

        // Once the player has used the panel this case comes before the tutorial states, but
        // hovering or typing holds it off.
        if (hasInteractedWithFarmNameUI && !hoveringFarmNameUI && !isCurrentlyTypingFarmName) {
            farmNameTimer += 2.0f * delta;
            // The cube makes the start gentle: a timer of 0.5 moves the panel by an eighth of what
            // is left.
            MoveFraction(*panel, peeking, engine::Mathf::Clamp01(farmNameTimer * farmNameTimer * farmNameTimer));
            return;
        }
        const bool firstTutorialDone = !notDoneWithFirstTut;
        // With the tutorial unfinished and the early pop-up still open, the panel is not moved and
        // the timer waits at zero.
        if (!firstTutorialDone && !earlyPopupClosed) {
            farmNameTimer = 0.0f;
        } else if (firstTutorialDone != earlyPopupClosed) {
            farmNameTimer = 0.0f;
            MoveBy(*panel, hidden, 5.0f * delta);
        } else {
            farmNameTimer += 2.0f * delta;
            MoveFraction(*panel, shown, engine::Mathf::Clamp01(EaseOutSine(farmNameTimer)));
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Update_FarmNameChangerUI() Error, message: {0}", e.what());
    }
}

// Keeps the name and blocks the game's keys. EndCurrentFarmUI is what releases them.
void Manager::SetCurrentFarmName(const std::string& nameToSet) {
    currentSetFarmName = nameToSet;
    disableInput = true;
    // The name is shown as typed: markup in it is text, never layout.
    if (engine::InputField* field = farmNameChanger.Get()) {
        if (engine::RichText* text = field->textComponent()) text->SetRichText(false);
    }
}

// The typing flag also keeps Update_FarmNameChangerUI from drawing the panel back when the pointer
// leaves it.
void Manager::SelectCurrentFarmUI() {
    isCurrentlyTypingFarmName = true;
    disableInput = true;
}

void Manager::EndCurrentFarmUI() {
    // Starting from zero lets the panel draw back slowly at first, instead of jumping with the
    // time already gathered.
    farmNameTimer = 0.0f;
    isCurrentlyTypingFarmName = false;
    disableInput = false;
}

// Shares one disableInput flag with the farm name, so ending either field gives the keys back.
void Manager::SelectLittleGuyNameInput() { disableInput = true; }

void Manager::EndLittleGuyNameInput() { disableInput = false; }

// The argument is not read; confirming is left wholly to internalNameConfirm.
void Manager::SubmitAnimalName(const std::string& /*name*/) {
    engine::Log::Warning("SUBMIT for animal name.");
    internalNameConfirm();
}
