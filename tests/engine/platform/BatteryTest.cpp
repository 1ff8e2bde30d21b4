/*
 * Exercises battery readings from two sides: the values Battery holds statically, steered through
 * a fake, and the parsing of a power-supply folder tree built in a temporary directory. The
 * fixture clears the fake and resets App before and after each test, so no test depends on what
 * another one set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/platform/App.h"
#include "engine/platform/Battery.h"
#include "engine/platform/TestTempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::string& text) {
    // An output stream does not create missing parent folders; a folder that already exists is
    // fine, so one device folder can take several files.
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on file before a
    // reader looks.
    std::ofstream(p) << text;
}

class BatteryTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Reset();
        Battery::ClearFake();
    }
    void TearDown() override {
        Battery::ClearFake();
        App::Reset();
    }
};

TEST_F(BatteryTest, HeadlessWithoutAFakeIsUnknown) {
    EXPECT_EQ(Battery::level(), -1.0f);
    EXPECT_EQ(Battery::status(), BatteryStatus::Unknown);
}

TEST_F(BatteryTest, TheFakeIsReadBackAndClamped) {
    Battery::SetFake(0.42f, BatteryStatus::Discharging);
    EXPECT_EQ(Battery::level(), 0.42f);
    EXPECT_EQ(Battery::status(), BatteryStatus::Discharging);
    Battery::SetFake(1.5f, BatteryStatus::Full);
    EXPECT_EQ(Battery::level(), 1.0f);
    // NaN is expected to come back as the -1 of an unknown level, not clamped into 0..1.
    Battery::SetFake(std::nanf(""), BatteryStatus::Charging);
    EXPECT_EQ(Battery::level(), -1.0f);
    Battery::ClearFake();
    EXPECT_EQ(Battery::status(), BatteryStatus::Unknown);
}

TEST_F(BatteryTest, PowerSupplyFolderGivesTheFirstBattery) {
    test::TestTempDir tmp;
    WriteFile(tmp / "AC" / "type", "Mains\n");
    WriteFile(tmp / "AC" / "online", "1\n");
    // BAT1 is written before BAT0 and holds 10, so a level of 0.10 would reveal the wrong pick;
    // BAT0's 57 percent must give 0.57.
    WriteFile(tmp / "BAT1" / "type", "Battery\n");
    WriteFile(tmp / "BAT1" / "capacity", "10\n");
    WriteFile(tmp / "BAT0" / "type", "Battery\n");
    WriteFile(tmp / "BAT0" / "capacity", "57\n");
    WriteFile(tmp / "BAT0" / "status", "Not charging\n");
    const BatteryReading r = Battery::ReadPowerSupply(tmp.path());
    EXPECT_FLOAT_EQ(r.level, 0.57f);
    EXPECT_EQ(r.status, BatteryStatus::NotCharging);
}

TEST_F(BatteryTest, StatusTextsAndMissingOrBadReadings) {
    struct Case {
        const char* status;
        BatteryStatus want;
    };
    const Case cases[] = {
        {"Charging", BatteryStatus::Charging},        {"Discharging", BatteryStatus::Discharging},
        {"Not charging", BatteryStatus::NotCharging}, {"Full", BatteryStatus::Full},
        {"Unknown", BatteryStatus::Unknown},          {"weird", BatteryStatus::Unknown}};
    for (const Case& c : cases) {
        test::TestTempDir tmp;
        WriteFile(tmp / "BAT0" / "type", "Battery\n");
        // An unparsable capacity must cost only the level: the status is still read.
        WriteFile(tmp / "BAT0" / "capacity", "abc\n");
        WriteFile(tmp / "BAT0" / "status", std::string(c.status) + "\n");
        const BatteryReading r = Battery::ReadPowerSupply(tmp.path());
        EXPECT_EQ(r.status, c.want) << c.status;
        EXPECT_EQ(r.level, -1.0f);
    }
    test::TestTempDir empty;
    EXPECT_EQ(Battery::ReadPowerSupply(empty.path()).level, -1.0f);
    // A folder that does not exist must yield Unknown; an exception would fail the test.
    EXPECT_EQ(Battery::ReadPowerSupply(empty / "missing").status, BatteryStatus::Unknown);
}

}  // namespace
}  // namespace engine
