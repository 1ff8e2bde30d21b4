// The tutorial hints: their records, the world and full-screen forms, cancelling and finishing,
// the finished flags across a save, and the start hint played on the tiny farm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/LineRenderer.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/TutorialHandler.h"
#include "game/interface/VideoTutorialController.h"
#include "game/save/SaveManager.h"
#include "game/shared/TutorialDetails.h"
#include "tests/game/save/SaveFarm.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

// Dereferences the search result unchecked, so the farm must hold a handler.
TutorialHandler& Handler(TinyFarm& farm) { return *farm.scene().FindFirst<TutorialHandler>(true); }
// Valid while a TinyFarm is alive, since the instance belongs to the running farm. After a
// restart, call it again and do not keep the old reference.
SaveManager& Saves() { return *SaveManager::instance; }

// A null part counts as not showing. It reads the object's own active flag, so an inactive parent
// does not make the part count as hidden.
bool Shows(const engine::Component* part) { return part && part->object().activeSelf(); }

// Builds a plain hint: no outline, no picture and no full-screen form unless the caller sets them
// afterwards. The index also goes into the name, as in "Hint7".
TutorialDetails WorldHint(int index, std::string words, std::string key = {}) {
    TutorialDetails d;
    d.name = "Hint" + std::to_string(index);
    d.index = index;
    d.textTranslationID = std::move(key);
    d.textToDisplay = std::move(words);
    return d;
}

// The handler and the save entries hold hints by address, so this record is static: it must stay
// at one place across both farms of the restart test.
const TutorialDetails& FullScreenStart() {
    static const TutorialDetails d = [] {
        TutorialDetails t = WorldHint(0, "Welcome", "tutorial.start");
        t.forcedOnScreen = true;
        t.rectSizeForTutorialBackground = Vec2(700.0f, 300.0f);
        t.textAlignment = engine::TextAlignment::TopLeft;
        return t;
    }();
    return d;
}

// Static for the same reason: entries in the save service's list point at it.
const TutorialDetails& SecondHint() {
    static const TutorialDetails d = WorldHint(1, "Later");
    return d;
}

// A wrong count ends the helper through ASSERT_EQ before any index is used. Only x and y are
// compared; z is left out.
void ExpectPoints(const engine::LineRenderer& line, const std::vector<Vec3>& points) {
    ASSERT_EQ(line.positionCount(), static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(line.GetPosition(static_cast<int>(i)).x, points[i].x);
        EXPECT_FLOAT_EQ(line.GetPosition(static_cast<int>(i)).y, points[i].y);
    }
}

