// The worker record: kinds and stats, names, focus and the effective carrying capacity.
#include "game/workers/LittleGuy.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Journal.h"
#include "game/save/SaveManager.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/WorkerNames.h"

// Looks the manager up once and keeps it in a reference. When that reference yields nothing the
// search runs again, and the result may still be null, so callers must test it.
Manager* LittleGuy::TheManager() {
    if (Manager* m = manager.Get()) return m;
    Manager* m = Manager::Find();
    if (m) manager = engine::Ref<Manager>(m);
    return m;
}

// Sets the kind and its abilities, then its stats: fixed ones for Starter, otherwise those of the
// record passed in or of the first record of that kind held by the save manager.
void LittleGuy::SetLittleGuyType(GuyType setType, const LittleGuyRequirements* guyStatHolder) {
    type = setType;
    able_Water = able_Plant = able_Carry = able_Harvest = true;
    const int kind = static_cast<int>(setType);
    // Relies on the enum keeping this group together: every kind from Romaine to Radicchio, both
    // included, gets the flag that WalkingSpeed reads.
    if (kind >= static_cast<int>(GuyType::Romaine) && kind <= static_cast<int>(GuyType::Radicchio)) letucceMan = true;
    if (setType == GuyType::Starter) {
        walkSpeed = 1.0f;
        carryCapacity = 2;
        return;
    }
    if (!guyStatHolder) {
        SaveManager* save = SaveManager::instance.Get();
        // The instance may not be set yet, so the scene is searched, but only when a world exists.
        if (!save && engine::World::CurrentOrNull()) save = engine::World::Current().scene().FindFirst<SaveManager>(true);
        if (save) {
            for (const LittleGuyRequirements* record : save->allLittleGuyTypes) {
                if (record && record->littleGuyType == setType) {
                    guyStatHolder = record;
                    break;
                }
            }
        }
        // With no record the worker keeps its former speed, capacity and colour, though its kind
        // and abilities have already changed.
        if (!guyStatHolder) {
            engine::Log::Error("NoPassedInGuyStats, for type:{0}!", GuyTypeName(setType));
            return;
        }
    }
    SetGuyStats(*guyStatHolder);
}

// Speed and capacity are set even when the object has no sprite renderer; only the colour is
// skipped then.
void LittleGuy::SetGuyStats(const LittleGuyRequirements& stats) {
    walkSpeed = stats.walkSpeed;
    carryCapacity = stats.carryAmount;
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetColor(stats.littleGuyColor);
}

std::string LittleGuy::GetRandomName() {
    const std::vector<std::string>& names = WorkerNames::Shared();
    // Up to, but excluding, the largest value: the last name is never drawn.
    const int drawn = engine::Random::Range(0, static_cast<int>(names.size()) - 1);
    const std::string& name = names[static_cast<std::size_t>(drawn)];
    engine::Log::Info("GetRandomName, returned:{0}", name);
    return name;
}

void LittleGuy::SetName() {
    engine::InputField* field = nameTextRef.Get();
    if (!field) return;
    // A player-typed name is text, never markup.
    if (engine::RichText* text = field->textComponent()) text->SetRichText(false);
    playerSetName = field->text();
    if (ButtonHover* hover = buthover.Get()) {
        hover->hoverText = "Follow " + playerSetName;
        // The hover text contains the typed name, so it must be shown as plain text too.
        hover->plainText = true;
    }
}

// Flips the focus named by the button and shows its new state on the checkbox. An unknown name
// flips nothing, yet the manager's refresh still runs.
void LittleGuy::SetFocus(const std::string& buttonType, engine::Image* imagRef) {
    engine::Log::Warning("Called focus of type: {0}", buttonType);
    bool* flag = nullptr;
    if (buttonType == "carry") {
        flag = &focus_Carry;
    } else if (buttonType == "harvest") {
        flag = &focus_Harvest;
    } else if (buttonType == "plant") {
        flag = &focus_Plant;
    } else if (buttonType == "water") {
        flag = &focus_Water;
    }
    Manager* m = TheManager();
    if (flag) {
        *flag = !*flag;
        // Runs after the flip, so picture 1 stands for a focus now on and 0 for one now off.
        if (imagRef && m) imagRef->SetSprite(m->focusButtonCheckBoxes[*flag ? 1 : 0]);
    }
    if (m) m->LGH_CheckButtonStuff(m->lgh_currentSortGuyType);
}

void LittleGuy::DoWobble() { Journal::UpAchievementStat(AchievementStat::timesWobbled, 1, false); }

int LittleGuy::EffectiveCarryCapacity() const {
    // In single precision, left to right: (0.2 * capacity) * level.
    const float extra = levelup_CarryAdd * static_cast<float>(carryCapacity) * static_cast<float>(levelup_CarryUpgradeLevel);
    // Only whole extra items count. A capacity of 2 at level 1 gains 0.4, which rounds down to
    // nothing; at level 3 it gains 1.2, so the worker carries 3.
    return carryCapacity + static_cast<int>(std::floor(extra));
}

float LittleGuy::WalkingSpeed() const {
    const float s = (1.0f + speedAdd) *
                    (walkSpeed + walkSpeed * (levelup_SpeedAdd * static_cast<float>(levelup_SpeedUpgradeLevel)));
    const std::size_t held = objectsHeld.size();
    if (!letucceMan || held == 0) return s;
    // The factor applies once for each object held, so two objects multiply the speed by its
    // square.
    const float slowed = s * std::pow(kLettuceSlowdown, static_cast<float>(held));
    // The floor holds even under a slow base speed.
    if (slowed < kLettuceMinimumSpeed) return kLettuceMinimumSpeed;
    // Carrying never makes the worker faster than its unladen speed on this path, whatever the
    // factor is.
    return slowed > s ? s : slowed;
}
