/*
 * Loads the game's clips and plays them as short effects, fading loops and songs. Effects go
 * through PlayAudio_SoundEffect, which thins out repeats of a kind, scales for view and zoom, and
 * skips what would be inaudible. OnPhysicsStep advances the repeat counters, starts a queued song
 * when the music source is silent and eases the volume levels towards their targets. Ambient and
 * weather loops change in routines of their own. OnCreated fills the clip members, on which the
 * playing methods rely.
 */
#include "game/world/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Slider.h"
#include "engine/render/Camera.h"
#include "game/farm/Manager.h"
#include "game/shared/Motion.h"
#include "game/world/AudioFadeKeeper.h"

engine::Ref<AudioManager> AudioManager::instance_;

namespace {

// Counters stop here: far past the last step of the factor table, far from overflow.
constexpr int kCounterCap = 1 << 20;

// The file names (without extension) in a folder, sorted by byte order; empty when it is absent.
std::vector<std::string> ClipStems(const std::filesystem::path& dir) {
    std::vector<std::string> stems;
    // The error_code overloads report a failure instead of throwing, so an absent folder simply
    // gives an empty list.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return stems;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        stems.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting makes the clip order repeatable. It also brings
    // equal stems together for unique, which counts a clip present in two formats once.
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    return stems;
}

// Whether the folder holds a file named `stem` with some extension.
bool HasClipFile(const std::filesystem::path& dir, std::string_view stem) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().stem().string() == stem) return true;
    }
    return false;
}

// The count is the number of physics steps since the kind last played, less one. A repeat one step
// later has count 0 and plays at 0.1, four steps later count 3 and 0.65, and from ten steps on it
// is at full loudness.
float FactorForCount(int countRemaining) {
    if (countRemaining <= 0) return 0.1f;
    if (countRemaining == 1) return 0.25f;
    if (countRemaining == 2) return 0.5f;
    if (countRemaining == 3) return 0.65f;
    if (countRemaining <= 5) return 0.8f;
    if (countRemaining <= 8) return 0.95f;
    return 1.0f;
}

}  // namespace

AudioManager* AudioManager::instance() { return instance_.Get(); }

// Tries the manager's reference, then the instance set in OnCreated, and searches the scene last,
// so it also works before the manager has stored its own.
AudioManager* AudioManager::Find(engine::Scene& scene) {
    if (Manager::audioManagerSet)
        if (AudioManager* a = Manager::audioManager.Get()) return a;
    if (AudioManager* a = instance()) return a;
    return scene.FindFirst<AudioManager>();
}

void AudioManager::OnCreated() {
    instance_ = engine::Ref<AudioManager>(this);
    LoadClips();
}

// Called for its side effect of filling the cached reference.
void AudioManager::OnSceneStart() { CachedManager(); }

// Counting in physics steps ties the thinning of repeats to game time instead of the frame rate.
void AudioManager::OnPhysicsStep() {
    for (FrameTrack& t : audioChecks) {
        if (t.countRemaining < kCounterCap) ++t.countRemaining;
    }
    CheckToStartNextSong();
    AudioSliderOverTimeFade();
}

