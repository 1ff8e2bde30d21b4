/*
 * Drives a drone through one seeding trip at a time by flags that OnFrame reads in a fixed order:
 * pause, scan, start test, Trip, Return. StartTripIfSeedable weighs stock and gold against what
 * the other drones in the shared allSeeders list have reserved; ExitTheBox then sets hasEmpty, and
 * Trip runs until the seed is dropped and the drone has risen again. Return brings it home, where
 * giveUpNoSeeds holds it until CheckIfSeedsAvailable clears the flag. MoveDrone does the motion
 * for every phase, along with the mask, sorting and box flags that depend on height.
 */
#include "game/production/AutoSeeder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "game/interface/Journal.h"
#include "game/interface/Translator.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/world/AudioFadeKeeper.h"
#include "game/world/AudioManager.h"

using engine::Vec3;

std::vector<engine::Ref<AutoSeeder>> AutoSeeder::allSeeders;

namespace {

constexpr float kStartDelayMin = 0.15f;
constexpr float kStartDelayMax = 1.0f;
// Compared with a squared distance, so the drone counts as arrived within 0.00001 units.
constexpr float kAtDistanceSq = 1e-10f;
constexpr float kOpenFadeTarget = 0.55f;
constexpr float kOpenFadeTime = 0.8f;
constexpr float kCloseFadeTime = 0.2f;
constexpr float kTilt = -8.5f;

// A gap no larger than the step yields the target itself, so a value settles exactly instead of
// swinging around it: 1.99 towards 2 with a step of 0.032 gives 2.
float MoveTowards(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// Moves along the straight line by scaling the difference to the step's length: a difference of
// (3, 4, 0) has length 5, so a step of 1 adds (0.6, 0.8, 0).
Vec3 MoveTowards(Vec3 from, Vec3 to, float step) {
    const Vec3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= step || len == 0.0f) return to;
    return from + d * (step / len);
}

// Current and target value start equal, so a new spring is at rest at the given value.
Manager::SpringValue MakeSpring(float stiffness, float damping, float value) {
    Manager::SpringValue s;
    s.stiffness = stiffness;
    s.damping = damping;
    s.currentValue = value;
    s.targetValue = value;
    return s;
}

// -1 keeps a missing stack apart from an empty one: at 0 a seed may still be bought, at -1 nothing
// can be planted.
int StackAmount(const std::shared_ptr<Manager::InventoryItem>& stack) { return stack ? stack->amountInStack : -1; }

}  // namespace

Manager* AutoSeeder::TheManager() {
    if (!manager_) manager_ = Manager::Find();
    return manager_.Get();
}

// Searches the scene when the shared instance is not set, and keeps the result so that later calls
// skip the search while the reference holds.
Journal* AutoSeeder::TheJournal() {
    if (!journal_) {
        Journal* j = Journal::instance.Get();
        if (!j) j = scene().FindFirst<Journal>(true);
        journal_ = j;
    }
    return journal_.Get();
}

AudioManager* AutoSeeder::TheAudio() {
    if (!audio_) {
        AudioManager* a = AudioManager::instance();
        if (!a) a = scene().FindFirst<AudioManager>(true);
        audio_ = a;
    }
    return audio_.Get();
}

void AutoSeeder::OnCreated() {
    // Invoke in OnSceneStart finds StartDrone by this string, so the two names must stay equal.
    RegisterOperation("StartDrone", &AutoSeeder::StartDrone);
    RegisterOperation("SelectAnotherSeed", &AutoSeeder::SelectAnotherSeed);
    RegisterOperation("PauseAutoSeeder", &AutoSeeder::PauseAutoSeeder);
    RegisterOperation("EnableUI", &AutoSeeder::EnableUI);
    if (!thisRend) thisRend = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
}

void AutoSeeder::OnSceneStart() {
    // The flag and the mask are set together because MoveDrone changes the mask only when inside
    // flips.
    inside = true;
    SetMasked(true);
    if (engine::SortingGroup* g = droneGroup.Get()) g->SetSortingLayerName("Default");
    backInBox = true;
    // The first trip rises over the box itself before a cell is chosen, so the target has to begin
    // at home.
    droneTargetPos = transform().position();
    SetStartSeed(seedToPlant);
    // Emptied before refilling, since a drone listed twice would have its reservation counted
    // twice in StartTripIfSeedable.
    allSeeders.clear();
    for (AutoSeeder* s : scene().FindAll<AutoSeeder>()) allSeeders.emplace_back(s);
    CheckPause();
    // The loop runs quietly all along; the fades make it heard while the drone is out.
    if (engine::AudioSource* src = droneSource.Get(); src && !src->isPlaying()) src->Play();
    // OnFrame does nothing until this fires, and the random delay spreads the first start tests of
    // drones that begin together.
    Invoke("StartDrone", engine::Random::Range(kStartDelayMin, kStartDelayMax));
}

