/*
 * Checks how AudioManager decides whether a sound effect is heard and how loudly: it throttles
 * repeats by kind, weighs a sound by its place in the view and the zoom, and drops what falls
 * below a decibel limit. Most tests play through a fixture whose backend records events instead of
 * sounding them, and move the throttle on by stepping the world. Later tests cover looping world
 * sources, which are reweighed from a remembered base volume, and the wobble loop. The last one
 * writes real WAV files and needs its folder set before the AudioManager is created, because that
 * is when clips are looked up.
 */
#include "game/world/AudioManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/farm/Manager.h"
#include "game/world/AudioFadeKeeper.h"

namespace {

using engine::AudioEventKind;

// The world owns the camera, the sources and the AudioManager; the raw pointers here are only
// valid while it lives. The backend is shared with the audio system, so the test can read what was
// recorded after each call.
struct AudioFixture : ::testing::Test {
    std::shared_ptr<engine::RecordingAudioBackend> backend = std::make_shared<engine::RecordingAudioBackend>();
    engine::TestWorld world{0.02};  // one physics step per frame
    engine::Camera* camera = nullptr;
    AudioManager* audio = nullptr;
    engine::AudioSource* sfx = nullptr;
    AudioManager::ClipPtr clip = engine::AudioClip::Create("blip", 0.1f);

    void SetUp() override {
        // A fixed seed makes the random pitches the same on every run.
        engine::Random::InitState(7);
        engine::AudioSystem::Current().SetBackend(backend);
        auto& cam = world.scene().CreateObject("Camera");
        // The tag makes this the main camera, which is the one used when a call is given no camera
        // of its own.
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cam.AddComponent<engine::Camera>();
        auto& o = world.scene().CreateObject("Audio");
        sfx = &o.AddComponent<engine::AudioSource>();
        audio = &o.AddComponent<AudioManager>();
        audio->sfxSource = engine::Ref<engine::AudioSource>(sfx);
    }

    // An object at a viewport point (0..1 across the view).
    engine::SceneObject& At(float vx, float vy) {
        auto& o = world.scene().CreateObject("Thing");
        // The camera stands at z -10, so a depth of 10 lands on the plane z = 0, where the object
        // is then placed.
        engine::Vec3 p = camera->ViewportToWorldPoint({vx, vy, 10.0f});
        o.transform().SetPosition({p.x, p.y, 0.0f});
        return o;
    }

    // Plays once and gives the volume scale heard; -1 when nothing sounded.
    float Play(std::string_view kind, float volume = 1.0f, engine::SceneObject* from = nullptr) {
        // Counting before and after tells a new sound from an old one: asking for the last event
        // alone would return the previous play when this one was dropped.
        const int before = backend->Count(AudioEventKind::PlayOneShot);
        audio->PlayAudio_SoundEffect(clip, volume, kind, from);
        if (backend->Count(AudioEventKind::PlayOneShot) == before) return -1.0f;
        return backend->Last(AudioEventKind::PlayOneShot)->volumeScale;
    }
    void Steps(int n) { world.StepFrames(n); }
};

}  // namespace

TEST_F(AudioFixture, ARepeatedKindIsSoftenedByHowManyStepsAgoItLastSounded) {
    EXPECT_FLOAT_EQ(Play("guy_step"), 1.0f);  // a new kind sounds in full
    EXPECT_EQ(Play("guy_step"), -1.0f);       // and is dropped for the rest of the step
    // Stepping k + 1 times leaves the counter at k.
    const float expected[] = {0.1f, 0.25f, 0.5f, 0.65f, 0.8f, 0.8f, 0.95f, 0.95f, 0.95f, 1.0f, 1.0f};
    for (int k = 0; k < 11; ++k) {
        Steps(k + 1);
        EXPECT_FLOAT_EQ(Play("guy_step"), expected[k]) << "counter " << k;
        EXPECT_EQ(Play("guy_step"), -1.0f) << "counter " << k;
    }
    EXPECT_EQ(audio->audioChecks.size(), 1u);
}

TEST_F(AudioFixture, KindsAreThrottledApart) {
    EXPECT_FLOAT_EQ(Play("guy_step"), 1.0f);
    // Another kind is not held back by the step sound just played, and its volume of 1.3 passes
    // through without being cut to 1.
    EXPECT_FLOAT_EQ(Play("deny", 1.3f), 1.3f);
    EXPECT_EQ(Play("guy_step"), -1.0f);
    EXPECT_EQ(Play("Guy_step"), 1.0f);  // kinds are exact strings
    EXPECT_EQ(audio->audioChecks.size(), 3u);
}

