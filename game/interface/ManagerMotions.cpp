// Manager: the interface's own small motions and one-line handlers: hiding and bringing back the
// in-game interface, the tool buttons' highlight and the side bar's pin.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"

// Fades the interface, tracks which tool buttons are lit and flips the side bar's pin. A fade
// request only sets the target, the speed and the input state; the per-frame handler then moves
// the alpha, so input changes at once while the picture follows. Pressing a lit tool turns it off,
// and lighting another clears the rest except the area-plant button.
void Manager::StartFadeCanvas(bool check) {
    isFading = check;
    engine::CanvasGroup* group = fadeOutGroup.Get();
    if (check) {
        // Hiding runs at half speed.
        desiredFade = 0.0f;
        fadeSpeed = fadeOutSpeed * 0.5f;
        if (group && group->interactable()) {
            group->SetInteractable(false);
            group->SetBlocksRaycasts(false);
        }
    } else {
        desiredFade = 1.0f;
        fadeSpeed = fadeOutSpeed;
        if (group && !group->interactable()) {
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
        }
    }
}

void Manager::Update_CanvasFadeHandler(float delta) {
    if (currentFade == desiredFade) return;
    const float step = fadeSpeed * delta;
    // The last step snaps to the target, which prevents overshoot and lets the exact comparison
    // above end the fade. With 0.95 heading for 1 and a step of 0.1, the result is 1.
    currentFade = std::abs(desiredFade - currentFade) <= step ? desiredFade
                                                             : currentFade + (desiredFade > currentFade ? step : -step);
    if (engine::CanvasGroup* group = fadeOutGroup.Get()) group->SetAlpha(currentFade);
}

void Manager::SelectTool(engine::Image* image) {
    if (!image) return;
    // Looked up on first use and kept, since the sweep below needs it to spare that button.
    if (!ap_areaPlantButtonImage) {
        if (engine::Button* b = ap_areaPlantButton.Get()) ap_areaPlantButtonImage = engine::Ref<engine::Image>(b->object().GetComponent<engine::Image>());
    }
    const auto same = [image](const engine::Ref<engine::Image>& r) { return r.Get() == image; };
    // A selected tool pressed again is deselected.
    if (std::any_of(selectedTools.begin(), selectedTools.end(), same)) {
        image->SetColor(ui_baseColor);
        std::erase_if(selectedTools, same);
        return;
    }
    const engine::Image* areaPlant = ap_areaPlantButtonImage.Get();
    std::erase_if(selectedTools, [&](const engine::Ref<engine::Image>& r) {
        engine::Image* other = r.Get();
        // Entries whose image is gone are dropped along the way.
        if (!other) return true;
        if (other == areaPlant) return false;
        other->SetColor(ui_baseColor);
        return true;
    });
    image->SetColor(ui_highlightedColor);
    selectedTools.emplace_back(image);
}

void Manager::LockButtonPress() {
    sb_locked = !sb_locked;
    if (engine::Image* button = sb_lockButton.Get()) {
        // Index 1 holds the locked picture; an empty slot leaves the current one showing.
        if (const engine::SpritePtr& sprite = sb_lockButtonSprites[sb_locked ? 1 : 0]) button->SetSprite(sprite);
    }
}