void AutoSeeder::StartDrone() { started = true; }

// Turns a seed into a stack index, then lets SelectAnotherSeed(0) derive the rest from that index.
// Without a seed, the current index is looked up in the journal's list instead. A seed that
// matches no stack leaves currentIndex as it was, so the drone ends up with the seed of the stack
// found there.
void AutoSeeder::SetStartSeed(const Item* seed) {
    Manager* m = TheManager();
    Journal* j = TheJournal();
    if (!m || !j) return;
    if (!seed && currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < j->allPlantSeeds.size())
        seed = j->allPlantSeeds[static_cast<std::size_t>(currentIndex)];
    seedToPlant = seed;
    if (seed) {
        const auto& stacks = m->AvailableSeeds();
        for (std::size_t i = 0; i < stacks.size(); ++i)
            if (stacks[i] && seed->Equals(stacks[i]->itemRef)) currentIndex = static_cast<int>(i);
    }
    SelectAnotherSeed(0);
}

// Keeps currentIndex, plantRef and seedToPlant in step; the planting code relies on all three
// describing the same stack.
void AutoSeeder::SelectAnotherSeed(int indexAdd) {
    Manager* m = TheManager();
    Journal* j = TheJournal();
    if (!m || !j) return;
    const auto& stacks = m->AvailableSeeds();
    const int n = static_cast<int>(stacks.size());
    // With no seed stack at all the drone has no seed and stays in its box.
    if (n == 0) {
        currentIndex = 0;
        plantRef = nullptr;
        seedToPlant = nullptr;
        if (engine::Image* img = seedDisplayImage.Get()) img->SetSprite(nullptr);
        if (engine::RichText* t = seedCostText.Get()) t->SetText("");
        return;
    }
    currentIndex += indexAdd;
    // With 5 stacks, 4 + 1 wraps to 0 and 0 - 1 wraps to 4. The first test also catches an index
    // left too high after the list has shrunk.
    if (currentIndex >= n) currentIndex = 0;
    if (currentIndex < 0) currentIndex = n - 1;
    plantRef = stacks[static_cast<std::size_t>(currentIndex)];
    seedToPlant = plantRef ? plantRef->itemRef : nullptr;
    if (seedToPlant) {
        const PlantData* plant = seedToPlant->FirstLinkedPlant();
        engine::SpritePtr picture;
        if (plant) {
            picture = plant->displaySprite;
            // A plant without its own picture borrows that of its main output; if neither has one,
            // the image is cleared.
            if (!picture && plant->output_Main.get()) picture = plant->output_Main.get()->displaySprite;
        }
        if (engine::Image* img = seedDisplayImage.Get()) img->SetSprite(picture);
        if (engine::RichText* t = seedCostText.Get()) t->SetText(engine::Format("{0}G", seedToPlant->cost));
        if (Translator* tr = seedDisplayTranslator.Get()) {
            tr->storeBaseKey = Manager::ReturnItemBaseName(seedToPlant);
            tr->ReloadKey();
        }
    }
    // A drone that was waiting for its old seed may be able to fly with the new one.
    if (giveUpNoSeeds) CheckIfSeedsAvailable();
}

// Can only clear giveUpNoSeeds, never set it. A stack must exist, even if it holds 0, before gold
// counts: 0 in stock with 10 gold and a cost of 10 wakes the drone, a missing stack does not.
void AutoSeeder::CheckIfSeedsAvailable() {
    Manager* m = TheManager();
    if (!m || !seedToPlant) return;
    const int amount = StackAmount(plantRef);
    if (amount >= 0 && (amount > 0 || m->GoldCurrency() >= seedToPlant->cost)) giveUpNoSeeds = false;
}

void AutoSeeder::PauseAutoSeeder() {
    paused = !paused;
    CheckPause();
}

void AutoSeeder::CheckPause() {
    engine::Image* img = pauseButtonImage.Get();
    Manager* m = TheManager();
    if (img && m) img->SetSprite(m->focusButtonCheckBoxes[paused ? 1 : 0]);
}

