#pragma once
// The game's one sound service. This half plays the sound effects: one call plays a clip once,
// thinned per kind so a burst of the same sound cannot stack up within a physics step, louder
// when the camera is close and fading out toward the edges of the view; and it re-weighs the
// looping world sounds when the camera moves. The other half plays the long sounds: songs chosen
// by the hour and the sky, with a bias against recent repeats and gaps between them; the day or
// night ambience and the rain loop, cross-faded; and the fade of the four volume groups from
// silence when the scene starts.
//
// Clips are files in the clip folder (the build renders them there from the definitions in
// content/Audio): a single clip is "<field name>.<ext>", an array is the folder "<field name>/"
// (every clip in it, in file-name order). A clip that has no file is empty and plays nothing;
// a kind played with no clip is logged once.
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/DoubleRng.h"
#include "game/farm/Manager.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Scene;
class SceneObject;
class Slider;
class Transform;
}  // namespace engine
class AudioFadeKeeper;

class AudioManager : public engine::Component {
public:
    using ClipPtr = std::shared_ptr<engine::AudioClip>;
    using ClipArray = std::vector<ClipPtr>;

    // A sound kind (the throttle key) with the volume its callers play it at.
    struct SoundKind {
        std::string_view type;
        float volume;
    };

    // One throttled kind: physics steps since it last sounded where it counts, minus one
    // (-1: it sounded in this step).
    struct FrameTrack {
        std::string type;
        int countRemaining = -1;
    };
    // One tracked looping world sound.
    struct FadeSource {
        engine::Ref<AudioFadeKeeper> fadeRef;
        engine::Ref<engine::AudioSource> sourceRef;
        float baseVol = 1.0f;
    };

    // ---- the kinds every caller passes, with their volumes ----
    static constexpr SoundKind kFrogHop{"base", 1.0f};
    static constexpr SoundKind kAchievement{"base", 1.5f};
    static constexpr SoundKind kProgressBanner{"base", 1.0f};
    static constexpr SoundKind kDuckQuak{"duck_quak", 0.75f};
    static constexpr SoundKind kDuckStep{"duck_step", 0.65f};
    static constexpr SoundKind kAutoseedOpen{"autoseed_open", 1.7f};
    static constexpr SoundKind kAutoseedClose{"autoseed_close", 1.7f};
    static constexpr SoundKind kBeeEnterHive{"bee_enterHive", 0.85f};
    static constexpr SoundKind kBeeExitHive{"bee_exitHive", 0.85f};
    static constexpr SoundKind kBeehiveInteract{"beehive_interact", 0.65f};
    static constexpr SoundKind kButterflyFlap{"butterfly_flap", 0.15f};
    static constexpr SoundKind kButtonHover{"button_hover", 0.75f};
    static constexpr SoundKind kKegSloshy{"keg_Sloshy", 1.0f};
    static constexpr SoundKind kKegEmpty{"keg_Empty", 1.0f};
    static constexpr SoundKind kCrowSquak{"crow_squak", 0.7f};
    static constexpr SoundKind kGuyStep{"guy_step", 0.65f};
    static constexpr SoundKind kGuySquish{"guy_squish", 0.7f};
    static constexpr SoundKind kGuyWater{"guy_water", 0.3f};
    static constexpr SoundKind kGuyPickup{"guy_pickup", 1.0f};
    static constexpr SoundKind kCoinSpend{"coin_spend", 0.65f};
    static constexpr SoundKind kApConfirm{"ap_confirm", 1.4f};
    static constexpr SoundKind kApDeny{"ap_deny", 0.8f};
    static constexpr SoundKind kApFinish{"ap_finish", 1.1f};
    static constexpr SoundKind kAreaDragMove{"areaDrag_move", 1.0f};
    static constexpr SoundKind kBuildingPlace{"building_place", 0.7f};
    static constexpr SoundKind kBuildMove{"build_move", 1.2f};
    static constexpr SoundKind kBuildPickup{"build_pickup", 1.2f};
    static constexpr SoundKind kBuildInteractStore{"build_interact", 1.0f};
    static constexpr SoundKind kBuildPlace{"build_place", 1.2f};
    static constexpr SoundKind kPlantPlace{"plant_place", 1.2f};
    static constexpr SoundKind kPlantFulfill{"plant_fulfill", 0.85f};
    static constexpr std::string_view kPlantShake = "plant_shake";  // volume computed by the shake
    static constexpr SoundKind kItemBounce{"item_bounce", 1.0f};
    static constexpr SoundKind kDeny{"deny", 1.3f};
    static constexpr SoundKind kCreatorSteam{"creator_Steam", 1.65f};
    static constexpr SoundKind kCreatorFinish{"creator_Finish", 0.5f};
    static constexpr SoundKind kWeatherThunder{"weather_thunder", 1.2f};
    // A worker's chatter: its own kind per worker, 0.85 + random -0.2..0.1, on its own voice
    // source and pitched by the caller.
    static std::string FellaTalkingType(std::string_view workerName) {
        return "fella_talking_" + std::string(workerName);
    }
    static constexpr float kFellaTalkingVolume = 0.85f;