TEST_F(AudioFixture, BaseIsNeverDroppedOrSoftened) {
    // Six plays within one step all sound in full. The kind "base" gets no entry in audioChecks at
    // all, so there is no counter to soften it.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(Play("base", 1.5f), 1.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(Play("base"), 1.0f);
    EXPECT_TRUE(audio->audioChecks.empty());
}

TEST_F(AudioFixture, OnlyPlacedSoundsWellInsideTheViewRestartTheCount) {
    EXPECT_FLOAT_EQ(Play("duck_step"), 1.0f);
    Steps(3);  // counter 2
    // 0.74 of the view: heard, but the count goes on.
    auto& nearEdge = At(0.222f, 0.5f);
    // Three factors multiply: 0.5 for a counter of 2, 1.55 for the zoom when there is no manager,
    // and 0.222 / 0.3 = 0.74 for the distance from the left edge. No step is taken between the
    // plays here, so the counter would only differ from 2 if one of them had restarted it.
    const float heard = Play("duck_step", 1.0f, &nearEdge);
    EXPECT_NEAR(heard, 0.5f * 1.55f * 0.74f, 1e-4f);
    EXPECT_EQ(audio->audioChecks[0].countRemaining, 2);
    // Off screen: not heard, and the count goes on too.
    auto& outside = At(1.2f, 0.5f);
    EXPECT_EQ(Play("duck_step", 1.0f, &outside), -1.0f);
    EXPECT_EQ(audio->audioChecks[0].countRemaining, 2);
    // 0.76 of the view restarts it.
    auto& inside = At(0.228f, 0.5f);
    // The scale still begins with 0.5, which shows that the two sounds before it left the count
    // alone. Somewhere between 0.74 and 0.76 of the view lies the point from which a placed sound
    // restarts it, and the next play in the same step is then dropped.
    EXPECT_NEAR(Play("duck_step", 1.0f, &inside), 0.5f * 1.55f * 0.76f, 1e-4f);
    EXPECT_EQ(audio->audioChecks[0].countRemaining, -1);
    EXPECT_EQ(Play("duck_step", 1.0f, &inside), -1.0f);
}

TEST_F(AudioFixture, ASoundWithoutAPlaceAlwaysRestartsTheCount) {
    audio->sfxSource->SetVolume(0.0f);  // inaudible, still counted
    EXPECT_EQ(Play("coin_spend"), -1.0f);
    EXPECT_EQ(audio->audioChecks[0].countRemaining, -1);
    Steps(2);
    EXPECT_EQ(Play("coin_spend"), -1.0f);
    // Two steps would have brought the counter to 1, so -1 means the silent play restarted it
    // again.
    EXPECT_EQ(audio->audioChecks[0].countRemaining, -1);
}

TEST_F(AudioFixture, LoudnessFollowsZoomAndPlaceInView) {
    auto& managerObject = world.scene().CreateObject("Manager");
    Manager& manager = managerObject.AddComponent<Manager>();
    auto& centre = At(0.5f, 0.5f);
    // The zoom factor is 1.55 minus the zoom, with the zoom held to at most 1: a zoom of 0.5 gives
    // 1.05, and 7 gives the same 0.55 as 1. The object is at the centre, where the view scale is
    // 1, so only zoom and the given volume show.
    manager.currentZoom = 0.0f;
    EXPECT_NEAR(Play("base", 0.8f, &centre), 1.55f * 0.8f, 1e-5f);
    manager.currentZoom = 1.0f;
    EXPECT_NEAR(Play("base", 0.8f, &centre), 0.55f * 0.8f, 1e-5f);
    manager.currentZoom = 7.0f;  // clamped
    EXPECT_NEAR(Play("base", 0.8f, &centre), 0.55f * 0.8f, 1e-5f);
    manager.currentZoom = 0.5f;
    EXPECT_NEAR(Play("base", 0.8f, &centre), 1.05f * 0.8f, 1e-5f);
    // A sound without a place is neither zoomed nor placed.
    EXPECT_NEAR(Play("base", 0.8f), 0.8f, 1e-6f);
}

