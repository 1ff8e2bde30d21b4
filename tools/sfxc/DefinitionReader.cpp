/*
 * Parses the text of one sound into a SoundDefinition in two passes. Split only sorts words into
 * blocks of named fields and remembers their line numbers; Build then interprets them, driven by
 * tables that give each number field its target member and range. Checks that need several fields
 * at once come last, when the whole definition is filled in. The first fault throws, so a
 * definition that is returned has passed all of these checks. The reader gathers state as it goes
 * and serves a single text.
 */
#include "tools/sfxc/DefinitionReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sfxc/DefinitionError.h"
#include "tools/sfxc/Synthesizer.h"

namespace sfx {

namespace {

constexpr int kMaxVariants = 16;
// Caps the time fields one by one and also the final length after stretching.
constexpr double kMaxSeconds = 60.0;
// Tones stay well below half the sample rate, where they would fold back as noise.
constexpr double kMaxTone = 16000.0;

// The words after a field's name, still as text, with the line to blame if they turn out to be
// wrong.
struct Entry {
    int line = 0;
    std::vector<std::string> values;
};

struct Block {
    int line = 0;
    // One entry per name, so a repeated field can be detected. The transparent comparator lets
    // Find look up a string_view without building a string.
    std::map<std::string, Entry, std::less<>> fields;
};

// A number field: its name, where it goes, and the range of its values.
template <class Owner>
struct NumberField {
    const char* name;
    Varying Owner::*member;
    double min;
    double max;
    bool minOpen;  // the minimum itself is not allowed
};

// These tables serve both ReadNumbers and RejectUnknown, so one row makes a number field known,
// range-checked and stored. With the last value true the minimum is excluded: a peak of 0 fails
// while 0.95 passes.
constexpr NumberField<SoundDefinition> kSoundNumbers[] = {
    {"length", &SoundDefinition::length, 0.0, kMaxSeconds, false},
    {"peak", &SoundDefinition::peak, 0.0, 0.95, true},
    {"pitch", &SoundDefinition::pitch, 0.0, 8.0, true},
    {"stretch", &SoundDefinition::stretch, 0.0, 8.0, true},
    {"crossfade", &SoundDefinition::crossfade, 0.0, 5.0, false},
};

constexpr NumberField<Layer> kLayerNumbers[] = {
    {"freq", &Layer::freq, 0.0, Synthesizer::kSampleRate, true},
    {"slide", &Layer::slide, 0.0, Synthesizer::kSampleRate, false},
    {"slide_time", &Layer::slideTime, 0.0, kMaxSeconds, false},
    {"vibrato_rate", &Layer::vibratoRate, 0.0, 100.0, false},
    {"vibrato_depth", &Layer::vibratoDepth, 0.0, 24.0, false},
    {"tremolo_rate", &Layer::tremoloRate, 0.0, 200.0, false},
    {"tremolo_depth", &Layer::tremoloDepth, 0.0, 1.0, false},
    {"duty", &Layer::duty, 0.0, 0.95, true},
    {"attack", &Layer::attack, 0.0, kMaxSeconds, false},
    {"sustain", &Layer::sustain, 0.0, kMaxSeconds, false},
    {"decay", &Layer::decay, 0.0, kMaxSeconds, false},
    {"delay", &Layer::delay, 0.0, kMaxSeconds, false},
    {"repeat", &Layer::repeat, 0.0, kMaxSeconds, false},
    {"gain", &Layer::gain, 0.0, 10.0, false},
    {"lowpass", &Layer::lowpass, 0.0, kMaxTone, false},
};

// The index of a name is cast straight to Wave, so this order must match the enumerators. The loop
// in Build that searches it counts to 5 and has to follow any change in length.
const char* const kWaveNames[] = {"sine", "triangle", "square", "saw", "noise"};

std::string FormatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

class Reader {
public:
    explicit Reader(const std::filesystem::path& file) : file_(file) {}

    [[noreturn]] void Fail(int line, const std::string& field, const std::string& reason) const {
        throw DefinitionError(file_, line, field, reason);
    }

    // Splits the text into the sound's own block and one block per [layer].
    void Split(std::string_view text) {
        Block* block = &sound_;
        sound_.line = 1;
        int lineNo = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            // The last line may lack its newline; it then runs to the end of the text.
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            ++lineNo;
            // Here a '#' starts a comment wherever it stands, even in the middle of a word.
            if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
                line = line.substr(0, hash);
            std::vector<std::string> words;
            std::istringstream in{std::string(line)};
            // Splitting on white space also drops the '\r' of files with Windows line ends.
            for (std::string w; in >> w;) words.push_back(w);
            if (words.empty()) continue;
            if (words[0].front() == '[') {
                if (words[0] != "[layer]" || words.size() != 1)
                    Fail(lineNo, "",
                         std::string(line).append(" is not a section; the only section is [layer]"));
                layers_.push_back(Block{lineNo, {}});
                // Adding a block may move the others in memory, so the pointer is taken anew from
                // the vector each time. Fields that follow belong to this layer until the next
                // [layer].
                block = &layers_.back();
                continue;
            }
            if (words.size() < 2) Fail(lineNo, words[0], "has no value");
            // Only within one block: two layers may each have their own "freq".
            if (block->fields.count(words[0])) Fail(lineNo, words[0], "is given twice");
            block->fields[words[0]] = Entry{lineNo, {words.begin() + 1, words.end()}};
        }
        // Used to report a missing [layer] at the end of the text; at least 1 even when the text
        // is empty.
        lastLine_ = std::max(lineNo, 1);
    }