    // ---- tuning ----
    static constexpr float kMinDb = -40.0f;
    static constexpr float kCountedViewScale = 0.75f;  // a placed sound above this resets its kind
    static constexpr float kEdgeBand = 0.3f;
    static constexpr float kCloseLoudness = 1.55f;  // zoom 0
    static constexpr float kFarLoudness = 0.55f;    // zoom 1

    // The instance set at creation; nullptr when there is none.
    static AudioManager* instance();
    // The sound service for callers outside the farm core: the Manager's cached one, else the
    // instance, else the first in the scene; nullptr when there is none.
    static AudioManager* Find(engine::Scene& scene);

    // ---- sources (scene data) ----
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::AudioSource> sfxAmbientTimeSource;
    engine::Ref<engine::AudioSource> sfxWobbleSource;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> weatherSource;
    engine::Ref<engine::AudioSource> weatherSource_Secondary;
    std::vector<engine::Ref<engine::AudioSource>> sourcesToIgnoreScale;

    // ---- single clips ----
    ClipPtr daytimeAmbient, nighttimeAmbient, personCreator_Finish, personCreator_Steam, pickupItemsSound,
        storeItemSound, wobbleSound, rainSound, beehive_interact, achievementSound, progress_InitialStretch,
        progress_InitialPop, progress_SlideIn, progress_TextPopin, keg_Empty, keg_Sloshy, autoseeder_Open,
        autoseeder_Close, autoseeder_Loop;
    // The bees: their buzz in flight, going into the hive and leaving it.
    ClipPtr bee_Buzz, bee_GoInside, bee_Leave;
    // ---- river: the creek's loop (the river plays it on its own source) ----
    ClipPtr riverCreek;
    // ---- end river

    // ---- clip arrays (callers pick one element at random) ----
    ClipArray wateringSounds, frogHopSounds, frogIdleCroakSounds, footstep_Concrete, footstep_Dirt, footstep_Water,
        rustle_Grass, rustle_Bush, blips, button_Woops, tis, tos, buildingMove, buildingPickup, buildingPlace,
        personSqueek, crowSounds, thunderSounds, coinSounds, areaDragSounds, denySounds, toy_bwompSounds,
        toy_dingSounds, toy_clickSounds, duck_Quacks, duck_Footsteps, tree_felling, gibberishSounds, progress_Popin;

    // ---- volumes (the settings set them; the save keeps them) ----
    float masterVol = 1.0f;
    float musicVol = 1.0f;
    float sfxVol = 1.0f;
    float weatherVol = 1.0f;

    // ================================================================ the long sounds
    // The song groups, by the hour and the sky.
    enum class MusicGroup { Day = 0, Day_Rain = 1, Day_Thunder = 2, Night = 3, Night_Rain = 4, Night_Thunder = 5 };

    // The songs (array folders like the others; any may be empty). Fog plays the plain day or
    // night songs: its two arrays are never read.
    ClipArray song_day, song_day_raining, song_day_thundery, song_night, song_night_raining, song_night_thundery,
        song_day_fog, song_night_fog;
    // The song waiting to play next: at most one.
    std::vector<ClipPtr> musicQueue;
    // The gap still to wait while nothing plays.
    float waitTime = 0.0f;
    // The last songs chosen per group, oldest first; a group's history is made on first use.
    std::map<MusicGroup, std::deque<ClipPtr>> recentSongsByGroup;
    int maxHistoryPerGroup = 3;
    // Drives the biased pick; its own generator, so song picks never shift the game's draws.
    engine::DoubleRng rng;
    // The running ambience swap and the running rain-loop swap: each source has its own, so
    // starting one never strands the other half-faded.
    engine::RoutineHandle routine;
    engine::RoutineHandle weatherRoutine;

    // The start-up fade of the four groups: current levels, the sliders that show the targets
    // (absent ones are skipped), the done flags and the one timer.
    float currentMaster = 0.0001f;
    float currentMusic = 0.0001f;
    float currentSFX = 0.0001f;
    float currentWeather = 0.0001f;
    engine::Ref<engine::Slider> masterSlider, musicSlider, sfxSlider, weatherSlider;
    bool ma_fadeDone = false;
    bool m_fadeDone = false;
    bool s_fadeDone = false;
    bool w_fadeDone = false;
    float timer = 0.0f;

