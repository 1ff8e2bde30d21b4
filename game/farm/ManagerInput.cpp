// Manager: pointer, touch and key input. Turns the engine's raw input into the pointer state the
// farm reads (mousePos and its companions), recognises the held-finger pan and the pinch, gates
// key queries while a text field or an animal dialog owns the keyboard, and carries out the
// secondary-button exits, the hide-interface key, the hotkeys with the adjust mode and the
// animal name field.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec4.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/farm/Manager.h"
#include "game/production/ProgressRefHolder.h"
#include "game/save/SaveManager.h"

using engine::Input;
using engine::KeyCode;

namespace {

// A finger held this long pans the camera.
constexpr float kHoldToPanSeconds = 0.125f;
// A pinch zooms by a tenth of the change of finger distance (pixels).
constexpr float kPinchDivisor = 10.0f;
// The pointer moved: its screen position changed by more than this, squared.
constexpr float kMovedSquared = 1e-10f;

}  // namespace

bool Manager::GetKey(engine::KeyCode keyCode) const { return !InputDisabled() && engine::Input::GetKey(keyCode); }
bool Manager::GetKeyDown(engine::KeyCode keyCode) const {
    return !InputDisabled() && engine::Input::GetKeyDown(keyCode);
}
bool Manager::GetKeyUp(engine::KeyCode keyCode) const { return !InputDisabled() && engine::Input::GetKeyUp(keyCode); }

void Manager::Update_OrientationCheck() {
    const engine::ScreenOrientation now = engine::Screen::orientation();
    if (now == _lastOrientation) return;
    _lastOrientation = now;
    OnOrientationChanged(now);
}

void Manager::Update_TouchGestures(float delta) {
    switch (Input::touchCount()) {
        case 0:
            heldMoveTime = 0.0f;
            touchMoveCamera = false;
            touchZoomDistance = 0.0f;
            break;
        case 1:
            touchZoomDistance = 0.0f;
            heldMoveTime += delta;
            touchMoveCamera = heldMoveTime >= kHoldToPanSeconds;
            break;
        case 2: {
            touchMoveCamera = false;
            heldMoveTime = 0.0f;
            const float d = engine::Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
            if (touchZoomDistance != 0.0f) CameraZoom((d - touchZoomDistance) / kPinchDivisor);
            touchZoomDistance = d;
            break;
        }
        default:
            break;
    }
}

void Manager::Update_MouseSetterPart1() {
    // A touch is the pointer; without one the mouse is, once it has moved since the last touch.
    // A lifted finger leaves the pointer where it was.
    const engine::Vec2 mouse = Input::mousePosition();
    if (Input::touchCount() > 0) {
        lastMousePosMobile = Input::GetTouch(0).position;
        mouseIsPointer = false;
    } else {
        if (mouse != lastRawMousePos) mouseIsPointer = true;
        if (mouseIsPointer) lastMousePosMobile = mouse;
    }
    lastRawMousePos = mouse;

    previousMousePos = mousePos;
    mouse_PrevSCRPos = mouse_SCRPos;
    mouse_SCRPos = engine::Vec3(lastMousePosMobile.x, lastMousePosMobile.y, 0.0f);
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    const engine::Vec3 world = cam->ScreenToWorldPoint(mouse_SCRPos);
    mousePos = engine::Vec3(world.x, world.y, 0.0f);

    const engine::Vec4 shaderPos(mousePos.x, mousePos.y, 0.0f, 0.0f);
    if (gridMaterial) gridMaterial->SetVector("_MousePos", shaderPos);
    if (fadeAroundMouseMaterial) fadeAroundMouseMaterial->SetVector("_MousePos", shaderPos);
}

void Manager::Update_MouseDetailSetter() {
    mouseDelta = engine::Vec3(previousMousePos.x - mousePos.x, previousMousePos.y - mousePos.y, 0.0f);
    mouseMoved = (mouse_SCRPos - mouse_PrevSCRPos).sqrMagnitude() >= kMovedSquared;
    if (Input::touchCount() > 0) {
        mouseOverUI = engine::EventSystem::Current().IsPointerOverUI(Input::GetTouch(0).fingerId);
    } else if (mouseIsPointer) {
        mouseOverUI = engine::EventSystem::Current().IsPointerOverUI(-1);
    }
    if (!mouseOverUI) inWorldHoveredUI.Reset();
    mouseOverTransparentUI = inWorldHoveredUI != nullptr;
}

