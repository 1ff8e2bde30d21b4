#pragma once
// One song as its text file describes it: a tempo, instruments (sound definitions played at the
// pitch of each note), patterns of note rows with one column per instrument, and the order in
// which the patterns play.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sfxc/SoundDefinition.h"

namespace sfx {

struct SongInstrument {
    std::string name;       // the column's name in the song
    SoundDefinition sound;  // tuned so that pitch 1 sounds A4 (440 Hz)
    double gain = 1.0;
};

struct SongPattern {
    std::string name;
    // rows[r][c]: the note of instrument c at row r, in semitones from A4; kRest for none.
    std::vector<std::vector<int>> rows;
};

struct SongDefinition {
    static constexpr int kRest = 1 << 20;

    std::filesystem::path file;
    std::string name;    // the clip name: the file name without its extension
    std::string folder;  // the clip array it renders into: the song file's folder name
    double tempo = 90.0;  // beats a minute
    int rowsPerBeat = 2;
    double peak = 0.5;
    std::vector<SongInstrument> instruments;
    std::vector<SongPattern> patterns;
    std::vector<int> order;  // pattern indices

    double RowSeconds() const { return 60.0 / tempo / rowsPerBeat; }
};

}  // namespace sfx