// Pairs each name with its member. The name is also the file stem that LoadClips looks for, so
// renaming one means renaming the file, and a clip without a row here is not loaded from the
// folder.
std::span<const AudioManager::ClipField> AudioManager::ClipFields() {
    static const ClipField fields[] = {
        {"daytimeAmbient", &AudioManager::daytimeAmbient},
        {"nighttimeAmbient", &AudioManager::nighttimeAmbient},
        {"personCreator_Finish", &AudioManager::personCreator_Finish},
        {"personCreator_Steam", &AudioManager::personCreator_Steam},
        {"pickupItemsSound", &AudioManager::pickupItemsSound},
        {"storeItemSound", &AudioManager::storeItemSound},
        {"wobbleSound", &AudioManager::wobbleSound},
        {"rainSound", &AudioManager::rainSound},
        {"beehive_interact", &AudioManager::beehive_interact},
        {"bee_Buzz", &AudioManager::bee_Buzz},
        {"bee_GoInside", &AudioManager::bee_GoInside},
        {"bee_Leave", &AudioManager::bee_Leave},
        {"achievementSound", &AudioManager::achievementSound},
        {"progress_InitialStretch", &AudioManager::progress_InitialStretch},
        {"progress_InitialPop", &AudioManager::progress_InitialPop},
        {"progress_SlideIn", &AudioManager::progress_SlideIn},
        {"progress_TextPopin", &AudioManager::progress_TextPopin},
        {"keg_Empty", &AudioManager::keg_Empty},
        {"keg_Sloshy", &AudioManager::keg_Sloshy},
        {"autoseeder_Open", &AudioManager::autoseeder_Open},
        {"autoseeder_Close", &AudioManager::autoseeder_Close},
        {"autoseeder_Loop", &AudioManager::autoseeder_Loop},
        {"riverCreek", &AudioManager::riverCreek},  // river
    };
    return fields;
}

// Here the name is a subfolder, and each file in it becomes one variant in the array.
std::span<const AudioManager::ClipArrayField> AudioManager::ClipArrayFields() {
    static const ClipArrayField fields[] = {
        {"wateringSounds", &AudioManager::wateringSounds},
        {"frogHopSounds", &AudioManager::frogHopSounds},
        {"frogIdleCroakSounds", &AudioManager::frogIdleCroakSounds},
        {"footstep_Concrete", &AudioManager::footstep_Concrete},
        {"footstep_Dirt", &AudioManager::footstep_Dirt},
        {"footstep_Water", &AudioManager::footstep_Water},
        {"rustle_Grass", &AudioManager::rustle_Grass},
        {"rustle_Bush", &AudioManager::rustle_Bush},
        {"blips", &AudioManager::blips},
        {"button_Woops", &AudioManager::button_Woops},
        {"tis", &AudioManager::tis},
        {"tos", &AudioManager::tos},
        {"buildingMove", &AudioManager::buildingMove},
        {"buildingPickup", &AudioManager::buildingPickup},
        {"buildingPlace", &AudioManager::buildingPlace},
        {"personSqueek", &AudioManager::personSqueek},
        {"crowSounds", &AudioManager::crowSounds},
        {"thunderSounds", &AudioManager::thunderSounds},
        {"coinSounds", &AudioManager::coinSounds},
        {"areaDragSounds", &AudioManager::areaDragSounds},
        {"denySounds", &AudioManager::denySounds},
        {"toy_bwompSounds", &AudioManager::toy_bwompSounds},
        {"toy_dingSounds", &AudioManager::toy_dingSounds},
        {"toy_clickSounds", &AudioManager::toy_clickSounds},
        {"duck_Quacks", &AudioManager::duck_Quacks},
        {"duck_Footsteps", &AudioManager::duck_Footsteps},
        {"tree_felling", &AudioManager::tree_felling},
        {"gibberishSounds", &AudioManager::gibberishSounds},
        {"progress_Popin", &AudioManager::progress_Popin},
    };
    return fields;
}

// Kept apart from the effect arrays but laid out alike: LoadClips treats both tables the same way.
std::span<const AudioManager::ClipArrayField> AudioManager::SongArrayFields() {
    static const ClipArrayField fields[] = {
        {"song_day", &AudioManager::song_day},
        {"song_day_raining", &AudioManager::song_day_raining},
        {"song_day_thundery", &AudioManager::song_day_thundery},
        {"song_night", &AudioManager::song_night},
        {"song_night_raining", &AudioManager::song_night_raining},
        {"song_night_thundery", &AudioManager::song_night_thundery},
        {"song_day_fog", &AudioManager::song_day_fog},
        {"song_night_fog", &AudioManager::song_night_fog},
    };
    return fields;
}

