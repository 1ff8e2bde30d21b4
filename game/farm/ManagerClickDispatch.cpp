// Manager: what the primary button does on the farm. SelectNGrab touches what lies under the
// pointer (a courier's egg, a worker, an animal, a building, a keg, a pot, a ripe crop held with
// the sickle) and carries what was grabbed; only when it leaves the pointer free does the
// placement handler go on to land purchase, the pergola drag, placing and area planting.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Image.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/CursorHandler.h"
#include "game/interface/InteractHolder.h"
#include "game/production/Beehive.h"
#include "game/production/CookingPot.h"
#include "game/production/DeliveryMan.h"
#include "game/production/JuiceBarrel.h"
#include "game/workers/LittleGuy.h"
#include "game/workers/PersonCreator.h"
#include "game/world/Animal.h"
#include "game/world/AnimalHome.h"
#include "game/world/AudioManager.h"
#include "game/world/HatchingScript.h"

using engine::Input;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

// The pointer's ray: a point query.
constexpr float kRayDistance = 10.0f;
constexpr float kRayMinDepth = -0.1f;
constexpr float kRayMaxDepth = 0.1f;
// A pressed worker is lifted once the button has stayed on it this long.
constexpr float kLiftSeconds = 0.15f;
// The ring takes the held seconds directly as its fill, so it is full exactly at this value.
// Another length would need the fill divided by it.
constexpr float kHarvestHoldSeconds = 1.0f;
// The swing of a carried worker or animal: the spring, its target per unit of pointer travel
// and its fixed step.
constexpr float kSwingStiffness = 90.0f;
constexpr float kSwingDamping = 5.25f;
// The result is used as degrees of tilt, so this sets how strongly a quick pointer movement tips
// the carried figure.
constexpr float kSwingPerUnit = 200.0f;
// The spring advances by this much per carry call, whatever the frame time.
constexpr float kSwingStep = 0.02f;
// Offsets from the pointer in world units: the animal is held above it, the worker and the egg
// hang below.
constexpr float kAnimalLift = 1.25f;
constexpr float kWorkerHang = -1.0f;
constexpr float kEggHang = -0.5f;
// The lifted worker's path line and its end marker.
constexpr float kPathWidth = 0.2f;
constexpr int kPathCornerVertices = 4;
constexpr float kTipScale = 0.5f;
constexpr const char* kHoveringLayer = "Hovering";
constexpr const char* kDefaultLayer = "Default";
constexpr const char* kTagEgg = "AnimalSpawner";
constexpr const char* kTagGuy = "Guy";
constexpr const char* kTagAnimal = "Animal";
constexpr const char* kTagBuilding = "Building";
constexpr const char* kTagKeg = "Keg";
constexpr const char* kTagPot = "CookingPot";

Vec3 Flat(float x, float y) { return Vec3(x, y, 0.0f); }

void SetZRotation(engine::Transform& t, float degrees) { t.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees)); }

// Compares with the present state first, so it can be called every frame and touches the object
// only on a change.
void ShowObject(const Ref<SceneObject>& ob, bool show) {
    if (SceneObject* o = ob.Get(); o && o->activeSelf() != show) o->SetActive(show);
}

// The hovered coop is shown closed again and forgotten.
void UnmarkHome(Manager& m) {
    if (AnimalHome* home = m.hoveredHome.Get()) home->Hovered(false);
    m.hoveredHome.Reset();
}

// A reference that was set and whose object has gone since.
template <class T>
bool Gone(const Ref<T>& ref) {
    // An empty reference is not "gone": its handle is null. Only a handle that no longer leads to
    // an object counts.
    return !ref.handle().IsNull() && !ref;
}

Manager::SpringValue NewSwingSpring() {
    Manager::SpringValue spring;
    spring.stiffness = kSwingStiffness;
    spring.damping = kSwingDamping;
    return spring;
}

// Also makes a new holder when the earlier one has been destroyed, so callers may dereference
// shadowHolder right afterwards.
void CheckShadowHolderNull(Manager& m) {
    if (!m.shadowHolder) m.shadowHolder = Ref<SceneObject>(m.scene().CreateObject("ShadowHolder"));
}

void StopWobble() {
    if (!Manager::audioManagerSet) return;
    if (AudioManager* audio = Manager::audioManager.Get()) audio->StopWobbleSound();
}

