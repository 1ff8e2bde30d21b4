#pragma once
// The software cursor and the sprite that follows it with the held seed or building. So far
// only the fields the farm sets; the cursor and hover details fill in the rest.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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

    void OnCreated() override;
};
