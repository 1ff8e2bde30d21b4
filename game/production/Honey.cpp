/*
 * Fills a hive frame with honey in a routine that counts fixed steps. StartHoney resumes from the
 * progress stored in the frame; HoneyCreation advances it, spawns the honey and lets the hive
 * check its production. SlideBackHoneyFill then drains the picture separately and releases the
 * frame. The hive is fetched again after each wait, and both routines end if it is gone.
 */
#include "game/production/Honey.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/farm/Manager.h"
#include "game/production/Beehive.h"

namespace {
constexpr float kSlideBack = 0.3f;
}

void Honey::StartHoney() {
    Beehive& hive = engine::Deref(hiveRef.Get(), "the honey's hive");
    const Beehive::HoneyFrame* frame = hive.Frame(frameLevel, frameIndex);
    // Turns stored progress back into time: 0.25 of a 200-second creation resumes at 50.
    honeyCreationTimer = hive.honeyCreationTime * (frame ? frame->honeyProgress : 0.0f);
    notProducing = false;
    // The earlier routine is stopped first, otherwise two would advance the same timer.
    routine.Stop();
    routine = StartRoutine(HoneyCreation());
}

engine::Routine Honey::HoneyCreation() {
    Beehive* hive = hiveRef.Get();
    if (!hive) co_return;
    const float creationTime = hive->honeyCreationTime;
    if (Beehive::HoneyFrame* frame = hive->Frame(frameLevel, frameIndex)) {
        const int t = frame->honeyToProduce;
        if (engine::Image* img = frame->honeyImage.Get(); img && t >= 0 && t < static_cast<int>(hive->honeyTemplates.size()))
            img->SetSprite(hive->honeyTemplates[static_cast<std::size_t>(t)].honeyFrameSprite);
    }
    Beehive::Steps steps;
    for (bool done = false; !done;) {
        co_await engine::Wait(Beehive::kStep);
        hive = hiveRef.Get();
        if (!hive) co_return;
        // Several steps may be due after one wait. Those left over once the honey is done are
        // dropped.
        for (int n = steps.Due(); n > 0 && !done; --n) {
            honeyCreationTimer += Beehive::kStep;
            done = honeyCreationTimer >= creationTime;
        }
        // The frame is looked up each time: a level-up moves the honey to the next level's frame.
        Beehive::HoneyFrame* frame = hive->Frame(frameLevel, frameIndex);
        const float progress = std::clamp(honeyCreationTimer / creationTime, 0.0f, 1.0f);
        if (frame) {
            frame->honeyProgress = progress;
            if (engine::Image* img = frame->honeyImage.Get()) img->SetFillAmount(progress);
        }
    }
    hive->SpawnAHoney(honeyTemplate, nullptr);
    if (Beehive::HoneyFrame* frame = hive->Frame(frameLevel, frameIndex)) frame->honeyProgress = 0.0f;
    slideLevel = frameLevel;
    slideIndex = frameIndex;
    // The handle is not kept in routine, so a new StartHoney does not cut the slide short.
    StartRoutine(SlideBackHoneyFill());
    // Set before the hive's check, so that the flag is already current when the hive looks.
    notProducing = true;
    hive->CheckProducingStill();
}

engine::Routine Honey::SlideBackHoneyFill() {
    float t = 0.0f;
    Beehive::Steps steps;
    for (;;) {
        co_await engine::Wait(Beehive::kStep);
        t += Beehive::kStep * static_cast<float>(steps.Due());
        Beehive* hive = hiveRef.Get();
        Beehive::HoneyFrame* frame = hive ? hive->Frame(slideLevel, slideIndex) : nullptr;
        if (!frame) co_return;
        const float fill = 1.0f - std::clamp(Manager::EaseInCubic(t / kSlideBack), 0.0f, 1.0f);
        if (engine::Image* img = frame->honeyImage.Get()) img->SetFillAmount(fill);
        if (fill <= 0.0f) {
            // The frame stays in use until its picture is empty, so new honey does not fight the
            // slide over the fill amount.
            frame->currentlyInUse = false;
            co_return;
        }
    }
}