// The path preview of a lifted worker goes.
void HidePath(Manager& m) {
    if (engine::LineRenderer* line = m.guyRend.Get()) line->SetPositionCount(0);
    ShowObject(m.circleTip, false);
}

// A carried egg, animal or worker whose object has gone ends its carry, so nothing fails on it
// every frame.
void EndVanishedCarries(Manager& m, CursorHandler* cursor) {
    // Picking up an egg does not set holdingMouse, so that flag is left alone here, unlike in the
    // two cases below.
    if (Gone(m.currentlyHeldHatchable)) {
        m.currentlyHeldHatchable.Reset();
        m.holdingAnimalOrGuy = false;
    }
    if (Gone(m.heldAnimal)) {
        m.heldAnimal.Reset();
        m.holdingMouse = false;
        m.holdingAnimalOrGuy = false;
        if (cursor) cursor->holdingInteractible = false;
    }
    if (Gone(m.currentGuy)) {
        // A worker that was pressed but not yet lifted has no sound, path line or carry flag to
        // undo; only the selection below is cleared.
        if (m.guyIsHeld) {
            StopWobble();
            HidePath(m);
            m.holdingAnimalOrGuy = false;
            if (cursor) cursor->holdingInteractible = false;
        }
        m.currentGuy.Reset();
        m.guyIsHeld = false;
        m.guySelected = false;
        m.guyHoldTime = 0.0f;
        m.holdingMouse = false;
    }
}

}  // namespace

// ---------------------------------------------------------------- the placement handler

void Manager::Update_BuildingSeedPlaceHandler(engine::Vec3i cellPos, engine::Vec3 target, float delta) {
    // Runs the whole handler under the guard. SelectNGrab goes first, and a true result means the
    // pointer is taken, so nothing is bought, placed or planted by the same press.
    engine::GuardSrc("Update_BuildingSeedPlaceHandler() : Error, (source:{0}) {1}", [&] {
        // 1.
        const bool used = SelectNGrab(mousePos, cellPos, delta);
        const engine::Tilemap* farm = farmTilemap.Get();
        if (used || !farm || !farm->HasTile(cellPos)) return;
        // 2.
        if (subAreaDragMode) return;

        // 3.
        const bool down = Input::GetMouseButtonDown(0);
        const bool held = Input::GetMouseButton(0);
        const bool up = Input::GetMouseButtonUp(0);
        const bool rightDown = Input::GetMouseButtonDown(1);
        const bool rightHeld = Input::GetMouseButton(1);
        const bool rightUp = Input::GetMouseButtonUp(1);
        if (down) plantNullChecked = false;
        // A transparent panel does not block the farm; only a panel that is not marked transparent
        // stops the steps below.
        const bool overOpaqueUI = mouseOverUI && !mouseOverTransparentUI;

        // The inner function lets each step end the chain with a return while the release in step
        // 8 still runs.
        [&] {
            // 4. Land purchase, with the axe only.
            if (!destructionMode && !placingPergola && !ap_startedDrag && (down || held) && overPurchasable &&
                !overOpaqueUI) {
                // Without the axe the press is used up all the same, so a click on purchasable
                // land does not fall through to placing.
                if (axeTool) PurchaseLand(down);
                return;
            }
            // 5.
            if (overOpaqueUI) return;
            // 6. A tool or the pergola drag owns the button.
            if (seedRanOut || placingPergola || axeTool || sickleTool || subAreaDragMode) {
                // The pergola drag needs owned land to start and to grow, but not to end: a
                // release anywhere on the farm's tiles closes it.
                if (placingPergola && (down || up || held)) {
                    // A rectangle waiting for confirmation may be started afresh by a new press,
                    // although ap_startedDrag can still be set.
                    if (down && overOwnedLand && (ap_waitingForConfirm || !ap_startedDrag)) {
                        StartAreaDrag(cellPos, false);
                    } else if (up && ap_startedDrag) {
                        EndAreaDrag(cellPos);
                    } else if (held && overOwnedLand && ap_startedDrag) {
                        // The rectangle follows the pointer, so its preview shows what a release places.
                        ExtendAreaDrag(cellPos);
                    }
                } else if (ap_startedDrag && !rightHeld) {
                    // A planting drag left open when a tool took over is closed here, unless the
                    // right button still holds it.
                    EndAreaDrag(cellPos);
                }
                return;
            }
            // 7. Placing.
            if (placable) {
                // With a plant chosen, a stack below one sets noExcess; it is refreshed before
                // PlacePlantOrBuilding runs. With a building chosen the flag is not touched.
                if (plantToPlant) noExcess = plantToPlant->amountInStack < 1;
                if (!destructionMode) PlacePlantOrBuilding(cellPos, target, down, held, delta);
            } else {
                noExcess = false;
                lastCheckedPos = engine::Vec3i(outsideTheMapBase.x, outsideTheMapBase.y, 0);
                // Nothing is chosen any more and both buttons are up, so an open drag has nobody
                // left to finish it.
                if (ap_startedDrag && !held && !rightHeld) EndAreaDrag(cellPos);
            }
            // Called whether or not something is placable, so marking works with an empty hand;
            // build mode keeps the buttons for moving buildings.
            if (!buildMode) AreaPlantingNMarkingHandler(cellPos, target, down, held, up, rightDown, rightHeld, rightUp);
        }();

        // 8.
        if (up) {
            // seedRanOut blocks placing for the rest of the press that emptied the stack.
            // holdingDownSeedPlace makes CameraMovement return early, so the release also frees
            // the camera.
            seedRanOut = false;
            holdingDownSeedPlace = false;
        }
    });
}