void AudioManager::LoadClips() {
    const std::filesystem::path folder = engine::AudioClipLibrary::folder();
    for (const ClipField& f : ClipFields()) {
        ClipPtr& clip = this->*f.clip;
        // A clip that is already set wins over the file. Checking for the file first leaves the
        // member null when there is none, and playing that kind later logs a single warning.
        if (!clip && HasClipFile(folder, f.name)) clip = engine::AudioClip::Load(f.name);
    }
    for (const std::span<const ClipArrayField> fields : {ClipArrayFields(), SongArrayFields()}) {
        for (const ClipArrayField& f : fields) {
            ClipArray& clips = this->*f.clips;
            // An array that already has clips is left alone, not mixed with the folder's files.
            if (!clips.empty()) continue;
            for (const std::string& stem : ClipStems(folder / std::string(f.name))) {
                if (ClipPtr c = engine::AudioClip::Load(std::string(f.name) + "/" + stem)) clips.push_back(std::move(c));
            }
        }
    }
    // The wobble of a lifted worker plays on its own source, given its clip here.
    if (engine::AudioSource* wobble = sfxWobbleSource.Get(); wobble && !wobble->clip()) wobble->SetClip(wobbleSound);
}

// A reference whose manager is gone yields null, and the search then runs again.
Manager* AudioManager::CachedManager() {
    if (Manager* m = manager.Get()) return m;
    Manager* m = Manager::Find();
    manager = engine::Ref<Manager>(m);
    return m;
}

float AudioManager::ThrottleFactor(std::string_view type, bool positional, float viewScale, bool& drop) {
    drop = false;
    // This kind is exempt from thinning: it has no counter and is not dropped.
    if (type == "base") return 1.0f;
    for (FrameTrack& t : audioChecks) {
        if (t.type != type) continue;
        // The counter is still -1 when the kind has already sounded since the last physics step.
        // Ten coins picked up at once therefore give one sound, not a tenfold loud one.
        if (t.countRemaining < 0) {
            drop = true;
            return 0.0f;
        }
        const float f = FactorForCount(t.countRemaining);
        // A placed sound near the edge or off screen leaves the counter running, so the next
        // sound of the kind that is heard keeps its loudness.
        if (!positional || viewScale > kCountedViewScale) t.countRemaining = -1;
        return f;
    }
    // The first sound of a kind plays at full loudness and opens its counter.
    audioChecks.push_back(FrameTrack{std::string(type), -1});
    return 1.0f;
}

// The clip is checked before ThrottleFactor runs, so a kind without a clip does not use up its
// counter. The pitch is set after it, so a dropped sound leaves the source's pitch alone.
void AudioManager::PlayAudio_SoundEffect(const ClipPtr& clip, float volume, std::string_view type,
                                         engine::SceneObject* objSoundCameFrom, engine::AudioSource* source,
                                         bool selfPitched) {
    engine::AudioSource* src = source ? source : sfxSource.Get();
    if (!src) return;
    if (!clip) {
        // insert reports whether the kind is new to the set, which limits the warning to one for
        // each kind.
        if (kindsWithoutClip_.insert(std::string(type)).second) {
            engine::Log::Warning("PlayAudio_SoundEffect() : the sound kind ({0}) has no clip yet, nothing plays", type);
        }
        return;
    }
    if (!cam) cam = engine::Ref<engine::Camera>(engine::Camera::Main());

    // Sounds without an object get 0, which does no harm: ThrottleFactor and the scaling below use
    // the value just for placed ones.
    const float viewScale = objSoundCameFrom ? ViewportPointAudioScale(nullptr, nullptr, objSoundCameFrom, cam.Get()) : 0.0f;
    bool drop = false;
    const float f = ThrottleFactor(type, objSoundCameFrom != nullptr, viewScale, drop);
    if (drop) return;

    // A slight random pitch keeps repeats from sounding identical. Callers that set their own
    // pitch pass selfPitched.
    if (!selfPitched) src->SetPitch(engine::Random::Range(0.93f, 1.08f));

    float z = 0.0f;
    if (Manager* m = CachedManager()) z = FastClamp01(m->currentZoom);

    float v = f * volume;
    if (objSoundCameFrom) {
        // The loudness runs in a straight line from the close value at zoom 0 to the far value at
        // zoom 1, then shrinks with viewScale towards the screen edge. Sounds without a place skip
        // this and keep f * volume.
        const float close = kCloseLoudness * v;
        const float far = kFarLoudness * v;
        v = viewScale * (close + (far - close) * z);
    }
    if (ShouldPlay(*src, v, kMinDb)) src->PlayOneShot(clip, v);
}