// Toggles this panel alone. DisableAllOtherSameUIs calls it on the other drones, because EnableUI
// there would in turn close further panels, this one included.
void AutoSeeder::EnableUINoNotif() {
    if (engine::SceneObject* ui = UICanvas.Get()) ui->SetActive(!ui->activeSelf());
}

void AutoSeeder::EnableUI() {
    EnableUINoNotif();
    DisableAllOtherSameUIs();
}

void AutoSeeder::DisableAllOtherSameUIs() {
    for (AutoSeeder* other : scene().FindAll<AutoSeeder>()) {
        // The panel is toggled, so the activeSelf test below is what keeps a closed one from being
        // opened here.
        if (other == this) continue;
        engine::SceneObject* ui = other->UICanvas.Get();
        if (ui && ui->activeSelf()) other->EnableUINoNotif();
    }
}

// Looks up the four neighbours of the box's cell. Without a tilemap it leaves scanned false, so
// OnFrame tries again on the next frame. The list holds shared records, so later checks read their
// current state rather than a copy.
void AutoSeeder::Scan() {
    tilePositions.clear();
    Manager* m = TheManager();
    const engine::Tilemap* map = m ? m->farmTilemap.Get() : nullptr;
    if (!map) return;
    const engine::Vec3i c = map->WorldToCell(transform().position());
    const engine::Vec2i sides[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const engine::Vec2i s : sides) tilePositions.push_back(m->GetFarmTileAt(c.x + s.x, c.y + s.y));
    scanned = true;
}

bool AutoSeeder::At(Vec3 p) const {
    if (const engine::Transform* d = droneTransform.Get()) {
        const Vec3 diff = d->position() - p;
        return diff.x * diff.x + diff.y * diff.y + diff.z * diff.z < kAtDistanceSq;
    }
    // A missing drone transform counts as arrived.
    return true;
}

// Permits a trip if the stack covers the drones already drawing on it, or if gold covers the
// reservations plus one more seed. With 2 others on this stack, 2 seeds in it, a cost of 10 for
// each and 25 gold, both tests fail: 2 < 2 is false and 20 + 10 exceeds 25. A third seed in the
// stack would let it go.
bool AutoSeeder::StartTripIfSeedable() {
    Manager* m = TheManager();
    if (!m || !seedToPlant) return false;
    int reservedCost = 0;
    int sameStack = 0;
    for (const engine::Ref<AutoSeeder>& ref : allSeeders) {
        const AutoSeeder* other = ref.Get();
        // A reservation lasts from ExitTheBox until HandleSeedPlanting clears currentlyUsingSeed.
        if (!other || other == this || !other->currentlyUsingSeed) continue;
        // Added even for drones that will draw from stock, so the gold test errs towards refusing.
        if (other->plantRef && other->plantRef->itemRef) reservedCost += other->plantRef->itemRef->cost;
        if (other->currentIndex == currentIndex) ++sameStack;
    }
    if (!(sameStack < StackAmount(plantRef) || reservedCost + seedToPlant->cost <= m->GoldCurrency())) return false;
    for (const auto& cell : tilePositions) {
        if (cell && Manager::IsSeedable(cell.get(), seedToPlant)) {
            ExitTheBox();
            return true;
        }
    }
    return false;
}

void AutoSeeder::OnFrame() {
    if (!started) return;
    const float dt = engine::Time::delta();
    const Vec3 home = transform().position();
    // Pausing overrides the trip from any phase and sends the drone straight home; the trip flags
    // are left as they are.
    if (paused) {
        if (backInBox) return;
        MoveDrone(home, 0.0f, dt, DronePos::GoingIntoBox, kSlowFactor);
        if (At(home)) ReturnedToBox();
        return;
    }
    if (!scanned) Scan();
    // Stands before the hasEmpty test so that a granted trip begins in the same frame. It can also
    // succeed while the drone is still flying home, if giveUpNoSeeds has been cleared by then; the
    // drone then turns to a new cell from where it is.
    if (!hasEmpty && !giveUpNoSeeds) StartTripIfSeedable();
    if (hasEmpty) {
        Trip(dt);
        return;
    }
    if (backInBox) return;
    Return(dt);
}

