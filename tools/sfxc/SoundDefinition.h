#pragma once
// One sound as its definition file describes it: a few layers of oscillators, each with its
// envelope, pitch movement and filter, mixed into one clip or into a set of variations.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sfx {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A number that may differ per variation: one value for all, or one value per variation.
struct Varying {
    std::vector<double> values{0.0};
    double At(int variant) const {
        return values.size() == 1 ? values[0] : values[static_cast<std::size_t>(variant)];
    }
};

struct Layer {
    int line = 0;  // where the layer starts in its file
    Wave wave = Wave::Sine;
    Varying freq{{440.0}};        // Hz; for noise, how often a new random value is drawn
    Varying slide{{0.0}};         // Hz reached at the end of the slide; 0: no slide
    Varying slideTime{{0.0}};     // seconds; 0: over the whole layer
    Varying vibratoRate{{0.0}};   // Hz
    Varying vibratoDepth{{0.0}};  // semitones
    Varying tremoloRate{{0.0}};   // Hz
    Varying tremoloDepth{{0.0}};  // 0..1
    Varying duty{{0.5}};          // square only: the part of a period spent high
    Varying attack{{0.005}};
    Varying sustain{{0.0}};
    Varying decay{{0.1}};
    Varying delay{{0.0}};   // seconds before the layer starts
    Varying repeat{{0.0}};  // seconds between starts; 0: once
    Varying gain{{1.0}};
    Varying lowpass{{0.0}};  // cutoff Hz; 0: unfiltered
};

struct SoundDefinition {
    std::filesystem::path file;
    std::string name;  // the clip name: the file name without its extension
    int variants = 0;  // 0: a single clip; otherwise the clips of an array
    bool loop = false;
    Varying length{{0.0}};     // seconds; 0: until the last layer ends
    Varying peak{{0.6}};       // the loudest sample, as a part of full scale
    Varying pitch{{1.0}};      // every frequency times this
    Varying stretch{{1.0}};    // every time times this
    Varying crossfade{{0.0}};  // loops: seconds of the seam blend; 0: a quarter of the length, at most 0.5 s
    std::uint32_t seed = 1;
    std::vector<Layer> layers;

    // How many clips it renders.
    int ClipCount() const { return variants == 0 ? 1 : variants; }
};

}  // namespace sfx
