#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The game's log. Thread-safe; writes to stderr unless a capture is active.
class Log {
public:
    template <class... Args>
    static void Info(std::string_view format, const Args&... args) {
        Write(LogLevel::Info, Format(format, args...));
    }
    template <class... Args>
    static void Warning(std::string_view format, const Args&... args) {
        Write(LogLevel::Warning, Format(format, args...));
    }
    template <class... Args>
    static void Error(std::string_view format, const Args&... args) {
        Write(LogLevel::Error, Format(format, args...));
    }

    static void Write(LogLevel level, std::string text);
    // Lowest level written to stderr (captures always see everything).
    static void SetMinimumLevel(LogLevel level);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    // Installs a sink in place of stderr; returns the previous one. Used by LogCapture.
    static Sink ExchangeSink(Sink sink);
};

}  // namespace engine
