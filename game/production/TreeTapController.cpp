/*
 * Runs a tap's cycle frame by frame. While the tree grows, OnFrame only keeps the sprite faded;
 * after that one timer fills the tap and another plays the drip at random intervals, and both
 * stand still while the tap is full. HarvestTap spawns the product and clears filled, which lets
 * the timers run again. Several methods write filled, and OnFrame compares it with currentFill to
 * bring the popup and the full sprite in line.
 */
#include "game/production/TreeTapController.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"
#include "game/shared/Item.h"

namespace {
constexpr float kDropHeightMin = 0.15f;
constexpr float kDropHeightMax = 0.25f;

void ShowObject(engine::SpriteRenderer* r, bool on) {
    if (r) r->object().SetActive(on);
}
}  // namespace

void TreeTapController::OnCreated() {
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    RegisterOperation("DripTimeSet", &TreeTapController::DripTimeSet);
}

void TreeTapController::OnSceneStart() { DripTimeSet(); }

void TreeTapController::DripTimeSet() { targetDripTime = engine::Random::Range(kDripMin, kDripMax); }

void TreeTapController::OnFrame() {
    if (waitingForTreeToGrow) {
        const engine::SpriteRenderer* r = spriteRenderer.Get();
        if (r && r->color().a != targetWaitingAlpha) SetColorOfTapRenderer();
        return;
    }
    // This comes before the timers, so a tap that fills in this frame shows its popup in the next
    // one.
    if (filled != currentFill) {
        currentFill = filled;
        if (engine::SceneObject* p = popupMain.Get()) p->SetActive(filled);
        if (engine::SpriteRenderer* f = filledRenderer.Get()) f->SetEnabled(filled);
    }
    if (filled) return;
    const float dt = engine::Time::delta();
    timer += dt;
    dripTimer += dt;
    if (timer >= tapFillTime) {
        // Reset on filling, not on harvest: with a fill time of 900, a tap emptied at 400 needs
        // only 500 more.
        timer = 0.0f;
        filled = true;
    }
    if (dripTimer >= targetDripTime) {
        dripTimer = 0.0f;
        DripTimeSet();
        if (engine::Animator* a = dripAnim.Get()) a->Play("TreeTapDrip", 0);
    }
}

void TreeTapController::SetFilled(bool value) {
    filled = value;
    // This switches the scene object on; the renderer's own enabled flag and the popup follow in
    // OnFrame.
    if (value) ShowObject(filledRenderer.Get(), true);
    else ShowObject(dripRenderer.Get(), true);
}

void TreeTapController::SetProduceItem(const Item* item) {
    produceItem = item;
    // Without an item the tint falls back to white and the popup icon is cleared.
    const engine::Color tint = item ? item->usableColor : engine::Color::white();
    if (engine::SpriteRenderer* d = dripRenderer.Get()) d->SetColor(tint);
    if (engine::SpriteRenderer* f = filledRenderer.Get()) f->SetColor(tint);
    ShowObject(dripRenderer.Get(), true);
    if (engine::Image* icon = popupIcon.Get()) icon->SetSprite(item ? item->displaySprite : nullptr);
}

void TreeTapController::SetWaitingForTree(bool waiting, bool /*fromStart*/) {
    waitingForTreeToGrow = waiting;
    SetColorOfTapRenderer();
}

void TreeTapController::SetColorOfTapRenderer() {
    engine::SpriteRenderer* r = spriteRenderer.Get();
    if (!r) return;
    engine::Color c = r->color();
    c.a = waitingForTreeToGrow ? targetWaitingAlpha : 1.0f;
    r->SetColor(c);
}

void TreeTapController::HarvestTap() {
    // Full or not, one product (a tap without one drops nothing).
    if (produceItem) {
        if (Manager* m = Manager::Find())
            m->SpawnItemWithBounce(0.0f, transform().position(), engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr,
                                   produceItem);
    }
    // The popup is left to OnFrame, which sees filled differ from currentFill.
    filled = false;
}
