/*
 * Checks a song text's way from parser to samples, and the messages for songs that cannot be read.
 * Instruments puts a small sound definition in a temporary folder, which the parser gets as the
 * place to look up instrument names. The first test compares parsed notes, order and length with
 * values worked out by hand; the second feeds in broken songs and looks for file, line and reason
 * in the error.
 */
#include "tools/sfxc/SongReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sfxc/DefinitionError.h"
#include "tools/sfxc/SongRenderer.h"
#include "tools/sfxc/Synthesizer.h"

namespace fs = std::filesystem;

namespace {

// An instrument folder with one tone, tuned to A4.
struct Instruments {
    // The process id keeps test processes running side by side out of one another's folder.
    fs::path dir = fs::temp_directory_path() / ("songreader-" + std::to_string(::getpid()));
    Instruments() {
        fs::create_directories(dir);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a song asks for it.
        std::ofstream(dir / "tone.sfx") << "[layer]\nwave sine\nfreq 440\nattack 0.01\ndecay 0.2\n";
    }
    ~Instruments() { fs::remove_all(dir); }
};

// The columns of a row follow the order of the instrument lines, so "A4 A2" gives the lead 0 and
// the bass -24 semitones from A4. A dot becomes kRest.
const char* kSong =
    "# a tune\n"
    "tempo 120\n"
    "rows 2\n"
    "instrument lead tone 1\n"
    "instrument bass tone 0.5\n"
    "pattern A\n"
    "A4 A2\n"
    ".  .\n"
    "F#4 .\n"
    "end\n"
    "order A A\n";

}  // namespace

TEST(SongReader, ReadsNotesPatternsAndOrderAndRendersTheRows) {
    Instruments inst;
    const sfx::SongDefinition song = sfx::SongReader::Parse(kSong, "Music/song_day/Tune.song", inst.dir);
    EXPECT_EQ(song.name, "Tune");
    EXPECT_EQ(song.folder, "song_day");
    ASSERT_EQ(song.instruments.size(), 2u);
    // An ASSERT, because patterns[0] is read below and must exist.
    ASSERT_EQ(song.patterns.size(), 1u);
    const std::vector<std::vector<int>> rows = {{0, -24}, {sfx::SongDefinition::kRest, sfx::SongDefinition::kRest}, {-3, sfx::SongDefinition::kRest}};
    EXPECT_EQ(song.patterns[0].rows, rows);
    EXPECT_EQ(song.order, (std::vector<int>{0, 0}));
    // Six rows of a quarter second, plus the last note's ring.
    EXPECT_DOUBLE_EQ(sfx::SongRenderer::RowsLength(song), 1.5);
    const std::vector<float> samples = sfx::SongRenderer::Render(song);
    EXPECT_GE(samples.size(), std::size_t(1.5 * sfx::Synthesizer::kSampleRate));

    const struct {
        const char* note;
        int semitones;
    } notes[] = {{"A4", 0}, {"C5", 3}, {"Bb3", -11}, {"C#4", -8}, {"G8", 46}, {"C0", -57}};
    // Octave numbers change at C, not at A: C5 is 3 semitones above A4, while C#4 is 8 below it.
    // The start value 99 matches no expected result, so a call that leaves s unwritten fails.
    for (const auto& n : notes) {
        int s = 99;
        EXPECT_TRUE(sfx::SongReader::NoteSemitones(n.note, s)) << n.note;
        EXPECT_EQ(s, n.semitones) << n.note;
    }
}

TEST(SongReader, ABadSongNamesFileLineAndReason) {
    Instruments inst;
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {"instrument lead tone\npattern A\nH4\nend\norder A\n", "Tune.song:3: field 'row': 'H4' is not a note"},
        {"instrument lead tone\npattern A\nA9\nend\norder A\n", "Tune.song:3: field 'row': 'A9' is not a note"},
        {"instrument lead flute\n", "Tune.song:1: field 'instrument': unknown instrument 'flute'"},
        {"instrument lead tone\ninstrument bass tone\npattern A\nA4\nend\norder A\n",
         "Tune.song:4: field 'row': a row of 1 notes for 2 instruments"},
        {"instrument lead tone\npattern A\nA4\nend\norder A B\n",
         "Tune.song:5: field 'order': the order names a missing pattern 'B'"},
        {"instrument lead tone\npattern A\nA4\n", "Tune.song:2: field 'pattern': the pattern 'A' has no 'end'"},
        {"instrument lead tone\npattern A\nA4\nend\n", "Tune.song: field 'order': the song has no order"},
        {"tempo fast\n", "Tune.song:1: field 'tempo': 'fast' is not a number"},
    };
    // The fault is searched for as a part of the message, so a folder before "Tune.song" does no
    // harm. A pattern without its end is expected at the line that opened it, and a missing order
    // has no line at all.
    for (const auto& c : cases) {
        try {
            sfx::SongReader::Parse(c.text, "Music/song_day/Tune.song", inst.dir);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const sfx::DefinitionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}
