/*
 * Finds definition and song files, reads them while collecting their faults, and renders what was
 * read into a folder of WAV files. Reading and writing are separate steps: the readers return the
 * good definitions and append messages for the bad ones, so the caller decides whether to go on to
 * WriteAll. WriteAll builds the new output in a sibling folder and swaps it in at the end. A
 * marker file inside the output is what later permits that folder to be deleted.
 */
#include "tools/sfxc/ClipWriter.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "tools/sfxc/DefinitionError.h"
#include "tools/sfxc/DefinitionReader.h"
#include "tools/sfxc/SongReader.h"
#include "tools/sfxc/SongRenderer.h"
#include "tools/sfxc/Synthesizer.h"
#include "tools/sfxc/WavFile.h"

namespace sfx {

namespace fs = std::filesystem;

namespace {

// A folder may be cleared only when it is absent, empty, or this tool made it.
void ClearOwnFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return;
    // A plain file at this path counts as not empty and cannot contain the marker, so it is
    // refused like a folder with foreign contents.
    const bool empty = fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
    if (!empty && !fs::exists(folder / ClipWriter::kMarker, ec))
        throw std::runtime_error(folder.string() + " exists and was not made by sfxc; it is left alone");
    fs::remove_all(folder);
}

}  // namespace

std::vector<fs::path> ClipWriter::DefinitionFiles(const std::vector<fs::path>& arguments) {
    std::vector<fs::path> files;
    for (const fs::path& arg : arguments) {
        std::error_code ec;
        if (!fs::is_directory(arg, ec)) {
            // Taken without a check of extension or existence; a missing file shows up later as a
            // "cannot be read" fault from the reader.
            files.push_back(arg);
            continue;
        }
        std::vector<fs::path> inside;
        for (const auto& entry : fs::directory_iterator(arg))
            if (entry.is_regular_file() && entry.path().extension() == ".sfx") inside.push_back(entry.path());
        // Directory iteration has no set order, so sorting keeps the result the same from run to
        // run. Arguments keep the order they were given in.
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

std::vector<SoundDefinition> ClipWriter::ReadAll(const std::vector<fs::path>& files,
                                                 std::vector<std::string>& errors) {
    std::vector<SoundDefinition> sounds;
    std::set<std::string> names;
    for (const fs::path& file : files) {
        try {
            SoundDefinition sound = DefinitionReader::ReadFile(file);
            // Names come from the file stem, so equal names in two folders would write the same
            // clip. The first definition is kept and the second becomes an error.
            if (!names.insert(sound.name).second)
                throw DefinitionError(file, 0, "", "a second definition of the clip '" + sound.name + "'");
            sounds.push_back(std::move(sound));
        } catch (const DefinitionError& e) {
            errors.push_back(e.what());
        }
    }
    return sounds;
}

// The variant counts from 0 and the file from 1: with 3 variants, variant 2 of "hit" is
// "hit/3.wav". A sound with 1 variant still gets a folder, "hit/1.wav"; only 0 gives "hit.wav".
fs::path ClipWriter::ClipPath(const SoundDefinition& sound, int variant) {
    if (sound.variants == 0) return fs::path(sound.name + ".wav");
    return fs::path(sound.name) / (std::to_string(variant + 1) + ".wav");
}

std::vector<SongDefinition> ClipWriter::ReadSongs(const fs::path& musicFolder, std::vector<std::string>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    // No music folder means no songs, not an error.
    if (!fs::is_directory(musicFolder, ec)) return {};
    for (const auto& array : fs::directory_iterator(musicFolder)) {
        if (!array.is_directory() || array.path().filename() == "Instruments") continue;
        for (const auto& entry : fs::directory_iterator(array.path()))
            if (entry.is_regular_file() && entry.path().extension() == ".song") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<SongDefinition> songs;
    for (const fs::path& file : files) {
        try {
            songs.push_back(SongReader::ReadFile(file, musicFolder / "Instruments"));
        } catch (const DefinitionError& e) {
            errors.push_back(e.what());
        }
    }
    return songs;
}

RenderSummary ClipWriter::WriteAll(const std::vector<SoundDefinition>& sounds, const fs::path& folder,
                                   const std::vector<SongDefinition>& songs) {
    // Everything goes to a fresh folder beside the real one first, so a failure halfway
    // leaves the clips of the last good build in place.
    const fs::path fresh = folder.parent_path() / (folder.filename().string() + ".partial");
    ClearOwnFolder(fresh);
    fs::create_directories(fresh);
    // The marker goes in before any clip, so a run that fails halfway leaves a folder the next run
    // is allowed to clear.
    std::ofstream(fresh / kMarker) << "Rendered by sfxc from content/Audio; replaced on every build.\n";

    RenderSummary summary;
    for (const SoundDefinition& sound : sounds) {
        ++summary.sounds;
        if (sound.variants) fs::create_directories(fresh / sound.name);
        for (int v = 0; v < sound.ClipCount(); ++v) {
            const std::vector<std::int16_t> pcm = Synthesizer::RenderPcm(sound, v);
            WavFile::Write(fresh / ClipPath(sound, v), Synthesizer::kSampleRate, pcm);
            ++summary.clips;
            summary.bytes += WavFile::FileSize(pcm.size());
            // One value counts as one moment of sound, so the length is the number of values over
            // the rate; the cast keeps the fraction.
            summary.seconds += double(pcm.size()) / Synthesizer::kSampleRate;
        }
    }
    for (const SongDefinition& song : songs) {
        ++summary.sounds;
        fs::create_directories(fresh / song.folder);
        const std::vector<std::int16_t> pcm = SongRenderer::RenderPcm(song);
        WavFile::Write(fresh / song.folder / (song.name + ".wav"), Synthesizer::kSampleRate, pcm);
        ++summary.clips;
        summary.bytes += WavFile::FileSize(pcm.size());
        summary.seconds += double(pcm.size()) / Synthesizer::kSampleRate;
    }
    // The old clips go only after all rendering has succeeded. They must be gone by the rename,
    // which cannot replace a folder with files in it; the marker moves along with the new one.
    ClearOwnFolder(folder);
    fs::rename(fresh, folder);
    return summary;
}

}  // namespace sfx