void AudioManager::PlaySoundKind(const ClipArray& clips, const SoundKind& kind, engine::SceneObject* objSoundCameFrom) {
    // An empty array gives a null clip, which ends in the warning for kinds without one.
    PlayAudio_SoundEffect(RandomClip(clips), kind.volume, kind.type, objSoundCameFrom);
}

float AudioManager::ViewportPointAudioScale(engine::Transform* transform, engine::AudioSource* source,
                                            engine::SceneObject* soundObj, engine::Camera* camera) {
    if (!source && !soundObj) return 0.0f;
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return 0.0f;
    // An explicit transform goes first, then the source's own, then the object's. The check at the
    // top ensures that one of the last two exists.
    engine::Transform* t = transform ? transform : (source ? &source->transform() : &soundObj->transform());
    const engine::Vec3 p = camera->WorldToViewportPoint(t->position());
    // Written as a negated range test so that a NaN coordinate also counts as off screen.
    if (!(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f)) return 0.0f;
    // Each axis rises from 0 at the edge to 1 at kEdgeBand inside it. Half a band from one edge
    // gives 0.5; half a band from two edges, in a corner, gives 0.25.
    const float sx = FastClamp01(std::min(p.x, 1.0f - p.x) / kEdgeBand);
    const float sy = FastClamp01(std::min(p.y, 1.0f - p.y) / kEdgeBand);
    return sx * sy;
}

bool AudioManager::ShouldPlay(const engine::AudioSource& src, float volumeScale, float minDb) {
    // Multiplies linear gains and converts to decibels at the end. Listener 1, source 0.5 and
    // scale 0.2 make 0.1, which is -20 dB.
    float a = engine::AudioListener::volume() * src.volume() * volumeScale;
    // The group the source actually feeds: thunder on the weather source follows the weather
    // volume, not the sound-effect volume.
    if (const engine::AudioMixerGroup* group = src.outputGroup()) {
        float dB = 0.0f;
        // The mixer stores decibels, so -20 becomes a factor of 0.1. If the parameter cannot be
        // read, the group is left out of the sum.
        if (group->audioMixer().GetFloat(group->volumeParameter(), dB)) a *= std::pow(10.0f, dB / 20.0f);
    }
    // The lower limit avoids the logarithm of zero and puts silence at -120 dB.
    return 20.0f * std::log10(std::max(a, 0.000001f)) >= minDb;
}

