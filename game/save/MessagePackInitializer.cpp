/*
 * Logs one line on the first call; call_once makes later calls do nothing.
 */
#include "game/save/MessagePackInitializer.h"

#include <mutex>

#include "engine/core/Log.h"

void MessagePackInitializer::Initialize() {
    static std::once_flag once;
    std::call_once(once, [] { engine::Log::Info("MessagePack initialized for the save records."); });
}
