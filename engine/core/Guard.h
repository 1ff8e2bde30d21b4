#pragma once
// A guarded step: a failure is logged at error level with the step's text, and play goes on.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Runs fn; on an exception logs `text + message` at error level and returns false.
template <class F>
bool Guard(std::string_view text, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Error, std::string(text) + e.what());
    } catch (...) {
        Log::Write(LogLevel::Error, std::string(text) + "unknown exception");
    }
    return false;
}

// Like Guard, with a format such as "SelectNGrab() : Error, (source:{0}) {1}": {0} is the
// source line inside the step (0, none is recorded) and {1} the message.
template <class F>
bool GuardSrc(std::string_view format, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Error, Format(format, 0, e.what()));
    } catch (...) {
        Log::Write(LogLevel::Error, Format(format, 0, "unknown exception"));
    }
    return false;
}

}  // namespace engine