void AudioManager::FadeAudioSources() {
    engine::Guard("FadeAudioSources() :  Error, ", [&] {
        float z = 0.0f;
        if (Manager* m = Manager::Find()) z = m->currentZoom;

        // Rebuilt from allSources on each call, so a source whose entry was removed is not taken
        // for a known one.
        existingSources.clear();
        for (const FadeSource& s : allSources) existingSources.insert(s.sourceRef);

        for (std::string_view tag : {std::string_view("NoiseMaker"), std::string_view("Building")}) {
            for (engine::SceneObject* obj : scene().FindAllWithTag(tag)) {
                auto* keeper = obj->GetComponent<AudioFadeKeeper>();
                auto* src = obj->GetComponent<engine::AudioSource>();
                const engine::Ref<engine::AudioSource> srcRef(src);
                if (keeper) {
                    if (existingSources.insert(srcRef).second) allSources.push_back(FadeSource{keeper, srcRef, keeper->baseVolume});
                } else if (src && existingSources.insert(srcRef).second) {
                    // The present volume becomes the base, and it is read before the loop below
                    // first scales it. Adding a known source again would take a faded volume as
                    // its base, which the set prevents.
                    allSources.push_back(FadeSource{nullptr, srcRef, src->volume()});
                }
            }
        }
        if (allSources.empty()) return;

        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        int firstDead = -1;
        for (std::size_t i = 0; i < allSources.size(); ++i) {
            FadeSource& s = allSources[i];
            // With a base of 0.8 the level is 1.2 at zoom 0, 0.74 halfway and 0.28 at zoom 1.
            const float level = motion::FastLerp(1.5f * s.baseVol, 0.35f * s.baseVol, z);
            // With a keeper the result goes into its volume field and the source is left to its
            // owner; otherwise the source is set directly.
            if (AudioFadeKeeper* keeper = s.fadeRef.Get()) {
                keeper->volume = level * ViewportPointAudioScale(&keeper->transform(), s.sourceRef.Get(), nullptr, camera);
            } else if (engine::AudioSource* src = s.sourceRef.Get()) {
                src->SetVolume(level * ViewportPointAudioScale(&src->transform(), src, nullptr, camera));
            } else if (firstDead < 0) {
                // Just noted here, since erasing inside the loop would shift the entries it is
                // walking through.
                firstDead = static_cast<int>(i);
            }
        }
        // One dead entry a call: the list settles over a few camera moves.
        if (firstDead >= 0) allSources.erase(allSources.begin() + firstDead);
    });
}

void AudioManager::StartWobbleSound() {
    engine::AudioSource* src = sfxWobbleSource.Get();
    if (!src) return;
    // A new pitch for each lift; the clip itself was assigned in LoadClips.
    src->SetPitch(engine::Random::Range(0.85f, 1.05f));
    src->Play();
}

void AudioManager::StopWobbleSound() {
    if (engine::AudioSource* src = sfxWobbleSource.Get()) src->Stop();
}


