#include "game/interface/CursorHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

engine::Ref<CursorHandler> CursorHandler::instance;

void CursorHandler::OnCreated() { instance = engine::Ref<CursorHandler>(this); }

void CursorHandler::OnLateFrame() {
    const Manager* m = Manager::Find();
    if (!m || !Manager::applicationFocused) return;
    transform().SetPosition(m->mousePos);
}

void CursorHandler::ShowDetails(const std::shared_ptr<Manager::FarmTileData>& /*data*/) {}

void CursorHandler::SetCursor(CursorType /*type*/, bool /*overrideSprite*/) {
    engine::Log::Info("NoLongerUseThisFunction");
}
