/*
 * Samples the battery through two named repeating calls and logs a line from the fields they
 * share. The status call keeps the charging flag up to date, and the level call turns the change
 * since the last different level into a rate. OnSceneStart records level and time before
 * scheduling either, so the first report has a baseline.
 */
#include "game/interface/BatteryTracker.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
constexpr float kCheckEvery = 10.0f;
constexpr float kReportEvery = 3.0f;
}  // namespace

BatteryTracker::BatteryTracker() {
    RegisterOperation("BatteryCheck", &BatteryTracker::BatteryCheck);
    RegisterOperation("BatteryLevelReport", &BatteryTracker::BatteryLevelReport);
}

void BatteryTracker::OnSceneStart() {
    timeOfLastBatteryChange = engine::Time::realtimeSinceStartup();
    lastBatterylevel = engine::Battery::level();
    InvokeRepeating("BatteryCheck", 0.0f, kCheckEvery);
    InvokeRepeating("BatteryLevelReport", 0.0f, kReportEvery);
}

void BatteryTracker::BatteryCheck() {
    const engine::BatteryStatus status = engine::Battery::status();
    if (status == batteryChargeStatus) return;
    batteryChargeStatus = status;
    batteryCharging = status == engine::BatteryStatus::Charging;
}

std::string BatteryTracker::ReportLine(bool charging, float level, const std::string& rate) {
    const std::string shown = level < 0.0f ? std::string("unknown") : engine::FormatG7(level);
    return engine::Format("Charging: {0}, Battery Level: {1}, {2}", charging ? "Yes" : "No", shown, rate);
}

void BatteryTracker::BatteryLevelReport() {
    const float level = engine::Battery::level();
    std::string rate;
    if (level != lastBatterylevel) {
        const float now = engine::Time::realtimeSinceStartup();
        // Time runs from the last change of level, not the last report: 0.50 falling to 0.49 over
        // 12 s is -0.01 * 100 / 0.2 = -5% per minute.
        const float minutes = (now - timeOfLastBatteryChange) / 60.0f;
        // In percent, as the line says: the level runs 0..1. No rate from or to an unknown level.
        if (minutes > 0.0f && level >= 0.0f && lastBatterylevel >= 0.0f)
            rate = engine::Format("Rate Of Change: {0}% per minute", (level - lastBatterylevel) * 100.0f / minutes);
        // The baseline moves even when no rate was worked out, so a level that becomes known can
        // serve the next change.
        lastBatterylevel = level;
        timeOfLastBatteryChange = now;
    }
    engine::Log::Info("{0}", ReportLine(batteryCharging, level, rate));
}
