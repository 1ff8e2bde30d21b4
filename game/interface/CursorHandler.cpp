#include "game/interface/CursorHandler.h"

engine::Ref<CursorHandler> CursorHandler::instance;

void CursorHandler::OnCreated() { instance = engine::Ref<CursorHandler>(this); }