// A folder of tutorial records, removed afterwards.
class RecordFolder {
public:
    RecordFolder() {
        static int n = 0;
        // The process id keeps test runs side by side apart, and the counter keeps apart several
        // folders made within one run.
        root_ = std::filesystem::temp_directory_path() / ("tillfolk-tutorials-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(n++));
        std::filesystem::create_directories(root_ / "Tutorials");
    }
    ~RecordFolder() { std::filesystem::remove_all(root_); }
    // The stream is a temporary, so the file is closed and complete when the statement ends,
    // before any Content reads it.
    void Write(const std::string& name, const std::string& json) { std::ofstream(root_ / "Tutorials" / name) << json; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The first half reads one record that sets each field to a value the test can recognise; the
// second adds a file with the same index and expects loading to fail.
TEST(TutorialDetails, ARecordReadsEveryFieldAndTwoWithOneIndexFailNamingBoth) {
    RecordFolder folder;
    folder.Write("a.json", R"({"index": 3, "highlightAnArea": true, "farmArea": true, "market": true,
        "pos": [1.5, -2, 9], "textTranslationID": "tutorial.start", "textToDisplay": "Hi",
        "spriteToDisplay": "tutorial_start", "forcedOnScreen": true,
        "rectSizeForTutorialBackground": [640, 320], "textAlignment": "BottomRight"})");
    {
        engine::Content content(folder.root());
        const auto records = content.LoadAll<TutorialDetails>("Tutorials");
        ASSERT_EQ(records.size(), 1u);
        const TutorialDetails& d = *records[0];
        // The name is not in the JSON: it comes from the file name without its extension, so
        // "a.json" gives "a".
        EXPECT_EQ(d.name, "a");
        EXPECT_EQ(d.index, 3);
        EXPECT_TRUE(d.highlightAnArea && d.farmArea && d.market && d.forcedOnScreen);
        EXPECT_EQ(d.pos, Vec3(1.5f, -2.0f, 9.0f));
        EXPECT_EQ(d.textTranslationID, "tutorial.start");
        EXPECT_EQ(d.textToDisplay, "Hi");
        // The record holds a sprite's name as text, and loading turns it into a sprite pointer.
        ASSERT_NE(d.spriteToDisplay, nullptr);
        EXPECT_EQ(d.rectSizeForTutorialBackground, Vec2(640.0f, 320.0f));
        EXPECT_EQ(d.textAlignment, engine::TextAlignment::BottomRight);
    }
    folder.Write("b.json", R"({"index": 3})");
    // A new Content is made once b.json exists, so the result cannot come from what the first one
    // loaded.
    engine::Content content(folder.root());
    try {
        // Loading is expected to throw. If it returns, the FAIL below reports it.
        content.LoadAll<TutorialDetails>("Tutorials");
        FAIL() << "two tutorials with index 3 loaded";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        // Both file names must appear, in either order, so that whoever edits the records can find
        // the clash.
        EXPECT_NE(what.find("a.json"), std::string::npos) << what;
        EXPECT_NE(what.find("b.json"), std::string::npos) << what;
    }
}

TEST(TutorialDetails, TheGamesStartHintOutlinesTheFarmWithItsOwnWordsAndPicture) {
    // The registry is shared by the whole process, so the atlases are loaded just when no earlier
    // test has done it.
    if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
    const auto records = engine::Content::Shared().LoadAll<TutorialDetails>(TutorialDetails::kFolder);
    const TutorialDetails* start = nullptr;
    // Indices are unique among loaded records, so at most one can match 0.
    for (const TutorialDetails* t : records)
        if (t->index == 0) start = t;
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->highlightAnArea && start->farmArea);
    EXPECT_FALSE(start->forcedOnScreen);
    EXPECT_EQ(start->textTranslationID, "tutorial.start");
    EXPECT_EQ(start->textToDisplay, "Your farm! Place a seed on your soil.");
    ASSERT_NE(start->spriteToDisplay, nullptr);
    EXPECT_NE(engine::SpriteRegistry::Global().FindSprite("tutorial_start"), nullptr);
    EXPECT_NE(engine::SpriteRegistry::Global().FindSprite("tutorial_backdrop"), nullptr);
}

// Dirt over cells x 0 to 9 and y 0 to 7: the farm area runs x 0 to 10 and y 0 to 8.
FarmLayout TenByEight() {
    // Each rectangle is x, y, width, height. The owned land runs x -1 to 10 and y -1 to 8, which
    // leaves a ring one cell wide around the dirt. The storage and the worker stand on opposite
    // corners of that ring, at (-1, -1) and (10, 8), and the pond lies just above it, so none of
    // them covers dirt and the area stays a full 10 by 8.
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {-2, -2, 14, 12};
    l.owned = {-1, -1, 12, 10};
    l.dirt = {0, 0, 10, 8};
    l.watered = {0, 0, 1, 1};
    l.pond = {-1, 9, 1, 1};
    l.storageCell = {-1, -1};
    l.workerCells = {{10, 8}};
    return l;
}

TEST(TutorialHandler, TheFarmOutlineItsShadowTheTextAndThePictureStandOverTheFarmArea) {
    TinyFarm farm({.layout = TenByEight()});
    farm.Step();
    TutorialHandler& h = Handler(farm);
    // A new farm already shows its start hint. Cancelling it first means that what is measured
    // below belongs to this hint.
    h.CancelTutorial(nullptr);
    TutorialDetails d = WorldHint(5, "Look");
    d.highlightAnArea = true;
    d.farmArea = true;
    d.spriteToDisplay = engine::SpriteRegistry::Global().GetSprite("tutorial_start");
    // The handler keeps the address it is given, so the record must live for as long as the hint
    // shows.
    h.SetupATutorial(&d);

    ASSERT_TRUE(Shows(h.lineRend.Get()) && Shows(h.shadowLine.Get()));
    // Four corners, from the lower left upwards and round to the lower right. Both sides come out
    // at 1.1 times the area: 10 becomes 11 and 8 becomes 8.8.
    ExpectPoints(*h.lineRend, {Vec3(0, 0, 0), Vec3(0, 8.8f, 0), Vec3(11, 8.8f, 0), Vec3(11, 0, 0)});
    // The shadow is the same shape moved down by 0.1375, so its top edge lies at 8.8 - 0.1375 =
    // 8.6625.
    ExpectPoints(*h.shadowLine,
                 {Vec3(0, -0.1375f, 0), Vec3(0, 8.6625f, 0), Vec3(11, 8.6625f, 0), Vec3(11, -0.1375f, 0)});
    ASSERT_TRUE(Shows(h.textDisplay.Get()));
    // The text is centred on the farm area, x 0 to 10, and not on the wider outline, whose middle
    // would be 5.5. Its height of 9.6 is 0.8 above the outline's top edge.
    EXPECT_FLOAT_EQ(h.textDisplay->object().transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(h.textDisplay->object().transform().position().y, 9.6f);
    EXPECT_EQ(h.textDisplay->text(), "Look");
    // The picture at its native size, standing on the text's point at 100 pixels a unit.
    ASSERT_TRUE(Shows(h.imageDisplay.Get()));
    const float height = h.imageDisplay->rectTransform()->rect().height;
    // About 158.33 pixels. Half of that at 100 pixels a unit is about 0.79, so the picture's
    // centre starts near 10.39, with its lower edge on the text's point at 9.6.
    EXPECT_FLOAT_EQ(height, 19.0f * 100.0f / 12.0f);
    EXPECT_FLOAT_EQ(h.imageStartHeight, 9.6f + height / 200.0f);
    EXPECT_EQ(h.imageDisplay->sprite(), d.spriteToDisplay);
    EXPECT_EQ(h.activeTut, &d);

    // The outline pulses and the picture bobs with the game time.
    farm.Step(30);
    // Read after the steps, so the expected values use the same time as the last frame. The width
    // swings between 0.10 and 0.20, and the picture moves at most 0.15 to either side of its start
    // height.
    const float t = engine::Time::time();
    EXPECT_NEAR(h.lineRend->startWidth(), 0.15f + 0.05f * std::sin(0.7f * t), 1e-5f);
    EXPECT_NEAR(h.imageDisplay->object().transform().position().y, h.imageStartHeight + 0.15f * std::sin(t), 1e-5f);
}

TEST(TutorialHandler, SetUpShowsTheTextAsTheHintAsksAndIgnoresTheShowingAndTheFinishedHint) {
    TinyFarm farm;
    farm.Step();
    TutorialHandler& h = Handler(farm);
    // Taken from the service and not written out, so the test holds whatever the translation says.
    const std::string start = LanguageHandler::Instance()->GetTranslation("tutorial.start");
    ASSERT_FALSE(start.empty());
    struct Case {
        const char* name;
        std::string words, key;
        bool picture;
        bool textShows;
        std::string text;
    };
    // The hint's own words decide whether the text shows at all; the key just replaces what it
    // says. In the last case there is a key but no words, so the text stays hidden while the
    // picture still shows.
    const Case cases[] = {
        {"its own words", "Hello", "", false, true, "Hello"},
        {"the key's words over its own", "Hello", "tutorial.start", false, true, start},
        {"no words of its own hides the text, key or not", "", "tutorial.start", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass must start with nothing showing. The handler ignores the hint that is already
        // active, and d may sit at the same address in every pass.
        h.CancelTutorial(nullptr);
        TutorialDetails d = WorldHint(7, c.words, c.key);
        if (c.picture) d.spriteToDisplay = engine::SpriteRegistry::Global().GetSprite("tutorial_start");
        h.SetupATutorial(&d);
        EXPECT_EQ(Shows(h.textDisplay.Get()), c.textShows);
        // When the text is hidden its content does not matter, so it is compared just when it
        // shows.
        if (c.textShows) {
            EXPECT_EQ(h.textDisplay->text(), c.text);
        }
        EXPECT_EQ(Shows(h.imageDisplay.Get()), c.picture);
        // These hints do not ask for a highlighted area, so no outline may appear, whatever else
        // shows.
        EXPECT_FALSE(Shows(h.lineRend.Get()));
        EXPECT_EQ(h.activeTut, &d);
    }

    // The hint showing, set up again, is left as it stands.
    h.CancelTutorial(nullptr);
    TutorialDetails shown = WorldHint(8, "Shown");
    h.SetupATutorial(&shown);
    // A marker: had the second set-up done its work again, the text would be back to "Shown".
    h.textDisplay->SetText("moved on");
    h.SetupATutorial(&shown);
    EXPECT_EQ(h.textDisplay->text(), "moved on");
    // A finished hint does not show.
    h.CancelTutorial(nullptr);
    // The second value marks the entry as finished. The handler has to find this entry through the
    // record's address to know that the hint is done.
    Saves().tutorials.push_back({false, true, &SecondHint()});
    h.SetupATutorial(&SecondHint());
    EXPECT_EQ(h.activeTut, nullptr);
    EXPECT_FALSE(Shows(h.textDisplay.Get()));
}

TEST(TutorialHandler, CancellingLeavesTheHintUnfinishedAndStoppingFinishesItAndOffersTheStartAgain) {
    TinyFarm farm;
    farm.Step();
    TutorialHandler& h = Handler(farm);
    // The entry is added before the references below are taken, since growing the list could leave
    // them dangling.
    Saves().tutorials.push_back({false, false, &SecondHint()});
    SaveManager::Tutorials& start = Saves().tutorials.front();
    SaveManager::Tutorials& second = Saves().tutorials.back();
    // The start hint is already up after one frame, and its save entry points at the very record
    // the handler holds.
    ASSERT_EQ(h.activeTut, start.data);
    EXPECT_TRUE(start.currentlyActive);

    // Cancelled with no entry: hidden, no longer active, not finished.
    h.CancelTutorial(nullptr);
    EXPECT_EQ(h.activeTut, nullptr);
    EXPECT_FALSE(start.currentlyActive || start.finished);
    // The parts have different component types; the casts give the list one common type to loop
    // over.
    for (const engine::Component* part : {static_cast<const engine::Component*>(h.lineRend.Get()),
                                          static_cast<const engine::Component*>(h.shadowLine.Get()),
                                          static_cast<const engine::Component*>(h.textDisplay.Get()),
                                          static_cast<const engine::Component*>(h.imageDisplay.Get()),
                                          static_cast<const engine::Component*>(h.scr_Background.Get())})
        EXPECT_FALSE(Shows(part));

    // Stopping the second hint finishes it and brings the unfinished start hint back.
    h.SetupATutorial(&SecondHint());
    EXPECT_TRUE(second.currentlyActive);
    engine::LogCapture log;
    // Takes no argument: it finishes whatever hint is active, here the second one, and then offers
    // the start hint, which was cancelled above but not finished.
    h.StopTutorial();
    EXPECT_TRUE(second.finished);
    EXPECT_FALSE(second.currentlyActive);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Stop Tutorial"));
    EXPECT_EQ(h.activeTut, start.data);
    EXPECT_TRUE(start.currentlyActive);

    // A hint with no entry shows and stops, remembered nowhere.
    const TutorialDetails loose = WorldHint(9, "Loose");
    h.SetupATutorial(&loose);
    EXPECT_EQ(h.activeTut, &loose);
    h.StopTutorial();
    EXPECT_EQ(h.activeTut, start.data);
    EXPECT_EQ(Saves().tutorials.size(), 2u);
}

TEST(TutorialHandler, WithoutAStartHintNoneShowsAndOneWarningSaysSo) {
    TinyFarm farm;
    farm.Step();
    TutorialHandler& h = Handler(farm);
    h.CancelTutorial(nullptr);
    const TutorialDetails later = WorldHint(1, "Later");
    // The one record has index 1, and a start hint needs index 0, so the search finds nothing.
    const std::vector<const TutorialDetails*> records{&later};
    engine::LogCapture log;
    EXPECT_EQ(h.FindStartTutorial(records), nullptr);
    EXPECT_EQ(h.FindStartTutorial(records), nullptr);
    // A third search, whose null result goes straight to the set-up, which must accept it. Three
    // searches and one set-up together may log one warning.
    h.SetupATutorial(h.FindStartTutorial(records));
    EXPECT_EQ(h.activeTut, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // A start hint set on the service wins over the records.
    h.startTutorial = &later;
    EXPECT_EQ(h.FindStartTutorial(records), &later);
}

TEST(TutorialHandler, SavedFlagsBeyondTheHintsAreIgnoredAndMissingOnesLeaveTheRestUnfinished) {
    // Applied both to the farm that saves and to the one that is restored, so each has two
    // entries: the start hint and the second one.
    const auto withSecond = [](engine::Scene& s, Manager&) {
        s.FindFirst<SaveManager>(true)->tutorials.push_back({false, false, &SecondHint()});
    };
    struct Case {
        const char* name;
        std::vector<bool> saved;
        bool first, second;
    };
    // Flags belong to entries by position. With {true}, entry 0 is finished and entry 1 has no
    // flag, so it stays unfinished.
    const Case cases[] = {
        {"a flag beyond the two hints", {true, true, true}, true, true},
        {"one flag for two hints", {true}, true, false},
        {"none", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savetest::TempFolder folder;
        savetest::R::SaveObject record;
        {
            // This farm lives in its own block: it must be gone before the restored one starts,
            // since both use the one SaveManager instance.
            TinyFarm farm({.adjust = withSecond, .dataDir = folder.path()});
            farm.Step();
            record = savetest::Snapshot(farm);
        }
        // Replaces just the flag list, so the three cases differ in nothing else from a real save.
        record.saveTutorialsCompleteList = c.saved;
        const auto farm = savetest::Restored(folder, record, withSecond);
        ASSERT_TRUE(farm->manager().Started());
        // A third flag must not create a third entry.
        ASSERT_EQ(Saves().tutorials.size(), 2u);
        EXPECT_EQ(Saves().tutorials[0].finished, c.first);
        EXPECT_EQ(Saves().tutorials[1].finished, c.second);
        // A finished start hint stays away.
        EXPECT_EQ(Handler(*farm).activeTut == nullptr, c.first);
    }
}

TEST(VideoTutorialController, ThePanelsVideoPlaysWhileItShowsAndPausesWhenHidden) {
    TinyFarm farm;
    engine::SceneObject& panel = farm.scene().CreateObject("VideoPanel");
    // The panel stays inactive while its parts are added and linked, so the first activation
    // already finds the player and its clip.
    panel.SetActive(false);
    auto& player = panel.AddComponent<engine::VideoPlayer>();
    player.SetClip("tutorial_clip");
    auto& controller = panel.AddComponent<VideoTutorialController>();
    controller.videoPlayer = engine::Ref<engine::VideoPlayer>(player);
    farm.Step();
    EXPECT_FALSE(player.isPlaying());
    panel.SetActive(true);
    EXPECT_TRUE(player.isPlaying());
    panel.SetActive(false);
    EXPECT_FALSE(player.isPlaying());
    // Hiding pauses the player and does not merely end playback, and showing the panel again must
    // set it playing once more.
    EXPECT_TRUE(player.isPaused());
    panel.SetActive(true);
    EXPECT_TRUE(player.isPlaying());
    // Without a player nothing happens.
    controller.videoPlayer = {};
    panel.SetActive(false);
    panel.SetActive(true);
}

// ---- the start hint played on the tiny farm

void ClickCell(TinyFarm& farm, int x, int y) {
    // Half a cell is added to aim at the middle: cell (3, 2) gives the world point (3.5, 2.5),
    // away from the borders to its neighbours.
    const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(Vec3(x + 0.5f, y + 0.5f, 0.0f));
    engine::InputScript::MovePointer(Vec2(s.x, s.y));
    // Moving, pressing and releasing each get a frame of their own, so the game sees them as
    // separate events. The two frames at the end leave time for the click to take effect.
    farm.Step();
    engine::InputScript::PressMouse(0);
    farm.Step();
    engine::InputScript::ReleaseMouse(0);
    farm.Step(2);
}

TEST(TutorialScenario, ANewFarmShowsTheStartHintUntilTheFirstSeedAndNotAfterARestart) {
    savetest::TempFolder folder;
    savetest::R::SaveObject record;
    {
        TinyFarm farm({.dataDir = folder.path()});
        farm.Step();
        TutorialHandler& h = Handler(farm);
        ASSERT_NE(h.activeTut, nullptr);
        EXPECT_EQ(h.activeTut->index, 0);
        EXPECT_TRUE(Shows(h.lineRend.Get()) && Shows(h.textDisplay.Get()) && Shows(h.imageDisplay.Get()));
        EXPECT_EQ(h.textDisplay->text(), LanguageHandler::Instance()->GetTranslation("tutorial.start"));
        EXPECT_FALSE(Saves().tutorials.front().finished);

        engine::LogCapture log;
        Manager& m = farm.manager();
        // The scenario relies on a new farm starting with a seed in hand; without one the click
        // below would plant nothing.
        ASSERT_NE(m.plantToPlant, nullptr) << "the hand holds a seed";
        ClickCell(farm, 3, 2);
        ASSERT_NE(m.GetFarmTileAt(3, 2)->cropData, nullptr) << "the seed was placed";
        // The handler is not called here: planting itself must finish the hint.
        EXPECT_TRUE(Saves().tutorials.front().finished);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Stop Tutorial"));
        // Offered again, the finished start hint stays hidden.
        EXPECT_EQ(h.activeTut, nullptr);
        EXPECT_FALSE(Shows(h.lineRend.Get()) || Shows(h.textDisplay.Get()) || Shows(h.imageDisplay.Get()));
        // Taken while the farm is alive, since the restart below works from this record.
        record = savetest::Snapshot(farm);
    }
    // The game's own list has one hint here, so the save holds one flag.
    EXPECT_EQ(record.saveTutorialsCompleteList, std::vector<bool>{true});
    const auto again = savetest::Restored(folder, record);
    ASSERT_TRUE(again->manager().Started());
    EXPECT_EQ(Handler(*again).activeTut, nullptr);
    EXPECT_FALSE(Shows(Handler(*again).textDisplay.Get()) || Shows(Handler(*again).lineRend.Get()));
}

TEST(TutorialScenario, AFullScreenStartHintHiddenByEscapeIsNotFinishedAndShowsAgainAfterARestart) {
    // The handler's start hint and the first save entry are both replaced, so that the hint shown
    // and the entry that remembers it share one record.
    const auto fullScreen = [](engine::Scene& s, Manager&) {
        s.FindFirst<TutorialHandler>(true)->startTutorial = &FullScreenStart();
        s.FindFirst<SaveManager>(true)->tutorials.front().data = &FullScreenStart();
    };
    savetest::TempFolder folder;
    savetest::R::SaveObject record;
    {
        TinyFarm farm({.adjust = fullScreen, .dataDir = folder.path()});
        farm.Step();
        TutorialHandler& h = Handler(farm);
        ASSERT_EQ(h.activeTut, &FullScreenStart());
        ASSERT_TRUE(h.scr_TransparentBackground->activeSelf());
        EXPECT_TRUE(Shows(h.scr_Background.Get()));
        // Size and alignment come from the record, 700 by 300 and top left, and not from the
        // scene.
        EXPECT_EQ(h.scr_Background->rectTransform()->sizeDelta(), Vec2(700.0f, 300.0f));
        EXPECT_EQ(h.scr_Text->text(), LanguageHandler::Instance()->GetTranslation("tutorial.start"));
        EXPECT_EQ(h.scr_Text->alignment(), engine::TextAlignment::TopLeft);
        // The full-screen form replaces the world form, so the world text must stay hidden.
        EXPECT_FALSE(Shows(h.textDisplay.Get()));

        engine::InputScript::Tap(engine::KeyCode::Escape);
        farm.Step();
        // Escape takes the path of cancelling and not of stopping: the hint goes away, but its
        // entry stays unfinished.
        EXPECT_FALSE(h.scr_TransparentBackground->activeSelf());
        EXPECT_EQ(h.activeTut, nullptr);
        EXPECT_FALSE(Saves().tutorials.front().finished);
        EXPECT_FALSE(Saves().tutorials.front().currentlyActive);
        // One key press must not do two things: had the hint let it through, the pause menu would
        // have opened as well.
        EXPECT_FALSE(farm.manager().pauseMenuActive) << "the hint took the Escape";
        record = savetest::Snapshot(farm);
    }
    // The same change is passed again, because the restored farm is built anew and would otherwise
    // use the game's own start hint.
    const auto again = savetest::Restored(folder, record, fullScreen);
    ASSERT_TRUE(again->manager().Started());
    EXPECT_EQ(Handler(*again).activeTut, &FullScreenStart());
    EXPECT_TRUE(Handler(*again).scr_TransparentBackground->activeSelf());
}

}  // namespace
