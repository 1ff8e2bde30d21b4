#pragma once
// Renders a song: every note of every row is its instrument's sound at the note's pitch, started
// at the row's time and mixed; the mix is scaled so its loudest sample sits at the song's peak.
#include <cstdint>
#include <vector>

#include "tools/sfxc/SongDefinition.h"

namespace sfx {

class SongRenderer {
public:
    // Samples in [-1, 1] at the synthesizer's rate: the rows' time plus the last notes' ring.
    static std::vector<float> Render(const SongDefinition& song);
    static std::vector<std::int16_t> RenderPcm(const SongDefinition& song);
    // Seconds of the rows alone.
    static double RowsLength(const SongDefinition& song);
};

}  // namespace sfx
