/*
 * Runs sound definitions from text files on disk to finished WAV clips in a temporary folder. The
 * fixture writes the sources, reads them back through the clip writer and lists the clips that
 * result. Reading gathers errors in a list passed in by the caller, so good files survive bad
 * ones, while writing replaces the earlier clips as a whole. Each test starts with fresh sources
 * and no clip folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sfxc/ClipWriter.h"
#include "tools/sfxc/Synthesizer.h"
#include "tools/sfxc/WavFile.h"

namespace fs = std::filesystem;

namespace {

struct ClipWriterFixture : ::testing::Test {
    // The process id separates parallel runs; tests within one process share the path in turn, as
    // TearDown removes it.
    fs::path root = fs::temp_directory_path() / ("tillfolk-sfxc-" + std::to_string(::getpid()));
    fs::path sources = root / "content";
    // SetUp leaves this folder uncreated, so WriteAll has to make it, parents included.
    fs::path clips = root / "build" / "Audio";

    void SetUp() override { fs::create_directories(sources); }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& file, const std::string& text) { std::ofstream(sources / file) << text; }
    std::vector<sfx::SoundDefinition> ReadSources(std::vector<std::string>& errors) {
        return sfx::ClipWriter::ReadAll(sfx::ClipWriter::DefinitionFiles({sources}), errors);
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(clips))
            if (e.is_regular_file() && e.path().extension() == ".wav")
                names.push_back(fs::relative(e.path(), clips).string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(ClipWriterFixture, WritesSinglesAndArraysAndLeavesNoStaleClip) {
    Write("coinSounds.sfx", "variants 3\n[layer]\nwave sine\nfreq 988\ndecay 0.1\n");
    Write("rainSound.sfx", "loop yes\nlength 0.5\n[layer]\nwave noise\nfreq 44100\nattack 0\nsustain 1\n");
    Write("notes.txt", "not a sound");
    std::vector<std::string> errors;
    auto sounds = ReadSources(errors);
    ASSERT_TRUE(errors.empty());
    const sfx::RenderSummary summary = sfx::ClipWriter::WriteAll(sounds, clips);
    EXPECT_EQ(summary.sounds, 2);
    // Three variants of the coin sound and one clip of rain. A sound with variants gets a folder
    // of numbered clips, a single one a plain file.
    EXPECT_EQ(summary.clips, 4);
    EXPECT_EQ(Files(), (std::vector<std::string>{"coinSounds/1.wav", "coinSounds/2.wav", "coinSounds/3.wav",
                                                 "rainSound.wav"}));
    const sfx::WavFile rain = sfx::WavFile::Read(clips / "rainSound.wav");
    EXPECT_EQ(rain.sampleRate, sfx::Synthesizer::kSampleRate);
    EXPECT_EQ(rain.channels, 1);
    EXPECT_EQ(rain.samples.size(), std::size_t(sfx::Synthesizer::kSampleRate / 2));
    // The coin clips are equally long, so the size of the first stands for all three.
    EXPECT_EQ(summary.bytes,
              fs::file_size(clips / "rainSound.wav") + 3 * fs::file_size(clips / "coinSounds/1.wav"));

    // A sound removed and an array made shorter leave nothing of the old clips behind.
    fs::remove(sources / "rainSound.sfx");
    Write("coinSounds.sfx", "variants 2\n[layer]\nwave sine\nfreq 988\ndecay 0.1\n");
    sounds = ReadSources(errors);
    sfx::ClipWriter::WriteAll(sounds, clips);
    EXPECT_EQ(Files(), (std::vector<std::string>{"coinSounds/1.wav", "coinSounds/2.wav"}));
}

TEST_F(ClipWriterFixture, EveryBadFileIsReportedAndAFolderItDidNotMakeIsLeftAlone) {
    Write("a.sfx", "[layer]\nwave sine\nfreq 440\n");
    Write("b.sfx", "[layer]\nwave kazoo\n");
    Write("c.sfx", "peak 2\n[layer]\nwave sine\n");
    std::vector<std::string> errors;
    const auto sounds = ReadSources(errors);
    // The two faulty files are dropped and a.sfx is still read.
    EXPECT_EQ(sounds.size(), 1u);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("b.sfx:2: field 'wave'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("c.sfx:1: field 'peak'"), std::string::npos) << errors[1];

    // A folder of someone else's files is never cleared to make room for the clips.
    fs::create_directories(clips);
    // A file that the writer did not make must cause a refusal before anything is deleted.
    std::ofstream(clips / "keep.txt") << "mine";
    EXPECT_THROW(sfx::ClipWriter::WriteAll(sounds, clips), std::runtime_error);
    EXPECT_TRUE(fs::exists(clips / "keep.txt"));
}
