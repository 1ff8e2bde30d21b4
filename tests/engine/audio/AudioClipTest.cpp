/*
 * Checks how clips are found by name, measured, cached and refused. The fixture points the
 * process-wide AudioClipLibrary at a temporary folder of its own, tests write small WAV files
 * there, and AudioClip::Load looks names up in it. Failures come back as null with a logged
 * warning, not as an exception.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/LogCapture.h"

using namespace engine;

namespace {

struct AudioClipLibraryTest : ::testing::Test {
    std::filesystem::path folder;
    AudioClipLibraryTest() {
        // The test name in the path keeps tests of this fixture from sharing files. Music is
        // created up front because an ofstream does not create missing folders.
        folder = std::filesystem::temp_directory_path() /
                 ("tillfolk-clips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "Music");
        AudioClipLibrary::SetFolder(folder);
    }
    ~AudioClipLibraryTest() override {
        AudioClipLibrary::Reset();
        std::filesystem::remove_all(folder);
    }
    // A 16-bit mono WAV of the given length at 8000 Hz.
    void WriteWav(const std::string& name, float seconds) {
        // Two bytes per sample: 2 s at 8000 Hz gives 32000 bytes of data.
        const std::uint32_t rate = 8000, bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
        std::ofstream out(folder / (name + ".wav"), std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data header make 36, plus the samples.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        out.write("data", 4);
        u32(bytes);
        std::string silence(bytes, '\0');
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }
};

}  // namespace

TEST_F(AudioClipLibraryTest, LoadsByNameWithTheLengthFromTheFile) {
    WriteWav("Music/song", 2.0f);
    auto clip = AudioClip::Load("Music/song");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Music/song");
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(AudioClip::Load("Music/song"), clip);  // loaded once
}

TEST_F(AudioClipLibraryTest, AMissingClipIsSilentWithOneWarning) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("nothing"), nullptr);
    // The second call shows that a failed lookup is remembered too; otherwise it would warn again.
    EXPECT_EQ(AudioClip::Load("nothing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "'nothing'"));
}

TEST_F(AudioClipLibraryTest, AnUnreadableFileIsSilentWithOneWarning) {
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(folder / "broken.wav") << "not a wave";
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("broken"), nullptr);
    EXPECT_EQ(AudioClip::Load("broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AudioClipLibraryTest, NamesCannotLeaveTheAudioClipLibraryTest) {
    WriteWav("inside", 1.0f);
    std::filesystem::create_directories(folder / "sub");
    // With the library moved to sub, "../inside" names a WAV that really exists, so a null result
    // cannot be put down to a missing file. The fixture still removes the parent folder, sub
    // included.
    AudioClipLibrary::SetFolder(folder / "sub");
    LogCapture log;
    for (const char* name :
         {"../inside", "/etc/passwd", "a/../../inside", "c:inside", "a\\b", "", "./inside", "a//b"}) {
        EXPECT_FALSE(AudioClipLibrary::IsSafeName(name)) << name;
        EXPECT_EQ(AudioClip::Load(name), nullptr) << name;
    }
    EXPECT_TRUE(AudioClipLibrary::IsSafeName("Music/song_1"));
}

TEST(AudioClip, CreatedClipsKeepASaneLength) {
    EXPECT_FLOAT_EQ(AudioClip::Create("beep", 0.25f)->length(), 0.25f);
    EXPECT_EQ(AudioClip::Create("bad", -1.0f)->length(), 0.0f);
    // NaN compares false with everything, so a check for negative lengths alone would let it
    // through.
    EXPECT_EQ(AudioClip::Create("nan", std::numeric_limits<float>::quiet_NaN())->length(), 0.0f);
}