void Manager::Update_SecondaryButtonExits() {
    if (!Input::GetMouseButtonDown(1)) return;
    if (buildMode && !buildMove_IsMoving) {
        buildMode = false;
        CheckBuildMode();
    } else if (destructionMode) {
        destructionMode = false;
        CheckDestructionMode();
    } else if (sickleTool || axeTool) {
        sickleTool = false;
        axeTool = false;
    }
}

void Manager::Update_HideInterfaceKey() {
    if (pauseMenuActive || journalMenuActive) return;
    const SaveManager* keys = SaveManager::instance.Get();
    if (keys && GetKeyDown(keys->key_hideHud.keycode)) StartFadeCanvas(!isFading);
}

namespace {

// The sorting keys: edit layer n shown, its up and down buttons with it.
void QuickSort(Manager& m, int group) {
    m.sorting = true;
    m.SetSortingVisibility();
    m.sortingGroup = group;
    m.SetSortingLayerButtons(group);
    m.SetSortingLayerText();
}

}  // namespace

void Manager::Update_Hotkeys() {
    if (!applicationFocused || pauseMenuActive) return;
    const SaveManager* keys = SaveManager::instance.Get();
    if (!keys) return;
    auto down = [&](const SaveManager::HotKey& key) { return GetKeyDown(key.keycode); };

    // In the journal only its own key works; no adjust mode there either.
    if (journalMenuActive) {
        adjustingSellNBuyValues = false;
        if (down(keys->key_journal)) Settings_CloseJournal();
        return;
    }

    if (down(keys->key_journal)) Settings_CloseJournal();
    if (down(keys->key_inventory)) OpenInventory();
    if (down(keys->key_littleGuy)) OpenLittleGuyMenu();
    if (down(keys->key_shop)) OpenShopMenu();
    if (down(keys->key_animal)) OpenAnimalMenu();
    if (down(keys->key_axeTool)) Enable_AxeTool();
    if (down(keys->key_sickleTool)) Enable_SickleTool();
    if (down(keys->key_plantingMethod)) AreaPlantButton_Internal();
    if (down(keys->key_destructionMode)) DestructionModeButton();
    if (down(keys->key_quickSort0)) QuickSort(*this, 0);
    if (down(keys->key_quickSort1)) QuickSort(*this, 1);
    if (down(keys->key_quickSort2)) QuickSort(*this, 2);
    if (down(keys->key_sortVisibilityToggle)) SortingVisible();
    if (down(keys->key_progressGoal)) {
        if (ProgressRefHolder* goals = progressRefHolder.Get()) goals->OpenProgress();
    }

    // Adjust mode: with its key held the wheel changes the amounts of a menu, or the held seed.
    if (InputDisabled() || !GetKey(keys->key_adjustMode.keycode)) {
        adjustingSellNBuyValues = false;
        return;
    }
    if (menuOpen && !openInventory && !openShopMenu) {
        adjustingSellNBuyValues = false;
        return;
    }
    adjustingSellNBuyValues = true;
    const int n = engine::Mathf::RoundToInt(Input::mouseScrollDelta().y);
    if (n == 0) return;
    if (menuOpen) {
        if (openInventory) {
            ChangeAmountToSell(n);
        } else {
            ChangeAmountToBuy(n);
        }
    } else {
        GrabPlant(n);
    }
}

void Manager::Update_AnimalNameField() {
    engine::InputField* field = animalNameMenuField.Get();
    if (!field || !field->object().activeInHierarchy()) {
        animalInputDisable = false;
        return;
    }
    if (animalDeselected && (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))) SubmitAnimalName("");
    if (!animalSelected && animalNeeded) {
        field->Activate();
        if (animalSelected) animalNeeded = false;
    }
}