    const Entry* Find(const Block& block, std::string_view name) const {
        auto it = block.fields.find(name);
        return it == block.fields.end() ? nullptr : &it->second;
    }

    double Number(const Entry& e, const std::string& field, const std::string& word) const {
        double v = 0.0;
        const char* first = word.data();
        const char* last = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(first, last, v);
        // The whole word must be consumed, so "3x" fails. from_chars also accepts "inf" and "nan",
        // which the last test turns away.
        if (ec != std::errc() || ptr != last || !std::isfinite(v))
            Fail(e.line, field, "'" + word + "' is not a number");
        return v;
    }

    // One whole number, from min to max.
    long Whole(const Entry& e, const std::string& field, long min, long max) const {
        if (e.values.size() != 1) Fail(e.line, field, "takes one value");
        const double v = Number(e, field, e.values[0]);
        // The range is tested on the double, before the cast, so the conversion cannot overflow.
        // "4.0" passes as 4, while "4.5" fails.
        if (v != std::floor(v) || v < double(min) || v > double(max))
            Fail(e.line, field,
                 "'" + e.values[0] + "' must be a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
        return static_cast<long>(v);
    }

    template <class Owner, std::size_t N>
    void ReadNumbers(const Block& block, Owner& owner, const NumberField<Owner> (&fields)[N],
                     int variants) const {
        for (const auto& f : fields) {
            const Entry* e = Find(block, f.name);
            if (!e) continue;
            const std::size_t want = static_cast<std::size_t>(variants);
            // With variants 3 a field takes 1 or 3 values, and 2 is a fault. With variants 0 it
            // takes exactly 1.
            if (e->values.size() != 1 && (variants == 0 || e->values.size() != want)) {
                Fail(e->line, f.name,
                     variants == 0 ? "takes one value (a list needs 'variants')"
                                   : "takes one value or one per variation (" + std::to_string(variants) +
                                         "), not " + std::to_string(e->values.size()));
            }
            Varying v;
            // Whatever a new Varying starts with must go, or the list would be longer than what
            // was read.
            v.values.clear();
            for (const std::string& word : e->values) {
                const double x = Number(*e, f.name, word);
                if (x > f.max || x < f.min || (f.minOpen && x == f.min)) {
                    Fail(e->line, f.name,
                         word + " is out of range: it must be " + (f.minOpen ? "above " : "from ") +
                             FormatNumber(f.min) + (f.minOpen ? " and at most " : " to ") +
                             FormatNumber(f.max));
                }
                v.values.push_back(x);
            }
            // Reached only by a field that is present; one left out keeps the owner's default.
            owner.*f.member = std::move(v);
        }
    }

    // Catches misspelled fields, which ReadNumbers would pass over silently as it only looks up
    // names it knows. The message lists the accepted names, first those in others and then the
    // number fields.
    template <class Owner, std::size_t N>
    void RejectUnknown(const Block& block, const NumberField<Owner> (&fields)[N],
                       std::initializer_list<const char*> others, const char* what) const {
        for (const auto& [name, entry] : block.fields) {
            bool known = false;
            for (const auto& f : fields) known = known || name == f.name;
            for (const char* o : others) known = known || name == o;
            if (known) continue;
            std::string list;
            for (const char* o : others) list += std::string(list.empty() ? "" : ", ") + o;
            for (const auto& f : fields) list += std::string(", ") + f.name;
            Fail(entry.line, name, std::string("is not a field of ") + what + " (" + list + ")");
        }
    }

    SoundDefinition Build() {
        SoundDefinition d;
        d.file = file_;
        d.name = file_.stem().string();
        if (!DefinitionReader::IsPlainName(d.name))
            Fail(0, "", "the clip name '" + d.name + "' may hold only letters, digits and '_'");

        RejectUnknown(sound_, kSoundNumbers, {"variants", "loop", "seed"}, "a sound");
        // Read before any number field, because the count decides how many values those fields may
        // list. An absent field leaves the default, while an explicit 0 is refused.
        if (const Entry* e = Find(sound_, "variants"))
            d.variants = static_cast<int>(Whole(*e, "variants", 1, kMaxVariants));
        if (const Entry* e = Find(sound_, "seed"))
            d.seed = static_cast<std::uint32_t>(Whole(*e, "seed", 0, 0xFFFFFFFFL));
        if (const Entry* e = Find(sound_, "loop")) {
            if (e->values.size() != 1 || (e->values[0] != "yes" && e->values[0] != "no"))
                Fail(e->line, "loop", "is 'yes' or 'no'");
            d.loop = e->values[0] == "yes";
        }
        ReadNumbers(sound_, d, kSoundNumbers, d.variants);

        if (layers_.empty()) Fail(lastLine_, "", "the sound has no [layer]");
        for (const Block& block : layers_) {
            RejectUnknown(block, kLayerNumbers, {"wave"}, "a layer");
            Layer layer;
            layer.line = block.line;
            const Entry* wave = Find(block, "wave");
            if (!wave) Fail(block.line, "wave", "is missing from this [layer]");
            bool known = false;
            for (int i = 0; i < 5; ++i) {
                if (wave->values.size() == 1 && wave->values[0] == kWaveNames[i]) {
                    layer.wave = static_cast<Wave>(i);
                    known = true;
                }
            }
            if (!known) Fail(wave->line, "wave", "is one of sine, triangle, square, saw, noise");
            ReadNumbers(block, layer, kLayerNumbers, d.variants);
            // One layer is added per block in the same order, so d.layers[i] and layers_[i]
            // describe the same section. CheckWhole relies on this to find line numbers.
            d.layers.push_back(std::move(layer));
        }
        CheckWhole(d);
        return d;
    }

    // What only the fields together can tell.
    void CheckWhole(const SoundDefinition& d) const {
        const Entry* lengthEntry = Find(sound_, "length");
        if (d.loop && !lengthEntry) Fail(sound_.line, "length", "a loop needs its length");
        // Each variation is checked by itself, since a listed field may be fine in one and out of
        // bounds in another.
        for (int v = 0; v < d.ClipCount(); ++v) {
            const double pitch = d.pitch.At(v);
            const double stretch = d.stretch.At(v);
            double end = d.length.At(v);
            for (std::size_t i = 0; i < d.layers.size(); ++i) {
                const Layer& l = d.layers[i];
                const Block& block = layers_[i];
                // Blames the field's own line when it was given, otherwise the line of its
                // [layer].
                auto line = [&](const char* field) {
                    const Entry* e = Find(block, field);
                    return e ? e->line : block.line;
                };
                const double sounding = l.attack.At(v) + l.sustain.At(v) + l.decay.At(v);
                if (sounding <= 0.0)
                    Fail(line("decay"), "decay",
                         "the layer never sounds: attack, sustain and decay are all 0");
                // The end worked out below covers one pass of a layer, so with repeats the length
                // has to be stated.
                if (l.repeat.At(v) > 0.0 && !lengthEntry)
                    Fail(line("repeat"), "repeat", "a repeating layer needs the sound's length");
                if (l.repeat.At(v) > 0.0 && l.repeat.At(v) < 0.005)
                    Fail(line("repeat"), "repeat", "must be 0 (once) or at least 0.005 s");
                if (l.wave != Wave::Noise) {
                    for (const char* field : {"freq", "slide"}) {
                        // The limit applies to the tone after the sound's pitch: 9000 Hz at pitch
                        // 2 is 18000 and fails, though 9000 alone is in range. Noise layers skip
                        // this test.
                        const double f = (field[0] == 'f' ? l.freq.At(v) : l.slide.At(v)) * pitch;
                        if (f > kMaxTone)
                            Fail(line(field), field,
                                 "a tone of " + FormatNumber(f) + " Hz is too high; at most " +
                                     FormatNumber(kMaxTone));
                    }
                }
                // A cutoff of 0 is exempt. Otherwise pitch scales it as well: 10000 at pitch 1.5
                // gives 15000 and passes, at pitch 2 it gives 20000 and fails.
                if (l.lowpass.At(v) > 0.0 && l.lowpass.At(v) * pitch > kMaxTone)
                    Fail(line("lowpass"), "lowpass",
                         "the cutoff times the pitch is above " + FormatNumber(kMaxTone));
                // Without a stated length the sound lasts until its latest layer ends. A delay of
                // 0.5 with attack 0.01, sustain 0.1 and decay 0.3 ends at 0.91 s.
                if (!lengthEntry) end = std::max(end, l.delay.At(v) + sounding);
            }
            // Stretch counts too: a length of 40 s at stretch 2 lasts 80 s and is refused.
            if (end * stretch > kMaxSeconds)
                Fail(lengthEntry ? lengthEntry->line : sound_.line, "length",
                     "the sound lasts " + FormatNumber(end * stretch) + " s; at most " +
                         FormatNumber(kMaxSeconds));
            // Anything under two samples is refused, which also covers a length of 0.
            if (end * stretch * Synthesizer::kSampleRate < 2.0)
                Fail(sound_.line, "length", "the sound is too short to hear");
        }
    }

private:
    std::filesystem::path file_;
    Block sound_;
    std::vector<Block> layers_;
    int lastLine_ = 1;
};

}  // namespace

// Accepts ASCII only and refuses the empty name. Dots and slashes fail, so a plain name stays a
// single path component; the song reader depends on this for its own names too.
bool DefinitionReader::IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Needs no file on disk: the path supplies the clip's name and appears in the messages. Split must
// run first, as Build reads the blocks it fills.
SoundDefinition DefinitionReader::Parse(std::string_view text, const std::filesystem::path& file) {
    Reader reader(file);
    reader.Split(text);
    return reader.Build();
}

SoundDefinition DefinitionReader::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DefinitionError(file, 0, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

}  // namespace sfx
