/*
 * Plays clips through an AudioSource and checks both its own state and the events a
 * RecordingAudioBackend receives, so no sound device is needed. Tests configure the source, call
 * Play, PlayOneShot, Pause or Stop, and step the world; the steps are what move playback on and
 * end sounds. The source has one main clip, reported by isPlaying, and a separate set of
 * overlapping one-shots, counted by oneShotCount. Levels pass from the source through its mixer
 * group chain to the listener volume. A frame is 1/60 s, so 60 frames make a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Members build on each other in order: the world, then the speaker in its scene, then the source
// on it. The clips are made from a name and a length, without files. The recorder is installed in
// the constructor, ahead of the first call a test makes.
struct AudioSourceTest : ::testing::Test {
    TestWorld world;
    std::shared_ptr<RecordingAudioBackend> recorder = std::make_shared<RecordingAudioBackend>();
    AudioSystem& audio = AudioSystem::Current();
    SceneObject& speaker = world.scene().CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> twoSeconds = AudioClip::Create("song", 2.0f);
    std::shared_ptr<AudioClip> blip = AudioClip::Create("blip", 0.5f);

    AudioSourceTest() { audio.SetBackend(recorder); }
};

}  // namespace

TEST_F(AudioSourceTest, AClipStopsAfterItsLengthOfUnscaledTimeEvenWhenTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    source.SetClip(twoSeconds);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // 119 frames are 1.983 s, just short of the 2 s clip; the 120th frame ends it. The time scale
    // of 0 must have no effect on this.
    world.StepFrames(119);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(recorder->IsPlaying(source));
    world.StepFrame();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(recorder->IsPlaying(source));
    ASSERT_EQ(recorder->Count(AudioEventKind::Ended), 1);
    EXPECT_NEAR(recorder->Last(AudioEventKind::Ended)->time, 2.0, 1e-6);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOn) {
    source.SetClip(twoSeconds);
    source.SetLoop(true);
    source.Play();
    world.StepFrames(300);
    EXPECT_TRUE(source.isPlaying());
    // 300 frames are 5 s: two full passes of the 2 s clip and 1 s into the third. Wrapping round
    // is not an end, so no Ended event is recorded.
    EXPECT_NEAR(source.time(), 1.0, 1e-3);
    EXPECT_EQ(recorder->Count(AudioEventKind::Ended), 0);
}

TEST_F(AudioSourceTest, PitchShortensTheClip) {
    source.SetClip(twoSeconds);
    source.SetPitch(2.0f);
    source.Play();
    // At pitch 2 the 2 s clip lasts 1 s, or 60 frames. The extra frame leaves room for rounding.
    world.StepFrames(61);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsUseThePitchAndVolumeOfTheCallAndNeverSetIsPlaying) {
    source.SetVolume(0.8f);
    source.SetPitch(1.2f);
    source.PlayOneShot(blip, 0.5f);
    // Changed after the shot has started, to show that it keeps the values it was called with:
    // pitch 1.2 and volume 0.8 * 0.5 = 0.4.
    source.SetPitch(0.9f);
    source.SetVolume(0.1f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 1);
    const AudioEvent* shot = recorder->Last(AudioEventKind::PlayOneShot);
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->pitch, 1.2f);
    EXPECT_FLOAT_EQ(shot->volume, 0.4f);
    EXPECT_FLOAT_EQ(shot->volumeScale, 0.5f);
    AudioOneShot sounding[AudioSource::kOneShotChannels];
    ASSERT_EQ(source.CopyOneShots(sounding, AudioSource::kOneShotChannels), 1);
    EXPECT_FLOAT_EQ(sounding[0].pitch, 1.2f);
    // 0.5 s at pitch 1.2 is over after 0.4167 s (25 frames).
    world.StepFrames(24);
    // After 24 frames the shot is at 0.4 * 1.2 = 0.48 s of its 0.5 s. Two frames later it would be
    // at 0.52 s, so it is over.
    EXPECT_EQ(source.oneShotCount(), 1);
    world.StepFrames(2);
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_EQ(recorder->Count(AudioEventKind::OneShotEnded), 1);
}

TEST_F(AudioSourceTest, OneShotsOverlapOnThirtyTwoChannelsDroppingTheOldest) {
    // One shot more than there are channels. The extra one takes the place of the oldest, which is
    // reported as ended. Ids count up by one and CopyOneShots lists the oldest first, so the list
    // now begins with the second shot.
    for (int i = 0; i < AudioSource::kOneShotChannels + 1; ++i) source.PlayOneShot(blip, 1.0f);
    EXPECT_EQ(source.oneShotCount(), AudioSource::kOneShotChannels);
    ASSERT_EQ(recorder->Count(AudioEventKind::OneShotEnded), 1);
    const std::uint64_t firstId = recorder->Of(AudioEventKind::PlayOneShot).front().oneShot;
    EXPECT_EQ(recorder->Last(AudioEventKind::OneShotEnded)->oneShot, firstId);
    AudioOneShot sounding[AudioSource::kOneShotChannels];
    source.CopyOneShots(sounding, AudioSource::kOneShotChannels);
    EXPECT_EQ(sounding[0].id, firstId + 1);
}

TEST_F(AudioSourceTest, RecorderCapturesEveryField) {
    source.SetClip(twoSeconds);
    source.SetVolume(0.7f);
    source.SetPitch(1.1f);
    source.SetOutputGroup(&audio.mixer().music());
    source.SetLoop(true);
    world.StepFrames(30);
    source.Play();
    source.PlayOneShot(blip, 0.25f);
    source.Stop();
    audio.mixer().SetFloat("Music", -12.0f);

    const auto& ev = recorder->events();
    // The exact count also shows that the setters before Play record nothing of their own. Stop
    // takes the one-shots along, and their end comes after the Stop event.
    ASSERT_EQ(ev.size(), 5u);  // play, one-shot, stop, the one-shot stopped with it, mixer write
    const AudioEvent& play = ev[0];
    EXPECT_EQ(play.kind, AudioEventKind::Play);
    EXPECT_EQ(play.clip, "song");
    EXPECT_FLOAT_EQ(play.volume, 0.7f);
    EXPECT_FLOAT_EQ(play.pitch, 1.1f);
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(play.group, "Music");
    EXPECT_EQ(play.sourceName, "Speaker");
    EXPECT_EQ(play.source.Get(), &source);
    EXPECT_NEAR(play.time, 0.5, 1e-6);
    EXPECT_EQ(ev[1].kind, AudioEventKind::PlayOneShot);
    EXPECT_EQ(ev[1].clip, "blip");
    EXPECT_FLOAT_EQ(ev[1].volumeScale, 0.25f);
    // The event holds the combined volume, 0.7 * 0.25 = 0.175, next to the bare scale passed to
    // the call.
    EXPECT_FLOAT_EQ(ev[1].volume, 0.7f * 0.25f);
    EXPECT_EQ(ev[2].kind, AudioEventKind::Stop);
    EXPECT_EQ(ev[2].clip, "song");
    EXPECT_EQ(ev[3].kind, AudioEventKind::OneShotEnded);
    EXPECT_EQ(ev[4].kind, AudioEventKind::MixerWrite);
    EXPECT_EQ(ev[4].parameter, "Music");
    EXPECT_FLOAT_EQ(ev[4].value, -12.0f);
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_FALSE(recorder->IsPlaying(source));
}

TEST_F(AudioSourceTest, MinusInfinityDecibelsReadBackAsTheFloor) {
    audio.mixer().SetFloat("Music", 20.0f * std::log10(0.0f));
    float db = 0.0f;
    ASSERT_TRUE(audio.mixer().GetFloat("Music", db));
    EXPECT_EQ(db, -80.0f);
    EXPECT_EQ(recorder->GetFloat("Music"), -80.0f);
    // The recorder knows only parameters that have been written, so SFX is empty here, although
    // the mixer itself would answer with its default of 0 dB.
    EXPECT_FALSE(recorder->GetFloat("SFX").has_value());
}

TEST_F(AudioSourceTest, GainIsVolumeTimesTheGroupChainTimesTheListener) {
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source.gain(), 0.5f);  // no group: past the mixer
    source.SetOutputGroup(&audio.mixer().sfx());
    audio.mixer().SetFloat("Master", -6.0f);
    audio.mixer().SetFloat("SFX", -14.0f);
    AudioListener::SetVolume(0.5f);
    // -6 and -14 dB add up to -20 dB, a factor of 0.1, so the gain is 0.5 * 0.1 * 0.5 = 0.025.
    EXPECT_NEAR(source.gain(), 0.5f * 0.1f * 0.5f, 1e-6f);
    audio.mixer().SetFloat("SFX", -std::numeric_limits<float>::infinity());
    EXPECT_EQ(source.gain(), 0.0f);
    // The listener volume is static and shared by all sources. It is clamped to at most 1, and NaN
    // becomes silence.
    AudioListener::SetVolume(4.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPlayResumes) {
    source.SetClip(twoSeconds);
    source.Play();
    world.StepFrames(60);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // Ten seconds pass while paused and must not count. Play then goes on from 1 s instead of
    // starting over, so 60 more frames finish the clip.
    world.StepFrames(600);
    source.Play();
    EXPECT_NEAR(source.time(), 1.0, 1e-6);
    world.StepFrames(60);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingSounds) {
    source.Play();
    source.PlayOneShot(nullptr, 1.0f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    // Play is recorded even without a clip, with an empty clip name, but nothing counts as
    // playing.
    EXPECT_EQ(recorder->Count(AudioEventKind::Play), 1);
    EXPECT_EQ(recorder->Last(AudioEventKind::Play)->clip, "");
    EXPECT_FALSE(recorder->IsPlaying(source));
}

TEST_F(AudioSourceTest, ADeactivatedOrDestroyedSourceFallsSilent) {
    source.SetClip(twoSeconds);
    source.Play();
    source.PlayOneShot(blip);
    speaker.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_EQ(recorder->Count(AudioEventKind::Stop), 1);

    auto& other = world.scene().CreateObject("Other").AddComponent<AudioSource>();
    other.SetClip(twoSeconds);
    other.Play();
    // The destroyed source is checked after a step, and only through the recorder and the audio
    // system, since the reference must not be used any more. The Stop count includes the one from
    // the deactivation above.
    Destroy(other.object());
    world.StepFrame();
    EXPECT_EQ(recorder->Count(AudioEventKind::Stop), 2);
    EXPECT_TRUE(audio.sounding().empty());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsThePlayingOne) {
    source.SetClip(twoSeconds);
    source.Play();
    source.SetClip(blip);
    EXPECT_FALSE(source.isPlaying());
    // The Stop event must still name the old clip, so the sound has to be stopped before the new
    // clip is stored.
    EXPECT_EQ(recorder->Last(AudioEventKind::Stop)->clip, "song");
}

TEST_F(AudioSourceTest, VolumeAndPitchAreClamped) {
    source.SetVolume(3.0f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.volume(), 0.0f);
    source.SetPitch(9.0f);
    EXPECT_EQ(source.pitch(), 3.0f);
    // NaN falls back to the normal pitch of 1, unlike volume, where it becomes 0.
    source.SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.pitch(), 1.0f);
}

TEST_F(AudioSourceTest, ACopiedSourceTakesTheSettingsButNotTheSound) {
    source.SetClip(twoSeconds);
    source.SetVolume(0.3f);
    // Copied while playing, so that a silent copy shows playback state is not carried over. The
    // clip itself is shared, not duplicated.
    source.Play();
    SceneObject& copy = world.scene().Instantiate(speaker);
    AudioSource* c = copy.GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), twoSeconds);
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_FALSE(c->isPlaying());
}
