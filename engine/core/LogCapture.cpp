/*
 * Records log lines by swapping its own sink into Log for as long as the object lives, with a
 * mutex guarding the list between logging and reading threads.
 */
#include "engine/core/LogCapture.h"

namespace engine {

LogCapture::LogCapture() {
    previous_ = Log::ExchangeSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, text});
    });
}

// Puts back the sink found at construction, so nested captures must end in reverse order of their
// creation.
LogCapture::~LogCapture() { Log::ExchangeSink(std::move(previous_)); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.level == level && e.text == text) return true;
    return false;
}

bool LogCapture::ContainsFragment(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
