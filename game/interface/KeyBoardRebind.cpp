/*
 * Rebinds an action in two steps. StartChangeOfKey notes the SaveManager, the action and the
 * current frame and shows "_" on the label; OnLateFrame then waits for a press in a later frame
 * and writes its code into the HotKey. Between the steps no HotKey pointer is kept: activeHotkey
 * looks it up again on each use. NameBinding derives the stored and shown names for both a rebind
 * and SetKeyNameBasedOnKeyCode.
 */
#include "game/interface/KeyBoardRebind.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/text/RichText.h"
#include "game/farm/Manager.h"

using engine::Log;

engine::Ref<KeyBoardRebind> KeyBoardRebind::instance;

KeyBoardRebind::KeyBoardRebind() { RegisterOperation("StartChangeOfKey", &KeyBoardRebind::StartChangeOfKey); }

void KeyBoardRebind::OnCreated() { instance = engine::Ref<KeyBoardRebind>(this); }

SaveManager::HotKey* KeyBoardRebind::activeHotkey() const {
    SaveManager* save = activeSave_.Get();
    return save ? save->HotKeyFor(activeId_) : nullptr;
}

void KeyBoardRebind::StartChangeOfKey(int id) {
    // Accepts 1 to 19. The check runs before the cast and relies on journal being the highest
    // KeyID.
    if (id <= static_cast<int>(KeyID::none) || id > static_cast<int>(KeyID::journal)) return;
    SaveManager* save = SaveManager::instance.Get();
    if (!save) save = scene().FindFirst<SaveManager>(true);
    if (!save) return;
    const KeyID keyId = static_cast<KeyID>(id);
    if (!save->HotKeyFor(keyId)) return;
    currentName = "key_" + std::string(KeyIDName(keyId));
    activeSave_ = engine::Ref<SaveManager>(save);
    activeId_ = keyId;
    hotKeyCheckActive = true;
    startFrame_ = engine::Time::frameCount();
    SetTextRef("_", currentName);
}

void KeyBoardRebind::SetTextRef(std::string_view textValue, std::string_view name) {
    SaveManager::HotKey* key = activeHotkey();
    engine::RichText* label = key ? key->textRef.Get() : nullptr;
    if (!label) {
        Log::Error("TextRef is null for {0}", name);
        return;
    }
    label->SetText(textValue);
}

void KeyBoardRebind::OnLateFrame() {
    if (!hotKeyCheckActive || !engine::Input::anyKeyDown()) return;
    if (engine::Time::frameCount() == startFrame_) return;
    // When no listed code went down, the old keycode stays and NameBinding replaces the "_" with
    // its name again.
    if (SaveManager::HotKey* key = activeHotkey()) {
        // Ascending codes: of keys that went down together the lowest wins.
        for (engine::KeyCode code : engine::AllKeyCodes()) {
            if (engine::Input::GetKeyDown(code)) {
                key->keycode = code;
                break;
            }
        }
        NameBinding(*key);
    }
    // The first later press ends listening even when no binding was found. Clearing activeSave_
    // makes activeHotkey return nullptr until the next start.
    hotKeyCheckActive = false;
    activeSave_ = {};
    activeId_ = KeyID::none;
    if (Manager* m = Manager::Find()) m->CheckKeyInHoverString();
}

std::string KeyBoardRebind::ShortKeyName(engine::KeyCode code) {
    std::string name(engine::KeyCodeName(code));
    name = engine::Replace(name, "Alpha", "");
    name = engine::Replace(name, "Keypad", "");
    return engine::Replace(name, " ", "");
}

std::string KeyBoardRebind::FirstCharToUpperStringCreate(std::string_view input) {
    return engine::FirstCharToUpperInvariant(input);
}

// KeyName keeps the short name as cut; only the label gets the raised first letter.
std::string_view KeyBoardRebind::NameBinding(SaveManager::HotKey& key) {
    key.KeyName = ShortKeyName(key.keycode);
    if (engine::RichText* label = key.textRef.Get()) label->SetText(FirstCharToUpperStringCreate(key.KeyName));
    return engine::KeyCodeName(key.keycode);
}

void KeyBoardRebind::SetKeyNameBasedOnKeyCode(SaveManager::HotKey& key) {
    const std::string_view tableName = NameBinding(key);
    Log::Info("KeyCode Started as {0}, and ended as: {1}", tableName, key.KeyName);
}
