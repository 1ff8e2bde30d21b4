// Manager: Menu panels and their motion, scrolling and the canvas fade.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"

void Manager::Update_MenuMoveHandler(float /*delta*/) {}

// ---- waiting for the panels' slide: a new mover is only registered, so a second slide of the
// same panel is refused while it is listed; nothing moves yet.
void Manager::MoveMenuPolish(MenuMover& mover, float /*delta*/) {
    if (mover.setStats) return;
    mover.setStats = true;
    currentlyMoving.push_back(mover);
}
// ---- end of waiting block

// The wheel zooms the camera; the lists that take it come with the menus. While the adjust key is
// held the wheel changes amounts instead.
void Manager::Update_ScrollHandler() {
    if (adjustingSellNBuyValues) return;
    const float wheel = engine::Input::mouseScrollDelta().y;
    if (wheel != 0.0f) CameraZoom(wheel);
}
void Manager::Update_CanvasFadeHandler(float /*delta*/) {}
void Manager::AdjustPopupMenuMain(float /*adjustNumber*/) {}
void Manager::ResetActiveScrollbar() {}
void Manager::InventoryOpenInternal() {}

// ---------------------------------------------------------------------------- called by the pointer, keys, camera, tools, harvesting and the forest
// The menus' own behaviour comes with them; until then these do nothing, but for the fade flag.
void Manager::OpenInventory() {}
void Manager::OpenLittleGuyMenu() {}
// The shop window opens and closes with its button and key; the side menus' slide comes with them.
void Manager::OpenShopMenu() {
    engine::Guard("OpenShopMenu() : Error, ", [&] {
        engine::Log::Warning("Open Shop Menu");
        openShopMenu = !openShopMenu;
        if (engine::SceneObject* window = shopMenuMain.Get()) window->SetActive(openShopMenu);
        if (engine::Image* button = shopButton.Get()) button->SetColor(openShopMenu ? ui_highlightedColor : ui_baseColor);
        CloseOtherMenus("shop");
        CheckMenu();
    });
}
// Until the side menus' slides come, the animal menu shows and hides at once with its button and key.
void Manager::OpenAnimalMenu() {
    openAnimalMenu = !openAnimalMenu;
    if (engine::SceneObject* panel = animalMenuMain.Get()) panel->SetActive(openAnimalMenu);
    if (engine::Image* button = animalButton.Get()) button->SetColor(openAnimalMenu ? ui_highlightedColor : ui_baseColor);
}
void Manager::Settings_CloseJournal() {}
void Manager::CloseOtherMenus(const std::string& /*menuToOpen*/) {}
void Manager::CheckMenu() {}
void Manager::ScrollViaMouse(float /*scrollDelta*/) {}
void Manager::StartFadeCanvas(bool check) { isFading = check; }
