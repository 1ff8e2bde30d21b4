#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

struct LogEntry {
    LogLevel level;
    std::string text;
};

// While alive, every log line is recorded here instead of going to stderr (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(LogLevel level, const std::string& text) const;
    // True when some line of that level contains the fragment.
    bool ContainsFragment(LogLevel level, const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
};

}  // namespace engine
