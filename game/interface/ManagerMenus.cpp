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
// ---- waiting for the menus issue: the worker list only shows and hides, its side panels closed
void Manager::OpenLittleGuyMenu() {
    engine::Guard("OpenLittleGuyMenu() : Error, ", [&] {
        openLittleGuyMenu = !openLittleGuyMenu;
        if (engine::SceneObject* list = littleGuyMenuMain.Get()) list->SetActive(openLittleGuyMenu);
        LittleGuy_OpenUpgradeMenu(nullptr, nullptr, false, false);
        LittleGuy_OpenCosmeticsMenu(nullptr, nullptr, false, false);
    });
}
// ---- end of waiting block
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
void Manager::OpenAnimalMenu() {}
void Manager::Settings_CloseJournal() {}
void Manager::CloseOtherMenus(const std::string& /*menuToOpen*/) {}
void Manager::CheckMenu() {}
void Manager::ScrollViaMouse(float /*scrollDelta*/) {}
void Manager::StartFadeCanvas(bool check) { isFading = check; }
