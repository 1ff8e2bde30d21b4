/*
 * Reads one song line by line, with a switch between two states: outside a pattern a line is a
 * keyword with its values, inside one it is a row of notes until "end". Instruments are loaded
 * through DefinitionReader as soon as their line is met, and must precede the patterns because
 * each row is checked against their number. The names in the order are only collected on the way
 * and become indices after the last line. The first fault throws a DefinitionError.
 */
#include "tools/sfxc/SongReader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/sfxc/DefinitionError.h"
#include "tools/sfxc/DefinitionReader.h"

namespace sfx {

namespace {

// A word that starts with '#' begins a comment (a '#' inside a note, as in "F#4", does not).
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string t; in >> t;) {
        if (t[0] == '#') break;
        out.push_back(t);
    }
    return out;
}

// Holds the song while it is being built. An object serves one Read, which moves the result out at
// the end.
class Reader {
public:
    Reader(const std::filesystem::path& file, const std::filesystem::path& instruments)
        : file_(file), instruments_(instruments) {}

    SongDefinition Read(std::string_view text) {
        song_.file = file_;
        song_.name = file_.stem().string();
        // For "Music/Theme/calm.song" the folder is "Theme" and the name "calm". Both become parts
        // of the output path, hence the plain-name checks below.
        song_.folder = file_.parent_path().filename().string();
        if (!DefinitionReader::IsPlainName(song_.name)) Fail(0, "", "the song's name '" + song_.name + "' is not plain");
        if (!DefinitionReader::IsPlainName(song_.folder))
            Fail(0, "", "the song's folder '" + song_.folder + "' is not plain");
        std::istringstream in{std::string(text)};
        std::string raw;
        SongPattern* pattern = nullptr;
        int patternLine = 0;
        for (int line = 1; std::getline(in, raw); ++line) {
            const std::vector<std::string> t = Tokens(raw);
            if (t.empty()) continue;
            // A non-null pattern means the line belongs to it, so a keyword such as "tempo" here
            // is taken as a row and fails.
            if (pattern) {
                if (t[0] == "end" && t.size() == 1) {
                    // An "end" straight after the "pattern" line is a fault, so finished patterns
                    // have at least one row.
                    if (pattern->rows.empty()) Fail(line, "pattern", "the pattern '" + pattern->name + "' has no rows");
                    pattern = nullptr;
                    continue;
                }
                pattern->rows.push_back(Row(t, line));
                continue;
            }
            const std::string& key = t[0];
            if (key == "tempo") {
                song_.tempo = Number(t, line, 20.0, 300.0);
            } else if (key == "rows") {
                song_.rowsPerBeat = static_cast<int>(Number(t, line, 1.0, 8.0));
                // The cast drops the fraction and the comparison notices: 2.5 becomes 2, which
                // differs from 2.5.
                if (song_.rowsPerBeat != Number(t, line, 1.0, 8.0)) Fail(line, key, "rows a beat must be whole");
            } else if (key == "peak") {
                song_.peak = Number(t, line, 0.01, 0.95);
            } else if (key == "instrument") {
                Instrument(t, line);
            } else if (key == "pattern") {
                if (t.size() != 2) Fail(line, key, "a pattern takes one name");
                for (const SongPattern& p : song_.patterns)
                    if (p.name == t[1]) Fail(line, key, "a second pattern named '" + t[1] + "'");
                song_.patterns.push_back(SongPattern{t[1], {}});
                // The pointer stays good while the pattern is open, since no other pattern can be
                // added before its "end".
                pattern = &song_.patterns.back();
                patternLine = line;
            } else if (key == "order") {
                if (t.size() < 2) Fail(line, key, "the order names no pattern");
                // Kept as names with their line, so an order may stand before the patterns it
                // uses. Several order lines add up.
                for (std::size_t i = 1; i < t.size(); ++i) orderNames_.emplace_back(t[i], line);
            } else {
                Fail(line, key, "unknown field");
            }
        }
        if (pattern) Fail(patternLine, "pattern", "the pattern '" + pattern->name + "' has no 'end'");
        if (song_.instruments.empty()) Fail(0, "instrument", "the song has no instrument");
        if (orderNames_.empty()) Fail(0, "order", "the song has no order");
        // With patterns intro and verse, the order "intro verse verse" becomes 0, 1, 1. Names are
        // unique, so at most one pattern matches.
        for (const auto& [name, line] : orderNames_) {
            int index = -1;
            for (std::size_t i = 0; i < song_.patterns.size(); ++i)
                if (song_.patterns[i].name == name) index = static_cast<int>(i);
            if (index < 0) Fail(line, "order", "the order names a missing pattern '" + name + "'");
            song_.order.push_back(index);
        }
        return std::move(song_);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& field, const std::string& reason) const {
        throw DefinitionError(file_, line, field, reason);
    }

