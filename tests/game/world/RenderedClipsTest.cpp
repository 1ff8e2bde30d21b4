// The clips the build rendered from content/Audio, checked as the game will load them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"
#include "tests/tools/sfx/LoopSeam.h"
#include "tools/sfxc/ClipWriter.h"
#include "tools/sfxc/DefinitionReader.h"
#include "tools/sfxc/Synthesizer.h"
#include "tools/sfxc/WavFile.h"

namespace fs = std::filesystem;

namespace {

// Both roots are defined by the build: the rendered WAV files are read from the first, the
// definitions they were made from are read from the second.
const fs::path kClips = fs::path(TILLFOLK_GENERATED_CONTENT_DIR) / "Audio";
const fs::path kSources = fs::path(TILLFOLK_CONTENT_DIR) / "Audio";

// The sounds played on a loop: the ambience of day and night, the rain, and the hum of a
// building held in the hand.
const std::set<std::string> kLoops = {"autoseeder_Loop", "bee_Buzz", "daytimeAmbient", "nighttimeAmbient", "rainSound", "wobbleSound",
                                     "riverCreek"};

// Root mean square of the samples from `from` up to but not including `to`, as a share of full
// scale: a steady 16384 gives 0.5. The range must not be empty, or the division is by zero. The
// sum is a double because a few full-scale squares would overflow an int.
double Rms(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * double(x[i]);
    return std::sqrt(sum / double(to - from)) / 32768.0;
}

// What every clip must be: readable, audible, below full scale, and either a one-shot that
// starts and ends at rest or a loop that joins itself and keeps its level round the join.
void CheckClip(const fs::path& file, bool loop) {
    SCOPED_TRACE(file.string());
    // A failed ASSERT leaves only this function, so the caller goes on to its next clip. The trace
    // above names the file in each failure.
    ASSERT_TRUE(fs::is_regular_file(file));
    const sfx::WavFile wav = sfx::WavFile::Read(file);
    EXPECT_EQ(wav.sampleRate, sfx::Synthesizer::kSampleRate);
    EXPECT_EQ(wav.channels, 1);
    const std::vector<std::int16_t>& x = wav.samples;
    // Guards the reads of the first and last sample and the level measurement below, which need
    // samples to work on.
    ASSERT_GT(x.size(), 100u);
    int loudest = 0;
    // Widened to int first, because the magnitude of -32768 does not fit into 16 bits.
    for (const auto s : x) loudest = std::max(loudest, std::abs(int(s)));
    // The limit truncates to 31128, so a peak of 31127 passes and 31128 fails.
    EXPECT_LT(loudest, int(0.95 * 32767)) << "clips";
    EXPECT_GT(Rms(x, 0, x.size()), 0.01) << "too quiet to hear";
    if (loop) {
        // The jump and the change of slope where the end meets the start are held against the
        // largest ones found inside the clip, so a rough sound may have a rougher join than a
        // smooth one.
        const sfxtest::LoopSeam seam = sfxtest::MeasureLoopSeam(x);
        EXPECT_TRUE(seam.Seamless()) << "step " << seam.joinStep << " of " << seam.largestStep << ", bend "
                                     << seam.joinBend << " of " << seam.largestBend;
        // A quarter of a second in samples. The loop must be at least that long for the tail to
        // start inside the clip.
        const std::size_t quarter = sfx::Synthesizer::kSampleRate / 4;
        const double head = Rms(x, 0, quarter), tail = Rms(x, x.size() - quarter, x.size());
        // Larger over smaller, so it does not matter which end is louder: 0.2 against 0.3 is 1.5
        // and passes, 0.1 against 0.25 is 2.5 and fails.
        EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0) << "the level jumps at the join";
    } else {
        // 50 is about 0.15 % of full scale. A one-shot that began or ended much further from zero
        // would be heard as a click.
        EXPECT_LE(std::abs(int(x.front())), 50);
        EXPECT_LE(std::abs(int(x.back())), 50);
        // Samples divided by rate are seconds only because the clip was checked to have one
        // channel.
        EXPECT_LT(double(x.size()) / wav.sampleRate, 4.0) << "a sound effect stays short";
    }
}

std::vector<fs::path> ArrayFiles(std::string_view name) {
    std::vector<fs::path> files;
    const fs::path dir = kClips / std::string(name);
    // A missing folder yields an empty list, where the iterator would throw. The callers compare
    // the number of files, so they still notice it, and an array meant to be empty needs no
    // folder. The order of the files is unspecified.
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    return files;
}

}  // namespace

TEST(RenderedClips, EverySingleClipIsThereAudibleAndUnclipped) {
    for (const AudioManager::ClipField& f : AudioManager::ClipFields())
        CheckClip(kClips / (std::string(f.name) + ".wav"), kLoops.count(std::string(f.name)) > 0);
}