// Works through the phases in order: leave the box, wait and choose a cell, fly above it, sink and
// plant, rise. The rise comes last in the chain because it is the state with neither planting flag
// set, which is also how the first trip enters after leaving the box.
void AutoSeeder::Trip(float dt) {
    const Vec3 home = transform().position();
    const Vec3 high(0.0f, kTravelHeight, 0.0f);
    if (!droneOutOfBox) {
        MoveDrone(home, kTravelHeight, dt, DronePos::GoingOutOfBox, 1.0f);
    } else if (droneDonePlanting) {
        moveTargetTimer += dt;
        // The drone hovers for 2.2 s before it chooses, so the cells are judged by their state at
        // the end of the wait.
        if (moveTargetTimer < kWaitAbove) return;
        for (const auto& cell : tilePositions) {
            if (!cell || !Manager::IsSeedable(cell.get(), seedToPlant)) continue;
            const Vec3 centre(cell->tilePos.x + 0.5f, cell->tilePos.y + 0.5f, 0.0f);
            // Passes over the cell used last when another is free. If that one is the only choice,
            // the loop ends with the old target still set, and the drone goes there again.
            if (centre == droneTargetPos) continue;
            droneTargetPos = centre;
            currentTarget = engine::Vec3i(cell->tilePos.x, cell->tilePos.y, 0);
            break;
        }
        moveTargetTimer = 0.0f;
        droneNeedsToPlant = true;
        droneDonePlanting = false;
        droneAtPos = false;
    } else if (droneNeedsToPlant && !droneAtPos) {
        MoveDrone(droneTargetPos, kTravelHeight, dt, DronePos::MovingNormally, 1.0f);
        if (At(droneTargetPos + high)) droneAtPos = true;
    } else if (droneNeedsToPlant) {
        MoveDrone(droneTargetPos, kPlantHeight, dt, DronePos::MovingNormally, kSlowFactor);
        if (!At(droneTargetPos + Vec3(0.0f, kPlantHeight, 0.0f))) return;
        // Resets the legs of Return, so the flight home starts with a climb and not with a dive
        // from here.
        upInAir = false;
        aboveCenter = false;
        // Counts only while the drone is at planting height, as the test above returns until it is
        // there.
        plantingTime += dt;
        if (plantingTime < kPlantTime) return;
        droneNeedsToPlant = false;
        plantingTime = 0.0f;
        for (const auto& cell : tilePositions) {
            if (!cell || cell->tilePos.x != currentTarget.x || cell->tilePos.y != currentTarget.y) continue;
            // The cell may have been filled since it was chosen. Then nothing is planted,
            // hasMoreEmpty stays true and the seed stays reserved, so after the rise the drone
            // waits and picks again.
            if (!cell->cropData) HandleSeedPlanting(cell, dt);
            break;
        }
    } else {
        MoveDrone(droneTargetPos, kTravelHeight, dt, DronePos::MovingNormally, kRiseFactor);
        if (!At(droneTargetPos + high)) return;
        droneDonePlanting = true;
        // HandleSeedPlanting clears hasMoreEmpty, so the first rise after a drop ends the trip. On
        // the rise straight out of the box it is still true and the trip goes on.
        if (!hasMoreEmpty) hasEmpty = false;
        hasMoreEmpty = true;
        giveUpNoSeeds = true;
        backInBox = false;
    }
}

// Three legs: up over the last target, across at travel height, then down into the box at 0.65 of
// the speed. Each leg's flag is set on arrival and stays set until the next planting.
void AutoSeeder::Return(float dt) {
    const Vec3 home = transform().position();
    const Vec3 high(0.0f, kTravelHeight, 0.0f);
    if (!upInAir) {
        MoveDrone(droneTargetPos, kTravelHeight, dt, DronePos::MovingNormally, kRiseFactor);
        if (At(droneTargetPos + high)) upInAir = true;
    } else if (!aboveCenter) {
        MoveDrone(home, kTravelHeight, dt, DronePos::MovingNormally, 1.0f);
        if (At(home + high)) aboveCenter = true;
    } else {
        MoveDrone(home, 0.0f, dt, DronePos::GoingIntoBox, kSlowFactor);
        if (At(home)) ReturnedToBox();
    }
}

