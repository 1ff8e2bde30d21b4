#pragma once
// The software cursor and the sprite that follows it with the held seed or building. So far the
// fields the farm sets and the pointer's place: the cursor's object sits at the farm's pointer
// every frame, so the held sprite under it does too. The cursor's looks and the hover detail
// panel fill in the rest.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/farm/Manager.h"
#include "game/interface/CursorType.h"

namespace engine {
class SpriteRenderer;
}

class CursorHandler : public engine::Component {
public:
    static engine::Ref<CursorHandler> instance;

    engine::Ref<engine::SpriteRenderer> cursorSpr;
    engine::Ref<engine::SpriteRenderer> heldSpr;
    bool hoveringInteractible = false;
    bool holdingInteractible = false;
    // The pointer is over an interface control (set by the controls' hover feedback).
    bool hoveringUI = false;

    void OnCreated() override;
    // After the farm's frame has moved its pointer.
    void OnLateFrame() override;

    // Fills and places the hover detail panel for a farm cell, or hides it for none. Built with
    // the detail panel.
    virtual void ShowDetails(const std::shared_ptr<Manager::FarmTileData>& data);
    // Retired: only logs.
    void SetCursor(CursorType type, bool overrideSprite);
};
