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
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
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
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return stems;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        stems.push_back(entry.path().stem().string());
    }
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

void AudioManager::OnCreated() {
    instance_ = engine::Ref<AudioManager>(this);
    LoadClips();
}

void AudioManager::OnSceneStart() { CachedManager(); }

void AudioManager::OnPhysicsStep() {
    for (FrameTrack& t : audioChecks) {
        if (t.countRemaining < kCounterCap) ++t.countRemaining;
    }
    // The music check and the volume fades follow here (the music half).
}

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
    };
    return fields;
}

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

void AudioManager::LoadClips() {
    const std::filesystem::path folder = engine::AudioClipLibrary::folder();
    for (const ClipField& f : ClipFields()) {
        ClipPtr& clip = this->*f.clip;
        if (!clip && HasClipFile(folder, f.name)) clip = engine::AudioClip::Load(f.name);
    }
    for (const ClipArrayField& f : ClipArrayFields()) {
        ClipArray& clips = this->*f.clips;
        if (!clips.empty()) continue;
        for (const std::string& stem : ClipStems(folder / std::string(f.name))) {
            if (ClipPtr c = engine::AudioClip::Load(std::string(f.name) + "/" + stem)) clips.push_back(std::move(c));
        }
    }
    // The wobble of a lifted worker plays on its own source, given its clip here.
    if (engine::AudioSource* wobble = sfxWobbleSource.Get(); wobble && !wobble->clip()) wobble->SetClip(wobbleSound);
}

Manager* AudioManager::CachedManager() {
    if (Manager* m = manager.Get()) return m;
    Manager* m = Manager::Find();
    manager = engine::Ref<Manager>(m);
    return m;
}

float AudioManager::ThrottleFactor(std::string_view type, bool positional, float viewScale, bool& drop) {
    drop = false;
    if (type == "base") return 1.0f;
    for (FrameTrack& t : audioChecks) {
        if (t.type != type) continue;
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
    audioChecks.push_back(FrameTrack{std::string(type), -1});
    return 1.0f;
}

void AudioManager::PlayAudio_SoundEffect(const ClipPtr& clip, float volume, std::string_view type,
                                         engine::SceneObject* objSoundCameFrom, engine::AudioSource* source,
                                         bool selfPitched) {
    engine::AudioSource* src = source ? source : sfxSource.Get();
    if (!src) return;
    if (!clip) {
        if (kindsWithoutClip_.insert(std::string(type)).second) {
            engine::Log::Warning("PlayAudio_SoundEffect() : the sound kind ({0}) has no clip yet, nothing plays", type);
        }
        return;
    }
    if (!cam) cam = engine::Ref<engine::Camera>(engine::Camera::Main());

    const float viewScale = objSoundCameFrom ? ViewportPointAudioScale(nullptr, nullptr, objSoundCameFrom, cam.Get()) : 0.0f;
    bool drop = false;
    const float f = ThrottleFactor(type, objSoundCameFrom != nullptr, viewScale, drop);
    if (drop) return;

    if (!selfPitched) src->SetPitch(engine::Random::Range(0.93f, 1.08f));

    float z = 0.0f;
    if (Manager* m = CachedManager()) z = FastClamp01(m->currentZoom);

    float v = f * volume;
    if (objSoundCameFrom) {
        const float close = kCloseLoudness * v;
        const float far = kFarLoudness * v;
        v = viewScale * (close + (far - close) * z);
    }
    if (ShouldPlay(*src, v, kMinDb)) src->PlayOneShot(clip, v);
}

void AudioManager::PlaySoundKind(const ClipArray& clips, const SoundKind& kind, engine::SceneObject* objSoundCameFrom) {
    PlayAudio_SoundEffect(RandomClip(clips), kind.volume, kind.type, objSoundCameFrom);
}

float AudioManager::ViewportPointAudioScale(engine::Transform* transform, engine::AudioSource* source,
                                            engine::SceneObject* soundObj, engine::Camera* camera) {
    if (!source && !soundObj) return 0.0f;
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return 0.0f;
    engine::Transform* t = transform ? transform : (source ? &source->transform() : &soundObj->transform());
    const engine::Vec3 p = camera->WorldToViewportPoint(t->position());
    if (!(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f)) return 0.0f;
    const float sx = FastClamp01(std::min(p.x, 1.0f - p.x) / kEdgeBand);
    const float sy = FastClamp01(std::min(p.y, 1.0f - p.y) / kEdgeBand);
    return sx * sy;
}

bool AudioManager::ShouldPlay(const engine::AudioSource& src, float volumeScale, float minDb) {
    float a = engine::AudioListener::volume() * src.volume() * volumeScale;
    // The group the source actually feeds: thunder on the weather source follows the weather
    // volume, not the sound-effect volume.
    if (const engine::AudioMixerGroup* group = src.outputGroup()) {
        float dB = 0.0f;
        if (group->audioMixer().GetFloat(group->volumeParameter(), dB)) a *= std::pow(10.0f, dB / 20.0f);
    }
    return 20.0f * std::log10(std::max(a, 0.000001f)) >= minDb;
}

void AudioManager::FadeAudioSources() {
    engine::Guard("FadeAudioSources() :  Error, ", [&] {
        float z = 0.0f;
        if (Manager* m = Manager::Find()) z = m->currentZoom;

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
            const float level = motion::FastLerp(1.5f * s.baseVol, 0.35f * s.baseVol, z);
            if (AudioFadeKeeper* keeper = s.fadeRef.Get()) {
                keeper->volume = level * ViewportPointAudioScale(&keeper->transform(), s.sourceRef.Get(), nullptr, camera);
            } else if (engine::AudioSource* src = s.sourceRef.Get()) {
                src->SetVolume(level * ViewportPointAudioScale(&src->transform(), src, nullptr, camera));
            } else if (firstDead < 0) {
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
    src->SetPitch(engine::Random::Range(0.85f, 1.05f));
    src->Play();
}

void AudioManager::StopWobbleSound() {
    if (engine::AudioSource* src = sfxWobbleSource.Get()) src->Stop();
}

// Built with the music.
void AudioManager::DayNightAmbientSwap(bool /*night*/) {}

AudioManager::ClipPtr AudioManager::RandomClip(const ClipArray& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}