AudioManager::ClipPtr AudioManager::RandomClip(const ClipArray& clips) {
    if (clips.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound, so the index stays below the size.
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

// ================================================================ the long sounds

AudioManager::MusicGroup AudioManager::GetMusicGroup(bool night, Manager::WeatherType weather) {
    using W = Manager::WeatherType;
    // Dry thunder counts as thunder although no rain falls. Weather that is neither rain nor
    // thunder uses the plain day or night group.
    const bool rain = weather == W::Rain;
    const bool thunder = weather == W::WetThunder || weather == W::DryThunder;
    if (night) return rain ? MusicGroup::Night_Rain : (thunder ? MusicGroup::Night_Thunder : MusicGroup::Night);
    return rain ? MusicGroup::Day_Rain : (thunder ? MusicGroup::Day_Thunder : MusicGroup::Day);
}

const AudioManager::ClipArray& AudioManager::GetClipsForGroup(MusicGroup group) const {
    switch (group) {
        case MusicGroup::Day_Rain: return song_day_raining;
        case MusicGroup::Day_Thunder: return song_day_thundery;
        case MusicGroup::Night: return song_night;
        case MusicGroup::Night_Rain: return song_night_raining;
        case MusicGroup::Night_Thunder: return song_night_thundery;
        default: return song_day;
    }
}

// On a wet or thundery night the matching day songs come before the plain night ones, so the
// weather outweighs the time of day. The result may be empty.
const AudioManager::ClipArray& AudioManager::FallbackFromGroup(MusicGroup group) const {
    switch (group) {
        case MusicGroup::Night_Rain: return GetFirstAvailable({&song_day_raining, &song_night});
        case MusicGroup::Night_Thunder: return GetFirstAvailable({&song_day_thundery, &song_night});
        default: return GetFirstAvailable({&song_day});
    }
}

const AudioManager::ClipArray& AudioManager::GetFirstAvailable(std::initializer_list<const ClipArray*> arrays) {
    // A shared empty array stands for "nothing found", so callers can test empty() and need no
    // null check. Being static, it can be returned by reference.
    static const ClipArray none;
    for (const ClipArray* a : arrays)
        if (a && !a->empty()) return *a;
    return none;
}

// Draws with weight 1 / (plays in the group's history + 1). If A was played twice and B not at
// all, the weights are 1/3 and 1, so B comes up three times out of four. Repeats become rarer but
// stay possible.
AudioManager::ClipPtr AudioManager::PickClipBiased(const ClipArray& clips, MusicGroup group) {
    if (clips.empty()) return nullptr;
    if (clips.size() == 1) return clips.front();
    const auto found = recentSongsByGroup.find(group);
    const std::deque<ClipPtr>* history = found == recentSongsByGroup.end() ? nullptr : &found->second;
    double total = 0.0;
    for (const ClipPtr& c : clips) {
        const auto count = history ? std::count(history->begin(), history->end(), c) : 0;
        total += 1.0 / (static_cast<double>(count) + 1.0);
    }
    const double target = total * rng.NextDouble();
    double sum = 0.0;
    for (const ClipPtr& c : clips) {
        const auto count = history ? std::count(history->begin(), history->end(), c) : 0;
        sum += 1.0 / (static_cast<double>(count) + 1.0);
        if (sum >= target) return c;
    }
    // Reached if rounding leaves the sum just short of the target.
    return clips.front();
}

void AudioManager::StartPlayingSong(bool night, Manager::WeatherType weather) {
    const MusicGroup group = GetMusicGroup(night, weather);
    // Takes the group's own songs if it has some, otherwise the fallback. song_day is the last
    // resort for both.
    const ClipArray* candidates = &GetFirstAvailable({&GetClipsForGroup(group), &FallbackFromGroup(group)});
    if (candidates->empty()) candidates = &song_day;
    if (candidates->empty()) {
        engine::Log::Error("!Song Starter Couldn't Find Any Song!");
        return;
    }
    ClipPtr clip = PickClipBiased(*candidates, group);
    // Replaces whatever was waiting but does not interrupt the current song; CheckToStartNextSong
    // starts this one after the music source falls silent.
    musicQueue.clear();
    musicQueue.push_back(clip);
    // Recorded under the requested group even when the clip came from a fallback array, so the
    // bias also works there. A limit of 0 or less empties the history and makes the draw even.
    std::deque<ClipPtr>& history = recentSongsByGroup[group];
    history.push_back(std::move(clip));
    while (history.size() > static_cast<std::size_t>(std::max(0, maxHistoryPerGroup))) history.pop_front();
}

void AudioManager::GetWaitTime() { waitTime = engine::Random::Range(2.0f, 6.0f); }

void AudioManager::CheckToStartNextSong() {
    engine::AudioSource* music = musicSource.Get();
    // The pause runs down in silence alone, so it separates the end of one song from the start of
    // the next.
    if (!music || music->isPlaying()) return;
    waitTime -= engine::Time::fixedDelta();
    if (waitTime > 0.0f) return;
    // Drawn before the queue is looked at, so an empty queue is checked again after another 2 to 6
    // seconds, not on each step.
    GetWaitTime();
    if (musicQueue.empty()) return;
    music->SetClip(musicQueue.front());
    music->Play();
    musicQueue.erase(musicQueue.begin());
}

void AudioManager::AudioSliderOverTimeFade() {
    if (ma_fadeDone && m_fadeDone && s_fadeDone && w_fadeDone) return;
    timer += engine::Time::fixedDelta();
    // k grows over five seconds and is applied to the distance still left on each step, not to the
    // whole way from the start. The levels therefore close in faster than the ease curve itself.
    const float k = FastClamp01(Manager::EaseInQuart(timer / 5.0f));
    Manager* m = CachedManager();
    // Holds references to the members, so one loop can update the four volumes, and a method
    // pointer for the setter that differs between them.
    struct Group {
        float& target;
        float& current;
        engine::Ref<engine::Slider>& slider;
        bool& done;
        void (Manager::*apply)(float);
    };
    Group groups[] = {
        {masterVol, currentMaster, masterSlider, ma_fadeDone, &Manager::ChangeMasterVol},
        {musicVol, currentMusic, musicSlider, m_fadeDone, &Manager::ChangeMusicVol},
        {sfxVol, currentSFX, sfxSlider, s_fadeDone, &Manager::ChangeSFXVol},
        {weatherVol, currentWeather, weatherSlider, w_fadeDone, &Manager::ChangeWeatherVol},
    };
    for (Group& g : groups) {
        if (g.done) continue;
        if (g.target >= 1.0f) g.target = 1.0f;
        // At the end of the ease the level is the target exactly (a + (b - a) can miss b by a bit).
        g.current = k >= 1.0f ? g.target : g.current + (g.target - g.current) * k;
        // The slider shows the target at once while the audible level is still rising. Setting it
        // without notification keeps its change handler out of the fade.
        if (engine::Slider* s = g.slider.Get()) s->SetValueWithoutNotify(g.target);
        if (m) (m->*g.apply)(g.current);
        if (g.current == g.target) g.done = true;
    }
}

void AudioManager::DayNightAmbientSwap(bool night) {
    // Two swaps running at once would both write the source's volume, so the earlier one is
    // stopped first.
    routine.Stop();
    routine = StartRoutine(SwapSoundEffect(sfxAmbientTimeSource, night ? nighttimeAmbient : daytimeAmbient));
}

void AudioManager::StartWeather_Sounds(Manager::WeatherType type) {
    using W = Manager::WeatherType;
    const Manager* m = CachedManager();
    // Read from the manager, so this method has to be called before the manager stores the new
    // weather. Otherwise rain would seem to be playing already and would not start.
    const W previous = m ? m->currentWeatherType : W::None;
    switch (type) {
        case W::Sunny:
        case W::DryThunder:
            weatherRoutine.Stop();
            // A null clip fades the rain out and puts nothing in its place.
            weatherRoutine = StartRoutine(SwapSoundEffect(weatherSource, nullptr));
            break;
        case W::Rain:
        case W::WetThunder:
            if (previous == W::Rain || previous == W::WetThunder) break;  // the rain plays on
            weatherRoutine.Stop();
            weatherRoutine = StartRoutine(SwapSoundEffect(weatherSource, rainSound));
            break;
        default:
            break;  // cloud and fog: a rain loop that plays goes on
    }
}

// The parameters are taken by value because the routine outlives the call. The source is fetched
// anew each frame, and the routine ends if it is gone.
engine::Routine AudioManager::SwapSoundEffect(engine::Ref<engine::AudioSource> source, ClipPtr nextClip) {
    bool fadingOut = true;
    co_await engine::NextFrame();
    while (engine::AudioSource* src = source.Get()) {
        const float d = engine::Time::delta();
        if (fadingOut) {
            // Fades out at 3 a second, about a third of a second from full volume; the fade in
            // below runs at 1 a second.
            const float v = src->volume() - 3.0f * d;
            if (v <= 0.0f) {
                src->SetVolume(0.0f);
                // The source is left at volume 0 without being stopped. A later swap then finds it
                // silent and changes the clip on its first step.
                if (!nextClip) co_return;
                src->SetClip(nextClip);
                src->Play();
                fadingOut = false;
            } else {
                // Pulls a source that was set louder than 1 back into range during the fade.
                src->SetVolume(std::min(v, 1.0f));
            }
        } else {
            const float v = std::max(src->volume() + d, 0.0f);
            if (v > 1.0f) {
                src->SetVolume(1.0f);
                co_return;
            }
            src->SetVolume(v);
        }
        co_await engine::NextFrame();
    }
}
