#pragma once
// A seeded random player for the farm: pointer moves, clicks and drags anywhere (on the farm,
// over the interface, off both), presses of the bound keys, the wheel, two-finger pinches,
// window focus lost and back, and the game's time scale changed. The same seed plays the same.
//
//   RandomPlayer player(7, FarmLayout::Authored().owned);
//   player.Act(farm);  farm.Step();          // one frame of random input
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Vec2.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "game/save/SaveManager.h"
#include "tests/game/play/PlayerFarm.h"

class RandomPlayer {
public:
    // area: the cells the pointer is aimed at half the time (the owned land, and three cells round it).
    RandomPlayer(std::uint32_t seed, CellRect area) : rng_(seed), area_(area) {}

    // Queues this frame's input (it shows in the next frame).
    void Act(PlayerFarm& p) {
        using engine::InputScript;
        const int roll = Int(0, 999);
        if (roll < 250) {
            InputScript::MovePointer(Pointer());
        } else if (roll < 330) {
            // A press or a release of either button: drags come of the moves between.
            const int button = Int(0, 3) == 0 ? 1 : 0;
            if (held_[button]) {
                InputScript::ReleaseMouse(button);
            } else {
                InputScript::PressMouse(button);
            }
            held_[button] = !held_[button];
        } else if (roll < 380) {
            // A click on a control the interface shows.
            p.scene().FindAll(buttons_);
            // The one control that ends the game is not aimed at (a stray click may still hit it).
            std::erase_if(buttons_, [](const engine::Button* b) { return b->object().name() == "QuitButton"; });
            if (!buttons_.empty()) {
                engine::Button* b = buttons_[static_cast<std::size_t>(Int(0, static_cast<int>(buttons_.size()) - 1))];
                InputScript::MovePointer(ScreenCentre(b->object()));
                InputScript::ClickMouse(0);
            }
        } else if (roll < 420) {
            InputScript::Tap(Key());
        } else if (roll < 435) {
            InputScript::Scroll(static_cast<float>(Int(-3, 3)));
        } else if (roll < 440) {
            Pinch();
        } else if (roll < 443) {
            focused_ = !focused_;
            InputScript::SetFocus(focused_);
        } else if (roll < 446) {
            static constexpr std::array<float, 5> kScales{0.0f, 0.5f, 1.0f, 2.0f, 4.0f};
            engine::Time::SetTimeScale(kScales[static_cast<std::size_t>(Int(0, 4))]);
        }
    }
    // Lets go of everything, gives the focus back and the normal pace.
    void Settle() {
        for (int b = 0; b < 2; ++b)
            if (held_[b]) engine::InputScript::ReleaseMouse(b);
        held_ = {false, false};
        focused_ = true;
        engine::InputScript::SetFocus(true);
        engine::Time::SetTimeScale(1.0f);
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Half the time over a cell of the farm or near it, else anywhere on the screen.
    engine::Vec2 Pointer() {
        if (Int(0, 1) == 0) {
            const CellRect& owned = area_;
            return PlayerFarm::ScreenOf({static_cast<float>(Int(owned.x - 3, owned.x + owned.width + 3)) + 0.5f,
                                         static_cast<float>(Int(owned.y - 3, owned.y + owned.height + 3)) + 0.5f});
        }
        return {static_cast<float>(Int(-20, engine::Screen::width() + 20)),
                static_cast<float>(Int(-20, engine::Screen::height() + 20))};
    }
    engine::KeyCode Key() {
        keys_.clear();
        if (const SaveManager* save = SaveManager::instance.Get())
            for (const SaveManager::HotKey* k : {&save->key_journal, &save->key_inventory, &save->key_littleGuy, &save->key_shop,
                                                 &save->key_animal, &save->key_axeTool, &save->key_sickleTool,
                                                 &save->key_plantingMethod, &save->key_destructionMode,
                                                 &save->key_buildingMode, &save->key_quickSort0, &save->key_quickSort1,
                                                 &save->key_quickSort2, &save->key_sortVisibilityToggle,
                                                 &save->key_progressGoal, &save->key_adjustMode, &save->key_hideHud,
                                                 &save->key_highlightGuys, &save->key_seedPrevious, &save->key_seedNext})
                keys_.push_back(k->keycode);
        for (engine::KeyCode k : {engine::KeyCode::Escape, engine::KeyCode::Return, engine::KeyCode::S, engine::KeyCode::W,
                                  engine::KeyCode::A, engine::KeyCode::D})
            keys_.push_back(k);
        return keys_[static_cast<std::size_t>(Int(0, static_cast<int>(keys_.size()) - 1))];
    }
    void Pinch() {
        using engine::InputScript;
        using engine::TouchPhase;
        const engine::Vec2 c{static_cast<float>(Int(0, engine::Screen::width())), static_cast<float>(Int(0, engine::Screen::height()))};
        const float d = static_cast<float>(Int(20, 200));
        InputScript::Touch(0, TouchPhase::Began, {c.x - d, c.y});
        InputScript::Touch(1, TouchPhase::Began, {c.x + d, c.y});
        InputScript::Touch(0, TouchPhase::Ended, {c.x - d / 2, c.y});
        InputScript::Touch(1, TouchPhase::Ended, {c.x + d / 2, c.y});
    }

    std::mt19937 rng_;
    CellRect area_;
    std::array<bool, 2> held_{false, false};
    bool focused_ = true;
    std::vector<engine::Button*> buttons_;
    std::vector<engine::KeyCode> keys_;
};