// With 1 seed in stock and 12 gold, a drop takes the seed and leaves the gold. At 0 in stock and a
// cost of 10, the next drop leaves 2 gold. If neither is possible nothing is placed, yet the
// reservation is released and the trip ends all the same.
void AutoSeeder::HandleSeedPlanting(const std::shared_ptr<Manager::FarmTileData>& cell, float dt) {
    if (!seedToPlant) return;
    Manager* m = TheManager();
    // The stack is read once: a seed in stock is used, else one is bought, never both.
    const int amount = StackAmount(plantRef);
    bool place = false;
    if (m && amount > 0) {
        plantRef->amountInStack -= 1;
        place = true;
    } else if (m && amount == 0 && m->GoldCurrency() >= seedToPlant->cost) {
        m->SetGoldCurrency(m->GoldCurrency() - seedToPlant->cost);
        place = true;
    }
    if (place) {
        const auto& plants = seedToPlant->linkedPlant;
        // One of the seed's linked plants is drawn at random; a seed with none passes null on.
        const PlantData* plant =
            plants.empty() ? nullptr : plants[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(plants.size())))].get();
        m->CreateSeedObject(cell, plant, droneTargetPos, true, dt, false, nullptr);
        dontCheckUsed = true;
        // Raised around the inventory refresh, which follows a change in stock that this drone
        // made itself.
        m->dontCheckSeeders = true;
        m->UpdateItemDisplayInInventory(plantRef);
        // Cleared at once, so a drone paused or removed before its late frame cannot keep the
        // others from waking.
        m->dontCheckSeeders = false;
    }
    currentlyUsingSeed = false;
    giveUpNoSeeds = true;
    hasMoreEmpty = false;
}

void AutoSeeder::OnLateFrame() {
    // While paused, dontCheckUsed stays set and is handled in the first late frame after the
    // pause.
    if (paused || !dontCheckUsed) return;
    dontCheckUsed = false;
    if (Manager* m = TheManager()) m->dontCheckSeeders = false;
}

// Takes the reservation and opens the box. Call it only once a cell and a seed are known to be
// available, because hasEmpty commits OnFrame to Trip.
void AutoSeeder::ExitTheBox() {
    hasEmpty = true;
    currentlyUsingSeed = true;
    if (engine::SpriteRenderer* r = thisRend.Get()) r->SetSprite(autoSeederOutside);
    if (engine::SceneObject* lid = coverObject.Get()) lid->SetActive(false);
    if (engine::Transform* d = droneTransform.Get()) d->object().SetActive(true);
    StartFade(0.0f, kOpenFadeTarget, kOpenFadeTime);
    if (AudioManager* a = TheAudio())
        a->PlayAudio_SoundEffect(a->autoseeder_Open, AudioManager::kAutoseedOpen.volume, AudioManager::kAutoseedOpen.type, &object());
}

void AutoSeeder::ReturnedToBox() {
    // Without this the start test would run again at once; now the drone rests until
    // CheckIfSeedsAvailable finds a seed or gold.
    giveUpNoSeeds = true;
    backInBox = true;
    if (engine::SpriteRenderer* r = thisRend.Get()) r->SetSprite(autoSeederInside);
    if (engine::SceneObject* lid = coverObject.Get()) lid->SetActive(true);
    if (engine::Transform* d = droneTransform.Get()) d->object().SetActive(false);
    if (AudioManager* a = TheAudio())
        a->PlayAudio_SoundEffect(a->autoseeder_Close, AudioManager::kAutoseedClose.volume, AudioManager::kAutoseedClose.type, &object());
}

void AutoSeeder::SetMasked(bool masked) {
    const auto mode = masked ? engine::SpriteMaskInteraction::VisibleInsideMask : engine::SpriteMaskInteraction::None;
    for (const auto& part : droneParts)
        if (engine::SpriteRenderer* r = part.Get()) r->SetMaskInteraction(mode);
}

