/*
 * Fills a trap by timer and empties it on harvest, with the catch chosen in advance.
 * SetProduceItem picks the fish and its icon at scene start and after each harvest, so the popup
 * already shows what HarvestTrap will drop.
 */
#include "game/production/FishTrap.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"
#include "game/shared/Item.h"

namespace {
constexpr float kDropHeightMin = 0.15f;
constexpr float kDropHeightMax = 0.25f;
}  // namespace

void FishTrap::OnSceneStart() {
    CatchTimeSet();
    SetProduceItem();
}

void FishTrap::CatchTimeSet() { targetCatchTime = engine::Random::Range(kCatchMin, kCatchMax); }

void FishTrap::SetProduceItem() {
    if (fishItemsToProduce.empty()) return;
    // The result indexes the list directly, so this relies on the upper bound being excluded.
    pickedFishIndex = engine::Random::Range(0, static_cast<int>(fishItemsToProduce.size()));
    const Item* fish = fishItemsToProduce[static_cast<std::size_t>(pickedFishIndex)];
    if (engine::Image* icon = popupIcon.Get()) icon->SetSprite(fish ? fish->displaySprite : nullptr);
}

void FishTrap::OnFrame() {
    // Compares with the last shown state, so the popup is switched only on a change; a harvest
    // hides it on the next frame.
    if (filled != currentFill) {
        currentFill = filled;
        if (engine::SceneObject* p = popupMain.Get()) p->SetActive(filled);
    }
    if (filled) return;
    catchTimer += engine::Time::delta();
    if (catchTimer >= targetCatchTime) {
        filled = true;
        catchTimer = 0.0f;
        CatchTimeSet();
    }
}

void FishTrap::HarvestTrap() {
    Manager* m = Manager::Find();
    // The range test also covers an empty list, where the index keeps its initial 0.
    if (m && pickedFishIndex >= 0 && static_cast<std::size_t>(pickedFishIndex) < fishItemsToProduce.size()) {
        m->SpawnItemWithBounce(0.0f, transform().position(), engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr,
                               fishItemsToProduce[static_cast<std::size_t>(pickedFishIndex)]);
    }
    filled = false;
    // Must follow the spawn, which still needs the old index.
    SetProduceItem();
}