TEST_F(AudioFixture, ViewScaleFallsOffOverTheOuterBandAndIsZeroOutside) {
    auto& edge = At(0.15f, 0.5f);
    // Each axis rises from 0 at the edge to 1 at 0.3 inside it, and the two are multiplied. At x
    // 0.15 that is 0.5; the corner at y 0.9 is 0.1 from the top and gets a further third, about
    // 0.167 in all. A null camera gives the same result through the main camera.
    EXPECT_NEAR(AudioManager::ViewportPointAudioScale(nullptr, nullptr, &edge, camera), 0.5f, 1e-4f);
    auto& corner = At(0.15f, 0.9f);
    EXPECT_NEAR(AudioManager::ViewportPointAudioScale(nullptr, nullptr, &corner, nullptr), 0.5f * (0.1f / 0.3f), 1e-4f);
    auto& centre = At(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::ViewportPointAudioScale(nullptr, nullptr, &centre, camera), 1.0f);
    auto& left = At(-0.01f, 0.5f);
    EXPECT_EQ(AudioManager::ViewportPointAudioScale(nullptr, nullptr, &left, camera), 0.0f);
    auto& above = At(0.5f, 1.01f);
    EXPECT_EQ(AudioManager::ViewportPointAudioScale(nullptr, nullptr, &above, camera), 0.0f);
    // A transform with no object beside it gives 0, although this one is at the centre, where the
    // object itself gives 1.
    EXPECT_EQ(AudioManager::ViewportPointAudioScale(&centre.transform(), nullptr, nullptr, camera), 0.0f);
    // The transform given wins over the object's place.
    EXPECT_EQ(AudioManager::ViewportPointAudioScale(&left.transform(), nullptr, &centre, camera), 0.0f);
    // Being outside the view silences even "base", which the throttle never touches.
    EXPECT_EQ(Play("base", 1.0f, &left), -1.0f);
}

TEST_F(AudioFixture, AudibilityAgainstMinus40Decibels) {
    auto& mixer = engine::AudioSystem::Current().mixer();
    struct Case {
        float listener, source, scale, sfxDb;
        bool plays;
    };
    // Listener, source and scale are multiplied with the group's gain, 10^(dB / 20), and the
    // product must reach 0.01, which is -40 dB. The limit itself still plays: 0.5 * 0.2 * 0.1 is
    // exactly that. A scale above 1 can lift a quiet group over it, as 5 at -50 dB gives about
    // 0.0158.
    const Case cases[] = {
        {1.0f, 1.0f, 0.01f, 0.0f, true},   // exactly -40 dB plays
        {1.0f, 1.0f, 0.0099f, 0.0f, false},
        {0.5f, 0.2f, 0.1f, 0.0f, true},    // 0.01
        {1.0f, 1.0f, 1.0f, -40.0f, true},
        {1.0f, 1.0f, 0.5f, -40.0f, false},
        {1.0f, 1.0f, 1.0f, -80.0f, false},
        {0.0f, 1.0f, 1.0f, 0.0f, false},
        {1.0f, 1.0f, 5.0f, -50.0f, true},
    };
    sfx->SetOutputGroup(&mixer.sfx());
    for (const Case& c : cases) {
        engine::AudioListener::SetVolume(c.listener);
        sfx->SetVolume(c.source);
        mixer.SetFloat("SFX", c.sfxDb);
        EXPECT_EQ(AudioManager::ShouldPlay(*sfx, c.scale, -40.0f), c.plays)
            << c.listener << " " << c.source << " " << c.scale << " " << c.sfxDb;
    }
    // A source past the mixer has no group factor.
    sfx->SetOutputGroup(nullptr);
    // With no output group the effects level of -80 dB must not count. The listener and source go
    // back to 1, so that nothing else could decide the result.
    mixer.SetFloat("SFX", -80.0f);
    engine::AudioListener::SetVolume(1.0f);
    sfx->SetVolume(1.0f);
    EXPECT_TRUE(AudioManager::ShouldPlay(*sfx, 1.0f, -40.0f));
}