// Eases height and position by the same step, then passes the result through springs that give the
// drone its sway. Height is added to y, so target is the ground point and the drone is drawn above
// it.
void AutoSeeder::MoveDrone(Vec3 target, float targetHeight, float dt, DronePos kind, float factor) {
    engine::Transform* drone = droneTransform.Get();
    if (!drone) return;
    const float step = droneSpeed * factor * dt;
    springHeight = MoveTowards(springHeight, targetHeight, step);
    const Vec3 t = target + Vec3(0.0f, springHeight, 0.0f);
    const Vec3 n = MoveTowards(drone->position(), t, step);
    const Vec3 home = transform().position();
    // Created on the first move, at the box and upright, so the drone does not swing in from the
    // origin.
    if (!droneXSpring) droneXSpring = MakeSpring(1110.0f, 7.2f, home.x);
    if (!droneYSpring) droneYSpring = MakeSpring(2010.0f, 11.2f, home.y);
    if (!droneRotaterSpring) droneRotaterSpring = MakeSpring(2510.0f, 17.2f, 0.0f);
    Manager::SpringCalculation(*droneXSpring, n.x, kSpringStep);
    Manager::SpringCalculation(*droneYSpring, n.y, kSpringStep);
    // Leans towards the target by at most 8.5 degrees: 3 units to the right clamps to 1 and gives
    // -8.5, while 0.4 to the left gives 3.4.
    Manager::SpringCalculation(*droneRotaterSpring, kTilt * std::clamp(t.x - droneXSpring->currentValue, -1.0f, 1.0f), kSpringStep);
    drone->SetLocalEulerAngles(Vec3(0.0f, 0.0f, droneRotaterSpring->currentValue));
    engine::SortingGroup* group = droneGroup.Get();
    if (group) group->SetSortingLayerName(springHeight < kHoverLayerHeight ? "Default" : "Hovering");
    if (springHeight <= kMaskHeight) {
        // Planting happens at 0.25, also below the mask height, so the kind must be checked or the
        // drone would be masked over the field. The inside flag makes the fade start once per
        // entry.
        if (kind == DronePos::GoingIntoBox && !inside) {
            StartFade(1.0f, 0.0f, kCloseFadeTime);
            inside = true;
            SetMasked(true);
        }
    } else if (inside && kind != DronePos::GoingIntoBox) {
        inside = false;
        SetMasked(false);
    }
    // Passing behind or in front of the front wall is switched while the drone is high above it;
    // setWall remembers the current side so each swap is done once.
    if (springHeight >= kWallHeight) {
        engine::SortingGroup* wall = frontWallGroup.Get();
        if (kind == DronePos::GoingIntoBox) {
            if (!setWall) {
                if (group) group->SetSortAtRoot(false);
                if (wall) wall->SetSortingOrder(0);
                setWall = true;
            }
        } else if (!inside && setWall) {
            if (group) group->SetSortAtRoot(true);
            if (wall) wall->SetSortingOrder(1);
            setWall = false;
        }
    }
    drone->SetPosition(Vec3(droneXSpring->currentValue, droneYSpring->currentValue, 0.0f));
    // The first child stays on the ground below the drone: at y 5 with a height of 2 it is placed
    // at y 3.
    if (drone->childCount() > 0) drone->GetChild(0).SetPosition(Vec3(n.x, n.y - springHeight, n.z));
    if (!At(t)) return;
    // MovingNormally changes neither flag, so flights between cells leave the box state alone.
    if (kind == DronePos::GoingIntoBox) {
        backInBox = true;
        droneOutOfBox = false;
    } else if (kind == DronePos::GoingOutOfBox) {
        droneOutOfBox = true;
        backInBox = false;
    }
}

void AutoSeeder::OnPhysicsStep() {
    if (paused) return;
    engine::AudioSource* src = droneSource.Get();
    if (!src) return;
    if (!audioKeeper) audioKeeper = engine::Ref<AudioFadeKeeper>(src->object().GetComponent<AudioFadeKeeper>());
    const AudioFadeKeeper* keeper = audioKeeper.Get();
    // currentFade is the level at which the last completed fade ended; a missing keeper counts as
    // full volume. A fade of 0.55 with a keeper at 0.5 plays at 0.275.
    src->SetVolume(currentFade * (keeper ? keeper->volume : 1.0f));
}

void AutoSeeder::StartFade(float start, float target, float fadeTime) {
    // Two running fades would both write the volume, so the earlier one is stopped first.
    droneFadeRoutine.Stop();
    droneFadeRoutine = StartRoutine(DroneFadeSound(start, target, fadeTime));
}

// Advances in steps of 0.02 s, so the 0.8 s opening fade takes about 40 of them.
engine::Routine AutoSeeder::DroneFadeSound(float start, float target, float fadeTime) {
    engine::AudioSource* src = droneSource.Get();
    if (!src) co_return;
    if (!audioKeeper) audioKeeper = engine::Ref<AudioFadeKeeper>(src->object().GetComponent<AudioFadeKeeper>());
    float t = 0.0f;
    while (true) {
        t += kFadeStep;
        const float v = start + (target - start) * std::clamp(Manager::EaseInCubic(t / fadeTime), 0.0f, 1.0f);
        // Fetched again in each round, as the source may have gone during the wait.
        engine::AudioSource* s = droneSource.Get();
        const AudioFadeKeeper* keeper = audioKeeper.Get();
        if (s) s->SetVolume(v * (keeper ? keeper->volume : 1.0f));
        // The clamp brings the factor to exactly 1 at the end, so the fades used here, 0 to 0.55
        // and 1 to 0, do meet their target and the loop ends.
        if (v == target) {
            currentFade = v;
            co_return;
        }
        co_await engine::Wait(kFadeStep);
    }
}
