/*
 * Sends each log line to the installed sink or, when there is none, to stderr, with one mutex
 * guarding the sink, the minimum level and the output.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string text) {
    std::lock_guard lock(LogMutex());
    // The sink runs with the mutex held, and std::mutex is not recursive, so a sink must not log.
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    if (level < MinimumLevel()) return;
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

Log::Sink Log::ExchangeSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    // After the swap the parameter holds the former sink.
    std::swap(CurrentSink(), sink);
    return sink;
}

}  // namespace engine