TEST_F(AudioFixture, ASourceOnTheWeatherBusFollowsTheWeatherVolumeNotTheEffects) {
    auto& mixer = engine::AudioSystem::Current().mixer();
    auto& weather = world.scene().CreateObject("Weather").AddComponent<engine::AudioSource>();
    weather.SetOutputGroup(&mixer.weather());
    audio->weatherSource = engine::Ref<engine::AudioSource>(&weather);
    mixer.SetFloat("SFX", -80.0f);
    mixer.SetFloat("Weather", 0.0f);
    EXPECT_TRUE(AudioManager::ShouldPlay(weather, 1.2f, -40.0f));
    // The source given here replaces sfxSource, and the recorded name proves which one sounded.
    // With effects at -80 dB the default source would have been inaudible, so playing at all
    // depends on the weather group's own level.
    audio->PlayAudio_SoundEffect(clip, 1.2f, "weather_thunder", nullptr, &weather);
    ASSERT_EQ(backend->Count(AudioEventKind::PlayOneShot), 1);
    EXPECT_EQ(backend->Last(AudioEventKind::PlayOneShot)->sourceName, "Weather");
    mixer.SetFloat("Weather", -80.0f);
    EXPECT_FALSE(AudioManager::ShouldPlay(weather, 1.2f, -40.0f));
}

TEST_F(AudioFixture, PitchIsDrawnUnlessTheCallerPitchesItself) {
    // Twenty draws check the range from 0.93 to 1.08 rather than one lucky value. "base" is used
    // because any other kind would be dropped after the first play in the step.
    for (int i = 0; i < 20; ++i) {
        audio->PlayAudio_SoundEffect(clip, 1.0f, "base");
        EXPECT_GE(sfx->pitch(), 0.93f);
        EXPECT_LE(sfx->pitch(), 1.08f);
    }
    sfx->SetPitch(2.0f);
    // The last argument says that the caller has set the pitch, so the 2.0 stays on the source and
    // reaches the backend. Without it a new pitch would be drawn over it.
    audio->PlayAudio_SoundEffect(clip, 1.0f, "base", nullptr, nullptr, true);
    EXPECT_EQ(sfx->pitch(), 2.0f);
    EXPECT_EQ(backend->Last(AudioEventKind::PlayOneShot)->pitch, 2.0f);
}

TEST_F(AudioFixture, AKindWithoutAClipIsSilentAndLoggedOnce) {
    engine::LogCapture log;
    audio->PlayAudio_SoundEffect(nullptr, 1.0f, "plant_place");
    audio->PlayAudio_SoundEffect(nullptr, 1.0f, "plant_place");
    audio->tos.clear();
    // The empty array brings no second warning, as this kind has already been reported.
    audio->PlaySoundKind(audio->tos, AudioManager::kPlantPlace);  // an empty array
    EXPECT_EQ(backend->Count(AudioEventKind::PlayOneShot), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Warning, "(plant_place) has no clip"));
    EXPECT_EQ(AudioManager::RandomClip({}), nullptr);
    audio->tos = {clip};
    audio->PlaySoundKind(audio->tos, AudioManager::kPlantPlace);
    // No step has passed since the silent calls, yet the clip sounds at its full 1.2. A kind
    // without a clip therefore does not use up its turn for the step.
    EXPECT_NEAR(backend->Last(AudioEventKind::PlayOneShot)->volumeScale, 1.2f, 1e-6f);
}

TEST_F(AudioFixture, NoSourceAtAllIsSilent) {
    audio->sfxSource = nullptr;
    audio->PlayAudio_SoundEffect(clip, 1.0f, "deny");
    EXPECT_EQ(backend->Count(AudioEventKind::PlayOneShot), 0);
    // With nothing to play on, the call ends before the kind is entered, so a source assigned
    // later would not find it throttled.
    EXPECT_TRUE(audio->audioChecks.empty());
}