// ---------------------------------------------------------------- grab, carry and poke

bool Manager::SelectNGrab(engine::Vec3 mousePos, engine::Vec3i cellPos, float timeDelta) {
    // Stays false unless a step claims the pointer. The returns inside the guarded function leave
    // only that function, so this value is what the caller gets.
    bool result = false;
    const bool ok = engine::GuardSrc("SelectNGrab() : Error, (source:{0}) {1}", [&] {
        // 1. A building chosen for placing owns the pointer.
        if (placable && buildingToPlace) return;

        // 2.
        const engine::RaycastHit ray = engine::Physics::Raycast(engine::Vec2(mousePos.x, mousePos.y),
                                                                engine::Vec2::zero(), kRayDistance, mask,
                                                                kRayMinDepth, kRayMaxDepth);
        engine::Collider* hit = ray.collider.Get();
        SceneObject* hitOb = hit ? &hit->object() : nullptr;

        // 3. Hover bookkeeping and the hive overlay of the collider under the pointer.
        CursorHandler* cursorHandler = cursor.Get();
        if (cursorHandler) {
            if (!hitOb) {
                cursorHandler->hoveringInteractible = false;
            } else if (!((buildMode || destructionMode) && hitOb->CompareTag(kTagGuy))) {
                cursorHandler->hoveringInteractible = true;
            }
        }
        // Acts only when the collider changes. The old hive's overlay is closed before the new one
        // opens, so moving from hive to hive leaves one showing.
        if (storedHoverOb != hit) {
            if (engine::Collider* stored = storedHoverOb.Get()) {
                if (Beehive* hive = stored->object().GetComponent<Beehive>()) hive->CheckBeehiveUIStuff(false);
            }
            if (hitOb) {
                if (Beehive* hive = hitOb->GetComponent<Beehive>()) hive->CheckBeehiveUIStuff(true);
            }
            storedHoverOb = Ref<engine::Collider>(hit);
        }

        // 4.
        EndVanishedCarries(*this, cursorHandler);
        const bool moving = buildMove_IsMoving;
        // Taken after EndVanishedCarries, so an egg that has just disappeared no longer blocks
        // clicks, releases and carrying below.
        const bool eggHeld = currentlyHeldHatchable != nullptr;
        const bool down = Input::GetMouseButtonDown(0);
        const bool held = Input::GetMouseButton(0);
        const bool up = Input::GetMouseButtonUp(0);
        // The frame of the release does not count as holding, since the timer has just been set to
        // zero in it.
        const bool sickleHold = sickleTool && held && !up;
        // A release ends the hold wherever the pointer is: the next hold starts from nothing.
        if (up) {
            ShowObject(clickHarvestHoldOb, false);
            clickHoldHarvest = 0.0f;
        }

        // 5. A hand on a plant, and the sickle's hold-to-harvest.
        FarmTileData* cell = hoveredData.get();
        bool harvesting = false;
        // A plain press touches the plant once; with the sickle held this runs every frame, which
        // is what fills the timer.
        if ((down || sickleHold) && overOwnedLand && !subAreaDragMode && cell && cell->isPlanted) {
            if (engine::SpriteRenderer* plant = cell->objectRef.Get()) {
                HitPlant(&plant->transform(), nullptr, true, false, true);
                if (sickleHold && SickleHarvestable(cell)) {
                    harvesting = true;
                    // At 0.25 seconds a frame the ring shows 0.25, 0.5 and 0.75, and the fourth
                    // frame reaches 1.0 and harvests.
                    clickHoldHarvest += timeDelta;
                    ShowObject(clickHarvestHoldOb, true);
                    if (engine::Image* fill = clickHarvestHoldImage.Get())
                        fill->SetFillAmount(engine::Mathf::Clamp01(clickHoldHarvest));
                    if (clickHoldHarvest >= kHarvestHoldSeconds) {
                        // Back to zero before the harvest, so the next crop under a button still
                        // held needs its own full second.
                        clickHoldHarvest = 0.0f;
                        // The raw cell pointer comes from hoveredData, and CheckTile runs right
                        // after the harvest, so cell is not read again past this call.
                        HarvestPlant(cell->tilePos, nullptr, hoveredData, false);
                        CheckTile();
                        ShowObject(clickHarvestHoldOb, false);
                        result = true;
                        return;
                    }
                }
            }
        }
        // Off a ripe crop the ring hides; the time held so far stays for the way back.
        if (!harvesting) ShowObject(clickHarvestHoldOb, false);

        // 6. A click acts on what it hit, by tag.
        const bool free = (!mouseOverUI || mouseOverPersonCreateUI || mouseOverTransparentUI) && !moving && !eggHeld;
        // A panel normally blocks the click; the person creator's and transparent ones let it
        // through. A carried egg or a building being moved blocks it too, as the press then means
        // "put down".
        const bool click = down && free;
        // With the sickle in hand a press grabs nothing; it belongs to the harvest hold above.
        if (click && hitOb && !sickleTool) {
            bool outcome = false;
            // Shared end of the building, keg and pot branches. It passes on what the branch
            // found, and turns it into true only when it selects a building to move or opens the
            // market.
            const auto buildingStep = [&](bool clickResult) {
                BuildingRef* building = hitOb->GetComponent<BuildingRef>();
                if (!building) return clickResult;
                if (buildMode) {
                    // The old selection is cleared across all known buildings first, so that the
                    // clicked one ends up as the only one selected among them.
                    for (const Ref<SceneObject>& other : allBuildings) {
                        const SceneObject* o = other.Get();
                        if (!o) continue;
                        if (BuildingRef* ref = o->GetComponent<BuildingRef>()) ref->isSelectedForMove = false;
                    }
                    building->isSelectedForMove = true;
                    return true;
                }
                // Interact runs in destruction mode as well; the return after it keeps the market
                // from opening there.
                building->Interact();
                if (destructionMode) return clickResult;
                // marketRef is tested first because a building without data would otherwise equal
                // an empty market reference.
                if (marketRef && building->dataRef == marketRef) {
                    OpenInventoryThroughBuilding();
                    return true;
                }
                return clickResult;
            };

            if (hitOb->CompareTag(kTagEgg)) {
                HatchingScript* egg = hitOb->GetComponent<HatchingScript>();
                // An object with the tag but without the component claims nothing, so the press
                // goes on to the placement handler.
                if (!egg) {
                    engine::Log::Info("Not a hatchable animal");
                    return;
                }
                alreadyInteractedWithEgg = true;
                ShowObject(eggPopup, false);
                currentlyHeldHatchable = Ref<engine::Transform>(hitOb->transform());
                // The courier is looked up among the egg's parents, so this must come before the
                // egg is detached below.
                if (DeliveryMan* courier = hitOb->GetComponentInParent<DeliveryMan>(true)) {
                    currentDeliveryMan = Ref<DeliveryMan>(courier);
                    courier->SendAwayDeliveryMan();
                    currentDeliveryMan.Reset();
                }
                hitOb->transform().SetParent(nullptr, true);
                holdingAnimalOrGuy = true;
                ReCheckHoverDetails();
                // The press is used: nothing is bought or placed under the egg.
                result = true;
                return;
            }
            // A press only marks the worker and starts the timer. The lift happens in step 8 once
            // the button has stayed on it, so a short click just squishes.
            if (!destructionMode && hitOb->CompareTag(kTagGuy)) {
                LittleGuy* guy = hitOb->GetComponent<LittleGuy>();
                if (!guy) return;
                guy->Squish();
                guySelected = true;
                holdingMouse = true;
                currentGuy = Ref<LittleGuy>(guy);
                guyHoldTime = 0.0f;
                result = true;
                return;
            }
            // Unlike a worker, an animal is in the hand at once, without a hold time.
            if (!destructionMode && hitOb->CompareTag(kTagAnimal)) {
                Animal* animal = hitOb->GetComponent<Animal>();
                if (!animal) return;
                // Called again when the animal is released in step 7, so grab and drop go through
                // the same method.
                animal->Pickup();
                if (engine::SpriteRenderer* r = animal->spriteRenderer.Get()) r->SetSortingLayerName(kHoveringLayer);
                heldAnimal = Ref<Animal>(animal);
                holdingMouse = true;
                holdingAnimalOrGuy = true;
                ReCheckHoverDetails();
                result = true;
                return;
            }
            if (hitOb->CompareTag(kTagBuilding)) {
                if (!destructionMode) {
                    // The first component found decides: an animal home, then a person creator,
                    // then an interact holder. Marking a home leaves the outcome false, so the
                    // press is not claimed by that alone.
                    if (AnimalHome* home = hitOb->GetComponent<AnimalHome>()) {
                        if (!home->hovered) {
                            hoveredHome = Ref<AnimalHome>(home);
                            home->Hovered(true);
                        }
                    } else if (PersonCreator* creator = hitOb->GetComponent<PersonCreator>()) {
                        interactedWithFellaCreator = true;
                        creator->HoverCheck();
                        outcome = true;
                    } else if (InteractHolder* holder = hitOb->GetComponent<InteractHolder>()) {
                        holder->interactEvent.Invoke();
                        outcome = true;
                    }
                }
                result = buildingStep(outcome);
                return;
            }
            if (hitOb->CompareTag(kTagKeg)) {
                // Destruction mode keeps the panel shut, but buildingStep still runs, so a keg
                // reacts to the click like another building. The pot below follows the same
                // pattern.
                if (!destructionMode) {
                    if (JuiceBarrel* keg = hitOb->GetComponent<JuiceBarrel>()) {
                        keg->EnableUI();
                        outcome = true;
                    }
                }
                result = buildingStep(outcome);
                return;
            }
            if (hitOb->CompareTag(kTagPot)) {
                if (!destructionMode) {
                    if (CookingPot* pot = hitOb->GetComponent<CookingPot>()) {
                        pot->EnableUI();
                        outcome = true;
                    }
                }
                result = buildingStep(outcome);
                return;
            }
            return;
        }

        // 7. Release: drop what was carried.
        if (!click && !eggHeld && !moving && up) {
            // The home is served before the drop, because heldAnimal is emptied further down and
            // the home needs to know which animal was brought.
            if (AnimalHome* home = hoveredHome.Get()) {
                home->Hovered(false);
                if (Animal* animal = heldAnimal.Get()) home->InteractWithHome(animal);
                hoveredHome.Reset();
            }
            // Read again and not reused from above, since InteractWithHome ran in between and the
            // animal may be gone.
            if (Animal* animal = heldAnimal.Get()) {
                CheckIfInPasture(animal, engine::Vec2(mousePos.x, mousePos.y));
                animal->Pickup();
                engine::Log::Warning("I dropped an animal, name: " + animal->object().name());
                if (engine::SpriteRenderer* r = animal->spriteRenderer.Get()) r->SetSortingLayerName(kDefaultLayer);
                // Takes away the tilt that the carry spring left on the animal.
                animal->transform().SetRotation(engine::Quaternion::identity());
                heldAnimal.Reset();
                holdingMouse = false;
                if (cursorHandler) cursorHandler->holdingInteractible = false;
                holdingAnimalOrGuy = false;
                ReCheckHoverDetails();
            }
            if (LittleGuy* guy = currentGuy.Get(); guy && guyIsHeld) {
                StopWobble();
                guy->currentlyHeld = false;
                // Detached from the swinging pivot first and then turned upright, so none of the
                // pivot's tilt stays on the worker.
                guy->transform().SetParent(nullptr, true);
                guy->transform().SetRotation(engine::Quaternion::identity());
                if (engine::SortingGroup* group = guy->sortingGroup.Get()) group->SetSortingLayerName(kDefaultLayer);
                if (SceneObject* shadow = guy->shadowObject.Get()) {
                    // During the carry the shadow hangs on shadowHolder; it goes back under the
                    // worker at its stored local place.
                    shadow->transform().SetParent(&guy->transform(), false);
                    shadow->transform().SetLocalPosition(Vec3(guy->localShadowPos.x, guy->localShadowPos.y, 0.0f));
                    shadow->transform().SetLocalRotation(engine::Quaternion::identity());
                }
                HidePath(*this);
                // The old path began where the worker was lifted, so it is emptied before
                // StartPathExternal is called at the place of the drop.
                guy->path.Clear();
                guy->hasPath = false;
                guy->StartPathExternal();
                guyIsHeld = false;
                currentGuy.Reset();
                guyHoldTime = 0.0f;
                guySelected = false;
                holdingMouse = false;
                if (cursorHandler) cursorHandler->holdingInteractible = false;
                holdingAnimalOrGuy = false;
                ReCheckHoverDetails();
            } else if (guySelected && !guyIsHeld) {
                // A press that only squished: nothing stays pressed, so the held sprite comes
                // back and a later drag over a worker does not lift it.
                guySelected = false;
                currentGuy.Reset();
                guyHoldTime = 0.0f;
                holdingMouse = false;
            }
        }

        // 8. Hold: the coop under a carried animal, and the lift of a pressed worker.
        if (!click && !up && !mouseOverUI && !eggHeld && !moving && held) {
            // Three cases follow: a home is marked, empty ground or another building removes the
            // mark, and a hit on something else, such as a worker, leaves the mark as it is.
            AnimalHome* home = hitOb && hitOb->CompareTag(kTagBuilding) ? hitOb->GetComponent<AnimalHome>() : nullptr;
            if (home) {
                if (!home->hovered) {
                    // Moving straight from one home to the next closes the first before the second
                    // is marked.
                    UnmarkHome(*this);
                    hoveredHome = Ref<AnimalHome>(home);
                    home->Hovered(true);
                }
            } else if (!hitOb || hitOb->CompareTag(kTagBuilding)) {
                UnmarkHome(*this);
            } else if (guySelected && !guyIsHeld && hitOb->CompareTag(kTagGuy)) {
                if (LittleGuy* guy = hitOb->GetComponent<LittleGuy>()) {
                    if (guy == currentGuy.Get()) {
                        // The time is tested before this frame is added: at 0.1 seconds a frame
                        // the checks see 0, 0.1 and 0.2, so the third one lifts.
                        if (guyHoldTime >= kLiftSeconds) LiftGuy(*guy);
                        guyHoldTime += timeDelta;
                    } else {
                        // Sliding on to another worker selects that one and starts the timing
                        // again, so the hold has to be complete on a single worker.
                        currentGuy = Ref<LittleGuy>(guy);
                        guyHoldTime = 0.0f;
                    }
                }
            }
            // Runs once per lift. The timer is above zero when LiftGuy has just been called, is
            // cleared here, and no longer grows once guyIsHeld is set.
            if (LittleGuy* guy = currentGuy.Get(); guy && guyIsHeld && guyHoldTime > 0.0f) {
                guy->currentlyHeld = true;
                guyHoldTime = 0.0f;
                if (engine::SortingGroup* group = guy->sortingGroup.Get()) group->SetSortingLayerName(kHoveringLayer);
            }
        }

        // 9. Carry.
        if (!moving && !eggHeld && holdingMouse) {
            // The carry returns true on every frame it lasts, which keeps the placement handler
            // from acting under a carried animal or worker.
            if (Animal* animal = heldAnimal.Get()) {
                if (cursorHandler) {
                    cursorHandler->SetCursor(CursorType::Holding, false);
                    cursorHandler->holdingInteractible = true;
                }
                animal->transform().SetPosition(Flat(mousePos.x, mousePos.y + kAnimalLift));
                if (mouseSpring) {
                    // The target is opposite to the movement: 0.1 units to the right gives -20, to
                    // the left +20, and the spring eases towards it. The first carry without a
                    // spring only creates it.
                    SpringCalculation(*mouseSpring, (previousMousePos.x - mousePos.x) * kSwingPerUnit, kSwingStep);
                    SetZRotation(animal->transform(), mouseSpring->currentValue);
                } else {
                    mouseSpring = NewSwingSpring();
                }
                result = true;
                return;
            }
            if (LittleGuy* guy = currentGuy.Get(); guy && guyIsHeld) {
                if (cursorHandler) {
                    cursorHandler->SetCursor(CursorType::Holding, false);
                    cursorHandler->holdingInteractible = true;
                }
                // Both holders are checked on every carry call, because either may have been
                // destroyed since the lift and both are dereferenced below.
                CheckGuyHolderNull();
                CheckShadowHolderNull(*this);
                engine::Transform& pivot = guyHolder->transform();
                pivot.SetPosition(Flat(mousePos.x, mousePos.y));
                shadowHolder->transform().SetPosition(Flat(mousePos.x, mousePos.y));
                // The pivot sits on the pointer and the worker one unit below it, so turning the
                // pivot swings the worker in an arc around the pointer.
                guy->transform().SetParent(&pivot, false);
                guy->transform().SetLocalPosition(Vec3(0.0f, kWorkerHang, 0.0f));
                guy->transform().SetLocalRotation(engine::Quaternion::identity());
                if (mouseSpring) {
                    SpringCalculation(*mouseSpring, (previousMousePos.x - mousePos.x) * kSwingPerUnit, kSwingStep);
                    CheckGuyHolderNull();
                    SetZRotation(guyHolder->transform(), mouseSpring->currentValue);
                    if (SceneObject* shadow = guy->shadowObject.Get()) {
                        engine::Transform& st = shadow->transform();
                        // The shadow gets a holder of its own that follows the pointer but is not
                        // turned, so it does not swing with the worker.
                        if (st.parent() != &shadowHolder->transform()) st.SetParent(&shadowHolder->transform(), true);
                        // The 1.0 matches the length the worker hangs below the pointer: a
                        // shadowHeight of 0.25 puts the shadow 0.75 below it.
                        st.SetPosition(Flat(mousePos.x, mousePos.y + guy->shadowHeight - 1.0f));
                        st.SetRotation(engine::Quaternion::identity());
                    }
                    // This sets the world rotation after the pivot has turned, so the worker
                    // follows the arc but stays upright.
                    guy->transform().SetRotation(engine::Quaternion::identity());
                } else {
                    mouseSpring = NewSwingSpring();
                }
                result = true;
                return;
            }
        }

        // 10. The carried egg hangs under the pointer; the next press puts it down.
        if (engine::Transform* egg = currentlyHeldHatchable.Get()) {
            egg->SetPosition(Vec3(mousePos.x, mousePos.y + kEggHang, mousePos.z));
            // The press that picked the egg up returned in step 6, so a press seen here is a later
            // one and the egg cannot be put down by its own pick-up.
            if (down) {
                // The hang is dropped first, so PlaceEgg runs with the egg exactly at the pointer.
                egg->SetPosition(mousePos);
                if (HatchingScript* hatch = egg->object().GetComponent<HatchingScript>()) hatch->PlaceEgg();
                egg->object().SetLayer(engine::Layers::NameToLayer(kDefaultLayer));
                currentlyHeldHatchable.Reset();
                holdingAnimalOrGuy = false;
                ReCheckHoverDetails();
                result = true;
                return;
            }
        }

        // 11.
        if (moving) result = BuildMoveStep(mousePos, cellPos);
    });
    if (!ok) {
        // After a failure the cursor no longer shows a carry, and false is returned whatever
        // result held, so the placement handler goes on.
        if (CursorHandler* c = cursor.Get()) c->holdingInteractible = false;
        return false;
    }
    return result;
}