TEST(RenderedClips, EveryArrayHasTwoToFiveVariations) {
    for (const AudioManager::ClipArrayField& f : AudioManager::ClipArrayFields()) {
        SCOPED_TRACE(std::string(f.name));
        const std::vector<fs::path> files = ArrayFiles(f.name);
        EXPECT_GE(files.size(), 2u);
        EXPECT_LE(files.size(), 5u);
        // Variations are always checked as one-shots, so none of them may be a looping sound.
        for (const fs::path& file : files) CheckClip(file, false);
    }
}

TEST(RenderedClips, EveryDefinitionIsAClipOfTheGameAndLoopsAreTheLoopingSounds) {
    std::set<std::string> singles, arrays;
    for (const auto& f : AudioManager::ClipFields()) singles.insert(std::string(f.name));
    for (const auto& f : AudioManager::ClipArrayFields()) arrays.insert(std::string(f.name));
    std::vector<std::string> errors;
    const auto sounds = sfx::ClipWriter::ReadAll(sfx::ClipWriter::DefinitionFiles({kSources}), errors);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The name check below finds definitions without a clip; this total helps to find clips
    // without a definition.
    EXPECT_EQ(sounds.size(), singles.size() + arrays.size());
    for (const sfx::SoundDefinition& s : sounds) {
        SCOPED_TRACE(s.name);
        // A typo in a file name would render a clip nothing plays.
        EXPECT_TRUE(s.variants ? arrays.count(s.name) : singles.count(s.name)) << "names no clip of the game";
        EXPECT_EQ(s.loop, kLoops.count(s.name) > 0);
    }
}

TEST(RenderedClips, TheFarmStartsWithEveryClipAndEveryLandedSoundPlays) {
    // Emptied before the farm is built, so that clips cached by an earlier test are not reused.
    // The log capture also starts first, to catch warnings given while the farm loads.
    engine::AudioClipLibrary::Reset();
    engine::LogCapture log;
    auto backend = std::make_shared<engine::RecordingAudioBackend>();
    TinyFarm farm;
    engine::AudioSystem::Current().SetBackend(backend);
    // Past the start-up fade of the volume groups, which rise from silence over 5 s.
    farm.Step(320);
    ASSERT_TRUE(farm.manager().started);
    AudioManager* audio = AudioManager::instance();
    ASSERT_NE(audio, nullptr);
    // Each field holds a pointer to a member of AudioManager, so the table reaches every listed
    // clip without naming it here.
    for (const auto& f : AudioManager::ClipFields()) EXPECT_NE(audio->*f.clip, nullptr) << f.name;
    for (const auto& f : AudioManager::ClipArrayFields()) EXPECT_FALSE((audio->*f.clips).empty()) << f.name;

    // The sounds the farm already plays: seed placed and planted, coins, refusal, item bounce.
    const int before = backend->Count(engine::AudioEventKind::PlayOneShot);
    audio->PlaySoundKind(audio->tos, AudioManager::kPlantPlace);
    audio->PlaySoundKind(audio->tis, AudioManager::kPlantFulfill);
    audio->PlaySoundKind(audio->coinSounds, AudioManager::kCoinSpend);
    audio->PlaySoundKind(audio->denySounds, AudioManager::kDeny);
    // This sound is a single clip and not an array of variations, so the volume and type of its
    // kind are passed separately.
    audio->PlayAudio_SoundEffect(audio->pickupItemsSound, AudioManager::kItemBounce.volume,
                                 AudioManager::kItemBounce.type);
    EXPECT_EQ(backend->Count(engine::AudioEventKind::PlayOneShot) - before, 5);

    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "has no clip"));
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "Audio clip"));
    // Detaches the recorder from the audio system before the farm is torn down.
    engine::AudioSystem::Current().SetBackend(nullptr);
}

TEST(RenderedClips, EverySongIsAMinuteToTwoAndAHalfAndEachMomentHasItsSongs) {
    std::vector<std::string> errors;
    const auto songs = sfx::ClipWriter::ReadSongs(kSources / "Music", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(songs.size(), 11u);
    // The counts add up to the 11 songs expected above: 3 + 3 + 2 + 1 + 1 + 1. The two zeros are
    // checked too, so a song rendered for fog would fail.
    const std::pair<std::string_view, std::size_t> counts[] = {
        {"song_day", 3},          {"song_night", 3},          {"song_day_raining", 2}, {"song_night_raining", 1},
        {"song_day_thundery", 1}, {"song_night_thundery", 1}, {"song_day_fog", 0},     {"song_night_fog", 0},
    };
    for (const auto& [array, count] : counts) {
        SCOPED_TRACE(std::string(array));
        const std::vector<fs::path> files = ArrayFiles(array);
        EXPECT_EQ(files.size(), count);
        for (const fs::path& file : files) {
            const sfx::WavFile wav = sfx::WavFile::Read(file);
            // Takes the song to have one channel: 90,000 samples at a rate of 1,000 would be 90 s,
            // within the limits of 60 and 150.
            const double seconds = double(wav.samples.size()) / wav.sampleRate;
            EXPECT_GE(seconds, 60.0) << file;
            EXPECT_LE(seconds, 150.0) << file;
            EXPECT_GT(Rms(wav.samples, 0, wav.samples.size()), 0.01) << file;
        }
    }
}