    // ---- state ----
    // The throttle table: one entry per kind ever played, never shrinking.
    std::vector<FrameTrack> audioChecks;
    // The tracked looping world sounds.
    std::vector<FadeSource> allSources;
    engine::Ref<Manager> manager;
    engine::Ref<engine::Camera> cam;
    // Scratch of FadeAudioSources: the sources already tracked.
    std::unordered_set<engine::Ref<engine::AudioSource>> existingSources;

    AudioManager() = default;
    AudioManager(const AudioManager&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnPhysicsStep() override;

    // Fills the clip fields from the clip folder (see the top of this file).
    void LoadClips();
    // Every clip field and every clip array field, by the name its files have.
    struct ClipField {
        std::string_view name;
        ClipPtr AudioManager::*clip;
    };
    struct ClipArrayField {
        std::string_view name;
        ClipArray AudioManager::*clips;
    };
    static std::span<const ClipField> ClipFields();
    static std::span<const ClipArrayField> ClipArrayFields();
    // The song arrays, loaded the same way (a folder each; the fog ones have none).
    static std::span<const ClipArrayField> SongArrayFields();

    // Plays `clip` once on `source` (or sfxSource). `type` is the kind: any kind but "base" is
    // dropped when it already sounded in this physics step and softened when it sounded in the
    // last few. With an object the sound is placed: louder when zoomed in, fading toward the
    // view's edges. Unless selfPitched, the source's pitch is drawn from 0.93..1.08 first.
    void PlayAudio_SoundEffect(const ClipPtr& clip, float volume, std::string_view type,
                               engine::SceneObject* objSoundCameFrom = nullptr, engine::AudioSource* source = nullptr,
                               bool selfPitched = false);
    // A random clip of the array played as the kind, at its volume.
    void PlaySoundKind(const ClipArray& clips, const SoundKind& kind, engine::SceneObject* objSoundCameFrom = nullptr);

    // How far inside the view a thing is, 0..1: full in the middle, falling to 0 over the outer
    // 30 % of each side, 0 outside. The place is the transform's, else the source's, else the
    // object's; 0 when both source and object are absent or there is no camera.
    static float ViewportPointAudioScale(engine::Transform* transform, engine::AudioSource* source,
                                         engine::SceneObject* soundObj, engine::Camera* camera);
    // Whether the source at volumeScale is louder than minDb: listener x source x scale x the
    // volume of the mixer group the source feeds.
    static bool ShouldPlay(const engine::AudioSource& src, float volumeScale, float minDb);
    // Tracks the looping sounds of objects tagged "NoiseMaker" and "Building" (each once) and
    // sets their loudness from the zoom and their place in the view.
    void FadeAudioSources();
    void StartWobbleSound();
    void StopWobbleSound();
    // Cross-fades the ambience to the night clip (true) or the day clip (false).
    virtual void DayNightAmbientSwap(bool night);

    // Chooses a song for the hour and the weather and queues it (replacing what was queued); the
    // song playing now is never cut.
    void StartPlayingSong(bool night, Manager::WeatherType weather);
    // Starts or ends the rain loop for a new weather; the previous one is still the Manager's
    // currentWeatherType.
    void StartWeather_Sounds(Manager::WeatherType type);
    static MusicGroup GetMusicGroup(bool night, Manager::WeatherType weather);
    // The group's own array (song_day for Day and anything else).
    const ClipArray& GetClipsForGroup(MusicGroup group) const;
    // The array a group falls back to when its own is empty.
    const ClipArray& FallbackFromGroup(MusicGroup group) const;
    // The first non-empty array, else an empty one.
    static const ClipArray& GetFirstAvailable(std::initializer_list<const ClipArray*> arrays);
    // One clip, each weighing 1 / (times in the group's history + 1).
    ClipPtr PickClipBiased(const ClipArray& clips, MusicGroup group);
    void GetWaitTime();
    // Every physics step: starts the queued song once the gap has run out in silence.
    void CheckToStartNextSong();
    // Every physics step until done: the groups rise from silence to their levels over 5 s.
    void AudioSliderOverTimeFade();
    // Fades the source out (a third of a second), then the next clip in (a second); without a
    // next clip it stays silent.
    engine::Routine SwapSoundEffect(engine::Ref<engine::AudioSource> source, ClipPtr nextClip);

    static float FastClamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    // A random clip of the array; nullptr for an empty array (which then plays nothing).
    static ClipPtr RandomClip(const ClipArray& clips);

private:
    static engine::Ref<AudioManager> instance_;
    Manager* CachedManager();
    float ThrottleFactor(std::string_view type, bool positional, float viewScale, bool& drop);

    // Kinds already reported as played without a clip.
    std::unordered_set<std::string> kindsWithoutClip_;
};