// Called from step 8 when the hold is long enough. The same SelectNGrab call then raises the
// worker's sorting layer and starts the carry, since holdingMouse was set by the press.
void Manager::LiftGuy(LittleGuy& guy) {
    // 1-2. A worker lifted out of an idle activity finishes it, and its partner is told.
    guyIsHeld = true;
    const TasksToAccomplish task = guy.taskToAccomplish;
    if (task == TasksToAccomplish::Wander || task == TasksToAccomplish::Sit || task == TasksToAccomplish::Meetup) {
        // The partner is told before ForceCompleteTask runs, while fellaToMeet can still be read
        // as it was during the meeting.
        if (LittleGuy* partner = guy.fellaToMeet.Get()) partner->passedBackInteractionFinish = true;
        guy.passedBackInteractionFinish = true;
        guy.ForceCompleteTask();
    }
    // 3.
    CheckGuyHolderNull();
    CheckShadowHolderNull(*this);
    // 4. Its remaining path, with a marker at the end.
    const std::vector<Vec3>& points = guy.path.vectorPath;
    if (guy.hasPath && !points.empty()) {
        // With five points and waypoint 2 the line gets three positions, filled from points 2 to
        // 4. A waypoint past the end is clamped to 5, which gives an empty line, while the marker
        // is still set on the last point.
        const int first = std::clamp(guy.currentWaypoint, 0, static_cast<int>(points.size()));
        // The line exists because CheckGuyHolderNull ran above and creates it together with the
        // holder.
        engine::LineRenderer& line = *guyRend;
        line.SetPositionCount(static_cast<int>(points.size()) - first);
        for (int i = first; i < static_cast<int>(points.size()); ++i) line.SetPosition(i - first, points[i]);
        // The marker is built once and then reused: HidePath only hides it, and the next lift
        // moves it and shows it again.
        if (!circleTip) {
            SceneObject& tip = scene().CreateObject("CircleTip");
            auto& rend = tip.AddComponent<engine::SpriteRenderer>();
            rend.SetSprite(ui_circleBase);
            rend.SetSortingLayerName(kHoveringLayer);
            rend.SetColor(ui_baseColor);
            tip.transform().SetLocalScale(Vec3(kTipScale, kTipScale, kTipScale));
            circleTip = Ref<SceneObject>(tip);
        }
        circleTip->transform().SetPosition(points.back());
        ShowObject(circleTip, true);
    }
    // 5-6.
    if (audioManagerSet) {
        if (AudioManager* audio = audioManager.Get()) audio->StartWobbleSound();
    }
    holdingAnimalOrGuy = true;
    ReCheckHoverDetails();
}

