// Sound through SDL2_mixer on SDL's dummy audio driver: what plays on which channel, how loud.
#include "engine/backend/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioClip.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TestWorld.h"

namespace engine {
namespace {

// Writes the low byte first, as WAV requires on any host: 0x1234 goes out as 34 12.
void Put16(std::ofstream& f, std::uint16_t v) { f.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
// The low half goes first, so the four bytes run from least to most significant.
void Put32(std::ofstream& f, std::uint32_t v) {
    Put16(f, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit sine of `seconds` at 22050 Hz.
void WriteWav(const std::filesystem::path& file, double seconds) {
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream f(file, std::ios::binary);
    f.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 header bytes and two bytes a sample. Half a
    // second is 11025 samples, so 36 + 22050 = 22086.
    Put32(f, 36 + frames * 2);
    f.write("WAVEfmt ", 8);
    // The 16-byte format block: PCM, one channel, the rate, bytes a second, bytes a frame, bits a
    // sample. The rate times 2 and the 2 must change together if the channels or the sample size
    // do.
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 1);
    Put32(f, rate);
    Put32(f, rate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, frames * 2);
    // Each sample passes through a signed 16-bit value first, so a negative one keeps its
    // two's-complement bits. Converting a negative double straight to an unsigned type is
    // undefined.
    for (std::uint32_t i = 0; i < frames; ++i)
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * 0.05))));
}

// Gives each test an open backend and a private folder with one good clip and one that can't be
// decoded. A test's TestWorld is a local, so it is gone before TearDown runs.
class SdlAudioTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::shared_ptr<SdlAudioBackend> backend;

    void SetUp() override {
        // Must come before Open, because SDL reads the variable when audio starts. The final 0
        // keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test runs that go on at the same time out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("tillfolk-sdl-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        WriteWav(folder / "beep.wav", 0.5);
        std::ofstream(folder / "broken.wav") << "not a sound";
        backend = SdlAudioBackend::Open();
        ASSERT_NE(backend, nullptr) << "the dummy audio driver should open";
        AudioClipLibrary::SetFolder(folder);
    }
    void TearDown() override {
        backend.reset();
        AudioClipLibrary::Reset();
        std::filesystem::remove_all(folder);
    }
};

TEST_F(SdlAudioTest, ClipsDecodeWithTheirLength) {
    auto clip = AudioClip::Load("beep");
    ASSERT_NE(clip, nullptr);
    // The cast shows that Load made the SDL kind of clip; an open backend is enough for that, with
    // no world running.
    EXPECT_NE(dynamic_cast<SdlAudioClip*>(clip.get()), nullptr);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
}

TEST_F(SdlAudioTest, MissingAndBrokenClipsAreSilentWithAWarning) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("nothing-here"), nullptr);
    EXPECT_EQ(AudioClip::Load("broken"), nullptr);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "nothing-here"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "broken"));
    TestWorld world;
    AudioSystem::Current().SetBackend(backend);
    auto& s = world.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    // Neither a null one-shot nor a clip made in code may take a channel, though playing them is
    // allowed.
    s.PlayOneShot(nullptr);
    s.SetClip(AudioClip::Create("made-in-code", 1.0f));
    s.Play();
    world.StepFrame();
    EXPECT_EQ(backend->busyChannels(), 0);
}

TEST_F(SdlAudioTest, SourcesPlayPauseAndStopOnAChannel) {
    TestWorld world;
    AudioSystem::Current().SetBackend(backend);
    auto& s = world.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    s.SetClip(AudioClip::Load("beep"));
    s.SetLoop(true);
    s.Play();
    world.StepFrame();
    EXPECT_EQ(backend->busyChannels(), 1);
    s.Pause();
    // With -1 SDL_mixer returns the number of paused channels, not a yes or no.
    EXPECT_EQ(Mix_Paused(-1), 1);
    s.Play();  // resumes the same channel
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(backend->busyChannels(), 1);
    // Each one-shot takes a channel of its own, even for the same clip: the loop and two one-shots
    // make 3.
    s.PlayOneShot(AudioClip::Load("beep"), 0.5f);
    s.PlayOneShot(AudioClip::Load("beep"), 0.5f);
    EXPECT_EQ(backend->busyChannels(), 3);
    s.Stop();
    world.StepFrame();
    // The clip halts at once; the one-shots are fading out (a few milliseconds, no click).
    int sounding = 0, fading = 0;
    for (int ch = 0; ch < SdlAudioBackend::kChannels; ++ch) {
        // Channels that have finished count as neither sounding nor fading.
        if (!Mix_Playing(ch)) continue;
        (Mix_FadingChannel(ch) == MIX_FADING_OUT ? fading : sounding) += 1;
    }
    EXPECT_EQ(sounding, 0);
    // An upper bound, since a fade may already have ended by the time the loop looks.
    EXPECT_LE(fading, 2);
}

