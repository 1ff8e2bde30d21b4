// The store settings, the wishlist button's page by build, and the battery logger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/Battery.h"
#include "engine/ui/Button.h"
#include "game/interface/BatteryTracker.h"
#include "game/interface/BuildControlManager.h"
#include "game/interface/StoreSettings.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::LogLevel;

// The rows fall into three groups: accepted addresses, refused addresses and unusable JSON. Only
// the second address gets the demo query. An address with no query gets "?utm_source=demo"; one
// ending in "?x=1#top" gets "&utm_source=demo" between its own query and the fragment, since
// anything after "#" would not be part of the query. A refused field comes back as empty text and
// not as the raw value.
TEST(StoreSettings, AddressesAreCheckedAndTheSecondCarriesTheDemoQuery) {
    const struct {
        const char* json;
        const char* first;
        const char* second;
        const char* warning;  // a fragment of the one warning, or none
    } cases[] = {
        {R"({"firstStorePage": "https://a.example/p", "secondStorePage": "https://b.example/app/1"})", "https://a.example/p",
         "https://b.example/app/1?utm_source=demo", nullptr},
        {R"({"secondStorePage": "https://b.example/app?x=1#top"})", "", "https://b.example/app?x=1&utm_source=demo#top", nullptr},
        {R"({"firstStorePage": "file:///etc/passwd", "secondStorePage": "steam://open/x"})", "", "", "firstStorePage is not an http"},
        {"{\"firstStorePage\": \"https://a.example/\\n--x\"}", "", "", "firstStorePage is not an http"},
        {R"({"secondStorePage": 7})", "", "", "secondStorePage is not a text"},
        {"not json", "", "", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LogCapture log;
        const StoreSettings s = StoreSettings::FromJsonText(c.json, "Store.json");
        EXPECT_EQ(s.firstStorePage, c.first);
        EXPECT_EQ(s.secondStorePage, c.second);
        EXPECT_FALSE(s.STEAM_BUILD || s.EPICGAMES_BUILD);
        // The warning has to name both the field and the source passed as the second argument, so
        // that a bad setting can be traced to its file.
        if (c.warning) {
            EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, c.warning));
            EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Store.json"));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        }
    }
    EXPECT_TRUE(StoreSettings::FromJsonText(R"({"EPICGAMES_BUILD": true, "STEAM_BUILD": true})", "x").EPICGAMES_BUILD);
}

TEST(StoreSettings, AMissingFileMeansNoStoreAndOneWarning) {
    // The directory exists but is empty, so the only thing absent is the settings file itself.
    const auto dir = std::filesystem::temp_directory_path() / "tillfolk-store-missing";
    std::filesystem::create_directories(dir);
    engine::LogCapture log;
    const StoreSettings s = StoreSettings::Load(engine::Content(dir));
    EXPECT_FALSE(s.STEAM_BUILD || s.EPICGAMES_BUILD);
    EXPECT_TRUE(s.firstStorePage.empty() && s.secondStorePage.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Store.json is missing"));
    std::filesystem::remove_all(dir);
}

TEST(StoreSettings, TheShippedSettingsNameBothFrontPagesAndNoStore) {
    const StoreSettings s = StoreSettings::Load(engine::Content::Shared());
    EXPECT_FALSE(s.STEAM_BUILD || s.EPICGAMES_BUILD);
    EXPECT_TRUE(engine::App::IsWebAddress(s.firstStorePage));
    // The ending holds only while the shipped address has no query and no fragment of its own;
    // with a query the demo part would be joined by "&".
    EXPECT_TRUE(s.secondStorePage.ends_with("?utm_source=demo"));
}

// Gives empty text when nothing has been opened, because back() on an empty list is undefined.
std::string LastOpened() { return engine::App::OpenedUrls().empty() ? std::string() : engine::App::OpenedUrls().back(); }

// The Epic flag selects the first address and hides the review button; without it the button opens
// the second address and the review button shows.
TEST(WishlistButton, OpensThePageOfTheBuildsStore) {
    const struct {
        bool epic;
        const char* opened;
        bool reviewShown;
    } cases[] = {{false, "https://second.example/?utm_source=demo", true}, {true, "https://first.example/", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epic);
        TinyFarm farm({.adjust = [&](engine::Scene& scene, Manager& m) {
            scene.FindFirst<BuildControlManager>(true)->EPICGAMES_BUILD = c.epic;
            m.storePageAddresses = {"https://first.example/", "https://second.example/?utm_source=demo"};
        }});
        Manager& m = farm.manager();
        m.wishlistButton->onClick.Invoke();
        EXPECT_EQ(LastOpened(), c.opened);
        EXPECT_EQ(m.reviewButton->object().activeSelf(), c.reviewShown);
    }
    // A refused address leaves the button opening nothing.
    TinyFarm farm({.adjust = [](engine::Scene&, Manager& m) { m.storePageAddresses = {"", ""}; }});
    // Comparing the count before and after the click keeps the addresses recorded by the earlier
    // clicks from mattering.
    const std::size_t before = engine::App::OpenedUrls().size();
    farm.manager().wishlistButton->onClick.Invoke();
    EXPECT_EQ(engine::App::OpenedUrls().size(), before);
}

// A world with a scripted battery and clock. The clock callback holds this object's address, so a
// BatteryWorld must stay where it was built.
struct BatteryWorld {
    engine::TestWorld world;
    double now = 0.0;
    BatteryTracker* tracker = nullptr;
    BatteryWorld(float level, engine::BatteryStatus status) {
        // Set before the tracker is added, so that whatever it reads first is already the scripted
        // battery.
        engine::Battery::SetFake(level, status);
        world.SetRealtimeSource([this] { return now; });
        tracker = &world.scene().CreateObject("Battery").AddComponent<BatteryTracker>();
    }
    // The fake is set through static calls and outlives the world, so it is cleared here for the
    // tests that follow.
    ~BatteryWorld() { engine::Battery::ClearFake(); }
};

TEST(BatteryTracker, LogsTheLevelAndItsRateInPercentPerMinute) {
    engine::LogCapture log;
    // Built after the log capture, so lines written while the tracker starts are caught too.
    BatteryWorld b(0.5f, engine::BatteryStatus::Discharging);
    b.world.StepFrames(2);
    EXPECT_FALSE(b.tracker->batteryCharging);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Charging: No, Battery Level: 0.5, ")) << "unchanged: no rate";

    log.Clear();
    engine::Battery::SetFake(0.25f, engine::BatteryStatus::Charging);
    // The drop from 0.5 to 0.25 is 25 points over 300 s, or 5 minutes, which gives -5% per minute.
    b.now = 300.0;
    b.world.StepFrames(200);
    // The fake battery already reports charging, but the line still says "No": the level is logged
    // with the status the tracker last read. The 500 further frames below bring it to its next
    // status reading.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Charging: No, Battery Level: 0.25, Rate Of Change: -5% per minute"));
    EXPECT_EQ(b.tracker->lastBatterylevel, 0.25f);
    b.world.StepFrames(500);
    EXPECT_TRUE(b.tracker->batteryCharging) << "the status is read every 10 s";
}

// A level of -1 is printed as "unknown" and not as a number, and an unknown status counts as
// charging, hence "Yes".
TEST(BatteryTracker, NoBatteryReadsUnknown) {
    engine::LogCapture log;
    BatteryWorld b(-1.0f, engine::BatteryStatus::Unknown);
    b.world.StepFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Charging: Yes, Battery Level: unknown, "));
}

}  // namespace
