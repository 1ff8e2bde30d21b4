// Manager: planting and the held seed: plant, weed and forest objects, planting a placed seed,
// the placement rules, the two appear routines, and stepping through the available seeds.
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/TutorialHandler.h"
#include "game/save/SaveManager.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/world/AudioManager.h"

using engine::Ref;

namespace {

// A placed seed is shown half transparent until PlantSeed sets its colour to full opacity, so the
// two states can be told apart.
constexpr float kPlacedAlpha = 0.5f;
// Applied to the plant's own random size, not to 1: a plant of size 1.04 starts at 0.78 and grows
// to 1.04.
constexpr float kStartScaleFactor = 0.75f;
constexpr float kSizeMin = 0.95f;
constexpr float kSizeMax = 1.05f;
// With a random value between 0 and 1, about one plant in five is mirrored.
constexpr float kFlipAbove = 0.8f;
constexpr float kJitter = 0.1f;
// The appear step every 0.02 s, as the game stores it.
constexpr float kBounceStep = 0.14999999f;
constexpr float kBounceWait = 0.02f;
constexpr float kSeedTutorialAfterPlacing = 5.0f;
constexpr float kSeedTutorialSoon = 0.4f;
constexpr int kDustParticles = 5;
// Page 0 shows positions 0 to 6 and page 1 shows 7 to 13; SetSeed uses this to decide whether the
// highlighter is visible.
constexpr int kSlotsPerPage = 7;
constexpr float kPressedButtonY = -3.0f;
constexpr const char* kDefaultLayer = "Default";

// Removes one entry at most and leaves the list as it is when the item is not in it.
template <class T>
void RemoveFirst(std::vector<Ref<T>>& list, const T* item) {
    const auto it = std::find_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

// ---------------------------------------------------------------- plant objects

void Manager::CreateSeedObject(const std::shared_ptr<FarmTileData>& tile, const PlantData* data,
                               engine::Vec3 placementPos, bool isPlant, float delta, bool isForest,
                               engine::Transform* parentTransform) {
    // The cell, the plant and its pictures are checked before the scene object exists, so a
    // failure here leaves no half-built plant in the scene or the lists.
    FarmTileData& cell = engine::Deref(tile.get(), "the cell record");
    const PlantData& plant = engine::Deref(data, "the plant record");
    if (plant.growthSprites.empty()) throw std::runtime_error("plant " + plant.name + " has no growth pictures");

    // 1-2. The object and its renderer.
    engine::SceneObject& ob = scene().CreateObject(plant.name + " Plant");
    auto& renderer = ob.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(plant.growthSprites.front());
    renderer.SetSortingLayerID(0);
    renderer.SetSortingOrder(0);
    renderer.SetColor(engine::Color(1.0f, 1.0f, 1.0f, kPlacedAlpha));
    renderer.SetSpriteSortPoint(engine::SpriteSortPoint::Pivot);
    // Without a lit material the renderer keeps the one it was created with.
    if (litSprite && renderer.sharedMaterial() != litSprite) renderer.SetSharedMaterial(litSprite);
    ob.SetTag(tag_Wiggler);
    engine::Transform& trans = ob.transform();
    trans.SetPosition(placementPos);
    if (parentTransform) trans.SetParent(parentTransform);

    // 3. Planting enables the trigger.
    if (!isForest) {
        // The trigger is added now but stays off, so a seed that is merely placed cannot be
        // touched. PlantSeed looks it up and enables it; forest plants get none.
        auto& collider = ob.AddComponent<engine::CircleCollider>();
        collider.SetIsTrigger(true);
        collider.SetEnabled(false);
    }

    // 4-5. The holder and the lists (menu trees are not listed).
    auto& holder = ob.AddComponent<PlantDataHolder>();
    holder.transRef = Ref<engine::Transform>(trans);
    holder.dataRef = tile;
    // isPlant false makes a weed, and the same flag decides further down which of the cell's
    // fields are filled.
    holder.isWeed = !isPlant;
    if (isForest) {
        // A missing menu counts as closed, so the plant is listed. The lists are left alone just
        // while the menu is active.
        const engine::SceneObject* menu = mainMenu.Get();
        if (!menu || !menu->activeInHierarchy()) {
            plantsInForest.emplace_back(holder);
            tran_plantsInForest.emplace_back(trans);
            pos_plantsInForest.push_back(placementPos);
        }
    } else {
        // The three lists run in parallel: index i is the same plant in each, so entries have to
        // be added and removed together.
        allPlants.emplace_back(holder);
        tran_allPlants.emplace_back(trans);
        pos_allPlants.push_back(placementPos);
    }

    // 6-8. Flip, size and a small offset; the lists keep the unmoved position.
    if (engine::Random::value() > kFlipAbove) renderer.SetFlipX(true);
    const float size = engine::Random::Range(kSizeMin, kSizeMax);
    // ScalePlantBounce later reads this start size back from the transform and grows it to size,
    // so the scale has to be set before the routine starts.
    const float start = kStartScaleFactor * size;
    trans.SetLocalScale(engine::Vec3(start, start, start));
    // Each axis gets its own shift of up to 0.1 either way, which breaks up the grid look; z is
    // kept as it was.
    const float dx = engine::Random::Range(-kJitter, kJitter);
    const float dy = engine::Random::Range(-kJitter, kJitter);
    const engine::Vec3 p = trans.position();
    trans.SetPosition(engine::Vec3(p.x + dx, p.y + dy, p.z));

    // 9. The cell's crop or weed.
    if (isPlant) {
        // From here on objectRef makes IsSeedable refuse the cell, and cropData keeps most
        // buildings off. isPlanted is not touched, so IsAPlant stays false until PlantSeed has
        // run.
        cell.objectTrans = Ref<engine::Transform>(trans);
        cell.objectRef = Ref<engine::SpriteRenderer>(renderer);
        cell.cropData = data;
        cell.producedXTimes = 0;
        // A final harvest leaves the last crop's produce flag set; a new crop starts without one.
        cell.isProducable = false;
        // Timer, harvest count and regrowths start afresh, so nothing carries over from an earlier
        // crop on this cell.
        cell.produceTime = 0.0f;
        cell.regrowthsLeft = plant.regrowthStages;
        if (!isForest && audioManagerSet) {
            if (AudioManager* audio = audioManager.Get()) audio->PlaySoundKind(audio->tos, AudioManager::kPlantPlace);
        }
    } else {
        // Weeds have fields of their own, so the crop's picture, record and counters on the cell
        // stay untouched.
        cell.weedObjectRef = Ref<engine::SpriteRenderer>(renderer);
        cell.weedData = data;
    }

    // 10. It grows to its size.
    StartRoutine(ScalePlantBounce(Ref<engine::Transform>(trans), size));
    // Added after the start without harm: the start size is below the target, so the routine
    // reaches a wait before it can take its own entry out.
    scaleBounceRoutines.emplace_back(trans);

    // 11.
    CursorShowHeldItem(delta);

    // 12. The first tutorial ends with the first placed seed.
    if (isPlant && !isForest && started) {
        // Reached for a farm crop once started is set, so neither weeds, forest plants nor crops
        // made earlier end the tutorial. An empty tutorial list is passed over.
        SaveManager* save = SaveManager::instance.Get();
        if (save && !save->tutorials.empty()) {
            save->tutorials.front().currentlyActive = false;
            save->tutorials.front().finished = true;
        }
        TutorialHandler* tutorials = TutorialHandler::instance.Get();
        // A scene search stands in when the shared instance has not been set.
        if (!tutorials) tutorials = scene().FindFirst<TutorialHandler>();
        if (tutorials) tutorials->StopTutorial();
        if (!seedTutorialPart1) Invoke("SeedPopupTutorial", kSeedTutorialAfterPlacing);
    }
}

// Second half of planting: CreateSeedObject has put a faded seed and its crop record on the cell,
// and this turns it into a planted crop. A missing record, or one whose values are not set, is
// replaced by the one found at tilePos. True means the plant's picture was there and has been
// updated.
bool Manager::PlantSeed(engine::Vec2i tilePos, std::shared_ptr<FarmTileData> tile) {
    if (!tile || !tile->valuesSet) tile = GetFarmTileAt(tilePos.x, tilePos.y);
    if (!tile) return false;
    // The claim goes on every exit, so a seed taken back while a worker walks to it does not
    // leave the cell unworkable.
    tile->currentlyTargeted = false;
    // No crop means the seed was taken back before the planting took place; the cell then stays
    // unplanted.
    if (!tile->cropData) return false;
    tile->isPlanted = true;
    engine::SpriteRenderer* renderer = tile->objectRef.Get();
    if (!renderer) return false;

    if (auto* collider = renderer->object().GetComponent<engine::CircleCollider>()) collider->SetEnabled(true);
    // Full opacity ends the faded look given by CreateSeedObject.
    renderer->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    renderer->SetSortingLayerName(kDefaultLayer);
    if (audioManagerSet) {
        if (AudioManager* audio = audioManager.Get()) {
            audio->PlayAudio_SoundEffect(AudioManager::RandomClip(audio->tis), AudioManager::kPlantFulfill.volume,
                                         AudioManager::kPlantFulfill.type, &renderer->object());
        }
    }
    if (engine::ParticleEmitter* dust = particle_HarvestDust.Get()) {
        // Tile positions name the lower corner, so half a unit is added: cell (3, 7) gives (3.5,
        // 7.5).
        const engine::Vec3 centre(static_cast<float>(tile->tilePos.x) + 0.5f,
                                  static_cast<float>(tile->tilePos.y) + 0.5f, 0.0f);
        EmitParticles(dust, kDustParticles, centre, std::nullopt, std::nullopt);
    }
    return true;
}

// Asks for tilled, unlocked soil with no plant object, building or flooring. The seed matters just
// for covered cells, so on open soil a null seed passes.
bool Manager::IsSeedable(const FarmTileData* tile, const Item* seed) {
    if (!tile || tile->locked || tile->objectRef != nullptr || !tile->isDirt || tile->isOccupied || tile->isDetailed)
        return false;
    if (!tile->isCovered) return true;
    // Under a cover only crops that are not trees, so a covered cell takes no empty hand.
    const PlantData* plant = seed ? seed->FirstLinkedPlant() : nullptr;
    // The first linked plant speaks for the whole seed, although PlacePlantOrBuilding may pick
    // another from its list.
    return plant && !plant->IsTree();
}

// Applies the rule to the seed in the hand; an empty hand passes a null seed.
bool Manager::IsPlantable(const FarmTileData* tile) const {
    return IsSeedable(tile, plantToPlant ? plantToPlant->itemRef : nullptr);
}

// True for a crop that has been planted, not for a seed that is merely placed: isPlanted separates
// the two. A cell whose plant object has been destroyed is no plant either.
bool Manager::IsAPlant(const FarmTileData* tile) {
    return tile && tile->objectRef != nullptr && tile->isDirt && tile->isPlanted && tile->cropData;
}

// Reserves the cell, waits, then creates the seed and takes one unit from the given stack. The
// cell record and the stack are held by shared pointers passed by value, so both survive the wait.
engine::Routine Manager::DelayedSeedCreate(std::shared_ptr<FarmTileData> tile, const PlantData* data,
                                           engine::Vec3 placementPos, bool /*isPlant*/, float delay,
                                           std::shared_ptr<InventoryItem> plantUsedForPlanting, float delta,
                                           bool /*isForest*/) {
    // At once: the area scan must not put a second seed here while this one waits.
    engine::Deref(tile.get(), "the cell record").isOccupied = true;
    // During this wait isOccupied makes IsSeedable and the object rules refuse the cell.
    co_await engine::Wait(delay);
    try {
        // If creation throws, the reservation is lifted before the error goes on, since otherwise
        // the cell would stay blocked with nothing on it.
        CreateSeedObject(tile, data, placementPos, true, delta, false, nullptr);
    } catch (...) {
        tile->isOccupied = false;
        throw;
    }
    // The reservation can go now because objectRef, set by CreateSeedObject, takes over in
    // refusing a second seed.
    tile->isOccupied = false;
    // Charged to the stack the planting began with, which need not be the one in the hand after
    // the delay.
    if (plantUsedForPlanting) plantUsedForPlanting->amountInStack -= 1;
    plantToPlant_CurrentInUseAmount -= 1;
    if (plantToPlant) UpdateItemDisplayInInventory(plantToPlant);
}

// Grows a plant by up to 0.15 every 0.02 s. A plant of size 1 goes from 0.75 to about 0.9 and then
// to 1, so two steps are enough.
engine::Routine Manager::ScalePlantBounce(Ref<engine::Transform> plant, float target) {
    engine::Transform* t = plant.Get();
    if (!t) co_return;
    // One axis is enough, since CreateSeedObject sets the same scale on all three.
    float scale = t->localScale().x;
    // Exact comparison of floats ends the loop because MoveTowards returns the target itself once
    // it is within one step, and does not overshoot.
    while (scale != target) {
        co_await engine::Wait(kBounceWait);
        // The plant can be destroyed during the wait, so the pointer taken before it must not be
        // used again.
        t = plant.Get();
        if (!t) co_return;
        scale = engine::Mathf::MoveTowards(scale, target, kBounceStep);
        t->SetLocalScale(engine::Vec3(scale, scale, scale));
    }
    RemoveFirst(scaleBounceRoutines, t);
}

// ---------------------------------------------------------------- the held seed

namespace {

// Compares items through Equals instead of stack addresses, so a zero stack made earlier is
// recognised as standing for the same item.
bool HasStackOf(const std::vector<std::shared_ptr<Manager::InventoryItem>>& list, const Item* item) {
    return std::any_of(list.begin(), list.end(), [item](const std::shared_ptr<Manager::InventoryItem>& s) {
        return s && s->itemRef && s->itemRef->Equals(item);
    });
}

}  // namespace

void Manager::GrabPlant(int selectDir) {
    try {
        // 1. The list, built once.
        if (availableSeeds.empty() || !checkAvailable) {
            // Each plantable shop item is represented: by the player's own stack where there is
            // one, otherwise by a stack of 0. The zero entries let a seed be held and bought with
            // gold as it is planted.
            for (const Item* item : availableItemsForShop) {
                if (!item || !item->forPlanting) continue;
                if (std::shared_ptr<InventoryItem> owned = FindStack(item)) {
                    // The shared stack itself goes into the list, not a copy, so its amount stays
                    // the same in the list, the inventory and the hand.
                    if (std::find(availableSeeds.begin(), availableSeeds.end(), owned) == availableSeeds.end())
                        availableSeeds.push_back(std::move(owned));
                } else if (!HasStackOf(availableSeeds, item)) {
                    availableSeeds.push_back(std::make_shared<InventoryItem>(InventoryItem{item, 0, {}, {}}));
                    if (!(seedTutorialPart2 && saveShowListTut)) Invoke("SeedPopupTutorial", kSeedTutorialSoon);
                }
            }
            checkAvailable = true;
        }

        // 2.
        if (engine::Input::GetMouseButton(0)) seedRanOut = true;
        // Stepping to another seed gives up the chosen building, which would otherwise keep
        // precedence over the seed; a call with 0 leaves it.
        if (selectDir != 0 && buildingToPlace) buildingToPlace = nullptr;

        // 3-4. Forward past the last seed reaches the empty hand, one more the first seed.
        const int n = static_cast<int>(availableSeeds.size());
        const int before = saveSeedIndex;
        const bool holdsNoSeed = !plantToPlant || !plantToPlant->itemRef;
        // A call with 0 and nothing in the hand restores the saved position, or the empty hand if
        // that was saved.
        if (selectDir == 0 && holdsNoSeed) {
            if (saveSeedIndex == emptyNum) {
                EmptyHand();
            } else {
                SetSeed(saveSeedIndex);
            }
        } else {
            if (saveSeedIndex == emptyNum) {
                // The empty hand is moved to just outside the list so the step lands on an end.
                // With three seeds, forward goes from -1 to 0 and backward from 3 to 2.
                if (selectDir >= 1) saveSeedIndex = -1;
                if (selectDir <= -1) saveSeedIndex = n;
            }
            saveSeedIndex += selectDir;
            // Leaving the list at either end gives the empty hand: with three seeds, one forward
            // from 2 reaches 3, and one back from 0 reaches -1.
            if (saveSeedIndex >= n || saveSeedIndex < 0) saveSeedIndex = emptyNum;
            if (saveSeedIndex >= 0 && saveSeedIndex < n) {
                SetSeed(saveSeedIndex);
            } else {
                EmptyHand();
            }
        }

        // 5-7.
        engine::Log::Info("GrabPlant()  :  SelectDir = {0} || PreIndex{1}, PosIndex{2}", selectDir, before, saveSeedIndex);
        // A position outside the map differs from the hovered cell, so the new choice can be used
        // there without moving the pointer away first.
        lastCheckedPos = engine::Vec3i(outsideTheMapBase.x, outsideTheMapBase.y, 0);
        if (plantToPlant && plantToPlant->amountInStack <= 0) noExcess = true;
    } catch (const std::exception& e) {
        // Errors from building the list or setting the seed end here in the log and do not reach
        // the caller; changes made before the error stay.
        engine::Log::Error("GrabPlant() : Error, (source line:{0}) {1}", 0, e.what());
    }
}

// Lets go of the stack and hides the highlighter. The stack lives on in the lists that share it,
// and saveSeedIndex is left for the callers to set.
void Manager::EmptyHand() {
    plantToPlant.reset();
    cs_Empty = true;
    if (engine::RectTransform* h = selectedHighlighter.Get()) h->object().SetActive(false);
}

// True promises that the highlighter exists and has been moved, which is why SetSeed and
// SelectPlant use selectedHighlighter without testing it again. Whether it is shown is up to them.
bool Manager::MoveHighlighterToSeed(const Item* item) {
    if (!item) return false;
    engine::RectTransform* highlighter = selectedHighlighter.Get();
    if (!highlighter) return false;
    for (const MiddleSlotHolders& slot : middleSlotHolders) {
        engine::Transform* target = slot.slotRef.Get();
        if (!target || !slot.item || !slot.item->Equals(item)) continue;
        // The parent is set first and the position after it, so the final place is the slot's own
        // position whatever the new parent's transform is.
        highlighter->SetParent(seedDisplayParent.Get());
        highlighter->SetPosition(target->position());
        highlighterSlotTarget = slot.slotRef;
        return true;
    }
    return false;
}

// Puts the seed at a list position into the hand and keeps the saved position, the list entry and
// the highlighter in line with it.
void Manager::SetSeed(int seedNum) {
    engine::Log::Warning("Set Seed Index = {0}", seedNum);
    const int n = static_cast<int>(availableSeeds.size());
    // With nothing to hold (or the empty-hand value itself) the hand stays empty, and the
    // position says so.
    if (n == 0 || seedNum == emptyNum) {
        saveSeedIndex = emptyNum;
        EmptyHand();
        return;
    }
    // With five seeds, a position of 8 becomes 4 and one of -2 becomes 0.
    int p = seedNum;
    if (p > n - 1) p = n - 1;
    if (p < 0) p = 0;
    // The position follows the clamp, so a saved position past the end steps on from the last seed.
    saveSeedIndex = p;
    std::shared_ptr<InventoryItem> entry = availableSeeds[static_cast<std::size_t>(p)];
    if (!entry || !entry->itemRef) return;
    const bool tutorialDone = seedTutorialPart2 && saveShowListTut;

    // The inventory is searched by Id: a stack bought after the list was made is the one held
    // (and takes the list's place), so no zero stack is ever added twice.
    if (std::shared_ptr<InventoryItem> owned = FindStack(entry->itemRef)) {
        availableSeeds[static_cast<std::size_t>(p)] = owned;
        plantToPlant = owned;
        if (owned->amountInStack <= 0 && !tutorialDone) Invoke("SeedPopupTutorial", kSeedTutorialSoon);
        if (MoveHighlighterToSeed(owned->itemRef)) {
            // On scroll page 1, positions 7 to 13 are visible; a seed at 6 is still held but its
            // highlighter is hidden.
            const bool onPage = saveSeedScroll * kSlotsPerPage <= p && p < saveSeedScroll * kSlotsPerPage + kSlotsPerPage;
            selectedHighlighter->object().SetActive(onPage);
        }
    } else {
        engine::Log::Warning("Plant Should show: {0}", entry->itemRef->itemName);
        // The zero stack joins the inventory as the same shared object, so the next search finds
        // it there and takes the branch above.
        inventory.push_back(entry);
        plantToPlant = entry;
        // An entry that already has a display is refreshed, so it does not get a second one.
        if (!entry->slotRef) {
            AddItemDisplayToInventory(entry);
        } else {
            UpdateItemDisplayInInventory(entry);
        }
        if (!tutorialDone) Invoke("SeedPopupTutorial", kSeedTutorialSoon);
    }
    // Reached just with a seed in the hand; the exits above leave cs_Empty to EmptyHand or
    // unchanged.
    cs_Empty = false;
}

// Takes a stack directly instead of stepping to it. The chosen building and the pergola drag are
// cleared first, because a chosen building would take precedence over the seed.
void Manager::SelectPlant(const std::shared_ptr<InventoryItem>& typeToPlant) {
    buildingToPlace = nullptr;
    placingPergola = false;
    plantToPlant = typeToPlant;
    // Also serves as the mark for "not found" that is tested after the search.
    saveSeedIndex = -1;
    if (typeToPlant && typeToPlant->itemRef) {
        // The list holds this very stack at the position of its item, so the saved position
        // finds it again.
        for (std::size_t i = 0; i < availableSeeds.size(); ++i) {
            const std::shared_ptr<InventoryItem>& s = availableSeeds[i];
            if (s == typeToPlant || (s && s->itemRef && s->itemRef->Equals(typeToPlant->itemRef))) {
                // Replacing the entry keeps one stack per item in the list and makes later
                // stepping return this very stack.
                availableSeeds[i] = typeToPlant;
                saveSeedIndex = static_cast<int>(i);
                break;
            }
        }
        if (saveSeedIndex < 0) {
            // A seed not yet listed goes to the end: with four entries it gets position 4.
            availableSeeds.push_back(typeToPlant);
            saveSeedIndex = static_cast<int>(availableSeeds.size()) - 1;
        }
        if (MoveHighlighterToSeed(typeToPlant->itemRef)) selectedHighlighter->object().SetActive(true);
    }
}

// The on-screen button steps forward through GrabPlant before showing the press; CS_EPress alone
// changes the look and the flag, not the seed.
void Manager::CS_EButtonPress() {
    GrabPlant(1);
    engine::Log::Warning("CS_EButtonPress() : pressed w/ mouse");
    CS_EPress();
}

// The backward counterpart: one step down the list, or from the first seed to the empty hand.
void Manager::CS_QButtonPress() {
    GrabPlant(-1);
    engine::Log::Warning("CS_QButtonPress() : pressed w/ mouse");
    CS_QPress();
}

namespace {

// Shared look of both step buttons. It brings the seed panel back to full opacity and restarts its
// fade, even if the button picture is missing.
void PressButton(Manager& m, engine::Image* button) {
    m.mm_fadeTimer = 0.0f;
    if (engine::CanvasGroup* group = m.mm_SelectedSeedGroup.Get()) group->SetAlpha(1.0f);
    if (!button) return;
    engine::Transform& t = button->transform();
    // The height is set outright instead of being lowered by an amount, so repeated presses do not
    // push the button further down. Its x stays as it was.
    t.SetLocalPosition(engine::Vec3(t.localPosition().x, kPressedButtonY, 0.0f));
    button->SetColor(m.ui_baseColor_Dark);
}

}  // namespace

void Manager::CS_EPress() {
    // Set apart from the picture, so the press is recorded even when the button is not there.
    cs_EPressed = true;
    PressButton(*this, cs_EButton.Get());
}

void Manager::CS_QPress() {
    cs_QPressed = true;
    PressButton(*this, cs_QButton.Get());
}
