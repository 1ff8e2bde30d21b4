#pragma once
// Logs the device's battery: its status every 10 s and its level with the rate it changes at
// every 3 s. Only logged; nothing else reads these.
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Battery.h"

class BatteryTracker : public engine::Component {
public:
    bool batteryCharging = true;
    engine::BatteryStatus batteryChargeStatus = engine::BatteryStatus::Unknown;
    // 0..1 as the platform reports it; -1 unknown.
    float lastBatterylevel = -1.0f;
    // Real seconds since start-up at the last change of level.
    float timeOfLastBatteryChange = 0.0f;

    BatteryTracker();
    void OnSceneStart() override;
    // The named repeating calls "BatteryCheck" and "BatteryLevelReport".
    void BatteryCheck();
    void BatteryLevelReport();

    // The report's line: "Charging: Yes, Battery Level: 0.5, Rate Of Change: -5% per minute".
    static std::string ReportLine(bool charging, float level, const std::string& rate);
};