TEST_F(AudioFixture, WorldLoopsAreTrackedOnceAndReweighedFromTheView) {
    auto& plain = At(0.5f, 0.5f);
    plain.SetTag("NoiseMaker");
    auto& plainSource = plain.AddComponent<engine::AudioSource>();
    plainSource.SetVolume(0.4f);
    auto& kept = At(0.15f, 0.5f);
    kept.SetTag("Building");
    auto& keptSource = kept.AddComponent<engine::AudioSource>();
    auto& keeper = kept.AddComponent<AudioFadeKeeper>();
    keeper.baseVolume = 0.5f;
    auto& silent = At(0.5f, 0.5f);  // tagged, but no sound
    silent.SetTag("Building");

    // Three calls show that nothing builds up. The volume is worked out from the stored base of
    // 0.4 each time; taken from the current volume it would climb from 0.6 to 0.9 and beyond.
    // Repeated calls must also not add a source twice, and the tagged object without a source is
    // left out, which leaves two entries.
    for (int i = 0; i < 3; ++i) audio->FadeAudioSources();
    ASSERT_EQ(audio->allSources.size(), 2u);
    // The plain source's volume changed, its base did not.
    EXPECT_FLOAT_EQ(audio->allSources[0].baseVol, 0.4f);
    EXPECT_NEAR(plainSource.volume(), 0.6f, 1e-5f);  // 1.5 x base at zoom 0, centre of view
    // With a keeper the keeper gets the volume, the source is left to its owner.
    EXPECT_NEAR(keeper.volume, 0.75f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(keptSource.volume(), 1.0f);

    auto& managerObject = world.scene().CreateObject("Manager");
    managerObject.AddComponent<Manager>().currentZoom = 1.0f;
    audio->FadeAudioSources();
    EXPECT_NEAR(plainSource.volume(), 0.35f * 0.4f, 1e-5f);
}

TEST_F(AudioFixture, OneDeadEntryIsDroppedPerCall) {
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 3; ++i) {
        auto& o = At(0.5f, 0.5f);
        o.SetTag("NoiseMaker");
        o.AddComponent<engine::AudioSource>();
        objects.push_back(&o);
    }
    audio->FadeAudioSources();
    ASSERT_EQ(audio->allSources.size(), 3u);
    engine::Destroy(*objects[0]);
    engine::Destroy(*objects[2]);
    // The step carries out the destruction, after which two of the three entries refer to sources
    // that are gone. Each call then removes one of them, so the list shrinks from 3 to 2 to 1 and
    // stops at the living source.
    Steps(1);
    audio->FadeAudioSources();
    EXPECT_EQ(audio->allSources.size(), 2u);
    audio->FadeAudioSources();
    EXPECT_EQ(audio->allSources.size(), 1u);
    audio->FadeAudioSources();
    EXPECT_EQ(audio->allSources.size(), 1u);
}

TEST_F(AudioFixture, TheWobbleLoopStartsWithAFreshPitchAndStops) {
    auto& wobble = world.scene().CreateObject("Wobble").AddComponent<engine::AudioSource>();
    wobble.SetClip(engine::AudioClip::Create("wobble", 1.0f));
    wobble.SetLoop(true);
    audio->sfxWobbleSource = engine::Ref<engine::AudioSource>(&wobble);
    // The pitch is drawn before or as the loop starts, from 0.85 to 1.05, a range of its own that
    // differs from the one for effects.
    audio->StartWobbleSound();
    EXPECT_TRUE(wobble.isPlaying());
    EXPECT_GE(wobble.pitch(), 0.85f);
    EXPECT_LE(wobble.pitch(), 1.05f);
    audio->StopWobbleSound();
    EXPECT_FALSE(wobble.isPlaying());
}

namespace {

// A minimal WAV file: 8 kHz, mono, 8 bit, `bytes` samples.
void WriteWav(const std::filesystem::path& file, std::uint32_t bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 bytes of remaining headers plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(bytes);
    // Unsigned 8-bit samples rest at 128, so the clip is silent.
    for (std::uint32_t i = 0; i < bytes; ++i) out.put(static_cast<char>(128));
}

}  // namespace

TEST(AudioManagerClips, ClipsComeFromTheAudioFolderArraysFromSubfolders) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tillfolk-audio-" + std::to_string(::getpid()));
    // Written in reverse order, so finding "a" first shows that the array is sorted by name and
    // does not follow the order of creation.
    WriteWav(dir / "denySounds" / "b.wav", 800);
    WriteWav(dir / "denySounds" / "a.wav", 400);
    WriteWav(dir / "pickupItemsSound.wav", 8000);
    engine::AudioClipLibrary::SetFolder(dir);
    {
        engine::TestWorld world;
        engine::LogCapture log;
        auto& audio = world.scene().CreateObject("Audio").AddComponent<AudioManager>();
        ASSERT_EQ(audio.denySounds.size(), 2u);
        EXPECT_EQ(audio.denySounds[0]->name(), "denySounds/a");
        EXPECT_NEAR(audio.denySounds[1]->length(), 0.1f, 1e-6f);
        ASSERT_NE(audio.pickupItemsSound, nullptr);
        EXPECT_NEAR(audio.pickupItemsSound->length(), 1.0f, 1e-6f);
        // Clips without files stay empty, quietly.
        EXPECT_EQ(audio.storeItemSound, nullptr);
        EXPECT_TRUE(audio.coinSounds.empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        EXPECT_EQ(AudioManager::instance(), &audio);
    }
    // Resetting the library keeps later tests from looking for clips in the folder removed below.
    engine::AudioClipLibrary::Reset();
    std::filesystem::remove_all(dir);
}
