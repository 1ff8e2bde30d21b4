#pragma once
// The game's own farm played as a person plays it: the authored layout with its workers, shop and
// goal chain, driven only through scripted input at 1/60 s a frame. What to click is found the way
// a player finds it: a control's rectangle on screen, a cell's screen point through the camera.
//
//   PlayerFarm p;
//   p.TapKey(KeyCode::B);                  // the shop opens
//   p.ClickControl(*p.ShopEntryButton("wheat_seed"));
//   p.ClickCell(-3, 0);
//   p.DragCells({-4, -2}, {0, 1});
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/InventorySlotRefHolder.h"
#include "game/production/ProgressUnlockManager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"

class PlayerFarm {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit PlayerFarm(TinyFarmOptions options = {}) : farm(Real(std::move(options))) { Step(); }

    TinyFarm farm;
    Manager& m() { return farm.manager(); }
    engine::Scene& scene() { return farm.scene(); }
    void Step(int frames = 1) { farm.Step(frames); }
    void RunFor(float seconds) { Step(static_cast<int>(seconds / kDt) + 1); }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }

    // The pointer over a world point or a cell's centre, from the next frame on.
    static engine::Vec2 ScreenOf(engine::Vec2 world) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(engine::Vec3(world.x, world.y, 0.0f));
        return {s.x, s.y};
    }
    void HoverCell(int x, int y) {
        engine::InputScript::MovePointer(ScreenOf({x + 0.5f, y + 0.5f}));
        Step();
    }
    void ClickCell(int x, int y, int button = 0) {
        HoverCell(x, y);
        engine::InputScript::PressMouse(button);
        Step();
        engine::InputScript::ReleaseMouse(button);
        Step(2);
    }
    // A press on one cell, the pointer through the row and column between, the release on the other.
    void DragCells(engine::Vec2i from, engine::Vec2i to, int button = 0) {
        HoverCell(from.x, from.y);
        engine::InputScript::PressMouse(button);
        Step();
        HoverCell((from.x + to.x) / 2, (from.y + to.y) / 2);
        HoverCell(to.x, to.y);
        engine::InputScript::ReleaseMouse(button);
        Step(2);
    }
    void TapKey(engine::KeyCode key) {
        engine::InputScript::Tap(key);
        Step(2);
    }
    // A menu's key, and the second its panel takes to slide in or out.
    void TapMenuKey(engine::KeyCode key) {
        TapKey(key);
        RunFor(1.0f);
    }
    // An interface control clicked at the middle of its rectangle on screen.
    void ClickControl(engine::SceneObject& control) {
        engine::InputScript::MovePointer(ScreenCentre(control));
        Step();
        engine::InputScript::PressMouse(0);
        Step();
        engine::InputScript::ReleaseMouse(0);
        Step(2);
    }

    // The goal banner, once it has grown to full size, closed at its okay button; whether one was up.
    bool CloseGoalBanner() {
        ProgressUnlockManager* banner = ProgressUnlockManager::instance.Get();
        if (!banner || !banner->okayButton || !ProgressUnlockManager::progressUnlockActive) return false;
        for (int frames = static_cast<int>(15.0f / kDt); frames > 0 && banner->okayButton->localScale().x != 1.0f; --frames) Step();
        ClickControl(banner->okayButton->object());
        RunFor(1.0f);
        return true;
    }

    // What a player sees and picks: the shop entry's button of an item or a building, the sell
    // button of an inventory row. nullptr when the interface shows none.
    engine::SceneObject* ShopEntryButton(const std::string& itemId, const std::string& building = "") {
        for (std::size_t i = 0; i < m().shopItems.size() && i < m().shopSlots.size(); ++i) {
            const auto& entry = m().shopItems[i];
            const bool match = building.empty() ? (entry.itemRef && entry.itemRef->Id == itemId)
                                                : (entry.buildRef && entry.buildRef->name == building);
            if (!match || !m().shopSlots[i]) continue;
            if (auto* b = m().shopSlots[i]->GetComponentInChildren<engine::Button>(true)) return &b->object();
        }
        return nullptr;
    }
    // The shop's tab k (0 all, 1 seeds, 2 buildings, 3 items), as its header shows it.
    engine::SceneObject* ShopTabButton(std::size_t k) {
        if (k >= m().shopTabs.size() || !m().shopTabs[k]) return nullptr;
        auto* b = m().shopTabs[k]->object().GetComponentInChildren<engine::Button>(true);
        return b ? &b->object() : nullptr;
    }
    // The shop opened with its key on tab k.
    void OpenShopAt(std::size_t k) {
        TapMenuKey(engine::KeyCode::B);
        if (engine::SceneObject* tab = ShopTabButton(k)) ClickControl(*tab);
    }
    engine::SceneObject* SellButton(const std::string& itemId) {
        for (const auto& stack : m().inventory)
            if (stack && stack->itemRef && stack->itemRef->Id == itemId && stack->hold && stack->hold->button)
                return &stack->hold->button->object();
        return nullptr;
    }
    // Lines the game logs at error level by design: the goal banner's hovered tile, the
    // achievement card's slide out, the splash put away on the way back to the main menu, and
    // the full quit.
    static bool DesignedError(const std::string& text) {
        return text.rfind("hovered index = ", 0) == 0 || text == "Finished Achievement Unlock" ||
               text == "Call Splash Screen Disable" || text == "Game Should Be Closed";
    }
    static const Item& ItemById(const std::string& id) {
        return engine::Deref(engine::Content::Shared().FindById<Item>("Items", id), id.c_str());
    }
    static const BuildingData& BuildingNamed(const std::string& name) {
        return engine::Deref(engine::Content::Shared().Find<BuildingData>("Buildings", name), name.c_str());
    }
    int Owned(const std::string& itemId) {
        int n = 0;
        for (const auto& stack : m().inventory)
            if (stack && stack->itemRef && stack->itemRef->Id == itemId) n += stack->amountInStack;
        return n;
    }

private:
    static TinyFarmOptions Real(TinyFarmOptions o) {
        if (!o.layout) o.layout = FarmLayout::Authored();
        o.progressGoals = true;
        o.achievements = true;
        o.earlyNotice = true;
        return o;
    }
};