TEST_F(SdlAudioTest, ChannelVolumeFollowsTheMixerDecibelsAndTheListener) {
    TestWorld world;
    AudioSystem& sys = AudioSystem::Current();
    sys.SetBackend(backend);
    auto& s = world.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    s.SetClip(AudioClip::Load("beep"));
    s.SetLoop(true);
    s.SetOutputGroup(&sys.mixer().sfx());
    s.Play();
    world.StepFrame();
    EXPECT_EQ(backend->ClipChannelVolume(s), MIX_MAX_VOLUME);
    // Decibels become a factor of 10^(dB / 20): -6.0206 gives 0.5, and half of MIX_MAX_VOLUME
    // (128) is 64.
    sys.mixer().SetFloat("SFX", -6.0206f);  // half
    world.StepFrame();
    EXPECT_NEAR(backend->ClipChannelVolume(s), 64, 1);
    // The listener's factor multiplies the group's: 128 x 0.5 x 0.5 = 32.
    AudioListener::SetVolume(0.5f);
    world.StepFrame();
    EXPECT_NEAR(backend->ClipChannelVolume(s), 32, 1);
    // The master group applies on top of SFX. -80 dB is a factor of 0.0001, which leaves nothing
    // of 32 in whole steps.
    sys.mixer().SetFloat("Master", -80.0f);
    world.StepFrame();
    EXPECT_EQ(backend->ClipChannelVolume(s), 0);
}

TEST_F(SdlAudioTest, PitchPlaysAResampledCopy) {
    auto clip = std::dynamic_pointer_cast<SdlAudioClip>(AudioClip::Load("beep"));
    ASSERT_NE(clip, nullptr);
    // Normal pitch hands back the clip's own chunk without a copy, and pitch 0 has no chunk at
    // all, so callers must expect null.
    EXPECT_EQ(clip->ChunkFor(1.0f), clip->chunk());
    EXPECT_EQ(clip->ChunkFor(0.0f), nullptr);
    Mix_Chunk* fast = clip->ChunkFor(2.0f);
    ASSERT_NE(fast, nullptr);
    // Length is divided by the size of the pitch: 0.5 s at 2 is 0.25 s, at 0.5 it is 1 s, and at
    // -1 it stays 0.5 s.
    EXPECT_NEAR(SdlAudioClip::LengthOf(*fast), 0.25f, 0.01f);
    Mix_Chunk* slow = clip->ChunkFor(0.5f);
    EXPECT_NEAR(SdlAudioClip::LengthOf(*slow), 1.0f, 0.01f);
    Mix_Chunk* back = clip->ChunkFor(-1.0f);
    EXPECT_NEAR(SdlAudioClip::LengthOf(*back), 0.5f, 0.01f);
    // Backwards: the copy's first frame is the original's last.
    const auto* a = reinterpret_cast<const Sint16*>(clip->chunk()->abuf);
    const auto* b = reinterpret_cast<const Sint16*>(back->abuf);
    // alen counts bytes, so half of it is the number of 16-bit samples over both channels. The
    // last stereo frame therefore starts at n - 2.
    const std::size_t n = clip->chunk()->alen / 2;
    EXPECT_EQ(b[0], a[n - 2]);
    // One copy per 1% step.
    EXPECT_EQ(clip->ChunkFor(2.004f), fast);
    // The copies are for 2, 0.5 and -1. Pitch 2.004 shares the copy for 2, while 1 and 0 made
    // none.
    EXPECT_EQ(clip->pitchCopyCount(), 3);
}

}  // namespace
}  // namespace engine