// The holder and its path line are made together, so a lost holder brings a new line too and
// guyRend is replaced with it. While the holder exists this does nothing, so it may be called
// freely.
void Manager::CheckGuyHolderNull() {
    if (guyHolder) return;
    SceneObject& holder = scene().CreateObject("GuyHolder");
    holder.SetAsFirstSibling();
    guyHolder = Ref<SceneObject>(holder);
    auto& line = holder.AddComponent<engine::LineRenderer>();
    line.SetStartWidth(kPathWidth);
    line.SetEndWidth(kPathWidth);
    line.SetNumCornerVertices(kPathCornerVertices);
    line.SetSharedMaterial(unlitSprite);
    line.SetSortingLayerName(kHoveringLayer);
    line.SetStartColor(ui_baseColor);
    line.SetEndColor(ui_baseColor);
    guyRend = Ref<engine::LineRenderer>(line);
}

// Plays a sound at the building and makes it react. A given clip is played at the given volume;
// with null the usual placing sound is used and volume has no effect. Setting down and cancelling
// a move both use the null form.
void Manager::InteractWithBuilding(BuildingRef* building, const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    // Without a building there is nothing to sound from or to bounce.
    if (!building) return;
    // Missing audio skips only the sound; the building still reacts.
    if (audioManagerSet) {
        if (AudioManager* audio = audioManager.Get()) {
            if (clip) {
                audio->PlayAudio_SoundEffect(clip, volume, AudioManager::kBuildInteractStore.type, &building->object());
            } else {
                audio->PlaySoundKind(audio->buildingPlace, AudioManager::kBuildPlace, &building->object());
            }
        }
    }
    building->Interact();
    // BuildMoveStep and ResetBuildingMove put the building in its final place before calling, so
    // the side on which the creator's panel opens is worked out again from there.
    if (PersonCreator* creator = building->object().GetComponent<PersonCreator>())
        creator->invertUI = creator->CheckUIPositioning();
}

// Shows the hovered cell's details anew after something was taken up or put down. Callers change
// holdingAnimalOrGuy first and call this afterwards.
void Manager::ReCheckHoverDetails() {
    if (CursorHandler* c = cursor.Get()) c->ShowDetails(hoveredData);
}
