/*
 * Answers battery queries from the first source that applies: the fake, then an unknown reading
 * when headless, then the power-supply folder. Nothing is cached, so level() and status() each
 * take a fresh reading and may describe slightly different moments. Missing or unreadable files
 * leave a field unknown instead of raising an error.
 */
#include "engine/platform/Battery.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/App.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<BatteryReading>& Fake() {
    static std::optional<BatteryReading> fake;
    return fake;
}

// An empty file gives none, while a blank first line gives an empty string.
std::optional<std::string> FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

BatteryStatus ParseStatus(const std::string& s) {
    if (s == "Charging") return BatteryStatus::Charging;
    if (s == "Discharging") return BatteryStatus::Discharging;
    if (s == "Not charging") return BatteryStatus::NotCharging;
    if (s == "Full") return BatteryStatus::Full;
    return BatteryStatus::Unknown;
}

BatteryReading Current() {
    // Checked before the headless test, so a fake also works in headless runs.
    if (Fake()) return *Fake();
    if (App::IsHeadless()) return {};
    return Battery::ReadPowerSupply("/sys/class/power_supply");
}

}  // namespace

float Battery::level() { return Current().level; }
BatteryStatus Battery::status() { return Current().status; }

void Battery::SetFake(float level, BatteryStatus status) {
    Fake() = BatteryReading{level >= 0.0f ? std::min(level, 1.0f) : -1.0f, status};  // NaN reads as unknown
}

void Battery::ClearFake() { Fake().reset(); }

BatteryReading Battery::ReadPowerSupply(const fs::path& root) {
    std::error_code ec;
    std::vector<fs::path> supplies;
    // The error_code forms do not throw: a missing folder gives an empty list.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        supplies.push_back(it->path());
    std::sort(supplies.begin(), supplies.end());  // BAT0 before BAT1
    for (const fs::path& dir : supplies) {
        // A missing type file gives none, which differs from "Battery", so that entry is skipped
        // as well.
        if (FirstLine(dir / "type") != "Battery") continue;
        BatteryReading r;
        if (const auto capacity = FirstLine(dir / "capacity")) {
            int percent = -1;
            const auto [ptr, err] =
                std::from_chars(capacity->data(), capacity->data() + capacity->size(), percent);
            // The whole line must be a number: "87" gives 0.87, "104" is capped to 1.0, and "87%"
            // leaves the level at -1.
            if (err == std::errc() && ptr == capacity->data() + capacity->size() && percent >= 0)
                r.level = static_cast<float>(std::min(percent, 100)) / 100.0f;
        }
        if (const auto status = FirstLine(dir / "status")) r.status = ParseStatus(*status);
        return r;
    }
    return {};
}

}  // namespace engine
