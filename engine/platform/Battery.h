#pragma once
// The device's battery, for the battery logger. Linux reads /sys/class/power_supply; tests and
// headless runs use a settable fake. Main thread only.
#include <filesystem>

namespace engine {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

struct BatteryReading {
    float level = -1.0f;  // 0..1; -1 when unknown
    BatteryStatus status = BatteryStatus::Unknown;
};

class Battery {
public:
    static float level();
    static BatteryStatus status();

    // Every later reading returns these values.
    static void SetFake(float level, BatteryStatus status);
    // Back to the real reading (headless: unknown).
    static void ClearFake();

    // The first battery under a power-supply folder such as /sys/class/power_supply; unknown
    // when there is none.
    static BatteryReading ReadPowerSupply(const std::filesystem::path& root);
};

}  // namespace engine