    // Expects the keyword and one value; the keyword serves as the field name in faults. Both
    // bounds are allowed values.
    double Number(const std::vector<std::string>& t, int line, double min, double max) const {
        if (t.size() != 2) Fail(line, t[0], "takes one number");
        double v = 0.0;
        const auto [end, ec] = std::from_chars(t[1].data(), t[1].data() + t[1].size(), v);
        if (ec != std::errc() || end != t[1].data() + t[1].size() || !std::isfinite(v))
            Fail(line, t[0], "'" + t[1] + "' is not a number");
        if (v < min || v > max) Fail(line, t[0], t[1] + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return v;
    }

    void Instrument(const std::vector<std::string>& t, int line) {
        if (t.size() != 3 && t.size() != 4) Fail(line, "instrument", "an instrument takes a name, a sound and a gain");
        // Once a pattern exists the number of columns is fixed, so rows already read cannot fall
        // out of step with the instruments.
        if (!song_.patterns.empty()) Fail(line, "instrument", "instruments come before the patterns");
        for (const SongInstrument& i : song_.instruments)
            if (i.name == t[1]) Fail(line, "instrument", "a second instrument named '" + t[1] + "'");
        // Checked before the path is built, so the word can only name a file directly in the
        // instrument folder.
        if (!DefinitionReader::IsPlainName(t[2])) Fail(line, "instrument", "unknown instrument '" + t[2] + "'");
        const std::filesystem::path path = instruments_ / (t[2] + ".sfx");
        std::error_code ec;
        // Tested here so that a missing sound is reported at the song's line. A fault inside the
        // sound file carries that file's own name and line.
        if (!std::filesystem::is_regular_file(path, ec)) Fail(line, "instrument", "unknown instrument '" + t[2] + "'");
        SongInstrument instrument{t[1], DefinitionReader::ReadFile(path), 1.0};
        if (instrument.sound.variants != 0 || instrument.sound.loop)
            Fail(line, "instrument", "the instrument '" + t[2] + "' must be a single clip that does not loop");
        // A two-word list is made up to reuse Number, so a bad gain is reported under
        // "instrument". Without a fourth word the gain stays 1.
        if (t.size() == 4) instrument.gain = Number({t[0], t[3]}, line, 0.0, 4.0);
        song_.instruments.push_back(std::move(instrument));
    }

    std::vector<int> Row(const std::vector<std::string>& t, int line) const {
        if (t.size() != song_.instruments.size())
            Fail(line, "row", "a row of " + std::to_string(t.size()) + " notes for " +
                                  std::to_string(song_.instruments.size()) + " instruments");
        std::vector<int> row;
        for (const std::string& cell : t) {
            // A "." leaves this value in place, so a rest still fills its column and the row keeps
            // one entry per instrument.
            int semitones = SongDefinition::kRest;
            if (cell != "." && !SongReader::NoteSemitones(cell, semitones)) Fail(line, "row", "'" + cell + "' is not a note");
            row.push_back(semitones);
        }
        return row;
    }

    std::filesystem::path file_;
    std::filesystem::path instruments_;
    SongDefinition song_;
    std::vector<std::pair<std::string, int>> orderNames_;
};

}  // namespace

// Counts semitones from A4. "C5" is -9 + 12 = 3, "F#4" is -4 + 1 = -3 and "Bb3" is 2 - 1 - 12 =
// -11. On failure it returns false and leaves semitones as it was. Results stay between -58
// ("Cb0") and 51 ("B#8"), far from kRest.
bool SongReader::NoteSemitones(std::string_view note, int& semitones) {
    // Octave numbers change at C, so C to G lie below the A of the same octave and are negative,
    // while B lies above it.
    static constexpr int kFromA[] = {0, 2, -9, -7, -5, -4, -2};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return false;
    int s = kFromA[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#' || note[i] == 'b') s += note[i++] == '#' ? 1 : -1;
    // Exactly one character must remain, the octave digit. The length is tested first, so "A#"
    // fails before anything past its end is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return false;
    semitones = s + (note[i] - '4') * 12;
    return true;
}

SongDefinition SongReader::ReadFile(const std::filesystem::path& file, const std::filesystem::path& instrumentFolder) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DefinitionError(file, 0, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, instrumentFolder);
}

// Uses a new Reader for each text, so nothing carries over from one song to the next. The
// instrument files are still read from disk.
SongDefinition SongReader::Parse(std::string_view text, const std::filesystem::path& file,
                                 const std::filesystem::path& instrumentFolder) {
    return Reader(file, instrumentFolder).Read(text);
}

}  // namespace sfx
