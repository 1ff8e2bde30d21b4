#pragma once
// Key rebinding: a controls button starts listening, and the next key or mouse button that goes
// down becomes the action's binding and is shown on the button by its short name.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interface/KeyID.h"
#include "game/save/SaveManager.h"

class KeyBoardRebind : public engine::Component {
public:
    static engine::Ref<KeyBoardRebind> instance;

    // Listening for the next key.
    bool hotKeyCheckActive = false;
    // The SaveManager field being rebound ("key_inventory").
    std::string currentName;

    KeyBoardRebind();

    void OnCreated() override;
    // Takes the key that went down this frame, after the frame's own handling of it.
    void OnLateFrame() override;

    // The controls button of action id (a KeyID number); ids without a binding do nothing.
    void StartChangeOfKey(int id);
    // Writes textValue on the label of the binding being rebound; logs when it has none.
    void SetTextRef(std::string_view textValue, std::string_view name);
    // The binding being rebound; nullptr while idle or once its SaveManager is gone.
    SaveManager::HotKey* activeHotkey() const;

    // Gives the binding its display name from its key code, and shows it on its label.
    static void SetKeyNameBasedOnKeyCode(SaveManager::HotKey& key);
    // The key table's name without "Alpha", "Keypad" and spaces ("Alpha1" and "Keypad1" both
    // read "1"); empty for a code outside the table.
    static std::string ShortKeyName(engine::KeyCode code);
    static std::string FirstCharToUpperStringCreate(std::string_view input);

private:
    // Names the binding and writes the name on its label; returns the table's name.
    static std::string_view NameBinding(SaveManager::HotKey& key);

    engine::Ref<SaveManager> activeSave_;
    KeyID activeId_ = KeyID::none;
    // The frame listening began in: its presses started the rebind and are never the new key
    // (a tap goes down and up within one frame and would bind the mouse button at once).
    int startFrame_ = -1;
};
